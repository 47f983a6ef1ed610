#include "classic/classiclook.h"

#include "classic/fonts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>

namespace
{

// The stop sign of the 16-bit message box: a red octagon with a white rim and "STOP".
QPixmap stopSign(int size, qreal devicePixelRatio)
{
    QPixmap sign(QSize(size, size) * devicePixelRatio);
    sign.setDevicePixelRatio(devicePixelRatio);
    sign.fill(Qt::transparent);
    QPainter p(&sign);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const qreal c = s * 0.29;
    auto octagon = [&](qreal inset) {
        QPolygonF poly;
        poly << QPointF(c + inset * 0.4, inset) << QPointF(s - c - inset * 0.4, inset)
             << QPointF(s - inset, c + inset * 0.4) << QPointF(s - inset, s - c - inset * 0.4)
             << QPointF(s - c - inset * 0.4, s - inset) << QPointF(c + inset * 0.4, s - inset)
             << QPointF(inset, s - c - inset * 0.4) << QPointF(inset, c + inset * 0.4);
        return poly;
    };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    p.drawPolygon(octagon(0.5));
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(octagon(1.5));
    p.setBrush(QColor(255, 0, 0));
    p.drawPolygon(octagon(3.0));
    QFont font = msSansSerif(s * 0.21 * 72.0 / 96.0);
    font.setStretch(90);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("STOP"));
    return sign;
}

class ClassicStyle : public QProxyStyle
{
public:
    ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        switch (hint) {
        case SH_DialogButtonBox_ButtonsHaveIcons:
            return 0;
        case SH_MessageBox_CenterButtons:
            return 1;
        case SH_DialogButtonLayout:
            return QDialogButtonBox::WinLayout;
        case SH_UnderlineShortcut:
            return 1;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        // The classic thumb is never shorter than the bar is thick: at least a square.
        if (metric == PM_ScrollBarSliderMin) {
            const int base = QProxyStyle::pixelMetric(metric, option, widget);
            if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
                const int thickness =
                    bar->orientation == Qt::Horizontal ? bar->rect.height() : bar->rect.width();
                return qMax(base, thickness);
            }
            return base;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        // The classic scroll bar shows that it has the focus on its thumb.
        if (control == CC_ScrollBar && (option->state & State_HasFocus)) {
            const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
            if (thumb.width() > 6 && thumb.height() > 6) {
                QStyleOptionFocusRect focus;
                focus.QStyleOption::operator=(*option);
                focus.rect = thumb.adjusted(3, 3, -3, -3);
                focus.backgroundColor = option->palette.color(QPalette::Button);
                drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
            }
        }
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (which == SP_MessageBoxCritical) {
            QIcon icon;
            for (qreal ratio : {1.0, 2.0, 3.0})
                icon.addPixmap(stopSign(32, ratio));
            return icon;
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

QPalette classicPalette()
{
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor grey(192, 192, 192);
    const QColor darkGrey(128, 128, 128);
    const QColor navy(0, 0, 128);

    // The 16-colour desktop has no shades between its greys, so the inner light of a bevel is
    // the face itself.
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? darkGrey : black;
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Button, grey);
        palette.setColor(group, QPalette::Light, white);
        palette.setColor(group, QPalette::Midlight, grey);
        palette.setColor(group, QPalette::Dark, darkGrey);
        palette.setColor(group, QPalette::Mid, darkGrey);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::BrightText, white);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Base, disabled ? grey : white);
        palette.setColor(group, QPalette::Window, grey);
        palette.setColor(group, QPalette::Shadow, black);
        palette.setColor(group, QPalette::Highlight, disabled ? darkGrey : navy);
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::Link, QColor(0, 0, 255));
        palette.setColor(group, QPalette::LinkVisited, QColor(128, 0, 128));
        palette.setColor(group, QPalette::AlternateBase, white);
        palette.setColor(group, QPalette::NoRole, grey);
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 128));
        palette.setColor(group, QPalette::ToolTipText, black);
        palette.setColor(group, QPalette::PlaceholderText, darkGrey);
    }
    return palette;
}

QStyle *createClassicStyle()
{
    return new ClassicStyle;
}

void applyClassicLook()
{
    installFontSubstitutes();
    // The style first: setting a style may replace the palette with the style's own.
    QApplication::setStyle(createClassicStyle());
    QApplication::setPalette(classicPalette());
    // Boxes and anything else that names no font of its own use the windows' dialog font.
    QApplication::setFont(msSansSerif(8.25));
}

#include "classic/bevel.h"
#include "classic/classiclook.h"
#include "classic/colours.h"
#include "classic/fonts.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QTransform>

#include <cmath>
#include <functional>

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
    p.setBrush(Classic::kBlack);
    p.drawPolygon(octagon(0.5));
    p.setBrush(Classic::kWhite);
    p.drawPolygon(octagon(1.5));
    p.setBrush(Classic::kRed);
    p.drawPolygon(octagon(3.0));
    QFont font = msSansSerif(s * 0.21 * 72.0 / 96.0);
    font.setStretch(90);
    p.setFont(font);
    p.setPen(Classic::kWhite);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("STOP"));
    return sign;
}

// A solid triangle of whole logical pixels in the middle of face, pointing the given way: seven
// pixels across its base and four deep on a scroll bar's arrow.
void drawArrow(QPainter &p, const QRect &face, Qt::ArrowType direction, const QColor &colour)
{
    const bool across = direction == Qt::LeftArrow || direction == Qt::RightArrow;
    const int half = qMax(1, (qMin(face.width(), face.height()) - 1) / 3);
    const QPoint centre(face.left() + (face.width() - 1) / 2, face.top() + (face.height() - 1) / 2);
    const bool pointsForward = direction == Qt::RightArrow || direction == Qt::DownArrow;
    // Step i is the i-th row or column from the base's side; its reach shrinks towards the tip.
    // An arrow pointing forward is the mirror image of one pointing back.
    const int backFirst = (across ? centre.x() : centre.y()) - half / 2;
    const int ends = across ? face.left() + face.right() : face.top() + face.bottom();
    const int first = pointsForward ? ends - (backFirst + half) : backFirst;
    for (int i = 0; i <= half; ++i) {
        const int reach = pointsForward ? half - i : i;
        const int at = first + i;
        if (across)
            p.fillRect(QRect(at, centre.y() - reach, 1, 2 * reach + 1), colour);
        else
            p.fillRect(QRect(centre.x() - reach, at, 2 * reach + 1, 1), colour);
    }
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
        switch (metric) {
        case PM_ScrollBarSliderMin: {
            // The classic thumb is never shorter than the bar is thick: at least a square.
            const int base = QProxyStyle::pixelMetric(metric, option, widget);
            if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
                const int thickness =
                    bar->orientation == Qt::Horizontal ? bar->rect.height() : bar->rect.width();
                return qMax(base, thickness);
            }
            return base;
        }
        case PM_ButtonDefaultIndicator:
            // The default button's second outline is drawn inside the button, as the 16-bit
            // desktop draws it; no room is kept around a button for it.
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        switch (element) {
        case PE_FrameFocusRect:
            if (const auto *focus = qstyleoption_cast<const QStyleOptionFocusRect *>(option)) {
                // Dots in the inverse of the ground beneath, as the classic desktop draws them.
                const QColor ground = focus->backgroundColor.isValid()
                                          ? focus->backgroundColor
                                          : painter->background().color();
                drawDottedRect(
                    *painter, focus->rect,
                    QColor(ground.red() ^ 0xff, ground.green() ^ 0xff, ground.blue() ^ 0xff));
                return;
            }
            break;
        case PE_PanelButtonCommand:
            drawPushButtonEdge(*painter, option->rect, option->palette, isPressed(option));
            return;
        case PE_FrameLineEdit:
            drawSunkenField(*painter, option->rect, option->palette);
            return;
        case PE_Frame:
            if (option->state & State_Sunken) {
                drawSunkenField(*painter, option->rect, option->palette);
                return;
            }
            break;
        default:
            break;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (button && element == CE_PushButton) {
            drawPushButton(button, painter, widget);
            return;
        }
        if (button && element == CE_PushButtonBevel) {
            drawPushButtonEdge(*painter, button->rect, button->palette, isPressed(button),
                               outlineOf(button));
            return;
        }
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        if (frame && element == CE_ShapedFrame && frame->frameShape == QFrame::HLine &&
            !(frame->state & (State_Sunken | State_Raised))) {
            drawPlainLine(frame, painter);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        if (control == CC_ScrollBar) {
            if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
                drawScrollBar(bar, painter, widget);
                return;
            }
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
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

private:
    static bool isPressed(const QStyleOption *option)
    {
        return option->state & (State_Sunken | State_On);
    }

    // The default button, the one Enter presses, has an outline of two lines.
    static int outlineOf(const QStyleOptionButton *button)
    {
        return button->features & QStyleOptionButton::DefaultButton ? 2 : 1;
    }

    // A plain horizontal line across the middle of its box, lineWidth logical pixels thick.
    static void drawPlainLine(const QStyleOptionFrame *frame, QPainter *painter)
    {
        const QRect r = frame->rect;
        const int width = qMax(1, frame->lineWidth);
        painter->fillRect(QRect(r.left(), r.top() + (r.height() - width) / 2, r.width(), width),
                          frame->palette.color(QPalette::WindowText));
    }

    // The rows a caption's letters cover when centred in a label of the given height, from its
    // top: drawn, as a font's boxes are only rough where its accents and cedillas are.
    static QPair<int, int> inkRows(const QFont &font, const QString &text, int height, qreal ratio)
    {
        static QHash<QString, QPair<int, int>> known;
        const QString key = font.key() + QLatin1Char('|') + QString::number(ratio) +
                            QLatin1Char('|') + QString::number(height) + QLatin1Char('|') + text;
        const auto found = known.constFind(key);
        if (found != known.cend())
            return *found;
        const QPair<int, int> rows = drawnInkRows(font, text, height, ratio);
        known.insert(key, rows);
        return rows;
    }

    static QPair<int, int> drawnInkRows(const QFont &font, const QString &text, int height,
                                        qreal ratio)
    {
        const QFontMetrics metrics(font);
        const QRect label(0, 0, metrics.horizontalAdvance(text) + 2 * metrics.height(), height);
        QImage image(label.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(label, Qt::AlignCenter | Qt::TextShowMnemonic, text);
        p.end();
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(row[x]) != 0) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
            }
        }
        if (top < 0)
            return {0, -1};
        return {int(std::floor(top / ratio)), int(std::ceil((bottom + 1) / ratio)) - 1};
    }

    // Where a caption's label goes: the face, as for any button, but where the caption's line is
    // taller than the face (a glyph key's large letters) a line taller above and below, so that
    // nothing of the letters is cut off at the face's edge, and moved where they would cross it
    // so that they lie inside it.
    static QRect labelRect(const QStyleOptionButton *button, const QRect &face, const QFont &font,
                           qreal ratio)
    {
        const QFontMetrics metrics(font);
        const int line = metrics.height();
        if (button->text.isEmpty() || !button->icon.isNull() || line <= face.height())
            return face;
        const QRect label = face.adjusted(0, -line, 0, line);
        const auto [top, bottom] = inkRows(font, button->text, label.height(), ratio);
        if (bottom < top || bottom - top + 1 > face.height())
            return label;
        if (label.top() + bottom > face.bottom())
            return label.translated(0, face.bottom() - label.top() - bottom);
        if (label.top() + top < face.top())
            return label.translated(0, face.top() - label.top() - top);
        return label;
    }

    void drawPushButton(const QStyleOptionButton *button, QPainter *painter,
                        const QWidget *widget) const
    {
        const bool pressed = isPressed(button);
        const QRect face =
            drawPushButtonEdge(*painter, button->rect, button->palette, pressed, outlineOf(button));
        // The label moves with the press by the style's own shift.
        QStyleOptionButton label = *button;
        label.rect = labelRect(button, face, widget ? widget->font() : painter->font(),
                               painter->device()->devicePixelRatioF());
        proxy()->drawControl(CE_PushButtonLabel, &label, painter, widget);
        if (button->state & State_HasFocus) {
            const int shift = pressed ? 1 : 0;
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*button);
            focus.rect = face.adjusted(1, 1, -1, -1).translated(shift, shift);
            proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }

    // At a fractional ratio a logical pixel covers one device pixel or two by where it falls, and
    // the right arrow, drawn as the left one is, would have lines of other widths. It is drawn as
    // the left arrow's mirror image instead, in device pixels: the left arrow drawn at the left
    // arrow's place (draw, pointing left), its columns then laid out again from the right arrow's
    // right edge: the outline that ends the bar, the shadow, the face mirrored with its arrow, the
    // light line and the inner outline, each as wide as the left arrow's.
    static void drawMirroredArrow(QPainter &painter, const QRect &left, const QRect &right,
                                  const std::function<void(QPainter &, const QRect &)> &draw)
    {
        const QTransform toDevice = painter.deviceTransform();
        const auto deviceX = [&](int x) { return qRound(x * toDevice.m11() + toDevice.dx()); };
        const auto deviceY = [&](int y) { return qRound(y * toDevice.m22() + toDevice.dy()); };
        const int sourceLeft = deviceX(left.left());
        const int top = deviceY(left.top());
        const int width = deviceX(left.right() + 1) - sourceLeft;
        const int height = deviceY(left.bottom() + 1) - top;
        const int targetLeft = deviceX(right.left());
        const int targetWidth = deviceX(right.right() + 1) - targetLeft;
        if (width <= 0 || height <= 0 || targetWidth <= 0)
            return;

        QImage source(width, height, QImage::Format_ARGB32_Premultiplied);
        source.fill(Qt::transparent);
        {
            QPainter p(&source);
            p.setTransform(toDevice * QTransform::fromTranslate(-sourceLeft, -top));
            draw(p, left);
        }

        // The left arrow's columns: outline, light line, face, shadow, inner outline.
        const int outline = deviceX(left.left() + 1) - sourceLeft;
        const int light = deviceX(left.left() + 2) - deviceX(left.left() + 1);
        const int inner = deviceX(left.right() + 1) - deviceX(left.right());
        const int shadow = deviceX(left.right()) - deviceX(left.right() - 1 - kPushButtonLight);
        const int face = width - outline - light - shadow - inner;
        const int targetFace = targetWidth - outline - light - shadow - inner;
        if (face <= 0 || targetFace <= 0)
            return;
        QImage target(targetWidth, height, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter t(&target);
        int x = 0;
        const auto take = [&](int from, int columns) {
            t.drawImage(QPoint(x, 0), source, QRect(from, 0, columns, height));
            x += columns;
        };
        take(width - inner, inner);
        take(outline, light);
        // The face mirrored, the arrow with it; any column more or less at its inner side, where
        // the face is plain.
        const QImage mirroredFace =
            source.copy(outline + light, 0, face, height).mirrored(true, false);
        for (int extra = targetFace - face; extra > 0; --extra)
            take(outline + light, 1);
        const int skipped = qMax(0, face - targetFace);
        t.drawImage(QPoint(x, 0), mirroredFace, QRect(skipped, 0, face - skipped, height));
        x += face - skipped;
        take(outline + light + face, shadow);
        take(0, outline);
        t.end();

        painter.save();
        // Device pixels from here on.
        painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
        painter.drawImage(QPoint(targetLeft, top), target);
        painter.restore();
    }

    // The 16-bit scroll bar: a black outline around it, the arrows and the thumb drawn as push
    // buttons, and between them a trough of the button face. Only the thumb shows the focus.
    void drawScrollBar(const QStyleOptionSlider *bar, QPainter *painter,
                       const QWidget *widget) const
    {
        const QPalette &palette = bar->palette;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const auto part = [&](SubControl sub) {
            return proxy()->subControlRect(CC_ScrollBar, bar, sub, widget);
        };
        const auto pressed = [&](SubControl sub) {
            return (bar->activeSubControls & sub) && (bar->state & State_Sunken);
        };

        painter->fillRect(bar->rect, palette.color(QPalette::Button));
        for (SubControl page : {SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
            if (pressed(page))
                painter->fillRect(part(page), palette.color(QPalette::Dark));
        }
        drawOutline(*painter, bar->rect, palette.color(QPalette::Shadow));

        const QColor arrowColour =
            palette.color(bar->state & State_Enabled ? QPalette::ButtonText : QPalette::Dark);
        const struct {
            SubControl sub;
            Qt::ArrowType arrow;
        } arrows[] = {
            {SC_ScrollBarSubLine, horizontal ? Qt::LeftArrow : Qt::UpArrow},
            {SC_ScrollBarAddLine, horizontal ? Qt::RightArrow : Qt::DownArrow},
        };
        const auto drawArrowButton = [&](QPainter &p, const QRect &r, Qt::ArrowType arrow,
                                         bool down, int shiftX) {
            const QRect face = drawPushButtonEdge(p, r, palette, down);
            const int shift = down ? 1 : 0;
            drawArrow(p, face.translated(shift * shiftX, shift), arrow, arrowColour);
        };
        const QTransform toDevice = painter->deviceTransform();
        const bool fractional =
            toDevice.type() <= QTransform::TxScale && toDevice.m11() != std::floor(toDevice.m11());
        if (horizontal && fractional) {
            drawArrowButton(*painter, part(SC_ScrollBarSubLine), Qt::LeftArrow,
                            pressed(SC_ScrollBarSubLine), 1);
            drawMirroredArrow(*painter, part(SC_ScrollBarSubLine), part(SC_ScrollBarAddLine),
                              [&](QPainter &p, const QRect &r) {
                                  // Mirrored afterwards: pressed, it moves to the right.
                                  drawArrowButton(p, r, Qt::LeftArrow, pressed(SC_ScrollBarAddLine),
                                                  -1);
                              });
        } else {
            for (const auto &a : arrows)
                drawArrowButton(*painter, part(a.sub), a.arrow, pressed(a.sub), 1);
        }

        // Nothing to scroll, no thumb.
        if (bar->maximum <= bar->minimum)
            return;
        // The thumb's outline lies on the lines beside it, so that against an arrow the two
        // share one line.
        const QRect thumb = part(SC_ScrollBarSlider)
                                .adjusted(horizontal ? -1 : 0, horizontal ? 0 : -1,
                                          horizontal ? 1 : 0, horizontal ? 0 : 1)
                                .intersected(bar->rect);
        const QRect face = drawPushButtonEdge(*painter, thumb, palette, false);
        if (bar->state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*bar);
            focus.rect = face.adjusted(1, 1, -1, -1);
            focus.backgroundColor = palette.color(QPalette::Button);
            proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }
};

} // namespace

QStyle *createClassicStyle()
{
    return new ClassicStyle;
}

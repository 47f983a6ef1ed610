#include "windows/windowparts.h"

#include "platform/panel3d.h"
#include "platform/pushbutton.h"
#include "platform/twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

QLabel *addLabel(QWidget *parent, const QString &objectName, const QString &text, int left, int top,
                 int width, int height)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // Some texts carry the author's settings; none of them is markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setIndent(0);
    placeTwips(label, left, top, width, height);
    return label;
}

QPushButton *addButton(QWidget *parent, const QString &objectName, const QString &caption, int left,
                       int top, int width, int height)
{
    auto *button = new PushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setDefault(false);
    placeTwips(button, left, top, width, height);
    return button;
}

Panel3D *addPanel(QWidget *parent, const QString &objectName, const QColor &colour, int left,
                  int top, int width, int height)
{
    auto *panel = new Panel3D(parent);
    panel->setObjectName(objectName);
    panel->setBackgroundColor(colour);
    placeTwips(panel, left, top, width, height);
    return panel;
}

QFrame *addHorizontalLine(QWidget *parent, const QString &objectName, int left, int right, int top)
{
    auto *line = new QFrame(parent);
    line->setObjectName(objectName);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    setTextColour(line, Qt::black);
    const int x = twipsToPixels(left);
    line->setGeometry(x, twipsToPixels(top), twipsToPixels(right) - x + 1, 1);
    return line;
}

static bool textFits(const QLabel *label)
{
    return label->heightForWidth(label->width()) <= label->height();
}

void condenseLabelsToFit(QWidget *window)
{
    // Below this the letters start to run into each other.
    constexpr int narrowest = 75;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        if (textFits(label))
            continue;
        // The widest stretch that fits, found by halving: laying a text out is what costs.
        QFont font = label->font();
        int fits = narrowest;
        int tooWide = 100;
        while (tooWide - fits > 1) {
            const int middle = (fits + tooWide) / 2;
            font.setStretch(middle);
            label->setFont(font);
            if (textFits(label))
                fits = middle;
            else
                tooWide = middle;
        }
        font.setStretch(fits);
        label->setFont(font);
    }
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void fillBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QColor buttonFace()
{
    // The classic light grey face the windows were drawn for; a modern theme's near-white face
    // would wash out the white colour word on the help page.
    return QColor(192, 192, 192);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

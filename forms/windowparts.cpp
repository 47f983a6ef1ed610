#include "forms/windowparts.h"
#include "classic/colours.h"

#include "classic/panel3d.h"
#include "classic/pushbutton.h"
#include "classic/twips.h"
#include "forms/formlabel.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

QLabel *addLabel(QWidget *parent, const QString &objectName, const QString &text, int left, int top,
                 int width, int height)
{
    auto *label = new FormLabel(parent);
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
    placeTwips(button, left, top, width, height);
    return button;
}

Panel3D *addPanel(QWidget *parent, const QString &objectName, const QColor &colour, int left,
                  int top, int width, int height)
{
    auto *panel = new Panel3D(parent);
    panel->setObjectName(objectName);
    panel->setBackgroundColour(colour);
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
    Classic::setTextColour(line, Classic::kBlack);
    const int x = twipsToPixels(left);
    line->setGeometry(x, twipsToPixels(top), twipsToPixels(right) - x + 1, 1);
    return line;
}

static bool textFits(const QLabel *label)
{
    return label->heightForWidth(label->width()) <= label->height();
}

// The widest stretch at which the label's text fits, found by halving: laying a text out is what
// costs. 100 when it fits as it is.
static int fittingStretch(QLabel *label)
{
    // Below this the letters start to run into each other.
    constexpr int narrowest = 75;
    QFont font = label->font();
    font.setStretch(100);
    label->setFont(font);
    if (textFits(label))
        return 100;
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
    return fits;
}

static void setStretch(QLabel *label, int stretch)
{
    QFont font = label->font();
    font.setStretch(stretch);
    label->setFont(font);
}

void condenseLabelsToFit(QWidget *window, LabelFit fit)
{
    // Only the stretch changes, never the size: a narrowed text keeps its height and weight.
    QList<QLabel *> labels;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            labels.append(label);
    }
    int narrowest = 100;
    for (QLabel *label : labels) {
        const int stretch = fittingStretch(label);
        narrowest = qMin(narrowest, stretch);
        setStretch(label, stretch);
    }
    if (fit == LabelFit::OneStretch) {
        for (QLabel *label : labels)
            setStretch(label, narrowest);
    }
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

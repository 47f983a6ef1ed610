#include "bench/census.h"

#include "app/program.h"
#include "assets/artwork.h"
#include "classic/button3d.h"
#include "classic/panel3d.h"
#include "classic/picturebox.h"
#include "lists/gamenames.h"
#include "name/codepage.h"
#include "preview/namepicture.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>

namespace
{

QList<QWidget *> windowsOf(Program &program)
{
    return {&program.splashWindow(),  &program.mainWindow(),  &program.helpWindow(),
            &program.optionsWindow(), &program.aboutWindow(), &program.whatsNewWindow()};
}

// The font as the floor names it: the family that is drawn, since the floor maps no names.
QString fontOf(const QWidget *w)
{
    QFont font = w->font();
    font.setFamilies({QFontInfo(font).family()});
    return font.toString();
}

// Which of the program's pictures the pixmap is, or -1.
int artOf(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return -1;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int a = 0; a <= int(Art::Splash); ++a) {
        const QPixmap art = artPixmap(Art(a), pixmap.devicePixelRatio());
        if (art.size() == pixmap.size() &&
            art.toImage().convertToFormat(QImage::Format_ARGB32) == image)
            return a;
    }
    return -1;
}

QColor groundOf(const QWidget *w)
{
    if (const auto *panel = qobject_cast<const Panel3D *>(w))
        return panel->backgroundColour();
    return w->autoFillBackground() ? w->palette().color(w->backgroundRole()) : QColor();
}

QColor textColourOf(const QWidget *w)
{
    if (const auto *button = qobject_cast<const Button3D *>(w))
        return button->captionColour();
    return w->palette().color(w->foregroundRole());
}

Counterpart counterpartOf(const QWidget *w)
{
    Counterpart c{Counterpart::Kind::Plain,
                  w->objectName(),
                  QString(),
                  QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()),
                  w->isVisibleTo(w->window()),
                  -1,
                  w->font() == w->window()->font() ? QString() : fontOf(w),
                  textColourOf(w),
                  groundOf(w)};
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        c.kind = Counterpart::Kind::Button;
        c.text = b->text();
        if (const auto *b3 = qobject_cast<const Button3D *>(w))
            c.art = artOf(b3->picture());
    } else if (const auto *l = qobject_cast<const QLabel *>(w)) {
        c.art = artOf(l->pixmap());
        c.kind = c.art >= 0 ? Counterpart::Kind::Picture : Counterpart::Kind::Label;
        c.text = l->text();
    } else if (const auto *e = qobject_cast<const QLineEdit *>(w)) {
        c.kind = Counterpart::Kind::LineEdit;
        c.text = e->text();
    } else if (qobject_cast<const QListView *>(w)) {
        c.kind = Counterpart::Kind::List;
    } else if (qobject_cast<const QScrollBar *>(w)) {
        c.kind = Counterpart::Kind::ScrollBar;
    } else if (const auto *p = qobject_cast<const PictureBox *>(w)) {
        c.kind = Counterpart::Kind::Picture;
        c.art = artOf(p->picture());
        // A game name is drawn by the program itself; the floor writes it in the same lettering.
        if (w->objectName().startsWith(QLatin1String("picGame"))) {
            const int n = w->objectName().mid(7).toInt();
            c.kind = Counterpart::Kind::Label;
            c.text = decodeCp1252(gameNames().at(n - 1).display);
            QFont lettering = NamePicture::lettering(13);
            lettering.setFamilies({QFontInfo(lettering).family()});
            c.font = lettering.toString();
            c.textColour = QColor(255, 255, 0);
        }
    } else if (qobject_cast<const Panel3D *>(w)) {
        c.kind = Counterpart::Kind::Panel;
    } else if (const auto *f = qobject_cast<const QFrame *>(w);
               f && f->frameShape() == QFrame::HLine) {
        c.kind = Counterpart::Kind::Line;
    }
    return c;
}

// Qt's own parts of a compound widget (a list's viewport and scroll bars) come with the stock
// widget too, so they are not counted again.
bool isPartOfACompound(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QListView *>(p) || qobject_cast<const QLineEdit *>(p))
            return true;
    }
    return qobject_cast<const QListView *>(w->parentWidget()) != nullptr;
}

} // namespace

std::vector<WindowPlan> census(Program &program)
{
    std::vector<WindowPlan> plans;
    for (QWidget *window : windowsOf(program)) {
        WindowPlan plan{window->windowTitle(),
                        window->size(),
                        bool(window->windowFlags() & Qt::FramelessWindowHint),
                        !window->windowIcon().isNull(),
                        fontOf(window),
                        groundOf(window),
                        {}};
        for (const QWidget *w : window->findChildren<QWidget *>()) {
            if (!isPartOfACompound(w))
                plan.widgets.push_back(counterpartOf(w));
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

#include "bench/counterpart.h"

#include "assets/artwork.h"

#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QTimer>

#include <functional>

namespace
{

QByteArray escaped(const QString &text)
{
    QByteArray bytes;
    for (const char c : text.toUtf8()) {
        if (c == '\\')
            bytes += "\\\\";
        else if (c == '\t')
            bytes += "\\t";
        else if (c == '\n')
            bytes += "\\n";
        else
            bytes += c;
    }
    return bytes;
}

QString unescaped(const QByteArray &bytes)
{
    QByteArray text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\\' && i + 1 < bytes.size()) {
            const char next = bytes.at(++i);
            text += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            text += bytes.at(i);
        }
    }
    return QString::fromUtf8(text);
}

QByteArray colourField(const QColor &colour)
{
    return colour.isValid() ? colour.name().toLatin1() : QByteArray("-");
}

QColor colourOf(const QByteArray &field)
{
    return field == "-" ? QColor() : QColor(QLatin1String(field));
}

QByteArray fontField(const QString &font)
{
    return font.isEmpty() ? QByteArray("-") : escaped(font);
}

QString fontOf(const QByteArray &field)
{
    return field == "-" ? QString() : unescaped(field);
}

void setColours(QWidget *w, const QColor &text, const QColor &ground)
{
    if (!text.isValid() && !ground.isValid())
        return;
    QPalette palette = w->palette();
    if (text.isValid()) {
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, text);
    }
    if (ground.isValid()) {
        palette.setColor(QPalette::Window, ground);
        palette.setColor(QPalette::Base, ground);
        w->setAutoFillBackground(true);
    }
    w->setPalette(palette);
}

QWidget *makeStock(const Counterpart &c, QWidget *window)
{
    QWidget *w = nullptr;
    switch (c.kind) {
    case Counterpart::Kind::Button: {
        auto *button = new QPushButton(c.text, window);
        if (c.art >= 0) {
            const Art art = Art(c.art);
            button->setIcon(QIcon(artPixmap(art, window->devicePixelRatioF())));
            button->setIconSize(artSize(art));
        }
        w = button;
        break;
    }
    case Counterpart::Kind::Label: {
        auto *label = new QLabel(c.text, window);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(c.text.contains(QLatin1Char(' ')));
        w = label;
        break;
    }
    case Counterpart::Kind::Picture: {
        auto *picture = new QLabel(window);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (c.art >= 0)
            picture->setPixmap(artPixmap(Art(c.art), window->devicePixelRatioF()));
        w = picture;
        break;
    }
    case Counterpart::Kind::LineEdit:
        w = new QLineEdit(c.text, window);
        break;
    case Counterpart::Kind::List: {
        auto *list = new QListView(window);
        list->setModel(new QStringListModel(list));
        w = list;
        break;
    }
    case Counterpart::Kind::ScrollBar:
        w = new QScrollBar(Qt::Horizontal, window);
        break;
    case Counterpart::Kind::Panel: {
        auto *panel = new QFrame(window);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        w = panel;
        break;
    }
    case Counterpart::Kind::Line: {
        auto *line = new QFrame(window);
        line->setFrameStyle(QFrame::HLine | QFrame::Plain);
        w = line;
        break;
    }
    case Counterpart::Kind::Plain:
        w = new QWidget(window);
        break;
    }
    if (!c.font.isEmpty()) {
        QFont font;
        if (font.fromString(c.font))
            w->setFont(font);
    }
    setColours(w, c.textColour, c.ground);
    w->setObjectName(c.objectName);
    w->setGeometry(c.place);
    if (!c.visible)
        w->hide();
    return w;
}

} // namespace

QByteArray toLines(const std::vector<WindowPlan> &windows)
{
    QByteArray lines;
    for (const WindowPlan &plan : windows) {
        lines += "window\t" + escaped(plan.title) + '\t' + QByteArray::number(plan.size.width()) +
                 '\t' + QByteArray::number(plan.size.height()) + '\t' +
                 QByteArray::number(int(plan.frameless)) + '\t' +
                 QByteArray::number(int(plan.programIcon)) + '\t' + colourField(plan.ground) +
                 '\t' + fontField(plan.font) + '\n';
        for (const Counterpart &c : plan.widgets) {
            lines += "widget\t" + QByteArray::number(int(c.kind)) + '\t' +
                     QByteArray::number(c.place.left()) + '\t' + QByteArray::number(c.place.top()) +
                     '\t' + QByteArray::number(c.place.width()) + '\t' +
                     QByteArray::number(c.place.height()) + '\t' +
                     QByteArray::number(int(c.visible)) + '\t' + QByteArray::number(c.art) + '\t' +
                     colourField(c.textColour) + '\t' + colourField(c.ground) + '\t' +
                     fontField(c.font) + '\t' + escaped(c.objectName) + '\t' + escaped(c.text) +
                     '\n';
        }
    }
    return lines;
}

std::optional<std::vector<WindowPlan>> fromLines(const QByteArray &lines, int windows)
{
    std::vector<WindowPlan> plans;
    for (const QByteArray &line : lines.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.split('\t');
        bool ok = true;
        const auto number = [&ok](const QByteArray &field) {
            bool fine = false;
            const int n = field.toInt(&fine);
            ok = ok && fine;
            return n;
        };
        if (f.at(0) == "window" && f.size() == 8) {
            if (int(plans.size()) == windows)
                break;
            plans.push_back({unescaped(f[1]),
                             QSize(number(f[2]), number(f[3])),
                             number(f[4]) != 0,
                             number(f[5]) != 0,
                             fontOf(f[7]),
                             colourOf(f[6]),
                             {}});
        } else if (f.at(0) == "widget" && f.size() == 13 && !plans.empty()) {
            const int kind = number(f[1]);
            if (kind < 0 || kind > int(Counterpart::Kind::Line))
                return std::nullopt;
            plans.back().widgets.push_back(
                {Counterpart::Kind(kind), unescaped(f[11]), unescaped(f[12]),
                 QRect(number(f[2]), number(f[3]), number(f[4]), number(f[5])), number(f[6]) != 0,
                 number(f[7]), fontOf(f[10]), colourOf(f[8]), colourOf(f[9])});
        } else {
            return std::nullopt;
        }
        if (!ok)
            return std::nullopt;
    }
    return plans;
}

QWidget *makeStockWindow(const WindowPlan &plan)
{
    auto *window = new QWidget(nullptr, plan.frameless ? Qt::Window | Qt::FramelessWindowHint
                                                       : Qt::WindowFlags(Qt::Window));
    window->setWindowTitle(plan.title);
    if (plan.programIcon)
        window->setWindowIcon(programIcon());
    QFont font;
    if (!plan.font.isEmpty() && font.fromString(plan.font))
        window->setFont(font);
    setColours(window, QColor(), plan.ground);
    window->setFixedSize(plan.size);
    for (const Counterpart &c : plan.widgets)
        makeStock(c, window);
    return window;
}

int showGameFiles(QWidget *mainWindow, const QString &gameFolder)
{
    auto *currentName = mainWindow->findChild<QLabel *>(QStringLiteral("cname"));
    auto *list = mainWindow->findChild<QListView *>(QStringLiteral("combo1"));
    QFile ini(gameFolder + QStringLiteral("/war2.ini"));
    QFile names(gameFolder + QStringLiteral("/war2name.dat"));
    if (!currentName || !list || !ini.open(QIODevice::ReadOnly) || !names.open(QIODevice::ReadOnly))
        return -1;
    constexpr int kNameLine = 22;
    const QList<QByteArray> lines = ini.readAll().split('\n');
    currentName->setText(QStringLiteral("Current ") +
                         QString::fromLatin1(lines.value(kNameLine - 1).trimmed()));

    constexpr int kRecord = 24;
    constexpr int kDisplay = 11;
    constexpr int kListed = 999;
    const QByteArray bytes = names.readAll();
    QStringList entries;
    for (qsizetype at = 0; at + kRecord <= bytes.size() && entries.size() < kListed; at += kRecord)
        entries.append(QString::fromLatin1(bytes.constData() + at, kDisplay));
    static_cast<QStringListModel *>(list->model())->setStringList(entries);
    return int(entries.size());
}

namespace
{

void centre(QWidget *window)
{
    const QRect area = window->screen()->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

} // namespace

// Ends a loop at the first paint it sees, and calls a function at a left click.
class StockProgram::Watch : public QObject
{
public:
    QEventLoop *paintLoop = nullptr;
    std::function<void()> clicked;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintLoop)
            paintLoop->quit();
        if (event->type() == QEvent::MouseButtonRelease && clicked &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            clicked();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

StockProgram::StockProgram(QByteArray planLines)
    : m_planLines(std::move(planLines)), m_watch(std::make_unique<Watch>())
{
}

StockProgram::~StockProgram() = default;

bool StockProgram::start(const QString &gameFolder)
{
    const auto splashPlan = fromLines(m_planLines, 1);
    if (!splashPlan || splashPlan->empty())
        return false;
    m_windows.emplace_back(makeStockWindow(splashPlan->front()));
    QWidget *splashWindow = splash();
    centre(splashWindow);
    splashWindow->installEventFilter(m_watch.get());
    for (QWidget *part : splashWindow->findChildren<QWidget *>())
        part->installEventFilter(m_watch.get());
    splashWindow->show();
    {
        // The rest waits until the splash has been painted, at most half a second.
        QEventLoop loop;
        m_watch->paintLoop = &loop;
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_watch->paintLoop = nullptr;
    }
    const auto plans = fromLines(m_planLines);
    if (!plans || plans->size() < 2)
        return false;
    for (std::size_t i = 1; i < plans->size(); ++i) {
        m_windows.emplace_back(makeStockWindow(plans->at(i)));
        centre(m_windows.back().get());
    }
    m_listed = showGameFiles(mainWindow(), gameFolder);
    m_watch->clicked = [this] {
        mainWindow()->show();
        mainWindow()->raise();
        mainWindow()->activateWindow();
        splash()->hide();
    };
    return m_listed >= 0;
}

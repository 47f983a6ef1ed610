#include "app/mainwindow.h"

#include "app/gamenamespanel.h"
#include "app/insertionkeypad.h"
#include "app/namebox.h"
#include "app/previewstrip.h"
#include "app/savednamespanel.h"
#include "assets/artwork.h"
#include "classic/accessibility.h"
#include "classic/button3d.h"
#include "classic/colours.h"
#include "classic/fonts.h"
#include "classic/panel3d.h"
#include "classic/picturebox.h"
#include "classic/pushbutton.h"
#include "classic/twips.h"
#include "name/codepage.h"
#include "name/codetables.h"
#include "name/nameedit.h"
#include "product.h"
#include "session/dialogs.h"
#include "session/session.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace
{

using Classic::kButtonFace;
using Classic::kTeal;

template <typename T> T *named(T *widget, const char *objectName)
{
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

// Static text on the teal ground; the ground shows through.
QLabel *transparentLabel(QWidget *parent, const char *objectName, const QString &text, int l, int t,
                         int w, int h)
{
    auto *label = named(new QLabel(text, parent), objectName);
    label->setTextFormat(Qt::PlainText);
    // From the top of its box, as every label of the other windows.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(label, l, t, w, h);
    return label;
}

// The labels beyond the visible area, as the window has always had them: opaque, the bordered
// ones and the message showing when the window is enlarged, the hidden ones never shown. They
// hold the name state and the working values where they always have.
struct WorkingLabel {
    const char *objectName;
    int left;
    int top;
    int width;
    int height;
    bool shown;
    bool bordered;
};

constexpr WorkingLabel kMessageLabel = {"Label2", 7560, 1980, 2055, 2115, true, false};
constexpr WorkingLabel kCountLabel = {"Carenum", 7440, 360, 855, 285, true, true};
constexpr WorkingLabel kCodeLabel = {"lbltemp", 8280, 6840, 1335, 375, true, true};
constexpr WorkingLabel kCurrentNameLabel = {"cname", 120, 6120, 2775, 255, true, true};
constexpr WorkingLabel kSavedCountLabel = {"cntr", 7200, 7800, 1695, 255, false, false};
constexpr WorkingLabel kGameFolderLabel = {"war2path", 9000, 7740, 1695, 255, false, false};
constexpr WorkingLabel kLastCodeLabel = {"yourkey", 8640, 8460, 1455, 375, false, false};
// The preview walk keeps its working values to itself; these two stay empty.
constexpr WorkingLabel kPreviewRemainingLabel = {"cntrp", 10440, 7260, 735, 255, false, false};
constexpr WorkingLabel kPreviewCharacterLabel = {"leftP", 11220, 7260, 735, 255, false, false};
constexpr WorkingLabel kBackspaceLabel = {"bspace", 11280, 8460, 1215, 375, false, false};

QLabel *workingLabel(QWidget *parent, const WorkingLabel &w)
{
    auto *label = named(new QLabel(parent), w.objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Classic::fillBackground(label, kButtonFace);
    Classic::setTextColour(label, Qt::black);
    if (w.bordered) {
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
    }
    placeTwips(label, w.left, w.top, w.width, w.height);
    label->setVisible(w.shown);
    // None of them is read out: they lie beyond the edge of the window as it opens, and are the
    // program's bookkeeping, seen only by a user who goes looking for it.
    keepFromAssistiveTechnology(label);
    return label;
}

// The Tab key's round of the window, from the name box on.
const char *const kTabOrder[] = {
    "txtname",    "Command2",   "Command3",   "Command4",   "Command5",   "Command6",
    "Command7",   "Command9",   "Command10",  "Command11",  "Command12",  "Command13",
    "Command14",  "Command15",  "Command16",  "Command17",  "Command18",  "Command19",
    "Command20",  "Command21",  "Command22",  "Command23",  "Command24",  "Command25",
    "Command26",  "Command27",  "Command28",  "Command29",  "Command30",  "Command31",
    "Command33",  "Command34",  "Command35",  "Command36",  "Command37",  "Command38",
    "Command39",  "Command40",  "Command41",  "Command47",  "Command1",   "combo1",
    "Picture5",   "cmdPreviwe", "cmdRed",     "cmdGray",    "cmdWhite",   "cmdYellow",
    "HScroll1",   "cmdBlack",   "cmdClear",   "picGame1",   "cmdRemName", "cmdClearAllNames",
    "SSCommand1", "SSCommand2", "SSCommand3", "SSCommand4", "picGame2",   "picGame3",
    "picGame4",   "picGame5",   "picGame6",   "picGame7",   "Command8",   "picGame8",
    "picGame9",   "CmdExit",    "cmdWhatNew", "cmdAbout",   "cmdHelp",    "cmdOption",
    "cmdSave",    "Picture6",   "txtname",
};

bool isLineBreakKey(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return true;
    if (event->text() == QStringLiteral("\r") || event->text() == QStringLiteral("\n"))
        return true;
    return event->key() == Qt::Key_J && event->modifiers().testFlag(Qt::ControlModifier);
}

} // namespace

MainWindow::MainWindow(Session &session, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent), m_session(session), m_dialogs(dialogs), m_presenter(dialogs)
{
    // Before anything can ask: the working labels are not offered to screen readers.
    offerAsWindow(this, WindowRole::Window);
    offerOnlyUnmarkedChildren(this);
    setObjectName(QStringLiteral("tinct130"));
    setWindowTitle(QStringLiteral("Tinctor.  V  ") + QString::fromLatin1(kShortVersion));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kTeal);
    pal.setColor(QPalette::Button, kButtonFace); // the classic button face
    setPalette(pal);
    // The teal ground is the window's own, painted wherever the frame is dragged to, on every
    // platform: nothing of it is left to the system's background.
    setAutoFillBackground(true);
    setFont(msSansSerif(8.25));
    // The frame is sizable; nothing follows its size, so every control keeps its place and an
    // enlarged window shows what lies beyond the edge.
    resize(twipsToPixels(6555), twipsToPixels(5820));

    createToolbar();
    createPanels();
    createNameEntry();
    createWorkingLabels();
    setTabOrder();

    connect(&m_session, &Session::nameChanged, this, &MainWindow::showName);
    connect(&m_session, &Session::savedNamesChanged, this, &MainWindow::showSavedNames);
    connect(&m_session, &Session::currentNameChanged, this, &MainWindow::showCurrentName);
    showName();
    m_nameEdit->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::createToolbar()
{
    auto *toolbar = named(new Panel3D(this), "SSPanel1");
    toolbar->setBackgroundColour(kButtonFace);
    placeTwips(toolbar, 0, 0, 6555, 1035);

    // A screen reader reads each caption as the button's name, and the description after it.
    struct Tool {
        const char *objectName;
        const char *caption;
        const char *accessibleDescription;
        int left;
        int width;
        Art icon;
        void (MainWindow::*command)();
    };
    const Tool tools[] = {
        {"cmdSave", "&Save", "Writes the name into the game's war2.ini", 120, 855, Art::Save,
         &MainWindow::save},
        {"cmdOption", "&Options", "Back-up and restore of war2.ini, and the game folder", 1080, 855,
         Art::Options, &MainWindow::optionsRequested},
        {"cmdHelp", "&Help", "How to compose a name", 2040, 855, Art::Help,
         &MainWindow::helpRequested},
        {"cmdAbout", "&About", "The program's version and author", 3000, 855, Art::About,
         &MainWindow::aboutRequested},
        {"cmdWhatNew", "Whats &New", "The changes of each version", 3960, 1215, Art::WhatsNew,
         &MainWindow::whatsNewRequested},
        {"CmdExit", "E&xit", "Ends the program at once, saving nothing", 5520, 855, Art::Exit,
         &MainWindow::endProgram},
    };
    for (const Tool &t : tools) {
        auto *button = named(new Button3D(QString::fromLatin1(t.caption), toolbar), t.objectName);
        button->setAccessibleDescription(QString::fromLatin1(t.accessibleDescription));
        button->setCaptionColour(Qt::black);
        placeTwips(button, t.left, 60, t.width, 855);
        button->setPicture(artPixmap(t.icon, devicePixelRatioF()));
        connect(button, &QPushButton::clicked, this, t.command);
    }
}

void MainWindow::createNameEntry()
{
    transparentLabel(this, "Label1", QStringLiteral("Enter your name:"), 120, 1320, 1575, 255);

    m_nameEdit = named(new NameBox(this), "txtname");
    Classic::fillBackground(m_nameEdit, kButtonFace);
    m_nameEdit->setFont(timesNewRoman(9.75));
    placeTwips(m_nameEdit, 120, 1560, 1815, 330);
    connect(m_nameEdit, &NameBox::textChanged, this, &MainWindow::nameBoxEdited);
    connect(m_nameEdit, &NameBox::piecePut, this, &MainWindow::putPiece);
    connect(m_nameEdit, &NameBox::undoRequested, this, &MainWindow::undoName);
    connect(m_nameEdit, &NameBox::redoRequested, this, &MainWindow::redoName);
    m_nameEdit->installEventFilter(this);

    auto *previewButton = named(new PushButton(QStringLiteral("PreView"), this), "cmdPreviwe");
    previewButton->setAccessibleDescription(
        QStringLiteral("Shows the name in the game's colours in the preview strip"));
    placeTwips(previewButton, 2040, 1560, 855, 315);
    connect(previewButton, &QPushButton::clicked, this, &MainWindow::showPreview);

    transparentLabel(this, "Label20", QStringLiteral("PreView"), 60, 3120, 735, 255);
    m_previewStrip = named(new PreviewStrip(this), "Picture6");
    placeTwips(m_previewStrip, 780, 3060, 2115, 315);

    auto *peon = named(new PictureBox(this), "Picture5");
    peon->setAccessibleName(QStringLiteral("Peon"));
    peon->setAccessibleDescription(QStringLiteral("A game character with an axe"));
    peon->setPressable(true);
    peon->setBackgroundColour(kTeal);
    peon->setPicture(artPixmap(Art::Peon, devicePixelRatioF()));
    placeTwips(peon, 3120, 4440, 615, 615);
    connect(peon, &PictureBox::clicked, this, &MainWindow::pokeThePeon);
}

void MainWindow::createPanels()
{
    // The keypad goes first, beneath the rest: it covers only its own buttons, but the window's
    // other controls must stay in front of it wherever they meet.
    m_keypad = new InsertionKeypad(this);
    connect(m_keypad, &InsertionKeypad::codeChosen, this, &MainWindow::insertCode);

    m_savedNames = new SavedNamesPanel(m_session.savedNamesModel(), this);
    connect(m_savedNames, &SavedNamesPanel::addRequested, this, &MainWindow::addNameToList);
    connect(m_savedNames, &SavedNamesPanel::removeRequested, this, &MainWindow::removeName);
    connect(m_savedNames, &SavedNamesPanel::clearAllRequested, this, &MainWindow::clearAllNames);
    connect(m_savedNames, &SavedNamesPanel::nameChosen, this, &MainWindow::chooseSavedName);

    m_gameNames = new GameNamesPanel(this);
    connect(m_gameNames, &GameNamesPanel::gameNameChosen, this, &MainWindow::takeGameName);
}

void MainWindow::createWorkingLabels()
{
    QLabel *message = workingLabel(this, kMessageLabel);
    Classic::fillBackground(message, Classic::kYellow);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setText(QStringLiteral(
        "I know you'll find some nifty and odd stuff out here... but it's of varry littel good to "
        "you so you can mess with it is you want... but it'll do you no good."));

    m_countLabel = workingLabel(this, kCountLabel);
    m_codeLabel = workingLabel(this, kCodeLabel);
    m_currentNameLabel = workingLabel(this, kCurrentNameLabel);
    m_savedCountLabel = workingLabel(this, kSavedCountLabel);
    m_gameFolderLabel = workingLabel(this, kGameFolderLabel);
    m_lastCodeLabel = workingLabel(this, kLastCodeLabel);
    workingLabel(this, kPreviewRemainingLabel);
    workingLabel(this, kPreviewCharacterLabel);
    m_backspaceLabel = workingLabel(this, kBackspaceLabel);
}

void MainWindow::setTabOrder()
{
    QWidget *previous = nullptr;
    for (const char *objectName : kTabOrder) {
        auto *control = findChild<QWidget *>(QLatin1String(objectName));
        if (!control)
            qFatal("the tab order names %s, which the main window does not have", objectName);
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The name is one line; a line break has nothing to do in it.
    if (watched == m_nameEdit && event->type() == QEvent::KeyPress)
        return isLineBreakKey(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the main window through its frame ends the program, as Exit does: the hidden windows
    // must not keep it running with nothing on the screen.
    event->accept();
    m_dialogs.endProgram();
}

bool MainWindow::present(const Outcome &outcome)
{
    const bool goesOn =
        m_presenter.show(outcome, [this](const NameText &name) { showNameText(name); });
    showName();
    return goesOn;
}

bool MainWindow::loadGameFiles()
{
    // The working labels beyond the visible area show the folder and a backspace, as they always
    // have; nothing reads them.
    m_gameFolderLabel->setText(m_session.gameFolder().typedPath());
    m_backspaceLabel->setText(QString(QChar(8)));
    return present(m_session.load());
}

void MainWindow::showName()
{
    showNameText(m_session.name().text());
    m_nameEdit->setUndoAvailable(m_session.canUndoName(), m_session.canRedoName());
}

void MainWindow::showNameText(const NameText &name)
{
    m_nameEdit->showName(decodeCp1252(name.display), name.code);
    m_codeLabel->setText(decodeCp1252(name.code));
    m_countLabel->setText(QString::number(name.count));
}

void MainWindow::showSavedNames()
{
    m_savedCountLabel->setText(QString::number(m_session.savedNames().count()));
}

void MainWindow::showCurrentName()
{
    m_currentNameLabel->setText(decodeCp1252(m_session.currentName()));
}

void MainWindow::endProgram()
{
    present(Outcome::endProgram());
}

void MainWindow::pokeThePeon()
{
    present(Outcome::beep().then(Outcome::notice(Notice::StopPoking)));
}

void MainWindow::nameBoxEdited()
{
    const QByteArray before = m_session.name().display();
    const NameEdit edit =
        nameEditBetween(decodeCp1252(before), m_nameEdit->text(), m_nameEdit->cursorPosition());
    present(m_session.editName(edit));
    // A refused edit takes the box back to the name; the caret goes to where the edit was.
    if (m_session.name().display() == before)
        m_nameEdit->setCursorPosition(edit.position);
}

void MainWindow::putPiece(const NameEdit &edit)
{
    present(m_session.editName(edit));
}

void MainWindow::undoName()
{
    present(m_session.undoName());
}

void MainWindow::redoName()
{
    present(m_session.redoName());
}

void MainWindow::insertCode(unsigned char code)
{
    present(m_session.insertCode(code));
    m_lastCodeLabel->setText(QString(cp1252ToChar(code)));
}

void MainWindow::showPreview()
{
    const Outcome outcome = m_session.preview();
    m_previewStrip->showCells(m_session.previewCells());
    present(outcome);
}

void MainWindow::takeGameName(int n)
{
    present(m_session.chooseGameName(n));
}

void MainWindow::save()
{
    present(m_session.save());
}

void MainWindow::backUp()
{
    present(m_session.backUp());
}

void MainWindow::restore()
{
    present(m_session.restore());
}

void MainWindow::changeGameFolder()
{
    present(m_session.setGameFolder(m_presenter.askForGameFolder()));
}

void MainWindow::addNameToList()
{
    present(m_session.addName());
}

void MainWindow::removeName()
{
    present(m_session.removeName(m_savedNames->selectedRow()));
}

void MainWindow::clearAllNames()
{
    if (m_presenter.confirmClearAll())
        present(m_session.clearAllNames());
}

void MainWindow::chooseSavedName()
{
    present(m_session.chooseSavedName(m_savedNames->selectedRow()));
}

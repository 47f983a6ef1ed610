#include "app/mainwindow.h"

#include "app/session.h"
#include "assets/artwork.h"
#include "lists/gamenames.h"
#include "name/codepage.h"
#include "name/codetables.h"
#include "name/nameedit.h"
#include "platform/button3d.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/panel3d.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "preview/namepicture.h"
#include "preview/previewlayout.h"
#include "product.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace
{

const QColor kTeal(0, 128, 128);
const QColor kLightGrey(192, 192, 192);

// Only the given control's own ground: push buttons and the scroll bar keep the button face.
void setBackground(QWidget *w, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setTextColor(QWidget *w, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    w->setPalette(pal);
}

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Static text on the teal ground; the ground shows through.
QLabel *transparentLabel(QWidget *parent, const char *name, const QString &text, int l, int t,
                         int w, int h)
{
    auto *label = named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    placeTwips(label, l, t, w, h);
    return label;
}

// The working labels beyond the visible area are opaque; the bordered ones show the name state
// when the window is enlarged.
QLabel *workingLabel(QWidget *parent, const char *name, int l, int t, int w, int h, bool shown,
                     bool bordered)
{
    auto *label = named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    setBackground(label, kLightGrey);
    setTextColor(label, Qt::black);
    if (bordered) {
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
    }
    placeTwips(label, l, t, w, h);
    label->setVisible(shown);
    return label;
}

Button3D *button3D(QWidget *parent, const char *name, const QString &caption, int l, int t, int w,
                   int h, const QColor &captionColor = Qt::black)
{
    auto *b = named(new Button3D(caption, parent), name);
    b->setCaptionColor(captionColor);
    placeTwips(b, l, t, w, h);
    return b;
}

struct GlyphKeyPlace {
    int number;
    int left;
    int top;
};

// The glyph keys' grid; each key's caption is its display character from the code tables.
constexpr GlyphKeyPlace kGlyphKeys[] = {
    {9, 3600, 1440},  {10, 3960, 1440}, {11, 4320, 1440}, {12, 4680, 1440}, {13, 5040, 1440},
    {14, 5400, 1440}, {1, 5760, 1440},  {2, 3600, 1800},  {3, 3960, 1800},  {4, 4320, 1800},
    {5, 4680, 1800},  {6, 5040, 1800},  {7, 5400, 1800},  {15, 5760, 1800}, {16, 3600, 2160},
    {17, 3960, 2160}, {18, 4320, 2160}, {21, 4680, 2160}, {22, 5040, 2160}, {23, 5400, 2160},
    {24, 5760, 2160}, {25, 3600, 2520}, {26, 3960, 2520}, {27, 4320, 2520}, {28, 4680, 2520},
    {33, 5040, 2520}, {34, 5400, 2520}, {35, 5760, 2520}, {36, 3600, 2880}, {37, 3960, 2880},
    {29, 4680, 3000}, {19, 5040, 3000}, {20, 5400, 3000}, {30, 5760, 3000}, {31, 3600, 3360},
    {38, 3960, 3360}, {39, 4320, 3360}, {41, 4680, 3360}, {40, 5040, 3360}, {8, 5400, 3360},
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
    setObjectName(QStringLiteral("tinct130"));
    setWindowTitle(QStringLiteral("Tinctor.  V  ") + QString::fromLatin1(kShortVersion));
    setWindowIcon(programIcon());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kTeal);
    pal.setColor(QPalette::Button, kLightGrey); // the classic button face
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(msSansSerif(8.25));
    resize(twipsToPixels(6555), twipsToPixels(5820));

    createToolbar();
    createNameEntry();
    createGlyphKeys();
    createPictureKeys();
    createListsAndGameNames();
    createOffScreenLabels();
    setTabOrder();

    connect(&m_session, &Session::nameChanged, this, &MainWindow::showName);
    connect(&m_session, &Session::savedNamesChanged, this, &MainWindow::showSavedNames);
    connect(&m_session, &Session::currentNameChanged, this, &MainWindow::showCurrentName);
    showName();
    drawGameNamePictures();
    txtname->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::createToolbar()
{
    SSPanel1 = named(new Panel3D(this), "SSPanel1");
    SSPanel1->setBackgroundColor(kLightGrey);
    placeTwips(SSPanel1, 0, 0, 6555, 1035);

    struct Tool {
        Button3D *&button;
        const char *name;
        const char *caption;
        int left;
        int width;
        Art icon;
        void (MainWindow::*command)();
    };
    const Tool tools[] = {
        {cmdSave, "cmdSave", "&Save", 120, 855, Art::Save, &MainWindow::save},
        {cmdOption, "cmdOption", "&Options", 1080, 855, Art::Options,
         &MainWindow::optionsRequested},
        {cmdHelp, "cmdHelp", "&Help", 2040, 855, Art::Help, &MainWindow::helpRequested},
        {cmdAbout, "cmdAbout", "&About", 3000, 855, Art::About, &MainWindow::aboutRequested},
        {cmdWhatNew, "cmdWhatNew", "Whats &New", 3960, 1215, Art::WhatsNew,
         &MainWindow::whatsNewRequested},
        {CmdExit, "CmdExit", "E&xit", 5520, 855, Art::Exit, &MainWindow::endProgram},
    };
    for (const Tool &t : tools) {
        t.button =
            button3D(SSPanel1, t.name, QString::fromLatin1(t.caption), t.left, 60, t.width, 855);
        t.button->setPicture(artPixmap(t.icon, devicePixelRatioF()));
        connect(t.button, &QPushButton::clicked, this, t.command);
    }
}

void MainWindow::createNameEntry()
{
    Label1 =
        transparentLabel(this, "Label1", QStringLiteral("Enter your name:"), 120, 1320, 1575, 255);

    txtname = named(new QLineEdit(this), "txtname");
    setBackground(txtname, kLightGrey);
    txtname->setFont(timesNewRoman(9.75));
    placeTwips(txtname, 120, 1560, 1815, 330);
    connect(txtname, &QLineEdit::textChanged, this, &MainWindow::nameBoxEdited);
    txtname->installEventFilter(this);

    cmdPreviwe = named(new QPushButton(QStringLiteral("PreView"), this), "cmdPreviwe");
    placeTwips(cmdPreviwe, 2040, 1560, 855, 315);
    connect(cmdPreviwe, &QPushButton::clicked, this, &MainWindow::showPreview);

    cmdWhite = button3D(this, "cmdWhite", QStringLiteral("&White"), 120, 1920, 1335, 375,
                        QColor(255, 255, 255));
    cmdGray = button3D(this, "cmdGray", QStringLiteral("&Gray"), 1560, 1920, 1335, 375,
                       QColor(128, 128, 128));
    cmdYellow = button3D(this, "cmdYellow", QStringLiteral("&Yellow"), 120, 2280, 1335, 375,
                         QColor(255, 255, 0));
    cmdBlack = button3D(this, "cmdBlack", QStringLiteral("&Black"), 1560, 2280, 1335, 375);
    cmdRed =
        button3D(this, "cmdRed", QStringLiteral("&Red"), 120, 2640, 1335, 375, QColor(255, 0, 0));
    cmdClear = button3D(this, "cmdClear", QStringLiteral("&Clear"), 1560, 2640, 1335, 375, kTeal);
    for (Button3D *b : {cmdWhite, cmdGray, cmdYellow, cmdBlack, cmdRed, cmdClear}) {
        const InsertionCode *code = insertionCodeFor(b->objectName());
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, code] { insertCode(*code); });
    }

    Label20 = transparentLabel(this, "Label20", QStringLiteral("PreView"), 60, 3120, 735, 255);
    Picture6 = named(new PictureBox(this), "Picture6");
    Picture6->setBackgroundColor(kDarkRedGround);
    placeTwips(Picture6, 780, 3060, 2115, 315);
    for (int i = 0; i < 11; ++i) {
        auto *cell = new QLabel(Picture6);
        cell->setObjectName(QStringLiteral("lbl%1").arg(i + 1));
        cell->setTextFormat(Qt::PlainText);
        cell->setFont(timesNewRoman(9.75));
        setTextColor(cell, kGameYellow);
        placeTwips(cell, 180 * i, 0, 195, 255);
        lbl[i] = cell;
    }

    Command47 = named(new QPushButton(QStringLiteral("Add Name To List"), this), "Command47");
    Command47->setFont(msSansSerif(9.75));
    placeTwips(Command47, 120, 3480, 2775, 255);
    connect(Command47, &QPushButton::clicked, this, &MainWindow::addNameToList);

    const QColor blue(0, 0, 255);
    cmdRemName =
        button3D(this, "cmdRemName", QStringLiteral("Remove Name"), 120, 3780, 1335, 315, blue);
    cmdClearAllNames = button3D(this, "cmdClearAllNames", QStringLiteral("Clear All Names"), 1560,
                                3780, 1335, 315, blue);
    for (Button3D *b : {cmdRemName, cmdClearAllNames})
        b->setFont(msSansSerif(8.26, false));
    connect(cmdRemName, &QPushButton::clicked, this, &MainWindow::removeName);
    connect(cmdClearAllNames, &QPushButton::clicked, this, &MainWindow::clearAllNames);

    Label3 = transparentLabel(this, "Label3", QStringLiteral("Your Names:"), 120, 4200, 1095, 255);
    combo1 = named(new QListWidget(this), "combo1");
    setBackground(combo1, kLightGrey);
    // Every entry is one line in one font; measuring 999 of them one by one slows start-up.
    combo1->setUniformItemSizes(true);
    placeTwips(combo1, 120, 4440, 2775, 1230);
    // Choosing follows the selection: the current row also moves, unselected, when the list
    // takes the focus from the keyboard, and that must not replace the name being edited.
    connect(combo1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!combo1->selectedItems().isEmpty())
            chooseSavedName();
    });
}

void MainWindow::createGlyphKeys()
{
    for (const GlyphKeyPlace &k : kGlyphKeys) {
        const QString name = QStringLiteral("Command%1").arg(k.number);
        const InsertionCode *code = insertionCodeFor(name);
        auto *key = new QPushButton(QString(cp1252ToChar(code->display)), this);
        key->setObjectName(name);
        key->setFont(k.number == 38 || k.number == 39 ? msSerif(13.5) : timesNewRoman(14.25));
        key->setFocusPolicy(Qt::TabFocus);
        key->setAutoDefault(false);
        placeTwips(key, k.left, k.top, 375, 375);
        connect(key, &QPushButton::clicked, this, [this, code] { insertCode(*code); });
        glyphKeys.append(key);
    }
}

void MainWindow::createPictureKeys()
{
    const Art pictures[] = {Art::KeyDisc, Art::KeyFolder, Art::KeySlotConnector, Art::KeySlot};
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("SSCommand%1").arg(i + 1);
        auto *key = new Button3D(QString(), this);
        key->setObjectName(name);
        key->setPicture(artPixmap(pictures[i], devicePixelRatioF()));
        key->setFocusPolicy(Qt::TabFocus);
        placeTwips(key, 3600 + 480 * i, 3720, 495, 495);
        const InsertionCode *code = insertionCodeFor(name);
        connect(key, &QPushButton::clicked, this, [this, code] { insertCode(*code); });
        SSCommand[i] = key;
    }
}

void MainWindow::createListsAndGameNames()
{
    Picture5 = named(new PictureBox(this), "Picture5");
    Picture5->setBackgroundColor(kTeal);
    Picture5->setPicture(artPixmap(Art::Peon, devicePixelRatioF()));
    placeTwips(Picture5, 3120, 4440, 615, 615);
    connect(Picture5, &PictureBox::clicked, this, &MainWindow::pokeThePeon);

    Label4 = transparentLabel(this, "Label4", QStringLiteral("Game Names:"), 4080, 4680, 1755, 255);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    for (int i = 0; i < 9; ++i) {
        auto *pic = new PictureBox(this);
        pic->setObjectName(QStringLiteral("picGame%1").arg(i + 1));
        pic->setBackgroundColor(kDarkRedGround);
        placeTwips(pic, 4020, 4980, 1755, 315);
        const int n = i + 1;
        connect(pic, &PictureBox::clicked, this, [this, n] { takeGameName(n); });
        picGame[i] = pic;
    }
    // Until the scroll bar first moves, pictures 1, 8 and 9 are shown with 1 in front.
    for (int i = 1; i < 7; ++i)
        picGame[i]->hide();
    picGame[0]->raise();

    HScroll1 = named(new QScrollBar(Qt::Horizontal, this), "HScroll1");
    HScroll1->setRange(1, 9);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(1);
    HScroll1->setValue(1);
    HScroll1->setFocusPolicy(Qt::TabFocus);
    placeTwips(HScroll1, 3900, 5340, 1995, 255);
    connect(HScroll1, &QScrollBar::valueChanged, this, &MainWindow::showGameNamePicture);
}

void MainWindow::createOffScreenLabels()
{
    Label2 = workingLabel(this, "Label2", 7560, 1980, 2055, 2115, true, false);
    setBackground(Label2, QColor(255, 255, 0));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setText(QStringLiteral(
        "I know you'll find some nifty and odd stuff out here... but it's of varry littel good to "
        "you so you can mess with it is you want... but it'll do you no good."));

    Carenum = workingLabel(this, "Carenum", 7440, 360, 855, 285, true, true);
    lbltemp = workingLabel(this, "lbltemp", 8280, 6840, 1335, 375, true, true);
    cname = workingLabel(this, "cname", 120, 6120, 2775, 255, true, true);
    cntr = workingLabel(this, "cntr", 7200, 7800, 1695, 255, false, false);
    war2path = workingLabel(this, "war2path", 9000, 7740, 1695, 255, false, false);
    yourkey = workingLabel(this, "yourkey", 8640, 8460, 1455, 375, false, false);
    cntrp = workingLabel(this, "cntrp", 10440, 7260, 735, 255, false, false);
    leftP = workingLabel(this, "leftP", 11220, 7260, 735, 255, false, false);
    bspace = workingLabel(this, "bspace", 11280, 8460, 1215, 375, false, false);
}

void MainWindow::setTabOrder()
{
    QList<QWidget *> chain{txtname};
    auto find = [this](const QString &name) { return findChild<QWidget *>(name); };
    for (int n = 2; n <= 41; ++n) {
        if (n != 8 && n != 32)
            chain.append(find(QStringLiteral("Command%1").arg(n)));
    }
    chain << Command47 << find(QStringLiteral("Command1")) << combo1 << Picture5 << cmdPreviwe
          << cmdRed << cmdGray << cmdWhite << cmdYellow << HScroll1 << cmdBlack << cmdClear
          << picGame[0] << cmdRemName << cmdClearAllNames;
    for (Button3D *key : SSCommand)
        chain << key;
    for (int i = 1; i < 7; ++i)
        chain << picGame[i];
    chain << find(QStringLiteral("Command8")) << picGame[7] << picGame[8] << CmdExit << cmdWhatNew
          << cmdAbout << cmdHelp << cmdOption << cmdSave << Picture6 << txtname;
    for (int i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The name is one line; a line break has nothing to do in it.
    if (watched == txtname && event->type() == QEvent::KeyPress)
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
    war2path->setText(m_session.gameFolder().typedPath());
    bspace->setText(QString(QChar(8)));
    return present(m_session.load());
}

void MainWindow::showName()
{
    showNameText(m_session.name().text());
}

void MainWindow::showNameText(const NameText &name)
{
    const QString text = decodeCp1252(name.display);
    if (txtname->text() != text) {
        const QSignalBlocker block(txtname);
        txtname->setText(text);
    }
    lbltemp->setText(decodeCp1252(name.code));
    Carenum->setText(QString::number(name.count));
}

void MainWindow::showSavedNames()
{
    const SavedNames &names = m_session.savedNames();
    QStringList entries;
    entries.reserve(names.count());
    for (const QByteArray &record : names.records())
        entries.append(decodeCp1252(SavedNames::displayField(record)));
    combo1->clear();
    combo1->addItems(entries);
    cntr->setText(QString::number(names.count()));
}

void MainWindow::showCurrentName()
{
    cname->setText(decodeCp1252(m_session.currentName()));
}

void MainWindow::showPreviewCells()
{
    const PreviewCells &cells = m_session.previewCells();
    for (int i = 0; i < kPreviewCells; ++i) {
        const PreviewCell &cell = cells[i];
        QLabel *label = lbl[i];
        label->setText(cell.text ? QString(cp1252ToChar(*cell.text)) : QString());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, cell.colour);
        label->setPalette(palette);
        label->move(twipsToPixels(cell.left), 0);
        label->setVisible(cell.visible);
    }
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
    const NameEdit edit = nameEditBetween(decodeCp1252(m_session.name().display()), txtname->text(),
                                          txtname->cursorPosition());
    const Outcome outcome = m_session.editName(edit);
    // A refused edit takes the box back to the name; the caret goes to where the edit was.
    present(outcome);
    if (outcome.isRefusal())
        txtname->setCursorPosition(edit.position);
}

void MainWindow::insertCode(const InsertionCode &code)
{
    present(m_session.insertCode(code));
    yourkey->setText(QString(cp1252ToChar(code.code)));
}

void MainWindow::showPreview()
{
    const Outcome outcome = m_session.preview();
    showPreviewCells();
    present(outcome);
}

void MainWindow::showGameNamePicture()
{
    for (PictureBox *picture : picGame)
        picture->hide();
    picGame[HScroll1->value() - 1]->show();
    drawGameNamePictures();
}

void MainWindow::takeGameName(int n)
{
    present(m_session.chooseGameName(n));
}

void MainWindow::drawGameNamePictures()
{
    // Each picture is drawn when it is first shown: a run seldom looks at all nine, and start-up
    // needs only those shown at first.
    for (int i = 0; i < kGameNames; ++i) {
        PictureBox *box = picGame[i];
        if (box->isVisibleTo(this) && box->picture().isNull()) {
            const NamePicture picture(gameNames()[i].display, box->size());
            box->setPicture(QPixmap::fromImage(picture.image(devicePixelRatioF())));
        }
    }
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

// The selected entry, not the current one: the list moves its current row without selecting
// anything when it takes the focus from the keyboard.
int MainWindow::selectedRow() const
{
    const QList<QListWidgetItem *> items = combo1->selectedItems();
    return items.isEmpty() ? -1 : combo1->row(items.first());
}

void MainWindow::addNameToList()
{
    present(m_session.addName());
}

void MainWindow::removeName()
{
    present(m_session.removeName(selectedRow()));
}

void MainWindow::clearAllNames()
{
    if (m_presenter.confirmClearAll())
        present(m_session.clearAllNames());
}

void MainWindow::chooseSavedName()
{
    present(m_session.chooseSavedName(selectedRow()));
}

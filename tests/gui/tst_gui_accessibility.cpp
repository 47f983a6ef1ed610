// What the six windows offer a screen reader, read through Qt's accessibility interfaces as
// assistive technology reads them.

#include "app/program.h"
#include "classic/classiclook.h"
#include "classic/picturebox.h"
#include "lists/savednames.h"
#include "platform/files.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"
#include "tests/support/testhelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Every object the window's accessible tree offers, from the window down.
void collectOffered(QAccessibleInterface *iface, QSet<QObject *> &offered)
{
    if (!iface)
        return;
    offered.insert(iface->object());
    for (int i = 0; i < iface->childCount(); ++i)
        collectOffered(iface->child(i), offered);
}

QString accessibleText(QWidget *control, QAccessible::Text which)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    return iface ? iface->text(which) : QString();
}

} // namespace

class TestGuiAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { applyClassicLook(); }
    void init();
    void cleanup();

    void everyControlHasAName_data();
    void everyControlHasAName();
    void controlNames_data();
    void controlNames();
    void windowRoles_data();
    void windowRoles();
    void everyCommandIsAButtonThatCanBePressed_data();
    void everyCommandIsAButtonThatCanBePressed();
    void gameNamePictureIsPressedThroughItsInterface();
    void workingLabelsAreNotOffered();
    void previewIsReadInWords();
    void nameBoxIsReadInWords();
    void savedNamesAreReadInWords();

private:
    QWidget *window(const QString &name);

    ScriptedDialogs m_dialogs;
    std::unique_ptr<Program> m_program;
};

void TestGuiAccessibility::init()
{
    m_dialogs.clear();
    m_program = std::make_unique<Program>(m_dialogs);
}

void TestGuiAccessibility::cleanup()
{
    m_program.reset();
}

QWidget *TestGuiAccessibility::window(const QString &name)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             &m_program->mainWindow(), &m_program->optionsWindow(), &m_program->helpWindow(),
             &m_program->aboutWindow(), &m_program->whatsNewWindow(), &m_program->splashWindow()}) {
        if (w->objectName() == name)
            return w;
    }
    qFatal("no window named %s", qPrintable(name));
}

void TestGuiAccessibility::everyControlHasAName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("clickOnly"); // controls that take a click but not the focus

    QTest::newRow("main") << u"tinct130"_s << QStringList();
    QTest::newRow("options") << u"frmOptions"_s << QStringList();
    QTest::newRow("help") << u"frmHelp"_s << QStringList();
    QTest::newRow("about") << u"frmAbout"_s << QStringList();
    QTest::newRow("what's new") << u"frmnew"_s << QStringList();
    QTest::newRow("splash") << u"frmSplash"_s << QStringList{u"SSPanel1"_s, u"Picture1"_s};
}

// Each visible control a user can reach with Tab or click is in the window's accessible tree and
// has a name to be read by.
void TestGuiAccessibility::everyControlHasAName()
{
    QFETCH(QString, window);
    QFETCH(QStringList, clickOnly);

    QWidget *shown = this->window(window);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    QList<QWidget *> controls;
    for (QWidget *w : shown->findChildren<QWidget *>()) {
        if (w->isVisible() &&
            (w->focusPolicy() & Qt::TabFocus || clickOnly.contains(w->objectName())))
            controls.append(w);
    }
    QVERIFY(!controls.isEmpty());
    QSet<QObject *> offered;
    collectOffered(QAccessible::queryAccessibleInterface(shown), offered);

    QStringList unnamed;
    QStringList notOffered;
    for (QWidget *control : controls) {
        if (accessibleText(control, QAccessible::Name).trimmed().isEmpty())
            unnamed.append(control->objectName());
        if (!offered.contains(control))
            notOffered.append(control->objectName());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(u"without a name: "_s + unnamed.join(u", "_s)));
    QVERIFY2(notOffered.isEmpty(), qPrintable(u"not offered: "_s + notOffered.join(u", "_s)));
    for (const QString &name : clickOnly)
        QVERIFY2(shown->findChild<QWidget *>(name), qPrintable(name));
}

void TestGuiAccessibility::controlNames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description"); // empty: not checked

    const QString main = u"tinct130"_s;
    QTest::newRow("name box") << main << u"txtname"_s << u"Your name"_s
                              << u"At most 11 characters, colour codes included"_s;
    QTest::newRow("glyph key") << main << u"Command9"_s << u"Insert \u00C7"_s << QString();
    QTest::newRow("glyph key, code 0x83")
        << main << u"Command8"_s << u"Insert \u0192"_s << QString();
    QTest::newRow("colour button") << main << u"cmdYellow"_s << u"Insert yellow"_s
                                   << u"A colour code: what follows it shows in yellow"_s;
    QTest::newRow("clear button") << main << u"cmdClear"_s << u"Insert clear"_s
                                  << u"A colour code: what follows it is hidden"_s;
    QTest::newRow("picture key") << main << u"SSCommand2"_s << u"Insert picture: folder"_s
                                 << QString();
    QTest::newRow("toolbar, access letter unmarked")
        << main << u"cmdWhatNew"_s << u"Whats New"_s << u"The changes of each version"_s;
    QTest::newRow("game name picture") << main << u"picGame2"_s << u"Game name 2 of 9"_s
                                       << u"red \u0192, gray R\u00EE\u00C9\u00F1D, red $"_s;
    QTest::newRow("game character") << main << u"Picture5"_s << u"Peon"_s << QString();
    QTest::newRow("scroll bar") << main << u"HScroll1"_s << u"Game names"_s << QString();
    QTest::newRow("saved names") << main << u"combo1"_s << u"Your Names"_s << QString();
    QTest::newRow("preview strip") << main << u"Picture6"_s << u"Preview"_s << QString();
    QTest::newRow("help picture") << u"frmHelp"_s << u"Picture1"_s << u"Picture: disc"_s
                                  << QString();
    QTest::newRow("what's new button") << u"frmnew"_s << u"Command1"_s << u"Go Back"_s << QString();
    QTest::newRow("splash") << u"frmSplash"_s << u"Picture1"_s << u"Tinctor"_s
                            << u"Click, or press Enter, Space or Escape, to go on"_s;
}

void TestGuiAccessibility::controlNames()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    auto *w = namedChild(this->window(window), control);
    QCOMPARE(accessibleText(w, QAccessible::Name), name);
    if (!description.isEmpty())
        QCOMPARE(accessibleText(w, QAccessible::Description), description);
}

void TestGuiAccessibility::windowRoles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");

    const int dialog = QAccessible::Dialog;
    QTest::newRow("main") << u"tinct130"_s << int(QAccessible::Window) << u"Tinctor.  V  1.3"_s;
    QTest::newRow("options") << u"frmOptions"_s << dialog << u"Options"_s;
    QTest::newRow("help") << u"frmHelp"_s << dialog << u"Help"_s;
    QTest::newRow("about") << u"frmAbout"_s << dialog << u"About Tinctor"_s;
    QTest::newRow("what's new") << u"frmnew"_s << dialog << u"Whats New ?"_s;
    // Qt offers no splash-screen role: a window named by its caption.
    QTest::newRow("splash") << u"frmSplash"_s << int(QAccessible::Window) << u"Splash"_s;
}

// A screen reader announces each window as a window or a dialogue with its caption, as it
// announces any application's, not as a "filler".
void TestGuiAccessibility::windowRoles()
{
    QFETCH(QString, window);
    QFETCH(int, role);
    QFETCH(QString, name);

    QWidget *w = this->window(window);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Name), w->windowTitle());
    // The window is the application's child, and its controls are its own.
    QCOMPARE(iface->parent()->role(), QAccessible::Application);
    QVERIFY(iface->childCount() > 0);
    for (int i = 0; i < iface->childCount(); ++i)
        QCOMPARE(iface->child(i)->parent()->object(), w);
}

void TestGuiAccessibility::everyCommandIsAButtonThatCanBePressed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("commands"); // controls that answer a click and take the focus

    // The toolbar, PreView, the colours, the glyph and picture keys, the saved names' three
    // buttons, the peon and the nine game names.
    QTest::newRow("main") << u"tinct130"_s << 6 + 1 + 6 + 40 + 4 + 3 + 1 + 9;
    QTest::newRow("options") << u"frmOptions"_s << 4;
    QTest::newRow("help") << u"frmHelp"_s << 1;
    QTest::newRow("about") << u"frmAbout"_s << 1;
    QTest::newRow("what's new") << u"frmnew"_s << 1;
}

// Every command a window offers, its buttons and the pictures that answer a click alike, is a
// push button to a screen reader: a name, the button role, and a press action.
void TestGuiAccessibility::everyCommandIsAButtonThatCanBePressed()
{
    QFETCH(QString, window);
    QFETCH(int, commands);

    QWidget *shown = this->window(window);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QStringList found;
    QStringList notAButton;
    for (QWidget *w : shown->findChildren<QWidget *>()) {
        auto *picture = qobject_cast<PictureBox *>(w);
        const bool command =
            qobject_cast<QAbstractButton *>(w) || (picture && picture->isPressable());
        // The game-name pictures hidden behind the one shown are commands all the same.
        if (!command || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        found.append(w->objectName());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
        if (!iface || iface->role() != QAccessible::Button || !actions ||
            !actions->actionNames().contains(QAccessibleActionInterface::pressAction()) ||
            iface->text(QAccessible::Name).trimmed().isEmpty())
            notAButton.append(w->objectName());
    }
    QVERIFY2(notAButton.isEmpty(), qPrintable(u"not a button: "_s + notAButton.join(u", "_s)));
    QCOMPARE(found.size(), commands);
    // Pictures that only illustrate are images, not buttons.
    for (PictureBox *picture : shown->findChildren<PictureBox *>()) {
        if (!picture->isPressable())
            QCOMPARE(QAccessible::queryAccessibleInterface(picture)->role(), QAccessible::Graphic);
    }
}

// A screen reader's press on the game name shown takes that name, as a click does.
void TestGuiAccessibility::gameNamePictureIsPressedThroughItsInterface()
{
    MainWindow &main = m_program->mainWindow();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    namedChild<QScrollBar>(&main, u"HScroll1"_s)->setValue(5);
    QAccessibleInterface *iface =
        QAccessible::queryAccessibleInterface(namedChild(&main, u"picGame5"_s));
    QCOMPARE(iface->text(QAccessible::Name), u"Game name 5 of 9"_s);
    QCOMPARE(iface->text(QAccessible::Description), u"white P\u00F6$, red !"_s);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(namedChild<QLineEdit>(&main, u"txtname"_s)->text(), u"\u00BBP\u00F6$\u00AE!"_s);
}

// The labels beyond the edge of the window as it opens exist and hold the program's bookkeeping,
// but a screen reader is not shown them, the bordered ones no more than the hidden ones; the tree
// stays consistent.
void TestGuiAccessibility::workingLabelsAreNotOffered()
{
    MainWindow &main = m_program->mainWindow();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&main);
    QVERIFY(iface);
    QSet<QObject *> offered;
    collectOffered(iface, offered);

    for (const QString &label : {u"cntr"_s, u"war2path"_s, u"yourkey"_s, u"cntrp"_s, u"leftP"_s,
                                 u"bspace"_s, u"Carenum"_s, u"lbltemp"_s, u"cname"_s, u"Label2"_s})
        QVERIFY2(!offered.contains(namedChild(&main, label)), qPrintable(label));
    // Nor are the preview's cells one by one: the strip reads the name in words.
    for (int n = 1; n <= 11; ++n) {
        const QString cell = u"lbl%1"_s.arg(n);
        QVERIFY2(!offered.contains(namedChild(&main, cell)), qPrintable(cell));
    }
    // What the window shows still is.
    for (const QString &seen :
         {u"Label1"_s, u"txtname"_s, u"Label4"_s, u"HScroll1"_s, u"Picture6"_s})
        QVERIFY2(offered.contains(namedChild(&main, seen)), qPrintable(seen));

    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        QVERIFY(child);
        QCOMPARE(iface->indexOfChild(child), i);
        QCOMPARE(child->parent()->object(), &main);
    }
    QVERIFY(!iface->child(iface->childCount()));
}

// The strip shows the name in colours; a screen reader reads those colours as words.
void TestGuiAccessibility::previewIsReadInWords()
{
    MainWindow &main = m_program->mainWindow();
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto *nameBox = namedChild<QLineEdit>(&main, u"txtname"_s);
    nameBox->setFocus();
    QTest::keyClick(main.windowHandle(), 'A');
    QTest::keyClick(main.windowHandle(), Qt::Key_R, Qt::AltModifier);
    QTest::keyClick(main.windowHandle(), 'b');
    QWidget *strip = namedChild(&main, u"Picture6"_s);
    QCOMPARE(accessibleText(strip, QAccessible::Description), QString());
    QTest::mouseClick(namedChild(&main, u"cmdPreviwe"_s), Qt::LeftButton);
    QCOMPARE(accessibleText(strip, QAccessible::Description), u"yellow A, red b"_s);
}

// The name box's characters show a colour code as a sign (® for red), which a screen reader
// would read as "registered"; its description reads the name in words, as the preview does.
void TestGuiAccessibility::nameBoxIsReadInWords()
{
    MainWindow &main = m_program->mainWindow();
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto *nameBox = namedChild<QLineEdit>(&main, u"txtname"_s);
    nameBox->setFocus();
    const QString limit = u"At most 11 characters, colour codes included"_s;
    QCOMPARE(accessibleText(nameBox, QAccessible::Description), limit);
    QTest::keyClick(main.windowHandle(), 'A');
    QTest::keyClick(main.windowHandle(), Qt::Key_R, Qt::AltModifier);
    QTest::keyClick(main.windowHandle(), 'b');
    // A typed ® is a character like any other; only the red code is read as red.
    QTest::keyClicks(nameBox, u"\u00AE"_s);
    QCOMPARE(nameBox->text(), u"A\u00AEb\u00AE"_s);
    QCOMPARE(accessibleText(nameBox, QAccessible::Description),
             u"yellow A, red b\u00AE. "_s + limit);
    QTest::mouseClick(namedChild(&main, u"cmdClear"_s), Qt::LeftButton);
    QTest::keyClicks(nameBox, u"x"_s);
    QCOMPARE(accessibleText(nameBox, QAccessible::Description),
             u"yellow A, red b\u00AE, clear. "_s + limit);
    nameBox->selectAll();
    QTest::keyClick(nameBox, Qt::Key_Delete);
    QCOMPARE(accessibleText(nameBox, QAccessible::Description), limit);
}

// Each saved name is read with its colours as words, as the game names and the preview are, not
// as the letters the list shows for the colour codes.
void TestGuiAccessibility::savedNamesAreReadInWords()
{
    QTemporaryDir game;
    QVERIFY(game.isValid());
    const QByteArray display = cp(u"\u00AEDan\u00BB!");
    QByteArray file = SavedNames::makeRecord(display,
                                             "\x03"
                                             "Dan\x04!",
                                             int(display.size()));
    file += SavedNames::makeRecord("Plain", "Plain", 5);
    QVERIFY(writeAll(game.filePath(u"war2name.dat"_s), file));
    m_program->session().useGameFolder(GameFolder(game.path()));
    MainWindow &main = m_program->mainWindow();
    QVERIFY(main.loadGameFiles());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    auto *list = namedChild<QAbstractItemView>(&main, u"combo1"_s);
    QCOMPARE(list->model()->index(0, 0).data().toString().trimmed(), u"\u00AEDan\u00BB!"_s);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
    QVERIFY(iface);
    QStringList read;
    for (int i = 0; i < iface->childCount(); ++i)
        read.append(iface->child(i)->text(QAccessible::Name));
    QCOMPARE(read, (QStringList{u"red Dan, white !"_s, u"yellow Plain"_s}));

    // A name added later is read so too.
    QVERIFY(main.present(m_program->session().setName({"\xBC"
                                                       "Al",
                                                       "\x02"
                                                       "Al",
                                                       3})));
    QTest::mouseClick(namedChild(&main, u"Command47"_s), Qt::LeftButton);
    QCOMPARE(list->model()->rowCount(), 3);
    QCOMPARE(QAccessible::queryAccessibleInterface(list)->child(2)->text(QAccessible::Name),
             u"yellow Al"_s);
}

QTEST_MAIN(TestGuiAccessibility)
#include "tst_gui_accessibility.moc"

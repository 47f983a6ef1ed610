#include "app/mainwindow.h"
#include "app/namebox.h"
#include "classic/classiclook.h"
#include "classic/picturebox.h"
#include "classic/twips.h"
#include "lists/gamenames.h"
#include "name/codepage.h"
#include "name/codetables.h"
#include "name/nameclipboard.h"
#include "platform/files.h"
#include "preview/namepicture.h"
#include "preview/previewlayout.h"
#include "session/session.h"
#include "tests/support/insertionbuttons.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testhelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;

namespace
{

const QString kTooLong = QStringLiteral("Your name can only be 11 characters long!");
const QString kClearNotice = QStringLiteral(
    "This is the color you always see that meses up the hole screen (hit the scroll lock key in "
    "the game to clear the screen).");
const QString kPictureNotice =
    QStringLiteral("This key isn't suported by windows but in the game it'll look right. :)");
const QString kNothingToPreview =
    QStringLiteral("You must have something in there to preview befor you can preview :)");
const QString kNotTyped = QStringLiteral(
    "That character cannot be part of a name, so it was left out. A name can hold only letters, "
    "figures and signs of Western European languages, all on one line.");
const QString kLeftOut = QStringLiteral(
    "Some of those characters cannot be part of a name, so they were left out. A name can hold "
    "only letters, figures and signs of Western European languages, all on one line.");

// Notes what the name box and the working labels show whenever a box comes up.
class NotingDialogs : public ScriptedDialogs
{
public:
    std::function<QString()> onScreen;
    QStringList seen;

    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer defaultButton) override
    {
        if (onScreen)
            seen.append(onScreen());
        return ScriptedDialogs::message(text, title, icon, buttons, defaultButton);
    }
};

} // namespace

// The name box, the insertion buttons, the preview and the game names of the main window, driven
// through the real widgets.
class TestGuiName : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { applyClassicLook(); }
    void init();
    void cleanup();

    void insertionButtons_data();
    void insertionButtons();
    void buttonOnFullNameChangesNothing_data();
    void buttonOnFullNameChangesNothing();
    void typicalRoad();
    void keyboardEdits_data();
    void keyboardEdits();
    void twelfthTypedCharacterIsCut();
    void undoKeepsCodes();
    void editsSaveWhatIsShown_data();
    void editsSaveWhatIsShown();
    void copyCarriesTheCodes();
    void primarySelectionCarriesTheCodes_data();
    void primarySelectionCarriesTheCodes();
    void menuOffersTheNamesUndo();
    void previewOfTypedLookAlikes_data();
    void previewOfTypedLookAlikes();
    void clickOnTheSelectedSavedNameTakesItAgain();
    void preview_data();
    void preview();
    void previewResetsAndRefusesEmptyName();
    void previewIsASnapshot();
    void gameNamePictures();
    void scrollShowsOnePicture();
    void scrollBarKeys_data();
    void scrollBarKeys();
    void accessKeysActInTypingOrder_data();
    void accessKeysActInTypingOrder();
    void takingAGameName();
    void gameNamesAsShownAndComposed_data();
    void gameNamesAsShownAndComposed();
    void gameNameSaved();
    void boxesShowTheNameOfTheirMoment_data();
    void boxesShowTheNameOfTheirMoment();

private:
    template <typename T = QWidget> T *child(const QString &name)
    {
        return namedChild<T>(m_window, name);
    }
    QLineEdit *box() { return child<QLineEdit>(QStringLiteral("txtname")); }
    void click(const char *control);
    void type(const QString &text);
    // Composes a display text as a user would: insertion buttons for the characters that have one,
    // the keyboard for the rest.
    void compose(const QByteArray &display);
    // The box, the working labels and the name state tell the same name.
    void verifyName(const QByteArray &display, const QByteArray &code);
    // Starts the run on a game folder of its own, made in `folder`, as start-up would.
    void useGameFolder(const QTemporaryDir &folder);
    // Line 22 of war2.ini after a click on Save.
    QByteArray savedLine22(const QTemporaryDir &folder);
    // One step of an edit as a user makes it (see editsSaveWhatIsShown_data).
    void doStep(const QString &step);
    // Builds a name from a recipe: "[control]" clicks a control, every other character is typed.
    void follow(const QString &recipe);
    // The point of the box where the caret would stand at a position.
    QPoint pointOf(int position);
    void chooseFromMenu(const QString &item);
    // The strip shows the cells, each as the preview walk gives it.
    void verifyStrip(const PreviewCells &cells);
    // The visible characters of the strip, each as its text, a colour letter (y, r, w, k) and its
    // left edge in pixels.
    QString shownInStrip();
    // The numbers of the game-name pictures that are shown.
    QList<int> shownGamePictures();
    // Keys as the keyboard sends them to the window, to whichever control has the focus:
    // "K" types K, "Alt+Y" is Alt and Y, "Right" is the arrow key.
    void pressKeys(const QString &keys);

    NotingDialogs m_dialogs;
    // What the last drag of the box carried, for the drop that follows it.
    std::unique_ptr<QMimeData> m_dragged;
    std::unique_ptr<Session> m_session;
    MainWindow *m_window = nullptr;
};

void TestGuiName::init()
{
    m_dialogs.clear();
    m_dialogs.seen.clear();
    m_dialogs.onScreen = [this] {
        return box()->text() + QLatin1Char('|') + child<QLabel>(QStringLiteral("lbltemp"))->text() +
               QLatin1Char('|') + child<QLabel>(QStringLiteral("Carenum"))->text();
    };
    m_session = std::make_unique<Session>();
    m_window = new MainWindow(*m_session, m_dialogs);
    m_window->show();
    // Where no window manager gives the new window the focus (a bare X server), it asks for it.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTRY_VERIFY(box()->hasFocus());
}

void TestGuiName::cleanup()
{
    m_dragged.reset();
    delete m_window;
    m_window = nullptr;
    m_session.reset();
}

void TestGuiName::click(const char *control)
{
    QTest::mouseClick(child(QLatin1String(control)), Qt::LeftButton);
}

void TestGuiName::type(const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, box(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void TestGuiName::compose(const QByteArray &display)
{
    for (char c : display) {
        if (const InsertionButton *button = buttonShowing(static_cast<unsigned char>(c)))
            click(button->control);
        else
            type(QString(cp1252ToChar(static_cast<unsigned char>(c))));
    }
}

void TestGuiName::verifyName(const QByteArray &display, const QByteArray &code)
{
    QCOMPARE(m_session->name().display(), display);
    QCOMPARE(m_session->name().code(), code);
    QCOMPARE(m_session->name().count(), int(display.size()));
    QCOMPARE(box()->text(), decodeCp1252(display));
    QCOMPARE(child<QLabel>(QStringLiteral("lbltemp"))->text(), decodeCp1252(code));
    QCOMPARE(child<QLabel>(QStringLiteral("Carenum"))->text(), QString::number(display.size()));
}

void TestGuiName::insertionButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("title");

    for (const InsertionButton &b : kButtonsAsShown) {
        QString notice;
        QString title;
        if (b.code == 0x0C) {
            notice = kClearNotice;
        } else if (b.code >= 0xB0 && b.code <= 0xB3) {
            notice = kPictureNotice;
            title = QStringLiteral("So you know!");
        }
        QTest::newRow(b.control) << QString::fromLatin1(b.control) << QString::fromUtf16(b.caption)
                                 << b.code << b.display << notice << title;
    }
}

// On an empty name every button, as the user sees and clicks it, gives its code and its display
// character, leaves the caret in the name box, and only Clear and the picture keys show a notice.
void TestGuiName::insertionButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(int, code);
    QFETCH(int, display);
    QFETCH(QString, notice);
    QFETCH(QString, title);

    auto *key = child<QAbstractButton>(button);
    QCOMPARE(key->text(), caption);
    QTest::mouseClick(key, Qt::LeftButton);

    verifyName(bytes({display}), bytes({code}));
    QCOMPARE(child<QLabel>(QStringLiteral("yourkey"))->text(), QString(cp1252ToChar(code)));
    QVERIFY(box()->hasFocus());
    if (notice.isEmpty()) {
        QVERIFY(m_dialogs.shown().isEmpty());
    } else {
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown().first().text, notice);
        QCOMPARE(m_dialogs.shown().first().title, title);
        QCOMPARE(m_dialogs.shown().first().icon, Dialogs::Icon::None);
    }
}

void TestGuiName::buttonOnFullNameChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("glyph key") << QStringLiteral("Command8") << QStringList{kTooLong};
    QTest::newRow("colour") << QStringLiteral("cmdYellow") << QStringList{kTooLong};
    QTest::newRow("clear") << QStringLiteral("cmdClear") << QStringList{kClearNotice, kTooLong};
    QTest::newRow("picture key") << QStringLiteral("SSCommand1")
                                 << QStringList{kPictureNotice, kTooLong};
}

void TestGuiName::buttonOnFullNameChangesNothing()
{
    QFETCH(QString, button);
    QFETCH(QStringList, messages);

    compose(cp(u"®abcdefghij"));
    const QByteArray code = m_session->name().code();
    box()->setCursorPosition(3);
    QTest::mouseClick(child<QAbstractButton>(button), Qt::LeftButton);
    verifyName(cp(u"®abcdefghij"), code);
    QCOMPARE(m_dialogs.messageTexts(), messages);
    QCOMPARE(m_dialogs.shown().last().icon, Dialogs::Icon::Stop);
}

void TestGuiName::typicalRoad()
{
    QTest::keyClicks(box(), QStringLiteral("Ab"));
    click("cmdRed");
    QTest::keyClicks(box(), QStringLiteral("c"));
    verifyName(cp(u"Ab®c"), bytes({65, 98, 3, 99}));

    // A button appends at the end wherever the caret is.
    box()->setCursorPosition(1);
    click("cmdWhite");
    verifyName(cp(u"Ab®c»"), bytes({65, 98, 3, 99, 4}));
}

// Every edit of the box is made to the code text at its place, so the bytes saved are the name
// shown. The name is always ® A » B composed with Red, A, White, B (codes 3 41 4 42).
void TestGuiName::keyboardEdits_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QStringList>("messages");

    const QByteArray name(cp(u"®A»B"));
    const QByteArray code = bytes({3, 'A', 4, 'B'});
    QTest::newRow("type at end") << 4 << 0 << "type"
                                 << "c" << cp(u"®A»Bc") << bytes({3, 'A', 4, 'B', 'c'}) << 0
                                 << QStringList{};
    QTest::newRow("type in middle")
        << 2 << 0 << "type"
        << "xy" << cp(u"®Axy»B") << bytes({3, 'A', 'x', 'y', 4, 'B'}) << 0 << QStringList{};
    QTest::newRow("type at start")
        << 0 << 0 << "type"
        << "z" << cp(u"z®A»B") << bytes({'z', 3, 'A', 4, 'B'}) << 0 << QStringList{};
    QTest::newRow("type a shown colour character")
        << 1 << 0 << "type" << QStringLiteral("\u00AE") << cp(u"®®A»B")
        << bytes({3, 0xAE, 'A', 4, 'B'}) << 0 << QStringList{};
    QTest::newRow("type over selection")
        << 1 << 2 << "type"
        << "Q" << cp(u"®QB") << bytes({3, 'Q', 'B'}) << 0 << QStringList{};
    QTest::newRow("backspace at end")
        << 4 << 0 << "backspace"
        << "" << cp(u"®A»") << bytes({3, 'A', 4}) << 0 << QStringList{};
    QTest::newRow("backspace in middle")
        << 3 << 0 << "backspace"
        << "" << cp(u"®AB") << bytes({3, 'A', 'B'}) << 0 << QStringList{};
    QTest::newRow("backspace at start") << 0 << 0 << "backspace"
                                        << "" << name << code << 0 << QStringList{};
    QTest::newRow("delete at start")
        << 0 << 0 << "delete"
        << "" << cp(u"A»B") << bytes({'A', 4, 'B'}) << 0 << QStringList{};
    QTest::newRow("delete at end") << 4 << 0 << "delete"
                                   << "" << name << code << 0 << QStringList{};
    QTest::newRow("delete selection") << 0 << 4 << "delete"
                                      << "" << QByteArray() << QByteArray() << 0 << QStringList{};
    QTest::newRow("paste in middle")
        << 1 << 0 << "paste" << QStringLiteral("x\u00FC") << cp(u"®xüA»B")
        << bytes({3, 'x', 0xFC, 'A', 4, 'B'}) << 0 << QStringList{};
    QTest::newRow("paste over selection")
        << 0 << 2 << "paste"
        << "Zz" << cp(u"Zz»B") << bytes({'Z', 'z', 4, 'B'}) << 0 << QStringList{};
    QTest::newRow("paste code page 1252 high")
        << 4 << 0 << "paste" << QStringLiteral("\u20AC\u0192") << cp(u"®A»B€ƒ")
        << bytes({3, 'A', 4, 'B', 0x80, 0x83}) << 0 << QStringList{};
    QTest::newRow("paste outside the code page")
        << 2 << 0 << "paste" << QStringLiteral("a\u0416") << cp(u"®Aa»B")
        << bytes({3, 'A', 'a', 4, 'B'}) << 0 << QStringList{kLeftOut};
    QTest::newRow("paste line break")
        << 2 << 0 << "paste" << QStringLiteral("a\r\nb") << cp(u"®Aab»B")
        << bytes({3, 'A', 'a', 'b', 4, 'B'}) << 0 << QStringList{kLeftOut};
    QTest::newRow("paste tab") << 2 << 0 << "paste" << QStringLiteral("a\tb") << cp(u"®Aab»B")
                               << bytes({3, 'A', 'a', 'b', 4, 'B'}) << 0 << QStringList{kLeftOut};
    QTest::newRow("type outside the code page") << 2 << 0 << "type" << QStringLiteral("\u0416")
                                                << name << code << 0 << QStringList{kNotTyped};
    QTest::newRow("type one refused between two kept")
        << 2 << 0 << "type" << QStringLiteral("a\u4E2Db") << cp(u"®Aab»B")
        << bytes({3, 'A', 'a', 'b', 4, 'B'}) << 0 << QStringList{kNotTyped};
    // A burst of refused keys is told once; the others only beep.
    QTest::newRow("type a burst of refused keys")
        << 2 << 0 << "type" << QStringLiteral("\u4E2Dx\u6587\u5B57") << cp(u"®Ax»B")
        << bytes({3, 'A', 'x', 4, 'B'}) << 2 << QStringList{kNotTyped};
    QTest::newRow("cut") << 1 << 2 << "cut"
                         << "" << cp(u"®B") << bytes({3, 'B'}) << 0 << QStringList{};
    QTest::newRow("copy") << 0 << 4 << "copy"
                          << "" << name << code << 0 << QStringList{};
    QTest::newRow("select all, backspace")
        << 2 << 0 << "select all, backspace"
        << "" << QByteArray() << QByteArray() << 0 << QStringList{};
    QTest::newRow("enter") << 2 << 0 << "enter"
                           << "" << name << code << 0 << QStringList{};
}

void TestGuiName::keyboardEdits()
{
    QFETCH(int, position);
    QFETCH(int, selected);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, code);
    QFETCH(int, beeps);
    QFETCH(QStringList, messages);

    // Enter is kept from the box altogether: the name is one line.
    QSignalSpy entered(box(), &QLineEdit::returnPressed);
    compose(cp(u"®A»B"));
    verifyName(cp(u"®A»B"), bytes({3, 'A', 4, 'B'}));
    QGuiApplication::clipboard()->setText(text);
    if (selected)
        box()->setSelection(position, selected);
    else
        box()->setCursorPosition(position);

    if (kind == QLatin1String("type"))
        type(text);
    else if (kind == QLatin1String("backspace"))
        QTest::keyClick(box(), Qt::Key_Backspace);
    else if (kind == QLatin1String("delete"))
        QTest::keyClick(box(), Qt::Key_Delete);
    else if (kind == QLatin1String("paste"))
        QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    else if (kind == QLatin1String("cut"))
        QTest::keyClick(box(), Qt::Key_X, Qt::ControlModifier);
    else if (kind == QLatin1String("copy"))
        QTest::keyClick(box(), Qt::Key_C, Qt::ControlModifier);
    else if (kind == QLatin1String("select all, backspace")) {
        QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box(), Qt::Key_Backspace);
    } else if (kind == QLatin1String("enter"))
        QTest::keyClick(box(), Qt::Key_Return);
    else
        QFAIL("unknown kind of edit");

    verifyName(display, code);
    QCOMPARE(m_dialogs.beeps(), beeps);
    QCOMPARE(m_dialogs.messageTexts(), messages);
    QCOMPARE(entered.count(), 0);
    if (kind == QLatin1String("cut") || kind == QLatin1String("copy"))
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 decodeCp1252(cp(u"®A»B").mid(position, selected)));

    // Whatever the edit was, typing on from the caret keeps both texts in step.
    box()->deselect();
    const int caret = box()->cursorPosition();
    if (display.size() < kMaxNameLength) {
        type(QStringLiteral("k"));
        QCOMPARE(m_session->name().display(), QByteArray(display).insert(caret, 'k'));
        QCOMPARE(m_session->name().code(), QByteArray(code).insert(caret, 'k'));
    }
}

void TestGuiName::twelfthTypedCharacterIsCut()
{
    compose(cp(u"®abcdefghij"));
    box()->setCursorPosition(1);
    type(QStringLiteral("X"));
    verifyName(cp(u"®Xabcdefghi"), bytes({3, 'X', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kTooLong});

    m_dialogs.clear();
    box()->setCursorPosition(2);
    QGuiApplication::clipboard()->setText(QStringLiteral("0123456789012345"));
    QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    verifyName(cp(u"®X012345678"), bytes({3, 'X', '0', '1', '2', '3', '4', '5', '6', '7', '8'}));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kTooLong});
}

void TestGuiName::undoKeepsCodes()
{
    compose(cp(u"®A»B"));
    box()->setCursorPosition(2);
    type(QStringLiteral("x"));
    QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
    verifyName(cp(u"®A»B"), bytes({3, 'A', 4, 'B'}));

    // The second of two equal characters goes with its own code.
    m_window->present(m_session->setName({"aa", bytes({'a', 3}), 2}));
    box()->setCursorPosition(1);
    QTest::keyClick(box(), Qt::Key_Backspace);
    verifyName("a", bytes({3}));
}

void TestGuiName::useGameFolder(const QTemporaryDir &folder)
{
    QVERIFY(folder.isValid());
    m_session->useGameFolder(GameFolder(folder.path()));
    QVERIFY(m_window->loadGameFiles());
    QVERIFY(m_dialogs.shown().isEmpty());
}

QByteArray TestGuiName::savedLine22(const QTemporaryDir &folder)
{
    click("cmdSave");
    QByteArray file;
    const QStringList made =
        QDir(folder.path()).entryList({QStringLiteral("war2.ini")}, QDir::Files);
    if (made.size() != 1 || !readBytes(folder.filePath(made.first()), file).ok())
        return "(no war2.ini)";
    const QList<QByteArray> lines = file.split('\n');
    return lines.size() >= 22 ? lines[21] : QByteArray("(no line 22)");
}

QPoint TestGuiName::pointOf(int position)
{
    const int start = box()->selectionStart();
    const int length = box()->selectionLength();
    const int caret = box()->cursorPosition();
    box()->setCursorPosition(position);
    const QPoint point = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    if (length > 0)
        box()->setSelection(start, length);
    else
        box()->setCursorPosition(caret);
    return point;
}

void TestGuiName::chooseFromMenu(const QString &item)
{
    const QPoint at(4, box()->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box()->mapToGlobal(at));
    QApplication::sendEvent(box(), &event);
    QMenu *menu = nullptr;
    for (QMenu *m : box()->findChildren<QMenu *>()) {
        if (m->isVisible())
            menu = m;
    }
    QVERIFY2(menu, "the box has no menu up");
    QAction *chosen = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == item)
            chosen = action;
    }
    QVERIFY2(chosen, qPrintable(item));
    QVERIFY2(chosen->isEnabled(), qPrintable(item));
    chosen->trigger();
    delete menu;
}

void TestGuiName::doStep(const QString &step)
{
    const QString verb = step.section(QLatin1Char(' '), 0, 0);
    const QString rest = step.section(QLatin1Char(' '), 1);
    const QStringList numbers = rest.split(QLatin1Char(' '));
    if (verb == QLatin1String("select")) {
        box()->setSelection(numbers.at(0).toInt(), numbers.at(1).toInt());
    } else if (verb == QLatin1String("caret")) {
        box()->setCursorPosition(rest.toInt());
    } else if (verb == QLatin1String("key")) {
        const QKeyCombination keys = QKeySequence(rest)[0];
        QTest::keyClick(box(), keys.key(), keys.keyboardModifiers());
    } else if (verb == QLatin1String("type")) {
        type(rest);
    } else if (verb == QLatin1String("click")) {
        click(qPrintable(rest));
    } else if (verb == QLatin1String("menu")) {
        chooseFromMenu(rest);
    } else if (verb == QLatin1String("outside")) {
        // Copied in another program: plain text and nothing else.
        QGuiApplication::clipboard()->setText(rest);
    } else if (verb == QLatin1String("own")) {
        // Another program's bytes (in hexadecimal) under the program's own type, with plain text
        // beside them that says something else.
        auto *data = new QMimeData;
        data->setText(QStringLiteral("plain"));
        data->setData(QLatin1String(kNameCodesMimeType), QByteArray::fromHex(rest.toLatin1()));
        QGuiApplication::clipboard()->setMimeData(data);
    } else if (verb == QLatin1String("drag")) {
        // Pressed on the selection and moved: a drag starts, which no display takes here, so it
        // ends at once; the selection stays as it was, for it was a drag, not a new selection.
        const QString selected = box()->selectedText();
        const int start = box()->selectionStart();
        const QPoint from((pointOf(start).x() + pointOf(start + int(selected.size())).x()) / 2,
                          box()->height() / 2);
        QTest::mousePress(box(), Qt::LeftButton, {}, from);
        const QPointF to = from + QPoint(30, 0);
        QMouseEvent move(QEvent::MouseMove, to, box()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box(), &move);
        QTest::mouseRelease(box(), Qt::LeftButton, {}, to.toPoint());
        QCOMPARE(box()->selectedText(), selected);
        m_dragged.reset(qobject_cast<NameBox *>(box())->selectionData());
    } else if (verb == QLatin1String("drop") || verb == QLatin1String("drop-outside")) {
        // The drop of what the drag carried, as a copy; or of another program's plain text.
        QMimeData outside;
        const QMimeData *data = m_dragged.get();
        if (verb == QLatin1String("drop-outside")) {
            outside.setText(rest.section(QLatin1Char(' '), 1));
            data = &outside;
        }
        QVERIFY(data);
        const QPoint at = pointOf(numbers.at(0).toInt());
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
    } else {
        QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
    }
}

QString TestGuiName::shownInStrip()
{
    const QHash<QChar, QColor> colours = {{u'y', QColor(255, 255, 0)},
                                          {u'r', QColor(255, 0, 0)},
                                          {u'w', QColor(255, 255, 255)},
                                          {u'k', QColor(0, 0, 0)}};
    QStringList seen;
    for (int i = 0; i < kPreviewCells; ++i) {
        auto *cell = child<QLabel>(QStringLiteral("lbl%1").arg(i + 1));
        const QColor colour = cell->palette().color(QPalette::WindowText);
        if (cell->isVisible() && !cell->text().isEmpty())
            seen << cell->text() + colours.key(colour) + QString::number(cell->x());
    }
    return seen.join(u' ');
}

void TestGuiName::verifyStrip(const PreviewCells &cells)
{
    for (int i = 0; i < kPreviewCells; ++i) {
        auto *cell = child<QLabel>(QStringLiteral("lbl%1").arg(i + 1));
        QCOMPARE(cell->text(), cells[i].text ? QString(cp1252ToChar(*cells[i].text)) : QString());
        QCOMPARE(cell->palette().color(QPalette::WindowText), cells[i].colour);
        QCOMPARE(cell->pos(), QPoint(twipsToPixels(cells[i].left), 0));
        QCOMPARE(cell->size(), QSize(13, 17));
        QCOMPARE(cell->isVisible(), cells[i].visible);
    }
}

void TestGuiName::editsSaveWhatIsShown_data()
{
    QTest::addColumn<QByteArray>("name");   // composed with the buttons, as the box shows it
    QTest::addColumn<QString>("edit");      // steps, one after another
    QTest::addColumn<QByteArray>("line22"); // after "name="
    QTest::addColumn<QStringList>("messages");

    // a, Red, b: the box shows a®b, the code text is 61 03 62.
    const QByteArray aRb = cp(u"a®b");
    const QStringList none;
    QTest::newRow("copy the red code, paste it at the end")
        << aRb << "select 1 1 ; key Ctrl+C ; caret 3 ; key Ctrl+V" << bytes({0x61, 3, 0x62, 3})
        << none;
    QTest::newRow("cut the red code, paste it at the end")
        << aRb << "select 1 1 ; key Ctrl+X ; caret 2 ; key Ctrl+V" << bytes({0x61, 0x62, 3})
        << none;
    QTest::newRow("copy the glyph key's Ç, paste it")
        << cp(u"Ç") << "select 0 1 ; key Ctrl+C ; caret 1 ; key Ctrl+V" << bytes({0x80, 0x80})
        << none;
    QTest::newRow("paste a code at the start, type on after it")
        << aRb << "select 1 1 ; key Ctrl+C ; caret 0 ; key Ctrl+V ; type k"
        << bytes({3, 'k', 0x61, 3, 0x62}) << none;
    QTest::newRow("paste codes over a selection")
        << cp(u"a®b»c") << "select 1 2 ; key Ctrl+C ; select 3 2 ; key Ctrl+V"
        << bytes({0x61, 3, 0x62, 3, 0x62}) << none;
    QTest::newRow("copy and paste from the menu")
        << aRb << "select 1 1 ; menu Copy ; caret 3 ; menu Paste" << bytes({0x61, 3, 0x62, 3})
        << none;
    QTest::newRow("cut and paste from the menu")
        << aRb << "select 0 2 ; menu Cut ; caret 1 ; menu Paste" << bytes({0x62, 0x61, 3}) << none;
    QTest::newRow("paste a code past the limit")
        << cp(u"®abcdefghij") << "select 0 1 ; key Ctrl+C ; caret 1 ; key Ctrl+V"
        << bytes({3, 3}) + "abcdefghi" << QStringList{kTooLong};
    QTest::newRow("undo Backspace over a code")
        << aRb << "caret 2 ; key Backspace ; key Ctrl+Z" << bytes({0x61, 3, 0x62}) << none;
    QTest::newRow("redo with Ctrl+Y") << aRb << "caret 2 ; key Backspace ; key Ctrl+Z ; key Ctrl+Y"
                                      << bytes({0x61, 0x62}) << none;
    QTest::newRow("redo with Ctrl+Shift+Z")
        << aRb << "caret 2 ; key Backspace ; key Ctrl+Z ; key Ctrl+Shift+Z" << bytes({0x61, 0x62})
        << none;
    QTest::newRow("undo and redo from the menu")
        << aRb << "caret 2 ; key Backspace ; menu Undo ; menu Redo ; menu Undo"
        << bytes({0x61, 3, 0x62}) << none;
    QTest::newRow("undo a paste, type where it was")
        << aRb << "select 1 1 ; key Ctrl+C ; caret 0 ; key Ctrl+V ; key Ctrl+Z ; type k"
        << bytes({'k', 0x61, 3, 0x62}) << none;
    QTest::newRow("undo a cut") << aRb << "select 1 1 ; key Ctrl+X ; key Ctrl+Z"
                                << bytes({0x61, 3, 0x62}) << none;
    QTest::newRow("undo and redo a colour button")
        << cp(u"a»") << "key Ctrl+Z ; key Ctrl+Z ; key Ctrl+Y" << bytes({0x61}) << none;
    QTest::newRow("undo a typed run at once")
        << cp(u"®") << "type xyz ; key Ctrl+Z" << bytes({3}) << none;
    QTest::newRow("undo a game name")
        << aRb << "click picGame1 ; key Ctrl+Z" << bytes({0x61, 3, 0x62}) << none;
    QTest::newRow("paste from outside, typed")
        << aRb << "outside \u00AE ; caret 3 ; key Ctrl+V" << bytes({0x61, 3, 0x62, 0xAE}) << none;
    QTest::newRow("paste from outside, Cyrillic left out")
        << aRb << "outside x\u0416y ; caret 1 ; key Ctrl+V ; type k"
        << bytes({0x61, 'x', 'y', 'k', 3, 0x62}) << QStringList{kLeftOut};
    QTest::newRow("paste from outside, emoji, tab and line break left out")
        << aRb << "outside \U0001F600x\ty\r\n ; caret 3 ; key Ctrl+V"
        << bytes({0x61, 3, 0x62, 'x', 'y'}) << QStringList{kLeftOut};
    QTest::newRow("paste from outside, nothing held")
        << aRb << "outside \u0416 ; key Ctrl+V" << bytes({0x61, 3, 0x62}) << QStringList{kLeftOut};
    QTest::newRow("paste from outside, left out, then too long")
        << cp(u"®abcdefgh") << "outside \u0416xyz ; caret 9 ; key Ctrl+V"
        << bytes({3}) + "abcdefghxy" << QStringList{kLeftOut, kTooLong};
    QTest::newRow("drag the red code, drop a copy at the end")
        << aRb << "select 1 1 ; drag ; drop 3" << bytes({0x61, 3, 0x62, 3}) << none;
    QTest::newRow("drag the glyph, drop a copy at the start")
        << cp(u"aÇ") << "select 1 1 ; drag ; drop 0" << bytes({0x80, 0x61, 0x80}) << none;
    QTest::newRow("undo a drop") << aRb << "select 1 1 ; drag ; drop 3 ; key Ctrl+Z"
                                 << bytes({0x61, 3, 0x62}) << none;
    QTest::newRow("drop from outside") << aRb << "drop-outside 0 \u00AE\u0416"
                                       << bytes({0xAE, 0x61, 3, 0x62}) << QStringList{kLeftOut};
    // Bytes that another program put under the program's own type: the box shows what their
    // codes make, and what no name could be is refused.
    QTest::newRow("own type: letters over three colour codes")
        << aRb << "own 41424302030c ; caret 3 ; key Ctrl+V" << bytes({0x61, 3, 0x62, 2, 3, 12})
        << none;
    QTest::newRow("own type: 26 letters")
        << QByteArray() << "own 4142434445464748494a4b4c4d4e4f505152535455565758595a ; key Ctrl+V"
        << QByteArray("NOPQRSTUVWX") << QStringList{kTooLong};
    QTest::newRow("own type: CR LF refused") << aRb << "own 41420d0a ; caret 3 ; key Ctrl+V"
                                             << bytes({0x61, 3, 0x62}) << QStringList{kLeftOut};
    QTest::newRow("own type: CR LF refused over a selection")
        << aRb << "own 41420d0a ; select 0 2 ; key Ctrl+V ; type k" << bytes({'k', 0x62})
        << QStringList{kLeftOut};
    QTest::newRow("own type: an odd length refused from the menu")
        << aRb << "own 414243 ; caret 1 ; menu Paste" << bytes({0x61, 3, 0x62})
        << QStringList{kLeftOut};
}

// A name built with the buttons, edited as a player would, and saved: line 22 holds the bytes the
// box shows, the code labels agree, and PreView draws those bytes.
void TestGuiName::editsSaveWhatIsShown()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, edit);
    QFETCH(QByteArray, line22);
    QFETCH(QStringList, messages);

    QTemporaryDir folder;
    useGameFolder(folder);
    compose(name);
    verifyName(name, composedCode(name));
    m_dialogs.clear();
    for (const QString &step : edit.split(QStringLiteral(" ; ")))
        doStep(step);
    QCOMPARE(m_dialogs.messageTexts(), messages);
    QCOMPARE(m_dialogs.beeps(), 0);

    verifyName(shownCode(line22), line22);
    QCOMPARE(savedLine22(folder), QByteArray("name=") + line22 + '\r');
    m_dialogs.clear();
    click("cmdPreviwe");
    QVERIFY(m_dialogs.shown().isEmpty());
    verifyStrip(layoutPreview(line22, int(line22.size())));
}

// The program's own data goes beside the plain text: a glyph key's Ç is its code 0x80 there, and
// a drag carries the same as a copy.
void TestGuiName::copyCarriesTheCodes()
{
    compose(cp(u"Ç®"));
    type(QStringLiteral("\u00AE"));
    box()->selectAll();
    QTest::keyClick(box(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QCOMPARE(copied->text(), QStringLiteral("\u00C7\u00AE\u00AE"));
    QCOMPARE(copied->data(QLatin1String(kNameCodesMimeType)), cp(u"Ç®®") + bytes({0x80, 3, 0xAE}));
    const std::unique_ptr<QMimeData> dragged(qobject_cast<NameBox *>(box())->selectionData());
    QCOMPARE(dragged->formats(), copied->formats());
    for (const QString &format : copied->formats())
        QCOMPARE(dragged->data(format), copied->data(format));
}

void TestGuiName::primarySelectionCarriesTheCodes_data()
{
    QTest::addColumn<QString>("select");    // keys, or "mouse" for a drag of the mouse
    QTest::addColumn<int>("pastedAt");      // where the middle button is clicked
    QTest::addColumn<QByteArray>("line22"); // after "name="

    // A, Red, B: the box shows A®B, the code text is 41 03 42.
    const QByteArray code = bytes({0x41, 3, 0x42});
    QTest::newRow("Shift+Home") << u"Shift+Home"_s << 3 << code + code;
    QTest::newRow("Ctrl+A") << u"Ctrl+A"_s << 0 << code + code;
    QTest::newRow("Shift+Left twice")
        << u"Shift+Left Shift+Left"_s << 0 << bytes({3, 0x42, 0x41, 3, 0x42});
    QTest::newRow("Shift+Right from the start")
        << u"Home Shift+Right Shift+Right"_s << 3 << code + bytes({0x41, 3});
    QTest::newRow("mouse") << u"mouse"_s << 3 << code + code;
    QTest::newRow("the menu's Select All") << u"menu"_s << 3 << code + code;
}

// Characters selected with the keyboard go to the selection that the middle button pastes with
// their codes, as those selected with the mouse do: the red code comes back red, not as the
// letter it shows as. Only X11 and Wayland have that selection; gui_name_x11 runs this on Xvfb.
void TestGuiName::primarySelectionCarriesTheCodes()
{
    QFETCH(QString, select);
    QFETCH(int, pastedAt);
    QFETCH(QByteArray, line22);
    if (!QGuiApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection for the middle button (gui_name_x11 has)");

    QTemporaryDir folder;
    useGameFolder(folder);
    compose(cp(u"A®B"));
    QGuiApplication::clipboard()->setText(u"elsewhere"_s, QClipboard::Selection);
    if (select == u"mouse"_s) {
        QTest::mousePress(box(), Qt::LeftButton, {}, pointOf(0));
        QMouseEvent move(QEvent::MouseMove, pointOf(3), box()->mapToGlobal(pointOf(3)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box(), &move);
        QTest::mouseRelease(box(), Qt::LeftButton, {}, pointOf(3));
        QCOMPARE(box()->selectedText(), u"A\u00AEB"_s);
    } else if (select == u"menu"_s) {
        chooseFromMenu(u"Select All"_s);
    } else {
        for (const QString &key : select.split(u' ')) {
            const QKeyCombination keys = QKeySequence(key)[0];
            QTest::keyClick(box(), keys.key(), keys.keyboardModifiers());
        }
    }
    const QMimeData *selected = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
    QVERIFY(selected);
    QVERIFY(selected->hasFormat(QLatin1String(kNameCodesMimeType)));

    QTest::mouseClick(box(), Qt::MiddleButton, {}, pointOf(pastedAt));
    QVERIFY(m_dialogs.shown().isEmpty());
    verifyName(shownCode(line22), line22);
    QCOMPARE(savedLine22(folder), QByteArray("name=") + line22 + '\r');
}

// The box's menu has the name's undo and redo, on when the name has a step to take.
void TestGuiName::menuOffersTheNamesUndo()
{
    const auto enabled = [this] {
        const QPoint at(4, 4);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, box()->mapToGlobal(at));
        QApplication::sendEvent(box(), &event);
        QStringList on;
        for (QMenu *menu : box()->findChildren<QMenu *>()) {
            for (QAction *action : menu->actions()) {
                if (action->isEnabled() && !action->isSeparator())
                    on << action->text().section(QLatin1Char('\t'), 0, 0).remove(u'&');
            }
            delete menu;
        }
        return on;
    };
    QGuiApplication::clipboard()->clear();
    QCOMPARE(enabled(), QStringList{});
    click("cmdRed");
    QCOMPARE(enabled(), (QStringList{u"Undo"_qs, u"Select All"_qs}));
    QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(enabled(), QStringList{u"Redo"_qs});
    QTest::keyClick(box(), Qt::Key_Y, Qt::ControlModifier);
    box()->selectAll();
    QCOMPARE(enabled(), (QStringList{u"Undo"_qs, u"Cut"_qs, u"Copy"_qs, u"Delete"_qs}));
    QTest::keyClick(box(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(enabled(),
             (QStringList{u"Undo"_qs, u"Cut"_qs, u"Copy"_qs, u"Paste"_qs, u"Delete"_qs}));
}

void TestGuiName::follow(const QString &recipe)
{
    for (qsizetype i = 0; i < recipe.size(); ++i) {
        if (recipe.at(i) == u'[') {
            const qsizetype end = recipe.indexOf(u']', i);
            click(qPrintable(recipe.mid(i + 1, end - i - 1)));
            i = end;
        } else {
            type(recipe.at(i));
        }
    }
}

void TestGuiName::previewOfTypedLookAlikes_data()
{
    QTest::addColumn<QString>("recipe"); // [control] clicks it, any other character is typed
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("shown"); // visible characters: text, colour letter, left in pixels

    QTest::newRow("typed red sign after the red code")
        << u"[cmdRed]\u00AEA"_qs << bytes({3, 0xAE, 'A'}) << u"\u00AEr0 Ar12"_qs;
    QTest::newRow("typed red sign before the red code")
        << u"\u00AE[cmdRed]A"_qs << bytes({0xAE, 3, 'A'}) << u"\u00AEy0 Ar12"_qs;
    QTest::newRow("typed clear sign hides nothing")
        << u"A\u00A9B"_qs << bytes({'A', 0xA9, 'B'}) << u"Ay0 \u00A9y12 By24"_qs;
    QTest::newRow("the clear code beside a typed clear sign")
        << u"\u00A9[cmdClear]B"_qs << bytes({0xA9, 12, 'B'}) << u"\u00A9y0"_qs;
    QTest::newRow("every look-alike typed after white")
        << u"[cmdWhite]\u00BC\u00AE\u00BB\u00BD\u00BE\u00A9"_qs
        << bytes({4, 0xBC, 0xAE, 0xBB, 0xBD, 0xBE, 0xA9})
        << u"\u00BCw0 \u00AEw12 \u00BBw24 \u00BDw36 \u00BEw48 \u00A9w60"_qs;
    QTest::newRow("typed black sign, then the black code")
        << u"x\u00BE[cmdBlack]y"_qs << bytes({'x', 0xBE, 6, 'y'}) << u"xy0 \u00BEy12 yk24"_qs;
}

// PreView draws what the game shows: a typed look-alike of a colour code as the character it is,
// beside the codes that look the same in the box.
void TestGuiName::previewOfTypedLookAlikes()
{
    QFETCH(QString, recipe);
    QFETCH(QByteArray, code);
    QFETCH(QString, shown);

    follow(recipe);
    QCOMPARE(m_session->name().code(), code);
    m_dialogs.clear();
    click("cmdPreviwe");
    QVERIFY(m_dialogs.shown().isEmpty());
    verifyStrip(layoutPreview(code, int(code.size())));
    QCOMPARE(shownInStrip(), shown);
}

// A click on the saved name already selected, after the name was edited, takes it again. The
// entry is read aloud as the game shows the name: a typed look-alike is a character.
void TestGuiName::clickOnTheSelectedSavedNameTakesItAgain()
{
    QTemporaryDir folder;
    useGameFolder(folder);
    follow(u"x\u00AE[cmdRed]Zed"_qs);
    const QByteArray display = cp(u"x®®Zed");
    const QByteArray code = bytes({'x', 0xAE, 3, 'Z', 'e', 'd'});
    verifyName(display, code);
    click("Command47");
    auto *list = child<QListView>(QStringLiteral("combo1"));
    QCOMPARE(list->model()->rowCount(), 1);
    const QModelIndex first = list->model()->index(0, 0);
    QCOMPARE(first.data(Qt::AccessibleTextRole).toString(), u"yellow x\u00AE, red Zed"_qs);
    const QPoint entry = list->visualRect(first).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
    verifyName(display, code);

    box()->setFocus();
    box()->setCursorPosition(3);
    QTest::keyClick(box(), Qt::Key_Delete);
    type(QStringLiteral("Q"));
    verifyName(cp(u"x®®Qed"), bytes({'x', 0xAE, 3, 'Q', 'e', 'd'}));
    QVERIFY(list->selectionModel()->isSelected(first));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
    verifyName(display, code);
    QVERIFY(m_dialogs.shown().isEmpty());
}

void TestGuiName::preview_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown"); // visible characters: text, colour letter, left in pixels

    // ® red, » white, ¾ black, © clear; a pitch is 12 pixels.
    QTest::newRow("AB") << QByteArray("AB") << "Ay0 By12";
    QTest::newRow("red AB") << cp(u"®AB") << "Ar0 Br12";
    QTest::newRow("A red B") << cp(u"A®B") << "Ay0 Br12";
    QTest::newRow("red white A") << cp(u"®»A") << "Aw0";
    QTest::newRow("AB red") << cp(u"AB®") << "Ay0 By12";
    QTest::newRow("AB clear CD") << cp(u"AB©CD") << "Ay0 By12";
    QTest::newRow("clear white A") << cp(u"©»A") << "";
    QTest::newRow("black A") << cp(u"¾A") << "Ak0";
    QTest::newRow("eleven plain") << QByteArray("ABCDEFGHIJK")
                                  << "Ay0 By12 Cy24 Dy36 Ey48 Fy60 Gy72 Hy84 Iy96 Jy108 Ky120";
    QTest::newRow("glyph") << cp(u"xå") << QStringLiteral("xy0 \u00E5y12");
    QTest::newRow("game name 7") << gameNames()[6].display
                                 << QStringLiteral("1r0  r12 \u00D6w24 \u00D1k36  k48 1r60");
}

// The strip shows each visible character in its colour at its place, and every cell is as the
// preview walk gives it.
void TestGuiName::preview()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);

    compose(name);
    QCOMPARE(m_session->name().display(), name);
    m_dialogs.clear();
    click("cmdPreviwe");
    QVERIFY(m_dialogs.shown().isEmpty());

    verifyStrip(layoutPreview(composedCode(name), int(name.size())));
    QCOMPARE(shownInStrip(), shown);
}

void TestGuiName::previewResetsAndRefusesEmptyName()
{
    compose(cp(u"®AB©C"));
    click("cmdPreviwe");
    QVERIFY(child<QLabel>(QStringLiteral("lbl4"))->isHidden());

    // A long coloured name, then a short plain one: nothing of the first survives.
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Backspace);
    QTest::keyClicks(box(), QStringLiteral("ab"));
    click("cmdPreviwe");
    for (int i = 0; i < kPreviewCells; ++i) {
        auto *cell = child<QLabel>(QStringLiteral("lbl%1").arg(i + 1));
        QCOMPARE(cell->text(), i == 0   ? QStringLiteral("a")
                               : i == 1 ? QStringLiteral("b")
                                        : QString());
        QCOMPARE(cell->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        QCOMPARE(cell->x(), twipsToPixels(180 * i));
        QVERIFY(cell->isVisible());
    }

    // An empty name clears the strip first, then is refused.
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Delete);
    m_dialogs.clear();
    click("cmdPreviwe");
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kNothingToPreview});
    QCOMPARE(m_dialogs.shown().first().title, QString());
    QCOMPARE(m_dialogs.shown().first().icon, Dialogs::Icon::None);
    for (int i = 0; i < kPreviewCells; ++i)
        QVERIFY(child<QLabel>(QStringLiteral("lbl%1").arg(i + 1))->text().isEmpty());
}

void TestGuiName::previewIsASnapshot()
{
    compose(cp(u"®AB"));
    click("cmdPreviwe");
    click("cmdWhite");
    QTest::keyClicks(box(), QStringLiteral("CD"));
    click("picGame1");
    auto *second = child<QLabel>(QStringLiteral("lbl2"));
    QCOMPARE(second->text(), QStringLiteral("A"));
    QCOMPARE(second->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(child<QLabel>(QStringLiteral("lbl5"))->text().isEmpty());
}

void TestGuiName::gameNamePictures()
{
    for (int n = 1; n <= kGameNames; ++n) {
        child<QScrollBar>(QStringLiteral("HScroll1"))->setValue(n);
        auto *picture = child<PictureBox>(QStringLiteral("picGame%1").arg(n));
        const QImage expected = NamePicture(gameNames()[n - 1].code, picture->size())
                                    .image(m_window->devicePixelRatioF());
        QCOMPARE(picture->picture().toImage().convertToFormat(expected.format()), expected);
    }
}

QList<int> TestGuiName::shownGamePictures()
{
    QList<int> shown;
    for (int n = 1; n <= kGameNames; ++n) {
        if (child(QStringLiteral("picGame%1").arg(n))->isVisible())
            shown << n;
    }
    return shown;
}

void TestGuiName::pressKeys(const QString &keys)
{
    QWindow *window = m_window->windowHandle();
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (key.size() == 1) {
            QTest::keyClick(window, key.at(0).toLatin1());
        } else if (key.startsWith(QStringLiteral("Alt+"))) {
            QTest::keyClick(window, Qt::Key(key.at(4).toUpper().unicode()), Qt::AltModifier);
        } else {
            const QKeySequence named(key);
            QVERIFY2(named.count() == 1, qPrintable(key));
            QTest::keyClick(window, named[0].key());
        }
    }
}

void TestGuiName::scrollShowsOnePicture()
{
    const auto shownPictures = [this] { return shownGamePictures(); };
    // At start 1, 8 and 9 show, with 1 in front.
    QCOMPARE(shownPictures(), (QList<int>{1, 8, 9}));
    QWidget *first = child(QStringLiteral("picGame1"));
    QCOMPARE(m_window->childAt(first->mapTo(m_window, first->rect().center())), first);

    auto *scroll = child<QScrollBar>(QStringLiteral("HScroll1"));
    for (int v : {5, 9, 1, 2, 8, 3, 4, 6, 7, 1}) {
        scroll->setValue(v);
        QCOMPARE(shownPictures(), QList<int>{v});
    }
    // The arrow at the right end.
    QTest::mouseClick(scroll, Qt::LeftButton, {},
                      QPoint(scroll->width() - 4, scroll->height() / 2));
    QCOMPARE(shownPictures(), QList<int>{2});
}

void TestGuiName::scrollBarKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<int>>("shown");

    QTest::newRow("Right") << QStringLiteral("Right") << QList<int>{2};
    QTest::newRow("Down") << QStringLiteral("Down") << QList<int>{2};
    QTest::newRow("Page Down") << QStringLiteral("PgDown") << QList<int>{2};
    QTest::newRow("on and back") << QStringLiteral("Right Right Left") << QList<int>{2};
    QTest::newRow("Up goes back") << QStringLiteral("PgDown PgDown Up") << QList<int>{2};
    QTest::newRow("End, then on") << QStringLiteral("End Right") << QList<int>{9};
}

// With the focus on the scroll bar, the keys that point right or down flip to the next game
// name, as its right arrow does.
void TestGuiName::scrollBarKeys()
{
    QFETCH(QString, keys);
    QFETCH(QList<int>, shown);

    auto *scroll = child<QScrollBar>(QStringLiteral("HScroll1"));
    scroll->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), scroll);
    pressKeys(keys);
    QCOMPARE(shownGamePictures(), shown);
    QCOMPARE(scroll->value(), shown.constFirst());
}

void TestGuiName::accessKeysActInTypingOrder_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("code");

    QTest::newRow("K, yellow, d") << QStringLiteral("K Alt+Y d") << cp(u"K\u00BCd")
                                  << QByteArray("K\x02"
                                                "d");
    QTest::newRow("red a, white b") << QStringLiteral("Alt+R a Alt+W b") << cp(u"\u00AEa\u00BBb")
                                    << QByteArray("\x03"
                                                  "a\x04"
                                                  "b");
    QTest::newRow("two colours back to back")
        << QStringLiteral("Alt+G Alt+B x") << cp(u"\u00BD\u00BEx") << QByteArray("\x05\x06x");
    // Alt with a letter no control has types nothing, as on the program's own desktop.
    QTest::newRow("Alt with a free letter")
        << QStringLiteral("K Alt+Q Alt+J Alt+Z d") << QByteArray("Kd") << QByteArray("Kd");
}

// Keys typed quickly, with no pause between them, compose in the order they were typed: an
// access key clicks its button before the next key reaches the name box, and clicks it once.
void TestGuiName::accessKeysActInTypingOrder()
{
    QFETCH(QString, keys);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, code);

    pressKeys(keys);
    verifyName(display, code);
    QCOMPARE(QApplication::focusWidget(), box());
    QTest::qWait(150);
    verifyName(display, code);
}

void TestGuiName::takingAGameName()
{
    QTest::keyClicks(box(), QStringLiteral("abcdefghijk"));
    child<QScrollBar>(QStringLiteral("HScroll1"))->setValue(5);
    click("picGame5");
    verifyName(bytes({0xBB, 0x50, 0xF6, 0x24, 0xAE, 0x21}),
               bytes({0x04, 0x50, 0x94, 0x24, 0x03, 0x21}));
    QCOMPARE(box()->text(), QStringLiteral("\u00BBP\u00F6$\u00AE!"));
    QVERIFY(m_dialogs.shown().isEmpty());

    // Typing on keeps the game name's codes.
    type(QStringLiteral("z"));
    QCOMPARE(m_session->name().code(), bytes({0x04, 0x50, 0x94, 0x24, 0x03, 0x21, 'z'}));
}

void TestGuiName::gameNamesAsShownAndComposed_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("code");

    // The nine names' bytes, each to be the same whether taken from its picture or composed.
    QTest::newRow("1") << 1
                       << bytes({0xAE, 0x38, 0x50, 0xA3, 0xC4, 0xA5, 0xC9, 0x72, 0x83, 0x83, 0xC5})
                       << bytes({0x03, 0x38, 0x50, 0x9C, 0x8E, 0x9D, 0x90, 0x72, 0x9F, 0x9F, 0x8F});
    QTest::newRow("2") << 2 << bytes({0xAE, 0x83, 0xBD, 0x52, 0xEE, 0xC9, 0xF1, 0x44, 0xAE, 0x24})
                       << bytes({0x03, 0x9F, 0x05, 0x52, 0x8C, 0x90, 0xA4, 0x44, 0x03, 0x24});
    // The name shows the lower-case w that its code text and the game have, where the old table
    // showed W: the one place the two texts of a game name would disagree.
    QTest::newRow("3") << 3
                       << bytes({0xAE, 0x47, 0xBB, 0xF6, 0xBD, 0x57, 0xBC, 0xA3, 0xF2, 0x77, 0x21})
                       << bytes({0x03, 0x47, 0x04, 0x94, 0x05, 0x57, 0x02, 0x9C, 0x95, 0x77, 0x21});
    QTest::newRow("4") << 4
                       << bytes({0xBD, 0x4A, 0xEC, 0x4D, 0xBB, 0xA3, 0xBD, 0xC4, 0xD1, 0xAE, 0x44})
                       << bytes({0x05, 0x4A, 0x8D, 0x4D, 0x04, 0x9C, 0x05, 0x8E, 0xA5, 0x03, 0x44});
    QTest::newRow("5") << 5 << bytes({0xBB, 0x50, 0xF6, 0x24, 0xAE, 0x21})
                       << bytes({0x04, 0x50, 0x94, 0x24, 0x03, 0x21});
    QTest::newRow("6") << 6
                       << bytes({0xBC, 0x47, 0xBB, 0xF4, 0xAE, 0x77, 0xBB, 0x68, 0x69, 0x67, 0x68})
                       << bytes({0x02, 0x47, 0x04, 0x93, 0x03, 0x77, 0x04, 0x68, 0x69, 0x67, 0x68});
    QTest::newRow("7") << 7 << bytes({0xAE, 0x31, 0x20, 0xBB, 0xD6, 0xBE, 0xD1, 0x20, 0xAE, 0x31})
                       << bytes({0x03, 0x31, 0x20, 0x04, 0x99, 0x06, 0xA5, 0x20, 0x03, 0x31});
    QTest::newRow("8") << 8 << bytes({0xAE, 0x83, 0xEF, 0x52, 0xE7, 0xC9, 0xBB, 0xD6, 0x24, 0xD1})
                       << bytes({0x03, 0x9F, 0x8B, 0x52, 0x87, 0x90, 0x04, 0x99, 0x24, 0xA5});
    QTest::newRow("9") << 9 << bytes({0xBE, 0x5C, 0x2F, 0xBB, 0x24, 0xAE, 0xC7, 0xF6, 0x4D, 0x70})
                       << bytes({0x06, 0x5C, 0x2F, 0x04, 0x24, 0x03, 0x80, 0x94, 0x4D, 0x70});
}

// A game name's picture gives its bytes, and composing its shown text with the real buttons and
// the keyboard gives the same code text: the buttons insert what the game names hold.
void TestGuiName::gameNamesAsShownAndComposed()
{
    QFETCH(int, n);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, code);

    child<QScrollBar>(QStringLiteral("HScroll1"))->setValue(n);
    click(qPrintable(QStringLiteral("picGame%1").arg(n)));
    verifyName(display, code);

    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Delete);
    verifyName(QByteArray(), QByteArray());
    compose(display);
    verifyName(display, code);
    QVERIFY(m_dialogs.shown().isEmpty());
}

void TestGuiName::boxesShowTheNameOfTheirMoment_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("seen"); // name box | code label | count label, at each box

    // The full name ® a ... j, and what a twelfth character makes of it.
    const auto onScreen = [](const QByteArray &added, int count) {
        return decodeCp1252(cp(u"®abcdefghij") + added) + QLatin1Char('|') +
               decodeCp1252(bytes({3}) + "abcdefghij" + composedCode(added)) + QLatin1Char('|') +
               QString::number(count);
    };
    QTest::newRow("a glyph key on a full name")
        << "Command8" << QStringList{onScreen(bytes({0x83}), 12)};
    QTest::newRow("Clear on a full name")
        << "cmdClear" << QStringList{onScreen({}, 11), onScreen(bytes({0xA9}), 12)};
    QTest::newRow("a picture key on a full name")
        << "SSCommand2" << QStringList{onScreen({}, 11), onScreen(bytes({0xB0}), 12)};
    QTest::newRow("a twelfth character typed") << "type Z" << QStringList{onScreen("Z", 12)};
    // A refused key: the box is back to the name while it is told why.
    QTest::newRow("a character the name cannot hold typed")
        << "type \u0416" << QStringList{onScreen({}, 11)};
}

// While "Too Long" is up the box shows the twelve characters that are about to be cut; a button's
// notice comes before the button has added anything.
void TestGuiName::boxesShowTheNameOfTheirMoment()
{
    QFETCH(QString, action);
    QFETCH(QStringList, seen);

    compose(cp(u"®abcdefghij"));
    m_dialogs.seen.clear();
    if (action.startsWith(QLatin1String("type ")))
        type(action.mid(5));
    else
        click(qPrintable(action));
    QCOMPARE(m_dialogs.seen, seen);
    verifyName(cp(u"®abcdefghij"), bytes({3}) + "abcdefghij");
}

void TestGuiName::gameNameSaved()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    m_session->useGameFolder(GameFolder(folder.path()));
    QVERIFY(m_window->loadGameFiles());
    QVERIFY(m_dialogs.shown().isEmpty());

    click("picGame1");
    click("cmdSave");
    QByteArray file;
    // Start-up made the file; the game matches its name in any letter case.
    const QStringList made =
        QDir(folder.path()).entryList({QStringLiteral("war2.ini")}, QDir::Files);
    QCOMPARE(made.size(), 1);
    QVERIFY(readBytes(folder.filePath(made.first()), file).ok());
    const QList<QByteArray> lines = file.split('\n');
    QVERIFY(lines.size() >= 22);
    QCOMPARE(lines[21],
             QByteArray("name=") +
                 bytes({0x03, 0x38, 0x50, 0x9C, 0x8E, 0x9D, 0x90, 0x72, 0x9F, 0x9F, 0x8F}) + '\r');
}

QTEST_MAIN(TestGuiName)
#include "tst_gui_name.moc"

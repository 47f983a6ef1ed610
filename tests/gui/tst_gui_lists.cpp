#include "app/mainwindow.h"
#include "app/qtdialogs.h"
#include "classic/classiclook.h"
#include "lists/savednames.h"
#include "name/codepage.h"
#include "session/session.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"
#include "tests/support/testhelpers.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

const QString kArrayFull = QStringLiteral("The Array is Full Sorry you can not add more names.");
const QString kClearQuestion =
    QStringLiteral("Are you sure you wish to DELETE ALL names in the list?");

QByteArray record(const QByteArray &display, const QByteArray &code)
{
    return SavedNames::makeRecord(display, code, int(display.size()));
}

} // namespace

// The saved names as the user meets them: the list, its three buttons and choosing an entry,
// with war2name.dat in a real game folder.
class TestGuiLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { applyClassicLook(); }
    void init();
    void cleanup();

    void addedNameIsStoredAndListedAfterARestart();
    void choosingRestoresTheNameForSave_data();
    void choosingRestoresTheNameForSave();
    void focusAloneChoosesNothing();
    void remove_data();
    void remove();
    void removeWithNothingSelectedSaysSo();
    void addAndRemoveChangeOnlyTheirRow_data();
    void addAndRemoveChangeOnlyTheirRow();
    void clearAll_data();
    void clearAll();
    void clearAllReturnKeepsTheNames();
    void windowFollowsTheFilesOnDisk();
    void selectionKeptAcrossAnotherCopysChange_data();
    void selectionKeptAcrossAnotherCopysChange();
    void fullListRefusesUntilARemove();
    void failedWriteKeepsListAndFileAgreeing_data();
    void failedWriteKeepsListAndFileAgreeing();
    void moreThan999NamesAreToldOnceAndKept();

private:
    // The game folder's file of that name in any letter case, as the program finds it.
    QString gameFile(const QString &name) const;
    QString filePath() const { return gameFile(QStringLiteral("war2name.dat")); }
    // A new run of the program on the game folder (the old window goes).
    void start();
    // The name as the insertion buttons and the keyboard would build it.
    void compose(const QByteArray &display, const QByteArray &code);
    void click(const char *button);
    void choose(int row);
    QStringList listed();
    QList<int> selectedRows();

    template <typename T = QWidget> T *child(const char *name)
    {
        return namedChild<T>(m_window.get(), QLatin1String(name));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<MainWindow> m_window;
};

void TestGuiLists::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dialogs.clear();
}

void TestGuiLists::cleanup()
{
    m_window.reset();
    m_session.reset();
    QVERIFY2(!m_dialogs.hasPendingAnswers(), "a scripted answer was not asked for");
}

QString TestGuiLists::gameFile(const QString &name) const
{
    const QStringList entries = QDir(m_dir->path()).entryList({name}, QDir::AllEntries);
    return m_dir->filePath(entries.isEmpty() ? name : entries.first());
}

void TestGuiLists::start()
{
    m_window.reset();
    m_session = std::make_unique<Session>();
    m_session->useGameFolder(GameFolder(m_dir->path()));
    m_window = std::make_unique<MainWindow>(*m_session, m_dialogs);
    m_window->loadGameFiles();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestGuiLists::compose(const QByteArray &display, const QByteArray &code)
{
    QVERIFY(m_window->present(m_session->setName({display, code, int(display.size())})));
}

void TestGuiLists::click(const char *button)
{
    QTest::mouseClick(child<QAbstractButton>(button), Qt::LeftButton);
}

void TestGuiLists::choose(int row)
{
    auto *list = child<QListView>("combo1");
    const QModelIndex entry = list->model()->index(row, 0);
    QVERIFY(entry.isValid());
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    QCOMPARE(selectedRows(), QList<int>{row});
}

QStringList TestGuiLists::listed()
{
    const QAbstractItemModel *names = child<QListView>("combo1")->model();
    QStringList texts;
    for (int i = 0; i < names->rowCount(); ++i)
        texts.append(names->index(i, 0).data().toString());
    return texts;
}

QList<int> TestGuiLists::selectedRows()
{
    QList<int> rows;
    for (const QModelIndex &index : child<QListView>("combo1")->selectionModel()->selectedRows())
        rows.append(index.row());
    return rows;
}

void TestGuiLists::addedNameIsStoredAndListedAfterARestart()
{
    start();
    QVERIFY(QFileInfo(filePath()).isFile()); // created empty at start
    QCOMPARE(readAll(filePath()), QByteArray());
    QCOMPARE(child<QLabel>("cntr")->text(), QStringLiteral("0"));

    QTest::keyClicks(child<QLineEdit>("txtname"), QStringLiteral("Hello"));
    click("Command47");
    QCOMPARE(readAll(filePath()), QByteArray("Hello      Hello      5 "));
    QCOMPARE(listed(), QStringList{QStringLiteral("Hello      ")});
    QCOMPARE(child<QLabel>("cntr")->text(), QStringLiteral("1"));
    QVERIFY(selectedRows().isEmpty());

    // A colour code and a glyph: the list shows the display bytes, the file keeps both texts.
    child<QLineEdit>("txtname")->clear();
    click("cmdRed");
    QTest::keyClicks(child<QLineEdit>("txtname"), QStringLiteral("Ab"));
    click("Command9");
    click("Command47");
    QCOMPARE(readAll(filePath()).mid(24), QByteArray("\xae"
                                                     "Ab\xc7       \x03"
                                                     "Ab\x80       4 "));

    start();
    QCOMPARE(listed(), (QStringList{QStringLiteral("Hello      "),
                                    QStringLiteral(u"\u00aeAb\u00c7       ")}));
    QCOMPARE(child<QLabel>("cntr")->text(), QStringLiteral("2"));
    QVERIFY(m_dialogs.messageTexts().isEmpty());
}

void TestGuiLists::choosingRestoresTheNameForSave_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("code");

    QTest::newRow("5 characters") << record("Hello", "Hello") << QByteArray("Hello")
                                  << QByteArray("Hello");
    QTest::newRow("colour codes") << record("\xae"
                                            "Red\xbb"
                                            "White",
                                            "\x03"
                                            "Red\x04"
                                            "White")
                                  << QByteArray("\xae"
                                                "Red\xbb"
                                                "White")
                                  << QByteArray("\x03"
                                                "Red\x04"
                                                "White");
    QTest::newRow("11 characters") << record("ABCDEFGHIJK", "abcdefghijk")
                                   << QByteArray("ABCDEFGHIJK") << QByteArray("abcdefghijk");
    QTest::newRow("empty name") << record("", "") << QByteArray() << QByteArray();
    // Not written by this program: the count is the display text without its padding.
    QTest::newRow("count field without a number") << QByteArray("A b        \x02"
                                                                "A b\x03"
                                                                "defghiab")
                                                  << QByteArray("A b")
                                                  << QByteArray("\x02"
                                                                "A ");
}

void TestGuiLists::choosingRestoresTheNameForSave()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, code);

    QVERIFY(writeAll(filePath(), record("Other", "Other") + stored));
    start();
    compose("Edited", "Edited");
    choose(1);

    QCOMPARE(m_session->name().display(), display);
    QCOMPARE(m_session->name().code(), code);
    QCOMPARE(m_session->name().count(), int(display.size()));
    QCOMPARE(child<QLineEdit>("txtname")->text(), decodeCp1252(display));
    QCOMPARE(child<QLabel>("Carenum")->text(), QString::number(display.size()));
    QVERIFY(m_dialogs.messageTexts().isEmpty()); // the full display field is no "Too Long"

    click("cmdSave");
    const QList<QByteArray> lines = readAll(gameFile(QStringLiteral("war2.ini"))).split('\n');
    QVERIFY(lines.size() > 22);
    QCOMPARE(lines.at(21), "name=" + code + '\r');
}

void TestGuiLists::focusAloneChoosesNothing()
{
    QVERIFY(writeAll(filePath(), numberedRecords(1, 2)));
    start();
    compose("Mine", "Mine");
    auto *list = child<QListView>("combo1");
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    QCOMPARE(m_session->name().display(), QByteArray("Mine"));
    QCOMPARE(m_session->name().count(), 4);
}

void TestGuiLists::remove_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("remaining");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("middle of three")
        << 3 << 1 << numberedRecords(1, 1) + numberedRecords(3, 3)
        << QStringList{QStringLiteral("Name1      "), QStringLiteral("Name3      ")};
    QTest::newRow("the only one") << 1 << 0 << QByteArray() << QStringList();
}

void TestGuiLists::remove()
{
    QFETCH(int, records);
    QFETCH(int, row);
    QFETCH(QByteArray, remaining);
    QFETCH(QStringList, shown);

    QVERIFY(writeAll(filePath(), numberedRecords(1, records)));
    start();
    choose(row);
    click("cmdRemName");
    QCOMPARE(readAll(filePath()), remaining);
    QVERIFY(QFileInfo(filePath()).isFile());
    QCOMPARE(listed(), shown);
    QCOMPARE(child<QLabel>("cntr")->text(), QString::number(shown.size()));
    // Nothing is chosen by the removal itself.
    QVERIFY(selectedRows().isEmpty());

    start();
    QCOMPARE(listed(), shown);
}

void TestGuiLists::addAndRemoveChangeOnlyTheirRow_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("removedRow"); // -1: Add

    QTest::newRow("add the 999th") << 998 << -1;
    QTest::newRow("add the first") << 0 << -1;
    QTest::newRow("remove the first") << 999 << 0;
    QTest::newRow("remove in the middle") << 999 << 499;
    QTest::newRow("remove the last") << 999 << 998;
}

// A full list is not built again for one name more or less: every other entry stays as it was,
// and afterwards nothing is selected and the name being edited is the one chosen before.
void TestGuiLists::addAndRemoveChangeOnlyTheirRow()
{
    QFETCH(int, records);
    QFETCH(int, removedRow);

    QVERIFY(writeAll(filePath(), numberedRecords(1, records)));
    start();
    auto *list = child<QListView>("combo1");
    const QAbstractItemModel *names = list->model();
    // What the model tells its views: one row in or out, never all anew.
    QSignalSpy inserted(names, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(names, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(names, &QAbstractItemModel::modelReset);
    // A persistent index on every entry shows which of them the command left alone.
    QList<QPersistentModelIndex> entries;
    for (int i = 0; i < names->rowCount(); ++i)
        entries.append(QPersistentModelIndex(names->index(i, 0)));
    if (removedRow >= 0) {
        choose(removedRow);
        click("cmdRemName");
    } else {
        if (records > 0)
            list->scrollTo(names->index(records / 2, 0), QAbstractItemView::PositionAtTop);
        compose("Added", "Added");
        click("Command47");
    }

    QStringList expected;
    for (int n = 1; n <= records; ++n) {
        if (n - 1 != removedRow)
            expected.append(QStringLiteral("Name%1").arg(n).leftJustified(11));
    }
    if (removedRow < 0)
        expected.append(QStringLiteral("Added      "));
    QCOMPARE(listed(), expected);
    QCOMPARE(child<QLabel>("cntr")->text(), QString::number(expected.size()));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(inserted.count(), removedRow < 0 ? 1 : 0);
    QCOMPARE(removed.count(), removedRow < 0 ? 0 : 1);
    const QList<QVariant> changed = removedRow < 0 ? inserted.first() : removed.first();
    QCOMPARE(changed.at(1).toInt(), removedRow < 0 ? records : removedRow);
    QCOMPARE(changed.at(2).toInt(), removedRow < 0 ? records : removedRow);
    for (int i = 0; i < records; ++i) {
        if (i == removedRow) {
            QVERIFY(!entries.at(i).isValid());
            continue;
        }
        // Every other entry is the same entry, at the row the change moved it to.
        QCOMPARE(entries.at(i).row(), removedRow >= 0 && i > removedRow ? i - 1 : i);
    }
    QVERIFY(selectedRows().isEmpty());
    QVERIFY(!list->currentIndex().isValid());
    // Add shows the top of the list, as a list filled anew would.
    if (removedRow < 0)
        QCOMPARE(list->verticalScrollBar()->value(), 0);
    // Taking a name out chooses none of the others.
    const QByteArray chosen =
        removedRow >= 0 ? "Name" + QByteArray::number(removedRow + 1) : QByteArray("Added");
    QCOMPARE(m_session->name().display(), chosen);
    QVERIFY(m_dialogs.messageTexts().isEmpty());
}

void TestGuiLists::removeWithNothingSelectedSaysSo()
{
    const QByteArray three = numberedRecords(1, 3);
    QVERIFY(writeAll(filePath(), three));
    start();
    auto *list = child<QListView>("combo1");
    list->setFocus(Qt::TabFocusReason); // may make a row current, but selects none
    QTRY_VERIFY(list->hasFocus());
    const QDateTime written = QFileInfo(filePath()).lastModified();
    QTest::qWait(20);

    click("cmdRemName");
    QCOMPARE(
        m_dialogs.messageTexts(),
        QStringList{QStringLiteral("Choose a name in the list first, then click Remove Name.")});
    QCOMPARE(m_dialogs.shown().first().title, QStringLiteral("Remove Name"));
    QCOMPARE(m_dialogs.shown().first().icon, Dialogs::Icon::None);
    QCOMPARE(m_dialogs.beeps(), 0);
    QCOMPARE(listed().size(), 3);
    QCOMPARE(child<QLabel>("cntr")->text(), QStringLiteral("3"));
    QCOMPARE(readAll(filePath()), three);
    QCOMPARE(QFileInfo(filePath()).lastModified(), written);
}

void TestGuiLists::clearAll_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("file"); // "records", "missing", "folder"
    QTest::addColumn<bool>("cleared");

    QTest::newRow("No") << false << "records" << false;
    QTest::newRow("Yes") << true << "records" << true;
    QTest::newRow("Yes, file already gone") << true << "missing" << true;
    QTest::newRow("Yes, file cannot be written") << true << "folder" << false;
}

void TestGuiLists::clearAll()
{
    QFETCH(bool, yes);
    QFETCH(QString, file);
    QFETCH(bool, cleared);

    const QByteArray two = numberedRecords(1, 2);
    QVERIFY(writeAll(filePath(), two));
    start();
    if (file == QLatin1String("missing")) {
        QVERIFY(QFile::remove(filePath()));
    } else if (file == QLatin1String("folder")) {
        QVERIFY(QFile::remove(filePath()));
        QVERIFY(QDir().mkpath(filePath() + QStringLiteral("/inside")));
    }

    m_dialogs.answerMessage(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
    click("cmdClearAllNames");

    const ScriptedDialogs::Shown &question = m_dialogs.shown().first();
    QCOMPARE(question.text, kClearQuestion);
    QCOMPARE(question.title, QStringLiteral("Clear All Names."));
    QCOMPARE(question.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(question.icon, Dialogs::Icon::None);
    QCOMPARE(question.defaultButton, Dialogs::Answer::No);

    QCOMPARE(listed().size(), cleared ? 0 : 2);
    QCOMPARE(child<QLabel>("cntr")->text(), cleared ? QStringLiteral("0") : QStringLiteral("2"));
    // Emptied in place, not deleted; a file that was already gone is not made anew.
    if (cleared && file == QLatin1String("records"))
        QCOMPARE(readAll(filePath()), QByteArray());
    if (file == QLatin1String("missing"))
        QVERIFY(!QFileInfo::exists(filePath()));
    if (file == QLatin1String("records") && !cleared)
        QCOMPARE(readAll(filePath()), two);
    if (file == QLatin1String("folder")) {
        QCOMPARE(m_dialogs.shown().size(), 2);
        const ScriptedDialogs::Shown &report = m_dialogs.shown().at(1);
        QCOMPARE(report.icon, Dialogs::Icon::Stop);
        QVERIFY2(report.text.contains(QLatin1String("war2name.dat")), qPrintable(report.text));
        QVERIFY2(report.text.contains(QDir::toNativeSeparators(filePath())),
                 qPrintable(report.text));
    } else {
        QCOMPARE(m_dialogs.shown().size(), 1);
    }
}

// The real question, answered by a stray Return: its default button is No, and nothing goes.
void TestGuiLists::clearAllReturnKeepsTheNames()
{
    const QByteArray two = numberedRecords(1, 2);
    QVERIFY(writeAll(filePath(), two));
    m_window.reset();
    m_session = std::make_unique<Session>();
    m_session->useGameFolder(GameFolder(m_dir->path()));
    QtDialogs real;
    m_window = std::make_unique<MainWindow>(*m_session, real);
    real.setParent(m_window.get());
    m_window->loadGameFiles();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QString asked;
    QString defaultButton;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        asked = box->text();
        if (QAbstractButton *button = box->defaultButton())
            defaultButton = button->text().remove(QLatin1Char('&'));
        QTest::keyClick(box, Qt::Key_Return);
    });
    click("cmdClearAllNames");

    QCOMPARE(asked, kClearQuestion);
    QCOMPARE(defaultButton, QStringLiteral("No"));
    QCOMPARE(readAll(filePath()), two);
    QCOMPARE(listed().size(), 2);
    m_window.reset();
}

// Another copy of the program adds a name and the game saves its settings while this one is open:
// the list and the current name show them, and a Remove of what is shown takes out that one.
void TestGuiLists::windowFollowsTheFilesOnDisk()
{
    QVERIFY(writeAll(gameFile(QStringLiteral("war2.ini")), "line1\r\nname=Old\r\n"));
    QVERIFY(writeAll(filePath(), numberedRecords(1, 2)));
    start();
    QCOMPARE(listed(), (QStringList{QStringLiteral("Name1      "), QStringLiteral("Name2      ")}));

    QVERIFY(writeAll(filePath(), numberedRecords(9, 9) + numberedRecords(1, 2)));
    QTRY_COMPARE(listed(),
                 (QStringList{QStringLiteral("Name9      "), QStringLiteral("Name1      "),
                              QStringLiteral("Name2      ")}));
    QList<QByteArray> ini(35);
    ini[21] = "name=Game";
    QByteArray iniBytes;
    for (const QByteArray &line : ini)
        iniBytes += line + "\r\n";
    QVERIFY(writeAll(gameFile(QStringLiteral("war2.ini")), iniBytes));
    QTRY_COMPARE(child<QLabel>("cname")->text(), QStringLiteral("Current name=Game"));

    choose(1);
    click("cmdRemName");
    QCOMPARE(readAll(filePath()), numberedRecords(9, 9) + numberedRecords(2, 2));
    QCOMPARE(listed(), (QStringList{QStringLiteral("Name9      "), QStringLiteral("Name2      ")}));
    QVERIFY(m_dialogs.shown().isEmpty());
}

void TestGuiLists::selectionKeptAcrossAnotherCopysChange_data()
{
    QTest::addColumn<QByteArray>("written"); // by the other copy, over Name1 to Name3
    QTest::addColumn<int>("selected");       // Name2's row afterwards; -1 for none
    QTest::addColumn<QByteArray>("removed"); // the file after a click on Remove Name

    QTest::newRow("a name added after it")
        << numberedRecords(1, 4) << 1 << numberedRecords(1, 1) + numberedRecords(3, 4);
    QTest::newRow("the name before it removed")
        << numberedRecords(2, 3) << 0 << numberedRecords(3, 3);
    QTest::newRow("a name put in before it")
        << numberedRecords(9, 9) + numberedRecords(1, 3) << 2
        << numberedRecords(9, 9) + numberedRecords(1, 1) + numberedRecords(3, 3);
    QTest::newRow("moved to the end")
        << numberedRecords(1, 1) + numberedRecords(3, 3) + numberedRecords(2, 2) << 2
        << numberedRecords(1, 1) + numberedRecords(3, 3);
    QTest::newRow("the name itself removed") << numberedRecords(1, 1) + numberedRecords(3, 3) << -1
                                             << numberedRecords(1, 1) + numberedRecords(3, 3);
}

// Another copy of the program changes war2name.dat while an entry is selected: the list shows
// the file again and the entry stays selected, by its place and its bytes, while the file still
// holds it, so that Remove takes the name the user chose. Keeping it chooses nothing anew.
void TestGuiLists::selectionKeptAcrossAnotherCopysChange()
{
    QFETCH(QByteArray, written);
    QFETCH(int, selected);
    QFETCH(QByteArray, removed);

    QVERIFY(writeAll(filePath(), numberedRecords(1, 3)));
    start();
    const QAbstractItemModelTester tester(m_session->savedNamesModel(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    choose(1);
    QCOMPARE(m_session->name().display(), QByteArray("Name2"));
    compose("Edited", "Edited");
    QSignalSpy reread(m_session.get(), &Session::gameFileReread);

    QVERIFY(writeAll(filePath(), written));
    QTRY_VERIFY(!reread.isEmpty());
    QCOMPARE(listed().size(), int(written.size() / SavedNames::kRecordLength));
    QCOMPARE(selectedRows(), selected < 0 ? QList<int>{} : QList<int>{selected});
    QCOMPARE(m_session->name().display(), QByteArray("Edited"));

    click("cmdRemName");
    QCOMPARE(readAll(filePath()), removed);
    QCOMPARE(m_dialogs.messageTexts(),
             selected < 0 ? QStringList{QStringLiteral(
                                "Choose a name in the list first, then click Remove Name.")}
                          : QStringList{});
    QCOMPARE(m_session->name().display(), QByteArray("Edited"));
}

void TestGuiLists::fullListRefusesUntilARemove()
{
    QVERIFY(writeAll(filePath(), numberedRecords(1, 998)));
    start();
    compose("Last", "Last");
    click("Command47");
    QCOMPARE(listed().size(), 999);
    const QByteArray full = readAll(filePath());
    QCOMPARE(full, numberedRecords(1, 998) + record("Last", "Last"));

    compose("More", "More");
    click("Command47");
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(m_dialogs.shown().first().text, kArrayFull);
    QCOMPARE(m_dialogs.shown().first().title, QStringLiteral("Array Full"));
    QCOMPARE(m_dialogs.shown().first().icon, Dialogs::Icon::Stop);
    QCOMPARE(listed().size(), 999);
    QCOMPARE(child<QLabel>("cntr")->text(), QStringLiteral("999"));
    QCOMPARE(readAll(filePath()), full);

    choose(0);
    click("cmdRemName");
    compose("More", "More");
    click("Command47");
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(listed().size(), 999);
    QCOMPARE(listed().last(), QStringLiteral("More       "));
    QCOMPARE(readAll(filePath()), full.mid(24) + record("More", "More"));
}

void TestGuiLists::failedWriteKeepsListAndFileAgreeing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QByteArray>("afterRetry");

    const QByteArray added = numberedRecords(1, 2) + record("New", "New");
    const QByteArray removed = numberedRecords(1, 1);
    for (const char *failure :
         {"game folder gone", "folder at the file's place", "file too large"}) {
        QTest::addRow("add, %s", failure) << "Command47" << QString::fromLatin1(failure) << added;
        QTest::addRow("remove, %s", failure)
            << "cmdRemName" << QString::fromLatin1(failure) << removed;
    }
}

void TestGuiLists::failedWriteKeepsListAndFileAgreeing()
{
    QFETCH(QString, button);
    QFETCH(QString, failure);
    QFETCH(QByteArray, afterRetry);

    // The game folder is a folder inside the temporary one, so it can be taken away.
    const QString folder = m_dir->filePath(QStringLiteral("War2"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/war2name.dat");
    const QByteArray before = numberedRecords(1, 2);
    QVERIFY(writeAll(file, before));
    m_session = std::make_unique<Session>();
    m_session->useGameFolder(GameFolder(folder));
    m_window = std::make_unique<MainWindow>(*m_session, m_dialogs);
    m_window->loadGameFiles();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QStringList shownBefore = listed();
    QCOMPARE(shownBefore.size(), 2);
    choose(1);
    compose("New", "New");
    auto press = [&] {
        QTest::mouseClick(child<QAbstractButton>(qPrintable(button)), Qt::LeftButton);
    };

    m_dialogs.clear();
    if (failure == QLatin1String("file too large")) {
#ifdef Q_OS_UNIX
        const FileSizeLimit limit(10);
        press();
        QCOMPARE(readAll(file), before);
#else
        QSKIP("needs a file size limit");
#endif
    } else {
        if (failure == QLatin1String("game folder gone")) {
#ifdef Q_OS_WIN
            // Moved away, as deleted it would stay until the program's watch on it ended: Wine
            // (and Windows before its deletes that take the name at once) keeps a deleted folder
            // that is still open.
            QVERIFY(QDir().rename(folder, folder + QStringLiteral(".gone")));
#else
            QVERIFY(QDir(folder).removeRecursively());
#endif
        } else {
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
        }
        press();
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeAll(file, before));
    }

    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &report = m_dialogs.shown().first();
    QCOMPARE(report.icon, Dialogs::Icon::Stop);
    QVERIFY2(report.text.contains(QLatin1String("war2name.dat")), qPrintable(report.text));
    QCOMPARE(listed(), shownBefore);
    QCOMPARE(child<QLabel>("cntr")->text(), QStringLiteral("2"));
    // Still the entry the user had chosen, so trying again works on the same name.
    QCOMPARE(selectedRows(), QList<int>{1});

    // With the cause gone, the same click does what it would have done the first time.
    press();
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(readAll(file), afterRetry);
    QCOMPARE(listed().size(), afterRetry.size() / SavedNames::kRecordLength);
}

void TestGuiLists::moreThan999NamesAreToldOnceAndKept()
{
    QVERIFY(writeAll(filePath(), numberedRecords(1, 1001)));
    start();
    QCOMPARE(listed().size(), 999);
    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &notice = m_dialogs.shown().first();
    QCOMPARE(notice.icon, Dialogs::Icon::None);
    QVERIFY2(notice.text.contains(QDir::toNativeSeparators(filePath())), qPrintable(notice.text));
    QVERIFY2(notice.text.contains(QLatin1String("1001 names")), qPrintable(notice.text));

    choose(2);
    click("cmdRemName");
    QCOMPARE(readAll(filePath()), numberedRecords(1, 2) + numberedRecords(4, 1001));
    QCOMPARE(m_dialogs.shown().size(), 1);
}

QTEST_MAIN(TestGuiLists)
#include "tst_gui_lists.moc"

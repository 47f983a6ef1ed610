#include "lists/savednames.h"
#include "tests/support/testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

// Record n (from 1) of a sample file: display "Name<n>", code "<3>Name<n>" cut to 11.
QByteArray sampleRecord(int n)
{
    const QByteArray display = "Name" + QByteArray::number(n);
    return SavedNames::makeRecord(display, "\x03" + display, int(display.size()));
}

QByteArray sampleRecords(int first, int last)
{
    QByteArray bytes;
    for (int n = first; n <= last; ++n)
        bytes += sampleRecord(n);
    return bytes;
}

// The name a copy of the program adds as its n-th: the copy's letter and n.
QByteArray addedName(char copy, int n)
{
    return copy + QByteArray::number(n);
}

// The child side of twoCopiesInTwoEnvironmentsLoseNothing: a copy of the program that adds
// count names one after the other, each to the file as it is. Prints how many went through.
int addAsChild(const QStringList &args)
{
    // --add-names <path> <letter> <count>
    const QString path = args.at(0);
    const char copy = args.at(1).at(0).toLatin1();
    const int count = args.at(2).toInt();
    SavedNames names;
    if (names.load(path).failed())
        return 2;
    int added = 0;
    for (int n = 0; n < count; ++n) {
        const QByteArray name = addedName(copy, n);
        const SavedNames::Change change = names.add(path, name, name, int(name.size()));
        if (change.failure) {
            QTextStream(stderr) << describe(change.failure->error) << '\n';
            continue;
        }
        added += change.full ? 0 : 1;
    }
    QTextStream(stdout) << added;
    return 0;
}

} // namespace

class TestSavedNames : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void recordLayout_data();
    void recordLayout();
    void countField_data();
    void countField();

    void loadTakesCompleteRecords_data();
    void loadTakesCompleteRecords();
    void loadFailureKeepsTheTable();
    void moreThan999RecordsListTheFirst999_data();
    void moreThan999RecordsListTheFirst999();

    void fullTableRefusesUntilARemove();
    void addWritesOverOnlyAnIncompleteRecord();
    void commandsWorkOnTheFileAsItIsNow_data();
    void commandsWorkOnTheFileAsItIsNow();
    void twoListsOnOneFile();
    void twoCopiesInTwoEnvironmentsLoseNothing();
    void remove_data();
    void remove();
    void removeKeepsUnlistedRecords();

    void failedWriteLeavesTableAndFileAgreeing_data();
    void failedWriteLeavesTableAndFileAgreeing();

    void clear_data();
    void clear();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("war2name.dat")); }
    void loadFile(SavedNames &names, const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSavedNames::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSavedNames::loadFile(SavedNames &names, const QByteArray &bytes)
{
    QVERIFY(writeAll(path(), bytes));
    const FileError error = names.load(path());
    QVERIFY2(error.ok(), qPrintable(describe(error)));
}

void TestSavedNames::recordLayout_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("displayBack");
    QTest::addColumn<QByteArray>("codeBack");

    QTest::newRow("5 characters") << QByteArray("Hello") << QByteArray("Hello") << 5
                                  << QByteArray("Hello      Hello      5 ") << QByteArray("Hello")
                                  << QByteArray("Hello");
    // Colour and glyph codes are stored as the game's bytes, the display as code page 1252 bytes.
    const QByteArray display("\xae"
                             "Ab\xbb"
                             "cdefg\xc7h");
    const QByteArray code("\x03"
                          "Ab\x04"
                          "cdefg\x80h");
    QTest::newRow("11 characters, no padding")
        << display << code << 11 << QByteArray(display + code + "11") << display << code;
    QTest::newRow("empty name") << QByteArray() << QByteArray() << 0 << QByteArray(22, ' ') + "0 "
                                << QByteArray() << QByteArray();
    // A names file from elsewhere may hold line ends: the record gives them back as they are, and
    // the name state leaves them out of the name.
    QTest::newRow("line ends kept in the record")
        << QByteArray("ab\rc\nde") << QByteArray("\x03\r\n\rc\nd") << 7
        << QByteArray("ab\rc\nde    \x03\r\n\rc\nd    7 ") << QByteArray("ab\rc\nde")
        << QByteArray("\x03\r\n\rc\nd");
    QTest::newRow("longer texts are cut")
        << QByteArray("ABCDEFGHIJKLM") << QByteArray("abcdefghijklm") << 11
        << QByteArray("ABCDEFGHIJKabcdefghijk11") << QByteArray("ABCDEFGHIJK")
        << QByteArray("abcdefghijk");
}

void TestSavedNames::recordLayout()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, code);
    QFETCH(int, count);
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, displayBack);
    QFETCH(QByteArray, codeBack);

    SavedNames names;
    const SavedNames::Change change = names.add(path(), display, code, count);
    QVERIFY2(!change.failure, qPrintable(failureText(change.failure)));
    QVERIFY(!change.full);
    QCOMPARE(readAll(path()), record);

    // What a restart lists and what choosing the entry gives back.
    SavedNames reloaded;
    QVERIFY(reloaded.load(path()).ok());
    QCOMPARE(reloaded.count(), 1);
    QCOMPARE(SavedNames::displayField(reloaded.record(0)), record.left(11));
    const SavedNames::Name name = SavedNames::nameOf(reloaded.record(0));
    QCOMPARE(name.display, displayBack);
    QCOMPARE(name.code, codeBack);
    QCOMPARE(name.count, int(displayBack.size()));
}

void TestSavedNames::countField_data()
{
    QTest::addColumn<QByteArray>("countField");
    QTest::addColumn<int>("count"); // what the name chosen from the record counts

    QTest::newRow("digit and space") << QByteArray("5 ") << 5;
    QTest::newRow("two digits") << QByteArray("11") << 11;
    // No name is longer than its field, whatever a file from elsewhere says.
    QTest::newRow("12") << QByteArray("12") << 11;
    QTest::newRow("99") << QByteArray("99") << 11;
    // A field that holds no number counts the display field without its trailing spaces.
    QTest::newRow("letters") << QByteArray("ab") << 3;
    QTest::newRow("spaces") << QByteArray("  ") << 3;
    QTest::newRow("sign") << QByteArray("-1") << 3;
    QTest::newRow("zero bytes") << QByteArray(2, '\0') << 3;
}

void TestSavedNames::countField()
{
    QFETCH(QByteArray, countField);
    QFETCH(int, count);

    // A display field of "A b" and padding: the inner space counts, the trailing ones do not.
    const QByteArray display = "A b        ";
    const QByteArray code = QByteArrayLiteral("\x02"
                                              "A b\x03"
                                              "defghi");
    const QByteArray record = display + code + countField;
    QCOMPARE(record.size(), SavedNames::kRecordLength);
    const SavedNames::Name name = SavedNames::nameOf(record);
    QCOMPARE(name.count, count);
    QCOMPARE(name.display, display.left(count));
    QCOMPARE(name.code, code.left(count));
}

void TestSavedNames::loadTakesCompleteRecords_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("count");

    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("23 bytes") << 23 << 0;
    QTest::newRow("48 bytes") << 48 << 2;
    QTest::newRow("50 bytes") << 50 << 2;
}

void TestSavedNames::loadTakesCompleteRecords()
{
    QFETCH(int, size);
    QFETCH(int, count);

    const QByteArray bytes = (sampleRecords(1, 3)).left(size);
    SavedNames names;
    QVERIFY(writeAll(path(), bytes));
    QVERIFY(names.load(path()).ok());
    QCOMPARE(names.count(), count);
    QCOMPARE(names.unlisted(), 0);
    for (int i = 0; i < count; ++i)
        QCOMPARE(names.record(i), sampleRecord(i + 1));
}

void TestSavedNames::loadFailureKeepsTheTable()
{
    SavedNames names;
    loadFile(names, sampleRecords(1, 2));
    const FileError error = names.load(m_dir->filePath(QStringLiteral("missing.dat")));
    QCOMPARE(error.number, FileError::FileNotFound);
    QCOMPARE(names.listed(), listedRecords(sampleRecords(1, 2)));
}

void TestSavedNames::moreThan999RecordsListTheFirst999_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QByteArray>("trailing");
    QTest::addColumn<int>("unlisted");
    QTest::newRow("999") << 999 << QByteArray() << 0;
    QTest::newRow("1000") << 1000 << QByteArray() << 1;
    QTest::newRow("1002 and a part") << 1002 << QByteArray("xyz") << 3;
    QTest::newRow("100 000") << 100000 << QByteArray() << 99001;
}

void TestSavedNames::moreThan999RecordsListTheFirst999()
{
    QFETCH(int, records);
    QFETCH(QByteArray, trailing);
    QFETCH(int, unlisted);

    SavedNames names;
    QVERIFY(writeAll(path(), sampleRecords(1, records) + trailing));
    QVERIFY(names.load(path()).ok());
    QCOMPARE(names.count(), 999);
    QCOMPARE(names.unlisted(), unlisted);
    QCOMPARE(names.record(0), sampleRecord(1));
    QCOMPARE(names.record(998), sampleRecord(999));
    QCOMPARE(names.count(), SavedNames::kCapacity);
}

void TestSavedNames::fullTableRefusesUntilARemove()
{
    SavedNames names;
    loadFile(names, sampleRecords(1, 998));

    SavedNames::Change change = names.add(path(), "Last", "Last", 4);
    QVERIFY(!change.failure);
    QVERIFY(!change.full);
    QCOMPARE(names.count(), 999);
    const QByteArray with999 = sampleRecords(1, 998) + SavedNames::makeRecord("Last", "Last", 4);
    QCOMPARE(readAll(path()), with999);

    change = names.add(path(), "More", "More", 4);
    QVERIFY(!change.failure);
    QVERIFY(change.full);
    QCOMPARE(names.count(), 999);
    QCOMPARE(readAll(path()), with999);

    QVERIFY(!names.remove(path(), 0).failure);
    change = names.add(path(), "More", "More", 4);
    QVERIFY(!change.failure);
    QVERIFY(!change.full);
    QCOMPARE(names.count(), 999);
    QCOMPARE(readAll(path()), with999.mid(24) + SavedNames::makeRecord("More", "More", 4));
}

void TestSavedNames::addWritesOverOnlyAnIncompleteRecord()
{
    SavedNames names;
    loadFile(names, sampleRecords(1, 2) + "xy");
    QVERIFY(!names.add(path(), "New", "New", 3).failure);
    QCOMPARE(readAll(path()), sampleRecords(1, 2) + SavedNames::makeRecord("New", "New", 3));
    QCOMPARE(names.listed(), listedRecords(readAll(path())));
}

void TestSavedNames::commandsWorkOnTheFileAsItIsNow_data()
{
    QTest::addColumn<QByteArray>("listed");   // the file when the list was filled
    QTest::addColumn<QByteArray>("onDisk");   // the file when the command runs; null: deleted
    QTest::addColumn<QString>("command");     // "add" or "remove <index>"
    QTest::addColumn<QByteArray>("expected"); // the file afterwards
    QTest::addColumn<bool>("gone");

    const QByteArray added = SavedNames::makeRecord("New", "New", 3);
    QTest::newRow("add after another copy added") << sampleRecords(1, 2) << sampleRecords(1, 3)
                                                  << "add" << sampleRecords(1, 3) + added << false;
    QTest::newRow("add after another copy removed")
        << sampleRecords(1, 3) << sampleRecord(3) << "add" << sampleRecord(3) + added << false;
    QTest::newRow("add after the file was deleted")
        << sampleRecords(1, 3) << QByteArray() << "add" << added << false;
    QTest::newRow("remove after another copy added at the end")
        << sampleRecords(1, 3) << sampleRecords(1, 5) << "remove 1"
        << sampleRecord(1) + sampleRecords(3, 5) << false;
    // The case that lost a name: the shown first entry is no longer first, so nothing goes.
    QTest::newRow("remove after a name was put in front")
        << sampleRecords(1, 3) << sampleRecord(9) + sampleRecords(1, 3) << "remove 0"
        << sampleRecord(9) + sampleRecords(1, 3) << true;
    QTest::newRow("remove of a name another copy removed")
        << sampleRecords(1, 3) << sampleRecord(1) + sampleRecord(3) << "remove 1"
        << sampleRecord(1) + sampleRecord(3) << true;
    QTest::newRow("remove from a file that was deleted")
        << sampleRecords(1, 3) << QByteArray() << "remove 0" << QByteArray() << true;
}

void TestSavedNames::commandsWorkOnTheFileAsItIsNow()
{
    QFETCH(QByteArray, listed);
    QFETCH(QByteArray, onDisk);
    QFETCH(QString, command);
    QFETCH(QByteArray, expected);
    QFETCH(bool, gone);

    SavedNames names;
    loadFile(names, listed);
    if (onDisk.isEmpty())
        QVERIFY(QFile::remove(path()));
    else
        QVERIFY(writeAll(path(), onDisk));

    const SavedNames::Change change =
        command == QLatin1String("add")
            ? names.add(path(), "New", "New", 3)
            : names.remove(path(), command.section(QLatin1Char(' '), 1).toInt());
    QVERIFY2(!change.failure, qPrintable(failureText(change.failure)));
    QCOMPARE(change.gone, gone);
    // A remove that finds nothing to remove writes nothing, not even an empty file.
    const bool written = !onDisk.isEmpty() || !gone;
    QCOMPARE(QFileInfo::exists(path()), written);
    if (written)
        QCOMPARE(readAll(path()), expected);
    // Whatever happened, the list is the file as it is now.
    QCOMPARE(names.listed(), listedRecords(expected));
}

void TestSavedNames::twoListsOnOneFile()
{
    // Two copies of the program on one game folder, taking turns.
    SavedNames first;
    SavedNames second;
    loadFile(first, sampleRecords(1, 2));
    QVERIFY(second.load(path()).ok());

    const QByteArray a = SavedNames::makeRecord("A", "A", 1);
    const QByteArray b = SavedNames::makeRecord("B", "B", 1);
    QVERIFY(!first.add(path(), "A", "A", 1).failure);
    QVERIFY(!second.add(path(), "B", "B", 1).failure);
    QCOMPARE(readAll(path()), sampleRecords(1, 2) + a + b);
    QCOMPARE(second.listed(), listedRecords(readAll(path())));

    // The first copy still lists three names; its third is still the third in the file.
    QCOMPARE(first.count(), 3);
    QVERIFY(!first.remove(path(), 2).failure);
    QCOMPARE(readAll(path()), sampleRecords(1, 2) + b);
    QCOMPARE(first.listed(), listedRecords(readAll(path())));

    // The second copy lists A at 2, which the first has removed: B is there now and stays.
    const SavedNames::Change stale = second.remove(path(), 2);
    QVERIFY(!stale.failure);
    QVERIFY(stale.gone);
    QCOMPARE(readAll(path()), sampleRecords(1, 2) + b);
    QCOMPARE(second.listed(), listedRecords(readAll(path())));

    QVERIFY(!second.remove(path(), 0).failure);
    QVERIFY(!first.add(path(), "A", "A", 1).failure);
    QCOMPARE(readAll(path()), sampleRecord(2) + b + a);
    QCOMPARE(first.listed(), listedRecords(readAll(path())));
}

// Two copies of the program, one started from a desktop session (with its runtime folder) and one
// from su or ssh (without), add names to one file as fast as they can: every name each reported
// as added is in the file, once, in the order that copy added them.
void TestSavedNames::twoCopiesInTwoEnvironmentsLoseNothing()
{
    constexpr int kEach = 150;
    QVERIFY(writeAll(path(), QByteArray()));
    const QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QList<std::shared_ptr<QProcess>> copies;
    for (const char *letter : {"a", "b"}) {
        auto copy = std::make_shared<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (copies.isEmpty())
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        else
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        copy->setProcessEnvironment(environment);
        copy->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--add-names"), path(), QString::fromLatin1(letter),
                     QString::number(kEach)});
        copies.append(copy);
    }
    for (const auto &copy : copies) {
        QVERIFY(copy->waitForFinished(100000));
        QCOMPARE(copy->exitCode(), 0);
        QCOMPARE(copy->readAllStandardError(), QByteArray());
        QCOMPARE(copy->readAllStandardOutput(), QByteArray::number(kEach));
    }

    SavedNames names;
    QVERIFY(names.load(path()).ok());
    QCOMPARE(names.count(), 2 * kEach);
    QMap<char, int> next;
    for (int i = 0; i < names.count(); ++i) {
        const QByteArray name = SavedNames::nameOf(names.record(i)).display;
        const char copy = name.at(0);
        QCOMPARE(name, addedName(copy, next[copy]++));
    }
    QCOMPARE(next.value('a'), kEach);
    QCOMPARE(next.value('b'), kEach);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("war2name.dat")});
}

void TestSavedNames::remove_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("remaining");

    QTest::newRow("middle of three") << 3 << 1 << sampleRecord(1) + sampleRecord(3);
    QTest::newRow("first of three") << 3 << 0 << sampleRecords(2, 3);
    QTest::newRow("last of three") << 3 << 2 << sampleRecords(1, 2);
    QTest::newRow("the only one") << 1 << 0 << QByteArray();
    QTest::newRow("index past the end") << 2 << 2 << sampleRecords(1, 2);
}

void TestSavedNames::remove()
{
    QFETCH(int, records);
    QFETCH(int, index);
    QFETCH(QByteArray, remaining);

    SavedNames names;
    // An incomplete record at the end is no name and does not survive a rewrite.
    loadFile(names, sampleRecords(1, records) + "xy");
    QVERIFY(!names.remove(path(), index).failure);
    QCOMPARE(names.listed(), listedRecords(remaining));
    if (index < records)
        QCOMPARE(readAll(path()), remaining);
    QVERIFY(QFileInfo::exists(path()));
}

void TestSavedNames::removeKeepsUnlistedRecords()
{
    SavedNames names;
    loadFile(names, sampleRecords(1, 1002) + "xy");
    QVERIFY(!names.remove(path(), 4).failure);
    QCOMPARE(readAll(path()), sampleRecords(1, 4) + sampleRecords(6, 1002));
    // The list shows what the file holds: the first 999 of its 1001 names.
    QCOMPARE(names.count(), 999);
    QCOMPARE(names.record(998), sampleRecord(1000));

    // Still more than the list holds: no name is added, and none written over.
    const SavedNames::Change change = names.add(path(), "new", "new", 3);
    QVERIFY(!change.failure);
    QVERIFY(change.full);
    QCOMPARE(readAll(path()), sampleRecords(1, 4) + sampleRecords(6, 1002));
}

void TestSavedNames::failedWriteLeavesTableAndFileAgreeing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("action");

    const int read = int(FileFailure::Action::Read);
    const int write = int(FileFailure::Action::Write);
    for (const char *operation : {"add", "remove"}) {
        for (const char *failure : {"folder at the file's place", "game folder gone"})
            QTest::addRow("%s, %s", operation, failure)
                << QString::fromLatin1(operation) << QString::fromLatin1(failure) << read;
        QTest::addRow("%s, file too large", operation)
            << QString::fromLatin1(operation) << "file too large" << write;
    }
}

void TestSavedNames::failedWriteLeavesTableAndFileAgreeing()
{
    QFETCH(QString, operation);
    QFETCH(QString, failure);
    QFETCH(int, action);

    const QString folder = m_dir->filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/war2name.dat");
    const QByteArray before = sampleRecords(1, 20);
    QVERIFY(writeAll(file, before));
    SavedNames names;
    QVERIFY(names.load(file).ok());

    auto run = [&] {
        return operation == QLatin1String("add") ? names.add(file, "New", "New", 3)
                                                 : names.remove(file, 1);
    };
    SavedNames::Change change;
    if (failure == QLatin1String("folder at the file's place")) {
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
        change = run();
    } else if (failure == QLatin1String("game folder gone")) {
        QVERIFY(QDir(folder).removeRecursively());
        change = run();
    } else {
#ifdef Q_OS_UNIX
        // Room for the lock's few bytes, not for the names file.
        const FileSizeLimit limit(300);
        change = run();
#else
        QSKIP("needs a file size limit");
#endif
    }

    QVERIFY(change.failure);
    QCOMPARE(int(change.failure->action), action);
    const FileError &error = change.failure->error;
    QCOMPARE(QFileInfo(error.path).fileName(), QStringLiteral("war2name.dat"));
    QVERIFY(!error.reason.isEmpty());
    QCOMPARE(names.listed(), listedRecords(before));
    if (failure == QLatin1String("file too large")) {
        QCOMPARE(readAll(file), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("war2name.dat")});
    }
}

void TestSavedNames::clear_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("cleared");

    QTest::newRow("file there") << "file" << true;
    QTest::newRow("file missing") << "missing" << true;
    QTest::newRow("game folder missing") << "no folder" << true;
    QTest::newRow("folder at the file's place") << "folder" << false;
    QTest::newRow("symbolic link") << "link" << true;
    QTest::newRow("dangling link") << "dangling" << false;
    QTest::newRow("named pipe") << "fifo" << false;
    QTest::newRow("read-only file") << "read-only" << false;
}

void TestSavedNames::clear()
{
    QFETCH(QString, state);
    QFETCH(bool, cleared);

    SavedNames names;
    loadFile(names, sampleRecords(1, 2));
    QString file = path();
    QString target; // where a link leads
    if (state == QLatin1String("missing")) {
        QVERIFY(QFile::remove(file));
    } else if (state == QLatin1String("no folder")) {
        file = m_dir->filePath(QStringLiteral("gone/war2name.dat"));
    } else if (state == QLatin1String("folder")) {
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
    } else if (state == QLatin1String("link") || state == QLatin1String("dangling") ||
               state == QLatin1String("fifo")) {
#ifdef Q_OS_UNIX
        if (state == QLatin1String("link")) {
            target = m_dir->filePath(QStringLiteral("names.real"));
            QVERIFY(QFile::rename(file, target));
            QVERIFY(QFile::link(target, file));
        } else if (state == QLatin1String("dangling")) {
            target = m_dir->filePath(QStringLiteral("nowhere.dat"));
            QVERIFY(QFile::remove(file));
            QVERIFY(QFile::link(target, file));
        } else {
            QVERIFY(QFile::remove(file));
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        }
#else
        QSKIP("Windows users make no symbolic links (QFile::link makes a shortcut), and a "
              "named pipe is never an entry of a folder");
#endif
    } else if (state == QLatin1String("read-only")) {
#ifdef Q_OS_UNIX
        if (::geteuid() == 0)
            QSKIP("root may write a read-only file");
#endif
        // On Windows the file's read-only attribute.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
    }

    const SavedNames::Change change = names.clear(file);
    const FileError error = change.failure ? change.failure->error : FileError{};
    QCOMPARE(error.ok(), cleared);
    QCOMPARE(names.count(), cleared ? 0 : 2);
    if (!cleared) {
        QCOMPARE(QFileInfo(error.path).fileName(), QStringLiteral("war2name.dat"));
        QVERIFY(!error.reason.isEmpty());
    }
    // The file is emptied in place, never deleted, made anew or replaced by a plain file.
    if (state == QLatin1String("file")) {
        QCOMPARE(readAll(file), QByteArray());
    } else if (state == QLatin1String("missing") || state == QLatin1String("no folder")) {
        QVERIFY(!QFileInfo::exists(file));
    } else if (state == QLatin1String("folder")) {
        QVERIFY(QFileInfo(file + QStringLiteral("/inside")).isDir());
    } else if (state == QLatin1String("link")) {
        QCOMPARE(QFileInfo(file).symLinkTarget(), target);
        QCOMPARE(readAll(target), QByteArray());
    } else if (state == QLatin1String("dangling")) {
        QVERIFY(QFileInfo(file).isSymLink());
        QVERIFY(!QFileInfo::exists(target));
    } else if (state == QLatin1String("fifo")) {
#ifdef Q_OS_UNIX
        struct stat st = {};
        QCOMPARE(::lstat(QFile::encodeName(file).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
#endif
    } else if (state == QLatin1String("read-only")) {
        QCOMPARE(readAll(file), sampleRecords(1, 2));
        QCOMPARE(error.number, FileError::PermissionDenied);
    }
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--add-names"))
        return addAsChild(args.mid(2));
    TestSavedNames test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_savednames.moc"

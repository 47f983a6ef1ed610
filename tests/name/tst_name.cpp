#include "lists/gamenames.h"
#include "name/codepage.h"
#include "name/codetables.h"
#include "name/nameedit.h"
#include "name/namestate.h"
#include "name/spokenname.h"
#include "tests/support/insertionbuttons.h"
#include "tests/support/testhelpers.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// A name state whose display and code texts agree position by position, as the buttons make it.
void compose(NameState &name, const QByteArray &display)
{
    for (char c : display) {
        const NameState::Cut cut = name.append(codeForDisplay(static_cast<unsigned char>(c)),
                                               static_cast<unsigned char>(c));
        QVERIFY(!cut);
    }
}

} // namespace

class TestName : public QObject
{
    Q_OBJECT
private slots:
    void changeRuleCountsAndCuts_data();
    void changeRuleCountsAndCuts();
    void emptyNameEmptiesDriftedCode();
    void edits_data();
    void edits();
    void editBetweenTexts_data();
    void editBetweenTexts();
    void whatFitsTheName_data();
    void whatFitsTheName();
    void buttonsAppendAtTheEnd();
    void buttonOnFullNameChangesNothing();
    void wholeNameSetsCountAndCodeLast();
    void codePageRoundTripsEveryByte();
    void codePageRefusesOtherCharacters();
    void gameNamesHaveTheirBytes_data();
    void gameNamesHaveTheirBytes();
    void gameNamesCodeFollowsDisplay();
    void spokenName_data();
    void spokenName();
};

void TestName::changeRuleCountsAndCuts_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("messages"); // times the name is cut as too long

    QTest::newRow("empty") << QByteArray() << QByteArray() << 0 << 0;
    QTest::newRow("three") << QByteArray("abc") << QByteArray("abc") << 3 << 0;
    QTest::newRow("eleven") << QByteArray("abcdefghijk") << QByteArray("abcdefghijk") << 11 << 0;
    QTest::newRow("twelve") << QByteArray("abcdefghijkl") << QByteArray("abcdefghijk") << 11 << 1;
    QTest::newRow("long paste") << QByteArray(40, 'x') << QByteArray(11, 'x') << 11 << 1;
    // Five colour codes and six letters are exactly at the limit.
    QTest::newRow("codes count") << cp(u"¼®»½¾abcdef") << cp(u"¼®»½¾abcdef") << 11 << 0;
}

void TestName::changeRuleCountsAndCuts()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, shown);
    QFETCH(int, count);
    QFETCH(int, messages);

    NameState name;
    name.setCode(QByteArray(20, 'c'));
    const NameState::Cut cut = name.setDisplay(display);

    QCOMPARE(name.display(), shown);
    QCOMPARE(name.count(), count);
    QCOMPARE(cut.has_value(), messages == 1);
    if (messages) {
        // The name as the box shows it while the user is told: every character still there.
        QCOMPARE(cut->display, display);
        QCOMPARE(cut->code, QByteArray(20, 'c'));
        QCOMPARE(cut->count, int(display.size()));
        QCOMPARE(name.code(), QByteArray(11, 'c'));
    }
}

void TestName::emptyNameEmptiesDriftedCode()
{
    NameState name;
    QVERIFY(!name.setWhole("abc", 3, "xyzxyz"));
    QVERIFY(!name.edit(0, 3, QByteArray()));
    QCOMPARE(name.display(), QByteArray());
    QCOMPARE(name.code(), QByteArray());
    QCOMPARE(name.count(), 0);
}

// Every edit of the name box is made to the code text at the same place, so the bytes saved are
// the name shown: the codes of the characters removed go with them, typed or pasted characters
// enter as their own bytes.
void TestName::edits_data()
{
    QTest::addColumn<QByteArray>("before"); // display text, composed with the buttons
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QByteArray>("inserted");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("messages");

    // ® is red (3), » white (4), å a glyph (0x86).
    QTest::newRow("type at end") << cp(u"®A") << 2 << 0 << QByteArray("b") << cp(u"®Ab")
                                 << bytes({3, 'A', 'b'}) << 0;
    QTest::newRow("type in middle") << cp(u"®A»B") << 2 << 0 << QByteArray("x") << cp(u"®Ax»B")
                                    << bytes({3, 'A', 'x', 4, 'B'}) << 0;
    QTest::newRow("type at start")
        << cp(u"Aå") << 0 << 0 << QByteArray("z") << cp(u"zAå") << bytes({'z', 'A', 0x86}) << 0;
    QTest::newRow("backspace at end")
        << cp(u"ab®") << 2 << 1 << QByteArray() << QByteArray("ab") << bytes({'a', 'b'}) << 0;
    QTest::newRow("backspace in middle")
        << cp(u"a®b") << 1 << 1 << QByteArray() << QByteArray("ab") << bytes({'a', 'b'}) << 0;
    QTest::newRow("delete first") << cp(u"»ab") << 0 << 1 << QByteArray() << QByteArray("ab")
                                  << bytes({'a', 'b'}) << 0;
    QTest::newRow("backspace on empty")
        << QByteArray() << 0 << 0 << QByteArray() << QByteArray() << QByteArray() << 0;
    QTest::newRow("selection replaced") << cp(u"a®åb") << 1 << 2 << QByteArray("XY")
                                        << QByteArray("aXYb") << bytes({'a', 'X', 'Y', 'b'}) << 0;
    QTest::newRow("paste a shown colour character")
        << QByteArray("ab") << 1 << 0 << cp(u"®") << cp(u"a®b") << bytes({'a', 0xAE, 'b'}) << 0;
    QTest::newRow("select all, delete")
        << cp(u"®abc") << 0 << 4 << QByteArray() << QByteArray() << QByteArray() << 0;
    QTest::newRow("middle insert past the limit")
        << cp(u"®bcdefghijk") << 1 << 0 << QByteArray("X") << cp(u"®Xbcdefghij")
        << bytes({3, 'X', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}) << 1;
    QTest::newRow("long paste in middle")
        << cp(u"®a") << 1 << 0 << QByteArray(30, 'z') << cp(u"®") + QByteArray(10, 'z')
        << bytes({3}) + QByteArray(10, 'z') << 1;
}

void TestName::edits()
{
    QFETCH(QByteArray, before);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QByteArray, inserted);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, code);
    QFETCH(int, messages);

    NameState name;
    compose(name, before);
    const NameState::Cut cut = name.edit(position, removed, inserted);

    QCOMPARE(name.display(), display);
    QCOMPARE(name.code(), code);
    QCOMPARE(name.count(), int(display.size()));
    QCOMPARE(cut.has_value(), messages == 1);
}

// What the name box did, told from its text before and after and the caret after: the caret
// says which of two equal characters went, and where a repeated character came in.
void TestName::editBetweenTexts_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");

    QTest::newRow("nothing") << ""
                             << "" << 0 << 0 << 0 << "";
    QTest::newRow("type at end") << "ab"
                                 << "abc" << 3 << 2 << 0 << "c";
    QTest::newRow("type in middle") << "abd"
                                    << "abcd" << 3 << 2 << 0 << "c";
    QTest::newRow("type before a twin") << "aa"
                                        << "aaa" << 1 << 0 << 0 << "a";
    QTest::newRow("type between twins") << "aa"
                                        << "aaa" << 2 << 1 << 0 << "a";
    QTest::newRow("type after twins") << "aa"
                                      << "aaa" << 3 << 2 << 0 << "a";
    QTest::newRow("backspace the first twin") << "aa"
                                              << "a" << 0 << 0 << 1 << "";
    QTest::newRow("backspace the second twin") << "aa"
                                               << "a" << 1 << 1 << 1 << "";
    QTest::newRow("delete in middle") << "abc"
                                      << "ac" << 1 << 1 << 1 << "";
    QTest::newRow("everything deleted") << "abc"
                                        << "" << 0 << 0 << 3 << "";
    QTest::newRow("selection replaced") << "abcd"
                                        << "aXd" << 2 << 1 << 2 << "X";
    QTest::newRow("paste at start") << "ab"
                                    << "xyab" << 2 << 0 << 0 << "xy";
    QTest::newRow("paste over all") << "ab"
                                    << "xyz" << 3 << 0 << 2 << "xyz";
    // A caret that does not stand after the change: the texts alone tell it.
    QTest::newRow("caret elsewhere") << "abc"
                                     << "abXc" << 0 << 2 << 0 << "X";
    QTest::newRow("caret past the end") << "ab"
                                        << "abc" << 99 << 2 << 0 << "c";
    QTest::newRow("caret before the start") << "ab"
                                            << "abc" << -5 << 2 << 0 << "c";
}

void TestName::editBetweenTexts()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, caret);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);

    const NameEdit edit = nameEditBetween(before, after, caret);
    QCOMPARE(edit.position, position);
    QCOMPARE(edit.removed, removed);
    QCOMPARE(edit.inserted, inserted);
    // Made to the text before, the edit gives the text after.
    QCOMPARE(QString(before).replace(edit.position, edit.removed, edit.inserted), after);
}

void TestName::whatFitsTheName_data()
{
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("fits");

    QTest::newRow("nothing") << QString() << true;
    QTest::newRow("letters") << QStringLiteral("Ab c") << true;
    QTest::newRow("code page 1252 signs") << QStringLiteral("\u00FC\u20AC\u0192\u00AE") << true;
    QTest::newRow("outside the code page") << QStringLiteral("a\u0416") << false;
    QTest::newRow("tab") << QStringLiteral("a\tb") << false;
    QTest::newRow("line break") << QStringLiteral("a\r\nb") << false;
    // The code page's unassigned bytes come back as C1 controls, and stay out.
    QTest::newRow("C1 control") << QStringLiteral("\u0081") << false;
}

void TestName::whatFitsTheName()
{
    QFETCH(QString, inserted);
    QFETCH(bool, fits);
    QCOMPARE(fitsTheName(inserted), fits);
}

void TestName::buttonsAppendAtTheEnd()
{
    NameState name;
    QVERIFY(!name.append(kYellowCode, 0xBC));
    QCOMPARE(name.display(), cp(u"¼"));
    QCOMPARE(name.code(), bytes({2}));
    QCOMPARE(name.count(), 1);

    // The road of typing A and b, clicking Red and typing c.
    QVERIFY(!name.setWhole(QByteArray(), 0, QByteArray()));
    QVERIFY(!name.edit(0, 0, "A"));
    QVERIFY(!name.edit(1, 0, "b"));
    QVERIFY(!name.append(3, 0xAE));
    QVERIFY(!name.edit(3, 0, "c"));
    QCOMPARE(name.display(), cp(u"Ab®c"));
    QCOMPARE(name.code(), bytes({65, 98, 3, 99}));
    QCOMPARE(name.count(), 4);
}

void TestName::buttonOnFullNameChangesNothing()
{
    NameState name;
    compose(name, cp(u"®abcdefghij"));
    const QByteArray code = name.code();
    const NameState::Cut cut = name.append(0x80, 0xC7);
    QCOMPARE(name.display(), cp(u"®abcdefghij"));
    QCOMPARE(name.code(), code);
    QCOMPARE(name.count(), 11);
    QVERIFY(cut);
    QCOMPARE(cut->display, cp(u"®abcdefghijÇ"));
    QCOMPARE(cut->code, code + char(0x80));
    QCOMPARE(cut->count, 12);
}

void TestName::wholeNameSetsCountAndCodeLast()
{
    NameState name;
    compose(name, "abcdefghijk");
    QVERIFY(!name.setWhole(cp(u"»P"), 2, bytes({4, 'P'})));
    QCOMPARE(name.display(), cp(u"»P"));
    QCOMPARE(name.count(), 2);
    QCOMPARE(name.code(), bytes({4, 'P'}));
}

void TestName::codePageRoundTripsEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeCp1252(all);
    QCOMPARE(text.size(), 256);
    QVERIFY(isCp1252(text));
    QCOMPARE(encodeCp1252(text), all);
    QCOMPARE(cp1252ToChar(0x83), QChar(0x0192)); // ƒ
    QCOMPARE(cp1252ToChar(0x80), QChar(0x20AC)); // €
    QCOMPARE(cp1252ToChar(0xDF), QChar(0x00DF)); // ß
}

void TestName::codePageRefusesOtherCharacters()
{
    QVERIFY(!charToCp1252(QChar(0x0100)).has_value());
    QVERIFY(!charToCp1252(QChar(0x20AD)).has_value());
    QVERIFY(!isCp1252(QStringLiteral("ab\u0416")));
    QCOMPARE(charToCp1252(QChar(0x0178)), std::optional<unsigned char>(0x9F));
}

void TestName::gameNamesHaveTheirBytes_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("code");

    QTest::newRow("1") << 1
                       << bytes({0xAE, 0x38, 0x50, 0xA3, 0xC4, 0xA5, 0xC9, 0x72, 0x83, 0x83, 0xC5})
                       << 11
                       << bytes({0x03, 0x38, 0x50, 0x9C, 0x8E, 0x9D, 0x90, 0x72, 0x9F, 0x9F, 0x8F});
    QTest::newRow("2") << 2 << bytes({0xAE, 0x83, 0xBD, 0x52, 0xEE, 0xC9, 0xF1, 0x44, 0xAE, 0x24})
                       << 10 << bytes({0x03, 0x9F, 0x05, 0x52, 0x8C, 0x90, 0xA4, 0x44, 0x03, 0x24});
    // Shows the lower-case w its code text and the game have.
    QTest::newRow("3") << 3
                       << bytes({0xAE, 0x47, 0xBB, 0xF6, 0xBD, 0x57, 0xBC, 0xA3, 0xF2, 0x77, 0x21})
                       << 11
                       << bytes({0x03, 0x47, 0x04, 0x94, 0x05, 0x57, 0x02, 0x9C, 0x95, 0x77, 0x21});
    QTest::newRow("4") << 4
                       << bytes({0xBD, 0x4A, 0xEC, 0x4D, 0xBB, 0xA3, 0xBD, 0xC4, 0xD1, 0xAE, 0x44})
                       << 11
                       << bytes({0x05, 0x4A, 0x8D, 0x4D, 0x04, 0x9C, 0x05, 0x8E, 0xA5, 0x03, 0x44});
    QTest::newRow("5") << 5 << bytes({0xBB, 0x50, 0xF6, 0x24, 0xAE, 0x21}) << 6
                       << bytes({0x04, 0x50, 0x94, 0x24, 0x03, 0x21});
    QTest::newRow("6") << 6
                       << bytes({0xBC, 0x47, 0xBB, 0xF4, 0xAE, 0x77, 0xBB, 0x68, 0x69, 0x67, 0x68})
                       << 11
                       << bytes({0x02, 0x47, 0x04, 0x93, 0x03, 0x77, 0x04, 0x68, 0x69, 0x67, 0x68});
    QTest::newRow("7") << 7 << bytes({0xAE, 0x31, 0x20, 0xBB, 0xD6, 0xBE, 0xD1, 0x20, 0xAE, 0x31})
                       << 10 << bytes({0x03, 0x31, 0x20, 0x04, 0x99, 0x06, 0xA5, 0x20, 0x03, 0x31});
    QTest::newRow("8") << 8 << bytes({0xAE, 0x83, 0xEF, 0x52, 0xE7, 0xC9, 0xBB, 0xD6, 0x24, 0xD1})
                       << 10 << bytes({0x03, 0x9F, 0x8B, 0x52, 0x87, 0x90, 0x04, 0x99, 0x24, 0xA5});
    QTest::newRow("9") << 9 << bytes({0xBE, 0x5C, 0x2F, 0xBB, 0x24, 0xAE, 0xC7, 0xF6, 0x4D, 0x70})
                       << 10 << bytes({0x06, 0x5C, 0x2F, 0x04, 0x24, 0x03, 0x80, 0x94, 0x4D, 0x70});
}

void TestName::gameNamesHaveTheirBytes()
{
    QFETCH(int, n);
    QFETCH(QByteArray, display);
    QFETCH(int, count);
    QFETCH(QByteArray, code);

    const GameName &entry = gameNames().at(n - 1);
    QCOMPARE(entry.display, display);
    QCOMPARE(entry.count, count);
    QCOMPARE(entry.code, code);

    // Taken as a whole name, it is the current name exactly.
    NameState name;
    compose(name, "abcdefghijk");
    QVERIFY(!name.setWhole(entry.display, entry.count, entry.code));
    QCOMPARE(name.display(), display);
    QCOMPARE(name.count(), count);
    QCOMPARE(name.code(), code);
}

// Each code byte is the game code of the display character at its place: the name shown is the
// name saved, in all nine.
void TestName::gameNamesCodeFollowsDisplay()
{
    for (const GameName &entry : gameNames()) {
        QByteArray derived;
        for (char c : entry.display)
            derived.append(char(codeForDisplay(static_cast<unsigned char>(c))));
        QCOMPARE(derived, entry.code);
    }
}

void TestName::spokenName_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("spoken");

    const QStringList gameNamesSpoken{
        u"red 8P\u00A3\u00C4\u00A5\u00C9r\u0192\u0192\u00C5"_s,
        u"red \u0192, gray R\u00EE\u00C9\u00F1D, red $"_s,
        // The tenth letter is read as the table has it.
        u"red G, white \u00F6, gray W, yellow \u00A3\u00F2"_s +
            QChar::fromLatin1(gameNames()[2].code.at(9)) + u"!"_s,
        u"gray J\u00ECM, white \u00A3, gray \u00C4\u00D1, red D"_s,
        u"white P\u00F6$, red !"_s,
        u"yellow G, white \u00F4, red w, white high"_s,
        u"red 1 , white \u00D6, black \u00D1 , red 1"_s,
        u"red \u0192\u00EFR\u00E7\u00C9, white \u00D6$\u00D1"_s,
        u"black \\/, white $, red \u00C7\u00F6Mp"_s,
    };
    for (int n = 0; n < kGameNames; ++n)
        QTest::addRow("game name %d", n + 1) << gameNames()[n].code << gameNamesSpoken.at(n);
    const auto composed = [](const char16_t *shown) { return composedCode(cp(shown)); };
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("yellow until the first code") << composed(u"Ab") << u"yellow Ab"_s;
    QTest::newRow("a code at the end") << composed(u"K\u00BC") << u"yellow K"_s;
    QTest::newRow("codes back to back") << composed(u"\u00BD\u00BEx") << u"black x"_s;
    QTest::newRow("clear ends it") << composed(u"a\u00A9b\u00AEc") << u"yellow a, clear"_s;
    QTest::newRow("a glyph is a character") << composed(u"\u00AE\u00E7") << u"red \u00E7"_s;
    QTest::newRow("typed look-alikes are characters")
        << bytes({3, 0xAE, 0xA9, 4, 'x'}) << u"red \u00AE\u00A9, white x"_s;
}

// A screen reader reads a coloured name as its runs, each after its colour.
void TestName::spokenName()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, spoken);
    QCOMPARE(::spokenName(code), spoken);
}

QTEST_GUILESS_MAIN(TestName)
#include "tst_name.moc"

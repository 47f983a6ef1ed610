#include "lists/gamenames.h"
#include "name/codepage.h"
#include "name/codetables.h"
#include "name/nameclipboard.h"
#include "name/nameedit.h"
#include "name/namehistory.h"
#include "name/namestate.h"
#include "name/spokenname.h"
#include "tests/support/insertionbuttons.h"
#include "tests/support/testhelpers.h"

#include <QMimeData>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// The code whose button shows this character; a plain character is its own code.
unsigned char codeShownAs(unsigned char display)
{
    for (int code = 0; code < 256; ++code) {
        if (code != display && displayForCode(static_cast<unsigned char>(code)) == display)
            return static_cast<unsigned char>(code);
    }
    return display;
}

// A name state whose display and code texts agree position by position, as the buttons make it.
void compose(NameState &name, const QByteArray &display)
{
    for (char c : display) {
        const NameState::Cut cut =
            name.append(codeShownAs(static_cast<unsigned char>(c)), static_cast<unsigned char>(c));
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
    void editsBringingCodes_data();
    void editsBringingCodes();
    void editBetweenTexts_data();
    void editBetweenTexts();
    void whatFitsTheName_data();
    void whatFitsTheName();
    void codesBehindTheBox_data();
    void codesBehindTheBox();
    void moves_data();
    void moves();
    void caretAfterUndo_data();
    void caretAfterUndo();
    void clipboardDataCarriesCodes_data();
    void clipboardDataCarriesCodes();
    void foreignDataIsPlainText_data();
    void foreignDataIsPlainText();
    void undoAndRedoRestoreBothTexts();
    void typingRunsAreOneStep_data();
    void typingRunsAreOneStep();
    void buttonsAppendAtTheEnd();
    void buttonOnFullNameChangesNothing();
    void wholeNameSetsCodeLast_data();
    void wholeNameSetsCodeLast();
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
    // Codes that have drifted from the display text, as edits in the middle leave them.
    name.restore({QByteArray(), QByteArray(20, 'c'), 0});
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
    QVERIFY(!name.setWhole("abc", "xyzxyz"));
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

// A piece copied within the program brings its codes: a colour code stays a colour code where its
// character is put, and the name stays the name shown.
void TestName::editsBringingCodes_data()
{
    QTest::addColumn<QByteArray>("before"); // display text, composed with the buttons
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QByteArray>("inserted");
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("messages");

    QTest::newRow("red code at the end") << cp(u"a®b") << 3 << 0 << cp(u"®") << bytes({3})
                                         << cp(u"a®b®") << bytes({'a', 3, 'b', 3}) << 0;
    QTest::newRow("red code at the start") << cp(u"a®b") << 0 << 0 << cp(u"®") << bytes({3})
                                           << cp(u"®a®b") << bytes({3, 'a', 3, 'b'}) << 0;
    QTest::newRow("glyph over a selection") << cp(u"abc") << 1 << 1 << cp(u"Ç") << bytes({0x80})
                                            << cp(u"aÇc") << bytes({'a', 0x80, 'c'}) << 0;
    QTest::newRow("a typed look-alike stays typed")
        << cp(u"a®") << 0 << 0 << cp(u"®") << bytes({0xAE}) << cp(u"®a®") << bytes({0xAE, 'a', 3})
        << 0;
    QTest::newRow("past the limit in the middle")
        << cp(u"abcdefghij") << 1 << 0 << cp(u"®»") << bytes({3, 4}) << cp(u"a®»bcdefghi")
        << bytes({'a', 3, 4, 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}) << 1;
}

void TestName::editsBringingCodes()
{
    QFETCH(QByteArray, before);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QByteArray, inserted);
    QFETCH(QByteArray, codes);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, code);
    QFETCH(int, messages);

    NameState name;
    compose(name, before);
    const NameState::Cut cut = name.edit(position, removed, inserted, codes);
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
    QTest::addColumn<QString>("fitting"); // what of it may enter

    QTest::newRow("nothing") << QString() << true << QString();
    QTest::newRow("letters") << u"Ab c"_s << true << u"Ab c"_s;
    QTest::newRow("code page 1252 signs")
        << u"\u00FC\u20AC\u0192\u00AE"_s << true << u"\u00FC\u20AC\u0192\u00AE"_s;
    QTest::newRow("outside the code page") << u"a\u0416"_s << false << u"a"_s;
    QTest::newRow("tab") << u"a\tb"_s << false << u"ab"_s;
    QTest::newRow("line break") << u"a\r\nb"_s << false << u"ab"_s;
    // An emoji is two UTF-16 units, neither of them in the code page.
    QTest::newRow("emoji") << u"x\U0001F600y"_s << false << u"xy"_s;
    // The code page's unassigned bytes come back as C1 controls, and stay out.
    QTest::newRow("C1 control") << u"\u0081"_s << false << QString();
}

void TestName::whatFitsTheName()
{
    QFETCH(QString, inserted);
    QFETCH(bool, fits);
    QFETCH(QString, fitting);
    QCOMPARE(fitsTheName(inserted), fits);
    QCOMPARE(::whatFitsTheName(inserted), fitting);
}

void TestName::codesBehindTheBox_data()
{
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("behind");

    // The box shows a®bÇ; its code text is a 3 b 0x80.
    const QByteArray codes = bytes({'a', 3, 'b', 0x80});
    QTest::newRow("a colour code") << codes << 1 << 1 << bytes({3});
    QTest::newRow("a glyph") << codes << 3 << 1 << bytes({0x80});
    QTest::newRow("all") << codes << 0 << 4 << codes;
    QTest::newRow("nothing") << codes << 2 << 0 << QByteArray();
    QTest::newRow("past the end of the box") << codes << 3 << 9 << bytes({0x80});
    // A name from a list whose code text fell short of its display text: the characters past it
    // stand for themselves.
    QTest::newRow("short code text") << bytes({'a', 3}) << 1 << 3 << bytes({3, 'b', 0xC7});
}

void TestName::codesBehindTheBox()
{
    QFETCH(QByteArray, codes);
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(QByteArray, behind);
    QCOMPARE(codesBehind(u"a\u00AEb\u00C7"_s, codes, position, length), behind);
}

void TestName::moves_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("display"); // empty where nothing moves
    QTest::addColumn<QByteArray>("code");

    // The box shows a®bÇc: the codes a 3 b 0x80 c.
    QTest::newRow("the code to the end")
        << 1 << 1 << 5 << u"abÇc®"_s << bytes({'a', 'b', 0x80, 'c', 3});
    QTest::newRow("the code to the start")
        << 1 << 1 << 0 << u"®abÇc"_s << bytes({3, 'a', 'b', 0x80, 'c'});
    QTest::newRow("two to the right")
        << 0 << 2 << 4 << u"bÇa®c"_s << bytes({'b', 0x80, 'a', 3, 'c'});
    QTest::newRow("the glyph to the left")
        << 3 << 1 << 1 << u"aÇ®bc"_s << bytes({'a', 0x80, 3, 'b', 'c'});
    QTest::newRow("onto itself") << 1 << 2 << 2 << QString() << QByteArray();
    QTest::newRow("to its own start") << 1 << 2 << 1 << QString() << QByteArray();
    QTest::newRow("to its own end") << 1 << 2 << 3 << QString() << QByteArray();
    QTest::newRow("nothing moved") << 2 << 0 << 5 << QString() << QByteArray();
}

// Characters dragged to another place of the box take their codes along, and so do those they
// pass: one edit of the stretch between.
void TestName::moves()
{
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(int, to);
    QFETCH(QString, display);
    QFETCH(QByteArray, code);

    const QString text = u"a\u00AEb\u00C7c"_s;
    const QByteArray codes = bytes({'a', 3, 'b', 0x80, 'c'});
    const std::optional<NameEdit> move = movedEdit(text, codes, from, length, to);
    QCOMPARE(move.has_value(), !display.isEmpty());
    if (!move)
        return;
    QVERIFY(move->codes);
    QCOMPARE(move->codes->size(), move->inserted.size());
    QCOMPARE(QString(text).replace(move->position, move->removed, move->inserted), display);

    NameState name;
    QVERIFY(!name.setWhole(encodeCp1252(text), codes));
    QVERIFY(!name.edit(move->position, move->removed, encodeCp1252(move->inserted), *move->codes));
    QCOMPARE(name.display(), encodeCp1252(display));
    QCOMPARE(name.code(), code);
}

void TestName::caretAfterUndo_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");

    QTest::newRow("a character back in the middle") << u"ab"_s << u"aXb"_s << 2;
    QTest::newRow("a character gone from the middle") << u"aXb"_s << u"ab"_s << 1;
    QTest::newRow("back at the end") << u"ab"_s << u"abc"_s << 3;
    QTest::newRow("a whole other name") << u"abc"_s << u"xyz"_s << 3;
    QTest::newRow("emptied") << u"abc"_s << QString() << 0;
}

void TestName::caretAfterUndo()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, caret);
    QCOMPARE(caretAfterChange(before, after), caret);
}

void TestName::clipboardDataCarriesCodes_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("codes");

    QTest::newRow("the red code") << cp(u"®") << bytes({3});
    QTest::newRow("the glyph Ç") << cp(u"Ç") << bytes({0x80});
    QTest::newRow("a typed look-alike") << cp(u"®") << bytes({0xAE});
    QTest::newRow("a whole name") << gameNames()[0].display << gameNames()[0].code;
    QTest::newRow("the clear code and a picture") << cp(u"©°") << bytes({12, 0xB0});
}

// What a copy puts on the clipboard gives back, pasted, the very characters and codes; another
// program gets the characters as plain text.
void TestName::clipboardDataCarriesCodes()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, codes);

    const std::unique_ptr<QMimeData> data(nameMimeData(display, codes));
    QCOMPARE(data->text(), decodeCp1252(display));
    QCOMPARE(data->data(QLatin1String(kNameCodesMimeType)), display + codes);
    QCOMPARE(namePieceOf(*data), (NamePiece{decodeCp1252(display), codes}));
}

void TestName::foreignDataIsPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("own");   // under the program's own type, if anything
    QTest::addColumn<QString>("shown");    // what the piece puts in the box
    QTest::addColumn<QByteArray>("codes"); // and the codes behind it; "-" for none (as typed)
    QTest::addColumn<bool>("refused");

    const QByteArray typed("-");
    QTest::newRow("plain text") << u"a\u00AEb"_s << QByteArray() << u"a\u00AEb"_s << typed << false;
    // Another program's bytes under our type: the box shows what the codes make.
    QTest::newRow("letters shown over colour codes")
        << u"ABC"_s << QByteArray("ABC\x02\x03\x0c") << u"\u00BC\u00AE\u00A9"_s << bytes({2, 3, 12})
        << false;
    QTest::newRow("26 letters") << QString() << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                << u"NOPQRSTUVWXYZ"_s << QByteArray("NOPQRSTUVWXYZ") << false;
    QTest::newRow("a glyph and a picture under other characters")
        << u"xy"_s << QByteArray("xy\x80\xb3") << u"\u00C7\u00B3"_s << bytes({0x80, 0xB3}) << false;
    // What no copy of a name could have made is refused whole, plain text beside it or not.
    QTest::newRow("an odd length") << u"xy"_s << QByteArray("abc") << QString() << typed << true;
    QTest::newRow("CR LF among the codes")
        << u"xy"_s << QByteArray("ab\r\n") << QString() << typed << true;
    QTest::newRow("a line feed among the codes")
        << QString() << QByteArray("ab\x03\n") << QString() << typed << true;
    QTest::newRow("a carriage return among the codes")
        << u"xy"_s << QByteArray("ab\r\x03") << QString() << typed << true;
    QTest::newRow("a control character no button gives")
        << u"xy"_s << QByteArray("ab\x01b") << QString() << typed << true;
    QTest::newRow("a NUL among the codes")
        << u"xy"_s << QByteArray("ab\0b", 4) << QString() << typed << true;
}

// Plain text is read as typed; bytes under the program's own type are outside input like any
// other: only their codes are taken, the box showing what those codes make, and what no name
// could be is refused.
void TestName::foreignDataIsPlainText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, own);
    QFETCH(QString, shown);
    QFETCH(QByteArray, codes);
    QFETCH(bool, refused);

    QMimeData data;
    if (!text.isEmpty())
        data.setText(text);
    if (!own.isEmpty())
        data.setData(QLatin1String(kNameCodesMimeType), own);
    const std::optional<QByteArray> expectedCodes =
        codes == "-" ? std::nullopt : std::optional<QByteArray>(codes);
    QCOMPARE(namePieceOf(data), (NamePiece{shown, expectedCodes, refused}));

    QMimeData none;
    none.setData(QStringLiteral("image/png"), "\x89PNG");
    QVERIFY(!namePieceOf(none));
    // A piece whose codes are not one a character is no piece of a name: plain text only.
    const std::unique_ptr<QMimeData> uneven(nameMimeData("ab", bytes({3})));
    QVERIFY(!uneven->hasFormat(QLatin1String(kNameCodesMimeType)));
}

// Each step takes back, or makes again, both texts and the count at once.
void TestName::undoAndRedoRestoreBothTexts()
{
    NameState name;
    NameHistory history(name);
    const auto record = [&](const auto &change) {
        const NameText before = name.text();
        change();
        history.record(before);
    };
    QVERIFY(!history.canUndo());
    QVERIFY(!history.undo());

    record([&] { QVERIFY(!name.edit(0, 0, "a")); });
    record([&] { QVERIFY(!name.append(3, 0xAE)); });
    record([&] { QVERIFY(!name.edit(2, 0, "b")); });
    const NameText built{cp(u"a®b"), bytes({'a', 3, 'b'}), 3};
    QCOMPARE(name.text(), built);

    // Backspace over the code, then undo: the code comes back, not the byte it shows as.
    record([&] { QVERIFY(!name.edit(1, 1, QByteArray())); });
    QCOMPARE(name.text(), (NameText{"ab", "ab", 2}));
    QVERIFY(history.undo());
    QCOMPARE(name.text(), built);
    QVERIFY(history.redo());
    QCOMPARE(name.text(), (NameText{"ab", "ab", 2}));
    QVERIFY(!history.redo());
    QVERIFY(history.undo());

    // A change that leaves the name as it was is no step.
    record([] {});
    QVERIFY(history.undo());
    QCOMPARE(name.text(), (NameText{cp(u"a®"), bytes({'a', 3}), 2}));

    // A new change after an undo drops what could have been redone.
    record([&] { QVERIFY(!name.append(4, 0xBB)); });
    QVERIFY(!history.canRedo());
    QVERIFY(history.undo());
    QVERIFY(history.undo());
    QVERIFY(history.undo());
    QCOMPARE(name.text(), NameText{});
    QVERIFY(!history.undo());
}

void TestName::typingRunsAreOneStep_data()
{
    // Where each of "xyz" is typed into "ab"; -1 for a paste at the caret.
    QTest::addColumn<QList<int>>("typedAt");
    QTest::addColumn<QStringList>("undone"); // the name after each undo, to the start

    QTest::newRow("one run at the end") << QList<int>{2, 3, 4} << QStringList{u"ab"_s};
    QTest::newRow("one run in the middle") << QList<int>{1, 2, 3} << QStringList{u"ab"_s};
    QTest::newRow("the caret moved between")
        << QList<int>{2, 3, 0} << QStringList{u"abxy"_s, u"ab"_s};
    QTest::newRow("a paste between")
        << QList<int>{2, -1, 4} << QStringList{u"abxy"_s, u"abx"_s, u"ab"_s};
}

// Characters typed one after another are undone together, as in any text box; a paste or a
// move of the caret starts a new step.
void TestName::typingRunsAreOneStep()
{
    QFETCH(QList<int>, typedAt);
    QFETCH(QStringList, undone);

    NameState name;
    QVERIFY(!name.setWhole("ab", "ab"));
    NameHistory history(name);
    int caret = 2;
    for (int i = 0; i < typedAt.size(); ++i) {
        const NameText before = name.text();
        const int at = typedAt[i] < 0 ? caret : typedAt[i];
        QVERIFY(!name.edit(at, 0, QByteArray(1, "xyz"[i])));
        history.record(before, typedAt[i] < 0 ? std::nullopt : std::optional<int>(at));
        caret = at + 1;
    }
    for (const QString &expected : undone) {
        QVERIFY(history.undo());
        QCOMPARE(QString::fromLatin1(name.display()), expected);
        QCOMPARE(name.code(), name.display());
    }
    QVERIFY(!history.undo());
}

void TestName::buttonsAppendAtTheEnd()
{
    NameState name;
    QVERIFY(!name.append(kYellowCode, 0xBC));
    QCOMPARE(name.display(), cp(u"¼"));
    QCOMPARE(name.code(), bytes({2}));
    QCOMPARE(name.count(), 1);

    // The road of typing A and b, clicking Red and typing c.
    QVERIFY(!name.setWhole(QByteArray(), QByteArray()));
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

void TestName::wholeNameSetsCodeLast_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("kept"); // the code text the name state holds

    QTest::newRow("as shown") << cp(u"»P") << bytes({4, 'P'}) << 2 << bytes({4, 'P'});
    // The code text is the list's, set once the change rule has run on the display text: the
    // rule, which empties the code text of an empty name, does not touch it.
    QTest::newRow("code on an empty display")
        << QByteArray() << QByteArray("xyz") << 0 << QByteArray("xyz");
    // A names file from elsewhere may hold line ends; the name never does.
    QTest::newRow("line ends left out")
        << QByteArray("ab\rc\nde") << QByteArray("\x03\r\n\rc\nd") << 7
        << QByteArray("\x03"
                      "cd");
}

void TestName::wholeNameSetsCodeLast()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, code);
    QFETCH(int, count);
    QFETCH(QByteArray, kept);

    NameState name;
    compose(name, "abcdefghijk");
    QVERIFY(!name.setWhole(display, code));
    QCOMPARE(name.display(), display);
    QCOMPARE(name.count(), count);
    QCOMPARE(name.code(), kept);
}

void TestName::codePageRoundTripsEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeCp1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(encodeCp1252(text), all);
    QCOMPARE(cp1252ToChar(0x83), QChar(0x0192)); // ƒ
    QCOMPARE(cp1252ToChar(0x80), QChar(0x20AC)); // €
    QCOMPARE(cp1252ToChar(0xDF), QChar(0x00DF)); // ß
}

void TestName::codePageRefusesOtherCharacters()
{
    QVERIFY(!charToCp1252(QChar(0x0100)).has_value());
    QVERIFY(!charToCp1252(QChar(0x20AD)).has_value());
    QCOMPARE(encodeCp1252(QStringLiteral("ab\u0416")), QByteArray("ab?"));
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
    QVERIFY(!name.setWhole(entry.display, entry.code));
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
            derived.append(char(codeShownAs(static_cast<unsigned char>(c))));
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

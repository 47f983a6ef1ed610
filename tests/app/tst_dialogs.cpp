/*
 * Opens real boxes through QtDialogs and answers them from within. message() and input() do not
 * return until their box is closed, so each test first starts a repeating timer whose slot runs in
 * the box's own event loop. The slot finds the box as the active modal widget, notes what it shows
 * in locals captured by reference, and presses a button, which lets the call return. The checks
 * come after that. The timer has to be started before the call, or nothing would press the button.
 */
#include "app/qtdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The real dialogues the program shows: the classic boxes behind the dialogue interface.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void realMessageBox_data();
    void realMessageBox();
    void realInputBoxAnswers_data();
    void realInputBoxAnswers();
    void realBoxAnswers();
};

void TestDialogs::realMessageBox_data()
{
    // The enumerations travel as int and are cast back in the test. QFETCH finds a column by its
    // name and type, so both must match there.
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");    // Dialogs::Icon
    QTest::addColumn<int>("buttons"); // Dialogs::Buttons
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<int>("shownIcon"); // QMessageBox::Icon
    QTest::addColumn<int>("shownButtons");
    QTest::addColumn<int>("answer"); // Dialogs::Answer, after the first button is pressed

    // The whole set of buttons is compared, so a button too many fails a row as well as one
    // missing.
    const int ok = int(QMessageBox::Ok);
    const int yesNo = int(QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("notice with a title")
        << QStringLiteral("Save") << int(Dialogs::Icon::None) << int(Dialogs::Buttons::Ok)
        << QStringLiteral("Save") << int(QMessageBox::NoIcon) << ok << int(Dialogs::Answer::Ok);
    QTest::newRow("stop, the program's title")
        << QString() << int(Dialogs::Icon::Stop) << int(Dialogs::Buttons::Ok)
        << QStringLiteral("Tinctor") << int(QMessageBox::Critical) << ok
        << int(Dialogs::Answer::Ok);
    QTest::newRow("question") << QStringLiteral("Clear All Names.") << int(Dialogs::Icon::None)
                              << int(Dialogs::Buttons::YesNo) << QStringLiteral("Clear All Names.")
                              << int(QMessageBox::NoIcon) << yesNo << int(Dialogs::Answer::Yes);
}

// The real box: its icon, its title (the program's where it has none), its buttons, and the text
// as it is, markup and all, since names and file contents go into it.
void TestDialogs::realMessageBox()
{
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(QString, shownTitle);
    QFETCH(int, shownIcon);
    QFETCH(int, shownButtons);
    QFETCH(int, answer);

    const QString text = QStringLiteral("<b>Not bold</b> & C:\\War2");
    // These start as values no row expects (Question, RichText, no buttons), so a box that was
    // never looked at cannot pass the checks below.
    QMessageBox::Icon seenIcon = QMessageBox::Question;
    QString seenTitle;
    QString seenText;
    Qt::TextFormat seenFormat = Qt::RichText;
    int seenButtons = 0;
    // The test's own timer: it goes when the test does, so it cannot touch these locals later.
    QTimer lookAtTheBox;
    connect(&lookAtTheBox, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Null while no message box is up yet; the next tick, 10 ms later, looks again.
        if (!box)
            return;
        // Stopped before the click, so that no further tick comes while the box is closing.
        lookAtTheBox.stop();
        seenIcon = box->icon();
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenFormat = box->textFormat();
        seenButtons = int(box->standardButtons());
        // Yes where the box has it, otherwise OK: the question row therefore expects Yes and the
        // other two Ok.
        box->button(box->standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok)
            ->click();
    });
    lookAtTheBox.start(10);

    QtDialogs real;
    Dialogs &dialogs = real;
    const Dialogs::Answer given =
        dialogs.message(text, title, Dialogs::Icon(icon), Dialogs::Buttons(buttons));
    // Checked here and not in the slot: a failing QCOMPARE there would leave only the lambda,
    // before the click, with the box still up.
    QCOMPARE(int(seenIcon), shownIcon);
    QCOMPARE(seenTitle, shownTitle);
    QCOMPARE(seenText, text);
    // text() gives back the string as it was set, whatever the format, so it is this check that
    // shows the tags are not taken as markup.
    QCOMPARE(seenFormat, Qt::PlainText);
    QCOMPARE(seenButtons, shownButtons);
    QCOMPARE(int(given), answer);
}

void TestDialogs::realInputBoxAnswers_data()
{
    // A null string types nothing and leaves the default answer in the field.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("answer");
    QTest::newRow("the default, OK") << QString() << false << QStringLiteral("C:\\War2");
    QTest::newRow("typed, OK") << QStringLiteral("D:\\Games\\WAR2") << false
                               << QStringLiteral("D:\\Games\\WAR2");
    // What was typed before Cancel is dropped. QString compares null and empty as equal, so either
    // would pass.
    QTest::newRow("typed, Cancel") << QStringLiteral("D:\\Games") << true << QString();
}

// The real input box through QtDialogs: its title, prompt and default answer as given, and what
// OK and Cancel return.
void TestDialogs::realInputBoxAnswers()
{
    QFETCH(QString, typed);
    QFETCH(bool, cancel);
    QFETCH(QString, answer);

    QtDialogs dialogs;
    QString title;
    QString prompt;
    QString offered;
    QTimer answerer;
    answerer.setInterval(10);
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answerer.stop();
        title = box->windowTitle();
        prompt = box->labelText();
        auto *field = box->findChild<QLineEdit *>();
        // Read before any typing, while the field still holds the default answer.
        offered = field->text();
        if (!typed.isNull()) {
            // With everything selected the first key replaces "C:\War2" instead of adding to it.
            field->selectAll();
            QTest::keyClicks(field, typed);
        }
        // The caption must match exactly for the box to be answered; unlike realBoxAnswers, this
        // takes no ampersand out first.
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String(cancel ? "Cancel" : "OK"))
                button->click();
        }
    });
    answerer.start();
    const QString given = dialogs.input(QStringLiteral("Please Enter The Path Of Your WarCraft 2."),
                                        QStringLiteral("Path"), QStringLiteral("C:\\War2"));
    QCOMPARE(title, QStringLiteral("Path"));
    QCOMPARE(prompt, QStringLiteral("Please Enter The Path Of Your WarCraft 2."));
    QCOMPARE(offered, QStringLiteral("C:\\War2"));
    QCOMPARE(given, answer);
}

// The real path through QtDialogs: the box is shown, modal, and its button's answer returned.
void TestDialogs::realBoxAnswers()
{
    QtDialogs dialogs;
    QString title;
    QTimer answerer;
    answerer.setInterval(10);
    connect(&answerer, &QTimer::timeout, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        answerer.stop();
        title = box->windowTitle();
        // A caption may carry an ampersand for its access key, so "&No" and "No" both count.
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            if (button->text().remove(QLatin1Char('&')) == QLatin1String("No"))
                button->click();
        }
    });
    answerer.start();
    // No is pressed while Yes is passed as the last argument, so a call that merely gave that
    // argument back would fail.
    const Dialogs::Answer answer =
        dialogs.message(QStringLiteral("Sure?"), QString(), Dialogs::Icon::None,
                        Dialogs::Buttons::YesNo, Dialogs::Answer::Yes);
    QCOMPARE(answer, Dialogs::Answer::No);
    QCOMPARE(title, QStringLiteral("Tinctor"));
}

// The .moc file is included because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"

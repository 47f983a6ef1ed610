#pragma once

#include "name/namestate.h"
#include "platform/files.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

#include <array>
#include <memory>

class Button3D;
class GameFiles;
class Dialogs;
class Panel3D;
class PictureBox;
class QAbstractButton;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
struct InsertionCode;

// The main window: the toolbar, the name box with its insertion buttons, the preview strip, the
// saved names and the game names. Handlers are named after their control and event; the work
// itself is done by the core libraries.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(Dialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    NameState &name() { return m_name; }
    Dialogs &dialogs() { return m_dialogs; }

    // Start-up's loading of the game files, run once after the game folder path is known.
    void Form_Load();

    // The game folder path as typed; empty when none is set.
    QString gamePath() const;
    void setGamePath(const QString &path);

signals:
    // Toolbar buttons that open the other windows; the program connects them.
    void optionsRequested();
    void helpRequested();
    void aboutRequested();
    void whatsNewRequested();

public slots:
    // Options window commands, done here because the main window owns the game file tables.
    void backUp_Click();
    void restore_Click();
    void changePath_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Layout (MainWindow.cpp).
    void createToolbar();
    void createNameEntry();
    void createGlyphKeys();
    void createPictureKeys();
    void createListsAndGameNames();
    void createOffScreenLabels();
    void setTabOrder();
    void showNameState();

    // General commands (tinct130_commands.cpp).
    void cmdOption_Click();
    void cmdHelp_Click();
    void cmdAbout_Click();
    void cmdWhatNew_Click();
    void CmdExit_Click();
    void Picture5_Click();

    // Name editing, preview and game names (tinct130_name.cpp).
    void txtname_Change();
    bool txtname_KeyPress(QKeyEvent *event);
    void insertionButton_Click(const InsertionCode &code);
    void cmdPreviwe_Click();
    void HScroll1_Change();
    void picGame_Click(int n);
    void drawGameNamePictures();

    // Game files (tinct130_files.cpp).
    GameFiles gameFiles();
    void cmdSave_Click();
    void showCurrentName();

    // Saved names (tinct130_lists.cpp). Start-up's last loading step; a failure is returned for
    // start-up to report (nothing is shown here except the notice about unlisted names).
    FileError loadSavedNames();
    void Command47_Click();
    void cmdRemName_Click();
    void cmdClearAllNames_Click();
    void combo1_Click();

    Dialogs &m_dialogs;
    NameState m_name;
    // The text the name box showed after the last change it reported, to tell what an edit did.
    QString m_shownText;

    // Game files state (tinct130_files.cpp).
    struct GameFileState; // gamefilesstate.h
    std::unique_ptr<GameFileState> m_files;

    // Saved names state (tinct130_lists.cpp).
    struct SavedNamesState; // savednamesstate.h
    std::unique_ptr<SavedNamesState> m_saved;

    // Toolbar.
    Panel3D *SSPanel1 = nullptr;
    Button3D *cmdSave = nullptr;
    Button3D *cmdOption = nullptr;
    Button3D *cmdHelp = nullptr;
    Button3D *cmdAbout = nullptr;
    Button3D *cmdWhatNew = nullptr;
    Button3D *CmdExit = nullptr;

    // Name entry, colour buttons, preview, saved names.
    QLabel *Label1 = nullptr;
    QLineEdit *txtname = nullptr;
    QPushButton *cmdPreviwe = nullptr;
    Button3D *cmdWhite = nullptr;
    Button3D *cmdGray = nullptr;
    Button3D *cmdYellow = nullptr;
    Button3D *cmdBlack = nullptr;
    Button3D *cmdRed = nullptr;
    Button3D *cmdClear = nullptr;
    QLabel *Label20 = nullptr;
    PictureBox *Picture6 = nullptr;
    std::array<QLabel *, 11> lbl{}; // lbl1 ... lbl11
    QPushButton *Command47 = nullptr;
    Button3D *cmdRemName = nullptr;
    Button3D *cmdClearAllNames = nullptr;
    QLabel *Label3 = nullptr;
    QListWidget *combo1 = nullptr;

    // Glyph keys Command1 ... Command41 (no 32) and picture keys SSCommand1 ... SSCommand4.
    QList<QPushButton *> glyphKeys;
    std::array<Button3D *, 4> SSCommand{};

    // Picture and game names.
    PictureBox *Picture5 = nullptr;
    QLabel *Label4 = nullptr;
    std::array<PictureBox *, 9> picGame{}; // picGame1 ... picGame9
    QScrollBar *HScroll1 = nullptr;

    // Off-screen area: shown when the window is enlarged, or hidden working labels.
    QLabel *Label2 = nullptr;
    QLabel *Carenum = nullptr;
    QLabel *lbltemp = nullptr;
    QLabel *cname = nullptr;
    QLabel *cntr = nullptr;
    QLabel *war2path = nullptr;
    QLabel *yourkey = nullptr;
    QLabel *cntrp = nullptr;
    QLabel *leftP = nullptr;
    QLabel *bspace = nullptr;
};

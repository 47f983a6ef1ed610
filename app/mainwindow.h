#pragma once

#include "app/messages.h"

#include <QList>
#include <QWidget>

#include <array>

class Button3D;
class Dialogs;
class Session;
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
struct NameText;

// The main window: the toolbar, the name box with its insertion buttons, the preview strip, the
// saved names and the game names. It forwards every command to the session and shows what came
// of it.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    MainWindow(Session &session, Dialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    Session &session() { return m_session; }

    // Start-up's loading of the game files, run once when the game folder is known. False when
    // the program has ended.
    bool loadGameFiles();
    // Shows what a command did; false when the program has ended.
    bool present(const Outcome &outcome);

signals:
    // Toolbar buttons that open the other windows; the program connects them.
    void optionsRequested();
    void helpRequested();
    void aboutRequested();
    void whatsNewRequested();

public slots:
    // The options window's commands; their messages belong to the window in use.
    void backUp();
    void restore();
    void changeGameFolder();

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

    // What the session holds, shown again when it changes.
    void showName();
    void showNameText(const NameText &name);
    void showSavedNames();
    void showCurrentName();
    void showPreviewCells();

    // The commands.
    void endProgram();
    void pokeThePeon();
    void nameBoxEdited();
    void insertCode(const InsertionCode &code);
    void showPreview();
    void showGameNamePicture();
    void takeGameName(int n);
    void drawGameNamePictures();
    void save();
    void addNameToList();
    void removeName();
    void clearAllNames();
    void chooseSavedName();
    int selectedRow() const;

    Session &m_session;
    Dialogs &m_dialogs;
    Presenter m_presenter;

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

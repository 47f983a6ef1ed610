#pragma once

#include "session/messages.h"

#include <QWidget>

class Dialogs;
class GameNamesPanel;
class InsertionKeypad;
class NameBox;
class PreviewStrip;
class QLabel;
class SavedNamesPanel;
class Session;
struct NameEdit;
struct NameText;

// The main window: the toolbar, the name box with the insertion keypad, the preview strip, the
// saved names and the game names. It lays them out, forwards every command to the session and
// shows what came of it.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    MainWindow(Session &session, Dialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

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
    void createToolbar();
    void createNameEntry();
    void createPanels();
    void createWorkingLabels();
    void setTabOrder();

    // What the session holds, shown again when it changes.
    void showName();
    void showNameText(const NameText &name);
    void showSavedNames();
    void showCurrentName();

    // The commands.
    void endProgram();
    void pokeThePeon();
    void nameBoxEdited();
    void putPiece(const NameEdit &edit);
    void undoName();
    void redoName();
    void insertCode(unsigned char code);
    void showPreview();
    void takeGameName(int n);
    void save();
    void addNameToList();
    void removeName();
    void clearAllNames();
    void chooseSavedName();

    Session &m_session;
    Dialogs &m_dialogs;
    Presenter m_presenter;

    NameBox *m_nameEdit = nullptr;
    InsertionKeypad *m_keypad = nullptr;
    PreviewStrip *m_previewStrip = nullptr;
    SavedNamesPanel *m_savedNames = nullptr;
    GameNamesPanel *m_gameNames = nullptr;

    // Beyond the visible area, never seen: some shown, some hidden, and some never read.
    QLabel *m_countLabel = nullptr;
    QLabel *m_codeLabel = nullptr;
    QLabel *m_currentNameLabel = nullptr;
    QLabel *m_savedCountLabel = nullptr;
    QLabel *m_gameFolderLabel = nullptr;
    QLabel *m_lastCodeLabel = nullptr;
    QLabel *m_backspaceLabel = nullptr;
};

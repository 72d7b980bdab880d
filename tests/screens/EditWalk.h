#pragma once

#include "tests/screens/WalkPrompter.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QWidget;

namespace app {
class CMainFrame;
}

namespace controls {
class CExGrid;
struct GridCell;
}  // namespace controls

namespace platform::ui {
class Dialog;
}

namespace tests {

// The ways the typing goes in: key by key, or through the input method, its composition confirmed or left open;
// the keys posted together, faster than the screen answers; pasted with a line break after it.
enum class WayIn { Keys, ComposedIme, OpenIme, KeysAhead, PastedLine };

// The ways out of an open edit. The keys (EditWalkKeys.cpp): Enter and Esc with the focus on a control of the window
// (the WayOut's control; -1 for the field typed into), and Tab out of the field then Enter.
enum class WayKind {
    Command,
    Switch,
    MenuBand,
    PageButton,
    Logout,
    WindowClose,
    AltF4,
    Escape,
    KeyEnter,
    KeyEscape,
    TabEnter
};
bool isKeyWay(WayKind kind);
// The control of a key way that is the field typed into.
inline constexpr int kTheFieldTypedInto = -2;
struct WayOut {
    WayKind kind = WayKind::Command;
    int controlId = -1;
    int ordinal = 0;
    QString name;
    // A key way whose control is a push button: Enter presses it as a click does.
    bool onButton = false;
};
bool pressesAButton(const WayOut& way);

// A step from a screen to another it shows in its place: a command, or a list set to a line.
struct RouteStep {
    int fromTemplate = 0;
    WayOut way;
    int line = -1;
};

// How the menu shows a screen: a button of its band, then a button of the page it showed (0: the page's first),
// then the steps from screen to screen.
struct ScreenRoute {
    int band = 0;
    int pageButton = 0;
    int templateId = 0;
    QString name;
    std::vector<RouteStep> via;
};

// A control of a screen the teacher types into: found again on a screen made anew by its kind, its id and its place
// among the controls of that kind and id; a grid's cell by its column and row.
enum class EditKind { GridCell, LineEdit, TextEdit, Spin, EditableCombo };
struct EditTarget {
    EditKind kind = EditKind::LineEdit;
    int controlId = -1;
    int ordinal = 0;
    int column = -1;
    int row = -1;
    QString name;
    // A cell that takes a key at once, without an editor (a mark): nothing stays open, nothing is composed.
    bool direct = false;
    // A check cell (a lock, an absence): a click turns it, it takes no text.
    bool toggles = false;
};

// The name of a grid's cell in the walk's tables: the grid's id, the column's name, the row counted from 1.
QString gridCellName(int gridId, const QString& column, int row);

struct WalkCase {
    ScreenRoute screen;
    EditTarget target;
    WayIn in = WayIn::Keys;
    WayOut way;
    WalkAnswer answer = WalkAnswer::Yes;
};

// A dialog a screen's command opens over it (an editor, a range, the marks): walked through the screen that opens it.
struct ModalRoute {
    ScreenRoute screen;
    WayOut opener;
    int templateId = 0;
    QString name;
    // The opener is a button of the menu page around the screen (集計範囲, 記号変更), not of the screen.
    bool onPage = false;
};

struct ModalCase {
    ModalRoute modal;
    EditTarget target;
    WayIn in = WayIn::Keys;
    WayOut way;
    WalkAnswer answer = WalkAnswer::Yes;
    // The dialog has a button that gives up what it shows: its ×, Alt+F4 and Esc mean the same.
    bool canCancel = false;
};

struct WalkVerdict {
    bool pass = false;
    bool asked = false;
    QString text;
};

// What the sweep does to a cell of a grid (EditWalkSweep.cpp): Delete on the chosen cell; a text of two lines, as a
// word processor copies it, pasted onto the chosen cell with no editor open; a value typed into it, its edit ended.
enum class CellAction { Delete, Paste, Type };
QString describe(CellAction action);

// A cell the sweep works on: a grid's cell found again by the grid's id, its place among the grids of that id, its
// column and its row; what the cell held and where it stands.
struct SweptCell {
    EditTarget target;
    QString column;
    QString held;
    // The cell keeps lines (a free text), takes a mark by a key, or takes figures.
    bool freeText = false;
    bool mark = false;
    bool figure = false;
    // The last row of the grid that holds data of the sort: nothing follows what is deleted there.
    bool last = false;
};

// What a swept action met: whether its window and control were there, the questions and everything shown (in order),
// the file questions, and for a cell the value it held and the value put in.
struct SweepOutcome {
    bool reached = false;
    QStringList asked;
    QStringList shown;
    std::vector<platform::ui::FileRequest> files;
    QString held;
    QString value;
    // The texts of the cell's row as it stood, the cell's among them.
    QStringList rowTexts;
    // The window offered its undo once the action was taken: what it took can be given back there.
    bool undoOffered = false;
    QString note;
};

// What the walk does on the program: opens screens through the menu, finds what takes typing and what leads away,
// types and leaves as the teacher does, and reads the archive and the screen afterwards. The fixture gives the
// frame, the class's archive and a way to log in again after a logout or a closed frame.
class EditWalk {
public:
    struct Fixture {
        std::function<app::CMainFrame*()> frame;
        QString archive;
        // Logs into the class again on a frame made anew when needed; false when that failed.
        std::function<bool()> relogin;
        std::function<void()> settle;
        // Logs out, puts the class back as it was made and logs in again: what an earlier case saved (a lock, a
        // whole column of full marks) no longer stands in the way of typing.
        std::function<bool()> restart;
    };

    explicit EditWalk(Fixture fixture);
    ~EditWalk();

    // Every screen the menu shows: each button of its band, each button of the page it shows.
    std::vector<ScreenRoute> menuScreens();
    // Shows the screen of the route on a class that is open; null when it did not come.
    platform::ui::Dialog* open(const ScreenRoute& route, int depth = 0);
    // What takes typing on the shown screen, and its ways out.
    std::vector<EditTarget> editTargets(platform::ui::Dialog& screen) const;
    // One cell of each kind in each grid of the shown screen, for the undo: a mark taken by a key, a check clicked
    // (a lock, an absence), a text and a figure typed into the editor.
    std::vector<EditTarget> undoTargets(platform::ui::Dialog& screen) const;
    std::vector<WayOut> waysOut(platform::ui::Dialog& screen) const;
    // Whether the value a target takes reaches the archive when the teacher ends its edit and leaves with はい.
    bool keptOnLeaving(const ScreenRoute& route, const EditTarget& target, QString& note);

    WalkVerdict run(const WalkCase& c, bool keptOnLeaving);
    // Undo after a switch (EditWalkUndo.cpp), on a screen that offers undo: a first value saved to find the field the
    // cell is kept in, then the value typed and its edit ended, the case's switch taken with its answer, the screen's
    // undo pressed while on offer, and its 保存. Kept on the edited view, the undo gives back what was there; on the
    // view the switch showed, it changes nothing there or takes the switch back too. That field then holds what the
    // screen shows. `offered` is false when the screen has no undo.
    WalkVerdict runUndo(const WalkCase& c, bool& offered);
    // No screen left open, its edits given up; false when the class could not be opened again.
    bool leave() { return leaveScreen(); }

    // The registered screens a walked command or switch showed in place of the walked screen, with their routes:
    // walked after the menu's, so that a screen no menu button shows is walked too.
    const std::vector<ScreenRoute>& shownInPlace() const { return m_shownInPlace; }

    // The dialogs that walked commands opened over their screens (each with the first command seen to open it).
    const std::vector<ModalRoute>& modalsOpened() const { return m_modalsOpened; }
    // Takes each command of a screen nothing is typed into, answered キャンセル, to see the dialogs it opens.
    void findDialogs(const ScreenRoute& route, const std::vector<WayOut>& ways);
    // Opens the screen and takes the way with nothing typed, answered キャンセル, to see the dialogs it opens and
    // the screen it shows in place; false when the screen did not open.
    bool takeAlone(const ScreenRoute& route, const WayOut& way);
    // What takes typing in the dialog, and its ways out, as its command shows it; false when it did not open.
    bool readModal(const ModalRoute& modal, std::vector<EditTarget>& targets, std::vector<WayOut>& ways);
    // What takes typing in the dialog, and its key ways; false when it did not open (EditWalkKeys.cpp).
    bool readModalKeys(const ModalRoute& modal, std::vector<EditTarget>& targets, std::vector<WayOut>& ways);
    // Opens the dialog as its command shows it and hands it to `inside`; the dialog is then given up (キャンセル).
    // False when it did not open.
    bool inModal(const ModalRoute& modal, const std::function<void(platform::ui::Dialog&)>& inside);
    // Types into the dialog, leaves it by the case's way, answers, then reads the archive, the dialog and the
    // screen. `reached` tells whether what was typed reached the archive.
    WalkVerdict runModal(const ModalCase& c, bool& reached);

    // The dialog templates the walk saw opened (modal ones answered キャンセル), and the windows a command opened.
    const std::vector<int>& dialogsSeen() const { return m_dialogsSeen; }

    // The key ways of a window (EditWalkKeys.cpp): Enter in the field typed into, Enter and Esc with the focus on each
    // control the keyboard reaches, Tab out of the field then Enter.
    std::vector<WayOut> keyWays(platform::ui::Dialog& window) const;
    // The sweep (EditWalkSweep.cpp). Each action starts on its screen opened anew, answers every question はい (OK),
    // answers a file question as `files` says, and ends by leaving the screen for another page of the menu with its
    // question answered はい, so that what the action left on screen reaches the archive as the teacher's はい puts it.
    // The dialogs a command opens over its screen are answered キャンセル and noted (modalsOpened).
    // A command that only names a file (参照) is followed by the one that reads it (`then`).
    SweepOutcome sweepWay(const ScreenRoute& route, const WayOut& way, const WalkPrompter::FileAnswer& files,
                          const WayOut* then = nullptr);
    // The screen opened and left, nothing done on it.
    SweepOutcome sweepOpen(const ScreenRoute& route);
    // The cells of the window's grids the sweep works on: in each grid that takes typing, a cell of each kind (a free
    // text, a line of text, a figure, a mark) on a row that holds data, followed by a row that holds data where one
    // does; and the cell of the kind on the last row that holds data, where that is another.
    std::vector<SweptCell> sweptCells(platform::ui::Dialog& window) const;
    // The cells an undo is walked from: in each grid, the figures of the row of its first figure that holds data, one
    // in each column where the grid shows a few (a unit's parts), the first only where it shows many (every unit).
    std::vector<SweptCell> undoCells(platform::ui::Dialog& window) const;
    // The cell's action, then the screen's 保存 where it has one.
    SweepOutcome sweepCell(const ScreenRoute& route, const SweptCell& cell, CellAction action);
    // Undo after a switch: a value typed into the cell and its edit ended, the switch taken, the screen's undo pressed
    // for as long as it is on offer, then its 保存.
    SweepOutcome sweepUndo(const ScreenRoute& route, const SweptCell& cell, const WayOut& switchWay);
    // Whether the shown window offers undo.
    static bool offersUndo(platform::ui::Dialog& window);
    // A command of a dialog a command of its screen opens: the dialog opened anew, the command pressed, the screen
    // left.
    SweepOutcome sweepModalWay(const ModalRoute& modal, const WayOut& way, const WalkPrompter::FileAnswer& files,
                               const WayOut* then = nullptr);
    // A cell of such a dialog, then the dialog's `closing` command (its OK).
    SweepOutcome sweepModalCell(const ModalRoute& modal, const SweptCell& cell, CellAction action,
                                const WayOut& closing);
    // What the dialog's commands are and which of its grids' cells the sweep works on; false when it did not open.
    bool readModalForSweep(const ModalRoute& modal, std::vector<WayOut>& commands, std::vector<SweptCell>& cells);

    // Whether something of the program is shown and can be clicked; what is missing when not.
    bool programUsable(QString& missing) const;
    // A key way on a window nothing takes typing in: the key pressed where the way says, then only whether the program
    // can still be used, and the window is still there unless the key pressed a button of it.
    WalkVerdict runKeyAlone(const ScreenRoute& route, const WayOut& way);
    WalkVerdict runModalKeyAlone(const ModalRoute& modal, const WayOut& way);

private:
    // The walk outside the screens types, finds and reads as this walk does.
    friend class EditWalkOutside;

    app::CMainFrame* frame() const { return m_fixture.frame(); }
    platform::ui::Dialog* shownScreen() const;
    bool leaveScreen();
    QWidget* find(platform::ui::Dialog& screen, const EditTarget& target) const;
    QWidget* find(platform::ui::Dialog& screen, const WayOut& way) const;
    // Types into the target, leaving its edit open; the value typed, empty when the control took none.
    QString type(platform::ui::Dialog& screen, const EditTarget& target, WayIn in);
    // Opens the screen and types into the target; when that fails, once more on the class as it was made.
    QString openAndType(const ScreenRoute& route, const EditTarget& target, WayIn in,
                        QPointer<platform::ui::Dialog>& screen, QString& before);
    bool showsValue(platform::ui::Dialog& screen, const EditTarget& target, const QString& value) const;
    // Whether the target's grid shows another record than when the value was typed (another unit, term or pupil):
    // its other cells or the selectors that govern it changed.
    bool showsAnotherRecord(platform::ui::Dialog& screen, const EditTarget& target) const;
    QString shownValue(platform::ui::Dialog& screen, const EditTarget& target) const;
    void take(platform::ui::Dialog& screen, const WayOut& way);
    // The keys of a key way, where the keyboard is or on the way's control.
    void takeKey(platform::ui::Dialog& window, const WayOut& way);
    QWidget* findKeyControl(platform::ui::Dialog& window, const WayOut& way) const;
    // Whether the case's button changes the target cell by itself, on the screen opened anew with nothing typed.
    bool commandWritesTheCell(const WalkCase& c);
    // Clicks the band's button of another page than the shown one.
    void clickOtherBand();
    // The sweep's end of an action: the screen left for another page, its question answered はい; what was asked and
    // shown meanwhile is taken into the outcome.
    void leaveSaying(SweepOutcome& outcome);
    void actOnCell(platform::ui::Dialog& window, const SweptCell& cell, CellAction action, SweepOutcome& outcome);
    // Presses the window's 保存 (the first command whose caption starts with it); false when it has none.
    bool pressSave(platform::ui::Dialog& window);
    void noteWindows();
    void closeStrayWindows();

    // Notes the screen shown now when a registered screen took the place of the route's.
    void noteShownInPlace(const ScreenRoute& route, const WayOut& way, int line, const QString& lineText);

    void noteModal(const ModalRoute& modal);
    void takeOpener(platform::ui::Dialog& screen, const ModalRoute& modal);
    // Opens the route's screen anew and takes the dialog's command; the dialog, shown, is handed to `inside`, whose
    // answer ends it. False when the screen or the dialog did not come.
    bool withModal(const ModalRoute& modal, const std::function<int(platform::ui::Dialog&)>& inside,
                   QPointer<platform::ui::Dialog>* screenShown = nullptr);
    // Whether the case's button writes the field by itself, in the dialog opened anew with nothing typed: it
    // changes the field, or the field shows what the button wrote over the typing (`written`) already.
    bool commandWritesTheField(const ModalCase& c, const QString& written);
    // The ways out of a dialog: its × closes the dialog, not the frame.
    void takeInDialog(platform::ui::Dialog& dialog, const WayOut& way);

    Fixture m_fixture;
    std::vector<ScreenRoute> m_shownInPlace;
    std::vector<ModalRoute> m_modalsOpened;
    // While a case takes its way out: the dialogs it opens are noted.
    const WalkCase* m_taking = nullptr;
    // While the menu's page buttons are pressed: the dialogs they open are noted, with the page's screen.
    std::optional<ModalRoute> m_pageOpening;
    // What the next modal dialog of the template does instead of being answered キャンセル.
    int m_modalTemplate = 0;
    std::function<int(platform::ui::Dialog&)> m_inModal;
    WalkPrompter m_prompts;
    std::vector<int> m_dialogsSeen;
    std::vector<QPointer<QWidget>> m_windowsAtOpen;
    int m_marker = 0;
    int m_rowsAtTyping = -1;
    // How many of a field's values to pass over: the first the field keeps on leaving is typed in every case.
    int m_valueSkip = 0;
    QStringList skipped(const QStringList& values) const;
    // A grid in a view laid over the screen (an enlarged row) stands for a row of the screen's own grid: once the
    // view has closed, what was typed is looked for there, in the column of the same name and the row then current.
    struct MirroredCell {
        QPointer<controls::CExGrid> grid;
        QString column;
        int row = -1;
    };
    MirroredCell m_mirror;
    MirroredCell mirrorOf(platform::ui::Dialog& screen, const controls::CExGrid& grid,
                          const controls::GridCell& cell) const;
    QStringList m_otherCells;
    QStringList m_selection;
};

// What the selectors that govern a control show (subject, unit, term, pupil): those of its own dialog and of the
// dialogs around it.
QStringList selectionOf(platform::ui::Dialog& screen, const QWidget& control);

// A button that gives up what its dialog shows (キャンセル, 取消, 取り消し).
bool givesUp(const WayOut& way);

// Picks a line of a list as the teacher does, from the list opened.
void chooseLine(QComboBox& combo, int line);

// Where the teacher clicks a cell: a check cell on its box, which alone turns it; any other near its top left.
QPoint cellClickPoint(const controls::CExGrid& grid, const controls::GridCell& cell);

// The close the title bar's × sends the window; what the window does with it is its own.
void closeAsTheWindowSystemDoes(QWidget* window);

// Whether, after the keys, something of the program is shown that the teacher can click: an enabled control in a
// shown window of the program.
bool somethingToClick();
// The keys of the value posted together to the widget before the first of them is delivered (EditWalkTypeAhead.cpp).
void typeAhead(QWidget* into, const QString& value);
// The value with the CR LF a spreadsheet cell copies after it, pasted with Ctrl+V; a grid's cell is pasted into its
// editor, opened with F2 (EditWalkPaste.cpp).
void pasteWithLineBreak(QWidget* into, const QString& value);

QString describe(EditKind kind);
QString describe(WayIn in);
QString describe(WayKind kind);
QString describe(WalkAnswer answer);

}  // namespace tests

#pragma once

#include "common/CConfig.h"
#include "controls/CExStatusBar.h"
#include "controls/grid/GridCell.h"
#include "controls/grid/GridColumn.h"
#include "controls/grid/GridConstants.h"
#include "controls/grid/GridUndoRecord.h"
#include "platform/ui/OpenEdits.h"
#include "platform/ui/Prompts.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QScrollBar;
class QTimer;

namespace platform::paint {
class PaintContext;
}
namespace platform::ui {
class Dialog;
}

namespace controls {

class CExEdit;
class CExList;

// A control that keeps its horizontal scroll position with a grid's (the report view beside a grid): the grid
// hands it every new position with the thumb-position code.
class HorizontalScrollFollower {
public:
    virtual ~HorizontalScrollFollower() = default;
    virtual void FollowHorizontalScroll(int code, int position) = 0;
};

// The spreadsheet-like control of the screens: named columns of cells that are read and written by column name
// (or index) and row, edited in place, moved through with the keyboard, copied and pasted, merged downwards and
// undone step by step. It tells the window that holds it what happened with the notices of GridMessages.h.
class CExGrid : public QWidget, public platform::ui::OpenEditHolder {
public:
    explicit CExGrid(QWidget* parent = nullptr);
    ~CExGrid() override;

    // --- Set-up ---
    // Takes the place (id, position, size) of the dialog's placeholder control; false when there is none.
    bool Create(int controlId, platform::ui::Dialog* parent);
    // Row height (at least 1), the kGrid* style flags and the default column font (none: the grid font).
    void Setup(int rowHeight, int styleFlags, const std::optional<QFont>& defaultColumnFont = {});
    int controlId() const { return m_controlId; }

    // --- Switches the screens set after Setup ---
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    bool undoEnabled() const { return m_undoEnabled; }
    void setUndoEnabled(bool on) { m_undoEnabled = on; }
    bool liveText() const { return m_liveText; }
    void setLiveText(bool on) { m_liveText = on; }
    bool numberReadBack() const { return m_numberReadBack; }
    void setNumberReadBack(bool on) { m_numberReadBack = on; }
    bool typingBlocked() const { return m_typingBlocked; }
    void setTypingBlocked(bool on) { m_typingBlocked = on; }
    // A parent that sets this while it handles a change notice keeps the grid from moving on after that edit.
    void setSuppressNextMove(bool on) { m_suppressNextMove = on; }
    int enterDirection() const { return m_enterDirection; }
    void setEnterDirection(int direction) { m_enterDirection = direction; }
    const QString& menuText() const { return m_menuText; }
    void setMenuText(const QString& text) { m_menuText = text; }
    const QString& hintText() const { return m_ownHint; }
    void setHintText(const QString& text) { m_ownHint = text; }
    // The two colours of banded rows (Setup restores the defaults).
    void setBandColors(ColorRef first, ColorRef second) {
        m_bandColor1 = first;
        m_bandColor2 = second;
    }
    ColorRef bandColor(int band) const { return band == 0 ? m_bandColor1 : m_bandColor2; }
    int styleFlags() const { return m_style; }
    int rowHeight() const { return m_rowHeight; }
    const std::optional<QFont>& defaultColumnFont() const { return m_defaultColumnFont; }
    const QFont& gridFont() const { return m_gridFont; }
    // Grids whose selection and current cell this grid clears when it takes the focus.
    void addFocusPartner(CExGrid* grid);
    // Grids that keep their horizontal or vertical scroll position with this one.
    void addHorizontalPartner(CExGrid* grid);
    void addVerticalPartner(CExGrid* grid);
    // Controls that follow the horizontal scroll position; the screen removes one before destroying it.
    void addHorizontalFollower(HorizontalScrollFollower* follower);
    void removeHorizontalFollower(HorizontalScrollFollower* follower);
    // Scroll bars of the parent (by control id) that scroll the grid instead of its own; 0: its own.
    void setExternalScrollBars(int verticalId, int horizontalId);
    // Scrolling in a direction switched off.
    void setScrollingDisabled(bool vertical, bool horizontal);
    // The status bar whose pane 0 shows the grid's hints and messages; none: the main window's.
    void setStatusBar(CExStatusBar* bar) { m_statusBar = bar; }

    // Enter move modes of the score sheets (kEnterMove*); modes 1 to 3 act only while armed.
    int enterMoveMode() const { return m_enterMoveMode; }
    void setEnterMoveMode(int mode) { m_enterMoveMode = mode; }
    bool enterMoveArmed() const { return m_enterMoveArmed; }
    void setEnterMoveArmed(bool on) { m_enterMoveArmed = on; }
    void setSideMode(bool on, bool backUpwards) {
        m_sideMode = on;
        m_backSideUpwards = backUpwards;
    }
    void setSideTable(std::vector<int> table) { m_sideTable = std::move(table); }
    void setSheetRowCount(int rows) { m_sheetRowCount = rows; }

    // Speaks a stored number of a digits cell while read-back is on; the main frame installs it.
    static void setNumberSpeaker(std::function<void(int)> speaker);

    // --- Columns ---
    void DefineColumn(const QString& name, int index, int width, GridCellType type, int defaultFlags,
                      const std::optional<QFont>& font = {});
    void DefineNumberedColumn(int number, int index, int width, int defaultFlags);
    // -1 for an unknown name.
    int GetColumnIndex(const QString& name) const;
    // Null for an unknown name or an index outside the columns.
    GridColumn* column(const QString& name) const;
    GridColumn* column(int index) const;
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    void SetColumnGroup(const QString& name, int group);
    bool DeleteColumn(const QString& name);
    void LimitColumnTo52Chars(const QString& name);
    void SetColumnInsets(int number, int left, int right);
    void RebuildColumnIndex();

    // --- Cells ---
    // Position -1 puts the cell first, 0 to count-1 before the cell there, kAppendPosition or past the end appends.
    // Null when the column is unknown or full.
    GridCell* AddCell(const QString& column, int position, int height, const QString& text,
                      const std::optional<QString>& reading = {});
    GridCell* AddCell(int columnIndex, int position, int height, const QString& text,
                      const std::optional<QString>& reading = {});
    GridCell* AppendIntCell(const QString& column, int value);
    GridCell* InsertIntCellAt(int columnIndex, int position, int value);
    GridCell* InsertCellAt(int columnIndex, int position, const QString& text, const std::optional<QString>& reading);
    // Null when the column or the row does not exist.
    GridCell* GetCell(const QString& column, int row) const;
    GridCell* GetCell(int columnIndex, int row) const;
    std::optional<QString> GetCellText(const QString& column, int row) const;
    std::optional<QString> GetCellTextAt(int columnIndex, int row) const;
    // The cells of the column with index 0.
    int GetRowCount() const;

    // The one validating store: true when stored. Refusals show their message when asked (through the prompt
    // seam), record nothing and send no notice.
    bool SetCellValue(GridCell* cell, const QString& text, const std::optional<QString>& reading, bool showMessages,
                      bool notify, bool respectLock, GridUndoList* undo);
    // SetCellValue with messages and without the lock, then a repaint unless noRedraw; false when not stored.
    bool SetCellText(const QString& column, int row, const QString& text, bool noRedraw, bool notify,
                     GridUndoList* undo = nullptr);
    bool SetCellTextAt(int columnIndex, int row, const QString& text, const std::optional<QString>& reading,
                       bool noRedraw, bool notify, GridUndoList* undo = nullptr);
    bool SetCellInt(const QString& column, int row, int value, bool notify);
    bool SetCellIntAt(int columnIndex, int row, int value, bool noRedraw, bool notify, GridUndoList* undo = nullptr);
    // Empties the texts of a column (a negative index: of every column) without checks, notices or undo.
    void ClearColumnText(int columnIndex);
    // Every check-box cell of the column checked or unchecked, as one undo step.
    void CheckColumn(const QString& column, bool checked);
    void SetCellTabStop(int columnIndex, int row, bool on, GridUndoList* undo = nullptr);
    // The cells SetCellValue stored into; the screen saves them and empties the list.
    const std::vector<GridCellRef>& changedCells() const { return m_changedCells; }
    void clearChangedCells() { m_changedCells.clear(); }

    // --- Colours and insets (nothing while read-only; kKeepColor leaves a colour) ---
    void SetCellColors(int columnIndex, int row, ColorRef back, ColorRef text, GridUndoList* undo = nullptr);
    void SetRowColors(int row, ColorRef text, ColorRef back);
    void SetColumnColors(const QString& column, ColorRef back, ColorRef text);
    void SetFirstColumnBackColor(ColorRef back);
    void SetRowInsets(int row, int top, int bottom);

    // --- Flags (modes kFlagsReplace, kFlagsAdd, kFlagsClear; the bit kCellResetFlags restores the column's
    // default flags; nothing while read-only) ---
    void SetCellFlags(const QString& column, int row, int flags, int mode);
    void SetCellFlagsAt(int columnIndex, int row, int flags, int mode, GridUndoList* undo = nullptr);
    void SetRowLocked(int row, int mode);
    void SetColumnFlags(const QString& column, int flags, int mode);
    void SetColumnFlagsAt(int columnIndex, int flags, int mode);

    // --- Input limits on every existing cell (nothing while read-only) ---
    void SetRowLimit(int row, int kind, int value);
    void SetColumnLimit(const QString& column, int kind, int value, const QString* allowedValues = nullptr);
    void SetColumnLimitAt(int columnIndex, int kind, int value, const QString* allowedValues = nullptr);

    // --- Rows ---
    // False for a row that no column has.
    bool DeleteRow(int row);
    void DeleteAllRows();
    void RemoveAll(bool destroying = false);

    // --- Layout and redraw ---
    // Numbers the rows and measures the content.
    void RecalcExtent();
    // 1 relayout from the origin, 4 relayout keeping the scroll positions, 2 repaint what is pending, 3 repaint
    // everything, other values hide the cell controls and repaint everything.
    void Refresh(int mode);
    // Adds a rectangle, a cell's rectangle (a merged area whole) or, with neither, the client area to what the
    // next repaint draws.
    void InvalidateCell(const QRect* rect, const GridCell* cell);
    void HideCellControls();
    QSize contentSize() const { return {m_contentWidth, m_contentHeight}; }
    QPoint scrollPosition() const { return {m_scrollX, m_scrollY}; }
    // True while a drag that left the cells keeps scrolling on its timer.
    bool isDragScrolling() const;
    // The area the cells are drawn in: the window less its own scroll bars.
    QRect clientRect() const;
    // The whole drawing pass into the context, for the cells that meet the area (client coordinates).
    void Paint(platform::paint::PaintContext& pc, const QRect& area);

    // --- Geometry (content coordinates unless said) ---
    // The cell under a client point (a merged area's master), null outside the cells.
    GridCell* HitTest(QPoint point) const;
    int GetColumnLeft(const GridColumn* column) const;
    int GetCellTop(const GridCell* cell) const;
    QRect cellRect(const GridCell* cell) const;  // a merged area whole
    // The cell's top-left point in client coordinates.
    QPoint GetCellOrigin(const GridCell* cell) const;
    // Mode 0 scrolls as little as needed; mode 1 puts the cell at the top left where the content allows.
    void ScrollCellIntoView(GridCell* cell, int mode);
    // Either index negative: the current cell, mode 0.
    void EnsureCellVisible(int row, int columnIndex, int mode);
    void EnsureCellVisibleByName(const QString& column, int row);

    // --- Selection and the current cell ---
    GridCellRef GetCurrentCell() const;
    GridCell* currentCell() const { return m_current; }
    void SetCurrentCell(GridCell* cell, bool notify);
    void SelectCell(GridCell* cell);
    void DeselectCell(GridCell* cell);
    void SelectCells(const std::vector<GridCell*>& cells);
    void ClearSelection();
    void SelectAll();
    // Mode 0 clears the selection and the current cell (-1), 1 selects the cell and makes it current, 2 deselects
    // it; the number of selected cells, or -1 for a missing cell.
    int SetCellSelection(const QString& column, int row, int mode, bool notify);
    const std::vector<GridCell*>& selection() const { return m_selection; }
    // The selectable cells in a rectangle of content coordinates.
    int CollectCellsInRect(QRect rect, std::vector<GridCell*>& out) const;
    void SetDragPreview(bool on);

    // --- Keyboard ---
    // Qt key codes; Enter is Qt::Key_Return or Qt::Key_Enter. The first form reads the keyboard's modifiers.
    bool HandleKey(int key);
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    GridCell* NextCell(GridCell* cell, int key, Qt::KeyboardModifiers modifiers) const;
    // kDir* or 0.
    int KeyToDirection(int key, Qt::KeyboardModifiers modifiers) const;

    // --- Editing ---
    // Opens the edit of a text or list cell (nothing for locked, disabled or editor-less cells): the editor or
    // the list is placed over the cell, shown and focused.
    void BeginEdit(GridCell* cell);
    GridCell* editedCell() const { return m_editCell; }
    // Ends the open edit, as every way out of a screen does before it reads the cells (platform/ui/OpenEdits.h):
    // what the editor holds, a composition included, is stored; a value the cell refuses shows its message and
    // stays in the reopened editor, as does one the owner refuses while told of the change. True when no edit is
    // left open.
    bool endOpenEdit() override;
    bool hasOpenEdit() const override { return m_editCell != nullptr; }
    // Called by the owner while it is told that a cell changed: the value just stored breaks a rule of the owner's
    // (it has said so and emptied the cell). A way out that ended the edit waits, the typed value back in the
    // editor.
    void RefuseTypedValue() { m_refusedByOwner = true; }
    CExEdit* editor() const { return m_editor; }
    CExList* list() const { return m_list; }
    // What the grid does with the value an edit returns, ended by key (Qt::Key_End when the editor lost the focus).
    void CommitEdit(int key, Qt::KeyboardModifiers modifiers, GridCell* cell, const QString& committedText,
                    const QString& reading);
    // The editor's text after each key while live text is on: auto-advance and the counter box.
    void OnLiveText(const QString& text, GridCell* cell);
    const QString& liveEditorText() const { return m_liveEditorText; }
    // A click on a check-box or button cell's child button.
    void ClickCellButton(GridCell* cell, Qt::KeyboardModifiers modifiers);
    // Delete: empties the selected text cells as one undo step.
    bool ClearSelectedCells();
    // Text for status pane 0, emptied after five seconds.
    void ShowStatusText(const QString& text);
    const QString& statusText() const { return m_statusText; }
    // What the mouse last pointed at: the text of a text cell or the grid's own hint.
    const QString& currentHint() const { return m_hint; }

    // --- Clipboard ---
    // The selection as clipboard text; empty when nothing is selected.
    QString CopyText() const;
    bool OnCopy();
    // Stores clipboard text from the first selected cell on; non-zero when some values were not taken (1 outside
    // the range or on a locked cell, 2 refused by a cell's checks).
    int PasteText(const QString& text);
    bool OnPaste();
    // True while a paste stores its values: a screen's own check of a changed cell stays silent then, as the paste
    // tells once what it did not take.
    bool pasteRunning() const { return m_pasteRunning; }
    void OnMenuCallerItem();

    // --- Merging ---
    void MergeCellsDown(GridCell* master, int rows);

    // --- Undo ---
    void AddUndoRecord(GridUndoRecordPtr record, GridUndoList& list) const;
    void PushUndoStep(GridUndoList list);
    void AppendUndoStep(const GridUndoList& list);
    GridUndoList GetLastUndoStep() const;
    void ClearUndo(bool notify);
    void Undo();
    void Redo();
    int undoStepCount() const { return static_cast<int>(m_undoSteps.size()); }
    bool canUndo() const { return m_redoDepth < undoStepCount(); }
    bool canRedo() const { return m_redoDepth > 0; }
    // True while Undo or Redo puts a step back: the notices it sends come from the step, not from the user.
    bool undoRunning() const { return m_undoSuspended; }

    // --- Enter moves ---
    void MoveToGroupEdge(int tableIndex, int key, Qt::KeyboardModifiers modifiers);
    void MoveToRunEdge(int tableIndex, int key, Qt::KeyboardModifiers modifiers);

    // --- Scrolling (kScroll* codes; kScrollToPosition goes to the given position) ---
    void ScrollHorizontally(int code, int position, bool force = false);
    void OnVScroll(int code, int position);
    // Ranges, pages and positions of the scroll bars after a change of the content or the size; reset first
    // scrolls to the origin.
    void UpdateScrollBars(bool reset);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct EnterMoveContext;

    // Notices to the parent.
    void notify(int message, std::any payload = {}) const;
    // False when the parent's handler of a sent notice removed cells: the cell may be gone, so the caller stops.
    bool notifyCell(int message, const GridCell* cell, bool post = false) const;
    void showMessage(const QString& text, platform::ui::MessageIcon icon) const;
    static void speakNumber(int value);

    GridCell* addCellTo(GridColumn* column, int position, int height, const QString& text,
                        const std::optional<QString>& reading);
    void changeFlags(GridCell* cell, int flags, int mode, GridUndoList* undo);
    void rememberChanged(GridCell* cell);
    // Drops every reference to cells that are about to be deleted.
    void forgetCells(const std::vector<const GridCell*>& cells);
    // The same for every cell of the grid.
    void forgetAllCells();
    // Ends an open edit the way a lost focus does: what the editor holds is stored, nothing moves.
    void endEdit();
    // Takes the editor or list back from a cell without storing anything.
    void releaseEditControl(GridCell* cell);
    // byClick: the focus went to a control the mouse pressed; a value refused then keeps that press from acting.
    void OnEndEdit(int virtualKey, Qt::KeyboardModifiers modifiers, const std::any& cellContext, bool byClick = false);
    // The editor is open on the edited cell and shown.
    bool editorServesEdit() const;
    // Hands a key that reached the grid while an edit is open to the editor or list; true when it did.
    bool forwardToOpenEdit(QKeyEvent* event);
    // A character struck into a cell that auto-advance finds full: the cell moves on first; true when the key was
    // handed on to the grid instead of the editor.
    bool advanceFullCell(QKeyEvent* key);
    // Typing, F2 and Backspace on a selected cell; true when the key was used.
    bool openEditorFromKey(int key, const QString& typed, Qt::KeyboardModifiers modifiers);
    void placeEditControls();
    void placeList(const QRect& cell);
    QRect editorGeometry(const QRect& cell) const;
    void setImeFor(const GridCell* cell);
    QSize clientSize() const { return clientRect().size(); }
    void clampScroll();
    void repaintCell(const GridCell* cell);
    void writeStatusPane(const QString& text);

    // Painting.
    struct PaintColours;
    void paintCell(platform::paint::PaintContext& pc, GridCell* cell, const QRect& rect, const QRect& area,
                   const PaintColours& colours);
    void paintCellText(platform::paint::PaintContext& pc, const GridCell* cell, const QRect& rect, ColorRef colour);
    void paintCellCounter(platform::paint::PaintContext& pc, const GridCell* cell, const QRect& rect);
    void paintListArrow(platform::paint::PaintContext& pc, const GridCell* cell, const QRect& rect);
    void paintCellButton(platform::paint::PaintContext& pc, const GridCell* cell, const QRect& rect,
                         const PaintColours& colours);
    void paintCheckBox(platform::paint::PaintContext& pc, const GridCell* cell, const QRect& rect);
    void paintCounterBox(platform::paint::PaintContext& pc);
    ColorRef cellBackground(const GridCell* cell, const PaintColours& colours) const;
    QRect buttonArea(const GridCell* cell, const QRect& rect) const;
    bool buttonTakesClicks(const GridCell* cell) const;

    // Mouse.
    void onLeftButtonDown(QPoint point, Qt::KeyboardModifiers modifiers);
    void onRightButtonDown(QPoint point, Qt::KeyboardModifiers modifiers);
    // Whatever ends a press (the left release, a right press whose menu takes the release, the cells going): the
    // mouse is up again, so the keys work, no drag scrolls on and no cell button stays down.
    void endPress();
    void updateDragPreview(QPoint point, Qt::KeyboardModifiers modifiers);
    void replacePreview(std::vector<GridCell*> cells);
    void onDragScrollTimer();
    void updateHint(QPoint point);

    // Scrolling.
    int horizontalStep(int code, int position) const;
    int verticalStep(int code, int position) const;
    void setHorizontalPosition(int position, bool force);
    void setVerticalPosition(int position);
    QScrollBar* externalBar(int id) const;
    QScrollBar* horizontalBar() const;
    QScrollBar* verticalBar() const;
    void connectBar(QScrollBar* bar, bool vertical);
    void layoutOwnBars();

    // Keyboard helpers.
    bool moveByKey(int key, Qt::KeyboardModifiers modifiers);
    bool takesCell(const GridCell* candidate, const GridCell* start, bool enterOrTab, bool firstStep) const;
    bool spaceKey(Qt::KeyboardModifiers modifiers);

    // Undo helpers.
    void applyStep(bool redo);
    GridCell* recordCell(const GridUndoRecord& record) const;

    // Enter move modes.
    void runEnterMove(bool backward, Qt::KeyboardModifiers modifiers);
    void EnterMoveSideGroups(EnterMoveContext& m);
    void EnterMoveSideGroupsBack(EnterMoveContext& m);
    void EnterMoveUnitGroups(EnterMoveContext& m);
    void EnterMoveUnitGroupsBack(EnterMoveContext& m);
    void EnterMoveViewpointRuns(EnterMoveContext& m);
    void EnterMoveViewpointRunsBack(EnterMoveContext& m);

    int m_controlId = 0;

    // Columns by name (ordered) and by index.
    std::map<QString, std::unique_ptr<GridColumn>> m_columnsByName;
    std::vector<GridColumn*> m_columns;

    int m_style = 0;
    int m_rowHeight = 1;
    int m_bandSize = 1;
    ColorRef m_bandColor1 = kBandColor1;
    ColorRef m_bandColor2 = kBandColor2;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    bool m_relayout = false;
    bool m_redrawAll = false;
    QRect m_pending;

    std::vector<GridCell*> m_selection;
    std::vector<GridCell*> m_preview;
    GridCell* m_current = nullptr;
    GridCell* m_shiftAnchor = nullptr;
    GridCell* m_secondClick = nullptr;
    GridCell* m_pressed = nullptr;
    GridCell* m_editCell = nullptr;
    // Counts the removals of cells, so that code holding a cell across a sent notice sees the parent remove it.
    std::uint64_t m_cellRemovals = 0;
    QString m_liveEditorText;
    bool m_editBlocked = false;
    bool m_forwardingKey = false;  // a key handed to the open edit is on its way there
    bool m_hasFocus = false;
    // The last commit of an edit refused its value.
    bool m_commitRefused = false;
    bool m_refusedByOwner = false;

    std::vector<GridCellRef> m_changedCells;

    bool m_readOnly = false;
    bool m_undoEnabled = false;
    bool m_liveText = false;
    bool m_numberReadBack = false;
    bool m_typingBlocked = false;
    bool m_suppressNextMove = false;
    bool m_pasteRunning = false;
    bool m_deleteRunning = false;
    int m_enterDirection = kDirDown;

    int m_enterMoveMode = kEnterMoveNone;
    bool m_enterMoveArmed = false;
    bool m_sideMode = false;
    bool m_backSideUpwards = false;
    std::vector<int> m_sideTable;
    int m_sheetRowCount = 0;

    std::vector<GridUndoList> m_undoSteps;  // oldest first
    int m_redoDepth = 0;
    bool m_undoSuspended = false;

    QFont m_gridFont;
    QFont m_buttonFont;
    QFont m_arrowFont;
    QFont m_counterBoxFont;
    QFont m_cellCounterFont;
    common::GridCountSettings m_countSettings;  // how the character counters look
    std::optional<QFont> m_defaultColumnFont;
    QString m_menuText;
    QString m_ownHint;
    QString m_hint;
    QString m_statusText;
    QTimer* m_statusTimer = nullptr;
    QTimer* m_dragTimer = nullptr;
    QPointer<CExStatusBar> m_statusBar;
    std::vector<QPointer<CExGrid>> m_focusPartners;
    std::vector<QPointer<CExGrid>> m_horizontalPartners;
    std::vector<QPointer<CExGrid>> m_verticalPartners;
    std::vector<HorizontalScrollFollower*> m_followers;

    // The shared editor and list, and the cell one of them is lent to until its end arrives.
    CExEdit* m_editor = nullptr;
    CExList* m_list = nullptr;
    GridCell* m_editorCell = nullptr;
    QRect m_bandEditorRect;  // client coordinates; redrawn when the edit ends
    bool m_destroying = false;

    // Mouse: 0 up, 1 pressed, 2 dragging; the press point in content coordinates.
    int m_mouseState = 0;
    QPoint m_pressPoint;
    QPoint m_lastMouse;                // client coordinates
    GridCell* m_buttonDown = nullptr;  // the check-box or button cell whose button the mouse holds down
    QMenu* m_contextMenu = nullptr;

    QScrollBar* m_ownVertical = nullptr;
    QScrollBar* m_ownHorizontal = nullptr;
    int m_verticalBarId = 0;
    int m_horizontalBarId = 0;
    bool m_noVerticalScroll = false;
    bool m_noHorizontalScroll = false;
    bool m_scrollingLinked = false;  // a linked grid is being moved along
};

}  // namespace controls

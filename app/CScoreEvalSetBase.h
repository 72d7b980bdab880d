#pragma once

#include "app/KeyboardPlacement.h"
#include "controls/CExButton.h"
#include "controls/CExComboBox.h"
#include "controls/CExImageButton.h"
#include "controls/CExStatic.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace classcontext {
class CClassContext;
struct ClassScreenSettings;
}  // namespace classcontext

namespace app {

class CScoreEvalBase;
struct CellStateQuery;

// Controls every entry screen shares.
inline constexpr int kTermChoice = 5042;
inline constexpr int kUnitChoice = 1508;
inline constexpr int kLockSettingsButton = 5040;  // ロックの設定
inline constexpr int kCriteriaButton = 5039;      // 評価基準
inline constexpr int kLockCheck = 5041;           // ロック
inline constexpr int kSaveButton = 5008;          // 保存
inline constexpr int kCancelButton = 5009;        // 取消
inline constexpr int kExternalWorkLabel = 8600;   // 外部作業中
inline constexpr int kNextUnitButton = 7095;      // >
inline constexpr int kPreviousUnitButton = 7094;  // <
inline constexpr int kKeyboardButton = 5500;      // ソフトキーボード
inline constexpr int kUndoButton = 10172;
inline constexpr int kRedoButton = 10173;
// The after-input direction buttons ("カーソルの移動方向").
inline constexpr int kMoveRightScore = 8044;
inline constexpr int kMoveDownScore = 8045;
inline constexpr int kMoveRightEvaluation = 1102;
inline constexpr int kMoveDownEvaluation = 1103;
inline constexpr int kMoveDownBySide = 10008;
inline constexpr int kMoveDownFrontUpBack = 10009;
inline constexpr int kMoveDownByViewpoint = 8046;
// The dialogs an entry screen opens.
inline constexpr int kLockEditorDialog = 128;
inline constexpr int kCriteriaPopupDialog = 130;
// The timer that brings the current cell into view after the first show.
inline constexpr int kShowCellTimer = 0;

inline constexpr char16_t kEditedSaveQuestion[] = u"データが編集されています。保存しますか？";
inline constexpr char16_t kNoRosterMessage[] =
    u"児童名簿が作成されていません！\r\n[設定変更]→[名簿設定]から， 児童名簿を設定してください。";
inline constexpr char16_t kNoRosterCaption[] = u"児童名簿未設定";

// The base of every score and evaluation entry screen: the grid, the after-input direction buttons, undo and redo,
// the lock state, the criteria popup, the lock editor, the save question when the screen is to be left and the
// warning about a missing roster. Derived screens bind the buttons of their template and load their data.
class CScoreEvalSetBase : public platform::ui::Dialog {
public:
    // The button slots derived screens bind to their controls.
    enum ButtonSlot {
        kSlotLockSettings = 0,  // 5040
        kSlotCriteria = 1,      // 5039, where the screen has it
        kSlotDirectionFirst = 2,
        kSlotDirectionLast = 6,
        kSlotSave = 9,    // 5008
        kSlotCancel = 10  // 5009
    };
    static constexpr int kButtonSlots = 11;

    explicit CScoreEvalSetBase(int dialogId, QWidget* parent = nullptr);
    ~CScoreEvalSetBase() override;

    // ---- what the derived screens supply, in the order of the screens' operations
    // Loads the screen's data and builds the grid.
    virtual void LoadGrid() = 0;
    // Enters a value into the current cell (-1: full marks) with a sound (-1: speak the value).
    virtual void SetCellInput(int value, int sound) = 0;
    virtual void ToggleAbsence() = 0;
    // Shows or hides the page's software keyboard for this screen.
    virtual void ToggleKeyboard();
    // What the page's software keyboard would hide of this screen where it first stands, in this screen's
    // coordinates, with what hiding each costs: the base gives the screen's controls, the grid's rows in use and
    // its current cell; a derived screen adds its headings, its enlarged view or its class totals.
    virtual std::vector<CoveredPart> KeyboardCoveredParts() const;
    // What hiding one of the screen's controls costs there (KeyboardPlacement.h); a control of a figure that sums
    // up the rows may cost less.
    virtual int KeyboardCoverOf(const QWidget& control) const;
    // Follows the undo state: the keyboard's undo and redo keys are enabled with the screen's buttons.
    virtual void OnUndoStateChanged(bool undo, bool redo);
    // Follows the lock state (5 shown, 0 hidden): the keyboard's undo and redo keys with the screen's.
    virtual void OnLockStateChanged(int show);
    // The after-input direction: two-way group, four-way group, three-way group.
    virtual void SelectMoveRight();
    virtual void SelectMoveDown();
    virtual void SelectMoveRightOfFour();
    virtual void SelectMoveDownOfFour();
    virtual void SelectMoveDownBySide();
    virtual void SelectMoveDownFrontUpBack();
    // The four-way group's direction its button names (the score screens' direction buttons).
    void SelectMoveOfFourByButton(int buttonId);
    virtual void SelectMoveRightOfThree();
    virtual void SelectMoveDownOfThree();
    virtual void SelectMoveDownByViewpoint();
    // Reads the data again after the lock editor closed.
    virtual void Reload() {}
    // True when the data were saved; a failure has been told and the screen keeps its edits.
    virtual bool Save() = 0;
    // Fills the criteria popup for the unit of the unit choice's index.
    virtual void RefreshCriteria(int unitIndex) = 0;
    virtual bool HasNoUnsavedChanges() const;

    // ---- the base's own operations
    // Whether the subject may be edited here: not out on another computer and assigned to the user.
    void ApplyLockState();
    // The answer to the question whether the screen may be left: 1 lets it go, -1 keeps it (also when the save
    // asked for failed).
    long ConfirmSave();
    // After the first show: the current cell is brought into view; a class without roster is warned of.
    long OnAfterShow();
    // "<" and ">" of the unit choice: off at its first and last entry, both off without units or roster.
    void UpdatePupilStepButtons();
    // The pre-test check box is on offer only when a unit of the subject in the term has a sub-test.
    void UpdatePretestCheck(int checkBoxId);
    void GetCurrentCellState(CellStateQuery& query) const;
    void OnUndo();
    void OnRedo();
    long OnUndoStackChanged();
    void OpenLockEditor();
    // A combo box's notice that its choice changed.
    static bool IsSelectionChange(int code);
    void ToggleCriteriaPopup();
    // The main frame's criteria popup, when it has been made, shows the unit of the code and refills itself; an
    // empty or unknown code empties it.
    void ShowUnitCriteria(const QString& unitCode);

    int subjectCode() const { return m_subjectCode; }
    void SetSubjectCode(int code) { m_subjectCode = code; }
    bool isLocked() const { return m_locked; }
    controls::CExGrid& grid() { return m_grid; }
    const controls::CExGrid& grid() const { return m_grid; }
    // The first place of a keyboard of that size, in the coordinates of its parent: on this screen, where it hides
    // least of what the screen keeps in sight (KeyboardCoveredParts), nearest to the preferred place.
    QPoint FirstKeyboardPlace(QPoint preferred, QSize keyboard, const QWidget& keyboardParent) const;
    // The grid's rows in use and its current cell, as far as they are shown, in this screen's coordinates.
    static QRect RowsInUse(const controls::CExGrid& grid);
    static QRect CurrentCellPlace(const controls::CExGrid& grid);
    // The subject page hosting the screen; null elsewhere.
    CScoreEvalBase* subjectPage() const;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onTimer(int id) override;

    classcontext::CClassContext& context() const { return *m_context; }
    classcontext::ClassScreenSettings& screenSettings() const { return *m_settings; }

    controls::CExComboBox m_termChoice;
    controls::CExComboBox m_unitChoice;
    std::array<controls::CExButton, kButtonSlots> m_buttons;
    controls::CExStatic m_externalWorkLabel;
    controls::CExButton m_nextUnit;
    controls::CExButton m_previousUnit;
    controls::CExButton m_keyboardButton;
    controls::CExImageButton m_undo;
    controls::CExImageButton m_redo;
    controls::CExGrid m_grid;
    int m_subjectCode = 10;
    bool m_locked = false;

private:
    // Shows one button of a direction group pressed and the others released, and sets the grid's move.
    void pressDirection(std::span<const int> pressed, std::span<const int> group, int move);
    void setKeyboardUndoKeys(bool undo, bool redo, std::optional<bool> show);

    classcontext::CClassContext* m_context = nullptr;
    classcontext::ClassScreenSettings* m_settings = nullptr;
};

}  // namespace app

#pragma once

#include "platform/ui/Dialog.h"

#include <QPointer>

#include <optional>
#include <vector>

namespace app {
class CScoreEvalSetBase;
}
namespace controls {
class CExButton;
class CExImageButton;
class CExStatic;
}  // namespace controls

namespace scores {

// The number keyboard of the score page ("ソフトキーボード"): digits gathered into a pending value, 入力, 満点,
// quick values 0 to 100, 欠席, undo, redo and the sound switch, sent to the screen it serves through the entry-screen
// operations (every check is the screen's). Its left area (the number pad) and right area (the quick values) can
// each be hidden. The page owns it; it can be dragged by its title strip and remembers its place until the next
// login.
class CScoreSubjectKeyBoardDlg : public platform::ui::Dialog {
public:
    explicit CScoreSubjectKeyBoardDlg(app::CScoreEvalSetBase* target, int dialogId = 6000);
    ~CScoreSubjectKeyBoardDlg() override;

    void SetTarget(app::CScoreEvalSetBase* target);
    app::CScoreEvalSetBase* target() const { return m_target; }

    // The window the keyboard is first placed against: the main menu when the screen's page lies in it, else the
    // page, else the screen.
    virtual QWidget* GetPlacementWindow() const;
    // Hides the quick values when they are shown, else shows them.
    virtual void ToggleQuickKeys();
    // Hides the number pad when it is shown, else shows it.
    virtual void ToggleNumberPad();
    // A keyboard still at its first place takes it again, when what the screen keeps in sight has changed.
    void FollowTarget();
    // The pending value, shown; a value above 99999999 is ignored.
    void SetValue(int value);

    int value() const { return m_value; }
    int panelState() const { return m_panelState; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void onOK() override {}
    void onCancel() override;

    // What differs in the evaluation keyboard: the slots it keeps its state in, the width of its mark column and
    // the keys that move with the areas.
    struct StateSlots {
        int* panelState;
        bool* placed;
        int* left;
        int* top;
    };
    virtual StateSlots stateSlots();
    virtual int markColumnWidth() const { return 0; }
    virtual std::vector<int> markKeys() const { return {}; }
    // How far the mark keys move when the quick values are hidden or shown.
    static constexpr int kMarkShiftWithQuickKeys = 321;

    controls::CExButton* key(int id) const;
    void writePanelState(int state);
    // Keeps the window's left and top in the slots. Each keyboard calls it from its own destructor, where
    // stateSlots() still answers for that keyboard.
    void rememberPlace(const StateSlots& kept);
    // The evaluation keyboard keeps its place in slots of its own: the number keyboard's destructor leaves its
    // slots alone then.
    void disownPlace() { m_placeOwner = false; }

private:
    void styleKeys();
    void place();
    // Where the keyboard stands when no place is remembered: by the placement window's bottom right corner, within
    // the area the screen leaves to it.
    QPoint firstPlace(int panelState) const;
    void pressDigit(int digit);
    void switchSound();
    void showSoundKeys();
    void setAreaVisible(const std::vector<int>& ids, bool visible);
    void moveKeys(const std::vector<int>& ids, int dx);
    static std::vector<int> leftArea();
    static std::vector<int> rightArea();
    int frameWidth(int areas) const;
    bool onTitle(const QPoint& at) const;
    QPoint dragTarget(const QPoint& pointer) const;

    QPointer<app::CScoreEvalSetBase> m_target;
    int m_value = 0;
    int m_panelState = 0;
    QPoint m_placement;
    bool m_placementPending = false;
    bool m_placeOwner = true;
    // The keyboard stands at its first place (not remembered, not dragged): it follows the screen it serves.
    bool m_automaticPlace = false;
    // Where the pointer took the title strip, in the keyboard's coordinates, while it is dragged.
    std::optional<QPoint> m_dragGrip;
    controls::CExStatic* m_display = nullptr;
    controls::CExImageButton* m_undo = nullptr;
    controls::CExImageButton* m_redo = nullptr;
};

}  // namespace scores

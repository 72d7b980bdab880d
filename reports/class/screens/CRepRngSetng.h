#pragma once

#include "controls/CExButton.h"
#include "controls/CExStatic.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "reports/class/screens/RangeSubjects.h"

#include <array>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace reports::classscreens {

// The modal dialog "集計範囲の設定" in which the teacher decides, subject by subject, which used units of the class
// count in its tallies. It lists the units of one subject by term with a tick each and writes the ticks that changed
// to 集計使用フラグ of "class.xml"; the tallies then read the class again. A subject out for external work on
// another computer is shown but cannot be changed. The pages that open it recompute their report afterwards.
class CRepRngSetng : public platform::ui::Dialog {
public:
    explicit CRepRngSetng(QWidget* parent = nullptr);
    ~CRepRngSetng() override;

    controls::CExGrid& grid() { return m_grid; }
    const std::vector<_stRangeSubject>& subjects() const { return m_subjects; }
    // The shown subject; null when the class offers none.
    const _stRangeSubject* shownSubject() const;
    // The shown subject is out for external work: nothing of it can be changed.
    bool takenOut() const { return m_takenOut; }

    // The commands, as the buttons and the subject list run them.
    void SelectAll(bool subTestOnly, bool ticked);
    void Apply();
    void CloseAsked();
    void SubjectChanged();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    // Enter and Escape do not close the dialog; 閉じる and the window's close command do.
    void onOK() override {}
    void onCancel() override {}
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Leave { Go, Stay };

    static classcontext::CClassContext* context();
    _stRangeSubject* shown();
    void createGrid();
    void placeTable();
    // Reads the shown subject's units when they have not been read, and starts it from what is stored. False
    // when the class could not be read (the user is being logged out and the dialog has ended).
    bool loadShown();
    void FillSubjectList();
    void ShowSubject();
    // The ticks of the grid into the shown subject's units.
    void ReadGrid();
    void RefreshUseColumn();
    // Writes the shown subject's changed ticks; only a save that succeeded makes them the stored ones and sends the
    // tallies to read the class again. False when not saved (the edits stay pending).
    bool SaveRange();
    // The save question when the shown subject has pending edits: Yes saves (staying when that failed), No drops
    // the edits, Cancel stays.
    Leave settleEdits();
    QString checkText(bool ticked) const;
    // The subject at the position of the list becomes the context's current one, by its code.
    void takeSubject(int position);

    std::vector<_stRangeSubject> m_subjects;
    int m_shown = -1;
    bool m_takenOut = false;
    controls::CExGrid m_grid;
    std::array<controls::CExButton, 8> m_buttons;
    controls::CExStatic m_externalWork;
};

}  // namespace reports::classscreens

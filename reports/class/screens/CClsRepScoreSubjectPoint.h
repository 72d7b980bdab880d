#pragma once

#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "reports/class/beans/ScoreListOrderEdit.h"

#include <array>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace reports::classscreens {

inline constexpr int kSubjectMode = ScoreListOrderEdit::kSubjects;
inline constexpr int kViewpointMode = ScoreListOrderEdit::kColumns;

// The names, display and order of the class score list's subjects (subject mode) or of one subject's columns
// (column mode), edited at once in the list's layout: add empty entries, delete added ones, name them, show or
// hide, move up and down. It ends with 1 through 閉じる or the window's close command, never by Enter or Escape.
class CClsRepScoreSubjectPoint : public platform::ui::Dialog {
public:
    CClsRepScoreSubjectPoint(ScoreListLayout& layout, classcontext::CClassContext& context, int mode,
                             QWidget* parent = nullptr);

    // Subject or column mode, chosen by the opener before the dialog is shown.
    void SetMode(int mode) {
        m_edit.SetMode(mode == kViewpointMode ? ScoreListOrderEdit::kColumns : ScoreListOrderEdit::kSubjects);
    }
    controls::CExGrid& grid() { return m_grid; }
    const ScoreListOrderEdit& edit() const { return m_edit; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onOK() override {}
    void onCancel() override {}
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowLanguageGroup();
    void FillGrid();
    int CurrentRow() const;
    void MakeCurrent(int row, const QString& column);
    void AddRow();
    void DeleteRow();
    void Move(bool up);

    ScoreListOrderEdit m_edit;
    classcontext::CClassContext& m_context;
    controls::CExGrid m_grid;
    std::array<controls::CExButton, 5> m_buttons;
};

}  // namespace reports::classscreens

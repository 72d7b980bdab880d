#pragma once

#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "support/FormatArchives.h"

#include <QString>

#include <vector>

namespace classcontext {
class CClassContext;
}
namespace evaluation {
class CGuideRepEvaluationMgr;
}
namespace reports {
class CDbClassAchievement;
}

namespace support::screens {

// 校務支援: the output formats of the Format folder, listed by name. The chosen format is filled with the class's
// marks of the current term and saved as a workbook of one sheet per page; formats are deleted, copied in from an
// archive the user chooses and, where the settings allow, imported from a board's template workbook.
class CSchoolSupportDlg : public platform::ui::Dialog {
public:
    CSchoolSupportDlg(classcontext::CClassContext& context, evaluation::CGuideRepEvaluationMgr& manager,
                      reports::CDbClassAchievement& cache, QWidget* parent = nullptr);
    ~CSchoolSupportDlg() override;

    const std::vector<FormatEntry>& formats() const { return m_formats; }
    controls::CExGrid& grid() { return m_grid; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;

private:
    void ListFormats();
    // The listed format of the grid's current row; null without one.
    const FormatEntry* SelectedFormat() const;
    void OnSelectFormat();
    void OnDeleteFormat();
    void OnLoadFormat();
    void OnImportFormat();
    QString FormatFolder() const;

    classcontext::CClassContext& m_context;
    evaluation::CGuideRepEvaluationMgr& m_manager;
    reports::CDbClassAchievement& m_cache;
    controls::CExGrid m_grid;
    std::vector<FormatEntry> m_formats;
};

}  // namespace support::screens

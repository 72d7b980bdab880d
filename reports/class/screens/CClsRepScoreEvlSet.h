#pragma once

#include "controls/CExComboBox.h"
#include "controls/grid/CExGrid.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/GuidePeriodGrades.h"
#include "pupils/CChildSelectBaseDlg.h"
#include "subjectdata/CIndRepCommonUtility.h"

#include <QString>

#include <array>
#include <vector>

namespace classdata {
class CTermViewpointResults;
}  // namespace classdata

namespace store {}

namespace reports::classscreens {

// The modal dialog 期ごとの評定編集: for one pupil and one subject it shows the term-end viewpoint marks of each
// term and of the year and the grade (評定) each of them gets, stored by hand or derived from the marks. A click on
// a grade steps it through 1 to the level count and "再計算" (the stored grade goes and the derived one returns);
// the changed grades are saved as the guidance record's own. A subject out for external work is shown only.
class CClsRepScoreEvlSet : public pupils::CChildSelectBaseDlg {
public:
    // The pupil to show first (0 or an unknown id: the first pupil), the guidance record's level count in use, and
    // the opener's manager with its grades loaded and results table loaded; neither is owned.
    CClsRepScoreEvlSet(int pupilId, int levelCount, evaluation::CGuideRepEvaluationMgr* manager,
                       const classdata::CTermViewpointResults* results, QWidget* parent = nullptr);
    ~CClsRepScoreEvlSet() override;

    controls::CExGrid& viewpointGrid() { return m_viewpointGrid; }
    controls::CExGrid& yearViewpointGrid() { return m_yearViewpointGrid; }
    controls::CExGrid& termGradeGrid() { return m_termGradeGrid; }
    controls::CExGrid& yearGradeGrid() { return m_yearGradeGrid; }
    // Year, term 1, term 2, term 3: set by a click, cleared by a load and a save.
    const std::array<bool, evaluation::kGuidePeriods>& changedFlags() const { return m_changed; }
    int subjectCode() const { return m_subjectCode; }
    bool takenOut() const { return m_takenOut; }

    // What a click on a grade cell does (period 0 the year, 1 to 3 a term).
    void ClickGrade(int period);
    // Writes the changed grades through the manager; false when refused or not saved (the flags stay).
    bool SaveGrades();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void LoadPupil() override;
    bool Save() override { return SaveGrades(); }
    bool IsUnchanged() override;
    void Close() override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createGrids();
    void placeLabels();
    void showTermLabels();
    // The viewpoints of the current subject used in the class's grade; false when the class could not be read.
    bool loadViewpoints();
    void showMarks();
    void showGrades();
    void writeGrade(controls::CExGrid& grid, int column, int grade);
    // A cell that takes no click: empty, or a grade shown that cannot be changed.
    void greyCell(controls::CExGrid& grid, int column, const QString& text = {});
    void greyColumn(controls::CExGrid& grid, int column);
    void showTakeOut();
    controls::CExGrid& gradeGridOf(int period);
    int gradeColumnOf(int period) const;
    void SubjectChanged();
    // Keeps the codes of the listed subjects and shows the current one (by its code) or the first.
    void takeListedSubjects(int currentCode);
    // The 教科コード of a list item; -1 for none.
    int codeOfItem(int item) const;
    void progress(int percent, const QString& text) const;

    subjectdata::CIndRepCommonUtility m_utility;
    std::array<bool, evaluation::kGuidePeriods> m_changed{};
    int m_levelCount;
    evaluation::CGuideRepEvaluationMgr* m_manager;
    const classdata::CTermViewpointResults* m_results;
    controls::CExGrid m_viewpointGrid;
    controls::CExGrid m_yearViewpointGrid;
    controls::CExGrid m_termGradeGrid;
    controls::CExGrid m_yearGradeGrid;
    controls::CExComboBox m_subjectCombo;
    evaluation::_stEvalPointTotal m_totals;
    std::vector<evaluation::GradedViewpoint> m_viewpoints;
    std::vector<int> m_subjectCodes;
    int m_subjectCode = -1;
    bool m_takenOut = false;
};

}  // namespace reports::classscreens

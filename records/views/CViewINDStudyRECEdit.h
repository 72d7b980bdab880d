#pragma once

#include "controls/CExButton.h"
#include "controls/CExComboBox.h"
#include "controls/grid/CExGrid.h"
#include "pupils/CChildSelectBaseDlg.h"
#include "records/data/CDbIndividualRecord.h"
#include "subjectdata/CIndRepCommonUtility.h"

#include <map>
#include <memory>
#include <vector>

namespace records::views {

// "学習の記録の編集": one subject's viewpoints of the class's grade with their class-wide wording, the shown pupil's
// level of each term ("○" under the level) and the year mark, and the subject's locks that hold for every pupil.
// It recomputes the marks from the test results, resets the wording to the master's and saves wording, marks and
// locks as one change that reaches the archive; after a failed save the pupil stays unsaved with the edits shown.
class CViewINDStudyRECEdit : public pupils::CChildSelectBaseDlg {
public:
    // `results` are the view's term viewpoint results, which the editor reads and never reloads.
    CViewINDStudyRECEdit(classcontext::CClassContext& context, CDbIndividualRecord& record,
                         std::shared_ptr<const PupilPointResultMap> results, int pupilId, QWidget* parent = nullptr);
    ~CViewINDStudyRECEdit() override;

    controls::CExGrid& grid() { return m_grid; }
    int levels() const { return m_levels; }
    int terms() const { return m_terms; }
    int subjectCode() const { return m_subjectCode; }
    // The lock box of a term index (0 the year, 1 to the class's terms); 0 when the class has none there.
    int lockBoxOf(int termIndex) const;
    // The grid column of a term's level (both from 1), and of the year mark.
    int levelColumn(int termIndex, int level) const { return (termIndex - 1) * m_levels + level + 1; }
    int yearColumn() const { return m_terms * m_levels + 2; }
    // The grid row of a viewpoint; -1 when the subject has none of it.
    int rowOf(int viewpointCode) const;
    bool unchanged() { return IsUnchanged(); }

    // The buttons' work, the questions asked first.
    void Recompute(bool lockTest);
    void ResetWording();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void LoadPupil() override;
    bool Save() override;
    bool IsUnchanged() override;
    void Close() override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void defineColumns();
    void placeControls();
    void fillGrid();
    void checkExternalWork();
    bool termLocked(int termIndex) const;
    int periodOf(int termIndex) const { return termIndex == 0 ? 0 : (m_terms == 3 ? termIndex : termIndex + 3); }
    // The term index of a period: 0 the year, 1 to 3 for 期コード 1 to 3, 1 and 2 for 4 and 5.
    static int termIndexOfPeriod(int period) { return period <= 3 ? period : period - 3; }
    void putLevel(int row, int termIndex, int level);
    void putYearMark(int row, const QString& mark);
    void clearTerm(int row, int termIndex);
    void onCellClick(int columnIndex, int row);
    void onKey(int key);
    void onSubjectChange();
    void progress(int percent, const char16_t* text) const;
    const _stIndStudySubject* currentWording() const;
    _stIndStudySubject changedWording() const;
    _stIndStudyPupil gridMarks() const;
    StudyLockMap boxLocks() const;

    classcontext::CClassContext& m_context;
    CDbIndividualRecord& m_record;
    std::shared_ptr<const PupilPointResultMap> m_results;
    subjectdata::CIndRepCommonUtility m_utility;
    int m_levels = 3;
    int m_terms = 3;
    int m_subjectCode = -1;
    bool m_externalWork = false;
    std::shared_ptr<const StudyWording> m_wording;
    std::shared_ptr<const StudyEvaluations> m_evaluations;
    std::map<int, int> m_lockBoxes;  // term index → box
    StudyLockMap m_savedLocks;
    std::map<int, int> m_rows;  // 観点コード → grid row
    controls::CExGrid m_grid;
    controls::CExComboBox m_subjectCombo;
    controls::CExButton m_resetButton;
    controls::CExButton m_recomputeButton;
};

}  // namespace records::views

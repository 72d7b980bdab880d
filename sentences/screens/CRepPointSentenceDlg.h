#pragma once

#include "controls/CExComboBox.h"
#include "controls/grid/CExGrid.h"
#include "pupils/CChildSelectBaseDlg.h"
#include "records/data/CDbPointKindList.h"
#include "records/data/CDbTermEndPointEval.h"

#include <vector>

class QComboBox;

namespace app {
class SentenceEditorOwner;
}

namespace sentences::screens {

// The per-viewpoint sentence editor (dialog 8017): a pupil's term-end learning-situation sentences of one subject,
// one grid row per viewpoint with its name, sentence, lock and regenerate cell. A save writes a row of
// 個別期末所見文1例 for every viewpoint shown and saves the class.
class CRepPointSentenceDlg : public pupils::CChildSelectBaseDlg {
public:
    // Term code 0 is the whole year; subject -1 (or one the list lacks) takes the first listed subject.
    CRepPointSentenceDlg(int pupilId, int termCode, int subjectCode, QWidget* parent,
                         classcontext::CClassContext& context, app::SentenceEditorOwner* owner = nullptr);
    ~CRepPointSentenceDlg() override;

    controls::CExGrid& grid() { return m_grid; }
    int termCode() const { return m_termCode; }
    int subjectCode() const { return m_subjectCode; }
    bool externalWork() const { return m_externalWork; }
    // Set once a save landed; the calling view reads its data again.
    bool saved() const { return m_saved; }
    // The lock of each grid row, one per viewpoint shown.
    const std::vector<bool>& rowLocks() const { return m_rowLocks; }

    // What a click on a cell of the grid does (the check box has changed already).
    void OnGridCellClick(int column, int row);

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void LoadPupil() override;
    bool Save() override;
    bool IsUnchanged() override { return m_grid.changedCells().empty(); }
    void Close() override;

    QComboBox* periodCombo() const;
    // The period list offers the whole year alone, chosen.
    void OfferYearOnly();

private:
    void createGrid();
    void placeControls();
    void defineColumns();
    void fillPeriods();
    void fillSubjects();
    void loadViewpoints();
    void setRowLock(int row, bool locked);
    void OnSubjectChanged();
    void OnPeriodChanged();
    void progress(int percent, const char16_t* text) const;

    classcontext::CClassContext& m_context;
    app::SentenceEditorOwner* m_owner;
    controls::CExComboBox m_subjectCombo;
    controls::CExGrid m_grid;
    records::CDbPointKindList m_points;
    records::CDbTermEndPointEval m_eval;
    std::vector<int> m_termCodes;
    std::vector<int> m_subjectCodes;
    std::vector<bool> m_rowLocks;
    int m_grade = 0;
    int m_subjectCode;
    int m_subjectPosition = 0;
    int m_termCode;
    int m_termPosition = 0;
    // The attitude viewpoint has its sentence too.
    bool m_leaveOutAttitude = false;
    bool m_saved = false;
    bool m_externalWork = false;
};

}  // namespace sentences::screens

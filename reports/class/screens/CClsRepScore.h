#pragma once

#include "controls/CExButton.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/class/screens/ClassTallyScreen.h"

#include <array>
#include <memory>

namespace evaluation {
class CGuideRepEvaluationMgr;
}

namespace reports {
class CClsRepScoreBean;
class CDbClassAchievement;
namespace classdefinitions {
class CReportClsScore;
}
}  // namespace reports

namespace reports::classscreens {

// The class score list (児童成績一覧表) of the school-support page: the period, the layout, the grade tally, the
// pupil order, the display marks of A, B and C, the subject and column order, the grade editor, the preview,
// workbook and CSV output and three clipboard copies. The subject order is saved to "class.xml" when the order
// dialog changed it and, unless that save landed, when the screen is left; a mark edit is saved when it is
// committed (Enter, or the edit left), and a mark edit whose save failed again when the screen is left.
class CClsRepScore : public ClassTallyScreen {
public:
    CClsRepScore(classcontext::CClassContext& context, evaluation::CGuideRepEvaluationMgr& manager,
                 CDbClassAchievement& cache, QWidget* parent = nullptr);
    ~CClsRepScore() override;

    // The bean's options into the report, page 0 built and the option controls set from the bean.
    void ShowReport();
    // The bean built from the class as it is now, then shown.
    void Rebuild();
    // After the page's tally-range (its cache recalculated first) or mark dialog closed.
    void Refresh(int changedBy);

    CClsRepScoreBean* bean() const { return m_bean.get(); }
    classdefinitions::CReportClsScore* definition() const { return m_definition.get(); }
    // A pupil's figure, mark or grade in the chosen period.
    bool DrawsABody() const override;

protected:
    bool onInitDialog() override;
    void InitScreen() override;
    long onMessage(int message, const std::any& payload) override;
    void OnTallyCommand(int id, int code) override;
    void OnPreviewClosed() override;
    // The output formats' dialog writes a term: not with the year chosen, nor without the dialog.
    bool OutputUsable(int id) const override;

private:
    void LeaveScreen();
    void ChoosePeriod();
    void EditMarks();
    // The marks of the three edits saved when they differ from those the class keeps; Saved when nothing differs.
    // Throws CExceptionAppDb when "class.xml" cannot be read.
    evaluation::MarkSave SaveEditedMarks();
    // The marks on screen saved before the screen is left; when that fails the teacher is asked: false when the
    // teacher stays, or the save failed again.
    bool MarksMayBeLeft();
    void SaveOrder();
    void OpenOrderDialog(int mode);
    void OpenGradeEditor();
    void Preview();
    void Export(bool workbook);
    void Copy(int column, int row);
    void ShowMarks();
    void OpenSupportFormats();
    QString OutputName(const QString& extension) const;

    classcontext::CClassContext& m_context;
    evaluation::CGuideRepEvaluationMgr& m_manager;
    CDbClassAchievement& m_cache;
    std::unique_ptr<classdefinitions::CReportClsScore> m_definition;
    std::unique_ptr<CClsRepScoreBean> m_bean;
    std::array<controls::CExButton, 10> m_buttons;
    bool m_initialised = false;
    // The list's order is in "class.xml".
    bool m_orderSaved = false;
    int m_termAtOpening = 0;
};

}  // namespace reports::classscreens

#pragma once

#include "moral/HeartCheckAnswers.h"
#include "moral/MoralMasters.h"
#include "pupils/CChildSelectBaseDlg.h"

#include <QFont>
#include <QRect>

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace moral {
struct HeartCheckCsvOutcome;
}  // namespace moral

namespace moral::screens {

// The questionnaire screen "道徳アンケート入力" (dialog 372): one pupil's 20 questions of three sub-questions, answered
// by ticking boxes or with the buttons 1, 2, 3 and クリア, which move on to the next sub-question; the pupil's lock,
// the class's textbook publisher, the CSV import, 保存 and 取消. The answers live in the screen's answer map until
// they are saved; a save that fails leaves the screen edited, so leaving it still asks.
class CMoralHeartCheck : public pupils::CChildSelectBaseDlg {
public:
    explicit CMoralHeartCheck(QWidget* parent = nullptr);
    ~CMoralHeartCheck() override;

    const HeartCheckAnswerMap& answers() const { return m_answers; }
    bool edited() const { return m_edited; }
    int currentSlot() const { return m_slot; }
    // The answers' rectangle of the current slot, highlighted when the user may edit.
    const QRect& highlight() const { return m_highlight; }
    bool canEdit() const;

    // The current pupil's answers on the boxes (a value that is no answer becomes -1 in his record).
    void ShowPupil();
    void SelectSlot(int slot);
    // Button k (1-3) or クリア (0) on the current slot, then the next slot.
    void AnswerAndAdvance(int kind);
    // Writes the answer map; true when saved (then the screen is no longer edited).
    bool SaveAnswers();
    void ImportCsv();

protected:
    void LoadPupil() override;
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onCancel() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    int currentPupilIdOrFirst() const;
    HeartCheckRecord& currentRecord();
    bool isGrade2() const;
    void Activate();
    void LoadAnswers();
    void FillPublisherCombo();
    void OnPublisherChange();
    void OnLock();
    void OnCancelInput();
    void OnAnswerBox(int slot, int box);
    void OnQuestionLabel(int slot);
    void SetAnswer(int slot, int kind);
    void SetAnswerBoxesEnabled(bool on);
    void SetInputButtonsEnabled(bool on);
    void ShowBoxes(int slot, int answer);
    void LayoutForm();
    void ReportImportErrors(const HeartCheckCsvOutcome& outcome);
    long ConfirmLeave();
    void setAllChildrenEnabled(bool on);

    classcontext::CClassContext& m_context;
    std::vector<classcontext::_stPupilInfo> m_roster;
    HeartCheckAnswerMap m_answers;
    std::vector<MoralPublisherEntry> m_publishers;
    bool m_edited = false;
    bool m_publisherChanging = false;
    bool m_noPublisherItem = false;
    int m_slot = 0;
    QRect m_highlight;
    QFont m_numberFont;
};

}  // namespace moral::screens

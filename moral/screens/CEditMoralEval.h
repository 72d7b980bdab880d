#pragma once

#include "moral/MoralEvaluations.h"
#include "moral/MoralSentenceRule.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButton.h"

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace moral::screens {

// The sentence editor "所見文例の編集" (dialog 376): the two sentences of one pupil and term, rewritten by hand,
// locked against regeneration or made again from the marks. Each pupil's sentences are saved on their own
// ("class.xml" at once); moving to another pupil or term with unsaved edits asks first.
class CEditMoralEval : public platform::ui::Dialog {
public:
    // The set and the rule are copied: the editor works on its own.
    CEditMoralEval(int termIndex, int row, const MoralEvaluationSet& set, const MoralSentenceRule& rule,
                   QWidget* parent = nullptr);

    int currentRow() const { return m_row; }
    int termIndex() const { return m_termIndex; }
    bool changed() const { return m_changed; }
    const MoralEvaluationSet& evaluations() const { return m_set; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onOK() override {}
    void onCancel() override { CloseAsking(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MoralEvaluationRecord* currentRecord();
    void FillPupils(int row);
    void LoadTexts();
    // Yes, No or Cancel (Cancel stops the move); Yes when nothing changed.
    int AskSave();
    // False when the save failed (the texts stay in the edits).
    bool SaveCurrent();
    void Regenerate(bool shortSentence);
    void MoveTo(int row);
    void JumpToNumber();
    void OnLock(bool shortSentence);
    void OnTermChanged();
    void CloseAsking();
    void applyLock(int edit, int button, bool locked);
    void updateButtons();

    classcontext::CClassContext& m_context;
    int m_termIndex;
    int m_row;
    MoralEvaluationSet m_set;
    MoralSentenceRule m_rule;
    platform::ui::SpinButton m_spin;
    bool m_changed = false;
    bool m_loading = false;
    bool m_enterInProgress = false;
};

}  // namespace moral::screens

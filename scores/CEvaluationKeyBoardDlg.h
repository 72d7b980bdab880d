#pragma once

#include "scores/CScoreSubjectKeyBoardDlg.h"

namespace scores {

// The software keyboard of the attitude entry screen: every key of the number keyboard, and keys for the
// evaluation marks A to E (five levels) or A to C (three, taller keys) in a column of their own. A mark key calls
// the screen's InputMark (MarkKeyTarget). It keeps its place and panel state apart from the number keyboard's.
class CEvaluationKeyBoardDlg : public CScoreSubjectKeyBoardDlg {
public:
    explicit CEvaluationKeyBoardDlg(app::CScoreEvalSetBase* target);
    ~CEvaluationKeyBoardDlg() override;

    int levels() const { return m_levels; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    StateSlots stateSlots() override;
    int markColumnWidth() const override { return kMarkColumn; }
    std::vector<int> markKeys() const override;

private:
    static constexpr int kMarkColumn = 55;
    int m_levels = 3;
};

}  // namespace scores

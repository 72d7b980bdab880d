#pragma once

#include "classdata/CTermViewpointResults.h"
#include "records/data/CIndRepTermEndOpinion.h"
#include "sentences/screens/CUnitOpinionSENT.h"

#include <memory>

namespace sentences::screens {

// The mini report card's sentence editor (dialog 210): the per-unit editor with a period combo that chooses the
// term whose units are listed, and a third sentence, the pupil's overall sentence (総評) of the subject and term.
// It reads the overall sentences from an opinion store of its own; the view reads its own again after it closed.
class CIndRepMiniRepSentence : public CUnitOpinionSENT {
public:
    CIndRepMiniRepSentence(QWidget* parent, int pupilId, classcontext::CClassContext& context,
                           app::SentenceEditorOwner* owner = nullptr);
    ~CIndRepMiniRepSentence() override;

    void SetReadOnly(bool readOnly) override;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void ListUnits(QComboBox& combo) override;
    classcontext::CUnitList::Units ListedUnits() const override;
    int TermOfUnit(const classcontext::_stClassUnit& unit) const override;
    void ShowExtra() override;
    void ClearExtra() override;
    void AddToSave(SentenceSave& save) override;
    void AfterSave() override;

private:
    void PeriodChanged();
    void RegenerateOverall();
    void LoadOpinions();

    classdata::CTermViewpointResults m_results;
    records::CIndRepTermEndOpinion m_opinions;
    int m_termIndex = -1;
};

}  // namespace sentences::screens

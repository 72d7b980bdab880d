/*
 * Puts keys for the evaluation marks on the number keyboard and passes each press to the entry
 * screen. The number of levels, taken from the class settings in onInitDialog, decides which of
 * two key sets is visible and which ids markKeys returns. onCommand looks the pressed id up in
 * that set and leaves ids outside it to the base.
 */
#include "scores/CEvaluationKeyBoardDlg.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "controls/CExButton.h"
#include "platform/sound/VoicePlayer.h"
#include "scores/KeyboardIds.h"
#include "scores/MarkKeyTarget.h"
#include "store/ClassValues.h"

namespace scores {

namespace {

using store::classxml::kThreeLevels;
constexpr int kMarkFont = 16;
constexpr std::array<char16_t, 5> kMarks = {u'A', u'B', u'C', u'D', u'E'};

}  // namespace

CEvaluationKeyBoardDlg::CEvaluationKeyBoardDlg(app::CScoreEvalSetBase* target)
    : CScoreSubjectKeyBoardDlg(target, kEvaluationKeyboardDialog) {
    disownPlace();
}

// The place is stored here because, once the base destructor runs, the virtual stateSlots would no
// longer reach this class. stateSlots uses the main frame unchecked, hence the test.
CEvaluationKeyBoardDlg::~CEvaluationKeyBoardDlg() {
    if (app::GetMainFrame()) {
        rememberPlace(stateSlots());
    }
}

CScoreSubjectKeyBoardDlg::StateSlots CEvaluationKeyBoardDlg::stateSlots() {
    classcontext::_stApplicationState& state = app::GetMainFrame()->ClassContext().applicationState();
    return {&state.evaluationKeyboardState, &state.evaluationKeyboardPlaced, &state.evaluationKeyboardX,
            &state.evaluationKeyboardY};
}

std::vector<int> CEvaluationKeyBoardDlg::markKeys() const {
    if (m_levels == kThreeLevels) {
        return {kThreeLevelMarkKeys.begin(), kThreeLevelMarkKeys.end()};
    }
    return {kFiveLevelMarkKeys.begin(), kFiveLevelMarkKeys.end()};
}

bool CEvaluationKeyBoardDlg::onInitDialog() {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame) {
        return false;
    }
    // A setting other than three levels counts as five.
    m_levels = frame->ClassContext().screen().classSetting.evaluationLevels == kThreeLevels ? kThreeLevels : 5;
    const platform::paint::Font* font = frame->GetFont(kMarkFont);
    const auto markKey = [&](int id, size_t mark, bool shown) {
        auto* button = new controls::CExButton(this);
        if (!button->SubclassDlgItem(id, this)) {
            delete button;
            return;
        }
        // The set not in use is attached as well, since it has to be hidden.
        button->setVisible(shown);
        if (!shown) {
            return;
        }
        button->SetThemed(false);
        button->SetFaceColor(0xFFFFFF);
        button->SetTextColor(classdata::EvaluationMarkColour(QString(kMarks[mark])));
        if (font) {
            button->setFont(font->qfont());
        }
    };
    for (size_t i = 0; i < kFiveLevelMarkKeys.size(); ++i) {
        markKey(kFiveLevelMarkKeys[i], i, m_levels != kThreeLevels);
    }
    for (size_t i = 0; i < kThreeLevelMarkKeys.size(); ++i) {
        markKey(kThreeLevelMarkKeys[i], i, m_levels == kThreeLevels);
    }
    // The base comes last, so that m_levels, which markKeys reads, is already settled.
    return CScoreSubjectKeyBoardDlg::onInitDialog();
}

void CEvaluationKeyBoardDlg::onCommand(int id, int code) {
    const std::vector<int> keys = markKeys();
    const auto found = std::find(keys.begin(), keys.end(), id);
    if (found == keys.end()) {
        CScoreSubjectKeyBoardDlg::onCommand(id, code);
        return;
    }
    // The position in the key set is the mark: the third key gives 2, so 'C' and kFirstMarkClip +
    // 2.
    const int mark = static_cast<int>(found - keys.begin());
    if (auto* screen = dynamic_cast<MarkKeyTarget*>(target())) {
        screen->InputMark(QString(kMarks[static_cast<size_t>(mark)]), platform::sound::kFirstMarkClip + mark);
    }
}

}  // namespace scores

/*
 * Extends the shared threshold panel to five levels by adding two minimums, their mirrors and two
 * labels to the id lists the base walks at set-up. With four inputs, the base also loads the
 * minimums of grades 4 and 5.
 */
#include "evalscreens/CEvlRangeDlg5.h"

namespace evalscreens {

namespace {
constexpr double kEvlRangeDlg5Maximum = 5.0;
constexpr int kEvlRangeDlg5Levels = 5;
constexpr int kLabel4 = 7013;
constexpr int kLabel5 = 7014;
}  // namespace

CEvlRangeDlg5::CEvlRangeDlg5(GradeThresholdOwner& owner, evaluation::CGuideRepEvaluationMgr& manager, QWidget* parent)
    : CEvlRangeDlgBase(kTemplateId, kEvlRangeDlg5Maximum, kEvlRangeDlg5Levels, owner, manager, parent) {}

bool CEvlRangeDlg5::EnableControls(bool enable) {
    bool all = CEvlRangeDlgBase::EnableControls(enable);
    for (int id : {kMinimum4Edit, kMinimum5Edit, kBelow3Edit, kBelow4Edit}) {
        all = hasItem(id) && all;
        enableItem(id, enable);
    }
    return all;
}

std::vector<int> CEvlRangeDlg5::labelIds() const {
    std::vector<int> ids = CEvlRangeDlgBase::labelIds();
    ids.insert(ids.end(), {kLabel4, kLabel5});
    return ids;
}

// The order matters: ReadThresholds wants each value above the one before, and mirrorIds pairs
// with it by index.
std::vector<int> CEvlRangeDlg5::inputIds() const {
    return {kMinimum2Edit, kMinimum3Edit, kMinimum4Edit, kMinimum5Edit};
}

std::vector<int> CEvlRangeDlg5::mirrorIds() const {
    return {kBelow1Edit, kBelow2Edit, kBelow3Edit, kBelow4Edit};
}

}  // namespace evalscreens

/*
 * Sets up the shared threshold panel for three levels, so a minimum above 3.0 is refused when
 * read.
 */
#include "evalscreens/CEvlRangeDlg3.h"

namespace evalscreens {

namespace {
constexpr double kMaximum = 3.0;
constexpr int kLevels = 3;
}  // namespace

CEvlRangeDlg3::CEvlRangeDlg3(GradeThresholdOwner& owner, evaluation::CGuideRepEvaluationMgr& manager, QWidget* parent)
    : CEvlRangeDlgBase(kTemplateId, kMaximum, kLevels, owner, manager, parent) {}

}  // namespace evalscreens

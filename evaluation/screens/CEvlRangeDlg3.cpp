#include "evaluation/screens/CEvlRangeDlg3.h"

namespace evaluation {

namespace {
constexpr double kMaximum = 3.0;
constexpr int kLevels = 3;
}  // namespace

CEvlRangeDlg3::CEvlRangeDlg3(GradeThresholdOwner& owner, CGuideRepEvaluationMgr& manager, QWidget* parent)
    : CEvlRangeDlgBase(kTemplateId, kMaximum, kLevels, owner, manager, parent) {}

}  // namespace evaluation

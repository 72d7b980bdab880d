#pragma once

#include "evalscreens/CEvlRangeDlgBase.h"

namespace evalscreens {

// The threshold panel of three levels (minimums of grades 2 and 3).
class CEvlRangeDlg3 : public CEvlRangeDlgBase {
public:
    static constexpr int kTemplateId = 235;

    CEvlRangeDlg3(GradeThresholdOwner& owner, evaluation::CGuideRepEvaluationMgr& manager, QWidget* parent = nullptr);
};

}  // namespace evalscreens

#pragma once

#include "evalscreens/CEvlRangeDlgBase.h"

namespace evalscreens {

// The threshold panel of five levels (minimums of grades 2 to 5).
class CEvlRangeDlg5 : public CEvlRangeDlgBase {
public:
    static constexpr int kTemplateId = 234;

    CEvlRangeDlg5(GradeThresholdOwner& owner, evaluation::CGuideRepEvaluationMgr& manager, QWidget* parent = nullptr);

    bool EnableControls(bool enable) override;

protected:
    std::vector<int> labelIds() const override;
    std::vector<int> inputIds() const override;
    std::vector<int> mirrorIds() const override;
};

}  // namespace evalscreens

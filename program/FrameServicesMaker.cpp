#include "program/FrameServicesMaker.h"

#include "accounts/CDbClassCreate.h"
#include "accounts/CDbClassList.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "moral/MoralSharedState.h"
#include "records/data/CDbIndividualRecord.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "settings/CDbViewPointData.h"
#include "support/OpinionCodesTable.h"
#include "totals/CDbGradeTotalSetting.h"

namespace program {

app::FrameServices MakeFrameServices() {
    app::FrameServices s;
    s.gradeTotalSetting = std::make_shared<totals::CDbGradeTotalSetting>();
    s.classList = std::make_shared<accounts::CDbClassList>();
    s.evaluationSetting = std::make_shared<evaluation::CDbEvaluationSetting>();
    s.guideRepEvaluationMgr = std::make_shared<evaluation::CGuideRepEvaluationMgr>();
    s.classCreate = std::make_shared<accounts::CDbClassCreate>();
    s.viewPointData = std::make_shared<settings::CDbViewPointData>();
    s.individualRecord = std::make_shared<records::CDbIndividualRecord>();
    s.moralState = std::make_shared<moral::MoralSharedState>();
    s.opinionCodes = std::make_shared<support::OpinionCodesTable>();
    s.makeAchievementCache = [](bool absentCountsAsZero) {
        return std::make_shared<reports::CDbClassAchievement>(absentCountsAsZero);
    };
    return s;
}

}  // namespace program

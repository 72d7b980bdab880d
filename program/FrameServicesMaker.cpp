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

app::ClassServices MakeClassServices() {
    app::ClassServices s;
    s.gradeTotalSetting = std::make_shared<totals::CDbGradeTotalSetting>();
    s.evaluationSetting = std::make_shared<evaluation::CDbEvaluationSetting>();
    s.guideRepEvaluationMgr = std::make_shared<evaluation::CGuideRepEvaluationMgr>();
    s.viewPointData = std::make_shared<settings::CDbViewPointData>();
    s.individualRecord = std::make_shared<records::CDbIndividualRecord>();
    s.moralState = std::make_shared<moral::MoralSharedState>();
    s.opinionCodes = std::make_shared<support::OpinionCodesTable>();
    return s;
}

app::FrameServices MakeFrameServices() {
    app::FrameServices s;
    s.classList = std::make_shared<accounts::CDbClassList>();
    s.classCreate = std::make_shared<accounts::CDbClassCreate>();
    s.makeClassServices = MakeClassServices;
    s.makeAchievementCache = [](bool absentCountsAsZero) {
        return std::make_shared<reports::CDbClassAchievement>(absentCountsAsZero);
    };
    return s;
}

}  // namespace program

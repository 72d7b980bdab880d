#include "evaluation/GuidePeriodGrades.h"

#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "classdata/DocumentAccess.h"
#include "platform/xml/XPathText.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <algorithm>

namespace evaluation {

namespace {

constexpr int kLanguageSubject = 10;
constexpr int kFirstGradedGrade = 3;
constexpr int kTermPeriods = 3;

}  // namespace

std::vector<GradedViewpoint> LoadGradedViewpoints(const classcontext::CClassContext& context, int subjectCode) {
    using namespace store::classxml;
    store::XmlTableCursor cursor;
    const QString condition = platform::xml::attributeCondition(kSubjectCodeField, subjectCode) +
                              platform::xml::attributeCondition(GradeUsageField(context.screen().header.grade), 1);
    if (!classdata::OpenDocument(cursor, context.archivePath(), kDocument) ||
        !cursor.Select(kViewpointKindTable, condition, true)) {
        throw store::CExceptionAppDb{};
    }
    const bool merged = context.applicationState().languageAndKanji;
    std::vector<GradedViewpoint> viewpoints;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const QString name = cursor.GetStringAt(1);
        if (subjectCode == kLanguageSubject && ((merged && (name == store::classxml::kKanjiViewpointName ||
                                                            name == store::classxml::kWordsViewpointName)) ||
                                                (!merged && name == store::classxml::kLanguageViewpointName))) {
            continue;
        }
        viewpoints.push_back({cursor.GetIntAt(0), name});
    }
    return viewpoints;
}

std::vector<int> GradeCountedViewpoints(int subjectCode, const std::vector<int>& shownCodes) {
    std::vector<int> counted;
    for (const int code : shownCodes) {
        const bool languagePart = subjectCode == kLanguageSubject && (code == store::classxml::kKanjiViewpoint ||
                                                                      code == store::classxml::kWordsViewpoint);
        const int counts = languagePart ? store::classxml::kLanguageViewpoint : code;
        if (std::find(counted.begin(), counted.end(), counts) == counted.end()) {
            counted.push_back(counts);
        }
    }
    return counted;
}

_stEvalPointTotal PeriodMarkPoints(const classcontext::CClassContext& context,
                                   const classdata::CTermViewpointResults& results, int pupilId, int subjectCode,
                                   const std::vector<GradedViewpoint>& viewpoints) {
    _stEvalPointTotal points;
    points.levels = context.screen().classSetting.evaluationLevels;
    const auto& terms = context.screen().termSelection;
    const int termCount = std::min<int>(context.screen().header.termDivision, static_cast<int>(terms.size()));
    std::vector<int> shown;
    for (const GradedViewpoint& viewpoint : viewpoints) {
        shown.push_back(viewpoint.code);
    }
    for (const int code : GradeCountedViewpoints(subjectCode, shown)) {
        for (int term = 1; term <= std::min(termCount, kTermPeriods); ++term) {
            const int earned = points.MarkPoints(
                results.GetMark(pupilId, subjectCode, terms[static_cast<size_t>(term - 1)].termCode, code));
            if (earned > 0) {
                points.termSum[static_cast<size_t>(term - 1)] += earned;
                ++points.termCount[static_cast<size_t>(term - 1)];
            }
        }
        const int earned = points.MarkPoints(results.GetMark(pupilId, subjectCode, kGuideYear, code));
        if (earned > 0) {
            points.yearSum += earned;
            ++points.yearCount;
        }
    }
    return points;
}

std::optional<int> PeriodGrade(CGuideRepEvaluationMgr& manager, const _stEvalPointTotal& points, int pupilId,
                               int subjectCode, int period, int gradeLevels, bool manualWins) {
    const classcontext::CClassContext* context = manager.classContext();
    if (!context || context->screen().header.grade < kFirstGradedGrade || period < kGuideYear || period > kGuideTerm3) {
        return std::nullopt;
    }
    const int count = period == kGuideYear ? points.yearCount : points.termCount[static_cast<size_t>(period - 1)];
    if (count == 0) {
        return std::nullopt;
    }
    const int stored = manualWins ? manager.GetGrade(pupilId, subjectCode, period) : kNoGrade;
    if (stored != kNoGrade) {
        return stored;
    }
    return manager.GradeFromMean(gradeLevels, points.ScaledMean(period, gradeLevels));
}

}  // namespace evaluation

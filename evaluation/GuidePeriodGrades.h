#pragma once

#include "evaluation/CGuideRepEvaluationMgr.h"

#include <QString>

#include <optional>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace classdata {
class CTermViewpointResults;
}  // namespace classdata

namespace evaluation {

// A viewpoint whose term-end marks make a subject's grade (評定).
struct GradedViewpoint {
    int code = 0;
    QString name;
};

// The viewpoints of the subject that 観点種類 uses in the class's grade, in its order; of 国語 言語, or 漢字 and 言葉,
// as the class shows 国語. Throws store::CExceptionAppDb when "class.xml" cannot be read.
std::vector<GradedViewpoint> LoadGradedViewpoints(const classcontext::CClassContext& context, int subjectCode);

// 国語's grade is the class's one figure whether 言語 is shown merged or its halves 漢字 and 言葉 apart: 言語 counts
// once, its mark that of the halves summed, never 漢字 and 言葉 beside it. The codes of the shown viewpoints whose
// marks make the grade, in their order, 言語 where the first of it or its halves stands.
std::vector<int> GradeCountedViewpoints(int subjectCode, const std::vector<int>& shownCodes);

// The points a pupil's term-end marks of the viewpoints earn in each period: the terms of the class's term list
// (period 1 to 3) and the year, on the class's level count; the viewpoints counted as GradeCountedViewpoints counts
// them.
_stEvalPointTotal PeriodMarkPoints(const classcontext::CClassContext& context,
                                   const classdata::CTermViewpointResults& results, int pupilId, int subjectCode,
                                   const std::vector<GradedViewpoint>& viewpoints);

// The grade of a pupil's subject in a period (kGuideYear or a term 1 to 3) on the level count in use, as every screen
// and sheet shows it: none for a period without a counted mark (not even a grade set by hand: it has nothing to stand
// for), when no minimums are kept for the level count, and in the first and second grades, which have no grades;
// else the grade set by hand when `manualWins` and there is one, else the one the period's own marks earn.
std::optional<int> PeriodGrade(CGuideRepEvaluationMgr& manager, const _stEvalPointTotal& points, int pupilId,
                               int subjectCode, int period, int gradeLevels, bool manualWins = true);

}  // namespace evaluation

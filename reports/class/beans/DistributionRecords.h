#pragma once

#include <QString>

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace reports {

// One pupil's result in one unit test, as the score distribution counts it.
struct _SUnitRate {
    int pupil = 0;        // 児童管理番号
    int subject = 0;      // 教科コード of the unit
    int termOfThree = 0;  // 実施時期三学期制
    int termOfTwo = 0;    // 実施時期前後期制
    QString unitCode;     // up to 12
    QString unitName;     // up to 30
    int score = 0;        // weighted score total
    int fullMarks = 0;    // weighted full-marks total, never 0
    double rate = 0;      // the integer rate in percent
    QString mark;         // "A" to "E"
};

using DistributionRecords = std::vector<_SUnitRate>;

// The distribution's own rate per pupil and unit, straight from the class's scores: over the unit's score
// viewpoints (the language and attitude viewpoints count neither points nor full marks), each score and full mark
// weighted by the unit's 重み, the integer rate, and the mark by the thresholds of the unit's first counted
// viewpoint. A pupil without an entered score in a unit, or a unit without full marks, gives no record. Only pupils
// who take tests and are not transferred out. Appends to `out`; throws store::CExceptionAppDb when "class.xml"
// cannot be read.
void LoadDistributionRecords(const classcontext::CClassContext& context, DistributionRecords& out);

}  // namespace reports

#pragma once

#include <QString>

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace store {
class XmlTableCursor;
}  // namespace store

namespace records {

// One computed result of a pupil for a viewpoint of a subject in a period (0 the whole year).
struct _stIndTermPointResult {
    bool attitude = false;  // the row of the subject's attitude viewpoint
    int pupilId = 0;        // 児童管理番号
    int viewpointCode = 0;  // 観点コード
    int period = 0;         // 期コード; 0 the year
    int subjectCode = 0;    // 教科コード
    int count = 0;          // units counted (score row) or marked (attitude row)
    int score = -1;         // weighted score total, -1 none (score row); sum of entered 数値総評価 (attitude row)
    int fullMarks = 0;      // weighted full-marks total (score row); counted units × 100 (attitude row)
    int rate = -1;          // achievement percent, -1 none (score row); mean of the units' marks (attitude row)
    QString mark;           // "A" to "E"; empty for no rate; "-" when the class has no threshold row for it
    QString opinion;        // up to 255, with opinions only
    bool flag = false;      // always false
    bool hasOpinion = false;
};

// The evaluation ladder: at least A → "A", B → "B"; with three levels anything lower is "C"; else at least C → "C",
// at least D → "D", else "E".
QString TermEndMark(double value, int thresholdA, int thresholdB, int thresholdC, int thresholdD, int levels);

// The term viewpoint results of every active pupil (名簿 rows with 得点入力順 and 転出フラグ "0") of the class whose
// "class.xml" the cursor is open on, for every subject, viewpoint and period and for the year. The class's number of
// terms, evaluation levels and absence rule come from the context; the unit rows come from the unit-data caches.
// With opinions, score rows without a rate are included and every row gets the pupil's own term-end opinion or the
// standard sentence of its mark. Throws store::CExceptionAppDb when the document cannot be read.
std::vector<_stIndTermPointResult> ComputeTermViewpointResults(const classcontext::CClassContext& context,
                                                               store::XmlTableCursor& cursor, bool withOpinions);

// Installs the computation for the term viewpoint results of the report screens (without opinions).
void InstallTermViewpointComputation();

}  // namespace records

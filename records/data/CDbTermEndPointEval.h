#pragma once

#include "classdata/CDbBase.h"
#include "common/ExactRates.h"

#include <QString>

#include <set>
#include <utility>
#include <vector>

namespace records {

// A term-end viewpoint record of a pupil: a stored opinion of 個別期末所見文1例, or a computed evaluation.
struct _stTermEndPointRecord {
    int pupilId = -1;  // 児童管理番号; -1 in a computed record
    int viewpointCode = 0;
    int termCode = 0;  // 期コード; 0 the year
    QString opinion;   // 所見, up to 255
    bool locked = false;
    QString mark;  // empty in a stored record
    int thresholdA = -1, thresholdB = -1, thresholdC = -1, thresholdD = -1;
    bool stored = false;
};

// One evaluation of ComputeEvaluations.
struct _stPointEvalResult {
    double rate = 0.0;  // percent
    // The rate exactly, as a fraction of 1, for the class's mean of its pupils' rates.
    common::ExactFraction exactRate{0, 1};
    // What the rate is of: the weighted points (the attitude's mark values) and full marks (100 a marked unit), for
    // the class's rate over its pupils' sums where absences count as 0.
    long long points = 0;
    long long fullMarks = 0;
    int subjectCode = 0;
    int viewpointCode = 0;
    int termCode = 0;  // the period of the result; 0 for the year
    QString mark;      // "A" to "E"; "-" for no rate or no threshold row
    QString opinion;   // the standard term-end sentence of the mark, up to 255
    int pupilId = -1;  // the pupil of a result of one pupil; -1 in a class mean
};

// What ComputeEvaluations evaluates.
struct EvaluationRequest {
    int pupilId = -1;
    bool wholeYear = false;
    bool wholeClass = false;  // every pupil; the results are then the class means per viewpoint
    // With wholeClass: each pupil's own results in place of the class means, pupils who left included.
    bool eachPupil = false;
    int subjectCode = -1;    // -1 every subject
    int termFilter = -1;     // -1 or 0 every period
    int viewpointCode = -1;  // -1 every viewpoint
    bool attitudeOnly = false;
};

// What SaveOpinions did: the records written into the document, and whether the document reached the archive. A
// failed save has been told by the store and undone in memory.
struct OpinionSaveResult {
    int written = 0;
    bool saved = false;
};

// The term-end viewpoint evaluations of a pupil: marks and rates computed from the unit data against the term-end
// thresholds (期末観点評価), the standard sentences of the marks, and the pupil's stored term-end opinions.
class CDbTermEndPointEval : public classdata::CDbBase {
public:
    explicit CDbTermEndPointEval(classcontext::CClassContext* context = nullptr);

    // The pupil's stored opinions of the term and subject (marks empty); when there are none, the computed records of
    // every evaluated viewpoint. The number of records; 0 when "class.xml" cannot be read.
    int LoadPupil(int pupilId, int termCode, int grade, int subjectCode);
    // The computed records of one viewpoint; the stored opinions are not consulted.
    int Recalculate(int pupilId, int termCode, int subjectCode, int viewpointCode);
    const _stTermEndPointRecord* FindPoint(int viewpointCode) const;
    const std::vector<_stTermEndPointRecord>& records() const { return m_records; }

    // Writes each record's opinion and lock flag (pupil, viewpoint and term filled) and saves.
    [[nodiscard]] OpinionSaveResult SaveOpinions(const std::vector<_stTermEndPointRecord>& records);

    std::vector<_stPointEvalResult> ComputeEvaluations(const EvaluationRequest& request);
    // The codes of the viewpoints named 関意態 or 態度, read once per object.
    const std::set<int>& GetAttitudePointCodes();

private:
    std::vector<_stTermEndPointRecord> computedRecords(const EvaluationRequest& request);
    // (児童管理番号, 単元コード) of every pupil marked absent from a unit.
    std::set<std::pair<int, QString>> unitAbsences();

    std::vector<_stTermEndPointRecord> m_records;
    std::set<int> m_attitudeCodes;
    bool m_attitudeCodesLoaded = false;
};

}  // namespace records

#pragma once

#include "classdata/CDbBase.h"
#include "subjectdata/UnitDataCache.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace records {

// One unit of a pupil's unit report.
struct _stUnitReportUnit {
    QString unitCode;  // up to 12
    QString unitName;  // up to 30
    // The class has scored the unit's test; a unit only evaluated so far has no full marks or expected score.
    bool scored = false;
    // The weighted figures, in hundredths (the figure times the unit's 重み in percent), exact: the sheets print them
    // whole or with their decimals and total them as they are. A unit weighted 0 weighs 0 in them.
    long long fullMarks = 0;         // the unit's full marks over all viewpoints, class-wide
    long long enteredFullMarks = 0;  // the pupil's full marks over the viewpoints with an entered score
    long long score = 0;             // the pupil's score
    bool hasScore = false;
    // The pupil sat the unit (a score in any part) or is marked absent from it: where absences count as 0 its full
    // marks count in his totals. A test given before he joined, or not marked for him yet, stays out of them.
    bool satOrAbsent = false;
    int thresholdA = -1, thresholdB = -1, thresholdC = -1, thresholdD = -1;
    // The expected score, weighted, a blank part 0; a unit none of whose parts has a 期待得点 has no expected score
    // at all.
    long long expectedScore = 0;
    bool hasExpectedScore = false;
    double classAverage = 0.0;    // weighted points when absence counts as zero, else a percentage
    int classAveragePercent = 0;  // the class average as the rate the sheets print, rounded once
    bool hasClassAverage = false;
    // The unit's own figures, unweighted, of which its rate is (the weight scales its share of totals only): the
    // pupil's score, the full marks of his entered viewpoints, and the unit's full marks over all viewpoints.
    int ownScore = 0;
    int ownEnteredFullMarks = 0;
    int ownFullMarks = 0;
    int ownExpectedScore = 0;
    int ownExpectedFullMarks = 0;
    int weight = 100;  // 重み in percent
    // The opinions shown (the first set: 言語 merged) and, for the sentence editor, the second set (漢字 and 言葉).
    QString oneExample;   // up to 255
    QString twoExamples;  // up to 255
    bool oneExampleSet = false, twoFirstSet = false, twoSecondSet = false;
    bool oneExampleLocked = false, twoExamplesLocked = false;
    QString oneExample2;
    QString twoExamples2;
    bool oneExampleSet2 = false, twoFirstSet2 = false, twoSecondSet2 = false;
    // Some pupil an output carries has a sentence of his own stored for the unit, 1例 or 2例: the sheets print it
    // whether or not anyone has a score.
    bool oneExampleStored = false, twoExamplesStored = false;
};

// A unit's figure weighted by its 重み (in percent), in hundredths.
inline long long WeightedHundredths(long long figure, int weight) {
    return figure * weight;
}

// The rate of a unit on the sheets: its own points over its own full marks by the program's one rule, whatever
// its weight (against all its viewpoints' full marks when an absent pupil's score counts as zero); none without a
// score or full marks.
std::optional<int> UnitOwnPercent(const _stUnitReportUnit& unit, bool absentCountsAsZero);

// The unit sentence a sheet or an editor shows, 1例 or 2例: of an object that keeps both 国語 variants (its
// language-variant flag set), those with 言語 where the class shows 言語 merged, those with 漢字 and 言葉 where it
// shows them apart. The two variants differ only for 国語, so that the sheets, the cards and the editor opened from
// them show one sentence for a pupil's unit.
const QString& ShownUnitOpinion(const _stUnitReportUnit& unit, bool twoExamples, bool languageMerged);

struct _stUnitReportSubject;

// A pupil's total of a subject on the sheets, units weighted 0 left out: his weighted points over the weighted full
// marks that count for him (with absences as 0 those of the units he sat or is marked absent from, else those of his
// entered parts). A total of blanks only, or one without full marks, has no rate (and no score to print); a marked
// absence counts 0 where absences count as 0.
struct UnitReportTotal {
    bool rated = false;
    long long score = 0;
    long long fullMarks = 0;
    // The rate as the sheets print it, cut once; none when the total is not rated.
    std::optional<int> Percent() const;
};
UnitReportTotal PupilSubjectTotal(const _stUnitReportSubject& subject, bool absentCountsAsZero);

// One subject of a pupil's unit report; subjectCode -1 marks an empty slot (the used slots come first).
struct _stUnitReportSubject {
    int subjectCode = -1;
    QString subjectName;            // up to 6
    long long fullMarksTotal = -1;  // weighted full marks of the subject's scored units, in hundredths; -1 none
    int rateByTotals = -1;          // class rate of the subject from the class totals; -1 none
    int rateByPupils = -1;          // class rate of the subject as the mean of the pupils' rates; -1 none
    std::vector<_stUnitReportUnit> units;
};

inline constexpr int kUnitReportSubjects = 10;

// What the unit diagnosis sheet and the mini report card show of one pupil in one period: the units grouped by
// subject with the pupil's weighted scores, the class reference values and the unit opinions. A view keeps one per
// pupil and period; the class values of a period are computed by its first loaded object and copied to the others.
class CDbPersonalUnitReport : public classdata::CDbBase {
public:
    explicit CDbPersonalUnitReport(classcontext::CClassContext* context = nullptr);

    // The units of the period (with `inputUnitsOnly` those with score or attitude entry), from the class context.
    int LoadUnits(int period, const CDbPersonalUnitReport* first, bool inputUnitsOnly);
    // The pupil on screen: reference values (copied from `first` when it has them), scores and opinions. 1, or 0
    // when "class.xml" cannot be read.
    int LoadShownPupil(const CDbPersonalUnitReport* first, int period, int pupilId);
    // A pupil of a range output.
    int LoadRangePupil(const CDbPersonalUnitReport* first, int period, int pupilId);
    // The stored unit opinions, completed by composed ones.
    int LoadUnitOpinions(int period, int pupilId);
    // Only the composed opinions.
    int LoadStandardOpinions(int period, int pupilId);

    _stUnitReportUnit* FindUnit(int subjectCode, const QString& unitCode);
    const _stUnitReportUnit* FindUnit(int subjectCode, const QString& unitCode) const;
    // The class reference values of the period.
    int SelectAverageData(int period);

    const std::array<_stUnitReportSubject, kUnitReportSubjects>& subjects() const { return m_subjects; }
    // A chosen subject has a unit loaded with a class average: full marks alone come from the unit's criteria, and
    // a unit nobody has a score in prints dashes for every pupil.
    bool RatesAUnitOf(const std::function<bool(int subjectCode)>& chosen) const;
    // A chosen subject has a unit with a sentence of some pupil's own stored, of the examples shown (1例 or 2例).
    bool StoresAUnitOpinionOf(const std::function<bool(int subjectCode)>& chosen, bool twoExamples) const;
    // Some active pupil's PupilSubjectTotal of the subject has a rate. Every pupil's scores are read for it, so it is
    // worked out when first asked and kept with the class values it was asked of, which a pupil loaded after them
    // shares; class values loaded again (after a change of the class's data) ask afresh.
    bool SomeTotalRated(int subjectCode) const;

    // Two opinion sets for 国語: the first with 言語, the second with 漢字 and 言葉 (the sentence editor).
    bool languageVariant = false;
    bool referenceLoaded = false;
    bool opinionsLoaded = false;
    bool scoresLoaded = false;
    // Forgets what was loaded (the view drops its cached pupils).
    void ClearLoaded() { referenceLoaded = opinionsLoaded = scoresLoaded = false; }

    // A standard unit sentence chosen for the pupil, in the order the opinions take them.
    struct StandardSentence {
        QString unitCode;
        int viewpointCode = 0;
        int subjectCode = 0;
        QString sentence;
    };

protected:
    void LoadScores(int period, int pupilId);
    void LoadOpinions(int period, int pupilId);
    void BuildStandardOpinions(int period, int pupilId);
    std::vector<StandardSentence> CollectStandardOpinions(int period, int pupilId);
    void CopyReferenceValues(const CDbPersonalUnitReport* first);
    enum class Reset { Scores, References, Opinions };
    void ResetUnits(Reset kind);

private:
    _stUnitReportSubject* slot(int subjectCode);
    void selectUnitAverages(int period);
    void selectSubjectRatesByTotals(int period);
    void selectSubjectRatesByPupils(int period);
    // The subjects some active pupil's total rates, each pupil's scores loaded in turn over the class values held.
    std::set<int> ratedTotals(int period, bool absentAsZero);
    // (pupil, unit) of the active pupils whose blanks count 0 where absences count as 0: the units each sat or is
    // marked absent from, of the rows given and of 単元別出欠.
    std::set<std::pair<int, QString>> satOrAbsent(const subjectdata::CachedUnitScores& rows);

    std::array<_stUnitReportSubject, kUnitReportSubjects> m_subjects;
    // What the class values need to answer SomeTotalRated, and its answer once asked; null without class values.
    struct RatedTotals;
    std::shared_ptr<RatedTotals> m_ratedTotals;
};

}  // namespace records

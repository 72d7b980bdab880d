/*
 * Fills, for one pupil, a fixed row of subject slots with the class's units and each unit's
 * scores, opinion sentences and class reference values. The constructor assigns the slots and
 * LoadUnits lists the units under them; the later loads only write into entries that FindUnit
 * finds, so units have to be listed first. Written sentences are read before standard ones, which
 * are picked from the pupil's marks and go only into places still free. Class values can be copied
 * from another report object instead of being computed again. The flags scoresLoaded,
 * opinionsLoaded and referenceLoaded decide which steps a repeated load skips.
 */
#include "records/data/CDbPersonalUnitReport.h"

#include "classcontext/CClassContext.h"
#include "common/ExactRates.h"
#include "common/PercentOverFullMarks.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "records/data/RowFields.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "subjectdata/UnitDataCache.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace records {

namespace {

using namespace store::classxml;

using store::classxml::kSubjectNameLength;
// Positions, not tag names, for GetStringAt; the same two serve both sentence tables, so the
// tables must keep these columns in the same places.
constexpr int kUnitCodeAt = 1;
constexpr int kUnitTextAt = 2;
// Joins the two sentences of a two-example text and counts towards its length limit.
const QString kLineBreak = u"\r\n"_qs;

}  // namespace

// Slots are filled from the front without gaps, which lets the searches below stop at the first
// code of -1. A subject without a used test, or whose largest test kind is the self-made one,
// takes no slot; subjects beyond the last slot are dropped.
CDbPersonalUnitReport::CDbPersonalUnitReport(classcontext::CClassContext* context) : CDbBase(context) {
    if (!this->context()) {
        return;
    }
    size_t next = 0;
    for (const classcontext::SubjectInfo& subject : this->context()->GetSubjectList()) {
        if (next == m_subjects.size()) {
            break;
        }
        if (!subject.hasUsedTest || subject.largestTestKind == classcontext::kSelfMadeTestKind) {
            continue;
        }
        _stUnitReportSubject& s = m_subjects[next++];
        s.subjectCode = subject.subjectCode;
        s.subjectName = platform::text::cutCharacters(subject.subjectName, kSubjectNameLength);
        s.fullMarksTotal = 0;
        s.rateByTotals = 0;
    }
}

// The end-of-list test comes before the comparison, so asking for -1 gives null and not the first
// free slot.
_stUnitReportSubject* CDbPersonalUnitReport::slot(int subjectCode) {
    for (_stUnitReportSubject& s : m_subjects) {
        if (s.subjectCode == -1) {
            break;
        }
        if (s.subjectCode == subjectCode) {
            return &s;
        }
    }
    return nullptr;
}

// Looks at hasClassAverage, which belongs to the reference values: until those are computed or
// copied, the answer says nothing about the class.
bool CDbPersonalUnitReport::RatesAUnitOf(const std::function<bool(int subjectCode)>& chosen) const {
    for (const _stUnitReportSubject& s : m_subjects) {
        if (s.subjectCode == -1) {
            break;
        }
        if (chosen(s.subjectCode) &&
            std::any_of(s.units.begin(), s.units.end(), [](const _stUnitReportUnit& u) { return u.hasClassAverage; })) {
            return true;
        }
    }
    return false;
}

// Answers for the whole class, not for the pupil shown: LoadOpinions sets the two flags from the
// row of any carried pupil.
bool CDbPersonalUnitReport::StoresAUnitOpinionOf(const std::function<bool(int subjectCode)>& chosen,
                                                 bool twoExamples) const {
    for (const _stUnitReportSubject& s : m_subjects) {
        if (s.subjectCode == -1) {
            break;
        }
        if (chosen(s.subjectCode) && std::any_of(s.units.begin(), s.units.end(), [&](const _stUnitReportUnit& u) {
                return twoExamples ? u.twoExamplesStored : u.oneExampleStored;
            })) {
            return true;
        }
    }
    return false;
}

// The pointer leads into the slot's vector, so it must not be kept across LoadUnits, which clears
// and refills that vector. Null means that the subject has no slot or that the unit is not listed.
_stUnitReportUnit* CDbPersonalUnitReport::FindUnit(int subjectCode, const QString& unitCode) {
    _stUnitReportSubject* s = slot(subjectCode);
    if (!s) {
        return nullptr;
    }
    const auto unit = std::find_if(s->units.begin(), s->units.end(),
                                   [&](const _stUnitReportUnit& u) { return u.unitCode == unitCode; });
    return unit == s->units.end() ? nullptr : &*unit;
}

// Casting const away is sound here because the other overload only searches, and the result is
// handed out as const again.
const _stUnitReportUnit* CDbPersonalUnitReport::FindUnit(int subjectCode, const QString& unitCode) const {
    return const_cast<CDbPersonalUnitReport*>(this)->FindUnit(subjectCode, unitCode);
}

// Rebuilds the unit lists, which throws away every score, opinion and class value held in the old
// entries. With `first` given and the scores already loaded, the lists are kept for that reason.
// Without a context the slots are still emptied, and the result is 1 on every path.
int CDbPersonalUnitReport::LoadUnits(int period, const CDbPersonalUnitReport* first, bool inputUnitsOnly) {
    if (scoresLoaded && first) {
        return 1;
    }
    // -1 stands for a total or rate not yet worked out, so that a real 0 can be told apart from
    // it.
    for (_stUnitReportSubject& s : m_subjects) {
        s.fullMarksTotal = -1;
        s.rateByTotals = -1;
        s.rateByPupils = -1;
        s.units.clear();
    }
    m_ratedTotals.reset();
    if (!context()) {
        return 1;
    }
    classcontext::CUnitList::Units units;
    context()->units().GetTalliedUnitsForInput(units, inputUnitsOnly, inputUnitsOnly, period,
                                               context()->screen().classSetting.termDivision);
    for (const classcontext::_stClassUnit* unit : units) {
        // A unit of a subject that got no slot is passed over here, and later loads pass over it
        // too because FindUnit returns null.
        if (_stUnitReportSubject* s = slot(unit->subjectCode)) {
            _stUnitReportUnit entry;
            entry.unitCode = unit->unitCode;
            entry.unitName = unit->unitName;
            entry.scored = unit->scoresEntered;
            s->units.push_back(std::move(entry));
        }
    }
    return 1;
}

// Each kind clears its own group of fields, so one part can be read again while the others stay.
// The oneExampleStored and twoExamplesStored flags are in no group: they describe the class and
// not the pupil, and LoadOpinions clears them itself.
void CDbPersonalUnitReport::ResetUnits(Reset kind) {
    for (_stUnitReportSubject& s : m_subjects) {
        for (_stUnitReportUnit& u : s.units) {
            switch (kind) {
                case Reset::Scores:
                    u.score = 0;
                    u.hasScore = u.satOrAbsent = false;
                    u.ownScore = u.ownEnteredFullMarks = 0;
                    u.thresholdA = u.thresholdB = u.thresholdC = u.thresholdD = -1;
                    break;
                case Reset::References:
                    u.fullMarks = u.expectedScore = 0;
                    u.classAverage = 0.0;
                    u.ownFullMarks = u.ownExpectedScore = u.ownExpectedFullMarks = 0;
                    u.classAveragePercent = 0;
                    u.hasExpectedScore = u.hasClassAverage = false;
                    break;
                case Reset::Opinions:
                    u.oneExample.clear();
                    u.twoExamples.clear();
                    u.oneExample2.clear();
                    u.twoExamples2.clear();
                    u.oneExampleSet = u.twoFirstSet = u.twoSecondSet = false;
                    u.oneExampleSet2 = u.twoFirstSet2 = u.twoSecondSet2 = false;
                    u.oneExampleLocked = u.twoExamplesLocked = false;
                    break;
            }
        }
    }
}

// The fields ending in 2 are the second set of texts. For Japanese with languageVariant on, the
// first set takes sentences of the language viewpoint and the second takes those of the kanji and
// words viewpoints, so the flag chooses between two different selections.
const QString& ShownUnitOpinion(const _stUnitReportUnit& unit, bool twoExamples, bool languageMerged) {
    if (twoExamples) {
        return languageMerged ? unit.twoExamples : unit.twoExamples2;
    }
    return languageMerged ? unit.oneExample : unit.oneExample2;
}

// Works on points before weighting. With ownScore 30, ownEnteredFullMarks 40 and ownFullMarks 50,
// the rate is 30 of 40, or 30 of 50 when absence counts as zero. A unit without any score gives no
// rate in either case. ownFullMarks is a reference value and needs those loaded.
std::optional<int> UnitOwnPercent(const _stUnitReportUnit& unit, bool absentCountsAsZero) {
    const int full = absentCountsAsZero ? unit.ownFullMarks : unit.ownEnteredFullMarks;
    return unit.hasScore ? common::PercentOverFullMarks(unit.ownScore, full) : std::nullopt;
}

std::optional<int> UnitReportTotal::Percent() const {
    return rated ? common::PercentOverFullMarks(score, fullMarks) : std::nullopt;
}

// Adds up weighted points. Take unit A with score 40 and full marks 50, both entered and overall,
// and unit B missed, with score 0, entered full marks 0 and full marks 50. The total is 40 of 50,
// or 40 of 100 when absence counts as zero. The second way reads fullMarks and so needs the
// reference values.
UnitReportTotal PupilSubjectTotal(const _stUnitReportSubject& subject, bool absentCountsAsZero) {
    UnitReportTotal total;
    for (const _stUnitReportUnit& unit : subject.units) {
        // A unit weighted 0 is left out of the totals.
        if (unit.weight == 0) {
            continue;
        }
        // Without absentCountsAsZero this is the only way to become rated, so a pupil with no
        // score at all has no rate.
        if (unit.hasScore) {
            total.score += unit.score;
            total.rated = true;
        }
        if (!absentCountsAsZero) {
            total.fullMarks += unit.enteredFullMarks;
        } else if (unit.satOrAbsent && unit.scored) {
            // An absence alone makes the subject rated: a pupil who missed every scored unit gets
            // 0 over the full marks rather than no rate.
            total.fullMarks += unit.fullMarks;
            total.rated = true;
        }
    }
    // Points without full marks measure nothing: an absence from a test whose parts have no 満点 is no 0 %.
    total.rated = total.rated && total.fullMarks > 0;
    return total;
}

// Joins the pupil's scores with the full marks of the matching parts, sums them per unit and
// writes the sums into the entries. The context is used unchecked, so callers test it first.
void CDbPersonalUnitReport::LoadScores(int period, int pupilId) {
    ResetUnits(Reset::Scores);
    const classcontext::CClassContext& ctx = *context();
    struct Unit {
        int subjectCode = 0;
        int weight = 0;
        int a = -1, b = -1, c = -1, d = -1;
    };
    // Weight and thresholds by unit code. It also acts as the filter: a score whose unit is not in
    // this period's list is ignored below.
    std::map<QString, Unit> units;
    classcontext::CUnitList::Units list;
    ctx.units().GetTalliedUnitsForInput(list, true, false, period, ctx.screen().classSetting.termDivision);
    for (const classcontext::_stClassUnit* u : list) {
        units[u->unitCode] = {u->subjectCode, u->weight, u->thresholdA, u->thresholdB, u->thresholdC, u->thresholdD};
    }
    subjectdata::CachedUnitScores scores;
    subjectdata::LoadCachedUnitScores(ctx, kDocument, archivePath(), scores, period, pupilId, true, false);
    // The full marks of each (unit, viewpoint, rank) of the units with score entry.
    std::multimap<std::tuple<QString, int, int>, int> fullMarks;
    subjectdata::CachedUnitPointEvals points;
    subjectdata::LoadCachedUnitPointEvals(ctx, archivePath(), points, period);
    for (const subjectdata::_stCacheUnitPointEval* p : points) {
        // The language viewpoint is left out here and again among the scores, so it adds neither
        // points nor full marks. Negative full marks count as 0.
        if (p->viewpointCode != kLanguageViewpoint && p->scoresEntered) {
            fullMarks.emplace(std::tuple{p->unitCode, p->viewpointCode, p->rank}, std::max(0, p->fullMarks));
        }
    }
    struct Sum {
        long long score = 0;
        long long fullMarks = 0;
    };
    std::map<QString, Sum> sums;
    for (const subjectdata::_stCacheUnitScore* s : scores) {
        const auto unit = units.find(s->unitCode);
        // A score of -1 is no entry; adding it would take a point off the sum.
        if (s->score == -1 || s->viewpointCode == kLanguageViewpoint || unit == units.end()) {
            continue;
        }
        // A score counts only together with the full marks of its own unit, viewpoint and rank.
        // Scores of 8 of 10 and 15 of 20 make 23 of 30. A score without such a part creates no
        // sum, so it cannot set hasScore.
        const auto [first, last] = fullMarks.equal_range({s->unitCode, s->viewpointCode, s->rank});
        for (auto it = first; it != last; ++it) {
            Sum& sum = sums[s->unitCode];
            sum.score += s->score;
            sum.fullMarks += it->second;
        }
    }
    // Marked apart from the sums because a missed unit has none; PupilSubjectTotal relies on this
    // flag to charge its full marks. Pairs of other pupils are passed over.
    for (const auto& [pupil, code] : satOrAbsent(scores)) {
        const auto unit = pupil == pupilId ? units.find(code) : units.end();
        if (_stUnitReportUnit* entry = unit == units.end() ? nullptr : FindUnit(unit->second.subjectCode, code)) {
            entry->satOrAbsent = true;
        }
    }
    for (const auto& [code, sum] : sums) {
        // The code is certain to be in the map, since sums are made only for units found there;
        // the lookup adds no empty unit.
        const Unit& u = units[code];
        if (_stUnitReportUnit* entry = FindUnit(u.subjectCode, code)) {
            entry->score = WeightedHundredths(sum.score, u.weight);
            entry->enteredFullMarks = WeightedHundredths(sum.fullMarks, u.weight);
            entry->weight = u.weight;
            // Kept unweighted beside the weighted values, so the unit's own percent does not
            // depend on its weight.
            entry->ownScore = static_cast<int>(sum.score);
            entry->ownEnteredFullMarks = static_cast<int>(sum.fullMarks);
            entry->thresholdA = u.a;
            entry->thresholdB = u.b;
            entry->thresholdC = u.c;
            entry->thresholdD = u.d;
            entry->hasScore = true;
        }
    }
}

// Stored sentences go in first and raise the set flags; BuildStandardOpinions at the end then
// fills only what is still free. Turning the order round would let standard sentences take places
// meant for written ones.
void CDbPersonalUnitReport::LoadOpinions(int period, int pupilId) {
    ResetUnits(Reset::Opinions);
    for (_stUnitReportSubject& s : m_subjects) {
        for (_stUnitReportUnit& u : s.units) {
            u.oneExampleStored = u.twoExamplesStored = false;
        }
    }
    const classcontext::CClassContext& ctx = *context();
    std::map<QString, int> subjects;
    classcontext::CUnitList::Units list;
    ctx.units().GetTalliedUnitsForInput(list, false, false, period, ctx.screen().classSetting.termDivision);
    QStringList terms;
    for (const classcontext::_stClassUnit* u : list) {
        subjects[u->unitCode] = u->subjectCode;
        terms << platform::xml::attributeEquals(kUnitCodeField, u->unitCode);
    }
    // With no units the condition would be an empty pair of brackets, so the tables are not
    // queried. Otherwise one test per unit is joined, as in "[first or second]".
    if (!subjects.empty()) {
        const QString condition = u'[' + terms.join(u" or "_qs) + u']';
        const classcontext::CClassRoster& roster = ctx.roster();
        store::XmlTableCursor& c = cursor();
        for (const bool two : {false, true}) {
            // A failed query skips only its own table; the other kind of sentence is still read.
            if (!c.Select(two ? kPupilUnitSentence2Table : kPupilUnitSentence1Table, condition, true)) {
                continue;
            }
            for (; c.HasRow(); c.MoveNext()) {
                const QString code = c.GetStringAt(kUnitCodeAt);
                const auto subject = subjects.find(code);
                _stUnitReportUnit* u = subject == subjects.end() ? nullptr : FindUnit(subject->second, code);
                if (!u) {
                    continue;
                }
                // One pass: any pupil's written sentence puts something on the class's sheets; the shown pupil's
                // are his.
                const QString stored = c.GetStringAt(kUnitTextAt);
                const int rowPupil = c.GetIntByTag(kPupilIdField);
                // A text of blanks alone does not count as something on the class's sheets, yet if
                // it is the shown pupil's own row it still takes the place below and keeps
                // standard sentences out.
                if (!stored.trimmed().isEmpty() && roster.IsCarried(rowPupil)) {
                    (two ? u->twoExamplesStored : u->oneExampleStored) = true;
                }
                if (rowPupil != pupilId) {
                    continue;
                }
                const QString text = platform::text::cutCharacters(stored, kOpinionLength);
                if (two) {
                    // A written two-example text counts as complete, so both of its places are
                    // taken at once and no standard sentence is appended. Both sets get the same
                    // text, whichever one is shown later.
                    u->twoExamples = u->twoExamples2 = text;
                    u->twoFirstSet = u->twoSecondSet = u->twoFirstSet2 = u->twoSecondSet2 = true;
                    u->twoExamplesLocked = c.GetLockFlag();
                } else {
                    u->oneExample = u->oneExample2 = text;
                    u->oneExampleSet = u->oneExampleSet2 = true;
                    u->oneExampleLocked = c.GetLockFlag();
                }
            }
        }
    }
    BuildStandardOpinions(period, pupilId);
}

// Grades each of the pupil's scores against the parts it belongs to and returns the standard
// sentence for each resulting mark. The order of the result matters, because BuildStandardOpinions
// lets the first sentences for a unit win.
std::vector<CDbPersonalUnitReport::StandardSentence> CDbPersonalUnitReport::CollectStandardOpinions(int period,
                                                                                                    int pupilId) {
    std::vector<StandardSentence> out;
    const classcontext::CClassContext& ctx = *context();
    subjectdata::CachedUnitScores scores;
    subjectdata::LoadCachedUnitScores(ctx, kDocument, archivePath(), scores, period, pupilId, true, false);

    // Collects the viewpoints whose name is not an attitude's. If the table cannot be read the set
    // stays empty, no part passes the filter below, and no standard sentences come out.
    std::set<int> viewpoints;
    store::XmlTableCursor& c = cursor();
    if (c.Select(kViewpointKindTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            if (!IsAttitudeName(c.GetStringByTag(kViewpointNameField))) {
                viewpoints.insert(c.GetIntByTag(kViewpointCodeField));
            }
        }
    }
    std::multimap<std::pair<QString, int>, const subjectdata::_stCacheUnitPointEval*> points;  // (unit, rank)
    subjectdata::CachedUnitPointEvals pointRows;
    subjectdata::LoadCachedUnitPointEvals(ctx, archivePath(), pointRows, -1);
    for (const subjectdata::_stCacheUnitPointEval* p : pointRows) {
        if (viewpoints.contains(p->viewpointCode)) {
            points.emplace(std::pair{p->unitCode, p->rank}, p);
        }
    }
    std::map<QString, const classcontext::_stClassUnit*> units;
    classcontext::CUnitList::Units list;
    ctx.units().GetTalliedUnitsForInput(list, false, false, period, ctx.screen().classSetting.termDivision);
    for (const classcontext::_stClassUnit* u : list) {
        units.emplace(u->unitCode, u);
    }

    struct Graded {
        QString unitCode;
        int viewpointCode;
        int subjectCode;
        int rank;
        common::ExactFraction rate;
        QString mark;
    };
    std::vector<Graded> graded;
    for (const subjectdata::_stCacheUnitScore* s : scores) {
        const auto unit = units.find(s->unitCode);
        if (s->score == -1 || unit == units.end()) {
            continue;
        }
        const auto [first, last] = points.equal_range({s->unitCode, s->rank});
        for (auto it = first; it != last; ++it) {
            const subjectdata::_stCacheUnitPointEval& p = *it->second;
            // The part's own rate, exact, whatever the unit's weight: a unit weighted 0 keeps its own marks.
            const common::ExactFraction rate(p.fullMarks > 0 ? s->score : 0, p.fullMarks > 0 ? p.fullMarks : 1);
            // Compares exact fractions, so nothing is rounded up into a better mark: 17 of 20
            // reaches a threshold of 85, but 2 of 3 does not reach 67. A part without full marks
            // was given the rate 0/1, which avoids dividing by zero.
            const auto reaches = [&](int threshold) { return !(rate < common::ExactFraction(threshold, 100)); };
            // The first threshold reached, from A downwards, decides. With 80, 50 and 0 for A, B
            // and C, 12 of 30 is 40 % and gets C; a C threshold of 0 means that D and E do not
            // occur.
            const QString mark = reaches(p.thresholdA)                        ? u"A"_qs
                                 : reaches(p.thresholdB)                      ? u"B"_qs
                                 : reaches(p.thresholdC) || p.thresholdC == 0 ? u"C"_qs
                                 : reaches(p.thresholdD)                      ? u"D"_qs
                                                                              : u"E"_qs;
            graded.push_back({s->unitCode, s->viewpointCode, unit->second->subjectCode, s->rank, rate, mark});
        }
    }
    // Best first within a subject: the letters sort A before B, then the higher rate, then the
    // lower rank. With 9 of 10 and 10 of 10 both marked A, the 10 of 10 comes first. The sort is
    // stable, so full ties keep the order of the scores.
    std::stable_sort(graded.begin(), graded.end(), [](const Graded& a, const Graded& b) {
        if (a.subjectCode != b.subjectCode) {
            return a.subjectCode < b.subjectCode;
        }
        if (a.mark != b.mark) {
            return a.mark < b.mark;
        }
        if (!(a.rate == b.rate)) {
            return b.rate < a.rate;
        }
        return a.rank < b.rank;
    });
    const std::shared_ptr<const subjectdata::StdUnitOpinionMap> sentences =
        subjectdata::LoadStdUnitOpinionMap(archivePath());
    for (const Graded& g : graded) {
        // A mark without a sentence is left out, so the next one in order moves up to its place.
        const auto sentence = sentences->find({g.unitCode, g.viewpointCode, g.rank, g.mark});
        if (sentence != sentences->end()) {
            out.push_back({g.unitCode, g.viewpointCode, g.subjectCode, sentence->second});
        }
    }
    return out;
}

namespace {

// The first sentence wins and later ones are ignored; a written text has already raised the flag
// and stays as it is.
void fillOne(QString& text, bool& set, const QString& sentence) {
    if (!set) {
        text = platform::text::cutCharacters(sentence, kOpinionLength);
        set = true;
    }
}

// Takes two sentences over successive calls. For S1, S2, S3 the text becomes S1, then S1, a line
// break and S2, and S3 changes nothing. The length limit applies to the joined text, so a long S1
// can cut S2 short while the second place still counts as taken.
void fillTwo(QString& text, bool& first, bool& second, const QString& sentence) {
    if (!first && !second) {
        text = platform::text::cutCharacters(sentence, kOpinionLength);
        first = true;
    } else if (first && !second) {
        text = platform::text::cutCharacters((text + kLineBreak + sentence), kOpinionLength);
        second = true;
    }
}

// Offers one sentence to both forms; each keeps its own flags, so a written one-example text does
// not stop the two-example text from being filled.
void fillFirstSet(_stUnitReportUnit& u, const QString& s) {
    fillOne(u.oneExample, u.oneExampleSet, s);
    fillTwo(u.twoExamples, u.twoFirstSet, u.twoSecondSet, s);
}

void fillSecondSet(_stUnitReportUnit& u, const QString& s) {
    fillOne(u.oneExample2, u.oneExampleSet2, s);
    fillTwo(u.twoExamples2, u.twoFirstSet2, u.twoSecondSet2, s);
}

}  // namespace

// Hands the sentences, best first, to the units. The flags must be in their proper state
// beforehand: cleared, or raised by the written sentences. A unit with every place taken is passed
// over.
void CDbPersonalUnitReport::BuildStandardOpinions(int period, int pupilId) {
    for (const StandardSentence& s : CollectStandardOpinions(period, pupilId)) {
        _stUnitReportUnit* u = FindUnit(s.subjectCode, s.unitCode);
        if (!u || (u->oneExampleSet && u->twoFirstSet && u->twoSecondSet && u->oneExampleSet2 && u->twoFirstSet2 &&
                   u->twoSecondSet2)) {
            continue;
        }
        if (!languageVariant) {
            if (s.viewpointCode == kLanguageViewpoint) {
                continue;
            }
            fillFirstSet(*u, s.sentence);
            u->oneExampleSet2 = u->oneExampleSet;
            u->twoFirstSet2 = u->twoFirstSet;
            u->twoSecondSet2 = u->twoSecondSet;
        } else if (s.subjectCode == kJapaneseSubject) {
            if (s.viewpointCode == kLanguageViewpoint) {
                fillFirstSet(*u, s.sentence);
            } else if (s.viewpointCode == kKanjiViewpoint || s.viewpointCode == kWordsViewpoint) {
                fillSecondSet(*u, s.sentence);
            } else {
                fillFirstSet(*u, s.sentence);
                fillSecondSet(*u, s.sentence);
            }
        } else {
            // Other subjects have no separate selection, so the second set mirrors the first and
            // ShownUnitOpinion gives the same text either way.
            fillFirstSet(*u, s.sentence);
            u->oneExample2 = u->oneExample;
            u->twoExamples2 = u->twoExamples;
            u->oneExampleSet2 = u->oneExampleSet;
            u->twoFirstSet2 = u->twoFirstSet;
            u->twoSecondSet2 = u->twoSecondSet;
        }
    }
}

// Does nothing for null, for itself, or once values are present. `first` must already hold its
// reference values: that is not checked here, and referenceLoaded is raised regardless.
void CDbPersonalUnitReport::CopyReferenceValues(const CDbPersonalUnitReport* first) {
    if (!first || first == this || referenceLoaded) {
        return;
    }
    // Subjects are paired by position, so both objects must have been built from the same subject
    // list. Units are matched by code and may differ; one not listed here is skipped.
    for (size_t i = 0; i < m_subjects.size() && first->m_subjects[i].subjectCode != -1; ++i) {
        const _stUnitReportSubject& from = first->m_subjects[i];
        _stUnitReportSubject& to = m_subjects[i];
        to.fullMarksTotal = from.fullMarksTotal;
        to.rateByTotals = from.rateByTotals;
        to.rateByPupils = from.rateByPupils;
        for (const _stUnitReportUnit& fu : from.units) {
            if (_stUnitReportUnit* u = FindUnit(from.subjectCode, fu.unitCode)) {
                u->fullMarks = fu.fullMarks;
                u->ownFullMarks = fu.ownFullMarks;
                u->expectedScore = fu.expectedScore;
                u->ownExpectedScore = fu.ownExpectedScore;
                u->ownExpectedFullMarks = fu.ownExpectedFullMarks;
                u->hasExpectedScore = fu.hasExpectedScore;
                u->classAverage = fu.classAverage;
                u->classAveragePercent = fu.classAveragePercent;
                // LoadScores sets the weight only for units the pupil has a score in. This copy
                // gives missed units their weight too, which PupilSubjectTotal needs to decide
                // whether they count.
                u->weight = fu.weight;
                u->hasClassAverage = fu.hasClassAverage;
            }
        }
    }
    m_ratedTotals = first->m_ratedTotals;
    referenceLoaded = true;
}

// Loads whatever is still lacking for the pupil shown. The shortcut needs `first`; without it the
// class values are computed again even if scores and opinions are kept. Returns 0 when there is no
// context or the load cannot begin.
int CDbPersonalUnitReport::LoadShownPupil(const CDbPersonalUnitReport* first, int period, int pupilId) {
    if (scoresLoaded && opinionsLoaded && first) {
        return 1;
    }
    if (!context() || !BeginLoad()) {
        return 0;
    }
    // The previous batch state is put back at the end, so a caller that had already switched batch
    // mode on keeps it.
    const bool batch = m_batch;
    SetBatch(true);
    // Class values are copied only from an object that has them; otherwise this one computes them
    // and can then serve as the source for others.
    if (first && first->referenceLoaded) {
        CopyReferenceValues(first);
    } else {
        SelectAverageData(period);
    }
    if (!scoresLoaded) {
        LoadScores(period, pupilId);
    }
    if (!opinionsLoaded) {
        LoadOpinions(period, pupilId);
    }
    SetBatch(batch);
    referenceLoaded = opinionsLoaded = scoresLoaded = true;
    return 1;
}

int CDbPersonalUnitReport::LoadRangePupil(const CDbPersonalUnitReport* first, int period, int pupilId) {
    // Copied before the early return, so a pupil whose scores and opinions are kept still receives
    // the class values.
    CopyReferenceValues(first);
    // Opinions forgotten since (an opinion editor closed) are read again, though the scores are kept.
    if (scoresLoaded && opinionsLoaded && first) {
        return 1;
    }
    if (!context() || !BeginLoad()) {
        return 0;
    }
    const bool batch = m_batch;
    SetBatch(true);
    // Without `first` the scores are read again even when they are marked as loaded.
    if (!scoresLoaded || !first) {
        LoadScores(period, pupilId);
    }
    LoadOpinions(period, pupilId);
    SetBatch(batch);
    scoresLoaded = opinionsLoaded = true;
    return 1;
}

// Reads the opinions again without consulting or changing the loaded flags; scores and class
// values stay as they are.
int CDbPersonalUnitReport::LoadUnitOpinions(int period, int pupilId) {
    if (!context() || !BeginLoad()) {
        return 0;
    }
    const bool batch = m_batch;
    SetBatch(true);
    LoadOpinions(period, pupilId);
    SetBatch(batch);
    return 1;
}

// Shows what the standard sentences alone would give: the reset frees every place and the pupil's
// written sentences are not read, so nothing blocks the filling. The class-wide stored flags keep
// their last state.
int CDbPersonalUnitReport::LoadStandardOpinions(int period, int pupilId) {
    if (!context() || !BeginLoad()) {
        return 0;
    }
    const bool batch = m_batch;
    SetBatch(true);
    ResetUnits(Reset::Opinions);
    BuildStandardOpinions(period, pupilId);
    SetBatch(batch);
    EndLoad();
    return 1;
}

}  // namespace records

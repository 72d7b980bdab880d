/*
 * Turns the tables of the open class's "class.xml" into the subject, viewpoint, rate, threshold
 * and unit lists of the pupil records. The cursor-based list loaders select rows, put them in
 * order and then fold neighbouring rows of one subject into one entry, so the ordering has to come
 * before the folding. The member functions keep what they built in a member and hand out a shared
 * pointer to const; a later load puts a new object in the member and leaves the older one to its
 * holders. The free functions keep nothing. When the document cannot be opened the pupil results
 * throw, while the cursor-based lists simply stay empty.
 */
#include "records/data/CDbIndividualRecord.h"

#include "classcontext/CClassContext.h"
#include "classdata/ExpectedFigure.h"
#include "common/ExactRates.h"
#include "common/PercentOverFullMarks.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "records/data/TermViewpointComputation.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"
#include "subjectdata/UnitDataCache.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace records {

namespace {

using namespace store::classxml;

using store::classxml::kSubjectNameLength;
using store::classxml::kViewpointNameLength;
constexpr int kForeignActivitySubject = 48;
constexpr int kEnglishSubject = 50;

// A grade outside 1 to 6 has no usage field, so the condition is empty and the caller's select is
// not narrowed by grade.
QString gradeCondition(int grade) {
    return grade >= 1 && grade <= 6 ? platform::xml::attributeCondition(GradeUsageField(grade), 1) : QString();
}

// "[a or b or …]" over the subject codes; empty for none.
QString subjectCondition(const std::vector<int>& codes) {
    // Joining no terms would leave "[]", which is not a valid XPath predicate.
    if (codes.empty()) {
        return {};
    }
    QStringList terms;
    for (const int code : codes) {
        terms << platform::xml::attributeEquals(kSubjectCodeField, code);
    }
    // The terms are bare comparisons; one pair of brackets around the joined text makes them
    // alternatives. Separate brackets for each code would demand that a row match all of them at
    // once.
    return u'[' + terms.join(u" or "_qs) + u']';
}

}  // namespace

std::shared_ptr<const std::vector<_stIndTestSubjectPoints>> CDbIndividualRecord::LoadTestSubjectPoints(
    const classcontext::CClassContext& context) {
    auto out = std::make_shared<std::vector<_stIndTestSubjectPoints>>();
    // Stored before it is filled, so after an early return the member holds the same empty list
    // that the caller gets.
    m_testSubjectPoints = out;
    store::XmlTableCursor c;
    if (!c.Open(context.archivePath(), kDocument) ||
        !c.Select(kTestSettingTable, platform::xml::attributeCondition(kUsedField, 1))) {
        return out;
    }
    // The cursor is used again for the viewpoints below, so the codes have to be taken out of it
    // first.
    std::vector<int> codes;
    for (; c.HasRow(); c.MoveNext()) {
        codes.push_back(c.GetInt(kSubjectCodeField));
    }
    // An empty list would give an empty subject condition, and the next select would then take the
    // viewpoints of subjects the class does not test.
    if (codes.empty()) {
        return out;
    }
    const QString condition = subjectCondition(codes) + gradeCondition(context.screen().classSetting.grade);
    if (!c.Select(kViewpointKindTable, condition)) {
        return out;
    }
    // Brings the rows of a subject together, which the grouping below depends on: it compares with
    // the last entry only, so subjects in the order 10, 20, 10 would give two entries for 10.
    c.SortByKeys({{store::SortKind::Number, kSubjectCodeField}, {store::SortKind::Number, kRankField}});
    for (; c.HasRow(); c.MoveNext()) {
        const int subject = c.GetInt(kSubjectCodeField);
        if (out->empty() || out->back().subjectCode != subject) {
            out->push_back({subject, {}});
        }
        out->back().points.push_back(
            {c.GetInt(kViewpointCodeField),
             platform::text::cutCharacters(c.GetString(kViewpointNameField), kViewpointNameLength)});
    }
    return out;
}

// Shared by both public loaders. The results are computed with their opinions in either case; the
// flag decides whether these are carried over or left at empty and false.
std::shared_ptr<const PupilPointResultMap> CDbIndividualRecord::loadResults(const classcontext::CClassContext& context,
                                                                            bool opinions) {
    store::XmlTableCursor c;
    if (!c.Open(context.archivePath(), kDocument)) {
        throw store::CExceptionAppDb{};
    }
    auto map = std::make_shared<PupilPointResultMap>();
    for (_stIndTermPointResult& r : ComputeTermViewpointResults(context, c, true)) {
        // Filled by position, so the values must follow the order in which _stIndPointResult
        // declares its fields. The last three are the opinion, the flag and hasOpinion.
        _stIndPointResult p{r.subjectCode, r.pupilId, r.viewpointCode, r.period, r.count, r.score, r.fullMarks,
                            r.rate,        r.mark,    r.attitude,      {},       false,   false};
        if (opinions) {
            p.opinion = std::move(r.opinion);
            p.flag = r.flag;
            p.hasOpinion = r.hasOpinion;
        }
        (*map)[r.pupilId][r.viewpointCode].push_back(std::move(p));
    }
    return map;
}

std::shared_ptr<const PupilPointResultMap> CDbIndividualRecord::LoadPupilPointResults(
    const classcontext::CClassContext& context) {
    // Assigned after loadResults returns, so an exception leaves the former snapshot in the
    // member.
    m_pupilPointResults = loadResults(context, false);
    return m_pupilPointResults;
}

std::shared_ptr<const PupilPointResultMap> CDbIndividualRecord::LoadPupilPointResultsWithOpinions(
    const classcontext::CClassContext& context) {
    // Kept apart from the plain results, so that loading one kind does not replace the other.
    m_pupilPointResultsWithOpinions = loadResults(context, true);
    return m_pupilPointResultsWithOpinions;
}

// Reads the subjects by rank first and then selects the viewpoints subject by subject, which keeps
// the rank order in the result while the viewpoints run by code. A subject for which no viewpoint
// is found gets no entry.
std::vector<subjectdata::_stIndSubjectPointList> LoadGuideSubjectPointLists(
    const classcontext::CClassContext& context) {
    std::vector<subjectdata::_stIndSubjectPointList> out;
    store::XmlTableCursor c;
    if (!c.Open(context.archivePath(), kDocument) || !c.Select(kSubjectKindsTable)) {
        return out;
    }
    c.SortByKeys({{store::SortKind::Number, kRankField}});
    std::vector<std::pair<int, QString>> subjects;
    for (; c.HasRow(); c.MoveNext()) {
        subjects.emplace_back(c.GetInt(kSubjectCodeField),
                              platform::text::cutCharacters(c.GetString(kSubjectNameField), kSubjectNameLength));
    }
    QStringList unused;
    for (int grade = 1; grade <= 6; ++grade) {
        unused << platform::xml::attributeEquals(GradeUsageField(grade), u"0"_qs);
    }
    // True unless all six usage flags are "0": flags 0, 0, 1, 0, 0, 0 pass because of grade 3.
    const QString usedInAnyGrade = u"[not("_qs + unused.join(u" and "_qs) + u")]"_qs;
    for (const auto& [code, name] : subjects) {
        if (!c.Select(kViewpointKindTable,
                      platform::xml::attributeCondition(kSubjectCodeField, code) + usedInAnyGrade)) {
            continue;
        }
        c.SortByKeys({{store::SortKind::Number, kViewpointCodeField}});
        for (; c.HasRow(); c.MoveNext()) {
            const int subject = c.GetInt(kSubjectCodeField);
            if (out.empty() || out.back().subjectCode != subject) {
                out.push_back({subject, name, {}});
            }
            out.back().points.push_back(
                {c.GetInt(kViewpointCodeField),
                 platform::text::cutCharacters(c.GetString(kViewpointNameField), kViewpointNameLength)});
        }
    }
    const auto find = [&](int code) {
        return std::find_if(out.begin(), out.end(), [code](const auto& s) { return s.subjectCode == code; });
    };
    const auto foreign = find(kForeignActivitySubject);
    const auto english = find(kEnglishSubject);
    // Only two subjects that are both there change places.
    if (foreign != out.end() && english != out.end()) {
        // Whole entries change places, viewpoints included, and the others stay put: 10, 48, 50
        // becomes 10, 50, 48.
        std::iter_swap(foreign, english);
    }
    return out;
}

// Gathers the parts by unit, takes one figure per viewpoint of each unit and adds these up by
// weight. With weight 2 and 40 expected of 50, and weight 1 and 30 expected of 100, the rate is
// (80 + 30) × 100 / (100 + 100) = 55.
std::vector<_stIndExpectedRate> LoadExpectedScoreRates(const classcontext::CClassContext& context) {
    std::vector<_stIndExpectedRate> out;
    struct Unit {
        int subject = 0;
        int weight = 0;
        int period = 0;
        std::vector<classdata::ExpectedPart> parts;
    };
    // The parts the card's own figures count: of the used, tallied units whose scores are entered, a part stored
    // twice once.
    std::map<QString, Unit> units;
    for (const int period : subjectdata::AllPeriodCodes(context.screen().classSetting.termDivision)) {
        subjectdata::CachedUnitPointEvals rows;
        subjectdata::LoadCachedUnitPointEvals(context, context.archivePath(), rows, period);
        for (const subjectdata::_stCacheUnitPointEval* r : rows) {
            // Skipped before the map is touched, so a unit without entered scores gets no entry.
            if (!r->scoresEntered) {
                continue;
            }
            Unit& unit = units[r->unitCode];
            unit.subject = r->subjectCode;
            unit.weight = r->weight;
            unit.period = period;
            unit.parts.push_back({r->viewpointCode, r->fullMarks, r->expectedScore});
        }
    }
    // Keyed by the text of the three codes written one after the other, which orders the rates.
    std::map<QString, std::tuple<int, int, int, classdata::ExpectedFigure>> sums;
    // Each viewpoint's figure of a unit as its axis takes it: a blank part counts nothing, and 言語 beside its
    // halves is taken of them, never of its stored sum.
    for (const auto& [code, unit] : units) {
        // A unit can have several parts of one viewpoint. The set asks for the figure once per
        // viewpoint; asking once per part would add it repeatedly.
        std::set<int> viewpoints;
        for (const classdata::ExpectedPart& part : unit.parts) {
            viewpoints.insert(part.viewpoint);
        }
        for (const int viewpoint : viewpoints) {
            const classdata::ExpectedFigure figure = classdata::ViewpointAxisFigure(unit.parts, viewpoint);
            if (!figure.any) {
                continue;
            }
            // The first unit of a key creates the sum and later ones find it. As the keys are
            // compared as text, a subject 9 would come after a subject 10.
            auto& sum = sums.try_emplace(QString::number(unit.subject) + QString::number(viewpoint) +
                                             QString::number(unit.period),
                                         unit.subject, viewpoint, unit.period, classdata::ExpectedFigure{})
                            .first->second;
            std::get<3>(sum).Add(figure, unit.weight);
        }
    }
    // A viewpoint whose units of the period weigh 0 or carry no 満点 has no expected rate: it gets no record.
    for (const auto& [key, sum] : sums) {
        const auto& [subject, viewpoint, period, figure] = sum;
        if (const std::optional<int> rate = common::PercentOverFullMarks(figure.expected, figure.fullMarks)) {
            out.push_back({*rate, subject, viewpoint, period});
        }
    }
    return out;
}

// Appends to what the map already holds, so a caller who wants just this load passes an empty map.
// An unreadable document leaves it unchanged.
void LoadYearSubjectThresholds(const classcontext::CClassContext& context, YearThresholdMap& out) {
    store::XmlTableCursor c;
    // A select with true as its last argument goes with the ByTag readers, one without it with
    // GetInt and GetString. Change both together.
    if (!c.Open(context.archivePath(), kDocument) ||
        !c.Select(kTermSubjectTable, platform::xml::attributeCondition(kTermCodeField, 0), true)) {
        return;
    }
    for (; c.HasRow(); c.MoveNext()) {
        out[c.GetIntByTag(kSubjectCodeField)].push_back(
            {c.GetIntByTag(kTermCodeField), c.GetIntByTag(kThresholdAField), c.GetIntByTag(kThresholdBField),
             c.GetIntByTag(kThresholdCField), c.GetIntByTag(kThresholdDField)});
    }
}

TalliedUnitMap LoadTalliedUnitsBySubject(const classcontext::CClassContext& context) {
    TalliedUnitMap out;
    store::XmlTableCursor c;
    if (!c.Open(context.archivePath(), kDocument) || !c.Select(kUnitTable, {}, true)) {
        return out;
    }
    const bool threeTerms = context.screen().classSetting.termDivision == store::classxml::kThreeTerms;
    std::vector<std::tuple<int, int, int, QString>> units;  // subject, order, period, code
    for (; c.HasRow(); c.MoveNext()) {
        if (c.GetIntByTag(kUsedField) == 1 && c.GetIntByTag(kTalliedField) == 1) {
            units.emplace_back(c.GetIntByTag(kSubjectCodeField), c.GetIntByTag(kUnitOrderField),
                               c.GetIntByTag(threeTerms ? kThreeTermField : kTwoTermField),
                               c.GetStringByTag(kUnitCodeField));
        }
    }
    // The period is no part of the order, as the map below separates the periods. Units of equal
    // order stay as the table has them.
    std::stable_sort(units.begin(), units.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    // Each list inherits the sorted order: units a, b, c of periods 2, 1, 2 give b for period 1
    // and a, c for period 2.
    for (const auto& [subject, order, period, code] : units) {
        out[subject][period] << code;
    }
    return out;
}

}  // namespace records

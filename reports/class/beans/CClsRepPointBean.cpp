/*
 * Builds the cell rows, column headings and captions of a class's point table, for one term or for
 * the whole year. Build first has the cache put the pupils in the chosen order, then works out the
 * columns from all listed pupils, and writes the full-marks row, the pupil rows in list order and
 * the class row. All rows are filled from the same column plan and the same display switches, so a
 * change to the cells of one kind of row must be matched in the others. The results must already
 * be in the cache's own-class bean, as nothing is computed for it here. Term code 0 stands for the
 * year in the lookups.
 */
#include "reports/class/beans/CClsRepPointBean.h"

#include "classcontext/CClassContext.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/LanguageViewpoints.h"
#include "reports/class/beans/ReportCellTexts.h"
#include "store/ClassValues.h"
#include "subjectdata/UnitDataCache.h"

#include <algorithm>

namespace reports {

namespace {

using evaluation::DisplayMarkOfLevel;

// The print-out subjects that stand for 国語 and 算数.
constexpr int kClsRepPointBeanPrintJapanese = 15;
constexpr int kClsRepPointBeanPrintArithmetic = 35;
// Decides which of the two attitude viewpoint names heads the attitude columns.
constexpr int kEnglish = 50;

QString number(int value) {
    return CellNumber(value);
}

// Takes long long because callers pass products such as points × weight, widened before
// multiplying so that they cannot overflow an int.
QString hundredths(long long value) {
    return CellHundredths(value);
}

QString wholePart(double value) {
    return CellWholePart(value);
}

// The three cells of a result (score, rate, mark), empty ones without a score.
void appendResult(ReportRow& row, bool scored, int score, double rate, const RowCell& mark) {
    // Three cells are added in both cases; fewer would shift the columns that follow.
    if (scored) {
        row << hundredths(score) << wholePart(rate) << mark;
    } else {
        row << QString() << QString() << QString();
    }
}

// The summary cells of the full-marks row and the class row, taken from the first pupil with a subject result.
void appendClassSummary(ReportRow& fullMarks, ReportRow& classRow, const QString& full, bool hasClassResult,
                        double mean, double percentage, bool attitude) {
    // Full marks have no rate or mark and the class has no mark, so those cells are blank. With
    // the attitude shown, both rows get one more blank, matching the attitude cell that follows
    // each pupil's result. A mean of 8550 is passed on as 85.5.
    fullMarks << full << QString() << QString();
    if (hasClassResult) {
        classRow << wholePart(mean / 100.0) << wholePart(percentage) << QString();
    } else {
        classRow << QString() << QString() << QString();
    }
    if (attitude) {
        fullMarks << QString();
        classRow << QString();
    }
}

}  // namespace

// Codes 1 to 3 name the terms of a three-term year and 4 and 5 the halves of a two-term year.
// Another code gives an empty label.
QString TermColumnLabel(int periodCode) {
    switch (periodCode) {
        case 1:
            return u"１学期"_qs;
        case 2:
            return u"２学期"_qs;
        case 3:
            return u"３学期"_qs;
        case 4:
            return u"前期"_qs;
        case 5:
            return u"後期"_qs;
        default:
            return {};
    }
}

CClsRepPointBean::CClsRepPointBean(classcontext::CClassContext& context) : CRepBaseBean(context) {}

// Takes the display choices from the stored screen settings. The viewpoint choice is kept as
// stored, without a range, because the subject it belongs to can change; Build checks it. Without
// a manager the evaluation marks are not loaded here.
void CClsRepPointBean::Init(evaluation::CGuideRepEvaluationMgr* manager) {
    const classcontext::ScreenSettingValues& v = context().screen().values;
    attitudeOption = v.Flag(classcontext::kRowPointAttitude);
    // Points (0) or marks (1); attendance, subject rate or viewpoint rate order (0-2).
    scoreDisplay = v.Choice(classcontext::kRowPointScoreDisplay, 0, 1);
    order = v.Choice(classcontext::kRowPointOrder, 0, 2);
    viewpointChoice = v.Number(classcontext::kRowPointViewpoint);
    unitScoresShown = v.Flag(classcontext::kRowPointUnitScores);
    totalsShown = v.Flag(classcontext::kRowPointTotals);
    ratesShown = v.Flag(classcontext::kRowPointRates);
    marksShown = v.Flag(classcontext::kRowPointMarks);
    LoadTerms();
    LoadSubjects();
    if (manager) {
        evaluation::LoadEvaluationMarks(*manager);
    }
}

// Gives indexes into the cache's viewpoint list, not viewpoint codes. The subject index must be
// valid and the cache set; Build checks both before this is reached. Subjects without the flag are
// treated as merged even when merging is off.
std::vector<int> CClsRepPointBean::shownViewpoints(int subjectIndex) const {
    const _stRepSubject& subject = subjects()[static_cast<size_t>(subjectIndex)];
    const bool merged = mergeLanguage() || !subject.flag;
    std::vector<int> shown;
    for (const int index : m_cache->GetViewpointIndices(subject.code)) {
        const int viewpoint = m_cache->viewpointList()[static_cast<size_t>(index)].viewpoint;
        if (IsShownViewpoint(viewpoint, merged)) {
            shown.push_back(index);
        }
    }
    return shown;
}

QString CClsRepPointBean::SubjectCaption(const _stRepSubject& subject, const QString& periodName) const {
    QString caption;
    // The two print-out subjects get a fixed heading with a fixed subject name. Both branches
    // leave the bracket open, and the return statement closes it ahead of the period, grade and
    // class.
    if (subject.code == kClsRepPointBeanPrintJapanese || subject.code == kClsRepPointBeanPrintArithmetic) {
        caption =
            u"＜形成プリント＞　【"_qs + (subject.code == kClsRepPointBeanPrintJapanese ? u"国語"_qs : u"算数"_qs);
    } else {
        caption = u'【' + subject.name;
    }
    const classcontext::_stClassSetting& setting = context().screen().classSetting;
    return caption + u"】　"_qs + periodName + u"　　"_qs + number(setting.grade) + u'年' + setting.className + u'組';
}

QString CClsRepPointBean::settingText(int subject, int termCode,
                                      const evaluation::CGuideRepEvaluationMgr* manager) const {
    // Without a row for the subject, or a setting for the term, no thresholds are added and the
    // text is just the empty frame 【評価設定：】.
    const ClassDataModel& model = m_cache->model();
    const int row = model.FindSubjectEvalRow(subject);
    const int term = row >= 0 ? model.FindSubjectEvalTerm(row, termCode) : -1;
    QString text = u"【評価設定："_qs;
    if (term >= 0) {
        const Thresholds& thresholds =
            model.subjectEvals()[static_cast<size_t>(row)].settings[static_cast<size_t>(term)].thresholds;
        // The lowest level is what remains below the last threshold, so it has no entry. With 3
        // levels, i runs over 0 and 1 and two marks are listed, each with its lower limit. The
        // second loop condition guards against a stored list that is shorter.
        const int items = context().screen().classSetting.evaluationLevels - 1;
        for (int i = 0; i < items && i < static_cast<int>(thresholds.size()); ++i) {
            if (i > 0) {
                text += u'，';
            }
            text += DisplayMarkOfLevel(manager, i) + u'=' + number(thresholds[static_cast<size_t>(i)]) + u"%以上"_qs;
        }
    }
    return text + u'】';
}

// Empty when the subject or term has no setting. The year's figure is asked for with term code 0.
QString CClsRepPointBean::subjectFullMarks(int subject, int termCode) const {
    const ClassDataModel& model = m_cache->model();
    const int row = model.FindSubjectEvalRow(subject);
    const int term = row >= 0 ? model.FindSubjectEvalTerm(row, termCode) : -1;
    if (term < 0) {
        return {};
    }
    return hundredths(
        model.subjectEvals()[static_cast<size_t>(row)].settings[static_cast<size_t>(term)].weightedFullMarks);
}

// The caller chooses what a missing value looks like: the totals columns pass an empty text, the
// year's period columns pass 0. A negative stored value counts as missing too, while a stored 0 is
// shown.
QString CClsRepPointBean::viewpointFullMarks(int subject, int termCode, int viewpoint, const QString& none) const {
    const ClassDataModel& model = m_cache->model();
    const int row = model.FindTermViewpointRow(subject, termCode);
    const int entry = row >= 0 ? model.FindTermViewpointEntry(row, viewpoint) : -1;
    if (entry < 0) {
        return none;
    }
    const int fullMarks =
        model.termViewpoints()[static_cast<size_t>(row)].settings[static_cast<size_t>(entry)].weightedFullMarks;
    return fullMarks >= 0 ? hundredths(fullMarks) : none;
}

void CClsRepPointBean::appendTotals(ReportRow& row, const _stViewpointTermResult* result,
                                    const evaluation::CGuideRepEvaluationMgr* manager) const {
    // A null result and a negative score both mean no score. The cells are still added, blank, one
    // for each switch that is on, so the row keeps its width.
    const bool scored = result && result->score >= 0;
    if (totalsShown) {
        row << (scored ? hundredths(result->score) : QString());
    }
    if (ratesShown) {
        row << (scored ? wholePart(result->rate) : QString());
    }
    if (marksShown) {
        row << (scored ? CellMark(manager, result->level) : RowCell());
    }
}

void CClsRepPointBean::appendClassTotals(ReportRow& classRow, ReportRow& fullMarks, int subject, int termCode,
                                         int viewpoint) const {
    // Follows the same three switches in the same order as appendTotals; otherwise the class and
    // full-marks rows would drift away from the pupil rows. The class has no mark, and full marks
    // appear under the total alone, so the other cells are blank.
    CClsRepAchievementBean& own = m_cache->ownClass();
    const int c = own.FindViewpointResult(subject, termCode, viewpoint);
    const _stClassViewpointResult* result = c >= 0 ? &own.results().viewpointResults[static_cast<size_t>(c)] : nullptr;
    if (totalsShown) {
        classRow << (result ? wholePart(result->mean / 100.0) : QString());
        fullMarks << viewpointFullMarks(subject, termCode, viewpoint, QString());
    }
    if (ratesShown) {
        classRow << (result ? wholePart(result->percentage) : QString());
        fullMarks << QString();
    }
    if (marksShown) {
        classRow << QString();
        fullMarks << QString();
    }
}

// Returns untouched unless data, rows and cache are all set. Old counts, groups and rows are
// cleared before the subject is checked, so an invalid subject leaves an empty table and not the
// previous one.
void CClsRepPointBean::Build(const evaluation::CGuideRepEvaluationMgr* manager) {
    if (!m_data || !m_rows || !m_cache) {
        return;
    }
    QString orderLabel = u"表示順："_qs;
    m_data->levelCounts = {};
    m_data->viewpointGroups.clear();
    m_rows->clear();

    const int subjectIndex = currentSubjectIndex();
    if (subjectIndex < 0 || subjectIndex >= static_cast<int>(subjects().size())) {
        return;
    }
    const _stRepSubject& subject = subjects()[static_cast<size_t>(subjectIndex)];
    const int termIndex = currentTermIndex();
    // A term index outside the list gives term code 0 and, in term mode, an empty period name.
    const bool termValid = termIndex >= 0 && termIndex < static_cast<int>(terms().size());
    const int termCode = termValid ? terms()[static_cast<size_t>(termIndex)].code : 0;
    const bool year = header().periodMode == 0;

    m_data->caption = SubjectCaption(
        subject, year ? u"年間"_qs : (termValid ? terms()[static_cast<size_t>(termIndex)].name : QString()));

    const int orderTerm = year ? 0 : termCode;
    // The list is ordered before any row is made, because buildTerm and buildYear walk the pupils
    // in the order the cache holds at that moment.
    if (order == 0) {
        m_cache->FillPupilList();
        orderLabel += u"出席番号順"_qs;
    } else if (order == 1) {
        m_cache->FillPupilListBySubjectRate(orderTerm, subject.code);
        orderLabel += u"総合到達度順"_qs;
    } else {
        const std::vector<int> indices = m_cache->GetViewpointIndices(subject.code);
        // The choice is a position among this subject's viewpoints, so it takes two steps to
        // resolve. If the subject's indices are 4, 5 and 7, choice 2 means entry 7 of the cache's
        // list; choice 3 is out of range.
        if (viewpointChoice >= 0 && viewpointChoice < static_cast<int>(indices.size())) {
            const _stViewpointListEntry& chosen =
                m_cache->viewpointList()[static_cast<size_t>(indices[static_cast<size_t>(viewpointChoice)])];
            m_cache->FillPupilListByViewpointRate(orderTerm, subject.code, chosen.viewpoint);
            orderLabel += u"観点別到達度順【"_qs + chosen.name + u'】';
        } else {
            // Without the chosen viewpoint the list stands in attendance order, and says so.
            m_cache->FillPupilList();
            orderLabel += u"出席番号順"_qs;
        }
    }

    // A pointer to the cache's list, not a copy: filling the list again changes what the data
    // refers to, and the cache has to outlive its use.
    m_data->pupils = &m_cache->pupilList();
    m_data->year = year;
    // Both the screen option and the subject's flag are needed. The build methods read this
    // combined value, so it is set before they run.
    m_data->attitudeShown = attitudeOption && subject.flag;
    m_data->unitScoresShown = unitScoresShown;
    m_data->totalsShown = totalsShown;
    m_data->ratesShown = ratesShown;
    m_data->marksShown = marksShown;
    m_data->settingCaption = orderLabel + u"　　"_qs + settingText(subject.code, year ? 0 : termCode, manager);

    if (year) {
        buildYear(subjectIndex, manager);
    } else {
        buildTerm(subjectIndex, termCode, manager);
    }
}

// Turns the ordered list into the calculators behind it, skipping a row whose pupil index does not
// lie in the own class. The pointers refer into the bean's pupils, so that list must not change
// while they are used.
std::vector<const AchievementCalculator*> CClsRepPointBean::listedCalculators() const {
    CClsRepAchievementBean& own = m_cache->ownClass();
    std::vector<const AchievementCalculator*> listed;
    for (const _stPupilRankRow& row : m_cache->pupilList()) {
        if (row.pupilIndex >= 0 && row.pupilIndex < own.pupilCount()) {
            listed.push_back(&own.pupils()[static_cast<size_t>(row.pupilIndex)].calculator);
        }
    }
    return listed;
}

// Works in two passes over the listed pupils: the first decides the columns, the second writes the
// cells. The level counts are set before the check for an empty class, so a class without pupils
// still gets counts but no rows.
void CClsRepPointBean::buildTerm(int subjectIndex, int termCode, const evaluation::CGuideRepEvaluationMgr* manager) {
    const int code = subjects()[static_cast<size_t>(subjectIndex)].code;
    CClsRepAchievementBean& own = m_cache->ownClass();
    const ClassDataModel& model = m_cache->model();
    const _stClassResults& classResults = own.results();
    m_data->levelCounts = own.CountPupilsPerLevel(code, termCode);
    const int group = model.FindUnitGroup(code, termCode);
    const std::vector<_stUsedUnit> noUnits;
    const std::vector<_stUsedUnit>& units = group >= 0 ? model.unitGroups()[static_cast<size_t>(group)].units : noUnits;
    if (own.pupilCount() == 0) {
        return;
    }
    const auto mark = [manager](int level) { return CellMark(manager, level); };
    const bool attitude = m_data->attitudeShown;
    const std::vector<const AchievementCalculator*> listed = listedCalculators();

    // The pupil's entry of a unit and viewpoint when it counts: the record and the entry exist and are in use.
    const auto countedEntry = [](const PupilScoreTable& scores, const QString& unitCode,
                                 int viewpoint) -> std::pair<const _stUnitScoreRecord*, const _stViewpointScore*> {
        // The viewpoint is searched only inside a record that was found. An entry flagged noScore
        // still qualifies, so the unit keeps its column and the cell is blanked later.
        const int r = scores.FindUnitRecord(unitCode);
        const int e = r >= 0 ? scores.FindViewpointEntry(r, viewpoint) : -1;
        if (e < 0) {
            return {};
        }
        const _stUnitScoreRecord& record = scores.unitRecords()[static_cast<size_t>(r)];
        const _stViewpointScore& entry = record.entries[static_cast<size_t>(e)];
        return record.counted && entry.present ? std::pair{&record, &entry} : std::pair{nullptr, nullptr};
    };
    // A looser test than the one above, without a viewpoint, as attitude evaluations belong to the
    // whole unit.
    const auto countedRecord = [](const PupilScoreTable& scores, const QString& unitCode) {
        const int r = scores.FindUnitRecord(unitCode);
        return r >= 0 && scores.unitRecords()[static_cast<size_t>(r)].counted;
    };

    // The columns are the class's: a unit counts for a viewpoint when it counts for any pupil listed, so that every
    // row, the headings, the full marks and the class line have the same columns whoever comes first.
    struct Columns {
        int viewpoint;  // index into the cache's viewpoint list
        std::vector<const _stUsedUnit*> units;
    };
    // A viewpoint for which no unit counts gets no columns at all, not even totals. If a term has
    // units U1, U2 and U3 and some pupil listed has a counting entry for U1 and another for U3,
    // the viewpoint gets two unit columns, and each of those pupils has a blank in the other's.
    std::vector<Columns> plan;
    for (const int index : shownViewpoints(subjectIndex)) {
        const int viewpoint = m_cache->viewpointList()[static_cast<size_t>(index)].viewpoint;
        Columns columns{index, {}};
        for (const _stUsedUnit& u : units) {
            if (std::any_of(listed.begin(), listed.end(), [&](const AchievementCalculator* calc) {
                    return countedEntry(calc->scores(), u.unitCode, viewpoint).first != nullptr;
                })) {
                columns.units.push_back(&u);
            }
        }
        if (!columns.units.empty()) {
            plan.push_back(std::move(columns));
        }
    }
    // Stays empty when unit scores are switched off, which leaves a single attitude cell at the
    // end of each pupil row.
    std::vector<const _stUsedUnit*> attitudeUnits;
    for (const _stUsedUnit& u : units) {
        if (unitScoresShown && std::any_of(listed.begin(), listed.end(), [&](const AchievementCalculator* calc) {
                return countedRecord(calc->scores(), u.unitCode);
            })) {
            attitudeUnits.push_back(&u);
        }
    }

    // The full-marks row and the class line.
    ReportRow fullMarks;
    ReportRow classRow;
    const int c = own.FindTermResult(code, termCode);
    // Null when the class has no result for the term; the summary cells are then blank.
    const _stClassTermResult* classTerm = c >= 0 ? &classResults.termResults[static_cast<size_t>(c)] : nullptr;
    appendClassSummary(fullMarks, classRow, subjectFullMarks(code, termCode), classTerm,
                       classTerm ? classTerm->mean : 0.0, classTerm ? classTerm->percentage : 0.0, attitude);
    const int vr = model.FindUnitViewpointRow(code, termCode);
    for (const Columns& columns : plan) {
        const _stViewpointListEntry& viewpoint = m_cache->viewpointList()[static_cast<size_t>(columns.viewpoint)];
        std::vector<_stPointColumnLabel> labels;
        if (unitScoresShown) {
            // Each unit adds one label, one class cell and one full-marks cell in the same pass,
            // which keeps headings and rows in step. A missing value adds a blank cell, never
            // nothing.
            for (const _stUsedUnit* u : columns.units) {
                labels.push_back({u->unitName, u->count});
                const int a = own.FindUnitAverages(u->unitCode);
                const int v = a >= 0 ? own.FindViewpointAverage(a, viewpoint.viewpoint) : -1;
                // -1 stands for no average, so an average of 0 is still shown.
                const double average = v >= 0 ? classResults.unitViewpointAverages[static_cast<size_t>(a)]
                                                    .averages[static_cast<size_t>(v)]
                                                    .average
                                              : -1.0;
                classRow << (average >= 0 ? wholePart(average) : QString());
                const int vu = vr >= 0 ? model.FindUnitInViewpointRow(vr, u->unitCode) : -1;
                const int vi = vu >= 0 ? model.FindUnitViewpointItem(vr, vu, viewpoint.viewpoint) : -1;
                // Weighted in the same way as the pupils' points: full marks of 50 with a weight
                // of 200 pass on 10000. The cast comes before the multiplication, so the product
                // is taken in long long.
                fullMarks << (vi >= 0
                                  ? hundredths(static_cast<long long>(model.unitViewpoints()[static_cast<size_t>(vr)]
                                                                          .units[static_cast<size_t>(vu)]
                                                                          .viewpoints[static_cast<size_t>(vi)]
                                                                          .fullMarks) *
                                               u->weight)
                                  : QString());
            }
        }
        appendClassTotals(classRow, fullMarks, code, termCode, viewpoint.viewpoint);
        m_data->viewpointGroups.push_back({viewpoint.name, labels});
    }
    if (attitude) {
        m_data->attitudeGroup.name =
            code == kEnglish ? store::classxml::kEnglishAttitudeViewpointName : store::classxml::kAttitudeViewpointName;
        // Build does not empty the attitude group, so labels of an earlier build have to be
        // removed here.
        m_data->attitudeGroup.labels.clear();
        for (const _stUsedUnit* u : attitudeUnits) {
            m_data->attitudeGroup.labels.push_back({u->unitName, u->count});
        }
    }
    // The full-marks row goes in first. The class row is complete too but is held back until the
    // pupils are in, as it comes last.
    m_rows->push_back(std::move(fullMarks));

    for (const AchievementCalculator* calc : listed) {
        const PupilScoreTable& scores = calc->scores();
        ReportRow row;
        const int s = calc->FindSubjectTermResult(code, termCode);
        const _stSubjectTermResult* term = s >= 0 ? &calc->termResults()[static_cast<size_t>(s)] : nullptr;
        // A negative score means no result. The zeros passed when there is no term result are
        // placeholders that do not reach the row, since the scored argument is then false.
        appendResult(row, term && term->score >= 0, term ? term->score : 0, term ? term->rate : 0.0,
                     term ? mark(term->level) : RowCell());
        // The attitude level stands twice in the row: here beside the subject result, and again at
        // the end after the unit evaluations.
        if (attitude) {
            row << (term ? mark(term->attitudeLevel) : RowCell());
        }
        for (const Columns& columns : plan) {
            const int viewpoint = m_cache->viewpointList()[static_cast<size_t>(columns.viewpoint)].viewpoint;
            if (unitScoresShown) {
                for (const _stUsedUnit* u : columns.units) {
                    // The order of the tests matters. A unit that does not count is blank even if
                    // the pupil was absent; absence shows 欠 even when points exist; a missing
                    // score is blank, so it cannot be taken for 0.
                    const auto [record, entry] = countedEntry(scores, u->unitCode, viewpoint);
                    if (!record) {
                        row << QString();
                    } else if (scores.ContainsKey(u->unitCode)) {
                        row << u"欠"_qs;
                    } else if (record->noScores || entry->noScore) {
                        row << QString();
                    } else {
                        // For points, 18 with a weight of 100 passes on 1800, the scale the totals
                        // use. For marks, the level of this one unit and viewpoint is shown.
                        row << (scoreDisplay == 0
                                    ? RowCell(hundredths(static_cast<long long>(entry->points) * entry->weight))
                                    : mark(entry->level));
                    }
                }
            }
            // Totals are added even when the pupil has no result for the viewpoint, because the
            // columns belong to the class.
            const int v = calc->FindViewpointTermResult(code, termCode, viewpoint);
            appendTotals(row, v >= 0 ? &calc->viewpointResults()[static_cast<size_t>(v)] : nullptr, manager);
        }
        if (attitude) {
            for (const _stUsedUnit* u : attitudeUnits) {
                // The evaluation is looked up only when the unit counts, so one entered for a unit
                // outside the tally range stays hidden.
                const int a = countedRecord(scores, u->unitCode) ? scores.FindUnitAttitude(u->unitCode) : -1;
                if (a < 0) {
                    row << QString();
                    continue;
                }
                const _SPersonalEvalPerUnit& evaluation = scores.unitAttitudes()[static_cast<size_t>(a)];
                if (scoreDisplay != 0) {
                    // The stored mark is text, not a level, and therefore goes through a different
                    // conversion from the other marks.
                    row << CellStoredMark(manager, evaluation.mark);
                } else {
                    // A number not entered is no number.
                    row << (evaluation.numeric >= 0 ? number(evaluation.numeric) : QString());
                }
            }
            row << (term ? mark(term->attitudeLevel) : RowCell());
        }
        m_rows->push_back(std::move(row));
    }
    m_rows->push_back(std::move(classRow));
}

// Has the same row layout as buildTerm, but its detail columns are the periods of the year, not
// units. Here too the level counts are set before a class without pupils ends the build.
void CClsRepPointBean::buildYear(int subjectIndex, const evaluation::CGuideRepEvaluationMgr* manager) {
    const int code = subjects()[static_cast<size_t>(subjectIndex)].code;
    CClsRepAchievementBean& own = m_cache->ownClass();
    const _stClassResults& classResults = own.results();
    m_data->levelCounts = own.CountPupilsPerLevel(code, 0);
    // Labels, class cells, full marks and pupil cells all walk this one list, so their period
    // columns agree.
    const std::vector<int> periods = subjectdata::AllPeriodCodes(context().screen().classSetting.termDivision);
    if (own.pupilCount() == 0) {
        return;
    }
    const auto mark = [manager](int level) { return CellMark(manager, level); };
    const bool attitude = m_data->attitudeShown;
    const std::vector<const AchievementCalculator*> listed = listedCalculators();

    // The pupil's year result of a viewpoint, when it has full marks.
    const auto yearResult = [code](const AchievementCalculator& calc, int viewpoint) -> const _stViewpointTermResult* {
        // Term 0 asks for the year. A result whose full marks are negative is treated as missing,
        // both when the columns are planned and when a pupil's cells are written.
        const int w = calc.FindViewpointTermResult(code, 0, viewpoint);
        const _stViewpointTermResult* whole = w >= 0 ? &calc.viewpointResults()[static_cast<size_t>(w)] : nullptr;
        return whole && whole->fullMarks >= 0 ? whole : nullptr;
    };
    // The viewpoints with columns: those any pupil listed has a year result of.
    std::vector<int> plan;
    for (const int index : shownViewpoints(subjectIndex)) {
        const int viewpoint = m_cache->viewpointList()[static_cast<size_t>(index)].viewpoint;
        if (std::any_of(listed.begin(), listed.end(),
                        [&](const AchievementCalculator* calc) { return yearResult(*calc, viewpoint) != nullptr; })) {
            plan.push_back(index);
        }
    }

    ReportRow fullMarks;
    ReportRow classRow;
    const int c = own.FindSubjectResult(code);
    const _stClassSubjectResult* classYear = c >= 0 ? &classResults.subjectResults[static_cast<size_t>(c)] : nullptr;
    appendClassSummary(fullMarks, classRow, subjectFullMarks(code, 0), classYear, classYear ? classYear->mean : 0.0,
                       classYear ? classYear->percentage : 0.0, attitude);
    for (const int index : plan) {
        const _stViewpointListEntry& viewpoint = m_cache->viewpointList()[static_cast<size_t>(index)];
        std::vector<_stPointColumnLabel> labels;
        if (unitScoresShown) {
            // Each period gets a column even when nobody has a result in it, unlike the term
            // table, which drops units that do not count. The unit name is left empty and the
            // period label takes the second place.
            for (const int period : periods) {
                labels.push_back({QString(), TermColumnLabel(period)});
                const int r = own.FindViewpointResult(code, period, viewpoint.viewpoint);
                // Both a missing result and a negative mean give a blank; a mean of 0 is shown.
                classRow << (r >= 0 && classResults.viewpointResults[static_cast<size_t>(r)].mean >= 0
                                 ? wholePart(classResults.viewpointResults[static_cast<size_t>(r)].mean / 100.0)
                                 : QString());
                // A period without full marks shows 0 here, while the year total added below stays
                // blank when it has none.
                fullMarks << viewpointFullMarks(code, period, viewpoint.viewpoint, u"0"_qs);
            }
        }
        appendClassTotals(classRow, fullMarks, code, 0, viewpoint.viewpoint);
        m_data->viewpointGroups.push_back({viewpoint.name, labels});
    }
    if (attitude) {
        m_data->attitudeGroup.name =
            code == kEnglish ? store::classxml::kEnglishAttitudeViewpointName : store::classxml::kAttitudeViewpointName;
        m_data->attitudeGroup.labels.clear();
        // With unit scores off there are no period labels, and the pupil rows skip the same cells
        // further down.
        if (unitScoresShown) {
            for (const int period : periods) {
                m_data->attitudeGroup.labels.push_back({QString(), TermColumnLabel(period)});
            }
        }
    }
    m_rows->push_back(std::move(fullMarks));

    for (const AchievementCalculator* calc : listed) {
        ReportRow row;
        const int y = calc->FindSubjectResult(code);
        const _stSubjectYearResult* yr = y >= 0 ? &calc->yearResults()[static_cast<size_t>(y)] : nullptr;
        // The year result counts as scored by its rate, where the term table tests the score.
        appendResult(row, yr && yr->rate >= 0, yr ? yr->score : 0, yr ? yr->rate : 0.0,
                     yr ? mark(yr->level) : RowCell());
        if (attitude) {
            row << (yr ? mark(yr->attitudeLevel) : RowCell());
        }
        for (const int index : plan) {
            const int viewpoint = m_cache->viewpointList()[static_cast<size_t>(index)].viewpoint;
            const _stViewpointTermResult* whole = yearResult(*calc, viewpoint);
            if (unitScoresShown) {
                for (const int period : periods) {
                    // Without a year result the period results are not looked up, so a pupil's
                    // cells for this viewpoint are all blank, yet still present.
                    const int t = whole ? calc->FindViewpointTermResult(code, period, viewpoint) : -1;
                    const _stViewpointTermResult* r =
                        t >= 0 ? &calc->viewpointResults()[static_cast<size_t>(t)] : nullptr;
                    if (r && r->score >= 0) {
                        // The score is passed on as stored, without multiplying by a weight as the
                        // unit cells of the term table do.
                        row << (scoreDisplay == 0 ? RowCell(hundredths(r->score)) : mark(r->level));
                    } else {
                        row << QString();
                    }
                }
            }
            appendTotals(row, whole, manager);
        }
        if (attitude) {
            if (unitScoresShown) {
                for (const int period : periods) {
                    const int t = calc->FindSubjectTermResult(code, period);
                    // A period without a subject result still needs its blank cell before the loop
                    // goes on.
                    if (t < 0) {
                        row << QString();
                        continue;
                    }
                    const _stSubjectTermResult& r = calc->termResults()[static_cast<size_t>(t)];
                    if (scoreDisplay != 0) {
                        row << mark(r.attitudeLevel);
                        continue;
                    }
                    // The term's mean of the numbers entered; nothing without one.
                    const int mean = r.attitudeCount > 0 ? r.attitudeNumericSum / r.attitudeCount : -1;
                    row << (mean >= 0 ? number(mean) : QString());
                }
            }
            row << (yr ? mark(yr->attitudeLevel) : RowCell());
        }
        m_rows->push_back(std::move(row));
    }
    // Added after the last pupil, so the class row closes the table as in the term build.
    m_rows->push_back(std::move(classRow));
}

}  // namespace reports

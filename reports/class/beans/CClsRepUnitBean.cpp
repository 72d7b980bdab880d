/*
 * Fills the unit table of one subject and one term: a full-marks row, a row per listed pupil and a
 * class-average row. Init loads the terms and subjects from which Build picks the current pair.
 * Build fixes the unit columns once, and the headings, summary rows and pupil rows all walk that
 * same list. Cells have no column keys, so each branch must append equally many: three totals and
 * an optional attitude cell, then for each unit its viewpoints, three totals and again the
 * optional attitude cell.
 */
#include "reports/class/beans/CClsRepUnitBean.h"

#include "classcontext/CClassContext.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/LanguageViewpoints.h"
#include "reports/class/beans/ReportCellTexts.h"

namespace reports {

namespace {

const QString kAbsent = u"欠"_qs;

// The pupil's entry of the unit's viewpoint when the unit counts for the pupil and the viewpoint is one of the
// unit's in this computation; null otherwise.
const _stViewpointScore* countedEntry(const PupilScoreTable& scores, const QString& unitCode, int viewpoint) {
    const int r = scores.FindUnitRecord(unitCode);
    if (r < 0 || !scores.unitRecords()[static_cast<size_t>(r)].counted) {
        return nullptr;
    }
    const int e = scores.FindViewpointEntry(r, viewpoint);
    if (e < 0) {
        return nullptr;
    }
    const _stViewpointScore& entry = scores.unitRecords()[static_cast<size_t>(r)].entries[static_cast<size_t>(e)];
    return entry.present ? &entry : nullptr;
}

// Keeps later cells in their columns where there is no value to write.
void appendEmpty(ReportRow& row, int count) {
    for (int i = 0; i < count; ++i) {
        row << QString();
    }
}

}  // namespace

CClsRepUnitBean::CClsRepUnitBean(classcontext::CClassContext& context) : CClsRepPointBean(context) {}

// A null manager is accepted: the options, terms and subjects are loaded, but the display marks
// are not.
void CClsRepUnitBean::Init(evaluation::CGuideRepEvaluationMgr* manager) {
    const classcontext::ScreenSettingValues& v = context().screen().values;
    attitudeOption = v.Flag(classcontext::kRowUnitAttitude);
    scoreDisplay = v.Choice(classcontext::kRowUnitScoreDisplay, 0, 1);
    order = v.Choice(classcontext::kRowUnitOrder, 0, 1);
    LoadTerms();
    LoadSubjects();
    if (manager) {
        evaluation::LoadEvaluationMarks(*manager);
    }
}

// An empty name covers both a missing cache and an unknown viewpoint; columnName takes it as the
// sign to search the criteria.
QString CClsRepUnitBean::ViewpointNameByCode(int viewpoint) const {
    const int index = cache() ? cache()->FindViewpoint(viewpoint) : -1;
    return index >= 0 ? cache()->viewpointList()[static_cast<size_t>(index)].name : QString();
}

// The unit code matters only in the search of the criteria, where the same viewpoint may be named
// unit by unit.
QString CClsRepUnitBean::columnName(const QString& unitCode, int viewpoint) const {
    const QString name = ViewpointNameByCode(viewpoint);
    if (!name.isEmpty()) {
        return name;
    }
    // A viewpoint the grade's list leaves out (「漢字」 or 「言葉」, say) is named as the unit's criteria name it.
    for (const classcontext::_stUnitPointEval& row : context().criteria()) {
        if (row.unitCode == unitCode && row.viewpointCode == viewpoint) {
            return row.viewpointName;
        }
    }
    return {};
}

// Needs the cache and a pupil list already filled for the current order. The result points into
// the cache's model, so it must not outlive a change of that model.
std::vector<CClsRepUnitBean::UnitColumns> CClsRepUnitBean::unitColumns(int subject, int termCode, bool merged) const {
    const ClassDataModel& model = cache()->model();
    const CClsRepAchievementBean& own = cache()->ownClass();
    std::vector<UnitColumns> columns;
    const int group = model.FindUnitGroup(subject, termCode);
    const int row = model.FindUnitViewpointRow(subject, termCode);
    // Without both the used units and their allotments there are no unit columns; Build then still
    // writes the subject's totals.
    if (group < 0 || row < 0) {
        return columns;
    }
    const _stUnitViewpointRow& allotments = model.unitViewpoints()[static_cast<size_t>(row)];
    for (const _stUsedUnit& unit : model.unitGroups()[static_cast<size_t>(group)].units) {
        const int entry = model.FindUnitInViewpointRow(row, unit.unitCode);
        // A used unit without an entry among the term's allotments gets no columns.
        if (entry < 0) {
            continue;
        }
        UnitColumns unitColumns{&unit, {}};
        for (const _stViewpointAllot& allot : allotments.units[static_cast<size_t>(entry)].viewpoints) {
            if (!IsShownViewpoint(allot.viewpoint, merged)) {
                continue;
            }
            // A column when any listed pupil has the viewpoint counted in the unit.
            for (const _stPupilRankRow& listed : cache()->pupilList()) {
                if (listed.pupilIndex < 0 || listed.pupilIndex >= own.pupilCount()) {
                    continue;
                }
                const PupilScoreTable& scores =
                    own.pupils()[static_cast<size_t>(listed.pupilIndex)].calculator.scores();
                if (countedEntry(scores, unit.unitCode, allot.viewpoint)) {
                    unitColumns.viewpoints.push_back(&allot);
                    // One pupil is enough for the column, and stopping here also keeps it from
                    // being added twice.
                    break;
                }
            }
        }
        // A unit in which no listed pupil has a counted viewpoint disappears from the table
        // altogether, its totals included.
        if (!unitColumns.viewpoints.empty()) {
            columns.push_back(std::move(unitColumns));
        }
    }
    return columns;
}

// Appends one pupil's cells for one unit: a unit with two viewpoints gives five cells, or six with
// attitude, whichever branches are taken.
void CClsRepUnitBean::appendPupilUnit(ReportRow& row, const AchievementCalculator& calc, const UnitColumns& columns,
                                      int subject, int termCode,
                                      const evaluation::CGuideRepEvaluationMgr* manager) const {
    const _stUsedUnit& unit = *columns.unit;
    const PupilScoreTable& scores = calc.scores();
    const bool absent = scores.ContainsKey(unit.unitCode);
    const int r = scores.FindUnitRecord(unit.unitCode);
    const bool noScores = r >= 0 && scores.unitRecords()[static_cast<size_t>(r)].noScores;
    bool written = false;
    for (const _stViewpointAllot* allot : columns.viewpoints) {
        const _stViewpointScore* entry = countedEntry(scores, unit.unitCode, allot->viewpoint);
        if (!entry) {
            row << QString();
            continue;
        }
        // Set before the value is chosen, so a pupil who is absent or has no score still goes on
        // to the unit's total cells.
        written = true;
        if (absent) {
            row << kAbsent;
        } else if (noScores || entry->noScore) {
            row << QString();
        } else if (scoreDisplay == 0) {
            // Points times weight is on the same hundredths scale as the result scores: 40 points
            // at weight 100 give 4000. The cast makes the multiplication itself run in the wider
            // type.
            row << CellHundredths(static_cast<long long>(entry->points) * entry->weight);
        } else {
            row << CellMark(manager, entry->level);
        }
    }
    const bool attitude = m_unitData->attitudeShown;
    // No viewpoint of this unit counts for the pupil, so the totals and the attitude are blank
    // even if results exist.
    if (!written) {
        appendEmpty(row, attitude ? 4 : 3);
        return;
    }
    const int q = calc.FindUnitResult(subject, termCode, unit.unitCode);
    const _stUnitResult* result = q >= 0 ? &calc.unitResults()[static_cast<size_t>(q)] : nullptr;
    if (absent) {
        row << kAbsent << kAbsent << kAbsent;
    } else if (!result || result->score < 0) {
        appendEmpty(row, 3);
    } else {
        row << CellHundredths(result->score) << CellWholePart(result->rate) << CellMark(manager, result->level);
    }
    // Independent of the branches above: a pupil marked absent still gets the stored attitude mark
    // if there is one.
    if (attitude) {
        const int a = scores.FindUnitAttitude(unit.unitCode);
        row << (a >= 0 ? CellStoredMark(manager, scores.unitAttitudes()[static_cast<size_t>(a)].mark) : RowCell());
    }
}

// Extends both summary rows in step, cell for cell in the order appendPupilUnit uses, so the three
// must be changed together.
void CClsRepUnitBean::appendSummaryUnit(ReportRow& fullMarks, ReportRow& classRow, const UnitColumns& columns,
                                        int subject, int termCode) const {
    const _stUsedUnit& unit = *columns.unit;
    const CClsRepAchievementBean& own = cache()->ownClass();
    const _stClassResults& results = own.results();
    const int averages = own.FindUnitAverages(unit.unitCode);
    for (const _stViewpointAllot* allot : columns.viewpoints) {
        fullMarks << CellHundredths(static_cast<long long>(allot->fullMarks) * unit.weight);
        // The viewpoint is searched only within averages that were found, and -1 carries on as the
        // sign for no average.
        const int v = averages >= 0 ? own.FindViewpointAverage(averages, allot->viewpoint) : -1;
        const double average =
            v >= 0
                ? results.unitViewpointAverages[static_cast<size_t>(averages)].averages[static_cast<size_t>(v)].average
                : -1.0;
        // Only a negative average leaves the cell empty; an average of 0 is printed.
        classRow << (average >= 0 ? CellWholePart(average) : QString());
    }
    // The two empty cells stand under the pupils' rate and mark, which have no full marks.
    fullMarks << CellHundredths(static_cast<long long>(unit.weight) * unit.totalFullMarks) << QString() << QString();
    const _stClassUnitResult* result = nullptr;
    for (const _stClassUnitResult& r : results.unitResults) {
        // All three keys have to match, since the results of every subject and term lie in one
        // list.
        if (r.subject == subject && r.term == termCode && r.unitCode == unit.unitCode) {
            result = &r;
            break;
        }
    }
    if (result) {
        // The mean is held in hundredths and brought to points first: 7250 becomes 72.5. The
        // percentage needs no such step.
        classRow << CellWholePart(result->mean / 100.0) << CellWholePart(result->percentage) << QString();
    } else {
        appendEmpty(classRow, 3);
    }
    if (m_unitData->attitudeShown) {
        fullMarks << QString();
        classRow << QString();
    }
}

void CClsRepUnitBean::Build(const evaluation::CGuideRepEvaluationMgr* manager) {
    // Returns with the outputs untouched, unlike the later returns, which come after the clearing.
    if (!m_unitData || !m_unitRows || !cache()) {
        return;
    }
    QString orderLabel = u"表示順："_qs;
    // Cleared before the selection is checked, so an invalid subject or term leaves an empty table
    // instead of the previous one.
    m_unitData->levelCounts = {};
    m_unitData->unitGroups.clear();
    m_unitRows->clear();

    const int subjectIndex = currentSubjectIndex();
    const int termIndex = currentTermIndex();
    if (subjectIndex < 0 || subjectIndex >= static_cast<int>(subjects().size()) || termIndex < 0 ||
        termIndex >= static_cast<int>(terms().size())) {
        return;
    }
    const _stRepSubject& subject = subjects()[static_cast<size_t>(subjectIndex)];
    const _stRepTerm& term = terms()[static_cast<size_t>(termIndex)];
    m_unitData->title = SubjectCaption(subject, term.name);

    // The list must be filled before unitColumns runs, which looks through it for counted
    // viewpoints.
    if (order == 0) {
        cache()->FillPupilList();
        orderLabel += u"出席番号順"_qs;
    } else {
        cache()->FillPupilListBySubjectRate(term.code, subject.code);
        orderLabel += u"総合到達度順"_qs;
    }
    // The output refers to the cache's list itself, so filling that list again later also changes
    // the pupils shown here.
    m_unitData->pupils = &cache()->pupilList();
    // The attitude cells need both the option and the subject's flag; every row builder goes by
    // this one value.
    m_unitData->attitudeShown = attitudeOption && subject.flag;
    const bool attitude = m_unitData->attitudeShown;
    // A subject without the flag is treated as merged whatever the language setting says.
    const bool merged = mergeLanguage() || !subject.flag;
    m_unitData->caption = orderLabel + u"　　"_qs + settingText(subject.code, term.code, manager);

    CClsRepAchievementBean& own = cache()->ownClass();
    m_unitData->levelCounts = own.CountPupilsPerLevel(subject.code, term.code);
    // A class without pupils gets its title, caption and level counts, but no rows.
    if (own.pupilCount() == 0) {
        return;
    }
    const std::vector<UnitColumns> columns = unitColumns(subject.code, term.code, merged);

    // The full-marks and class-average rows: the term's setting and the class's results.
    ReportRow fullMarks;
    // Built together with the full-marks row but added only after the pupils, as the last row.
    ReportRow classRow;
    fullMarks << subjectFullMarks(subject.code, term.code) << QString() << QString();
    const int c = own.FindTermResult(subject.code, term.code);
    if (c >= 0) {
        const _stClassTermResult& r = own.results().termResults[static_cast<size_t>(c)];
        classRow << CellWholePart(r.mean / 100.0) << CellWholePart(r.percentage) << QString();
    } else {
        appendEmpty(classRow, 3);
    }
    if (attitude) {
        fullMarks << QString();
        classRow << QString();
    }
    // Headings and summary cells come from the same pass, which keeps each name above its own
    // figures.
    for (const UnitColumns& unit : columns) {
        appendSummaryUnit(fullMarks, classRow, unit, subject.code, term.code);
        _stUnitColumnGroup group{unit.unit->unitName, unit.unit->count, {}};
        for (const _stViewpointAllot* allot : unit.viewpoints) {
            group.viewpoints << columnName(unit.unit->unitCode, allot->viewpoint);
        }
        m_unitData->unitGroups.push_back(std::move(group));
    }
    m_unitRows->push_back(std::move(fullMarks));

    for (const _stPupilRankRow& listed : cache()->pupilList()) {
        if (listed.pupilIndex < 0 || listed.pupilIndex >= own.pupilCount()) {
            continue;
        }
        const AchievementCalculator& calc = own.pupils()[static_cast<size_t>(listed.pupilIndex)].calculator;
        ReportRow row;
        const int s = calc.FindSubjectTermResult(subject.code, term.code);
        const _stSubjectTermResult* result = s >= 0 ? &calc.termResults()[static_cast<size_t>(s)] : nullptr;
        // Without a score the three totals are blank, yet the attitude below is still written as
        // long as a result exists.
        if (result && result->score >= 0) {
            row << CellHundredths(result->score) << CellWholePart(result->rate) << CellMark(manager, result->level);
        } else {
            appendEmpty(row, 3);
        }
        if (attitude) {
            row << (result ? CellMark(manager, result->attitudeLevel) : RowCell());
        }
        for (const UnitColumns& unit : columns) {
            appendPupilUnit(row, calc, unit, subject.code, term.code, manager);
        }
        m_unitRows->push_back(std::move(row));
    }
    m_unitRows->push_back(std::move(classRow));
}

}  // namespace reports

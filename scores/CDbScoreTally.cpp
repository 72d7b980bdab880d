/*
 * Builds a table of score cells for one subject and term, with a row per listed pupil, and writes
 * an edited table back. Load picks the term's units, turns their criteria rows into columns, reads
 * scores and absences into maps, and then joins these for each pupil, grouping the cells by
 * viewpoint or by unit. Save picks the units again from the same three selection values and writes
 * only cells whose unit is among them, so it should be given the values the table was loaded with.
 * It then recomputes the entered flags of the used units and passes them to the class context only
 * once the document is saved.
 */
#include "scores/CDbScoreTally.h"

#include "classcontext/CClassContext.h"
#include "classcontext/ClassTestList.h"
#include "classdata/SaveWritten.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "scores/LanguageRows.h"
#include "scores/ScoreNotices.h"
#include "scores/ScoreRows.h"
#include "scores/ScoreTables.h"
#include "scores/ScoreText.h"
#include "store/ClassValues.h"
#include "store/DocumentChange.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace scores {

namespace {

using platform::xml::attributeCondition;

using store::classxml::kTwoTerms;
// Both progress passes (scores, then absences) step once per pupil.
constexpr int kDbScoreTallySavePasses = 2;

// A viewpoint column of a unit of the term.
struct Column {
    // Kept in full as read, because scores and absences are looked up by it; the cells carry a
    // copy cut to kUnitCodeLength.
    QString unitCode;
    int unitOrder = 0;
    int viewpointCode = 0;
    int rank = 0;
    bool back = false;
    // The texts the rows' keys are compared with.
    QString viewpointText;
    QString rankText;
};

using ScoreKey = std::tuple<QString, QString, QString, QString>;  // pupil, unit, viewpoint, rank
using AbsenceKey = std::pair<QString, QString>;                   // pupil, unit

// 国語 rows holding 言語 without its parts, or the parts without 言語, made whole in every unit of a pupil's row
// (CompleteLanguageRows). The row has a cell for every column of its units.
void completeLanguageCells(_stTallyPupil& row, const std::vector<classcontext::_stUnitPointEval>& criteria) {
    // Points into the row's own cells, which is valid only while nothing adds or removes a cell. A
    // unit's parts can lie in different groups, so this index spans all of them.
    std::map<std::tuple<QString, int, int>, _stTallyScore*> cells;  // unit, viewpoint, rank
    std::set<QString> units;
    for (_stTallyGroup& group : row.groups) {
        for (_stTallyScore& cell : group.cells) {
            cells.try_emplace({cell.unitCode, cell.viewpointCode, cell.rank}, &cell);
            units.insert(cell.unitCode);
        }
    }
    for (const QString& unit : units) {
        const auto cellOf = [&](int viewpointCode, int rank) -> _stTallyScore* {
            const auto at = cells.find({unit, viewpointCode, rank});
            return at == cells.end() ? nullptr : at->second;
        };
        CompleteLanguageRows(
            classcontext::FindCriteriaRowsOfUnit(criteria, unit),
            [&](int viewpointCode, int rank) {
                const _stTallyScore* cell = cellOf(viewpointCode, rank);
                return cell ? cell->score : kNoScore;
            },
            [&](int viewpointCode, int rank, int score) {
                // Only existing cells are filled. A part without a column is left out, so
                // completion never changes the number of cells in a row.
                if (_stTallyScore* cell = cellOf(viewpointCode, rank)) {
                    cell->score = score;
                }
            });
    }
}

}  // namespace

CDbScoreTally::CDbScoreTally(TallyGrouping grouping, classcontext::CClassContext* context)
    : CDbBase(context), m_grouping(grouping) {}

void CDbScoreTally::open() {
    if (!BeginLoad()) {
        ThrowClassUnreadable();
    }
}

// Gives the subject's used units of the term, or nullopt when the selection fails. Load treats
// that like an empty list; in Save it leaves no unit to write, so every cell is skipped.
std::optional<std::vector<CDbScoreTally::TermUnit>> CDbScoreTally::selectUnits(int termCode, int subjectCode,
                                                                               bool withPretests) {
    // The class's term division decides which attribute termCode is compared with, so the same
    // code can pick different units in a two-term class and a three-term one.
    const bool twoTerms = context()->screen().classSetting.termDivision == kTwoTerms;
    QString condition = attributeCondition(kSubjectCodeField, subjectCode) + attributeCondition(kUnitUsedField, 1) +
                        attributeCondition(twoTerms ? kTwoTermField : kThreeTermField, termCode);
    // With pretests included the field is not tested at all, so both kinds of unit pass.
    if (!withPretests) {
        condition += attributeCondition(kSubTestField, 0);
    }
    store::XmlTableCursor& c = cursor();
    if (!c.Select(kUnitTable, condition, true)) {
        return std::nullopt;
    }
    std::vector<TermUnit> units;
    for (; c.HasRow(); c.MoveNext()) {
        units.push_back({c.GetStringAt(kUnitCodeAt), c.GetIntAt(kUnitOrderAt), subjectCode});
    }
    // This order by code is not the order on screen; Load arranges the columns by the unit order
    // kept beside the code.
    std::sort(units.begin(), units.end(), [](const TermUnit& a, const TermUnit& b) { return a.unitCode < b.unitCode; });
    return units;
}

// The order of reading matters: the units give the condition for the other three tables, the
// criteria give the columns, and scores and absences only fill cells in. The result counts pupils,
// so it can be above 0 while the rows have no groups because no criteria row passed.
std::optional<int> CDbScoreTally::Load(int termCode, int subjectCode, bool withPretests) {
    if (!context()) {
        return std::nullopt;
    }
    open();
    m_table.clear();
    store::XmlTableCursor& c = cursor();
    const std::optional<std::vector<TermUnit>> units = selectUnits(termCode, subjectCode, withPretests);
    // A term without units gives an empty table and 0; nullopt is kept for a missing class.
    if (!units || units->empty()) {
        EndLoad();
        return 0;
    }
    std::set<QString> codes;
    std::map<QString, int> orderOfUnit;
    for (const TermUnit& unit : *units) {
        codes.insert(unit.unitCode);
        orderOfUnit.try_emplace(unit.unitCode, unit.order);
    }
    const QString unitsCondition = UnitsCondition(codes);

    std::vector<Column> columns;
    // Each call makes one predicate, and chained predicates must all hold, so a criteria row
    // passes only if its viewpoint name is neither of the two attitude names.
    const auto isNot = [](const QString& value) {
        return u"[@"_qs + kViewpointNameField + u"!="_qs + platform::xml::xpathLiteral(value) + u']';
    };
    const QString notAttitude = isNot(kAttitudeName) + isNot(kEnglishAttitudeName);
    // A part (unit, 観点コード, ランク) stored twice is one column, its first row, as the reports read it.
    std::set<std::tuple<QString, int, int>> parts;
    if (c.Select(kCriteriaTable, unitsCondition + notAttitude, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            Column column;
            column.unitCode = c.GetStringAt(kCriteriaUnitAt);
            column.viewpointText = c.GetStringAt(kCriteriaViewpointAt);
            column.rankText = c.GetStringAt(kCriteriaRankAt);
            column.viewpointCode = column.viewpointText.toInt();
            column.rank = column.rankText.toInt();
            // The parsed numbers are compared, not the texts, so ranks written "1" and "01" are
            // the same part and the later row is skipped.
            if (!parts.emplace(column.unitCode, column.viewpointCode, column.rank).second) {
                continue;
            }
            column.back = c.GetStringAt(kCriteriaBackAt) == u"1";
            // The rows were selected by the codes that filled orderOfUnit, so the unit is expected
            // to be there already.
            column.unitOrder = orderOfUnit[column.unitCode];
            // Keys are compared as the numbers written "%d".
            column.viewpointText = QString::number(column.viewpointCode);
            column.rankText = QString::number(column.rank);
            columns.push_back(std::move(column));
        }
    }
    // Of several rows of one key the first read counts.
    std::map<ScoreKey, int> scores;
    if (c.Select(kScoreTable, unitsCondition, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            // These keys keep the text as stored, while a column's viewpoint and rank are
            // rewritten from numbers. A rank stored as "2" is therefore found by the column of
            // rank 2, but "02" is not.
            scores.try_emplace(ScoreKey{c.GetStringAt(kScorePupilAt), c.GetStringAt(kScoreUnitAt),
                                        c.GetStringAt(kScoreViewpointAt), c.GetStringAt(kScoreRankAt)},
                               c.GetIntAt(kScoreAt));
        }
    }
    std::map<AbsenceKey, bool> absences;
    if (c.Select(kAbsenceTable, unitsCondition, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            // A row with any other text is kept as false, which lets a cell tell a stored row from
            // none at all.
            absences.try_emplace(AbsenceKey{c.GetStringAt(kAbsencePupilAt), c.GetStringAt(kAbsenceUnitAt)},
                                 c.GetStringAt(kAbsentAt) == text(kAbsentText));
        }
    }
    EndLoad();

    const bool byViewpoint = m_grouping == TallyGrouping::ByViewpoint;
    // Must come before the rows are built, because groups appear in the order of their first
    // column. By viewpoint, columns (viewpoint 1, unit order 20), (2, 10), (1, 10) become (1, 10),
    // (1, 20), (2, 10). By unit, only unit order and rank count, and the stable sort leaves equal
    // ones as read.
    std::stable_sort(columns.begin(), columns.end(), [byViewpoint](const Column& a, const Column& b) {
        return byViewpoint
                   ? std::tie(a.viewpointCode, a.unitOrder, a.rank) < std::tie(b.viewpointCode, b.unitOrder, b.rank)
                   : std::tie(a.unitOrder, a.rank) < std::tie(b.unitOrder, b.rank);
    });

    const std::vector<const classcontext::_stPupilInfo*> listed = ListedPupils(context()->roster());

    std::map<int, size_t> rowOfPupil;
    for (const classcontext::_stPupilInfo* pupil : listed) {
        auto [at, added] = rowOfPupil.try_emplace(pupil->pupilId, m_table.size());
        if (added) {
            _stTallyPupil row;
            row.pupilId = pupil->pupilId;
            row.attendanceNo = pupil->attendanceNo;
            row.entryOrder = pupil->entryOrder;
            row.name = platform::text::cutCharacters(pupil->name, store::classxml::kPupilNameLength);
            m_table.push_back(std::move(row));
        }
        _stTallyPupil& row = m_table[at->second];
        const QString pupilText = QString::number(pupil->pupilId);
        for (const Column& column : columns) {
            _stTallyScore cell;
            cell.unitCode = platform::text::cutCharacters(column.unitCode, store::classxml::kUnitCodeLength);
            cell.viewpointCode = column.viewpointCode;
            cell.rank = column.rank;
            cell.back = column.back;
            // Every column yields a cell, with or without a stored score; only a stored row sets
            // the score and scoreStored.
            if (const auto score = scores.find({pupilText, column.unitCode, column.viewpointText, column.rankText});
                score != scores.end()) {
                cell.score = score->second;
                cell.scoreStored = true;
            }
            // Absence belongs to the pupil and the unit, so all his cells of that unit get the
            // same value, even when they fall into different viewpoint groups.
            if (const auto absence = absences.find({pupilText, column.unitCode}); absence != absences.end()) {
                cell.absent = absence->second;
                cell.absenceStored = true;
            }
            auto group = std::find_if(row.groups.begin(), row.groups.end(), [&](const _stTallyGroup& g) {
                return byViewpoint ? g.viewpointCode == cell.viewpointCode : g.unitCode == cell.unitCode;
            });
            if (group == row.groups.end()) {
                _stTallyGroup made;
                // Only the field the table is grouped by is filled. The other stays 0 or empty and
                // says nothing about the cells inside.
                made.viewpointCode = byViewpoint ? cell.viewpointCode : 0;
                made.unitCode = byViewpoint ? QString() : cell.unitCode;
                group = row.groups.insert(row.groups.end(), std::move(made));
            }
            group->cells.push_back(std::move(cell));
        }
    }
    // Runs after all cells are in place, since completing one part needs the scores of the others.
    if (subjectCode == kJapaneseSubject) {
        for (_stTallyPupil& row : m_table) {
            completeLanguageCells(row, context()->criteria());
        }
    }
    return static_cast<int>(m_table.size());
}

// Cells of units outside the selection are neither replaced nor queued. A table loaded with
// pretests but saved without them leaves the pretest rows in the document as they were.
bool CDbScoreTally::Save(int termCode, int subjectCode, bool withPretests, TallyTable& table, classdata::SaveTo to) {
    if (!context()) {
        return false;
    }
    open();
    m_batch = true;
    SaveProgress progress(static_cast<int>(table.size()) * kDbScoreTallySavePasses);
    store::XmlTableCursor& c = cursor();
    std::map<QString, int> subjectOfUnit;
    if (const auto units = selectUnits(termCode, subjectCode, withPretests)) {
        for (const TermUnit& unit : *units) {
            subjectOfUnit.try_emplace(unit.unitCode, unit.subjectCode);
        }
    }
    // Only what is written back is replaced: the table's pupils (a pupil who left keeps his rows) and the units of
    // the term that have a score column (the absences of a unit without one stay).
    std::set<int> pupils;
    std::set<QString> units;
    for (const _stTallyPupil& row : table) {
        pupils.insert(row.pupilId);
        for (const _stTallyGroup& group : row.groups) {
            for (const _stTallyScore& cell : group.cells) {
                // The passes below skip cells by this same test, and the two must agree: a unit
                // replaced but not queued would lose its rows, and one queued but not replaced
                // would have them twice.
                if (subjectOfUnit.contains(cell.unitCode)) {
                    units.insert(cell.unitCode);
                }
            }
        }
    }
    const QString replaced = UnitsCondition(units) + PupilsCondition(pupils);
    bool ok = true;

    // Covers both replacements and the flags, so it has to begin before the first of them.
    store::DocumentChange change(c.GetArchivePath(), c.GetXmlName());
    RowReplacement scoreRows(c, kScoreTable, replaced);
    for (_stTallyPupil& row : table) {
        for (_stTallyGroup& group : row.groups) {
            for (_stTallyScore& cell : group.cells) {
                const auto subject = subjectOfUnit.find(cell.unitCode);
                if (subject == subjectOfUnit.end()) {
                    continue;
                }
                AddScoreRow(c, row.pupilId, cell.unitCode, cell.viewpointCode, cell.rank, cell.score, subject->second);
                cell.scoreStored = true;
                scoreRows.Queued();
            }
        }
        progress.Step();
    }
    ok = scoreRows.Insert() && ok;

    RowReplacement absenceRows(c, kAbsenceTable, replaced);
    for (_stTallyPupil& row : table) {
        // The document takes one absence row per pupil and unit, while the table repeats the
        // absence in each cell. Three absent cells of one unit and one of another queue two rows.
        std::set<QString> queued;
        for (_stTallyGroup& group : row.groups) {
            for (_stTallyScore& cell : group.cells) {
                const auto subject = subjectOfUnit.find(cell.unitCode);
                // A single absent cell is enough to store the pupil as absent for the whole unit.
                if (!cell.absent || subject == subjectOfUnit.end()) {
                    continue;
                }
                if (queued.insert(cell.unitCode).second) {
                    AddAbsenceRow(c, row.pupilId, cell.unitCode, subject->second);
                    absenceRows.Queued();
                }
                // Stands outside the check above so that every absent cell is marked, not only the
                // one that queued the row.
                cell.absenceStored = true;
            }
        }
        progress.Step();
    }
    ok = absenceRows.Insert() && ok;

    ShowSaveProgress(SaveProgress::kEnd);
    ScoresEntered entered;
    // Reads the score rows back from the document, so it must come after the inserts and before
    // the save that stores the flags.
    ok = UpdateScoreInputFlags(c, entered) && ok;
    const bool saved = classdata::SaveWritten(change, ok, to);
    if (saved) {
        // After a failed save the context keeps its former flags, in step with the document.
        ApplyScoresEntered(context()->units(), entered);
    }
    m_batch = false;
    ShowSaveProgress(SaveProgress::kDone);
    EndLoad();
    return saved;
}

// Covers every used unit of the class, not just those of the saved term. One pass over the score
// rows collects the units with a score, and a second over the unit table writes each flag, false
// included, so a unit whose last score was removed is cleared.
bool CDbScoreTally::UpdateScoreInputFlags(store::XmlTableCursor& cursor, ScoresEntered& flags) {
    // As the per-unit-test save: a unit counts as scored by the scores of the pupils listed, not of one who left
    // (whose kept scores would otherwise add the unit's full marks to the class's figures).
    const std::optional<std::set<QString>> listed = ListedPupilIds(cursor);
    const QString scored = u"[@"_qs + kScoreField + u"!=\"-1\"]"_qs;
    if (!listed || !cursor.Select(kScoreTable, scored, true)) {
        return false;
    }
    // Collected in full first, because the same cursor is then moved on to the unit table.
    std::set<QString> entered;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        if (listed->contains(cursor.GetStringAt(kScorePupilAt))) {
            entered.insert(cursor.GetStringAt(kScoreUnitAt));
        }
    }
    if (!cursor.Select(kUnitTable, attributeCondition(kUnitUsedField, 1), true)) {
        return false;
    }
    std::set<QString> used;
    // The context's own view of which units are used. It limits only what goes into flags; the
    // document's flag is written for each selected row regardless.
    for (const auto& unit : context()->units().AllUnits()) {
        if (unit->used) {
            used.insert(unit->unitCode);
        }
    }
    bool written = true;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const QString code = cursor.GetStringAt(kUnitCodeAt);
        const bool flag = entered.contains(code);
        // UpdateBool comes first in the expression so that one failed row does not stop the rest
        // from being written.
        written = cursor.UpdateBool(kScoresEnteredField, flag) && written;
        if (used.contains(code)) {
            flags[code] = flag;
        }
    }
    return written;
}

}  // namespace scores

/*
 * Holds the steps that score saves share: choosing pupils, building XPath conditions, queueing
 * rows and replacing a table's rows. A replacement runs in a fixed order on one cursor:
 * constructing RowReplacement deletes the old rows, AddScoreRow or AddAbsenceRow queues new ones,
 * and Insert() writes them. The Add functions know nothing of the replacement, so the caller must
 * also call Queued(), or Insert() skips the insert.
 */
#include "scores/ScoreRows.h"

#include "classcontext/CClassRoster.h"
#include "classcontext/CUnitList.h"
#include "platform/xml/XPathText.h"
#include "scores/ScoreTables.h"
#include "scores/ScoreText.h"
#include "store/XmlTableCursor.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace scores {

namespace {

// Matches no row: what a selection of no units or pupils must select.
constexpr char16_t kNoRow[] = u"[1 = 0]";

template <class Values>
QString anyOf(const QString& field, const Values& values) {
    // An empty set would otherwise give "[]", which is not a valid XPath predicate.
    if (values.empty()) {
        return text(kNoRow);
    }
    QStringList tests;
    for (const auto& value : values) {
        tests << platform::xml::attributeEquals(field, value);
    }
    // One predicate holds all the tests, because separate predicates in a row would have to be
    // true together.
    return u'[' + tests.join(u" or "_qs) + u']';
}

}  // namespace

std::vector<const classcontext::_stPupilInfo*> ListedPupils(const classcontext::CClassRoster& roster) {
    std::vector<const classcontext::_stPupilInfo*> listed;
    for (const classcontext::_stPupilInfo& pupil : roster.AllPupils()) {
        if (!pupil.transferred) {
            listed.push_back(&pupil);
        }
    }
    // The pointers refer to the records AllPupils() gives, so the list must not outlive them. An
    // equal entry order falls through to the next key: (2, 5) comes before (2, 7).
    std::stable_sort(listed.begin(), listed.end(),
                     [](const classcontext::_stPupilInfo* a, const classcontext::_stPupilInfo* b) {
                         return std::tie(a->entryOrder, a->attendanceNo, a->pupilId) <
                                std::tie(b->entryOrder, b->attendanceNo, b->pupilId);
                     });
    return listed;
}

void AddScoreRow(store::XmlTableCursor& cursor, int pupilId, const QString& unitCode, int viewpointCode, int rank,
                 int score, int subjectCode) {
    cursor.AddFieldInt(kPupilIdField, pupilId);
    cursor.AddField(kUnitCodeField, unitCode);
    cursor.AddFieldInt(kViewpointField, viewpointCode);
    cursor.AddFieldInt(kRankField, rank);
    cursor.AddFieldInt(kScoreField, score);
    // The values go in a second time as attributes because conditions such as UnitsCondition test
    // attributes, while readers take the children by position.
    cursor.AddAttributeInt(kPupilIdField, pupilId);
    cursor.AddAttribute(kUnitCodeField, unitCode);
    cursor.AddAttributeInt(kViewpointField, viewpointCode);
    cursor.AddAttributeInt(kRankField, rank);
    cursor.AddAttributeInt(kScoreField, score);
    cursor.AddAttributeInt(kSubjectCodeField, subjectCode);
    cursor.AddRow();
}

void AddAbsenceRow(store::XmlTableCursor& cursor, int pupilId, const QString& unitCode, int subjectCode) {
    cursor.AddFieldInt(kPupilIdField, pupilId);
    cursor.AddField(kUnitCodeField, unitCode);
    cursor.AddField(kAbsentField, text(kAbsentText));
    cursor.AddAttributeInt(kPupilIdField, pupilId);
    cursor.AddAttribute(kUnitCodeField, unitCode);
    cursor.AddAttribute(kAbsentField, text(kAbsentText));
    cursor.AddAttributeInt(kSubjectCodeField, subjectCode);
    cursor.AddRow();
}

RowReplacement::RowReplacement(store::XmlTableCursor& cursor, const QString& table, const QString& condition)
    : m_cursor(cursor), m_table(table) {
    m_deleted = m_cursor.DeleteRows(m_table, condition);
}

bool RowReplacement::Insert() {
    // The queued rows leave the cursor even when the old rows stayed.
    const bool inserted = !m_any || m_cursor.InsertRows({}, {}, m_table);
    // A failed delete is reported only here, after the insert has run, so false does not mean that
    // the table is unchanged.
    return m_deleted && inserted;
}

std::optional<std::set<QString>> ListedPupilIds(store::XmlTableCursor& cursor) {
    // Both predicates must hold. A row without the entry order attribute fails the first, since
    // XPath finds nothing to compare.
    const QString listed =
        u"[@"_qs + kEntryOrderField + u"!=\"\"]"_qs + platform::xml::attributeCondition(kTransferredField, 0);
    if (!cursor.Select(kRosterTable, listed, true)) {
        return std::nullopt;
    }
    std::set<QString> ids;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        ids.insert(cursor.GetStringAt(kRosterPupilAt));
    }
    return ids;
}

void ApplyScoresEntered(classcontext::CUnitList& units, const ScoresEntered& flags) {
    for (const auto& unit : units.AllUnits()) {
        // Units without an entry in the map keep the flag they have.
        if (const auto flag = flags.find(unit->unitCode); flag != flags.end()) {
            unit->scoresEntered = flag->second;
        }
    }
}

QString UnitsCondition(const std::set<QString>& unitCodes) {
    return anyOf(kUnitCodeField, unitCodes);
}

QString PupilsCondition(const std::set<int>& pupilIds) {
    return anyOf(kPupilIdField, pupilIds);
}

}  // namespace scores

#include "scores/ScoreRows.h"

#include "app/CClassRoster.h"
#include "platform/xml/XPathText.h"
#include "scores/ScoreTables.h"
#include "store/XmlTableCursor.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace scores {

namespace {

QString text(const char16_t* name) {
    return QString::fromUtf16(name);
}

// Matches no row: what a selection of no units or pupils must select.
constexpr char16_t kNoRow[] = u"[1 = 0]";

template <class Values>
QString anyOf(const char16_t* field, const Values& values) {
    if (values.empty()) {
        return text(kNoRow);
    }
    QStringList tests;
    for (const auto& value : values) {
        tests << platform::xml::attributeEquals(text(field), value);
    }
    return u'[' + tests.join(u" or "_qs) + u']';
}

}  // namespace

std::vector<const app::_stPupilInfo*> ListedPupils(const app::CClassRoster& roster) {
    std::vector<const app::_stPupilInfo*> listed;
    for (const app::_stPupilInfo& pupil : roster.AllPupils()) {
        if (!pupil.transferred) {
            listed.push_back(&pupil);
        }
    }
    std::stable_sort(listed.begin(), listed.end(), [](const app::_stPupilInfo* a, const app::_stPupilInfo* b) {
        return std::tie(a->entryOrder, a->attendanceNo, a->pupilId) <
               std::tie(b->entryOrder, b->attendanceNo, b->pupilId);
    });
    return listed;
}

void AddScoreRow(store::XmlTableCursor& cursor, int pupilId, const QString& unitCode, int viewpointCode, int rank,
                 int score, int subjectCode) {
    cursor.AddFieldInt(text(kPupilIdField), pupilId);
    cursor.AddField(text(kUnitCodeField), unitCode);
    cursor.AddFieldInt(text(kViewpointField), viewpointCode);
    cursor.AddFieldInt(text(kRankField), rank);
    cursor.AddFieldInt(text(kScoreField), score);
    cursor.AddAttributeInt(text(kPupilIdField), pupilId);
    cursor.AddAttribute(text(kUnitCodeField), unitCode);
    cursor.AddAttributeInt(text(kViewpointField), viewpointCode);
    cursor.AddAttributeInt(text(kRankField), rank);
    cursor.AddAttributeInt(text(kScoreField), score);
    cursor.AddAttributeInt(text(kSubjectCodeField), subjectCode);
    cursor.AddRow();
}

void AddAbsenceRow(store::XmlTableCursor& cursor, int pupilId, const QString& unitCode, int subjectCode) {
    cursor.AddFieldInt(text(kPupilIdField), pupilId);
    cursor.AddField(text(kUnitCodeField), unitCode);
    cursor.AddField(text(kAbsentField), text(kAbsentText));
    cursor.AddAttributeInt(text(kPupilIdField), pupilId);
    cursor.AddAttribute(text(kUnitCodeField), unitCode);
    cursor.AddAttribute(text(kAbsentField), text(kAbsentText));
    cursor.AddAttributeInt(text(kSubjectCodeField), subjectCode);
    cursor.AddRow();
}

RowReplacement::RowReplacement(store::XmlTableCursor& cursor, const char16_t* table, const QString& condition)
    : m_cursor(cursor), m_table(text(table)) {
    // Nothing to delete is no failure.
    m_cursor.Delete(m_table, condition);
}

bool RowReplacement::Insert() {
    return !m_any || m_cursor.InsertRows({}, {}, m_table);
}

QString UnitsCondition(const std::set<QString>& unitCodes) {
    return anyOf(kUnitCodeField, unitCodes);
}

QString PupilsCondition(const std::set<int>& pupilIds) {
    return anyOf(kPupilIdField, pupilIds);
}

}  // namespace scores

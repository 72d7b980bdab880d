/*
 * Reads the pupils of a class from its roster table, tells which of them a new list would drop,
 * and writes such a list back. A dropped pupil's row stays in the table with an empty entry order:
 * Load passes over it, while the search for the next identifier still counts it, so no later pupil
 * inherits the number and the results stored under it. Save updates the kept rows, appends the
 * pupils whose identifier is -1, and then derives each unit's two entry flags again from the
 * pupils still present.
 */
#include "classdata/CDbNameList.h"

#include "classdata/DocumentAccess.h"
#include "classdata/SaveWritten.h"
#include "platform/notices/Progress.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"

#include <QStringList>

#include <algorithm>
#include <set>
#include <unordered_map>

namespace classdata {

namespace {

const QString& kRosterTable = store::classxml::kRosterTable;
const QString& kPupilIdField = store::classxml::kPupilIdField;
const QString& kAttendanceField = store::classxml::kAttendanceField;
const QString& kEntryOrderField = store::classxml::kEntryOrderField;
const QString& kNameField = store::classxml::kPupilNameField;
const QString& kReadingField = store::classxml::kReadingField;
const QString& kSexField = store::classxml::kSexField;
const QString& kTransferredField = store::classxml::kTransferredField;
const QString& kSchoolNoField = store::classxml::kSchoolNoField;

const QString& kUnitScoreTable = store::classxml::kUnitScoreTable;
const QString& kScoreField = store::classxml::kScoreField;
const QString& kUnitOverallTable = store::classxml::kAttitudeOverallTable;
const QString& kOverallField = store::classxml::kOverallMarkField;
const QString& kUnitTable = store::classxml::kUnitTable;
const QString& kScoresEnteredField = store::classxml::kScoresEnteredField;
const QString& kAttitudeEnteredField = store::classxml::kAttitudeEnteredField;

constexpr int kProgressStart = 21;
constexpr int kProgressUnitsEnd = 90;
constexpr int kProgressDone = 100;

// The save of the roster moves on row by row and unit by unit.
void showProgress(int percent) {
    platform::notices::reportProgress({percent, kSavingRosterText});
}

QString flagText(bool on) {
    return on ? u"1"_qs : u"0"_qs;
}

// In XPath a comparison with a missing attribute is false, so a row without the attribute is left
// out too, where not(@a='v') would keep it. Two of these conditions in a row must both hold.
QString notEqual(const QString& attribute, const QString& value) {
    return u"[@"_qs + attribute + u"!="_qs + platform::xml::xpathLiteral(value) + u']';
}

}  // namespace

CDbNameList::CDbNameList(classcontext::CClassContext* context) : CDbBase(context) {}

// Returns the number of pupils, or -1 when the document cannot be opened; in that case m_pupils
// keeps what an earlier load put there.
int CDbNameList::Load() {
    if (!BeginLoad()) {
        return -1;
    }
    int count = 0;
    const QString notRemoved = u"[not("_qs + platform::xml::attributeEquals(kEntryOrderField, QString()) + u")]"_qs;
    if (cursor().Select(kRosterTable, notRemoved)) {
        count = ReadRows();
    } else {
        m_pupils.clear();
    }
    EndLoad();
    return count;
}

int CDbNameList::ReadRows() {
    m_pupils.clear();
    store::XmlTableCursor& c = cursor();
    while (c.HasRow()) {
        classcontext::_stPupilInfo pupil;
        pupil.pupilId = c.GetInt(kPupilIdField);
        pupil.attendanceNo = c.GetInt(kAttendanceField);
        pupil.entryOrder = c.GetInt(kEntryOrderField);
        pupil.name = platform::text::leftWholeCharacters(c.GetString(kNameField), store::classxml::kPupilNameLength);
        pupil.reading =
            platform::text::leftWholeCharacters(c.GetString(kReadingField), store::classxml::kPupilNameLength);
        pupil.sexCode = c.GetInt(kSexField);
        pupil.transferred = c.GetBool(kTransferredField);
        pupil.schoolPupilNo =
            platform::text::leftWholeCharacters(c.GetString(kSchoolNoField), classcontext::kSchoolPupilNoLength);
        m_pupils.push_back(std::move(pupil));
        c.MoveNext();
    }
    return static_cast<int>(m_pupils.size());
}

// Goes over the rows of removed pupils as well, since it selects without a condition. With
// identifiers 0, 1 and 5 it gives 6, whether or not pupil 5 has left; gaps are not filled. A
// roster without rows gives 0, and so does a document that cannot be opened.
int CDbNameList::NextChildId() {
    if (!BeginLoad()) {
        return 0;
    }
    int next = 0;
    store::XmlTableCursor& c = cursor();
    if (c.Select(kRosterTable)) {
        for (; c.HasRow(); c.MoveNext()) {
            const int id = c.GetInt(kPupilIdField);
            if (id >= next) {
                next = id + 1;
            }
        }
    }
    EndLoad();
    return next;
}

// Replaces m_pupils with the stored roster and returns copies of those whose identifier the list
// lacks, in entry order. When the document cannot be opened the result is empty.
std::vector<classcontext::_stPupilInfo> CDbNameList::Leaving(const std::vector<classcontext::_stPupilInfo>& pupils) {
    // Taken before the roster is read again: the list may be the one pupils() held.
    std::set<int> listed;
    for (const classcontext::_stPupilInfo& pupil : pupils) {
        listed.insert(pupil.pupilId);
    }
    std::vector<classcontext::_stPupilInfo> leaving;
    if (Load() < 0) {
        return leaving;
    }
    for (const classcontext::_stPupilInfo& pupil : m_pupils) {
        if (!listed.contains(pupil.pupilId)) {
            leaving.push_back(pupil);
        }
    }
    std::stable_sort(leaving.begin(), leaving.end(),
                     [](const auto& a, const auto& b) { return a.entryOrder < b.entryOrder; });
    return leaving;
}

bool CDbNameList::Save(std::vector<classcontext::_stPupilInfo>& pupils) {
    if (!BeginLoad()) {
        showProgress(kProgressDone);
        return false;
    }
    // The document stays open on the cursor until the service goes.
    m_batch = true;
    int progress = kProgressStart;
    store::XmlTableCursor& c = cursor();

    // Holds pointers into the caller's vector, which is not resized during the save. Pupils with
    // identifier -1 are new and are added after the pass.
    std::unordered_map<int, const classcontext::_stPupilInfo*> listed;
    for (const classcontext::_stPupilInfo& pupil : pupils) {
        if (pupil.pupilId != -1) {
            listed.emplace(pupil.pupilId, &pupil);
        }
    }
    // One pass over the roster's rows: a pupil not listed leaves the roster (an empty 得点入力順), a listed one takes
    // the list's values; the largest identifier ever given is found on the way.
    bool written = true;
    int nextId = 0;
    // Made ahead of the first update and passed to SaveWritten at the end, so the roster and the
    // unit flags share one outcome.
    store::DocumentChange change(c.GetArchivePath(), c.GetXmlName());
    if (c.Select(kRosterTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            const int id = c.GetIntByTag(kPupilIdField);
            // Counted before the checks below, so the rows of removed pupils and those after a
            // failed update still raise the next identifier.
            nextId = std::max(nextId, id + 1);
            const auto found = listed.find(id);
            if (!written) {
                continue;
            }
            if (found == listed.end()) {
                written = c.Update(kEntryOrderField, QString());
                continue;
            }
            const classcontext::_stPupilInfo& pupil = *found->second;
            written = c.UpdateInt(kAttendanceField, pupil.attendanceNo) &&
                      c.UpdateInt(kEntryOrderField, pupil.entryOrder) && c.Update(kNameField, pupil.name) &&
                      c.Update(kReadingField, pupil.reading) && c.UpdateInt(kSexField, pupil.sexCode) &&
                      c.Update(kTransferredField, flagText(pupil.transferred)) &&
                      c.Update(kSchoolNoField, pupil.schoolPupilNo);
            showProgress(++progress);
        }
    }

    std::vector<classcontext::_stPupilInfo*> added;
    for (classcontext::_stPupilInfo& pupil : pupils) {
        if (pupil.pupilId != -1) {
            continue;
        }
        // Numbers run on from the largest stored one: with 7 as the largest, two new pupils get 8
        // and 9. The number goes into the caller's list at once, since the new row and the unit
        // flags below both need it.
        pupil.pupilId = nextId++;
        c.AddFieldInt(kPupilIdField, pupil.pupilId);
        c.AddFieldInt(kAttendanceField, pupil.attendanceNo);
        c.AddFieldInt(kEntryOrderField, pupil.entryOrder);
        c.AddField(kNameField, pupil.name);
        c.AddField(kReadingField, pupil.reading);
        c.AddFieldInt(kSexField, pupil.sexCode);
        c.AddField(kTransferredField, flagText(pupil.transferred));
        c.AddField(kSchoolNoField, pupil.schoolPupilNo);
        // The attributes repeat three of the fields because selections filter on attributes; Load
        // tests the entry order there.
        c.AddAttributeInt(kPupilIdField, pupil.pupilId);
        c.AddAttributeInt(kEntryOrderField, pupil.entryOrder);
        c.AddAttribute(kTransferredField, flagText(pupil.transferred));
        c.AddRow();
        added.push_back(&pupil);
        showProgress(++progress);
    }
    if (!added.empty() && !c.InsertRows({}, {}, kRosterTable)) {
        written = false;
    }
    written = written && rederiveUnitEntryFlags(pupils, progress);
    // A roster written only in part is not saved, and nothing of it stays in the loaded document.
    const bool saved = SaveWritten(change, written);
    // New pupils keep their identifiers only once their rows are in the archive: the next save adds them again.
    if (!saved) {
        for (classcontext::_stPupilInfo* pupil : added) {
            pupil->pupilId = -1;
        }
    }
    showProgress(kProgressDone);
    return saved;
}

// Uses a cursor of its own, so the service's cursor keeps its selection. With no pupils given,
// nothing is opened.
std::set<QString> CDbNameList::unitsWithEntries(const QString& table, const QString& condition,
                                                const std::set<QString>& pupils) {
    std::set<QString> units;
    store::XmlTableCursor rows;
    if (pupils.empty() || !OpenDocument(rows, archivePath(), store::classxml::kDocument) ||
        !rows.Select(table, condition, true)) {
        return units;
    }
    for (; rows.HasRow(); rows.MoveNext()) {
        const std::optional<QString> pupil = rows.GetAttribute(kPupilIdField);
        // Identifiers are compared as text, which works because the caller builds its set with
        // QString::number: pupil 7 is looked up as "7".
        if (pupil && pupils.contains(*pupil)) {
            units.insert(rows.GetStringAt(store::classxml::kPupilRowUnitCodeAt));
        }
    }
    return units;
}

// Entries of removed or transferred pupils do not count: a unit scored only for pupil 3 loses its
// mark once pupil 3 is transferred. progress comes in as the bar's position and goes out advanced
// by the units.
bool CDbNameList::rederiveUnitEntryFlags(const std::vector<classcontext::_stPupilInfo>& pupils, int& progress) {
    // The pupils still in the class, as the rows' attributes name them.
    std::set<QString> present;
    for (const classcontext::_stPupilInfo& pupil : pupils) {
        if (!pupil.transferred) {
            present.insert(QString::number(pupil.pupilId));
        }
    }
    // A score attribute of -1 does not count as entered, nor does an overall mark that is empty or
    // a single blank.
    const std::set<QString> scored = unitsWithEntries(kUnitScoreTable, notEqual(kScoreField, u"-1"_qs), present);
    const std::set<QString> evaluated = unitsWithEntries(
        kUnitOverallTable, notEqual(kOverallField, QString()) + notEqual(kOverallField, u" "_qs), present);

    store::XmlTableCursor& c = cursor();
    if (!c.Select(kUnitTable, {}, true)) {
        return true;
    }
    const int units = c.GetRowCount();
    // Kept as a fraction so that many units still move the bar: from 53, each of 74 units adds
    // 0.5. Past 90 the step is 0, so the bar does not run backwards, and a table without rows must
    // not divide by zero.
    const double step = units == 0 ? 0.0 : std::max(0, kProgressUnitsEnd - progress) / double(units);
    double shown = progress;
    for (; c.HasRow(); c.MoveNext()) {
        const QString code = c.GetStringAt(store::classxml::kUnitCodeAt).left(store::classxml::kUnitCodeLength);
        const bool hasScores = scored.contains(code);
        const bool hasEvaluations = evaluated.contains(code);
        // A unit whose two flags already agree with the entries is not written; if either differs,
        // both fields are.
        if ((c.GetBoolAt(store::classxml::kUnitScoresEnteredAt) != hasScores ||
             c.GetBoolAt(store::classxml::kUnitAttitudeEnteredAt) != hasEvaluations) &&
            (!c.Update(kScoresEnteredField, flagText(hasScores)) ||
             !c.Update(kAttitudeEnteredField, flagText(hasEvaluations)))) {
            return false;
        }
        shown += step;
        showProgress(static_cast<int>(shown));
    }
    progress = static_cast<int>(shown);
    return true;
}

}  // namespace classdata

#include "classdata/CDbNameList.h"

#include "classdata/DocumentAccess.h"
#include "platform/notices/Progress.h"
#include "platform/xml/XPathText.h"
#include "store/StoreNames.h"

#include <QStringList>

#include <map>
#include <set>

namespace store {

namespace {

const QString kRosterTable = u"名簿"_qs;
const QString kPupilIdField = u"児童管理番号"_qs;
const QString kAttendanceField = u"出席番号"_qs;
const QString kEntryOrderField = u"得点入力順"_qs;
const QString kNameField = u"氏名"_qs;
const QString kReadingField = u"ふりがな"_qs;
const QString kSexField = u"性別コード"_qs;
const QString kTransferredField = u"転出フラグ"_qs;
const QString kSchoolNoField = u"生徒管理番号"_qs;

const QString kUnitScoreTable = u"単元別得点"_qs;
const QString kScoreField = u"得点"_qs;
const QString kUnitOverallTable = u"単元別関意態総評価"_qs;
const QString kOverallField = u"総評価"_qs;
const QString kUnitTable = u"単元情報"_qs;
const QString kUnitCodeField = u"単元コード"_qs;
const QString kScoresEnteredField = u"得点入力フラグ"_qs;
const QString kAttitudeEnteredField = u"関意態入力フラグ"_qs;

// Positions in the rows of the evaluation tables and of 単元情報.
constexpr int kRowUnitCodePosition = 1;
constexpr int kUnitCodePosition = 0;
constexpr int kScoresEnteredPosition = 26;
constexpr int kAttitudeEnteredPosition = 27;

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

QString notEqual(const QString& attribute, const QString& value) {
    return u"[@"_qs + attribute + u"!="_qs + platform::xml::xpathLiteral(value) + u']';
}

}  // namespace

CDbNameList::CDbNameList(app::CClassContext* context) : CDbBase(context) {}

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
    XmlTableCursor& c = cursor();
    while (c.HasRow()) {
        app::_stPupilInfo pupil;
        pupil.pupilId = c.GetInt(kPupilIdField);
        pupil.attendanceNo = c.GetInt(kAttendanceField);
        pupil.entryOrder = c.GetInt(kEntryOrderField);
        pupil.name = c.GetString(kNameField).left(app::kPupilNameLength);
        pupil.reading = c.GetString(kReadingField).left(app::kPupilNameLength);
        pupil.sexCode = c.GetInt(kSexField);
        pupil.transferred = c.GetBool(kTransferredField);
        pupil.schoolPupilNo = c.GetString(kSchoolNoField).left(app::kSchoolPupilNoLength);
        m_pupils.push_back(std::move(pupil));
        c.MoveNext();
    }
    return static_cast<int>(m_pupils.size());
}

int CDbNameList::NextChildId() {
    if (!BeginLoad()) {
        return 0;
    }
    int next = 0;
    XmlTableCursor& c = cursor();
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

bool CDbNameList::Save(std::vector<app::_stPupilInfo>& pupils) {
    if (!BeginLoad()) {
        showProgress(kProgressDone);
        return false;
    }
    // The document stays open on the cursor until the service goes.
    m_batch = true;
    int progress = kProgressStart;
    XmlTableCursor& c = cursor();

    // Every pupil leaves the roster first; the listed ones come back with their new order below.
    c.Update(kEntryOrderField, QString(), kRosterTable, notEqual(kEntryOrderField, QString()));

    if (c.Select(kRosterTable)) {
        for (; c.HasRow(); c.MoveNext()) {
            const int id = c.GetInt(kPupilIdField);
            const auto listed =
                std::find_if(pupils.begin(), pupils.end(), [&](const app::_stPupilInfo& p) { return p.pupilId == id; });
            if (listed == pupils.end()) {
                continue;
            }
            const QString row = platform::xml::attributeCondition(kPupilIdField, id);
            c.UpdateInt(kAttendanceField, listed->attendanceNo, kRosterTable, row);
            c.UpdateInt(kEntryOrderField, listed->entryOrder, kRosterTable, row);
            c.Update(kNameField, listed->name, kRosterTable, row);
            c.Update(kReadingField, listed->reading, kRosterTable, row);
            c.UpdateInt(kSexField, listed->sexCode, kRosterTable, row);
            c.Update(kTransferredField, flagText(listed->transferred), kRosterTable, row);
            c.Update(kSchoolNoField, listed->schoolPupilNo, kRosterTable, row);
            showProgress(++progress);
        }
    }

    int nextId = NextChildId();
    bool added = false;
    for (app::_stPupilInfo& pupil : pupils) {
        if (pupil.pupilId != -1) {
            continue;
        }
        pupil.pupilId = nextId++;
        c.AddFieldInt(kPupilIdField, pupil.pupilId);
        c.AddFieldInt(kAttendanceField, pupil.attendanceNo);
        c.AddFieldInt(kEntryOrderField, pupil.entryOrder);
        c.AddField(kNameField, pupil.name);
        c.AddField(kReadingField, pupil.reading);
        c.AddFieldInt(kSexField, pupil.sexCode);
        c.AddField(kTransferredField, flagText(pupil.transferred));
        c.AddField(kSchoolNoField, pupil.schoolPupilNo);
        c.AddAttributeInt(kPupilIdField, pupil.pupilId);
        c.AddAttributeInt(kEntryOrderField, pupil.entryOrder);
        c.AddAttribute(kTransferredField, flagText(pupil.transferred));
        c.AddRow();
        added = true;
        showProgress(++progress);
    }
    if (added) {
        c.InsertRows({}, {}, kRosterTable);
    }

    rederiveUnitEntryFlags(pupils, progress);
    const bool saved = c.Save();
    showProgress(kProgressDone);
    return saved;
}

void CDbNameList::rederiveUnitEntryFlags(const std::vector<app::_stPupilInfo>& pupils, int& progress) {
    const QString archive = archivePath();
    const QString xml = QString::fromUtf16(kClassXml);

    QStringList pieces;
    for (const app::_stPupilInfo& pupil : pupils) {
        if (!pupil.transferred) {
            pieces << platform::xml::attributeEquals(kPupilIdField, pupil.pupilId);
        }
    }
    std::multiset<QString> scored;
    std::multiset<QString> evaluated;
    if (!pieces.isEmpty()) {
        const QString pupilCondition = u'[' + pieces.join(u" or "_qs) + u']';
        XmlTableCursor scores;
        if (OpenDocument(scores, archive, xml) &&
            scores.Select(kUnitScoreTable, notEqual(kScoreField, u"-1"_qs) + pupilCondition, true)) {
            for (; scores.HasRow(); scores.MoveNext()) {
                scored.insert(scores.GetStringAt(kRowUnitCodePosition));
            }
        }
        XmlTableCursor overall;
        if (OpenDocument(overall, archive, xml) &&
            overall.Select(kUnitOverallTable,
                           notEqual(kOverallField, QString()) + notEqual(kOverallField, u" "_qs) + pupilCondition,
                           true)) {
            for (; overall.HasRow(); overall.MoveNext()) {
                evaluated.insert(overall.GetStringAt(kRowUnitCodePosition));
            }
        }
    }

    struct UnitFlags {
        QString code;
        bool scoresEntered;
        bool attitudeEntered;
        bool hasScores;
        bool hasEvaluations;
    };
    std::vector<UnitFlags> units;
    XmlTableCursor& c = cursor();
    if (c.Select(kUnitTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            const QString code = c.GetStringAt(kUnitCodePosition).left(app::kUnitCodeLength);
            units.push_back({code, c.GetBoolAt(kScoresEnteredPosition), c.GetBoolAt(kAttitudeEnteredPosition),
                             scored.count(code) > 0, evaluated.count(code) > 0});
        }
    }
    const double step = units.empty() ? 0.0 : std::max(0, kProgressUnitsEnd - progress) / double(units.size());
    double shown = progress;
    for (const UnitFlags& unit : units) {
        if (unit.scoresEntered != unit.hasScores || unit.attitudeEntered != unit.hasEvaluations) {
            const QString row = platform::xml::attributeCondition(kUnitCodeField, unit.code);
            c.Update(kScoresEnteredField, flagText(unit.hasScores), kUnitTable, row);
            c.Update(kAttitudeEnteredField, flagText(unit.hasEvaluations), kUnitTable, row);
        }
        shown += step;
        showProgress(static_cast<int>(shown));
    }
    progress = static_cast<int>(shown);
}

}  // namespace store

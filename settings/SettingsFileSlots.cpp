/*
 * Takes test slots from a class settings file into the class: first the choice of publisher, kind
 * and textbook, then the units, viewpoints and term-end thresholds behind it. CheckSettingsFile
 * compares the file with the class and puts its choices into the model. ImportSettingsFileSlots
 * then reads the file's units, decides which to take and under which code, and only after that
 * changes the class. Until then a problem is told and returns false; later a refused write throws,
 * because the class document is already partly changed. Nothing here saves the document.
 */
#include "settings/SettingsFileSlots.h"

#include "classdata/ClassArchiveQueries.h"
#include "classdata/WriteRefused.h"
#include "platform/notices/Notices.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "settings/AppliedTestUnits.h"
#include "settings/CTestSettings.h"
#include "settings/ClassSettingsFile.h"
#include "settings/TestDataNames.h"
#include "settings/UnitSettingModel.h"
#include "settings/UnitTables.h"
#include "store/ArchiveBounds.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace settings {

using store::XmlTableCursor;
namespace classxml = store::classxml;

namespace {

constexpr char16_t kInvalidFile[] = u"設定ファイルが不正です。\n設定ファイル：\n　%1";
constexpr char16_t kOtherClassSettings[] =
    u"設定ファイルの学年，期区分，評価段階がクラスの設定と異なるため読み込めません。\n設定ファイル：\n　%1";
// %1 is the subject's name, %2 the slot's and %3 the path; the arguments in
// ReadSettingsFileSlotChoice follow this order.
constexpr char16_t kSlotUnreadable[] =
    u"設定ファイルから，%1，%2のテスト設定が読み取れませんでした。\n設定ファイル：\n　%3";
// Slot names by slot code.
constexpr std::array<const char16_t*, 6> kSlotNames = {u"年刊",     u"一学期刊", u"二学期刊",
                                                       u"三学期刊", u"上刊",     u"下刊"};

using store::classxml::kTwoTerms;
using store::classxml::kUnitCodeLength;
// The highest serial takeUnits hands out; a subject that needs one beyond it makes the whole
// import fail.
constexpr int kLastSelfMadeSerial = 999;

// Returns false so that a check can tell the user and fail in one statement.
bool tellInvalid(const QString& path) {
    platform::notices::tell(QString::fromUtf16(kInvalidFile).arg(path));
    return false;
}

// An unknown slot code gives an empty name, so the message can still be put together.
QString slotName(int slotCode) {
    return slotCode >= 0 && slotCode < static_cast<int>(kSlotNames.size())
               ? QString::fromUtf16(kSlotNames[static_cast<size_t>(slotCode)])
               : QString();
}

// Text that is not a number counts as off: " 1 " is on, while an empty text and "true" are both
// off.
bool flagOn(const QString& text) {
    return text.trimmed().toInt() != 0;
}

// A unit of the class, as the import compares units.
struct ClassUnit {
    QString code;
    QString name;
    QString testCode;
    int subject = 0;
    bool selfMade = false;
    int threeTerm = 0;
    int twoTerm = 0;
};

// The class's units by subject ascending and, within a subject, by code descending: a subject's first self-made
// unit holds its highest serial.
std::vector<ClassUnit> readClassUnits(const XmlTableCursor& classCursor) {
    std::vector<ClassUnit> units;
    // A cursor of its own on the same document, so the caller's cursor keeps its place.
    XmlTableCursor reader;
    reader.Open(classCursor.GetArchivePath(), classCursor.GetXmlName());
    // A failed read must not pass for a class without units: takeUnits would then hand out codes
    // that the class already uses.
    if (!reader.Select(kUnitTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    for (; reader.HasRow(); reader.MoveNext()) {
        ClassUnit unit;
        // Cut to the same length as the file's codes in readFileUnits, or equal units would not
        // compare equal.
        unit.code = platform::text::cutCharacters(reader.GetStringAt(classxml::kUnitCodeAt), kUnitCodeLength);
        unit.name = reader.GetStringAt(classxml::kUnitNameAt);
        unit.testCode = reader.GetStringAt(classxml::kUnitTestCodeAt);
        unit.subject = reader.GetIntAt(classxml::kUnitSubjectAt);
        unit.selfMade = reader.GetBoolAt(classxml::kUnitSelfMadeAt);
        unit.threeTerm = reader.GetIntAt(classxml::kUnitThreeTermAt);
        unit.twoTerm = reader.GetIntAt(classxml::kUnitTwoTermAt);
        units.push_back(unit);
    }
    // takeUnits depends on this order: it takes the first self-made unit it meets in a subject as
    // the one with the highest serial.
    std::stable_sort(units.begin(), units.end(), [](const ClassUnit& a, const ClassUnit& b) {
        return a.subject != b.subject ? a.subject < b.subject : a.code > b.code;
    });
    return units;
}

using Viewpoints = std::vector<ViewpointShape>;

// The class's viewpoints of every unit, in document order.
std::map<QString, Viewpoints> readClassViewpoints(const XmlTableCursor& classCursor) {
    // A unit without viewpoint rows gets no entry here; the comparisons treat that as an empty
    // list.
    std::map<QString, Viewpoints> viewpoints;
    XmlTableCursor reader;
    reader.Open(classCursor.GetArchivePath(), classCursor.GetXmlName());
    if (reader.Select(kUnitViewpointTable, {}, true)) {
        for (; reader.HasRow(); reader.MoveNext()) {
            viewpoints[reader.GetStringAt(classxml::kCriteriaUnitAt)].push_back(
                {reader.GetIntAt(classxml::kCriteriaViewpointAt), reader.GetBoolAt(classxml::kCriteriaBackAt),
                 reader.GetIntAt(classxml::kCriteriaRankAt), reader.GetIntAt(classxml::kCriteriaFullMarksAt)});
        }
    }
    return viewpoints;
}

// Takes the same four values in the same order as readClassViewpoints, so that shapes from the
// file and from the class can be compared with ==.
ViewpointShape shapeOf(const UnitViewpointRowValues& v) {
    return {v[classxml::kCriteriaViewpointAt].toInt(), flagOn(v[classxml::kCriteriaBackAt]),
            v[classxml::kCriteriaRankAt].toInt(), v[classxml::kCriteriaFullMarksAt].toInt()};
}

// What the import reads of the file before it changes anything in the class.
struct FileUnits {
    std::vector<UnitRowValues> selfMade;                                // self-made units without a test, in file order
    std::map<QString, UnitRowValues> others;                            // every other unit, by its code
    std::map<QString, std::vector<UnitViewpointRowValues>> viewpoints;  // by the file's unit code
};

// A self-made unit that has a test code does not count: it goes with the other units and keeps its
// code instead of being renumbered.
bool isSelfMade(const UnitRowValues& v) {
    return flagOn(v[classxml::kUnitSelfMadeAt]) && v[classxml::kUnitTestCodeAt].isEmpty();
}

// The file's units of the records' slots, read by field name, and the viewpoints of those units.
std::optional<FileUnits> readFileUnits(XmlTableCursor& file, const TestRecords& records) {
    FileUnits units;
    if (!file.Select(kUnitTable, BuildUnitCondition(records, false))) {
        return std::nullopt;
    }
    std::set<QString> codes;
    for (; file.HasRow(); file.MoveNext()) {
        UnitRowValues v;
        // Fields are fetched by name, so their order in the file does not matter; the array itself
        // is in the class's field order, up to and including the self-made flag.
        for (int i = 0; i <= classxml::kUnitSelfMadeAt; ++i) {
            v[static_cast<size_t>(i)] = file.GetString(UnitFieldName(i));
        }
        // Cut before the duplicate test below, so two codes that differ only beyond the length
        // limit count as one and the first unit wins.
        v[classxml::kUnitCodeAt] = platform::text::cutCharacters(v[classxml::kUnitCodeAt], kUnitCodeLength);
        v[classxml::kUnitBaseCodeAt] = platform::text::cutCharacters(v[classxml::kUnitBaseCodeAt], kUnitCodeLength);
        v[classxml::kUnitNameAt] = platform::text::cutCharacters(v[classxml::kUnitNameAt], kUnitNameLength);
        v[classxml::kUnitCountAt] = platform::text::cutCharacters(v[classxml::kUnitCountAt], kUnitCountLength);
        const QString code = v[classxml::kUnitCodeAt];
        // A unit without a code, or a second one of a code, would be nobody's unit in the class.
        if (code.isEmpty() || !codes.insert(code).second) {
            continue;
        }
        if (isSelfMade(v)) {
            units.selfMade.push_back(v);
        } else {
            units.others.emplace(code, v);
        }
    }
    // Every viewpoint row, kept in code only for the units read: no code of the file becomes part of a condition.
    if (!file.Select(kUnitViewpointTable)) {
        return std::nullopt;
    }
    for (; file.HasRow(); file.MoveNext()) {
        const QString code = file.GetString(kUnitCodeField);
        // Skips rows of other slots' units and of units dropped above.
        if (!codes.contains(code)) {
            continue;
        }
        UnitViewpointRowValues v;
        for (int i = 0; i < classxml::kCriteriaFieldCount; ++i) {
            v[static_cast<size_t>(i)] = file.GetString(UnitViewpointFieldName(i));
        }
        units.viewpoints[code].push_back(v);
    }
    return units;
}

// Expects the code the file uses. For a renumbered self-made unit the new code would find nothing
// and give an empty list.
Viewpoints fileShapes(const FileUnits& file, const QString& code) {
    Viewpoints shapes;
    const auto found = file.viewpoints.find(code);
    if (found != file.viewpoints.end()) {
        for (const UnitViewpointRowValues& v : found->second) {
            shapes.push_back(shapeOf(v));
        }
    }
    return shapes;
}

// A self-made unit of the class that the file's self-made unit is already: same subject, name, term of the class's
// term system and viewpoints.
bool classHasEquivalent(const std::vector<ClassUnit>& classUnits, const std::map<QString, Viewpoints>& classViewpoints,
                        const FileUnits& file, const UnitRowValues& unit, int termDivision) {
    const int subject = unit[classxml::kUnitSubjectAt].toInt();
    const Viewpoints shapes = fileShapes(file, unit[classxml::kUnitCodeAt]);
    return std::any_of(classUnits.begin(), classUnits.end(), [&](const ClassUnit& c) {
        if (c.subject != subject || !c.selfMade || c.name != unit[classxml::kUnitNameAt]) {
            return false;
        }
        // Just the term of the class's own division is compared: with two terms, units that differ
        // in their three-term value alone still match.
        const bool sameTerm = termDivision == kTwoTerms ? c.twoTerm == unit[classxml::kUnitTwoTermAt].toInt()
                                                        : c.threeTerm == unit[classxml::kUnitThreeTermAt].toInt();
        const auto own = classViewpoints.find(c.code);
        // Vector equality also compares the order, so the same viewpoints in another sequence make
        // a different unit.
        return sameTerm && (own == classViewpoints.end() ? Viewpoints{} : own->second) == shapes;
    });
}

// The units the import takes, by the file's code; a renumbered self-made unit carries its new code.
using TakenUnits = std::map<QString, UnitRowValues>;

// Gives the file's self-made units that the class lacks the next free serials of their subjects; nullopt when a
// subject has no serial left.
std::optional<TakenUnits> takeUnits(const FileUnits& file, const std::vector<ClassUnit>& classUnits,
                                    const std::map<QString, Viewpoints>& classViewpoints, int grade, int termDivision) {
    // Keyed by the file's code throughout. readFileUnits has dropped repeated codes, so the
    // self-made units added below cannot collide with these.
    TakenUnits taken = file.others;
    // Codes a new unit must not get: those of the class, those of the file's other units and, as
    // the loop goes on, those just given out.
    std::set<QString> occupied;
    for (const ClassUnit& c : classUnits) {
        occupied.insert(c.code);
    }
    for (const auto& [code, unit] : file.others) {
        occupied.insert(code);
    }
    int previousSubject = -1;
    int serial = 0;
    for (UnitRowValues unit : file.selfMade) {
        if (classHasEquivalent(classUnits, classViewpoints, file, unit, termDivision)) {
            continue;
        }
        const int subject = unit[classxml::kUnitSubjectAt].toInt();
        // Consecutive units of a subject go on counting; a change of subject starts again from the
        // class's highest serial. With subjects 10, 30, 10 and highest serial 2 in subject 10, the
        // first unit gets 3. The third restarts at 2, finds 3 occupied and gets 4.
        if (subject != previousSubject) {
            const auto highest = std::find_if(classUnits.begin(), classUnits.end(), [&](const ClassUnit& c) {
                return c.subject == subject && c.selfMade && c.testCode.isEmpty();
            });
            serial = highest == classUnits.end() ? 0 : UnitSettingModel::SerialOf(highest->code);
            previousSubject = subject;
        }
        // A serial taken by a unit of another grade or by a unit of the file is skipped.
        QString code;
        // Raised before use, so the first try is one above the highest. Serial 999 can still be
        // given; the step to 1000 ends the search.
        do {
            if (++serial > kLastSelfMadeSerial) {
                return std::nullopt;
            }
            code = UnitSettingModel::SelfMadeCode(subject, grade, serial);
        } while (occupied.contains(code));
        occupied.insert(code);
        // Kept before the code is replaced: the unit's viewpoints are filed under the file's code,
        // and the import looks them up by it.
        const QString fileCode = unit[classxml::kUnitCodeAt];
        unit[classxml::kUnitCodeAt] = code;
        taken.emplace(fileCode, unit);
    }
    return taken;
}

// The file's document leaves the store whichever way the import ends.
class OpenSettingsFile {
public:
    // A failed open is not reported here; CheckSettingsFile asks the cursor with IsOpen.
    explicit OpenSettingsFile(const QString& path) : m_path(path) { m_cursor.Open(path, classxml::kDocument); }
    ~OpenSettingsFile() { release(); }
    OpenSettingsFile(const OpenSettingsFile&) = delete;
    OpenSettingsFile& operator=(const OpenSettingsFile&) = delete;

    XmlTableCursor& cursor() { return m_cursor; }
    // May be called more than once. The import calls it early, and the destructor then finds the
    // cursor closed and does nothing. The cursor closes before its document is released.
    void release() {
        if (m_cursor.IsOpen()) {
            m_cursor.Close();
            store::MyXmlRWApp::ReleaseXML(m_path, classxml::kDocument);
        }
    }

private:
    QString m_path;
    XmlTableCursor m_cursor;
};

// The tables of the pupils' data of a unit whose viewpoints change.
const QStringList kPupilUnitTables = {kPupilUnitSentence1Table, kPupilUnitSentence2Table, kUnitAbsenceTable,
                                      kUnitScoreTable};

// A unit the class has already keeps its fields; its viewpoints and sentences make way for the file's, and where
// those differ from its own, the pupils' scores of the unit no longer fit and go.
void clearPresentUnits(XmlTableCursor& classCursor, const QStringList& present, const FileUnits& file,
                       const std::map<QString, Viewpoints>& classViewpoints) {
    // No unit to clear means no codes to build the delete conditions from.
    if (present.isEmpty()) {
        return;
    }
    QStringList changed;
    // The class's code also finds the unit in the file: renumbered units get codes the class does
    // not have, so a present unit is one that kept its file code.
    for (const QString& code : present) {
        const auto own = classViewpoints.find(code);
        if ((own == classViewpoints.end() ? Viewpoints{} : own->second) != fileShapes(file, code)) {
            changed << code;
        }
    }
    const QString presentCondition = AnyOfCondition(kUnitCodeField, present);
    // Viewpoint rows go even where they are unchanged, because the import inserts the file's rows
    // for every taken unit and would otherwise double them.
    classdata::RequireWritten(classCursor.DeleteRows(kUnitViewpointTable, presentCondition));
    classdata::RequireWritten(classCursor.DeleteRows(kUnitSentenceTable, presentCondition));
    // Pupils' data goes only for units whose viewpoints differ; a unit with equal viewpoints keeps
    // its scores.
    if (!changed.isEmpty()) {
        const QString changedCondition = AnyOfCondition(kUnitCodeField, changed);
        for (const QString& table : kPupilUnitTables) {
            classdata::RequireWritten(classCursor.DeleteRows(table, changedCondition));
        }
        // With the scores gone, the units must no longer be marked as having scores entered.
        if (classCursor.Exists(kUnitTable, changedCondition)) {
            classdata::RequireWritten(
                classCursor.Update(kScoreEnteredField, flagText(false), kUnitTable, changedCondition));
        }
    }
}

}  // namespace

bool CheckSettingsFile(const QString& path, CTestSettings& model, XmlTableCursor& file, const TestRecords* records,
                       int grade, int evaluationLevels, int termDivision, int subjectCode, int slotCode) {
    // Tested first so that an oversized file gets its own message instead of the one for an
    // invalid file.
    if (store::CheckArchive(path) == platform::archive::ArchiveCheck::TooLarge) {
        platform::notices::tell(store::ArchiveTooLargeMessage(path));
        return false;
    }
    // Each test relies on the one before it. After the last one the cursor stands on the class
    // setting row, from which the comparison below reads.
    if (classdata::ReadDbCode(path) != kSettingsFileDbCode || !file.IsOpen() ||
        !file.Select(classxml::kClassSettingTable) || !file.HasRow()) {
        return tellInvalid(path);
    }
    if (file.GetInt(classxml::kGradeField) != grade || file.GetInt(classxml::kTermDivisionField) != termDivision ||
        file.GetInt(classxml::kEvaluationLevelsField) != evaluationLevels) {
        platform::notices::tell(QString::fromUtf16(kOtherClassSettings).arg(path));
        return false;
    }
    // Without records the single slot given by subjectCode and slotCode is read; with records
    // those two are ignored.
    if (!records) {
        return ReadSettingsFileSlotChoice(file, model, path, subjectCode, slotCode);
    }
    // Stops at the first slot that fails, so one message is shown. Choices read before it stay in
    // the model.
    return std::all_of(records->begin(), records->end(), [&](const _stTestInfo& record) {
        return ReadSettingsFileSlotChoice(file, model, path, record.subjectCode, record.slotCode);
    });
}

bool TakeSettingsFileChoices(CTestSettings& model, int grade, int evaluationLevels, int termDivision) {
    // Slots are grouped by file so that each file is opened and checked once: three slots naming
    // two files make two rounds. Without such slots the result is true.
    std::map<QString, TestRecords> slotsOfFile;
    for (const _stTestSubject& subject : model.subjects()) {
        for (const _stTestTerm& slot : subject.terms) {
            if (slot.registered && !slot.settingsFile.isEmpty()) {
                slotsOfFile[slot.settingsFile].push_back(
                    CTestSettings::MakeSelfMadeTest(subject.name, slot.code, subject.code, grade));
            }
        }
    }
    for (const auto& [path, records] : slotsOfFile) {
        OpenSettingsFile opened(path);
        if (!CheckSettingsFile(path, model, opened.cursor(), &records, grade, evaluationLevels, termDivision)) {
            return false;
        }
    }
    return true;
}

bool ReadSettingsFileSlotChoice(XmlTableCursor& file, CTestSettings& model, const QString& path, int subjectCode,
                                int slotCode) {
    if (!file.Select(kTestSettingTable, platform::xml::attributeCondition(kSubjectCodeField, subjectCode), true)) {
        return tellInvalid(path);
    }
    struct Choice {
        int publisher = 0;
        int kind = 0;
        int textbook = 0;
    };
    std::optional<Choice> found;
    // The first row of the slot that is both used and registered decides; later ones are not
    // looked at.
    for (; file.HasRow() && !found; file.MoveNext()) {
        if (file.GetIntAt(classxml::kSettingTermAt) != slotCode || !file.GetBoolAt(classxml::kSettingUsedAt) ||
            !file.GetBoolAt(classxml::kSettingRegisteredAt)) {
            continue;
        }
        Choice choice{file.GetIntAt(classxml::kSettingMakerAt), file.GetIntAt(classxml::kSettingTestKindAt), 0};
        // A second cursor, because a Select on the first would lose its place in the test
        // settings.
        XmlTableCursor tests;
        tests.Open(file.GetArchivePath(), file.GetXmlName());
        const QString testCode = file.GetStringAt(classxml::kSettingTestCodeAt);
        // When the test is not found the textbook stays 0, and the model's list decides below
        // whether that is a choice.
        if (tests.Select(kTestInfoTable, platform::xml::attributeCondition(kTestCodeField, testCode), true) &&
            tests.HasRow()) {
            choice.textbook = tests.GetIntAt(classxml::kTestTextbookAt);
        }
        found = choice;
    }
    _stTestSubject* subject = model.GetSubjectByCode(subjectCode);
    _stTestTerm* slot = subject ? subject->GetTermByCode(slotCode) : nullptr;
    // Each lookup is made in the entry the previous one found, so a miss at any level ends with
    // textbook -1 and the message. The slot is not touched before the whole chain has resolved.
    const _stTestPublisher* publisher =
        found && slot ? slot->GetPublisher(slot->FindPublisher(found->publisher)) : nullptr;
    const int kind = publisher ? publisher->FindKind(found->kind) : -1;
    const _stTestKind* kindEntry = publisher ? publisher->GetKind(kind) : nullptr;
    const int textbook = kindEntry ? kindEntry->FindTextbook(found->textbook) : -1;
    if (textbook < 0) {
        platform::notices::tell(
            QString::fromUtf16(kSlotUnreadable).arg(subject ? subject->name : QString(), slotName(slotCode), path));
        return false;
    }
    // The publisher is stored as its code, the kind and the textbook as what FindKind and
    // FindTextbook returned. Mixing these up would select another entry.
    slot->chosenPublisher = found->publisher;
    slot->chosenKind = kind;
    slot->chosenTextbook = textbook;
    return true;
}

bool ImportSettingsFileSlots(XmlTableCursor& master, XmlTableCursor& classCursor, CTestSettings& model,
                             const QString& path, const TestRecords& records, int grade, int evaluationLevels,
                             int termDivision) {
    OpenSettingsFile opened(path);
    XmlTableCursor& file = opened.cursor();
    // Everything is read and decided before the class changes: a file that does not fit leaves it untouched.
    std::optional<FileUnits> fileUnits;
    // Besides checking, this puts the file's choices into the model, so the model can have changed
    // even when the import returns false.
    if (CheckSettingsFile(path, model, file, &records, grade, evaluationLevels, termDivision)) {
        fileUnits = readFileUnits(file, records);
        if (!fileUnits) {
            tellInvalid(path);
        }
    }
    if (!fileUnits) {
        return false;
    }
    // Both are snapshots from before the first change. The decisions below, clearPresentUnits
    // included, compare against them and not against the rows inserted meanwhile.
    const std::vector<ClassUnit> classUnits = readClassUnits(classCursor);
    const std::map<QString, Viewpoints> classViewpoints = readClassViewpoints(classCursor);
    const std::optional<TakenUnits> taken = takeUnits(*fileUnits, classUnits, classViewpoints, grade, termDivision);
    if (!taken) {
        return tellInvalid(path);
    }

    // The same conditions delete from the class and later copy from the file, so the rows removed
    // and the rows brought in cover the same slots and terms.
    const QString viewpointCondition = BuildTermEndEvaluationCondition(kTermEndViewpointTable, records, termDivision);
    const QString subjectCondition = BuildTermEndEvaluationCondition(kTermEndSubjectTable, records, termDivision);
    classdata::RequireWritten(classCursor.DeleteRows(kTermEndViewpointTable, viewpointCondition));
    classdata::RequireWritten(classCursor.DeleteRows(kTermEndSubjectTable, subjectCondition));

    std::set<QString> classCodes;
    for (const ClassUnit& c : classUnits) {
        classCodes.insert(c.code);
    }
    QStringList present;
    for (const auto& [fileCode, unit] : *taken) {
        // The class keeps its own row for a unit it already has; just its viewpoints and sentences
        // are replaced later.
        if (classCodes.contains(unit[classxml::kUnitCodeAt])) {
            present << unit[classxml::kUnitCodeAt];
            continue;
        }
        // A new unit starts without scores in this class, so its locks and entered marks are
        // cleared whatever the file says. The last two flags are derived: a sub-test flag of 1
        // turns tallied off, and a self-made flag of 1 turns the points lock off.
        UnitRowValues row = unit;
        row[classxml::kUnitScoreLockAt] = flagText(false);
        row[classxml::kUnitAttitudeLockAt] = flagText(false);
        row[classxml::kUnitScoresEnteredAt] = flagText(false);
        row[classxml::kUnitAttitudeEnteredAt] = flagText(false);
        row[classxml::kUnitTalliedAt] = flagText(!flagOn(unit[classxml::kUnitSubTestAt]));
        row[classxml::kUnitPointsLockAt] = flagText(!flagOn(unit[classxml::kUnitSelfMadeAt]));
        AddUnitRow(classCursor, row);
    }
    if (!classCursor.InsertRows({}, {}, kUnitTable)) {
        throw store::CExceptionAppDb{};
    }
    // Must run before the file's viewpoints are inserted below: its delete works by unit code and
    // would remove the new rows too.
    clearPresentUnits(classCursor, present, *fileUnits, classViewpoints);

    // The file's viewpoints of each taken unit, filed under the unit's code in the class.
    for (const auto& [fileCode, unit] : *taken) {
        // Searched by the file's code and written under the class's. If the file's unit X was
        // renumbered to Y, its rows are found under X and inserted with unit code Y.
        const auto rows = fileUnits->viewpoints.find(fileCode);
        if (rows == fileUnits->viewpoints.end()) {
            continue;
        }
        for (UnitViewpointRowValues v : rows->second) {
            v[classxml::kCriteriaUnitAt] = unit[classxml::kUnitCodeAt];
            AddUnitViewpointRow(classCursor, v);
        }
    }
    if (!classCursor.InsertRows({}, {}, kUnitViewpointTable)) {
        throw store::CExceptionAppDb{};
    }
    // The class's own rows for these conditions were deleted above; otherwise old and new
    // thresholds would stand side by side. The copy still needs the file open.
    const bool copied = classCursor.CopyTable(file, kTermEndViewpointTable, viewpointCondition) &&
                        classCursor.CopyTable(file, kTermEndSubjectTable, subjectCondition);
    // The file is not read after this point, and its cursor is closed from here on. Releasing
    // before the throw covers both outcomes.
    opened.release();
    if (!copied) {
        throw store::CExceptionAppDb{};
    }

    // Sentences come last, once the units and viewpoints are in place. Both calls read from the
    // master cursor, not from the settings file.
    CopyUnitSentences(classCursor, master, records, grade, evaluationLevels);
    CopyTermEndSentences(master, records, classCursor, termDivision, grade, evaluationLevels);
    return true;
}

}  // namespace settings

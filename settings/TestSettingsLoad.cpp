/*
 * Builds the tree of subjects, slots, publishers and tests behind the test settings, then lays a
 * class's saved choices over it. LoadTestMaster fills m_subjects from the base master.
 * LoadClassChoices looks its rows up in that tree, so it needs the master loaded first.
 * LoadForNewClass loads the master itself and resets the choices instead of reading any. Both of
 * the latter end with a snapshot of the state they leave, which LoadTestMaster alone does not
 * take.
 */
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "settings/CTestSettings.h"
#include "settings/TestDataNames.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace settings {

using store::XmlTableCursor;

namespace {

// The kind name of the self-made record filed beside template tests.
const QString kNoTemplateKindName = u"テンプレートなし（単元情報なし）"_qs;

// Positions of a テスト情報 row of the master.
enum MasterTestChild {
    // The numbers must follow the order of the children in the master's row, since the values are
    // fetched by position and not by name. LoadClassChoices uses 0, 3 and 4 directly for the same
    // columns of the class's table.
    kTestCodeChild = 0,
    kTestKindChild = 3,
    kTextbookChild = 4,
    kMakerChild = 5,
    kTextbookNameChild = 6,
    kSubTestChild = 7,
    kSubTestNameChild = 8,
    kTemplateChild = 9,
    kTermsCoveredChild = 10,
    kKindNameChild = 11,
};
// A test spanning the three terms; any other spans the two volumes.
constexpr int kThreeTermTest = 3;
// Grades 1 to 6 have a usage field in the subject table; for any other grade the subjects load as
// not usable.
constexpr int kGrades = 6;

// Carries what a test record takes from its subject's row, so that the subject cursor need not be
// read again for each test.
struct MasterSubject {
    int code = 0;
    QString name;
    bool usable = false;
};

// Reads the row the cursor stands on without moving it. The slot is passed in because one row can
// yield several records that differ in nothing else.
_stTestInfo masterTest(XmlTableCursor& row, const MasterSubject& subject, int grade, int slotCode) {
    _stTestInfo test;
    test.testCode = platform::text::cutCharacters(row.GetStringAt(kTestCodeChild), kTestCodeLength);
    test.grade = grade;
    test.testKind = row.GetIntAt(kTestKindChild);
    test.textbook = row.GetIntAt(kTextbookChild);
    test.subjectCode = subject.code;
    test.termsCovered = row.GetIntAt(kTermsCoveredChild);
    test.maker = row.GetIntAt(kMakerChild);
    test.subTest = row.GetBoolAt(kSubTestChild);
    test.subTestName = platform::text::cutCharacters(row.GetStringAt(kSubTestNameChild), kSubTestNameLength);
    test.selfMadeTemplate = row.GetBoolAt(kTemplateChild);
    test.usable = subject.usable;
    test.slotCode = slotCode;
    test.subjectName = subject.name;
    test.testKindName = platform::text::cutCharacters(row.GetStringAt(kKindNameChild), kTestKindNameLength);
    test.textbookName = platform::text::cutCharacters(row.GetStringAt(kTextbookNameChild), kTextbookNameLength);
    return test;
}

// The subject's tests, one record per slot a test spans, ordered by kind, textbook and slot, with a placeholder
// for every slot code that no test fills.
std::vector<_stTestInfo> subjectTests(XmlTableCursor& tests, const MasterSubject& subject, int grade,
                                      const std::set<int>& slotCodes) {
    std::vector<_stTestInfo> list;
    // Slots that received at least one real test; the remaining period codes get placeholders
    // below.
    std::set<int> filled;
    const QString condition = platform::xml::attributeCondition(kSubjectCodeField, subject.code) +
                              platform::xml::attributeCondition(kGradeField, grade);
    if (tests.Select(kTestInfoTable, condition, true)) {
        for (; tests.HasRow(); tests.MoveNext()) {
            // A row with 3 here yields records for slots 1, 2 and 3; a row with 2, or with any
            // other value, yields slots 4 and 5.
            const std::vector<int> span = tests.GetIntAt(kTermsCoveredChild) == kThreeTermTest
                                              ? std::vector<int>{1, 2, 3}
                                              : std::vector<int>{4, 5};
            for (const int slot : span) {
                list.push_back(masterTest(tests, subject, grade, slot));
                filled.insert(slot);
            }
        }
    }
    // Sorting by kind and textbook before slot keeps the records of one test side by side, for
    // example slots 1, 2, 3 of kind 1 before slot 1 of kind 2. LoadTestMaster compares neighbours
    // and relies on this.
    std::stable_sort(list.begin(), list.end(), [](const _stTestInfo& a, const _stTestInfo& b) {
        return std::tie(a.testKind, a.textbook, a.slotCode) < std::tie(b.testKind, b.textbook, b.slotCode);
    });
    for (const int slot : slotCodes) {
        if (filled.contains(slot)) {
            continue;
        }
        _stTestInfo placeholder;
        placeholder.subjectCode = subject.code;
        placeholder.subjectName = subject.name;
        placeholder.usable = subject.usable;
        placeholder.slotCode = slot;
        // The placeholder goes before the first record of a later slot, or at the end. With one
        // test in slots 4 and 5 and codes 1 to 5, placeholders 1, 2 and 3 go in one after another
        // before 4, giving 1, 2, 3, 4, 5. The set's ascending order makes this work.
        const auto later =
            std::find_if(list.begin(), list.end(), [slot](const _stTestInfo& t) { return t.slotCode > slot; });
        list.insert(later, placeholder);
    }
    return list;
}

// Takes copies so that both slot codes can be zeroed without touching the caller's records; every
// other field that the record's == compares must agree.
bool sameButSlot(_stTestInfo a, _stTestInfo b) {
    a.slotCode = b.slotCode = 0;
    return a == b;
}

}  // namespace

// Replaces the whole tree. If the master cannot be opened it throws, and by then m_subjects is
// already empty and m_loadedGrade already holds the new grade.
void CTestSettings::LoadTestMaster(int grade) {
    m_subjects.clear();
    m_loadedGrade = grade;
    const QString archive = common::GetBaseArchivePath();
    // Three cursors on one document, because the tests are selected anew for each subject while
    // the subject cursor keeps its place.
    XmlTableCursor periods;
    XmlTableCursor subjects;
    XmlTableCursor tests;
    if (!classdata::OpenDocument(periods, archive, kBaseXmlName) || !subjects.Open(archive, kBaseXmlName) ||
        !tests.Open(archive, kBaseXmlName)) {
        throw store::CExceptionAppDb{};
    }

    // A set, so repeated period codes count once and subjectTests gets them in ascending order.
    std::set<int> slotCodes;
    if (periods.Select(kPeriodTable, {}, true)) {
        for (; periods.HasRow(); periods.MoveNext()) {
            slotCodes.insert(periods.GetIntAt(0));
        }
    }

    std::vector<_stTestInfo> all;
    if (subjects.Select(kSubjectTable)) {
        subjects.Sort({kRankField});
        for (; subjects.HasRow(); subjects.MoveNext()) {
            MasterSubject subject;
            subject.code = subjects.GetInt(kSubjectCodeField);
            subject.name = platform::text::cutCharacters(subjects.GetString(kSubjectNameField),
                                                         store::classxml::kSubjectNameLength);
            // The range check comes first so that GradeUsageField is asked only for grades 1 to 6.
            subject.usable = grade >= 1 && grade <= kGrades && subjects.GetBool(GradeUsageField(grade));
            const std::vector<_stTestInfo> list = subjectTests(tests, subject, grade, slotCodes);
            all.insert(all.end(), list.begin(), list.end());
        }
    }

    // Each record goes into its slot; the yearly slot lists every distinct test once, and the placeholders make
    // every slot of every subject.
    _stTestInfo previous;
    // A record differs from its predecessor in more than the slot when a new test begins. Records
    // of one test for slots 1, 2 and 3 are therefore added to their three slots, but only the
    // first also goes into the yearly slot. A record that already has the yearly slot code is
    // added by the second branch alone.
    for (const _stTestInfo& record : all) {
        if (record.slotCode != kYearlySlot) {
            AddTest(record);
        }
        if (!sameButSlot(record, previous)) {
            _stTestInfo yearly = record;
            yearly.slotCode = kYearlySlot;
            AddTest(yearly);
        }
        previous = record;
    }

    // Every slot of a usable subject can take a self-made test.
    for (_stTestSubject& subject : m_subjects) {
        // Subjects not usable in this grade stay in the tree with their master tests but get no
        // self-made entry.
        if (!subject.usable) {
            continue;
        }
        for (_stTestTerm& slot : subject.terms) {
            _stTestInfo selfMade = MakeSelfMadeTest(subject.name, slot.code, subject.code, m_loadedGrade);
            // A negative index means the slot has no self-made publisher yet, so one is created.
            // If there is one already, the new record joins it under its own kind name, which
            // keeps it apart from the template tests there.
            const int index = slot.FindPublisher(kSelfMadePublisher);
            if (index < 0) {
                _stTestPublisher entry;
                entry.code = kSelfMadePublisher;
                entry.AddTest(selfMade);
                slot.publishers.push_back(std::move(entry));
            } else {
                selfMade.testKindName = kNoTemplateKindName;
                slot.publishers[static_cast<size_t>(index)].AddTest(selfMade);
            }
        }
    }
    // Done last, when the slots are complete; subjects that compare equal keep the order in which
    // they were built.
    std::stable_sort(m_subjects.begin(), m_subjects.end(), CompareSubjectOrder);
}

// An empty path means the archive of the open class. If either cursor cannot open the class
// document, the tree is left as it was and no snapshot is taken.
void CTestSettings::LoadClassChoices(const QString& archive) {
    const QString classArchive = archive.isEmpty() ? classdata::OpenClassArchive() : archive;
    XmlTableCursor settingRows;
    XmlTableCursor testRows;
    if (!classdata::OpenDocument(settingRows, classArchive, kClassXmlName) ||
        !testRows.Open(classArchive, kClassXmlName)) {
        return;
    }
    // The class's copy of each test: its kind and textbook, from the first row of the code.
    std::map<QString, std::pair<int, int>> classTests;
    if (testRows.Select(kTestInfoTable, {}, true)) {
        for (; testRows.HasRow(); testRows.MoveNext()) {
            // try_emplace keeps the first row of a code and ignores later ones, including codes
            // that become equal once cut.
            classTests.try_emplace(platform::text::cutCharacters(testRows.GetStringAt(0), kTestCodeLength),
                                   testRows.GetIntAt(3), testRows.GetIntAt(4));
        }
    }

    if (settingRows.Select(kTestSettingTable)) {
        for (; settingRows.HasRow(); settingRows.MoveNext()) {
            const int slotCode = settingRows.GetInt(kPeriodCodeField);
            _stTestSubject* subject = GetSubjectByCode(settingRows.GetInt(kSubjectCodeField));
            _stTestTerm* slot = subject ? subject->GetTermByCode(slotCode) : nullptr;
            // The master has no such subject or slot, so the saved row has nothing to attach to.
            if (!slot) {
                continue;
            }
            // An unused row does not clear the mark, so the order of rows does not matter for it.
            // The mode, however, follows the last used row of the subject.
            if (settingRows.GetBool(kUsedField)) {
                subject->SetUsed(true);
                subject->SetMode(ModeOfSlot(slotCode));
            }
            const bool registered = settingRows.GetBool(kRegisteredField);
            slot->registered = registered;
            // Every matched slot first goes back to its default publisher with no kind chosen, so
            // an unregistered row keeps nothing from an earlier choice.
            slot->chosenPublisher = slot->DefaultPublisher();
            slot->SelectKind(-1);
            if (!registered) {
                continue;
            }
            const QString testCode =
                platform::text::cutCharacters(settingRows.GetString(kTestCodeField), kTestCodeLength);
            // Stays 0 and 0 when the code is empty or the class has no such test; the lookup below
            // then runs with kind 0.
            std::pair<int, int> kindAndTextbook{0, 0};
            if (!testCode.isEmpty()) {
                if (const auto found = classTests.find(testCode); found != classTests.end()) {
                    kindAndTextbook = found->second;
                }
            }
            slot->chosenPublisher = settingRows.GetBool(kMakerChosenField) ? kMakerPublisher : kSelfMadePublisher;
            // The publisher may just have changed, and a kind index is valid only within its own
            // publisher's list.
            slot->SelectKind(-1);
            const _stTestPublisher* publisher = slot->ChosenPublisherEntry();
            // FindKind turns the stored kind code into an index, or a negative number if this
            // publisher lacks it; the slot then keeps its publisher with no kind.
            const int kind = publisher ? publisher->FindKind(kindAndTextbook.first) : -1;
            if (kind >= 0) {
                slot->SelectKind(kind);
                // The textbook is searched within the kind just chosen, so the kind has to be
                // selected first.
                const int textbook = publisher->kinds[static_cast<size_t>(kind)].FindTextbook(kindAndTextbook.second);
                if (textbook >= 0) {
                    slot->SelectTextbook(textbook);
                }
            }
        }
    }
    // Runs once after all rows, and before the snapshot, so that its adjustments are part of the
    // state recorded as loaded.
    NormaliseSlots();
    SnapshotAll();
}

// Nothing is read from a class archive here: each subject starts in yearly mode with its slots'
// choices reset, and that state becomes the snapshot.
void CTestSettings::LoadForNewClass(int grade) {
    SetGrade(grade);
    SetNewClass(true);
    LoadTestMaster(grade);
    for (_stTestSubject& subject : m_subjects) {
        subject.mode = kYearlyMode;
        for (_stTestTerm& slot : subject.terms) {
            slot.ResetChoice();
        }
    }
    SnapshotAll();
}

}  // namespace settings

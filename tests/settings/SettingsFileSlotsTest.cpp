// Single test slots taken from a class settings file written by the export: the file's checks, the slot's choice,
// and slotFieldAt the apply the file's units (self-made ones under the class's next serials), their viewpoints and the
// term-end thresholds.
#include "classdata/DocumentAccess.h"
#include "platform/xml/XPathText.h"
#include "settings/CPopupTermSet.h"
#include "settings/CTestSettings.h"
#include "settings/ClassSettingsFile.h"
#include "settings/SettingsFileSlots.h"
#include "settings/TermPopupIds.h"
#include "settings/UnitSettingModel.h"
#include "settings/UnitTables.h"
#include "store/MyXmlRWApp.h"
#include "tests/settings/ClassFromTemplate.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>

#include <functional>
#include <set>

using namespace settings;
using platform::xml::attributeCondition;
using tests::TableRow;

namespace {

// The subject whose first term is taken from the file throughout. The test below is what the file
// holds for that term unless writeSettingsFile is given another.
constexpr int kSettingsFileSlotsArithmetic = 30;
const QString kArithmeticTermTest = u"1330203"_qs;

QString slotFieldAt(const TableRow& row, const QString& field) {
    const auto found = row.find(field);
    return found == row.end() ? u"<none>"_qs : found->second;
}

QString unitIs(const QString& code) {
    return attributeCondition(u"単元コード"_qs, code);
}

// A test first calls writeSettingsFile, which builds a class, exports it and resets the class, and
// then prepareClass, which sets up the class that takes the term. The order matters, since both
// write to the same archive and the reset would wipe a class prepared earlier. Then m_model gets
// its first term from the file, and an apply writes it to m_class.
class SettingsFileSlots : public tests::ClassFromTemplate {
protected:
    // The class's setting as class creation writes it.
    void writeClassSetting(int grade, int termDivision, int levels) {
        // Grade, term division and levels are what a settings file is compared by, so both the
        // exported class and the class under test need this row.
        addPupilRow(u"クラス設定"_qs, {{u"ID"_qs, u"0"_qs}},
                    {{u"学年"_qs, QString::number(grade)},
                     {u"パスワード"_qs, u"hash"_qs},
                     {u"秘密の答え"_qs, u"hash"_qs},
                     {u"期区分"_qs, QString::number(termDivision)},
                     {u"評価段階"_qs, QString::number(levels)}});
    }

    // The class teacher in the class list, which the file leaves out.
    void addClassTeacher() {
        // The class list is a document of its own, so it needs its own cursor and its own save;
        // saving m_class doesn't cover it.
        store::XmlTableCursor classList;
        ASSERT_TRUE(classdata::OpenDocument(classList, classArchive(), u"mini_class.xml"_qs));
        classList.AddAttribute(u"ID"_qs, u"0"_qs);
        classList.AddField(u"学年"_qs, u"3"_qs);
        ASSERT_TRUE(classList.Insert({}, {}, u"クラス情報"_qs));
        ASSERT_TRUE(classList.Save());
    }

    // A self-made unit of 算数 in the first term with one viewpoint of the full marks.
    void addSelfMadeUnit(int serial, const QString& name, int fullMarks = 100) {
        // The serial goes into the code, so the same serial in the file's class and in the class
        // under test gives the same unit code. The tests use that clash on purpose.
        const QString code = UnitSettingModel::SelfMadeCode(kSettingsFileSlotsArithmetic, 3, serial);
        UnitRowValues unit;
        unit[store::classxml::kUnitCodeAt] = code;
        unit[store::classxml::kUnitNameAt] = name;
        unit[store::classxml::kUnitSubjectAt] = QString::number(kSettingsFileSlotsArithmetic);
        // The unit belongs to the first term of the three-term division, which the lookups by
        // 実施時期三学期制 rely on. No test code is set, so the unit counts for no maker's test.
        unit[store::classxml::kUnitThreeTermAt] = u"1"_qs;
        unit[store::classxml::kUnitTwoTermAt] = u"0"_qs;
        unit[store::classxml::kUnitOrderAt] = QString::number(serial);
        unit[store::classxml::kUnitWeightAt] = u"100"_qs;
        unit[store::classxml::kUnitUsedAt] = u"1"_qs;
        unit[store::classxml::kUnitSelfMadeAt] = u"1"_qs;
        // The unit row is gathered and inserted before the viewpoint row is begun, as both pass
        // through the same cursor. The shared unit code ties the two rows together.
        AddUnitRow(m_class, unit);
        ASSERT_TRUE(m_class.InsertRows({}, {}, u"単元情報"_qs));
        UnitViewpointRowValues viewpoint;
        viewpoint[store::classxml::kCriteriaUnitAt] = code;
        viewpoint[store::classxml::kCriteriaViewpointAt] = u"2"_qs;
        viewpoint[store::classxml::kCriteriaFullMarksAt] = QString::number(fullMarks);
        viewpoint[store::classxml::kCriteriaSubjectAt] = QString::number(kSettingsFileSlotsArithmetic);
        viewpoint[store::classxml::kCriteriaNameAt] = u"知技"_qs;
        AddUnitViewpointRow(m_class, viewpoint);
        ASSERT_TRUE(m_class.InsertRows({}, {}, u"単元観点評価"_qs));
    }

    // The exported settings file of a class of the grade: the shared third-grade tests, 算数's first term from the
    // test given, and two self-made units of 算数 in the first term; then the class is made anew from the template.
    void writeSettingsFile(int grade = 3, int termDivision = 3, int levels = 3,
                           const QString& firstTermTest = kArithmeticTermTest) {
        // The running number keeps the files of one test apart: the first ends in _1, the next in
        // _2. The last test needs two of them side by side.
        m_file = m_program.file(u"クラス設定データ(3年2組)_%1.zip"_qs.arg(++m_files));
        writeClassSetting(grade, termDivision, levels);
        // A model of its own, so that building the file's class leaves no choice behind in
        // m_model.
        CTestSettings fileModel;
        applyThirdGradeClass(fileModel, levels, termDivision);
        // Another test for the first term is put in as a change to the finished class, so the
        // later terms keep the shared tests.
        if (firstTermTest != kArithmeticTermTest) {
            _stTestTerm* first = fileModel.GetSubjectByCode(kSettingsFileSlotsArithmetic)->GetTermByCode(1);
            ASSERT_TRUE(tests::chooseMakerTest(*first, firstTermTest));
            ASSERT_TRUE(fileModel.ApplyChanges(fileModel.CollectChanges(), m_class, grade, levels, termDivision));
        }
        // Serials 1 and 2 are also the ones the class under test gives its own first units, so an
        // import that kept the file's codes would collide.
        addSelfMadeUnit(1, u"たしざんのれんしゅう"_qs);
        addSelfMadeUnit(2, u"ひきざんのれんしゅう"_qs);
        // The export is given the path of the archive and not this cursor, so the rows must be
        // saved before it runs.
        ASSERT_TRUE(m_class.Save());
        addClassTeacher();
        ASSERT_EQ(WriteClassSettingsFile(classArchive(), m_file), SettingsFileWrite::Written);
        // Taken while the file's class is still in place, since the reset below removes these
        // rows.
        m_fileTermEnd = count(u"期末観点評価"_qs, attributeCondition(u"教科コード"_qs, kSettingsFileSlotsArithmetic) +
                                                      attributeCondition(u"期コード"_qs, 1));
        resetClass();
    }

    // The class under test: 国語 for the year, 算数 per term with the first term from the file (or 算数 for the
    // year, to be turned per term).
    void prepareClass(bool arithmeticForTheYear = false) {
        // Grade, division and levels are all 3 here, in the model below and in the later apply
        // calls. They have to agree, or the file would be refused as one of another kind of class.
        writeClassSetting(3, 3, 3);
        addSubjectRows({10, 20, 30, 40, 60, 70, 80, 15, 35});
        m_model.LoadForNewClass(3);
        m_model.SetTermDivision(3);
        m_model.SetEvaluationLevels(3);
        chooseYearly(m_model, 10, u"1310101"_qs);
        if (arithmeticForTheYear) {
            chooseYearly(m_model, kSettingsFileSlotsArithmetic, u"1330103"_qs);
        } else {
            // The first term is left out on purpose: its slot stays open for the file.
            chooseSlots(m_model, kSettingsFileSlotsArithmetic, kTermMode,
                        {{2, u"1330103"_qs}, {3, kArithmeticTermTest}});
        }
    }

    // What the popup does: the slot's choice read from the file, and the file kept in the slot.
    bool takeFirstTermFromFile(const QString& file) {
        // The slot is part of m_model, so what the check reads from the file is at once the
        // model's choice. It is registered first, as the popup does before its import button is
        // used.
        _stTestTerm* slot = m_model.GetSubjectByCode(kSettingsFileSlotsArithmetic)->GetTermByCode(1);
        slot->registered = true;
        store::XmlTableCursor cursor;
        cursor.Open(file, u"class.xml"_qs);
        const bool accepted =
            CheckSettingsFile(file, m_model, cursor, nullptr, 3, 3, 3, kSettingsFileSlotsArithmetic, 1);
        // The file is closed and released on both outcomes, so that a later step can edit or
        // replace it and have the new content read.
        cursor.Close();
        store::MyXmlRWApp::ReleaseXML(file, u"class.xml"_qs);
        // The slot remembers the file only when it was accepted. The path is what makes a later
        // apply take units and thresholds from the file as well as the test.
        if (accepted) {
            slot->settingsFile = file;
        }
        return accepted;
    }

    // Takes the expected number of units from the master, so the test follows the master data. The
    // term condition is the one of the three-term division.
    int masterUnitsOfTerm(const QString& testCode, int term) const {
        return masterCount(u"BaseXML_tangen_3.xml"_qs, u"T_単元情報/R_単元情報/単元情報"_qs +
                                                           attributeCondition(u"テストコード"_qs, testCode) +
                                                           attributeCondition(u"実施時期三学期制"_qs, term));
    }

    QString m_file;
    int m_files = 0;
    // The number of term-end viewpoint rows of 算数's first term in the exported class; the class
    // under test must end up with the same number.
    int m_fileTermEnd = 0;
    CTestSettings m_model;
};

TEST_F(SettingsFileSlots, AFirstTermFromAnotherClassBringsItsTestUnitsAndThresholds) {
    writeSettingsFile();
    prepareClass();
    // The class has three self-made units of its own in the first term: the file's come after them.
    addSelfMadeUnit(1, u"じぶんのたんげん1"_qs);
    addSelfMadeUnit(2, u"じぶんのたんげん2"_qs);
    addSelfMadeUnit(3, u"じぶんのたんげん3"_qs);
    ASSERT_TRUE(takeFirstTermFromFile(m_file));
    const _stTestInfo* chosen =
        m_model.GetSubjectByCode(kSettingsFileSlotsArithmetic)->GetTermByCode(1)->GetSelectedTest();
    // The test is already chosen here, before anything is written to the class.
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->testCode, kArithmeticTermTest);

    ASSERT_TRUE(m_model.ApplyToClass(m_class, 3, 3, 3));

    // The condition on the test code keeps the self-made units out, which belong to the same term
    // but to no maker's test.
    const QString firstTerm = attributeCondition(u"教科コード"_qs, kSettingsFileSlotsArithmetic) +
                              attributeCondition(u"テストコード"_qs, kArithmeticTermTest) +
                              attributeCondition(u"実施時期三学期制"_qs, 1);
    const std::vector<TableRow> makerUnits = rows(u"単元情報"_qs, firstTerm);
    // Without this check two counts of 0 would agree and the test would pass with no units at all.
    ASSERT_GT(masterUnitsOfTerm(kArithmeticTermTest, 1), 0);
    EXPECT_EQ(static_cast<int>(makerUnits.size()), masterUnitsOfTerm(kArithmeticTermTest, 1));
    for (const TableRow& unit : makerUnits) {
        EXPECT_EQ(slotFieldAt(unit, u"得点ロックフラグ"_qs), u"0"_qs);
        EXPECT_EQ(slotFieldAt(unit, u"得点入力フラグ"_qs), u"0"_qs);
        EXPECT_EQ(slotFieldAt(unit, u"配点ロックフラグ"_qs), u"1"_qs);
        EXPECT_GT(count(u"単元観点評価"_qs, unitIs(slotFieldAt(unit, u"単元コード"_qs))), 0)
            << slotFieldAt(unit, u"単元コード"_qs).toStdString();
    }

    // The file's two self-made units as the class's fourth and fifth, each with its one viewpoint; the class's
    // own first and second keep theirs alone.
    struct Expected {
        int serial;
        QString name;
    };
    // The class's highest serial is 3, so the file's 1 and 2 become 4 and 5. Taking the first free
    // number after the file's own serials would hit the class's third unit.
    const Expected expected[] = {{1, u"じぶんのたんげん1"_qs},
                                 {2, u"じぶんのたんげん2"_qs},
                                 {4, u"たしざんのれんしゅう"_qs},
                                 {5, u"ひきざんのれんしゅう"_qs}};
    for (const Expected& e : expected) {
        const QString code = UnitSettingModel::SelfMadeCode(kSettingsFileSlotsArithmetic, 3, e.serial);
        const std::vector<TableRow> unit = rows(u"単元情報"_qs, unitIs(code));
        ASSERT_EQ(unit.size(), 1u) << code.toStdString();
        EXPECT_EQ(slotFieldAt(unit[0], u"単元名"_qs), e.name) << code.toStdString();
        // One viewpoint per unit also shows that the viewpoint rows moved to the new codes. Had
        // they kept the file's codes, the class's units 1 and 2 would have two each.
        EXPECT_EQ(count(u"単元観点評価"_qs, unitIs(code)), 1) << code.toStdString();
    }
    // Spells out one code in full for subject 30, grade 3 and serial 4, because the codes compared
    // above come from the same function that the import may use.
    EXPECT_EQ(UnitSettingModel::SelfMadeCode(kSettingsFileSlotsArithmetic, 3, 4), u"003003000401"_qs);

    // The same number as in the file's class means the thresholds were neither lost nor written
    // twice.
    EXPECT_EQ(count(u"期末観点評価"_qs, attributeCondition(u"教科コード"_qs, kSettingsFileSlotsArithmetic) +
                                            attributeCondition(u"期コード"_qs, 1)),
              m_fileTermEnd);
    EXPECT_EQ(count(u"テスト設定"_qs, attributeCondition(u"教科コード"_qs, kSettingsFileSlotsArithmetic) +
                                          attributeCondition(u"期コード"_qs, 1) +
                                          attributeCondition(u"テストコード"_qs, kArithmeticTermTest)),
              1);
    // After the apply the model and the class must agree, so a second save would have nothing to
    // do.
    EXPECT_TRUE(m_model.CollectChanges().empty());
}

TEST_F(SettingsFileSlots, AFileThatDoesNotFitIsRefusedAndChangesNothing) {
    // The path of the file is added straight after each text, so its line break and wide space at
    // the end belong to the message.
    const QString invalid = u"設定ファイルが不正です。\n設定ファイル：\n　"_qs;
    const QString otherClass =
        u"設定ファイルの学年，期区分，評価段階がクラスの設定と異なるため読み込めません。\n設定ファイル：\n　"_qs;
    const QString unreadable =
        u"設定ファイルから，算数，一学期刊のテスト設定が読み取れませんでした。\n設定ファイル：\n　"_qs;
    struct Case {
        const char* name;
        int grade, termDivision, levels;
        // A change of the written file: a table, the condition of its rows, a field and its new value.
        QString table, condition, field, value;
        bool classArchive;  // the class archive itself is offered
        QString message;
    };
    // The first two files are written for a class with other settings. The third offers a class
    // archive, and the last two are proper files with one value changed after the export.
    const Case cases[] = {
        {"another grade", 4, 3, 3, {}, {}, {}, {}, false, otherClass},
        {"five levels", 3, 3, 5, {}, {}, {}, {}, false, otherClass},
        {"a class archive", 3, 3, 3, {}, {}, {}, {}, true, invalid},
        {"used but not registered", 3, 3, 3, u"テスト設定"_qs,
         attributeCondition(u"教科コード"_qs, kSettingsFileSlotsArithmetic) + attributeCondition(u"期コード"_qs, 1),
         u"登録フラグ"_qs, u"0"_qs, false, unreadable},
        {"a textbook the master lacks", 3, 3, 3, u"テスト情報"_qs,
         attributeCondition(u"テストコード"_qs, kArithmeticTermTest), u"教科書出版社コード"_qs, u"99"_qs, false,
         unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettingsFile(c.grade, c.termDivision, c.levels);
        QString file = m_file;
        if (c.classArchive) {
            // The copy is made after the reset and before prepareClass, so it holds the bare
            // template class. A copy is offered so that the file isn't the very archive the class
            // is working on.
            file = m_program.file(u"class.zip"_qs);
            ASSERT_TRUE(QFile::copy(classArchive(), file));
        } else if (!c.table.isEmpty()) {
            store::XmlTableCursor edit;
            // The change is saved, closed and released, so that the check reads the altered file
            // and not a document still open from here.
            edit.Open(file, u"class.xml"_qs);
            ASSERT_TRUE(edit.Update(c.field, c.value, c.table, c.condition));
            ASSERT_TRUE(edit.Save());
            edit.Close();
            store::MyXmlRWApp::ReleaseXML(file, u"class.xml"_qs);
        }
        prepareClass();
        // The class is filled first, so that a refused file has units and thresholds it could
        // damage; the counts below are taken from this state.
        ASSERT_TRUE(m_model.ApplyToClass(m_class, 3, 3, 3));
        const int units = count(u"単元情報"_qs);
        const int thresholds = count(u"期末観点評価"_qs);
        // A copy and not a pointer, because the attempt below works on this same slot.
        const _stTestTerm before = *m_model.GetSubjectByCode(kSettingsFileSlotsArithmetic)->GetTermByCode(1);

        // Created after the preparations, so that it records just the notices of the two attempts
        // below.
        tests::NoticeRecorder notices;
        EXPECT_FALSE(takeFirstTermFromFile(file));
        store::XmlTableCursor master;
        master.Open(dataFolder() + u"/BaseXML.zip"_qs, u"BaseXML.xml"_qs);
        const TestRecords records = {CTestSettings::MakeSelfMadeTest(u"算数"_qs, 1, kSettingsFileSlotsArithmetic, 3)};
        // The import is called directly as well, because it has to check the file itself: the file
        // may have changed between the choice and the save. It must refuse with the same notice.
        EXPECT_FALSE(ImportSettingsFileSlots(master, m_class, m_model, file, records, 3, 3, 3));
        // The list holds the same text twice, one for each attempt, so a missing or an extra
        // notice fails too.
        EXPECT_EQ(notices.texts(), QStringList(2, c.message + file));

        const _stTestTerm& after = *m_model.GetSubjectByCode(kSettingsFileSlotsArithmetic)->GetTermByCode(1);
        EXPECT_TRUE(after.settingsFile.isEmpty());
        EXPECT_EQ(after.chosenKind, before.chosenKind);
        EXPECT_EQ(after.chosenTextbook, before.chosenTextbook);
        EXPECT_EQ(count(u"単元情報"_qs), units);
        EXPECT_EQ(count(u"期末観点評価"_qs), thresholds);
        // The cases share the fixture, so the model and the class start afresh for the next one.
        m_model = CTestSettings{};
        resetClass();
    }
}

// A term of 算数 taken from a settings file in the popup names one test wherever the save writes it: its test
// setting, the test of every unit of the term, the model's choice, the choice read back from the class and the
// textbook of the term's standard term-end sentences. A choice made in the row after 取込 gives the file up; a file
// written anew with another textbook before the save counts with the textbook it holds then.
TEST_F(SettingsFileSlots, ATermTakenFromAFileNamesOneTestWhereverItIsWritten) {
    using namespace termpopup;
    // The controls of the popup's first row, which stands for the first term.
    const RowIds& first = kRows[0];
    // Setting the index in code doesn't tell the popup anything, so the selection message is sent
    // by hand afterwards. The range checks catch a text that wasn't found, which gives index -1,
    // before it could clear the list.
    const auto pick = [](CPopupTermSet& popup, int id, int index) {
        auto* combo = popup.itemAs<QComboBox>(id);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, combo->count());
        combo->setCurrentIndex(index);
        popup.notifyCommand(id, platform::ui::CBN_SELCHANGE);
    };
    // The box is flipped before the click is reported, since the popup reads its new state while
    // handling the message.
    const auto toggle = [](CPopupTermSet& popup, int id) {
        auto* check = popup.itemAs<QCheckBox>(id);
        check->setChecked(!check->isChecked());
        popup.notifyCommand(id, platform::ui::BN_CLICKED);
    };
    // The first entry after --選択-- of a list the slot still asks of.
    const auto chooseFirstIfOpen = [&](CPopupTermSet& popup, int id) {
        auto* combo = popup.itemAs<QComboBox>(id);
        if (combo->isEnabled() && combo->currentIndex() <= 0 && combo->count() > 1) {
            pick(popup, id, 1);
        }
    };
    // The test holds only if this textbook differs from the file's and is offered for the kind
    // chosen; a missing entry stops at the checks in pick.
    const auto otherTextbook = [&](CPopupTermSet& popup) {
        pick(popup, first.textbookList, popup.itemAs<QComboBox>(first.textbookList)->findText(u"翠嶺書院"_qs));
    };
    const auto otherKind = [&](CPopupTermSet& popup) {
        auto* kinds = popup.itemAs<QComboBox>(first.kindList);
        ASSERT_TRUE(kinds->isEnabled());
        // Entry 0 is --選択--, so the real kinds begin at 1: with 1 chosen this takes 2, and
        // otherwise 1.
        const int other = kinds->currentIndex() == 1 ? 2 : 1;
        ASSERT_LT(other, kinds->count()) << "算数 offers a second kind for a term";
        pick(popup, first.kindList, other);
        chooseFirstIfOpen(popup, first.textbookList);
    };
    const auto selfMade = [&](CPopupTermSet& popup) {
        popup.itemAs<QRadioButton>(first.selfMade)->setChecked(true);
        popup.notifyCommand(first.selfMade, platform::ui::BN_CLICKED);
        chooseFirstIfOpen(popup, first.kindList);
        chooseFirstIfOpen(popup, first.textbookList);
    };
    // Unregistered and registered again, then the file's own kind and textbook chosen by hand.
    const auto registeredAgain = [&](CPopupTermSet& popup) {
        // Kind and textbook are noted before the first toggle, as unregistering may clear the
        // lists. The textbook is kept as text, because its position may differ once the list is
        // filled again.
        const int kind = popup.itemAs<QComboBox>(first.kindList)->currentIndex();
        const QString textbook = popup.itemAs<QComboBox>(first.textbookList)->currentText();
        toggle(popup, first.registerCheck);
        toggle(popup, first.registerCheck);
        pick(popup, first.kindList, kind);
        pick(popup, first.textbookList, popup.itemAs<QComboBox>(first.textbookList)->findText(textbook));
    };
    const std::function<void(CPopupTermSet&)> nothing = [](CPopupTermSet&) {};

    // NewClass writes the whole model with ApplyToClass. Changes writes the difference to a class
    // that already has its tests, through CollectChanges and ApplyChanges.
    enum class Save { NewClass, Changes };
    struct Case {
        const char* name;
        std::function<void(CPopupTermSet&)> afterImport;
        bool rewrittenFile;  // the file is written anew with 翠嶺書院's test for the term before the save
        Save save;
        bool arithmeticForTheYear;  // 算数 was saved for the year and is turned per term
        bool keepsFile;
    };
    // In the first four cases a choice made by hand after the import drops the file, even when it
    // is the same choice again. In the last three nothing is touched and the file stays, but its
    // content is replaced before the save.
    const Case cases[] = {
        {"another textbook", otherTextbook, false, Save::NewClass, false, false},
        {"another kind", otherKind, false, Save::NewClass, false, false},
        {"自作（他社）", selfMade, false, Save::Changes, false, false},
        {"registered again and chosen by hand", registeredAgain, false, Save::Changes, false, false},
        {"the file written anew, new class", nothing, true, Save::NewClass, false, true},
        {"the file written anew, changes", nothing, true, Save::Changes, false, true},
        {"the file written anew, a yearly subject turned per term", nothing, true, Save::Changes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two files are written: first the one with test 1330103, whose path is noted, then the
        // usual one, which m_file names afterwards. Both come before prepareClass because each
        // ends with a reset.
        writeSettingsFile(3, 3, 3, u"1330103"_qs);
        const QString rewritten = m_file;
        writeSettingsFile();
        prepareClass(c.arithmeticForTheYear);
        // The class gets its earlier choices first, so that the later save has a saved state to
        // differ from.
        if (c.save == Save::Changes) {
            ASSERT_TRUE(m_model.ApplyToClass(m_class, 3, 3, 3));
        }
        // Turned per term only after the yearly choice was written, so that the switch itself is
        // one of the changes to be saved.
        if (c.arithmeticForTheYear) {
            m_model.GetSubjectByCode(kSettingsFileSlotsArithmetic)->SetMode(kTermMode);
        }

        tests::ScriptedDialogs dialogs;
        tests::ScriptedPrompter prompter;
        QString caption;
        // This runs while doModal is under way and plays the teacher: register the term, import
        // the file, choose by hand if the case says so, apply.
        dialogs.answer(kTemplate, [&](platform::ui::Dialog& dialog) {
            auto& popup = dynamic_cast<CPopupTermSet&>(dialog);
            toggle(popup, first.registerCheck);
            // The answer is laid ready before the click, because the file is asked for while the
            // click is being handled.
            prompter.answerFile(m_file);
            popup.notifyCommand(first.importButton, platform::ui::BN_CLICKED);
            EXPECT_EQ(popup.itemText(first.importButton), QString::fromUtf16(kReleaseCaption));
            c.afterImport(popup);
            // Kept for the check after the popup has closed: the release caption means the slot
            // still holds its file, the import caption that it was given up.
            caption = popup.itemText(first.importButton);
            prompter.answerMessage(platform::ui::IDOK);
            popup.notifyCommand(kApplyButton, platform::ui::BN_CLICKED);
            return platform::ui::IDOK;
        });
        CPopupTermSet popup;
        popup.grade = 3;
        popup.subjectCode = kSettingsFileSlotsArithmetic;
        popup.termDivision = 3;
        popup.evaluationLevels = 3;
        popup.model = &m_model;
        ASSERT_EQ(popup.doModal(), platform::ui::IDOK);
        const _stTestTerm& slot = *m_model.GetSubjectByCode(kSettingsFileSlotsArithmetic)->GetTermByCode(1);
        EXPECT_EQ(caption, QString::fromUtf16(c.keepsFile ? kReleaseCaption : kImportCaption));
        EXPECT_EQ(slot.settingsFile.isEmpty(), !c.keepsFile);
        ASSERT_NE(slot.GetSelectedTest(), nullptr);
        // Fixed before the save. A rewritten file must win with the test it holds by then,
        // 1330103, and otherwise the test chosen in the popup counts. This may be an empty code,
        // which the unit check below allows for.
        const QString expected = c.rewrittenFile ? u"1330103"_qs : slot.GetSelectedTest()->testCode;

        if (c.rewrittenFile) {
            // The open document is released first, or the save could still work with the old
            // content. The old file is removed because QFile::copy doesn't overwrite an existing
            // one.
            store::MyXmlRWApp::ReleaseXML(m_file, u"class.xml"_qs);
            ASSERT_TRUE(QFile::remove(m_file));
            ASSERT_TRUE(QFile::copy(rewritten, m_file));
        }
        if (c.save == Save::NewClass) {
            ASSERT_TRUE(m_model.ApplyToClass(m_class, 3, 3, 3));
        } else {
            ASSERT_TRUE(m_model.ApplyChanges(m_model.CollectChanges(), m_class, 3, 3, 3));
        }
        // The model read back at the end opens the archive, so the changes have to be saved by
        // then.
        ASSERT_TRUE(m_class.Save());

        const QString term =
            attributeCondition(u"教科コード"_qs, kSettingsFileSlotsArithmetic) + attributeCondition(u"期コード"_qs, 1);
        const std::vector<TableRow> setting = rows(u"テスト設定"_qs, term);
        ASSERT_EQ(setting.size(), 1u);
        EXPECT_EQ(slotFieldAt(setting[0], u"テストコード"_qs), expected);
        ASSERT_NE(slot.GetSelectedTest(), nullptr);
        // Checked again after the save, because for a rewritten file the save has to correct the
        // model's choice as well as the class.
        EXPECT_EQ(slot.GetSelectedTest()->testCode, expected) << "the model's choice";

        // Sets, so many units with the same test shrink to one entry, and a single unit left with
        // another test shows up as a second.
        std::set<QString> unitTests;
        std::set<QString> unitNames;
        for (const TableRow& unit :
             rows(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, kSettingsFileSlotsArithmetic) +
                                      attributeCondition(u"実施時期三学期制"_qs, 1))) {
            // Self-made units have no test code and are skipped here, but their names are still
            // gathered below.
            if (!slotFieldAt(unit, u"テストコード"_qs).isEmpty()) {
                unitTests.insert(slotFieldAt(unit, u"テストコード"_qs));
            }
            unitNames.insert(slotFieldAt(unit, u"単元名"_qs));
        }
        // A choice without a test code must leave no unit of the term that names a test.
        EXPECT_EQ(unitTests, expected.isEmpty() ? std::set<QString>{} : std::set<QString>{expected});
        // The file's self-made units come along just when the file was kept, so a dropped file
        // must leave none of them behind.
        EXPECT_EQ(unitNames.contains(u"たしざんのれんしゅう"_qs), c.keepsFile) << "the file's own units";

        // The term-end sentences of the term are those of the test's textbook.
        std::set<QString> textbooks;
        for (const TableRow& sentence : rows(u"標準期末所見文"_qs, term)) {
            textbooks.insert(slotFieldAt(sentence, u"教科書出版社コード"_qs));
        }
        // Compared when the slot's publisher is the maker. The set must hold exactly the one
        // textbook, so missing sentences fail as well.
        if (slot.chosenPublisher == kMakerPublisher) {
            EXPECT_EQ(textbooks, std::set<QString>{QString::number(slot.GetSelectedTest()->textbook)});
        }

        // A fresh model, so that the choice can come from nowhere but the saved class. Grade,
        // division and levels are set before the choices are loaded, as they decide which slots
        // and tests there are.
        CTestSettings reloaded;
        reloaded.LoadForNewClass(3);
        reloaded.SetTermDivision(3);
        reloaded.SetEvaluationLevels(3);
        reloaded.LoadClassChoices(classArchive());
        const _stTestInfo* back =
            reloaded.GetSubjectByCode(kSettingsFileSlotsArithmetic)->GetTermByCode(1)->GetSelectedTest();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->testCode, expected) << "the choice read back from the class";

        m_model = CTestSettings{};
        resetClass();
    }
}

}  // namespace

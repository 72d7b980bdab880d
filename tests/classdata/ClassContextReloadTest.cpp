/*
 * Runs CClassContext::Reload against a class archive written by the fixture and compares what the
 * context then holds with the rows that went in. Each test starts from a new context pointed at
 * that archive; a test that needs another class or administrator mode sets it up after SetUp and
 * before Reload, because Reload is what reads it. The fixture's loaders note their calls in a
 * list, which shows which loaders ran, in what order, and where a failing one ended the run.
 * Expected codes and counts come from FixtureClassXml, so changing its rows means changing them
 * here.
 */
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "tests/classdata/FixtureClass.h"

using namespace app;
using namespace classcontext;
using namespace common;

namespace {

class ClassContextReloadTest : public tests::ClassFixtureTest {
protected:
    void SetUp() override {
        // The base goes first: it installs the loaders and fills classArchive, which openClass
        // hands to the context.
        ClassFixtureTest::SetUp();
        context = std::make_unique<CClassContext>();
        // As the program's main menu does when it is made: the context then keeps the pages' screens.
        context->SetMainMenuAttached(true);
        openClass();
    }
    void TearDown() override {
        // The context goes before the base takes away the loaders, the menu and the shell that
        // were there when it was made.
        context.reset();
        ClassFixtureTest::TearDown();
    }
    // What the login does before a reload.
    void openClass() {
        context->SetArchivePath(classArchive);
        context->ForgetRememberedUnit();
    }

    // Keeps the order of the list, so comparing the result checks sorting as well as content.
    std::vector<int> subjectCodes(const std::vector<SubjectInfo>& subjects) const {
        std::vector<int> codes;
        for (const SubjectInfo& s : subjects) {
            codes.push_back(s.subjectCode);
        }
        return codes;
    }
    QStringList unitCodes(const CUnitList::Units& units) const {
        QStringList codes;
        for (const _stClassUnit* u : units) {
            codes << u->unitCode;
        }
        return codes;
    }
    // A selection is addressed by an index, not by the subject code, so the code is translated
    // first.
    bool selected(int selection, int subjectCode) const {
        return context->screen().values.SubjectSelected(selection, SelectionIndexOfSubject(subjectCode));
    }

    std::unique_ptr<CClassContext> context;
};

// The texts are the ones FixtureLoaders passes to note(); a loader renamed there must be renamed
// here too.
const QStringList kFullOrder = {
    u"roster"_qs, u"application state"_qs, u"class setting"_qs, u"assigned subjects"_qs, u"class subjects"_qs,
    u"terms"_qs,  u"grade subjects"_qs,    u"units"_qs,         u"evaluation items"_qs,  u"criteria"_qs,
    u"tests"_qs,  u"take-out state"_qs};

}  // namespace

TEST_F(ClassContextReloadTest, FillsEveryListInItsOrder) {
    ASSERT_TRUE(context->Reload(false));
    EXPECT_EQ(loaders->calls, kFullOrder);

    // Roster: the removed pupil is gone, the transferred one is found but not active.
    const CClassRoster& roster = context->roster();
    // The fixture writes four pupils. The fourth has an empty 得点入力順 and is the one missing here;
    // 石田 花子 has the transfer flag set, which leaves attendance numbers 1 and 3 active.
    EXPECT_EQ(roster.AllPupils().size(), 3u);
    ASSERT_EQ(roster.ActivePupils().size(), 2u);
    EXPECT_EQ(roster.ActivePupils()[0]->name, u"青木 一郎"_qs);
    EXPECT_EQ(roster.FindByAttendanceNo(2).name, u"石田 花子"_qs);
    EXPECT_TRUE(roster.FindByAttendanceNo(2).transferred);
    EXPECT_EQ(&roster.FindByPupilId(3), &roster.blank()) << "the pupil removed from the roster";

    // Subjects: only those with a used test, in rank order; buttons for the teacher's own.
    const ClassScreenSettings& screen = context->screen();
    // 理科 (40) has only an unused test setting and 生活 (48) has none, so both are missing; the ranks
    // 1, 2, 3 and 7 give the order.
    EXPECT_EQ(subjectCodes(screen.classSubjects), (std::vector<int>{10, 20, 30, 60}));
    EXPECT_EQ(context->assignedSubjects(), (std::set<int>{10, 20, 30}));
    EXPECT_EQ(context->subjectButtons(), (std::map<int, int>{{0, 10}, {1, 20}, {2, 30}}));
    // The stored value is a position in classSubjects, not a code: position 1 of 10, 20, 30, 60 is
    // subject 20.
    EXPECT_EQ(screen.currentSubjectPosition(), 1);
    EXPECT_EQ(screen.currentSubjectCode, 20);
    EXPECT_EQ(context->GetSubjectButtonIndex(30), 2);
    EXPECT_EQ(context->GetSubjectButtonIndex(60), 0) << "unmapped: the same as the first button";
    EXPECT_EQ(context->FindSubjectOfButton(2), 2);
    EXPECT_EQ(context->FindSubjectOfButton(5), -1);
    // The argument is a position in classSubjects: position 2 is subject 30 on button 2, while
    // position 3 is 音楽, which has no button and gives 0.
    EXPECT_EQ(context->GetButtonOfSubjectAt(2), 2);
    EXPECT_EQ(context->GetButtonOfSubjectAt(3), 0);
    EXPECT_EQ(context->GetSubjectName(60), u"音楽"_qs);
    EXPECT_TRUE(context->GetSubjectName(40).isEmpty());

    // Terms of a three-term class: the yearly slot and terms 1-3; the selection leaves out the yearly one.
    ASSERT_EQ(screen.fullTerms.size(), 4u);
    ASSERT_EQ(screen.termSelection.size(), 3u);
    EXPECT_EQ(screen.termSelection[0].termName, u"1学期"_qs);
    EXPECT_EQ(screen.termSelectionCopy.size(), 3u);
    // Position 1 counts within termSelection, which starts at term 1, so it means term 2; in
    // fullTerms the same position would be term 1.
    EXPECT_EQ(context->CurrentTermCode(), 2) << "term position 1";

    // The grade's subjects with their tests.
    const auto grade = context->GetSubjectList();
    // This list goes by the grade, not by used tests: 理科 is in, and only 生活, not used in grade 3,
    // stays out.
    EXPECT_EQ(subjectCodes(grade), (std::vector<int>{10, 20, 30, 40, 60}));
    EXPECT_EQ(grade[1].largestTestKind, 99);
    EXPECT_EQ(grade[2].largestTestKind, 3);
    EXPECT_FALSE(grade[3].hasUsedTest);
    // 理科 does have a test, T40 of kind 1, but its setting is unused, so no kind counts and -1
    // remains.
    EXPECT_EQ(grade[3].largestTestKind, -1);
    EXPECT_EQ(grade[4].inputFormat, 1);

    // Units sorted by subject and order, locked where the subject is not the user's.
    QStringList all;
    for (const auto& u : context->units().AllUnits()) {
        all << u->unitCode;
    }
    EXPECT_EQ(all, (QStringList{u"U10-1"_qs, u"U10-2"_qs, u"U30-1"_qs, u"U30-2"_qs, u"U30-X"_qs, u"U60-1"_qs}));
    // U30-X is the one unit written with the used flag off; it stays in AllUnits and is missing
    // only here.
    EXPECT_EQ(context->units().UsedUnits().size(), 5u);
    const _stClassUnit* music = context->units().FindUnit(u"U60-1"_qs);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->scoreLocked && music->attitudeLocked) << "nobody here teaches 音楽";
    // 国語 is the teacher's own subject, so the locks stored in the row stand: U10-2 is written with
    // the score lock on and the attitude lock off.
    EXPECT_TRUE(context->units().FindUnit(u"U10-2"_qs)->scoreLocked);
    EXPECT_FALSE(context->units().FindUnit(u"U10-2"_qs)->attitudeLocked);
    EXPECT_FALSE(context->units().FindUnit(u"U30-1"_qs)->scoreLocked);

    // Items, criteria, tests and take-out state.
    CEvalItemList::Items items;
    context->evalItems().GetUsedItemsOfSubject(items, 10);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->itemName, u"話す"_qs);
    ASSERT_EQ(context->criteria().size(), 3u);
    EXPECT_EQ(context->criteria()[0].viewpointCode, 101) << "by subject, then rank";
    EXPECT_EQ(FindCriteriaRowByName(context->criteria(), u"U30-1"_qs, u"関意態"_qs)->viewpointCode, 301);
    // T10 has settings for terms 1 and 2 only, hence the null for term 3. T60's setting has term
    // 0, the yearly slot, and is found when term 3 is asked for.
    EXPECT_EQ(context->tests().FindTestOfTerm(2, 10)->testCode, u"T10"_qs);
    EXPECT_EQ(context->tests().FindTestOfTerm(3, 10), nullptr);
    EXPECT_EQ(context->tests().FindTestOfTerm(3, 60)->testCode, u"T60"_qs) << "a yearly test";
    EXPECT_EQ(context->tests().FindTestByCode(u"T40"_qs)->termCode, -1) << "a test no used setting names";
    EXPECT_TRUE(FindTakeOutState(context->takeOutStates(), 30)->outside);

    // Header and application state.
    EXPECT_EQ(screen.header.gradeText, u"3"_qs);
    EXPECT_EQ(screen.header.className, u"1"_qs);
    EXPECT_EQ(screen.header.levelsText, u"3"_qs);
    EXPECT_EQ(screen.header.teacherName, u"担任 太郎"_qs);
    EXPECT_TRUE(context->applicationState().absentCountsAsZero);
    EXPECT_EQ(context->GetHeaderTexts().studyRecordTitle, u"学習のきろく"_qs);
}

TEST_F(ClassContextReloadTest, ScreenSettingsComeBackAsTheyWereStored) {
    ASSERT_TRUE(context->Reload(false));
    const ClassScreenSettings& screen = context->screen();
    EXPECT_TRUE(screen.savedSettings);
    EXPECT_EQ(context->RememberedSubScreen(MainMenuPage::Score), 1149);
    EXPECT_EQ(context->RememberedSubScreen(MainMenuPage::Seal), 9980);
    EXPECT_EQ(context->pupilRange().from, 1);
    EXPECT_EQ(context->pupilRange().to, 3);
    EXPECT_EQ(screen.values.Number(kRowMoralTextbook), 3) << "the moral textbook table wins over row 16";
    EXPECT_EQ(screen.values.Text(kRowVariant1), u"見出し"_qs);
    EXPECT_EQ(screen.values.Number(kRowVariant2), 42);
    // Reading each row back as text shows that no row is shifted or read with the wrong kind. The
    // moral textbook row is the exception, since its own table holds 3 while the row holds 2.
    for (int row = 0; row < kScreenSettingRows; ++row) {
        const QString expected = row == kRowMoralTextbook ? u"3"_qs : tests::StoredScreenValue(row);
        EXPECT_EQ(context->ScreenSettingText(row), expected) << "row " << row;
    }
    EXPECT_TRUE(context->SaveScreenSettings());
    // The fixture's loader notes the call and writes nothing, so this proves only that the save
    // reaches the loader.
    EXPECT_EQ(loaders->calls.last(), u"save screen settings"_qs);
}

TEST_F(ClassContextReloadTest, AnOlderShorterTableKeepsTheStartValuesOfTheRest) {
    tests::FixtureClassOptions options;
    // 101 rows means the IDs 0 to 100.
    options.screenRows = 101;
    writeFixtureClass(options);
    ASSERT_TRUE(context->Reload(false));
    const ScreenSettingValues& values = context->screen().values;
    EXPECT_TRUE(context->screen().savedSettings);
    EXPECT_EQ(values.Number(78), 1078) << "read";
    EXPECT_TRUE(values.Flag(99));
    // Stored flags are 1 for odd rows and 0 for even ones, so row 100 is read as off. Row 124
    // would be off too if it had been read; being on, it shows the start value.
    EXPECT_FALSE(values.Flag(100)) << "the last row read";
    EXPECT_TRUE(values.Flag(124)) << "row 101 on: start values";
    EXPECT_EQ(values.Number(202), -1);
    EXPECT_EQ(values.Text(kRowSealFontFace), u"ＭＳ ゴシック"_qs);
    EXPECT_EQ(values.Number(kRowMoralTextbook), 2) << "loading ended before the moral textbook table";
}

TEST_F(ClassContextReloadTest, ANewClassGetsTheStartValuesAndSeesItsSubjects) {
    tests::FixtureClassOptions options;
    options.screenRows = 0;
    options.moralTextbookRow = false;
    writeFixtureClass(options);
    // Set before the reload on purpose of the check below: with no stored rows, Reload must leave
    // this number alone.
    context->SetRememberedSubScreen(MainMenuPage::Score, 1150);
    ASSERT_TRUE(context->Reload(false));
    const ScreenSettingValues& values = context->screen().values;
    EXPECT_FALSE(context->screen().savedSettings);
    EXPECT_EQ(context->RememberedSubScreen(MainMenuPage::Score), 1150) << "the pages keep their own start";
    EXPECT_EQ(values.Number(kRowMoralTextbook), -1);
    EXPECT_TRUE(values.Flag(kRowEnlargeEntryFields));
    EXPECT_EQ(values.Number(225), 16777215);
    EXPECT_EQ(context->pupilRange().from, 1) << "the roster's lowest and highest attendance numbers";
    EXPECT_EQ(context->pupilRange().to, 3);
    for (int selection = 0; selection < kSubjectSelections; ++selection) {
        for (const int code : kSelectionSubjects) {
            // Each selection starts with exactly the subjects the class has, so HasSubject gives
            // the expected answer for each code.
            EXPECT_EQ(selected(selection, code), context->HasSubject(code)) << selection << ": " << code;
        }
    }
    // Two fixed answers beside the loop, which would also pass if HasSubject said the same for
    // each code.
    EXPECT_TRUE(selected(0, 60));
    EXPECT_FALSE(selected(9, 40));
}

TEST_F(ClassContextReloadTest, TheAdministratorStartsAfreshButKeepsThePreTestChoices) {
    // SetUp turns administrator mode off, so it is turned on here, before the reload whose loaders
    // ask for it.
    GetConfig().setAdminMode(true);
    ASSERT_TRUE(context->Reload(false));
    for (int page = 0; page < kMainMenuPages; ++page) {
        const auto which = static_cast<MainMenuPage>(page);
        EXPECT_EQ(context->RememberedSubScreen(which), which == MainMenuPage::SchoolSupport ? 1161 : -1) << page;
    }
    const ScreenSettingValues& values = context->screen().values;
    // The stored value is 1, so 0 shows that the row was not taken over.
    EXPECT_EQ(values.Number(kRowCurrentTerm), 0) << "the per-screen rows keep their start values";
    EXPECT_EQ(values.Number(202), -1);
    EXPECT_TRUE(values.Flag(kRowScorePreTest));
    EXPECT_TRUE(values.Flag(kRowEvaluationPreTest));
    // Subject 50 is not among the fixture's subjects at all, so this choice cannot come from the
    // class.
    EXPECT_TRUE(selected(4, 50)) << "every subject in every selection";
    // The stored page is 106; ReadApplicationState skips the position fields in administrator
    // mode, which leaves the reset value.
    EXPECT_EQ(context->applicationState().currentPage, 0);
    EXPECT_TRUE(context->assignedSubjects().empty());
    EXPECT_TRUE(context->subjectButtons().empty());
    EXPECT_TRUE(context->units().FindUnit(u"U10-1"_qs)->scoreLocked) << "every unit locked";
}

TEST_F(ClassContextReloadTest, KeepingTheScreenStateReselectsTheRememberedSubject) {
    ASSERT_TRUE(context->Reload(false));
    context->screen().values.SetNumber(kRowCurrentUnitIndex, 77);
    // The list grows over reloads, so it is emptied to hold only the calls of the second one.
    loaders->calls.clear();
    ASSERT_TRUE(context->Reload(true));
    EXPECT_FALSE(loaders->calls.contains(u"application state"_qs));
    EXPECT_FALSE(loaders->calls.contains(u"class setting"_qs));
    // The row holds a subject code, 30, which Reload has to turn into its position among 10, 20,
    // 30, 60.
    EXPECT_EQ(context->screen().currentSubjectPosition(), 2) << "row 199 names 算数";
    EXPECT_EQ(context->screen().values.Number(kRowCurrentUnitIndex), 77) << "the screen state stays";

    context->screen().values.SetNumber(kRowReselectSubject, 40);
    ASSERT_TRUE(context->Reload(true));
    EXPECT_EQ(context->screen().currentSubjectPosition(), 0) << "a subject the class no longer has";
}

TEST_F(ClassContextReloadTest, AFailingLoaderStopsTheReload) {
    loaders->failAt = u"criteria"_qs;
    EXPECT_FALSE(context->Reload(false));
    // A loader notes its name before it fails, so the failing one is the last entry.
    EXPECT_EQ(loaders->calls.last(), u"criteria"_qs);
    EXPECT_FALSE(loaders->calls.contains(u"tests"_qs));
    EXPECT_EQ(menu->logouts, 0) << "the caller decides, the reload logs nobody out";

    loaders->calls.clear();
    loaders->failAt = u"roster"_qs;
    EXPECT_FALSE(context->Reload(false));
    EXPECT_EQ(loaders->calls, QStringList{u"roster"_qs});

    // The fixture's own pointer keeps the loaders object alive; the context just has none
    // installed any more.
    InstallClassContextLoaders(nullptr);
    EXPECT_FALSE(context->Reload(false)) << "nothing to load with";
}

TEST_F(ClassContextReloadTest, TheCurrentUnitFollowsSubjectTermAndClass) {
    ASSERT_TRUE(context->Reload(false));
    EXPECT_TRUE(context->GetCurrentUnitCode().isEmpty()) << "社会 has no unit in term 2";
    // Selecting another subject drops the unit in use: with term 2 still chosen, U10-2 is the unit
    // of 国語 that fits.
    ASSERT_TRUE(context->SelectSubject(10));
    EXPECT_EQ(context->GetCurrentUnitCode(), u"U10-2"_qs) << "the first unit of 国語 in term 2";
    context->screen().setCurrentTermPosition(0);
    EXPECT_EQ(context->GetCurrentUnitCode(), u"U10-1"_qs);
    // U10-2 belongs to term 2 while term 1 is selected, so a later answer of U10-2 can only come
    // from the explicit choice.
    context->SetCurrentUnitCode(u"U10-2"_qs);
    EXPECT_EQ(context->GetCurrentUnitCode(), u"U10-2"_qs) << "a chosen unit stays while nothing changes";
    // 5 is the ID in the fixture's クラス設定 row; the remembered unit is tied to the class it was
    // chosen in.
    EXPECT_EQ(context->rememberedUnit().classId, 5);
    EXPECT_FALSE(context->SelectSubject(40));
    EXPECT_EQ(context->screen().currentSubjectCode, 10) << "an unlisted subject changes nothing";

    const ClassHeaderTexts& header = context->GetHeaderTexts();
    EXPECT_EQ(header.subjectName, u"国語"_qs);
    EXPECT_EQ(header.termName, u"1学期"_qs);
    EXPECT_EQ(header.unitCode, u"U10-2"_qs);

    // Both positions lie past the end, with three terms and four subjects in the lists; the
    // answers must be -1 and empty texts.
    context->screen().setCurrentTermPosition(7);
    context->screen().setCurrentSubjectPosition(9);
    EXPECT_EQ(context->CurrentTermCode(), -1);
    EXPECT_TRUE(context->GetHeaderTexts().termName.isEmpty());
    EXPECT_TRUE(context->GetHeaderTexts().subjectName.isEmpty());
}

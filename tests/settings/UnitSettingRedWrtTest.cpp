// The unit-list workbook dialog: which slot answers for a term, and what the file check lets the teacher choose.
#include "classcontext/CClassContext.h"
#include "gridloom/CGridloomBuilder.h"
#include "settings/CUnitSettingRedWrt.h"
#include "settings/TermSlotHasMakerTest.h"
#include "settings/UnitListWorkbookIds.h"
#include "settings/UnitSettingExport.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QFile>

#include <gtest/gtest.h>

using namespace settings::unitlist;

namespace tests {

namespace {

// The subject codes used in the test slots and the assignment. The dialog has its own control ids
// for the subjects: 10214 is 国語, 10215 社会, 10216 算数, 10217 理科 and 10219 音楽.
constexpr int kUnitSettingRedWrtJapanese = 10;
constexpr int kUnitSettingRedWrtArithmetic = 30;
constexpr int kScience = 40;
constexpr int kMusic = 70;

// Term 0 stands for every term, 1 to 3 for the terms of a three-term class, and 4 and 5 for the
// two halves of the year.
classcontext::_stClassTestSlot slot(int subject, int term, bool maker) {
    return {subject, term, maker, u"T"_qs};
}

// A three-term class with 国語 (self-made in term 2), 算数 (maker's tests only), 理科 (self-made, not assigned) and
// 音楽 (self-made); the user is assigned 国語, 算数 and 音楽.
void fillClass(classcontext::CClassContext& context, int termDivision) {
    // Only the term division changes with the parameter. The slots below keep their three-term
    // numbers, so a two-term class here has to match halves against slots 1 and 2.
    context.screen().classSetting.termDivision = termDivision;
    for (const auto& [code, name] :
         {std::pair{kUnitSettingRedWrtJapanese, u"国語"_qs}, std::pair{kUnitSettingRedWrtArithmetic, u"算数"_qs},
          std::pair{kScience, u"理科"_qs}, std::pair{kMusic, u"音楽"_qs}}) {
        classcontext::SubjectInfo subject;
        subject.subjectCode = code;
        subject.subjectName = name;
        context.screen().classSubjects.push_back(subject);
    }
    context.assignedSubjects() = {kUnitSettingRedWrtJapanese, kUnitSettingRedWrtArithmetic, kMusic};
    context.tests().AddSlot(slot(kUnitSettingRedWrtJapanese, 1, true));
    context.tests().AddSlot(slot(kUnitSettingRedWrtJapanese, 2, false));
    context.tests().AddSlot(slot(kUnitSettingRedWrtArithmetic, 0, true));
    context.tests().AddSlot(slot(kScience, 0, false));
    context.tests().AddSlot(slot(kMusic, 0, false));
}

// An id without a control counts as disabled. isEnabled() is also false when a parent widget is
// disabled, so a true result means that the user could really operate the control.
bool enabled(settings::CUnitSettingRedWrt& dialog, int id) {
    const QWidget* item = dialog.item(id);
    return item && item->isEnabled();
}

// setChecked() does not emit clicked(), so the command is sent by hand afterwards to let the
// dialog react as it would to a click. ASSERT_NE leaves only this helper, not the calling test.
void check(settings::CUnitSettingRedWrt& dialog, int id) {
    auto* box = dialog.itemAs<QAbstractButton>(id);
    ASSERT_NE(box, nullptr);
    box->setChecked(true);
    dialog.notifyCommand(id, 0);
}

}  // namespace

TEST(TermSlotHasMakerTest, WhichSlotAnswersForATerm) {
    const std::vector<classcontext::_stClassTestSlot> everyTerm = {slot(1, 0, true)};
    const std::vector<classcontext::_stClassTestSlot> perTerm = {slot(1, 1, true), slot(1, 2, false), slot(1, 3, true)};
    const std::vector<classcontext::_stClassTestSlot> makerFirst = {slot(1, 1, true), slot(1, 2, true),
                                                                    slot(1, 3, false)};
    const std::vector<classcontext::_stClassTestSlot> halves = {slot(1, 4, false), slot(1, 5, true)};
    // The vectors above are referred to by pointer and outlive the table. wanted is the value the
    // caller hopes for: where several slots cover a term, one slot with that value is enough to
    // decide the answer.
    const struct {
        const char* what;
        const std::vector<classcontext::_stClassTestSlot>* testSlots;
        bool twoTerms;
        int term;
        int wanted;
        int expected;
    } cases[] = {
        {"a slot of every term answers", &everyTerm, false, 2, 0, 1},
        {"the term's own slot answers", &perTerm, false, 2, 1, 0},
        {"three-term slots cover the first half by 1 and 2: the wanted one wins", &perTerm, true, 4, 0, 0},
        {"... else the last one found", &makerFirst, true, 4, 0, 1},
        {"the second half by 2 and 3", &makerFirst, true, 5, 0, 0},
        {"half-year slots cover term 2 by 4 and 5", &halves, false, 2, 1, 1},
        {"term 1 only by 4", &halves, false, 1, 1, 0},
        {"no slot of the subject: the opposite of the wanted value", &halves, false, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The subject is taken from the wording of the case: a text that starts with "no slot"
        // asks for subject 2, which none of the slots has. Rewording that text changes what the
        // case tests.
        const int subject = std::string(c.what).starts_with("no slot") ? 2 : 1;
        EXPECT_EQ(settings::TermSlotHasMakerTest(*c.testSlots, c.twoTerms, subject, c.term, c.wanted), c.expected);
    }
}

TEST(UnitSettingRedWrt, TheFileCheckEnablesTheSubjectsThatMayBeRead) {
    classcontext::CClassContext context;
    fillClass(context, kThreeTerms);
    TempFolder files;
    const QString path = files.file(u"units.xlsx"_qs);
    {
        // Sheets count from 1, and the first one exists already, so it is renamed and the others
        // are added. 音楽ノート only begins with a subject's name, which must not be enough. The block
        // ends the builder before the dialog opens the file.
        gridloom::CGridloomBuilder builder;
        builder.SelectSheet(1u);
        builder.SetSheetName(u"国語"_qs);
        for (const QString& name : {u"算数"_qs, u"理科"_qs, u"音楽ノート"_qs}) {
            builder.NewSheet(name);
        }
        ASSERT_TRUE(builder.Save(path, true));
    }
    settings::CUnitSettingRedWrt dialog(context);
    ASSERT_TRUE(dialog.create());
    EXPECT_FALSE(enabled(dialog, kExecuteButton)) << "no path yet";
    EXPECT_FALSE(enabled(dialog, kCheckButton));
    dialog.setItemText(kPathEdit, path);
    EXPECT_TRUE(enabled(dialog, kCheckButton));
    dialog.notifyCommand(kCheckButton, 0);
    // 国語 has a self-made term; 算数 only the maker's tests; 理科 is not the user's; 音楽 has no sheet of its name;
    // 社会 the class lacks.
    EXPECT_TRUE(enabled(dialog, 10214));
    EXPECT_FALSE(enabled(dialog, 10216));
    EXPECT_FALSE(enabled(dialog, 10217));
    EXPECT_FALSE(enabled(dialog, 10219));
    EXPECT_FALSE(enabled(dialog, 10215));

    check(dialog, 10214);
    EXPECT_FALSE(enabled(dialog, kExecuteButton)) << "no term chosen";
    // The boxes count from 0 and the terms from 1, so box 1 is term 2, the term in which 国語 has
    // its self-made tests.
    check(dialog, kTermBoxes[1]);
    EXPECT_EQ(dialog.ChosenTerms(), std::vector<int>{2});
    EXPECT_EQ(dialog.ChosenSubjects(), std::vector<int>{kUnitSettingRedWrtJapanese});
    EXPECT_TRUE(enabled(dialog, kExecuteButton));

    // The longer path names a file that does not exist. Changing the text alone must already
    // withdraw the result of the last check, together with the subject chosen from it.
    dialog.setItemText(kPathEdit, path + u"x"_qs);
    EXPECT_FALSE(enabled(dialog, 10214)) << "a new path wants a new check";
    EXPECT_TRUE(dialog.ChosenSubjects().empty());

    ScriptedPrompter prompts;
    // The answer is queued before the command, because the message comes up while notifyCommand()
    // is still running.
    prompts.answerMessage();
    dialog.notifyCommand(kCheckButton, 0);
    EXPECT_EQ(prompts.messageTexts(), QStringList{u"ファイルがありません。"_qs});
}

TEST(UnitSettingRedWrt, TheExportModeOfATwoTermClass) {
    classcontext::CClassContext context;
    fillClass(context, kTwoTerms);
    context.screen().classSetting.grade = 4;
    context.screen().classSetting.className = u"1"_qs;
    settings::CUnitSettingRedWrt dialog(context);
    // Set before create(), after which the title and the visible controls are those of the export.
    dialog.exportMode = true;
    ASSERT_TRUE(dialog.create());
    EXPECT_EQ(dialog.windowTitle(), u"設定ファイルの書き出し"_qs);
    EXPECT_EQ(dialog.itemText(kTermBoxes[0]), u"前期"_qs);
    // The dialog is never shown, so isVisible() would be false for every control. isVisibleTo()
    // tells whether the control would appear along with the dialog.
    EXPECT_FALSE(dialog.item(kTermBoxes[2])->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.item(kCheckButton)->isVisibleTo(&dialog));
    EXPECT_TRUE(enabled(dialog, 10217)) << "the export offers every subject of the class";
    dialog.setItemText(kPathEdit, u"/tmp"_qs);
    check(dialog, kTermBoxes[0]);
    check(dialog, 10214);
    // The same first box that means term 1 in a three-term class gives 4, the first half-year,
    // here.
    EXPECT_EQ(dialog.ChosenTerms(), std::vector<int>{4});
    EXPECT_TRUE(enabled(dialog, kExecuteButton)) << "a term and a subject chosen";

    // Each checked subject with the flags of the checked term slots, and the path of the name.
    check(dialog, 10219);
    TempFolder folder;
    dialog.setItemText(kPathEdit, folder.path());
    const std::vector<settings::UnitListSubject> written = dialog.ChosenListSubjects();
    // Stops the test if the number is wrong, as the next lines index both entries.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].subjectCode, kUnitSettingRedWrtJapanese);
    EXPECT_EQ(written[1].subjectName, u"音楽"_qs);
    // The flags follow the three boxes, not the term numbers, so the first half-year sets entry 0
    // and the hidden third box stays false.
    EXPECT_EQ(written[1].termFlags, (std::array<bool, 3>{true, false, false}));
    // The name is put together from grade and class, the term's short form 前 and the first
    // character of each subject: 国 for 国語 and 音 for 音楽.
    EXPECT_EQ(dialog.ChosenListPath(written), folder.file(u"単元設定データ(4年1組_前国音).xls"_qs));
}

// Writing over a unit list already in the folder waits for the teacher's OK: Cancel leaves the file and the dialog
// as they were, OK writes the chosen subject's sheet and ends the dialog.
TEST(UnitSettingRedWrt, AnExistingListIsReplacedOnlyAfterOK) {
    classcontext::CClassContext context;
    fillClass(context, kThreeTerms);
    context.screen().classSetting.grade = 4;
    context.screen().classSetting.className = u"1"_qs;
    // Grade and class are set alike in the class setting and the header; the test expects 4年1組
    // both in the file name and in a cell of the sheet.
    context.screen().header.grade = 4;
    context.screen().header.className = u"1"_qs;
    TempFolder folder;
    const QString path = folder.file(u"単元設定データ(4年1組_1国).xls"_qs);
    {
        // The file must have exactly the name the export will choose, with 1 for term 1 and 国 for
        // 国語. The block closes it, so its text is on disk before the dialog looks.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the teacher's own list");
    }
    settings::CUnitSettingRedWrt dialog(context);
    dialog.exportMode = true;
    ASSERT_TRUE(dialog.create());
    // Gives the result a known start value, so that the later checks can tell an open dialog from
    // one ended with IDOK.
    dialog.setResult(0);
    dialog.setItemText(kPathEdit, folder.path());
    check(dialog, kTermBoxes[0]);
    check(dialog, 10214);

    ScriptedPrompter prompts;
    prompts.answerMessage(platform::ui::IDCANCEL);
    dialog.notifyCommand(kExecuteButton, 0);
    // The question is the only message so far: after Cancel there is no report of a finished
    // export.
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(kOverwriteQuestion)});
    {
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("the teacher's own list"));
    }
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";

    // Two answers are needed, one for the question and one for the closing report. The boxes are
    // not checked again, so this run also relies on Cancel having kept the choices.
    prompts.answerMessage(platform::ui::IDOK).answerMessage(platform::ui::IDOK);
    dialog.notifyCommand(kExecuteButton, 0);
    EXPECT_EQ(prompts.messageTexts().back(), QString::fromUtf16(kExportDone));
    EXPECT_EQ(dialog.result(), platform::ui::IDOK);
    // Reading the file back as a workbook shows that the plain text was really replaced, and the
    // single sheet that only the chosen subject was written.
    gridloom::CGridloomBuilder written(path);
    ASSERT_EQ(written.GetSheetCount(), 1u);
    ASSERT_TRUE(written.SelectSheet(1u));
    QString name;
    ASSERT_TRUE(written.GetSheetName(name, kSheetNameChars));
    EXPECT_EQ(name, u"国語"_qs);
    EXPECT_EQ(written.CellText(1, 3, kMaxCellChars), u"4年1組"_qs);
    EXPECT_EQ(written.CellText(3, 1, kMaxCellChars), u"単元名"_qs);
}

}  // namespace tests

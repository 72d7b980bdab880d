// The study record screen on the program's frame: its sheet, its title, and the editor it runs, after which the
// sheet shows what the editor saved.

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "records/views/CViewINDStudyREC.h"
#include "records/views/CViewINDStudyRECEdit.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/StudyRecordEditIds.h"
#include "records/views/StudyRecordIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace records::views;

constexpr int kStudyRecordScreenLanguage = 10;
constexpr int kStudyRecordScreenMaths = 30;
const QString kStudyRecordScreenSuite = u"records_views"_qs;

// Each test gets its own class archive and frame, with the pupil at index 0 current and 国語 the
// single subject ticked. SetUp stops short of the screen, so a test can still change the context
// before it calls open().
class StudyRecordScreenTest : public ClassFixtureTest {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        // Registers the placeholder window only when the name is still free, so a control class
        // that is already registered stays in use.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        // These caches outlive a single test. They are cleared here and again in TearDown, so that
        // no test reads units cached from another test's archive.
        subjectdata::ClearUnitDataCaches();
        program::RegisterProgramScreens();
        FixtureClassOptions o;
        // 国語 gets two worded viewpoints, 101 and 102, and 算数 gets none, which the last test relies
        // on. The tables 学習の記録評価 and 学習の記録ロック exist but hold no rows, so no mark is stored when a
        // test begins.
        o.extraTables =
            FixtureTable(u"評価の観点"_qs,
                         WordingRow(3, 101, kStudyRecordScreenLanguage, u"関意態"_qs, u"国語に関心をもつ"_qs) +
                             WordingRow(3, 102, kStudyRecordScreenLanguage, u"話・聞"_qs, u"話す聞く"_qs)) +
            FixtureTable(u"学習の記録評価"_qs, {}) + FixtureTable(u"学習の記録ロック"_qs, {});
        classArchive = writeFixtureClass(o);
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        classcontext::CClassContext& context = frame->ClassContext();
        ASSERT_TRUE(context.SelectSubject(kStudyRecordScreenLanguage));
        context.screen().values.SetNumber(classcontext::kRowCurrentPupil, 0);
        // Every slot is written, the unticked ones too, so the selection does not depend on what
        // the context held before.
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            context.screen().values.SetSubjectSelected(
                classcontext::kStudyRecordSelection, i,
                classcontext::kSelectionSubjects[i] == kStudyRecordScreenLanguage);
        }
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
    }
    void TearDown() override {
        // The screen goes before the frame it was opened in, and the frame before the services are
        // forgotten.
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        subjectdata::ClearUnitDataCaches();
        ClassFixtureTest::TearDown();
    }

    // The fixture's `screen` owns the view, so the reference is valid only until that pointer is
    // reset, in TearDown at the latest.
    CViewINDStudyREC& open() {
        auto* view = OpenScreenInFrame<CViewINDStudyREC>(*frame, studyrecord::kTemplate, owner, screen);
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Reads from the sheet's current page. A missing page or cell gives a null string, so a check
    // for an expected text fails instead of crashing.
    QString text(const CViewINDStudyREC& view, int column, int row) const {
        const reports::CReportPage* page = view.sheet()->book()->pageAt(view.sheet()->currentPage());
        const reports::CReportCell* cell = page ? page->cellAt(column, row) : nullptr;
        return cell ? cell->text : QString();
    }

    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
    // Declared before `screen`, and so destroyed after it.
    platform::ui::Dialog owner{studyrecord::kTemplate, platform::ui::WindowKind::Screen};
    std::unique_ptr<platform::ui::Dialog> screen;
};

TEST_F(StudyRecordScreenTest, TheTitleFollowsTheEditAndAnEmptyOneShowsTheDefault) {
    CViewINDStudyREC& view = open();
    // The starting title ends in kana, きろく, while the default for an empty edit ends in kanji, 記録.
    // The last check therefore cannot pass on a title left over from the start.
    EXPECT_EQ(text(view, 0, 0), u"学習のきろく"_qs);
    EXPECT_EQ(text(view, 1, view.sheet()->viewpointRows().at(102)), u"話す聞く"_qs);
    saveTestPicture(view.grab().toImage(), kStudyRecordScreenSuite, u"study-record-screen"_qs);

    auto* edit = view.itemAs<QLineEdit>(studyrecord::kTitleEdit);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(platform::ui::characterLimit(*edit), 15);
    // No events are processed between the edit and the checks, so the stored title and the sheet
    // must both change within setText itself.
    edit->setText(u"きろく"_qs);
    EXPECT_EQ(frame->ClassContext().applicationState().studyRecordTitle, u"きろく"_qs);
    EXPECT_EQ(text(view, 0, 0), u"きろく"_qs);
    edit->clear();
    // The stored title stays empty; the default appears on the sheet alone.
    EXPECT_EQ(frame->ClassContext().applicationState().studyRecordTitle, QString());
    EXPECT_EQ(text(view, 0, 0), u"学習の記録"_qs);
}

TEST_F(StudyRecordScreenTest, TheSheetShowsWhatTheEditorSaved) {
    CViewINDStudyREC& view = open();
    const int row = view.sheet()->viewpointRows().at(101);
    // Makes sure the mark is not there beforehand, so the final check can only pass through what
    // the editor did.
    EXPECT_NE(text(view, view.sheet()->levelColumn(1, 2), row), u"○"_qs);

    ScriptedDialogs dialogs;
    // The answer has to be registered before the edit button is clicked, because it runs while
    // that click is being handled.
    dialogs.answer(studyedit::kTemplate, [](platform::ui::Dialog& dialog) {
        auto& editor = dynamic_cast<CViewINDStudyRECEdit&>(dialog);
        controls::CExGrid& grid = editor.grid();
        // Column and row are asked of the editor, not taken from the sheet, as each has its own
        // layout.
        controls::GridCell* cell = grid.GetCell(editor.levelColumn(1, 2), editor.rowOf(101));
        EXPECT_NE(cell, nullptr);
        if (cell) {
            // Only the size of this rectangle is used; the position comes from GetCellOrigin. A
            // cell of 40 by 20 at (100, 60) would be clicked at its centre, (120, 70).
            const QRect area = grid.cellRect(cell);
            QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier,
                              grid.GetCellOrigin(cell) + QPoint(area.width() / 2, area.height() / 2));
        }
        QTest::mouseClick(editor.itemAs<QAbstractButton>(studyedit::kSaveAndCloseButton), Qt::LeftButton);
        return 1;
    });
    QTest::mouseClick(view.itemAs<QAbstractButton>(studyrecord::kEditButton), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown(), std::vector<int>{studyedit::kTemplate});
    EXPECT_EQ(text(view, view.sheet()->levelColumn(1, 2), row), u"○"_qs) << "the saved mark shown at once";
}

// A subject the class words no viewpoint of gives the sheet no row: with it alone ticked there is nothing to hand
// out, and the outputs wait for a subject the sheet shows.
TEST_F(StudyRecordScreenTest, ASubjectWithoutWordingOffersNoOutput) {
    CViewINDStudyREC& view = open();
    // Finds a subject's check box by position: slot i of kSelectionSubjects belongs to entry i of
    // kSubjectCheckIds. A subject without a slot gives null, which the assertion below catches.
    const auto box = [&](int subject) {
        for (int i = 0; i < kSubjectBoxes; ++i) {
            if (classcontext::kSelectionSubjects[i] == subject) {
                return view.itemAs<QAbstractButton>(kSubjectCheckIds[static_cast<size_t>(i)]);
            }
        }
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires.
        return static_cast<QAbstractButton*>(nullptr);
    };
    QAbstractButton* language = box(kStudyRecordScreenLanguage);
    QAbstractButton* maths = box(kStudyRecordScreenMaths);
    ASSERT_TRUE(language && maths && maths->isEnabled()) << "算数 can be ticked";
    // Lists the output buttons that are present, visible and enabled, in a fixed order so that two
    // results can be compared directly. A hidden button and a disabled one count alike as not
    // offered.
    const auto offered = [&] {
        std::vector<int> on;
        for (const int id : {kPreviewButton, kWorkbookButton, kCsvButton}) {
            const QWidget* button = view.item(id);
            if (button && button->isVisibleTo(&view) && button->isEnabled()) {
                on.push_back(id);
            }
        }
        return on;
    };
    // Taken as the reference for the end of the test, so the test does not fix which of the three
    // buttons the screen has.
    const std::vector<int> all = offered();
    ASSERT_FALSE(all.empty()) << "国語 is worded";

    // 算数 is ticked before 国語 is unticked, so at no point is the selection empty.
    maths->click();
    language->click();
    SettleEvents();
    EXPECT_TRUE(view.sheet()->viewpointRows().empty()) << "算数 has no wording";
    EXPECT_EQ(offered(), std::vector<int>()) << "算数 alone";
    const size_t asked = prompts.fileQuestions().size();
    // The command goes straight to the view, since a click on a disabled button would do nothing.
    // This checks that the handler itself declines to ask for a file.
    view.notifyCommand(kCsvButton, platform::ui::BN_CLICKED);
    SettleEvents();
    EXPECT_EQ(prompts.fileQuestions().size(), asked) << "no file offered";

    // 算数 stays ticked, so one worded subject among those ticked is enough to bring the outputs
    // back.
    language->click();
    SettleEvents();
    EXPECT_EQ(offered(), all) << "国語 ticked again";
    QTemporaryDir out;
    const QString path = out.filePath(u"study.csv"_qs);
    // Queued before the press, because the file question comes up while the button is handled.
    prompts.answerFile(path);
    ASSERT_TRUE(PressButton(view, kCsvButton));
    SettleEvents();
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(u"話す聞く"_qs)) << "国語's wording on the sheet";
}

}  // namespace
}  // namespace tests

// Every per-pupil screen the program registers, asked for a print range that holds no page (the number of a pupil
// transferred out, 上田 3): the CSV, the workbook and the preview each say there is nothing to output, and no file is
// asked for or written.

#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "records/data/TermViewpointComputation.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "tests/records/data/RecordRows.h"
#include "tests/records/views/PupilRecordClass.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/support/ProgramFrame.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>

#include <iostream>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace records::views;

constexpr int kTransferredNumber = 3;

class EmptyRangeOutputs : public PupilScreenTest {
protected:
    void SetUp() override {
        // 算数 worded and chosen on every screen, so that each sheet (学習のきろく too) has a row of it to show.
        FixtureClassOptions options = PupilRecordClass();
        options.extraTables =
            FixtureTable(u"評価の観点"_qs, WordingRow(3, 302, kRecordMaths, u"知識"_qs, u"計算ができる"_qs)) +
            FixtureTable(u"学習の記録評価"_qs, {}) + FixtureTable(u"学習の記録ロック"_qs, {});
        SetUpScreen(options, classcontext::kUnitDiagnosisSelection, kRecordMaths);
        for (int selection = 0; selection < classcontext::kSubjectSelectionArrays; ++selection) {
            for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
                frame->ClassContext().screen().values.SetSubjectSelected(
                    selection, i, classcontext::kSelectionSubjects[i] == kRecordMaths);
            }
        }
        records::InstallTermViewpointComputation();
    }
    void TearDown() override {
        PupilScreenTest::TearDown();
        classdata::InstallTermViewpointComputation({});
    }
    // The range from and to the transferred pupil's number, typed and left as the teacher does.
    void chooseTheTransferredPupilAlone(platform::ui::Dialog& view) {
        auto* range = view.itemAs<QAbstractButton>(kRangeRadio);
        ASSERT_NE(range, nullptr);
        range->click();
        SettleEvents();
        typeAndLeave(kFromEdit, QString::number(kTransferredNumber));
        typeAndLeave(kToEdit, QString::number(kTransferredNumber));
        SettleEvents();
    }
    QTemporaryDir out;
};

TEST_F(EmptyRangeOutputs, ARangeWithoutAPageIsRefusedBeforeAFileIsAskedFor) {
    const std::vector<int> views = PerPupilScreenIds();
    std::cout << "[ empty range ] " << views.size() << " per-pupil screens\n";
    for (const int id : views) {
        SCOPED_TRACE(testing::Message() << "screen " << id);
        platform::ui::Dialog& view = openScreen(id);
        chooseTheTransferredPupilAlone(view);
        for (const int button : {kCsvButton, kWorkbookButton, kPreviewButton}) {
            SCOPED_TRACE(testing::Message() << "button " << button);
            const size_t toldBefore = prompts.messages().size();
            const size_t askedBefore = prompts.fileQuestions().size();
            prompts.answerMessage(platform::ui::IDOK);
            ASSERT_TRUE(PressButton(view, button));
            SettleEvents();
            ASSERT_EQ(prompts.messages().size(), toldBefore + 1);
            EXPECT_EQ(prompts.messages().back().text, u"印刷対象ページが指定されていません。"_qs);
            EXPECT_EQ(prompts.fileQuestions().size(), askedBefore) << "a file asked for";
        }
        EXPECT_TRUE(QDir(out.path()).isEmpty()) << "a file written";
        screen.reset();
    }
}

}  // namespace
}  // namespace tests

// A class file may give a pupil the 出席番号 of one transferred out before him (schools give a number again; the
// name list refuses it, a file written elsewhere holds it). Every per-pupil screen, either order of the two in the
// file: the pupil chosen by that number is the active one, and each output of him or of a range over his number (CSV,
// workbook, paper) holds his page with his figures, named after him, and nothing of the transferred pupil.
//
// 算数, unit K1 of term 1, 知識 out of 50: 青木 1 scored 40, 上田 3 25, 江藤 4 (transferred out) 13, 木村 4 47,
// 大野 5 nothing.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "records/data/TermViewpointComputation.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "tests/records/data/RecordRows.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace records::views;

constexpr int kMaths = 30;
constexpr int kSharedNumber = 4;
constexpr int kTransferredId = 3;
constexpr int kActiveId = 4;
const QString kActiveName = u"木村"_qs;
const QString kTransferredName = u"江藤"_qs;
constexpr int kPreviewMs = 10000;

struct FileOrder {
    const char* name;
    bool transferredFirst;
};

FixtureClassOptions sharedNumberClass(bool transferredFirst) {
    const QString unit = u"K1"_qs;
    const QString transferred = PupilRow(kTransferredId, kSharedNumber, u"4"_qs, kTransferredName, true);
    const QString active = PupilRow(kActiveId, kSharedNumber, u"5"_qs, kActiveName, false);
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilRow(0, 1, u"1"_qs, u"青木"_qs, false) + PupilRow(2, 3, u"3"_qs, u"上田"_qs, false) +
                   (transferredFirst ? transferred + active : active + transferred) +
                   PupilRow(5, 5, u"6"_qs, u"大野"_qs, false);
    o.extraUnitRows = UnitRow(unit, kMaths, 11, 1, 4);
    o.extraCriteriaRows = CriteriaRow(unit, 302, 1, u"知識"_qs, kMaths, 50);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, kMaths);
    o.unitScoreRows = ScoreRow(0, unit, 302, 1, 40, kMaths) + ScoreRow(2, unit, 302, 1, 25, kMaths) +
                      ScoreRow(kTransferredId, unit, 302, 1, 13, kMaths) +
                      ScoreRow(kActiveId, unit, 302, 1, 47, kMaths);
    for (const int period : {1, 0}) {
        o.termViewpointRows += TermViewpointRow(period, kMaths, 302);
    }
    o.termSubjectRows = TermSubjectRow(0, kMaths);
    // 算数 worded, so that 学習のきろく has his row to show and hand out.
    o.extraTables = FixtureTable(u"評価の観点"_qs, WordingRow(3, 302, kMaths, u"知識"_qs, u"計算ができる"_qs)) +
                    FixtureTable(u"学習の記録評価"_qs, {}) + FixtureTable(u"学習の記録ロック"_qs, {});
    return o;
}

// The texts a reader finds, blanks squeezed out, empty ones left out.
QStringList Readable(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts) {
        if (const QString squeezed = Squeezed(text); !squeezed.isEmpty()) {
            out << squeezed;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Whether `all` holds every text of `part` as often as `part` has it (both sorted).
bool HoldsAll(const QStringList& all, const QStringList& part) {
    return std::includes(all.begin(), all.end(), part.begin(), part.end());
}

bool Mentions(const QStringList& texts, const QString& name) {
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(name); });
}

class SharedNumberOutputsTest : public PupilScreenTest, public testing::WithParamInterface<FileOrder> {
protected:
    void SetUp() override {
        SetUpScreen(sharedNumberClass(GetParam().transferredFirst), classcontext::kUnitDiagnosisSelection, kMaths);
        classcontext::CClassContext& context = frame->ClassContext();
        for (int selection = 0; selection < classcontext::kSubjectSelectionArrays; ++selection) {
            for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
                context.screen().values.SetSubjectSelected(selection, i, classcontext::kSelectionSubjects[i] == kMaths);
            }
        }
        records::InstallTermViewpointComputation();
    }
    void TearDown() override {
        PupilScreenTest::TearDown();
        classdata::InstallTermViewpointComputation({});
    }
    void chooseRange(CViewIndBase& view, int from, int to) {
        ASSERT_TRUE(PressButton(view, kRangeRadio));
        typeAndLeave(kFromEdit, QString::number(from));
        typeAndLeave(kToEdit, QString::number(to));
        SettleEvents();
    }
    // The CSV file the output wrote: its fields.
    QStringList csvOf(CViewIndBase& view, const QString& name) {
        const QString path = out.filePath(name);
        prompts.answerFile(path);
        EXPECT_TRUE(PressButton(view, kCsvButton));
        SettleEvents();
        QStringList fields;
        for (const QStringList& row : readWithPythonCsv(path)) {
            fields += row;
        }
        return fields;
    }
    // The workbook the output wrote, as a reader apart from the program finds it: its sheets.
    QJsonArray workbookOf(CViewIndBase& view, const QString& name) {
        const QString path = out.filePath(name);
        prompts.answerFile(path);
        EXPECT_TRUE(PressButton(view, kWorkbookButton));
        SettleEvents();
        return readWithXlrd(path).value(u"sheets"_qs).toArray();
    }
    // The range printed through the preview: the texts of the paper in the order drawn, run together (a line may be
    // drawn a character at a time).
    QString paperOf(CViewIndBase& view) {
        PaperTexts paper;
        EXPECT_TRUE(PressButton(view, kPreviewButton));
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        if (!preview) {
            ADD_FAILURE() << "no preview";
            return {};
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, kPreviewMs));
        for (const int timer : {12, 13, 14}) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(timer); }, kPreviewMs)) << timer;
        }
        paper.ClearSheets();
        preview->OnPrint();
        preview->OnClose();
        SettleEvents();
        QString texts;
        for (const PrintedSheet& sheet : paper.sheets()) {
            for (const platform::paint::DrawnText& t : sheet.texts) {
                texts += Squeezed(t.text);
            }
        }
        return texts;
    }

    QTemporaryDir out;
};

TEST_P(SharedNumberOutputsTest, TheActivePupilOfTheNumberIsChosenAndOutput) {
    for (const int id : PerPupilScreenIds()) {
        SCOPED_TRACE(testing::Message() << "screen " << id);
        auto& view = dynamic_cast<CViewIndBase&>(openScreen(id));
        const size_t toldBefore = prompts.messages().size();
        ShowPupil(view, kSharedNumber);
        ASSERT_EQ(view.shownPupil(), kActiveId) << "the pupil chosen by his number";
        const reports::CReportPage* shown = view.report()->book()->pageAt(kSharedNumber - 1);
        ASSERT_NE(shown, nullptr);
        const QStringList own = Readable(texts(*shown));
        EXPECT_TRUE(Mentions(own, kActiveName)) << own.join(u'|').toStdString();
        EXPECT_FALSE(Mentions(own, kTransferredName)) << own.join(u'|').toStdString();

        ASSERT_TRUE(PressButton(view, kShownPupilRadio));
        const QStringList alone = Readable(csvOf(view, u"shown%1.csv"_qs.arg(id)));
        EXPECT_EQ(alone, own) << "the shown pupil's CSV";

        chooseRange(view, kSharedNumber - 1, kSharedNumber + 1);
        const QStringList range = Readable(csvOf(view, u"range%1.csv"_qs.arg(id)));
        EXPECT_TRUE(HoldsAll(range, own)) << "his page in the range's CSV: " << range.join(u'|').toStdString();
        EXPECT_FALSE(Mentions(range, kTransferredName)) << range.join(u'|').toStdString();

        QStringList sheetNames;
        for (const QJsonValue sheet : workbookOf(view, u"range%1.xls"_qs.arg(id))) {
            sheetNames << sheet.toObject().value(u"name"_qs).toString();
        }
        EXPECT_TRUE(sheetNames.contains(CViewIndBase::PupilSheetName(kActiveName, kSharedNumber)))
            << sheetNames.join(u'|').toStdString();
        EXPECT_FALSE(Mentions(sheetNames, kTransferredName)) << sheetNames.join(u'|').toStdString();

        const QString paper = paperOf(view);
        EXPECT_TRUE(paper.contains(kActiveName)) << "his sheet on paper: " << paper.toStdString();
        EXPECT_FALSE(paper.contains(kTransferredName)) << paper.toStdString();
        for (size_t m = toldBefore; m < prompts.messages().size(); ++m) {
            ADD_FAILURE() << "said: " << prompts.messages()[m].text.toStdString();
        }
        screen.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(FileOrders, SharedNumberOutputsTest,
                         testing::Values(FileOrder{"TransferredFirst", true}, FileOrder{"ActiveFirst", false}),
                         [](const testing::TestParamInfo<FileOrder>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests

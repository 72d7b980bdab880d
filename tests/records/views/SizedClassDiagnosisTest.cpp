// The per-pupil sheets printed for a whole class of the sizes a school has (50 pupils, the most the roster takes, in
// the sixth grade with 英語; 45 in the third): the range 1 to the last attendance number prints one sheet per pupil,
// each pupil's heading exactly once, in the viewpoint diagnosis (the whole year) and the mini card.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "records/views/ViewpointDiagnosisIds.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/FullClass.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TermResultsByHand.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace tests {
namespace {

using namespace records::views;

// Names the output folder in which the test leaves its PDFs.
const QString kSizedSuite = u"records_views"_qs;

// One class to build and the screen to print it from. The name ends both the test's name and the
// PDF's file name, so it has to be unique and keep to letters, digits and underscores.
struct SizedVariant {
    const char* name;
    int grade;
    int pupils;
    int termDivision;
    int levels;
    int screenTemplate;
};

// GoogleTest finds this overload by argument lookup and shows the variant's name in messages
// instead of the struct's raw bytes.
void PrintTo(const SizedVariant& v, std::ostream* out) {
    *out << v.name;
}

const SizedVariant kSizedVariants[] = {
    {"ViewpointDiagnosisGrade6Of50", 6, 50, 2, 5, viewpointdiagnosis::kTemplate},
    {"ViewpointDiagnosisGrade3Of45", 3, 45, 3, 3, viewpointdiagnosis::kTemplate},
    {"MiniCardGrade6Of50", 6, 50, 3, 5, minireport::kTemplate},
};

class SizedClassDiagnosisTest : public testing::TestWithParam<SizedVariant> {
protected:
    // One folder serves all variants of the run. It is made at the first call, while Use() runs at
    // every call.
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void SetUp() override {
        const SizedVariant& v = GetParam();
        ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
        FullClassOptions options;
        options.grade = v.grade;
        options.pupils = v.pupils;
        options.termDivision = v.termDivision;
        options.evaluationLevels = v.levels;
        // The folder is shared, so the counter gives each variant's class a name of its own: "1",
        // "2", "3" in a full run. The name is kept because the printed headings contain it.
        static int classes = 0;
        options.className = QString::number(++classes);
        className = options.className;
        const auto made = folder().MakeClass(options);
        ASSERT_TRUE(made) << folder().lastError().toStdString();
        contents = *made;
        frame = OpenClassForPupilScreens(contents.archive);
        ASSERT_NE(frame, nullptr);
        classcontext::CClassContext& context = frame->ClassContext();
        // Both selections are filled whichever screen the variant opens, so neither sheet lacks a
        // subject for want of a choice.
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            for (const int selection :
                 {classcontext::kViewpointDiagnosisSelection, classcontext::kMiniReportSelection}) {
                context.screen().values.SetSubjectSelected(selection, i, true);
            }
        }
        context.screen().values.SetNumber(classcontext::kRowIndividualPointPeriod, 0);
        platform::print::installPrinterSystem(&printers);
    }
    // Also runs when an assertion in SetUp failed, so screen and frame may still be null here. The
    // screen goes before the frame it was opened in, and the printer system is uninstalled while
    // the member it points to still exists.
    void TearDown() override {
        screen.reset();
        frame.reset();
        platform::print::installPrinterSystem(nullptr);
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        subjectdata::ClearUnitDataCaches();
    }

    FullClassContents contents;
    QString className;
    ScriptedPrompter prompts;
    QTemporaryDir printFolder;
    // Initialised from printFolder, which therefore has to stay declared above it.
    platform::print::PdfPrinterSystem printers{printFolder.path()};
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<platform::ui::Dialog> owner;
    std::unique_ptr<platform::ui::Dialog> screen;
};

TEST_P(SizedClassDiagnosisTest, TheWholeClassPrintsASheetPerPupil) {
    const SizedVariant& v = GetParam();
    // Heading of each pupil on the roster, not transferred: "%d年%s組%d番 %s".
    std::vector<QString> headings;
    // The range ends at the highest attendance number, not at the count of pupils: a number left
    // out by a transferred pupil would make the two differ.
    int lastNumber = 0;
    for (const ClassTableRow& row : ReadClassTable(contents.archive, u"名簿"_qs)) {
        // An empty transfer flag skips the row too, since only "0" passes.
        if (row.value(u"得点入力順"_qs).isEmpty() || row.value(u"転出フラグ"_qs) != u"0") {
            continue;
        }
        const int number = row.value(u"出席番号"_qs).toInt();
        lastNumber = std::max(lastNumber, number);
        // The family name: the printed heading breaks its line at the space in the name.
        const QString family = row.value(u"氏名"_qs).split(QChar(0x3000)).first().split(u' ').first();
        // Pupil 1 of class 1 in grade 6 gives "6年1組1番 " and the family name. With 組 before the
        // number and 番 after it, the search for pupil 1 cannot also hit pupil 11.
        headings.push_back(QString::number(v.grade) + u"年"_qs + className + u"組"_qs + QString::number(number) +
                           u"番 "_qs + family);
    }
    // Without this check a roster read short would leave pupils out of the final loop unnoticed.
    ASSERT_EQ(static_cast<int>(headings.size()), v.pupils);

    owner = std::make_unique<platform::ui::Dialog>(v.screenTemplate, platform::ui::WindowKind::Screen);
    ASSERT_NE(OpenScreenInFrame(*frame, v.screenTemplate, *owner, screen), nullptr);
    ASSERT_TRUE(PressButton(*screen, kRangeRadio));
    screen->setItemText(kFromEdit, u"1"_qs);
    screen->notifyCommand(kFromEdit, platform::ui::EN_KILLFOCUS);
    screen->setItemText(kToEdit, QString::number(lastNumber));
    screen->notifyCommand(kToEdit, platform::ui::EN_KILLFOCUS);
    ASSERT_TRUE(PressButton(*screen, kPreviewButton));
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 10000));
    // The pages are printed only after these timers have stopped. Each wait has its own limit of
    // 20 seconds, so together they may take a minute.
    for (int id : {12, 13, 14}) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(id); }, 20000)) << "timer " << id;
    }
    preview->OnPrint();
    preview->OnClose();
    SettleEvents();
    // The whole range has to arrive as one job, because the page count below is taken from a
    // single file.
    ASSERT_EQ(printers.jobFiles().size(), 1u);
    const QString pdf = testOutputFolder(kSizedSuite) + u"/sized-"_qs + QString::fromLatin1(v.name) + u".pdf"_qs;
    // QFile::copy does not overwrite, so a PDF left by an earlier run would otherwise be the one
    // examined.
    QFile::remove(pdf);
    QFile::copy(printers.jobFiles().back(), pdf);

    // Each pupil's sheets are as many as every other pupil's, the heading on each of them (the sheet repeats its
    // title rows on every sheet it spans): no pupil missing, twice or cut short.
    const int pages = pdfPageCount(pdf);
    // With no pages the remainder and the expected count would both be 0, and the checks below
    // would pass on an empty print.
    ASSERT_GT(pages, 0);
    // For 50 pupils, 100 pages give two sheets each, while 101 leave a remainder of 1 and fail.
    EXPECT_EQ(pages % v.pupils, 0) << pages;
    const int sheetsPerPupil = pages / v.pupils;
    const QString text = pdfText(pdf);
    for (const QString& heading : headings) {
        // The exact count catches what the remainder cannot: one pupil printed twice in place of
        // another leaves the number of pages unchanged.
        EXPECT_EQ(text.count(heading), sheetsPerPupil) << heading.toStdString();
    }
    std::cout << "[ sized class ] " << v.name << ": " << headings.size() << " pupils on " << pdfPageCount(pdf)
              << " sheets\n";
}

INSTANTIATE_TEST_SUITE_P(Variants, SizedClassDiagnosisTest, testing::ValuesIn(kSizedVariants),
                         [](const testing::TestParamInfo<SizedVariant>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests

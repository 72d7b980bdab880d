// The print preview of each class report with its controls changed before printing: every print zoom it offers,
// then the sheet on show (現在のページ) and a range of sheets (ページ指定). The paper follows by the step the control
// shows: as many sheets as the preview counts, every pupil of the class on them as often as the others, the sheet on
// show as it was shown.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/OtherMenuPages.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "controls/CExComboBox.h"
#include "platform/print/DefaultPrinter.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "reports/class/screens/DistributionScreenIds.h"
#include "reports/class/screens/GradeListIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/class/screens/UnitTotalsIds.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "tests/reports/class/awkward/AwkwardFrame.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QTest>

#include <functional>
#include <span>

namespace tests::awkward {
namespace {

using namespace reports::classscreens;
namespace preview = reports::preview;

// A class report's screen and its preview button.
struct Report {
    const char* name;
    int pageButton;  // 0: the class score list of the school-support page
    int previewButton;
    // The paper names every pupil (the distribution stands them in its chart by name too).
    bool names = true;
    // The viewpoints on top (the pupils down the page) in the viewpoint totals and the score list; else across.
    bool viewpointsOnTop = true;
};

const Report kReports[] = {
    {"ViewpointTotals", clspoint::kPageButton, clspoint::kPreviewButton},
    {"UnitTotals", app::kClassUnitReportButton, unittotals::kPreviewButton},
    {"GradeList", app::kGradeListReport, gradelist::kPreviewButton},
    {"ScoreList", 0, scorelist::kPreview},
    {"Distribution", app::kDistributionReport, distribution::kPrintButton, false},
};
// The pupils across the page.
const Report kAcrossReports[] = {
    {"ViewpointTotalsAcross", clspoint::kPageButton, clspoint::kPreviewButton, true, false},
    {"ScoreListAcross", 0, scorelist::kPreview, true, false},
};

class PreviewControlsTest : public AwkwardFrameTest {
protected:
    platform::ui::Dialog* open(const Report& r) {
        classcontext::ScreenSettingValues& v = context().screen().values;
        v.SetNumber(classcontext::kRowClassReportPeriod, 1);
        v.SetFlag(classcontext::kRowPointViewpointsOnTop, r.viewpointsOnTop);
        v.SetFlag(classcontext::kRowScoreViewpointsOnTop, r.viewpointsOnTop);
        chooseSubjectAndTerm(kJapaneseCode, 0);
        return r.pageButton == 0 ? openScoreList() : openClassReport(r.pageButton);
    }
    reports::CPrintPreviewDlg* showPreview(platform::ui::Dialog& screen, const Report& r) {
        if (!PressButton(screen, r.previewButton)) {
            ADD_FAILURE() << "no preview button";
            return nullptr;
        }
        SettleEvents();
        auto* p = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        if (!p || !QTest::qWaitFor([&] { return p->isVisible(); }, 5000)) {
            ADD_FAILURE() << "no preview";
            return nullptr;
        }
        settle(*p);
        return p;
    }
    static void settle(reports::CPrintPreviewDlg& p) {
        for (const int timer : {preview::kPreviewZoomTimer, preview::kPrintZoomTimer, preview::kSheetTimer}) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !p.isTimerActive(timer); }, 5000)) << "timer " << timer;
        }
        SettleEvents();
    }
    static void typeInto(reports::CPrintPreviewDlg& p, int id, const QString& text) {
        auto* edit = p.itemAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
        settle(p);
    }
    static void chooseMode(reports::CPrintPreviewDlg& p, int mode) {
        auto* modes = p.itemAs<controls::CExComboBox>(preview::kPrintModeCombo);
        ASSERT_NE(modes, nullptr);
        modes->SetCurSel(mode);
        p.notifyCommand(preview::kPrintModeCombo, platform::ui::CBN_EX_SELCHANGE);
        settle(p);
    }
    static int sheetCount(reports::CPrintPreviewDlg& p) { return p.itemText(preview::kSheetCountLabel).toInt(); }
    // The texts of the sheet on show, as the preview draws it.
    static QStringList shownSheet(reports::CPrintPreviewDlg& p) {
        PaperTexts shown;
        QPicture drawing;
        QPainter painter(&drawing);
        platform::paint::PaintContext pc(painter);
        shown.BeginScreen();
        p.report()->DrawSheet(pc, reports::kDrawScreen);
        return shown.EndScreen();
    }
    // Prints what the preview is set to; the PDF goes to the suite's folder under the name.
    struct Job {
        int pages = 0;
        QString text;
        std::vector<PrintedSheet> sheets;
    };
    Job print(reports::CPrintPreviewDlg& p, const QString& name) {
        PaperTexts paper;
        const size_t before = printer.system.jobFiles().size();
        p.OnPrint();
        Job job;
        const auto& files = printer.system.jobFiles();
        if (files.size() != before + 1) {
            ADD_FAILURE() << name.toStdString() << ": nothing printed";
            return job;
        }
        const QString pdf = testOutputFolder(kSuite) + u'/' + name + u".pdf"_qs;
        QFile::remove(pdf);
        QFile::copy(files.back(), pdf);
        job.pages = pdfPageCount(pdf);
        job.text = Squeezed(pdfText(pdf));
        job.sheets = paper.sheets();
        const QStringList faults = PaperFaults(paper);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
        return job;
    }
    // How often each active pupil's name is on the paper: every pupil as often as the first, and at least once. The
    // sheets' texts are read in the order they were drawn, so that a name written downwards reads as one word too.
    void expectEveryPupilAlike(const Job& job, const QString& where) const {
        QString drawn;
        for (const PrintedSheet& sheet : job.sheets) {
            for (const platform::paint::DrawnText& text : sheet.texts) {
                drawn += text.text;
            }
        }
        drawn = Squeezed(drawn);
        std::map<QString, int> counts;
        for (const TalliesByHand::Pupil& pupil : hand->activePupils()) {
            counts[pupil.name] = static_cast<int>(drawn.count(Squeezed(pupil.name)));
        }
        const int first = counts.begin()->second;
        EXPECT_GE(first, 1) << where.toStdString();
        for (const auto& [name, count] : counts) {
            EXPECT_EQ(count, first) << where.toStdString() << ": " << name.toStdString();
        }
    }

    // Each control changed in turn, then printed, for each report.
    void expectPreviewsFollow(std::span<const Report> reports);

    InstalledPdfPrinter printer;
};

TEST_P(PreviewControlsTest, EveryPrintZoomAndRangePrintsWhatThePreviewCounts) {
    expectPreviewsFollow(kReports);
}

// With the pupils across the page, a print zoom that splits the heading row over narrower sheets (180 %, and the
// largest) leaves no room for the title, the period and the class and teacher side by side at full size: each stays
// whole on the paper and none is laid over another.
TEST_P(PreviewControlsTest, ThePupilsAcrossPrintEveryHeadingUncutAtEveryZoom) {
    expectPreviewsFollow(kAcrossReports);
}

void PreviewControlsTest::expectPreviewsFollow(std::span<const Report> reports) {
    for (const Report& r : reports) {
        SCOPED_TRACE(r.name);
        platform::ui::Dialog* screen = open(r);
        ASSERT_NE(screen, nullptr);
        const QString base = QString::fromUtf8(r.name) + u'_' + QString::fromUtf8(GetParam().name);

        // Each zoom the list offers, and one typed: 全て prints every sheet counted.
        for (const int mode :
             {preview::kWholePage, preview::kFitWidth, preview::kFitHeight, preview::kActualSize, preview::kFreeZoom}) {
            reports::CPrintPreviewDlg* p = showPreview(*screen, r);
            ASSERT_NE(p, nullptr);
            if (mode == preview::kFreeZoom) {
                typeInto(*p, preview::kPrintZoomEdit, u"180"_qs);
            } else {
                chooseMode(*p, mode);
            }
            const int sheets = sheetCount(*p);
            const QString where = u"%1 zoom mode %2 at %3%"_qs.arg(base).arg(mode).arg(p->printZoom());
            ASSERT_GE(sheets, 1) << where.toStdString();
            const Job job = print(*p, base + u"_mode"_qs + QString::number(mode));
            EXPECT_EQ(job.pages, sheets) << where.toStdString();
            if (r.names) {
                expectEveryPupilAlike(job, where);
            }
            p->OnClose();
            SettleEvents();
        }

        // The paper turned in the page set-up: the sheets are counted anew and all of them print.
        {
            reports::CPrintPreviewDlg* p = showPreview(*screen, r);
            ASSERT_NE(p, nullptr);
            chooseMode(*p, preview::kActualSize);
            const int before = sheetCount(*p);
            printer.system.OnSetUpPage([](const platform::print::PrinterSetup& shown) {
                platform::print::PrinterSetup turned = shown;
                turned.layout.setOrientation(shown.layout.orientation() == QPageLayout::Landscape
                                                 ? QPageLayout::Portrait
                                                 : QPageLayout::Landscape);
                return std::optional(turned);
            });
            ASSERT_TRUE(PressButton(*p, preview::kPageSetupButton));
            settle(*p);
            const int sheets = sheetCount(*p);
            const QString where = u"%1 turned from %2 sheets to %3"_qs.arg(base).arg(before).arg(sheets);
            const Job job = print(*p, base + u"_turned"_qs);
            EXPECT_EQ(job.pages, sheets) << where.toStdString();
            if (r.names) {
                expectEveryPupilAlike(job, where);
            }
            p->OnClose();
            SettleEvents();
        }

        // At the largest zoom: the sheet on show, then the last two sheets by number.
        reports::CPrintPreviewDlg* p = showPreview(*screen, r);
        ASSERT_NE(p, nullptr);
        typeInto(*p, preview::kPrintZoomEdit, QString::number(p->printZoomMaximum()));
        const int sheets = sheetCount(*p);
        typeInto(*p, preview::kSheetEdit, QString::number(sheets));
        ASSERT_TRUE(PressButton(*p, preview::kRangeCurrentRadio));
        settle(*p);
        const QStringList shown = shownSheet(*p);
        const Job current = print(*p, base + u"_current"_qs);
        EXPECT_EQ(current.pages, 1);
        EXPECT_EQ(MissingTexts(shown, current.text), QStringList{}) << "the last sheet, as shown";
        if (sheets >= 2) {
            ASSERT_TRUE(PressButton(*p, preview::kRangeGivenRadio));
            typeInto(*p, preview::kRangeFromEdit, QString::number(sheets - 1));
            typeInto(*p, preview::kRangeToEdit, QString::number(sheets));
            const Job given = print(*p, base + u"_given"_qs);
            EXPECT_EQ(given.pages, 2);
            EXPECT_EQ(MissingTexts(shown, given.text), QStringList{}) << "the last sheet is the second printed";
        }
        p->OnClose();
        SettleEvents();
    }
}

const Variant kPreviewVariants[] = {kVariants[0], kVariants[4]};
INSTANTIATE_TEST_SUITE_P(Awkward, PreviewControlsTest, testing::ValuesIn(kPreviewVariants), VariantName);

}  // namespace
}  // namespace tests::awkward

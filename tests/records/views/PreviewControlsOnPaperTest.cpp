// Every per-pupil screen of a class of 45, printed through its preview after the teacher changed the preview's
// controls: the print zoom (等倍 and the width fit), a range of sheets typed in (ページ指定), the sheet on show alone
// (現在のページ) and the paper turned in the printer dialog. The paper follows each by the step the preview shows:
// as many sheets as the range counts, the pupils of those sheets and no other, each pupil once and in order.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/MainMenuIds.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "common/RunMode.h"
#include "controls/CExComboBox.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/SpinButton.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportConstants.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/FullClass.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace tests {
namespace previewcontrols {

using namespace records::views;
using namespace reports::preview;

const QString kSuite = u"records_preview_controls"_qs;
constexpr int kPublisher = 0;
constexpr int kWaitMs = 20000;

struct ControlsScreen {
    const char* name;
    int button;  // on the personal-report page
};

void PrintTo(const ControlsScreen& s, std::ostream* out) {
    *out << s.name;
}

const ControlsScreen kScreens[] = {
    {"ViewpointDiagnosis", 1165}, {"UnitDiagnosis", 1167}, {"ScoreStatistics", 1514}, {"Transcript", 1010},
    {"StudyRecord", 1011},        {"YearlyResults", 1012}, {"MiniCard", 1013},        {"GuidanceRecord", 1610},
};

// A class of 45 pupils of the third grade in three terms, open in the program's frame with a PDF printer.
class ClassOf45Test : public testing::Test {
protected:
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void SetUp() override {
        ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
        platform::print::installPrinterSystem(&printers);
        FullClassOptions options;
        options.grade = 3;
        options.pupils = 45;
        options.termDivision = 3;
        options.evaluationLevels = 3;
        static int classes = 0;
        options.className = u"P"_qs + QString::number(++classes);
        const auto made = folder().MakeClass(options);
        ASSERT_TRUE(made) << folder().lastError().toStdString();
        subjectdata::ClearUnitDataCaches();
        QString error;
        frame = OpenClassAfterLogin(made->archive, kPublisher, error);
        ASSERT_TRUE(frame) << error.toStdString();
        const classcontext::CClassContext& context = frame->ClassContext();
        for (int n = 1; n <= 99; ++n) {
            const classcontext::_stPupilInfo& pupil = context.roster().FindByAttendanceNo(n);
            if (pupil.attendanceNo == n && !pupil.transferred) {
                numbers.push_back(n);
                lineOf[Squeezed(u"%1年%2組%3番%4"_qs.arg(context.screen().classSetting.grade)
                                    .arg(context.screen().classSetting.className)
                                    .arg(n)
                                    .arg(pupil.name))] = n;
            }
        }
        ASSERT_EQ(numbers.size(), 45u);
    }
    void TearDown() override {
        frame.reset();
        common::runMode().variant = common::Variant::Standard;
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        subjectdata::ClearUnitDataCaches();
        platform::print::installPrinterSystem(nullptr);
    }

    // The screen's preview of the whole class, its timers run out.
    reports::CPrintPreviewDlg* openPreview(int button) {
        platform::ui::Dialog* screen = OpenMenuScreen(*frame, app::kPersonReportPage, button);
        auto* view = dynamic_cast<CViewIndBase*>(screen);
        if (!view) {
            ADD_FAILURE() << "no per-pupil screen";
            return nullptr;
        }
        EXPECT_TRUE(PressButton(*view, kRangeRadio));
        view->setItemText(kFromEdit, u"1"_qs);
        view->notifyCommand(kFromEdit, platform::ui::EN_KILLFOCUS);
        view->setItemText(kToEdit, QString::number(numbers.back()));
        view->notifyCommand(kToEdit, platform::ui::EN_KILLFOCUS);
        EXPECT_TRUE(PressButton(*view, kPreviewButton));
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        if (!preview || !QTest::qWaitFor([&] { return preview->isVisible(); }, kWaitMs)) {
            ADD_FAILURE() << "no preview";
            return nullptr;
        }
        settle(*preview);
        return preview;
    }
    static void settle(reports::CPrintPreviewDlg& preview) {
        for (const int timer : {12, 13, 14}) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.isTimerActive(timer); }, kWaitMs)) << timer;
        }
    }
    static void choosePrintMode(reports::CPrintPreviewDlg& preview, int mode) {
        auto* list = preview.itemAs<controls::CExComboBox>(kPrintModeCombo);
        ASSERT_NE(list, nullptr);
        list->SetCurSel(mode);
        preview.notifyCommand(kPrintModeCombo, platform::ui::CBN_EX_SELCHANGE);
        settle(preview);
    }
    static void type(reports::CPrintPreviewDlg& preview, int id, const QString& text) {
        auto* edit = preview.itemAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        preview.notifyCommand(id, platform::ui::EN_KILLFOCUS);
        settle(preview);
    }
    static int sheetCount(reports::CPrintPreviewDlg& preview) { return preview.itemText(kSheetCountLabel).toInt(); }

    // The pupil of each printed sheet, by the pupil line it carries (a sheet without one goes on the pupil before).
    std::vector<int> pupilsOfSheets(const PaperTexts& paper) const {
        std::vector<int> owners;
        int current = 0;
        for (const PrintedSheet& sheet : paper.sheets()) {
            QString all;
            for (const platform::paint::DrawnText& t : sheet.texts) {
                all += Squeezed(t.text);
            }
            for (const auto& [line, n] : lineOf) {
                if (all.contains(line)) {
                    current = n;
                }
            }
            owners.push_back(current);
        }
        return owners;
    }

    // Prints from the preview and gives the pupil of each sheet printed; the PDF is kept under the name.
    std::vector<int> print(reports::CPrintPreviewDlg& preview, const QString& name, bool checkFaults = true) {
        PaperTexts paper;
        const size_t jobs = printers.jobFiles().size();
        preview.OnPrint();
        SettleEvents();
        if (printers.jobFiles().size() != jobs + 1) {
            ADD_FAILURE() << "no print job";
            return {};
        }
        const QString pdf = testOutputFolder(kSuite) + u"/"_qs + name + u".pdf"_qs;
        QFile::remove(pdf);
        QFile::copy(printers.jobFiles().back(), pdf);
        EXPECT_EQ(pdfPageCount(pdf), static_cast<int>(paper.sheets().size()));
        lastSheets = paper.sheets();
        // Nothing cut by its cell, left on the paper's edge or laid over another text. (Not asked of a sheet
        // fitted whole onto B5 within wide margins: its labels of a point or less set their characters closer
        // than their ink.)
        if (checkFaults) {
            const QStringList faults = PaperFaults(paper);
            EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ": " << faults.join(u'\n').toStdString();
        }
        return pupilsOfSheets(paper);
    }

    // Each pupil of the numbers in order, each on the same count of sheets one after another.
    static void expectPupilsInOrder(const std::vector<int>& owners, const std::vector<int>& expected, int perPupil) {
        ASSERT_EQ(owners.size(), expected.size() * static_cast<size_t>(perPupil));
        for (size_t i = 0; i < owners.size(); ++i) {
            EXPECT_EQ(owners[i], expected[i / static_cast<size_t>(perPupil)]) << "sheet " << i + 1;
        }
    }

    QTemporaryDir printFolder;
    platform::print::PdfPrinterSystem printers{printFolder.path()};
    std::unique_ptr<app::CMainFrame> frame;
    std::vector<int> numbers;
    std::map<QString, int> lineOf;
    std::vector<PrintedSheet> lastSheets;  // the sheets of the last job printed
    ScriptedPrompter prompts;
};

class PreviewControlsOnPaperTest : public ClassOf45Test, public testing::WithParamInterface<ControlsScreen> {
protected:
    std::vector<int> print(reports::CPrintPreviewDlg& preview, const QString& name, bool checkFaults = true) {
        return ClassOf45Test::print(preview, QString::fromLatin1(GetParam().name) + u"-"_qs + name, checkFaults);
    }
};

TEST_P(PreviewControlsOnPaperTest, ThePaperFollowsTheZoomTheRangeAndThePaper) {
    reports::CPrintPreviewDlg* preview = openPreview(GetParam().button);
    ASSERT_NE(preview, nullptr);
    const int pupils = static_cast<int>(numbers.size());
    for (const int mode : {kActualSize, kFitWidth, kFitHeight, kWholePage}) {
        SCOPED_TRACE(testing::Message() << "print mode " << mode);
        choosePrintMode(*preview, mode);
        if (preview->itemText(kSheetCountLabel) == QString::fromUtf16(reports::preview::kNoSheets)) {
            // A card wider than the paper at this zoom: no sheet is counted and nothing can be printed.
            EXPECT_FALSE(preview->itemAs<QAbstractButton>(kPrintButton)->isEnabled());
            continue;
        }
        const int count = sheetCount(*preview);
        ASSERT_GT(count, 0);
        ASSERT_EQ(count % pupils, 0) << count;
        const int perPupil = count / pupils;

        // 全て: every sheet the label counts, each pupil once.
        ASSERT_TRUE(PressButton(*preview, kRangeAllRadio));
        settle(*preview);
        expectPupilsInOrder(print(*preview, u"all-mode"_qs + QString::number(mode)), numbers, perPupil);

        // ページ指定: the second and third pupils' sheets.
        ASSERT_TRUE(PressButton(*preview, kRangeGivenRadio));
        type(*preview, kRangeFromEdit, QString::number(perPupil + 1));
        type(*preview, kRangeToEdit, QString::number(3 * perPupil));
        expectPupilsInOrder(print(*preview, u"given-mode"_qs + QString::number(mode)), {numbers[1], numbers[2]},
                            perPupil);

        // 現在のページ: the last pupil's first sheet, on show.
        type(*preview, kSheetEdit, QString::number(count - perPupil + 1));
        ASSERT_TRUE(PressButton(*preview, kRangeCurrentRadio));
        settle(*preview);
        expectPupilsInOrder(print(*preview, u"current-mode"_qs + QString::number(mode)), {numbers.back()}, 1);
    }

    // The paper turned in the printer dialog, the page fitted whole: the sheets are counted again and 全て prints
    // every one.
    printers.OnChoosePrinter([](const platform::print::PrinterSetup& shown, int copies) {
        platform::print::PrinterSetup chosen = shown;
        chosen.layout.setOrientation(chosen.layout.orientation() == QPageLayout::Landscape ? QPageLayout::Portrait
                                                                                           : QPageLayout::Landscape);
        return std::optional<platform::print::PrinterChoice>(platform::print::PrinterChoice{chosen, copies});
    });
    choosePrintMode(*preview, kWholePage);
    ASSERT_TRUE(PressButton(*preview, kRangeAllRadio));
    const bool wasLandscape = preview->ReportIsLandscape();
    preview->OnPrinterSetup();
    settle(*preview);
    EXPECT_NE(preview->ReportIsLandscape(), wasLandscape);
    const int turned = sheetCount(*preview);
    ASSERT_GT(turned, 0);
    ASSERT_EQ(turned % pupils, 0) << turned;
    expectPupilsInOrder(print(*preview, u"turned"_qs), numbers, turned / pupils);

    // The page set-up: B5 paper with margins of 30 mm. Every pupil is printed on B5, the table within the margins.
    constexpr double kMarginMm = 30;
    printers.OnSetUpPage([](const platform::print::PrinterSetup& shown) {
        platform::print::PrinterSetup chosen = shown;
        chosen.layout.setUnits(QPageLayout::Millimeter);
        chosen.layout.setPageSize(QPageSize(QPageSize::JisB5), QMarginsF());
        chosen.layout.setMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm));
        return std::optional<platform::print::PrinterSetup>(chosen);
    });
    preview->OnPageSetup();
    settle(*preview);
    const int onB5 = sheetCount(*preview);
    ASSERT_GT(onB5, 0);
    ASSERT_EQ(onB5 % pupils, 0) << onB5;
    expectPupilsInOrder(print(*preview, u"b5"_qs, false), numbers, onB5 / pupils);
    ASSERT_EQ(static_cast<int>(lastSheets.size()), onB5);
    int inside = 0;
    for (const PrintedSheet& sheet : lastSheets) {
        const double shortSide = std::min(sheet.paper.width(), sheet.paper.height()) / sheet.dotsPerMm;
        const double longSide = std::max(sheet.paper.width(), sheet.paper.height()) / sheet.dotsPerMm;
        EXPECT_NEAR(shortSide, 182, 1);
        EXPECT_NEAR(longSide, 257, 1);
        for (const platform::paint::DrawnText& t : sheet.texts) {
            const QRectF mm(t.ink.left() / sheet.dotsPerMm, t.ink.top() / sheet.dotsPerMm,
                            t.ink.width() / sheet.dotsPerMm, t.ink.height() / sheet.dotsPerMm);
            const double width = sheet.paper.width() / sheet.dotsPerMm;
            // The stamps of the date and the page number stand in the margin's band; the table's texts do not.
            if (mm.top() > kMarginMm - 1 && mm.bottom() < sheet.paper.height() / sheet.dotsPerMm - kMarginMm + 1) {
                EXPECT_GE(mm.left(), kMarginMm - 1) << t.text.toStdString();
                EXPECT_LE(mm.right(), width - kMarginMm + 1) << t.text.toStdString();
                ++inside;
            }
        }
    }
    EXPECT_GT(inside, 0);
    preview->OnClose();
    SettleEvents();
}

// The range's up-downs: the numbers they show are the pupils printed.
TEST_P(PreviewControlsOnPaperTest, TheRangeUpDownsChooseThePupilsPrinted) {
    platform::ui::Dialog* screen = OpenMenuScreen(*frame, app::kPersonReportPage, GetParam().button);
    auto* view = dynamic_cast<CViewIndBase*>(screen);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PressButton(*view, kRangeRadio));
    view->setItemText(kFromEdit, u"1"_qs);
    view->notifyCommand(kFromEdit, platform::ui::EN_KILLFOCUS);
    view->setItemText(kToEdit, u"3"_qs);
    view->notifyCommand(kToEdit, platform::ui::EN_KILLFOCUS);
    auto* fromSpin = view->itemAs<QSpinBox>(kFromSpin);
    auto* toSpin = view->itemAs<QSpinBox>(kToSpin);
    ASSERT_NE(fromSpin, nullptr);
    ASSERT_NE(toSpin, nullptr);
    toSpin->stepBy(1);
    toSpin->stepBy(1);
    fromSpin->stepBy(1);
    SettleEvents();
    ASSERT_EQ(view->itemText(kFromEdit), u"2"_qs);
    ASSERT_EQ(view->itemText(kToEdit), u"5"_qs);
    ASSERT_TRUE(PressButton(*view, kPreviewButton));
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, kWaitMs));
    settle(*preview);
    const int count = sheetCount(*preview);
    ASSERT_EQ(count % 4, 0) << count;
    expectPupilsInOrder(print(*preview, u"spun-range"_qs), {2, 3, 4, 5}, count / 4);
    preview->OnClose();
    SettleEvents();
}

// The pupil's up-down and the typed number: the pupil they show is the pupil printed.
TEST_P(PreviewControlsOnPaperTest, ThePupilOnShowIsThePupilPrinted) {
    platform::ui::Dialog* screen = OpenMenuScreen(*frame, app::kPersonReportPage, GetParam().button);
    auto* view = dynamic_cast<CViewIndBase*>(screen);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PressButton(*view, kShownPupilRadio));
    auto* spin = dynamic_cast<platform::ui::SpinButton*>(view->item(kNumberSpin));
    ASSERT_NE(spin, nullptr);
    const int first = view->shownNumber();
    const auto printed = [&](const QString& name) {
        EXPECT_TRUE(PressButton(*view, kPreviewButton));
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        if (!preview || !QTest::qWaitFor([&] { return preview->isVisible(); }, kWaitMs)) {
            ADD_FAILURE() << "no preview";
            return std::vector<int>{};
        }
        settle(*preview);
        std::vector<int> owners = print(*preview, name);
        preview->OnClose();
        SettleEvents();
        return owners;
    };
    spin->Step(1);
    spin->Step(1);
    SettleEvents();
    ASSERT_EQ(view->shownNumber(), first + 2);
    ASSERT_EQ(view->itemText(kNumberEdit), QString::number(first + 2));
    std::vector<int> owners = printed(u"spun-pupil"_qs);
    ASSERT_FALSE(owners.empty());
    EXPECT_EQ(std::set<int>(owners.begin(), owners.end()), std::set<int>{first + 2});

    // A number typed and left for the preview button.
    view->itemAs<QLineEdit>(kNumberEdit)->setText(QString::number(first + 7));
    view->notifyCommand(kNumberEdit, platform::ui::EN_KILLFOCUS);
    SettleEvents();
    owners = printed(u"typed-pupil"_qs);
    ASSERT_FALSE(owners.empty());
    EXPECT_EQ(std::set<int>(owners.begin(), owners.end()), std::set<int>{first + 7});
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, PreviewControlsOnPaperTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ControlsScreen>& info) {
                             return std::string(info.param.name);
                         });

// A control of the screen itself, changed before the preview: the page it builds for a pupil changes, and the paper
// printed through the preview carries the page as changed.
struct ScreenControl {
    const char* name;
    int button;
    std::function<void(platform::ui::Dialog&)> change;
    bool turnsThePaper = false;  // the same texts on landscape paper
};

void PrintTo(const ScreenControl& c, std::ostream* out) {
    *out << c.name;
}

void press(platform::ui::Dialog& screen, int id) {
    ASSERT_TRUE(PressButton(screen, id));
    SettleEvents();
}

void pick(platform::ui::Dialog& screen, int id, int index) {
    auto* box = screen.itemAs<QComboBox>(id);
    ASSERT_NE(box, nullptr);
    ASSERT_GT(box->count(), index);
    box->setCurrentIndex(index);
    screen.notifyCommand(id, platform::ui::CBN_SELCHANGE);
    SettleEvents();
}

const ScreenControl kControls[] = {
    {"ViewpointDiagnosisSecondTerm", 1165,
     [](platform::ui::Dialog& s) {
         press(s, 5287);
         pick(s, 5288, 1);
     }},
    {"UnitDiagnosisSecondTerm", 1167, [](platform::ui::Dialog& s) { pick(s, 5537, 1); }},
    {"UnitDiagnosisNoReference", 1167, [](platform::ui::Dialog& s) { press(s, 1302); }},
    {"ScoreStatisticsMarks", 1514, [](platform::ui::Dialog& s) { press(s, 7122); }},
    {"TranscriptLandscape", 1010, [](platform::ui::Dialog& s) { press(s, 1503); }, true},
    {"MiniCardSecondTerm", 1013, [](platform::ui::Dialog& s) { pick(s, 5528, 1); }},
    {"MiniCardMaterial", 1013, [](platform::ui::Dialog& s) { pick(s, 5527, 2); }},
};

class ScreenControlsOnPaperTest : public ClassOf45Test, public testing::WithParamInterface<ScreenControl> {};

TEST_P(ScreenControlsOnPaperTest, ThePaperCarriesThePageAsTheControlChangedIt) {
    const ScreenControl& c = GetParam();
    platform::ui::Dialog* screen = OpenMenuScreen(*frame, app::kPersonReportPage, c.button);
    auto* view = dynamic_cast<CViewIndBase*>(screen);
    ASSERT_NE(view, nullptr);
    const int pupil = numbers[1];
    const auto pageTexts = [&] {
        std::multiset<QString> out;
        EXPECT_EQ(view->BuildReportPage(pupil - 1), 0);
        const reports::CReportPage* page = view->report()->book()->pageAt(pupil - 1);
        if (!page) {
            return out;
        }
        for (int r = 0; r <= page->lastUsedRow; ++r) {
            for (int col = 0; col <= page->lastUsedColumn; ++col) {
                const reports::CReportCell* cell = page->cellAt(col, r);
                if (cell && cell->used && !cell->isCovered() && !cell->text.trimmed().isEmpty()) {
                    out.insert(Squeezed(cell->text));
                }
            }
        }
        return out;
    };
    const std::multiset<QString> before = pageTexts();
    c.change(*view);
    const std::multiset<QString> after = pageTexts();
    if (!c.turnsThePaper) {
        ASSERT_NE(before, after) << "the control changes nothing on the page";
    }

    ASSERT_TRUE(PressButton(*view, kRangeRadio));
    view->setItemText(kFromEdit, QString::number(pupil));
    view->notifyCommand(kFromEdit, platform::ui::EN_KILLFOCUS);
    view->setItemText(kToEdit, QString::number(pupil));
    view->notifyCommand(kToEdit, platform::ui::EN_KILLFOCUS);
    PaperTexts paper;
    ASSERT_TRUE(PressButton(*view, kPreviewButton));
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, kWaitMs));
    settle(*preview);
    preview->OnPrint();
    preview->OnClose();
    SettleEvents();
    ASSERT_FALSE(paper.sheets().empty());
    // The paper is turned as the report's pages are.
    const bool landscape = view->report()->book()->orientation == reports::kLandscape;
    EXPECT_TRUE(landscape || !c.turnsThePaper);
    for (const PrintedSheet& sheet : paper.sheets()) {
        EXPECT_EQ(sheet.paper.width() > sheet.paper.height(), landscape);
    }
    QString printed;
    for (const PrintedSheet& sheet : paper.sheets()) {
        for (const platform::paint::DrawnText& t : sheet.texts) {
            printed += Squeezed(t.text);
        }
    }
    // What the control brought onto the page is on the paper (the whole page when it turned the paper).
    QStringList missing;
    for (auto it = after.begin(); it != after.end(); it = after.upper_bound(*it)) {
        if ((c.turnsThePaper || after.count(*it) > before.count(*it)) && !printed.contains(*it)) {
            missing << *it;
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u" | "_qs).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryControl, ScreenControlsOnPaperTest, testing::ValuesIn(kControls),
                         [](const testing::TestParamInfo<ScreenControl>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace previewcontrols
}  // namespace tests

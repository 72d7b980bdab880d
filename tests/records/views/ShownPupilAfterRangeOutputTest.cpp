// The per-pupil screens after an output of a range of pupils (the preview closed, a workbook or CSV file written):
// the outputs build each pupil's page into the screen's own report definition, the last of them for another pupil
// than the shown one. What the screen then does in place works on the shown pupil's page and figures, and what a
// range prints after an in-place step is what the same range prints when everything is worked out afresh.
//
// The class is the awkward class of three terms and five levels; the range is pupils 1 to 5, the shown pupil 1 or 2.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "classcontext/CClassContext.h"
#include "evalscreens/CEvlRangeDlgBase.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "records/sheets/CRepGuideReport.h"
#include "records/views/CGuideReport.h"
#include "records/views/CViewIndBase.h"
#include "records/views/GuideRecordIds.h"
#include "records/views/IndRepMiniReport.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/support/FullClass.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace records::views;

constexpr int kWaitMs = 10000;
constexpr int kLastOfRange = 5;

// Every used cell of a page, empty ones included, so that a figure gone blank shows as a difference in its place.
std::vector<QString> Cells(const reports::CReportPage* page) {
    std::vector<QString> all;
    if (!page) {
        return all;
    }
    for (const auto& row : page->rows) {
        for (const auto& cell : row) {
            all.push_back(cell && cell->used ? cell->text : QString());
        }
    }
    return all;
}

// The cells of two pages that differ, by place, for the failure message.
QString Differences(const std::vector<QString>& expected, const std::vector<QString>& actual) {
    QStringList out;
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const QString e = i < expected.size() ? expected[i] : QString();
        const QString a = i < actual.size() ? actual[i] : QString();
        if (e != a) {
            out << u"cell %1: [%2] became [%3]"_qs.arg(i).arg(e.left(20), a.left(20));
        }
    }
    return out.join(u'\n');
}

// The awkward class open in the program's frame on its first pupil, a PDF printer installed for the preview.
class ShownPupilAfterOutputTest : public testing::Test {
protected:
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void openClass(bool absentCountsAsZero) {
        ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
        platform::print::installPrinterSystem(&printers);
        FullClassOptions options = AwkwardClass(3, 5, absentCountsAsZero, false);
        static int classes = 0;
        options.className = u"R"_qs + QString::number(++classes);
        const auto made = folder().MakeClass(options);
        ASSERT_TRUE(made) << folder().lastError().toStdString();
        pupilIds = made->pupilIds;
        subjectdata::ClearUnitDataCaches();
        QString error;
        frame = OpenClassAfterLogin(made->archive, 0, error);
        ASSERT_TRUE(frame) << error.toStdString();
        classcontext::CClassContext& context = frame->ClassContext();
        // Nothing is out on another computer, so the guidance record's levels can be changed.
        for (auto& state : context.takeOutStates()) {
            state.outside = false;
        }
        context.screen().values.SetNumber(classcontext::kRowCurrentPupil, pupilIds.front());
    }
    void TearDown() override {
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        subjectdata::ClearUnitDataCaches();
        platform::print::installPrinterSystem(nullptr);
    }
    // Every subject of the screen's selection chosen.
    void chooseEverySubject(int selection) {
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            frame->ClassContext().screen().values.SetSubjectSelected(selection, i, true);
        }
    }
    CViewIndBase& open(int templateId) {
        owner = std::make_unique<platform::ui::Dialog>(templateId, platform::ui::WindowKind::Screen);
        auto* view = OpenScreenInFrame<CViewIndBase>(*frame, templateId, *owner, screen);
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // The range typed and left as the teacher does.
    void chooseRange(CViewIndBase& view, int from, int to) {
        ASSERT_TRUE(PressButton(view, kRangeRadio));
        for (const auto& [id, number] : {std::pair{kFromEdit, from}, std::pair{kToEdit, to}}) {
            view.setItemText(id, QString::number(number));
            view.notifyCommand(id, platform::ui::EN_KILLFOCUS);
        }
        SettleEvents();
    }
    // The preview of the range opened, its pages built, and closed again; the cells of the first page it printed.
    std::vector<QString> previewAndClose(CViewIndBase& view) {
        if (!PressButton(view, kPreviewButton)) {
            ADD_FAILURE() << "no preview button";
            return {};
        }
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        if (!preview || !QTest::qWaitFor([&] { return preview->isVisible(); }, kWaitMs)) {
            ADD_FAILURE() << "no preview";
            return {};
        }
        for (const int timer : {12, 13, 14}) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(timer); }, kWaitMs)) << timer;
        }
        const reports::CReportBook* book = view.report() ? view.report()->book() : nullptr;
        std::vector<QString> first = book && !book->outputPages.empty() ? Cells(book->pageAt(book->outputPages.front()))
                                                                        : std::vector<QString>{};
        // Every page of the range built, the last pupil's last, as printing them builds them.
        if (book) {
            for (const int page : book->outputPages) {
                EXPECT_EQ(view.BuildReportPage(page), 0);
            }
        }
        preview->OnClose();
        SettleEvents();
        return first;
    }
    // The range written to a file as the teacher chooses it; the file's bytes.
    QByteArray writeRange(CViewIndBase& view, int button) {
        const QString file = out.filePath(u"range%1.%2"_qs.arg(++files).arg(button == kCsvButton ? u"csv" : u"xls"));
        prompts.answerFile(file);
        if (!PressButton(view, button)) {
            ADD_FAILURE() << "no button " << button;
            return {};
        }
        SettleEvents();
        QFile written(file);
        EXPECT_TRUE(written.open(QIODevice::ReadOnly)) << "nothing written";
        return written.readAll();
    }
    static const reports::CReportPage* shownPage(const CViewIndBase& view) {
        const reports::CReportBook* book = view.report() ? view.report()->book() : nullptr;
        return book ? book->pageAt(book->currentPage) : nullptr;
    }

    ScriptedPrompter prompts;
    QTemporaryDir printFolder;
    platform::print::PdfPrinterSystem printers{printFolder.path()};
    QTemporaryDir out;
    int files = 0;
    std::vector<int> pupilIds;
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<platform::ui::Dialog> owner;
    std::unique_ptr<platform::ui::Dialog> screen;
};

// ---- ミニ通知表: the first pupil's card printed after the term-end sentence editor was closed on another pupil.

struct MiniCase {
    const char* name;
    bool absentCountsAsZero;
    int material;  // 所見文２例, 所見文１例, レーダーチャート
    int marker;    // 学級平均, 期待得点, none
};

void PrintTo(const MiniCase& c, std::ostream* out) {
    *out << c.name;
}

class MiniCardAfterTheSentenceEditor : public ShownPupilAfterOutputTest,
                                       public testing::WithParamInterface<MiniCase> {};

TEST_P(MiniCardAfterTheSentenceEditor, PrintsTheFirstPupilsCardAsTheScreenShowedIt) {
    const MiniCase& c = GetParam();
    openClass(c.absentCountsAsZero);
    classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
    chooseEverySubject(classcontext::kMiniReportSelection);
    values.SetNumber(classcontext::kRowMiniReportMaterial, c.material);
    values.SetNumber(classcontext::kRowMiniReportMarker, c.marker);
    auto& view = dynamic_cast<IndRepMiniReport&>(open(minireport::kTemplate));
    ASSERT_EQ(view.shownNumber(), 1);
    const std::vector<QString> onScreen = Cells(shownPage(view));
    ASSERT_FALSE(onScreen.empty());

    ASSERT_TRUE(PressButton(view, kNextButton));
    ASSERT_EQ(view.shownNumber(), 2);
    {
        ScriptedDialogs dialogs;
        dialogs.answer(minireport::kSentenceEditor, platform::ui::IDCANCEL);
        ASSERT_TRUE(PressButton(view, minireport::kSentenceButton));
        EXPECT_EQ(dialogs.shown().size(), 1u);
    }
    chooseRange(view, 1, kLastOfRange);
    const std::vector<QString> printed = previewAndClose(view);
    EXPECT_TRUE(printed == onScreen) << Differences(onScreen, printed).toStdString();
    EXPECT_EQ(view.shownNumber(), 2);
}

const MiniCase kMiniCases[] = {
    {"UnitsWithClassAverageAbsentAsZero", true, 0, 0},
    {"UnitsWithExpectedScores", false, 0, 1},
    {"OneExampleWithoutMarkerAbsentAsZero", true, 1, 2},
    {"RadarAbsentAsZero", true, 2, 0},
};
INSTANTIATE_TEST_SUITE_P(Cards, MiniCardAfterTheSentenceEditor, testing::ValuesIn(kMiniCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- 指導要録: 再計算 and the level switch after a range was output regrade the shown pupil's sheet.

enum class Output { PreviewClosed, Workbook, Csv };
enum class Regrade { Recalculate, LevelSwitch };

struct GuideCase {
    const char* name;
    Output output;
    Regrade regrade;
};

void PrintTo(const GuideCase& c, std::ostream* out) {
    *out << c.name;
}

class GuideRecordAfterARangeOutput : public ShownPupilAfterOutputTest, public testing::WithParamInterface<GuideCase> {
protected:
    // The grade column of the sheet's subject rows, and the pupil's line.
    static constexpr int kGradeColumn = 8;
    static QStringList grades(const CGuideReport& view, const reports::CReportPage* page) {
        QStringList out;
        for (const auto& [code, row] : view.sheet()->viewpointRows()) {
            const reports::CReportCell* cell = page ? page->cellAt(kGradeColumn, row) : nullptr;
            out << u"%1:%2"_qs.arg(row).arg(cell && cell->used ? cell->text : QString());
        }
        return out;
    }
    static QString pupilLine(const reports::CReportPage* page) {
        const reports::CReportCell* cell = page ? page->cellAt(0, 1) : nullptr;
        return cell ? cell->text : QString();
    }
};

TEST_P(GuideRecordAfterARangeOutput, RegradesTheShownPupilsSheet) {
    const GuideCase& c = GetParam();
    openClass(false);
    chooseEverySubject(classcontext::kGuideRecordSelection);
    auto& view = dynamic_cast<CGuideReport&>(open(guiderecord::kTemplate));
    ASSERT_EQ(view.shownNumber(), 1);
    const QString line = pupilLine(shownPage(view));
    ASSERT_TRUE(line.contains(frame->ClassContext().roster().FindByAttendanceNo(1).name)) << line.toStdString();

    chooseRange(view, 1, kLastOfRange);
    switch (c.output) {
        case Output::PreviewClosed:
            previewAndClose(view);
            break;
        case Output::Workbook:
            writeRange(view, kWorkbookButton);
            break;
        case Output::Csv:
            writeRange(view, kCsvButton);
            break;
    }
    prompts.answerMessage(platform::ui::IDYES);
    if (c.regrade == Regrade::Recalculate) {
        // Minimums low enough that every pupil's grade rises.
        for (const auto& [id, value] : {std::pair{evalscreens::CEvlRangeDlgBase::kMinimum2Edit, u"1.1"_qs},
                                        std::pair{evalscreens::CEvlRangeDlgBase::kMinimum3Edit, u"1.2"_qs},
                                        std::pair{evalscreens::CEvlRangeDlgBase::kMinimum4Edit, u"1.3"_qs},
                                        std::pair{evalscreens::CEvlRangeDlgBase::kMinimum5Edit, u"1.4"_qs}}) {
            // The panel of three levels has the first two only.
            if (auto* edit = view.panel()->itemAs<QLineEdit>(id)) {
                edit->setText(value);
            }
        }
        QTest::mouseClick(view.panel()->itemAs<QAbstractButton>(evalscreens::CEvlRangeDlgBase::kRecalculateButton),
                          Qt::LeftButton);
    } else {
        const auto* three = view.itemAs<QAbstractButton>(guiderecord::kThreeLevelsRadio);
        ASSERT_NE(three, nullptr);
        ASSERT_TRUE(
            PressButton(view, three->isChecked() ? guiderecord::kFiveLevelsRadio : guiderecord::kThreeLevelsRadio));
    }
    ASSERT_EQ(prompts.messages().size(), 1u);
    SettleEvents();

    const reports::CReportBook* book = view.report()->book();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->currentPage, 0) << "the shown pupil's page on screen";
    EXPECT_EQ(pupilLine(shownPage(view)), line);
    // His own page (page 0), whichever page the report shows.
    const QStringList regraded = grades(view, book->pageAt(0));
    // The shown pupil drawn afresh on the thresholds and levels now in force.
    view.RefreshAfterTallyRange();
    const QStringList afresh = grades(view, shownPage(view));
    EXPECT_EQ(pupilLine(shownPage(view)), line);
    EXPECT_EQ(regraded, afresh);
}

const GuideCase kGuideCases[] = {
    {"RecalculateAfterThePreview", Output::PreviewClosed, Regrade::Recalculate},
    {"LevelSwitchAfterThePreview", Output::PreviewClosed, Regrade::LevelSwitch},
    {"RecalculateAfterTheWorkbook", Output::Workbook, Regrade::Recalculate},
    {"LevelSwitchAfterTheCsv", Output::Csv, Regrade::LevelSwitch},
};
INSTANTIATE_TEST_SUITE_P(Outputs, GuideRecordAfterARangeOutput, testing::ValuesIn(kGuideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Every per-pupil screen the program registers, every step it offers in place.

// Says yes to every question, cancels every modal dialog, and gives a new CSV file to every file question, so that a
// step is taken whatever it asks; what was asked is kept.
class YesToEverything : public platform::ui::Prompter {
public:
    explicit YesToEverything(QString folder) : m_folder(std::move(folder)) {
        platform::ui::Dialog::setModalRunner([this](platform::ui::Dialog& dialog) {
            dialogs.push_back(dialog.templateId());
            return platform::ui::IDCANCEL;
        });
    }
    ~YesToEverything() override { platform::ui::Dialog::setModalRunner({}); }
    int messageBox(const platform::ui::MessageBoxRequest& request) override {
        messages << request.text;
        return platform::ui::IDYES;
    }
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const platform::ui::FileRequest&) override {
        lastFile = m_folder + u"/asked%1.csv"_qs.arg(++m_files);
        return lastFile;
    }
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override { return std::nullopt; }

    QStringList messages;
    std::vector<int> dialogs;
    QString lastFile;

private:
    QString m_folder;
    int m_files = 0;
};

// The frame's own controls, which are the output and the pupil selector, not steps taken in place.
bool IsOutputOrSelector(int id) {
    return id == kPreviewButton || id == kWorkbookButton || id == kCsvButton || id == kShownPupilRadio ||
           id == kRangeRadio || id == kNextButton || id == kPrevButton;
}

// The screen's buttons, check boxes and radio buttons (its panels' too) that the teacher can click, by id.
std::vector<int> InPlaceSteps(const CViewIndBase& view) {
    std::vector<int> ids;
    for (const QAbstractButton* b : view.findChildren<QAbstractButton*>()) {
        bool numbered = false;
        const int id = b->property("controlId").toInt(&numbered);
        if (numbered && id > 0 && b->isVisibleTo(&view) && b->isEnabled() && !IsOutputOrSelector(id) &&
            std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

QAbstractButton* ButtonOf(const CViewIndBase& view, int id) {
    for (QAbstractButton* b : view.findChildren<QAbstractButton*>()) {
        if (b->property("controlId").toInt() == id && b->isVisibleTo(&view)) {
            return b;
        }
    }
    return nullptr;
}

// Takes the step and, where it is a choice, takes it back: a check box clicked twice, a radio button's group given
// back the choice it had.
void TakeStepAndBack(CViewIndBase& view, int id) {
    std::vector<int> chosenBefore;
    for (const QRadioButton* r : view.findChildren<QRadioButton*>()) {
        if (r->isChecked()) {
            chosenBefore.push_back(r->property("controlId").toInt());
        }
    }
    QAbstractButton* button = ButtonOf(view, id);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    SettleEvents();
    if (qobject_cast<QCheckBox*>(button)) {
        if (QAbstractButton* again = ButtonOf(view, id); again && again->isEnabled()) {
            QTest::mouseClick(again, Qt::LeftButton);
        }
    } else if (qobject_cast<QRadioButton*>(button)) {
        for (const int before : chosenBefore) {
            QAbstractButton* back = ButtonOf(view, before);
            if (back && back->isEnabled() && !back->isChecked()) {
                QTest::mouseClick(back, Qt::LeftButton);
            }
        }
    }
    SettleEvents();
}

TEST_F(ShownPupilAfterOutputTest, EveryPerPupilScreenStepsInPlaceOnTheShownPupilAfterARange) {
    openClass(true);
    for (int selection = 0; selection < classcontext::kSubjectSelectionArrays; ++selection) {
        chooseEverySubject(selection);
    }
    const std::vector<int> views = PerPupilScreenIds();
    YesToEverything answers(out.path());
    platform::ui::installPrompter(&answers);
    // The range written to CSV; the file's bytes.
    auto printRange = [&](CViewIndBase& view) {
        answers.lastFile.clear();
        EXPECT_TRUE(PressButton(view, kCsvButton));
        SettleEvents();
        QFile written(answers.lastFile);
        EXPECT_TRUE(written.open(QIODevice::ReadOnly)) << "nothing written";
        return written.readAll();
    };
    // The screen as the teacher has it before each step: opened on the first pupil (who loads first), moved on to
    // the second, the range of pupils 1 to 5 chosen.
    auto openOnTheSecondPupil = [&](int id) -> CViewIndBase* {
        screen.reset();
        SettleEvents();
        frame->ClassContext().screen().values.SetNumber(classcontext::kRowCurrentPupil, pupilIds.front());
        CViewIndBase& view = open(id);
        if (!PressButton(view, kNextButton) || view.shownNumber() != 2) {
            ADD_FAILURE() << "not on the second pupil";
            return nullptr;
        }
        chooseRange(view, 1, kLastOfRange);
        return &view;
    };
    int steps = 0;
    for (const int id : views) {
        SCOPED_TRACE(testing::Message() << "screen " << id);
        CViewIndBase* first = openOnTheSecondPupil(id);
        ASSERT_NE(first, nullptr);
        // Next and back, then each step of the screen.
        std::vector<int> ids = InPlaceSteps(*first);
        ids.insert(ids.begin(), kNextButton);
        std::cout << "[ in place ] screen " << id << ":";
        for (const int step : ids) {
            std::cout << " " << step;
        }
        std::cout << "\n";
        for (const int step : ids) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            ++steps;
            CViewIndBase* opened = openOnTheSecondPupil(id);
            ASSERT_NE(opened, nullptr);
            CViewIndBase& view = *opened;
            const int shown = view.shownNumber();
            // A range output whose last page is another pupil's, then the step.
            printRange(view);
            if (step == kNextButton) {
                ASSERT_TRUE(PressButton(view, kNextButton));
                ASSERT_TRUE(PressButton(view, kPrevButton));
            } else {
                TakeStepAndBack(view, step);
            }
            ASSERT_EQ(view.shownNumber(), shown);
            const reports::CReportBook* book = view.report() ? view.report()->book() : nullptr;
            ASSERT_NE(book, nullptr);
            EXPECT_EQ(book->currentPage, shown - 1) << "the shown pupil's page on screen";
            const std::vector<QString> onScreen = Cells(shownPage(view));
            const QByteArray printed = printRange(view);
            // The same, worked out afresh.
            view.RefreshAfterTallyRange();
            SettleEvents();
            const std::vector<QString> afresh = Cells(shownPage(view));
            EXPECT_TRUE(onScreen == afresh) << Differences(afresh, onScreen).toStdString();
            EXPECT_TRUE(printed == printRange(view)) << "the range printed after the step";
        }
    }
    screen.reset();
    SettleEvents();
    platform::ui::installPrompter(&prompts);
    std::cout << "[ in place ] " << views.size() << " screens, " << steps << " steps, questions answered "
              << answers.messages.size() << ", dialogs cancelled " << answers.dialogs.size() << "\n";
}

}  // namespace
}  // namespace tests

// The screens that show the moral sheets, on the program's frame: the per-pupil sheet printed through the print
// dialog (a sheet of paper per pupil, a job per copy), the class analysis's two pages, and the portfolio's sentence
// editor and materials list; a picture of each is kept.

#include "app/CMainFrame.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridMessages.h"
#include "moral/MoralAnalysis.h"
#include "moral/MoralSentenceRule.h"
#include "moral/MoralSharedState.h"
#include "moral/reports/CReportMoralPersonal.h"
#include "moral/reports/MoralMarkLegend.h"
#include "moral/screens/CEditMoralEval.h"
#include "moral/screens/CMoralReportClass.h"
#include "moral/screens/CMoralReportPersonal.h"
#include "moral/screens/CMoralReportPersonalPrintSetupDlg.h"
#include "moral/screens/CMoralTextBook.h"
#include "moral/screens/MoralLegendPaint.h"
#include "moral/screens/MoralPortfolio.h"
#include "moral/screens/MoralScreenIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SpinButton.h"
#include "reports/book/CReportBook.h"
#include "reports/engine/CExReport.h"
#include "tests/moral/screens/MoralScreenFrame.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

namespace moral::screens {
namespace {

// Opens one moral page for a test, with a printer that writes PDF files and with the prompts and
// dialogs answered from a script. An answer is queued before the press that brings its question or
// dialog up; TearDown fails the test when one was never used.
class MoralSheetScreens : public testing::Test {
protected:
    void open(int button) {
        m_class = std::make_unique<tests::MoralScreenFrame>(4, 0);
        ASSERT_TRUE(m_class->error().isEmpty()) << m_class->error().toStdString();
        m_screen = m_class->open(button);
        ASSERT_NE(m_screen, nullptr);
    }
    void TearDown() override {
        m_screen = nullptr;
        // The frame goes before the counts are taken, and before the printer and the two scripts
        // it works with, which as members outlive it.
        m_class.reset();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
        EXPECT_TRUE(m_dialogs.allAnswersUsed());
    }
    void press(platform::ui::Dialog& dialog, int id) const {
        ASSERT_TRUE(tests::PressButton(dialog, id)) << id;
        tests::SettleEvents();
    }

    tests::InstalledPdfPrinter m_printer;
    tests::ScriptedPrompter m_prompts;
    tests::ScriptedDialogs m_dialogs;
    std::unique_ptr<tests::MoralScreenFrame> m_class;
    platform::ui::Dialog* m_screen = nullptr;
};

TEST_F(MoralSheetScreens, EveryPupilsSheetIsPrintedOnItsOwnPaperOnceForEachCopy) {
    open(app::kMoralPersonalReport);
    auto* screen = dynamic_cast<CMoralReportPersonal*>(m_screen);
    ASSERT_NE(screen, nullptr);
    // The survey's banner stands beside 個人票 at the head of the sheet, as on paper.
    const reports::CReportPage* shownPage = screen->sheet()->book()->pageAt(0);
    ASSERT_NE(shownPage, nullptr);
    const reports::CReportCell* banner = shownPage->cellAt(1, 0);
    ASSERT_TRUE(banner && banner->object);
    // The picture's size is compared with that of the image file, so the sheet has to carry this
    // banner at its full pixel size.
    const QImage bannerFile(classdata::MoralImagePath(u"heartcheckTitle.jpg"_qs));
    ASSERT_FALSE(bannerFile.isNull());
    EXPECT_EQ(banner->object->picture.size(), bannerFile.size());
    tests::keepPicture(*screen, u"personal-sheet"_qs);
    // Noted before every pupil's sheet is printed, which must not leave the screen on the last
    // pupil printed.
    const int shown = screen->selector().currentPupilId();

    // Answers the printer dialog with the setup it was given and 2 copies; the print dialog must
    // take the 2 over when its printer button is pressed.
    m_printer.system.OnChoosePrinter([](const platform::print::PrinterSetup& setup, int) {
        return platform::print::PrinterChoice{setup, 2};
    });
    m_dialogs.answer(personalprint::kTemplate, [this](platform::ui::Dialog& d) {
        auto& dialog = dynamic_cast<CMoralReportPersonalPrintSetupDlg&>(d);
        tests::keepPicture(dialog, u"personal-print-setup"_qs);
        press(dialog, personalprint::kChosenPupils);
        // Clearing the selection by code is followed by the grid's message sent by hand, so that
        // the dialog hears of it. With no pupil left, printing must be off; choosing every pupil
        // afterwards brings it back for the print below.
        dialog.grid().ClearSelection();
        tests::SettleEvents();
        dialog.send(controls::WM_EXGRID_CELLDESELECTED);
        EXPECT_FALSE(dialog.item(personalprint::kPrint)->isEnabled()) << "no pupil chosen";
        press(dialog, personalprint::kEveryPupil);
        press(dialog, personalprint::kPrinterSetup);
        EXPECT_EQ(dialog.copies(), 2);
        press(dialog, personalprint::kPrint);
        EXPECT_EQ(dialog.chosenPupils().size(), 11u);
        return platform::ui::IDOK;
    });
    press(*screen, personal::kPrint);
    // 2 copies of 11 pupils make two files of 11 pages, not one file of 22.
    ASSERT_EQ(m_printer.system.jobFiles().size(), 2u) << "a job per copy";
    for (const QString& job : m_printer.system.jobFiles()) {
        EXPECT_EQ(tests::pdfPageCount(job), 11);
    }
    const QString text = tests::pdfText(m_printer.system.jobFiles().front());
    const auto& roster = m_class->frame().ClassContext().roster();
    // Number 11 is the last of the class; his family name, the part before the full-width space,
    // shows that the sheets ran to the end.
    EXPECT_TRUE(text.contains(roster.FindByAttendanceNo(11).name.section(u'　', 0, 0))) << text.toStdString();
    tests::keepOutput(m_printer.system.jobFiles().front(), u"moral-personal-sheets.pdf"_qs);
    EXPECT_EQ(screen->selector().currentPupilId(), shown) << "the sheet on screen is the pupil's again";
}

// A class file giving the last pupil's number also to another pupil, listed before him or after him: one
// transferred out is neither listed nor printed; one in the class too is listed on a row of his own, and choosing
// that row prints his sheet, not the other's.
TEST_F(MoralSheetScreens, PupilsSharingANumberAreListedAndPrintedEachAsHimself) {
    // The other pupil's state and his place in the roster are varied separately, since a plain
    // search by number would find whichever of the two comes first.
    struct Case {
        const char* label;
        bool otherTransferred;
        bool otherFirst;
    };
    const Case cases[] = {{"transferred first", true, true},
                          {"transferred after", true, false},
                          {"in the class, after", false, false},
                          {"in the class, first", false, true}};
    const QString otherName = u"共有　児童"_qs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_class = std::make_unique<tests::MoralScreenFrame>(4, 0);
        ASSERT_TRUE(m_class->error().isEmpty()) << m_class->error().toStdString();
        classcontext::CClassRoster& roster = m_class->frame().ClassContext().roster();
        std::vector<classcontext::_stPupilInfo> pupils(roster.AllPupils().begin(), roster.AllPupils().end());
        // A copy, as the roster is cleared below. The other pupil starts as his twin and differs
        // in pupilId, entry order, name and, by case, the transfer flag; the attendance number is
        // left the same. Adding 1000 sets the id and the order well apart from his.
        const classcontext::_stPupilInfo active = *roster.ActivePupils().back();
        classcontext::_stPupilInfo other = active;
        other.pupilId = active.pupilId + 1000;
        other.entryOrder = active.entryOrder + 1000;
        other.name = otherName;
        other.transferred = c.otherTransferred;
        pupils.insert(c.otherFirst ? pupils.begin() : pupils.end(), other);
        roster.Clear();
        for (const classcontext::_stPupilInfo& p : pupils) {
            roster.AddPupil(p);
        }
        m_screen = m_class->open(app::kMoralPersonalReport);
        auto* screen = dynamic_cast<CMoralReportPersonal*>(m_screen);
        ASSERT_NE(screen, nullptr);
        // The pupils the teacher can choose, each as the row lists him; the one a chosen row prints.
        std::vector<classcontext::_stPupilInfo> listed = {active};
        // The list has one entry when the twin is transferred and two when he is in the class.
        // With the every-pupil round first, that makes 2 print jobs for each of the former cases
        // and 3 for each of the latter.
        if (!c.otherTransferred) {
            listed.push_back(other);
        }
        const auto family = [](const QString& name) { return name.section(u'　', 0, 0); };

        for (const bool everyPupil : {true, false}) {
            for (const classcontext::_stPupilInfo& chosenPupil : everyPupil ? std::vector{active} : listed) {
                SCOPED_TRACE(everyPupil ? "every pupil" : "row chosen: " + chosenPupil.name.toStdString());
                // The printer outlives the four cases and gathers their jobs, so the count is
                // taken before each print and must grow by exactly one.
                const size_t jobs = m_printer.system.jobFiles().size();
                m_dialogs.answer(personalprint::kTemplate, [&](platform::ui::Dialog& d) {
                    auto& dialog = dynamic_cast<CMoralReportPersonalPrintSetupDlg&>(d);
                    controls::CExGrid& grid = dialog.grid();
                    QStringList namesOfTheNumber;
                    // The number is on two rows when both are in the class, so the row is picked
                    // by name among those carrying the number; -1 means the pupil is not listed.
                    int row = -1;
                    for (int r = 0; r < grid.GetRowCount(); ++r) {
                        if (grid.GetCellTextAt(0, r) == QString::number(active.attendanceNo)) {
                            const QString name = grid.GetCellTextAt(1, r).value_or(QString());
                            namesOfTheNumber << name;
                            if (name == chosenPupil.name) {
                                row = r;
                            }
                        }
                    }
                    QStringList expected;
                    for (const classcontext::_stPupilInfo& p : listed) {
                        expected << p.name;
                    }
                    // Sorted on both sides, as only who is listed matters here and not in which
                    // order; a pupil listed twice still makes the lists differ.
                    namesOfTheNumber.sort();
                    expected.sort();
                    EXPECT_EQ(namesOfTheNumber, expected) << "each pupil of the number listed once";
                    if (everyPupil) {
                        press(dialog, personalprint::kEveryPupil);
                    } else {
                        EXPECT_NE(row, -1) << "his row listed";
                        press(dialog, personalprint::kChosenPupils);
                        // Cleared first, so that this row alone is chosen; the message sent
                        // afterwards tells the dialog of a selection made by code.
                        grid.ClearSelection();
                        grid.SetCellSelection(u"名前"_qs, row, 1, true);
                        tests::SettleEvents();
                        dialog.send(controls::WM_EXGRID_CELLSELECTED);
                    }
                    press(dialog, personalprint::kPrint);
                    const std::vector<int>& chosen = dialog.chosenPupils();
                    for (const classcontext::_stPupilInfo& p : {active, other}) {
                        // Every pupil means all who are not transferred; a chosen row means that
                        // one id. The same rule is put to the printed text further down, so a
                        // right choice that prints the wrong pupil's sheet is caught too.
                        const bool printed = everyPupil ? !p.transferred : p.pupilId == chosenPupil.pupilId;
                        EXPECT_EQ(std::find(chosen.begin(), chosen.end(), p.pupilId) != chosen.end(), printed)
                            << p.name.toStdString();
                    }
                    return platform::ui::IDOK;
                });
                press(*screen, personal::kPrint);
                ASSERT_EQ(m_printer.system.jobFiles().size(), jobs + 1);
                const QString text = tests::pdfText(m_printer.system.jobFiles().back());
                for (const classcontext::_stPupilInfo& p : {active, other}) {
                    const bool printed = everyPupil ? !p.transferred : p.pupilId == chosenPupil.pupilId;
                    EXPECT_EQ(text.contains(family(p.name)), printed)
                        << p.name.toStdString() << ": " << text.toStdString();
                }
            }
        }
        m_screen = nullptr;
        m_class.reset();
    }
}

TEST_F(MoralSheetScreens, TheAnalysisOpensAgainOnThePageLeft) {
    open(app::kMoralClassReport);
    auto* screen = dynamic_cast<CMoralReportClass*>(m_screen);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shownPage(), kMoralGraphPage);
    tests::keepPicture(*screen, u"analysis-graph"_qs);
    press(*screen, analysis::kToggle);
    EXPECT_EQ(screen->shownPage(), kMoralListPage);
    tests::keepPicture(*screen, u"analysis-list"_qs);
    // The screen is asked whether it may close, as when the teacher leaves it, and by then its
    // page must be in the class's settings: as a number, and as the text "1", which is the list
    // page's value.
    EXPECT_EQ(screen->send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    classcontext::CClassContext& context = m_class->frame().ClassContext();
    EXPECT_EQ(context.screen().values.Number(classcontext::kRowMoralAnalysisPage), kMoralListPage)
        << "kept with the class's screen settings";
    EXPECT_EQ(context.ScreenSettingText(classcontext::kRowMoralAnalysisPage), u"1"_qs);

    m_dialogs.answer(analysisprint::kTemplate, [this](platform::ui::Dialog& dialog) {
        tests::keepPicture(dialog, u"analysis-print-setting"_qs);
        // The dialog comes up with the graph ticked and the list not: one press unticks the graph
        // and leaves nothing to print. The next two presses tick both pages, which gives the 2
        // pages of the single job.
        press(dialog, analysisprint::kGraph);
        EXPECT_FALSE(dialog.item(analysisprint::kPrint)->isEnabled()) << "neither page ticked";
        press(dialog, analysisprint::kGraph);
        press(dialog, analysisprint::kList);
        press(dialog, analysisprint::kPrint);
        return platform::ui::IDOK;
    });
    press(*screen, analysis::kPrint);
    ASSERT_EQ(m_printer.system.jobFiles().size(), 1u);
    EXPECT_EQ(tests::pdfPageCount(m_printer.system.jobFiles().front()), 2) << "both pages, graph first";
    EXPECT_EQ(screen->shownPage(), kMoralListPage);
}

// Under the list page's report the screen shows what the marks mean, in the words of the page's own legend; the
// graph page's taller report takes that place again.
TEST_F(MoralSheetScreens, TheListPageShowsTheMeaningsOfTheMarksUnderTheReport) {
    open(app::kMoralClassReport);
    auto* screen = dynamic_cast<CMoralReportClass*>(m_screen);
    ASSERT_NE(screen, nullptr);
    // Taken from the legend tables and not written out again here: the title and the ten meanings
    // make the 11 checked below.
    QStringList meanings{QString::fromUtf16(kLegendTitle)};
    for (const MarkMeaning& m : kUnderstandingLegend) {
        meanings << QString::fromUtf16(m.meaning);
    }
    for (const MarkMeaning& m : kActionLegend) {
        meanings << QString::fromUtf16(m.meaning);
    }
    ASSERT_EQ(meanings.size(), 11);
    const QRect place = kMarkLegendPlace;
    // The texts drawn inside the legend's place, and the picture of the screen.
    const auto look = [&](const QString& name, QStringList& inside) {
        tests::PaperTexts drawn;
        drawn.BeginScreen();
        const QImage shown = screen->grab().toImage();
        drawn.EndScreen();
        tests::keepPicture(*screen, name);
        for (const platform::paint::DrawnText& t : drawn.screenDrawn()) {
            // A text counts only when its whole ink lies inside the place; one that runs over the
            // edge is left out, and the list page's check then fails for it.
            if (place.contains(t.ink.center().toPoint()) && QRectF(place).contains(t.ink)) {
                inside << t.text;
            }
        }
        return shown;
    };

    press(*screen, analysis::kToggle);
    ASSERT_EQ(screen->shownPage(), kMoralListPage);
    QStringList onList;
    const QImage list = look(u"analysis-list-legend"_qs, onList);
    for (const QString& meaning : meanings) {
        EXPECT_TRUE(onList.contains(meaning)) << "not shown whole under the report: " << meaning.toStdString();
    }
    for (const MarkMeaning& m : kActionLegend) {
        EXPECT_TRUE(onList.contains(QString::fromUtf16(m.mark))) << QString::fromUtf16(m.mark).toStdString();
    }
    // The report itself ends above the place.
    EXPECT_LE(screen->report()->geometry().bottom(), place.top());

    press(*screen, analysis::kToggle);
    ASSERT_EQ(screen->shownPage(), kMoralGraphPage);
    QStringList onGraph;
    const QImage graph = look(u"analysis-graph-legend"_qs, onGraph);
    for (const QString& meaning : meanings) {
        EXPECT_FALSE(onGraph.contains(meaning)) << "left on the graph page: " << meaning.toStdString();
    }
    EXPECT_TRUE(screen->report()->geometry().contains(place.center())) << "the graph page's report covers the place";
    EXPECT_NE(list.copy(place), graph.copy(place));
}

// The workbook of each page holds one sheet named after the page, whatever the page shown before.
TEST_F(MoralSheetScreens, TheAnalysisWorkbookNamesItsSheetAfterThePage) {
    open(app::kMoralClassReport);
    auto* screen = dynamic_cast<CMoralReportClass*>(m_screen);
    ASSERT_NE(screen, nullptr);
    struct Case {
        int page;
        QString sheet;
        QString fileMark;
    };
    const Case cases[] = {
        {kMoralListPage, u"一覧表"_qs, u"(2-2)"_qs},
        {kMoralGraphPage, u"グラフ"_qs, u"(1-2)"_qs},
        {kMoralListPage, u"一覧表"_qs, u"(2-2)"_qs},
    };
    int written = 0;
    // Toggled only when needed: the rounds go list, graph, list, so a sheet name left over from
    // the page shown before would come out in the later ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet.toStdString());
        if (screen->shownPage() != c.page) {
            press(*screen, analysis::kToggle);
        }
        ASSERT_EQ(screen->shownPage(), c.page);
        const QString path = tests::testOutputFolder(u"moral_screens"_qs) + u"/analysis-%1.xls"_qs.arg(++written);
        // The counter gives each round a file of its own, and a file from an earlier run is
        // removed, so the one found afterwards was written by this press.
        QFile::remove(path);
        m_prompts.answerFile(path);
        press(*screen, analysis::kWorkbook);
        ASSERT_FALSE(m_prompts.fileQuestions().empty());
        EXPECT_TRUE(m_prompts.fileQuestions().back().fileName.contains(c.fileMark))
            << m_prompts.fileQuestions().back().fileName.toStdString();
        ASSERT_TRUE(QFile::exists(path)) << "no workbook written";
        // xlrd is a reader apart from the program, so the sheet's name is checked as other
        // software sees it.
        const QJsonArray sheets = tests::readWithXlrd(path).value(u"sheets"_qs).toArray();
        ASSERT_EQ(sheets.size(), 1);
        EXPECT_EQ(sheets.at(0).toObject().value(u"name"_qs).toString(), c.sheet);
    }
}

TEST_F(MoralSheetScreens, TheEditorSavesAPupilsSentenceAndTheListShowsTheMaterials) {
    open(app::kMoralPortfolio);
    auto* portfolio = dynamic_cast<MoralPortfolio*>(m_screen);
    ASSERT_NE(portfolio, nullptr);
    press(*portfolio, portfolio::kShowMaterials);
    ASSERT_NE(portfolio->materialsWindow(), nullptr);
    EXPECT_EQ(portfolio->materialsWindow()->grid().GetRowCount(), 35);
    tests::keepPicture(*portfolio->materialsWindow(), u"materials"_qs);

    // GetCell takes the column first: this is row 2, the third pupil. The editor has to open on
    // the current row's pupil, as the record at index 2 is read afterwards.
    portfolio->grid().SetCurrentCell(portfolio->grid().GetCell(1, 2), false);
    m_dialogs.answer(editor::kTemplate, [this](platform::ui::Dialog& dialog) {
        auto* edit = dialog.itemAs<QPlainTextEdit>(editor::kShortEdit);
        edit->setPlainText(u"一行目\n二行目"_qs);
        // A locked sentence is not to be made anew, so its regenerate button goes off while the
        // typed text stays.
        press(dialog, editor::kShortLock);
        EXPECT_FALSE(dialog.item(editor::kShortRegenerate)->isEnabled());
        tests::keepPicture(dialog, u"sentence-editor"_qs);
        press(dialog, editor::kSaveAndClose);
        return platform::ui::IDOK;
    });
    press(*portfolio, portfolio::kEditSentences);
    // Taken from the portfolio's own records once the editor has closed: the text, its line break
    // and the lock must all have come back.
    const MoralEvaluationRecord& third = portfolio->evaluations().terms.front()[2];
    EXPECT_EQ(third.sentence1, u"一行目\n二行目"_qs);
    EXPECT_TRUE(third.lock1);
}

TEST_F(MoralSheetScreens, TheEditorHoldsASentenceToWhatItsRowKeeps) {
    open(app::kMoralPortfolio);
    auto* portfolio = dynamic_cast<MoralPortfolio*>(m_screen);
    ASSERT_NE(portfolio, nullptr);
    // Both texts are over the 512 units a row keeps: one has 600, the other 300 + 1 + 300 = 601.
    // Cut at 512, the second keeps the 300 い, the break and 211 う.
    const QString pasted = QString(600, u'あ');
    const QString twoLines = QString(300, u'い') + u'\n' + QString(300, u'う');
    QString shown;
    m_dialogs.answer(editor::kTemplate, [&](platform::ui::Dialog& dialog) {
        auto* edit = dialog.itemAs<QPlainTextEdit>(editor::kShortEdit);
        edit->setFocus();
        edit->insertPlainText(pasted);
        EXPECT_EQ(edit->toPlainText(), pasted.left(kMoralSentenceLength)) << "the paste stops where the row does";
        edit->clear();
        edit->insertPlainText(twoLines);
        EXPECT_EQ(edit->toPlainText().size(), kMoralSentenceLength) << "a line break is one unit, as it is kept";
        // With the field full and the cursor at its end, one more key must leave no trace; x
        // occurs nowhere in the text, so it would show at once.
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, u"x"_qs);
        EXPECT_FALSE(edit->toPlainText().endsWith(u'x')) << "typing beyond it is refused";
        shown = edit->toPlainText();
        press(dialog, editor::kSaveAndClose);
        return platform::ui::IDOK;
    });
    press(*portfolio, portfolio::kEditSentences);
    EXPECT_EQ(portfolio->evaluations().terms.front()[0].sentence1, shown) << "saved as the teacher saw it";

    // A regenerated sentence longer than the row keeps is held too, and the teacher is told.
    MoralSentenceRule rule;
    // A template for every grade and for A, B and C all at 4, with a text of 512 + 40 = 552 units.
    // The record below gets the same three marks, so that this template fits it.
    MoralSentenceTemplate longTemplate;
    longTemplate.grades.fill(true);
    longTemplate.keyA = longTemplate.keyB = longTemplate.keyC = 4;
    longTemplate.shortSentence = QString(kMoralSentenceLength + 40, u'か');
    rule.SetMasters(4, {}, {longTemplate}, {}, 0);
    // A copy, so the marks and the opened lock below stay out of the portfolio's own records. The
    // lock has to be off, as a locked sentence cannot be regenerated.
    MoralEvaluationSet set = portfolio->evaluations();
    MoralEvaluationRecord& first = set.terms.front()[0];
    first.markA = first.markB = first.markC = 4;
    first.lock1 = false;
    CEditMoralEval editorDialog(0, 0, set, rule);
    ASSERT_TRUE(editorDialog.create());
    m_prompts.answerMessage();
    press(editorDialog, editor::kShortRegenerate);
    EXPECT_EQ(editorDialog.itemText(editor::kShortEdit), longTemplate.shortSentence.left(kMoralSentenceLength));
    // One message in the whole test: the cuts made while pasting and the save before it brought up
    // none.
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages().back().text,
              u"自動作成した所見文が512文字を超えたため，512文字までを入れました。"_qs);
}

// 出席番号 of the active pupils of the awkward class, in 得点入力順: the late joiner's comes last.
std::vector<int> AwkwardActiveNumbers() {
    // Entry numbers count from 1 while the vector counts from 0, so entry 4 is
    // attendanceNumbers[3]. Pupils whose entry is among the transferred are left out, and the rest
    // keep the order of entry.
    const tests::FullClassOptions awkward = tests::AwkwardClass(3, 3, false, false);
    std::vector<int> numbers;
    for (size_t i = 0; i < awkward.attendanceNumbers.size(); ++i) {
        const int entry = static_cast<int>(i) + 1;
        if (std::find(awkward.transferred.begin(), awkward.transferred.end(), entry) == awkward.transferred.end()) {
            numbers.push_back(awkward.attendanceNumbers[i]);
        }
    }
    return numbers;
}

std::vector<int> OneToHundred() {
    std::vector<int> numbers(100);
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

TEST_F(MoralSheetScreens, TheEditorsNumberFieldShowsThePupilsOwnNumberWhateverTheEntryOrder) {
    open(app::kMoralPortfolio);
    auto* portfolio = dynamic_cast<MoralPortfolio*>(m_screen);
    ASSERT_NE(portfolio, nullptr);
    // Pins the shape the test lives on: from the fourth pupil on, the number is no longer the
    // position (the fourth has number 5), and the seventh and last has number 4. With numbers
    // equal to positions, a mix-up of the two would pass.
    ASSERT_EQ(AwkwardActiveNumbers(), (std::vector<int>{1, 2, 3, 5, 6, 8, 4}));
    const struct {
        const char* shape;
        std::vector<int> numbers;  // 出席番号 in 得点入力順
    } rosters[] = {
        {"a late joiner entered last", AwkwardActiveNumbers()},
        {"falling then rising", {3, 1, 2}},
        {"a hundred pupils", OneToHundred()},
    };
    // Tried in this order on one editor, each way starting where the one before ended: > runs from
    // the first pupil to the last, < back, and the spin button does the same again.
    const struct {
        const char* way;
        int step;  // +1 on to the last pupil, -1 back to the first
        std::function<void(CEditMoralEval&)> move;
    } ways[] = {
        {">", +1, [this](CEditMoralEval& d) { press(d, editor::kNext); }},
        {"<", -1, [this](CEditMoralEval& d) { press(d, editor::kPrev); }},
        {"spin up", +1,
         [](CEditMoralEval& d) { dynamic_cast<platform::ui::SpinButton&>(*d.item(editor::kNumberSpin)).Step(1); }},
        {"spin down", -1,
         [](CEditMoralEval& d) { dynamic_cast<platform::ui::SpinButton&>(*d.item(editor::kNumberSpin)).Step(-1); }},
    };
    for (const auto& roster : rosters) {
        SCOPED_TRACE(roster.shape);
        MoralEvaluationSet set;
        // A set made by hand with one term, its code borrowed from the portfolio's. The sequence
        // is the position from 1, pupilId starts at 9000, and the name holds the attendance
        // number, so the combo's text tells which pupil is shown.
        set.termCodes = {portfolio->evaluations().termCodes.front()};
        set.terms.emplace_back();
        for (size_t i = 0; i < roster.numbers.size(); ++i) {
            MoralEvaluationRecord record;
            record.sequence = static_cast<int>(i) + 1;
            record.pupilId = 9000 + static_cast<int>(i);
            record.attendanceNo = roster.numbers[i];
            record.name = u"児童　%1番"_qs.arg(roster.numbers[i]);
            set.terms.front().push_back(record);
        }
        const int count = static_cast<int>(roster.numbers.size());
        CEditMoralEval editorDialog(0, 0, set, MoralSentenceRule{});
        ASSERT_TRUE(editorDialog.create());
        editorDialog.show();
        auto* number = editorDialog.itemAs<QLineEdit>(editor::kNumberEdit);
        auto* names = editorDialog.itemAs<QComboBox>(editor::kNameCombo);
        auto* sentence = editorDialog.itemAs<QPlainTextEdit>(editor::kShortEdit);
        ASSERT_TRUE(number && names && sentence);
        int row = 0;
        for (const auto& way : ways) {
            SCOPED_TRACE(way.way);
            // There are `count` rounds but one move fewer: with 3 pupils the rows are 0, 1, 2 and
            // the last round checks without moving. The next way then starts from row 2 and comes
            // down to 0.
            for (int moves = 0; moves < count; ++moves) {
                SCOPED_TRACE(row);
                const int shown = roster.numbers[static_cast<size_t>(row)];
                ASSERT_EQ(names->currentText(), u"児童　%1番"_qs.arg(shown));
                EXPECT_EQ(number->text(), QString::number(shown));
                // An edited sentence, then the number field left as it was: no move, and no save question.
                sentence->setPlainText(u"所見"_qs);
                // Noted before the focus leaves, as that may add no question; one more than this
                // is expected once the move has asked about the edit.
                const size_t asked = m_prompts.messages().size();
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(number, &out);
                tests::SettleEvents();
                EXPECT_EQ(names->currentText(), u"児童　%1番"_qs.arg(shown));
                EXPECT_EQ(number->text(), QString::number(shown));
                EXPECT_EQ(m_prompts.messages().size(), asked);
                if (moves + 1 == count) {
                    break;
                }
                // The move asks about the edited sentence; the teacher drops it.
                m_prompts.answerMessage(platform::ui::IDNO);
                way.move(editorDialog);
                ASSERT_EQ(m_prompts.messages().size(), asked + 1);
                row += way.step;
            }
        }
        EXPECT_EQ(row, 0);
    }
}

// The number field takes a number as the input method commits it, full-width or not: Enter or leaving the field
// moves the editor to that pupil; a text that names none brings the shown pupil's number back.
TEST_F(MoralSheetScreens, TheEditorsNumberFieldTakesANumberTypedInEitherWidth) {
    open(app::kMoralPortfolio);
    auto* portfolio = dynamic_cast<MoralPortfolio*>(m_screen);
    ASSERT_NE(portfolio, nullptr);
    MoralEvaluationSet set;
    set.termCodes = {portfolio->evaluations().termCodes.front()};
    set.terms.emplace_back();
    // Twelve pupils, numbered by position, so that two-digit numbers can be typed as well as
    // one-digit ones.
    for (int n = 1; n <= 12; ++n) {
        MoralEvaluationRecord record;
        record.sequence = n;
        record.pupilId = 9000 + n;
        record.attendanceNo = n;
        record.name = u"児童　%1番"_qs.arg(n);
        set.terms.front().push_back(record);
    }
    CEditMoralEval editorDialog(0, 0, set, MoralSentenceRule{});
    ASSERT_TRUE(editorDialog.create());
    editorDialog.show();
    // A widget gets the keyboard focus only in the active window, so the editor is made that
    // before setFocus below.
    QApplication::setActiveWindow(&editorDialog);
    auto* number = editorDialog.itemAs<QLineEdit>(editor::kNumberEdit);
    auto* names = editorDialog.itemAs<QComboBox>(editor::kNameCombo);
    ASSERT_TRUE(number && names);
    // The cases follow on from one another: あ names no pupil, and the 3 expected then is the pupil
    // left by the case before, where a full-width space ahead of the full-width ３ was passed over.
    const struct {
        QString typed;
        bool enter;  // else the field is left
        int shown;
    } cases[] = {
        {u"12"_qs, true, 12}, {u"５"_qs, true, 5},   {u"１２"_qs, true, 12},
        {u"７"_qs, false, 7}, {u"　３"_qs, true, 3}, {u"あ"_qs, true, 3},
    };
    for (const auto& c : cases) {
        number->setFocus();
        // Selected whole, so the committed text takes the old number's place; merely added, a 5
        // next to the 12 would read 125 or 512.
        number->selectAll();
        // The commit event brings the text as an input method does, without key presses, so
        // handling that watches keys alone would miss it.
        QInputMethodEvent committed;
        committed.setCommitString(c.typed);
        QApplication::sendEvent(number, &committed);
        if (c.enter) {
            QTest::keyClick(number, Qt::Key_Return);
        } else {
            // The event is sent straight to the field, which stands for leaving it without
            // depending on where the focus would go.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(number, &out);
        }
        tests::SettleEvents();
        EXPECT_EQ(names->currentText(), u"児童　%1番"_qs.arg(c.shown)) << c.typed.toStdString();
        EXPECT_EQ(number->text(), QString::number(c.shown)) << c.typed.toStdString();
    }
}

}  // namespace
}  // namespace moral::screens

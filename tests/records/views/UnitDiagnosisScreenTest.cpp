// The unit diagnosis screen on the program's frame, driven as the teacher drives it: the pupil selector, the print
// range and its pages, the sheet names, and the sheet of the shown pupil.
//
// 算数, unit K1 of term 1, 知識 out of 50: pupil 1 scored 40 (80 %), pupil 3 scored 25 (50 %); pupil 4 has
// transferred out; pupil 12 has a name of 28 characters.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CShellState.h"
#include "app/FrameResources.h"
#include "app/MainMenuIds.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "controls/CExComboBox.h"
#include "platform/paint/PaintContext.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/SpinButton.h"
#include "program/ProgramScreens.h"
#include "records/views/CViewINDUnitTBL.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "sentences/PupilSentenceStore.h"
#include "sentences/screens/UnitSentenceEditorIds.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"
#include "store/StoreState.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace tests {
namespace {

using namespace records::views;

constexpr int kMaths = 30;
const QString kSuite = u"records_views"_qs;
const QString K1 = u"K1"_qs;

FixtureClassOptions unitClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilScreenRoster();
    o.extraUnitRows = UnitRow(K1, kMaths, 11, 1, 4);
    o.extraCriteriaRows = CriteriaRow(K1, 302, 1, u"知識"_qs, kMaths, 50);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, kMaths);
    o.unitScoreRows = ScoreRow(0, K1, 302, 1, 40, kMaths) + ScoreRow(2, K1, 302, 1, 25, kMaths);
    // A class made by the program has the tables of the pupils' unit sentences, empty.
    o.extraTables = FixtureTable(store::classxml::kPupilUnitSentence1Table, {}) +
                    FixtureTable(store::classxml::kPupilUnitSentence2Table, {});
    return o;
}

class UnitDiagnosisScreenTest : public PupilScreenTest {
protected:
    void SetUp() override { SetUpScreen(unitClass(), classcontext::kUnitDiagnosisSelection, kMaths); }

    CViewINDUnitTBL& open() { return PupilScreenTest::open<CViewINDUnitTBL>(unitdiagnosis::kTemplate); }
    void typeAndEnter(CViewINDUnitTBL& view, const QString& text) {
        view.selector().numberEdit().setText(text);
        QTest::keyClick(&view.selector().numberEdit(), Qt::Key_Return);
    }
};

TEST_F(UnitDiagnosisScreenTest, PupilSelectorMovesTheShownPupil) {
    CViewINDUnitTBL& view = open();
    ASSERT_EQ(view.shownNumber(), 1);

    typeAndEnter(view, u"3"_qs);
    EXPECT_EQ(view.shownNumber(), 3);
    // No pupil has 9: the edit returns to the shown pupil.
    typeAndEnter(view, u"9"_qs);
    EXPECT_EQ(view.shownNumber(), 3);
    EXPECT_EQ(view.selector().numberEdit().text(), u"3"_qs);

    // The transferred pupil 4 is not among those to step through.
    ASSERT_TRUE(PressButton(view, records::views::kNextButton));
    EXPECT_EQ(view.shownNumber(), 5);
    ASSERT_TRUE(PressButton(view, records::views::kPrevButton));
    EXPECT_EQ(view.shownNumber(), 3);

    view.selector().spin().Step(1);
    SettleEvents();
    EXPECT_EQ(view.shownNumber(), 5);

    view.selector().nameCombo().setCurrentIndex(0);
    view.notifyCommand(records::views::kNameCombo, platform::ui::CBN_EX_SELCHANGE_DELAYED);
    EXPECT_EQ(view.shownNumber(), 1);
    // The choice is the class's current pupil for the other screens.
    EXPECT_EQ(frame->ClassContext().screen().values.Number(classcontext::kRowCurrentPupil), 0);
}

TEST_F(UnitDiagnosisScreenTest, RangeSkipsTransferredPupilsAndPagesAreNamedAfterThePupil) {
    CViewINDUnitTBL& view = open();
    ASSERT_TRUE(PressButton(view, records::views::kRangeRadio));
    typeAndLeave(records::views::kFromEdit, u"3"_qs);
    typeAndLeave(records::views::kToEdit, u"5"_qs);
    ASSERT_TRUE(view.CollectOutputPages());
    EXPECT_EQ(view.report()->book()->outputPages, (std::vector<int>{2, 4}));
    EXPECT_EQ(frame->ClassContext().screen().values.Number(classcontext::kRowIndividualPrintRange), 1);

    ASSERT_TRUE(PressButton(view, records::views::kShownPupilRadio));
    ASSERT_TRUE(view.CollectOutputPages());
    EXPECT_EQ(view.report()->book()->outputPages, (std::vector<int>{0}));

    // A range page is loaded for its own pupil and named after him; the shown page stays.
    ASSERT_EQ(view.BuildReportPage(2), 0);
    EXPECT_EQ(view.report()->book()->pageAt(2)->sheetName, u"上田(3番)"_qs);
    EXPECT_TRUE(texts(*view.report()->book()->pageAt(2)).contains(u"50"_qs));
    ASSERT_EQ(view.BuildReportPage(11), 0);
    const QString name = view.report()->book()->pageAt(11)->sheetName;
    EXPECT_EQ(name.size(), 31);
    EXPECT_EQ(name, kLongPupilName.left(26) + u"(12番)"_qs);
    EXPECT_EQ(view.report()->book()->currentPage, 0);
}

TEST_F(UnitDiagnosisScreenTest, SheetShowsTheShownPupilsUnits) {
    CViewINDUnitTBL& view = open();
    const reports::CReportPage* page = view.report()->book()->pageAt(0);
    ASSERT_NE(page, nullptr);
    const QStringList shown = texts(*page);
    EXPECT_TRUE(shown.contains(u"単元別個人診断表"_qs));
    EXPECT_TRUE(shown.contains(u"3年1組1番 青木"_qs)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(u"【算数】＜1学期＞"_qs)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(u"単元K1"_qs));
    EXPECT_TRUE(shown.contains(u"80"_qs));
    // One subject: its heading reads 単元名 and a term average row follows.
    EXPECT_TRUE(shown.contains(u"単元名"_qs));
    EXPECT_TRUE(shown.contains(u"学期平均"_qs));
    saveTestPicture(view.grab().toImage(), kSuite, u"unit-diagnosis-screen"_qs);

    // Without opinions the full marks and the score are shown.
    ASSERT_TRUE(PressButton(view, unitdiagnosis::kNoOpinionRadio));
    EXPECT_EQ(view.opinions(), records::UnitOpinions::None);
    const QStringList plain = texts(*view.report()->book()->pageAt(0));
    EXPECT_TRUE(plain.contains(u"配点"_qs));
    EXPECT_TRUE(plain.contains(u"40"_qs));
    EXPECT_EQ(frame->ClassContext().screen().values.Number(classcontext::kRowUnitDiagnosisOpinion), 2);
    saveTestPicture(view.grab().toImage(), kSuite, u"unit-diagnosis-without-opinions"_qs);
}

// The unit opinion editor opens over the screen on the shown pupil; the sentence it saved is on the sheet once it
// closes, the pupil's other figures kept.
TEST_F(UnitDiagnosisScreenTest, TheOpinionEditorsSentenceIsOnTheSheetWhenItCloses) {
    CViewINDUnitTBL& view = open();
    ASSERT_EQ(view.opinions(), records::UnitOpinions::TwoExamples);
    // 国語 beside 算数.
    ASSERT_TRUE(PressButton(view, kSubjectCheckIds[0]));
    ASSERT_TRUE(view.item(unitdiagnosis::kOpinionEditButton)->isEnabled());
    const QString sentence = u"音読を工夫しました"_qs;
    ASSERT_TRUE(texts(*view.report()->book()->pageAt(0)).contains(u"単元U10-1"_qs));
    ASSERT_FALSE(texts(*view.report()->book()->pageAt(0)).contains(sentence));

    const sentences::screens::UnitSentenceEditorIds& ids = sentences::screens::kUnitEditorIds;
    ScriptedDialogs dialogs;
    dialogs.answer(unitdiagnosis::kOpinionEditor, [&](platform::ui::Dialog& editor) {
        // 国語 chosen: its first unit.
        auto* subjects = editor.itemAs<QComboBox>(ids.subjectCombo);
        auto* edit = editor.itemAs<QPlainTextEdit>(ids.twoExamples.edit);
        EXPECT_TRUE(subjects && edit);
        if (!subjects || !edit) {
            return 0;
        }
        subjects->setCurrentIndex(subjects->findText(u"国語"_qs));
        editor.notifyCommand(ids.subjectCombo, platform::ui::CBN_SELCHANGE);
        edit->clear();
        edit->setFocus();
        // Kana and kanji arrive as the input method commits them: key events that carry the text.
        for (const QChar ch : sentence) {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        EXPECT_TRUE(PressButton(editor, ids.base.saveButton));
        return 1;
    });
    ASSERT_TRUE(PressButton(view, unitdiagnosis::kOpinionEditButton));
    EXPECT_EQ(dialogs.shown(), std::vector<int>{unitdiagnosis::kOpinionEditor});

    const QStringList shown = texts(*view.report()->book()->pageAt(0));
    EXPECT_TRUE(shown.contains(sentence)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(u"3年1組1番 青木"_qs));
    EXPECT_TRUE(shown.contains(u"80"_qs));
}

// Unlike the viewpoint diagnosis, the unit diagnosis reads the opinions again whenever its editor closes: a
// sentence stored meanwhile shows after the editor was closed unsaved as well as after a save.
TEST_F(UnitDiagnosisScreenTest, OpinionsAreReadAgainWheneverTheEditorCloses) {
    // 算数 back from the computer it was taken out to: its sentences can be saved here.
    for (classcontext::_stTakeOutState& state : frame->ClassContext().takeOutStates()) {
        state.outside = false;
    }
    CViewINDUnitTBL& view = open();
    ASSERT_EQ(view.opinions(), records::UnitOpinions::TwoExamples);
    const QString sentence = u"図を使って筋道を立てて考えました"_qs;
    ASSERT_FALSE(texts(*view.report()->book()->pageAt(0)).contains(sentence));
    sentences::SentenceSave stored;
    stored.twoExamples = sentences::UnitSentence{0, K1, kMaths, sentence, false};
    ASSERT_TRUE(sentences::SaveSentences(classArchive, stored));

    const sentences::screens::UnitSentenceEditorIds& ids = sentences::screens::kUnitEditorIds;
    const struct {
        const char* name;
        int button;
        bool shown;
    } cases[] = {
        {"closed unsaved", ids.base.closeButton, true},
        {"saved", ids.base.saveAndCloseButton, true},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.answer(unitdiagnosis::kOpinionEditor, [&](platform::ui::Dialog& editor) {
            EXPECT_TRUE(PressButton(editor, c.button)) << c.name;
            return editor.result();
        });
        ASSERT_TRUE(PressButton(view, unitdiagnosis::kOpinionEditButton)) << c.name;
        ASSERT_EQ(dialogs.shown(), std::vector<int>{unitdiagnosis::kOpinionEditor}) << c.name;
        EXPECT_EQ(texts(*view.report()->book()->pageAt(0)).contains(sentence), c.shown) << c.name;
    }
}

// A pupil of the range printed before keeps his scores, but not the opinions he had then: a sentence stored for
// him since, in the opinion editor that can move to any pupil, is on his page of the next output.
TEST_F(UnitDiagnosisScreenTest, ARangePrintedAgainShowsTheOpinionsStoredMeanwhile) {
    for (classcontext::_stTakeOutState& state : frame->ClassContext().takeOutStates()) {
        state.outside = false;
    }
    CViewINDUnitTBL& view = open();
    ASSERT_EQ(view.opinions(), records::UnitOpinions::TwoExamples);
    ASSERT_TRUE(PressButton(view, records::views::kRangeRadio));
    typeAndLeave(records::views::kFromEdit, u"1"_qs);
    typeAndLeave(records::views::kToEdit, u"3"_qs);
    const QString csv = testOutputFolder(kSuite) + u"/unit-diagnosis-opinions.csv"_qs;
    const auto exported = [&] {
        QFile::remove(csv);
        prompts.answerFile(csv);
        EXPECT_TRUE(PressButton(view, records::views::kCsvButton));
        QStringList cells;
        for (const QStringList& row : readWithPythonCsv(csv)) {
            cells += row;
        }
        return cells;
    };
    const QString sentence = u"図をかいて考えることができました"_qs;
    ASSERT_FALSE(exported().contains(sentence));

    // 上田 (3)'s sentence, stored while the editor was open over 青木.
    const sentences::screens::UnitSentenceEditorIds& ids = sentences::screens::kUnitEditorIds;
    ScriptedDialogs dialogs;
    dialogs.answer(unitdiagnosis::kOpinionEditor, [&](platform::ui::Dialog& editor) {
        sentences::SentenceSave stored;
        stored.twoExamples = sentences::UnitSentence{2, K1, kMaths, sentence, false};
        EXPECT_TRUE(sentences::SaveSentences(classArchive, stored));
        EXPECT_TRUE(PressButton(editor, ids.base.closeButton));
        return editor.result();
    });
    ASSERT_TRUE(PressButton(view, unitdiagnosis::kOpinionEditButton));
    ASSERT_EQ(dialogs.shown(), std::vector<int>{unitdiagnosis::kOpinionEditor});

    const QStringList cells = exported();
    const qsizetype ueda = cells.indexOf(u"3年1組3番 上田"_qs);
    ASSERT_GE(ueda, 0);
    EXPECT_TRUE(cells.mid(ueda).contains(sentence)) << cells.join(u'|').toStdString();
    EXPECT_FALSE(cells.mid(0, ueda).contains(sentence)) << "on another pupil's page";
}

TEST_F(UnitDiagnosisScreenTest, RangeOutputsHoldAPagePerPupil) {
    CViewINDUnitTBL& view = open();
    ASSERT_TRUE(PressButton(view, records::views::kRangeRadio));
    typeAndLeave(records::views::kFromEdit, u"1"_qs);
    typeAndLeave(records::views::kToEdit, u"5"_qs);
    const QString stem = u"単元別個人診断表(3年1組・1学期)"_qs;

    const QString csv = testOutputFolder(kSuite) + u"/unit-diagnosis.csv"_qs;
    QFile::remove(csv);
    prompts.answerFile(csv);
    ASSERT_TRUE(PressButton(view, records::views::kCsvButton));
    ASSERT_EQ(prompts.fileQuestions().size(), 1u);
    EXPECT_EQ(prompts.fileQuestions().back().fileName, stem + u".csv"_qs);
    QStringList cells;
    for (const QStringList& row : readWithPythonCsv(csv)) {
        cells += row;
    }
    for (const QString& heading :
         {u"3年1組1番 青木"_qs, u"3年1組2番 伊藤"_qs, u"3年1組3番 上田"_qs, u"3年1組5番 大野"_qs}) {
        EXPECT_TRUE(cells.contains(heading)) << heading.toStdString();
    }
    EXPECT_FALSE(cells.contains(u"3年1組4番 江藤"_qs)) << "transferred out";
    // The range left the shown pupil's page on screen.
    EXPECT_EQ(view.report()->book()->currentPage, 0);

    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    const QString workbook = testOutputFolder(kSuite) + u"/unit-diagnosis.xls"_qs;
    QFile::remove(workbook);
    prompts.answerFile(workbook);
    ASSERT_TRUE(PressButton(view, records::views::kWorkbookButton));
    SettleEvents();
    ASSERT_EQ(prompts.fileQuestions().size(), 2u);
    EXPECT_EQ(prompts.fileQuestions().back().fileName, stem + u".xls"_qs);
    QTemporaryDir out;
    const QStringList sheets = convertWithOffice(workbook, kCsvPerSheetFilter, out.path());
    ASSERT_EQ(sheets.size(), 4);
    // Each sheet holds its own pupil's page: 上田's rate is 50.
    bool found = false;
    for (const QString& sheet : sheets) {
        QStringList cells;
        for (const QStringList& row : readWithPythonCsv(sheet)) {
            cells += row;
        }
        if (cells.contains(u"3年1組3番 上田"_qs)) {
            found = true;
            EXPECT_TRUE(cells.contains(u"50"_qs)) << cells.join(u'|').toStdString();
            EXPECT_FALSE(cells.contains(u"80"_qs)) << "青木's rate";
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(UnitDiagnosisScreenTest, ThePreviewPrintsAPagePerPupilOfTheRange) {
    CViewINDUnitTBL& view = open();
    ASSERT_TRUE(PressButton(view, records::views::kRangeRadio));
    typeAndLeave(records::views::kFromEdit, u"2"_qs);
    typeAndLeave(records::views::kToEdit, u"3"_qs);
    ASSERT_TRUE(PressButton(view, records::views::kPreviewButton));
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
    for (int id : {12, 13, 14}) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(id); }, 5000)) << "timer " << id;
    }
    // The preview opens on the range's first pupil, not on the shown one.
    ASSERT_NE(preview->report(), nullptr);
    EXPECT_EQ(preview->report()->currentPage(), 1);
    // The screen stands in the main view itself here, not on its page: out of the preview's picture.
    view.hide();
    saveTestPicture(frame->grab().toImage(), kSuite, u"unit-diagnosis-preview"_qs);
    preview->OnPrint();
    preview->OnClose();
    SettleEvents();
    ASSERT_EQ(printers.jobFiles().size(), 1u);
    const QString pdf = testOutputFolder(kSuite) + u"/unit-diagnosis.pdf"_qs;
    QFile::remove(pdf);
    QFile::copy(printers.jobFiles().back(), pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"3年1組2番 伊藤"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"3年1組3番 上田"_qs));
    EXPECT_FALSE(text.contains(u"青木"_qs)) << "the shown pupil is not in the range";
    // Closed, the screen shows its pupil again.
    EXPECT_EQ(view.report()->book()->currentPage, 0);
}

// The pupils whose headings a printed text holds, by their numbers.
std::set<int> PupilNumbersIn(const QString& text) {
    static const QRegularExpression heading(u"3年1組(\\d+)番"_qs);
    std::set<int> numbers;
    for (auto match = heading.globalMatch(Squeezed(text)); match.hasNext();) {
        numbers.insert(match.next().captured(1).toInt());
    }
    return numbers;
}

// The texts of the sheet the preview shows, as its report control draws them.
QStringList ShownSheetTexts(reports::CPrintPreviewDlg& preview) {
    reports::CExReport& report = *preview.report();
    const QSize shown = report.size();
    // Large enough that no cell of the sheet falls outside the window.
    report.resize(4000, 6000);
    PaperTexts paper;
    QPicture picture;
    QPainter painter(&picture);
    platform::paint::PaintContext pc(painter);
    paper.BeginScreen();
    report.DrawSheet(pc, reports::kDrawScreen);
    QStringList texts = paper.EndScreen();
    report.resize(shown);
    return texts;
}

// A unit diagnosis opens in the preview fitted to the paper's width: a sheet per pupil. At 等倍(100%) a pupil takes two
// sheets, and what 印刷 prints follows the range as it stands then: every pupil of 全て, the sheet on show of
// 現在のページ.
TEST_F(UnitDiagnosisScreenTest, ThePrintedRangeFollowsTheZoom) {
    // The pupils of 1-12 still in the class (4 has transferred out).
    const std::set<int> inRange = {1, 2, 3, 5, 12};
    const int pupils = static_cast<int>(inRange.size());
    struct Case {
        const char* name;
        int radio;
        int shownBefore;  // the sheet on show at the width fit, 1-based
    };
    const Case cases[] = {{"全て", reports::preview::kRangeAllRadio, 1},
                          {"現在のページ", reports::preview::kRangeCurrentRadio, 3}};
    CViewINDUnitTBL& view = open();
    ASSERT_TRUE(PressButton(view, records::views::kRangeRadio));
    typeAndLeave(records::views::kFromEdit, u"1"_qs);
    typeAndLeave(records::views::kToEdit, u"12"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PressButton(view, records::views::kPreviewButton));
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
        const auto settle = [&] {
            for (int id : {12, 13, 14}) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(id); }, 5000)) << "timer " << id;
            }
        };
        settle();
        ASSERT_EQ(preview->itemText(reports::preview::kSheetCountLabel), QString::number(pupils));
        preview->itemAs<QLineEdit>(reports::preview::kSheetEdit)->setText(QString::number(c.shownBefore));
        settle();
        ASSERT_TRUE(PressButton(*preview, c.radio));

        auto* printMode = preview->itemAs<controls::CExComboBox>(reports::preview::kPrintModeCombo);
        printMode->SetCurSel(reports::preview::kActualSize);
        preview->notifyCommand(reports::preview::kPrintModeCombo, platform::ui::CBN_EX_SELCHANGE);
        settle();
        ASSERT_EQ(preview->printZoom(), 100);
        // Two sheets a pupil now; the sheet on show is the first of the pupil shown before.
        ASSERT_EQ(preview->itemText(reports::preview::kSheetCountLabel), QString::number(2 * pupils));
        ASSERT_TRUE(preview->itemAs<QAbstractButton>(c.radio)->isChecked());
        const QStringList shown = ShownSheetTexts(*preview);

        PaperTexts paper;
        preview->OnPrint();
        preview->OnClose();
        SettleEvents();
        ASSERT_FALSE(printers.jobFiles().empty());
        const QString pdf = testOutputFolder(kSuite) + u"/unit-diagnosis-at-100-"_qs +
                            (c.radio == reports::preview::kRangeAllRadio ? u"all"_qs : u"current"_qs) + u".pdf"_qs;
        QFile::remove(pdf);
        QFile::copy(printers.jobFiles().back(), pdf);
        const QString text = pdfText(pdf);
        if (c.radio == reports::preview::kRangeAllRadio) {
            EXPECT_EQ(pdfPageCount(pdf), 2 * pupils);
            EXPECT_EQ(PupilNumbersIn(text), inRange) << text.toStdString();
        } else {
            // 上田, the third pupil, was on show: his first sheet prints, as the preview shows it.
            EXPECT_EQ(pdfPageCount(pdf), 1);
            EXPECT_EQ(PupilNumbersIn(text), std::set<int>{3}) << text.toStdString();
            ASSERT_EQ(paper.sheets().size(), 1u);
            QStringList printed;
            for (const platform::paint::DrawnText& drawn : paper.sheets().front().texts) {
                printed << drawn.text;
            }
            EXPECT_EQ(MissingTexts(shown, printed.join(u'\n')), QStringList{});
            EXPECT_EQ(MissingTexts(printed, shown.join(u'\n')), QStringList{});
        }
    }
}

TEST_F(UnitDiagnosisScreenTest, AnUnreadableClassLogsOutOnce) {
    SetupMenuAfterLogin(*frame);
    SettleEvents();
    QFile archive(classArchive);
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archive.write("not an archive");
    archive.close();
    store::resetStoreState();
    subjectdata::ClearUnitDataCaches();
    frame->ShellState().mainMenu()->SetRememberedSubScreen(classcontext::MainMenuPage::PersonReport,
                                                           unitdiagnosis::kCommand);
    // The screen's message, then the logout's own: it cannot write the class's state either.
    prompts.answerMessage().answerMessage();
    ASSERT_TRUE(PressButton(*frame->ShellState().mainMenu(), app::kPersonReportButton));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->IsClassOpen(); }, 5000));
    SettleEvents();
    EXPECT_EQ(prompts.messageTexts().count(QString::fromUtf16(store::kDatabaseOpenFailedLogoutMessage)), 1)
        << prompts.messageTexts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace tests

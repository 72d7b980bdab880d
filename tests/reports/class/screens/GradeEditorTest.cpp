// The per-term grade editor: marks of each term and of the year, and the grade each of them gets.

#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "controls/CExComboBox.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "program/ProgramScreens.h"
#include "reports/class/screens/CClsRepScoreEvlSet.h"
#include "reports/class/screens/GradeEditorIds.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StoreState.h"
#include "tests/app/menu/GridDriving.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {

namespace {

using namespace reports::classscreens;
using namespace reports::classscreens::gradeedit;
using classdata::TermViewpointRecord;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDYES;

constexpr int kGradeEditorOwnerTemplate = 9903;
const QString kGradeTable = u"指導要録評定"_qs;

// Pupil 0 has marks of 国語 in every term and the year and of 算数 (out for external work) in term 1 and the
// year; pupil 2 has none. Three levels (A 3, B 2, C 1 points) on a three-level grade scale: 2 from 1.5 on, 3 from
// 2.5 on.
std::vector<TermViewpointRecord> results() {
    const auto mark = [](int pupil, int viewpoint, int term, int subject, const char16_t* text) {
        return TermViewpointRecord{pupil, viewpoint, term, subject, 0, 0, 0, 0, QString::fromUtf16(text)};
    };
    return {mark(0, 101, 1, 10, u"A"), mark(0, 101, 2, 10, u"B"), mark(0, 101, 3, 10, u"C"),
            mark(0, 101, 0, 10, u"A"), mark(0, 102, 1, 10, u"A"), mark(0, 102, 3, 10, u"C"),
            mark(0, 102, 0, 10, u"B"), mark(0, 301, 1, 30, u"A"), mark(0, 301, 0, 30, u"A")};
}

class GradeEditorTest : public ClassFixtureTest {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        FixtureClassOptions& o = options;
        // The term-1 grade of 国語 is stored by hand.
        o.extraTables = FixtureTable(u"指導要録評価段階"_qs,
                                     GuideLevelRow(3, {u"1.5"_qs, u"2.5"_qs, {}, {}}, true) +
                                         GuideLevelRow(5, {u"1.5"_qs, u"2.5"_qs, u"3.5"_qs, u"4.5"_qs}, false)) +
                        FixtureTable(kGradeTable, GuideGradeRow(10, 0, 1, 1));
        classArchive = writeFixtureClass(o);
        marks = results();
        classdata::InstallTermViewpointComputation(
            [this](const classcontext::CClassContext&, store::XmlTableCursor&) { return marks; });
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        ASSERT_TRUE(frame->ClassContext().SelectSubject(10));
        program::RegisterClassReportDialogs();
        owner = std::make_unique<platform::ui::Dialog>(kGradeEditorOwnerTemplate, platform::ui::WindowKind::Screen);
    }
    void TearDown() override {
        editor.reset();
        owner.reset();
        frame.reset();
        ForgetProgramFrameServices();
        classdata::InstallTermViewpointComputation({});
        ClassFixtureTest::TearDown();
    }

    // The editor as the class score list opens it, by its dialog id, shown as a window of its own so that the
    // test can look at it while it is open.
    CClsRepScoreEvlSet& open() {
        std::unique_ptr<platform::ui::Dialog> made =
            app::MakeScreen(reports::classscreens::gradeedit::kTemplate, *owner);
        editor.reset(dynamic_cast<CClsRepScoreEvlSet*>(made.release()));
        EXPECT_NE(editor, nullptr);
        EXPECT_TRUE(editor->create());
        editor->show();
        return *editor;
    }
    // Year, term 1, term 2, term 3 as the grade cells show them.
    QStringList grades() const {
        QStringList out{editor->yearGradeGrid().GetCellTextAt(0, 0).value_or(u"<none>"_qs)};
        for (int term = 0; term < 3; ++term) {
            out << editor->termGradeGrid().GetCellTextAt(term, 0).value_or(u"<none>"_qs);
        }
        return out;
    }
    // A click in the middle of a grade cell (period 0 the year, 1 to 3 a term), as the user makes it.
    void clickGrade(int period) const {
        controls::CExGrid& grid = period == 0 ? editor->yearGradeGrid() : editor->termGradeGrid();
        controls::GridCell* cell = grid.GetCell(period == 0 ? 0 : period - 1, 0);
        ASSERT_NE(cell, nullptr);
        const QRect area = grid.cellRect(cell);
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier,
                          grid.GetCellOrigin(cell) + QPoint(area.width() / 2, area.height() / 2));
    }
    void press(int id) const {
        auto* button = editor->itemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The next pupil by the ">" button, and back.
    void nextPupilAndBack() const {
        press(kNextButton);
        press(kPrevButton);
    }
    // The rows of 指導要録評定 as the archive holds them: their field texts.
    QStringList storedGrades() {
        static const QRegularExpression rowPattern(u"<R_指導要録評定[^>]*>(.*?)</R_指導要録評定>"_qs);
        static const QRegularExpression fieldPattern(u"<([^/>]+)>([^<]*)</\\1>"_qs);
        QStringList rows;
        const QString xml = readEntry(classArchive, u"class.xml"_qs);
        for (const QRegularExpressionMatch& row : rowPattern.globalMatch(xml)) {
            QStringList fields;
            for (const QRegularExpressionMatch& field : fieldPattern.globalMatch(row.captured(1))) {
                fields << field.captured(2);
            }
            rows << fields.join(u',');
        }
        return rows;
    }
    evaluation::CGuideRepEvaluationMgr& manager() const { return frame->GuideRepEvaluationMgr(); }

    // The class divided into 前期 and 後期 (期コード 4 and 5) in place of three terms.
    void reopenWithTwoTerms() {
        QString xml = FixtureClassXml(options);
        xml.replace(u"<期区分>3</期区分>"_qs, u"<期区分>2</期区分>"_qs);
        // A grade of the first of three terms has no place in this class.
        xml.remove(GuideGradeRow(10, 0, 1, 1));
        store::resetStoreState();
        writeArchive(classArchive, {{u"class.xml"_qs, xml},
                                    {u"mini_class.xml"_qs, FixtureMiniClassXml()},
                                    {u"CommonXML.xml"_qs,
                                     u"<共通><T_DBコード><R_DBコード><コード>11</コード></R_DBコード>"
                                     u"</T_DBコード></共通>"_qs}});
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        ASSERT_TRUE(frame->ClassContext().SelectSubject(10));
    }

    FixtureClassOptions options;
    std::vector<TermViewpointRecord> marks;
    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<platform::ui::Dialog> owner;
    std::unique_ptr<CClsRepScoreEvlSet> editor;
};

}  // namespace

TEST_F(GradeEditorTest, ShowsTheMarksAndTheStoredOrDerivedGradeOfEachPeriod) {
    open();
    EXPECT_EQ(editor->windowTitle(), u"期ごとの評定編集"_qs);
    EXPECT_EQ(editor->currentPupilId(), 0) << "the first pupil";
    EXPECT_EQ(editor->subjectCode(), 10);
    EXPECT_EQ(GridRows(editor->viewpointGrid()), (QStringList{u"関意態|A|B|C"_qs, u"話・聞|A|-|C"_qs}));
    EXPECT_EQ(GridRows(editor->yearViewpointGrid()), (QStringList{u"A"_qs, u"B"_qs}));
    EXPECT_EQ(editor->viewpointGrid().GetCell(1, 0)->textColor, platform::paint::rgb(255, 0, 0)) << "A in red";
    EXPECT_EQ(editor->viewpointGrid().GetCell(2, 0)->textColor, platform::paint::rgb(0, 128, 0)) << "B in green";
    // Year: (3 + 2) / 2 = 2.5 gives 3; term 1 is stored; term 2: 2.0 gives 2; term 3: 1.0 gives 1.
    EXPECT_EQ(grades(), (QStringList{u"3"_qs, u"1"_qs, u"2"_qs, u"1"_qs}));
    for (const auto& [id, text] :
         {std::pair{8656, u"1学期"_qs}, std::pair{8657, u"2学期"_qs}, std::pair{8658, u"3学期"_qs}}) {
        EXPECT_EQ(editor->itemText(id), text) << id;
    }
    EXPECT_TRUE(editor->item(kExternalWorkLabel)->isHidden());
    saveTestPicture(editor->grab().toImage(), u"class_reports"_qs, u"grade_editor"_qs);

    press(kNextButton);
    EXPECT_EQ(editor->currentPupilId(), 2);
    EXPECT_EQ(GridRows(editor->yearViewpointGrid()), (QStringList{u"-"_qs, u"-"_qs}));
    EXPECT_EQ(grades(), (QStringList{{}, {}, {}, {}})) << "no marks, no grades";
    EXPECT_EQ(editor->yearGradeGrid().GetCell(0, 0)->backColor, kGreyBack);
    clickGrade(0);
    clickGrade(1);
    EXPECT_EQ(grades(), (QStringList{{}, {}, {}, {}})) << "nothing to click";
    EXPECT_TRUE(prompts.messages().empty());
}

// A term's grade comes of that term's own marks, whether the year has marks or not; the year's marks only decide
// whether a grade takes a click. Pupil 2, 国語 (関意態 101, 話・聞 102), no grade stored; 3 from a mean of 2.5.
TEST_F(GradeEditorTest, ATermsGradeComesOfItsOwnMarksAndTakesAClickOnlyWithYearMarks) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char16_t*>> term1;  // viewpoint, mark
        std::vector<std::pair<int, const char16_t*>> year;
        QStringList shown;  // year, term 1, term 2, term 3
        bool yearWhite;     // the year's cell black on white, taking clicks
        bool term1White;    // likewise the first term's
    };
    const Case cases[] = {
        {"term marks, no year mark", {{101, u"A"}, {102, u"B"}}, {}, {{}, u"3"_qs, {}, {}}, false, false},
        {"term and year marks",
         {{101, u"A"}, {102, u"B"}},
         {{101, u"A"}, {102, u"B"}},
         {u"3"_qs, u"3"_qs, {}, {}},
         true,
         true},
        {"a year mark only", {}, {{101, u"A"}}, {u"3"_qs, {}, {}, {}}, true, false},
        {"term C and B, no year mark", {{101, u"C"}, {102, u"B"}}, {}, {{}, u"2"_qs, {}, {}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marks = results();
        for (const auto& [viewpoint, mark] : c.term1) {
            marks.push_back({2, viewpoint, 1, 10, 0, 0, 0, 0, QString::fromUtf16(mark)});
        }
        for (const auto& [viewpoint, mark] : c.year) {
            marks.push_back({2, viewpoint, 0, 10, 0, 0, 0, 0, QString::fromUtf16(mark)});
        }
        open();
        press(kNextButton);
        ASSERT_EQ(editor->currentPupilId(), 2);
        EXPECT_EQ(grades(), c.shown);
        for (const auto& [period, white] : {std::pair{0, c.yearWhite}, std::pair{1, c.term1White}}) {
            controls::CExGrid& grid = period == 0 ? editor->yearGradeGrid() : editor->termGradeGrid();
            const controls::GridCell* cell = grid.GetCell(0, 0);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->backColor, white ? kWhite : kGreyBack) << "period " << period;
            EXPECT_EQ((cell->flags & controls::kCellSelectable) != 0, white) << "period " << period;
        }
        // A click changes a grade only where the pupil has a year mark.
        clickGrade(0);
        clickGrade(1);
        const bool yearMarks = !c.year.empty();
        EXPECT_EQ(editor->changedFlags(),
                  (std::array<bool, 4>{yearMarks, yearMarks && !c.term1.empty(), false, false}));
        if (!yearMarks) {
            EXPECT_EQ(grades(), c.shown) << "nothing takes a click";
        }
        saveTestPicture(editor->grab().toImage(), u"class_reports"_qs,
                        u"grade_editor_"_qs + QString::number(&c - cases));
        editor.reset();
    }
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(GradeEditorTest, ClicksCycleThroughTheLevelsAndRecalculateAndTheSaveStoresThem) {
    open();
    const QString recalculate = u"再計算"_qs;
    // Term 1 (stored 1): 2, 3, 再計算, and the year (derived 3): 再計算, 1.
    for (const auto& [period, expected] : {std::pair{1, u"2"_qs}, std::pair{1, u"3"_qs}, std::pair{1, recalculate},
                                           std::pair{0, recalculate}, std::pair{0, u"1"_qs}}) {
        clickGrade(period);
        EXPECT_EQ(grades().at(period), expected) << period;
    }
    EXPECT_EQ(editor->changedFlags(), (std::array<bool, 4>{true, true, false, false}));
    clickGrade(1);
    EXPECT_EQ(grades().at(1), u"1"_qs) << "after 再計算 the cycle starts again";
    clickGrade(1);
    clickGrade(1);
    clickGrade(1);
    ASSERT_EQ(grades().at(1), recalculate);

    press(kApplyButton);
    EXPECT_EQ(editor->changedFlags(), (std::array<bool, 4>{}));
    EXPECT_EQ(manager().GetYearGrade(0, 10), 1);
    EXPECT_EQ(manager().GetGrade(0, 10, 1), evaluation::kNoGrade) << "再計算 removed the stored grade";
    EXPECT_EQ(storedGrades(), QStringList{u"10,0,0,1"_qs});

    nextPupilAndBack();
    EXPECT_EQ(grades(), (QStringList{u"1"_qs, u"3"_qs, u"2"_qs, u"1"_qs})) << "term 1 is derived again";
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(GradeEditorTest, ATwoTermClassShowsTwoTermsAndStoresTheirGradesUnderTheirOwnCodes) {
    reopenWithTwoTerms();
    const auto mark = [](int viewpoint, int term, const char16_t* text) {
        return TermViewpointRecord{0, viewpoint, term, 10, 0, 0, 0, 0, QString::fromUtf16(text)};
    };
    marks = {mark(101, 4, u"A"), mark(101, 5, u"C"), mark(101, 0, u"B")};
    open();
    EXPECT_EQ(
        (QStringList{editor->itemText(8656), editor->itemText(8657), editor->itemText(8658), editor->itemText(8659)}),
        (QStringList{u"前期"_qs, u"後期"_qs, {}, {}}));
    EXPECT_EQ(GridRows(editor->viewpointGrid()), (QStringList{u"関意態|A|C|"_qs, u"話・聞|-|-|"_qs}));
    EXPECT_EQ(editor->viewpointGrid().GetCell(3, 0)->backColor, kGreyBack) << "the third term is greyed";
    // Year B: 2.0 gives 2; 前期 A: 3; 後期 C: 1; no third term.
    EXPECT_EQ(grades(), (QStringList{u"2"_qs, u"3"_qs, u"1"_qs, {}}));
    clickGrade(3);
    EXPECT_EQ(grades().at(3), QString()) << "the third term takes no click";
    clickGrade(2);
    press(kApplyButton);
    EXPECT_EQ(storedGrades(), QStringList{u"10,0,5,2"_qs}) << "後期 is stored under 5";
}

TEST_F(GradeEditorTest, AFailedSaveKeepsTheEditsAndTheStoredGrades) {
    open();
    clickGrade(2);
    {
        store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, classArchive, u"class.xml"_qs}));
        prompts.answerMessage();
        press(kApplyButton);
    }
    EXPECT_EQ(prompts.messages().size(), 1U) << "the save tells its failure";
    EXPECT_TRUE(editor->changedFlags()[2]) << "the edit is still pending";
    EXPECT_EQ(grades().at(2), u"3"_qs);
    // Another screen's save (or the logout's) writes nothing of it.
    ASSERT_EQ(store::MyXmlRWApp::SaveXML(classArchive, u"class.xml"_qs), 0);
    EXPECT_EQ(storedGrades(), QStringList{u"10,0,1,1"_qs});

    // Leaving the pupil asks: a save that fails again keeps the pupil.
    {
        store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, classArchive, u"class.xml"_qs}));
        prompts.answerMessage(IDYES).answerMessage();
        press(kNextButton);
    }
    EXPECT_EQ(editor->currentPupilId(), 0);
    EXPECT_EQ(prompts.messageTexts().at(1), u"データが編集されています。保存しますか？"_qs);
    EXPECT_EQ(storedGrades(), QStringList{u"10,0,1,1"_qs});

    prompts.answerMessage(IDNO);
    press(kNextButton);
    EXPECT_EQ(editor->currentPupilId(), 2) << "no leaves without saving";
    EXPECT_EQ(storedGrades(), QStringList{u"10,0,1,1"_qs});
}

TEST_F(GradeEditorTest, LeavingAPupilSavesHisGradesOnYesAndNothingOnNo) {
    open();
    // Term 2 (derived 2) becomes 3; "yes" on leaving stores it for pupil 0, not for the pupil shown next.
    clickGrade(2);
    prompts.answerMessage(IDYES);
    press(kNextButton);
    EXPECT_EQ(prompts.messageTexts().value(0), u"データが編集されています。保存しますか？"_qs);
    EXPECT_EQ(editor->currentPupilId(), 2);
    EXPECT_EQ(editor->changedFlags(), (std::array<bool, 4>{}));
    EXPECT_EQ(storedGrades(), (QStringList{u"10,0,1,1"_qs, u"10,0,2,3"_qs}));
    press(kPrevButton);
    EXPECT_EQ(grades(), (QStringList{u"3"_qs, u"1"_qs, u"3"_qs, u"1"_qs}));

    // The stored term 1 sent back to 再計算 and the year stepped, then "no" on leaving: the next save of this
    // pupil writes nothing of them.
    clickGrade(1);
    clickGrade(1);
    clickGrade(1);
    clickGrade(0);
    ASSERT_EQ(grades(), (QStringList{u"再計算"_qs, u"再計算"_qs, u"3"_qs, u"1"_qs}));
    prompts.answerMessage(IDNO);
    press(kNextButton);
    press(kPrevButton);
    EXPECT_EQ(grades(), (QStringList{u"3"_qs, u"1"_qs, u"3"_qs, u"1"_qs})) << "the edits are gone";
    press(kApplyButton);
    EXPECT_EQ(storedGrades(), (QStringList{u"10,0,1,1"_qs, u"10,0,2,3"_qs}));
    EXPECT_EQ(prompts.messages().size(), 2U);
}

TEST_F(GradeEditorTest, ChangingTheSubjectSavesTheShownSubjectsGradesOnYesOnly) {
    open();
    auto* subjects = editor->itemAs<controls::CExComboBox>(reports::classscreens::gradeedit::kSubjectCombo);
    ASSERT_NE(subjects, nullptr);
    // The user steps the list with the arrow keys; the choice settles after the combo box's delay.
    const auto choose = [&](int item) {
        QTest::keyClick(subjects, item > subjects->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !subjects->isDelayedNoticePending(); }, 2000));
    };
    const int japanese = subjects->currentIndex();
    const int arithmetic = japanese + 1;
    ASSERT_EQ(subjects->itemText(arithmetic), u"算数"_qs);

    // Cancel stays on 国語 with the edit pending.
    clickGrade(3);
    prompts.answerMessage(IDCANCEL);
    choose(arithmetic);
    EXPECT_EQ(editor->subjectCode(), 10);
    EXPECT_EQ(subjects->currentIndex(), japanese);
    EXPECT_TRUE(editor->changedFlags()[3]);
    EXPECT_EQ(storedGrades(), QStringList{u"10,0,1,1"_qs});

    // No: 算数 is shown and nothing is written.
    prompts.answerMessage(IDNO);
    choose(arithmetic);
    EXPECT_EQ(editor->subjectCode(), 30);
    EXPECT_EQ(frame->ClassContext().screen().currentSubjectCode, 30);
    EXPECT_EQ(storedGrades(), QStringList{u"10,0,1,1"_qs});

    // Back on 国語 the term-3 grade is derived again; yes stores it under 国語 before 算数 is shown.
    choose(japanese);
    EXPECT_EQ(grades(), (QStringList{u"3"_qs, u"1"_qs, u"2"_qs, u"1"_qs}));
    clickGrade(3);
    prompts.answerMessage(IDYES);
    choose(arithmetic);
    EXPECT_EQ(editor->subjectCode(), 30);
    EXPECT_EQ(storedGrades(), (QStringList{u"10,0,1,1"_qs, u"10,0,3,2"_qs}));
    EXPECT_EQ(manager().GetGrade(0, 30, 3), evaluation::kNoGrade);
    EXPECT_EQ(prompts.messages().size(), 3U);
}

// Enter does nothing; Esc is 取消: it asks about the edits, and キャンセル stays.
TEST_F(GradeEditorTest, EnterDoesNothingAndEscapeAsksAsCancelDoes) {
    open();
    clickGrade(3);
    QTest::keyClick(editor.get(), Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(prompts.messages().empty());
    prompts.answerMessage(IDCANCEL);
    QTest::keyClick(editor.get(), Qt::Key_Escape);
    ASSERT_EQ(prompts.messages().size(), 1U) << "Esc asks as 取消 does";
    EXPECT_EQ(prompts.messages().back().text, u"データが編集されています。保存しますか？"_qs);
    EXPECT_TRUE(editor->isVisible()) << "cancel stays";
    prompts.answerMessage(IDNO);
    QTest::keyClick(editor.get(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible()) << "no ends it";
    EXPECT_EQ(editor->result(), 1);
    EXPECT_EQ(storedGrades(), QStringList{u"10,0,1,1"_qs});
}

// Esc with the focus on any of the editor's grids is 取消 too: the grid that has no cell being edited leaves it to
// the editor. Enter on a grid stays the grid's.
TEST_F(GradeEditorTest, EscapeOnEachGridAsksAsCancelDoes) {
    open();
    clickGrade(3);
    QApplication::setActiveWindow(editor.get());
    for (controls::CExGrid* grid :
         {&editor->viewpointGrid(), &editor->yearViewpointGrid(), &editor->termGradeGrid(), &editor->yearGradeGrid()}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        grid->setFocus();
        const size_t asked = prompts.messages().size();
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(prompts.messages().size(), asked);
        prompts.answerMessage(IDCANCEL);
        QTest::keyClick(grid, Qt::Key_Escape);
        ASSERT_EQ(prompts.messages().size(), asked + 1) << "Esc on the grid asks as 取消 does";
        EXPECT_EQ(prompts.messages().back().text, u"データが編集されています。保存しますか？"_qs);
        EXPECT_TRUE(editor->isVisible()) << "cancel stays";
    }
    prompts.answerMessage(IDNO);
    QTest::keyClick(&editor->termGradeGrid(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible()) << "no ends it";
    EXPECT_EQ(editor->result(), 1);
    EXPECT_EQ(storedGrades(), QStringList{u"10,0,1,1"_qs});
}

TEST_F(GradeEditorTest, ASubjectOutForExternalWorkCannotBeChanged) {
    open();
    auto* subjects = editor->itemAs<controls::CExComboBox>(reports::classscreens::gradeedit::kSubjectCombo);
    ASSERT_NE(subjects, nullptr);
    ASSERT_EQ(subjects->itemText(subjects->currentIndex() + 1), u"算数"_qs);
    // The user moves on to 算数; the choice settles after the combo box's delay.
    QTest::keyClick(subjects, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !subjects->isDelayedNoticePending(); }, 2000));
    ASSERT_EQ(editor->subjectCode(), 30);
    EXPECT_TRUE(editor->takenOut());
    EXPECT_TRUE(editor->item(kExternalWorkLabel)->isVisible());
    EXPECT_EQ(grades().at(0), u"3"_qs) << "the grade is shown";
    for (const int id : {kSaveAndCloseButton, kApplyButton}) {
        EXPECT_FALSE(editor->item(id)->isEnabled()) << id;
    }
    editor->ClickGrade(0);
    editor->ClickGrade(1);
    EXPECT_EQ(grades().at(0), u"3"_qs) << "neither row takes a click";
    EXPECT_EQ(editor->changedFlags(), (std::array<bool, 4>{}));
    saveTestPicture(editor->grab().toImage(), u"class_reports"_qs, u"grade_editor_taken_out"_qs);
    press(kCancelButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(GradeEditorTest, AClassThatCannotBeReadLogsOutInsteadOfOpening) {
    classcontext::CClassContext& context = frame->ClassContext();
    context.SetArchivePath(classArchive + u".gone"_qs);
    store::resetStoreState();
    // The logout that follows finds no class to write back either, and says so.
    prompts.answerMessage().answerMessage().answerMessage();
    EXPECT_EQ(app::MakeScreen(reports::classscreens::gradeedit::kTemplate, *owner), nullptr);
    // The logout runs once the caller's handler has returned, never under it.
    EXPECT_TRUE(frame->IsClassOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->IsClassOpen(); }, 5000)) << "logged out";
    context.SetArchivePath(classArchive);
    ASSERT_FALSE(prompts.messageTexts().isEmpty());
    EXPECT_EQ(prompts.messageTexts().first(), u"データベースファイルが開けないためログアウトします。"_qs);
    EXPECT_EQ(prompts.messageTexts().count(u"データベースファイルが開けないためログアウトします。"_qs), 1);
}

}  // namespace tests

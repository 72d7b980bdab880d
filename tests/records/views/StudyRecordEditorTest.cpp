// The study record editor on the program's frame, driven with the mouse and the keyboard: the marks computed for a
// pupil without saved marks, the year cycle, the locks kept by a recompute, the keys, the save into the archive
// ("Z" for a term without a level, 期コード 5 for the second half) and a failed save that keeps the pupil unsaved.
//
// 国語 of the fixture class (grade 3): viewpoints 101 関意態 and 102 話・聞. Pupil 0's computed results: 101 term 1
// A, term 2 B, term 3 C, year B; 102 term 1 B, year A.

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "records/data/CDbIndividualRecord.h"
#include "records/views/CViewINDStudyRECEdit.h"
#include "records/views/StudyRecordEditIds.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace records::views;
using namespace records::views::studyedit;
using records::_stIndPointResult;

constexpr int kLanguage = 10;
const QString kStudyRecordEditorSuite = u"records_views"_qs;
const QString kCircle = u"○"_qs;

records::PupilPointResultMap computedResults(int firstHalf) {
    const auto result = [](int viewpoint, int period, const char16_t* mark) {
        _stIndPointResult r;
        r.subjectCode = kLanguage;
        r.viewpointCode = viewpoint;
        r.period = period;
        r.mark = QString::fromUtf16(mark);
        return r;
    };
    records::PupilPointResultMap map;
    map[0][101] = {result(101, firstHalf, u"A"), result(101, firstHalf + 1, u"B"), result(101, firstHalf + 2, u"C"),
                   result(101, 0, u"B")};
    map[0][102] = {result(102, firstHalf, u"B"), result(102, 0, u"A")};
    return map;
}

class StudyRecordEditorTest : public ClassFixtureTest {
protected:
    void TearDown() override {
        editor.reset();
        frame.reset();
        ForgetProgramFrameServices();
        ClassFixtureTest::TearDown();
    }

    void openClass(int levels, int terms, const QString& evaluations = {}) {
        FixtureClassOptions o;
        o.evaluationLevels = levels;
        o.termDivision = terms;
        o.extraTables =
            FixtureTable(u"評価の観点"_qs, WordingRow(3, 101, kLanguage, u"関意態"_qs, u"国語に関心をもつ"_qs) +
                                               WordingRow(3, 102, kLanguage, u"話・聞"_qs, u"話す聞く"_qs)) +
            FixtureTable(u"学習の記録評価"_qs, evaluations) + FixtureTable(u"学習の記録ロック"_qs, {});
        classArchive = writeFixtureClass(o);
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        ASSERT_TRUE(frame->ClassContext().SelectSubject(kLanguage));
        results = std::make_shared<records::PupilPointResultMap>(computedResults(terms == 3 ? 1 : 4));
    }
    CViewINDStudyRECEdit& open() {
        editor = std::make_unique<CViewINDStudyRECEdit>(frame->ClassContext(), frame->IndividualRecord(), results, 0);
        EXPECT_TRUE(editor->create());
        editor->show();
        SettleEvents();
        return *editor;
    }
    QString cell(int column, int row) const { return editor->grid().GetCellTextAt(column, row).value_or(u"<none>"_qs); }
    // Each term's chosen level (0 for none) and the year mark of a viewpoint's row.
    QString marksOf(int viewpoint) const {
        const int row = editor->rowOf(viewpoint);
        QStringList out;
        for (int t = 1; t <= editor->terms(); ++t) {
            int chosen = 0;
            for (int level = 1; level <= editor->levels(); ++level) {
                chosen = cell(editor->levelColumn(t, level), row) == kCircle ? level : chosen;
            }
            out << QString::number(chosen);
        }
        return out.join(u' ') + u" / "_qs + cell(editor->yearColumn(), row);
    }
    void click(int column, int row) const {
        controls::CExGrid& grid = editor->grid();
        controls::GridCell* target = grid.GetCell(column, row);
        ASSERT_NE(target, nullptr);
        const QRect area = grid.cellRect(target);
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier,
                          grid.GetCellOrigin(target) + QPoint(area.width() / 2, area.height() / 2));
    }
    void key(Qt::Key k) const { QTest::keyClick(&editor->grid(), k); }
    void press(int id) const {
        auto* button = editor->itemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The saved marks of pupil 0 as a new store reads them from the archive: "viewpoint/period/mark".
    QStringList archivedMarks() const {
        store::MyXmlRWApp::ReleaseXML(classArchive, u"class.xml"_qs);
        records::CDbIndividualRecord fresh;
        QStringList out;
        for (const records::_stIndStudyPupil& pupil : *fresh.LoadStudyEvaluations(frame->ClassContext())) {
            for (const records::_stIndStudyEval& e : pupil.evaluations) {
                if (pupil.pupilId == 0) {
                    out << u"%1/%2/%3"_qs.arg(e.viewpointCode).arg(e.period).arg(e.mark);
                }
            }
        }
        out.sort();
        return out;
    }

    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
    std::shared_ptr<const records::PupilPointResultMap> results;
    std::unique_ptr<CViewINDStudyRECEdit> editor;
};

TEST_F(StudyRecordEditorTest, ComputedMarksYearCycleAndLocksKeptByTheRecompute) {
    openClass(5, 3);
    CViewINDStudyRECEdit& e = open();
    ASSERT_EQ(e.grid().GetRowCount(), 2);
    EXPECT_EQ(marksOf(101), u"1 2 3 / B"_qs) << "a pupil without saved marks starts with the computed ones";
    EXPECT_EQ(marksOf(102), u"2 0 0 / A"_qs);
    EXPECT_EQ(cell(studyedit::kWordingColumnIndex, e.rowOf(101)), u"国語に関心をもつ"_qs);
    saveTestPicture(e.grab().toImage(), kStudyRecordEditorSuite, u"study-record-editor"_qs);

    const int row = e.rowOf(101);
    QStringList cycle;
    for (int i = 0; i < 6; ++i) {
        click(e.yearColumn(), row);
        cycle << cell(e.yearColumn(), row);
    }
    EXPECT_EQ(cycle, (QStringList{u"C"_qs, u"D"_qs, u"E"_qs, QString(), u"A"_qs, u"B"_qs}));

    // Term 1 set to level 4 by hand, then locked: neither a click, Delete nor 評価の自動再算出 changes it.
    click(e.levelColumn(1, 4), row);
    EXPECT_EQ(marksOf(101), u"4 2 3 / B"_qs) << "a click chooses the level and leaves the others";
    press(e.lockBoxOf(1));
    click(e.levelColumn(1, 5), row);
    key(Qt::Key_Delete);
    EXPECT_EQ(marksOf(101), u"4 2 3 / B"_qs) << "a locked term takes no click and no Delete";
    click(e.levelColumn(2, 5), row);
    click(e.yearColumn(), row);
    EXPECT_EQ(marksOf(101), u"4 5 3 / C"_qs);
    prompts.answerMessage(platform::ui::IDOK);
    press(studyedit::kRecomputeButton);
    EXPECT_EQ(prompts.messageTexts().value(0), u"学習の記録の評価を得点から再算出します。"_qs);
    EXPECT_EQ(marksOf(101), u"4 2 3 / B"_qs) << "the locked term kept, the others computed again";
    EXPECT_EQ(marksOf(102), u"2 0 0 / A"_qs);

    click(studyedit::kWordingColumnIndex, row);
    key(Qt::Key_Delete);
    EXPECT_EQ(cell(studyedit::kWordingColumnIndex, row), QString()) << "Delete clears the wording";
    EXPECT_FALSE(e.unchanged());
}

// What the teacher gives up leaves the archive as it was; what he keeps at a switch reaches it.
TEST_F(StudyRecordEditorTest, EditsGivenUpLeaveTheArchiveAndKeptOnesReachIt) {
    openClass(3, 3);
    const auto archivedWording = [this] {
        store::MyXmlRWApp::ReleaseXML(classArchive, u"class.xml"_qs);
        records::CDbIndividualRecord fresh;
        QStringList out;
        for (const records::_stIndStudySubject& subject : *fresh.LoadViewpointWording(frame->ClassContext(), false)) {
            for (const records::_stIndStudyViewpoint& v : subject.viewpoints) {
                out << u"%1 %2"_qs.arg(v.viewpointCode).arg(v.wording);
            }
        }
        return out;
    };
    const QStringList wording = archivedWording();

    // 初期値へ戻す and a wording cleared, then 取消 and "No": neither the wording nor a mark is written.
    {
        CViewINDStudyRECEdit& e = open();
        prompts.answerMessage(platform::ui::IDOK).answerMessage(platform::ui::IDNO);
        press(studyedit::kResetWordingButton);
        click(studyedit::kWordingColumnIndex, e.rowOf(102));
        key(Qt::Key_Delete);
        EXPECT_FALSE(e.unchanged()) << "the edits wait for a save";
        press(studyedit::kCancelButton);
        SettleEvents();
        EXPECT_EQ(prompts.messageTexts().value(1), u"データが編集されています。保存しますか？"_qs);
        EXPECT_FALSE(e.isVisible());
        EXPECT_EQ(archivedWording(), wording);
        EXPECT_TRUE(archivedMarks().isEmpty());
    }

    // A mark changed, then the next pupil and "No": nothing written, and the pupil comes back as saved.
    CViewINDStudyRECEdit& e = open();
    const int row = e.rowOf(101);
    ASSERT_EQ(marksOf(101), u"1 2 3 / B"_qs);
    click(e.levelColumn(1, 3), row);
    ASSERT_EQ(marksOf(101), u"3 2 3 / B"_qs);
    prompts.answerMessage(platform::ui::IDNO);
    press(studyedit::kNextButton);
    SettleEvents();
    EXPECT_EQ(prompts.messageTexts().size(), 3);
    EXPECT_TRUE(archivedMarks().isEmpty());
    press(studyedit::kPrevButton);
    SettleEvents();
    EXPECT_EQ(prompts.messageTexts().size(), 3) << "the second pupil was left as he came";
    EXPECT_EQ(marksOf(101), u"1 2 3 / B"_qs);

    // The same change kept with "Yes" at the switch reaches the archive.
    click(e.levelColumn(1, 3), row);
    prompts.answerMessage(platform::ui::IDYES);
    press(studyedit::kNextButton);
    SettleEvents();
    EXPECT_EQ(archivedMarks(), (QStringList{u"101/0/B"_qs, u"101/1/C"_qs, u"101/2/B"_qs, u"101/3/C"_qs, u"102/0/A"_qs,
                                            u"102/1/B"_qs, u"102/2/Z"_qs, u"102/3/Z"_qs}));
    EXPECT_EQ(archivedWording(), wording);
}

TEST_F(StudyRecordEditorTest, TypedYearMarksFollowTheClassLevels) {
    openClass(3, 3);
    CViewINDStudyRECEdit& e = open();
    const int first = e.rowOf(101);
    click(e.yearColumn(), first);
    key(Qt::Key_B);
    EXPECT_EQ(cell(e.yearColumn(), first), u"B"_qs);
    EXPECT_EQ(controls::GetCellRow(e.grid().currentCell()), e.rowOf(102)) << "a typed mark moves on as Enter does";
    key(Qt::Key_D);
    EXPECT_EQ(cell(e.yearColumn(), e.rowOf(102)), u"A"_qs) << "D is no mark of a three-level class";
}

TEST_F(StudyRecordEditorTest, TheSaveReachesTheArchiveWithZForATermWithoutALevel) {
    openClass(5, 3);
    CViewINDStudyRECEdit& e = open();
    press(e.lockBoxOf(0));
    press(studyedit::kApplyButton);
    EXPECT_TRUE(e.unchanged());
    EXPECT_EQ(archivedMarks(), (QStringList{u"101/0/B"_qs, u"101/1/A"_qs, u"101/2/B"_qs, u"101/3/C"_qs, u"102/0/A"_qs,
                                            u"102/1/B"_qs, u"102/2/Z"_qs, u"102/3/Z"_qs}));
    EXPECT_EQ(records::LoadStudyLocks(frame->ClassContext(), kLanguage),
              (records::StudyLockMap{{0, true}, {1, false}, {2, false}, {3, false}}));

    // Opened again, the saved marks are shown, not the computed ones; "Z" shows nothing.
    results = std::make_shared<records::PupilPointResultMap>();
    editor.reset();
    CViewINDStudyRECEdit& again = open();
    EXPECT_EQ(marksOf(102), u"2 0 0 / A"_qs);
    EXPECT_TRUE(again.itemAs<QAbstractButton>(again.lockBoxOf(0))->isChecked());
}

TEST_F(StudyRecordEditorTest, AFailedSaveIsToldAndThePupilStaysUnsaved) {
    openClass(5, 3);
    CViewINDStudyRECEdit& e = open();
    click(e.levelColumn(2, 1), e.rowOf(102));
    {
        const store::ScopedStoreFault fault(
            Failing({store::StoreWrite::Save, frame->ClassContext().archivePath(), u"class.xml"_qs}));
        prompts.answerMessage(platform::ui::IDOK);
        press(studyedit::kApplyButton);
    }
    EXPECT_EQ(prompts.messages().size(), 1u) << "the failed save is told";
    EXPECT_FALSE(e.unchanged()) << "the pupil stays unsaved";
    EXPECT_EQ(marksOf(102), u"2 1 0 / A"_qs) << "the edits stay on the grid";
    EXPECT_TRUE(archivedMarks().isEmpty());

    // Leaving the pupil asks; Cancel stays, Yes saves.
    prompts.answerMessage(platform::ui::IDCANCEL);
    press(studyedit::kNextButton);
    EXPECT_EQ(e.currentPupilId(), 0);
    prompts.answerMessage(platform::ui::IDYES);
    press(studyedit::kNextButton);
    EXPECT_NE(e.currentPupilId(), 0);
    EXPECT_TRUE(archivedMarks().contains(u"102/2/A"_qs));
}

// A viewpoint without a threshold row has "-" for its results: neither a term nor the year takes it, when the
// pupil opens or when the marks are computed again, and the save stores no "-".
TEST_F(StudyRecordEditorTest, AResultWithoutAThresholdRowEntersNoMark) {
    openClass(5, 3);
    const auto result = [](int period, const char16_t* mark) {
        _stIndPointResult r;
        r.subjectCode = kLanguage;
        r.viewpointCode = 102;
        r.period = period;
        r.mark = QString::fromUtf16(mark);
        return r;
    };
    auto unmarked = std::make_shared<records::PupilPointResultMap>(computedResults(1));
    (*unmarked)[0][102] = {result(1, u"-"), result(0, u"-")};
    results = unmarked;
    CViewINDStudyRECEdit& e = open();
    EXPECT_EQ(marksOf(102), u"0 0 0 / "_qs) << "the pupil opens without a mark for it";
    EXPECT_EQ(marksOf(101), u"1 2 3 / B"_qs);

    click(e.yearColumn(), e.rowOf(102));
    EXPECT_EQ(cell(e.yearColumn(), e.rowOf(102)), u"A"_qs);
    prompts.answerMessage(platform::ui::IDOK);
    press(studyedit::kRecomputeButton);
    EXPECT_EQ(marksOf(102), u"0 0 0 / "_qs) << "nor after 評価の自動再算出";
    press(studyedit::kApplyButton);
    const QStringList saved = archivedMarks();
    EXPECT_TRUE(saved.contains(u"102/0/"_qs)) << saved.join(u' ').toStdString();
    EXPECT_FALSE(saved.contains(u"102/0/-"_qs));
}

// 社会, tested with self-made tests only, has its place among the class's subjects but none in the editor's list:
// the editor still opens on the class's current subject, 算数, and leaves it current when it closes.
TEST_F(StudyRecordEditorTest, TheEditorOpensOnTheCurrentSubjectAndLeavesItCurrent) {
    openClass(3, 3);
    classcontext::CClassContext& context = frame->ClassContext();
    ASSERT_TRUE(context.SelectSubject(30));
    const int position = context.screen().currentSubjectPosition();
    CViewINDStudyRECEdit& e = open();
    auto* subjects = e.itemAs<QComboBox>(studyedit::kSubjectCombo);
    ASSERT_NE(subjects, nullptr);
    ASSERT_EQ(subjects->count(), 2) << "国語 and 算数";
    EXPECT_EQ(subjects->currentText(), u"算数"_qs);
    press(studyedit::kCancelButton);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(context.screen().currentSubjectCode, 30);
    EXPECT_EQ(context.screen().currentSubjectPosition(), position);
}

TEST_F(StudyRecordEditorTest, ATwoTermClassSavesTheSecondHalfAsPeriod5) {
    openClass(3, 2);
    CViewINDStudyRECEdit& e = open();
    EXPECT_EQ(e.lockBoxOf(0), studyedit::kYearBoxThreeLevelsTwoTerms);
    EXPECT_EQ(e.lockBoxOf(3), 0);
    EXPECT_EQ(marksOf(101), u"1 2 / B"_qs);
    saveTestPicture(e.grab().toImage(), kStudyRecordEditorSuite, u"study-record-editor-two-terms"_qs);
    press(studyedit::kApplyButton);
    EXPECT_TRUE(archivedMarks().contains(u"101/5/B"_qs));
    EXPECT_TRUE(archivedMarks().contains(u"102/5/Z"_qs));
}

}  // namespace
}  // namespace tests

// The per-term grade editor over the generated classes: for every pupil and subject the term-end mark of every
// viewpoint in every term and the year, and the 評定 of every term and the year, against the teacher's gradebook:
// a period's grade of that period's own marks, compared exactly with the minimums, a grade set by hand in its place
// where the period has a counted mark and none where it has none.

#include "app/CMainFrame.h"
#include "controls/CExComboBox.h"
#include "platform/ui/ControlClasses.h"
#include "program/ProgramScreens.h"
#include "reports/class/screens/CClsRepScore.h"
#include "reports/class/screens/CClsRepScoreEvlSet.h"
#include "reports/class/screens/GradeEditorIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "tests/support/CachedFullClass.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherGradebook.h"

#include <QAbstractButton>
#include <QTest>

#include <iostream>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace tests {
namespace editorseeds {

using namespace reports::classscreens;

// The gradebook's text for "no mark". Marks are compared with it as it stands, but a grade equal
// to it is expected as an empty cell.
const QString kNoMark = u"-"_qs;
// The period code of the year, passed to the gradebook in the same place as a term code.
constexpr int kYear = 0;
constexpr int kFirstGradedGrade = 3;

// One run per seed: SetUp generates the class, opens it in a program frame and opens the score
// list from which the editor is started. A fatal failure there skips the test body, but TearDown
// still runs, so it has to cope with a null screen or frame.
class GradeEditorSeeds : public testing::TestWithParam<quint64> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        QString error;
        const std::optional<QString> archive = CachedFullClass(m_folder, GeneratedClass(GetParam()), error);
        ASSERT_TRUE(archive) << error.toStdString();
        m_archive = *archive;
        // Several seeds can run in one process, so an earlier SetUp may already have registered
        // this control class.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        program::RegisterProgramScreens();
        m_frame = MakeProgramFrame();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*m_frame, m_archive));
        // The returned pointer is just checked for the right screen type; m_screen keeps the
        // dialog for the test.
        ASSERT_NE(OpenScreenInFrame<CClsRepScore>(*m_frame, scorelist::kTemplate, m_owner, m_screen), nullptr);
    }
    // The screen goes before the frame it was opened in, and both before the frame's services are
    // forgotten. Left to the member destructors, they would outlive those services.
    void TearDown() override {
        m_screen.reset();
        m_frame.reset();
        ForgetProgramFrameServices();
    }

    // Declared first and so destroyed last, after the frame and screen that work on the archive.
    FullClassFolder m_folder;
    QString m_archive;
    ScriptedPrompter m_prompts;
    std::unique_ptr<app::CMainFrame> m_frame;
    platform::ui::Dialog m_owner{0, platform::ui::WindowKind::Screen};
    std::unique_ptr<platform::ui::Dialog> m_screen;
};

// The whole walk runs inside the scripted answer below while PressButton has the editor open.
// Differences are collected instead of failing one by one, so a single run reports them together.
TEST_P(GradeEditorSeeds, EveryMarkAndGradeIsTheTeachers) {
    const TeacherGradebook hand(m_archive);
    ASSERT_TRUE(hand.ok());
    const QString seed = u"Seed"_qs + QString::number(GetParam());
    const std::vector<int> terms = hand.termCodes();
    const int termCount = static_cast<int>(terms.size());
    const bool graded = hand.grade() >= kFirstGradedGrade;
    std::set<int> active;
    for (const TeacherGradebook::Pupil& p : hand.activePupils()) {
        active.insert(p.id);
    }

    int compared = 0;
    // These three counts keep the test from passing on a class in which no grade, or no grade set
    // by hand, was there to compare.
    int gradesShown = 0;
    int handGradesShown = 0;
    int handGradesHidden = 0;
    QStringList differences;
    const auto compare = [&](const QString& what, const QString& shown, const QString& expected) {
        ++compared;
        if (shown != expected) {
            differences << u"%1: shows \"%2\", by hand \"%3\""_qs.arg(what, shown, expected);
        }
    };
    std::set<int> subjectsSeen;
    ScriptedDialogs dialogs;
    dialogs.answer(gradeedit::kTemplate, [&](platform::ui::Dialog& d) {
        auto& editor = dynamic_cast<CClsRepScoreEvlSet&>(d);
        auto* subjects = editor.itemAs<controls::CExComboBox>(gradeedit::kSubjectCombo);
        EXPECT_NE(subjects, nullptr);
        // ASSERT cannot be used in a lambda that returns a value, so the loop condition itself
        // guards against a missing combo box.
        for (int item = 0; subjects && item < subjects->count(); ++item) {
            if (subjects->currentIndex() != item) {
                QTest::keyClick(subjects, Qt::Key_Down);
                // The choice settles after the combo box's delay; read earlier, subjectCode()
                // could still be the previous subject's.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !subjects->isDelayedNoticePending(); }, 2000));
            }
            const int subject = editor.subjectCode();
            subjectsSeen.insert(subject);
            // The order matters: row n of both viewpoint grids is compared with codes[n].
            const std::vector<int> codes = hand.GradedViewpoints(subject);
            std::map<int, QString> names;
            for (const auto& [code, name] : hand.Viewpoints(subject)) {
                names.emplace(code, name);
            }
            // From the first pupil of the selector to its last: a step past either end stays.
            const auto step = [&](int button) {
                // True if the click changed the pupil, which is how both loops below notice the
                // end of the selector.
                const int before = editor.currentPupilId();
                QTest::mouseClick(editor.itemAs<QAbstractButton>(button), Qt::LeftButton);
                return editor.currentPupilId() != before;
            };
            while (step(gradeedit::kPrevButton)) {
            }
            std::set<int> pupilsSeen;
            // Ends when a step stays on the same pupil, or when a pupil comes up a second time, so
            // a selector that wrapped round could not loop forever.
            for (bool more = true; more && pupilsSeen.insert(editor.currentPupilId()).second;
                 more = step(gradeedit::kNextButton)) {
                const int pupil = editor.currentPupilId();
                if (active.count(pupil)) {
                    const QString who = u"pupil %1 subject %2"_qs.arg(pupil).arg(subject);
                    controls::CExGrid& marks = editor.viewpointGrid();
                    controls::CExGrid& yearMarks = editor.yearViewpointGrid();
                    EXPECT_EQ(marks.GetRowCount(), static_cast<int>(codes.size())) << who.toStdString();
                    // The smaller count bounds the loop, so a wrong row count is reported above
                    // without reading past the end of codes.
                    for (int row = 0; row < std::min<int>(marks.GetRowCount(), static_cast<int>(codes.size())); ++row) {
                        const int code = codes[static_cast<size_t>(row)];
                        // Column 0 holds the viewpoint's name, expected cut to 12 characters; a
                        // missing cell counts as empty text.
                        compare(who + u" viewpoint row %1"_qs.arg(row), marks.GetCellTextAt(0, row).value_or(QString()),
                                names[code].left(12));
                        for (int t = 0; t < termCount; ++t) {
                            const QString mark = hand.Mark(pupil, subject, code, terms[static_cast<size_t>(t)]);
                            // Terms start at column 1. With term codes 4 and 5, t = 1 reads column
                            // 2 and expects the mark of term 5.
                            compare(who + u" viewpoint %1 term %2"_qs.arg(code).arg(terms[static_cast<size_t>(t)]),
                                    marks.GetCellTextAt(1 + t, row).value_or(QString()), mark);
                        }
                        compare(who + u" viewpoint %1 year"_qs.arg(code),
                                yearMarks.GetCellTextAt(0, row).value_or(QString()),
                                hand.Mark(pupil, subject, code, kYear));
                    }
                    // The grades: the year, then each term; none in the first and second grades.
                    for (int period = 0; period <= termCount; ++period) {
                        // Period 0 is the year, in a grid of its own. With term codes 4 and 5,
                        // period 2 is code 5, shown in column 1 of the term grades.
                        const int code = period == 0 ? kYear : terms[static_cast<size_t>(period - 1)];
                        QString expected = graded ? hand.GuideGrade(pupil, subject, codes, code) : QString();
                        expected = expected == kNoMark ? QString() : expected;
                        const QString shown = (period == 0 ? editor.yearGradeGrid().GetCellTextAt(0, 0)
                                                           : editor.termGradeGrid().GetCellTextAt(period - 1, 0))
                                                  .value_or(QString());
                        compare(who + u" grade of period %1"_qs.arg(code), shown, expected);
                        gradesShown += expected.isEmpty() ? 0 : 1;
                        // Hand grades are keyed by pupil, subject and period code, so a year grade
                        // set by hand does not count for a term.
                        const bool byHand =
                            std::any_of(hand.handGrades().begin(), hand.handGrades().end(), [&](const auto& g) {
                                return g.first == std::tuple{pupil, subject, code};
                            });
                        handGradesShown += byHand && !expected.isEmpty() ? 1 : 0;
                        handGradesHidden += byHand && expected.isEmpty() ? 1 : 0;
                    }
                }
            }
            // Pupils who are not active are walked too, without comparing, so more may be seen
            // than are active.
            EXPECT_GE(pupilsSeen.size(), active.size()) << "every pupil is walked";
        }
        return 1;
    });
    ASSERT_TRUE(PressButton(*m_screen, scorelist::kGradeEditor));
    // Without this, an editor that never opened would leave no differences and look like a pass.
    EXPECT_TRUE(dialogs.allAnswersUsed());

    // The per-pupil screens list no subject of the teacher's own tests only.
    for (const int subject : hand.subjects()) {
        EXPECT_TRUE(subjectsSeen.count(subject) || !hand.templateTests(subject) || subject == 15 || subject == 35)
            << "subject " << subject << " is not in the editor";
    }
    if (graded) {
        EXPECT_GT(gradesShown, 0) << "grades to compare";
        EXPECT_GT(handGradesShown, 0) << "a grade set by hand with marks of its period stands";
        EXPECT_GT(handGradesHidden, 0) << "a grade set by hand without a mark of its period";
    }
    // Recorded before the final check, so the figures of a failing seed are counted as well.
    CountFigures(kFigureSuite, u"評定編集"_qs, seed, compared, static_cast<int>(differences.size()));
    std::cout << "compared " << compared << " figures of 評定編集 on seed " << GetParam() << "\n";
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " of " << compared << " figures differ\n"
                                       << differences.mid(0, 30).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, GradeEditorSeeds, testing::ValuesIn(FigureSeeds()),
                         [](const testing::TestParamInfo<quint64>& info) {
                             // Names must be unique within the suite, so the seeds have to differ;
                             // seed 7 would run as "Seed7".
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace editorseeds
}  // namespace tests

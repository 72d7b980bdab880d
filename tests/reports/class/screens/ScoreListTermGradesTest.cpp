// The 評定 of every pupil, subject and period on the class score list against the grade editor the list opens and
// against the grade a teacher works out from the period's term-end marks: a term's grade comes of that term's marks
// alone (its attitude among them), so that it is the same on both screens and a July grade stays in March.

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "controls/CExComboBox.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/class/beans/CClsRepScoreBean.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/class/screens/CClsRepScore.h"
#include "reports/class/screens/CClsRepScoreEvlSet.h"
#include "reports/class/screens/GradeEditorIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherGradebook.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <map>
#include <tuple>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports::classscreens;

// The kinds of class whose grades are compared: terms, levels, 言語 apart or merged, and a class whose term-end
// settings hold no year row of 期末観点評価 (no viewpoint gets a year mark; the terms keep theirs).
struct GradedClass {
    const char* name;
    // School year of the class made for the case.
    int grade;
    // How many terms the year is divided into. The year itself comes on top, so 3 here gives four
    // lines per pupil on the list.
    int terms;
    int levels;
    // True when the class shows 国語 with 言語 as one viewpoint, false when its two halves stand
    // apart.
    bool languageMerged;
    // Defaults to true, so a row that leaves it out keeps its year settings. Only the last row of
    // the table below turns it off.
    bool yearSettings = true;
};

// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits or underscores.
const GradedClass kClasses[] = {
    {"ThreeTermsThreeLevels", 3, 3, 3, false},
    {"TwoHalvesFiveLevels", 5, 2, 5, true},
    {"ThreeTermsNoYearSettings", 4, 3, 3, false, false},
};

// Also the lower bound for the counts of grades compared, so a run that reads almost nothing
// cannot pass.
constexpr int kPupils = 30;
// Rows and columns count from 0 on the list's first page: subject headings in row 2, the 評定
// heading in row 3, pupils from row 4, names in column 1.
constexpr int kGradeColumnRow = 3;
constexpr int kSubjectRow = 2;
constexpr int kFirstBodyRow = 4;
constexpr int kNameColumn = 1;
const QString kGradeHeading = u"評定"_qs;

class ScoreListTermGrades : public testing::TestWithParam<GradedClass> {
protected:
    // The class is written and, where asked, stripped of its year rows before the frame opens it,
    // so the program reads the settings in their final state.
    void SetUp() override {
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        FullClassOptions options;
        options.grade = GetParam().grade;
        options.pupils = kPupils;
        options.termDivision = GetParam().terms;
        options.evaluationLevels = GetParam().levels;
        options.languageMerged = GetParam().languageMerged;
        const std::optional<FullClassContents> made = m_folder.MakeClass(options);
        ASSERT_TRUE(made) << m_folder.lastError().toStdString();
        m_archive = made->archive;
        if (!GetParam().yearSettings) {
            ASSERT_TRUE(RemoveYearViewpointSettings(m_archive));
            ASSERT_TRUE(ReadClassTable(m_archive, u"期末観点評価"_qs).size() > 0) << "the terms' rows stay";
        }
        // SetUp runs once per class kind in the same process, so the control class is registered
        // only if an earlier run has not done it.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        program::RegisterProgramScreens();
        m_frame = MakeProgramFrame();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*m_frame, m_archive));
        m_list = OpenScreenInFrame<CClsRepScore>(*m_frame, scorelist::kTemplate, m_owner, m_screen);
        ASSERT_NE(m_list, nullptr);
    }
    // The screen goes before the frame it was opened in. m_list owns nothing and must not be used
    // after this.
    void TearDown() override {
        m_screen.reset();
        m_frame.reset();
        ForgetProgramFrameServices();
    }

    // The list with a line per period under each pupil, as the teacher sets it to read every grade.
    void showEveryPeriod() {
        // The button is pressed only while the setting is off, so a list that already has the
        // viewpoints on top is left as it is.
        if (!m_list->bean()->viewpointsOnTop) {
            ASSERT_TRUE(PressButton(*m_screen, scorelist::kViewpointsOnTop));
        }
        auto* periods = m_screen->itemAs<QComboBox>(scorelist::kPeriodCombo);
        ASSERT_NE(periods, nullptr);
        // The last item is taken as the choice that lists every period.
        periods->setCurrentIndex(periods->count() - 1);
        // The index was set from code and not by a user's choice, so the test sends the selection
        // notice itself and then lets the list settle.
        m_screen->notifyCommand(scorelist::kPeriodCombo, platform::ui::CBN_SELCHANGE);
        SettleEvents();
    }

    // Reads the first page only. A missing cell gives an empty string, which callers treat like a
    // blank cell, and trimming lets headings and names be compared exactly.
    QString text(int column, int row) const {
        const reports::CReportCell* cell = m_list->definition()->book()->pageAt(0)->cellAt(column, row);
        return cell ? cell->text.trimmed() : QString();
    }

    // (pupil id, subject, period index: the terms, then the year) → the 評定 the list shows.
    using Key = std::tuple<int, int, int>;
    // Finds the grades by the list's own headings and names rather than by fixed columns. Pupils
    // are looked up by name, so two active pupils of the same name would fall together.
    std::map<Key, QString> listedGrades(const TeacherGradebook& hand, int periods) const {
        const reports::CReportPage& page = *m_list->definition()->book()->pageAt(0);
        std::map<QString, int> subjectOf;
        for (const int subject : hand.subjects()) {
            subjectOf[hand.subjectName(subject)] = subject;
        }
        // The 評定 columns, each under its subject's heading (the text of the merged block to its left).
        std::map<int, int> gradeColumns;
        for (int c = 0; c <= page.lastUsedColumn; ++c) {
            if (text(c, kGradeColumnRow) != kGradeHeading) {
                continue;
            }
            // The subject is the nearest text to the left in the heading row. With a heading in
            // column 2 and 評定 in column 6, columns 6 to 3 are blank and column 2 gives the name.
            for (int a = c; a >= 0; --a) {
                if (const QString name = text(a, kSubjectRow); !name.isEmpty()) {
                    // An expectation and not an assertion, since this method returns a value.
                    // Reading goes on after an unknown heading.
                    EXPECT_TRUE(subjectOf.contains(name)) << name.toStdString();
                    gradeColumns[c] = subjectOf[name];
                    break;
                }
            }
        }
        EXPECT_FALSE(gradeColumns.empty()) << "no 評定 column";
        std::map<QString, int> pupilOf;
        for (const TeacherGradebook::Pupil& p : hand.activePupils()) {
            pupilOf[p.name] = p.id;
        }
        std::map<Key, QString> grades;
        for (int r = kFirstBodyRow; r <= page.lastUsedRow; ++r) {
            const auto pupil = pupilOf.find(text(kNameColumn, r));
            // Rows whose name cell is no active pupil's name are passed over. The lines of a
            // pupil's later periods are read from his first line below.
            if (pupil == pupilOf.end()) {
                continue;
            }
            for (int period = 0; period < periods; ++period) {
                for (const auto& [column, subject] : gradeColumns) {
                    // Each period stands one row further down. For a pupil at row 4 in a class of
                    // three terms, rows 4 to 6 hold the terms and row 7 the year.
                    grades[{pupil->second, subject, period}] = text(column, r + period);
                }
            }
        }
        return grades;
    }

    // Members are destroyed in reverse order, so the folder with the class file outlives the frame
    // and the screens.
    FullClassFolder m_folder;
    QString m_archive;
    ScriptedPrompter m_prompts;
    std::unique_ptr<app::CMainFrame> m_frame;
    // Declared before m_screen so that the owner outlives the screen opened for it.
    platform::ui::Dialog m_owner{0, platform::ui::WindowKind::Screen};
    std::unique_ptr<platform::ui::Dialog> m_screen;
    CClsRepScore* m_list = nullptr;
};

// The list is compared first with the grades worked out by hand, then with the editor. Both
// comparisons use the same map of listed grades, so passing both ties all three together.
TEST_P(ScoreListTermGrades, EveryPeriodsGradeIsTheEditorsAndTheTeachers) {
    const TeacherGradebook hand(m_archive);
    ASSERT_TRUE(hand.ok());
    showEveryPeriod();
    std::vector<int> periodCodes = hand.termCodes();
    // Code 0 stands for the year and comes last, in step with the list's lines: with three terms,
    // index 3 is the year.
    periodCodes.push_back(0);
    const int periods = static_cast<int>(periodCodes.size());
    const std::map<Key, QString> listed = listedGrades(hand, periods);

    // The teacher's grade: the period's marks of the viewpoints the grade uses, 言語 as the class shows 国語.
    int compared = 0;
    int graded = 0;
    int yearGraded = 0;
    QStringList differences;
    for (const auto& [key, shown] : listed) {
        const auto& [pupil, subject, period] = key;
        std::vector<int> viewpoints;
        for (const auto& [code, name] : hand.kindViewpoints(subject)) {
            const bool language = code == kLanguageCode;
            const bool halves = code == kKanjiCode || code == kWordsCode;
            // Other subjects use all their viewpoints. For 国語 a merged class leaves out the two
            // halves and an unmerged one leaves out 言語 itself, so the same marks are never counted
            // twice.
            if (subject != kJapaneseCode || (hand.merged() ? !halves : !language)) {
                viewpoints.push_back(code);
            }
        }
        // Attitude is added separately; 0 means the subject has no such viewpoint.
        if (const int attitude = hand.attitudeViewpoint(subject); attitude != 0) {
            viewpoints.push_back(attitude);
        }
        QString expected = hand.GuideGrade(pupil, subject, viewpoints, periodCodes[static_cast<size_t>(period)]);
        // The hand calculation writes a missing grade as "-", while the list leaves the cell
        // blank.
        expected = expected == u"-" ? QString() : expected;
        ++compared;
        graded += expected.isEmpty() ? 0 : 1;
        yearGraded += !expected.isEmpty() && period == periods - 1 ? 1 : 0;
        // Differences are collected, so that one failure tells how many there are and shows the
        // first 20.
        if (shown != expected) {
            differences << u"pupil %1 subject %2 period %3: %4 by hand %5"_qs.arg(pupil)
                               .arg(subject)
                               .arg(periodCodes[static_cast<size_t>(period)])
                               .arg(shown, expected);
        }
    }
    CountFigures(kFigureSuite, u"児童成績一覧表 評定"_qs, QString::fromUtf8(GetParam().name), compared,
                 static_cast<int>(differences.size()));
    // Two blanks also count as equal, so the test asks for more than 30 real grades before the
    // agreement means anything.
    EXPECT_GT(graded, kPupils) << "grades to compare";
    if (!GetParam().yearSettings) {
        EXPECT_EQ(yearGraded, 0) << "a class without year settings has no year mark, so no year grade";
    }
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " of " << compared << " grades differ\n"
                                       << differences.mid(0, 20).join(u'\n').toStdString();

    // The grade editor the list opens shows the same grade of every pupil, subject and period.
    ScriptedDialogs dialogs;
    int editorCompared = 0;
    QStringList editorDifferences;
    // The answer must be set before the button is pressed, because it runs while the editor is
    // open. It works on this test's locals by reference.
    dialogs.answer(gradeedit::kTemplate, [&](platform::ui::Dialog& d) {
        auto& editor = dynamic_cast<CClsRepScoreEvlSet&>(d);
        auto* subjects = editor.itemAs<controls::CExComboBox>(gradeedit::kSubjectCombo);
        EXPECT_NE(subjects, nullptr);
        // The null check is needed because the expectation above does not stop the lambda.
        for (int item = 0; subjects && item < subjects->count(); ++item) {
            if (subjects->currentIndex() != item) {
                // The combo is moved by key as a user would, and its notice comes with a delay.
                // Reading before the notice has gone out could still show the previous subject's
                // grades.
                QTest::keyClick(subjects, Qt::Key_Down);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !subjects->isDelayedNoticePending(); }, 2000));
            }
            for (int shown = 0; shown < static_cast<int>(hand.activePupils().size()); ++shown) {
                // The pupil is asked of the editor each time, so it does not matter on which pupil
                // a subject begins.
                const int pupil = editor.currentPupilId();
                for (int period = 0; period < periods; ++period) {
                    // The editor's cells: the year, then the terms.
                    const bool year = period == periods - 1;
                    // Term grades are found by period index, the year in a grid of its own. A cell
                    // without text counts as blank, as on the list.
                    const QString editorGrade = (year ? editor.yearGradeGrid().GetCellTextAt(0, 0)
                                                      : editor.termGradeGrid().GetCellTextAt(period, 0))
                                                    .value_or(QString());
                    const auto found = listed.find({pupil, editor.subjectCode(), period});
                    // A combination the list does not show is skipped; the count checked at the
                    // end keeps the test from passing when too many are skipped.
                    if (found == listed.end()) {
                        continue;
                    }
                    ++editorCompared;
                    if (found->second != editorGrade) {
                        editorDifferences << u"pupil %1 subject %2 period %3: list %4, editor %5"_qs.arg(pupil)
                                                 .arg(editor.subjectCode())
                                                 .arg(periodCodes[static_cast<size_t>(period)])
                                                 .arg(found->second, editorGrade);
                    }
                }
                QTest::mouseClick(editor.itemAs<QAbstractButton>(gradeedit::kNextButton), Qt::LeftButton);
            }
        }
        return 1;
    });
    ASSERT_TRUE(PressButton(*m_screen, scorelist::kGradeEditor));
    // Fails if the button never opened the editor, in which case nothing above would have been
    // compared.
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_GT(editorCompared, kPupils) << "grades the editor shows";
    EXPECT_TRUE(editorDifferences.isEmpty())
        << editorDifferences.size() << " of " << editorCompared << " grades differ\n"
        << editorDifferences.mid(0, 20).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Classes, ScoreListTermGrades, testing::ValuesIn(kClasses),
                         [](const testing::TestParamInfo<GradedClass>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests

// A grade result list with nothing to show (no subject chosen, or no pupil in the grade's classes yet) hands out no
// sheet of headings only: its outputs are off, and come back once a subject is ticked or a pupil is there, the
// output then holding the figures the teacher's gradebook gives.

#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"
#include "tests/totals/ClassFiguresByHand.h"
#include "tests/totals/GradeClasses.h"
#include "totals/screens/GradeTotalListScreen.h"
#include "totals/screens/GradeTotalScreenIds.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace totals {
namespace {

enum class Nothing { EverySubjectUnticked, NoPupilsYet };

struct NothingCase {
    int list;
    Nothing nothing;
    bool runningTotals;  // 集計逐次更新
};

std::string NothingName(const testing::TestParamInfo<NothingCase>& info) {
    const NothingCase& c = info.param;
    std::string name = c.list == app::kGradeClassList ? "ClassList" : "PupilList";
    name += c.nothing == Nothing::EverySubjectUnticked ? "EverySubjectUnticked" : "NoPupilsYet";
    name += c.runningTotals ? "Running" : "NotRunning";
    return name;
}

void PrintTo(const NothingCase& c, std::ostream* os) {
    *os << NothingName({c, 0});
}

struct ListIds {
    std::array<int, 3> outputs;  // preview, workbook, CSV
    const int* boxes;
};

ListIds IdsOf(int list) {
    if (list == app::kGradeClassList) {
        return {
            {screens::classlist::kPreviewButton, screens::classlist::kWorkbookButton, screens::classlist::kCsvButton},
            screens::classlist::kSubjectBoxes};
    }
    return {{screens::pupillist::kPreviewButton, screens::pupillist::kWorkbookButton, screens::pupillist::kCsvButton},
            screens::pupillist::kSubjectBoxes};
}

class NothingToShow : public testing::TestWithParam<NothingCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_files.isValid());
        if (GetParam().nothing == Nothing::EverySubjectUnticked) {
            ASSERT_TRUE(GradeClasses::get().error().isEmpty()) << GradeClasses::get().error().toStdString();
            m_open = GradeClasses::get().archive(u"2"_qs);
            m_other = GradeClasses::get().archive(u"1"_qs);
        } else {
            makeGradeWithoutPupils();
        }
    }
    void TearDown() override {
        if (GetParam().nothing == Nothing::EverySubjectUnticked) {
            GradeClasses::get().Restore();
        }
    }

    // Classes 1 (open) and 2 of a grade at the start of the year, no pupil on either roster; and class 2 as it is
    // once its pupils are entered and scored, kept aside.
    void makeGradeWithoutPupils() {
        tests::FullClassOptions empty;
        empty.pupils = 0;
        {
            tests::FullClassOptions scored;
            scored.className = u"2"_qs;
            scored.pupils = 4;
            tests::FullClassFolder later;
            ASSERT_TRUE(later.ok());
            const auto made = later.MakeClass(scored);
            ASSERT_TRUE(made) << later.lastError().toStdString();
            m_scored = m_files.filePath(u"scored.zip"_qs);
            ASSERT_TRUE(QFile::copy(made->archive, m_scored));
        }
        m_folder = std::make_unique<tests::FullClassFolder>();
        ASSERT_TRUE(m_folder->ok());
        tests::FullClassOptions second = empty;
        second.className = u"2"_qs;
        const auto made = m_folder->MakeGrade({empty, second});
        ASSERT_TRUE(made) << m_folder->lastError().toStdString();
        m_open = (*made)[0].archive;
        m_other = (*made)[1].archive;
    }

    static QStringList offered(const screens::GradeTotalListScreen& screen) {
        QStringList on;
        for (const int id : IdsOf(GetParam().list).outputs) {
            const QWidget* button = screen.item(id);
            EXPECT_NE(button, nullptr) << id;
            if (button && button->isEnabled() && button->isVisibleTo(&screen)) {
                on << QString::number(id);
            }
        }
        return on;
    }
    static QStringList all() {
        QStringList ids;
        for (const int id : IdsOf(GetParam().list).outputs) {
            ids << QString::number(id);
        }
        return ids;
    }
    static void click(screens::GradeTotalListScreen& screen, int id) {
        ASSERT_TRUE(tests::PressButton(screen, id)) << id;
        tests::SettleEvents();
    }
    // A legend of thresholds the class does not have.
    static bool zeroLegend(const std::vector<QStringList>& page) {
        return std::any_of(page.begin(), page.end(), [](const QStringList& row) {
            return std::any_of(row.begin(), row.end(), [](const QString& t) { return t.contains(u"A=0%"_qs); });
        });
    }

    tests::ScriptedPrompter m_prompts;
    QTemporaryDir m_files;
    std::unique_ptr<tests::FullClassFolder> m_folder;
    QString m_open;
    QString m_other;
    QString m_scored;
};

TEST_P(NothingToShow, NoOutputIsOfferedUntilThereIsSomethingToShow) {
    const NothingCase& c = GetParam();
    const ListIds ids = IdsOf(c.list);
    const bool noPupils = c.nothing == Nothing::NoPupilsYet;
    if (noPupils) {
        m_prompts.answerMessage();  // the open class's empty roster, as its login tells
    }
    GradeTotalFrame opened = OpenGradeTotalPage(m_open);
    ASSERT_NE(opened.settings, nullptr);
    opened.frame->ClassContext().applicationState().runningTotals = c.runningTotals;
    screens::GradeTotalListScreen* screen = OpenGradeTotalList(opened, c.list);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->hasClasses());

    if (noPupils) {
        EXPECT_EQ(offered(*screen), QStringList()) << "a grade of empty rosters";
    } else {
        EXPECT_EQ(offered(*screen), all());
        for (int i = 0; i < 5; ++i) {
            const auto* box = screen->itemAs<QAbstractButton>(ids.boxes[i]);
            if (box && box->isEnabled() && box->isChecked()) {
                click(*screen, ids.boxes[i]);
            }
        }
        EXPECT_EQ(offered(*screen), QStringList()) << "every subject unticked";
    }
    const size_t asked = m_prompts.fileQuestions().size();
    EXPECT_FALSE(tests::PressButton(*screen, ids.outputs[2]));
    tests::SettleEvents();
    EXPECT_EQ(m_prompts.fileQuestions().size(), asked) << "no file offered";
    EXPECT_FALSE(zeroLegend(ShownPage(*screen)));

    // Something to show: 国語 ticked again, or class 2's pupils entered and the classes read again by a box.
    QString shown;
    if (noPupils) {
        ASSERT_TRUE(QFile::remove(m_other));
        ASSERT_TRUE(QFile::copy(m_scored, m_other));
        click(*screen, ids.boxes[0]);
        click(*screen, ids.boxes[0]);
        shown = u"2"_qs;
    } else {
        click(*screen, ids.boxes[0]);
        shown = u"1"_qs;
    }
    EXPECT_EQ(offered(*screen), all());

    const QString path = m_files.filePath(u"list.csv"_qs);
    m_prompts.answerFile(path);
    click(*screen, ids.outputs[2]);
    ASSERT_TRUE(QFile::exists(path));
    const QString kept = tests::testOutputFolder(u"totals"_qs) + u"/nothing_"_qs +
                         QString::fromStdString(NothingName({c, 0})) + u".csv"_qs;
    QFile::remove(kept);
    QFile::copy(path, kept);
    const std::vector<QStringList> csv = tests::readWithPythonCsv(path);
    EXPECT_FALSE(zeroLegend(csv));
    const ClassFiguresByHand hand(m_other, m_open);
    ASSERT_TRUE(hand.ok());
    const QStringList differences = c.list == app::kGradeClassList ? hand.DifferencesOnClassList(csv, shown)
                                                                   : hand.DifferencesOnPupilList(csv, shown);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    const QStringList told = noPupils ? QStringList{QString::fromUtf16(app::kNoRosterMessage)} : QStringList();
    EXPECT_EQ(m_prompts.messageTexts(), told) << "nothing else told";
    CloseGradeTotalFrame(opened);
}

std::vector<NothingCase> EveryNothing() {
    std::vector<NothingCase> cases;
    for (const int list : {app::kGradeClassList, app::kGradePupilList}) {
        for (const Nothing nothing : {Nothing::EverySubjectUnticked, Nothing::NoPupilsYet}) {
            for (const bool running : {true, false}) {
                cases.push_back({list, nothing, running});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(GradeLists, NothingToShow, testing::ValuesIn(EveryNothing()), NothingName);

}  // namespace
}  // namespace totals

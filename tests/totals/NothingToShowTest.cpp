// A grade result list with nothing to show (no subject chosen, or no pupil in the grade's classes yet) hands out no
// sheet of headings only: its outputs are off, and come back once a subject is ticked or a pupil is there, the
// output then holding the figures the teacher's gradebook gives. With no subject the screen still names the grade:
// every pupil under 総合, or every class, in the gradebook's order.

#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "store/MyXmlRWApp.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherGradebook.h"
#include "tests/support/TestOutput.h"
#include "tests/totals/ClassFiguresByHand.h"
#include "tests/totals/GradeClasses.h"
#include "totals/screens/GradeTotalListScreen.h"
#include "totals/screens/GradeTotalScreenIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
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

// The pupil list's lines, from the first pupil down to the lower 学年平均: "順位|氏名|年|組" each.
constexpr size_t kPupilListFirstRow = 6;
QStringList PupilLines(const std::vector<QStringList>& page) {
    QStringList lines;
    for (size_t r = kPupilListFirstRow; r < page.size() && page[r].value(0) != u"学年平均"_qs; ++r) {
        lines << page[r].mid(0, 4).join(u'|');
    }
    return lines;
}

// What stands right of the pupils' 組, line by line.
QStringList FiguresBeside(const std::vector<QStringList>& page) {
    QStringList figures;
    for (size_t r = kPupilListFirstRow; r < page.size() && page[r].value(0) != u"学年平均"_qs; ++r) {
        figures << page[r].mid(4).join(u""_qs);
    }
    return figures;
}

// Each class's label on the class list, top down.
QStringList ClassLines(const std::vector<QStringList>& page) {
    QStringList lines;
    for (const QStringList& row : page) {
        if (row.value(0).endsWith(u"組"_qs)) {
            lines << row.value(0);
        }
    }
    return lines;
}

// The grade as the teacher's gradebook lists it when nothing ranks a pupil above another: the taking-part classes
// by ランク, each class's pupils by 出席番号, all sharing rank 1. Pupil-list lines, or class labels.
QStringList GradebookLines(int list, const QString& open) {
    std::vector<GradeTotalClassRow> rows = RowsOnDisk(open);
    std::erase_if(rows, [](const GradeTotalClassRow& row) { return !row.used; });
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
    QStringList lines;
    for (const GradeTotalClassRow& row : rows) {
        if (list == app::kGradeClassList) {
            lines << u"%1年　%2組"_qs.arg(kGrade).arg(row.className);
            continue;
        }
        const QString archive = GradeClasses::get().archive(row.className);
        {
            const tests::TeacherGradebook book(archive);
            EXPECT_TRUE(book.ok()) << row.className.toStdString();
            for (const tests::TeacherGradebook::Pupil& pupil : book.activePupils()) {
                lines << u"1|%1|%2|%3"_qs.arg(pupil.name).arg(kGrade).arg(row.className);
            }
        }
        // The gradebook reads through the program's documents: none is left loaded for the program to find later.
        store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
    }
    return lines;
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
        // With 集計逐次更新 off the list shown is the one built before the clicks; opening it (after the other list)
        // builds it again.
        if (!c.runningTotals) {
            const int other = c.list == app::kGradeClassList ? app::kGradePupilList : app::kGradeClassList;
            ASSERT_NE(OpenGradeTotalList(opened, other), nullptr);
            screen = OpenGradeTotalList(opened, c.list);
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(offered(*screen), QStringList()) << "every subject unticked, the list opened again";
        }
        const std::vector<QStringList> page = ShownPage(*screen);
        if (c.list == app::kGradeClassList) {
            EXPECT_EQ(ClassLines(page), GradebookLines(c.list, m_open));
        } else {
            ASSERT_GT(page.size(), 3u);
            EXPECT_EQ(page[3].mid(4).join(u""_qs), u"総合"_qs) << "総合 heads the figures whatever is chosen";
            EXPECT_EQ(PupilLines(page), GradebookLines(c.list, m_open));
            const QStringList figures = FiguresBeside(page);
            EXPECT_EQ(figures, QStringList(figures.size(), QString())) << "総合 over no subject is no figure";
        }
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

// The 基準 box offers every subject the grade has, ticked or not. A subject unticked ranks nobody: its group is not
// shown, so no figure of it could explain an order, and every pupil shares rank 1 in the gradebook's order while the
// ticked subjects' figures stay. A ticked subject chosen ranks by its own year figure, shown beside the rank.
class CriterionBox : public testing::Test {
protected:
    // The choices the screen remembers go with the classes.
    void TearDown() override { GradeClasses::get().Restore(); }
};

TEST_F(CriterionBox, AnUntickedSubjectRanksNobodyAndATickedOneRanksByItsYear) {
    ASSERT_TRUE(GradeClasses::get().error().isEmpty()) << GradeClasses::get().error().toStdString();
    tests::ScriptedPrompter prompts;
    const QString open = GradeClasses::get().archive(u"2"_qs);
    GradeTotalFrame opened = OpenGradeTotalPage(open);
    ASSERT_NE(opened.settings, nullptr);
    opened.frame->ClassContext().applicationState().runningTotals = true;
    screens::GradeTotalListScreen* screen = OpenGradeTotalList(opened, app::kGradePupilList);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->hasClasses());
    using namespace screens::pupillist;

    // 算数 alone ticked.
    constexpr size_t kMathBox = 2;
    QStringList offeredSubjects{u"総合"_qs};
    for (size_t i = 0; i < std::size(kSubjectBoxes); ++i) {
        auto* box = screen->itemAs<QAbstractButton>(kSubjectBoxes[i]);
        ASSERT_NE(box, nullptr);
        if (!box->isEnabled()) {
            continue;
        }
        offeredSubjects << box->text();
        if (box->isChecked() != (i == kMathBox)) {
            ASSERT_TRUE(tests::PressButton(*screen, kSubjectBoxes[i]));
            tests::SettleEvents();
        }
    }
    ASSERT_TRUE(offeredSubjects.contains(u"国語"_qs) && offeredSubjects.contains(u"算数"_qs));
    const auto* criteria = screen->itemAs<QComboBox>(kCriterionList);
    ASSERT_NE(criteria, nullptr);
    QStringList entries;
    for (int i = 0; i < criteria->count(); ++i) {
        entries << criteria->itemText(i);
    }
    EXPECT_EQ(entries, offeredSubjects) << "every subject of the grade, ticked or not";

    const ClassFiguresByHand hand(open, open);
    ASSERT_TRUE(hand.ok());
    const QStringList gradeOrder = GradebookLines(app::kGradePupilList, open);
    ASSERT_TRUE(tests::ChooseEntry(*screen, kCriterionList, static_cast<int>(entries.indexOf(u"国語"_qs))));
    tests::SettleEvents();
    {
        const std::vector<QStringList> page = ShownPage(*screen);
        ASSERT_GT(page.size(), 3u);
        EXPECT_TRUE(screen->itemAs<QAbstractButton>(kAchievementOrder)->isChecked());
        EXPECT_EQ(page[1].value(0), u"並び：到達度順　基準：国語"_qs);
        EXPECT_EQ(page[3].mid(4).join(u""_qs), u"総合算数"_qs) << "国語 is not shown";
        EXPECT_EQ(PupilLines(page), gradeOrder) << "nobody ranked above another";
        const QStringList differences = hand.DifferencesOnPupilList(page, u"2"_qs);
        EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    }

    ASSERT_TRUE(tests::ChooseEntry(*screen, kCriterionList, static_cast<int>(entries.indexOf(u"算数"_qs))));
    tests::SettleEvents();
    const std::vector<QStringList> page = ShownPage(*screen);
    ASSERT_GT(page.size(), 3u);
    EXPECT_EQ(page[1].value(0), u"並び：到達度順　基準：算数"_qs);
    // 算数's 年間, the last column of its group after 総合's.
    const qsizetype periods = page[4].indexOf(u"年間"_qs) - 3;
    ASSERT_GT(periods, 1);
    const qsizetype mathYear = 4 + 2 * periods - 1;
    EXPECT_EQ(page[3].value(4 + periods), u"算数"_qs);
    EXPECT_EQ(page[4].value(mathYear), u"年間"_qs);
    std::vector<std::pair<double, int>> ranked;  // 算数's year figure (-1 none), rank; top down
    for (size_t r = kPupilListFirstRow; r < page.size() && page[r].value(0) != u"学年平均"_qs; ++r) {
        const QString figure = page[r].value(mathYear);
        ranked.emplace_back(figure.isEmpty() ? -1.0 : figure.toDouble(), page[r].value(0).toInt());
    }
    ASSERT_EQ(ranked.size(), static_cast<size_t>(gradeOrder.size()));
    EXPECT_EQ(ranked.front().second, 1);
    for (size_t i = 1; i < ranked.size(); ++i) {
        const auto& [above, aboveRank] = ranked[i - 1];
        const auto& [figure, rank] = ranked[i];
        EXPECT_GE(above, figure) << "line " << i << ": the higher 算数 first";
        EXPECT_EQ(rank, above == figure ? aboveRank : static_cast<int>(i) + 1) << "line " << i;
    }
    EXPECT_EQ(prompts.messageTexts(), QStringList()) << "nothing told";
    CloseGradeTotalFrame(opened);
}

INSTANTIATE_TEST_SUITE_P(GradeLists, NothingToShow, testing::ValuesIn(EveryNothing()), NothingName);

}  // namespace
}  // namespace totals

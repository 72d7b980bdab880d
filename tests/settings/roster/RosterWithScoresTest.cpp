// The name list page on the awkward class (eight pupils, a year of scores and evaluations): a pupil whose name the
// teacher empties never leaves the roster without the deletion question naming him, and the archive read back holds
// what she chose, table by table.
#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "settings/CChgCfgNameList.h"
#include "settings/NameListIds.h"
#include "tests/support/CachedFullClass.h"
#include "tests/support/ClassTables.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace tests {
namespace {

using settings::CChgCfgNameList;
using namespace settings::namelist;

// The tables as ReadClassTables names them.
const QString kRosterTable = u"T_名簿"_qs;
const QString kScoreTable = u"T_単元別得点"_qs;
const QString kUnitTable = u"T_単元情報"_qs;
// The last pupil by entry order: 出席番号 4, who joined late, with scores since.
constexpr int kLastRow = 7;

class RosterWithScores : public testing::Test {
protected:
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void SetUp() override {
        ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
        QString error;
        const std::optional<QString> archive = CachedFullClass(folder(), AwkwardClass(3, 3, false, false), error);
        ASSERT_TRUE(archive) << error.toStdString();
        m_archive = *archive;
        m_frame = OpenClassAfterLogin(m_archive, 0, error);
        ASSERT_TRUE(m_frame) << error.toStdString();
        m_screen = dynamic_cast<CChgCfgNameList*>(OpenMenuScreen(*m_frame, app::kSettingPage, app::kNameListSettings));
        ASSERT_NE(m_screen, nullptr);
        // The class as the login left it (its textbook publisher saved).
        m_before = ReadClassTables(m_archive);
        m_pupil = m_frame->ClassContext().roster().FindByEntryOrder(kLastRow + 1);
        ASSERT_EQ(m_screen->rowIds()[kLastRow], m_pupil.pupilId);
        ASSERT_GT(scoreRowsOf(m_before, m_pupil.pupilId), 0) << "he has scores";
    }
    void TearDown() override {
        m_screen = nullptr;
        m_frame.reset();
        ForgetProgramFrameServices();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }

    static int scoreRowsOf(const ClassTables& tables, int pupilId) {
        const auto table = tables.find(kScoreTable);
        if (table == tables.end()) {
            return 0;
        }
        return static_cast<int>(std::count_if(table->second.begin(), table->second.end(), [&](const TableRow& row) {
            const auto id = row.find(u"児童管理番号"_qs);
            return id != row.end() && id->second == QString::number(pupilId);
        }));
    }
    // The teacher selects the pupil's name and presses Delete.
    void deleteName(int row) {
        controls::CExGrid& grid = m_screen->grid();
        grid.ClearSelection();
        grid.SetCellSelection(kNameColumn, row, 1, false);
        grid.setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&grid, &press);
        SettleEvents();
        ASSERT_EQ(grid.GetCellText(kNameColumn, row).value_or(u"?"_qs), QString());
    }
    void save() {
        ASSERT_TRUE(PressButton(*m_screen, kSaveButton));
        SettleEvents();
    }
    QString question() const { return m_pupil.name + QString::fromUtf16(kDeleteQuestion); }

    ScriptedPrompter m_prompts;
    QString m_archive;
    ClassTables m_before;
    std::unique_ptr<app::CMainFrame> m_frame;
    CChgCfgNameList* m_screen = nullptr;
    classcontext::_stPupilInfo m_pupil;
};

// Cancel at the question saves nothing; the name typed again is the same pupil: every table as it was.
TEST_F(RosterWithScores, AnEmptiedNameAsksAndCancelOrTheNameAgainKeepsEveryTable) {
    deleteName(kLastRow);
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    save();
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{question()});
    TableComparison comparison = CompareTables(m_before, ReadClassTables(m_archive));
    EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.join(u'\n').toStdString();
    EXPECT_TRUE(m_screen->isEdited());

    m_screen->grid().SetCellTextAt(m_screen->grid().GetColumnIndex(kNameColumn), kLastRow, m_pupil.name,
                                   m_pupil.reading, true, true);
    save();
    EXPECT_EQ(m_prompts.messages().size(), 1u) << "nothing more asked";
    EXPECT_FALSE(m_screen->isEdited());
    comparison = CompareTables(m_before, ReadClassTables(m_archive));
    EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.join(u'\n').toStdString();
    EXPECT_GT(comparison.rows, 0);
    EXPECT_EQ(m_frame->ClassContext().roster().FindByPupilId(m_pupil.pupilId).entryOrder, kLastRow + 1);
}

// OK at the question lets him go: out of the roster and of every screen, his row and his scores kept in the file,
// nothing else of the class changed.
TEST_F(RosterWithScores, APupilLetGoLeavesTheRosterAndNothingElse) {
    const std::size_t active = m_frame->ClassContext().roster().ActivePupils().size();
    deleteName(kLastRow);
    m_prompts.answerMessage(platform::ui::IDOK);
    save();
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{question()});

    const ClassTables after = ReadClassTables(m_archive);
    const TableComparison others = CompareTables(m_before, after, {kRosterTable, kUnitTable});
    EXPECT_TRUE(others.differences.isEmpty()) << others.differences.join(u'\n').toStdString();
    EXPECT_EQ(scoreRowsOf(after, m_pupil.pupilId), scoreRowsOf(m_before, m_pupil.pupilId));
    const auto roster = after.find(kRosterTable);
    ASSERT_NE(roster, after.end());
    ASSERT_EQ(roster->second.size(), m_before.at(kRosterTable).size()) << "his row stays in the file";
    for (const TableRow& row : roster->second) {
        const bool his = row.at(u"児童管理番号"_qs) == QString::number(m_pupil.pupilId);
        EXPECT_EQ(row.at(u"得点入力順"_qs).isEmpty(), his) << row.at(u"氏名"_qs).toStdString();
    }
    EXPECT_EQ(m_frame->ClassContext().roster().ActivePupils().size(), active - 1);
}

}  // namespace
}  // namespace tests

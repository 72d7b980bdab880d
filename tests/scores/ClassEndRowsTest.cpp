// The last rows of a full class on the per-unit-test screen (the pupils numbered 99 and 100, a pupil who left the
// class): scores typed, deleted, undone, redone and pasted there reach the archive only when saved, and a discarded
// edit leaves it as it was, with the scores of the pupil who left untouched.

#include "app/CScoreEvalSetBase.h"
#include "platform/clipboard/Clipboard.h"
#include "scores/CScoreSubject.h"
#include "scores/ScoreScreenIds.h"
#include "tests/scores/ScoreScreenFixture.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace scores;

namespace tests {

namespace {

const QString kFirst = u"K1"_qs;
const QString kSecond = u"K2"_qs;
constexpr int kNinetyNine = 148;  // the pupil numbered 99, absent for K1
constexpr int kHundred = 149;     // the pupil numbered 100
constexpr int kLeft = 200;        // the pupil who left the class, scored in K1

// 50 pupils numbered 1 to 48, 99 and 100 in entry order (ids 100 to 149), and one who left; two 国語 units of
// term 1 with 話・聞 (20) and 書く (30).
ScoreClassData fullClass() {
    ScoreClassData d;
    for (int i = 0; i < 50; ++i) {
        const int number = i < 48 ? i + 1 : 99 + (i - 48);
        d.pupils.push_back({100 + i, number, i + 1, u"児童%1"_qs.arg(number)});
    }
    d.pupils.push_back({kLeft, 49, 51, u"転出 児童"_qs, true});
    d.units = {{kFirst, 10, 1}, {kSecond, 10, 2}};
    for (const QString& unit : {kFirst, kSecond}) {
        d.viewpoints.insert(
            d.viewpoints.end(),
            {{unit, 101, 1, u"関意態"_qs, 0}, {unit, 102, 2, u"話・聞"_qs, 20}, {unit, 103, 3, u"書く"_qs, 30}});
    }
    d.scores = {{kHundred, kFirst, 102, 2, 12}, {kLeft, kFirst, 102, 2, 5}, {kLeft, kFirst, 103, 3, 25}};
    d.absences = {{kNinetyNine, kFirst}};
    return d;
}

class ClassEndRowsTest : public ScoreScreenTest {
protected:
    // The scores of K1 in the archive, "pupil/viewpoint=score" for each score given, and the absences.
    QStringList archived() {
        QStringList out;
        for (const TableRow& row : savedRows(u"単元別得点"_qs)) {
            if (row.at(u"単元コード"_qs) == kFirst && row.at(u"得点"_qs) != u"-1"_qs) {
                out << row.at(u"児童管理番号"_qs) + u'/' + row.at(u"観点コード"_qs) + u'=' + row.at(u"得点"_qs);
            }
        }
        for (const TableRow& row : savedRows(u"単元別出欠"_qs)) {
            if (row.at(u"単元コード"_qs) == kFirst && row.at(u"欠席フラグ"_qs) == u"1"_qs) {
                out << row.at(u"児童管理番号"_qs) + u" absent"_qs;
            }
        }
        out.sort();
        return out;
    }
    static QString lastRows(const controls::CExGrid& grid) {
        const QStringList columns = {u"番号"_qs, u"欠席"_qs, u"観点1"_qs, u"観点2"_qs, u"合計"_qs};
        return rowTexts(grid, 48, columns) + u" / "_qs + rowTexts(grid, 49, columns);
    }
};

}  // namespace

TEST_F(ClassEndRowsTest, EditsOfTheLastRowsReachTheArchiveOnlyWhenSaved) {
    openScorePage(fullClass());
    CScoreSubject& screen = unitScreen();
    controls::CExGrid& grid = screen.grid();
    ASSERT_EQ(grid.GetRowCount(), 50) << "the pupil who left is not listed";
    const QStringList before = archived();
    ASSERT_EQ(before, (QStringList{u"148 absent"_qs, u"149/102=12"_qs, u"200/102=5"_qs, u"200/103=25"_qs}));
    EXPECT_EQ(lastRows(grid), u"99|11||| / 100|01|12||12"_qs);

    // Typed, then dropped with No on another unit: the archive is as it was.
    typeInto(grid, u"観点2"_qs, 49, u"18"_qs);
    EXPECT_EQ(lastRows(grid), u"99|11||| / 100|01|12|18|30"_qs);
    m_prompts.answerMessage(platform::ui::IDNO);
    click(screen, app::kNextUnitButton);
    click(screen, app::kPreviousUnitButton);
    EXPECT_EQ(lastRows(grid), u"99|11||| / 100|01|12||12"_qs);
    EXPECT_EQ(archived(), before);

    // Deleted, undone, redone and typed, then saved.
    clickCell(grid, u"観点1"_qs, 49);
    pressKey(grid, Qt::Key_Delete);
    EXPECT_EQ(lastRows(grid), u"99|11||| / 100|01|||"_qs);
    click(screen, app::kUndoButton);
    EXPECT_EQ(lastRows(grid), u"99|11||| / 100|01|12||12"_qs);
    click(screen, app::kRedoButton);
    EXPECT_EQ(lastRows(grid), u"99|11||| / 100|01|||"_qs);
    typeInto(grid, u"観点2"_qs, 49, u"30"_qs);
    click(screen, app::kSaveButton);
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
    EXPECT_EQ(archived(), (QStringList{u"148 absent"_qs, u"149/103=30"_qs, u"200/102=5"_qs, u"200/103=25"_qs}));

    // A block pasted over both rows: the absent pupil's row takes nothing and says so; 取消 takes back the rest.
    clickCell(grid, u"観点1"_qs, 48);
    ASSERT_TRUE(platform::clipboard::setText(u"1\t2\r\n3\t4\r\n"_qs));
    m_prompts.answerMessage();
    click(screen, kPasteButton);
    EXPECT_EQ(m_prompts.messages().back().text, u"貼り付けられないデータがありました。"_qs);
    EXPECT_EQ(lastRows(grid), u"99|11||| / 100|01|3|4|7"_qs);
    m_prompts.answerMessage(platform::ui::IDOK);
    click(screen, app::kCancelButton);
    EXPECT_EQ(lastRows(grid), u"99|11||| / 100|01||30|30"_qs);
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
    EXPECT_FALSE(screen.item(app::kUndoButton)->isEnabled());
    EXPECT_EQ(archived(), (QStringList{u"148 absent"_qs, u"149/103=30"_qs, u"200/102=5"_qs, u"200/103=25"_qs}));
}

}  // namespace tests

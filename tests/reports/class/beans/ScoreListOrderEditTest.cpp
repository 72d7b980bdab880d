// The edits of the score list's subject and column order.

#include "reports/class/beans/ScoreListOrderEdit.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

// 漢字 and 言葉 stand directly before 言語, so merging hides positions 1 and 2 between visible columns;
// 算数 has no such parts.
ScoreListLayout Layout() {
    ScoreListLayout layout;
    layout.subjects = {
        {{{u"関意態"_qs, 101}, {u"漢字"_qs, 151}, {u"言葉"_qs, 152}, {u"言語"_qs, 105}, {u"評定"_qs, 999}},
         u"国語"_qs,
         10},
        {{{u"関意態"_qs, 301}, {u"評定"_qs, 999}}, u"算数"_qs, 30},
    };
    return layout;
}

// Lists the rows as the edit shows them, which can be fewer than the layout's entries.
QStringList names(const ScoreListOrderEdit& edit) {
    QStringList out;
    for (const ScoreListOrderEdit::Row& r : edit.Rows()) {
        out << r.name;
    }
    return out;
}

TEST(ScoreListOrderEditTest, AddedSubjectsTakeTheLowestFreeCode) {
    ScoreListLayout layout = Layout();
    ScoreListOrderEdit edit(layout, ScoreListOrderEdit::kSubjects);
    // The edit works on the caller's layout, so its effects are read there; AddAfter returns the
    // new row's index.
    EXPECT_EQ(edit.AddAfter(0), 1);
    EXPECT_EQ(edit.AddAfter(1), 2);
    EXPECT_EQ(layout.subjects[1].code, 101);
    EXPECT_EQ(layout.subjects[2].code, 102);
    // A new subject comes with one empty column of its own.
    ASSERT_EQ(layout.subjects[1].viewpoints.size(), 1u);
    // Column codes count on across subjects: the second new subject gets 1002, not 1001 again.
    EXPECT_EQ(layout.subjects[1].viewpoints[0].code, 1001);
    EXPECT_EQ(layout.subjects[2].viewpoints[0].code, 1002);
    EXPECT_EQ(edit.Delete(1), ScoreListOrderEdit::Deleted::Done);
    // Deleting row 1 freed 101 and left 国語, 102 and 算数.
    EXPECT_EQ(edit.AddAfter(-1), 0);
    EXPECT_EQ(layout.subjects[0].code, 101) << "the freed code again, at the top without a row";
    EXPECT_EQ(edit.Delete(1), ScoreListOrderEdit::Deleted::Standard);
    EXPECT_EQ(edit.Delete(9), ScoreListOrderEdit::Deleted::NoRow);
    edit.Rename(0, u"総合"_qs);
    edit.Rename(1, u"別名"_qs);
    // The empty name is that of subject 102, which was not renamed.
    EXPECT_EQ(names(edit), (QStringList{u"総合"_qs, u"国語"_qs, {}, u"算数"_qs})) << "standard names stay";
}

TEST(ScoreListOrderEditTest, MergedLanguagePartsAreNoRowsAndStayInPlace) {
    ScoreListLayout layout = Layout();
    ScoreListOrderEdit edit(layout, ScoreListOrderEdit::kColumns);
    edit.SetSubject(0);
    edit.SetLanguageMerged(true);
    EXPECT_EQ(names(edit), (QStringList{u"関意態"_qs, u"言語"_qs, u"評定"_qs}));
    // Row 1 is 言語, at position 3 because the hidden parts hold 1 and 2.
    EXPECT_EQ(edit.PositionOfRow(1), 3);
    // The move swaps 言語 with the next visible column, position 3 with 0, not with the hidden 言葉
    // beside it.
    ASSERT_TRUE(edit.MoveUp(1));
    QStringList order;
    for (const SupportLinkViewpoint& v : layout.subjects[0].viewpoints) {
        order << v.name;
    }
    EXPECT_EQ(order, (QStringList{u"言語"_qs, u"漢字"_qs, u"言葉"_qs, u"関意態"_qs, u"評定"_qs}));
    EXPECT_FALSE(edit.MoveUp(0));
    EXPECT_FALSE(edit.MoveDown(2));
    EXPECT_FALSE(edit.MoveDown(-1));
    edit.SetShown(2, false);
    EXPECT_FALSE(layout.subjects[0].viewpoints[4].shown) << "the grade can be hidden";
    EXPECT_EQ(edit.Delete(2), ScoreListOrderEdit::Deleted::Standard);
    // A column added after 言語 lands after it, among the hidden parts' neighbours.
    EXPECT_EQ(edit.AddAfter(0), 1);
    // 言語 is now at position 0, so the new column goes to 1, before the hidden 漢字.
    EXPECT_EQ(layout.subjects[0].viewpoints[1].code, 1001);

    edit.SetLanguageMerged(false);
    // The five original columns and the added one, now that the parts are rows again.
    EXPECT_EQ(edit.RowCount(), 6);
    edit.SetSubject(1);
    EXPECT_FALSE(edit.HidesLanguageParts());
}

TEST(ScoreListOrderEditTest, AnEmptyColumnListTakesItsFirstColumn) {
    ScoreListLayout layout = Layout();
    layout.subjects[1].viewpoints.clear();
    ScoreListOrderEdit edit(layout, ScoreListOrderEdit::kColumns);
    edit.SetSubject(1);
    EXPECT_EQ(edit.RowCount(), 0);
    EXPECT_FALSE(edit.MoveUp(0));
    EXPECT_EQ(edit.Delete(-1), ScoreListOrderEdit::Deleted::NoRow);
    // With no row to follow, -1 makes the new column row 0, whereas Delete just above finds no row
    // at -1.
    EXPECT_EQ(edit.AddAfter(-1), 0);
    EXPECT_EQ(layout.subjects[1].viewpoints.size(), 1u);
}

}  // namespace
}  // namespace tests

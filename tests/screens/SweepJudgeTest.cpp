// What the sweep reads from two states of a class and how it judges them, on small documents: a value that changed,
// went or moved reads as such, and the changes outside an action's aim are told apart from those its aim covers, what
// it takes away counting as its aim only after a question naming it or where its window can undo it.

#include "tests/screens/ArchiveDifference.h"
#include "tests/screens/SweepAims.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

const QString kDocument = u"class.xml"_qs;

// A class document of a roster, scores and opinions, the rows given as their XML.
ArchiveTexts classOf(const QString& roster, const QString& scores = {}, const QString& opinions = {}) {
    // The three tables are written even when no rows are given, so each document built here has
    // the same tables, and 児童所見 stays empty unless opinions are passed. The rows go in unescaped
    // and must be well-formed XML themselves.
    return ArchiveTexts::fromXml(
        {{kDocument, u"<クラス><T_名簿>"_qs + roster + u"</T_名簿><T_単元別得点>"_qs + scores +
                         u"</T_単元別得点><T_児童所見>"_qs + opinions + u"</T_児童所見></クラス>"_qs}});
}

// The id goes in twice, as the row's attribute and as its field, since one arg call replaces both
// %1. Name and reading are filled in by a single call, so a percent sign in a name is not taken
// for the next place marker. Passing {} for either leaves the element there but empty, which is
// how the cases make an emptied value.
QString pupil(int id, int order, const QString& name, const QString& reading = u"よみ"_qs) {
    return u"<R_名簿 児童管理番号=\"%1\"><児童管理番号>%1</児童管理番号><得点入力順>%2</得点入力順><氏名>%3</氏名>"
           u"<ふりがな>%4</ふりがな></R_名簿>"_qs.arg(id)
               .arg(order)
               .arg(name, reading);
}

// The unit code is U1 in each row, so pupil id and rank alone tell rows apart: score(1, 2, 34) and
// score(1, 4, 20) are two rows of pupil 1.
QString score(int id, int rank, int points) {
    return u"<R_単元別得点 児童管理番号=\"%1\" ランク=\"%2\"><単元コード>U1</単元コード><得点>%3</得点></R_単元別得点>"_qs
        .arg(id)
        .arg(rank)
        .arg(points);
}

// Writes the changes as one line to compare, such as 名簿:変更:氏名. A change without a field ends after
// its kind, as in 名簿:行削除. Sorting makes the result independent of the order in which
// CompareArchives lists the changes.
QString kinds(const ArchiveDifference& d) {
    QStringList out;
    for (const TableChange& c : d.changes) {
        out << c.table + u':' + describe(c.kind) + (c.field.isEmpty() ? QString() : u':' + c.field);
    }
    out.sort();
    return out.join(u' ');
}

TEST(SweepJudge, ChangesReadAsWhatBecameOfTheData) {
    const QString twoPupils = pupil(1, 1, u"一郎"_qs) + pupil(2, 2, u"花子"_qs);
    struct Case {
        const char* name;
        QString roster;
        QString scores;
        QString expected;
    };
    // Each case gives the state after, set against one state before: two pupils and a score of 30.
    // Swapped orders are expected as two entries, one for each pupil, and as a move rather than a
    // changed value. For the emptied order, {} as an int gives 0, so the row is built with 0 and
    // the text is then replaced to leave the element empty.
    const Case cases[] = {
        {"nothing changed", twoPupils, score(1, 1, 30), u""_qs},
        {"a name changed in place", pupil(1, 1, u"一朗"_qs) + pupil(2, 2, u"花子"_qs), score(1, 1, 30),
         u"名簿:変更:氏名"_qs},
        {"a reading emptied", pupil(1, 1, u"一郎"_qs, {}) + pupil(2, 2, u"花子"_qs), score(1, 1, 30),
         u"名簿:空に:ふりがな"_qs},
        {"a score lowered to not entered", twoPupils, score(1, 1, -1), u"単元別得点:減少:得点"_qs},
        {"a row of nothing but 0 comes: none of the teacher's data", twoPupils, score(1, 1, 30) + score(2, 1, 0),
         u"単元別得点:空の行追加"_qs},
        {"a pupil's row gone", pupil(1, 1, u"一郎"_qs), score(1, 1, 30), u"名簿:行削除"_qs},
        {"two pupils' orders swapped", pupil(1, 2, u"一郎"_qs) + pupil(2, 1, u"花子"_qs), score(1, 1, 30),
         u"名簿:並べ替え:得点入力順 名簿:並べ替え:得点入力順"_qs},
        {"an order emptied",
         pupil(1, 1, u"一郎"_qs) + pupil(2, {}, u"花子"_qs).replace(u"<得点入力順>0"_qs, u"<得点入力順>"_qs),
         score(1, 1, 30), u"名簿:空に:得点入力順"_qs},
    };
    const ArchiveTexts before = classOf(twoPupils, score(1, 1, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArchiveDifference d = CompareArchives(before, classOf(c.roster, c.scores));
        EXPECT_EQ(kinds(d), c.expected);
        EXPECT_EQ(d.tables, 3) << "every table of either side, the empty one too";
    }
}

TEST(SweepJudge, ARowOfAScreenNamesItsPupilByTheRosterAlone) {
    // Both pupils have the reading よみ, so はなこ matches nobody. The cell 1 equals pupil 1's id and
    // must not count, while 花子 is found in spite of the spaces around it; the answer is that
    // pupil's 児童管理番号, 2.
    const ArchiveTexts roster = classOf(pupil(1, 1, u"一郎"_qs) + pupil(2, 2, u"花子"_qs));
    EXPECT_EQ(PupilNamedBy(roster, {u"1"_qs, u" 花子 "_qs, u"はなこ"_qs}), u"2"_qs);
    EXPECT_EQ(PupilNamedBy(roster, {u"一郎"_qs, u"花子"_qs}), QString()) << "two pupils name no one row";
    EXPECT_EQ(PupilNamedBy(roster, {u"国語"_qs, u"45"_qs}), QString()) << "a row of no pupil";
}

TEST(SweepJudge, OnlyTheAimedAndWhatWasAskedForStaysInside) {
    const ArchiveTexts before = classOf(pupil(1, 1, u"一郎"_qs) + pupil(2, 2, u"花子"_qs), score(1, 1, 30));
    const auto changesTo = [&](const QString& roster, const QString& scores) {
        return CompareArchives(before, classOf(roster, scores)).changes;
    };
    const auto aimOf = [](SweptKind kind, Aim aim, const char16_t* tables, const char16_t* askedBy, bool own) {
        DeclaredAim a;
        a.window = 1;
        a.kind = kind;
        a.aim = aim;
        a.tables = tables;
        a.askedBy = askedBy;
        a.takesItsOwn = own;
        return a;
    };
    const auto toldBy = [](DeclaredAim a, const char16_t* word) {
        a.toldBy = word;
        return a;
    };
    // A 言語 of 34 (漢字 20) typed 35 and saved as its halves, before a lock.
    const QString twoPupils = pupil(1, 1, u"一郎"_qs) + pupil(2, 2, u"花子"_qs);
    // Two values change here, rank 2 from 34 to 35 and rank 4 from 20 to 21. The last two cases
    // share them: with the notice shown both are inside the aim, without it both are outside,
    // hence their 0 and 2.
    const std::vector<TableChange> languageSaved =
        CompareArchives(classOf(twoPupils, score(1, 2, 34) + score(1, 4, 20)),
                        classOf(twoPupils, score(1, 2, 35) + score(1, 4, 21)))
            .changes;
    const QString lockSaves = u"データが変更されています。保存してからロックします。"_qs;
    struct Case {
        const char* name;
        DeclaredAim aim;
        std::vector<TableChange> changes;
        // Filled by position in the cases: the messages shown, whether the window can undo the
        // action, the chosen cell's value before it, the text typed or pasted, and the id of the
        // pupil whose row was acted on.
        ActionSeen seen;
        size_t outside;
        // Removals let through because a question named them. The value the action was aimed at is
        // not among them: deleting 一郎 and emptying the order of 花子 gives 1, not 2.
        int asked;
    };
    // Two lines, so that a paste can land in two rows, 貼一 in the chosen cell and 貼二 in the next.
    // The case of a narrow field keeps just 貼 of both, and the second row must still be judged
    // outside.
    const QString pasted = u"貼一\r\n貼二"_qs;
    // Some cases differ from another in one thing, which alone must turn the verdict: the deletion
    // without and with a question (1 and 0 outside), the score set to -1 with takesItsOwn on and
    // off (0 and 1), and the names pasted as one value and as a block (1 and 0).
    const Case cases[] = {
        {"a save with nothing edited writes a blank half as 0",
         aimOf(SweptKind::Command, Aim::Nothing, u"", u"", false),
         changesTo(pupil(1, 1, u"一郎"_qs) + pupil(2, 2, u"花子"_qs), score(1, 1, 0)),
         {},
         1,
         0},
        {"a paste into pupil 1's name lays its second line over pupil 2's",
         aimOf(SweptKind::Paste, Aim::OneValue, u"", u"", false),
         changesTo(pupil(1, 1, u"貼一"_qs) + pupil(2, 2, u"貼二"_qs), score(1, 1, 30)),
         {{}, false, u"一郎"_qs, pasted, {}},
         1,
         0},
        {"a pasted line is outside even in a table the aim names",
         aimOf(SweptKind::Paste, Aim::OneValue, u"名簿", u"", false),
         changesTo(pupil(1, 1, u"貼一"_qs) + pupil(2, 2, u"貼二"_qs), score(1, 1, 30)),
         {{}, false, u"一郎"_qs, pasted, {}},
         1,
         0},
        {"a name deleted empties the pupil's order, unasked",
         aimOf(SweptKind::Delete, Aim::OneValue, u"名簿", u"削除", false),
         changesTo(pupil(1, 1, {}) + pupil(2, 2, u"花子"_qs).replace(u"<得点入力順>2"_qs, u"<得点入力順>"_qs),
                   score(1, 1, 30)),
         {{}, false, u"一郎"_qs, {}, {}},
         1,
         0},
        {"the same after a question naming what goes",
         aimOf(SweptKind::Delete, Aim::OneValue, u"名簿", u"削除", false),
         changesTo(pupil(1, 1, {}) + pupil(2, 2, u"花子"_qs).replace(u"<得点入力順>2"_qs, u"<得点入力順>"_qs),
                   score(1, 1, 30)),
         {{u"花子の得点・評価がすべて削除されます。"_qs}, false, u"一郎"_qs, {}, {}},
         0,
         1},
        {"a pupil deleted where the window can undo it",
         aimOf(SweptKind::Command, Aim::Nothing, u"名簿", u"削除", false),
         changesTo(pupil(1, 1, u"一郎"_qs), score(1, 1, 30)),
         {{}, true, {}, {}, {}},
         0,
         0},
        {"a clear that takes its own value",
         aimOf(SweptKind::Command, Aim::OneValue, u"", u"", true),
         changesTo(pupil(1, 1, u"一郎"_qs) + pupil(2, 2, u"花子"_qs), score(1, 1, -1)),
         {},
         0,
         0},
        {"a command that takes another's value",
         aimOf(SweptKind::Command, Aim::OneValue, u"", u"", false),
         changesTo(pupil(1, 1, u"一郎"_qs) + pupil(2, 2, u"花子"_qs), score(1, 1, -1)),
         {},
         1,
         0},
        {"a pasted line cut to the field's width over pupil 2's name",
         aimOf(SweptKind::Paste, Aim::OneValue, u"名簿", u"", false),
         changesTo(pupil(1, 1, u"貼"_qs) + pupil(2, 2, u"貼"_qs), score(1, 1, 30)),
         {{}, false, u"一郎"_qs, pasted, {}},
         1,
         0},
        {"names pasted as a block down from pupil 1's name",
         aimOf(SweptKind::Paste, Aim::Block, u"", u"", false),
         changesTo(pupil(1, 1, u"貼一"_qs) + pupil(2, 2, u"貼二"_qs), score(1, 1, 30)),
         {{}, false, u"一郎"_qs, pasted, {}},
         0,
         0},
        {"a block's line in another field than the chosen cell's",
         aimOf(SweptKind::Paste, Aim::Block, u"", u"", false),
         changesTo(pupil(1, 1, u"貼一"_qs) + pupil(2, 2, u"花子"_qs, u"貼二"_qs), score(1, 1, 30)),
         {{}, false, u"一郎"_qs, pasted, {}},
         1,
         0},
        {"a block that changes a score besides the names",
         aimOf(SweptKind::Paste, Aim::Block, u"", u"", false),
         changesTo(pupil(1, 1, u"貼一"_qs) + pupil(2, 2, u"貼二"_qs), score(1, 1, 31)),
         {{}, false, u"一郎"_qs, pasted, {}},
         1,
         0},
        {"a paste on a sentence the pupil had none of adds his row holding its first line",
         aimOf(SweptKind::Paste, Aim::OneValue, u"児童所見", u"", false),
         CompareArchives(before, classOf(twoPupils, score(1, 1, 30),
                                         u"<R_児童所見 児童管理番号=\"1\"><所見>貼一</所見></R_児童所見>"_qs))
             .changes,
         {{}, false, u"標準の所見"_qs, pasted, {}},
         0,
         0},
        {"a name deleted in pupil 1's row that empties pupil 2's",
         aimOf(SweptKind::Delete, Aim::OneValue, u"", u"", false),
         changesTo(pupil(1, 1, u"一郎"_qs) + pupil(2, 2, {}), score(1, 1, 30)),
         {{}, false, u"一郎"_qs, {}, u"1"_qs},
         1,
         0},
        {"a figure typed in pupil 1's row that lands in pupil 2's",
         aimOf(SweptKind::Type, Aim::OneValue, u"", u"", false),
         changesTo(twoPupils, score(1, 1, 30) + score(2, 1, 45)),
         {{}, false, {}, u"45"_qs, u"1"_qs},
         1,
         0},
        {"the same figure in pupil 1's own row",
         aimOf(SweptKind::Type, Aim::OneValue, u"", u"", false),
         changesTo(twoPupils, score(1, 1, 45)),
         {{}, false, u"30"_qs, u"45"_qs, u"1"_qs},
         0,
         0},
        {"a lock that saves the typed 言語 as its halves after telling so",
         toldBy(aimOf(SweptKind::Undo, Aim::OnePupil, u"", u"", false), u"保存してからロック"),
         languageSaved,
         {{lockSaves}, false, u"34"_qs, u"35"_qs, {}},
         0,
         0},
        {"the same written without telling",
         toldBy(aimOf(SweptKind::Undo, Aim::OnePupil, u"", u"", false), u"保存してからロック"),
         languageSaved,
         {{}, false, u"34"_qs, u"35"_qs, {}},
         2,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case whose two documents came out alike would give Judge nothing to place outside and
        // could pass without testing anything, so it stops the test here.
        ASSERT_FALSE(c.changes.empty());
        const AimVerdict v = Judge(c.aim, c.changes, c.seen);
        EXPECT_EQ(v.outside.size(), c.outside);
        EXPECT_EQ(v.askedRemovals, c.asked);
    }
}

}  // namespace
}  // namespace tests

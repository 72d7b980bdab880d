// The boilerplate masters as the picker and its workbook read them (a small master set of grade 4, see
// BoilerplateFixture.h), and the picker's three slots per category.

#include "store/CExceptionAppDb.h"
#include "store/StoreState.h"
#include "support/BoilerplateMasters.h"
#include "support/BoilerplateSelection.h"
#include "tests/schoolsupport/BoilerplateFixture.h"
#include "tests/support/FullClass.h"

#include <gtest/gtest.h>

namespace support {
namespace {

// Checks the readers of the boilerplate masters (the items of a category, the sentences of an
// item, the sorted rows for the workbook) and then the picker's slot bookkeeping. The tests on the
// masters share a fixture that makes a class folder, installs the small masters and resets the
// store state afterwards. The slot test touches no store: it leads one selection object through a
// chain of steps, each starting from the slots the step before it left.
constexpr int kGrade = 4;

class BoilerplateMasters : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test reads masters that
        // are not in place.
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        ASSERT_TRUE(tests::InstallBoilerplateMasters());
    }
    // gtest destroys the fixture object only after TearDown, so the store state is dropped while
    // the folder still exists.
    void TearDown() override { store::resetStoreState(); }

    tests::FullClassFolder m_folder;
};

// Keeps order and duplicates, so comparing with the expected vector checks the sequence as well as
// the content.
std::vector<int> keysOf(const std::vector<BoilerplateItem>& items) {
    std::vector<int> keys;
    for (const BoilerplateItem& i : items) {
        keys.push_back(i.key);
    }
    return keys;
}

QStringList namesOf(const std::vector<BoilerplateItem>& items) {
    QStringList names;
    for (const BoilerplateItem& i : items) {
        names << i.name;
    }
    return names;
}

TEST_F(BoilerplateMasters, EachCategoryListsTheItemsOfTheGradeInItsOrder) {
    // Special activities are expected as 7022 before 7021, so the order is not simply that of the
    // keys. A category without items, here kBehaviour, gives an empty list.
    const struct {
        int category;
        std::vector<int> keys;
        QStringList names;
    } cases[] = {
        {kSubjectLearning,
         {102, 103, 304, 9901},
         {u"国語の話す・聞く"_qs, u"国語の書く"_qs, u"算数の知識・技能"_qs, u"道徳の自主・自律"_qs}},
        {kIntegratedStudy, {11, 12, 21}, {u"環境の課題設定"_qs, u"環境のまとめ"_qs, u"福祉の課題設定"_qs}},
        {kForeignLanguage, {7501}, {u"聞くこと"_qs}},
        {kSpecialActivities, {7022, 7021}, {u"児童会活動"_qs, u"学級活動"_qs}},
        {kBehaviour, {}, {}},
        {kOtherActivities, {7041}, {u"地域の活動"_qs}},
    };
    for (const auto& c : cases) {
        const std::vector<BoilerplateItem> items = LoadBoilerplateItems(c.category, kGrade);
        EXPECT_EQ(keysOf(items), c.keys) << "category " << c.category;
        EXPECT_EQ(namesOf(items), c.names) << "category " << c.category;
    }
    // Index 1 is key 12, the second viewpoint of the first theme, hence theme 1 and viewpoint 2.
    const std::vector<BoilerplateItem> integrated = LoadBoilerplateItems(kIntegratedStudy, kGrade);
    EXPECT_EQ(integrated[1].theme, 1);
    EXPECT_EQ(integrated[1].viewpoint, 2);
}

TEST_F(BoilerplateMasters, AnItemOffersItsSentencesOfTheGradeInDocumentOrder) {
    const auto codes = [](const std::vector<BoilerplateSentence>& sentences) {
        std::vector<int> out;
        for (const BoilerplateSentence& s : sentences) {
            out.push_back(s.code);
        }
        return out;
    };
    // Theme and viewpoint are -1 here; the integrated study item below needs both, 1 and 1.
    EXPECT_EQ(codes(LoadBoilerplateSentences(kSubjectLearning, {102, -1, -1, {}, 0}, kGrade)),
              (std::vector<int>{1001, 1002}));
    EXPECT_EQ(codes(LoadBoilerplateSentences(kIntegratedStudy, {11, 1, 1, {}, 0}, kGrade)),
              (std::vector<int>{8001, 8002}));
    // 7202 comes before 7201 because no sorting happens here; the workbook list gives the same two
    // in ascending order.
    EXPECT_EQ(codes(LoadBoilerplateSentences(kSpecialActivities, {7021, -1, -1, {}, 0}, kGrade)),
              (std::vector<int>{7202, 7201}));
}

TEST_F(BoilerplateMasters, TheWorkbookListSortsStablyByTheCategorysKeys) {
    const auto listed = [](int category, const std::vector<BoilerplateItem>& items) {
        QStringList rows;
        for (const BoilerplateExportRecord& r : BuildBoilerplateExportList(category, kGrade, items)) {
            // The two strings go into one arg() call, which fills %2 and %3 in a single pass, so a
            // percent sign in an item name is not taken for a placeholder.
            rows << u"%1 %2 %3"_qs.arg(r.code).arg(r.itemName, r.sentence);
        }
        return rows;
    };
    // Only the viewpoints of the item list, grouped by viewpoint.
    EXPECT_EQ(listed(kSubjectLearning, {{304, -1, -1, {}, 0}, {102, -1, -1, {}, 0}}),
              (QStringList{u"1001 国語の話す・聞く 進んで発言しました。"_qs,
                           u"1002 国語の話す・聞く 友達の話をよく聞きました。"_qs,
                           u"3001 算数の知識・技能 筆算ができます。"_qs,
                           u"3002 算数の知識・技能 計算が確かです。\r\n図もかけます。"_qs}));
    EXPECT_TRUE(listed(kSubjectLearning, {}).isEmpty()) << "no item, no sentence";
    // Every foreign-language viewpoint offered in the grade, whatever the item list showed.
    EXPECT_EQ(listed(kForeignLanguage, {}), (QStringList{u"7501 聞くこと 英語の歌を楽しみました。"_qs}));
    EXPECT_EQ(listed(kIntegratedStudy, {}), (QStringList{u"8001 環境の課題設定 川の汚れに気付きました。"_qs,
                                                         u"8002 環境の課題設定 ごみの量を調べました。"_qs,
                                                         u"8003 環境のまとめ 調べたことを新聞にまとめました。"_qs,
                                                         u"8004 福祉の課題設定 高齢者の暮らしを調べました。"_qs}));
    // 7203 leads although its code is the highest, as its item also precedes 学級活動 in the item
    // list; within one item the codes ascend.
    EXPECT_EQ(listed(kSpecialActivities, {}), (QStringList{u"7203 児童会活動 児童会の集会を進めました。"_qs,
                                                           u"7201 学級活動 話し合いで意見を出しました。"_qs,
                                                           u"7202 学級活動 学級の係を務めました。"_qs}));
    // Equal keys keep the document's order.
    EXPECT_EQ(listed(kOtherActivities, {}), (QStringList{u"7401 地域の活動 地域の清掃に参加しました。"_qs,
                                                         u"7401 地域の活動 地域の祭りに参加しました。"_qs}));
}

TEST(BoilerplateMastersUnreadable, AMissingMasterArchiveEndsTheSession) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(QFile::remove(folder.dataFolder() + u"BaseXML.zip"_qs));
    // Masters already held in memory would hide the deletion, so the state is reset between
    // removing the archive and loading.
    store::resetStoreState();
    EXPECT_THROW(LoadBoilerplateItems(kSubjectLearning, kGrade), store::CExceptionAppDb);
}

TEST(BoilerplateSlots, OneSentencePerItemAndThreeItemsPerCategory) {
    BoilerplateSelection selection;
    // Lists every slot of the category, with 0 for a free one.
    const auto codes = [&](int category) {
        std::vector<int> out;
        for (const BoilerplateSlot& s : selection.categorySlots(category)) {
            out.push_back(s.code);
        }
        return out;
    };
    // Each act is a stored call and not a result, because the picks must run one by one inside the
    // loop, with the slots checked after each. Pick gives the index of the slot it used, or -1
    // when all three hold other items.
    const struct {
        const char* step;
        std::function<int()> act;
        int result;
        std::vector<int> held;
    } steps[] = {
        {"a first pick", [&] { return selection.Pick(0, 102, 1001, u"a"_qs); }, 0, {1001, 0, 0}},
        {"the same item again replaces its sentence",
         [&] { return selection.Pick(0, 102, 1002, u"b"_qs); },
         0,
         {1002, 0, 0}},
        {"a second item", [&] { return selection.Pick(0, 304, 3001, u"c"_qs); }, 1, {1002, 3001, 0}},
        {"a third item", [&] { return selection.Pick(0, 9901, 9901, u"d"_qs); }, 2, {1002, 3001, 9901}},
        {"a fourth item is refused", [&] { return selection.Pick(0, 103, 1004, u"e"_qs); }, -1, {1002, 3001, 9901}},
        {"another category has its own slots",
         [&] { return selection.Pick(3, 7021, 7201, u"f"_qs); },
         0,
         {1002, 3001, 9901}},
        {"removing the first moves the others up", [&] { return selection.Remove(0, 0) ? 1 : 0; }, 1, {3001, 9901, 0}},
        {"an empty slot is not removed", [&] { return selection.Remove(0, 2) ? 1 : 0; }, 0, {3001, 9901, 0}},
        {"the freed slot takes a new item",
         [&] { return selection.Pick(0, 103, 1004, u"e"_qs); },
         2,
         {3001, 9901, 1004}},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(s.act(), s.result) << s.step;
        // The held column is category 0's in every step, including the one that picks in category
        // 3, which must leave it as it was.
        EXPECT_EQ(codes(0), s.held) << s.step;
    }
    EXPECT_EQ(codes(3), (std::vector<int>{7201, 0, 0}));
    // 9901 was picked into slot 2 and moved up to slot 1 on the removal; the lookup by code still
    // finds it.
    EXPECT_TRUE(selection.HoldsCode(0, 9901));
    EXPECT_EQ(selection.Occupied(0).size(), 3u);
    selection.Clear();
    EXPECT_TRUE(selection.Occupied(0).empty());
    EXPECT_TRUE(selection.Occupied(3).empty());
}

}  // namespace
}  // namespace support

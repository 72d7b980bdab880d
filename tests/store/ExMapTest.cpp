/*
 * Pins down what callers may rely on in the hash map: how many buckets it gets, how lookup,
 * removal and cursor walks behave, and that stored values do not move. The tests call
 * InitHashTable before the first insert, since the bucket count stays fixed once entries exist.
 * Small counts are chosen to force many keys into few buckets.
 */
#include "store/CExMap.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using store::CExMap;

TEST(CExMap, BucketsAreTheFirstPrimeFromOnePointTwoTimesTheExpectedCount) {
    const struct {
        unsigned expected;
        // The product's fraction is dropped before the search, which may return the number itself:
        // 3 gives 3.6, then 3, already prime; 20 gives 24, then 29.
        unsigned buckets;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {10, 13}, {20, 29}, {100, 127}, {1000, 1201}};
    for (const auto& c : cases) {
        CExMap<int, int> map;
        map.InitHashTable(c.expected);
        EXPECT_EQ(map.GetHashTableSize(), c.buckets) << c.expected << " expected entries";
        EXPECT_EQ(store::ExMapBucketCount(c.expected), c.buckets);
    }
    EXPECT_EQ((CExMap<QString, double>().GetHashTableSize()), 1201u) << "a new map is sized for 1000";
}

TEST(CExMap, KeepsItsBucketCountWhileFilledAndWalksEveryEntryOnce) {
    CExMap<int, QString> map;
    map.InitHashTable(3);
    // Each key leaves remainder 2 when divided by 3, so picking buckets by remainder puts all six
    // in one chain.
    for (int key : {5, 17, 2, 29, 8, 11}) {
        map[key] = QString::number(key * 10);
    }
    EXPECT_EQ(map.GetHashTableSize(), 3u) << "no rehashing once entries exist";
    EXPECT_EQ(map.GetCount(), 6);
    QString value;
    ASSERT_TRUE(map.Lookup(29, value));
    EXPECT_EQ(value, u"290"_qs);
    EXPECT_FALSE(map.Lookup(3, value));
    map.SetAt(29, u"x"_qs);
    EXPECT_EQ(*map.Find(29), u"x"_qs);
    EXPECT_TRUE(map.RemoveKey(17));
    EXPECT_FALSE(map.RemoveKey(17));

    std::vector<int> walked;
    for (bool on = map.Start(); on; on = map.Step()) {
        walked.push_back(map.CurrentKey());
        // Changes the stored entry through the cursor, which the lookup of 8 below confirms.
        map.CurrentValue() += u'!';
    }
    std::sort(walked.begin(), walked.end());
    EXPECT_EQ(walked, (std::vector<int>{2, 5, 8, 11, 29}));
    EXPECT_EQ(map.SortedKeys(), walked) << "output in key order, whatever the hashes";
    EXPECT_EQ(*map.Find(8), u"80!"_qs);

    int visited = 0;
    for (const auto& entry : map) {
        EXPECT_TRUE(entry.value.endsWith(u'!'));
        ++visited;
    }
    EXPECT_EQ(visited, 5);

    CExMap<QString, int> empty;
    EXPECT_FALSE(empty.Start());
    EXPECT_FALSE(empty.Step());
}

// A value stays where it is while other keys come and go, as a builder that fills one entry through a reference while
// adding others needs.
TEST(CExMap, AValueKeepsItsPlaceWhileOtherEntriesComeAndGo) {
    CExMap<int, QString> map;
    map.InitHashTable(1);  // two buckets: every even key shares the first one's
    QString& first = map[0];
    // Inserts an empty string, so the later append yields just "!".
    QString& last = map[200];
    for (int key = 2; key < 200; key += 2) {
        map[key] = QString::number(key);
    }
    EXPECT_TRUE(map.RemoveKey(100));
    first = u"kept"_qs;
    last += u'!';
    EXPECT_EQ(*map.Find(0), u"kept"_qs);
    EXPECT_EQ(*map.Find(200), u"!"_qs);
    EXPECT_EQ(*map.Find(2), u"2"_qs);
    std::vector<int> walked;
    for (bool on = map.Start(); on; on = map.Step()) {
        walked.push_back(map.CurrentKey());
    }
    // Keys 0 to 200 in steps of two make 101 entries, less the removed 100.
    EXPECT_EQ(walked.size(), 100u);
    EXPECT_EQ(map.GetCount(), 100);
}

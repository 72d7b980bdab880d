// The unit-score cache: what it reads, what it hands out per period and pupil, and when it reads again.

#include "platform/xml/XPathText.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/reports/class/achievement/LoaderClass.h"
#include "tests/subjectdata/FreshUnitCachesTest.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using subjectdata::CachedUnitScores;

// The list holds pointers, so comparing two lists directly would compare addresses; as texts the
// rows compare by value and print readably when a test fails.
QStringList texts(const CachedUnitScores& scores) {
    QStringList out;
    for (const subjectdata::_stCacheUnitScore* s : scores) {
        out << u"%1 %2 s%3 v%4 r%5 = %6"_qs.arg(s->pupilId)
                   .arg(s->unitCode)
                   .arg(s->subjectCode)
                   .arg(s->viewpointCode)
                   .arg(s->rank)
                   .arg(s->score);
    }
    return out;
}

class UnitDataCacheTest : public FreshUnitCachesTest {
protected:
    // Reads the open class through the cache. A period or pupil of -1 sets no limit.
    QStringList load(int period, int pupil, bool talliedOnly = false, bool unfiltered = false) {
        CachedUnitScores out;
        subjectdata::LoadCachedUnitScores(*context, u"class.xml"_qs, context->archivePath(), out, period, pupil,
                                          talliedOnly, unfiltered);
        return texts(out);
    }
};

TEST_F(UnitDataCacheTest, ActivePupilsOfUsedUnitsByPeriodAndPupil) {
    // U30-2 of term 2 and U10-1 of term 0 beside the term-1 units: term 0 is kept but never handed out.
    FixtureClassOptions o = LoaderClass();
    // One unit lies in term 2 and one in term 0, each with a score for pupil 0, so a missing row
    // comes from the period and not from the pupil.
    o.extraUnitRows = UnitRow(u"U30-3"_qs, 30, 3, 2, 5) + UnitRow(u"U30-0"_qs, 30, 4, 0, 0);
    o.unitScoreRows += ScoreRow(0, u"U30-3"_qs, 302, 1, 7, 30) + ScoreRow(0, u"U30-0"_qs, 302, 1, 9, 30);
    openClass(o);

    // Transferred pupil 1 and pupil 3, who is not on the roster, are out; the unit outside 単元情報 too; -1 stays
    // "not entered".
    EXPECT_EQ(load(-1, -1), (QStringList{u"0 U30-1 s30 v302 r1 = 16"_qs, u"0 U30-1 s30 v302 r2 = 24"_qs,
                                         u"0 U30-2 s30 v302 r1 = 40"_qs, u"2 U30-1 s30 v302 r1 = 10"_qs,
                                         u"2 U30-2 s30 v302 r1 = -1"_qs, u"0 U30-3 s30 v302 r1 = 7"_qs}));
    // Period 0 means all periods, just like -1; it does not ask for the term-0 unit, which neither
    // call returns.
    EXPECT_EQ(load(0, 0), load(-1, 0));
    EXPECT_EQ(load(2, -1), QStringList{u"0 U30-3 s30 v302 r1 = 7"_qs});
    EXPECT_EQ(load(1, 2), (QStringList{u"2 U30-1 s30 v302 r1 = 10"_qs, u"2 U30-2 s30 v302 r1 = -1"_qs}));
    // An unknown pupil, or a period without units such as 3 here, gives an empty list and no
    // error.
    EXPECT_TRUE(load(1, 99).isEmpty());
    EXPECT_TRUE(load(0 + 3, -1).isEmpty());
}

TEST_F(UnitDataCacheTest, FlagsActOnTheFillingCallOnly) {
    openClass(LoaderClass());
    // The unfiltered fill lets in pupil 1, whose transfer otherwise keeps the row out.
    const QStringList unfiltered = load(-1, 1, false, true);
    EXPECT_EQ(unfiltered, QStringList{u"1 U30-1 s30 v302 r1 = 20"_qs});
    // Still the unfiltered rows until the cache is emptied.
    EXPECT_EQ(load(-1, 1, true, false), unfiltered);
    subjectdata::ClearUnitScoreCache();
    // The cleared cache is filled anew, this time under the flags of this call, so pupil 1 drops
    // out.
    EXPECT_TRUE(load(-1, 1, true, false).isEmpty());
}

TEST_F(UnitDataCacheTest, ASavedDocumentIsReadAgainAnUnsavedEditIsNot) {
    openClass(LoaderClass());
    // This first load fills the cache with pupil 0's three term-1 rows: U30-1 in ranks 1 and 2,
    // and U30-2.
    ASSERT_EQ(load(1, 0).size(), 3);

    store::XmlTableCursor c;
    ASSERT_TRUE(c.Open(context->archivePath(), u"class.xml"_qs));
    // The deletion changes only the open document; the cache goes on serving the three rows until
    // Save writes the archive.
    ASSERT_TRUE(c.Delete(store::classxml::kUnitScoreTable,
                         platform::xml::attributeCondition(store::classxml::kPupilIdField, 0)));
    EXPECT_EQ(load(1, 0).size(), 3);
    ASSERT_TRUE(c.Save());
    EXPECT_TRUE(load(1, 0).isEmpty());
    // Pupil 2's rows are still there, so the cache was read again and not merely emptied.
    EXPECT_EQ(load(1, 2).size(), 2);
}

TEST_F(UnitDataCacheTest, AnotherDocumentIsNotServedFromTheCache) {
    openClass(LoaderClass());
    // The cache must hold rows first; otherwise the call below could not show that they are
    // withheld from another archive path.
    ASSERT_FALSE(load(-1, -1).isEmpty());
    CachedUnitScores out;
    EXPECT_THROW(subjectdata::LoadCachedUnitScores(*context, u"class.xml"_qs, context->archivePath() + u".gone"_qs, out,
                                                   -1, -1, false, false),
                 store::CExceptionAppDb);
    // The failed call leaves the caller's list empty, without rows of the document loaded before.
    EXPECT_TRUE(out.empty());
}

TEST_F(UnitDataCacheTest, TwoTermClassesReportTheHalves) {
    FixtureClassOptions o = LoaderClass();
    o.extraUnitRows = UnitRow(u"U30-3"_qs, 30, 3, 2, 5);
    o.unitScoreRows += ScoreRow(0, u"U30-3"_qs, 302, 1, 7, 30);
    openClass(o);
    // Set before the first load, so the cache is filled under the two-term division.
    context->screen().classSetting.termDivision = 2;
    // The term-1 units lie in half 4 in the fixture, U30-3 in half 5.
    const QStringList all = load(-1, 0);
    // Pupil 0 has three rows in half 4 and one in half 5; a load without a period covers both
    // halves.
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all.last(), u"0 U30-3 s30 v302 r1 = 7"_qs);
    EXPECT_EQ(load(5, 0), QStringList{u"0 U30-3 s30 v302 r1 = 7"_qs});
    // The period codes depend on the division: halves are 4 and 5, terms are 1 to 3, so a caller
    // cannot pass 2 to mean the second half.
    EXPECT_EQ(subjectdata::AllPeriodCodes(2), (std::vector<int>{4, 5}));
    EXPECT_EQ(subjectdata::AllPeriodCodes(3), (std::vector<int>{1, 2, 3}));
}

TEST_F(UnitDataCacheTest, ARowReadsOnlyItsOwnFields) {
    FixtureClassOptions o = LoaderClass();
    const RowFields keys = {{u"児童管理番号"_qs, u"0"_qs}, {u"単元コード"_qs, u"U30-2"_qs}};
    // No 観点コード in the first row, an empty 得点 in the second: neither takes the next row's value.
    o.unitScoreRows =
        RecordRow(u"単元別得点"_qs, keys, {keys[0], keys[1], {u"ランク"_qs, u"1"_qs}, {u"得点"_qs, u"30"_qs}}) +
        RecordRow(u"単元別得点"_qs, keys,
                  {keys[0], keys[1], {u"観点コード"_qs, u"302"_qs}, {u"ランク"_qs, u"1"_qs}, {u"得点"_qs, {}}}) +
        ScoreRow(0, u"U30-2"_qs, 303, 2, 12, 30);
    // This row has an empty 満点 and neither a rank nor a name; it is added after the other criteria
    // rows, so it is read last.
    o.extraCriteriaRows +=
        RecordRow(u"単元観点評価"_qs, {{u"単元コード"_qs, u"U30-2"_qs}},
                  {{u"単元コード"_qs, u"U30-2"_qs}, {u"観点コード"_qs, u"303"_qs}, {u"満点"_qs, {}}});
    openClass(o);
    // A missing viewpoint and an empty score both become -1. Had the first row run on into the
    // second, it would show v302 instead of v-1.
    EXPECT_EQ(load(1, 0), (QStringList{u"0 U30-2 s30 v-1 r1 = 30"_qs, u"0 U30-2 s30 v302 r1 = -1"_qs,
                                       u"0 U30-2 s30 v303 r2 = 12"_qs}));
    subjectdata::CachedUnitPointEvals points;
    subjectdata::LoadCachedUnitPointEvals(*context, context->archivePath(), points, -1);
    ASSERT_FALSE(points.empty());
    const subjectdata::_stCacheUnitPointEval* last = points.back();
    EXPECT_EQ(last->viewpointCode, 303);
    // Numbers that are empty or missing read as -1, so they differ from a real 0; a missing name
    // is an empty text.
    EXPECT_EQ(last->fullMarks, -1);
    EXPECT_EQ(last->rank, -1);
    EXPECT_TRUE(last->viewpointName.isEmpty());
}

TEST_F(UnitDataCacheTest, RowsHandedOutOutliveAClear) {
    openClass(LoaderClass());
    CachedUnitScores held;
    subjectdata::LoadCachedUnitScores(*context, u"class.xml"_qs, context->archivePath(), held, 1, 0, true, false);
    const QStringList before = texts(held);
    subjectdata::ClearUnitDataCaches();
    // Filling the cache between the two clears gives freed rows a chance to be overwritten, so the
    // held list passes only if it keeps its own rows alive.
    ASSERT_FALSE(load(1, 0).isEmpty()) << "filled again";
    subjectdata::ClearUnitDataCaches();
    EXPECT_EQ(texts(held), before);
}

TEST_F(UnitDataCacheTest, TheOtherCaches) {
    FixtureClassOptions o = LoaderClass();
    // All three rows share viewpoint 302 and term 1 and differ in subject; the row of subject 20
    // comes last.
    o.termViewpointRows += TermViewpointRow(1, 15, 302, {10, 5, 0, 0}) + TermViewpointRow(1, 35, 302, {10, 5, 0, 0}) +
                           TermViewpointRow(1, 20, 302, {70, 50, 0, 0});
    o.attitudeItemRows =
        AttitudeItemRow({0, u"U30-1"_qs, 3001, u"A"_qs}) + AttitudeItemRow({2, u"U30-1"_qs, 3001, QString()});
    openClass(o);

    subjectdata::CachedAttitudeTotals totals;
    subjectdata::LoadCachedAttitudeTotals(*context, u"class.xml"_qs, context->archivePath(), totals, -1, false);
    QStringList marks;
    for (const subjectdata::_stCacheAttitudeTotal* t : totals) {
        marks << u"%1 %2 %3"_qs.arg(t->pupilId).arg(t->unitCode, t->mark);
    }
    // The transferred pupil 1 is out; pupil 2's empty mark is a row all the same.
    EXPECT_EQ(marks, (QStringList{u"0 U30-1 A"_qs, u"2 U30-1 B"_qs, u"2 U30-2 "_qs}));

    subjectdata::CachedAttitudeEvals evals;
    subjectdata::LoadCachedAttitudeEvals(*context, context->archivePath(), u"class.xml"_qs, evals);
    subjectdata::LoadCachedAttitudeEvals(*context, context->archivePath(), u"class.xml"_qs, evals);
    // Two rows after two loads: appending would have made four.
    EXPECT_EQ(evals.size(), 2u) << "replaces what the list held";

    // Subjects 15 and 35 are left out; 算数 and 社会 share the key of 302 in term 1, the later row wins.
    const auto thresholds = subjectdata::LoadTermEndPointThresholdMap(context->archivePath());
    // The key is the viewpoint code and the term; the subject is not part of it.
    const auto t = thresholds->find({302, 1});
    ASSERT_NE(t, thresholds->end());
    EXPECT_EQ(t->second.subjectCode, 20);
    // 70 comes from the row of subject 20; the rows added for 15 and 35 have 10.
    EXPECT_EQ(t->second.thresholdA, 70);
    for (const auto& [key, row] : *thresholds) {
        EXPECT_NE(row.subjectCode, 15);
        EXPECT_NE(row.subjectCode, 35);
    }

    bool hasRows = true;
    EXPECT_TRUE(subjectdata::XmlTableHasRows(context->archivePath(), u"class.xml"_qs, hasRows, u"単元別得点"_qs));
    EXPECT_TRUE(hasRows);
    // The result tells whether the table could be looked up, hasRows whether it has rows: an empty
    // table gives true and sets the flag to false.
    EXPECT_TRUE(subjectdata::XmlTableHasRows(context->archivePath(), u"class.xml"_qs, hasRows, u"学年集計設定"_qs));
    EXPECT_FALSE(hasRows);
    // A missing archive returns false, so the flag must not be read then.
    EXPECT_FALSE(
        subjectdata::XmlTableHasRows(context->archivePath() + u".gone"_qs, u"class.xml"_qs, hasRows, u"単元別得点"_qs));
}

}  // namespace
}  // namespace tests

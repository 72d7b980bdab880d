// The matching rows of one grade: the automatic methods as a table, locks, the change of a partner, the release,
// the unlocked-only view and what saving leaves in matching.xml.
#include "common/ConfigPaths.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "totals/PupilMatchingRows.h"
#include "totals/YearComparisonFiles.h"

#include <gtest/gtest.h>

namespace totals {
namespace {

using namespace yearcomparison;

// One pupil as a test states him. Ids and numbers aren't given here: rows() derives them from the
// position in the list, so a test addresses a pupil by where it puts him.
struct Person {
    QString name;
    QString code;
};

// Both sides hang on this: this year's pupils go into slot kThisGrade - 1 = 2 of the per-grade
// array, and last year's are written as grade 2.
constexpr int kThisGrade = 3;

// Builds each model the way the program meets it, with last year's pupils and the saved matches
// coming from files in the archive and only this year's pupils handed over in memory.
class PupilMatchingRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
        // without its folder.
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        m_archive = common::GetInterannualArchivePath();
    }

    // This year's third grade of class "1", ids from 1; last year's second grade, ids from 101.
    PupilMatchingRows rows(const std::vector<Person>& thisYear, const std::vector<Person>& lastYear,
                           const std::vector<SavedMatch>& saved = {}) {
        ThisYearPupils pupils;
        for (size_t i = 0; i < thisYear.size(); ++i) {
            MatchRecord r;
            r.pupilId = static_cast<int>(i) + 1;
            r.name = thisYear[i].name;
            r.code = thisYear[i].code;
            r.className = r.thisYearClass = u"1"_qs;
            r.number = QString::number(i + 1);
            pupils[kThisGrade - 1].push_back(r);
        }
        std::vector<LastYearPupil> before;
        // Ids start at 101 to stay apart from this year's: the third pupil is 103 here and 3
        // there, so an id taken from the wrong side shows up.
        for (size_t i = 0; i < lastYear.size(); ++i) {
            before.push_back({101 + static_cast<int>(i),
                              kThisGrade - 1,
                              lastYear[i].name,
                              u"2"_qs,
                              QString::number(i + 1),
                              lastYear[i].code,
                              {}});
        }
        // One test may call this many times on the same archive, so the files are reset before
        // each fill, and all of them are written before the model loads. EXPECT is used because
        // gtest's ASSERT macros can't stand in a function that returns a value.
        EXPECT_TRUE(ResetYearComparisonFiles(m_archive));
        EXPECT_TRUE(WriteInterannualGrade(m_archive, kThisGrade - 1, before));
        EXPECT_TRUE(WriteMatches(m_archive, saved));
        PupilMatchingRows model(m_archive, pupils);
        EXPECT_TRUE(model.LoadGrade(kThisGrade));
        return model;
    }

    // Per this-year pupil the name of its partner ("" for none), then the names of last year's singles.
    static std::pair<QStringList, QStringList> layout(const PupilMatchingRows& model) {
        // A row with both sides empty falls into neither list. ChangeTarget leaves such a row
        // behind when it moves a pupil away, so compare rows().size() as well where the row count
        // matters.
        QStringList partners;
        QStringList singles;
        for (const MatchingRow& r : model.rows()) {
            if (!r.thisYear.isEmpty()) {
                partners << r.lastYear.name;
            } else if (!r.lastYear.isEmpty()) {
                singles << r.lastYear.name;
            }
        }
        return {partners, singles};
    }

    tests::FullClassFolder m_folder;
    tests::NoticeRecorder m_notices;
    QString m_archive;
};

TEST_F(PupilMatchingRowsTest, TheAutomaticMethodsPairByTheirKeys) {
    // partners follows the order of thisYear with "" for a pupil left alone, singles follows the
    // row order, and duplicates is the value AutoMatch must return.
    struct Case {
        const char* name;
        MatchMethod method;
        std::vector<Person> thisYear;
        std::vector<Person> lastYear;
        QStringList partners;
        QStringList singles;
        bool duplicates;
    };
    // The first case lists last year in reverse, so pairing by position would fail it. In the
    // shared-key cases nobody with that key is paired, but the others still are: 上野 finds his
    // partner although AutoMatch returns true. An empty code rules out a pair under NameAndCode,
    // while under Name it does not matter.
    const std::vector<Case> cases = {
        {"name and code",
         MatchMethod::NameAndCode,
         {{u"青木"_qs, u"1"_qs}, {u"石田"_qs, u"2"_qs}},
         {{u"石田"_qs, u"2"_qs}, {u"青木"_qs, u"1"_qs}},
         {u"青木"_qs, u"石田"_qs},
         {},
         false},
        {"a code differs",
         MatchMethod::NameAndCode,
         {{u"青木"_qs, u"1"_qs}},
         {{u"青木"_qs, u"9"_qs}},
         {u""_qs},
         {u"青木"_qs},
         false},
        {"empty codes need the name alone",
         MatchMethod::NameAndCode,
         {{u"青木"_qs, {}}},
         {{u"青木"_qs, {}}},
         {u""_qs},
         {u"青木"_qs},
         false},
        {"by name", MatchMethod::Name, {{u"青木"_qs, {}}}, {{u"青木"_qs, u"7"_qs}}, {u"青木"_qs}, {}, false},
        {"by code", MatchMethod::Code, {{u"青木"_qs, u"5"_qs}}, {{u"青木 一"_qs, u"5"_qs}}, {u"青木 一"_qs}, {}, false},
        {"two pupils of this year share the key",
         MatchMethod::NameAndCode,
         {{u"青木"_qs, u"1"_qs}, {u"青木"_qs, u"1"_qs}, {u"上野"_qs, u"3"_qs}},
         {{u"青木"_qs, u"1"_qs}, {u"上野"_qs, u"3"_qs}},
         {u""_qs, u""_qs, u"上野"_qs},
         {u"青木"_qs},
         true},
        {"two pupils of last year share the key",
         MatchMethod::NameAndCode,
         {{u"青木"_qs, u"1"_qs}},
         {{u"青木"_qs, u"1"_qs}, {u"青木"_qs, u"1"_qs}},
         {u""_qs},
         {u"青木"_qs, u"青木"_qs},
         true},
        {"names alike without codes: no notice, yet no pair",
         MatchMethod::Name,
         {{u"青木"_qs, {}}, {u"青木"_qs, {}}},
         {{u"青木"_qs, u"4"_qs}},
         {u""_qs, u""_qs},
         {u"青木"_qs},
         false},
        {"a trailing space is another name",
         MatchMethod::Name,
         {{u"青木 "_qs, u"1"_qs}},
         {{u"青木"_qs, u"1"_qs}},
         {u""_qs},
         {u"青木"_qs},
         false},
        {"full width is another code",
         MatchMethod::Code,
         {{u"青木"_qs, u"１２"_qs}},
         {{u"青木"_qs, u"12"_qs}},
         {u""_qs},
         {u"青木"_qs},
         false},
    };
    for (const Case& c : cases) {
        PupilMatchingRows model = rows(c.thisYear, c.lastYear);
        EXPECT_EQ(model.AutoMatch(c.method), c.duplicates) << c.name;
        const auto [partners, singles] = layout(model);
        EXPECT_EQ(partners, c.partners) << c.name;
        EXPECT_EQ(singles, c.singles) << c.name;
        for (const MatchingRow& r : model.rows()) {
            // An automatic pair starts unlocked, and a row with one side only carries kSingle, so
            // the lock value also tells pairs from singles.
            EXPECT_EQ(r.lock, r.isPair() ? kUnlocked : kSingle) << c.name;
        }
    }
}

TEST_F(PupilMatchingRowsTest, ALockedPairStaysAndItsPupilIsOfferedToNobody) {
    // 青木 of this year is locked to 前田 of last year; last year's 青木 finds no partner then.
    PupilMatchingRows model = rows({{u"青木"_qs, u"1"_qs}, {u"石田"_qs, u"2"_qs}},
                                   {{u"前田"_qs, u"9"_qs}, {u"石田"_qs, u"2"_qs}, {u"青木"_qs, u"1"_qs}},
                                   {{101, kThisGrade, u"1"_qs, 1, true}});
    // Loading applies the saved match and pairs nobody else: 石田 is still alone although his name
    // and code stand on both sides.
    EXPECT_EQ(layout(model).first, (QStringList{u"前田"_qs, u""_qs}));
    EXPECT_EQ(model.rows()[0].lock, kLocked);
    // The methods run one after another on the same model, so each also has to cope with the pairs
    // the previous one made. 石田 agrees in name and in code and is paired by all three.
    for (const MatchMethod method : {MatchMethod::NameAndCode, MatchMethod::Name, MatchMethod::Code}) {
        model.AutoMatch(method);
        EXPECT_EQ(layout(model).first, (QStringList{u"前田"_qs, u"石田"_qs}));
        EXPECT_EQ(layout(model).second, QStringList{u"青木"_qs});
        EXPECT_EQ(model.rows()[0].lock, kLocked);
    }

    // With the lock gone the old pair is open to matching again: 青木 gets his namesake with code 1,
    // and 前田 becomes a single.
    model.UnlockAll();
    model.AutoMatch(MatchMethod::NameAndCode);
    EXPECT_EQ(layout(model).first, (QStringList{u"青木"_qs, u"石田"_qs}));
    EXPECT_EQ(layout(model).second, QStringList{u"前田"_qs});
}

TEST_F(PupilMatchingRowsTest, TargetChangeReleaseAndTheUnlockedViewReachMatchingXml) {
    PupilMatchingRows model = rows({{u"青木"_qs, u"1"_qs}, {u"石田"_qs, u"2"_qs}, {u"上野"_qs, u"3"_qs}},
                                   {{u"青木"_qs, u"1"_qs}, {u"石田"_qs, u"2"_qs}, {u"江藤"_qs, u"8"_qs}});
    model.AutoMatch(MatchMethod::NameAndCode);
    // The row numbers used below depend on this layout: 0 青木 and 1 石田 as pairs, 2 上野 alone, 3 江藤
    // of last year alone.
    ASSERT_EQ(model.rows().size(), 4u);
    model.ToggleLock(0);
    EXPECT_FALSE(model.ChangeTarget(0, 3)) << "a locked row takes nobody";
    // The first argument is the row that receives a partner, the second the row he is taken from.
    // Four rows make 0 to 3 valid, so 4 is the first index past the end.
    EXPECT_FALSE(model.ChangeTarget(4, 3)) << "no such row";
    EXPECT_FALSE(model.ChangeTarget(-1, 3));
    // 江藤 goes to 上野; the row of its own stays, empty, until the next load.
    EXPECT_TRUE(model.ChangeTarget(2, 3));
    EXPECT_EQ(layout(model).first, (QStringList{u"青木"_qs, u"石田"_qs, u"江藤"_qs}));
    EXPECT_EQ(model.rows().size(), 4u);
    // Receiving a partner turns the row from a single into an unlocked pair.
    EXPECT_EQ(model.rows()[2].lock, kUnlocked);
    // Releasing splits the pair: this year's 石田 keeps row 1, and last year's 石田 gets a new row at
    // the end.
    model.ReleaseMatch(1);
    EXPECT_EQ(layout(model).first, (QStringList{u"青木"_qs, u""_qs, u"江藤"_qs}));
    EXPECT_EQ(model.rows().back().lastYear.name, u"石田"_qs);
    EXPECT_EQ(model.CountThisYearRows(), 3);

    // Hiding the locked pair shifts the row indices, so row 0 is now 石田. The second call below
    // shows that this sets the view and does not toggle it.
    model.ShowUnlockedOnly();
    EXPECT_EQ(model.rows().front().thisYear.name, u"石田"_qs) << "the locked pair is out of sight";
    model.ShowUnlockedOnly();
    EXPECT_TRUE(model.unlockedOnly());
    ASSERT_TRUE(model.SaveMatches()) << "the hidden pair is saved too";
    model.ShowAll();
    EXPECT_EQ(model.rows().front().thisYear.name, u"青木"_qs);

    // From here the result is judged by what the archive holds, not by the model that saved it.
    store::resetStoreState();
    const std::optional<std::vector<SavedMatch>> saved = ReadSavedMatches(m_archive);
    ASSERT_TRUE(saved);
    // 青木 with 101 and 上野 with 103 are left; the released 石田 leaves no entry. 103 is 101 + 2, the
    // third pupil of last year, 江藤.
    ASSERT_EQ(saved->size(), 2u) << "pairs only";
    EXPECT_EQ((*saved)[0].lastYearId, 101);
    EXPECT_EQ((*saved)[0].pupilId, 1);
    EXPECT_TRUE((*saved)[0].locked);
    EXPECT_EQ((*saved)[1].lastYearId, 103);
    EXPECT_EQ((*saved)[1].pupilId, 3);
    EXPECT_EQ((*saved)[1].className, u"1"_qs);
    EXPECT_EQ((*saved)[1].grade, kThisGrade);
    EXPECT_FALSE((*saved)[1].locked);

    // Feeding the saved matches to a new model closes the circle: pairs and lock return, and 石田
    // stays released because loading does not match by key.
    PupilMatchingRows again = rows({{u"青木"_qs, u"1"_qs}, {u"石田"_qs, u"2"_qs}, {u"上野"_qs, u"3"_qs}},
                                   {{u"青木"_qs, u"1"_qs}, {u"石田"_qs, u"2"_qs}, {u"江藤"_qs, u"8"_qs}}, *saved);
    EXPECT_EQ(layout(again).first, (QStringList{u"青木"_qs, u""_qs, u"江藤"_qs}));
    EXPECT_EQ(layout(again).second, QStringList{u"石田"_qs});
    EXPECT_EQ(again.rows()[0].lock, kLocked);
}

TEST_F(PupilMatchingRowsTest, AMatchOfAPupilWhoLeftIsDroppedOnLoad) {
    // The saved match names pupil 7, but the class has only pupil 1. Last year's 青木 must come back
    // as a single and not vanish with the dropped match.
    PupilMatchingRows model =
        rows({{u"青木"_qs, u"1"_qs}}, {{u"青木"_qs, u"1"_qs}}, {{101, kThisGrade, u"1"_qs, 7, false}});
    EXPECT_EQ(layout(model).first, QStringList{u""_qs});
    EXPECT_EQ(layout(model).second, QStringList{u"青木"_qs});
    // Both headings take this year's grade; the one for last year subtracts one itself and writes
    // the digit in full width.
    EXPECT_EQ(PupilMatchingRows::ThisYearHeading(3), u"学年データ（３年）"_qs);
    EXPECT_EQ(PupilMatchingRows::LastYearHeading(3), u"経年比較データ（２年）"_qs);
}

}  // namespace
}  // namespace totals

/*
 * Checks the two tally services, which gather a term's scores by viewpoint or by unit, against
 * class archives stored for the tests and without a screen. The usual path is to store a class,
 * let Load build a table of pupils, groups and cells, change cells in that table, hand the same
 * table to Save and read the stored rows back. Each Save here follows a Load for the same term and
 * subject, since it writes the table that Load built. Further tests cover refused loads and saves,
 * the progress marks of a save and the number of XPath queries.
 */
#include "platform/xml/XPathCount.h"
#include "scores/CDbScorePoint.h"
#include "scores/CDbScoreSubject.h"
#include "scores/CDbScoreUnit.h"
#include "scores/ScoreNotices.h"
#include "store/MyXmlRWApp.h"
#include "tests/scores/ScoreDataFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/UnreadableClass.h"

#include <functional>

#include <gtest/gtest.h>

using namespace scores;

namespace tests {

namespace {

constexpr int kTerm = 1;
constexpr int kJapanese = 10;
const QString kXmlMissing = u"XMLが存在しなかったためログアウトします。"_qs;

// Term 1 of 国語: A2 (taught first) and A1 with a front and a back column of 話・聞, A3 with the attitude viewpoint
// only, the pre-test P1; B1 belongs to term 2.
ScoreClassData storedTerm() {
    ScoreClassData d;
    d.pupils = FivePupils();
    // The third value gives the order of teaching: A2 has 1 and A1 has 2, so A2 leads in the
    // expected columns although A1 is stored first. A tally that kept the stored order would fail.
    d.units = {{u"A1"_qs, 10, 2},
               {u"A2"_qs, 10, 1},
               {u"A3"_qs, 10, 3},
               {u"P1"_qs, 10, 4, 1, 4, true},
               {u"B1"_qs, 10, 5, 2, 5}};
    d.viewpoints = {{u"A1"_qs, 101, 1, u"関意態"_qs, 0},
                    {u"A1"_qs, 102, 2, u"話・聞"_qs},
                    {u"A1"_qs, 102, 3, u"話・聞"_qs, 50, true},
                    {u"A1"_qs, 103, 4, u"書く"_qs},
                    {u"A2"_qs, 101, 1, u"関意態"_qs, 0},
                    {u"A2"_qs, 103, 2, u"書く"_qs},
                    {u"A3"_qs, 101, 1, u"関意態"_qs, 0},
                    {u"P1"_qs, 102, 2, u"話・聞"_qs},
                    {u"B1"_qs, 102, 1, u"話・聞"_qs}};
    // 12 has two rows for A1/102/2, 9 before 1, and the first has to win, so their order matters.
    // 14 has left the class but keeps scores in A1 and B1, which a tally neither shows nor
    // deletes.
    d.scores = {{11, u"A1"_qs, 102, 2, 7}, {11, u"A1"_qs, 102, 3, 8}, {11, u"A2"_qs, 103, 2, 5},
                {11, u"P1"_qs, 102, 2, 4}, {12, u"A1"_qs, 102, 2, 9}, {12, u"A1"_qs, 102, 2, 1},
                {10, u"A1"_qs, 102, 2, 3}, {14, u"A1"_qs, 102, 2, 6}, {14, u"B1"_qs, 102, 1, 2}};
    // The row of 13 holds "0", so it is stored without making the pupil absent. The row of 11 is
    // for A3, which gets no score column, to see that a save does not lose it.
    d.absences = {{10, u"A1"_qs}, {13, u"A2"_qs, u"0"_qs}, {11, u"A3"_qs}};
    return d;
}

// A pupil's groups as "key:[unit/viewpoint/rank=score flags]": b back, ? no score row, x absent, s absence row.
QString describe(const _stTallyPupil& pupil, TallyGrouping grouping) {
    // For example, A1/102/3=-1b?xs is a back column without a score row, hence -1, of a pupil who
    // is absent by a stored row. x and s are separate because a row holding "0" gives s alone; an
    // absent pupil can also keep a score, as in A1/102/2=3xs.
    QStringList groups;
    for (const _stTallyGroup& g : pupil.groups) {
        QStringList cells;
        for (const _stTallyScore& c : g.cells) {
            QString flags;
            flags += c.back ? u"b"_qs : QString();
            flags += c.scoreStored ? QString() : u"?"_qs;
            flags += c.absent ? u"x"_qs : QString();
            flags += c.absenceStored ? u"s"_qs : QString();
            cells << u"%1/%2/%3=%4%5"_qs.arg(c.unitCode).arg(c.viewpointCode).arg(c.rank).arg(c.score).arg(flags);
        }
        const QString key = grouping == TallyGrouping::ByViewpoint ? QString::number(g.viewpointCode) : g.unitCode;
        groups << key + u":["_qs + cells.join(u' ') + u']';
    }
    return groups.join(u' ');
}

class TallyScoreDataTest : public ScoreDataTest {
protected:
    void SetUp() override {
        ScoreDataTest::SetUp();
        openScoreClass(storedTerm());
    }
    // CDbScorePoint is the tally by viewpoint, CDbScoreUnit the one by unit. Both are used through
    // CDbScoreTally, so one test body can run over the two groupings.
    std::unique_ptr<CDbScoreTally> makeTally(TallyGrouping grouping) {
        if (grouping == TallyGrouping::ByViewpoint) {
            return std::make_unique<CDbScorePoint>(m_context.get());
        }
        return std::make_unique<CDbScoreUnit>(m_context.get());
    }
};

}  // namespace

TEST_F(TallyScoreDataTest, ATermLoadsEveryPupilWithEveryScoreColumnInTheTallysGroups) {
    struct Case {
        const char* name;
        TallyGrouping grouping;
        bool pretests;
        const char16_t* pupil11;  // the first in entry order
        const char16_t* pupil10;  // absent in A1
        const char16_t* pupil13;  // an absence row that is no absence
    };
    const Case cases[] = {
        {"by viewpoint", TallyGrouping::ByViewpoint, false,
         u"102:[A1/102/2=7 A1/102/3=8b] 103:[A2/103/2=5 A1/103/4=-1?]",
         u"102:[A1/102/2=3xs A1/102/3=-1b?xs] 103:[A2/103/2=-1? A1/103/4=-1?xs]",
         u"102:[A1/102/2=-1? A1/102/3=-1b?] 103:[A2/103/2=-1?s A1/103/4=-1?]"},
        {"by viewpoint with pre-tests", TallyGrouping::ByViewpoint, true,
         u"102:[A1/102/2=7 A1/102/3=8b P1/102/2=4] 103:[A2/103/2=5 A1/103/4=-1?]", nullptr, nullptr},
        {"by unit", TallyGrouping::ByUnit, false, u"A2:[A2/103/2=5] A1:[A1/102/2=7 A1/102/3=8b A1/103/4=-1?]",
         u"A2:[A2/103/2=-1?] A1:[A1/102/2=3xs A1/102/3=-1b?xs A1/103/4=-1?xs]",
         u"A2:[A2/103/2=-1?s] A1:[A1/102/2=-1? A1/102/3=-1b? A1/103/4=-1?]"},
        {"by unit with pre-tests", TallyGrouping::ByUnit, true,
         u"A2:[A2/103/2=5] A1:[A1/102/2=7 A1/102/3=8b A1/103/4=-1?] P1:[P1/102/2=4]", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CDbScoreTally> tally = makeTally(c.grouping);
        ASSERT_EQ(tally->Load(kTerm, kJapanese, c.pretests), 4) << c.name;
        const TallyTable& t = tally->table();
        EXPECT_EQ((QList<int>{t[0].pupilId, t[1].pupilId, t[2].pupilId, t[3].pupilId}), (QList<int>{11, 12, 10, 13}))
            << c.name << ": entry order, the transferred pupil left out";
        EXPECT_EQ(describe(t[0], c.grouping), QString::fromUtf16(c.pupil11)) << c.name;
        if (c.pupil10) {
            EXPECT_EQ(describe(t[2], c.grouping), QString::fromUtf16(c.pupil10)) << c.name;
            EXPECT_EQ(describe(t[3], c.grouping), QString::fromUtf16(c.pupil13)) << c.name;
        }
        // Row 1 is pupil 12, whose A1/102/2 is stored as 9 and then as 1. By viewpoint that cell
        // opens group 0; by unit it opens group 1, because A2 is taught before A1 and takes group
        // 0.
        EXPECT_EQ(t[1].groups[c.grouping == TallyGrouping::ByViewpoint ? 0 : 1].cells[0].score, 9)
            << c.name << ": of two rows of one cell the first read counts";
    }
}

// A1's front 話・聞 stored a second time (other full marks) is still the one column it was, in either grouping.
TEST_F(TallyScoreDataTest, APartStoredTwiceIsOneColumn) {
    // The added row repeats the unit, viewpoint and rank of an earlier one and differs in its full
    // marks of 30. The expected texts are those of the class without it.
    ScoreClassData d = storedTerm();
    d.viewpoints.push_back({u"A1"_qs, 102, 2, u"話・聞"_qs, 30});
    openScoreClass(d);
    const struct {
        const char* name;
        TallyGrouping grouping;
        const char16_t* pupil11;
    } cases[] = {
        {"by viewpoint", TallyGrouping::ByViewpoint, u"102:[A1/102/2=7 A1/102/3=8b] 103:[A2/103/2=5 A1/103/4=-1?]"},
        {"by unit", TallyGrouping::ByUnit, u"A2:[A2/103/2=5] A1:[A1/102/2=7 A1/102/3=8b A1/103/4=-1?]"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CDbScoreTally> tally = makeTally(c.grouping);
        ASSERT_EQ(tally->Load(kTerm, kJapanese, false), 4) << c.name;
        EXPECT_EQ(describe(tally->table()[0], c.grouping), QString::fromUtf16(c.pupil11)) << c.name;
    }
}

TEST_F(TallyScoreDataTest, SavingWritesEveryCellOnceAndEveryAbsenceOnceAndKeepsWhatItDoesNotShow) {
    for (const TallyGrouping grouping : {TallyGrouping::ByViewpoint, TallyGrouping::ByUnit}) {
        openScoreClass(storedTerm());
        std::unique_ptr<CDbScoreTally> tally = makeTally(grouping);
        ASSERT_EQ(tally->Load(kTerm, kJapanese, false), 4);
        TallyTable& t = tally->table();
        for (_stTallyGroup& g : t[0].groups) {
            for (_stTallyScore& c : g.cells) {
                if (c.unitCode == u"A1" && c.viewpointCode == 102 && c.rank == 2) {
                    c.score = 10;
                }
            }
        }
        // 江口 is absent for A1: its cells lie in two viewpoint groups.
        for (_stTallyGroup& g : t[3].groups) {
            // By viewpoint the cells of A1 are spread over the groups 102 and 103, so the flag is
            // set on each of them to keep them in agreement. The save must still write one absence
            // row for 13 and A1, not one per cell.
            for (_stTallyScore& c : g.cells) {
                c.absent = c.unitCode == u"A1";
            }
        }
        ASSERT_TRUE(tally->Save(kTerm, kJapanese, false, t));

        // Sorting takes the order of writing out of the comparison. Four pupils times four shown
        // columns make 16 rows, and three rows outside the table are kept: 11 in P1, and 14 in A1
        // and B1. Of the doubled row of 12 only the 9 remains.
        QStringList scores = savedRows(u"単元別得点"_qs);
        std::sort(scores.begin(), scores.end());
        EXPECT_EQ(scores, (QStringList{u"10,A1,102,2,3|10,A1,102,2,3,10"_qs, u"10,A1,102,3,-1|10,A1,102,3,-1,10"_qs,
                                       u"10,A1,103,4,-1|10,A1,103,4,-1,10"_qs, u"10,A2,103,2,-1|10,A2,103,2,-1,10"_qs,
                                       u"11,A1,102,2,10|11,A1,102,2,10,10"_qs, u"11,A1,102,3,8|11,A1,102,3,8,10"_qs,
                                       u"11,A1,103,4,-1|11,A1,103,4,-1,10"_qs, u"11,A2,103,2,5|11,A2,103,2,5,10"_qs,
                                       u"11,P1,102,2,4|11,P1,102,2,4,10"_qs, u"12,A1,102,2,9|12,A1,102,2,9,10"_qs,
                                       u"12,A1,102,3,-1|12,A1,102,3,-1,10"_qs, u"12,A1,103,4,-1|12,A1,103,4,-1,10"_qs,
                                       u"12,A2,103,2,-1|12,A2,103,2,-1,10"_qs, u"13,A1,102,2,-1|13,A1,102,2,-1,10"_qs,
                                       u"13,A1,102,3,-1|13,A1,102,3,-1,10"_qs, u"13,A1,103,4,-1|13,A1,103,4,-1,10"_qs,
                                       u"13,A2,103,2,-1|13,A2,103,2,-1,10"_qs, u"14,A1,102,2,6|14,A1,102,2,6,10"_qs,
                                       u"14,B1,102,1,2|14,B1,102,1,2,10"_qs}))
            << "every cell once, -1 included; the pre-test, the other term and the pupil who left keep theirs";
        QStringList absences = savedRows(u"単元別出欠"_qs);
        std::sort(absences.begin(), absences.end());
        EXPECT_EQ(absences, (QStringList{u"10,A1,1|10,A1,1,10"_qs, u"11,A3,1|11,A3,1,10"_qs, u"13,A1,1|13,A1,1,10"_qs}))
            << "one row per pupil and unit; the unit without a score column keeps its absence";
        // A unit counts as scored through pupils still in the class, shown or not: P1 is "1" for
        // the 4 of pupil 11 although this tally leaves pre-tests out, while B1 has only a score of
        // 14, who left.
        for (const auto& [unit, entered] :
             {std::pair{u"A1"_qs, u"1"_qs}, std::pair{u"A2"_qs, u"1"_qs}, std::pair{u"A3"_qs, u"0"_qs},
              std::pair{u"P1"_qs, u"1"_qs}, std::pair{u"B1"_qs, u"0"_qs}}) {
            EXPECT_EQ(savedUnitField(unit, u"得点入力フラグ"_qs), entered) << unit.toStdString();
        }
        // Save also brings the flags in the given table up to date. By unit, the first cell of 10
        // is A2/103/2, which had no score row when loaded and has one now, holding -1.
        EXPECT_TRUE(t[3].groups[0].cells[0].absenceStored && t[2].groups[0].cells[0].scoreStored);
    }
}

TEST_F(TallyScoreDataTest, AUnitScoredOnlyByAPupilWhoLeftIsNotScoredWhicheverScreenSaves) {
    // B1 (term 2) holds only 大野's score, kept after he left; A2 (term 1) only 石田's, until it is taken away.
    struct Save {
        const char* name;
        std::function<bool(classcontext::CClassContext&)> run;
        bool everyUnit = true;  // the save sets the flags of every unit of the class, not only its own
    };
    // Makes a function that loads one term and saves it unchanged. It is called later from the
    // list of saves, so it holds grouping and term by copy; references would be dangling by then.
    const auto tally = [](TallyGrouping grouping, int term) {
        return [grouping, term](classcontext::CClassContext& context) {
            std::unique_ptr<CDbScoreTally> service;
            if (grouping == TallyGrouping::ByViewpoint) {
                service = std::make_unique<CDbScorePoint>(&context);
            } else {
                service = std::make_unique<CDbScoreUnit>(&context);
            }
            return service->Load(term, kJapanese, false).has_value() &&
                   service->Save(term, kJapanese, false, service->table());
        };
    };
    const Save saves[] = {
        {"the viewpoint tally of term 1", tally(TallyGrouping::ByViewpoint, 1)},
        {"the unit tally of term 1", tally(TallyGrouping::ByUnit, 1)},
        {"the viewpoint tally of term 2", tally(TallyGrouping::ByViewpoint, 2)},
        {"the unit tally of term 2", tally(TallyGrouping::ByUnit, 2)},
        {"the per-unit-test screen on B1",
         [](classcontext::CClassContext& context) {
             CDbScoreSubject service(&context);
             return service.Load(u"B1"_qs).has_value() && service.Save(u"B1"_qs, service.pupils());
         },
         false},
    };
    for (const Save& save : saves) {
        ScoreClassData d = storedTerm();
        // With the 5 of pupil 11 removed and a 9 for 14 added, A2 has a score only from the pupil
        // who left. The class is stored anew for each save, so that flags set by one cannot hide a
        // mistake in the next.
        std::erase_if(d.scores, [](const StoredScore& s) { return s.unit == u"A2"; });
        d.scores.push_back({14, u"A2"_qs, 103, 2, 9});
        openScoreClass(d);
        ASSERT_TRUE(save.run(*m_context)) << save.name;
        // The per-unit-test save answers for B1 alone, so A2 is checked after the tally saves
        // only. The stored field and the context's unit are both compared, since one could be
        // updated without the other.
        for (const QString& unit : save.everyUnit ? QStringList{u"A2"_qs, u"B1"_qs} : QStringList{u"B1"_qs}) {
            EXPECT_EQ(savedUnitField(unit, u"得点入力フラグ"_qs), u"0"_qs) << save.name << ": " << unit.toStdString();
            EXPECT_FALSE(m_context->units().FindUnit(unit)->scoresEntered) << save.name << ": " << unit.toStdString();
        }
        if (save.everyUnit) {
            EXPECT_EQ(savedUnitField(u"A1"_qs, u"得点入力フラグ"_qs), u"1"_qs) << save.name << ": scored by the class";
        }
    }
}

// No unit lies in term 3, so Load gives 0, which is a result and not a failure. Saving the empty
// table must not be taken as an order to clear the subject's scores.
TEST_F(TallyScoreDataTest, ASubjectWithoutUnitsInTheTermHasAnEmptyTableAndItsSaveWritesNothing) {
    CDbScoreUnit tally(m_context.get());
    ASSERT_EQ(tally.Load(3, kJapanese, true), 0);
    EXPECT_TRUE(tally.table().empty());
    const QStringList before = savedRows(u"単元別得点"_qs);
    ASSERT_TRUE(tally.Save(3, kJapanese, true, tally.table()));
    EXPECT_EQ(savedRows(u"単元別得点"_qs), before);
}

TEST_F(TallyScoreDataTest, AFailedLoadLeavesTheTableAsItWas) {
    CDbScorePoint tally(m_context.get());
    ASSERT_EQ(tally.Load(kTerm, kJapanese, false), 4);
    // The good load has already filled the table with four pupils. The next one has to fail on the
    // missing archive without having cleared that table, or the screen would lose what it shows
    // through a mere reading error.
    m_context->SetArchivePath(m_archive + u".missing"_qs);
    const auto failure = tests::ClassUnreadableFrom([&] { (void)tally.Load(kTerm, kJapanese, false); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(tests::LogoutMessageOf(*failure), kXmlMissing);
    EXPECT_EQ(tally.table().size(), 4u);
    // The screen's guard tells and logs out.
    EXPECT_TRUE(m_prompts.messages().empty());
    EXPECT_EQ(m_menu->logouts, 0);
}

// There are at most 51 whole percentages from 20 to 70, so 400 steps have to share them without
// showing one twice, while a single step has to jump. The five steps beyond the count must not
// push the mark past 70.
TEST(SaveProgressRule, ClimbsFromTwentyToSeventyWithoutGoingBackWhateverTheCount) {
    for (const int steps : {1, 60, 120, 400}) {
        ProgressRecorder shown;
        SaveProgress progress(steps);
        for (int i = 0; i < steps + 5; ++i) {
            progress.Step();
        }
        ASSERT_FALSE(shown.steps().isEmpty());
        EXPECT_EQ(shown.steps().front(), u"20 保存中..."_qs) << steps;
        EXPECT_EQ(shown.steps().back(), u"70 保存中..."_qs) << steps;
        int last = 0;
        for (const QString& step : shown.steps()) {
            const int percent = step.section(u' ', 0, 0).toInt();
            EXPECT_GT(percent, last) << steps << ": each mark shown once, never going back";
            last = percent;
        }
    }
}

// Runs the same four operations on 3 pupils with 2 units and on 40 with 8 and wants equal counts.
// A query placed inside a loop over pupils, units or cells would make the larger class need more.
TEST_F(TallyScoreDataTest, LoadsAndSavesQueryTheDocumentAFixedNumberOfTimesWhateverTheClassSize) {
    // The queries of each operation, for a class of a given size.
    const auto count = [this](int pupils, int units) {
        ScoreClassData d;
        for (int p = 0; p < pupils; ++p) {
            d.pupils.push_back({100 + p, p + 1, p + 1, u"児童"_qs + QString::number(p)});
        }
        for (int u = 0; u < units; ++u) {
            const QString code = u"U"_qs + QString::number(u);
            d.units.push_back({code, 10, u + 1});
            for (const ScoreViewpoint& v : JapaneseViewpoints(code)) {
                d.viewpoints.push_back(v);
            }
            for (int p = 0; p < pupils; ++p) {
                d.scores.push_back({100 + p, code, 102, 2, p % 10});
                if (p % 7 == 0) {
                    d.absences.push_back({100 + p, code});
                }
            }
        }
        openScoreClass(d);
        std::vector<std::uint64_t> queries;
        // The count runs on, so the difference around a call is what that call cost. The asserts
        // sit in lambdas without a result because a failing ASSERT leaves its function with a
        // plain return, which count, returning a vector, does not allow.
        const auto measure = [&](const auto& operation) {
            const std::uint64_t before = platform::xml::XPathEvaluationCount();
            operation();
            queries.push_back(platform::xml::XPathEvaluationCount() - before);
        };
        CDbScoreSubject unit(m_context.get());
        CDbScorePoint term(m_context.get());
        measure([&] { ASSERT_EQ(unit.Load(u"U0"_qs), pupils); });
        measure([&] { ASSERT_TRUE(unit.Save(u"U0"_qs, unit.pupils())); });
        measure([&] { ASSERT_EQ(term.Load(kTerm, kJapanese, false), pupils); });
        measure([&] { ASSERT_TRUE(term.Save(kTerm, kJapanese, false, term.table())); });
        return queries;
    };
    const std::vector<std::uint64_t> small = count(3, 2);
    ASSERT_EQ(small.size(), 4u);
    // Equal counts would also come out if nothing were counted at all; this rules that out before
    // the two classes are compared.
    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](std::uint64_t n) { return n > 0; }))
        << "every operation queries the document";
    EXPECT_EQ(count(40, 8), small) << "unit load, unit save, term load, term save";
}

// As for a unit's save: a refused removal or insertion leaves nothing in the class for a later save to write, nor
// in the context's flags, and the table keeps the edits for another try.
TEST_F(TallyScoreDataTest, AFailedSaveLeavesNothingForALaterSaveAndKeepsTheEdits) {
    for (const store::StoreWrite failing : {store::StoreWrite::Delete, store::StoreWrite::Insert}) {
        SCOPED_TRACE(failing == store::StoreWrite::Delete ? "delete refused" : "insert refused");
        openScoreClass(storedTerm());
        std::unique_ptr<CDbScoreTally> tally = makeTally(TallyGrouping::ByUnit);
        ASSERT_EQ(tally->Load(kTerm, kJapanese, false), 4);
        const QStringList before = savedRows(u"単元別得点"_qs);
        TallyTable& t = tally->table();
        _stTallyScore& cell = t[0].groups[0].cells[0];
        cell.score = 10;
        {
            NoticeRecorder notices;
            const store::ScopedStoreFault fault(Failing({failing, m_archive, u"class.xml"_qs}));
            EXPECT_FALSE(tally->Save(kTerm, kJapanese, false, t));
            EXPECT_EQ(notices.texts().size(), 1) << "the failure is told once";
        }
        EXPECT_EQ(cell.score, 10);

        // Writes the class as it now stands in memory. Had the refused Save left part of its work
        // there, such as rows removed and not inserted again, this would carry it into the file
        // and the rows would differ.
        ASSERT_EQ(store::MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs), 0);
        EXPECT_EQ(savedRows(u"単元別得点"_qs), before);

        // The same table is saved again without a reload, so the edit has to be still in it.
        // Loading afterwards shows that the 10 comes from the class.
        ASSERT_TRUE(tally->Save(kTerm, kJapanese, false, t));
        ASSERT_EQ(tally->Load(kTerm, kJapanese, false), 4);
        EXPECT_EQ(tally->table()[0].groups[0].cells[0].score, 10) << "saved again, the edit lands";
    }
}

}  // namespace tests

// Whose page is whose in a per-pupil book: every pupil an output carries has a page of his own, two active pupils
// sharing a number included, and the page stands for him when an output builds it.

#include "classcontext/CClassRoster.h"
#include "records/sheets/PupilPages.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace tests::pupilpages {
namespace {

using classcontext::_stPupilInfo;
using records::PupilPages;

_stPupilInfo Pupil(int id, int number, bool transferred = false) {
    _stPupilInfo p;
    p.pupilId = id;
    p.attendanceNo = number;
    p.entryOrder = id + 1;
    p.name = u"児童%1"_qs.arg(id);
    p.transferred = transferred;
    return p;
}

struct Expected {
    int pupilId;
    std::optional<int> page;
};

struct Case {
    const char* label;
    std::vector<_stPupilInfo> pupils;
    std::vector<Expected> pages;
};

// Pupils 100.. numbered 1 to 99, every page's number held.
std::vector<_stPupilInfo> FullClass() {
    std::vector<_stPupilInfo> all;
    for (int n = 1; n <= 99; ++n) {
        all.push_back(Pupil(100 + n, n));
    }
    return all;
}

TEST(PupilPages, EachCarriedPupilHasAPageOfHisOwn) {
    std::vector<_stPupilInfo> full = FullClass();
    full.push_back(Pupil(7, 5));
    const Case cases[] = {
        {"one pupil a number", {Pupil(0, 1), Pupil(1, 2), Pupil(2, 4)}, {{0, 0}, {1, 1}, {2, 3}}},
        {"sharing 5, the other first in the file", {Pupil(5, 5), Pupil(0, 5), Pupil(1, 2)}, {{5, 4}, {0, 98}, {1, 1}}},
        {"sharing 5 and 6, the last free pages from the top",
         {Pupil(0, 5), Pupil(1, 5), Pupil(2, 6), Pupil(3, 6), Pupil(4, 99)},
         {{0, 4}, {1, 97}, {2, 5}, {3, 96}, {4, 98}}},
        {"sharing 3 with one transferred out", {Pupil(2, 3, true), Pupil(0, 3)}, {{0, 2}, {2, std::nullopt}}},
        {"numbered 0 and 150",
         {Pupil(0, 0), Pupil(1, 150), Pupil(2, 1)},
         {{0, std::nullopt}, {1, std::nullopt}, {2, 0}}},
        {"sharing 5 with every number held: no page left", full, {{105, 4}, {7, std::nullopt}, {199, 98}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        classcontext::CClassRoster roster;
        for (const _stPupilInfo& p : c.pupils) {
            roster.AddPupil(p);
        }
        for (const Expected& e : c.pages) {
            EXPECT_EQ(PupilPages::PageOf(roster, e.pupilId), e.page) << "pupil " << e.pupilId;
            if (e.page) {
                EXPECT_EQ(PupilPages::PupilOf(roster, *e.page), e.pupilId) << "page " << *e.page;
                EXPECT_EQ(PupilPages::ShownPageOf(roster, e.pupilId), *e.page);
                // An output building the page builds it for him, with his own number to print.
                PupilPages built;
                const PupilPages::Built b = built.Build(roster, *e.page);
                EXPECT_EQ(b.pupilId, e.pupilId);
                EXPECT_EQ(b.number, roster.FindByPupilId(e.pupilId).attendanceNo);
            }
        }
    }
}

// A pupil without a page is shown on the last one, built for him; an output building that page afterwards builds it
// for its own pupil again.
TEST(PupilPages, APupilWithoutAPageIsShownOnTheLastOne) {
    classcontext::CClassRoster roster;
    roster.AddPupil(Pupil(0, 150));
    roster.AddPupil(Pupil(1, 99));
    PupilPages pages;
    EXPECT_EQ(PupilPages::ShownPageOf(roster, 0), 98);
    pages.Showing(0);
    const PupilPages::Built shown = pages.Build(roster, 98);
    EXPECT_EQ(shown.pupilId, 0);
    EXPECT_EQ(shown.number, 150);
    EXPECT_EQ(pages.BuiltFor(roster, 98).pupilId, 0);
    EXPECT_EQ(pages.Build(roster, 98).pupilId, 1);
    EXPECT_EQ(pages.BuiltFor(roster, 98).pupilId, 1);
    // A page of a number nobody holds stands for nobody and prints its own number.
    const PupilPages::Built nobody = pages.Build(roster, 10);
    EXPECT_EQ(nobody.pupilId, PupilPages::kNoPupil);
    EXPECT_EQ(nobody.number, 11);
}

}  // namespace
}  // namespace tests::pupilpages

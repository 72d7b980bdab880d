/*
 * Lays pupils out on the pages of a book and answers which page belongs to whom. LayOut works the
 * layout out afresh for each question, so the answers follow the roster as it stands. Build and
 * BuiltFor add the state: a pupil waiting to be shown and what each page was last built for.
 * Showing has to come directly before the Build it is meant for.
 */
#include "records/sheets/PupilPages.h"

#include "classcontext/CClassRoster.h"

#include <array>

namespace records {

namespace {

using Layout = std::array<int, kPupilPages>;

Layout LayOut(const classcontext::CClassRoster& roster) {
    Layout pages;
    pages.fill(PupilPages::kNoPupil);
    for (const auto& [number, pupil] : roster.ByAttendanceNo()) {
        if (number >= 1 && number <= kPupilPages) {
            pages[static_cast<size_t>(number - 1)] = pupil->pupilId;
        }
    }
    // The free pages, from the last down, go to the second and further active pupils of a number, in file order.
    int free = kPupilPages - 1;
    for (const classcontext::_stPupilInfo* pupil : roster.ActivePupils()) {
        // IsCarried is asked first, because the lookup after it uses attendanceNo as an index
        // without a range test.
        if (!roster.IsCarried(pupil->pupilId) ||
            pages[static_cast<size_t>(pupil->attendanceNo - 1)] == pupil->pupilId) {
            continue;
        }
        // Pages whose number is held are passed over. With two active pupils numbered 5, one has
        // page 4 and the other takes the last page, or the one before it when the last number is
        // held.
        while (free >= 0 && roster.ByAttendanceNo().count(free + 1) > 0) {
            --free;
        }
        if (free < 0) {
            break;
        }
        pages[static_cast<size_t>(free--)] = pupil->pupilId;
    }
    return pages;
}

}  // namespace

std::optional<int> PupilPages::laidOut(const classcontext::CClassRoster& roster, int pupilId) {
    const Layout pages = LayOut(roster);
    for (int page = 0; page < kPupilPages; ++page) {
        if (pages[static_cast<size_t>(page)] == pupilId) {
            return page;
        }
    }
    return std::nullopt;
}

std::optional<int> PupilPages::PageOf(const classcontext::CClassRoster& roster, int pupilId) {
    return roster.IsCarried(pupilId) ? laidOut(roster, pupilId) : std::nullopt;
}

int PupilPages::ShownPageOf(const classcontext::CClassRoster& roster, int pupilId) {
    return laidOut(roster, pupilId).value_or(kPupilPages - 1);
}

int PupilPages::PupilOf(const classcontext::CClassRoster& roster, int page) {
    return page >= 0 && page < kPupilPages ? LayOut(roster)[static_cast<size_t>(page)] : kNoPupil;
}

PupilPages::Built PupilPages::of(const classcontext::CClassRoster& roster, int pupilId, int page) {
    if (pupilId == kNoPupil) {
        return {kNoPupil, page + 1};
    }
    // The pupil's own number, not the page's: a second pupil numbered 5 still prints 5 on his page
    // near the end.
    return {pupilId, roster.FindByPupilId(pupilId).attendanceNo};
}

PupilPages::Built PupilPages::Build(const classcontext::CClassRoster& roster, int page) {
    const bool shown = m_showing && ShownPageOf(roster, *m_showing) == page;
    const Built built = of(roster, shown ? *m_showing : PupilOf(roster, page), page);
    // Cleared whichever page was built, so a waiting pupil serves one build at most.
    m_showing.reset();
    m_built[page] = built;
    return built;
}

PupilPages::Built PupilPages::BuiltFor(const classcontext::CClassRoster& roster, int page) const {
    const auto found = m_built.find(page);
    return found == m_built.end() ? OwnerOf(roster, page) : found->second;
}

}  // namespace records

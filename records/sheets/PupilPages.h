#pragma once

#include "records/sheets/CReportPersonalBase.h"

#include <algorithm>
#include <map>
#include <optional>

namespace records {

// Which pupil each page of a per-pupil book stands for: page i the pupil numbered i + 1. The roster numbers its
// pupils up to 100, one more than the pages: a pupil the screen shows beyond them is shown on the last page, built
// with his own data, while a range output builds every page for its own number. What a page was built for is kept
// for its drawing (the charts read the pupil's results as they are drawn).
class PupilPages {
public:
    // The page that shows the pupil of the number: his own, or the last for a number beyond the pages.
    static int PageOf(int attendanceNo) { return std::clamp(attendanceNo - 1, 0, kPupilPages - 1); }
    // The screen is about to build the page of the pupil of the number (0 too: a file may number a pupil so).
    void Showing(int attendanceNo) { m_showing = attendanceNo; }
    // The page is being built: the number of the pupil it stands for, kept until it is built again.
    int Build(int page) {
        const int number = m_showing && PageOf(*m_showing) == page ? *m_showing : page + 1;
        m_showing.reset();
        m_built[page] = number;
        return number;
    }
    // The number of the pupil the page was last built for.
    int NumberOf(int page) const {
        const auto found = m_built.find(page);
        return found == m_built.end() ? page + 1 : found->second;
    }

private:
    std::optional<int> m_showing;
    std::map<int, int> m_built;
};

}  // namespace records

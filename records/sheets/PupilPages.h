#pragma once

#include "records/sheets/CReportPersonalBase.h"

#include <map>
#include <optional>

namespace classcontext {
class CClassRoster;
struct _stPupilInfo;
}  // namespace classcontext

namespace records {

// Which pupil each page of a per-pupil book stands for. Page i is the pupil the roster files under number i + 1 (the
// active one before one transferred out); an active pupil sharing his number with another takes the last page no
// number holds, so that two pupils of one number are each output on a page of their own. A pupil the screen shows
// without a page of his own (numbered 0 or above 99) is shown on the last page, built with his own data. What a
// page was built for is kept for its drawing (the charts read the pupil's results as they are drawn).
class PupilPages {
public:
    static constexpr int kNoPupil = -1;

    // The page that stands for the pupil; none for a pupil no output carries.
    static std::optional<int> PageOf(const classcontext::CClassRoster& roster, int pupilId);
    // The page the screen shows the pupil on.
    static int ShownPageOf(const classcontext::CClassRoster& roster, int pupilId);
    // The pupil the page stands for; kNoPupil for a page of a number nobody holds.
    static int PupilOf(const classcontext::CClassRoster& roster, int page);

    // What a page was built for: the pupil, and the number printed on it (the page's own for a page of nobody).
    struct Built {
        int pupilId = kNoPupil;
        int number = 1;
    };

    // The page's own pupil and the number it prints.
    static Built OwnerOf(const classcontext::CClassRoster& roster, int page) {
        return of(roster, PupilOf(roster, page), page);
    }

    // The screen is about to build the page of the pupil it shows.
    void Showing(int pupilId) { m_showing = pupilId; }
    // The page is being built: the pupil it stands for, kept until it is built again.
    Built Build(const classcontext::CClassRoster& roster, int page);
    // The pupil the page was last built for.
    Built BuiltFor(const classcontext::CClassRoster& roster, int page) const;

private:
    static std::optional<int> laidOut(const classcontext::CClassRoster& roster, int pupilId);
    static Built of(const classcontext::CClassRoster& roster, int pupilId, int page);

    std::optional<int> m_showing;
    std::map<int, Built> m_built;
};

}  // namespace records

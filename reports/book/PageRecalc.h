#pragma once

namespace reports {

struct CReportPage;

// Recomputes the page's used extent (the column break list, when there is one, fixes the last used column) and
// moves every line two cells share to one of them: the greater style ends on the lower or right cell and the other
// side is cleared, except at the edge between the title area and the body, where both keep the greater style so
// that either prints with its edge on a sheet of its own. Styles only: colours stay where they are.
void recalcPage(CReportPage& page);

}  // namespace reports

#pragma once

#include "reports/book/CReportBook.h"

#include <QSize>
#include <QString>

#include <vector>

namespace reports {

// The arithmetic of putting a page on paper, in millimetres and hundredths, apart from any device.

// Results of pagination besides a sheet count.
inline constexpr int kPaginateNoBook = -1;
inline constexpr int kPaginateBadPage = -2;
inline constexpr int kPaginateTooWide = -3;
inline constexpr int kPaginateTooHigh = -4;

// The band below the table that holds the page number, and the date's offset above it: 4 mm each.
inline constexpr int kStampBandMm = 4;
// Where the stamps stand: their left edges this far left of the printable area's right edge.
inline constexpr double kDateStampFromRightMm = 32;
inline constexpr double kPageStampFromRightMm = 23;
// The printable area keeps this far inside the margins (times the print zoom), so that edge lines stay whole.
inline constexpr double kPrintableInsetMm = 0.36;

// What a page is put on.
struct PaperSpace {
    QSize paperMm;
    StoredMargins margins;  // hundredths
    bool pageNumbers = false;
    bool printDate = false;
    double printZoom = 1.0;
};

struct Pagination {
    int result = 0;  // sheets, or a kPaginate* failure
    int across = -1;
    int down = -1;
    std::vector<ReportSheetSlice> sheets;
};

// Splits the page into printed sheets by its break lists (sorted on the way, and the last body row and column
// taken from them). A page without both lists prints on one sheet and keeps its sheet list.
Pagination paginate(CReportPage& page, const PaperSpace& space);

// The margins laid out for a page whose used extent is width by height millimetres: 10 mm on every side, 17 mm on
// the binding side (left in portrait, top in landscape), and when centring the table centred with at least 5 mm
// (17 mm on the binding side), never inside the unprintable edges.
StoredMargins defaultMargins(double usedWidthMm, double usedHeightMm, const PaperSpace& space, bool landscape,
                             bool centre, const StoredMargins& unprintable);

// The print zoom percent that fits the used extent onto the paper: mode 1 the whole page, 2 its height, 3 its
// width, 1000 + n a fixed n percent, anything else 100.
int printFitZoom(double usedWidthMm, double usedHeightMm, const PaperSpace& space, int mode);

// Margins turned with the paper when the orientation changes.
StoredMargins rotateMargins(const StoredMargins& m, bool toLandscape);

// The running number of a page's sheet among all printed sheets of the output pages (each output page printing
// as sheetsPerPage sheets), as the preview numbers them.
int runningSheetNumber(const std::vector<int>& outputPages, int page, int sheetsPerPage, int sheet);

// The stamps: the print date and the sheet's running number of the count.
QString printDateText(int year, int month, int day);
QString pageNumberText(int running, int count);
// Advances of the stamps' characters for a font height: the date's first four characters take the height, the
// rest six tenths of it; the page number's first five six tenths, the rest the height.
std::vector<int> printDateAdvances(const QString& text, int height);
std::vector<int> pageNumberAdvances(const QString& text, int height);

}  // namespace reports

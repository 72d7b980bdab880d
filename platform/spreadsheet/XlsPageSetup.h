#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::spreadsheet {
class Sheet;
}

namespace platform::spreadsheet::xls {

class BiffStream;

// A sheet's page setup as the model keeps it from a read file (the .xlsx elements pageSetup, pageMargins,
// printOptions, headerFooter, rowBreaks, colBreaks and the sheet's fit-to-page property), with the defaults of an
// .xlsx where an element is missing.
struct PageSetup {
    bool hasPrinterSettings = false;  // a pageSetup element was there
    int paperSize = 9;                // A4
    int scale = 100;
    int fitToWidth = 1;
    int fitToHeight = 1;
    bool fitToPage = false;
    bool landscape = false;
    bool downThenOver = true;
    bool blackAndWhite = false;
    bool draft = false;
    std::optional<int> firstPageNumber;
    int horizontalDpi = 600;
    int verticalDpi = 600;
    int copies = 1;
    // Inches.
    double left = 0.7;
    double right = 0.7;
    double top = 0.75;
    double bottom = 0.75;
    double header = 0.3;
    double footer = 0.3;
    bool centreHorizontally = false;
    bool centreVertically = false;
    bool gridLines = false;
    bool headings = false;
    QString headerText;
    QString footerText;
    // 0-based: the first row (column) of each new page.
    std::vector<int> rowBreaks;
    std::vector<int> columnBreaks;
};

PageSetup readPageSetup(const Sheet& sheet);

// The longest header or footer the format holds.
inline constexpr int kMaxHeaderLength = 255;

// PrintRowCol and PrintGrid come before these in the sheet's records; the page breaks, then the page setup block.
void writePageBreaks(BiffStream& stream, const PageSetup& setup);
void writePageSetup(BiffStream& stream, const PageSetup& setup);

}  // namespace platform::spreadsheet::xls

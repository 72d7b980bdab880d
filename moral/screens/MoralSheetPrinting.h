#pragma once

namespace reports {
class BookPrinter;
}  // namespace reports

namespace moral::screens {

// Prints the report's output pages on landscape A4, each page on one sheet of paper, as one print job per copy;
// false when nothing could be printed.
bool PrintOutputPagesLandscape(reports::BookPrinter& report);

}  // namespace moral::screens

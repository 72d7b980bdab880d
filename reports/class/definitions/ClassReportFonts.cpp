/*
 * Fills the font slots of a report book from one fixed table, so that reports calling it share the
 * same sizes and styles. Each entry names its own slot, so the order of the table does not matter.
 */
#include "reports/class/definitions/ClassReportFonts.h"

#include "reports/book/CReportBook.h"

#include <array>

namespace reports::classdefinitions {

namespace {

// Sizes are in tenths of a point, so 142 means 14.2 points.
struct FontSlot {
    int slot;
    int size;  // tenths of a point
    int style;
};

// Slot 4 is the tiny placeholder font of a report's first full-marks cell.
constexpr std::array<FontSlot, 15> kClassReportFonts{{{0, 80, 2},
                                                      {1, 100, 5},
                                                      {2, 160, 5},
                                                      {3, 100, 5},
                                                      {13, 100, 4},
                                                      {4, 11, 3},
                                                      {5, 100, 2},
                                                      {6, 160, 2},
                                                      {7, 80, 2},
                                                      {8, 80, 2},
                                                      {11, 97, 0},
                                                      {10, 142, 1},
                                                      {12, 100, 2},
                                                      {9, 80, 2},
                                                      {14, 100, 4}}};

}  // namespace

void DefineClassReportFonts(CReportBook& book) {
    // The array length is fixed at 15: removing an entry without lowering it would leave a
    // zero-filled one at the end, which would set slot 0 again with size 0.
    for (const FontSlot& f : kClassReportFonts) {
        book.SetFontSlot(f.slot, f.size, f.style);
    }
}

}  // namespace reports::classdefinitions

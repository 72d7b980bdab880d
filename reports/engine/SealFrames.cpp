/*
 * Computes where the frame pictures of a sheet of name seals lie, without touching a report. The
 * stored screen settings are first reduced to a layout, whose start place is limited by the sheet
 * kind. The layout is then turned into running position numbers, and each number is split into
 * page, row and column to give four pictures: top, bottom, right and left. The caller has to fill
 * in the seal count between the two steps, because the settings do not carry it.
 */
#include "reports/engine/SealFrames.h"

#include "classcontext/ClassScreenSettings.h"

#include <algorithm>

namespace reports {

namespace {

// The three column fields are offsets from the position's first report column, so the second label
// of stride 4 has its left, top and right pictures in columns 5, 6 and 7.
struct SheetKind {
    int perRow;
    int rowsPerSheet;
    int stride;  // report columns per position
    int topColumn;
    int rightColumn;
    int leftColumn;
    const char16_t* top;
    const char16_t* bottom;
    const char16_t* right;
    const char16_t* left;
};

constexpr SheetKind kKinds[] = {
    {3, 16, 4, 2, 3, 1, u"wakuT.jpg", u"wakuB.jpg", u"wakuR.jpg", u"wakuL.jpg"},
    {3, 10, 4, 2, 3, 1, u"wakuT.jpg", u"wakuB.jpg", u"wakuR_B.jpg", u"wakuL_B.jpg"},
    {4, 2, 7, 2, 6, 1, u"wakuT_desk.jpg", u"wakuB_desk.jpg", u"wakuR_desk.jpg", u"wakuL_desk.jpg"},
};

constexpr int kNoForm = 2;
constexpr int kMostCopies = 3;
constexpr int kDeskRowsPerPosition = 4;
constexpr int kLabelRowsPerPosition = 5;

}  // namespace

SealLayout sealLayoutOf(const classcontext::ScreenSettingValues& values) {
    SealLayout layout;
    // The sheet kind is read before the start place, whose upper limits come from that kind's rows
    // and columns.
    layout.sheetKind = values.Choice(classcontext::kRowSealSheetKind, 0, static_cast<int>(std::size(kKinds)) - 1);
    layout.gradeForm = values.Choice(classcontext::kRowSealGradeForm, 0, kNoForm);
    layout.classForm = values.Choice(classcontext::kRowSealClassForm, 0, kNoForm);
    layout.copies = values.Choice(classcontext::kRowSealCopies, 0, kMostCopies - 1);
    const SheetKind& kind = kKinds[static_cast<size_t>(layout.sheetKind)];
    layout.startRow = values.Choice(classcontext::kRowSealStartRow, 1, kind.rowsPerSheet);
    layout.startColumn = values.Choice(classcontext::kRowSealStartColumn, 1, kind.perRow);
    return layout;
}

std::vector<SealFrame> sealFrames(const SealLayout& layout) {
    const SheetKind& kind = kKinds[std::clamp(layout.sheetKind, 0, 2)];
    int rowsPerPosition = kLabelRowsPerPosition;
    // Only a label that shows a grade or a class has the fifth row; desk cards keep four rows in
    // either case.
    if (layout.sheetKind == 2 || (layout.gradeForm == kNoForm && layout.classForm == kNoForm)) {
        rowsPerPosition = kDeskRowsPerPosition;
    }
    const int perSheet = kind.perRow * kind.rowsPerSheet;
    std::vector<SealFrame> frames;
    const auto framesAt = [&](int position) {
        // For three by sixteen labels, position 50 is page 1, place 2: column 2 of row 0, so the
        // top picture is in report column 4 * 2 + 2 = 10.
        const int page = position / perSheet;
        const int within = position % perSheet;
        const int c = within % kind.perRow;
        const int r = within / kind.perRow;
        const int row = rowsPerPosition * r + 1;
        const int base = kind.stride * c;
        frames.push_back({page, base + kind.topColumn, row, QString::fromUtf16(kind.top)});
        // The last row of a position is the gap, so the bottom picture is in the one before it:
        // row 4 for the first five-row label, row 9 for the one below.
        frames.push_back(
            {page, base + kind.topColumn, rowsPerPosition * r + rowsPerPosition - 1, QString::fromUtf16(kind.bottom)});
        frames.push_back({page, base + kind.rightColumn, row, QString::fromUtf16(kind.right)});
        frames.push_back({page, base + kind.leftColumn, row, QString::fromUtf16(kind.left)});
    };
    // Start row 2 and column 3 on a three-column sheet give 5, so positions 0 to 4 are framed as
    // skipped places. The cap keeps these on the first sheet.
    const int start = std::max(0, (layout.startRow - 1) * kind.perRow + layout.startColumn - 1);
    for (int p = 0; p < std::min(start, perSheet); ++p) {
        framesAt(p);
    }
    // The count holds one more than the pupils and the copies one less than the seals: 31 and 1
    // give 30 * 2 = 60. A count of zero or one gives no seals.
    const int seals = std::max(0, layout.sealCount - 1) * (std::max(layout.copies, 0) + 1);
    for (int s = 0; s < seals; ++s) {
        framesAt(start + s);
    }
    return frames;
}

}  // namespace reports

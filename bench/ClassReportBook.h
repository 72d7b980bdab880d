/*
 * Fills the book of a report given by the caller with a made-up class sheet whose content is the
 * same on every call. The page is inserted first, because all later calls address it as page 0;
 * fonts and sizes follow, then text, borders and breaks. Rows 0 to 2 hold headings and each later
 * row one pupil, with the name in column 0, which makes 3 + 45 = 48 rows.
 */
#pragma once

#include "reports/engine/CExReport.h"

#include <algorithm>

namespace bench {

using namespace reports;

constexpr int kPupils = 45;
constexpr int kScoreColumns = 29;
constexpr int kTitleRows = 3;

// A class report of 45 pupils by 30 columns on page 0: title rows, borders, merges, wrapped and vertical headings,
// column and row breaks.
inline void buildClassReport(CExReport& r) {
    r.book()->InsertPage(0, QStringLiteral("成績一覧"));
    // The slots filled here are the numbers that SetCellFont takes as its first argument below,
    // ahead of page, column and row.
    r.book()->SetFontSlot(0, 90, 0);
    r.book()->SetFontSlot(1, 90, kSlotFirstFace);
    r.book()->SetFontSlot(2, 140, kSlotBold);
    r.SetPrintDateAndPageNumber(true, true);
    r.book()->SetColumnWidth(0, 0, 30);
    for (int c = 1; c <= kScoreColumns; ++c) {
        r.book()->SetColumnWidth(0, c, 11);
    }
    r.book()->SetRowHeight(0, 0, 10);
    r.book()->SetRowHeight(0, 1, 28);
    r.book()->SetRowHeight(0, 2, 12);
    for (int i = 0; i < kPupils; ++i) {
        r.book()->SetRowHeight(0, kTitleRows + i, 7);
    }
    // A heading over every five columns, vertical subject names and wrapped viewpoint names.
    for (int block = 0; block * 5 < kScoreColumns; ++block) {
        const int first = 1 + block * 5;
        // The last block has fewer columns: block 5 starts at column 26 and spans min(5, 29 - 25)
        // = 4, so its merge ends at column 29, the last one.
        const int span = std::min(5, kScoreColumns - block * 5);
        r.book()->MergeCells(0, first, 0, span, 1);
        r.book()->SetCellText(0, first, 0, QStringLiteral("第%1単元のまとめ").arg(block + 1));
        r.book()->SetCellFont(2, 0, first, 0, 0);
        r.book()->SetCellFormat(0, first, 0, kFormatCentre | kFormatMiddle);
    }
    for (int c = 1; c <= kScoreColumns; ++c) {
        r.book()->SetCellText(0, c, 1, QStringLiteral("知識・技能%1").arg(c));
        r.book()->SetCellFont(1, 0, c, 1, 0);
        r.book()->SetCellFormat(0, c, 1, kFormatVertical | kFormatCentre);
        r.book()->SetCellText(0, c, 2, QStringLiteral("思考・判断・表現"));
        r.book()->SetCellFont(0, 0, c, 2, 0);
        r.book()->SetCellFormat(0, c, 2, kFormatWrap | kFormatMiddle | kFormatCentre);
    }
    for (int i = 0; i < kPupils; ++i) {
        const int row = kTitleRows + i;
        // One arg call replaces both %1 markers, so the pupil's number stands before and after the
        // name.
        r.book()->SetCellText(0, 0, row, QStringLiteral("%1 児童の名前%1").arg(i + 1));
        r.book()->SetCellFont(1, 0, 0, row, 0);
        r.book()->SetCellFormat(0, 0, row, kFormatMiddle);
        for (int c = 1; c <= kScoreColumns; ++c) {
            // The remainder keeps scores within 0 to 100 and repeatable: i = 7 and c = 2 give 91 +
            // 14 = 105, so 4.
            r.book()->SetCellText(0, c, row, QString::number((i * 13 + c * 7) % 101));
            r.book()->SetCellFormat(0, c, row, kFormatRight | kFormatMiddle);
        }
    }
    // The two border calls get different extents: 30 and 48 here, the numbers of columns and rows,
    // but 29 and 47 for the frame, the last column and row.
    r.book()->SetBlockBorder(0, 0, 0, kScoreColumns + 1, kTitleRows + kPupils, kSideRight | kSideBottom, kBorderThin);
    r.book()->SetFrameBorder(0, 0, 0, kScoreColumns, kTitleRows + kPupils - 1,
                             kSideTop | kSideBottom | kSideLeft | kSideRight, kBorderThick);
    r.book()->SetPrintTitles(0, 1, kTitleRows);
    CReportPage* page = r.book()->GetPage(0);
    // Gives breaks at 1, 6, 11, 16, 21 and 26; the push after the loop adds 30, just past the last
    // score column.
    for (int c = 1; c <= kScoreColumns + 1; c += 5) {
        page->columnBreaks.push_back(std::min(c, kScoreColumns + 1));
    }
    page->columnBreaks.push_back(kScoreColumns + 1);
    for (int row = kTitleRows; row <= kTitleRows + kPupils; row += 5) {
        page->rowBreaks.push_back(row);
    }
    page->rowBreaks.push_back(kTitleRows + kPupils);
}

}  // namespace bench

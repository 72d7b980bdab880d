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
    r.InsertPage(0, QStringLiteral("成績一覧"));
    r.SetFontSlot(0, 90, 0);
    r.SetFontSlot(1, 90, kSlotFirstFace);
    r.SetFontSlot(2, 140, kSlotBold);
    r.SetPrintDateAndPageNumber(true, true);
    r.SetColumnWidth(0, 0, 30);
    for (int c = 1; c <= kScoreColumns; ++c) {
        r.SetColumnWidth(0, c, 11);
    }
    r.SetRowHeight(0, 0, 10);
    r.SetRowHeight(0, 1, 28);
    r.SetRowHeight(0, 2, 12);
    for (int i = 0; i < kPupils; ++i) {
        r.SetRowHeight(0, kTitleRows + i, 7);
    }
    // A heading over every five columns, vertical subject names and wrapped viewpoint names.
    for (int block = 0; block * 5 < kScoreColumns; ++block) {
        const int first = 1 + block * 5;
        const int span = std::min(5, kScoreColumns - block * 5);
        r.MergeCells(0, first, 0, span, 1);
        r.SetCellText(0, first, 0, QStringLiteral("第%1単元のまとめ").arg(block + 1));
        r.SetCellFont(2, 0, first, 0, 0);
        r.SetCellFormat(0, first, 0, kFormatCentre | kFormatMiddle);
    }
    for (int c = 1; c <= kScoreColumns; ++c) {
        r.SetCellText(0, c, 1, QStringLiteral("知識・技能%1").arg(c));
        r.SetCellFont(1, 0, c, 1, 0);
        r.SetCellFormat(0, c, 1, kFormatVertical | kFormatCentre);
        r.SetCellText(0, c, 2, QStringLiteral("思考・判断・表現"));
        r.SetCellFont(0, 0, c, 2, 0);
        r.SetCellFormat(0, c, 2, kFormatWrap | kFormatMiddle | kFormatCentre);
    }
    for (int i = 0; i < kPupils; ++i) {
        const int row = kTitleRows + i;
        r.SetCellText(0, 0, row, QStringLiteral("%1 児童の名前%1").arg(i + 1));
        r.SetCellFont(1, 0, 0, row, 0);
        r.SetCellFormat(0, 0, row, kFormatMiddle);
        for (int c = 1; c <= kScoreColumns; ++c) {
            r.SetCellText(0, c, row, QString::number((i * 13 + c * 7) % 101));
            r.SetCellFormat(0, c, row, kFormatRight | kFormatMiddle);
        }
    }
    r.SetBlockBorder(0, 0, 0, kScoreColumns + 1, kTitleRows + kPupils, kSideRight | kSideBottom, kBorderThin);
    r.SetFrameBorder(0, 0, 0, kScoreColumns, kTitleRows + kPupils - 1, kSideTop | kSideBottom | kSideLeft | kSideRight,
                     kBorderThick);
    r.SetPrintTitles(0, 1, kTitleRows);
    CReportPage* page = r.GetPage(0);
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

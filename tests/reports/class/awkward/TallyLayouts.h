#pragma once

#include "tests/reports/class/awkward/AwkwardFrame.h"
#include "tests/reports/class/awkward/HandSheets.h"

namespace tests::awkward {

// The table of the viewpoint and unit totals with the pupils down the page (観点を上に表示): the full marks beside
// 氏名＼配点 in row 5, a pupil a row from row 6 (出席番号, 氏名, then the figures from column 2), 学級平均 below
// them, the footer two rows further; the caption in (5, 0) (in a CSV beside the title), the setting in (0, 1). Every
// figure is compared with the hand's sheet; `captions` compares the three texts too (a CSV of the sheet has them as
// well).
void ExpectPupilsDown(const Table& table, const HandSheet& hand, const QString& report, const QString& output,
                      const QString& where, bool captions = true);
// The same table transposed (観点を上に表示 off): the full marks in column 3, a pupil a column from column 4 (出席番号
// in row 2, 氏名 in row 3, the figures from row 4), 学級平均 after them.
void ExpectPupilsAcross(const Table& table, const HandSheet& hand, const QString& report, const QString& output,
                        const QString& where);
// The printed sheets of the pupils-down table: each pupil's line, the class's and the full marks' lines read the
// hand's figures (the table may go on over further sheets, which repeat the number and name), and the footer.
void ExpectPrintedPupilsDown(const std::vector<PrintedSheet>& sheets, const HandSheet& hand, const QString& report,
                             const QString& where);

}  // namespace tests::awkward

#pragma once

#include "reports/class/achievement/MergeOpinionCodes.h"

#include <QString>

#include <vector>

namespace support {

// One pupil of the opinion list as its two reports print him: in 出席番号 order, with the current term's opinion
// and sentence codes.
struct OpinionReportRow {
    int attendanceNo = 0;
    QString name;
    QString schoolPupilNo;
    QString opinion;
    reports::OpinionCodeList codes{};
};

using OpinionReportRows = std::vector<OpinionReportRow>;

// A report's colour from its red, green and blue.
constexpr unsigned ReportRgb(unsigned red, unsigned green, unsigned blue) {
    return red | (green << 8) | (blue << 16);
}
inline constexpr unsigned kReportBlack = ReportRgb(0, 0, 0);
inline constexpr unsigned kReportWhite = ReportRgb(255, 255, 255);
inline constexpr unsigned kReportRed = ReportRgb(255, 0, 0);

}  // namespace support

#pragma once

#include "reports/book/CReportCell.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace records {

// The material kinds of the mini report card: the unit card with one or two opinion examples, or the radar card
// with or without the term-end opinion.
inline constexpr int kMiniOneExample = 1;
inline constexpr int kMiniTwoExamples = 2;
inline constexpr int kMiniRadarWithOpinion = 3;
inline constexpr int kMiniRadarWithoutOpinion = 4;
// What the card marks beside the pupil's rates.
inline constexpr int kMiniNoMarker = 0;
inline constexpr int kMiniClassAverage = 1;
inline constexpr int kMiniExpectedScore = 2;
// The title the card shows when the teacher left it empty, and the longest title it shows.
inline constexpr char16_t kMiniReportTitle[] = u"ミニ通知表";
inline constexpr int kMiniTitleLength = 15;

// What a chart or list cell of the card draws: the viewpoints' names with the pupil's rates (-1 none) and, where
// the card marks them, the class averages or expected scores of the same viewpoints (empty when none is drawn).
// The legend's data says whether any chart of the page drew the marker series. The cell owns it.
struct MiniReportGraphData : reports::ReportGraphData {
    QStringList labels;
    std::vector<int> pupilValues;
    std::vector<int> markerValues;
    bool markerDrawn = false;
};

}  // namespace records

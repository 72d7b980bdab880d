#pragma once

#include "common/EnteredText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

namespace reports {

struct _stPupilRankRow;

// One unit or term column of a column group.
struct _stPointColumnLabel {
    QString name;        // 単元名; empty for a term column
    QString shortLabel;  // 回数, or the term's label
};

// The heading of a viewpoint's columns (or of the attitude columns) and their labels, in column order.
struct _stPointColumnGroup {
    QString name;
    std::vector<_stPointColumnLabel> labels;
};

// A cell of a report's row: its text and, when it shows a mark, the level (0 = A) of that mark. A class may show two
// levels by one symbol, or one by nothing, so the text cannot be read back.
struct RowCell {
    RowCell() = default;
    RowCell(QString shown) : text(std::move(shown)) {}  // NOLINT: a text that shows no mark converts to its cell
    RowCell(QString shown, int markLevel) : text(std::move(shown)), level(markLevel) {}
    bool operator==(const RowCell&) const = default;

    QString text;
    int level = -1;
};

// A report's rows of ready-made cells.
using ReportRow = QList<RowCell>;
using ReportRows = std::vector<ReportRow>;

// The rows run full marks, a line per pupil, the class: a pupil's line with any text holds a figure or a mark of
// him. Full marks and the class's line come of pupils' entries or are headings, so they alone are nothing to show.
inline bool APupilLineHoldsAnEntry(const ReportRows& rows) {
    for (size_t r = 1; r + 1 < rows.size(); ++r) {
        for (const RowCell& cell : rows[r]) {
            if (common::HoldsAnEntry(cell.text)) {
                return true;
            }
        }
    }
    return false;
}

// What the viewpoint totals (and the unit totals) hand to their report definition besides the rows.
struct _stPointReportData {
    // The pupils in display order: the achievement cache's ranked list.
    const std::vector<_stPupilRankRow>* pupils = nullptr;
    std::vector<_stPointColumnGroup> viewpointGroups;
    _stPointColumnGroup attitudeGroup;
    // Pupils whose subject level is A, B, C, D, E.
    std::array<int, 5> levelCounts{};
    bool attitudeShown = false;
    bool year = false;
    QString caption;
    QString settingCaption;
    bool unitScoresShown = false;
    bool totalsShown = false;
    bool ratesShown = false;
    bool marksShown = false;
};

}  // namespace reports

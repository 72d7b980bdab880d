#pragma once

#include "reports/book/ReportConstants.h"

#include <QImage>
#include <QString>

#include <array>
#include <memory>

namespace reports {

// One border line of a cell: a style code (0 = no line) and a colour, which drawing leaves to the pen.
struct BorderLine {
    int style = 0;
    ColorRef colour = 0;

    bool operator==(const BorderLine&) const = default;
};

// The six lines of a cell, in this order.
enum BorderEdge { kEdgeTop, kEdgeBottom, kEdgeLeft, kEdgeRight, kEdgeRising, kEdgeFalling, kEdgeCount };

// What a chart leaves in a graph cell: the report keeps it, hands it back with every draw request and deletes it
// with the cell.
class ReportGraphData {
public:
    virtual ~ReportGraphData() = default;
};

// A picture or a graph in a cell.
struct CReportCellObject {
    QImage picture;
    int graphId = -1;
    int kind = 0;             // kObjectGraph or kObjectImage
    bool keepAspect = false;  // pictures: scaled uniformly and centred, else stretched
    std::unique_ptr<ReportGraphData> graphData;
};

// One cell of a page. Report definitions write its fields directly once the control has made it.
struct CReportCell {
    bool used = false;  // touched by a building operation; only used cells are drawn and counted
    QString text;       // at most kCellTextLimit characters; a line feed starts a new line
    int format = 0;     // kFormat* flags
    ColorRef background = kNoFill;
    bool fixedPitch = false;
    double textOffsetLeft = 0;  // millimetres, added to the text rectangle's left and top edges
    double textOffsetTop = 0;
    double printOffsetLeft = 0;  // millimetres, added to the two above only when printing
    double printOffsetTop = 0;
    double lineGap = 0;        // millimetres between wrapped lines (or columns of vertical text)
    int charsPerLine = 0;      // 0 = from the cell size
    int columnCount = 0;       // columns of wrapped vertical text; 0 = computed
    double floatPosition = 0;  // millimetres
    int floatFlags = 0;        // 0 = an ordinary cell
    int fontSlot = 0;
    ColorRef textColour = 0;
    std::array<BorderLine, kEdgeCount> borders{};
    int mergeEdges = 0;  // kMerge* flags; 0 = not covered by a merge
    int mergeColumns = 0;
    int mergeRows = 0;
    int anchorColumn = 0;
    int anchorRow = 0;
    bool isAnchor = false;
    std::unique_ptr<CReportCellObject> object;
    int verticalStartOffset = 0;  // screen pixels at 100 percent: moves vertical text down

    // Part of a merged block without being its anchor: drawn by its anchor, never on its own.
    bool isCovered() const { return mergeEdges != 0 && !isAnchor; }
};

}  // namespace reports

// The viewpoint totals' blocks, pupils, class line, frames and body, by line and place of either layout.

#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/definitions/ClsPointStyle.h"

#include <algorithm>

namespace reports::classdefinitions {

using namespace clspoint;

// Lays out the block headings from the first line after the fixed ones and records where each
// block ends. The positions left in m_blockEnds, m_firstAttitude and m_lineEnd steer pupils(),
// footer() and body(), so this has to run before them. A line is a column in layout A and a row in
// layout B.
void CReportClsPoint::blocks() {
    const Layout& l = layout();
    const bool att = m_data.attitudeShown;
    const bool year = m_data.year;
    const bool u = m_data.unitScoresShown;
    const bool t = m_data.totalsShown;
    const bool r = m_data.ratesShown;
    const bool e = m_data.marksShown;
    // The header's block heads span the places from the block name to the full marks.
    const int headPlaces = l.fullMarksPlace - l.groupPlace + 1;
    m_blockEnds = {l.subjectMarkLine()};
    if (att) {
        m_blockEnds.push_back(l.attitudeLine());
    }
    // Without the attitude mark its line is free and the first block takes it: in layout A blocks
    // start at column 6 with the mark, at column 5 without.
    int first = att ? l.attitudeLine() + 1 : l.attitudeLine();

    for (const _stPointColumnGroup& group : m_data.viewpointGroups) {
        const int k = static_cast<int>(group.labels.size());
        for (int j = 0; j < k; ++j) {
            const int line = first + j;
            const _stPointColumnLabel& label = group.labels[static_cast<size_t>(j)];
            lineSize(line, l.lineSize);
            // A year table has only a term per line, which takes the label and name places
            // together; the full marks place stays separate in both cases.
            if (year) {
                mergeAt(line, l.labelPlace, 1, 2);
                putAt(line, l.labelPlace, kSlotText, l.termFormat, label.shortLabel);
                offsetsAt(line, l.labelPlace, 0, kHeadingDrop);
            } else {
                putAt(line, l.labelPlace, kSlotLabel, kCentred, label.shortLabel);
                putAt(line, l.namePlace, kSlotLabel, l.unitNameFormat, label.name);
                offsetsAt(line, l.namePlace, 0, kHeadingDrop);
            }
            styleAt(line, l.fullMarksPlace, kSlotNumberCell, kCentred);
        }
        int x = 0;
        // Appends one closing line to the block; x counts those already placed, so the order of
        // the calls below is the order on the page. A heading over two places leaves the full
        // marks place free, one over three covers it.
        const auto total = [&](const char16_t* heading, int places, bool evaluation) {
            const int line = first + k + x;
            lineSize(line, l.lineSize);
            mergeAt(line, l.labelPlace, 1, places);
            putAt(line, l.labelPlace, kSlotText, l.totalFormat, QString::fromUtf16(heading));
            offsetsAt(line, l.labelPlace, 0, kHeadingDrop);
            if (evaluation) {
                fillAt(line, l.labelPlace, kEvaluationFill);
            }
            // A merge over three places reaches the end of the heading, so its first cell also
            // carries the heavy bottom edge.
            if (places == 3) {
                borderAt(line, l.labelPlace, kSideBottom, kHeavy);
            }
            ++x;
        };
        if (t) {
            total(kTotalHeading, 2, false);
        }
        if (r) {
            total(kRateHeading, 3, false);
        }
        if (e) {
            total(kMarkHeading, 3, true);
        }
        if (u || t || r || e) {
            mergeAt(first, l.groupPlace, k + x, 1);
            putAt(first, l.groupPlace, kSlotText, l.groupFormat | kFormatShrink, group.name);
        }
        // The end is the block's last line, inclusive. A block starting at 6 with four units,
        // total, rate and mark has k = 4 and x = 3: it ends at 12 and the next starts at 13.
        m_blockEnds.push_back(first + k + x - 1);
        blockBorderAt(first, l.groupPlace, k + x, headPlaces, l.blockSides, kThin);
        first += k + x;
        lineBreak(first);
    }

    m_firstAttitude = first;
    if (att) {
        // With unit scores hidden the attitude block has no label lines and can shrink to the mark
        // alone.
        const int m = u ? static_cast<int>(m_data.attitudeGroup.labels.size()) : 0;
        for (int j = 0; j < m; ++j) {
            const int line = first + j;
            const _stPointColumnLabel& label = m_data.attitudeGroup.labels[static_cast<size_t>(j)];
            lineSize(line, l.lineSize);
            if (year) {
                mergeAt(line, l.labelPlace, 1, 3);
                putAt(line, l.labelPlace, kSlotText, l.attitudeTermFormat, label.shortLabel);
                offsetsAt(line, l.labelPlace, 0, kHeadingDrop);
            } else {
                putAt(line, l.labelPlace, kSlotLabel, l.attitudeLabelFormat, label.shortLabel);
                // Attitude labels have no full marks of their own, so the name takes that place
                // too.
                mergeAt(line, l.namePlace, 1, 2);
                putAt(line, l.namePlace, kSlotLabel, l.unitNameFormat, label.name);
                offsetsAt(line, l.namePlace, 0, kHeadingDrop);
                if (l.attitudeNamesUnderlined) {
                    borderAt(line, l.namePlace, kSideBottom, kHeavy);
                }
            }
        }
        lineSize(first + m, l.lineSize);
        const int count = m + (e ? 1 : 0);
        if (e || m > 0) {
            mergeAt(first, l.groupPlace, count, 1);
            // Over the lone mark column of a period without marked units the name shrinks to the column.
            putAt(first, l.groupPlace, kSlotText, l.groupFormat | kFormatShrink, m_data.attitudeGroup.name);
        }
        int last = first + m - 1;
        if (e) {
            mergeAt(first + m, l.labelPlace, 1, 3);
            putAt(first + m, l.labelPlace, kSlotText, l.totalFormat, QString::fromUtf16(kMarkHeading));
            fillAt(first + m, l.labelPlace, kEvaluationFill);
            offsetsAt(first + m, l.labelPlace, 0, kHeadingDrop);
            last = first + m;
        }
        m_blockEnds.push_back(last);
        blockBorderAt(first, l.groupPlace, count, headPlaces, l.blockSides, kThin);
        first += count;
        lineBreak(first);
    }
    // One past the last line; the loops over lines in pupils(), footer() and body() stop before
    // it.
    m_lineEnd = first;
}

// Finds the first block end at or after the line, which relies on m_blockEnds being in ascending
// order. Only an end itself can be a mark line. The subject's mark, and the attitude mark if
// shown, qualify by position; the other ends do so only with marks shown, since otherwise a block
// closes with a score, total or rate.
bool CReportClsPoint::isEvaluationLine(int line) const {
    for (size_t i = 0; i < m_blockEnds.size(); ++i) {
        if (m_blockEnds[i] >= line) {
            return m_blockEnds[i] == line && (i == 0 || (m_data.attitudeShown && i == 1) || m_data.marksShown);
        }
    }
    return false;
}

// Gives each pupil one place, in the order of the data. The loop index sets both place and
// striping, and body() relies on the same order for the scores.
void CReportClsPoint::pupils() {
    const Layout& l = layout();
    const int n = pupilCount();
    for (int i = 0; i < n; ++i) {
        const int place = l.firstPupilPlace + i;
        const PupilIdentity& pupil = (*m_data.pupils)[static_cast<size_t>(i)].identity;
        placeSize(place, l.pupilSize);
        putAt(l.numberLine, place, kSlotShortNumber, kCentred, QString::number(pupil.attendanceNumber));
        putAt(l.nameLine(), place, kSlotText, l.pupilNameFormat, pupil.name);
        offsetsAt(l.nameLine(), place, l.pupilNameDrop, 0);
        for (int line = l.scoreLine(); line <= l.attitudeLine(); ++line) {
            styleAt(line, place, kSlotNumberCell, kCentred);
        }
        for (int line = 0; line < m_lineEnd; ++line) {
            fillAt(line, place, isEvaluationLine(line) ? kEvaluationFill : (i % 2 == 0 ? kAlternateFill : kWhite));
        }
        placeBreak(place);
    }
}

// The first page row below the table. In layout A it depends on m_pupilEnd, so footer() sets that
// before asking.
int CReportClsPoint::rowEnd() const {
    return layout().linesAreRows ? m_lineEnd : m_pupilEnd;
}

// Adds the class average after the last pupil, then the footer text and the heavy frames. Captions
// come last because they need the final table size and, in layout B, repaint cells filled earlier.
void CReportClsPoint::footer() {
    const Layout& l = layout();
    const int n = pupilCount();
    const int classPlace = l.firstPupilPlace + n;

    placeSize(classPlace, l.pupilSize);
    mergeAt(l.numberLine, classPlace, 2, 1);
    putAt(l.numberLine, classPlace, kSlotText, l.classFormat, QString::fromUtf16(kClassAverage));
    for (int line = l.scoreLine(); line <= l.attitudeLine(); ++line) {
        styleAt(line, classPlace, kSlotNumberCell, kCentred);
    }
    // Before the attitude block only the mark lines get the no-value colour; inside it, every line
    // does when unit scores are shown, otherwise just the last. Without an attitude block
    // m_firstAttitude equals m_lineEnd and the second case never arises.
    for (int line = 0; line < m_lineEnd; ++line) {
        const bool beforeAttitude = line < m_firstAttitude;
        if ((beforeAttitude && isEvaluationLine(line)) ||
            (!beforeAttitude && (m_data.unitScoresShown || line == m_lineEnd - 1))) {
            fillAt(line, classPlace, kNoValueFill);
        }
    }
    // Counts the class place in. rowEnd() and frameLines() below read it, so it cannot be set
    // later.
    m_pupilEnd = classPlace + 1;

    const int spacer = rowEnd();
    height(spacer, kSpacerHeight);
    height(spacer + 1, kLineHeight);
    merge(0, spacer + 1, l.captionColumns, 1);
    put(0, spacer + 1, kSlotText, kMiddle, footerText());
    // Thin ruling over the pupils and the class, hence n + 1 places. It precedes the heavy frames
    // so that they stay on top.
    blockBorderAt(l.numberLine, l.firstPupilPlace, m_lineEnd - l.numberLine, n + 1, kSidesButTop, kThin);
    if (CReportPage* p = page()) {
        p->rowBreaks.push_back(spacer + 2);
    }

    // Heavy frames: the fixed lines, every block, the pupils in runs of five; the fixed lines end in their own line.
    const int fixedLast = m_data.attitudeShown ? l.attitudeLine() : l.subjectMarkLine();
    frameLines(l.numberLine, fixedLast, kAllSides, kHeavy);
    int previous = fixedLast;
    for (const int end : m_blockEnds) {
        if (end > l.attitudeLine()) {
            frameLines(previous + 1, end, kAllSides, kHeavy);
            previous = end;
        }
    }
    // The last run may be shorter: 12 pupils give runs 0 to 4, 5 to 9 and 10 to 11.
    for (int first = 0; first < n; first += kPupilRun) {
        const int last = std::min(first + kPupilRun, n) - 1;
        frameAt(l.numberLine, l.firstPupilPlace + first, m_lineEnd - 1, l.firstPupilPlace + last, kAllSides, kHeavy);
    }
    // Has to follow the frames above, because it replaces their heavy edge after the fixed lines
    // with the layout's own style.
    frameLines(l.numberLine, fixedLast, l.linesAreRows ? kSideBottom : kSideRight, l.fixedEndStyle);

    (this->*l.captions)();
}

// Draws three separate frames over the same lines, for the headings, the pupils and the class, so
// that heavy edges also part these areas. The class place is derived from m_pupilEnd.
void CReportClsPoint::frameLines(int first, int last, int sides, int lineStyle) {
    const Layout& l = layout();
    const int classPlace = m_pupilEnd - 1;
    frameAt(first, l.groupPlace, last, l.fullMarksPlace, sides, lineStyle);
    frameAt(first, l.firstPupilPlace, last, classPlace - 1, sides, lineStyle);
    frameAt(first, classPlace, last, classPlace, sides, lineStyle);
}

// Relies on the bean delivering rows and cells in the order laid out here: full marks first, then
// the pupils, then the class. In layout A row 0 lands on page row 5 and the first pupil on row 6.
void CReportClsPoint::body() {
    const Layout& l = layout();
    // The bean's rows one to a place from the full marks on, their cells one to a line from the score line on.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const int place = l.fullMarksPlace + static_cast<int>(r);
        // Surplus rows, and below surplus cells, are dropped rather than written outside the
        // table; missing ones leave their cells as laid out.
        if (place >= m_pupilEnd) {
            break;
        }
        const ReportRow& cells = m_rows[r];
        for (int j = 0; j < cells.size(); ++j) {
            const int line = l.scoreLine() + j;
            if (line >= m_lineEnd) {
                break;
            }
            const auto [column, row] = onPage(line, place);
            putBodyText(column, row, cells[j], isEvaluationLine(line));
        }
    }
}

}  // namespace reports::classdefinitions

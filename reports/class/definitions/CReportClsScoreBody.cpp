#include "reports/class/definitions/CReportClsScore.h"

#include "classcontext/CClassContext.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/class/definitions/ScoreListSheet.h"

#include <algorithm>

// The subject headings and the pupils' cells of the class score list.
namespace reports::classdefinitions {

using namespace scoresheet;

namespace {

constexpr int kCentred = kFormatCentre | kFormatMiddle;
constexpr int kThreeCharacters = 3;
constexpr char16_t kTallyHeading[] = u"評定集計";

void addBreak(std::vector<int>& breaks, int at) {
    if (breaks.empty() || breaks.back() < at) {
        breaks.push_back(at);
    }
}

}  // namespace

void CReportClsScore::putValue(int column, int row, const QString& text, const std::array<QString, 5>& marks) {
    int slot = kNumberSlot;
    ColorRef colour = 0;
    if (text.isEmpty()) {
        slot = kMarkSlot;
    } else if (text.size() == kThreeCharacters) {
        slot = kThreeDigitSlot;
    } else if (const auto level = std::find(marks.begin(), marks.end(), text); level != marks.end()) {
        slot = kMarkSlot;
        colour = kLevelColours[static_cast<size_t>(level - marks.begin())];
    }
    PutCell({column, row, nullptr, kCentred, kNoFill, colour, slot}, text);
}

void CReportClsScore::putBlockCell(int column, int row, const SupportLinkViewpoint& v,
                                   const ScoreListPeriodBlock& block, size_t at, const std::array<QString, 5>& marks) {
    if (v.code == kGradeColumnCode) {
        putGrade(column, row, block.grade);
    } else {
        putValue(column, row, at < block.cells.size() ? block.cells[at].text : QString(), marks);
    }
}

void CReportClsScore::putGrade(int column, int row, const QString& grade) {
    // The first two grades have no guidance-record grades: the cell is struck through.
    if (smallGrades()) {
        PutCell({column, row, nullptr, 0, kNoFill, 0, kMarkSlot}, QString());
        border(column, row, kSideRising, kThin);
        return;
    }
    PutCell({column, row, nullptr, kCentred, kNoFill, 0, kMarkSlot}, grade);
}

void CReportClsScore::putTally(int column, int row, int level, const QString& text) {
    const ColorRef colour = kLevelColours[static_cast<size_t>(std::clamp(level, 0, 4))];
    if (smallGrades()) {
        PutCell({column, row, nullptr, kCentred, kNoFill, colour, kMarkSlot}, QString());
        border(column, row, kSideRising, kThin);
        return;
    }
    PutCell({column, row, nullptr, kCentred, kNoFill, colour, text.isEmpty() ? kMarkSlot : kNumberSlot}, text);
}

void CReportClsScore::headingsAcross() {
    CReportBook& r = *book();
    const int p = currentPage();
    CReportPage* pg = page();
    int c = kFirstBodyColumn;
    for (const LaidOutSubject& laid : laidOutSubjects()) {
        const SupportLinkSubject& s = m_layout.subjects[laid.index];
        const int first = c;
        for (const size_t column : laid.columns) {
            const SupportLinkViewpoint& v = s.viewpoints[column];
            r.SetColumnWidth(p, c, kColumnMm);
            PutCellWithOffsets({c, kViewpointRow, nullptr, kFormatVertical | kFormatCentre, kNoFill, 0, kHeadingSlot},
                               v.name, c, kViewpointRow, 0, 1.0);
            border(c, kViewpointRow, kSideTop | kSideLeft, kThin);
            border(c, kViewpointRow, kSideBottom, kHeavy);
            ++c;
        }
        r.MergeCells(p, first, kSubjectRow, c - first, 1);
        PutCell({first, kSubjectRow, nullptr, kCentred, kNoFill, 0, kHeadingSlot}, s.name);
        border(first, kSubjectRow, kSideLeft | kSideTop, kHeavy);
        border(first, kViewpointRow, kSideLeft, kHeavy);
        border(c - 1, kSubjectRow, kSideRight, kHeavy);
        border(c - 1, kViewpointRow, kSideRight, kHeavy);
        addBreak(pg->columnBreaks, c);
    }
    const int n = m_layout.gradeLevels;
    if (m_flags.showGradeTally && n > 0) {
        const int first = c;
        for (int k = 0; k < n; ++k) {
            r.SetColumnWidth(p, c, kTallyMm / n);
            PutCell({c, kViewpointRow, nullptr, kCentred, kNoFill, kLevelColours[static_cast<size_t>(std::min(k, 4))],
                     kNumberSlot},
                    QString::number(n - k));
            border(c, kViewpointRow, kSideTop | kSideLeft, kThin);
            border(c, kViewpointRow, kSideBottom, kHeavy);
            ++c;
        }
        r.MergeCells(p, first, kSubjectRow, n, 1);
        PutCell({first, kSubjectRow, kTallyHeading, kCentred, kNoFill, 0, kHeadingSlot});
        border(first, kSubjectRow, kSideTop | kSideLeft | kSideRight, kHeavy);
        border(first, kViewpointRow, kSideLeft, kHeavy);
        border(c - 1, kViewpointRow, kSideRight, kHeavy);
        border(c - 1, kSubjectRow, kSideRight, kHeavy);
        r.SetBlockBorder(p, first, kSubjectRow, n, 1, kSideTop, kHeavy);
        r.SetBlockBorder(p, first, kSubjectRow, 1, 3, kSideLeft, kHeavy);
        r.SetBlockBorder(p, c - 1, kSubjectRow, 1, 3, kSideRight, kHeavy);
        r.SetBlockBorder(p, first, kFirstBodyRow, n, 1, kSideBottom, kHeavy);
        addBreak(pg->columnBreaks, c);
    }
    addBreak(pg->columnBreaks, std::max(c, kSheetColumns));
}

void CReportClsScore::headingsDown() {
    CReportBook& r = *book();
    const int p = currentPage();
    CReportPage* pg = page();
    int row = kFirstBodyRow;
    for (const LaidOutSubject& laid : laidOutSubjects()) {
        const SupportLinkSubject& s = m_layout.subjects[laid.index];
        const int first = row;
        for (const size_t column : laid.columns) {
            const SupportLinkViewpoint& v = s.viewpoints[column];
            r.SetRowHeight(p, row, kViewpointRowMm);
            PutCellWithOffsets({1, row, nullptr, kFormatMiddle, kNoFill, 0, kHeadingSlot}, v.name, 1, row, 1.0, 0);
            border(1, row, kSideTop | kSideLeft, kThin);
            border(1, row, kSideRight, kHeavy);
            ++row;
        }
        r.MergeCells(p, 0, first, 1, row - first);
        PutCell({0, first, nullptr, kCentred | kFormatVertical, kNoFill, 0, kHeadingSlot}, s.name);
        border(0, first, kSideTop | kSideLeft, kHeavy);
        border(1, first, kSideTop, kHeavy);
        border(0, row - 1, kSideBottom, kHeavy);
        border(1, row - 1, kSideBottom, kHeavy);
        addBreak(pg->rowBreaks, row);
    }
    const int n = m_layout.gradeLevels;
    if (m_flags.showGradeTally && n > 0) {
        const int first = row;
        for (int k = 0; k < n; ++k) {
            r.SetRowHeight(p, row, kTallyMm / n);
            PutCell(
                {1, row, nullptr, kCentred, kNoFill, kLevelColours[static_cast<size_t>(std::min(k, 4))], kNumberSlot},
                QString::number(n - k));
            border(1, row, kSideTop | kSideLeft, kThin);
            border(1, row, kSideRight, kHeavy);
            ++row;
        }
        r.MergeCells(p, 0, first, 1, n);
        PutCell({0, first, kTallyHeading, kCentred | kFormatVertical, kNoFill, 0, kHeadingSlot});
        border(0, first, kSideTop | kSideBottom | kSideLeft, kHeavy);
        border(1, first, kSideTop, kHeavy);
        border(1, row - 1, kSideBottom, kHeavy);
        border(0, row - 1, kSideBottom, kHeavy);
        addBreak(pg->rowBreaks, row);
    }
}

int CReportClsScore::SetupBody() {
    const std::array<QString, 5> marks =
        m_manager ? evaluation::GetClassEvaluationMarks(*m_manager) : std::array<QString, 5>{};
    if (across()) {
        bodyAcross(marks);
    } else {
        bodyDown(marks);
    }
    ShowBuiltPage(currentPage());
    return 0;
}

void CReportClsScore::bodyAcross(const std::array<QString, 5>& marks) {
    CReportBook& r = *book();
    const int p = currentPage();
    const int current = currentPeriod();
    const int periods = static_cast<int>(m_layout.periodInitials.size());
    const int n = m_layout.gradeLevels;
    int row = kFirstBodyRow;
    for (size_t index = 0; index < m_rows.rows.size(); ++index) {
        const ClsRepChildRow& pupil = m_rows.rows[index];
        const bool firstPupil = index == 0;
        const bool lastPupil = index + 1 == m_rows.rows.size();
        const int first = row;
        border(0, first, kSideBottom | kSideLeft | kSideRight, kThin);
        border(1, first, kSideBottom | kSideLeft | kSideRight, kThin);
        int c = kFirstBodyColumn;
        for (int i = 0; i < periods; ++i) {
            // With the year chosen every period has its row; otherwise the chosen period alone.
            if (current != yearIndex() && current != i) {
                continue;
            }
            r.SetRowHeight(p, row, kBodyRowMm);
            c = kFirstBodyColumn;
            for (const LaidOutSubject& laid : laidOutSubjects()) {
                if (laid.index >= pupil.subjects.size()) {
                    continue;
                }
                const ScoreListPeriodBlock& block = pupil.subjects[laid.index].periods.at(static_cast<size_t>(i));
                for (size_t j = 0; j < laid.columns.size(); ++j, ++c) {
                    putBlockCell(c, row, m_layout.subjects[laid.index].viewpoints[laid.columns[j]], block,
                                 laid.columns[j], marks);
                    border(c, row, kSideBottom | kSideRight | (j == 0 ? 0 : kSideLeft), kThin);
                    if (lastPupil) {
                        border(c, row, kSideBottom, kHeavy);
                    }
                }
                border(c - 1, row, kSideRight, kHeavy);
            }
            ++row;
        }
        r.SetRowHeight(p, row, kBodyRowMm);
        if (m_flags.showGradeTally) {
            for (int k = 0; k < n && k < static_cast<int>(pupil.gradeTally.size()); ++k, ++c) {
                putTally(c, first, k, pupil.gradeTally[static_cast<size_t>(k)]);
                border(c, first, kSideLeft | kSideRight, kThin);
                if (lastPupil) {
                    border(c, first, kSideBottom, kHeavy);
                } else {
                    border(c, first, firstPupil ? kSideBottom : kSideTop | kSideBottom, kThin);
                }
                if (k == 0) {
                    border(c, first, kSideLeft, kHeavy);
                }
                if (k == n - 1) {
                    border(c, first, kSideRight, kHeavy);
                }
            }
        }
        PutCellWithOffsets({0, first, nullptr, kFormatRight | kFormatMiddle, kNoFill, 0, kSmallSlot},
                           QString::number(pupil.pupil.attendanceNumber), 0, first, -0.5, 0);
        PutCellWithOffsets({1, first, nullptr, kFormatWrap | kFormatMiddle | kFormatShrink, kNoFill, 0, kSmallSlot},
                           pupil.pupil.name, 1, first, 2.0, 0);
        border(0, first, kSideLeft, kHeavy);
        border(1, first, kSideRight, kHeavy);
        if (lastPupil) {
            border(0, first, kSideBottom, kHeavy);
            border(1, first, kSideBottom, kHeavy);
        }
        addBreak(page()->rowBreaks, row);
    }
}

void CReportClsScore::bodyDown(const std::array<QString, 5>& marks) {
    CReportBook& r = *book();
    const int p = currentPage();
    const size_t current = static_cast<size_t>(std::clamp(currentPeriod(), 0, yearIndex()));
    const int n = m_layout.gradeLevels;
    int c = kFirstBodyColumn;
    for (size_t index = 0; index < m_rows.rows.size(); ++index, ++c) {
        const ClsRepChildRow& pupil = m_rows.rows[index];
        const bool firstPupil = index == 0;
        const bool lastPupil = index + 1 == m_rows.rows.size();
        r.SetBlockBorder(p, c, kSubjectRow, 1, 2, kAllSides, kThin);
        border(c, kSubjectRow, kSideTop, kHeavy);
        border(c, kViewpointRow, kSideBottom, kHeavy);
        if (firstPupil) {
            r.SetBlockBorder(p, c, kSubjectRow, 1, 2, kSideLeft, kHeavy);
        }
        if (lastPupil) {
            r.SetBlockBorder(p, c, kSubjectRow, 1, 2, kSideRight, kHeavy);
        }
        int row = kFirstBodyRow;
        for (const LaidOutSubject& laid : laidOutSubjects()) {
            if (laid.index >= pupil.subjects.size() || current >= pupil.subjects[laid.index].periods.size()) {
                continue;
            }
            const ScoreListPeriodBlock& block = pupil.subjects[laid.index].periods[current];
            for (size_t j = 0; j < laid.columns.size(); ++j, ++row) {
                putBlockCell(c, row, m_layout.subjects[laid.index].viewpoints[laid.columns[j]], block, laid.columns[j],
                             marks);
                border(c, row, kAllSides, kThin);
                border(c, row, (j == 0 ? kSideTop : 0) | (firstPupil ? kSideLeft : 0) | (lastPupil ? kSideRight : 0),
                       kHeavy);
            }
            border(c, row - 1, kSideBottom, kHeavy);
        }
        r.SetColumnWidth(p, c, kPupilColumnMm);
        r.SetColumnWidth(p, 0, kPupilColumnMm);
        if (m_flags.showGradeTally) {
            for (int k = 0; k < n && k < static_cast<int>(pupil.gradeTally.size()); ++k, ++row) {
                putTally(c, row, k, pupil.gradeTally[static_cast<size_t>(k)]);
                border(c, row, kSideTop | kSideBottom | (firstPupil ? 0 : kSideLeft), kThin);
                border(c, row,
                       kSideRight | (firstPupil ? kSideLeft : 0) | (k == 0 ? kSideTop : 0) |
                           (k == n - 1 ? kSideBottom : 0),
                       kHeavy);
            }
        }
        PutCell({c, kSubjectRow, nullptr, kCentred, kNoFill, 0, kHeadingSlot},
                QString::number(pupil.pupil.attendanceNumber));
        PutCellWithOffsets({c, kViewpointRow, nullptr, kFormatVertical | kFormatWrap | kFormatCentre | kFormatShrink,
                            kNoFill, 0, kHeadingSlot},
                           pupil.pupil.name, c, kViewpointRow, 0.5, 1.0);
        addBreak(page()->columnBreaks, c + 1);
    }
    // Empty pupil columns fill the sheet, fewer on paper.
    const int last = printing ? kLastPrintedFiller : kLastScreenFiller;
    for (; c <= last; ++c) {
        r.SetColumnWidth(p, c, kPupilColumnMm);
        addBreak(page()->columnBreaks, c + 1);
    }
}

}  // namespace reports::classdefinitions

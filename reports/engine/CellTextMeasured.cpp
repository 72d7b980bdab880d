#include "reports/book/ReportConstants.h"
#include "reports/engine/CellTextLayout.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// Limits of the measured breaking: as many characters as a cell holds, and a line for each of them.
constexpr int kMeasuredLineLimit = kCellTextLimit;
constexpr int kMeasuredCharacterLimit = kCellTextLimit;
constexpr double kPointsPerInch = 72.0;
constexpr char16_t kFullWidth[] = u"あ";
constexpr double kSidewaysGapShare = 4.0;

struct MeasuredLine {
    std::vector<QString> characters;
    std::vector<double> advances;  // printer pixels at scale 1
    double width = 0;
};

// Breaks by measured width: a character that would make a line wider than the limit starts the next one (with the
// no-begin rule), unless the text does not wrap, which keeps every paragraph on one line.
std::vector<MeasuredLine> breakMeasured(const std::vector<QString>& characters, double limit, bool wrap,
                                        const QString& noBegin, const TextMeasure& measure) {
    std::vector<MeasuredLine> lines(1);
    int paragraph = 0;
    int taken = 0;
    for (const QString& c : characters) {
        if (taken >= kMeasuredCharacterLimit) {
            break;
        }
        ++taken;
        if (c == u"\t") {
            continue;
        }
        if (c == u"\n") {
            if (static_cast<int>(lines.size()) >= kMeasuredLineLimit) {
                break;
            }
            lines.emplace_back();
            paragraph = 0;
            continue;
        }
        const double advance = measure.advance(c);
        MeasuredLine* line = &lines.back();
        if (wrap && !line->characters.empty() && line->width + advance > limit) {
            if (static_cast<int>(lines.size()) >= kMeasuredLineLimit) {
                break;
            }
            const int move = charactersToMove(line->characters, c, paragraph, noBegin);
            MeasuredLine next;
            for (int k = move; k > 0; --k) {
                const size_t from = line->characters.size() - static_cast<size_t>(k);
                next.characters.push_back(line->characters[from]);
                next.advances.push_back(line->advances[from]);
                next.width += line->advances[from];
                line->width -= line->advances[from];
            }
            line->characters.resize(line->characters.size() - static_cast<size_t>(move));
            line->advances.resize(line->advances.size() - static_cast<size_t>(move));
            lines.push_back(std::move(next));
            line = &lines.back();
        }
        line->characters.push_back(c);
        line->advances.push_back(advance);
        line->width += advance;
        ++paragraph;
    }
    if (lines.size() > 1 && lines.back().characters.empty()) {
        lines.pop_back();
    }
    return lines;
}

int pointsOf(int pixels, int dpi) {
    return static_cast<int>(std::lround(pixels * kPointsPerInch / dpi));
}

int pixelsOf(int points, int dpi) {
    return std::max(1, static_cast<int>(std::lround(points * dpi / kPointsPerInch)));
}

// Device advances of a line: its measured advances at the draw scale, rounded on the running sum so that a long
// line does not drift.
std::vector<int> deviceAdvances(const std::vector<double>& advances, double scale) {
    std::vector<int> out;
    double running = 0;
    int placed = 0;
    for (double a : advances) {
        running += a * scale;
        const int at = static_cast<int>(std::lround(running));
        out.push_back(at - placed);
        placed = at;
    }
    return out;
}

// Spreads the free width over the gaps between the characters, the remainder a pixel each to the first gaps.
void distribute(std::vector<int>& advances, int free) {
    const int gaps = static_cast<int>(advances.size()) - 1;
    if (gaps < 1 || free <= 0) {
        return;
    }
    const int each = free / gaps;
    int remainder = free % gaps;
    for (int i = 0; i < gaps; ++i) {
        advances[static_cast<size_t>(i)] += each + (remainder > 0 ? 1 : 0);
        remainder = std::max(0, remainder - 1);
    }
}

// The drawn pitch of a vertical column: the font's height on the device, at least a pixel, and the gap.
int verticalPitch(int measuredHeight, double scale, double lineGap) {
    return std::max(1, static_cast<int>(std::lround(measuredHeight * scale))) + static_cast<int>(std::lround(lineGap));
}

// Whether columns of vertical text stand inside a cell of a width as the placement below draws them: side by
// side, or one column a little wider than the cell drawn whole over it.
bool verticalColumnsFit(int columns, int measuredHeight, double scale, double lineGap, int width) {
    const int pitch = verticalPitch(measuredHeight, scale, lineGap);
    const int block = pitch * columns;
    return block <= width || (columns == 1 && (block - width) * kNearlyFitsShare <= pitch);
}

int sum(const std::vector<int>& values) {
    int s = 0;
    for (int v : values) {
        s += v;
    }
    return s;
}

TextRun runOf(const MeasuredLine& line, std::vector<int> advances, QPoint at, bool vertical) {
    TextRun run;
    run.at = at;
    run.vertical = vertical;
    for (size_t i = 0; i < line.characters.size(); ++i) {
        run.text += line.characters[i];
        run.advances.push_back(advances[i]);
        for (qsizetype k = 1; k < line.characters[i].size(); ++k) {
            run.advances.push_back(0);
        }
    }
    return run;
}

}  // namespace

CellTextPlacement layoutMeasured(const MeasuredInput& in, TextMeasure& measure) {
    CellTextPlacement out;
    out.rect = in.rect;
    if (in.text.isEmpty()) {
        return out;
    }
    const bool vertical = in.format & kFormatVertical;
    const bool wrap = in.format & kFormatWrap;
    const double scale = in.drawScale > 0 ? in.drawScale : 1;
    QRect area = in.rect;
    if (wrap && !(in.format & (kFormatVertical | kFormatCentre | kFormatRight))) {
        area.setRight(area.right() - static_cast<int>(in.wrapMargin));
    }
    const std::vector<QString> characters = textCharacters(in.text);
    // A line set in from its cell's edge is drawn moved by the offset: it has that much less of the width.
    const double setIn = vertical ? 0.0 : std::abs(in.textOffsetLeft);
    // The limits in printer pixels at scale 1; vertical text runs along the height.
    const double alongLimit = std::max(0.0, (vertical ? area.height() : area.width()) - setIn) / scale;
    // Lines moved down from the cell's top have that much less of its height.
    const double setDown = vertical ? 0.0 : std::max(0.0, in.textOffsetTop);
    const double acrossLimit = std::max(0.0, (vertical ? area.width() : area.height()) - setDown) / scale;

    // The largest height, from the slot's size down a point at a time, at which the text stands in the cell broken
    // (or not) as `wrapping` says; at one point it stops, whatever is left over.
    const auto fitting = [&](bool wrapping, std::vector<MeasuredLine>& lines) {
        int height = std::max(1, in.measureHeight);
        for (;;) {
            measure.SetHeight(height);
            lines = breakMeasured(characters, alongLimit, wrapping, in.noBegin, measure);
            const double pitch = vertical ? measure.height() : measure.lineHeight();
            const int across = pitch > 0 ? static_cast<int>(std::floor(acrossLimit / pitch)) : 0;
            const int count = static_cast<int>(lines.size());
            const bool firstTooWide = !characters.empty() && alongLimit < measure.advance(characters.front());
            // A text that does not wrap shrinks until its longest line fits the cell's width too.
            const bool lineTooLong =
                !wrapping && std::any_of(lines.begin(), lines.end(),
                                         [&](const MeasuredLine& line) { return line.width > alongLimit; });
            bool tooBig = false;
            if (in.format & kFormatShrink) {
                tooBig = across < count || firstTooWide || lineTooLong;
            } else if (!vertical) {
                // A text is never cut: one that would lose characters past its cell's edge, or whole lines below
                // its bottom, shrinks as if it asked to. A single line a little taller than its row loses none and
                // keeps its size.
                tooBig = lineTooLong || firstTooWide || (count > 1 && across < count);
            }
            // Vertical text also shrinks until its columns, drawn at their rounded pitch with the gaps between
            // them, stand inside the cell: a column past the cell's left edge would be cut by the clip and the end
            // of the text lost.
            if (vertical && !verticalColumnsFit(count, measure.height(), scale, in.lineGap, in.rect.width())) {
                tooBig = true;
            }
            const int points = pointsOf(height, in.printerDpi);
            if (tooBig && points > 1) {
                height = pixelsOf(points - 1, in.printerDpi);
                continue;
            }
            return height;
        }
    };
    std::vector<MeasuredLine> lines;
    const int height = fitting(wrap, lines);
    // Shrunk past the legible share of its size, a text that keeps to one line (or one column) is carried on to
    // the next instead, when that lets it stand larger.
    if (!wrap && height < std::max(1, in.measureHeight) * kLegibleShare) {
        std::vector<MeasuredLine> carried;
        if (fitting(true, carried) > height) {
            lines = std::move(carried);
        } else {
            measure.SetHeight(height);
        }
    }

    if (vertical) {
        // A run of characters on their side keeps a quarter of a full-width advance off the upright character
        // that follows it, as fixed-pitch vertical text does: 4年 1組 down a desk card, the 4 clear of 年.
        const double gap = measure.advance(QString::fromUtf16(kFullWidth)) / kSidewaysGapShare;
        for (MeasuredLine& line : lines) {
            for (size_t i = 0; i + 1 < line.characters.size(); ++i) {
                if (isHalfWidth(line.characters[i]) && !isHalfWidth(line.characters[i + 1])) {
                    line.advances[i] += gap;
                    line.width += gap;
                }
            }
        }
    }
    const int n = static_cast<int>(lines.size());
    out.lines = n;
    out.fontHeight = std::max(1, static_cast<int>(std::lround(measure.height() * scale)));
    for (const MeasuredLine& line : lines) {
        out.laidOut += joinCharacters(line.characters) + u'\n';
    }
    const int gap = static_cast<int>(std::lround(in.lineGap));
    QRect& r = out.rect;

    if (vertical) {
        const int pitch = std::max(1, out.fontHeight) + gap;
        out.linePitch = pitch;
        const int block = pitch * n;
        int first = r.left() + pitch * (n - 1);
        if (in.format & kFormatCentre) {
            first = r.left() + (r.width() - block) / 2 + pitch * (n - 1);
        } else if (in.format & kFormatRight) {
            first = r.right() + 1 - pitch;
        }
        if (block > r.width()) {
            if (n == 1 && (block - r.width()) * kNearlyFitsShare <= pitch) {
                // One column a little wider than a narrow cell (a desk card's class line): the characters' ink is
                // narrower than their pitch, so the column is centred and drawn whole instead of cut at the edge.
                first = r.left() + (r.width() - pitch) / 2;
            } else {
                first = r.right() + 1 - pitch;
                out.overflow = true;
            }
        }
        for (int k = 0; k < n; ++k) {
            const MeasuredLine& line = lines[static_cast<size_t>(k)];
            std::vector<int> advances = deviceAdvances(line.advances, scale);
            int length = sum(advances);
            // The column ends at the cell's bottom, below the vertical start and the top offset it is drawn at.
            const int room = r.height() - in.verticalStart - static_cast<int>(std::lround(in.textOffsetTop));
            if (length > room && !advances.empty()) {
                // Too long for the cell: every advance but the last gives up an even share, so that the last
                // character, which needs its whole height, still ends inside the cell.
                const int last = advances.back();
                const int before = length - last;
                const double factor = before > 0 ? static_cast<double>(std::max(room - last, 0)) / before : 0.0;
                std::vector<double> shortened;
                for (size_t i = 0; i + 1 < advances.size(); ++i) {
                    shortened.push_back(advances[i] * factor);
                }
                shortened.push_back(last);
                advances = deviceAdvances(shortened, 1);
                length = sum(advances);
                out.overflow = true;
            }
            int top = r.top() + in.verticalStart;
            if (in.format & kFormatMiddle) {
                top += std::max(0, (room - length) / 2);
            } else if (in.format & kFormatBottom) {
                top += std::max(0, room - length);
            }
            out.runs.push_back(runOf(line, advances, QPoint(first - k * pitch, top), true));
        }
        return out;
    }

    const int pitch = static_cast<int>(std::lround(measure.lineHeight() * scale)) + gap;
    out.linePitch = pitch;
    const int blockHeight = pitch * n - gap;
    if (blockHeight + setDown > r.height()) {
        out.overflow = true;
    }
    double widest = 0;
    for (const MeasuredLine& line : lines) {
        widest = std::max(widest, line.width * scale);
    }
    if (widest > area.width()) {
        out.overflow = true;
    }
    if (in.format & kFormatMiddle) {
        r.moveTop(r.top() + std::max(0, static_cast<int>(std::trunc((r.height() - blockHeight) * 0.5 + 0.5))));
    } else if (in.format & kFormatBottom) {
        r.moveTop(r.top() + std::max(0, r.height() - blockHeight));
    }
    if (!wrap) {
        if (in.format & kFormatCentre) {
            r.moveLeft(r.left() + std::max(0, static_cast<int>((area.width() - widest) / 2)));
        } else if (in.format & kFormatRight) {
            r.moveLeft(r.left() + std::max(0, static_cast<int>(area.width() - widest)));
        }
    }
    for (int k = 0; k < n; ++k) {
        const MeasuredLine& line = lines[static_cast<size_t>(k)];
        std::vector<int> advances = deviceAdvances(line.advances, scale);
        const int width = sum(advances);
        int x = area.left();
        if ((in.format & kFormatDistribute) && k + 1 < n && width < area.width()) {
            distribute(advances, area.width() - width);
        } else if (in.format & kFormatCentre) {
            x += std::max(0, (area.width() - width) / 2);
        } else if (in.format & kFormatRight) {
            x += std::max(0, area.width() - width);
        }
        if (!line.characters.empty()) {
            out.runs.push_back(runOf(line, advances, QPoint(x, r.top() + k * pitch), false));
        }
    }
    return out;
}

}  // namespace reports

#include "reports/engine/CellTextLayout.h"

#include "platform/text/WholeCharacters.h"
#include "reports/book/ReportConstants.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// Limits of the fixed-pitch breaking: every character a cell holds.
constexpr int kFixedOutputLimit = kCellTextLimit;
constexpr int kFixedLineLimit = 9999;
constexpr char16_t kIdeographicSpace = 0x3000;

bool inList(const QString& list, const QString& character) {
    return !list.isEmpty() && !character.isEmpty() && list.contains(character);
}

int pitchAt(std::span<const int> pitch, size_t position, double em) {
    return position < pitch.size() ? pitch[position] : static_cast<int>(std::lround(em));
}

// The advance of a character at a position of a fixed-pitch line: its entry, half of it for a narrow character.
int fixedAdvance(std::span<const int> pitch, size_t position, const QString& character, double em) {
    const int entry = pitchAt(pitch, position, em);
    return isHalfWidth(character) ? (entry + 1) / 2 : entry;
}

// A run's advances per UTF-16 unit: a surrogate pair's second unit advances nothing.
void appendAdvance(TextRun& run, const QString& character, int advance) {
    run.text += character;
    run.advances.push_back(advance);
    for (qsizetype k = 1; k < character.size(); ++k) {
        run.advances.push_back(0);
    }
}

std::vector<std::vector<QString>> splitLines(const std::vector<QString>& characters) {
    std::vector<std::vector<QString>> lines(1);
    for (const QString& c : characters) {
        if (c == u"\n") {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    if (lines.size() > 1 && lines.back().empty()) {
        lines.pop_back();  // a closing line feed starts no line of its own
    }
    return lines;
}

// The rows of vertical text from its columns (the first column rightmost), padded with the ideographic space.
QString arrangeColumns(const std::vector<std::vector<QString>>& columns, int rows) {
    QString out;
    const int count = static_cast<int>(columns.size());
    for (int r = 0; r < rows; ++r) {
        for (int k = count - 1; k >= 0; --k) {
            const auto& column = columns[static_cast<size_t>(k)];
            out += r < static_cast<int>(column.size()) ? column[static_cast<size_t>(r)] : QString(kIdeographicSpace);
        }
        out += u'\n';
    }
    return out;
}

CellTextPlacement verticalFixed(const FixedPitchInput& in, const std::vector<QString>& characters) {
    CellTextPlacement out;
    out.rect = in.rect;
    const double em = std::max(in.em, 1.0);
    out.linePitch = em;
    const bool wrap = in.format & kFormatWrap;
    std::vector<std::vector<QString>> columns;
    int rows = 0;
    if (wrap) {
        std::vector<QString> plain;
        for (const QString& c : characters) {
            if (c != u"\n") {
                plain.push_back(c);
            }
        }
        rows = std::max(in.charsPerLine > 0 ? in.charsPerLine : fixedCharsPerColumn(in.rect.height(), em), 1);
        const int n = static_cast<int>(plain.size());
        const int most = (n + rows - 1) / rows;
        const int count = in.columnCount > 0 ? std::min(in.columnCount, most) : most;
        for (int k = 0; k < count; ++k) {
            std::vector<QString> column;
            for (int r = 0; r < rows && k * rows + r < n; ++r) {
                column.push_back(plain[static_cast<size_t>(k * rows + r)]);
            }
            columns.push_back(std::move(column));
        }
    } else {
        columns = splitLines(characters);
        for (const auto& column : columns) {
            rows = std::max(rows, static_cast<int>(column.size()));
        }
    }
    const int count = static_cast<int>(columns.size());
    out.laidOut = arrangeColumns(columns, rows);
    out.lines = rows;

    QRect& r = out.rect;
    if ((in.format & kFormatMiddle) && !wrap) {
        const double shift = (r.height() - em * rows) / 2;
        if (shift < 0) {
            out.overflow = true;
        } else {
            r.moveTop(r.top() + static_cast<int>(shift));
        }
    }
    const double blockWidth = em * count;
    // A single column a little wider than its cell (by a sixth of its pitch at most: a seal's grade line, a name
    // set one size up) stands centred over the cell and is drawn whole, reaching into the cells beside it.
    const double over = blockWidth - in.rect.width();
    const bool slightlyWide = !wrap && count == 1 && over > 0 && over <= em / kNearlyFitsShare;
    if (slightlyWide) {
        r.moveLeft(in.rect.left() - static_cast<int>(std::ceil(over / 2)));
    } else if (in.format & kFormatCentre) {
        const double free = r.width() - blockWidth;
        if (free < 2) {
            r.moveLeft(in.rect.right() + 1 - static_cast<int>(std::ceil(blockWidth)));
            out.overflow = true;
        } else if (!wrap) {
            r.moveLeft(r.left() + static_cast<int>(free / 2));
        }
    }
    if ((blockWidth > in.rect.width() && !slightlyWide) || em * rows > in.rect.height()) {
        out.overflow = true;
    }

    const int columnPitch = static_cast<int>(std::lround(em + in.lineGap));
    for (int k = 0; k < count; ++k) {
        TextRun run;
        run.vertical = true;
        int length = 0;
        const auto& column = columns[static_cast<size_t>(k)];
        for (size_t row = 0; row < column.size(); ++row) {
            const int entry = pitchAt(in.pitch, row, em);
            // A narrow character lies on its side and takes a quarter pitch more.
            const int advance = isHalfWidth(column[row]) ? entry + static_cast<int>(std::ceil(entry / 4.0)) : entry;
            appendAdvance(run, column[row], advance);
            length += advance;
        }
        int top = r.top() + in.verticalStart;
        if (wrap && (in.format & kFormatCentre)) {
            top = r.top() + in.verticalStart + (r.height() - length) / 2;
        }
        run.at = QPoint(r.left() + (count - 1 - k) * columnPitch, top);
        out.runs.push_back(std::move(run));
    }
    return out;
}

CellTextPlacement horizontalFixed(const FixedPitchInput& in, const MeasureWidth& measure) {
    CellTextPlacement out;
    out.rect = in.rect;
    const double em = std::max(in.em, 1.0);
    out.linePitch = em + in.lineGap;
    const bool wrap = in.format & kFormatWrap;
    QRect& r = out.rect;
    std::vector<std::vector<QString>> lines;
    if (wrap) {
        const int perLine = in.charsPerLine > 0 ? in.charsPerLine
                                                : fixedCharsPerLine(in.rect.width(), in.textOffsetLeft, in.pitch, em,
                                                                    in.cellFixedPitch);
        out.laidOut = breakFixedLines(in.text, std::max(perLine, 1), in.noBegin);
        lines = splitLines(textCharacters(out.laidOut));
        if (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
        }
        const int n = static_cast<int>(lines.size());
        out.lines = n;
        if (r.height() < em * n) {
            out.overflow = true;
        }
        if ((in.format & kFormatMiddle) && n >= 1) {
            // Centred with the gaps between the lines counted in the block.
            const double shift = std::trunc(((r.height() - em * n) - in.lineGap * (n - 1)) * 0.5 + 0.5);
            r.moveTop(r.top() + std::max(0, static_cast<int>(shift)));
        }
    } else {
        lines = splitLines(textCharacters(in.text));
        out.lines = static_cast<int>(lines.size());
        for (const auto& line : lines) {
            out.laidOut += joinCharacters(line) + u'\n';
        }
        double width = 0;
        for (const auto& line : lines) {
            double w = 0;
            if (in.cellFixedPitch) {
                for (size_t i = 0; i < line.size(); ++i) {
                    w += fixedAdvance(in.pitch, i, line[i], em);
                }
            } else {
                w = measure ? measure(joinCharacters(line)) : 0;
            }
            width = std::max(width, w);
        }
        const double height = em * out.lines + in.lineGap * std::max(0, out.lines - 1);
        if (in.format & kFormatMiddle) {
            r.moveTop(r.top() + static_cast<int>((in.rect.height() - height) / 2));
        } else if (in.format & kFormatBottom) {
            r.moveTop(r.top() + static_cast<int>(in.rect.height() - height));
        }
        const double free = in.rect.width() - width;
        if (in.format & kFormatCentre) {
            r.moveLeft(r.left() + static_cast<int>(free / 2));
        } else if (in.format & kFormatRight) {
            r.moveLeft(r.left() + static_cast<int>(free));
        }
        if (free < 0 || height > in.rect.height()) {
            out.overflow = true;
        }
    }
    int y = r.top();
    for (const auto& line : lines) {
        TextRun run;
        run.at = QPoint(r.left(), y);
        for (size_t i = 0; i < line.size(); ++i) {
            appendAdvance(run, line[i], fixedAdvance(in.pitch, i, line[i], em));
        }
        if (!run.text.isEmpty()) {
            out.runs.push_back(std::move(run));
        }
        y += static_cast<int>(std::lround(em + in.lineGap));
    }
    return out;
}

}  // namespace

bool isHalfWidth(const QString& character) {
    constexpr char16_t kFirst = 0x20;
    constexpr char16_t kLast = 0x7E;
    return character.size() == 1 && character[0].unicode() >= kFirst && character[0].unicode() <= kLast;
}

std::vector<QString> textCharacters(const QString& text) {
    std::vector<QString> characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > start; end = finder.toNextBoundary()) {
        const QString character = text.mid(start, end - start);
        start = end;
        if (character == u"\r") {
            continue;
        }
        characters.push_back(character == u"\r\n" ? u"\n"_qs : character);
    }
    return characters;
}

int fixedCharsPerLine(double width, double textOffset, std::span<const int> pitch, double em, bool cellFixedPitch) {
    if (!cellFixedPitch) {
        return static_cast<int>(std::trunc(width / std::max(em, 1.0)));
    }
    const int limit = static_cast<int>(std::lround(width - textOffset));
    int sum = 0;
    int count = 0;
    while (count < kPitchTableSize && sum + pitchAt(pitch, static_cast<size_t>(count), em) < limit) {
        sum += pitchAt(pitch, static_cast<size_t>(count), em);
        ++count;
    }
    return count;
}

int fixedCharsPerColumn(double height, double em) {
    return static_cast<int>(std::trunc(height / std::max(em, 1.0) - 0.5));
}

QString joinCharacters(const std::vector<QString>& characters) {
    QString s;
    for (const QString& c : characters) {
        s += c;
    }
    return s;
}

int charactersToMove(const std::vector<QString>& line, const QString& next, int paragraphCount,
                     const QString& noBegin) {
    if (line.empty() || !inList(noBegin, next) || paragraphCount <= 1) {
        return 0;
    }
    int wanted = inList(noBegin, line.back()) ? 2 : 1;
    if (paragraphCount == 2) {
        wanted = std::min(wanted, 1);
    }
    return std::max(0, std::min(wanted, static_cast<int>(line.size()) - 1));
}

QString arrangeVerticalRows(const std::vector<QString>& characters, int rows, int columns) {
    std::vector<std::vector<QString>> split;
    const int n = static_cast<int>(characters.size());
    for (int k = 0; k < columns; ++k) {
        std::vector<QString> column;
        for (int r = 0; r < rows && k * rows + r < n; ++r) {
            column.push_back(characters[static_cast<size_t>(k * rows + r)]);
        }
        split.push_back(std::move(column));
    }
    return arrangeColumns(split, rows);
}

QString breakFixedLines(const QString& text, int charsPerLine, const QString& noBegin) {
    QString out;
    int lines = 0;
    // The limit counts the text's characters only: the line feeds the breaking adds would otherwise push the end
    // of a full cell off its box.
    qsizetype written = 0;
    const auto appendLine = [&](const std::vector<QString>& line) {
        if (lines >= kFixedLineLimit) {
            return false;
        }
        const QString s = joinCharacters(line);
        if (written + s.size() > kFixedOutputLimit) {
            out +=
                platform::text::cutCharacters(s, kFixedOutputLimit - written, platform::text::Measure::Units) + u'\n';
            lines = kFixedLineLimit;
            return false;
        }
        out += s + u'\n';
        written += s.size();
        ++lines;
        return true;
    };
    std::vector<QString> line;
    int paragraph = 0;
    for (const QString& c : textCharacters(text)) {
        if (c == u"\n") {
            if (!appendLine(line)) {
                return out;
            }
            line.clear();
            paragraph = 0;
            continue;
        }
        if (static_cast<int>(line.size()) >= charsPerLine) {
            const int move = charactersToMove(line, c, paragraph, noBegin);
            std::vector<QString> carried(line.end() - move, line.end());
            line.resize(line.size() - static_cast<size_t>(move));
            if (!appendLine(line)) {
                return out;
            }
            line = std::move(carried);
        }
        line.push_back(c);
        ++paragraph;
    }
    if (!line.empty()) {
        appendLine(line);
    }
    return out;
}

CellTextPlacement layoutFixedPitch(const FixedPitchInput& in, const MeasureWidth& measure) {
    if (in.text.isEmpty()) {
        CellTextPlacement out;
        out.rect = in.rect;
        out.linePitch = in.em;
        return out;
    }
    const std::vector<QString> characters = textCharacters(in.text);
    if (in.format & kFormatVertical) {
        return verticalFixed(in, characters);
    }
    return horizontalFixed(in, measure);
}

}  // namespace reports

/*
 * Checks printed or exported sheets against rules that need no known right answer: pupils are
 * present, headings return after a page break, totals add up, rates and marks agree. SheetFromCsv
 * and SheetsFromLayoutText cut text into cells; CheckOutput has a ReadSheet per sheet find the
 * pupils' rows and, from them, the column headings, and a Checker runs its checks over these.
 * Breaks and numbers of comparisons gather in one report. Checks that read down a column pass over
 * sheets from layout text, whose cells keep no columns. CompareOutputs instead sets two outputs
 * side by side, pupil by pupil.
 */
#include "tests/support/OutputInvariants.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace tests {

// Kept apart by name: the support files are compiled together.
namespace outputcheck {

// A figure printed rounded (or cut) to a whole number may stand this far from the figure worked out.
constexpr double kRounding = 1.0;

QString sheetName(const OutputSheet& sheet, size_t index) {
    return sheet.name.isEmpty() ? u"sheet %1"_qs.arg(index + 1) : sheet.name;
}

// The whole cell must be one number once Plain has folded its width and dropped its blanks: "９５"
// and " 95.0 " read as 95, while "1,200", "95%", "-" and an empty cell give no value, which is not
// the same as 0.
std::optional<double> figure(const QString& text) {
    static const QRegularExpression number(u"^[+-]?[0-9]+(\\.[0-9]+)?$"_qs);
    const QString plain = Plain(text);
    if (!number.match(plain).hasMatch()) {
        return std::nullopt;
    }
    return plain.toDouble();
}

// A rate printed with its sign: "49%".
std::optional<double> percent(const QString& text) {
    static const QRegularExpression rate(u"^([+-]?[0-9]+(\\.[0-9]+)?)%$"_qs);
    const QRegularExpressionMatch match = rate.match(Plain(text));
    return match.hasMatch() ? std::optional<double>(match.captured(1).toDouble()) : std::nullopt;
}

bool isMark(const QString& text) {
    static const QStringList marks{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs};
    return marks.contains(Plain(text));
}

QString figureText(double value) {
    return value == std::floor(value) ? QString::number(static_cast<qint64>(value)) : QString::number(value, 'f', 1);
}

// One sheet with what the checks need of it: which rows name which pupils, its heading rows and the headings of each
// column.
struct ReadSheet {
    // Borrowed from the Output, which must outlive this object; the reference also rules out
    // assigning one ReadSheet to another.
    const OutputSheet& sheet;
    QString name;
    std::vector<std::set<int>> pupilsOfRow;  // by row: the pupils (index in the range) the row names
    // Stays -1 when the sheet names no pupil of the range; the headings are then left empty too.
    int firstPupilRow = -1;
    std::vector<QStringList> headings;  // by column: the heading texts from the top down, each once

    // The rows' pupils are found first, since the first pupil row bounds the headings and
    // isLabelRow() asks whether a row names a pupil. The names must already have gone through
    // Plain, as they are looked for in plain text.
    ReadSheet(const OutputSheet& s, const QString& n, const QStringList& pupils) : sheet(s), name(n) {
        pupilsOfRow.resize(sheet.rows.size());
        for (size_t r = 0; r < sheet.rows.size(); ++r) {
            // A name may stand in one cell or, laid out on paper, part at its wide space between two.
            const QString plain = Plain(sheet.rows[r].join(QString()));
            for (qsizetype p = 0; p < pupils.size() && !plain.isEmpty(); ++p) {
                if (plain.contains(pupils[p])) {
                    pupilsOfRow[r].insert(static_cast<int>(p));
                }
            }
            if (firstPupilRow < 0 && !pupilsOfRow[r].empty()) {
                firstPupilRow = static_cast<int>(r);
            }
        }
        const int columns = sheet.columnCount();
        headings.resize(static_cast<size_t>(columns));
        // The title band above the headings (the report's name, the class, the order, the thresholds: a text or two
        // a row, merged over any width) names no column.
        int firstHeadingRow = 0;
        // The first row above the pupils with three filled cells or more starts the headings, so a
        // row with a title and a class is passed over. If none has three, reading starts at row 0.
        for (int r = 0; r < firstPupilRow; ++r) {
            const QStringList& row = sheet.rows[static_cast<size_t>(r)];
            if (std::count_if(row.begin(), row.end(), [](const QString& t) { return !Plain(t).isEmpty(); }) >= 3) {
                firstHeadingRow = r;
                break;
            }
        }
        for (int c = 0; c < columns; ++c) {
            for (int r = firstHeadingRow; r < firstPupilRow; ++r) {
                // shownAt() gives a merged heading to each column it covers. With 国語 merged over
                // two columns above 得点 and 合計, the paths become 国語/得点 and 国語/合計, and equal parents
                // show which columns belong together.
                const QString text = Plain(sheet.shownAt(r, c));
                QStringList& path = headings[static_cast<size_t>(c)];
                // A heading merged downwards reads the same in successive rows and goes in once.
                // Rows such as 配点 with figures are left out, or their numbers would become the
                // innermost heading.
                if (!text.isEmpty() && (path.isEmpty() || path.back() != text) && !isLabelRow(r)) {
                    path << text;
                }
            }
        }
    }

    bool isPupilRow(int r) const { return !pupilsOfRow[static_cast<size_t>(r)].empty(); }
    int rows() const { return static_cast<int>(sheet.rows.size()); }
    std::optional<double> at(int r, int c) const { return figure(sheet.cell(r, c)); }
    QString innermost(int c) const {
        const QStringList& path = headings[static_cast<size_t>(c)];
        return path.isEmpty() ? QString() : path.back();
    }
    // The path without its innermost heading: 国語/知識/合計 gives 国語/知識. It is empty for a column with
    // one heading and for one with none.
    QStringList parent(int c) const {
        QStringList path = headings[static_cast<size_t>(c)];
        if (!path.isEmpty()) {
            path.removeLast();
        }
        return path;
    }
    // What names a row of figures: the texts shown (merged blocks' too) left of its first figure.
    QString label(int r) const {
        const QStringList& row = sheet.rows[static_cast<size_t>(r)];
        QString label;
        // The row's own cells decide where the label ends, but the text comes from shownAt(), so a
        // 配点 merged down over two rows is found in the second as well.
        for (qsizetype c = 0; c < row.size() && !figure(row[c]) && !percent(row[c]); ++c) {
            label += Plain(sheet.shownAt(r, static_cast<int>(c)));
        }
        return label;
    }
    // A row of figures: right of its first figure only figures, rates, "-" and blanks.
    bool isFigureRow(int r) const {
        const QStringList& row = sheet.rows[static_cast<size_t>(r)];
        // Text before the first number is the row's label and is allowed: 配点, 50, -, 100 is a
        // figure row, while 配点, 50, 以上 is not.
        bool seen = false;
        for (const QString& text : row) {
            const bool number = figure(text) || percent(text);
            if (seen && !number && !Plain(text).isEmpty() && Plain(text) != u"-") {
                return false;
            }
            seen = seen || number;
        }
        return seen;
    }
    // A row among the headings that gives figures for the columns (配点, 平均) rather than naming them.
    bool isLabelRow(int r) const { return isFullMarksRow(r) || isAverageRow(r); }
    bool isFullMarksRow(int r) const {
        const QString l = label(r);
        return !isPupilRow(r) && isFigureRow(r) && (l.contains(u"配点"_qs) || l.contains(u"満点"_qs));
    }
    bool isAverageRow(int r) const { return !isPupilRow(r) && isFigureRow(r) && label(r).contains(u"平均"_qs); }
    // Rows and columns are counted from 1 in messages. A pupil's row also shows its first text
    // that is no figure, so a leading number such as 12 is passed over.
    QString where(int r, int c = -1) const {
        QString place = name + u", row "_qs + QString::number(r + 1);
        if (!pupilsOfRow[static_cast<size_t>(r)].empty()) {
            place += u" ("_qs + Plain(sheet.cell(r, firstText(r))) + u')';
        }
        if (c >= 0) {
            place += u", column "_qs + QString::number(c + 1) + u" ["_qs + headings[static_cast<size_t>(c)].join(u'/') +
                     u']';
        }
        return place;
    }
    int firstText(int r) const {
        const QStringList& row = sheet.rows[static_cast<size_t>(r)];
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (!Plain(row[c]).isEmpty() && !figure(row[c])) {
                return static_cast<int>(c);
            }
        }
        return 0;
    }
};

bool startsWith(const QStringList& path, const QStringList& prefix) {
    return path.size() >= prefix.size() && path.mid(0, prefix.size()) == prefix;
}

// Matched as whole headings, not as parts of one: 合計 is in this list, while 総合計 is found in the
// one below.
const QStringList kTotalHeadings{u"合計"_qs, u"計"_qs, u"観点合計"_qs, u"得点合計"_qs, u"小計"_qs};
const QStringList kGrandTotalHeadings{u"総得点"_qs, u"総配点"_qs, u"総合計"_qs, u"観点総合計"_qs};

bool isRateHeading(const QString& heading) {
    return heading.contains(u"到達度"_qs) || heading.contains(u'%') || heading.endsWith(u"率"_qs);
}

// A heading whose figures are no part of a total beside them.
bool isNoPart(const QString& heading) {
    // Totals are no parts either, so that a subtotal is not added to the figures it already sums:
    // with 10, 20, 小計 30 and 合計 30, the parts of 合計 are 10 and 20.
    return isRateHeading(heading) || heading.contains(u"評価"_qs) || heading.contains(u"評定"_qs) ||
           heading.contains(u"関意態"_qs) || heading == u"態度"_qs || heading.contains(u"平均"_qs) ||
           kTotalHeadings.contains(heading) || kGrandTotalHeadings.contains(heading) || heading.contains(u"配点"_qs);
}

// The thresholds a sheet prints, "A=80%以上，B=60%以上": A, B and, with five levels, C and D; none when it prints
// none.
std::vector<double> printedThresholds(const OutputSheet& sheet) {
    QString text;
    for (const QStringList& row : sheet.rows) {
        text += Plain(row.join(QString()));
    }
    std::vector<double> thresholds;
    // The first mark missing ends the search, so that the i-th threshold belongs to the i-th mark.
    // "A=80%以上，B=60%以上" gives 80 and 60; a lone A gives none, as fewer than two are not used.
    for (const QString& mark : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}) {
        const QRegularExpression pattern(mark + u"[=:]([0-9]+)%以上"_qs);
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch()) {
            break;
        }
        thresholds.push_back(match.captured(1).toDouble());
    }
    return thresholds.size() >= 2 ? thresholds : std::vector<double>{};
}

// Expects the thresholds from the highest down, four at most, so that the mark after the last one
// exists. With 80 and 60, a rate of 80 is A, 60 is B and 59.9 falls through to C.
QString markByThresholds(double rate, const std::vector<double>& thresholds) {
    static const QStringList marks{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs};
    for (size_t i = 0; i < thresholds.size(); ++i) {
        if (rate >= thresholds[i]) {
            return marks[static_cast<qsizetype>(i)];
        }
    }
    return marks[static_cast<qsizetype>(thresholds.size())];
}

class Checker {
public:
    // Both arguments are kept by reference and must outlive the Checker. The pupils are made plain
    // before the sheets are read, because each ReadSheet looks them up in plain row text.
    Checker(const Output& output, const OutputExpectations& expected) : m_output(output), m_expected(expected) {
        for (const QString& pupil : expected.pupils) {
            m_pupils << Plain(pupil);
        }
        for (const QString& pupil : expected.withGaps) {
            m_withGaps.insert(Plain(pupil));
        }
        for (size_t s = 0; s < output.sheets.size(); ++s) {
            m_sheets.emplace_back(output.sheets[s], sheetName(output.sheets[s], s), m_pupils);
        }
    }

    // The first three checks look at how rows fall on the sheets and run for layoutOnly too; the
    // ones after them judge who is named and what the figures say. None depends on another's
    // result.
    InvariantReport Run() {
        emptySheets();
        continuedSheets();
        headedBlocks();
        if (m_output.layoutOnly) {
            return m_report;
        }
        pupils();
        for (const ReadSheet& sheet : m_sheets) {
            figuresInRange(sheet);
            averages(sheet);
            fullMarks(sheet);
            totals(sheet);
            rates(sheet);
        }
        return m_report;
    }

private:
    void fail(const QString& invariant, const QString& where, const QString& what) {
        m_report.breaks.push_back({invariant, m_output.origin + u": "_qs + where, what});
    }
    // Called per comparison, whether it holds or breaks, so that a report can tell a rule that
    // held from one that found nothing to test.
    void count(const QString& invariant, int n = 1) { m_report.checked[invariant] += n; }

    void pupils() {
        if (m_expected.layout == PupilLayout::None) {
            return;
        }
        // A pupil named in two rows of one sheet counts 2 in `rows` but 1 in `sheets`, as `named`
        // holds a pupil once.
        std::vector<int> rows(static_cast<size_t>(m_pupils.size()), 0);
        std::vector<int> sheets(static_cast<size_t>(m_pupils.size()), 0);
        for (const ReadSheet& sheet : m_sheets) {
            std::set<int> named;
            for (int r = 0; r < sheet.rows(); ++r) {
                for (const int p : sheet.pupilsOfRow[static_cast<size_t>(r)]) {
                    ++rows[static_cast<size_t>(p)];
                    named.insert(p);
                }
            }
            for (const int p : named) {
                ++sheets[static_cast<size_t>(p)];
            }
            if (m_expected.layout == PupilLayout::PerSheet && named.size() > 1) {
                QStringList names;
                for (const int p : named) {
                    names << m_pupils[p];
                }
                fail(kEveryPupilOnce, sheet.name, u"a sheet of one pupil names "_qs + names.join(u", "_qs));
            }
        }
        // A list is judged by rows, other layouts by sheets. In a list the most frequent count is
        // the usual one: with 2, 2 and 1 rows, the usual is 2 and the third pupil is reported.
        const std::vector<int>& counts = m_expected.layout == PupilLayout::List ? rows : sheets;
        int usual = 0;
        std::map<int, int> howOften;
        for (const int n : counts) {
            if (n > 0 && ++howOften[n] > howOften[usual]) {
                usual = n;
            }
        }
        for (qsizetype p = 0; p < m_pupils.size(); ++p) {
            count(kEveryPupilOnce);
            const int n = counts[static_cast<size_t>(p)];
            if (n == 0) {
                fail(kEveryPupilOnce, m_pupils[p], u"missing"_qs);
            } else if (m_expected.layout == PupilLayout::List && n != usual) {
                fail(kEveryPupilOnce, m_pupils[p],
                     u"named %1 times where the others are named %2"_qs.arg(n).arg(usual));
            }
        }
        for (const QString& outsider : m_expected.outsiders) {
            const QString plain = Plain(outsider);
            for (const ReadSheet& sheet : m_sheets) {
                for (int r = 0; r < sheet.rows(); ++r) {
                    if (Plain(sheet.sheet.rows[static_cast<size_t>(r)].join(QString())).contains(plain)) {
                        fail(kEveryPupilOnce, sheet.where(r), outsider + u", who is outside the range"_qs);
                    }
                }
            }
        }
    }

    void emptySheets() {
        for (size_t s = 0; s < m_sheets.size(); ++s) {
            const ReadSheet& sheet = m_sheets[s];
            count(kNoEmptySheet);
            if (m_expected.layout != PupilLayout::None) {
                // A sheet with no pupil passes as the blank form when one is expected and a sheet
                // before it named a pupil; as the first sheet it is reported.
                const bool afterPupils =
                    std::any_of(m_sheets.begin(), m_sheets.begin() + static_cast<std::ptrdiff_t>(s),
                                [](const ReadSheet& before) { return before.firstPupilRow >= 0; });
                if (sheet.firstPupilRow < 0 && m_expected.blankForm && afterPupils) {
                    count(kBlankFormSheet);
                } else if (sheet.firstPupilRow < 0) {
                    fail(kNoEmptySheet, sheet.name, u"no pupil of the range on the sheet"_qs);
                }
                continue;
            }
            // With no pupils to look for, a sheet is judged against the others, so a single sheet
            // has nothing to fail.
            if (m_sheets.size() < 2) {
                continue;
            }
            // Texts that every other sheet repeats are its headings; the stamps (the sheet's number, the print date)
            // are no content.
            static const QRegularExpression stamp(u"^([0-9]+/[0-9]+ページ|印刷日:.*)$"_qs);
            std::set<QString> own;
            for (const QStringList& row : sheet.sheet.rows) {
                for (const QString& text : row) {
                    if (const QString plain = Plain(text); !plain.isEmpty() && !stamp.match(plain).hasMatch()) {
                        own.insert(plain);
                    }
                }
            }
            // One other sheet holding a text is enough to strike it from `own`, so what is left
            // stands nowhere else. An exact double of another sheet ends with nothing and is
            // reported.
            for (size_t o = 0; o < m_sheets.size() && !own.empty(); ++o) {
                if (o == s) {
                    continue;
                }
                std::set<QString> other;
                for (const QStringList& row : m_sheets[o].sheet.rows) {
                    for (const QString& text : row) {
                        other.insert(Plain(text));
                    }
                }
                std::erase_if(own, [&](const QString& t) { return other.contains(t); });
            }
            if (own.empty()) {
                fail(kNoEmptySheet, sheet.name,
                     u"the sheet repeats the headings of the others and holds nothing else"_qs);
            }
        }
    }

    // A row of headings: three texts or more, told apart (a title band holds a text or two a row, a row of name cards
    // the class's name over each).
    static bool isHeadingRow(const QStringList& row) {
        std::set<QString> texts;
        for (const QString& text : row) {
            if (const QString plain = Plain(text); !plain.isEmpty()) {
                texts.insert(plain);
            }
        }
        return texts.size() >= 3;
    }

    // A list that goes on to more sheets: each sheet of it carries the headings above its pupils, and none holds a
    // single pupil where the list has more.
    void continuedSheets() {
        if (m_expected.layout != PupilLayout::List) {
            return;
        }
        // The pointers stay good because m_sheets does not grow after the constructor.
        std::vector<const ReadSheet*> holding;
        for (const ReadSheet& sheet : m_sheets) {
            if (sheet.firstPupilRow >= 0) {
                holding.push_back(&sheet);
            }
        }
        if (holding.size() < 2) {
            return;
        }
        const auto headed = [](const ReadSheet& sheet) {
            for (int r = 0; r < sheet.firstPupilRow; ++r) {
                if (isHeadingRow(sheet.sheet.rows[static_cast<size_t>(r)])) {
                    return true;
                }
            }
            return false;
        };
        // A list headed on its first sheet (a sheet of name cards has no headings to repeat).
        const bool listHeaded = headed(*holding.front());
        for (const ReadSheet* sheet : holding) {
            if (listHeaded) {
                count(kHeadingOnEverySheet);
                if (!headed(*sheet)) {
                    fail(kHeadingOnEverySheet, sheet->name, u"the list goes on with no headings above its pupils"_qs);
                }
            }
            count(kNoOrphanRow);
            // Pupils are counted, not rows, so one pupil with two rows still stands alone. A list
            // of a single pupil is let through below.
            std::set<int> named;
            for (const std::set<int>& row : sheet->pupilsOfRow) {
                named.insert(row.begin(), row.end());
            }
            if (named.size() == 1 && m_pupils.size() > 1) {
                fail(kNoOrphanRow, sheet->name, m_pupils[*named.begin()] + u" alone on the sheet"_qs);
            }
        }
    }

    // The rows of a sheet that hold text, each as its cells' plain texts and its place, the columns of its texts and
    // of its values: a whole figure or a mark (a scale's "100%" is no value).
    struct TextRow {
        // The row's index in the sheet, kept because textRows() drops blank rows and the place in
        // the vector no longer tells it.
        int row = 0;
        // Neighbouring cells with the same text are folded into one, so an index here is no column
        // number; the sets below keep the columns.
        QStringList cells;
        std::set<int> textColumns;
        std::set<int> valueColumns;
        bool values() const { return !valueColumns.empty(); }
        QString text() const { return cells.join(QString()); }
        // The row's texts after its first: what heading rows of several blocks share beside their own names.
        QString shape() const { return cells.mid(1).join(u'|'); }
    };
    // Rows without text are left out, so the entry before a row is the nearest text above it, even
    // with blank rows between. headedBlocks() leans on this for "directly above".
    static std::vector<TextRow> textRows(const OutputSheet& sheet) {
        std::vector<TextRow> rows;
        for (size_t r = 0; r < sheet.rows.size(); ++r) {
            TextRow t{static_cast<int>(r), {}, {}, {}};
            for (qsizetype c = 0; c < sheet.rows[r].size(); ++c) {
                const QString& text = sheet.rows[r][c];
                // A cell struck out with a slash is as empty as one crossed by a line.
                const QString plain = Plain(text);
                if (plain.isEmpty() || plain == u"/"_qs) {
                    continue;
                }
                t.textColumns.insert(static_cast<int>(c));
                if (figure(text) || isMark(text)) {
                    t.valueColumns.insert(static_cast<int>(c));
                }
                if (t.cells.isEmpty() || t.cells.back() != plain) {
                    t.cells << plain;
                }
            }
            if (!t.cells.isEmpty()) {
                rows.push_back(std::move(t));
            }
        }
        return rows;
    }

    // Blocks of value rows under heading rows, as a per-pupil sheet lays a subject's units under its heading, on the
    // sheets as the pages' slices lay them out (their band, the print titles, known): a heading is a row below the
    // band without values directly above value rows, a text of it over one of their values (配点 over the full
    // marks). A row that only names itself beside empty cells (a first grade's 評定 row, crossed out) heads nothing.
    // A sheet after the first goes on with a heading directly above its first value row (or with the band's last
    // row, where the band heads the values on the first sheet: a list's column headings); no sheet has a heading, or
    // a row shaped as one, as its last row of values or headings.
    void headedBlocks() {
        // A negative bandRows on the first sheet ends the check: without the band, headings cannot
        // be told from the print titles.
        if (m_output.sheets.empty() || m_output.sheets.front().bandRows < 0) {
            return;
        }
        std::vector<std::vector<TextRow>> sheets;
        for (const OutputSheet& sheet : m_output.sheets) {
            sheets.push_back(textRows(sheet));
        }
        const auto inBand = [&](size_t s, const TextRow& t) { return t.row < m_output.sheets[s].bandRows; };
        // The next entry must hold values and share a column with this row's texts. Texts in
        // columns 0 and 3 above values in 3 and 4 make a heading; a text in column 0 alone does
        // not. The last row heads nothing here, so a heading stranded at the foot has to be
        // recognised by isHeading().
        const auto headsValues = [](const std::vector<TextRow>& rows, size_t r) {
            if (rows[r].values() || r + 1 >= rows.size() || !rows[r + 1].values()) {
                return false;
            }
            const std::set<int>& below = rows[r + 1].valueColumns;
            return std::any_of(rows[r].textColumns.begin(), rows[r].textColumns.end(),
                               [&](int c) { return below.contains(c); });
        };
        // The first pass gathers what headings look like where they do stand over values; the
        // second uses it to recognise such a heading where its values are missing.
        std::set<QString> headings;
        std::set<QString> shapes;
        bool bandHeads = false;
        for (size_t s = 0; s < sheets.size(); ++s) {
            for (size_t r = 0; r < sheets[s].size(); ++r) {
                if (!headsValues(sheets[s], r)) {
                    continue;
                }
                // Rows of the band stay out of `headings`; what is remembered is whether the first
                // sheet's band heads values.
                if (inBand(s, sheets[s][r])) {
                    bandHeads = bandHeads || s == 0;
                    continue;
                }
                headings.insert(sheets[s][r].text());
                // A lone text has an empty shape, which would match other lone texts, so shapes
                // need two cells. 単元1, 得点, 評価 leaves the shape 得点|評価, by which 単元2, 得点, 評価 is
                // recognised too.
                if (sheets[s][r].cells.size() >= 2) {
                    shapes.insert(sheets[s][r].shape());
                }
            }
        }
        if (headings.empty()) {
            return;
        }
        const auto isHeading = [&](const TextRow& t) {
            return !t.values() && (headings.contains(t.text()) || (t.cells.size() >= 2 && shapes.contains(t.shape())));
        };
        for (size_t s = 0; s < sheets.size(); ++s) {
            const std::vector<TextRow>& rows = sheets[s];
            const QString name = sheetName(m_output.sheets[s], s);
            // The foot: the last row below the band that holds values or is a heading.
            for (size_t r = rows.size(); r-- > 0 && !inBand(s, rows[r]);) {
                // Notes that are neither values nor headings are passed over on the way up; the
                // first row that is one or the other decides, and the loop stops.
                if (!rows[r].values() && !isHeading(rows[r])) {
                    continue;
                }
                count(kNoHeadingAtFoot);
                if (!rows[r].values()) {
                    fail(kNoHeadingAtFoot, name,
                         rows[r].text() + u" at the foot with nothing of its block below it"_qs);
                }
                break;
            }
            if (s == 0) {
                continue;
            }
            // A sheet that goes on with value rows: a heading right above the first of them.
            const auto first =
                std::find_if(rows.begin(), rows.end(), [&](const TextRow& t) { return t.values() && !inBand(s, t); });
            if (first == rows.end()) {
                continue;
            }
            count(kContinuedBlockHeaded);
            // The entry before `first` is read only when there is one. If it lies in the band, the
            // first sheet's band must have headed values; otherwise it must be a heading by its
            // text or shape.
            const bool headed =
                first != rows.begin() && (inBand(s, *(first - 1)) ? bandHeads : isHeading(*(first - 1)));
            if (!headed) {
                fail(kContinuedBlockHeaded, name,
                     first->text() + u" goes on below "_qs +
                         (first == rows.begin() ? u"nothing"_qs : (first - 1)->text()) + u", not its heading"_qs);
            }
        }
    }

    // A cell with a percent sign is judged as a rate and no further. A bare figure must not be
    // negative and, under a rate heading, must also lie from 0 to 100, so a bare -5 in a pupil's
    // rate column breaks both rules.
    void figuresInRange(const ReadSheet& sheet) {
        for (int r = 0; r < sheet.rows(); ++r) {
            const QStringList& row = sheet.sheet.rows[static_cast<size_t>(r)];
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (const std::optional<double> rate = percent(row[c])) {
                    count(kRateInRange);
                    if (*rate < 0 || *rate > 100) {
                        fail(kRateInRange, sheet.where(r, static_cast<int>(c)), row[c]);
                    }
                    continue;
                }
                const std::optional<double> value = figure(row[c]);
                if (!value) {
                    continue;
                }
                count(kNoNegativeFigure);
                if (*value < 0) {
                    fail(kNoNegativeFigure, sheet.where(r, static_cast<int>(c)), row[c]);
                }
                // Headings belong to columns, so this part needs aligned cells. Above the first
                // pupil row a figure may be something other than a rate and is not held to 100.
                if (m_output.aligned() && c < static_cast<qsizetype>(sheet.headings.size()) &&
                    isRateHeading(sheet.innermost(static_cast<int>(c))) && r >= sheet.firstPupilRow &&
                    sheet.firstPupilRow >= 0) {
                    count(kRateInRange);
                    if (*value < 0 || *value > 100) {
                        fail(kRateInRange, sheet.where(r, static_cast<int>(c)), row[c]);
                    }
                }
            }
        }
    }

    // Blank cells and "-" are left out and do not count as 0, so a pupil without a score does not
    // pull the lowest value down.
    std::vector<double> pupilValues(const ReadSheet& sheet, int c) const {
        std::vector<double> values;
        for (int r = 0; r < sheet.rows(); ++r) {
            if (sheet.isPupilRow(r)) {
                if (const std::optional<double> v = sheet.at(r, c)) {
                    values.push_back(*v);
                }
            }
        }
        return values;
    }

    // The average is not worked out again: it must lie between the lowest and highest pupil value
    // of its column, which a mean of them cannot leave but for rounding.
    void averages(const ReadSheet& sheet) {
        if (!m_output.aligned() || sheet.firstPupilRow < 0) {
            return;
        }
        for (int r = 0; r < sheet.rows(); ++r) {
            if (!sheet.isAverageRow(r)) {
                continue;
            }
            for (int c = 0; c < sheet.sheet.columnCount(); ++c) {
                const std::optional<double> average = sheet.at(r, c);
                const std::vector<double> values = pupilValues(sheet, c);
                if (!average || values.empty()) {
                    continue;
                }
                count(kAverageWithinValues);
                const auto [low, high] = std::minmax_element(values.begin(), values.end());
                // For pupil values from 60 to 80, a printed average of 81 still passes and 81.5 is
                // reported.
                if (*average < *low - kRounding || *average > *high + kRounding) {
                    fail(kAverageWithinValues, sheet.where(r, c),
                         u"%1 outside %2 to %3"_qs.arg(figureText(*average), figureText(*low), figureText(*high)));
                }
            }
        }
    }

    // Two layouts are tried: a row whose figure bounds the pupils' cells in its column, and a
    // column whose figure bounds the scores beside it. No leeway is given: 50 of 50 passes, 51 is
    // reported.
    void fullMarks(const ReadSheet& sheet) {
        if (!m_output.aligned() || sheet.firstPupilRow < 0) {
            return;
        }
        for (int r = 0; r < sheet.rows(); ++r) {
            if (!sheet.isFullMarksRow(r)) {
                continue;
            }
            for (int c = 0; c < sheet.sheet.columnCount(); ++c) {
                const std::optional<double> full = sheet.at(r, c);
                if (!full || isRateHeading(sheet.innermost(c))) {
                    continue;
                }
                for (int p = 0; p < sheet.rows(); ++p) {
                    if (!sheet.isPupilRow(p)) {
                        continue;
                    }
                    if (const std::optional<double> score = sheet.at(p, c)) {
                        count(kWithinFullMarks);
                        if (*score > *full) {
                            fail(kWithinFullMarks, sheet.where(p, c),
                                 u"%1 above the full marks %2"_qs.arg(figureText(*score), figureText(*full)));
                        }
                    }
                }
            }
        }
        // Full marks in a column of their own: the score and the total beside them under the same heading.
        for (int f = 0; f < sheet.sheet.columnCount(); ++f) {
            if (!sheet.innermost(f).contains(u"配点"_qs) && !sheet.innermost(f).contains(u"満点"_qs)) {
                continue;
            }
            for (int c = 0; c < sheet.sheet.columnCount(); ++c) {
                const QString heading = sheet.innermost(c);
                // Equal parents tie the columns together: 国語/配点 bounds 国語/得点 and 国語/合計 but not
                // 算数/得点.
                if (c == f || sheet.parent(c) != sheet.parent(f) ||
                    !(heading.contains(u"得点"_qs) || kTotalHeadings.contains(heading))) {
                    continue;
                }
                for (int r = sheet.firstPupilRow; r < sheet.rows(); ++r) {
                    const std::optional<double> full = sheet.at(r, f);
                    const std::optional<double> score = sheet.at(r, c);
                    if (full && score) {
                        count(kWithinFullMarks);
                        if (*score > *full) {
                            fail(kWithinFullMarks, sheet.where(r, c),
                                 u"%1 above the full marks %2"_qs.arg(figureText(*score), figureText(*full)));
                        }
                    }
                }
            }
        }
    }

    // The rows a total holds for: the pupils' and the full marks'.
    std::vector<int> totalledRows(const ReadSheet& sheet) const {
        // Rows of averages are left out, because rounded averages need not add up: 10.4 and 20.4
        // print as 10 and 20, but their total 30.8 as 31.
        std::vector<int> rows;
        for (int r = 0; r < sheet.rows(); ++r) {
            if (sheet.isPupilRow(r) || sheet.isFullMarksRow(r)) {
                rows.push_back(r);
            }
        }
        return rows;
    }

    void totals(const ReadSheet& sheet) {
        if (!m_output.aligned() || sheet.firstPupilRow < 0) {
            return;
        }
        const int columns = sheet.sheet.columnCount();
        // Columns such as 国語/合計. A total with no heading above it has no group to take parts from
        // and is left out.
        std::vector<int> unitTotals;
        for (int c = 0; c < columns; ++c) {
            if (kTotalHeadings.contains(sheet.innermost(c)) && !sheet.parent(c).isEmpty()) {
                unitTotals.push_back(c);
            }
        }
        for (const int c : unitTotals) {
            const QStringList parent = sheet.parent(c);
            // A count of a mark symbol is checked below.
            std::vector<int> parts;
            // Walks left while the column lies under the total's parent. For 国語/合計, the columns
            // 国語/知識 and 国語/思考 are parts, and 算数/合計 ends the walk. A column headed by the parent
            // alone is no part, having no heading of its own.
            for (int a = c - 1; a >= 0 && startsWith(sheet.headings[static_cast<size_t>(a)], parent); --a) {
                if (!isNoPart(sheet.innermost(a)) && sheet.headings[static_cast<size_t>(a)] != parent) {
                    parts.push_back(a);
                }
            }
            if (parts.empty()) {
                continue;
            }
            for (const int r : totalledRows(sheet)) {
                checkSum(sheet, r, c, parts);
            }
        }
        for (int c = 0; c < columns; ++c) {
            // A grand total is held against the unit totals, not the single scores: 45 under 国語/合計
            // and 38 under 算数/合計 must give 83.
            if (!kGrandTotalHeadings.contains(sheet.innermost(c)) || unitTotals.empty()) {
                continue;
            }
            for (const int r : totalledRows(sheet)) {
                checkSum(sheet, r, c, unitTotals);
            }
        }
        // A symbol under 計 counts that symbol among the row's cells before the counts.
        for (int c = 0; c < columns; ++c) {
            const QStringList& path = sheet.headings[static_cast<size_t>(c)];
            const QString symbol = sheet.innermost(c);
            // Lets through paths such as 計/◎: a total heading right above a single character that
            // is neither letter nor digit.
            if (path.size() < 2 || !kTotalHeadings.contains(path[path.size() - 2]) || symbol.size() != 1 ||
                symbol[0].isLetterOrNumber()) {
                continue;
            }
            for (int r = 0; r < sheet.rows(); ++r) {
                const std::optional<double> shown = sheet.at(r, c);
                if (!sheet.isPupilRow(r) || !shown) {
                    continue;
                }
                // Columns directly under a total heading hold the counts themselves and are
                // skipped. A row with ◎, ○ and ◎ must show 2 under 計/◎.
                int counted = 0;
                for (int o = 0; o < columns; ++o) {
                    const QStringList& other = sheet.headings[static_cast<size_t>(o)];
                    if (other.size() >= 2 && kTotalHeadings.contains(other[other.size() - 2])) {
                        continue;
                    }
                    counted += Plain(sheet.sheet.cell(r, o)) == symbol ? 1 : 0;
                }
                count(kCountIsCount);
                if (*shown != counted) {
                    fail(kCountIsCount, sheet.where(r, c),
                         u"%1 where the row holds %2 of %3"_qs.arg(figureText(*shown)).arg(counted).arg(symbol));
                }
            }
        }
    }

    // Blank parts add nothing, and a row with no total or no part filled in is not checked, so an
    // empty row passes. For 12, blank and 30 the total must be 42.
    void checkSum(const ReadSheet& sheet, int r, int c, const std::vector<int>& parts) {
        const std::optional<double> total = sheet.at(r, c);
        double sum = 0;
        int figures = 0;
        for (const int a : parts) {
            if (const std::optional<double> part = sheet.at(r, a)) {
                sum += *part;
                ++figures;
            }
        }
        if (!total || figures == 0) {
            return;
        }
        count(kTotalIsSum);
        // The leeway is for binary fractions, as 0.1 + 0.2 is not exactly 0.3, and not for
        // rounding.
        if (std::abs(*total - sum) > 1e-6) {
            QStringList read;
            for (auto a = parts.rbegin(); a != parts.rend(); ++a) {
                read << sheet.innermost(*a) + u' ' + Plain(sheet.sheet.cell(r, *a));
            }
            fail(kTotalIsSum, sheet.where(r, c),
                 u"%1 where the parts (%2) add up to %3"_qs.arg(figureText(*total), read.join(u", "_qs),
                                                                figureText(sum)));
        }
    }

    // A rate beside its total and the total's full marks; a mark beside the rate.
    void rates(const ReadSheet& sheet) {
        if (!m_output.aligned() || sheet.firstPupilRow < 0) {
            return;
        }
        const std::vector<double> thresholds = printedThresholds(sheet.sheet);
        const int columns = sheet.sheet.columnCount();
        for (int c = 0; c < columns; ++c) {
            if (!isRateHeading(sheet.innermost(c))) {
                continue;
            }
            const QStringList parent = sheet.parent(c);
            // The total the rate is taken of: the nearest total to its left under the same heading.
            int total = -1;
            // The parents must be equal, not merely begin alike, so a column of a deeper group
            // ends the walk.
            for (int a = c - 1; a >= 0 && sheet.parent(a) == parent; --a) {
                const QString heading = sheet.innermost(a);
                if (kTotalHeadings.contains(heading) || kGrandTotalHeadings.contains(heading)) {
                    total = a;
                    break;
                }
            }
            std::optional<double> full;
            // The first full marks row with a figure in the total's column is used. Without a
            // total `full` stays empty, and the rate is not held against a score, though its mark
            // is still checked.
            for (int r = 0; total >= 0 && r < sheet.rows() && !full; ++r) {
                if (sheet.isFullMarksRow(r)) {
                    full = sheet.at(r, total);
                }
            }
            // The mark has to stand in the very next column, under the same parent; otherwise -1
            // turns the mark checks off.
            const int markColumn =
                c + 1 < columns && sheet.parent(c + 1) == parent && sheet.innermost(c + 1).contains(u"評価"_qs) ? c + 1
                                                                                                                : -1;
            std::vector<std::pair<double, QString>> marked;
            for (int r = 0; r < sheet.rows(); ++r) {
                if (!sheet.isPupilRow(r)) {
                    continue;
                }
                const std::optional<double> rate = sheet.at(r, c);
                if (!rate) {
                    continue;
                }
                // A set `full` implies a total column, and the test for more than 0 guards the
                // division below.
                if (full && *full > 0) {
                    if (const std::optional<double> score = sheet.at(r, total)) {
                        count(kRateIsScoreOverFullMarks);
                        // A score of 40 out of 60 works out at 66.7, so 66 (cut) and 67 (rounded)
                        // both pass and 65 is reported.
                        const double worked = *score * 100 / *full;
                        const bool gaps = std::any_of(sheet.pupilsOfRow[static_cast<size_t>(r)].begin(),
                                                      sheet.pupilsOfRow[static_cast<size_t>(r)].end(),
                                                      [&](int p) { return m_withGaps.contains(m_pupils[p]); });
                        // For a pupil with gaps a rate above the worked one is accepted and a
                        // lower one reported: for 45 of 60, which is 75, a printed 90 passes and
                        // 74 does not. Without gaps the rate must be less than 1 away on either
                        // side.
                        if (gaps ? worked - *rate >= kRounding : std::abs(worked - *rate) >= kRounding) {
                            fail(kRateIsScoreOverFullMarks, sheet.where(r, c),
                                 u"%1 where %2 of %3 is %4"_qs.arg(figureText(*rate), figureText(*score),
                                                                   figureText(*full), QString::number(worked, 'f', 1)));
                        }
                    }
                }
                if (markColumn < 0) {
                    continue;
                }
                const QString mark = Plain(sheet.sheet.cell(r, markColumn));
                if (!isMark(mark)) {
                    continue;
                }
                marked.emplace_back(*rate, mark);
                if (!thresholds.empty()) {
                    count(kMarkFollowsRate);
                    if (const QString expected = markByThresholds(*rate, thresholds); expected != mark) {
                        fail(kMarkFollowsRate, sheet.where(r, markColumn),
                             u"%1 beside the rate %2, which the thresholds mark %3"_qs.arg(mark, figureText(*rate),
                                                                                           expected));
                    }
                }
            }
            if (thresholds.empty()) {
                // A higher rate never has a lower mark ("A" the highest).
                std::sort(marked.begin(), marked.end());
                // A later letter is the greater text, so greater means a lower mark: B at 60
                // followed by C at 80 is reported, C at 60 followed by B at 80 is not. Equal rates
                // with different marks pass.
                for (size_t i = 1; i < marked.size(); ++i) {
                    count(kMarkFollowsRate);
                    if (marked[i].first > marked[i - 1].first && marked[i].second > marked[i - 1].second) {
                        // The pairs carry no row, so the place given is the first pupil row; the
                        // rates and marks in the message lead to the pupils.
                        fail(kMarkFollowsRate, sheet.where(sheet.firstPupilRow, markColumn),
                             u"%1 at the rate %2 but %3 at %4"_qs.arg(marked[i].second, figureText(marked[i].first),
                                                                      marked[i - 1].second,
                                                                      figureText(marked[i - 1].first)));
                    }
                }
            }
        }
    }

    const Output& m_output;
    const OutputExpectations& m_expected;
    QStringList m_pupils;
    std::set<QString> m_withGaps;
    std::vector<ReadSheet> m_sheets;
    InvariantReport m_report;
};

// The texts of the rows that name the pupil, each cut at its blanks.
std::multiset<QString> pupilTexts(const Output& output, const QString& pupil) {
    std::multiset<QString> texts;
    const QString name = Plain(pupil);
    for (const OutputSheet& sheet : output.sheets) {
        for (const QStringList& row : sheet.rows) {
            if (std::none_of(row.begin(), row.end(), [&](const QString& t) { return Plain(t).contains(name); })) {
                continue;
            }
            for (const QString& text : row) {
                // One output may hold in one cell what another holds in two: "国語 95" and "国語",
                // "95" give the same texts. The split comes before Plain, which would remove the
                // blanks it needs.
                for (const QString& part : text.split(QRegularExpression(u"[\\s\\x{3000}]+"_qs), Qt::SkipEmptyParts)) {
                    texts.insert(Plain(part));
                }
            }
        }
    }
    return texts;
}

}  // namespace outputcheck

// Places outside the sheet read as an empty text: the row is tested here, and value() covers
// columns past the end of a short row.
QString OutputSheet::cell(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return {};
    }
    return rows[static_cast<size_t>(row)].value(column);
}

// A merge's x and width run over columns, its y and height over rows. For a merge at x 2, y 0, 3
// wide and 1 high, columns 2 to 4 of row 0 give the text of column 2.
QString OutputSheet::shownAt(int row, int column) const {
    for (const QRect& merge : merges) {
        if (merge.contains(column, row)) {
            return cell(merge.y(), merge.x());
        }
    }
    return cell(row, column);
}

int OutputSheet::columnCount() const {
    qsizetype most = 0;
    for (const QStringList& row : rows) {
        most = std::max(most, row.size());
    }
    return static_cast<int>(most);
}

// Layout text is cut at its gaps, so an empty cell vanishes and the ones after it move left; a
// column index then need not mean the same column in two rows.
bool Output::aligned() const {
    return !fromLayoutText;
}

// With 5 breaks and `most` 2, two lines are followed by "… 3 more". The counts come last whether
// or not there are breaks.
QString InvariantReport::Describe(int most) const {
    QStringList lines;
    for (const InvariantBreak& b : breaks) {
        if (lines.size() == most) {
            lines << u"… %1 more"_qs.arg(breaks.size() - static_cast<size_t>(most));
            break;
        }
        // The three texts go in with one arg() call, so a percent sign and digit inside one of
        // them is not taken for a place marker.
        lines << u"[%1] %2: %3"_qs.arg(b.invariant, b.where, b.what);
    }
    QStringList counts;
    for (const auto& [invariant, n] : checked) {
        counts << u"%1 ×%2"_qs.arg(invariant).arg(n);
    }
    lines << u"checked: "_qs + counts.join(u", "_qs);
    return lines.join(u'\n');
}

void InvariantReport::Add(const InvariantReport& other) {
    breaks.insert(breaks.end(), other.breaks.begin(), other.breaks.end());
    for (const auto& [invariant, n] : other.checked) {
        checked[invariant] += n;
    }
}

// The Checker refers to both arguments but lives no longer than this statement, and the report is
// returned by value.
InvariantReport CheckOutput(const Output& output, const OutputExpectations& expected) {
    return outputcheck::Checker(output, expected).Run();
}

// Compares which texts appear in a pupil's rows, not how often or where: 95, 80, 95 against 95, 80
// is no break and adds 3 to the comparisons counted.
InvariantReport CompareOutputs(const Output& first, const Output& second, const QStringList& pupils) {
    InvariantReport report;
    for (const QString& pupil : pupils) {
        const std::multiset<QString> a = outputcheck::pupilTexts(first, pupil);
        const std::multiset<QString> b = outputcheck::pupilTexts(second, pupil);
        // A pupil found in just one of the outputs is passed over and not counted.
        if (a.empty() || b.empty()) {
            continue;
        }
        const std::set<QString> onlyFirst = [&] {
            std::set<QString> only;
            for (const QString& t : a) {
                if (!b.contains(t)) {
                    only.insert(t);
                }
            }
            return only;
        }();
        std::set<QString> onlySecond;
        for (const QString& t : b) {
            if (!a.contains(t)) {
                onlySecond.insert(t);
            }
        }
        report.checked[kSameFigures] += static_cast<int>(a.size());
        if (!onlyFirst.empty() || !onlySecond.empty()) {
            report.breaks.push_back({kSameFigures, pupil,
                                     u"only on %1: %2; only on %3: %4"_qs.arg(
                                         first.origin, QStringList(onlyFirst.begin(), onlyFirst.end()).join(u' '),
                                         second.origin, QStringList(onlySecond.begin(), onlySecond.end()).join(u' '))});
        }
    }
    return report;
}

// Goes through the text with one state, inside quotes or not; inside them, commas and line ends
// belong to the field. The line a,"b ""c"", d" gives the fields a and b "c", d.
OutputSheet SheetFromCsv(const QString& text, const QString& name) {
    OutputSheet sheet;
    sheet.name = name;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote is tested before the single one, or the first of the pair would
            // end the field.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n' || c == u'\r') {
            // CR followed by LF is one line end; taken as two, it would add an empty row and shift
            // the row numbers.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            row << field;
            field.clear();
            sheet.rows.push_back(row);
            row.clear();
        } else {
            field += c;
        }
    }
    // A last line without a line end is still a row, while a text that ends with one adds nothing.
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        sheet.rows.push_back(row);
    }
    return sheet;
}

// Pages become sheets and lines with text become rows, cut where two blanks or more stand
// together: "山田 太郎   95  80" gives three cells, as the single blank stays inside the name. A blank
// page in the middle is kept as a sheet without rows, so that emptySheets() sees it.
std::vector<OutputSheet> SheetsFromLayoutText(const QString& text) {
    std::vector<OutputSheet> sheets;
    static const QRegularExpression gap(u"\\s{2,}"_qs);
    const QStringList pages = text.split(u'\f');
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // The text ends with a form feed after its last page.
        if (p == pages.size() - 1 && pages[p].trimmed().isEmpty() && p > 0) {
            break;
        }
        OutputSheet sheet;
        sheet.name = u"page %1"_qs.arg(p + 1);
        for (const QString& line : pages[p].split(u'\n')) {
            QStringList cells = line.trimmed().split(gap, Qt::SkipEmptyParts);
            if (!cells.isEmpty()) {
                sheet.rows.push_back(cells);
            }
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Compatibility normalisation folds full-width forms, so "Ａ", "９５％" and "：" become "A", "95%" and
// ":". Names, headings and figures must pass through here on both sides of a comparison, or equal
// texts would differ by a blank or a width.
QString Plain(const QString& text) {
    static const QRegularExpression space(u"\\s"_qs, QRegularExpression::UseUnicodePropertiesOption);
    QString plain = text.normalized(QString::NormalizationForm_KC);
    return plain.remove(space).remove(QChar(0x3000));
}

}  // namespace tests

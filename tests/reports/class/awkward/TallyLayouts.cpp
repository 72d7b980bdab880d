/*
 * Checks a table read from the screen, a CSV, a workbook or a printed preview against a HandSheet
 * worked out separately. The two table checks pick cells by fixed position, with offsets that grow
 * with the number of pupils or figures, and pass whole rows or columns to ExpectRow. The printed
 * check uses no positions and finds its lines by their leading words through PrintedRow. The
 * offsets must change together with the page layout they describe.
 */
#include "tests/reports/class/awkward/TallyLayouts.h"

namespace tests::awkward {

namespace {

// Takes the column before the row. A row outside the table gives an empty string, so a short table
// shows up as a difference instead of a read past its end.
QString cell(const Table& table, int column, int row) {
    return row >= 0 && static_cast<size_t>(row) < table.size() ? table[static_cast<size_t>(row)].value(column)
                                                               : QString();
}

// The result has exactly `count` entries, empty where the table ends early, so a missing figure
// keeps its place and doesn't shift the ones after it.
QStringList rowFrom(const Table& table, int row, int from, qsizetype count) {
    QStringList out;
    for (int c = from; c < from + count; ++c) {
        out << cell(table, c, row);
    }
    return out;
}

QStringList columnFrom(const Table& table, int column, int from, qsizetype count) {
    QStringList out;
    for (int r = from; r < from + count; ++r) {
        out << cell(table, column, r);
    }
    return out;
}

// Counts the text as one figure, with 1 as the last argument when it differs, before the
// expectation reports it. The plain EXPECT_EQ checks further down bypass this count.
void expectText(const QString& report, const QString& output, const QString& hand, const QString& shown,
                const QString& what) {
    CountFigures(report, output, 1, hand == shown ? 0 : 1);
    EXPECT_EQ(shown, hand) << what.toStdString() << " (" << output.toStdString() << ")";
}

// The caption floats beside the title: the CSV writes it in the title's next cell.
int captionColumn(const QString& output) {
    return output == u"CSV" ? 1 : 5;
}

}  // namespace

void ExpectPupilsDown(const Table& table, const HandSheet& hand, const QString& report, const QString& output,
                      const QString& where, bool captions) {
    const int n = static_cast<int>(hand.pupils.size());
    // Row n + 6 is the class's row, so 30 pupils need at least 37 rows. A failure leaves only this
    // function, and the calling test goes on. The footer's row n + 8 lies beyond this guard.
    ASSERT_GT(table.size(), static_cast<size_t>(n + 6)) << where.toStdString() << "\n" << Dump(table).toStdString();
    if (captions) {
        expectText(report, output, hand.caption, cell(table, captionColumn(output), 0), where + u" caption"_qs);
        expectText(report, output, hand.setting, cell(table, 0, 1), where + u" setting"_qs);
        expectText(report, output, hand.footer, cell(table, 0, n + 8), where + u" footer"_qs);
    }
    EXPECT_EQ(cell(table, 0, 5), u"氏名＼配点"_qs) << where.toStdString();
    ExpectRow(report, output, hand.fullMarks, rowFrom(table, 5, 2, hand.fullMarks.size()), where + u" 配点"_qs);
    for (int i = 0; i < n; ++i) {
        const TalliesByHand::Pupil& p = hand.pupils[static_cast<size_t>(i)];
        const QStringList head = {QString::number(p.number), p.name};
        EXPECT_EQ(rowFrom(table, 6 + i, 0, 2), head) << where.toStdString() << " row " << 6 + i;
        const QStringList& row = hand.rows[static_cast<size_t>(i)];
        // Nothing beyond the pupil's figures.
        QStringList shown = rowFrom(table, 6 + i, 2, row.size() + 1);
        // One cell more than the hand's figures was read, to match the added empty string: 12
        // figures are read as 13 cells, columns 2 to 14, so a stray value in column 14 fails the
        // row.
        ExpectRow(report, output, row + QStringList{QString()}, shown, where + u" "_qs + p.name);
    }
    EXPECT_EQ(cell(table, 0, n + 6), u"学級平均"_qs) << where.toStdString();
    ExpectRow(report, output, hand.classRow, rowFrom(table, n + 6, 2, hand.classRow.size()), where + u" 学級平均"_qs);
}

void ExpectPupilsAcross(const Table& table, const HandSheet& hand, const QString& report, const QString& output,
                        const QString& where) {
    const int n = static_cast<int>(hand.pupils.size());
    // At least one row must follow the figures: 12 full marks fill rows 4 to 15, so the table
    // needs 17 rows, and row 16 is the first one searched for the footer.
    ASSERT_GT(table.size(), static_cast<size_t>(4 + hand.fullMarks.size())) << where.toStdString();
    expectText(report, output, hand.caption, cell(table, captionColumn(output), 0), where + u" caption"_qs);
    expectText(report, output, hand.setting, cell(table, 0, 1), where + u" setting"_qs);
    ExpectRow(report, output, hand.fullMarks, columnFrom(table, 3, 4, hand.fullMarks.size()), where + u" 配点"_qs);
    for (int i = 0; i < n; ++i) {
        const TalliesByHand::Pupil& p = hand.pupils[static_cast<size_t>(i)];
        EXPECT_EQ(cell(table, 4 + i, 2), QString::number(p.number)) << where.toStdString();
        EXPECT_EQ(cell(table, 4 + i, 3), p.name) << where.toStdString();
        const QStringList& row = hand.rows[static_cast<size_t>(i)];
        ExpectRow(report, output, row, columnFrom(table, 4 + i, 4, row.size()), where + u" "_qs + p.name);
    }
    EXPECT_EQ(cell(table, 4 + n, 2), u"学級平均"_qs) << where.toStdString();
    ExpectRow(report, output, hand.classRow, columnFrom(table, 4 + n, 4, hand.classRow.size()),
              where + u" 学級平均"_qs);
    // The footer follows the table.
    bool footer = false;
    for (size_t r = 4 + hand.fullMarks.size(); r < table.size(); ++r) {
        footer = footer || table[r].value(0) == hand.footer;
    }
    // The footer may stand in any of the searched rows, so there is no one cell to give
    // expectText, and the result is counted here directly.
    CountFigures(report, output, 1, footer ? 0 : 1);
    EXPECT_TRUE(footer) << where.toStdString() << ": " << hand.footer.toStdString();
}

void ExpectPrintedPupilsDown(const std::vector<PrintedSheet>& sheets, const HandSheet& hand, const QString& report,
                             const QString& where) {
    const QString output = u"PDF"_qs;
    ASSERT_FALSE(sheets.empty()) << where.toStdString();
    for (size_t i = 0; i < hand.pupils.size(); ++i) {
        const TalliesByHand::Pupil& p = hand.pupils[i];
        const QStringList head = PrintedWords({QString::number(p.number), p.name});
        const QStringList& row = hand.rows[i];
        // Only the first hand.leading figures go to PrintedRow with the head, while the
        // expectation holds the whole row, so the later figures are compared too.
        ExpectRow(report, output, head + PrintedWords(row),
                  PrintedRow(sheets, head, PrintedWords(row.mid(0, hand.leading))), where + u" "_qs + p.name);
    }
    ExpectRow(report, output, QStringList{u"学級平均"_qs} + PrintedWords(hand.classRow),
              PrintedRow(sheets, {u"学級平均"_qs}, PrintedWords(hand.classRow.mid(0, hand.leading))),
              where + u" 学級平均"_qs);
    ExpectRow(report, output, PrintedWords({u"氏名＼配点"_qs}) + PrintedWords(hand.fullMarks),
              PrintedRow(sheets, PrintedWords({u"氏名＼配点"_qs}), PrintedWords(hand.fullMarks.mid(0, hand.leading))),
              where + u" 配点"_qs);
    // Every sheet ends with the footer.
    for (size_t s = 0; s < sheets.size(); ++s) {
        QStringList footer;
        for (const QStringList& line : PrintedLines(sheets[s])) {
            // The last line that begins this way is kept; a sheet without one leaves the list
            // empty for the comparison below.
            if (line.value(0).startsWith(u"総合評価"_qs)) {
                footer = line;
            }
        }
        expectText(report, output, QString(hand.footer).remove(u'　').remove(u' '), footer.join(QString()).remove(u' '),
                   where + u" footer, sheet "_qs + QString::number(s + 1));
    }
    // Each pupil on one line of each sheet at most.
    for (const PrintedSheet& sheet : sheets) {
        const std::vector<QStringList> lines = PrintedLines(sheet);
        for (const TalliesByHand::Pupil& p : hand.pupils) {
            const QStringList head = PrintedWords({QString::number(p.number), p.name});
            // None is allowed, since a pupil needn't be on every sheet. Number and name are
            // compared together, so pupils who share a name are told apart.
            EXPECT_LE(std::count_if(lines.begin(), lines.end(),
                                    [&](const QStringList& l) { return l.mid(0, head.size()) == head; }),
                      1)
                << where.toStdString() << " " << p.name.toStdString();
        }
    }
}

}  // namespace tests::awkward

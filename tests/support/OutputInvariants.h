#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tests {

// One sheet of an output as the teacher reads it: the texts of its cells row by row (a merged block's text in its
// first cell, the cells it covers empty) and its merged blocks. A PDF's sheet is its lines, each cut into cells where
// the text leaves a gap; it has no merged blocks.
struct OutputSheet {
    QString name;
    std::vector<QStringList> rows;
    std::vector<QRect> merges;  // x column, y row, in cells
    // The rows at the top that every sheet of its page repeats (the print titles); -1 unknown.
    int bandRows = -1;

    QString cell(int row, int column) const;
    // The text that stands over the cell: its own, or the text of the merged block that covers it.
    QString shownAt(int row, int column) const;
    int columnCount() const;
};

// An output of a report definition or an entry screen: the screen's page, the paper printed at one print mode, the
// workbook, the CSV. `origin` names it in the breaks found.
struct Output {
    QString origin;
    std::vector<OutputSheet> sheets;
    // Read from a PDF's laid-out text, whose cells stand where the text leaves gaps, not in the layout's columns:
    // only what needs no column (the pupils, the sheets, rates with their sign, negative figures) is checked there.
    bool fromLayoutText = false;
    // The sheets as the pages' slices lay them out on paper: each holds a part of its page's columns and rows (a
    // pupil's scores without the total beside them, a subject's units without its average row), so only their
    // layout is checked there; the figures are checked on the whole page.
    bool layoutOnly = false;
    bool aligned() const;
};

// How an output names the pupils of the chosen range.
enum class PupilLayout {
    None,      // no pupil by name (a class's graph, a grade's class list, a contact sheet)
    List,      // a list of the pupils: each once in every block of columns that names them
    PerSheet,  // a sheet (or a run of sheets) per pupil, in turn
};

struct OutputExpectations {
    // The names of the pupils of the chosen range, and of the class's pupils outside it (never shown).
    QStringList pupils;
    QStringList outsiders;
    PupilLayout layout = PupilLayout::List;
    // Pupils absent in a unit or with a part not entered: where absence does not count as 0, their rates are taken
    // over the full marks of what they sat, which lie below the class's printed beside them. Their rates are held
    // to lie at or above the score over the printed full marks, no more.
    QStringList withGaps;
    // The list is a form of a fixed count of rows: the sheets after its last pupil hold its blank rows (and its
    // closing counts). They are counted apart, as kBlankFormSheet.
    bool blankForm = false;
};

// An invariant broken, said as the teacher would see it: which invariant, on which sheet and row or column, and
// what was read there.
struct InvariantBreak {
    QString invariant;
    QString where;
    QString what;
};

// What the checks found: the breaks, and how many figures or names each invariant looked at (so that a check that
// found nothing to look at is seen).
struct InvariantReport {
    std::vector<InvariantBreak> breaks;
    std::map<QString, int> checked;
    QString Describe(int most = 20) const;
    void Add(const InvariantReport& other);
};

// The invariants' names.
inline const QString kEveryPupilOnce = u"every pupil once"_qs;
inline const QString kNoEmptySheet = u"no sheet of headings only"_qs;
inline const QString kHeadingOnEverySheet = u"no list continued without its headings"_qs;
inline const QString kNoOrphanRow = u"no sheet holding one orphan row"_qs;
// A block of rows under a heading row (a subject's units under its heading) that goes on to the next sheet shows its
// heading again there; a heading never stands at a sheet's foot with nothing of its block below it.
inline const QString kContinuedBlockHeaded = u"a continued block repeats its heading"_qs;
inline const QString kNoHeadingAtFoot = u"no heading alone at a sheet's foot"_qs;
// Not an invariant: the sheets of a fixed form's blank rows after its last pupil, counted.
inline const QString kBlankFormSheet = u"sheets of the form's blank rows"_qs;
inline const QString kRateInRange = u"a rate within 0-100"_qs;
inline const QString kNoNegativeFigure = u"no negative figure"_qs;
inline const QString kAverageWithinValues = u"an average between its values"_qs;
inline const QString kWithinFullMarks = u"a score within its full marks"_qs;
inline const QString kTotalIsSum = u"a total the sum of its parts"_qs;
inline const QString kCountIsCount = u"a count the number counted"_qs;
inline const QString kRateIsScoreOverFullMarks = u"a rate the score over its full marks"_qs;
inline const QString kMarkFollowsRate = u"a mark following its rate"_qs;
inline const QString kSameFigures = u"the same figures on every output"_qs;

// Checks the invariants any teacher expects of a gradebook on one output. Columns and rows are found by the labels
// of their headings (the rows above the first pupil's): 配点 and 満点 name full marks, 合計 and 計 a total of the
// columns before it under the same heading, 総得点 and 総配点 the sum of the totals, 平均 an average of the pupils'
// values, 到達度, ％ and 率 a rate, 評価 a mark, a mark symbol under 計 the count of that symbol in the row. A sheet
// that prints "A=80%以上，B=60%以上" (and C, D for five levels) gives the thresholds of its marks; without them
// a higher rate of a column never has a lower mark.
InvariantReport CheckOutput(const Output& output, const OutputExpectations& expected);

// The same figures on two outputs of one report: every pupil's figures and marks read the same on both (as sets of
// texts of the rows that name the pupil: a sheet's repeated titles may show a figure twice).
InvariantReport CompareOutputs(const Output& first, const Output& second, const QStringList& pupils);

// Readers of an output into sheets.
// A CSV file's text: one sheet, a row per line, a cell per field (quoted fields unquoted).
OutputSheet SheetFromCsv(const QString& text, const QString& name = u"CSV"_qs);
// The text of a PDF laid out as on the page (pdftotext -layout): a sheet per page (pages part at form feeds), a row
// per line, cells parted where two or more blanks stand.
std::vector<OutputSheet> SheetsFromLayoutText(const QString& text);

// A text as the checks compare it: no white space, full-width digits and signs folded.
QString Plain(const QString& text);

}  // namespace tests

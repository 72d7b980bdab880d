/*
 * Builds the list of a term's evaluations: five fixed heading rows, then one row per pupil with
 * marks, material number, sentence and sentence length. SetRecords hands over the records and the
 * choice of sentence before a build; row heights, borders and body then take their number of rows
 * from pupils(), so they agree. With no records set, just the headings come out. Texts, merges and
 * borders name their cells separately, so moving a heading means changing all three.
 */
#include "moral/reports/CReportMoralPortfolio.h"

#include "classcontext/CClassContext.h"
#include "moral/reports/MoralReportColours.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportConstants.h"

namespace moral {
namespace {

using reports::CellDescriptor;

// Rows 0 to 4 are headings; pupil i stands in row 5 + i.
constexpr int kHeadingRows = 5;
constexpr int kPortfolioColumns = 9;
constexpr int kSentenceColumn = 7;
constexpr int kCountColumn = 8;
constexpr int kMarkFormat = 0x24;

const platform::paint::ColorRef kHeadingPink = MoralRgb(242, 220, 219);
const platform::paint::ColorRef kMaterialGreen = MoralRgb(204, 255, 153);
const platform::paint::ColorRef kDarkBlue = MoralRgb(0, 0, 139);

// Fields in order: column, row, text, format, background, text colour, font. A merged area has its
// text at its top left cell, so row 2 has no entry for column 6, which belongs to the cell of
// column 5.
const CellDescriptor kHeadings[] = {
    {0, 0, u"道徳　所見文　一覧表", 0x14, kMoralRed, kMoralWhite, 3},
    {0, 2, u"「ふりかえり」との関連", 0x24, kMoralWhite, kMoralBlack, 3},
    {2, 2, u"①②", 0x14, MoralRgb(90, 179, 201), kMoralBlack, 3},
    {3, 2, u"③", 0x14, MoralRgb(90, 179, 201), kMoralBlack, 3},
    {4, 2, u"④", 0x14, MoralRgb(90, 179, 201), kMoralBlack, 3},
    {5, 2, u"⑤", 0x14, MoralRgb(90, 179, 201), kMoralBlack, 3},
    {0, 3,
     u"A～Dには１～４の評価を入力\n　　　４：とてもよくできた\n　　　３：よくできた\n　　　２：あまりできなかった\n"
     u"　　　１：できなかった\n\n「もっとも心に残った授業」には\n教材番号を入力",
     0x06, kMoralWhite, kMoralRed, 1},
    {2, 3, u"Ａ　自発的・積極的", 0x15, kHeadingPink, kMoralBlack, 3},
    {3, 3, u"Ｂ　多面的・多角的", 0x15, kHeadingPink, kMoralBlack, 3},
    {4, 3, u"Ｃ　自分との関わり", 0x15, kHeadingPink, kMoralBlack, 3},
    {5, 3, u"もっとも心に残った授業", 0x15, kMaterialGreen, kMoralBlack, 3},
    {6, 3, u"Ｄ　道徳的価値の理解", 0x15, kHeadingPink, kMoralBlack, 3},
    {7, 3, u"所見文例", 0x14, kHeadingPink, kMoralBlack, 3},
    {8, 3, u"文字数", 0x15, MoralRgb(255, 255, 153), kMoralBlack, 7},
    {0, 4, u"氏名", 0x14, kMoralWhite, kMoralBlack, 2},
    {2, 4, u"1～4", 0x14, kHeadingPink, kMoralBlack, 2},
    {3, 4, u"1～4", 0x14, kHeadingPink, kMoralBlack, 2},
    {4, 4, u"1～4", 0x14, kHeadingPink, kMoralBlack, 2},
    {6, 4, u"1～4", 0x14, kHeadingPink, kMoralBlack, 2},
    {5, 4, u"教材番号", 0x14, kMaterialGreen, kMoralBlack, 0},
};

QString termName(const classcontext::CClassContext& context) {
    static const char16_t* const kThree[] = {u"１学期", u"２学期", u"３学期"};
    static const char16_t* const kTwo[] = {u"前期", u"後期"};
    const int index = context.screen().currentTermPosition();
    const bool twoTerms = context.screen().header.termDivision == 2;
    const int count = twoTerms ? 2 : 3;
    // The position counts from 0. The bound follows the term division, so position 2 gives ３学期
    // with three terms but an empty name with two, where kTwo has no such entry.
    if (index < 0 || index >= count) {
        return {};
    }
    return QString::fromUtf16(twoTerms ? kTwo[index] : kThree[index]);
}

QString numberOrEmpty(int value) {
    // Zero leaves the cell blank instead of printing 0.
    return value == 0 ? QString() : QString::number(value);
}

}  // namespace

QString MoralPortfolioWorkbookName(const QString& classLabel) {
    return u"道徳所見文一覧表("_qs + classLabel + u").xls"_qs;
}

CReportMoralPortfolio::CReportMoralPortfolio(reports::CReportBook& book, const reports::ReportSource& source,
                                             reports::ReportView* view)
    : CReportBase(book, source, view), m_context(source.context) {}

void CReportMoralPortfolio::SetRecords(const MoralTermRecords* records, bool shortSentence) {
    m_records = records;
    m_shortSentence = shortSentence;
}

int CReportMoralPortfolio::SetupFonts() {
    const int sizes[] = {40, 65, 70, 90, 140, 65, 80, 90};
    for (int slot = 0; slot < 8; ++slot) {
        book()->SetFontSlot(slot, sizes[slot], slot < 5 ? 5 : 4);
    }
    return 1;
}

int CReportMoralPortfolio::SetupRowHeights() {
    const int page = currentPage();
    for (int row = 0; row < 3; ++row) {
        book()->SetRowHeight(page, row, 5);
    }
    book()->SetRowHeight(page, 3, 37);
    book()->SetRowHeight(page, 4, 3.5);
    for (int i = 0; i < pupils(); ++i) {
        book()->SetRowHeight(page, kHeadingRows + i, 11);
    }
    return 1;
}

int CReportMoralPortfolio::SetupColumnWidths() {
    const double widths[kPortfolioColumns] = {5.5, 32.5, 6.8, 6.8, 6.8, 6.8, 6.8, 105, 5.5};
    for (int column = 0; column < kPortfolioColumns; ++column) {
        book()->SetColumnWidth(currentPage(), column, widths[column]);
    }
    return 1;
}

int CReportMoralPortfolio::SetupBorders() {
    using namespace reports;
    const int page = currentPage();
    const int all = kSideTop | kSideBottom | kSideLeft | kSideRight;
    // Frames the cells between two corners, both included. The corner pairs below must match the
    // merges, as (5, 2) to (6, 2) does for the merge {5, 2, 2, 1}.
    const auto box = [&](int c0, int r0, int c1, int r1) {
        book()->SetFrameBorder(page, c0, r0, c1, r1, all, kBorderThin);
    };
    for (int row = 2; row <= 4; ++row) {
        box(0, row, 1, row);
    }
    for (int column = 2; column <= 4; ++column) {
        box(column, 2, column, 2);
    }
    box(5, 2, 6, 2);
    for (int row = 3; row <= 4; ++row) {
        for (int column = 2; column <= 6; ++column) {
            box(column, row, column, row);
        }
    }
    box(7, 3, 7, 4);
    box(8, 3, 8, 4);
    // Without pupils there is no block to frame.
    if (pupils() > 0) {
        book()->SetBlockBorder(page, 0, kHeadingRows, kPortfolioColumns, pupils(), all, kBorderThin);
    }
    return 1;
}

int CReportMoralPortfolio::SetupMerges() {
    const int page = currentPage();
    // Each entry is column, row, width, height: {7, 3, 1, 2} joins rows 3 and 4 of column 7, and
    // {2, 0, 6, 1} makes room for the title across columns 2 to 7.
    const int merges[][4] = {{0, 0, 2, 1}, {2, 0, 6, 1}, {0, 2, 2, 1}, {5, 2, 2, 1},
                             {0, 3, 2, 1}, {0, 4, 2, 1}, {7, 3, 1, 2}, {8, 3, 1, 2}};
    for (const auto& m : merges) {
        book()->MergeCells(page, m[0], m[1], m[2], m[3]);
    }
    return 1;
}

int CReportMoralPortfolio::SetupHeadings() {
    const int page = currentPage();
    SetPrintDateAndPageNumber(true, true);
    book()->SetPrintTitles(page, kPortfolioColumns, kHeadingRows);
    if (reports::CReportPage* sheet = book()->pageAt(page)) {
        sheet->rowBreaks.push_back(kHeadingRows);
        sheet->columnBreaks.push_back(kPortfolioColumns);
    }
    for (const CellDescriptor& d : kHeadings) {
        // Two cells of column 0 get their own offset: -0.5 in row 2 and 1.5 for the instructions
        // in row 3; the rest get 0. The test goes by position, so it has to follow if those
        // entries move.
        const double offset = d.row == 2 && d.column == 0 ? -0.5 : d.row == 3 && d.column == 0 ? 1.5 : 0;
        PutCellWithOffsets(d, std::nullopt, -1, -1, offset, 0);
    }
    const auto& header = m_context.screen().header;
    const CellDescriptor title{2, 0, nullptr, 0x04, kMoralWhite, kMoralBlack, 3};
    PutCell(title, termName(m_context) + u'　' + QString::number(header.grade) + u'年' + header.className + u'組');
    return 1;
}

int CReportMoralPortfolio::SetupBody() {
    reports::CReportPage* sheet = book()->pageAt(currentPage());
    for (int i = 0; i < pupils(); ++i) {
        // m_records is not null here, as pupils() is 0 without it and the loop doesn't run.
        const MoralEvaluationRecord& record = (*m_records)[static_cast<size_t>(i)];
        const int row = kHeadingRows + i;
        // The first pupil's row (5) is odd: plain white, marks pale yellow.
        const bool odd = row % 2 == 1;
        const platform::paint::ColorRef plain = odd ? kMoralWhite : MoralRgb(218, 238, 243);
        const platform::paint::ColorRef marks = odd ? MoralRgb(255, 255, 204) : MoralRgb(255, 204, 153);
        // The same string is printed and measured, so the length in the last column belongs to the
        // sentence shown. An empty sentence shows 0 there, not a blank as the marks do.
        const QString sentence = m_shortSentence ? record.sentence1 : record.sentence2;
        const auto put = [&](int column, const QString& text, int format, int font, platform::paint::ColorRef colour,
                             platform::paint::ColorRef background, double offset) {
            PutCellWithOffsets(CellDescriptor{column, row, nullptr, format, background, colour, font}, text, -1, -1,
                               offset, 0, false, colour);
        };
        put(0, QString::number(record.attendanceNo), kMarkFormat, 6, kMoralBlack, plain, -1.0);
        put(1, record.name, 0x06, 6, kMoralBlack, plain, 1.0);
        put(2, numberOrEmpty(record.markA), kMarkFormat, 3, MoralMarkColour(record.markA), marks, -1.0);
        put(3, numberOrEmpty(record.markB), kMarkFormat, 3, MoralMarkColour(record.markB), marks, -1.0);
        put(4, numberOrEmpty(record.markC), kMarkFormat, 3, MoralMarkColour(record.markC), marks, -1.0);
        // The material number sits between marks C and D, so D goes to column 6. It is not a mark
        // and takes the plain background and a fixed colour.
        put(5, numberOrEmpty(record.material), kMarkFormat, 3, kDarkBlue, plain, -1.0);
        put(6, numberOrEmpty(record.markD), kMarkFormat, 3, MoralMarkColour(record.markD), marks, -1.0);
        put(kSentenceColumn, sentence, 0x06, 5, kMoralBlack, plain, 1.0);
        // Line breaks count as characters.
        put(kCountColumn, QString::number(sentence.size()), kMarkFormat, 6, kMoralBlack, plain, -1.0);
        if (sheet) {
            sheet->rowBreaks.push_back(row);
        }
    }
    // Closes the list with the row after the last pupil: three pupils add 5, 6 and 7 in the loop
    // and 8 here.
    if (sheet && pupils() > 0) {
        sheet->rowBreaks.push_back(kHeadingRows + pupils());
    }
    return 1;
}

}  // namespace moral

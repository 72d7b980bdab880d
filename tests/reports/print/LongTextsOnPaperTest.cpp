// A teacher's text is whole on every paper. The print table's class of five pupils has every text field a teacher
// types filled to the longest its editor takes (names and readings, 組 and 担任氏名, unit names, evaluation items,
// the titles, the study record's wording, the unit sentences, 総評, every viewpoint's opinion of each term and of
// the year, 児童所見 and the moral sentences). Every report definition the program prints (a row of the print table,
// and the seals once more with the readings chosen, the only paper that shows them) is printed as a teacher prints it,
// and wherever the paper shows one of those texts it must read it whole: in the PDF's text (pdftotext), in what the
// printer drew outside every clip, and in the printed pages' cells. No sheet may have a text cut by its cell. The row
// is printed once more with each text cut to its first few characters, at the size its cell asks, to tell a long text
// shrunk from one at its size: none may stand below the legible share of that size unless its output sizes it so by
// design (named below, with why). Every export the screen offers (workbook in each format, CSV file, clipboard) is read
// back and must hold each text whole wherever it shows it. Each row leaves its table (output × field × characters typed
// × shown × characters on paper × characters in the cells × characters in the exports × lines × size against the short
// text × how it is kept whole), and the exports it read, in build/test-output/long_texts.

#include "platform/ui/Dialog.h"
#include "reports/engine/CellTextLayout.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/print/ExportedTexts.h"
#include "tests/reports/print/LongTextClass.h"
#include "tests/reports/print/PrintTable.h"
#include "tests/support/LongTexts.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <iostream>

#include <gtest/gtest.h>

namespace tests::longtexts {
namespace {

const QString kSuite = u"long_texts"_qs;
// A text counts as shown where its first characters stand on the paper.
constexpr int kShownBeginning = 4;

// The length of the short texts printed beside the long ones: a text that short stands at the size its cell asks.
constexpr int kShortLength = kShownBeginning;
// A long text drawn this much smaller than its short beginning was shrunk to fit.
constexpr double kShrunkBelow = 0.95;

// One field on one output: the fewest characters of its texts that any place of the paper reads, and how the paper
// keeps them whole.
struct FieldOnPaper {
    QString field;
    int typed = 0;
    int shown = 0;      // how many of its texts the paper shows
    int onPaper = 0;    // the fewest characters read where one is shown
    int inCells = -1;   // the same in the printed pages' cells; -1 where the print has no book to read
    int inExport = -1;  // the fewest characters read where an export shows one; -1 where none does
    int lines = 0;      // the most lines (or columns, or sheets) one text takes
    double size = 0;    // the smallest drawn height of a long text against that of its short beginning, 1 the same
};

// What a print of the row left to read: the PDF's text, the sheets as drawn, the printed cells, the fields written.
struct Reading {
    std::vector<TeacherField> fields;
    QString pdf;
    QString drawn;
    std::vector<PrintedSheet> sheets;
    QString cells;
    std::vector<ExportedText> exports;
};

// The characters the printer drew that a teacher can read, in the order drawn, each with the sheet it is on.
struct DrawnSequence {
    QString text;
    std::vector<std::pair<const platform::paint::DrawnText*, size_t>> drawn;  // per character of the text
};

DrawnSequence SequenceOf(const std::vector<PrintedSheet>& sheets) {
    DrawnSequence sequence;
    for (size_t s = 0; s < sheets.size(); ++s) {
        for (const platform::paint::DrawnText& drawn : sheets[s].texts) {
            if (CutOnPaper(drawn, sheets[s])) {
                continue;
            }
            const QString squeezed = Squeezed(drawn.text);
            sequence.text += squeezed;
            sequence.drawn.insert(sequence.drawn.end(), static_cast<size_t>(squeezed.size()), {&drawn, s});
        }
    }
    return sequence;
}

// Where a text stands on the paper: the most lines (or columns, or sheets) one place of it takes, and the smallest
// and largest height it is drawn at; no lines where the drawn characters do not hold it in a row.
struct TextPlace {
    int lines = 0;
    double smallest = 0;
    double largest = 0;
};

// Two characters in a row of a text stand on different lines when the second is on another sheet, or moved across
// the line and back along it (a line, or a column of vertical text, begun anew).
bool NewLine(const std::pair<const platform::paint::DrawnText*, size_t>& before,
             const std::pair<const platform::paint::DrawnText*, size_t>& after) {
    if (before.second != after.second) {
        return true;
    }
    const QPointF moved = after.first->ink.center() - before.first->ink.center();
    const double half = std::max(before.first->fontHeight, after.first->fontHeight) / 2;
    return std::abs(moved.x()) > half && std::abs(moved.y()) > half;
}

TextPlace PlaceOf(const QString& text, const DrawnSequence& sequence) {
    const QString squeezed = Squeezed(text);
    TextPlace place;
    for (qsizetype at = sequence.text.indexOf(squeezed); !squeezed.isEmpty() && at >= 0;
         at = sequence.text.indexOf(squeezed, at + 1)) {
        int lines = 1;
        for (qsizetype k = at; k < at + squeezed.size(); ++k) {
            const auto& here = sequence.drawn[static_cast<size_t>(k)];
            const double height = here.first->fontHeight;
            place.smallest = place.smallest > 0 ? std::min(place.smallest, height) : height;
            place.largest = std::max(place.largest, height);
            if (k > at && here.first != sequence.drawn[static_cast<size_t>(k - 1)].first &&
                NewLine(sequence.drawn[static_cast<size_t>(k - 1)], here)) {
                ++lines;
            }
        }
        place.lines = std::max(place.lines, lines);
    }
    return place;
}

// The row printed from the class with its texts at their longest, or at the length given.
Reading PrintRowWithTexts(const PrintRow& row, int length, const QString& picture) {
    Reading r;
    const SchoolSize size = LongTextClassSize(length);
    r.fields = CreationFields(size);
    QString error;
    PrintTableClass table(size, [&](FullClassFolder& folder, const QString& archive) {
        auto written = WriteLongTexts(folder, archive, error, length);
        if (written) {
            r.fields.insert(r.fields.end(), written->begin(), written->end());
        }
        return written.has_value();
    });
    EXPECT_TRUE(table.error().isEmpty()) << table.error().toStdString() << " " << error.toStdString();
    if (!table.error().isEmpty()) {
        return r;
    }
    PaperTexts paper;
    platform::ui::Dialog* screen = row.open(table);
    EXPECT_NE(screen, nullptr);
    if (!screen) {
        return r;
    }
    paper.ClearSheets();
    const Printed printed = row.print(table, *screen, {kSuite, picture});
    EXPECT_FALSE(printed.pdf.isEmpty()) << "nothing was printed";
    if (printed.pdf.isEmpty()) {
        return r;
    }
    const QString kept = testOutputFolder(kSuite) + u'/' + picture;
    QFile::remove(kept + u".pdf"_qs);
    QFile::copy(printed.pdf, kept + u".pdf"_qs);
    runTool(u"pdftoppm"_qs, {u"-r"_qs, u"60"_qs, u"-png"_qs, printed.pdf, kept});
    r.pdf = runTool(u"pdftotext"_qs, {u"-raw"_qs, printed.pdf, u"-"_qs});
    r.drawn = ReadableDrawnText(paper);
    r.sheets = paper.sheets();
    r.cells = printed.pageTexts.join(QString());
    const QStringList faults = PaperFaults(paper);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    if (length == 0) {
        // The long texts leave the program whole too: every export the screen offers, read back.
        r.exports = ExportEveryWay(table, *screen, testOutputFolder(kSuite), picture);
        for (const ExportedText& e : r.exports) {
            EXPECT_TRUE(e.problem.isEmpty())
                << e.button.toStdString() << " (" << e.kind.toStdString() << "): " << e.problem.toStdString();
        }
    }
    return r;
}

// The fewest characters of the text read at any place the reading shows it; the typed length where it shows none.
int Fewest(const QString& text, const QString& reading) {
    const int read = FewestCharactersOnPaper(text, reading, kShownBeginning);
    return read < 0 ? static_cast<int>(text.size()) : read;
}

// How the paper keeps a field's texts: whole as typed, shrunk, carried on over lines, or cut.
QString How(const FieldOnPaper& f) {
    if (f.onPaper < f.typed || (f.inCells >= 0 && f.inCells < f.typed)) {
        return u"cut"_qs;
    }
    QStringList how;
    if (f.size > 0 && f.size < kShrunkBelow) {
        how << u"shrunk"_qs;
    }
    if (f.lines > 1) {
        how << u"carried on"_qs;
    }
    return how.isEmpty() ? u"whole"_qs : how.join(u", "_qs);
}

// Where a long text stands smaller than the legible share of its short beginning for a reason of its output's own,
// not the text's cell: output, field, why.
struct SmallByDesign {
    const char* output;
    const char16_t* field;
    const char* why;
};
const SmallByDesign kSmallByDesign[] = {
    // The seal sheets size a name by its length from their own table of sizes, the name's line a fixed sticker.
    {"SealsOfTenRows", u"氏名", "a label sizes a long name from 18 pt down to 5.4 pt, in a line 4.29 mm high"},
    {"SealsOfThreeRows", u"氏名", "a label sizes a long name from 13 pt down to 5.4 pt"},
    {"SealsOfReadings", u"ふりがな", "a label sizes a long reading from 13 pt down to 5.4 pt, as it sizes a name"},
    {"DeskSeals", u"氏名", "a desk card stands a short name at 43 pt and 23 characters in one column at 13 pt"},
};

const SmallByDesign* SmallByDesignOf(const QString& output, const QString& field) {
    for (const SmallByDesign& s : kSmallByDesign) {
        if (output == QString::fromUtf8(s.output) && field == QString::fromUtf16(s.field)) {
            return &s;
        }
    }
    return nullptr;
}

class LongTextsOnPaper : public testing::TestWithParam<PrintRow> {};

TEST_P(LongTextsOnPaper, EveryTextATeacherTypedIsWholeOnPaper) {
    const PrintRow& row = GetParam();
    const QString name = QString::fromUtf8(row.name);
    const Reading full = PrintRowWithTexts(row, 0, name);
    ASSERT_FALSE(full.pdf.isEmpty());
    // The same texts cut to their beginnings, each at the size its cell asks: the measure of a long one's shrinking.
    const Reading brief = PrintRowWithTexts(row, kShortLength, name + u"-short"_qs);
    ASSERT_EQ(brief.fields.size(), full.fields.size());
    const DrawnSequence fullSequence = SequenceOf(full.sheets);
    const DrawnSequence briefSequence = SequenceOf(brief.sheets);

    std::vector<FieldOnPaper> found;
    for (size_t i = 0; i < full.fields.size(); ++i) {
        const TeacherField& field = full.fields[i];
        FieldOnPaper f{field.name, field.longest};
        f.onPaper = field.longest;
        f.inCells = full.cells.isEmpty() ? -1 : field.longest;
        for (qsizetype t = 0; t < field.texts.size(); ++t) {
            const QString& text = field.texts[t];
            ASSERT_EQ(text.size(), field.longest) << field.name.toStdString();
            if (FewestCharactersOnPaper(text, full.pdf, kShownBeginning) < 0) {
                continue;
            }
            ++f.shown;
            const int read = std::min(Fewest(text, full.pdf), Fewest(text, full.drawn));
            f.onPaper = std::min(f.onPaper, read);
            EXPECT_EQ(read, text.size()) << field.name.toStdString() << ": 「" << text.toStdString() << "」";
            if (!full.cells.isEmpty()) {
                const int held = Fewest(text, full.cells);
                f.inCells = std::min(f.inCells, held);
                EXPECT_EQ(held, text.size())
                    << field.name.toStdString() << " in the cells: 「" << text.toStdString() << "」";
            }
            for (const ExportedText& e : full.exports) {
                const int exported = FewestCharactersOnPaper(text, e.text, kShownBeginning);
                if (exported < 0) {
                    continue;
                }
                f.inExport = f.inExport < 0 ? exported : std::min(f.inExport, exported);
                EXPECT_EQ(exported, text.size()) << field.name.toStdString() << " in " << e.button.toStdString() << " ("
                                                 << e.kind.toStdString() << "): 「" << text.toStdString() << "」";
            }
            const TextPlace place = PlaceOf(text, fullSequence);
            f.lines = std::max(f.lines, place.lines);
            const double asked = PlaceOf(brief.fields[i].texts.value(t), briefSequence).largest;
            if (asked > 0 && place.smallest > 0) {
                const double size = place.smallest / asked;
                f.size = f.size > 0 ? std::min(f.size, size) : size;
            }
        }
        // Past the legible share the text is carried on, not shrunk further.
        if (f.size > 0 && f.size < reports::kLegibleShare && !SmallByDesignOf(name, f.field)) {
            ADD_FAILURE() << field.name.toStdString() << " stands at " << f.size << " of its size";
        }
        if (f.shown > 0) {
            found.push_back(f);
        }
    }

    QFile out(testOutputFolder(kSuite) + u'/' + name + u".txt"_qs);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream table(&out);
    for (const FieldOnPaper& f : found) {
        const QString line = u"%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t%10"_qs.arg(name, f.field)
                                 .arg(f.typed)
                                 .arg(f.shown)
                                 .arg(f.onPaper)
                                 .arg(f.inCells < 0 ? u"-"_qs : QString::number(f.inCells))
                                 .arg(f.inExport < 0 ? u"-"_qs : QString::number(f.inExport))
                                 .arg(f.lines)
                                 .arg(f.size > 0 ? QString::number(f.size, 'f', 2) : u"-"_qs)
                                 .arg(How(f));
        table << line << u'\n';
        std::cout << "[ long text ] " << line.toStdString() << "\n";
    }
    for (const ExportedText& e : full.exports) {
        const QString line =
            u"%1\t%2\t%3\t%4"_qs.arg(name, e.button, e.kind, e.problem.isEmpty() ? u"read"_qs : e.problem);
        table << u"export\t"_qs << line << u'\n';
        std::cout << "[ export ] " << line.toStdString() << "\n";
    }
    EXPECT_FALSE(found.empty()) << "the paper shows none of the teacher's texts";
}

INSTANTIATE_TEST_SUITE_P(EveryReport, LongTextsOnPaper, testing::ValuesIn(PrintTableRows()),
                         [](const testing::TestParamInfo<PrintRow>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(OtherChoices, LongTextsOnPaper, testing::ValuesIn(OtherChoicesRows()),
                         [](const testing::TestParamInfo<PrintRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests::longtexts

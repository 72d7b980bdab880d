// A teacher's text is whole on every paper. The print table's class of five pupils has every text field a teacher
// types filled to the longest its editor takes (names and readings, 組 and 担任氏名, unit names, evaluation items,
// the titles, the study record's wording, the unit sentences, 総評, every viewpoint's opinion of each term and of
// the year, 児童所見 and the moral sentences). Every report definition the program prints (a row of the print table)
// is printed as a teacher prints it, and wherever the paper shows one of those texts it must read it whole: in the
// PDF's text (pdftotext), in what the printer drew outside every clip, and in the printed pages' cells. No sheet may
// have a text cut by its cell. Each row leaves its table (output × field × characters typed × shown × characters on
// paper × characters in the cells) in build/test-output/long_texts.

#include "platform/ui/Dialog.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/print/LongTextClass.h"
#include "tests/reports/print/PrintTable.h"
#include "tests/support/LongTexts.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <iostream>

#include <gtest/gtest.h>

namespace tests::longtexts {
namespace {

const QString kSuite = u"long_texts"_qs;
// A text counts as shown where its first characters stand on the paper.
constexpr int kShownBeginning = 4;

// One field on one output: the fewest characters of its texts that any place of the paper reads.
struct FieldOnPaper {
    QString field;
    int typed = 0;
    int shown = 0;     // how many of its texts the paper shows
    int onPaper = 0;   // the fewest characters read where one is shown
    int inCells = -1;  // the same in the printed pages' cells; -1 where the print has no book to read
};

// The fewest characters of the text read at any place the reading shows it; the typed length where it shows none.
int Fewest(const QString& text, const QString& reading) {
    const int read = FewestCharactersOnPaper(text, reading, kShownBeginning);
    return read < 0 ? static_cast<int>(text.size()) : read;
}

class LongTextsOnPaper : public testing::TestWithParam<PrintRow> {};

TEST_P(LongTextsOnPaper, EveryTextATeacherTypedIsWholeOnPaper) {
    const PrintRow& row = GetParam();
    const SchoolSize size = LongTextClassSize();
    std::vector<TeacherField> fields = CreationFields(size);
    QString error;
    PrintTableClass table(size, [&](FullClassFolder& folder, const QString& archive) {
        auto written = WriteLongTexts(folder, archive, error);
        if (written) {
            fields.insert(fields.end(), written->begin(), written->end());
        }
        return written.has_value();
    });
    ASSERT_TRUE(table.error().isEmpty()) << table.error().toStdString() << " " << error.toStdString();
    PaperTexts paper;
    platform::ui::Dialog* screen = row.open(table);
    ASSERT_NE(screen, nullptr);
    paper.ClearSheets();
    const Printed printed = row.print(table, *screen, {kSuite, QString::fromUtf8(row.name)});
    ASSERT_FALSE(printed.pdf.isEmpty()) << "nothing was printed";
    const QString kept = testOutputFolder(kSuite) + u'/' + QString::fromUtf8(row.name);
    QFile::remove(kept + u".pdf"_qs);
    QFile::copy(printed.pdf, kept + u".pdf"_qs);
    runTool(u"pdftoppm"_qs, {u"-r"_qs, u"60"_qs, u"-png"_qs, printed.pdf, kept});

    const QString pdf = runTool(u"pdftotext"_qs, {u"-raw"_qs, printed.pdf, u"-"_qs});
    const QString drawn = ReadableDrawnText(paper);
    const QString cells = printed.pageTexts.join(QString());
    std::vector<FieldOnPaper> found;
    for (const TeacherField& field : fields) {
        FieldOnPaper f{field.name, field.longest};
        f.onPaper = field.longest;
        f.inCells = cells.isEmpty() ? -1 : field.longest;
        for (const QString& text : field.texts) {
            ASSERT_EQ(text.size(), field.longest) << field.name.toStdString();
            if (FewestCharactersOnPaper(text, pdf, kShownBeginning) < 0) {
                continue;
            }
            ++f.shown;
            const int read = std::min(Fewest(text, pdf), Fewest(text, drawn));
            f.onPaper = std::min(f.onPaper, read);
            EXPECT_EQ(read, text.size()) << field.name.toStdString() << ": 「" << text.toStdString() << "」";
            if (!cells.isEmpty()) {
                const int held = Fewest(text, cells);
                f.inCells = std::min(f.inCells, held);
                EXPECT_EQ(held, text.size())
                    << field.name.toStdString() << " in the cells: 「" << text.toStdString() << "」";
            }
        }
        if (f.shown > 0) {
            found.push_back(f);
        }
    }
    const QStringList faults = PaperFaults(paper);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    QFile out(kept + u".txt"_qs);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream table_(&out);
    for (const FieldOnPaper& f : found) {
        const QString line = u"%1\t%2\t%3\t%4\t%5\t%6"_qs.arg(QString::fromUtf8(row.name), f.field)
                                 .arg(f.typed)
                                 .arg(f.shown)
                                 .arg(f.onPaper)
                                 .arg(f.inCells < 0 ? u"-"_qs : QString::number(f.inCells));
        table_ << line << u'\n';
        std::cout << "[ long text ] " << line.toStdString() << "\n";
    }
    EXPECT_FALSE(found.empty()) << "the paper shows none of the teacher's texts";
}

INSTANTIATE_TEST_SUITE_P(EveryReport, LongTextsOnPaper, testing::ValuesIn(PrintTableRows()),
                         [](const testing::TestParamInfo<PrintRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests::longtexts

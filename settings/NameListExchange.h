#pragma once

#include "classcontext/ClassRecords.h"
#include "common/RefusedLines.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The name list's files: the roster as CSV out and in, and pupils with their school codes from a workbook. What
// a file brings only becomes rows of the page; the page's save writes them.
namespace settings::namelist {

// The gender of a 性別コード as the page and the file show it ("男", "女", a space for none), and back.
QString SexText(int code);
int SexCode(const QString& text);

// One line per pupil: number, quoted name, quoted reading, gender, transfer mark. UTF-8 with a byte-order mark,
// lines ending CR LF; a quote inside a name is doubled, so that the file reads back as it was written.
QByteArray WriteNameListCsv(const std::vector<classcontext::_stPupilInfo>& pupils);

struct CsvImport {
    std::vector<classcontext::_stPupilInfo> accepted;  // identities not yet given
    std::vector<int> lines;                            // the file's line (from 1) of each accepted pupil
    std::vector<common::RefusedLine> refused;          // in file order
};
// Reads the lines of a name list file, UTF-8 with or without a byte-order mark; a blank line carries no pupil. A line
// is refused, with why, when the list cannot take it as it is: a number not 1 to 99 (full-width digits read as
// what they are), a name or reading over the cell's width (never taken as no name), a gender or transfer mark the
// list does not know, a line once the list is full. The page takes a file only when no line is refused. nullopt for
// a file the program does not read as CSV (not UTF-8, or too big): nothing of it is taken.
std::optional<CsvImport> ReadNameListCsv(const QByteArray& bytes, int capacity);

// A line that has a listed pupil's attendance number or name but not both, or a pupil another line has taken: it
// may be that pupil renumbered or renamed, or another child.
struct UnmatchedLine {
    int line = 0;
    int number = 0;
    QString name;
};
// Gives each accepted line the identity of the listed pupil of its attendance number and name, each pupil once, and
// with it what the file does not carry of him (his school code); a line whose number and name no listed pupil has
// is a new pupil. So a pupil's scores never pass to another child. The lines that cannot be matched are given back,
// and then no line has been given an identity.
std::vector<UnmatchedLine> AssignCsvIdentities(CsvImport& lines, const std::vector<classcontext::_stPupilInfo>& listed);
// The refusal naming the lines, the list cut after a few.
QString UnmatchedLinesMessage(const std::vector<UnmatchedLine>& lines);

// A data row of the pupil workbook: the texts of the seven columns the import reads.
struct WorkbookPupil {
    QString code;
    QString number;
    QString family;
    QString given;
    QString familyReading;
    QString givenReading;
    QString sex;
};
// The row's pupil, nullopt when its seven cells are empty.
using WorkbookRowReader = std::function<std::optional<WorkbookPupil>(int row)>;

struct IdImport {
    std::vector<classcontext::_stPupilInfo> entries;  // the rows of the page to be, in order
    int discarded = 0;
    int corrected = 0;
};
// Takes the workbook's rows from row 2 into the listed pupils (rows with an identity): a row whose code is that of
// a listed pupil brings that pupil as the page has him, any other named row a new pupil. The listed pupils the
// file did not name follow; the page never holds more than its capacity.
IdImport MergeIdImport(const std::vector<classcontext::_stPupilInfo>& listed, const WorkbookRowReader& readRow,
                       int capacity);

// The message for what the import discarded or corrected; empty when nothing was.
QString IdImportMessage(const IdImport& result);

}  // namespace settings::namelist

/*
 * Has programs independent of the tested one read a workbook, each in a process of its own, and
 * hands back what they made of it. Python gets its script on the command line and answers on
 * standard output, as JSON or as raw bytes; ssconvert writes a file into the caller's folder. The
 * two helpers that start these readers add a failure to the running test when a run goes wrong and
 * return an empty value, so they belong inside a test and callers should expect empty results.
 */
#include "tests/support/LegacyWorkbookReaders.h"

#include "tests/support/ExternalTools.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace tests {

namespace {

// Two minutes for each wait, not for each call: gnumericDocument() waits for two processes in
// turn. A process still running after that is killed when its QProcess is destroyed.
constexpr int kReaderTimeMs = 120000;

// formatting_info makes xlrd load the fonts, colours, XFs and merges; ragged_rows keeps each row
// at its own length. Only empty cells are skipped, so a blank cell that carries a format is
// listed. A cell's "xf" is an index into "xfs", whose order must therefore stay that of xf_list.
// Font heights come in twentieths of a point: 220 becomes 11.0. Each entry of "runs" is the
// character a font starts at and its size in points.
const char kDumpScript[] = R"PY(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True, ragged_rows=True)
def colour(index):
    rgb = book.colour_map.get(index)
    return None if rgb is None else '#%02X%02X%02X' % rgb
out = {'sheets': [], 'xfs': [], 'names': []}
for xf in book.xf_list:
    font = book.font_list[xf.font_index]
    b = xf.border
    out['xfs'].append({
        'font': {'name': font.name, 'points': font.height / 20.0, 'bold': bool(font.bold),
                 'italic': bool(font.italic), 'colour': colour(font.colour_index)},
        'format': book.format_map[xf.format_key].format_str,
        'pattern': xf.background.fill_pattern,
        'fill': colour(xf.background.pattern_colour_index),
        'horizontal': xf.alignment.hor_align, 'vertical': xf.alignment.vert_align,
        'wrap': bool(xf.alignment.text_wrapped), 'rotation': xf.alignment.rotation,
        'borders': {'top': [b.top_line_style, colour(b.top_colour_index)],
                    'bottom': [b.bottom_line_style, colour(b.bottom_colour_index)],
                    'left': [b.left_line_style, colour(b.left_colour_index)],
                    'right': [b.right_line_style, colour(b.right_colour_index)]}})
for sheet in book.sheets():
    cells = []
    for r in range(sheet.nrows):
        for c in range(sheet.row_len(r)):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            runs = [[at, book.font_list[font].height / 20.0]
                    for at, font in sheet.rich_text_runlist_map.get((r, c), [])]
            cells.append({'r': r, 'c': c, 'type': cell.ctype, 'value': cell.value, 'xf': cell.xf_index,
                          'runs': runs})
    out['sheets'].append({
        'name': sheet.name, 'hidden': sheet.visibility != 0, 'cells': cells,
        'merges': [list(m) for m in sheet.merged_cells],
        'widths': {str(c): info.width for c, info in sheet.colinfo_map.items()},
        'heights': {str(r): {'twips': info.height, 'custom': bool(info.has_default_height == 0),
                             'hidden': bool(info.hidden)}
                    for r, info in sheet.rowinfo_map.items()},
        'rowBreaks': [b[0] for b in sheet.horizontal_page_breaks],
        'defaultHeight': sheet.default_row_height, 'hiddenByDefault': bool(sheet.default_row_hidden)})
for name in book.name_obj_list:
    out['names'].append({'name': name.name, 'scope': name.scope, 'builtin': bool(name.builtin),
                         'formula': name.formula_text if hasattr(name, 'formula_text') else None})
print(json.dumps(out))
)PY";

// The stream is binary, so it goes to stdout.buffer, which writes bytes without encoding them, and
// the log goes to stderr to stay out of them. A name that is not in the file yields None, which
// write() refuses; the script then ends with an error and the test fails.
const char kStreamScript[] = R"PY(
import sys
from xlrd import compdoc
with open(sys.argv[1], 'rb') as f:
    data = f.read()
doc = compdoc.CompDoc(data, logfile=sys.stderr)
sys.stdout.buffer.write(doc.get_named_stream(sys.argv[2]))
)PY";

// The system's Python, which the Debian package of xlrd serves, before any other on the search path.
QString pythonWithXlrd() {
    const QString system = QStringLiteral("/usr/bin/python3");
    if (QFileInfo(system).isExecutable()) {
        return system;
    }
    return requiredTool(QStringLiteral("python3"));
}

QByteArray runPython(const char* script, const QStringList& arguments) {
    QProcess python;
    // With -c, sys.argv[0] is "-c" itself, so the arguments begin at sys.argv[1], where both
    // scripts expect the path.
    python.start(pythonWithXlrd(), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    if (!python.waitForFinished(kReaderTimeMs) || python.exitCode() != 0) {
        ADD_FAILURE() << "xlrd could not read " << arguments.join(u' ').toStdString() << ": "
                      << python.readAllStandardError().toStdString()
                      << " (package python3-xlrd; scripts/install-deps installs it)";
        return {};
    }
    return python.readAllStandardOutput();
}

}  // namespace

// Output that is not a JSON object, the empty bytes of a failed run included, becomes an empty
// object.
QJsonObject readWithXlrd(const QString& path) {
    return QJsonDocument::fromJson(runPython(kDumpScript, {path})).object();
}

// An empty stream and a failed read both give no bytes; only the failure added to the test tells
// them apart.
QByteArray compoundStreamWithXlrd(const QString& path, const QString& stream) {
    return runPython(kStreamScript, {path, stream});
}

namespace {

QString ssconvert(const QString& path, const QString& target, const QString& exporter) {
    const QString program = requiredTool(QStringLiteral("ssconvert"));
    if (program.isEmpty()) {
        return {};
    }
    // A file left by an earlier run would otherwise satisfy the check for the target below, even
    // if this run wrote nothing.
    QFile::remove(target);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The reader apart from the program writes the numbers it read with a point, whatever language the test runs
    // under: what differs must be the program's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, {u"--export-type="_qs + exporter, path, target});
    if (!process.waitForFinished(kReaderTimeMs) || process.exitCode() != 0 || !QFileInfo::exists(target)) {
        ADD_FAILURE() << "ssconvert could not read " << path.toStdString() << ": " << process.readAll().toStdString();
        return {};
    }
    return target;
}

}  // namespace

// Only the last suffix is replaced: "a.b.xls" becomes "a.b-gnumeric.xlsx". The added "-gnumeric"
// keeps it apart from an "a.b.xlsx" in the same folder, but sources with equal base names share
// one target.
QString convertWithGnumeric(const QString& path, const QString& outFolder) {
    QDir().mkpath(outFolder);
    return ssconvert(path, QDir(outFolder).filePath(QFileInfo(path).completeBaseName() + u"-gnumeric.xlsx"_qs),
                     QStringLiteral("Gnumeric_Excel:xlsx2"));
}

QString gnumericDocument(const QString& path, const QString& outFolder) {
    QDir().mkpath(outFolder);
    const QString target =
        ssconvert(path, QDir(outFolder).filePath(QFileInfo(path).completeBaseName() + u".gnumeric"_qs),
                  QStringLiteral("Gnumeric_XmlIO:sax:0"));
    // The failure has been dealt with by then, so there is nothing to unpack or report.
    if (target.isEmpty()) {
        return {};
    }
    // The document is compressed unless the user's settings say otherwise.
    QProcess gzip;
    // -c writes to standard output and leaves the target as it is; together with -f, gzip passes a
    // file that is not compressed through unchanged, so both settings give the XML.
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-cdf"), target});
    gzip.waitForFinished(kReaderTimeMs);
    return QString::fromUtf8(gzip.readAllStandardOutput());
}

}  // namespace tests

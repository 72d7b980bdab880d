// The workbook engine against bare libzip + pugixml on a class's full sheet: 45 rows of 200 columns, texts and
// numbers, every cell bordered. Both sides do the same work on the cells. Writing: the engine's writer against
// building the same sheet and shared-string parts from a plain table of the values with pugixml and zipping them
// with libzip. Reading: the engine's reader against unzipping and parsing the same bytes and taking every cell's
// position, format index and value, with the shared strings decoded to text. The engine should stay within 1.5
// times the bare work both ways.
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/spreadsheet/XlsxWriter.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zip.h>
#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::spreadsheet;

namespace {

constexpr int kRows = 45;
constexpr int kColumns = 200;
// The format every cell has in the written file: the bordered one, after the default.
constexpr int kBorderedFormat = 1;

struct TableCell {
    int row = 0;
    int column = 0;
    QString text;  // empty for a number
    double number = 0;
};

const std::vector<TableCell>& sampleTable() {
    static const std::vector<TableCell> table = [] {
        std::vector<TableCell> made;
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                if (column % 2) {
                    made.push_back({row, column, QStringLiteral("児童%1の記録%2").arg(row).arg(column), 0});
                } else {
                    made.push_back({row, column, QString(), double(row * 1000 + column)});
                }
            }
        }
        return made;
    }();
    return table;
}

const Workbook& sampleWorkbook() {
    static const Workbook workbook = [] {
        Workbook made;
        Sheet& sheet = made.sheet(0);
        for (const TableCell& cell : sampleTable()) {
            putText(sheet.touch(cell.row, cell.column), cell.text.isEmpty() ? QString::number(cell.number) : cell.text,
                    false);
        }
        sheet.changeStyle({1, 1, kRows, kColumns}, made.styles(), [](CellStyle& style) {
            for (const BorderSide side : {BorderSide::Top, BorderSide::Bottom, BorderSide::Left, BorderSide::Right}) {
                style.border(side).line = BorderLine::Thin;
            }
        });
        return made;
    }();
    return workbook;
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// "AB12" into a buffer.
const char* bareCellName(char* buffer, int row, int column) {
    char letters[4];
    int n = 0;
    for (; column > 0; column = (column - 1) / 26) {
        letters[n++] = char('A' + (column - 1) % 26);
    }
    char* out = buffer;
    while (n > 0) {
        *out++ = letters[--n];
    }
    *std::to_chars(out, buffer + 15, row).ptr = '\0';
    return buffer;
}

struct BareParts {
    std::string sheet;
    std::string strings;
};

BareParts bareParts(const std::vector<TableCell>& table) {
    pugi::xml_document sheet;
    pugi::xml_node data = sheet.append_child("worksheet").append_child("sheetData");
    pugi::xml_document strings;
    pugi::xml_node sst = strings.append_child("sst");
    pugi::xml_node row;
    int rowNumber = 0;
    int stringCount = 0;
    char name[16];
    for (const TableCell& cell : table) {
        if (cell.row != rowNumber) {
            rowNumber = cell.row;
            row = data.append_child("row");
            row.append_attribute("r") = rowNumber;
        }
        pugi::xml_node c = row.append_child("c");
        c.append_attribute("r") = bareCellName(name, cell.row, cell.column);
        c.append_attribute("s") = kBorderedFormat;
        if (cell.text.isEmpty()) {
            c.append_child("v").text().set(cell.number);
        } else {
            c.append_attribute("t") = "s";
            c.append_child("v").text().set(stringCount++);
            sst.append_child("si").append_child("t").text().set(cell.text.toUtf8().constData());
        }
    }
    BareParts parts;
    StringWriter writer;
    sheet.save(writer, "", pugi::format_raw);
    parts.sheet = std::move(writer.text);
    writer.text.clear();
    strings.save(writer, "", pugi::format_raw);
    parts.strings = std::move(writer.text);
    return parts;
}

std::string bareWrite(const std::vector<TableCell>& table) {
    const BareParts parts = bareParts(table);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (const auto& [name, text] :
         {std::pair{"xl/worksheets/sheet1.xml", &parts.sheet}, std::pair{"xl/sharedStrings.xml", &parts.strings}}) {
        zip_source_t* part = zip_source_buffer(archive, text->data(), text->size(), 0);
        const zip_int64_t index = zip_file_add(archive, name, part, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    }
    zip_close(archive);
    zip_stat_t stat;
    zip_source_stat(target, &stat);
    std::string bytes(stat.size, '\0');
    zip_source_open(target);
    zip_source_read(target, bytes.data(), stat.size);
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

// A cell as the bare reader takes it: a number, or the index of a shared string.
struct BareCell {
    int row = 0;
    int column = 0;
    unsigned style = 0;
    bool shared = false;
    double number = 0;
    unsigned string = 0;
};

struct BareSheet {
    std::vector<QString> strings;
    std::vector<BareCell> cells;
};

void bareTakeStrings(const pugi::xml_node& sst, std::vector<QString>& strings) {
    for (const pugi::xml_node si : sst.children("si")) {
        strings.push_back(QString::fromUtf8(si.child("t").text().get()));
    }
}

void bareTakeCells(const pugi::xml_node& sheetData, std::vector<BareCell>& cells) {
    for (const pugi::xml_node row : sheetData.children("row")) {
        for (const pugi::xml_node c : row.children("c")) {
            BareCell cell;
            const char* p = c.attribute("r").value();
            for (; *p >= 'A' && *p <= 'Z'; ++p) {
                cell.column = cell.column * 26 + (*p - 'A' + 1);
            }
            std::from_chars(p, p + std::strlen(p), cell.row);
            cell.style = c.attribute("s").as_uint();
            const pugi::xml_text value = c.child("v").text();
            cell.shared = std::strcmp(c.attribute("t").value(), "s") == 0;
            if (cell.shared) {
                cell.string = value.as_uint();
            } else {
                cell.number = value.as_double();
            }
            cells.push_back(cell);
        }
    }
}

BareSheet bareRead(const QByteArray& bytes) {
    BareSheet read;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        std::string content(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, content.data(), stat.size);
        zip_fclose(file);
        pugi::xml_document document;
        document.load_buffer(content.data(), content.size());
        if (std::strcmp(stat.name, "xl/sharedStrings.xml") == 0) {
            bareTakeStrings(document.document_element(), read.strings);
        } else if (std::strcmp(stat.name, "xl/worksheets/sheet1.xml") == 0) {
            bareTakeCells(document.document_element().child("sheetData"), read.cells);
        }
    }
    zip_discard(archive);
    zip_error_fini(&error);
    return read;
}

void BM_EngineWrite(benchmark::State& state) {
    const Workbook& workbook = sampleWorkbook();
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeXlsx(workbook));
    }
}

void BM_BareWrite(benchmark::State& state) {
    const std::vector<TableCell>& table = sampleTable();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareWrite(table));
    }
}

void BM_EngineRead(benchmark::State& state) {
    const QByteArray bytes = writeXlsx(sampleWorkbook());
    for (auto _ : state) {
        benchmark::DoNotOptimize(readXlsx(bytes));
    }
}

void BM_BareRead(benchmark::State& state) {
    const QByteArray bytes = writeXlsx(sampleWorkbook());
    if (bareRead(bytes).cells.size() != std::size_t(kRows * kColumns)) {
        state.SkipWithError("the bare reader missed cells");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareRead(bytes));
    }
}

}  // namespace

BENCHMARK(BM_EngineWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRead)->Unit(benchmark::kMillisecond);

// The allocator keeps what is freed for the next run, as in a program that has been running a while. Left to
// itself, glibc sets its thresholds by the first large block freed, which depends on which benchmark ran first:
// in some orders every run of every benchmark, bare or not, maps and clears fresh pages and takes several times
// as long.
constexpr int kKeptHeapBytes = 256 * 1024 * 1024;
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;

int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

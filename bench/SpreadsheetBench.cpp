// The workbook engine against bare libzip + pugixml on a class's full sheet: 45 rows of 200 columns, texts and
// numbers, every cell bordered. Writing: the engine's writer against building the same sheet part with
// pugixml and zipping it with libzip. Reading: the engine's reader against unzipping and parsing the same
// bytes. The engine should stay within 1.5 times the bare work both ways.
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/spreadsheet/XlsxWriter.h"

#include <benchmark/benchmark.h>
#include <zip.h>
#include <pugixml.hpp>

#include <string>

using namespace platform::spreadsheet;

namespace {

constexpr int kRows = 45;
constexpr int kColumns = 200;

Workbook& sampleWorkbook() {
    static Workbook workbook = [] {
        Workbook made;
        Sheet& sheet = made.sheet(0);
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                const QString text = column % 2 ? QStringLiteral("児童%1の記録%2").arg(row).arg(column)
                                                : QString::number(row * 1000 + column);
                putText(sheet.touch(row, column), text, false);
            }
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

std::string bareSheet() {
    pugi::xml_document document;
    pugi::xml_node data = document.append_child("worksheet").append_child("sheetData");
    for (int row = 1; row <= kRows; ++row) {
        pugi::xml_node r = data.append_child("row");
        r.append_attribute("r") = row;
        for (int column = 1; column <= kColumns; ++column) {
            pugi::xml_node c = r.append_child("c");
            c.append_attribute("r") = (columnLetters(column) + QString::number(row)).toLatin1().constData();
            c.append_attribute("s") = 1;
            if (column % 2) {
                c.append_attribute("t") = "s";
                c.append_child("v").text().set((row - 1) * (kColumns / 2) + column / 2);
            } else {
                c.append_child("v").text().set(row * 1000 + column);
            }
        }
    }
    StringWriter writer;
    document.save(writer, "", pugi::format_raw);
    return writer.text;
}

std::string bareStrings() {
    pugi::xml_document document;
    pugi::xml_node sst = document.append_child("sst");
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; column += 2) {
            sst.append_child("si").append_child("t").text().set(
                QStringLiteral("児童%1の記録%2").arg(row).arg(column).toUtf8().constData());
        }
    }
    StringWriter writer;
    document.save(writer, "", pugi::format_raw);
    return writer.text;
}

void BM_EngineWrite(benchmark::State& state) {
    const Workbook& workbook = sampleWorkbook();
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeXlsx(workbook));
    }
}

void BM_BareWrite(benchmark::State& state) {
    for (auto _ : state) {
        const std::string sheet = bareSheet();
        const std::string strings = bareStrings();
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
        zip_source_keep(target);
        zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
        for (const auto& [name, text] :
             {std::pair{"xl/worksheets/sheet1.xml", &sheet}, std::pair{"xl/sharedStrings.xml", &strings}}) {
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
        benchmark::DoNotOptimize(bytes);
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
    for (auto _ : state) {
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
            benchmark::DoNotOptimize(document.first_child());
        }
        zip_discard(archive);
        zip_error_fini(&error);
    }
}

}  // namespace

BENCHMARK(BM_EngineWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRead)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// Last year's year-comparison workbook imported into the data folder's interannual archive: the workbook read, its
// pupils and school years written and matched with this year's pupils of the next grade, both documents saved. The
// rows are spread evenly over the five sheets. 500 and 4,500 rows (five full grades) carry every mark of every
// school year, as the workbook the program writes; 30,000 rows carry names only, as a wrong file a teacher might
// pick (730 KB). Each import empties the archive's tables first, so the imports repeat alike after a warm-up: the
// wall and CPU time of one import.

#include "bench/QtBenchmarks.h"
#include "common/ConfigPaths.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "tests/support/FullClass.h"
#include "totals/YearComparisonImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace totals;
using namespace platform::spreadsheet;

constexpr int kSheets = yearcomparison::kLastComparedGrade;
constexpr int kFirstPupilRow = 4;
constexpr int kFirstItemColumn = 6;
constexpr int kYearsPerItem = 5;
const QString kMarks[] = {u"A"_qs, u"B"_qs, u"C"_qs};

// The workbook of `rows` pupils, and this year's pupils one grade higher with the same names and codes.
struct LastYearFile {
    QString path;
    ThisYearPupils thisYear;
};

LastYearFile makeWorkbook(const QString& folder, int rows, bool marks) {
    LastYearFile file;
    Workbook workbook;
    const int perSheet = rows / kSheets;
    int items = 0;
    for (const yearcomparison::FixedSubject& subject : yearcomparison::kSubjects) {
        items += static_cast<int>(subject.viewpoints.size()) + 1;
    }
    for (int grade = 1; grade <= kSheets; ++grade) {
        Sheet& sheet = grade == 1 ? workbook.sheet(0) : workbook.appendSheet(u"%1年"_qs.arg(grade));
        sheet.setName(u"%1年"_qs.arg(grade));
        putText(sheet.touch(3, 1), u"年"_qs, false);
        for (int p = 0; p < perSheet; ++p) {
            const int row = kFirstPupilRow + p;
            const QString className = QString::number(p / 45 + 1);
            const QString number = QString::number(p % 45 + 1);
            const QString code = u"S%1-%2"_qs.arg(grade).arg(p);
            const QString name = u"児童%1の%2"_qs.arg(grade).arg(p);
            const QString texts[] = {QString::number(grade), className, number, code, name};
            for (int c = 0; c < 5; ++c) {
                putText(sheet.touch(row, c + 1), texts[c], false);
            }
            for (int item = 0; marks && item < items; ++item) {
                for (int year = 0; year < grade; ++year) {
                    putText(sheet.touch(row, kFirstItemColumn + item * kYearsPerItem + year), kMarks[(p + item) % 3],
                            false);
                }
            }
            MatchRecord next;
            next.pupilId = p + 1;
            next.name = name;
            next.code = code;
            next.className = className;
            next.thisYearClass = className;
            next.number = number;
            file.thisYear[static_cast<size_t>(grade)].push_back(next);
        }
    }
    file.path = folder + u"/last_year_%1.xlsx"_qs.arg(rows);
    QFile out(file.path);
    if (!out.open(QIODevice::WriteOnly) || out.write(writeXlsx(workbook)) < 0) {
        file.path.clear();
    }
    return file;
}

struct Folder {
    tests::FullClassFolder data;
    QTemporaryDir workbooks;
    std::map<int, LastYearFile> files;

    const LastYearFile& file(int rows, bool marks) {
        auto found = files.find(rows);
        if (found == files.end()) {
            found = files.emplace(rows, makeWorkbook(workbooks.path(), rows, marks)).first;
        }
        return found->second;
    }
};

std::unique_ptr<Folder>& folder() {
    static std::unique_ptr<Folder> f;
    if (!f) {
        f = std::make_unique<Folder>();
    }
    return f;
}

void YearImport(benchmark::State& state) {
    Folder& f = *folder();
    if (!f.data.ok()) {
        state.SkipWithError(f.data.lastError().toUtf8().constData());
        return;
    }
    const int rows = static_cast<int>(state.range(0));
    const LastYearFile& file = f.file(rows, state.range(1) != 0);
    if (file.path.isEmpty()) {
        state.SkipWithError("the workbook was not written");
        return;
    }
    const QString archive = common::GetInterannualArchivePath();
    YearImportResult result = YearImportResult::Failed;
    for (auto _ : state) {
        result = ImportLastYearWorkbook(file.path, archive, file.thisYear);
    }
    state.counters["imported"] = result == YearImportResult::Imported ? 1 : 0;
    state.counters["workbook_kb"] = static_cast<double>(QFile(file.path).size()) / 1024;
}
BENCHMARK(YearImport)
    ->Args({500, 1})
    ->Args({4500, 1})
    ->Args({30000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { folder().reset(); });
}

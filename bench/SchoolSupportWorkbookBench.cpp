// The school-support workbook of a grade-5 class of 35 pupils from a 44-sheet output format: the bean built on the
// loaded achievement cache and the format's nine grade-5 sheets turned into pages, one row per pupil; and apart
// from it the write of those pages as a workbook of one sheet per page.

#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepScoreBean.h"
#include "reports/engine/BookPrinter.h"
#include "store/StoreState.h"
#include "support/FormatArchives.h"
#include "support/reports/CReportClsScoreSS.h"
#include "support/reports/FormatTables.h"
#include "tests/support/FullClass.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPupils = 35;
constexpr int kSheets = 44;
constexpr int kGradeFiveSheets = 9;

// A board's sheet: a title row, a heading row, a loop region of one row of twelve columns per pupil (number, name,
// management code and the marks of three subjects), and a footer.
reports::TemplateSheet boardSheet() {
    const QStringList rows[] = {
        {u"$タイトル$"_qs, u"$年組担任$"_qs, u"$印刷日$"_qs},
        {u"番号"_qs, u"氏名"_qs, u"コード"_qs, u"関意態"_qs, u"思・表"_qs, u"知・理"_qs, u"評定"_qs},
        {u"$LoopVertStart$"_qs},
        {u"$番号$"_qs, u"$氏名$"_qs, u"$生徒管理コード$"_qs, u"$算数_関意態$"_qs, u"$算数_思・表$"_qs,
         u"$算数_知・理$"_qs, u"$算数_評定$"_qs, u"$国語_言語$"_qs, u"$国語_読む$"_qs, u"$理科_知・理$"_qs,
         u"$理科_評定_年間$"_qs, u"$体育_評定_2学期$"_qs},
        {u"$LoopVertEnd$"_qs},
        {u"$学年組_教科番号12$"_qs, u"$表示順$"_qs},
    };
    reports::TemplateSheet sheet;
    for (const QStringList& texts : rows) {
        std::vector<reports::ExcelCell> row(12);
        for (int c = 0; c < texts.size(); ++c) {
            row[static_cast<size_t>(c)].value = texts[c];
            row[static_cast<size_t>(c)].columnWidth = 8;
            row[static_cast<size_t>(c)].rowHeight = 18;
        }
        sheet.push_back(std::move(row));
    }
    return sheet;
}

struct Fixture {
    tests::FullClassFolder folder;
    classcontext::CClassContext context;
    QString archive;
    QString error;

    Fixture() {
        tests::FullClassOptions options;
        options.grade = 5;
        options.pupils = kPupils;
        const std::optional<tests::FullClassContents> made = folder.ok() ? folder.MakeClass(options) : std::nullopt;
        const std::optional<QString> format =
            made ? support::CreateFormatArchive(common::GetConfig().dataPaths().formatFolder) : std::nullopt;
        if (!made || !folder.OpenClass(context, made->archive) || !format ||
            !support::WriteFormatSheets(*format, u"全教科"_qs,
                                        std::vector<reports::TemplateSheet>(kSheets, boardSheet()))) {
            error = folder.lastError().isEmpty() ? u"the format could not be made"_qs : folder.lastError();
        }
        archive = format.value_or(QString());
    }
};

std::unique_ptr<Fixture> g_fixture;

Fixture* fixture(benchmark::State& state) {
    if (!g_fixture) {
        g_fixture = std::make_unique<Fixture>();
    }
    if (!g_fixture->error.isEmpty()) {
        state.SkipWithError(g_fixture->error.toUtf8().constData());
        return nullptr;
    }
    return g_fixture.get();
}

// What the format dialog does for one output, the write left out.
struct Output {
    reports::CReportBook book;
    evaluation::CGuideRepEvaluationMgr manager;
    support::CReportClsScoreSS definition;
    reports::CClsRepScoreBean bean;

    Output(classcontext::CClassContext& context, reports::CDbClassAchievement& cache)
        : manager(&context), definition(book, reports::ReportSourceOf(context)), bean(context) {
        bean.SetAchievementCache(&cache);
        bean.SetOutput(&definition.layout(), &definition.rows(), &definition.flags());
        bean.Init(&manager);
        bean.pupilOrder = 0;
    }
    int build(const QString& archive) {
        bean.Build(manager);
        return definition.BuildFromFormat(archive);
    }
};

void SchoolSupportWorkbookBuilt(benchmark::State& state) {
    Fixture* f = fixture(state);
    if (!f) {
        return;
    }
    reports::CDbClassAchievement cache(false, &f->context);
    cache.PrepareForClassReport();
    int pages = 0;
    for (auto _ : state) {
        Output output(f->context, cache);
        pages = output.build(f->archive);
        benchmark::DoNotOptimize(output.book.pageAt(0));
    }
    if (pages != kGradeFiveSheets) {
        state.SkipWithError("the format's grade-5 sheets were not all built");
    }
}
BENCHMARK(SchoolSupportWorkbookBuilt)->Unit(benchmark::kMillisecond);

// The pages written as the workbook of one sheet per page that the program saves (.xls).
void SchoolSupportWorkbookWritten(benchmark::State& state) {
    Fixture* f = fixture(state);
    if (!f) {
        return;
    }
    reports::CDbClassAchievement cache(false, &f->context);
    cache.PrepareForClassReport();
    Output output(f->context, cache);
    const int pages = output.build(f->archive);
    for (int page = 0; page < pages; ++page) {
        output.book.AddOutputPage(page);
    }
    struct Built : reports::ReportOwner {
        int BuildReportPage(int) override { return 0; }
    } owner;
    reports::BookPrinter printer;
    printer.SetOwner(&owner);
    printer.SetBook(&output.book, reports::kPageView, reports::kPortrait);
    QTemporaryDir out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(printer.ExportXlsBySheet(out.filePath(u"school_support.xls"_qs)));
    }
    printer.SetBook(nullptr, reports::kPageView, reports::kPortrait);
}
BENCHMARK(SchoolSupportWorkbookWritten)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { g_fixture.reset(); });
}

// The roster of a full class (45 pupils, every subject, a year of scores) saved as the name-list screen saves it:
// the rows written back and the units' entry flags derived again, then the archive written.

#include "classcontext/CClassContext.h"
#include "classdata/CDbNameList.h"
#include "platform/notices/Notices.h"
#include "store/StoreFaults.h"
#include "tests/support/FullClass.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct OpenClass {
    tests::FullClassFolder folder;
    classcontext::CClassContext context;
    std::vector<classcontext::_stPupilInfo> pupils;
    QString error;

    OpenClass() {
        const std::optional<tests::FullClassContents> made = folder.ok() ? folder.MakeClass() : std::nullopt;
        if (!made || !folder.OpenClass(context, made->archive)) {
            error = folder.lastError();
            return;
        }
        classdata::CDbNameList roster(&context);
        if (roster.Load() != made->pupils) {
            error = u"the roster was not read"_qs;
            return;
        }
        pupils = roster.pupils();
    }
};

std::unique_ptr<OpenClass> g_class;

OpenClass& openClass() {
    if (!g_class) {
        g_class = std::make_unique<OpenClass>();
    }
    return *g_class;
}

// The save's notice that the archive was not written is expected where the benchmark switches the write off.
class QuietNotices final : public platform::notices::Notices {
public:
    int show(const platform::notices::Notice&) override { return platform::notices::IDOK; }
};

bool ready(benchmark::State& state) {
    if (!openClass().error.isEmpty()) {
        state.SkipWithError(openClass().error.toUtf8().constData());
        return false;
    }
    return true;
}

// Two pupils change places, as a teacher reorders the roster: every row and every unit's flags are written.
bool saveReordered(OpenClass& open) {
    std::swap(open.pupils[0].entryOrder, open.pupils[1].entryOrder);
    classdata::CDbNameList roster(&open.context);
    return roster.Save(open.pupils);
}

// What the teacher waits for: the rows, the units' flags and the archive written.
void SaveFullRoster(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    for (auto _ : state) {
        if (!saveReordered(openClass())) {
            state.SkipWithError("the roster was not saved");
            break;
        }
    }
}
BENCHMARK(SaveFullRoster)->Unit(benchmark::kMillisecond);

// The roster service's own part: the archive write is switched off through the store's failure switch.
void WriteFullRosterWithoutArchive(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    QuietNotices quiet;
    platform::notices::installNotices(&quiet);
    const store::ScopedStoreFault noArchive(
        [](const store::StoreWriteCall& call) { return call.write == store::StoreWrite::Save; });
    for (auto _ : state) {
        benchmark::DoNotOptimize(saveReordered(openClass()));
    }
    platform::notices::installNotices(nullptr);
}
BENCHMARK(WriteFullRosterWithoutArchive)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_class.reset();
    return 0;
}

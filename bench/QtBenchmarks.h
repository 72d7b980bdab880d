#pragma once

#include "platform/ui/Application.h"
#include "tests/support/Headless.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

// The main of a benchmark that draws with Qt: an offscreen application laid out as the program's, as the tests have.
// What the benchmarks made of windows goes in `beforeExit`, while the application still exists.
inline int runQtBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {}) {
    QTemporaryDir runtime;
    tests::prepareHeadlessRun(runtime);
    platform::ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit) {
        beforeExit();
    }
    return 0;
}

}  // namespace bench

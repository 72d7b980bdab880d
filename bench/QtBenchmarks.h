#pragma once

#include "platform/ui/Application.h"
#include "tests/support/Headless.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace bench {

// The main of a benchmark that draws with Qt: an offscreen application laid out as the program's, as the tests have.
inline int runQtBenchmarks(int argc, char** argv) {
    QTemporaryDir runtime;
    tests::prepareHeadlessRun(runtime);
    platform::ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench

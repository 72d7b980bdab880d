#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

// A benchmark fixture made on first use (a full class takes seconds) and kept for every benchmark of the program.
// The fixture says in `error` why it could not be made; the benchmarks that need it then skip with that reason.
template <typename Fixture>
class FixtureOnce {
public:
    Fixture& get() {
        if (!m_fixture) {
            m_fixture = std::make_unique<Fixture>();
        }
        return *m_fixture;
    }
    // False, after telling the benchmark why, when the fixture could not be made.
    bool ready(benchmark::State& state) {
        if (!get().error.isEmpty()) {
            state.SkipWithError(get().error.toUtf8().constData());
            return false;
        }
        return true;
    }
    void reset() { m_fixture.reset(); }

private:
    std::unique_ptr<Fixture> m_fixture;
};

}  // namespace bench

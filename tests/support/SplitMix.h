#pragma once

#include <QtGlobal>

namespace tests {

// A small generator of our own, so that a seed gives the same class with every standard library.
class SplitMix {
public:
    explicit SplitMix(quint64 seed) : m_state(seed) {}
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<quint64>(n)) : 0; }
    bool percent(int p) { return below(100) < p; }

private:
    quint64 m_state;
};

}  // namespace tests

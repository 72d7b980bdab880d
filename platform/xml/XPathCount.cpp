#include "platform/xml/XPathCount.h"

#include <atomic>

namespace platform::xml {

namespace {

std::atomic<std::uint64_t> g_evaluations{0};

}  // namespace

std::uint64_t XPathEvaluationCount() {
    return g_evaluations.load(std::memory_order_relaxed);
}

void CountXPathEvaluation() {
    g_evaluations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform::xml

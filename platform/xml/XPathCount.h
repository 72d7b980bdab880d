#pragma once

#include <cstdint>

namespace platform::xml {

// How many XPath expressions the documents have evaluated since the program started: a test counts the queries an
// operation makes, to show that it makes a fixed number whatever the size of the data.
std::uint64_t XPathEvaluationCount();
void CountXPathEvaluation();

}  // namespace platform::xml

#pragma once

#include <vector>

namespace tests {

// The dialog templates that hold a control a teacher types into, chooses or ticks: what a walk must reach.
std::vector<int> TypingTemplates();

}  // namespace tests

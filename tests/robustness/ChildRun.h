#pragma once

#include <QByteArray>

#include <functional>
#include <vector>

namespace tests {

// How the reading of one damaged file ended.
enum class ChildEnd { Refused, Read, OutOfMemory, Threw, Crashed, Hung };

const char* describe(ChildEnd end);

// Reads every input in a child process, so that a crash, a hang or an allocation past what any sound file needs
// shows as the outcome of that one case: the child may take kChildMemoryBudget bytes more address space than it
// starts with (not in a build with AddressSanitizer, which maps its own) and kCaseProcessorTimeMs of processor time
// for each input. A busy machine only slows a child down, so a case counts as hung by the processor time it spent,
// and by kCaseWaitLimitMs of waiting only when it sleeps without answering. The inputs go through one child after
// another; a case that ends its child is told, and the next child goes on after it. `read` answers whether the reader
// took the input (true) or refused it. The outcome of each input, in order.
inline constexpr long long kChildMemoryBudget = 256LL * 1024 * 1024;
inline constexpr int kCaseProcessorTimeMs = 10'000;
inline constexpr int kCaseWaitLimitMs = 240'000;
std::vector<ChildEnd> readEachInChild(const std::vector<QByteArray>& inputs,
                                      const std::function<bool(const QByteArray&)>& read);

}  // namespace tests

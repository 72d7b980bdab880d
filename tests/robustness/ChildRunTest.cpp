// The child run tells the outcome of each case by what the child does, not by how busy the machine is.

#include "tests/robustness/ChildRun.h"

#include <QByteArray>

#include <csignal>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

namespace tests {
namespace {

TEST(ChildRunTest, EachCaseEndsAsItsReaderEndsAndTheNextGoesOn) {
    const std::vector<QByteArray> inputs{"read", "refuse", "spin", "crash", "throw", "huge", "read"};
    const std::vector<ChildEnd> ends = readEachInChild(inputs, [](const QByteArray& input) {
        if (input == "spin") {
            // Spends processor time without end, as a reader caught in a loop does.
            volatile unsigned long long turns = 0;
            for (;;) {
                turns = turns + 1;
            }
        }
        if (input == "crash") {
            std::raise(SIGSEGV);
        }
        if (input == "throw") {
            throw std::runtime_error("damaged");
        }
        if (input == "huge") {
            throw std::bad_alloc();
        }
        return input == "read";
    });
    const std::vector<ChildEnd> expected{ChildEnd::Read,  ChildEnd::Refused,     ChildEnd::Hung, ChildEnd::Crashed,
                                         ChildEnd::Threw, ChildEnd::OutOfMemory, ChildEnd::Read};
    EXPECT_EQ(ends, expected);
}

}  // namespace
}  // namespace tests

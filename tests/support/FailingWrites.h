#pragma once

// For tests of programs that link the store: the store's failure switch set to fail one chosen write.

#include "store/StoreFaults.h"

#include <memory>

namespace tests {

// The write to fail: the nth one (from 1) of that kind to that document, of that field when one is named.
struct WriteToFail {
    store::StoreWrite write;
    QString archive;
    QString xml;
    QString field = {};
    int nth = 1;
};

inline store::StoreFault Failing(const WriteToFail& chosen) {
    auto seen = std::make_shared<int>(0);
    return [chosen, seen](const store::StoreWriteCall& call) {
        const bool matches = call.write == chosen.write && call.archive == chosen.archive && call.xml == chosen.xml &&
                             (chosen.field.isEmpty() || call.field == chosen.field);
        return matches && ++*seen == chosen.nth;
    };
}

}  // namespace tests

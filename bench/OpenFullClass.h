#pragma once

#include "classcontext/CClassContext.h"
#include "tests/support/FullClass.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

// A full class made once per benchmark program and opened as a login opens it.
struct OpenClass {
    tests::FullClassFolder folder;
    classcontext::CClassContext context;
    QString error;

    OpenClass() {
        const std::optional<tests::FullClassContents> made = folder.MakeClass();
        if (!made || !folder.OpenClass(context, made->archive)) {
            error = folder.lastError();
        }
    }
};

// The program's one open class; dropped before the program ends.
inline std::unique_ptr<OpenClass>& OpenedClass() {
    static std::unique_ptr<OpenClass> opened;
    return opened;
}

// The open class, made on first use; null (the benchmark skipped with the reason) when it could not be made.
inline OpenClass* Open(benchmark::State& state) {
    std::unique_ptr<OpenClass>& opened = OpenedClass();
    if (!opened) {
        opened = std::make_unique<OpenClass>();
    }
    if (!opened->error.isEmpty()) {
        state.SkipWithError(opened->error.toUtf8().constData());
        return nullptr;
    }
    return opened.get();
}

}  // namespace bench

#pragma once

#include "platform/paint/CutTextWatch.h"

#include <gtest/gtest.h>

#include <string>

namespace tests {

// While it lives, a character of vertical writing that the clip cuts fails the running test, naming the character
// and where it stood: no screen and no paper may lose the end of a column unseen. (Kept in the header: the test
// main's unity batch must hold nothing that the benchmarks link.)
class CutTextGuard {
public:
    CutTextGuard() {
        platform::paint::setCutTextWatcher([](const platform::paint::CutCharacter& cut) {
            ADD_FAILURE() << "vertical text cut by its clip: \"" << cut.character.toStdString() << "\" drawn at "
                          << describe(cut.ink) << ", clip " << describe(cut.clip);
        });
    }
    ~CutTextGuard() { platform::paint::setCutTextWatcher({}); }
    CutTextGuard(const CutTextGuard&) = delete;
    CutTextGuard& operator=(const CutTextGuard&) = delete;

private:
    static std::string describe(const QRect& r) {
        return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }
};

}  // namespace tests

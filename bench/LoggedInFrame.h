#pragma once

#include "app/CMainFrame.h"
#include "platform/ui/ControlClasses.h"
#include "program/ProgramScreens.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

// The program's main frame with a full class logged into, every screen registered, shown offscreen at the program's
// size. Every question a screen asks is recorded and cancelled: a benchmark that meets one reports it. A step that
// fails leaves its reason in `error`.
struct LoggedInFrame {
    tests::ScriptedPrompter prompts;
    tests::FullClassFolder folder;
    std::unique_ptr<app::CMainFrame> frame;
    QString error;

    explicit LoggedInFrame(const tests::FullClassOptions& options = {}) {
        const std::optional<tests::FullClassContents> made = folder.ok() ? folder.MakeClass(options) : std::nullopt;
        if (!made) {
            error = folder.lastError();
            return;
        }
        // The screens first: the frame's main view makes its print preview as they install it.
        program::RegisterProgramScreens();
        frame = tests::MakeProgramFrame();
        if (!frame) {
            error = u"the main frame cannot be made"_qs;
            return;
        }
        if (!tests::OpenClassInFrame(*frame, made->archive)) {
            error = u"the class cannot be opened"_qs;
            return;
        }
        tests::SetupMenuAfterLogin(*frame);
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        tests::SettleEvents();
    }
    ~LoggedInFrame() {
        frame.reset();
        tests::ForgetProgramFrameServices();
    }
    LoggedInFrame(const LoggedInFrame&) = delete;
    LoggedInFrame& operator=(const LoggedInFrame&) = delete;
};

// The one frame a benchmark program's cases share, made on first use; null, and the case skipped with the reason,
// when it cannot be made. The screens' report control may be a placeholder (a benchmark that only loads data).
inline std::unique_ptr<LoggedInFrame>& sharedFrame() {
    static std::unique_ptr<LoggedInFrame> frame;
    return frame;
}

inline LoggedInFrame* SharedLoggedInFrame(benchmark::State& state, bool placeholderReport = false) {
    std::unique_ptr<LoggedInFrame>& frame = sharedFrame();
    if (!frame) {
        if (placeholderReport && !platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        frame = std::make_unique<LoggedInFrame>();
    }
    if (!frame->error.isEmpty()) {
        state.SkipWithError(frame->error.toUtf8().constData());
        return nullptr;
    }
    return frame.get();
}

}  // namespace bench

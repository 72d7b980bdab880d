#pragma once

#include "app/CMainFrame.h"
#include "program/ProgramScreens.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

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

}  // namespace bench

#include "renovo/dialogs/CRenovoApp.h"

#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Prompts.h"
#include "renovo/RenovoCommandLine.h"
#include "renovo/RenovoTexts.h"
#include "renovo/dialogs/CCheckUpdate.h"

namespace renovo {

CRenovoApp::CRenovoApp(Timing timing) : m_timing(timing) {}

void CRenovoApp::InitInstance(const QStringList& arguments, const Installation& installation) {
    m_instance = std::make_unique<platform::fs::InstanceLock>(RenovoInstanceName(arguments));
    if (!m_instance->tryAcquire()) {
        return;
    }
    const std::optional<RenovoCommandLine> commandLine = ParseRenovoCommandLine(arguments);
    if (!commandLine) {
        platform::ui::messageBox(nullptr, QString::fromUtf16(texts::kCannotStart), platform::ui::applicationTitle());
        return;
    }
    CCheckUpdate check(installation, *commandLine, m_errors, m_timing);
    check.doModal();
}

}  // namespace renovo

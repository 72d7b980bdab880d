#pragma once

#include "platform/ui/Dialog.h"
#include "renovo/CCommonLogic.h"
#include "renovo/CheckSession.h"

#include <thread>

namespace renovo {

class UpdateErrors;

// The check window (dialog 130): dots while its worker asks the update server, then the question and, when the
// user agrees, the progress window. It closes only when its work is done, and then shows the run's error report.
class CCheckUpdate final : public platform::ui::Dialog, private CheckWindow {
public:
    CCheckUpdate(Installation installation, RenovoCommandLine commandLine, UpdateErrors& errors, Timing timing = {},
                 QWidget* parent = nullptr);
    ~CCheckUpdate() override;

protected:
    bool onInitDialog() override;
    long onMessage(int message, const std::any& payload) override;
    void onTimer(int id) override;
    // Enter and Esc do nothing.
    void onOK() override {}
    void onCancel() override {}
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnUpdateCheck();
    void OnClose();
    // CheckWindow, from the worker.
    void minimise() override;
    void runUpdate(const QString& versionFile) override;

    Installation m_installation;
    RenovoCommandLine m_commandLine;
    UpdateErrors& m_errors;
    Timing m_timing;
    CCommonLogic m_logic;
    CheckSession m_session;
    std::thread m_worker;
    bool m_closing = false;
};

}  // namespace renovo

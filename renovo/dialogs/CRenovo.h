#pragma once

#include "platform/ui/Dialog.h"
#include "renovo/CCommonLogic.h"
#include "renovo/UpdateSession.h"

#include <thread>

namespace renovo {

class UpdateErrors;

// The progress window (dialog 102): its worker downloads, backs up and replaces the files while the bar and the
// percentage follow; the cancel button and the close box ask the worker to ask whether to cancel.
class CRenovo final : public platform::ui::Dialog, private UpdateView {
public:
    CRenovo(Installation installation, RenovoCommandLine commandLine, QString versionFile, UpdateErrors& errors,
            Timing timing = {}, QWidget* parent = nullptr);
    ~CRenovo() override;

    int status() const { return m_session.status(); }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onTimer(int id) override;
    void onOK() override {}
    void onCancel() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    void OnUpdateStart();
    void OnUpdateDone();
    void showPercent(double done, double total);
    // UpdateView, from the worker.
    void showProgress(double done, double total) override;

    CCommonLogic m_logic;
    UpdateSession m_session;
    std::thread m_worker;
    bool m_closing = false;
};

}  // namespace renovo

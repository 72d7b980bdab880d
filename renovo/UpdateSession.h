#pragma once

#include "renovo/DownloadList.h"
#include "renovo/Installation.h"
#include "renovo/RenovoCommandLine.h"
#include "renovo/UpdateStatus.h"

#include <QString>
#include <QStringList>

#include <atomic>

namespace renovo {

class CCommonLogic;

// What the progress window shows of the run; called on the worker.
class UpdateView {
public:
    virtual ~UpdateView() = default;
    // The amount done of the total: the window shows it as its bar and as a whole percentage.
    virtual void showProgress(double done, double total) = 0;
};

// The work of the progress window: preparation, downloads, backups and replacements on its worker, then restore,
// clean-up and the end, with the one status code they share. Questions and messages go through the notices.
class UpdateSession {
public:
    UpdateSession(Installation installation, RenovoCommandLine commandLine, QString versionFile, UpdateView& view,
                  CCommonLogic& logic, Timing timing = {});

    // The start: the status is "failed" until the preparation succeeded; true when the worker may run.
    bool Start();
    // The worker: every download, then, when they all succeeded, the backups and replacements, "version.ini" with
    // the new number last.
    void Work();
    // The close box and the cancel button: the worker asks whether to cancel after its current block or file.
    void RequestCancel();
    // After the worker: puts the backups back after a failed or cancelled replacement, removes the update's
    // folders, and ends: the new version (recorded by the worker with the last file) told and the program started
    // again, or the failure reported. The status it ended with.
    int OnUpdateDone();

    int status() const { return m_status.load(); }
    const UpdatePlan& plan() const { return m_plan; }

private:
    // UpdateDownload.cpp
    bool DownloadAll();
    bool DownloadFile(const _stDownloadFile& file);
    // UpdateApply.cpp
    bool Stage(_stDownloadFile& file);
    void ApplyUpdate();
    bool BackUp(_stDownloadFile& file);
    bool Replace(const _stDownloadFile& file);
    bool moveIntoPlace(const _stDownloadFile& file);
    // UpdateDone.cpp
    void Restore();
    void CleanUp();
    void FinishUpdate(int status);

    // The cancel question, when the window asked for it: true when the user cancels.
    bool CancelAnswered(int cancelledStatus);
    void addProgress(double amount, bool onlyWhenThePercentageGrows);

    Installation m_installation;
    RenovoCommandLine m_commandLine;
    QString m_versionFile;
    UpdateView& m_view;
    CCommonLogic& m_logic;
    Timing m_timing;
    UpdatePlan m_plan;
    std::atomic<int> m_status{kFailed};
    double m_total = 1;
    double m_done = 0;
    int m_shownPercent = 0;
    QString m_failedFileName;
    bool m_restoreFailedFile = false;
    // Every file was put in place: the update stands, whatever its clean-up does.
    bool m_replacedAll = false;
    // The update's folders that stayed after every file was in place.
    QStringList m_leftFolders;
};

// The percentage the window shows: done over total, times 100, cut to a whole number.
int ProgressPercent(double done, double total);

}  // namespace renovo

#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>

namespace renovo {

class UpdateErrors;

// What each window of the updater carries: its log file, beside the updater's own file and named by the local
// time of its first line, and the run's error report that its failures go to.
class CCommonLogic {
public:
    CCommonLogic(UpdateErrors& errors, QString folder);
    virtual ~CCommonLogic();
    CCommonLogic(const CCommonLogic&) = delete;
    CCommonLogic& operator=(const CCommonLogic&) = delete;

    // Fixed by the first call: "<folder>/RenovoLog<yyyyMMddhhmmss>.txt".
    QString GetLogFilePath();
    // Appends the text and one line feed, in CP932; an empty text writes nothing. A log that cannot be written is
    // passed over: the report shown at the end tells the user all the same.
    void WriteLogLine(const QString& text);
    // True when the log is gone afterwards (also when none was written).
    bool DeleteLogFile();

    UpdateErrors& errors() { return m_errors; }

    // The clock the log name is taken from; tests fix it.
    void setClock(QDateTime (*now)()) { m_now = now; }

private:
    UpdateErrors& m_errors;
    QString m_folder;
    QString m_logPath;
    QMutex m_mutex;
    QDateTime (*m_now)() = &QDateTime::currentDateTime;
};

// Records a failure: into the run's report and, as a line, into the window's log.
void ReportUpdateError(const QString& text, CCommonLogic& logic);

}  // namespace renovo

/*
 * Keeps one window's log file and passes its failures on. The log's name is settled at the first
 * request and reused for later lines and for the deletion, while ReportUpdateError feeds both the
 * run's report and the log.
 */
#include "renovo/CCommonLogic.h"

#include "platform/text/Cp932.h"
#include "renovo/UpdateErrors.h"

#include <QDir>
#include <QFile>

namespace renovo {

CCommonLogic::CCommonLogic(UpdateErrors& errors, QString folder) : m_errors(errors), m_folder(std::move(folder)) {}

CCommonLogic::~CCommonLogic() = default;

QString CCommonLogic::GetLogFilePath() {
    QMutexLocker lock(&m_mutex);
    if (m_logPath.isEmpty()) {
        const QDateTime now = m_now();
        m_logPath = QDir(m_folder).filePath(u"RenovoLog"_qs + now.toString(u"yyyyMMddHHmmss"_qs) + u".txt"_qs);
    }
    return m_logPath;
}

void CCommonLogic::WriteLogLine(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    // Fetched before the lock below: GetLogFilePath takes the same non-recursive mutex, so calling
    // it under the lock would hang.
    const QString path = GetLogFilePath();
    // Whole lines from every thread, one after the other.
    QMutexLocker lock(&m_mutex);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(platform::text::toCp932Replacing(text) + '\n');
    }
}

bool CCommonLogic::DeleteLogFile() {
    QMutexLocker lock(&m_mutex);
    return m_logPath.isEmpty() || QFile::remove(m_logPath) || !QFile::exists(m_logPath);
}

void ReportUpdateError(const QString& text, CCommonLogic& logic) {
    logic.errors().add(text);
    logic.WriteLogLine(text);
}

}  // namespace renovo

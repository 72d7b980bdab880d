/*
 * Gathers failure texts under one mutex that every method takes, so threads can add while another
 * reads.
 */
#include "renovo/UpdateErrors.h"

#include "renovo/RenovoTexts.h"

namespace renovo {

void UpdateErrors::add(const QString& text) {
    QMutexLocker lock(&m_mutex);
    m_texts << text;
}

bool UpdateErrors::any() const {
    QMutexLocker lock(&m_mutex);
    return !m_texts.isEmpty();
}

QString UpdateErrors::report() const {
    QMutexLocker lock(&m_mutex);
    QString report = QString::fromUtf16(texts::kReportHeader);
    for (const QString& text : m_texts) {
        report += u'\n' + text;
    }
    return report;
}

// The copy is made under the lock, so a caller can walk it while others add.
QStringList UpdateErrors::texts() const {
    QMutexLocker lock(&m_mutex);
    return m_texts;
}

}  // namespace renovo

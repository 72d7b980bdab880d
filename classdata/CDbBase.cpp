/*
 * Opens the class document once for a run of operations: BeginLoad opens it or finds it already
 * open, and EndLoad closes it outside a batch.
 */
#include "classdata/CDbBase.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "store/ClassXml.h"

namespace classdata {

CDbBase::CDbBase(classcontext::CClassContext* context) : m_context(context ? context : OpenClassContext()) {
    // Without any context the flag stays false and archivePath gives an empty path.
    if (m_context) {
        m_absentCountsAsZero = m_context->applicationState().absentCountsAsZero;
    }
}

CDbBase::~CDbBase() {
    m_batch = false;
    m_openedHere = false;
}

QString CDbBase::archivePath() const {
    return m_context ? m_context->archivePath() : QString();
}

bool CDbBase::BeginLoad() {
    if (m_openedHere) {
        return true;
    }
    if (!OpenDocument(m_cursor, archivePath(), store::classxml::kDocument)) {
        return false;
    }
    m_openedHere = true;
    return true;
}

void CDbBase::EndLoad() {
    if (m_openedHere && !m_batch) {
        m_cursor.Close();
        m_openedHere = false;
    }
}

}  // namespace classdata

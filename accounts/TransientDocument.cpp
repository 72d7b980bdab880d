/*
 * Keeps a document in the store for one scope, by noting at construction whether the table already
 * had it.
 */
#include "accounts/TransientDocument.h"

#include "classdata/DocumentAccess.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"

namespace accounts {

TransientDocument::TransientDocument(const QString& archive, const QString& xml)
    : m_archive(archive), m_xml(xml), m_heldBefore(store::storeState().table.find(archive, xml).has_value()) {}

TransientDocument::~TransientDocument() {
    // Releasing a document held before would take it from whoever opened it first.
    if (!m_heldBefore) {
        store::MyXmlRWApp::ReleaseXML(m_archive, m_xml);
    }
}

bool TransientDocument::Open(store::XmlTableCursor& cursor) const {
    return classdata::OpenDocument(cursor, m_archive, m_xml);
}

}  // namespace accounts

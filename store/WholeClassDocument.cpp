/*
 * Counts, per archive in the shared store state, the objects that want its class document whole,
 * so that they may nest.
 */
#include "store/WholeClassDocument.h"

#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"

namespace store {

WholeClassDocument::WholeClassDocument(const QString& archive) : m_archive(archive) {
    MyXmlRWApp::ReleaseXML(m_archive, classxml::kDocument);
    ++storeState().wholeClassDocuments[m_archive];
}

WholeClassDocument::~WholeClassDocument() {
    MyXmlRWApp::ReleaseXML(m_archive, classxml::kDocument);
    auto& held = storeState().wholeClassDocuments;
    // Of two objects on one archive the first to end leaves a count of 1. The entry goes only at
    // 0, because `IsWholeClassDocument` tests for the key alone.
    if (const auto found = held.find(m_archive); found != held.end() && --found->second <= 0) {
        held.erase(found);
    }
}

bool IsWholeClassDocument(const QString& archive) {
    return storeState().wholeClassDocuments.contains(archive);
}

}  // namespace store

#include "accounts/ClassReadInPassing.h"

#include "classdata/DocumentAccess.h"
#include "store/MyXmlRWApp.h"

#include <utility>

namespace accounts {

ClassReadInPassing::ClassReadInPassing(QString archive) : m_archive(std::move(archive)) {}

ClassReadInPassing::~ClassReadInPassing() {
    if (!m_archive.isEmpty() && m_archive != classdata::OpenClassArchive()) {
        store::MyXmlRWApp::ReleaseArchive(m_archive);
    }
}

}  // namespace accounts

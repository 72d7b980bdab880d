/*
 * Reads one document back out of an archive through a throwaway folder, and compares its digest
 * with the one an open document's entry remembers.
 */
#include "store/ArchivedDocument.h"

#include "platform/archive/ArchiveCommands.h"
#include "store/DocumentDigest.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"

#include <QTemporaryDir>

namespace store {

std::optional<QString> ArchivedDocumentText(const QString& archive, const QString& xml) {
    const QString temp = TempFolder();
    if (temp.isEmpty()) {
        return std::nullopt;
    }
    QTemporaryDir folder(temp + u"/archived_XXXXXX"_qs);
    if (!folder.isValid() ||
        !platform::archive::RunArchiver(xml, false, archive, folder.path(), std::nullopt, archivePassword())) {
        return std::nullopt;
    }
    // The text is read before the folder goes out of scope, which deletes the extracted file with
    // it.
    return MyXmlRWApp::XmlStrings(folder.filePath(xml));
}

std::optional<bool> HoldsOwnUnstampedWrite(const OpenDocumentEntry& entry, const QString& archive) {
    // Without a remembered digest the answer is false at once, and the archive is not read.
    if (!entry.unstampedWrite) {
        return false;
    }
    const std::optional<QString> text = ArchivedDocumentText(archive, entry.xmlName);
    if (!text) {
        return std::nullopt;
    }
    return DocumentDigest(*text) == *entry.unstampedWrite;
}

}  // namespace store

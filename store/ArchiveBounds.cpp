/*
 * Runs the archiver's bounds check with the store's own password, and words the refusal with the
 * path in the platform's separators.
 */
#include "store/ArchiveBounds.h"

#include "store/StoreMessages.h"
#include "store/StoreState.h"

#include <QDir>

namespace store {

platform::archive::ArchiveCheck CheckArchive(const QString& archive) {
    return platform::archive::CheckArchive(archive, archivePassword());
}

QString ArchiveTooLargeMessage(const QString& archive) {
    return QString::fromUtf16(kArchiveTooLargeMessage).arg(QDir::toNativeSeparators(archive));
}

}  // namespace store

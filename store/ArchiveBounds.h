#pragma once

#include "platform/archive/ArchiveCommands.h"

#include <QString>

namespace store {

// Every document the store extracts is held to the archiver's bounds (ArchiverApi.h): an entry that inflates
// past them is refused and leaves nothing behind, and a document file past the entry bound is never read. These
// are for the archives a teacher brings whole (a format, a backup, a copy, a master archive) and for the class at
// login: they are read through once, with the archives' password, before anything of them is used or copied.
platform::archive::ArchiveCheck CheckArchive(const QString& archive);

// The one message that tells the teacher an archive was refused for what it inflates to; it names the file.
QString ArchiveTooLargeMessage(const QString& archive);

}  // namespace store

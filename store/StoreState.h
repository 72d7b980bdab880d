#pragma once

#include "platform/fs/FileLock.h"
#include "store/OpenDocumentTable.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace store {

// A folder handed out for documents of an archive (ExtractFolders.h).
struct ExtractFolder {
    QString archive;
    // Held by an open document; a folder given back holding a kept file is not held.
    bool held = false;
};

// What the teacher made of a document whose save did not complete, kept when the document is read again from its
// archive (an undo, the next login): the exit still makes a rescue copy of it.
struct UnsavedDocument {
    QString archivePath;
    QString xmlName;
    QString localCopy;
    QString extractFolder;
    QByteArray text;  // UTF-16LE with a byte-order mark, as the document is saved
    // The entry the document was read or last saved at: the rescue is built only on a working copy that holds it.
    platform::archive::FileTime entryTime = 0;
    std::optional<QByteArray> ownWrite;  // OpenDocumentEntry::unstampedWrite
};

// What the screens hold of a document an undo had to let go: what was read at that entry time, or, after a save that
// reached the archive without its time read back, the text this program wrote.
struct DroppedReading {
    platform::archive::FileTime time = 0;
    std::optional<QByteArray> ownWrite;
};

// What every store operation shares for the life of the program.
struct StoreState {
    OpenDocumentTable table;
    // The run's temporary folder, made on first need; an empty path when making it failed.
    std::optional<QString> tempFolder;
    // The temporary folder's lock, held while the folder is in use.
    std::unique_ptr<platform::fs::FileLock> tempFolderInUse;
    // Set by the first document load; the exit only cleans up after a store that was used.
    bool started = false;
    // Set while the common save routine runs.
    bool saveInProgress = false;
    // Saves into an archive that did not reach it, counted so that nothing announces them as done.
    std::uint64_t failedSaves = 0;
    // The archives whose "class.xml" is read whole while a special-subject teacher is logged in, with how many
    // scopes ask so.
    std::map<QString, int> wholeClassDocuments;
    // The extract folders in the temporary folder, by path.
    std::map<QString, ExtractFolder> extractFolders;
    // In the order they were kept; a document may have several.
    std::vector<UnsavedDocument> unsavedDocuments;
    // What the screens hold of documents an undo dropped because their archive could not be read, by (archive, XML
    // name), until they are loaded again or their class is let go.
    std::map<std::pair<QString, QString>, DroppedReading> droppedReadings;
    // Working copies kept for the rescues that stand on them (WorkingCopies.h), counted for their names.
    int keptReadings = 0;
};

// Keeps what the entry holds for the exit's rescue.
void KeepUnsavedForRescue(const OpenDocumentEntry& entry);

// What the store holds of saves that did not complete (read through working copies) goes into the day's rescue copies
// beside the temporary folder, and is forgotten: at the exit, and before the temporary folder is given up.
void RescueUnsavedDocuments();

StoreState& storeState();

// Forgets everything without touching files: for a fresh start in tests and in a forked child process.
void resetStoreState();

// The settings the store reads.
QString archivePassword();
bool localCopiesOn();

}  // namespace store

/*
 * Moves a working copy aside before it is replaced, and points each document in the store state
 * that still stands on it to the new name. Such a kept copy is deleted once no document there
 * names it, and a base can be checked for holding the document's own entry.
 */
#include "store/WorkingCopies.h"

#include "platform/archive/ArchiveCommands.h"
#include "store/ArchivedDocument.h"
#include "store/StorePaths.h"
#include "store/TempFolders.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace store {

// For a working copy `a.zip` this is `scratch_a.zip` in the same folder.
QString ScratchCopyPath(const QString& tempFolder, const QString& archive) {
    const QString working = LocalCopyPath(tempFolder, archive);
    return QFileInfo(working).absolutePath() + u"/scratch_"_qs + QFileInfo(working).fileName();
}

void KeepRescueBases(const QString& archive, const std::vector<int>& replacedFor) {
    const QString temp = TempFolder();
    if (temp.isEmpty()) {
        return;
    }
    StoreState& state = storeState();
    const QString working = LocalCopyPath(temp, archive);
    // Points straight at the path fields in the state, so nothing may add or remove documents
    // there until the loop at the end has written them.
    std::vector<QString*> standing;
    for (UnsavedDocument& kept : state.unsavedDocuments) {
        if (kept.localCopy == working) {
            standing.push_back(&kept.localCopy);
        }
    }
    for (int index = 0; index < state.table.size(); ++index) {
        OpenDocumentEntry& entry = state.table.at(index);
        // `replacedFor` holds positions in the open-document table; those entries keep the working
        // copy's path and so read the new copy.
        if (entry.saveState == -1 && entry.archivePath == archive && entry.localCopy == working &&
            std::find(replacedFor.begin(), replacedFor.end(), index) == replacedFor.end()) {
            standing.push_back(&entry.localCopy);
        }
    }
    if (standing.empty()) {
        return;
    }
    // Named as the temporary folder's cleaning keeps archives; it goes with the folder.
    QString kept;
    // The counter goes up before each try: from 2, `a.zip` becomes `read3_a.zip`, or `read4_a.zip`
    // if that exists. `LetGoOfReading` knows kept copies by the "read" at the start.
    do {
        kept = QFileInfo(working).absolutePath() + u"/read"_qs + QString::number(++state.keptReadings) + u'_' +
               QFileInfo(working).fileName();
    } while (QFileInfo::exists(kept));
    // A working copy that is gone (or cannot be moved) leaves its documents a name nothing is ever written to.
    if (QFileInfo(working).isFile()) {
        QFile::rename(working, kept);
    }
    for (QString* path : standing) {
        *path = kept;
    }
}

// Call it after the document has dropped or changed its path: while any document still names the
// file, it stays.
void LetGoOfReading(const QString& path) {
    const QString temp = TempFolder();
    StoreState& state = storeState();
    // Only a "read" file directly in the temporary folder qualifies, so passing a plain working
    // copy's path deletes nothing.
    const bool kept = QFileInfo(path).fileName().startsWith(u"read"_qs) && QFileInfo(path).absolutePath() == temp;
    const bool standing = std::any_of(state.unsavedDocuments.begin(), state.unsavedDocuments.end(),
                                      [&](const UnsavedDocument& d) { return d.localCopy == path; }) ||
                          std::any_of(state.table.entries().begin(), state.table.entries().end(),
                                      [&](const OpenDocumentEntry& e) { return e.localCopy == path; });
    if (kept && !standing) {
        QFile::remove(path);
    }
}

bool HoldsTheReading(const QString& base, const UnsavedDocument& document) {
    if (!QFileInfo(base).isFile()) {
        return false;
    }
    if (document.ownWrite) {
        // A write without a usable time stamp is recognised through a table entry filled with just
        // the name and the write; when no answer can be given, the base counts as not holding it.
        OpenDocumentEntry written;
        written.xmlName = document.xmlName;
        written.unstampedWrite = document.ownWrite;
        return HoldsOwnUnstampedWrite(written, base).value_or(false);
    }
    const auto time = platform::archive::GetArchiveEntryTime(document.xmlName, base, archivePassword());
    return time && *time == document.entryTime;
}

}  // namespace store

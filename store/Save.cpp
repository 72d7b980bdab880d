#include "common/CConfig.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/SameContent.h"
#include "store/ArchiveLock.h"
#include "store/ArchivedDocument.h"
#include "store/ClassXml.h"
#include "store/DocumentDigest.h"
#include "store/ExtractFolders.h"
#include "store/MiniClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StorePaths.h"
#include "store/StoreState.h"
#include "store/TeachersSubjects.h"
#include "store/TempFolders.h"
#include "store/WholeClassDocument.h"
#include "store/WorkingCopies.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <utility>

#include <sys/stat.h>

namespace store {

namespace {

using platform::archive::FileTime;
using platform::archive::GetArchiveEntryTime;
using platform::archive::RunArchiver;

// While another program copy changes the archive during an attempt, the attempt is made again.
constexpr int kSaveAttempts = 5;
// The archive read for a moment after the add (a server folder dropping) is read again a few times.
constexpr int kReadBackAttempts = 5;
constexpr unsigned long kReadBackPauseMs = 200;

std::optional<FileTime> lastWriteTime(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    return (static_cast<FileTime>(st.st_mtim.tv_sec) + 11644473600ULL) * 10000000ULL +
           static_cast<FileTime>(st.st_mtim.tv_nsec / 100);
}

enum class Attempt { Done, Changed, Conflict, Failed };

// "class.xml" holds its subjects' rows as its merge took them, by who taught which subjects then. Another copy that
// has since handed a subject to a special-subject teacher or back saved the class list and the teacher's file only:
// saved as merged, the class would put back over the teacher's rows, at the next merge, what it held of that subject.
// nullopt when the list cannot be read.
std::optional<bool> classListChangedSinceMerge(const OpenDocumentEntry& entry, const QString& archive) {
    if (!entry.classListMergedBy) {
        return false;
    }
    const auto time = GetArchiveEntryTime(miniclass::kDocument, archive, archivePassword());
    if (!time) {
        return std::nullopt;
    }
    if (*time == entry.classListMergedBy->entryTime) {
        return false;
    }
    const std::optional<QString> now = ArchivedTeachersSubjects(archive);
    if (!now) {
        return std::nullopt;
    }
    return *now != entry.classListMergedBy->teachersSubjects;
}

// What a save finds in the archive for a document: its entry and, for the class, its class list as read.
Attempt entryAsRead(const OpenDocumentEntry& entry, const QString& archive) {
    const auto time = GetArchiveEntryTime(entry.xmlName, archive, archivePassword());
    if (!time) {
        return Attempt::Failed;
    }
    if (*time != entry.entryTime) {
        const std::optional<bool> own = HoldsOwnUnstampedWrite(entry, archive);
        if (!own) {
            return Attempt::Failed;
        }
        if (!*own) {
            return Attempt::Conflict;
        }
    }
    const std::optional<bool> listChanged = classListChangedSinceMerge(entry, archive);
    if (!listChanged) {
        return Attempt::Failed;
    }
    return *listChanged ? Attempt::Conflict : Attempt::Done;
}

// One pass over a fresh copy of the archive: check that nobody changed the documents' entries since they were read,
// add them, and find out whether the archive itself was written meanwhile.
Attempt addToWorkingCopy(const QString& archive, const QString& working, const QString& recovery,
                         const std::vector<int>& entries) {
    if (!platform::fs::copyFileReplacing(archive, working)) {
        return Attempt::Failed;
    }
    const std::optional<FileTime> noted = lastWriteTime(working);
    for (const int index : entries) {
        const OpenDocumentEntry& entry = storeState().table.at(index);
        if (const Attempt found = entryAsRead(entry, working); found != Attempt::Done) {
            return found;
        }
        if (!RunArchiver(entry.xmlName, true, working, entry.extractFolder, recovery, archivePassword())) {
            return Attempt::Failed;
        }
    }
    return noted && lastWriteTime(archive) == noted ? Attempt::Done : Attempt::Changed;
}

Attempt addWithAttempts(const QString& archive, const QString& working, const QString& recovery,
                        const std::vector<int>& entries) {
    for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
        const Attempt result = addToWorkingCopy(archive, working, recovery, entries);
        if (result != Attempt::Changed) {
            return result;
        }
    }
    return Attempt::Changed;
}

// A save counts as failed unless it reaches its end.
class SaveOutcome {
public:
    SaveOutcome() = default;
    SaveOutcome(const SaveOutcome&) = delete;
    SaveOutcome& operator=(const SaveOutcome&) = delete;
    ~SaveOutcome() {
        if (!m_saved) {
            ++storeState().failedSaves;
        }
    }
    void saved() { m_saved = true; }

private:
    bool m_saved = false;
};

// A completed save. Its entry time is read back from the archive; when the archive cannot be read for a moment just
// after the add (a server folder dropping), the save still reached it: the document remembers what it wrote, and its
// next save or reading tells its own entry from another copy's by that. This program keeps the class in step with its
// own changes of who teaches what: the open class merged by the class list as this program last read or saved it
// goes by the list it saved now (of a time unknown, it is compared by who teaches what).
void stampSaved(OpenDocumentEntry& entry, std::optional<FileTime> written) {
    const FileTime before = entry.entryTime;
    const bool unstampedBefore = entry.unstampedWrite.has_value();
    if (written) {
        StampEntry(entry, *written);
    } else {
        entry.unstampedWrite = WrittenDocumentDigest(entry.extractFolder + u'/' + entry.xmlName);
    }
    entry.saveState = 1;
    if (entry.xmlName != miniclass::kDocument || !entry.document) {
        return;
    }
    if (const auto index = storeState().table.find(entry.archivePath, classxml::kDocument)) {
        std::optional<ClassListSeen>& seen = storeState().table.at(*index).classListMergedBy;
        if (seen && (seen->entryTime == before || (unstampedBefore && seen->entryTime == kUnknownEntryTime))) {
            seen = ClassListSeen{written.value_or(kUnknownEntryTime), TeachersSubjects(*entry.document)};
        }
    }
}

// The entry time a completed add wrote, read while the archive's lock is still held: no other copy has written since.
std::optional<FileTime> writtenEntryTime(const QString& archive, const QString& xml) {
    if (WriteFails(StoreWrite::ReadBack, archive, xml)) {
        return std::nullopt;
    }
    for (int attempt = 0; attempt < kReadBackAttempts; ++attempt) {
        if (attempt > 0) {
            QThread::msleep(kReadBackPauseMs);
        }
        if (const auto time = GetArchiveEntryTime(xml, archive, archivePassword())) {
            return time;
        }
    }
    return std::nullopt;
}

int refusedAsConflict(OpenDocumentEntry& entry) {
    entry.anotherCopySaved = true;
    return -2;
}

// A roll-back copy left by an add that did not finish blocks the archive's saves for the run, unless it holds what
// the archive holds (the add failed without touching it, and the copy could not be removed then): it protects
// nothing, and goes.
bool leftoverAddBlocks(const QString& recovery, const QString& archive) {
    if (!QFileInfo::exists(recovery)) {
        return false;
    }
    return !platform::fs::sameContent(recovery, archive) || !QFile::remove(recovery);
}

bool writeDocumentFile(const OpenDocumentEntry& entry) {
    return entry.document && MakeExtractFolder(entry.extractFolder) &&
           entry.document->save(entry.extractFolder + u'/' + entry.xmlName);
}

// A completed save's copy of the archive, holding the entries it checked and wrote, becomes the working copy of the
// saved documents read through one; the rescues that stood on the one before keep it. A copy that cannot take its
// place goes: the documents then keep the working copy they had.
void takeAsWorkingCopy(const QString& scratch, const QString& temp, const QString& archive,
                       const std::vector<int>& entries) {
    const QString working = LocalCopyPath(temp, archive);
    const bool readThroughOne = std::any_of(
        entries.begin(), entries.end(), [&](int index) { return !storeState().table.at(index).localCopy.isEmpty(); });
    if (readThroughOne) {
        KeepRescueBases(archive, entries);
    }
    if (!readThroughOne || !platform::fs::moveFileReplacing(scratch, working)) {
        QFile::remove(scratch);
        return;
    }
    for (const int index : entries) {
        OpenDocumentEntry& entry = storeState().table.at(index);
        if (!entry.localCopy.isEmpty() && entry.localCopy != working) {
            const QString before = std::exchange(entry.localCopy, working);
            LetGoOfReading(before);
        }
    }
}

}  // namespace

int MyXmlRWApp::SaveXML(const QString& archive, const QString& xml) {
    SaveOutcome outcome;
    if (archive.isEmpty() || xml.isEmpty()) {
        return -1;
    }
    QString name = xml;
    if (!ConvertXMLFileName(archive, name)) {
        return -1;
    }
    StoreState& state = storeState();
    for (OpenDocumentEntry& e : state.table.entries()) {
        if (e.archivePath == archive && e.xmlName == name) {
            e.saveState = -1;
        }
    }
    // The failure switch fails the save where a real failure would: the document is marked as not saved.
    if (WriteFails(StoreWrite::Save, archive, xml)) {
        return -1;
    }
    const auto index = state.table.find(archive, name);
    if (!index) {
        return -1;
    }
    if (state.table.at(*index).anotherCopySaved) {
        return refusedAsConflict(state.table.at(*index));
    }
    // The document was read from the archive: when it is gone (another copy deleted or moved the class, or its
    // folder is away for a moment), an add would make it again holding this one document, or with local copies as
    // it was at load; nothing is made in its place, not even the data folder holding the temporary one.
    if (!QFileInfo::exists(archive)) {
        return -1;
    }
    if (!writeDocumentFile(state.table.at(*index))) {
        return -1;
    }
    const QString temp = TempFolder();
    const QString recovery = RecoveryCopyPath(temp, archive);
    if (leftoverAddBlocks(recovery, archive)) {
        return -1;
    }
    // Another program copy may save this archive too: the check of the entry time, the add and the replacing
    // of the archive happen under one lock, so no save can slip in between.
    const ArchiveLock lock(archive);
    if (!lock.held()) {
        return -1;
    }
    const OpenDocumentEntry& entry = state.table.at(*index);
    if (!QFileInfo::exists(archive)) {
        return -1;
    }
    if (!localCopiesOn()) {
        switch (entryAsRead(entry, archive)) {
            case Attempt::Done:
                break;
            case Attempt::Conflict:
                return refusedAsConflict(state.table.at(*index));
            default:
                return -1;
        }
        if (!RunArchiver(name, true, archive, entry.extractFolder, recovery, archivePassword())) {
            return -1;
        }
    } else {
        // The working copy stays as the document was read: a save that does not complete must not leave it holding
        // the archive it found, which another copy or a tool may have put there since.
        const QString scratch = ScratchCopyPath(temp, archive);
        const auto attempt = addWithAttempts(archive, scratch, recovery, {*index});
        if (attempt != Attempt::Done || !platform::fs::copyFileReplacing(scratch, archive)) {
            QFile::remove(scratch);
            return attempt == Attempt::Conflict || attempt == Attempt::Changed
                       ? refusedAsConflict(state.table.at(*index))
                       : -1;
        }
        takeAsWorkingCopy(scratch, temp, archive, {*index});
    }
    stampSaved(state.table.at(*index), writtenEntryTime(archive, name));
    CleanTempFolder(temp, false);
    outcome.saved();
    return 0;
}

bool MyXmlRWApp::SaveXMLAll(const QString& archive, const QStringList& xmlNames) {
    // A special-subject teacher's "class.xml" is their own view, with everyone else's rows left out: written as it is
    // it would erase them. It goes into the teacher's file, and the archive's "class.xml" is then saved as the class
    // teacher has it, its rows of that teacher taken afresh from that file.
    const QString& classXml = classxml::kDocument;
    if (xmlNames.contains(classXml) && !common::GetConfig().specialTeacherName().isEmpty() &&
        !IsWholeClassDocument(archive)) {
        QStringList others = xmlNames;
        others.removeAll(classXml);
        if (SaveXML(archive, classXml) != 0) {
            return false;
        }
        {
            const WholeClassDocument whole(archive);
            if (!LoadXML(archive, classXml) || SaveXML(archive, classXml) != 0) {
                return false;
            }
        }
        return others.isEmpty() || SaveXMLAll(archive, others);
    }
    SaveOutcome outcome;
    if (!QFileInfo::exists(archive)) {
        return false;
    }
    const QString temp = TempFolder();
    if (temp.isEmpty()) {
        return false;
    }
    const QString working = ScratchCopyPath(temp, archive);
    const QString recovery = RecoveryCopyPath(temp, archive);
    if (leftoverAddBlocks(recovery, archive)) {
        return false;
    }
    StoreState& state = storeState();
    std::vector<int> entries;
    for (const QString& name : xmlNames) {
        const auto index = state.table.find(archive, name);
        if (!index) {
            continue;
        }
        OpenDocumentEntry& entry = state.table.at(*index);
        entry.saveState = -1;
        if (entry.anotherCopySaved || !writeDocumentFile(entry)) {
            return false;
        }
        entries.push_back(*index);
    }
    if (WriteFails(StoreWrite::Save, archive, xmlNames.join(u','))) {
        return false;
    }
    const ArchiveLock lock(archive);
    if (!lock.held()) {
        return false;
    }
    if (const Attempt attempt = addWithAttempts(archive, working, recovery, entries); attempt != Attempt::Done) {
        QFile::remove(working);
        if (attempt == Attempt::Conflict || attempt == Attempt::Changed) {
            for (const int index : entries) {
                refusedAsConflict(state.table.at(index));
            }
        }
        return false;
    }
    if (!platform::fs::copyFileReplacing(working, archive)) {
        QFile::remove(working);
        return false;
    }
    takeAsWorkingCopy(working, temp, archive, entries);
    for (const int index : entries) {
        OpenDocumentEntry& entry = state.table.at(index);
        stampSaved(entry, writtenEntryTime(archive, entry.xmlName));
    }
    CleanTempFolder(temp, false);
    outcome.saved();
    return true;
}

}  // namespace store

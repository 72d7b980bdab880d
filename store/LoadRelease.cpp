#include "common/CConfig.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/archive/ArchiverApi.h"
#include "platform/fs/AtomicFile.h"
#include "platform/xml/XmlError.h"
#include "store/ArchivedDocument.h"
#include "store/ClassXml.h"
#include "store/DocumentDigest.h"
#include "store/ExtractFolders.h"
#include "store/GetDocument.h"
#include "store/MiniClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StoreNames.h"
#include "store/StorePaths.h"
#include "store/StoreState.h"
#include "store/TeachersSubjects.h"
#include "store/TempFolders.h"
#include "store/WholeClassDocument.h"
#include "store/WorkingCopies.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace store {

namespace {

using platform::archive::FileTime;
using platform::xml::Document;
using platform::xml::XmlError;

bool isClassTemplate(const QString& archive) {
    return ArchiveFileName(archive) == kClassTemplateArchive;
}

bool mergesOnLoad(const QString& archive, const QString& xml) {
    return xml == store::classxml::kDocument && !isClassTemplate(archive);
}

// Another copy's saves during a reading make it again, this often.
constexpr int kReadingAttempts = 5;

// Extracts the document and reads its text; the extracted file goes again at once.
// An archive that is not there is not read: the extraction would make its folder again (the data folder away
// for a moment holds the temporary folder when local copies are off).
std::optional<QString> extractText(const QString& usedArchive, const QString& xml, const QString& extractFolder) {
    if (!QFileInfo::exists(usedArchive) ||
        !platform::archive::RunArchiver(xml, false, usedArchive, extractFolder, std::nullopt, archivePassword())) {
        return std::nullopt;
    }
    const std::optional<QString> text = MyXmlRWApp::XmlStrings(extractFolder + u'/' + xml);
    CleanTempFolder(TempFolder(), false);
    return text;
}

// A document as read, with the entry time it was read at.
struct Reading {
    std::shared_ptr<Document> document;
    FileTime time = 0;
    QByteArray digest;  // only when asked for
};

// Reads the document and its entry time as one reading. Another copy may save the archive between the extraction and
// the read of the time: the text would go with a newer entry's time, and the next save would write over that entry
// unrefused. The time is read before and after the text, and a reading they disagree on is made again.
std::optional<Reading> readWithTime(const QString& archive, const QString& usedArchive, const QString& xml,
                                    const QString& extractFolder, bool digest = false) {
    const auto entryTime = [&] { return platform::archive::GetArchiveEntryTime(xml, usedArchive, archivePassword()); };
    for (int attempt = 0; attempt < kReadingAttempts; ++attempt) {
        const auto before = QFileInfo::exists(usedArchive) ? entryTime() : std::nullopt;
        const std::optional<QString> text = before ? extractText(usedArchive, xml, extractFolder) : std::nullopt;
        if (!text || WriteFails(StoreWrite::Reading, archive, xml)) {
            return std::nullopt;
        }
        const auto after = entryTime();
        if (!after) {
            return std::nullopt;
        }
        if (*after != *before) {
            continue;
        }
        auto document = Document::create();
        if (!document->loadXml(*text)) {
            return std::nullopt;
        }
        return Reading{std::move(document), *after, digest ? DocumentDigest(*text) : QByteArray()};
    }
    return std::nullopt;
}

// The archive a load reads: with local copies on, a fresh copy of it in the temporary folder.
std::optional<QString> archiveToRead(const QString& archive) {
    if (!localCopiesOn()) {
        return archive;
    }
    const QString copy = LocalCopyPath(TempFolder(), archive);
    // The rescues that stand on the working copy keep the reading they were made on.
    KeepRescueBases(archive);
    if (!platform::fs::copyFileReplacing(archive, copy)) {
        return std::nullopt;
    }
    return copy;
}

void dropEntry(const QString& archive, const QString& xml) {
    if (const auto index = storeState().table.find(archive, xml)) {
        const QString folder = storeState().table.at(*index).extractFolder;
        storeState().table.removeAt(*index);
        GiveBackExtractFolder(folder);
    }
}

bool readEntryAgain(const QString& archive, const QString& xml, Reread reread);

// The merge reads from the class list who teaches which subjects: a list the store held from before is read again,
// so that the class is merged by the list as its archive holds it now (another copy may have handed a subject to
// a special-subject teacher or back meanwhile). A list that cannot be read again is let go, to be read afresh.
void refreshClassList(const QString& archive, Reread reread) {
    if (storeState().table.find(archive, store::miniclass::kDocument) &&
        !readEntryAgain(archive, store::miniclass::kDocument, reread)) {
        MyXmlRWApp::ReleaseXML(archive, store::miniclass::kDocument);
    }
}

// Whose view of the class a merge of "class.xml" makes now: the special-subject teacher's, or (empty) the whole class.
QString classViewer(const QString& archive) {
    const common::CConfig& config = common::GetConfig();
    return config.specialTeacherMode() && !IsWholeClassDocument(archive) ? config.specialTeacherName() : QString();
}

// The class list the open class was merged by. A reading within the run keeps the one the screens' view went by; the
// login's, and the undo after this program put the archive back, take the list as it is now.
void noteClassList(OpenDocumentEntry& classEntry, Reread reread) {
    if (classEntry.classListMergedBy && reread != Reread::Fresh && reread != Reread::UndoOwnWrite) {
        return;
    }
    classEntry.classListMergedBy.reset();
    if (const auto list = storeState().table.find(classEntry.archivePath, store::miniclass::kDocument)) {
        const OpenDocumentEntry& listEntry = storeState().table.at(*list);
        if (listEntry.document) {
            classEntry.classListMergedBy = ClassListSeen{listEntry.entryTime, TeachersSubjects(*listEntry.document)};
        }
    }
}

// A class document that could not be merged is dropped: half merged, it must not be used or saved.
bool mergeOrDrop(const QString& archive, const QString& xml, Reread reread) {
    refreshClassList(archive, reread == Reread::Fresh ? Reread::Fresh : Reread::Refresh);
    bool merged = false;
    try {
        merged = MyXmlRWApp::MergeAllClassXml(archive);
    } catch (...) {
        dropEntry(archive, xml);
        throw;
    }
    if (!merged) {
        dropEntry(archive, xml);
    } else if (const auto index = storeState().table.find(archive, xml)) {
        storeState().table.at(*index).mergedFor = classViewer(archive);
        noteClassList(storeState().table.at(*index), reread);
    }
    return merged;
}

// Reads a document for a new entry into a folder of its own; nullopt (the folder given back) when it cannot.
std::optional<OpenDocumentEntry> readNewEntry(const QString& archive, const QString& xml) {
    const std::optional<QString> used = archiveToRead(archive);
    if (!used) {
        return std::nullopt;
    }
    const std::optional<QString> folder = TakeExtractFolder(archive);
    if (!folder) {
        return std::nullopt;
    }
    auto& dropped = storeState().droppedReadings;
    const auto held = dropped.find({archive, xml});
    const bool ownWriteHeld = held != dropped.end() && held->second.ownWrite;
    const std::optional<Reading> reading = readWithTime(archive, *used, xml, *folder, ownWriteHeld);
    if (!reading) {
        GiveBackExtractFolder(*folder);
        return std::nullopt;
    }
    OpenDocumentEntry entry;
    entry.document = reading->document;
    entry.archivePath = archive;
    entry.xmlName = xml;
    StampEntry(entry, reading->time);
    entry.extractFolder = *folder;
    entry.localCopy = localCopiesOn() ? *used : QString();
    // Dropped by an undo that could not read the archive, the document still answers to what the screens hold: what
    // was read at its time, or what this program wrote.
    if (held != dropped.end()) {
        entry.anotherCopySaved =
            ownWriteHeld ? reading->digest != *held->second.ownWrite : held->second.time != entry.entryTime;
        dropped.erase(held);
    }
    return entry;
}

// Loads a document into the next free entry; its index, or nullopt.
std::optional<int> loadNewEntry(const QString& archive, const QString& xml) {
    std::optional<OpenDocumentEntry> entry = readNewEntry(archive, xml);
    if (!entry) {
        return std::nullopt;
    }
    const QString folder = entry->extractFolder;
    if (!storeState().table.add(std::move(*entry))) {
        GiveBackExtractFolder(folder);
        return std::nullopt;
    }
    if (mergesOnLoad(archive, xml) && !mergeOrDrop(archive, xml, Reread::Refresh)) {
        return std::nullopt;
    }
    return storeState().table.find(archive, xml);
}

bool runSelection(Document& document, const QString& text, QueryMode mode, Selection& selection) {
    switch (mode) {
        case QueryMode::SelectNodes:
            if (auto nodes = document.selectNodes(text)) {
                selection.nodes = std::move(*nodes);
                return true;
            }
            return false;
        case QueryMode::SelectSingleNode:
            if (auto node = document.selectSingleNode(text); node && !node->isNull()) {
                selection.node = *node;
                return true;
            }
            return false;
        case QueryMode::ElementsByTagName:
            selection.nodes = document.elementsByTagName(text);
            return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<Document> GetDocument(const QString& archive, const QString& xml, const QString& text, QueryMode mode,
                                      Selection& selection) {
    if (archive.isEmpty() || xml.isEmpty()) {
        return nullptr;
    }
    StoreState& state = storeState();
    state.started = true;
    if (!EnsureTempFolder()) {
        return nullptr;
    }
    std::shared_ptr<Document> document;
    if (const auto index = state.table.find(archive, xml)) {
        document = state.table.at(*index).document;
        if (!document) {
            throw XmlError(QString::fromUtf16(kDocumentMissingError));
        }
    } else {
        if (state.table.full()) {
            throw XmlError(QString::fromUtf16(kTableFullError));
        }
        const auto loaded = loadNewEntry(archive, xml);
        if (!loaded) {
            return nullptr;
        }
        document = state.table.at(*loaded).document;
    }
    return runSelection(*document, text, mode, selection) ? document : nullptr;
}

std::shared_ptr<Document> OpenDocument(const QString& archive, const QString& xml) {
    const auto index = storeState().table.find(archive, xml);
    return index ? storeState().table.at(*index).document : nullptr;
}

std::optional<QString> MyXmlRWApp::XmlStrings(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Read straight into the text: documents run to megabytes.
    char16_t first = 0;
    const qint64 firstRead = file.read(reinterpret_cast<char*>(&first), sizeof first);
    const bool bom = firstRead == sizeof first && first == 0xFEFF;
    if (!bom && !file.seek(0)) {
        return std::nullopt;
    }
    // The archiver holds what it extracts to the entry bound; a file past it did not come from there whole.
    if (file.size() > static_cast<qint64>(platform::archive::kMaxEntryBytes)) {
        return std::nullopt;
    }
    const qint64 bytes = file.size() - file.pos();
    QString text(static_cast<qsizetype>(bytes / 2), Qt::Uninitialized);
    if (file.read(reinterpret_cast<char*>(text.data()), text.size() * 2) != text.size() * 2) {
        return std::nullopt;
    }
    return text;
}

bool MyXmlRWApp::LoadXML(const QString& archive, const QString& xml) {
    if (archive.isEmpty() || xml.isEmpty()) {
        return false;
    }
    StoreState& state = storeState();
    state.started = true;
    if (state.table.find(archive, xml)) {
        return true;
    }
    if (state.table.full() || !EnsureTempFolder()) {
        return false;
    }
    return loadNewEntry(archive, xml).has_value();
}

namespace {

// keepsUnsaved, below, tells which readings keep a document whose save did not complete.
bool keepsUnsavedWhenReading(Reread reread) {
    return reread == Reread::Fresh || reread == Reread::Refresh;
}

// A document whose last save did not complete holds what its archive lacks, and the exit makes its rescue copy from
// it: read again it would take that with it. It gives way only to a newer entry that another copy saved meanwhile
// (after the conflict message the teacher logs out and in again to take that one), not to one this program wrote
// without reading its time back. nullopt: read the archive; else the document stays, and the value tells whether the
// archive could be read.
std::optional<bool> keepsUnsaved(const OpenDocumentEntry& entry) {
    if (entry.saveState != -1 || !entry.document || entry.anotherCopySaved) {
        return std::nullopt;
    }
    // Merged for another teacher's view, the class would show that view's rows and put them into this one's file.
    if (mergesOnLoad(entry.archivePath, entry.xmlName) && entry.mergedFor != classViewer(entry.archivePath)) {
        return std::nullopt;
    }
    const auto time = platform::archive::GetArchiveEntryTime(entry.xmlName, entry.archivePath, archivePassword());
    if (time && *time != entry.entryTime) {
        const std::optional<bool> own = HoldsOwnUnstampedWrite(entry, entry.archivePath);
        if (!own) {
            return false;
        }
        if (!*own) {
            return std::nullopt;
        }
    }
    return time.has_value();
}

// Reads the document again; false when the archive could not be read, the entry then holding no document.
bool readEntryAgain(const QString& archive, const QString& xml, Reread asked) {
    StoreState& state = storeState();
    const auto index = state.table.find(archive, xml);
    if (!index) {
        return false;
    }
    // A save that reached the archive without its entry time read back left this program's own entry there, unless
    // another copy saved over it since: told by the text it wrote.
    const std::optional<QByteArray> ownWrite = state.table.at(*index).unstampedWrite;
    Reread reread = asked == Reread::Undo && ownWrite ? Reread::UndoOwnWrite : asked;
    state.started = true;
    if (keepsUnsavedWhenReading(reread)) {
        if (const std::optional<bool> kept = keepsUnsaved(state.table.at(*index))) {
            return *kept;
        }
    }
    if (state.table.at(*index).saveState == -1) {
        // What the teacher made of it goes, but not from the exit's rescue copy.
        KeepUnsavedForRescue(state.table.at(*index));
    }
    {
        OpenDocumentEntry& entry = state.table.at(*index);
        const FileTime recorded = entry.entryTime;
        entry.document.reset();
        entry.entryTime = 0;
        // Only the login's reading gives up what the screens read before; any other keeps comparing against it.
        const auto unread = [&] {
            if (reread == Reread::Fresh) {
                return false;
            }
            if (ownWrite) {
                state.droppedReadings[{archive, xml}] = DroppedReading{0, ownWrite};
            } else if (reread != Reread::UndoOwnWrite && recorded != 0) {
                state.droppedReadings[{archive, xml}] = DroppedReading{recorded, std::nullopt};
            }
            return false;
        };
        const std::optional<QString> used = archiveToRead(archive);
        if (!used) {
            return unread();
        }
        const std::optional<Reading> reading =
            readWithTime(archive, *used, xml, entry.extractFolder, ownWrite.has_value());
        if (!reading) {
            return unread();
        }
        const bool ownEntry = ownWrite && reading->digest == *ownWrite;
        if (reread == Reread::UndoOwnWrite && ownWrite && !ownEntry) {
            reread = Reread::Undo;
        }
        const FileTime time = reading->time;
        entry.document = reading->document;
        StampEntry(entry, time);
        const QString before = std::exchange(entry.localCopy, localCopiesOn() ? *used : QString());
        if (before != entry.localCopy) {
            LetGoOfReading(before);
        }
        entry.saveState = 0;
        if (reread == Reread::Fresh) {
            entry.anotherCopySaved = false;
        } else if (!ownEntry && reread != Reread::UndoOwnWrite && recorded != 0 && time != recorded) {
            entry.anotherCopySaved = true;
        }
    }
    if (mergesOnLoad(archive, xml)) {
        QStringList special;
        for (const OpenDocumentEntry& e : state.table.entries()) {
            if (e.archivePath == archive && e.xmlName.startsWith(store::classxml::kSpecialPrefix)) {
                special << e.xmlName;
            }
        }
        for (const QString& name : special) {
            readEntryAgain(archive, name, asked);
        }
        return mergeOrDrop(archive, xml, asked);
    }
    return true;
}

}  // namespace

bool MyXmlRWApp::ReLoadXML(const QString& archive, const QString& xml) {
    return readEntryAgain(archive, xml, Reread::Fresh);
}

bool ReadAgain(const QString& archive, const QString& xml, Reread reread) {
    return readEntryAgain(archive, xml, reread);
}

void ReadAgainAtLogin() {
    StoreState& state = storeState();
    // No screen holds what a document an undo had to drop held: the next load reads what the archive holds then.
    state.droppedReadings.clear();
    std::vector<std::pair<QString, QString>> due;
    for (const OpenDocumentEntry& e : state.table.entries()) {
        if (e.anotherCopySaved || e.saveState == -1) {
            due.emplace_back(e.archivePath, e.xmlName);
        }
    }
    for (const auto& [archive, xml] : due) {
        // "class.xml" reads its special-subject files and class list with it.
        if (!state.table.find(archive, xml) || MyXmlRWApp::ReLoadXML(archive, xml)) {
            continue;
        }
        // Kept while its archive cannot be read; let go when the reading took its document.
        if (const auto index = state.table.find(archive, xml); index && !state.table.at(*index).document) {
            MyXmlRWApp::ReleaseXML(archive, xml);
        }
    }
}

void DropUndone(const QString& archive, const QString& xml, Reread reread) {
    StoreState& state = storeState();
    QStringList names;
    if (xml == store::classxml::kDocument) {
        for (const OpenDocumentEntry& e : state.table.entries()) {
            if (e.archivePath == archive && e.xmlName.startsWith(store::classxml::kSpecialPrefix)) {
                names << e.xmlName;
            }
        }
    }
    names << xml;
    for (const QString& name : names) {
        const auto index = state.table.find(archive, name);
        if (!index) {
            continue;
        }
        const OpenDocumentEntry& entry = state.table.at(*index);
        if (entry.unstampedWrite) {
            state.droppedReadings[{archive, name}] = DroppedReading{0, entry.unstampedWrite};
        } else if (reread != Reread::UndoOwnWrite && entry.entryTime != 0) {
            state.droppedReadings[{archive, name}] = DroppedReading{entry.entryTime, std::nullopt};
        }
        // Released by name, each goes whatever its state, what it held kept for the rescue.
        MyXmlRWApp::ReleaseXML(archive, name);
    }
}

void ForgetArchive(const QString& archive) {
    QStringList names;
    for (const OpenDocumentEntry& e : storeState().table.entries()) {
        if (e.archivePath == archive) {
            names << e.xmlName;
        }
    }
    for (const QString& name : names) {
        if (storeState().table.find(archive, name)) {
            MyXmlRWApp::ReleaseXML(archive, name);
        }
    }
    std::erase_if(storeState().droppedReadings, [&](const auto& kept) { return kept.first.first == archive; });
}

std::optional<std::uint64_t> MyXmlRWApp::DocumentRevision(const QString& archive, const QString& xml) {
    StoreState& state = storeState();
    const auto index = state.table.find(archive, xml);
    if (!index || !state.table.at(*index).document) {
        return std::nullopt;
    }
    return state.table.at(*index).revision;
}

bool MyXmlRWApp::ReleaseXML(const QString& archive, const QString& xml) {
    StoreState& state = storeState();
    const auto index = state.table.find(archive, xml);
    if (!index) {
        return false;
    }
    // What the teacher made of a document whose save did not complete stays for the exit's rescue, whoever lets go
    // of the document (a login-screen job reading the class the teacher left).
    if (state.table.at(*index).saveState == -1) {
        KeepUnsavedForRescue(state.table.at(*index));
    }
    // Keep-mode cleaning leaves the extracted common document; it goes with its entry.
    const QString folder = state.table.at(*index).extractFolder;
    const QString extracted = folder + u'/' + xml;
    if (QFileInfo(extracted).fileName() == kCommonXml && QFileInfo::exists(extracted) && !QFile::remove(extracted)) {
        return false;
    }
    state.table.removeAt(*index);
    GiveBackExtractFolder(folder);
    // A special-subject file whose save did not complete stays, as ReleaseArchive keeps such a document: the exit
    // makes its rescue copy from it.
    if (xml == store::classxml::kDocument) {
        QStringList special;
        for (const OpenDocumentEntry& e : state.table.entries()) {
            if (e.archivePath == archive && e.xmlName.startsWith(store::classxml::kSpecialPrefix) &&
                e.saveState != -1) {
                special << e.xmlName;
            }
        }
        for (const QString& name : special) {
            ReleaseXML(archive, name);
        }
    }
    return true;
}

void MyXmlRWApp::ReleaseArchive(const QString& archive) {
    if (archive.isEmpty()) {
        return;
    }
    // The class is let go (the logout): the next login reads it for what it holds then.
    std::erase_if(storeState().droppedReadings, [&](const auto& kept) { return kept.first.first == archive; });
    QStringList names;
    for (const OpenDocumentEntry& e : storeState().table.entries()) {
        if (e.archivePath == archive && e.saveState != -1) {
            names << e.xmlName;
        }
    }
    for (const QString& name : names) {
        // "class.xml" may have taken some of the later names with it.
        if (storeState().table.find(archive, name)) {
            ReleaseXML(archive, name);
        }
    }
}

bool MyXmlRWApp::RenameXML(const QString& oldArchive, const QString& oldXml, const QString& newArchive,
                           const QString& newXml) {
    if (oldArchive.isEmpty() || oldXml.isEmpty() || newArchive.isEmpty() || newXml.isEmpty()) {
        return false;
    }
    const QString temp = TempFolder();
    if (temp.isEmpty()) {
        return false;
    }
    const QString newLocalCopy = LocalCopyPath(temp, newArchive);
    const auto index = storeState().table.find(oldArchive, oldXml);
    if (!index) {
        return false;
    }
    OpenDocumentEntry& entry = storeState().table.at(*index);
    // The extracted document is usually gone already (each load cleans it away); only one still there moves.
    const QString oldFile = entry.extractFolder + u'/' + oldXml;
    if (oldXml != newXml && QFileInfo::exists(oldFile) &&
        !platform::fs::moveFileReplacing(oldFile, entry.extractFolder + u'/' + newXml)) {
        return false;
    }
    const std::optional<QString> newExtractFolder = MoveExtractFolder(entry.extractFolder, newArchive);
    if (!newExtractFolder) {
        return false;
    }
    entry.extractFolder = *newExtractFolder;
    if (QFileInfo(entry.localCopy).isFile() && !platform::fs::moveFileReplacing(entry.localCopy, newLocalCopy)) {
        return false;
    }
    entry.archivePath = newArchive;
    entry.xmlName = newXml;
    entry.localCopy = newLocalCopy;
    entry.saveState = 0;
    return true;
}

bool MyXmlRWApp::XmlLoadDataUpdate(const QString& oldArchive, const QString& oldXml, const QString& newArchive,
                                   const QString& newXml) {
    StoreState& state = storeState();
    const auto index = state.table.find(oldArchive, oldXml);
    if (!index) {
        return false;
    }
    OpenDocumentEntry& entry = state.table.at(*index);
    if (newArchive == kRetiredName && newXml == kRetiredName) {
        entry.archivePath = newArchive;
        entry.xmlName = newXml;
        if (!RemoveExtractFolder(entry.extractFolder)) {
            return false;
        }
        entry.document.reset();
        entry.extractFolder.clear();
        entry.entryTime = 0;
        return true;
    }
    if (TempFolder().isEmpty()) {
        return false;
    }
    const std::optional<QString> extractFolder = TakeExtractFolder(newArchive);
    if (!extractFolder) {
        return false;
    }
    const std::optional<Reading> reading = readWithTime(newArchive, newArchive, newXml, *extractFolder);
    if (!reading) {
        GiveBackExtractFolder(*extractFolder);
        return false;
    }
    GiveBackExtractFolder(entry.extractFolder);
    entry.document = reading->document;
    entry.archivePath = newArchive;
    entry.xmlName = newXml;
    entry.extractFolder = *extractFolder;
    entry.saveState = 0;
    StampEntry(entry, reading->time);
    // The copy itself is made by the next save.
    entry.localCopy = localCopiesOn() ? LocalCopyPath(TempFolder(), newArchive) : QString();
    return true;
}

bool MyXmlRWApp::DeleteTempZip(const QString& archive) {
    if (!localCopiesOn()) {
        return true;
    }
    if (archive.isEmpty()) {
        return false;
    }
    if (TempFolder().isEmpty()) {
        return true;  // no temporary folder, no copy
    }
    const QString copy = LocalCopyPath(TempFolder(), archive);
    if (QFileInfo::exists(copy) && !QFile::remove(copy)) {
        return false;
    }
    RemoveExtractFolders(archive);
    return true;
}

bool MyXmlRWApp::ChangeTempPath() {
    RescueUnsavedDocuments();
    DropTempFolder();
    storeState().table.clear();
    return !WriteFails(StoreWrite::TempFolder, {}, {}) && EnsureTempFolder();
}

}  // namespace store

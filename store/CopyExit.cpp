#include "platform/archive/ArchiveCommands.h"
#include "platform/fs/AtomicFile.h"
#include "store/ArchiveLock.h"
#include "store/ExtractFolders.h"
#include "store/GetDocument.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StorePaths.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <vector>

namespace store {

namespace {

// "backup_2019Y04M05D" beside the temporary folder.
QString rescueFolder(const QString& tempFolder) {
    const QDate today = QDate::currentDate();
    return TempParentFolder(tempFolder) + u"/backup_"_qs + QString::number(today.year()) + u'Y' +
           QStringLiteral("%1").arg(today.month(), 2, 10, QChar(u'0')) + u'M' +
           QStringLiteral("%1").arg(today.day(), 2, 10, QChar(u'0')) + u'D';
}

// "<name>_1.zip", "<name>_2.zip" …: the first not in the folder yet, so that no rescue is added over another (an
// earlier exit's of the same day among them).
QString numberedRescueName(const QString& folder, const QString& archiveName) {
    const QString base = archiveName.endsWith(u".zip"_qs, Qt::CaseInsensitive) ? archiveName.chopped(4) : archiveName;
    for (int number = 1;; ++number) {
        const QString name = base + u'_' + QString::number(number) + u".zip"_qs;
        if (!QFileInfo::exists(folder + u'/' + name)) {
            return name;
        }
    }
}

// A document whose last save did not complete goes into a dated copy of its archive, so that the changes
// that never reached the archive are not lost with the temporary folder.
void rescue(const UnsavedDocument& unsaved, const QString& folder, const QString& name) {
    const QString backup = folder + u'/' + name;
    // A class deleted or made anew took its working copy with it: the rescue then holds the document alone.
    const bool based = QFileInfo::exists(backup) || platform::fs::copyFileReplacing(unsaved.localCopy, backup);
    if (!based) {
        qWarning().noquote() << u"the rescue copy %1 holds the unsaved document alone"_qs.arg(backup);
    }
    if (!unsaved.text.isEmpty() && MakeExtractFolder(unsaved.extractFolder)) {
        QFile file(unsaved.extractFolder + u'/' + unsaved.xmlName);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(unsaved.text);
        }
    }
    // Nothing to roll back to in a new archive.
    const std::optional<QString> rollBack = based ? std::optional(folder + u"/recv_"_qs + name) : std::nullopt;
    platform::archive::RunArchiver(unsaved.xmlName, true, backup, unsaved.extractFolder, rollBack, archivePassword());
}

// What is unsaved in the store goes into a copy of its archive under the archive's own name, its documents together;
// what a reread took away meanwhile into a numbered copy each. Only a document read through a working copy is
// rescued: the copy is built on that (or holds the document alone when it went with its class), never on the archive
// another copy may have saved since.
void rescueAll(StoreState& state, const QString& tempFolder) {
    std::vector<const OpenDocumentEntry*> open;
    for (const OpenDocumentEntry& entry : state.table.entries()) {
        if (entry.saveState == -1 && entry.document && !entry.localCopy.isEmpty()) {
            open.push_back(&entry);
        }
    }
    std::vector<const UnsavedDocument*> taken;
    for (const UnsavedDocument& unsaved : state.unsavedDocuments) {
        if (!unsaved.localCopy.isEmpty()) {
            taken.push_back(&unsaved);
        }
    }
    const QString folder = rescueFolder(tempFolder);
    if ((open.empty() && taken.empty()) || !QDir().mkpath(folder)) {
        return;
    }
    std::map<QString, QString> names;
    for (const OpenDocumentEntry* entry : open) {
        auto [named, added] = names.try_emplace(entry->archivePath);
        if (added) {
            const QString own = ArchiveFileName(entry->archivePath);
            named->second = QFileInfo::exists(folder + u'/' + own) ? numberedRescueName(folder, own) : own;
        }
        rescue({entry->archivePath, entry->xmlName, entry->localCopy, entry->extractFolder, entry->document->toUtf16()},
               folder, named->second);
    }
    for (const UnsavedDocument* unsaved : taken) {
        rescue(*unsaved, folder, numberedRescueName(folder, ArchiveFileName(unsaved->archivePath)));
    }
}

// The program itself wrote the document into its archive: what the store read of it before is no other copy's
// to compare against. An open one is let go (kept for the rescue when its save did not complete), to be read anew.
void forgetWhatWasRead(const QString& archive, const QString& xml) {
    storeState().droppedReadings.erase({archive, xml});
    MyXmlRWApp::ReleaseXML(archive, xml);
}

}  // namespace

void RescueUnsavedDocuments() {
    StoreState& state = storeState();
    if (const QString temp = TempFolder(); !temp.isEmpty()) {
        rescueAll(state, temp);
    }
    state.unsavedDocuments.clear();
}

bool MyXmlRWApp::CopyFileZipToZip(const QString& sourceArchive, const QString& sourceXml, const QString& targetArchive,
                                  const QString& targetXml) {
    const QString name = targetXml.isEmpty() ? sourceXml : targetXml;
    const QString temp = TempFolder();
    const auto document = OpenDocument(sourceArchive, sourceXml);
    // Only a document in memory is copied: whatever file might lie in the folder is no document of ours.
    if (temp.isEmpty() || name.isEmpty() || !document || WriteFails(StoreWrite::CopyDocument, targetArchive, name)) {
        return false;
    }
    // The written copy goes into a folder of its own, removed with it: no decrypted copy stays behind.
    const std::optional<QString> folder = TakeExtractFolder(sourceArchive);
    if (!folder) {
        return false;
    }
    bool copied = document->save(*folder + u'/' + name);
    if (copied) {
        const ArchiveLock lock(targetArchive);
        copied =
            lock.held() && platform::archive::RunArchiver(name, true, targetArchive, *folder,
                                                          RecoveryCopyPath(temp, sourceArchive), archivePassword());
    }
    RemoveExtractFolder(*folder);
    CleanTempFolder(temp, false);
    if (copied) {
        forgetWhatWasRead(targetArchive, name);
    }
    return copied;
}

bool MyXmlRWApp::ExitXML() {
    StoreState& state = storeState();
    const QString temp = TempFolder();
    RescueUnsavedDocuments();
    if (!state.started) {
        return false;
    }
    DropTempFolder();
    if (!temp.isEmpty()) {
        PurgeOldTempFolders(TempParentFolder(temp));
    }
    state.table.clear();
    state.started = false;
    return true;
}

}  // namespace store

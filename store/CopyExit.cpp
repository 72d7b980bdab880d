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
#include "store/WorkingCopies.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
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

// "<name>_1.zip", "<name>_2.zip" …: the candidates after the archive's own name, so that no rescue is added over
// another (an earlier exit's of the same day, or another copy's exiting at the same moment).
QString numberedRescueName(const QString& archiveName, int number) {
    const QString base = archiveName.endsWith(u".zip"_qs, Qt::CaseInsensitive) ? archiveName.chopped(4) : archiveName;
    return base + u'_' + QString::number(number) + u".zip"_qs;
}

// A rescue is built apart, in this run's private temporary folder, and given its name in the day's folder only when it
// is whole, under a name nothing holds yet: whatever another copy or a tool put in the folder meanwhile is never built
// on, nor written over.
class RescueBuild {
public:
    RescueBuild(const QString& tempFolder, const UnsavedDocument& first) {
        for (int number = 1; m_path.isEmpty() || QFileInfo::exists(m_path); ++number) {
            m_path = tempFolder + u"/rescue"_qs + QString::number(number) + u".zip"_qs;
        }
        m_rollBack = QFileInfo(m_path).absolutePath() + u"/recv_"_qs + QFileInfo(m_path).fileName();
        // The document's class as it was read, when its working copy still holds that reading; else the document
        // alone (its class deleted or made anew took the working copy with it).
        const bool based =
            HoldsTheReading(first.localCopy, first) && platform::fs::copyFileReplacing(first.localCopy, m_path);
        if (!based) {
            qWarning().noquote() << u"the rescue of %1 holds the unsaved document alone"_qs.arg(first.archivePath);
        }
    }
    ~RescueBuild() {
        QFile::remove(m_path);
        QFile::remove(m_rollBack);
    }
    RescueBuild(const RescueBuild&) = delete;
    RescueBuild& operator=(const RescueBuild&) = delete;

    void add(const UnsavedDocument& unsaved) {
        if (!unsaved.text.isEmpty() && MakeExtractFolder(unsaved.extractFolder)) {
            QFile file(unsaved.extractFolder + u'/' + unsaved.xmlName);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                file.write(unsaved.text);
            }
        }
        // Nothing to roll back to in a new archive.
        const bool made = QFileInfo::exists(m_path);
        platform::archive::RunArchiver(unsaved.xmlName, true, m_path, unsaved.extractFolder,
                                       made ? std::optional(m_rollBack) : std::nullopt, archivePassword());
    }

    // Gives the rescue the archive's own name in the folder when asked and free, else the first free numbered one.
    void publish(const QString& folder, const QString& archiveName, bool ownName) {
        if (!QFileInfo::exists(m_path)) {
            return;
        }
        for (int number = ownName ? 0 : 1; number <= kMostRescuesOfADay; ++number) {
            const QString name = number == 0 ? archiveName : numberedRescueName(archiveName, number);
            if (platform::fs::moveFileNoReplace(m_path, folder + u'/' + name)) {
                return;
            }
            if (!QFileInfo::exists(folder + u'/' + name)) {
                break;
            }
        }
        qWarning().noquote() << u"the rescue of %1 could not be put into %2"_qs.arg(archiveName, folder);
    }

private:
    // Past this many of one archive in a day something else fills the folder.
    static constexpr int kMostRescuesOfADay = 10000;
    QString m_path;
    QString m_rollBack;
};

UnsavedDocument unsavedOf(const OpenDocumentEntry& entry) {
    return {entry.archivePath,         entry.xmlName,   entry.localCopy,     entry.extractFolder,
            entry.document->toUtf16(), entry.entryTime, entry.unstampedWrite};
}

// What is unsaved in the store goes into a copy of its archive under the archive's own name, its documents together;
// what a reread took away meanwhile into a numbered copy each. Only a document read through a working copy is
// rescued: the copy is built on the reading it was made from (or holds the document alone when that went with its
// class), never on the archive another copy may have saved since.
void rescueAll(StoreState& state, const QString& tempFolder) {
    std::map<QString, std::vector<UnsavedDocument>> open;
    for (const OpenDocumentEntry& entry : state.table.entries()) {
        if (entry.saveState == -1 && entry.document && !entry.localCopy.isEmpty()) {
            open[entry.archivePath].push_back(unsavedOf(entry));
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
    for (const auto& [archive, documents] : open) {
        // Built on the first document's reading whose working copy still holds it.
        const auto based = std::find_if(documents.begin(), documents.end(),
                                        [](const UnsavedDocument& d) { return HoldsTheReading(d.localCopy, d); });
        RescueBuild build(tempFolder, based != documents.end() ? *based : documents.front());
        for (const UnsavedDocument& document : documents) {
            build.add(document);
        }
        build.publish(folder, ArchiveFileName(archive), true);
    }
    for (const UnsavedDocument* unsaved : taken) {
        RescueBuild build(tempFolder, *unsaved);
        build.add(*unsaved);
        build.publish(folder, ArchiveFileName(unsaved->archivePath), false);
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

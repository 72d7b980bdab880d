/*
 * Brings class archives from other installations into the external folder and takes them out
 * again, keeping the files there and the rows of the class table in step. An import runs its
 * checks before it touches anything, then copies the file and adds the row; a deletion removes the
 * row first and the file after it. FreeFileName keeps a copy from landing on an existing file, and
 * FileInFolder limits deletion to files lying directly in the folder.
 */
#include "totals/ExternalClassFiles.h"

#include "classdata/ClassArchiveQueries.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileAccessWait.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/GradeTotalNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace totals {

QString FreeFileName(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(fileName))) {
        return dir.filePath(fileName);
    }
    const QFileInfo info(fileName);
    // Only the last extension is split off: a taken "a.b.zip" becomes "a.b(2).zip", then
    // "a.b(3).zip".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(u"%1(%2)%3"_qs.arg(base).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

ImportOutcome ImportExternalClass(CDbGradeTotalSetting& setting, std::vector<GradeTotalClassRow*>& rows,
                                  const QString& path, const QString& externalFolder) {
    ImportOutcome outcome;
    if (path.isEmpty()) {
        return outcome;
    }
    const QFileInfo file(path);
    if (!file.isFile()) {
        outcome.result = ImportResult::NotAFile;
        return outcome;
    }
    if (file.suffix() != u"zip"_qs && file.suffix() != u"ZIP"_qs) {
        outcome.result = ImportResult::NotZip;
        return outcome;
    }
    // Read through first: an archive past the bounds is named as such, not taken for another kind of file.
    if (store::CheckArchive(path) == platform::archive::ArchiveCheck::TooLarge) {
        outcome.result = ImportResult::TooLarge;
        return outcome;
    }
    if (classdata::ReadDbCode(path) != names::kGradeTotalDbCode) {
        outcome.result = ImportResult::NotGradeTotal;
        return outcome;
    }
    if (externalFolder.isEmpty() || !QFileInfo(externalFolder).isDir()) {
        outcome.result = ImportResult::BadFolder;
        return outcome;
    }
    // The check also fills in the class name, so the caller has it for a class of another grade or
    // one already imported.
    switch (setting.CheckImportArchive(path, outcome.className)) {
        case ImportCheck::Unreadable:
            outcome.result = ImportResult::NotGradeTotal;
            return outcome;
        case ImportCheck::OtherGrade:
            outcome.result = ImportResult::OtherGrade;
            break;
        case ImportCheck::Taken:
            outcome.result = ImportResult::AlreadyImported;
            break;
        case ImportCheck::Free:
            // Provisional: the copy or the row below can still turn it into a failure.
            outcome.result = ImportResult::Imported;
            break;
    }
    if (outcome.result == ImportResult::Imported) {
        // Another class's export of the same file name may be there already: the copy never replaces a file.
        outcome.copy = FreeFileName(externalFolder, file.fileName());
        if (!platform::fs::copyFileReplacing(path, outcome.copy)) {
            outcome.result = ImportResult::CopyFailed;
        } else if (!setting.AddImportedClass(rows, outcome.copy, outcome.className)) {
            // Without its row the copy would be left in the folder with nothing pointing to it.
            QFile::remove(outcome.copy);
            outcome.result = ImportResult::NotRegistered;
        }
    }
    store::MyXmlRWApp::ReleaseXML(path, names::kDocument);
    return outcome;
}

QString FileInFolder(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty()) {
        return {};
    }
    // Both paths are made absolute and clean first, so that relative parts such as ".." cannot
    // make the comparison of the two strings misleading.
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Imports are copied straight into the folder: a file deeper down or elsewhere is none of ours.
    return QFileInfo(file).absolutePath() == dir ? file : QString();
}

DeleteResult DeleteExternalClass(CDbGradeTotalSetting& setting, const GradeTotalClassRow& row,
                                 const QString& externalFolder, int tries, std::chrono::milliseconds pause) {
    const QString file = FileInFolder(row.archivePath, externalFolder);
    const bool present = QFileInfo::exists(row.archivePath);
    // Waits only for a file that would really be removed. Giving up here, before the row is
    // touched, leaves both row and file as they were.
    if (!file.isEmpty() && present && !platform::fs::waitFileAccessible(file, tries, pause)) {
        return DeleteResult::InUse;
    }
    // The row goes first: a row whose file is gone would stop the grade total.
    if (!setting.DeleteClassRow(row.className, row.samePc)) {
        return DeleteResult::NotWritten;
    }
    // An archive that was already gone counts as deleted once its row is.
    if (!present) {
        return DeleteResult::Deleted;
    }
    store::MyXmlRWApp::ReleaseXML(row.archivePath, names::kDocument);
    // An empty name means the archive lies outside the folder, so it is kept although its row is
    // gone.
    if (file.isEmpty() || !QFile::remove(file)) {
        return DeleteResult::FileKept;
    }
    return DeleteResult::Deleted;
}

}  // namespace totals

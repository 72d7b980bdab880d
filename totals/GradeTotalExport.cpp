// The grade-total class archive: the open class's archive as another installation's grade total reads it.
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileLock.h"
#include "store/XmlTableCursor.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/GradeTotalNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace totals {

using namespace names;

namespace {

// The archive is made beside the destination under a name of its own, and takes the destination's name once
// complete.
bool CopyToWorkFile(const QString& source, const QString& folder, QString& work) {
    QTemporaryFile reserved(QDir(folder).filePath(u".gradetotal-XXXXXX.zip"_qs));
    reserved.setAutoRemove(false);
    if (!reserved.open()) {
        return false;
    }
    work = reserved.fileName();
    reserved.close();
    if (!platform::fs::copyFileReplacing(source, work)) {
        QFile::remove(work);
        return false;
    }
    return true;
}

}  // namespace

bool CDbGradeTotalSetting::ExportClassArchive(const QString& destination) {
    const QString source = archive();
    const QFileInfo target(destination);
    // Writing the export over the class's own archive would lose the class.
    if (source.isEmpty() || SamePathOf(source, destination)) {
        return false;
    }
    QString work;
    if (!CopyToWorkFile(source, target.absolutePath(), work)) {
        return false;
    }
    bool made = false;
    {
        store::XmlTableCursor c;
        if (classdata::OpenDocument(c, work, kDocument)) {
            // Every table must be emptied: a table left whole would carry the pupils' sentences away with the copy.
            // A table the class never had is as empty as it must be.
            bool emptied = true;
            for (const QString* table : kExportEmptiedTables) {
                emptied = c.DeleteRows(*table, {}) && emptied;
            }
            made = emptied && c.Save();
        }
    }
    store::MyXmlRWApp::ReleaseXML(work, kDocument);
    made = made && classdata::WriteDbCode(work, kGradeTotalDbCode);
    made = made && platform::fs::moveFileReplacing(work, destination);
    if (!made) {
        QFile::remove(work);
    }
    QFile::remove(platform::fs::FileLock::lockFilePath(work));
    return made;
}

bool SamePathOf(const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace totals

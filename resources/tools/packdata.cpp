// Packs shipped data documents into one archive, as the program itself stores documents: each as UTF-16LE text
// with a byte-order mark, added by the archiver with the archive password of the given config.ini.
//   packdata <config.ini> <archive> <document.xml>...
// The archive is built beside its target and renamed over it only when complete, so a failed run never leaves
// a half-packed archive that the build would take as up to date.
#include "platform/archive/ArchiveCommands.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/xml/Dom.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool fail(const QString& message) {
    std::fprintf(stderr, "packdata: %s\n", qPrintable(message));
    return false;
}

// The source's own notes (which generator wrote it) mean nothing inside a teacher's data folder.
void removeTopLevelComments(platform::xml::Document& document) {
    for (const platform::xml::Node& child : document.node().children()) {
        if (child.kind() == platform::xml::NodeKind::Comment) {
            document.node().removeChild(child);
        }
    }
}

bool writeStoredForm(const QString& source, const QString& target) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(u"cannot read "_qs + source);
    }
    const auto document = platform::xml::Document::create();
    if (!document->loadBytes(file.readAll())) {
        return fail(source + u" is not well-formed XML"_qs);
    }
    removeTopLevelComments(*document);
    return document->save(target) || fail(u"cannot write "_qs + target);
}

bool pack(const QString& configIni, const QString& archive, const QStringList& documents) {
    const QString password = platform::ini::readProfileString(configIni, u"ARCHIVE"_qs, u"PASSWORD"_qs);
    if (password.isEmpty()) {
        return fail(configIni + u" gives no [ARCHIVE] PASSWORD"_qs);
    }
    const QString targetFolder = QFileInfo(archive).absolutePath();
    if (!QDir().mkpath(targetFolder)) {
        return fail(u"cannot create "_qs + targetFolder);
    }
    QTemporaryDir work(targetFolder + u"/.packdata-XXXXXX"_qs);
    if (!work.isValid()) {
        return fail(u"cannot create a work folder in "_qs + targetFolder);
    }
    const QString packed = work.filePath(QFileInfo(archive).fileName());
    for (const QString& source : documents) {
        const QString name = QFileInfo(source).fileName();
        if (!writeStoredForm(source, work.filePath(name))) {
            return false;
        }
        if (!platform::archive::RunArchiver(name, true, packed, work.path(), std::nullopt, password)) {
            return fail(u"the archiver could not add "_qs + name + u" to "_qs + archive);
        }
    }
    return platform::fs::moveFileReplacing(packed, archive) || fail(u"cannot replace "_qs + archive);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: packdata <config.ini> <archive> <document.xml>...\n");
        return 2;
    }
    return pack(arguments[1], arguments[2], arguments.mid(3)) ? 0 : 1;
}

#include "tests/renovo/RenovoTree.h"

#include "platform/crypto/Sha256.h"
#include "platform/crypto/Signature.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ipc/NamedEvent.h"
#include "renovo/DownloadList.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tests {

namespace {

constexpr int kReadyMs = 20000;

QString sha256Of(const QByteArray& bytes) {
    platform::crypto::Sha256 sha;
    sha.add(bytes);
    return QString::fromLatin1(sha.hexDigest());
}

}  // namespace

// The certificate file's path comes from m_outside, which therefore has to be declared before
// m_authority. The installation starts at version 5, so a published version 6 counts as newer.
RenovoTree::RenovoTree() : m_authority(m_outside.file(u"ca.pem"_qs)) {
    m_server = std::make_unique<LoopbackServer>(m_authority);
    const auto keys = platform::crypto::makeSigningKeys();
    m_secretKey = keys->secretKey;
    write(u"update.pub"_qs, platform::crypto::toKeyText(keys->publicKey));
    write(u"config.ini"_qs,
          "[FILE_PATH]\nDATA_FILE_PATH=\n[UPDATE]\nCA_FILE=" + QFile::encodeName(m_authority.caFile()) + "\n");
    setInstalled(5);
    write(u"talliard"_qs, standInProgram());
    // Adds the owner's execute bit to whatever permissions the file has; startProgram() runs this
    // copy.
    QFile::setPermissions(file(u"talliard"_qs), QFile::permissions(file(u"talliard"_qs)) | QFileDevice::ExeOwner);
    write(u"Data_Talliard2019/BaseXML.zip"_qs, "the masters");
}

// Kills a program that is still running and waits for its end before the members, and with them
// the folder it works in, are destroyed.
RenovoTree::~RenovoTree() {
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->kill();
        m_program->waitForFinished();
    }
}

QByteArray RenovoTree::standInProgram() {
    QFile program(QStringLiteral(FAKE_PROGRAM));
    return program.open(QIODevice::ReadOnly) ? program.readAll() : QByteArray();
}

renovo::Installation RenovoTree::installation() const {
    return renovo::Installation::at(path(), path());
}

QStringList RenovoTree::arguments(qint64 pid) const {
    return {u"Talliard2019"_qs, versionUrl(), u"/talliard"_qs, u"Orvane"_qs, QString::number(pid)};
}

// Dereferences the parse result unchecked, which relies on arguments() giving a well-formed list
// of five.
renovo::RenovoCommandLine RenovoTree::commandLine(qint64 pid) const {
    return *renovo::ParseRenovoCommandLine(arguments(pid));
}

void RenovoTree::setInstalled(int versionNo) const {
    write(u"version.ini"_qs, "[Version]\r\nVersionNo=" + QByteArray::number(versionNo) + "\r\n");
}

int RenovoTree::installed() const {
    // The default of -100 cannot be mistaken for a version these tests install, so a missing file
    // or key shows up in a comparison.
    return platform::ini::readProfileInt(file(u"version.ini"_qs), u"Version"_qs, u"VersionNo"_qs, -100);
}

QString RenovoTree::versionUrl() const {
    return m_server->url(u"/brisel/2019/tk/version_tk.ini"_qs);
}

// Writes the text and registers each file's bytes with the server in the same pass. The version
// file itself is not served until publish() is called.
QByteArray RenovoTree::versionFile(int published, const Sections& sections, const QByteArray& extra) {
    QByteArray text = "[Version]\r\nVersionNo=" + QByteArray::number(published) + "\r\n";
    for (const auto& [version, files] : sections) {
        text += "[VersionNo" + QByteArray::number(version) + "]\r\n";
        // Numbering starts again at 1 in each section, and one number ties together the keys of a
        // file.
        int i = 1;
        for (const Listed& listed : files) {
            // "./big.bin" in version 6 becomes "big.bin", served at /files/6/big.bin. A path
            // without a slash gives index -1, so mid(0) keeps it whole. Two files of one version
            // that share a last name would share an address.
            const QString name = listed.path.mid(listed.path.lastIndexOf(u'/') + 1);
            const QString served = u"/files/%1/%2"_qs.arg(version).arg(name);
            m_server->answer(served, 200, listed.bytes);
            const QByteArray n = QByteArray::number(i++);
            text += "DLFileURL" + n + "=" + listed.address.value_or(m_server->url(served)).toUtf8() + "\r\n";
            text += "DLFilePath" + n + "=" + listed.path.toUtf8() + "\r\n";
            // An explicit size or digest replaces the one worked out from the bytes; this is how a
            // test lists a file that differs from what is served.
            text += "size" + n + "=" + QByteArray::number(listed.listedSize.value_or(listed.bytes.size())) + "\r\n";
            text += "sha256" + n + "=" + listed.listedDigest.value_or(sha256Of(listed.bytes).toLatin1()) + "\r\n";
            if (!listed.mode.isEmpty()) {
                text += "mode" + n + "=" + listed.mode.toLatin1() + "\r\n";
            }
        }
    }
    return text + "[Data]\r\nfolder=" + platform::fs::kDataFolderName.toUtf8() + "\r\n" + extra;
}

QByteArray RenovoTree::sign(const QByteArray& bytes) const {
    return platform::crypto::toKeyText(*platform::crypto::signDetached(bytes, m_secretKey));
}

// The signature is made over the very bytes that are served, and its address is that of the
// version file with ".sig" added.
void RenovoTree::publish(const QByteArray& versionFile) {
    m_server->answer(u"/brisel/2019/tk/version_tk.ini"_qs, 200, versionFile);
    m_server->answer(u"/brisel/2019/tk/version_tk.ini.sig"_qs, 200, sign(versionFile));
}

std::map<QString, RenovoTree::FileState> RenovoTree::snapshot() const {
    std::map<QString, FileState> files;
    // Hidden files are included so that leftovers with a leading dot are noticed too. The map
    // sorts by relative path, so the order of the walk does not affect a comparison.
    QDirIterator it(path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QDir(path()).relativeFilePath(it.next());
        if (name.startsWith(u"RenovoLog"_qs)) {
            continue;
        }
        // The locks the program and the updater take on an archive of the data folder lie beside it; they hold
        // nothing.
        if (const QString file = QFileInfo(name).fileName(); file.startsWith(u'.') && file.endsWith(u".lock"_qs)) {
            continue;
        }
        struct stat st {};
        ::stat(QFile::encodeName(it.filePath()).constData(), &st);
        // 07777 keeps the set-id and sticky bits along with the permissions, so a change to any of
        // them makes two snapshots differ.
        files[name] = {read(name), st.st_mode & 07777};
    }
    return files;
}

QStringList RenovoTree::logFiles() const {
    return QDir(path()).entryList({u"RenovoLog*.txt"_qs}, QDir::Files);
}

qint64 RenovoTree::startProgram() {
    // The updater starts the program again from this process: it inherits where to record.
    qputenv("FAKE_PROGRAM_RECORD", QFile::encodeName(m_outside.file(u"program.txt"_qs)));
    m_program = std::make_unique<QProcess>();
    m_program->setWorkingDirectory(path());
    m_program->start(file(u"talliard"_qs), {u"--wait"_qs});
    // A started process is not enough: the caller needs the program's event to exist. On failure
    // the test is marked as failed and 0 is returned in place of a process id.
    if (!m_program->waitForStarted() ||
        !QTest::qWaitFor([] { return platform::ipc::NamedEvent::exists(u"Orvane"_qs); }, kReadyMs)) {
        ADD_FAILURE() << "the stand-in program did not come up";
        return 0;
    }
    return m_program->processId();
}

bool RenovoTree::programRunning() const {
    return m_program && m_program->state() != QProcess::NotRunning;
}

// Reads the file afresh on each call, so tests can poll it for new lines.
QStringList RenovoTree::programRecord() const {
    return QString::fromUtf8(m_outside.read(u"program.txt"_qs)).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace tests

#pragma once

#include "renovo/Installation.h"
#include "renovo/RenovoCommandLine.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestAuthority.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace tests {

// An installation for the updater's tests: the stand-in program as "talliard", version.ini, config.ini and the
// maker's public key of a signing key made for the test, with the maker's server on HTTPS (certified by an
// authority only this installation's config.ini trusts) and a data folder below it.
class RenovoTree {
public:
    RenovoTree();
    ~RenovoTree();

    QString path() const { return m_folder.path(); }
    QString file(const QString& name) const { return m_folder.file(name); }
    QString write(const QString& name, const QByteArray& bytes) const { return m_folder.write(name, bytes); }
    QByteArray read(const QString& name) const { return m_folder.read(name); }

    renovo::Installation installation() const;
    renovo::RenovoCommandLine commandLine(qint64 pid) const;
    QStringList arguments(qint64 pid) const;
    void setInstalled(int versionNo) const;
    int installed() const;

    // One file a version lists. Its bytes are served at /files/<version>/<name>; what the list says of it (size,
    // digest, address) can be made to differ from them.
    struct Listed {
        QString path;  // DLFilePath
        QByteArray bytes;
        QString mode = {};  // empty: no mode key
        std::optional<qint64> listedSize = {};
        std::optional<QByteArray> listedDigest = {};
        std::optional<QString> address = {};
    };
    using Sections = std::vector<std::pair<int, std::vector<Listed>>>;
    // The version file of a published number with its sections (newest first, as the maker writes them), and
    // [Data] folder=Data_Talliard2019; its files answered by the server.
    QByteArray versionFile(int published, const Sections& sections, const QByteArray& extra = {});
    // Serves the version file and its signature by the test's key.
    void publish(const QByteArray& versionFile);
    QByteArray sign(const QByteArray& bytes) const;
    QString versionUrl() const;
    QString caFile() const { return m_authority.caFile(); }
    LoopbackServer& server() { return *m_server; }

    // Every file below the installation, with its bytes and mode, but the updater's logs and the archives' lock files.
    struct FileState {
        QByteArray bytes;
        unsigned mode = 0;
        bool operator==(const FileState&) const = default;
        friend void PrintTo(const FileState& state, std::ostream* out) {
            *out << state.bytes.size() << " bytes, mode " << std::oct << state.mode << std::dec;
        }
    };
    std::map<QString, FileState> snapshot() const;
    QStringList logFiles() const;

    // The stand-in program, started as the program is when its version dialog hands over: its process id once it
    // waits on its event.
    qint64 startProgram();
    bool programRunning() const;
    // What the stand-in recorded: "started <folder>", "event", "closed" lines.
    QStringList programRecord() const;

    static QByteArray standInProgram();

private:
    TempFolder m_folder;
    TempFolder m_outside;
    TestAuthority m_authority;
    std::unique_ptr<LoopbackServer> m_server;
    QByteArray m_secretKey;
    std::unique_ptr<QProcess> m_program;
};

}  // namespace tests

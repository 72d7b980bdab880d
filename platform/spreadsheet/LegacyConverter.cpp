#include "platform/spreadsheet/LegacyConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <sys/types.h>
#include <unistd.h>
#include <csignal>

namespace platform::spreadsheet {

namespace {

constexpr std::chrono::milliseconds kDefaultTimeLimit{120'000};
constexpr int kEndWaitMs = 5000;

struct Settings {
    QString program;
    bool overridden = false;
    std::chrono::milliseconds limit = kDefaultTimeLimit;
};

Settings& settings() {
    static Settings s;
    return s;
}

QString filterFor(const QString& format) {
    return format == u"xls" ? QStringLiteral("xls:MS Excel 97") : QStringLiteral("xlsx:Calc MS Excel 2007 XML");
}

}  // namespace

LegacyConverter::LegacyConverter() {
    QDir work(m_work.path());
    work.mkdir(QStringLiteral("in"));
    work.mkdir(QStringLiteral("out"));
    work.mkdir(QStringLiteral("profile"));
}

QString LegacyConverter::workFile(const QString& name) const {
    return m_work.filePath(u"in/"_qs + name);
}

QString LegacyConverter::program() {
    if (settings().overridden) {
        return QFileInfo(settings().program).isExecutable() ? settings().program : QString();
    }
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

void LegacyConverter::setProgram(const QString& program) {
    settings().program = program;
    settings().overridden = !program.isEmpty();
}

std::chrono::milliseconds LegacyConverter::timeLimit() {
    return settings().limit;
}

void LegacyConverter::setTimeLimit(std::chrono::milliseconds limit) {
    settings().limit = limit.count() > 0 ? limit : kDefaultTimeLimit;
}

LegacyConverter::Result LegacyConverter::convert(const QString& input, const QString& format) {
    Result result;
    const QString soffice = program();
    if (soffice.isEmpty()) {
        result.status = Status::NoConverter;
        return result;
    }
    if (!m_work.isValid()) {
        return result;
    }
    const QString source = QFileInfo(input).absoluteFilePath();
    const QString inFolder = m_work.filePath(QStringLiteral("in"));
    QString staged = source;
    if (QFileInfo(source).absolutePath() != inFolder) {
        staged = workFile(QStringLiteral("book.") + QFileInfo(source).suffix().toLower());
        QFile::remove(staged);
        if (!QFile::copy(source, staged)) {
            return result;
        }
    }
    const QString outFolder = m_work.filePath(QStringLiteral("out"));
    const QStringList arguments = {
        QStringLiteral("--headless"),
        QStringLiteral("--invisible"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nologo"),
        QStringLiteral("--nodefault"),
        QStringLiteral("--nolockcheck"),
        QStringLiteral("-env:UserInstallation=") +
            QUrl::fromLocalFile(m_work.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded),
        QStringLiteral("--convert-to"),
        filterFor(format),
        QStringLiteral("--outdir"),
        outFolder,
        staged,
    };
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // Its own process group, so a time-out ends LibreOffice's helpers too.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(soffice, arguments);
    if (!process.waitForStarted()) {
        result.status = Status::NoConverter;
        return result;
    }
    const qint64 pid = process.processId();
    const bool finished = process.waitForFinished(static_cast<int>(settings().limit.count()));
    ::kill(-static_cast<pid_t>(pid), SIGKILL);
    if (!finished) {
        process.waitForFinished(kEndWaitMs);
        result.status = Status::TimedOut;
        return result;
    }
    const QString output = QDir(outFolder).filePath(QFileInfo(staged).completeBaseName() + u'.' + format);
    const QFileInfo made(output);
    if (process.exitStatus() != QProcess::NormalExit || !made.isFile() || made.size() == 0) {
        return result;
    }
    result.status = Status::Converted;
    result.output = output;
    return result;
}

}  // namespace platform::spreadsheet

#include "platform/spreadsheet/LegacyConverter.h"

#include "platform/fs/TemporaryFiles.h"
#include "platform/notices/Progress.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <sys/types.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>

namespace platform::spreadsheet {

namespace {

constexpr std::chrono::milliseconds kDefaultTimeLimit{120'000};
constexpr int kEndWaitMs = 5000;
// How often the wait tells how long it has taken.
constexpr qint64 kProgressTickMs = 250;
constexpr char16_t kConvertingText[] = u"エクセルファイルを変換しています... (%1秒)";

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

// Waits for the conversion within the limit, its progress shown all along: how long it has taken, and the bar
// moving toward the limit, so that a conversion of many seconds never looks like a program that hangs. True when
// the process ended (well or not) in time.
bool waitShowingProgress(QProcess& process, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 elapsed = clock.elapsed();
        const QString text = QString::fromUtf16(kConvertingText).arg(elapsed / 1000);
        const qint64 percent = std::clamp<qint64>(1 + elapsed * 98 / std::max<qint64>(limit.count(), 1), 1, 99);
        platform::notices::reportProgress({static_cast<int>(percent), text});
        if (process.state() == QProcess::NotRunning) {
            return true;
        }
        if (elapsed >= limit.count()) {
            return false;
        }
        process.waitForFinished(static_cast<int>(std::min(kProgressTickMs, limit.count() - elapsed)));
    }
}

}  // namespace

LegacyConverter::LegacyConverter() : m_work(platform::fs::temporaryFilesFolder() + u"/talliard-convert-XXXXXX"_qs) {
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
    const bool finished = waitShowingProgress(process, settings().limit);
    platform::notices::reportProgress(platform::notices::kProgressComplete);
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

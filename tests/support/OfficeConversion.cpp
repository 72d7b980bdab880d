#include "tests/support/OfficeConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace tests {

namespace {

constexpr int kConversionLimitMs = 180'000;

}  // namespace

QString officeProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool officeRequired() {
    return qEnvironmentVariableIsSet("CI");
}

QStringList convertWithOffice(const QString& input, const QString& filter, const QString& outFolder) {
    const QString program = officeProgram();
    if (program.isEmpty()) {
        return {};
    }
    QTemporaryDir profile;
    QDir().mkpath(outFolder);
    const QString stem = QFileInfo(input).completeBaseName();
    const auto ours = [&](const QString& name) {
        return (name.startsWith(stem + u'.') || name.startsWith(stem + u'-')) &&
               QDir(outFolder).absoluteFilePath(name) != QFileInfo(input).absoluteFilePath();
    };
    // What an earlier run left under the same name goes first.
    for (const QString& name : QDir(outFolder).entryList(QDir::Files)) {
        if (ours(name)) {
            QFile::remove(QDir(outFolder).filePath(name));
        }
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                            QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outFolder,
                            QFileInfo(input).absoluteFilePath()});
    if (!process.waitForFinished(kConversionLimitMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // LibreOffice names what it writes after the input: "book.pdf", or "book-Sheet1.csv" per sheet.
    QStringList made;
    for (const QString& name : QDir(outFolder).entryList(QDir::Files, QDir::Name)) {
        if (ours(name)) {
            made << QDir(outFolder).filePath(name);
        }
    }
    return made;
}

}  // namespace tests

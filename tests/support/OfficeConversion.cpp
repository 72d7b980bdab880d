#include "tests/support/OfficeConversion.h"

#include "tests/support/ExternalTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace tests {

namespace {

constexpr int kConversionLimitMs = 180'000;

}  // namespace

QStringList convertWithOffice(const QString& input, const QString& filter, const QString& outFolder) {
    const QString program = requiredTool(QStringLiteral("soffice"));
    if (program.isEmpty()) {
        return {};
    }
    QTemporaryDir profile;
    // LibreOffice writes into a folder of this call's own: tests converting books with similar names at the same
    // time must never take or delete each other's files.
    QTemporaryDir converted;
    QDir().mkpath(outFolder);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                            QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), converted.path(),
                            QFileInfo(input).absoluteFilePath()});
    if (!process.waitForFinished(kConversionLimitMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // LibreOffice names what it writes after the input: "book.pdf", or "book-Sheet1.csv" per sheet.
    QStringList made;
    for (const QString& name : QDir(converted.path()).entryList(QDir::Files, QDir::Name)) {
        const QString target = QDir(outFolder).filePath(name);
        QFile::remove(target);
        if (QFile::copy(QDir(converted.path()).filePath(name), target)) {
            made << target;
        }
    }
    return made;
}

}  // namespace tests

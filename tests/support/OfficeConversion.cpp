#include "tests/support/OfficeConversion.h"

#include "tests/support/ExternalTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

namespace tests {

namespace {

constexpr int kConversionLimitMs = 180'000;
// A further file of one run takes far less than the start: its share of the limit.
constexpr int kFurtherFileMs = 30'000;

// Runs LibreOffice on the files, writing into `converted`; false when it did not end in time.
bool runOffice(const QString& program, const QStringList& files, const QString& filter, const QString& converted) {
    QTemporaryDir profile;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The reader apart from the program writes the numbers it read with a point, whatever language the test runs
    // under: what differs must be the program's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    QStringList arguments = {QStringLiteral("--headless"),
                             QStringLiteral("--norestore"),
                             QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                             QStringLiteral("--convert-to"),
                             filter,
                             QStringLiteral("--outdir"),
                             converted};
    for (const QString& file : files) {
        arguments << QFileInfo(file).absoluteFilePath();
    }
    process.start(program, arguments);
    const int limit = kConversionLimitMs + kFurtherFileMs * static_cast<int>(std::max<qsizetype>(files.size() - 1, 0));
    if (!process.waitForFinished(limit)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return true;
}

}  // namespace

QStringList convertWithOffice(const QString& input, const QString& filter, const QString& outFolder) {
    const QString program = requiredTool(QStringLiteral("soffice"));
    if (program.isEmpty()) {
        return {};
    }
    // LibreOffice writes into a folder of this call's own: tests converting books with similar names at the same
    // time must never take or delete each other's files.
    QTemporaryDir converted;
    QDir().mkpath(outFolder);
    if (!runOffice(program, {input}, filter, converted.path())) {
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

std::vector<QStringList> convertWithOffice(const QStringList& inputs, const QString& filter, const QString& outFolder) {
    std::vector<QStringList> made(static_cast<size_t>(inputs.size()));
    const QString program = inputs.isEmpty() ? QString() : requiredTool(QStringLiteral("soffice"));
    if (program.isEmpty()) {
        return made;
    }
    // Each input goes in under a name of its own ("b1.xls", "b2.xls" …), so that what LibreOffice names after it
    // ("b1-Sheet1.csv") tells whose it is however alike the inputs' names.
    QTemporaryDir staged;
    QTemporaryDir converted;
    QDir().mkpath(outFolder);
    QStringList files;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const QFileInfo input(inputs[i]);
        const QString copy = staged.filePath(QStringLiteral("b%1.%2").arg(i + 1).arg(input.suffix()));
        if (!QFile::copy(input.absoluteFilePath(), copy)) {
            return made;
        }
        files << copy;
    }
    if (!runOffice(program, files, filter, converted.path())) {
        return made;
    }
    for (const QString& name : QDir(converted.path()).entryList(QDir::Files, QDir::Name)) {
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            const QString stem = QStringLiteral("b%1").arg(i + 1);
            if (!name.startsWith(stem + u'-') && !name.startsWith(stem + u'.')) {
                continue;
            }
            const QString target =
                QDir(outFolder).filePath(QFileInfo(inputs[i]).completeBaseName() + name.mid(stem.size()));
            QFile::remove(target);
            if (QFile::copy(QDir(converted.path()).filePath(name), target)) {
                made[static_cast<size_t>(i)] << target;
            }
        }
    }
    return made;
}

}  // namespace tests

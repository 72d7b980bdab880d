#include "tests/support/ExternalTools.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <map>

namespace tests {

namespace {

const std::map<QString, QString>& packages() {
    static const std::map<QString, QString> byProgram = {
        {QStringLiteral("soffice"), QStringLiteral("libreoffice-calc-nogui")},
        {QStringLiteral("pdftotext"), QStringLiteral("poppler-utils")},
        {QStringLiteral("pdfinfo"), QStringLiteral("poppler-utils")},
        {QStringLiteral("pdftoppm"), QStringLiteral("poppler-utils")},
        {QStringLiteral("pdffonts"), QStringLiteral("poppler-utils")},
        {QStringLiteral("pdfimages"), QStringLiteral("poppler-utils")},
        {QStringLiteral("python3"), QStringLiteral("python3")},
        {QStringLiteral("7zz"), QStringLiteral("7zip")},
        {QStringLiteral("ssconvert"), QStringLiteral("gnumeric")},
    };
    return byProgram;
}

}  // namespace

QString requiredTool(const QString& program) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        const auto package = packages().find(program);
        ADD_FAILURE() << program.toStdString() << " is not installed (package "
                      << (package == packages().end() ? QStringLiteral("?") : package->second).toStdString()
                      << "; scripts/install-deps installs it)";
    }
    return path;
}

}  // namespace tests

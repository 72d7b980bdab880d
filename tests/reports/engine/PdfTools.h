#pragma once

#include "tests/support/ExternalTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tests {

// The poppler tools the tests read printed PDF files with; a missing one fails the test, naming it.
inline QString runTool(const QString& program, const QStringList& arguments) {
    const QString path = requiredTool(program);
    if (path.isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the file, laid out as on the page.
inline QString pdfText(const QString& file) {
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

inline int pdfPageCount(const QString& file) {
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto match = pages.match(runTool(QStringLiteral("pdfinfo"), {file}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Whether the text holds the page stamp "n/countページ"; the stamp's own advances may part its characters.
inline bool hasStamp(const QString& text, int running, int count) {
    const QRegularExpression stamp(QStringLiteral("(^|\\D)%1\\s*/\\s*%2\\s*ページ").arg(running).arg(count));
    return stamp.match(text).hasMatch();
}

}  // namespace tests

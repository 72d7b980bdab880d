#pragma once

#include "tests/support/ExternalTools.h"

#include <QFile>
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

// The pages the file's page tree counts, read from the file as the printer wrote it: the trailer's catalog, its page
// tree, the tree's count. Hundreds of printed files are counted in a run, and a tool started for each costs more than
// the rest of the count. -1 where the file writes no such tree plainly.
inline int pdfPageTreeCount(const QString& file) {
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QString bytes = QString::fromLatin1(pdf.readAll());
    // The dictionary of the object numbered by the reference the key names in the text.
    const auto referenced = [&bytes](const QString& text, const QString& key) -> QString {
        const QRegularExpression reference(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(key));
        QRegularExpressionMatch found;
        for (auto matches = reference.globalMatch(text); matches.hasNext();) {
            found = matches.next();
        }
        if (!found.hasMatch()) {
            return {};
        }
        const QRegularExpression object(QStringLiteral("(?:^|\\s)%1\\s+0\\s+obj\\b(.*?)endobj").arg(found.captured(1)),
                                        QRegularExpression::DotMatchesEverythingOption);
        return object.match(bytes).captured(1);
    };
    const QString tree = referenced(referenced(bytes, QStringLiteral("Root")), QStringLiteral("Pages"));
    const QRegularExpression count(
        QStringLiteral("/Type\\s*/Pages\\b.*/Count\\s+(\\d+)|/Count\\s+(\\d+).*/Type\\s*/Pages\\b"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto match = count.match(tree);
    if (!match.hasMatch()) {
        return -1;
    }
    return (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1)).toInt();
}

// The pages of the file: its page tree's count, or what pdfinfo reads where the tree is not written plainly.
inline int pdfPageCount(const QString& file) {
    if (const int counted = pdfPageTreeCount(file); counted >= 0) {
        return counted;
    }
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

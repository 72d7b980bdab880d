#pragma once

#include "platform/paint/PaintContext.h"
#include "reports/book/ReportOwner.h"
#include "reports/engine/CExReport.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/ExternalTools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace tests {

// The screen behind an exported report: every page the book has is built; the pages it refuses are not.
struct ExportOwner : reports::ReportOwner {
    explicit ExportOwner(reports::CExReport& report) : m_report(report) { report.SetOwner(this); }
    ~ExportOwner() override { m_report.SetOwner(nullptr); }

    int BuildReportPage(int page) override {
        built.push_back(page);
        return refused.count(page) || !m_report.book()->pageAt(page) ? 1 : 0;
    }
    void DrawReportGraph(const reports::ReportGraphDrawRequest& request) override {
        graphs.push_back(request.rect);
        const platform::paint::Font* font = request.font(1);
        graphFontHeights.push_back(font ? font->logicalHeight() : 0);
        request.context->painter().fillRect(request.rect.adjusted(4, 4, -4, -4), Qt::red);
    }

    reports::CExReport& m_report;
    std::set<int> refused;
    std::vector<int> built;
    std::vector<QRect> graphs;
    // The height of slot 1's font handed with each graph's draw request.
    std::vector<int> graphFontHeights;
};

// CSV files as Python's csv module reads them, all in one run of Python (slow to start): per file, in their order,
// the rows of its fields. The running test fails when Python does not answer.
inline std::vector<std::vector<QStringList>> readWithPythonCsv(const QStringList& paths) {
    constexpr int kReadLimitMs = 120'000;
    std::vector<std::vector<QStringList>> files(static_cast<size_t>(paths.size()));
    if (paths.isEmpty()) {
        return files;
    }
    QProcess python;
    python.start(
        requiredTool(QStringLiteral("python3")),
        QStringList{QStringLiteral("-c"), QStringLiteral("import csv, json, sys\n"
                                                         "out = []\n"
                                                         "for path in sys.argv[1:]:\n"
                                                         "    with open(path, encoding='utf-8-sig', newline='') as f:\n"
                                                         "        out.append(list(csv.reader(f)))\n"
                                                         "print(json.dumps(out))")} +
            paths);
    if (!python.waitForFinished(kReadLimitMs)) {
        ADD_FAILURE() << "Python did not read the CSV files in time: " << paths.join(u' ').toStdString();
        python.kill();
        python.waitForFinished();
        return files;
    }
    const QJsonArray read = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (qsizetype i = 0; i < read.size() && i < paths.size(); ++i) {
        for (const QJsonValue row : read[i].toArray()) {
            QStringList fields;
            for (const QJsonValue field : row.toArray()) {
                fields << field.toString();
            }
            files[static_cast<size_t>(i)].push_back(fields);
        }
    }
    return files;
}

// A CSV file as Python's csv module reads it: the rows of its fields.
inline std::vector<QStringList> readWithPythonCsv(const QString& path) {
    return readWithPythonCsv(QStringList{path}).front();
}

}  // namespace tests

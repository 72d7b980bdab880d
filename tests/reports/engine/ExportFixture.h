#pragma once

#include "platform/paint/PaintContext.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/ReportOwner.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/ExternalTools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <set>
#include <vector>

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

// A CSV file as Python's csv module reads it: the rows of its fields.
inline std::vector<QStringList> readWithPythonCsv(const QString& path) {
    QProcess python;
    python.start(requiredTool(QStringLiteral("python3")),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f))))"),
                  path});
    python.waitForFinished();
    std::vector<QStringList> rows;
    for (const QJsonValue row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue field : row.toArray()) {
            fields << field.toString();
        }
        rows.push_back(fields);
    }
    return rows;
}

}  // namespace tests

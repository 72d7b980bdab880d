#pragma once

#include <QString>
#include <QStringList>

namespace tests {

// The command-line zip archiver that interoperability tests check our archives against.
QString zipToolPath();

struct ToolResult {
    int exitCode = -1;
    QString output;
};

// Runs the tool with the arguments in the folder; exit code -1 when it cannot be started.
ToolResult runZipTool(const QStringList& arguments, const QString& folder = {});

}  // namespace tests

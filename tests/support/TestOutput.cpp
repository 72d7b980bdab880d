#include "tests/support/TestOutput.h"

#include <QDir>

namespace tests {

QString testOutputFolder(const QString& suite) {
    const QString root = qEnvironmentVariable("TALLIARD_TEST_OUTPUT", QStringLiteral(TALLIARD_TEST_OUTPUT_ROOT));
    const QString folder = QDir(root).filePath(suite);
    QDir().mkpath(folder);
    return folder;
}

}  // namespace tests

/*
 * Resolves a relative path against the data root; an environment variable that is set, even to
 * nothing, overrides the compiled-in root.
 */
#include "tests/support/TestData.h"

#include <QDir>

namespace tests {

QString testDataFile(const QString& relativePath) {
    const QString root = qEnvironmentVariableIsSet("TALLIARD_TEST_DATA") ? qEnvironmentVariable("TALLIARD_TEST_DATA")
                                                                         : QStringLiteral(TALLIARD_TEST_DATA_ROOT);
    return QDir(root).filePath(relativePath);
}

}  // namespace tests

#include "tests/support/TestOutput.h"

#include <QDir>

namespace tests {

QString testOutputFolder(const QString& suite) {
    const QByteArray configured = qgetenv("TALLIARD_TEST_OUTPUT");
    const QString base =
        configured.isEmpty() ? QStringLiteral(TALLIARD_TEST_OUTPUT_DEFAULT) : QString::fromLocal8Bit(configured);
    const QString folder = QDir(base).filePath(suite);
    QDir().mkpath(folder);
    return folder;
}

}  // namespace tests

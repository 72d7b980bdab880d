/*
 * Chooses the root for test output, creates the suite's folder below it and saves pictures there.
 */
#include "tests/support/TestOutput.h"

#include <QDir>
#include <QImage>

namespace tests {

QString testOutputFolder(const QString& suite) {
    const QString root = qEnvironmentVariableIsSet("TALLIARD_TEST_OUTPUT")
                             ? qEnvironmentVariable("TALLIARD_TEST_OUTPUT")
                             : QStringLiteral(TALLIARD_TEST_OUTPUT_ROOT);
    const QString folder = QDir(root).filePath(suite);
    // The result is not looked at; if the folder is missing, saveTestPicture's save fails and it
    // returns an empty path.
    QDir().mkpath(folder);
    return folder;
}

QString saveTestPicture(const QImage& picture, const QString& suite, const QString& name) {
    const QString path = QDir(testOutputFolder(suite)).filePath(name + QStringLiteral(".png"));
    return picture.save(path) ? path : QString();
}

}  // namespace tests

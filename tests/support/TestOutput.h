#pragma once

#include <QString>

class QImage;

namespace tests {

// The folder where a test suite leaves what it renders (pictures, documents) for people to look at:
// build/test-output/<suite>/, or <TALLIARD_TEST_OUTPUT>/<suite>/ when that variable is set. Made when missing.
QString testOutputFolder(const QString& suite);

// Saves the picture as <name>.png in the suite's folder; its path, or an empty string when it could not be written.
QString saveTestPicture(const QImage& picture, const QString& suite, const QString& name);

}  // namespace tests

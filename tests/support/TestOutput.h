#pragma once

#include <QString>

namespace tests {

// The folder a test suite writes what it renders into (pictures, PDFs, workbooks), made when missing: the
// folder named by TALLIARD_TEST_OUTPUT, else build/test-output, followed by the suite's name.
QString testOutputFolder(const QString& suite);

}  // namespace tests

#pragma once

#include <QString>

namespace tests {

// A file of the tests' own data (tests/data of the source tree): below TALLIARD_TEST_DATA when that variable is
// set (ctest sets it for every test), else below the source tree this build was made from.
QString testDataFile(const QString& relativePath);

}  // namespace tests

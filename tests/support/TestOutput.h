#pragma once

#include <QString>

namespace tests {

// The folder a suite's rendered pictures, PDFs and workbooks go to, made if missing: build/test-output/<suite>/,
// or <suite>/ below $TALLIARD_TEST_OUTPUT when that is set. The files stay after the run to be looked at.
QString testOutputFolder(const QString& suite);

}  // namespace tests

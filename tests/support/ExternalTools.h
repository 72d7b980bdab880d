#pragma once

#include <QString>

namespace tests {

// The programs outside the build that the tests run: LibreOffice ("soffice"), the poppler tools ("pdftotext",
// "pdfinfo", "pdftoppm", "pdffonts", "pdfimages"), "python3", the zip archiver ("7zz") and Gnumeric's "ssconvert"; scripts/install-deps
// installs them all. A test that needs one asks here: its path, or, when it is not installed, a failure of the running
// test that names it and its package, and an empty path. So no check passes or skips unseen on a machine that lacks
// one.
QString requiredTool(const QString& program);

}  // namespace tests

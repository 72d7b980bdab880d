#pragma once

#include "tests/support/FullClass.h"

#include <QByteArray>

namespace tests {

// What a full class is made from, as a key of the made classes kept (ClassArchiveCache): every option, and the
// shipped archives class creation reads. Two classes of equal keys hold the same rows.
QByteArray FullClassKey(const FullClassOptions& options);

}  // namespace tests

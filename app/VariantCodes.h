#pragma once

#include <QString>

namespace app {

// [EXVERSION] ID values of the three distributions. Installation data, not secrets.
inline QString standardVariantCode() {
    return QStringLiteral("TLD9STD");
}
inline QString sharedFolderVariantCode() {
    return QStringLiteral("TLD9SHR");
}
inline QString gradeListVariantCode() {
    return QStringLiteral("TLD9GRL");
}

}  // namespace app

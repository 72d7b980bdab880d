#pragma once

#include <QString>

namespace common {

// The product title: window title, single-instance lock name, message-box caption.
inline QString productTitle() {
    return QStringLiteral("Talliard2019");
}

// The maker of the program and of its tests, as the test settings name it.
inline QString makerName() {
    return QStringLiteral("Velmora");
}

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

}  // namespace common

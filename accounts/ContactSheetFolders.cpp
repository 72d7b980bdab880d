#include "accounts/ContactSheetFolders.h"

#include "common/Product.h"

#include <QDir>

namespace accounts {

namespace {

constexpr qsizetype kWholeRowLength = 64;
constexpr qsizetype kFirstRowLength = 65;
constexpr qsizetype kSplitAtSeparatorBelow = 130;
constexpr char16_t kProgramVersionFormat[] = u"%1 Version 1.0.%2";

}  // namespace

std::pair<QString, QString> SplitFolderText(const QString& text) {
    if (text.size() <= kWholeRowLength) {
        return {text, {}};
    }
    if (text.size() >= kSplitAtSeparatorBelow) {
        // Cut after 65 characters, the second row of a folder as long as the class setting takes would hold up to
        // 190 and run far past its box; halves fit the two rows.
        const qsizetype half = (text.size() + 1) / 2;
        return {text.left(half), text.mid(half)};
    }
    qsizetype cut = kFirstRowLength;
    const qsizetype separator = text.left(kFirstRowLength).lastIndexOf(QDir::separator());
    if (separator >= 0) {
        cut = separator + 1;
    }
    return {text.left(cut), text.mid(cut)};
}

QString ProgramVersionText(int versionNumber) {
    return QString::fromUtf16(kProgramVersionFormat).arg(common::productTitle()).arg(versionNumber);
}

}  // namespace accounts

#include "accounts/ClassListText.h"

#include "accounts/LoginScreenIds.h"
#include "platform/text/Cp932.h"

#include <QFileInfo>

namespace accounts {

namespace {

constexpr char16_t kFullWidthSpace = u'\u3000';
constexpr char16_t kNarrowFirst = 0x20;
constexpr char16_t kNarrowLast = 0xFE;

// The bytes a character takes in the Japanese ANSI code page; one that has none is written as one "?".
qsizetype ansiBytes(const QString& character) {
    const std::optional<QByteArray> bytes = platform::text::toCp932(character);
    return bytes ? bytes->size() : 1;
}

}  // namespace

QString FillTeacherName(const QString& name) {
    qsizetype narrow = 0;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= kNarrowFirst && c <= kNarrowLast) {
            ++narrow;
        }
        const qsizetype length = QChar::isHighSurrogate(c) && i + 1 < name.size() ? 2 : 1;
        bytes += ansiBytes(name.mid(i, length));
        i += length - 1;
    }
    const qsizetype wide = (bytes + narrow) / 2;
    if (wide > kTeacherNameColumns) {
        return name;
    }
    return QString(narrow, u' ') + QString(kTeacherNameColumns - wide, kFullWidthSpace) + name;
}

QString ClassRowText(const _stClassInfo& record) {
    if (record.unreadable) {
        return record.grade > 0
                   ? QString::fromUtf16(login::kUnreadableClassRowFormat).arg(record.grade).arg(record.className)
                   : QString::fromUtf16(login::kUnreadableFileRowFormat).arg(QFileInfo(record.archivePath).fileName());
    }
    return QString::fromUtf16(login::kClassRowFormat)
        .arg(record.grade)
        .arg(record.className, FillTeacherName(record.teacherName));
}

}  // namespace accounts

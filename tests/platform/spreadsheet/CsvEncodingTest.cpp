// The CSV reader's two readings of a file's bytes: UTF-8 alone, and UTF-8 or else the Japanese code page.

#include "platform/spreadsheet/CsvTable.h"
#include "platform/text/Cp932.h"

#include <gtest/gtest.h>

namespace platform::spreadsheet {
namespace {

TEST(CsvEncoding, Cp932IsReadOnlyWhenAskedFor) {
    const QString text = u"学年,組\r\n4,１\r\n"_qs;
    const QByteArray cp932 = *platform::text::toCp932(text);
    const QByteArray utf8WithBom = "\xEF\xBB\xBF" + text.toUtf8();

    EXPECT_FALSE(decodeCsv(cp932).has_value());
    EXPECT_EQ(decodeCsv(cp932, CsvEncoding::Utf8OrCp932), text);
    EXPECT_EQ(decodeCsv(utf8WithBom, CsvEncoding::Utf8OrCp932), text);
    EXPECT_EQ(decodeCsv(text.toUtf8(), CsvEncoding::Utf8OrCp932), text);
    // Bytes that are neither are refused, not guessed at.
    EXPECT_FALSE(decodeCsv(QByteArray("\x81\x20\xFF", 3), CsvEncoding::Utf8OrCp932).has_value());
}

}  // namespace
}  // namespace platform::spreadsheet

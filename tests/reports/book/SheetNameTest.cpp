// A page's sheet name is cut to what a workbook's sheet holds, never between the halves of a surrogate pair.
#include "reports/book/CReportBook.h"
#include "reports/book/ReportConstants.h"

#include <gtest/gtest.h>

TEST(SheetName, ANameIsCutTo31UnitsAndAPairAtTheCutGoesWhole) {
    const QString kichi = QStringLiteral("𠮷");
    const QString thirty(30, QChar(u'組'));
    reports::CReportBook book;
    book.InsertPage(0, thirty + kichi + u"学級"_qs);
    EXPECT_EQ(book.pageAt(0)->sheetName, thirty) << "the pair at units 31 and 32 goes whole";
    book.SetSheetName(0, QString(29, QChar(u'組')) + kichi + u"学級"_qs);
    EXPECT_EQ(book.pageAt(0)->sheetName, QString(29, QChar(u'組')) + kichi) << "a pair that fits stays";
    EXPECT_EQ(book.pageAt(0)->sheetName.size(), reports::kSheetNameLimit);
    book.SetSheetName(0, thirty + u"あい"_qs);
    EXPECT_EQ(book.pageAt(0)->sheetName, thirty + u"あ"_qs);
}

// The readers of files that come from a teacher's folders, fed damaged copies: a workbook package, the compound
// file check that lets a legacy workbook go to the converter, the name list's CSV file and the CSV block of the
// spreadsheet builder. Each copy is read in a child process with bounded memory and time; it must be refused or
// read, never crash, hang or take memory that no sound file needs.

#include "platform/spreadsheet/CompoundFile.h"
#include "platform/spreadsheet/CsvTable.h"
#include "platform/spreadsheet/Picture.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "platform/spreadsheet/ZipPackage.h"
#include "settings/NameListExchange.h"
#include "tests/robustness/ChildRun.h"
#include "tests/robustness/Mutations.h"
#include "tests/support/CompoundFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>

using namespace platform::spreadsheet;

namespace {

constexpr int kWorkbookCases = 600;
constexpr int kCompoundCases = 400;
constexpr int kCsvCases = 400;

// Reads the inputs each in a child and tells what the cases of one reader came to: each refused or read, and both
// outcomes met, so that the damage reaches past the first check and not every copy is taken.
void expectRefusedOrRead(const char* reader, const std::vector<QByteArray>& inputs,
                         const std::function<bool(const QByteArray&)>& read) {
    const std::vector<tests::ChildEnd> ends = tests::readEachInChild(inputs, read);
    std::map<tests::ChildEnd, int> counts;
    for (size_t i = 0; i < ends.size(); ++i) {
        ++counts[ends[i]];
        EXPECT_TRUE(ends[i] == tests::ChildEnd::Refused || ends[i] == tests::ChildEnd::Read)
            << reader << " case " << i << ": " << tests::describe(ends[i]);
    }
    EXPECT_GT(counts[tests::ChildEnd::Read], 0) << reader;
    EXPECT_GT(counts[tests::ChildEnd::Refused], 0) << reader;
    std::cout << reader << ": " << ends.size() << " cases, " << counts[tests::ChildEnd::Read] << " read, "
              << counts[tests::ChildEnd::Refused] << " refused\n";
}

// A workbook as the program writes them: two sheets, texts and numbers, formats, a merge, sizes, a picture and a
// defined name.
QByteArray sampleWorkbook() {
    Workbook workbook;
    Sheet& sheet = workbook.sheet(0);
    sheet.setName(QStringLiteral("成績"));
    putText(sheet.touch(1, 1), QStringLiteral("名前"), false);
    putText(sheet.touch(1, 2), QStringLiteral("12.5"), false);
    putText(sheet.touch(2, 1), QStringLiteral("a,\"b\"\n<c>&"), false);
    putText(sheet.touch(30, 40), QStringLiteral("遠い"), false);
    sheet.changeStyle({1, 1, 2, 2}, workbook.styles(), [](CellStyle& style) {
        style.font.name = QStringLiteral("ＭＳ 明朝");
        style.font.bold = true;
        style.fill = qRgb(0, 128, 255);
        style.fillPattern = QStringLiteral("solid");
        style.border(BorderSide::Top) = {BorderLine::Medium, qRgb(0, 0, 255)};
        style.wrap = true;
    });
    sheet.merge({3, 1, 4, 3});
    sheet.rows()[1].height = 30.75;
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    sheet.pictures().push_back({encodePicture(image), QStringLiteral("png"), QRectF(10, 20, 100, 50), QString()});
    workbook.insertSheetBeforeActive();
    workbook.definedNames().push_back({QStringLiteral("Print_Area"), 1, QStringLiteral("'成績'!$A$1:$C$4"), false});
    return writeXlsx(workbook);
}

// Damaged packages: the package's bytes, or one of its entries damaged (as bytes, or as a document with an element
// removed or repeated) and the package made again, so the damage reaches the parts' readers past the checksums.
QByteArray damagedWorkbook(tests::Mutations& mutations, int index, const QByteArray& original,
                           const std::map<QString, QByteArray>& entries) {
    if (index % 3 == 0) {
        return mutations.next(original);
    }
    std::vector<ZipEntry> damaged;
    const int chosen = (index / 3) % static_cast<int>(entries.size());
    int at = 0;
    for (const auto& [name, bytes] : entries) {
        QByteArray content = bytes;
        if (at++ == chosen) {
            content =
                index % 3 == 1 ? mutations.next(bytes) : mutations.nextDocument(QString::fromUtf8(bytes)).toUtf8();
        }
        damaged.push_back({name, content});
    }
    return writeZipPackage(damaged);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(UntrustedFiles, ADamagedWorkbookPackageIsRefusedOrRead) {
    const QByteArray original = sampleWorkbook();
    const auto entries = readZipPackage(original);
    ASSERT_TRUE(entries && readXlsx(original));
    tests::Mutations mutations(2019);
    std::vector<QByteArray> inputs;
    for (int i = 0; i < kWorkbookCases; ++i) {
        inputs.push_back(damagedWorkbook(mutations, i, original, *entries));
    }
    expectRefusedOrRead("xlsx reader", inputs, [](const QByteArray& bytes) { return readXlsx(bytes) != nullptr; });
}

TEST(UntrustedFiles, ADamagedOrCraftedCompoundFileIsRefusedOrRead) {
    const QByteArray original = fileBytes(tests::testDataFile(QStringLiteral("spreadsheet/legacy.xls")));
    ASSERT_TRUE(holdsLegacyWorkbook(original));
    tests::Mutations mutations(1997);
    std::vector<QByteArray> inputs;
    for (int i = 0; i < kCompoundCases; ++i) {
        inputs.push_back(mutations.next(original));
    }
    expectRefusedOrRead("compound file check", inputs, holdsLegacyWorkbook);

    // A file of 4 MB whose header counts a million table sectors, listed through a sector linked to itself.
    const QByteArray crafted = tests::compoundFile(tests::overcountedTables(8192));
    EXPECT_EQ(tests::readEachInChild({crafted}, holdsLegacyWorkbook), std::vector{tests::ChildEnd::Refused});
}

TEST(UntrustedFiles, ADamagedNameListFileIsRefusedOrRead) {
    std::vector<classcontext::_stPupilInfo> pupils;
    for (int n = 1; n <= 45; ++n) {
        classcontext::_stPupilInfo pupil;
        pupil.pupilId = n;
        pupil.attendanceNo = n;
        pupil.name = QStringLiteral("児童\"%1\"　名前").arg(n);
        pupil.reading = QStringLiteral("じどう,%1").arg(n);
        pupil.sexCode = n % 3;
        pupil.transferred = n % 7 == 0;
        pupils.push_back(pupil);
    }
    const QByteArray original = settings::namelist::WriteNameListCsv(pupils);
    ASSERT_TRUE(settings::namelist::ReadNameListCsv(original, 45));
    tests::Mutations mutations(45);
    std::vector<QByteArray> inputs;
    for (int i = 0; i < kCsvCases; ++i) {
        inputs.push_back(mutations.next(original));
    }
    expectRefusedOrRead("name list CSV reader", inputs, [](const QByteArray& bytes) {
        return settings::namelist::ReadNameListCsv(bytes, 45).has_value();
    });
}

TEST(UntrustedFiles, ADamagedCsvBlockFileIsRefusedOrRead) {
    QByteArray original = "\xEF\xBB\xBF";
    for (int row = 0; row < 40; ++row) {
        original += QStringLiteral("%1,\"単元%1\",\"a,\"\"b\"\"\nc\",%2,,末尾\r\n").arg(row).arg(row * 2.5).toUtf8();
    }
    tests::TempFolder folder;
    const QString path = folder.write(QStringLiteral("block.csv"), original);
    ASSERT_TRUE(readCsvFile(path));
    tests::Mutations mutations(8103);
    std::vector<QByteArray> inputs;
    for (int i = 0; i < kCsvCases; ++i) {
        inputs.push_back(mutations.next(original));
    }
    // The reader takes a file: the child writes each copy where the first one was.
    expectRefusedOrRead("CSV block reader", inputs, [&](const QByteArray& bytes) {
        folder.write(QStringLiteral("block.csv"), bytes);
        return readCsvFile(path).has_value();
    });
}

}  // namespace

// Workbooks from teachers' folders are not trusted: damaged or oversized files are refused, never crashed on.
#include "platform/spreadsheet/Limits.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/spreadsheet/ZipPackage.h"
#include "tests/support/CraftedZips.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace platform::spreadsheet;

namespace {

const QByteArray kContentTypes =
    R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";
const QByteArray kRootRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
const QByteArray kWorkbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const QByteArray kWorkbookRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)";

QByteArray sheetWith(const QByteArray& data, const QByteArray& after = {}) {
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData>)" +
           data + "</sheetData>" + after + "</worksheet>";
}

QByteArray package(const QByteArray& sheet, std::vector<ZipEntry> more = {}) {
    std::vector<ZipEntry> entries = {{QStringLiteral("[Content_Types].xml"), kContentTypes},
                                     {QStringLiteral("_rels/.rels"), kRootRels},
                                     {QStringLiteral("xl/workbook.xml"), kWorkbook},
                                     {QStringLiteral("xl/_rels/workbook.xml.rels"), kWorkbookRels},
                                     {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}};
    for (ZipEntry& entry : more) {
        entries.push_back(std::move(entry));
    }
    return writeZipPackage(entries);
}

// A PNG whose header claims a size no sheet needs.
QByteArray hugePng() {
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    qToBigEndian<quint32>(100000, png.data() + 16);
    qToBigEndian<quint32>(100000, png.data() + 20);
    return png;
}

}  // namespace

TEST(UntrustedFile, ReadsAMinimalWorkbook) {
    const auto workbook = readXlsx(package(sheetWith(R"(<row r="2"><c r="B2"><v>5</v></c></row>)")));
    ASSERT_TRUE(workbook);
    EXPECT_EQ(valueText(*workbook->sheet(0).find(2, 2)), u"5");
}

TEST(UntrustedFile, ANumberNoSheetCanHoldReadsAsAnError) {
    // A sheet's numbers are written with exponents at times; "nan" or "inf" no sheet writes, and a reader of scores
    // must not take them for a number.
    const std::pair<const char*, const char16_t*> cases[] = {
        {"5", u"5"},       {"2.5", u"2.5"},   {"1E-3", u"0.001"}, {"-7", u"-7"},       {"nan", u"#NUM!"},
        {"NaN", u"#NUM!"}, {"inf", u"#NUM!"}, {"-INF", u"#NUM!"}, {"1e999", u"#NUM!"},
    };
    for (const auto& [stored, shown] : cases) {
        const auto workbook =
            readXlsx(package(sheetWith(QByteArray(R"(<row r="1"><c r="A1"><v>)") + stored + "</v></c></row>")));
        ASSERT_TRUE(workbook) << stored;
        const Cell* cell = workbook->sheet(0).find(1, 1);
        ASSERT_NE(cell, nullptr) << stored;
        EXPECT_EQ(valueText(*cell), QString::fromUtf16(shown)) << stored;
        EXPECT_EQ(cell->kind == Cell::Kind::Error, QString::fromUtf16(shown).startsWith(u'#')) << stored;
    }
}

TEST(UntrustedFile, RefusesDamagedOrOversizedWorkbooks) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not a zip", QByteArray("PK\x03\x04 this is not a zip at all")},
        {"truncated", package(sheetWith("")).left(100)},
        {"zip without workbook", writeZipPackage({{QStringLiteral("a.txt"), QByteArray("x")}})},
        {"cell at row 0", package(sheetWith(R"(<row r="1"><c r="A0"><v>1</v></c></row>)"))},
        {"cell in the wrong row", package(sheetWith(R"(<row r="1"><c r="A2"><v>1</v></c></row>)"))},
        {"rows out of order", package(sheetWith(R"(<row r="3"/><row r="2"/>)"))},
        {"row past the grid", package(sheetWith(R"(<row r="1048577"/>)"))},
        {"column past the grid", package(sheetWith(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"))},
        {"sheet not well formed", package(sheetWith(R"(<row r="1"><c r="A1"><v>1</v></row>)"))},
        {"entry past the size limit",
         package(sheetWith(""), {{QStringLiteral("xl/media/big.bin"), QByteArray(kMaxEntryBytes + 1, '\0')}})},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(readXlsx(c.bytes)) << c.name;
    }
}

// A part named twice is its first entry, as everywhere an archive is read; the second is never read, so neither its
// size nor its damage refuses the workbook.
TEST(UntrustedFile, APartNamedTwiceIsItsFirstEntry) {
    const QByteArray sheet = sheetWith(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    std::vector<tests::CraftedEntry> entries;
    const auto parts = readZipPackage(package(sheet));
    ASSERT_TRUE(parts);
    for (const auto& [name, bytes] : *parts) {
        entries.push_back(tests::deflatedEntry(name, bytes));
    }
    tests::CraftedEntry damaged = tests::deflatedEntry(QStringLiteral("xl/worksheets/sheet1.xml"), sheetWith("<row"));
    damaged.crc ^= 1;
    struct Case {
        const char* what;
        tests::CraftedEntry twin;
    };
    const Case cases[] = {
        {"damaged", damaged},
        {"past the entry limit",
         tests::inflatingEntry(QStringLiteral("xl/worksheets/sheet1.xml"), static_cast<quint32>(kMaxEntryBytes) + 1)},
    };
    for (const Case& c : cases) {
        std::vector<tests::CraftedEntry> twice = entries;
        twice.push_back(c.twin);
        const auto workbook = readXlsx(tests::craftZip(twice));
        ASSERT_TRUE(workbook) << c.what;
        ASSERT_NE(workbook->sheet(0).find(1, 1), nullptr) << c.what;
        EXPECT_EQ(valueText(*workbook->sheet(0).find(1, 1)), u"1") << c.what;
    }
}

TEST(UntrustedFile, OddContentIsReadSafely) {
    // Entities declared by the file are not expanded; indexes past the lists fall back to nothing.
    const QByteArray laughs =
        R"(<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>)";
    const auto workbook =
        readXlsx(package(laughs + sheetWith(R"(<row r="1"><c r="A1" t="s"><v>99</v></c><c r="B1" s="40"><v>2</v></c>)"
                                            R"(<c r="C1" t="inlineStr"><is><t>&lol2;</t></is></c></row>)")));
    ASSERT_TRUE(workbook);
    const Sheet& sheet = workbook->sheet(0);
    EXPECT_EQ(sheet.find(1, 1), nullptr);
    EXPECT_EQ(sheet.find(1, 2)->style, 0);
    EXPECT_LE(valueText(*sheet.find(1, 3)).size(), 8);
}

TEST(UntrustedFile, APictureTooLargeIsDroppedAndTheSheetKept) {
    const QByteArray drawing =
        R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>)"
        R"(<xdr:ext cx="12700" cy="12700"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name="p"/><xdr:cNvPicPr/></xdr:nvPicPr>)"
        R"(<xdr:blipFill><a:blip r:embed="rId1"/></xdr:blipFill><xdr:spPr/></xdr:pic><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>)";
    const QByteArray drawingRels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="../media/image1.png"/></Relationships>)";
    const QByteArray sheetRels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing" Target="../drawings/drawing1.xml"/></Relationships>)";
    const auto workbook =
        readXlsx(package(sheetWith(R"(<row r="1"><c r="A1"><v>1</v></c></row>)", R"(<drawing r:id="rId1"/>)"),
                         {{QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"), sheetRels},
                          {QStringLiteral("xl/drawings/drawing1.xml"), drawing},
                          {QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"), drawingRels},
                          {QStringLiteral("xl/media/image1.png"), hugePng()}}));
    ASSERT_TRUE(workbook);
    EXPECT_TRUE(workbook->sheet(0).pictures().empty());
    EXPECT_EQ(valueText(*workbook->sheet(0).find(1, 1)), u"1");
}

TEST(UntrustedFile, OfOverlappingMergedAreasTheOneThatStartsFirstIsKept) {
    struct Case {
        const char* name;
        QStringList listed;  // in the file's order
        QStringList kept;    // in the file's order
    };
    const Case cases[] = {
        {"sharing a corner", {"A1:B2", "B2:C3"}, {"A1:B2"}},
        {"listed the other way round", {"B2:C3", "A1:B2"}, {"A1:B2"}},
        {"the same area twice", {"A1:B2", "A1:B2"}, {"A1:B2"}},
        {"one inside another", {"A1:D4", "B2:C3"}, {"A1:D4"}},
        {"a row crossing a column", {"B1:B5", "A3:C3"}, {"B1:B5"}},
        {"in one row, left first", {"B1:D1", "A1:B1"}, {"A1:B1"}},
        {"past an area that ended above", {"C1:D5", "A1:B2", "A3:E3", "A6:E6"}, {"C1:D5", "A1:B2", "A6:E6"}},
        {"neighbours", {"A1:B1", "C1:D1", "A2:D2"}, {"A1:B1", "C1:D1", "A2:D2"}},
        {"separate blocks", {"E5:F6", "A1:B2"}, {"E5:F6", "A1:B2"}},
    };
    for (const Case& c : cases) {
        QByteArray merges = "<mergeCells>";
        for (const QString& area : c.listed) {
            merges += R"(<mergeCell ref=")" + area.toLatin1() + R"("/>)";
        }
        merges += "</mergeCells>";
        const auto workbook = readXlsx(package(sheetWith(R"(<row r="1"><c r="A1"><v>1</v></c></row>)", merges)));
        ASSERT_TRUE(workbook) << c.name;
        QStringList kept;
        for (const CellRange& area : workbook->sheet(0).merges()) {
            kept << rangeReference(area);
        }
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST(UntrustedFile, SizesAreHeldToWhatASheetHolds) {
    const QByteArray styles =
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="3">)"
        R"(<font><sz val="11"/><name val="A"/></font><font><sz val="nan"/><name val="B"/></font>)"
        R"(<font><sz val="1e300"/><name val="C"/></font></fonts><fills count="1"><fill/></fills>)"
        R"(<borders count="1"><border/></borders><cellXfs count="3"><xf fontId="0"/><xf fontId="1"/><xf fontId="2"/>)"
        R"(</cellXfs></styleSheet>)";
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
    const QByteArray sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetFormatPr defaultRowHeight="nan" defaultColWidth="inf"/>)"
        R"(<cols><col min="1" max="1" width="nan" customWidth="1"/><col min="2" max="2" width="1e308" customWidth="1"/></cols>)"
        R"(<sheetData><row r="1" ht="nan" customHeight="1"><c r="A1" s="1"><v>1</v></c><c r="B1" s="2"><v>2</v></c></row>)"
        R"(<row r="2" ht="-inf" customHeight="1"/><row r="3" ht="1e99" customHeight="1"/></sheetData></worksheet>)";
    const auto workbook = readXlsx(writeZipPackage({{QStringLiteral("[Content_Types].xml"), kContentTypes},
                                                    {QStringLiteral("_rels/.rels"), kRootRels},
                                                    {QStringLiteral("xl/workbook.xml"), kWorkbook},
                                                    {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
                                                    {QStringLiteral("xl/styles.xml"), styles},
                                                    {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}}));
    ASSERT_TRUE(workbook);
    const Sheet& s = workbook->sheet(0);
    const auto held = [](double value, double lowest, double highest) {
        return value >= lowest && value <= highest;  // false for NaN
    };
    EXPECT_TRUE(held(s.defaultRowHeight(), 0, kMaxRowHeight)) << s.defaultRowHeight();
    EXPECT_TRUE(held(s.defaultColumnWidth(), 0, kMaxColumnWidth)) << s.defaultColumnWidth();
    EXPECT_EQ(s.column(1).width, std::optional<double>(0));
    EXPECT_EQ(s.column(2).width, std::optional<double>(kMaxColumnWidth));
    for (const int row : {1, 2, 3}) {
        ASSERT_TRUE(s.row(row).height) << row;
        EXPECT_TRUE(held(*s.row(row).height, 0, kMaxRowHeight)) << row << ": " << *s.row(row).height;
    }
    EXPECT_EQ(s.row(2).height, std::optional<double>(0));
    EXPECT_EQ(s.row(3).height, std::optional<double>(kMaxRowHeight));
    const double unnamed = workbook->styles().at(s.find(1, 1)->style).font.size;
    const double huge = workbook->styles().at(s.find(1, 2)->style).font.size;
    EXPECT_TRUE(held(unnamed, kMinFontSize, kMaxFontSize)) << unnamed;
    EXPECT_EQ(huge, kMaxFontSize);
}

TEST(UntrustedFile, ASheetOfMoreCellsThanAWorkbookHoldsIsRefusedUnparsed) {
    // Rows of short cells, as a 12 MB package of five million would hold them.
    const auto crowded = [](qint64 cells) {
        QByteArray data;
        constexpr int kPerRow = 1000;
        data.reserve(cells * 16 + cells / kPerRow * 16);
        for (qint64 row = 1; row <= (cells + kPerRow - 1) / kPerRow; ++row) {
            data += "<row>";
            for (qint64 c = 0; c < std::min<qint64>(kPerRow, cells - (row - 1) * kPerRow); ++c) {
                data += "<c><v>1</v></c>";
            }
            data += "</row>";
        }
        return data;
    };
    // Two million: above the largest workbook the program reads (a year comparison, about 1.2 million).
    constexpr qint64 kCrowded = 2'000'000;
    static_assert(kCrowded > kMaxCellsPerWorkbook);
    EXPECT_TRUE(readXlsx(package(sheetWith(crowded(5000)))));
    EXPECT_FALSE(readXlsx(package(sheetWith(crowded(kCrowded)))));
    // Texts past what cells could show.
    QByteArray strings = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    for (qint64 i = 0; i <= kMaxCellsPerWorkbook; ++i) {
        strings += "<si><t/></si>";
    }
    strings += "</sst>";
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
    EXPECT_FALSE(readXlsx(writeZipPackage({{QStringLiteral("[Content_Types].xml"), kContentTypes},
                                           {QStringLiteral("_rels/.rels"), kRootRels},
                                           {QStringLiteral("xl/workbook.xml"), kWorkbook},
                                           {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
                                           {QStringLiteral("xl/sharedStrings.xml"), strings},
                                           {QStringLiteral("xl/worksheets/sheet1.xml"), sheetWith("")}})));
}

// Crafted books at the edges of the .xls format: each is written or refused before anything is written, and a
// written one opens in xlrd, Gnumeric and LibreOffice with every value as it was written. The cases place a
// character outside the Basic Multilingual Plane (𠮷, a surrogate pair) at the record boundaries of the shared
// strings and at the cuts the format makes, give the format sheet names, number formats, fonts and row heights it
// cannot hold as they are, and parts it cannot carry.
#include "platform/spreadsheet/Picture.h"
#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/WorkbookFile.h"
#include "platform/spreadsheet/XlsPageSetup.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestOutput.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace platform::spreadsheet;

// A namespace of its own: the unity batches put this file together with the other tests of the writer.
namespace crafted_books {
namespace {

// Names the output folder of the suite, where the written books and the table lines are put.
const QString kSuite = QStringLiteral("platform_spreadsheet");
const QString kKichi = QStringLiteral("𠮷");  // U+20BB7, two UTF-16 units
// What the readers give back in place of a surrogate that has no partner.
constexpr char16_t kReplacement = 0xFFFD;
// The shared strings' first record: 8 bytes of counts, then strings, 8,224 bytes of data a record.
constexpr int kSstCounts = 8;
constexpr int kRecordData = 8224;
// Two bytes for the number of characters and one for the flags, among them whether a character
// takes one byte or two.
constexpr int kStringHeader = 3;
// The plain header and two more bytes for the number of formatting runs.
constexpr int kRichStringHeader = 5;

// What a reader gives of a workbook: xlrd's dump, and the workbooks Gnumeric and LibreOffice read.
struct Reads {
    QJsonObject xlrd;
    std::unique_ptr<Workbook> gnumeric;
    // Gnumeric's own document as text, for what is easier to find there than in the converted
    // workbook, such as the middle part of a page header.
    QString gnumericDocument;
    std::unique_ptr<Workbook> office;
};

// One crafted book and what must become of it. The test takes the refusal path when refused is set
// and the path through the three readers otherwise; written() and refused() below fill in the
// fields for each.
struct Case {
    const char* name;
    const char* shape;  // for the table
    // A function rather than a finished book: cases are copied into the list, which a unique_ptr
    // does not allow, and each book is built only when its test runs.
    std::function<std::unique_ptr<Workbook>()> make;
    // An empty text still means refused, as for the workbook without sheets, where the refusal has
    // no detail to give.
    std::optional<QString> refused;  // what the refusal says of the book; none: written
    // The parts that the encoder must report as not carried, compared as a list, so their order
    // counts.
    QStringList leftOut;
    // The text a written cell's text reads back as; none: the text itself.
    std::function<QString(const QString&)> readsAs;
    // Extra checks of one shape, run after the comparison of every value has gone through.
    std::function<void(const Workbook&, const Reads&)> check;
    // Looked at only when the book is to be refused; a written book must always give None.
    FileProblem problem = FileProblem::BeyondXlsLimits;
};

// Found by GoogleTest through the argument's type, so a failure shows the case's name instead of
// the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A file that cannot be opened gives empty bytes, so the comparison or the reader that follows
// fails instead of this helper.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the fields directly instead of going through putText, so the cell holds exactly the units
// the case gives, lone surrogates included.
void text(Sheet& sheet, int row, int column, const QString& value) {
    Cell& cell = sheet.touch(row, column);
    cell.kind = Cell::Kind::Text;
    cell.text = value;
}

void number(Sheet& sheet, int row, int column, double value) {
    Cell& cell = sheet.touch(row, column);
    cell.kind = Cell::Kind::Number;
    cell.number = value;
}

// QString's own repeating constructor takes a single UTF-16 unit, and 𠮷 is two. A count of zero or
// less gives an empty text.
QString repeated(const QString& unit, int times) {
    QString out;
    for (int i = 0; i < times; ++i) {
        out += unit;
    }
    return out;
}

// The bytes a plain string takes in the shared strings: its header, then one byte a unit when every unit is below
// 256, else two.
int stringBytes(const QString& value) {
    // One character above 255 widens the whole string. "2024/7/19" takes 3 + 9 = 12 bytes, while
    // "青木 一郎" takes 3 + 5 * 2 = 13, its space included.
    const bool wide = std::any_of(value.begin(), value.end(), [](QChar c) { return c.unicode() > 0xFF; });
    return kStringHeader + static_cast<int>(value.size()) * (wide ? 2 : 1);
}

// A book whose first text is a filler of Latin letters, sized so that the characters of the second text begin
// `before` bytes before the end of the shared strings' first record; a last text follows it.
std::unique_ptr<Workbook> atBoundary(const QString& target, int before, int header = kStringHeader) {
    auto book = std::make_unique<Workbook>();
    Sheet& sheet = book->sheet(0);
    // What is left of the record after the counts, both string headers and the wanted distance.
    // For 2 bytes before and a plain header that is 8224 - 2 - 8 - 3 - 3 = 8208, so the second
    // text's characters begin at 8 + 3 + 8208 + 3 = 8222. The filler must stay Latin, at one byte
    // a letter.
    const int filler = kRecordData - before - kSstCounts - kStringHeader - header;
    text(sheet, 1, 1, QString(filler, u'x'));
    text(sheet, 2, 1, target);
    // A reader that loses its place while crossing the boundary gets this text wrong, even if the
    // one before it looked right.
    text(sheet, 3, 1, QStringLiteral("山田 花子"));
    return book;
}

// A text cell of formatted runs, as a read template keeps them.
void putRuns(Sheet& sheet, int row, int column, const QString& value, const QString& runs) {
    text(sheet, row, column, value);
    // touch returns the cell that text() has just filled, so both the plain text and the runs are
    // on it. The value passed in has to be the runs' texts joined, because the readers' results
    // are compared with it.
    sheet.touch(row, column).source = std::make_shared<CellSource>(CellSource{runs.toUtf8(), {}});
}

// Starts from the default style and returns the index in this book's style table. The index means
// nothing in another book.
int styled(Workbook& book, const std::function<void(CellStyle&)>& change) {
    CellStyle style;
    change(style);
    return book.styles().intern(style);
}

QByteArray pngPicture() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return encodePicture(image);
}

// A class's score list of 35 pupils, three of whose family names hold 𠮷: a title, the print date, the teacher's
// note, headings, and per pupil a number, a name, four scores and two remarks of their own. One 𠮷 pupil stands
// where its name's characters begin two bytes before the end of the shared strings' first record, and the note is
// as long as puts it there exactly, counted by the format's rule: the strings in the order the cells are met, row
// by row, each once.
std::unique_ptr<Workbook> classReport() {
    // 34 names, two of them with 𠮷. The third such pupil, placed below, brings the class to 35.
    QStringList names{
        u"青木 一郎"_qs, u"伊藤 花子"_qs, u"上田 健"_qs,   u"𠮷田 翔太"_qs, u"江藤 美咲"_qs, u"小川 翔"_qs,
        u"加藤 陽菜"_qs, u"木村 蓮"_qs,   u"工藤 結衣"_qs, u"小林 大和"_qs, u"佐藤 陽翔"_qs, u"鈴木 凛"_qs,
        u"高橋 湊"_qs,   u"田中 芽依"_qs, u"中村 樹"_qs,   u"西田 咲良"_qs, u"野村 悠真"_qs, u"橋本 杏"_qs,
        u"林 颯太"_qs,   u"藤田 結菜"_qs, u"前田 蒼"_qs,   u"松本 莉子"_qs, u"三浦 陸"_qs,   u"森 心春"_qs,
        u"山口 紬"_qs,   u"山本 湊斗"_qs, u"横山 澪"_qs,   u"吉村 律"_qs,   u"渡辺 陽向"_qs, u"和田 結子"_qs,
        u"石井 奏"_qs,   u"岡田 凪"_qs,   u"住𠮷 大翔"_qs, u"北川 紗良"_qs,
    };
    const QString placed = u"𠮷川 葵"_qs;
    const QStringList openings{u"授業では"_qs, u"単元のまとめでは"_qs, u"グループ学習では"_qs, u"発表の場面では"_qs,
                               u"ノートの記述では"_qs};
    const QStringList middles{u"既習事項を生かして筋道を立てて考え、"_qs,
                              u"友達の考えとの共通点や相違点に気づき、"_qs,
                              u"資料から必要な情報を正確に読み取り、"_qs,
                              u"自分の考えを図や言葉を使って表し、"_qs,
                              u"粘り強く課題に取り組み、"_qs,
                              u"学んだことを生活の場面と結びつけ、"_qs};
    const QStringList endings{u"理解を深めることができました。"_qs,
                              u"考えを広げることができました。"_qs,
                              u"分かりやすく説明することができました。"_qs,
                              u"学習に進んで取り組みました。"_qs,
                              u"次の課題へ見通しをもつことができました。"_qs,
                              u"確かな力を身に付けています。"_qs,
                              u"今後の成長が楽しみです。"_qs};
    const QStringList closings{u"これからも自分の考えをもって学習に臨めるよう励ましていきます。"_qs,
                               u"身に付けた力を次の単元でも発揮できるよう支えていきます。"_qs,
                               u"家庭でも学習したことを話題にしていただければ幸いです。"_qs};
    // The same text twice would be stored once and upset the byte count, so no remark may repeat.
    // The list lengths 5, 6 and 7 share no factor, so the first three parts repeat only after 210
    // values of n; 35 pupils with two subjects use 70.
    const auto remark = [&](int pupil, int subject) {
        const int n = pupil * 2 + subject;  // unique below 5 x 6 x 7
        return (subject == 0 ? u"国語の"_qs : u"算数の"_qs) + openings[n % openings.size()] +
               middles[n % middles.size()] + endings[n % endings.size()] + closings[n % closings.size()];
    };
    const QStringList headings{u"番号"_qs, u"氏名"_qs, u"国語"_qs,       u"算数"_qs,
                               u"理科"_qs, u"社会"_qs, u"国語の所見"_qs, u"算数の所見"_qs};
    const QString title = u"5年1組 成績一覧（1学期）"_qs;
    QString date = u"2024/7/19"_qs;
    QString note = u"保護者会の資料。"_qs;

    // Where the characters of the placed pupil's name begin when it is pupil `at`.
    const auto nameStart = [&](int at) {
        // Must follow the order in which the cells are met below: title and date in row 1, the
        // note in row 2, the headings in row 3. Date and note are captured by reference, so a
        // later call counts their changed texts.
        QStringList seen{title, date, note};
        seen += headings;
        int offset = kSstCounts;
        for (const QString& s : seen) {
            offset += stringBytes(s);
        }
        for (int p = 0; p < at; ++p) {
            const QString name = p < names.size() ? names[p] : QString();
            offset += stringBytes(name) + stringBytes(remark(p, 0)) + stringBytes(remark(p, 1));
        }
        return offset + kStringHeader;
    };
    // Two bytes before the end, 8222: room for one unit, but not for the two units of 𠮷.
    const int wanted = kRecordData - 2;
    int at = 0;
    // Stops at the last pupil whose name would begin at or before the wanted place while the note
    // is still short. The rest of the distance is then made up by lengthening the note.
    while (at < names.size() && nameStart(at + 1) <= wanted) {
        ++at;
    }
    EXPECT_LT(at, names.size()) << "the pupils' texts reach past the record";
    int gap = wanted - nameStart(at);
    // The note is already wide, so each character added to it takes two bytes and can close only
    // an even gap. The longer date, all Latin, takes up the odd byte: 9 letters become 10.
    if (gap % 2 != 0) {
        date = u"2024/07/19"_qs;  // one Latin letter more
        --gap;
    }
    note += repeated(u"面"_qs, gap / 2);
    EXPECT_EQ(nameStart(at), wanted) << "the 𠮷 name's characters begin two bytes before the record's end";
    // Inserted only after the measuring, which is sound because the offset depends on the pupils
    // before this one. Remarks go by position in the list, so they do not move with the names.
    names.insert(at, placed);
    names = names.mid(0, 35);

    auto book = std::make_unique<Workbook>();
    Sheet& sheet = book->sheet(0);
    sheet.setName(u"成績一覧"_qs);
    // The cells below have to match the order counted in nameStart; a text added or moved before
    // the placed pupil shifts the name off the boundary.
    text(sheet, 1, 1, title);
    text(sheet, 1, 8, date);
    text(sheet, 2, 1, note);
    for (int c = 0; c < headings.size(); ++c) {
        text(sheet, 3, c + 1, headings[c]);
    }
    for (int p = 0; p < names.size(); ++p) {
        const int row = p + 4;
        // Numbers are not shared strings, so neither these nor the scores count toward the offset.
        number(sheet, row, 1, p + 1);
        text(sheet, row, 2, names[p]);
        for (int s = 0; s < 4; ++s) {
            // Scores from 40 to 100, the same on every run. The second pupil's third score is (13
            // + 58) % 61 + 40 = 50.
            number(sheet, row, 3 + s, (p * 13 + s * 29) % 61 + 40);
        }
        text(sheet, row, 7, remark(p, 0));
        text(sheet, row, 8, remark(p, 1));
    }
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [&](const QString& n) { return n.contains(kKichi); }), 3);
    return book;
}

// Expects at least one name. A new workbook already has a sheet, which takes the first; the others
// are appended.
std::unique_ptr<Workbook> withSheetNames(const QStringList& names) {
    auto book = std::make_unique<Workbook>();
    book->sheet(0).setName(names.front());
    for (qsizetype i = 1; i < names.size(); ++i) {
        // Appended under a placeholder and then named with setName, which takes the text as it is.
        // The refusal cases depend on empty, forbidden and equal names getting into the book this
        // way.
        book->appendSheet(u"仮"_qs).setName(names[i]);
    }
    for (int i = 0; i < book->sheetCount(); ++i) {
        text(book->sheet(i), 1, 1, u"成績"_qs);
    }
    return book;
}

// For 507 fonts the loop makes 506 cells whose sizes run from 200.25 to 326.5 in quarter steps. No
// two are equal, so none are merged when the styles are interned.
std::unique_ptr<Workbook> withFonts(int fonts) {
    auto book = std::make_unique<Workbook>();
    // The default font is one of them.
    for (int i = 1; i < fonts; ++i) {
        Cell& cell = book->sheet(0).touch(i, 1);
        cell.kind = Cell::Kind::Number;
        cell.number = i;
        // Sizes apart from the default font's.
        cell.style = styled(*book, [&](CellStyle& s) { s.font.size = 200 + i * 0.25; });
    }
    return book;
}

std::unique_ptr<Workbook> withNumberFormat(const QString& code, bool onColumn) {
    auto book = std::make_unique<Workbook>();
    Sheet& sheet = book->sheet(0);
    const int style = styled(*book, [&](CellStyle& s) { s.numberFormat = code; });
    number(sheet, 1, 1, 42);
    if (onColumn) {
        // Column 2 holds no cell, so the long format can be found only by looking at the column
        // formats, not at the cells.
        sheet.setColumns(2, 2, [&](ColumnFormat& f) { f.style = style; });
    } else {
        sheet.touch(1, 1).style = style;
    }
    return book;
}

// The rows xlrd read, by their 0-based index.
QJsonObject xlrdRow(const QJsonObject& read, int sheet, int row) {
    // Rows count from 1 in the tests and from 0 in the dump, where they are keys in text form: row
    // 2 is found under "1". A row absent from the dump gives an empty object, whose hidden flag
    // reads as false.
    return read[u"sheets"_qs][sheet][u"heights"_qs][QString::number(row - 1)].toObject();
}

using Make = std::function<std::unique_ptr<Workbook>()>;

Case written(const char* name, const char* shape, Make make) {
    Case c;
    c.name = name;
    c.shape = shape;
    c.make = std::move(make);
    return c;
}

// Takes a written case and sets the refusal, which is what sends the test down the other path.
// Setting it even to an empty text counts.
Case refused(const char* name, const char* shape, Make make, const QString& said,
             FileProblem problem = FileProblem::BeyondXlsLimits) {
    Case c = written(name, shape, std::move(make));
    c.refused = said;
    c.problem = problem;
    return c;
}

// The xlrd record of the format of a sheet's first cell.
QJsonObject firstCellFormat(const QJsonObject& read) {
    // The cell holds only an index into the book's list of formats, so the format is looked up
    // there.
    const QJsonObject cell = read[u"sheets"_qs][0][u"cells"_qs][0].toObject();
    return read[u"xfs"_qs][cell[u"xf"_qs].toInt()].toObject();
}

std::vector<Case> boundaryCases() {
    std::vector<Case> all;
    // A text beginning with 𠮷 whose characters start 0 to 5 bytes before the end of a record.
    static const char* const names[] = {"kichi_at_boundary",    "kichi_1_byte_before",  "kichi_2_bytes_before",
                                        "kichi_3_bytes_before", "kichi_4_bytes_before", "kichi_5_bytes_before"};
    // 𠮷田 is three units, 6 bytes. With 0 or 1 byte left no unit fits before the boundary; with 2
    // or 3 only half of the pair would; with 4 or 5 the pair fits and 田 goes over.
    for (int before = 0; before <= 5; ++before) {
        all.push_back(written(names[before], "𠮷田 starting 0-5 bytes before an SST/CONTINUE boundary",
                              [before] { return atBoundary(kKichi + u"田"_qs, before); }));
    }
    // Texts whose pair would straddle it.
    all.push_back(written("pair_straddling_after_one_character", "田𠮷太郎 whose pair would straddle the boundary",
                          [] { return atBoundary(u"田"_qs + kKichi + u"太郎"_qs, 4); }));
    // 6 bytes are three units, one pair and a half, so the second pair is the one in danger.
    all.push_back(written("pairs_in_a_row_across_the_boundary", "𠮷𠮷𠮷𠮷 starting 6 bytes before the boundary",
                          [] { return atBoundary(repeated(kKichi, 4), 6); }));
    all.push_back(
        written("formatted_runs_2_bytes_before", "𠮷田 of two formatted runs, 2 bytes before the boundary", [] {
            // The placeholder only holds the position, since the filler does not depend on the
            // target's length. The text with runs then replaces it, which is why the longer header
            // is passed in.
            auto book = atBoundary(u"placeholder"_qs, 2, kRichStringHeader);
            putRuns(book->sheet(0), 2, 1, kKichi + u"田"_qs, u"<r><rPr><b/></rPr><t>𠮷</t></r><r><t>田</t></r>"_qs);
            return book;
        }));
    Case lone = written("lone_surrogates", "texts with a lone high and a lone low surrogate", [] {
        // 0xD842 and 0xDFB7 are the two halves of 𠮷, here each without the other: a high one at
        // the end, a low one at the start, and a high one between Latin letters.
        auto book = std::make_unique<Workbook>();
        text(book->sheet(0), 1, 1, u"田"_qs + QChar(0xD842));
        text(book->sheet(0), 2, 1, QChar(0xDFB7) + u"田"_qs);
        text(book->sheet(0), 3, 1, u"a"_qs + QChar(0xD842) + u"b"_qs);
        return book;
    });
    // Replaces every surrogate without looking for a partner. That holds for this case only, since
    // its texts contain no whole pair.
    lone.readsAs = [](const QString& t) {
        QString read = t;
        for (QChar& ch : read) {
            ch = ch.isSurrogate() ? QChar(kReplacement) : ch;
        }
        return read;
    };
    all.push_back(lone);
    return all;
}

std::vector<Case> cutCases() {
    std::vector<Case> all;
    // "&C" is 2 units and the filler 252, which makes 254; the pair runs to 256. A cut at 255
    // would leave half of it, so the whole pair has to go and 254 units remain.
    Case header = written("header_cut_inside_a_pair", "a header of 254 units and 𠮷, cut at 255", [] {
        auto book = std::make_unique<Workbook>();
        text(book->sheet(0), 1, 1, u"成績"_qs);
        // The header travels as the XML a template would hold, not as a field of the sheet. There
        // &amp; is one character, so "&amp;C" counts as the 2 units of "&C".
        book->sheet(0).pass().elements.push_back(
            {u"headerFooter"_qs, (u"<headerFooter><oddHeader>&amp;C"_qs + repeated(u"あ"_qs, 252) + kKichi +
                                  u"</oddHeader></headerFooter>"_qs)
                                     .toUtf8()});
        return book;
    });
    header.check = [](const Workbook&, const Reads& reads) {
        const QString kept = repeated(u"あ"_qs, 252);
        const QString shown = xls::readPageSetup(reads.office->sheet(0)).headerText;
        EXPECT_TRUE(shown.contains(kept)) << "libreoffice";
        EXPECT_FALSE(shown.contains(QChar(kReplacement))) << "libreoffice";
        EXPECT_TRUE(reads.gnumericDocument.contains(u"Middle=\""_qs + kept + u'"')) << "gnumeric";
    };
    all.push_back(header);

    // 30 units and a pair are 32. The limit of 31 falls inside the pair, so the name that comes
    // back has 30.
    Case face = written("font_face_cut_inside_a_pair", "a font face of 30 units and 𠮷, cut at 31", [] {
        auto book = std::make_unique<Workbook>();
        text(book->sheet(0), 1, 1, u"成績"_qs);
        book->sheet(0).touch(1, 1).style =
            styled(*book, [](CellStyle& s) { s.font.name = repeated(u"Ａ"_qs, 30) + kKichi; });
        return book;
    });
    face.check = [](const Workbook&, const Reads& reads) {
        EXPECT_EQ(firstCellFormat(reads.xlrd)[u"font"_qs][u"name"_qs].toString(), repeated(u"Ａ"_qs, 30)) << "xlrd";
        const Sheet& sheet = reads.gnumeric->sheet(0);
        // Looked up in the style table of the book Gnumeric gave, because style indexes belong to
        // the book they came from.
        EXPECT_EQ(reads.gnumeric->styles().at(sheet.styleAt(1, 1)).font.name, repeated(u"Ａ"_qs, 30)) << "gnumeric";
    };
    all.push_back(face);

    Case name = written("defined_name_cut_inside_a_pair", "a defined name of 254 units and 𠮷, cut at 255", [] {
        auto book = std::make_unique<Workbook>();
        text(book->sheet(0), 1, 1, u"成績"_qs);
        book->definedNames().push_back({repeated(u"名"_qs, 254) + kKichi, std::nullopt, u"'Sheet1'!$A$1"_qs, false});
        return book;
    });
    // 254 units and the pair are 256, and the limit of 255 again falls inside the pair. xlrd must
    // show the 254 units and no stray half.
    name.check = [](const Workbook&, const Reads& reads) {
        const QJsonArray names = reads.xlrd[u"names"_qs].toArray();
        ASSERT_EQ(names.size(), 1);
        EXPECT_EQ(names[0][u"name"_qs].toString(), repeated(u"名"_qs, 254));
    };
    all.push_back(name);
    return all;
}

std::vector<Case> formatCases() {
    std::vector<Case> all;
    // A format without text has no meaning of its own to carry over, so the cell must come back as
    // General and not with an empty code.
    Case empty = written("number_format_empty", "an empty number format, written as General",
                         [] { return withNumberFormat({}, false); });
    empty.check = [](const Workbook&, const Reads& reads) {
        EXPECT_EQ(firstCellFormat(reads.xlrd)[u"format"_qs].toString(), u"General"_qs);
    };
    all.push_back(empty);
    // One quoted literal: 253 characters and two quotation marks, exactly the 255 allowed. The
    // next case has 254 and so passes the limit by one.
    const QString longest = u'"' + repeated(u"あ"_qs, 253) + u'"';
    Case full = written("number_format_of_255", "a number format of 255 characters",
                        [longest] { return withNumberFormat(longest, false); });
    full.check = [longest](const Workbook&, const Reads& reads) {
        EXPECT_EQ(firstCellFormat(reads.xlrd)[u"format"_qs].toString(), longest);
    };
    all.push_back(full);
    all.push_back(refused(
        "number_format_of_256", "a number format of 256 characters on a cell",
        [] { return withNumberFormat(u'"' + repeated(u"あ"_qs, 254) + u'"', false); },
        u"シート「Sheet1」のセルA1の表示形式が255文字を超えています。"_qs));
    all.push_back(refused(
        "number_format_of_40000", "a template's number format of 40,000 characters on a column",
        [] { return withNumberFormat(u'"' + QString(39998, u'x') + u'"', true); },
        u"シート「Sheet1」の2列目の表示形式が255文字を超えています。"_qs));
    all.push_back(refused(
        "record_past_8224_bytes", "4,200 sheets, whose sheet list record passes 8,224 bytes",
        [] {
            auto book = std::make_unique<Workbook>();
            // A new workbook already has Sheet1, so counting from 2 gives 4,200 sheets in all.
            // They hold no cells, so their number alone brings the refusal.
            for (int i = 2; i <= 4200; ++i) {
                book->appendSheet(QStringLiteral("Sheet%1").arg(i));
            }
            return book;
        },
        u"ブックの内容の一部がxls形式の記録の大きさの上限（8,224バイト）を超えています。"_qs));
    // The first font takes four records and every other font one: 4 + 506 = 510 is still written.
    // One font more makes 511, which the next case expects to be refused.
    all.push_back(written("fonts_510_records", "507 fonts: 510 font records with the four of the first font",
                          [] { return withFonts(507); }));
    all.push_back(refused(
        "fonts_511_records", "508 fonts: 511 font records", [] { return withFonts(508); },
        u"フォントやセルの書式の数がxls形式の上限を超えています。"_qs));
    return all;
}

std::vector<Case> sheetNameCases() {
    std::vector<Case> all;
    // With no name to quote, the message gives the sheet's position, counted from 1.
    all.push_back(refused(
        "sheet_name_empty", "a sheet without a name",
        [] {
            return withSheetNames({u"成績"_qs, QString()});
        },
        u"2枚目のシートに名前がありません。"_qs));
    static const std::pair<const char*, char16_t> forbidden[] = {
        {"sheet_name_colon", u':'},        {"sheet_name_backslash", u'\\'}, {"sheet_name_slash", u'/'},
        {"sheet_name_question", u'?'},     {"sheet_name_asterisk", u'*'},   {"sheet_name_open_bracket", u'['},
        {"sheet_name_close_bracket", u']'}};
    for (const auto& [caseName, character] : forbidden) {
        // The name is built outside the lambda, which keeps its own copy, since the book is made
        // long after this loop has ended. The message must quote the same name.
        const QString sheet = u"1学期"_qs + QChar(character) + u"2学期"_qs;
        all.push_back(refused(
            caseName, "a sheet name with : \\ / ? * [ or ]", [sheet] { return withSheetNames({sheet}); },
            u"シート名「"_qs + sheet + u"」に使えない文字（: \\ / ? * [ ]）が含まれています。"_qs));
    }
    all.push_back(refused(
        "sheet_name_leading_apostrophe", "a sheet name beginning with an apostrophe",
        [] { return withSheetNames({u"'成績"_qs}); },
        u"シート名「'成績」の先頭または末尾にアポストロフィ（'）があります。"_qs));
    all.push_back(refused(
        "sheet_name_trailing_apostrophe", "a sheet name ending with an apostrophe",
        [] { return withSheetNames({u"成績'"_qs}); },
        u"シート名「成績'」の先頭または末尾にアポストロフィ（'）があります。"_qs));
    // Names that differ only in case get a message quoting both spellings; wholly equal names, in
    // the next case, get a different one.
    all.push_back(refused(
        "sheet_names_equal_but_for_case", "two sheet names equal but for case",
        [] {
            return withSheetNames({u"Score"_qs, u"SCORE"_qs});
        },
        u"シート名「Score」と「SCORE」は、大文字と小文字の違いしかないため同じ名前になります。"_qs));
    all.push_back(refused(
        "sheet_names_equal", "two sheets of one name",
        [] {
            return withSheetNames({u"成績"_qs, u"成績"_qs});
        },
        u"シート名「成績」のシートが二つあります。"_qs));
    return all;
}

std::vector<Case> otherCases() {
    std::vector<Case> all;
    // The row comes back hidden rather than with a height of 0. Row 1 is checked beside it, so a
    // writer that hid every row would fail.
    Case zero = written("row_of_height_0", "a row of height 0", [] {
        auto book = std::make_unique<Workbook>();
        Sheet& sheet = book->sheet(0);
        for (int r = 1; r <= 3; ++r) {
            text(sheet, r, 1, QStringLiteral("行%1").arg(r));
        }
        sheet.rows()[2].height = 0;
        return book;
    });
    zero.check = [](const Workbook&, const Reads& reads) {
        const QJsonObject row = xlrdRow(reads.xlrd, 0, 2);
        EXPECT_TRUE(row[u"hidden"_qs].toBool()) << "xlrd";
        // A twip is a twentieth of a point, so 270 is 13.5 points.
        EXPECT_EQ(row[u"twips"_qs].toInt(), 270) << "xlrd: the sheet's default height";
        EXPECT_FALSE(xlrdRow(reads.xlrd, 0, 1)[u"hidden"_qs].toBool()) << "xlrd";
        for (const Workbook* read : {reads.gnumeric.get(), reads.office.get()}) {
            const char* reader = read == reads.gnumeric.get() ? "gnumeric" : "libreoffice";
            EXPECT_TRUE(read->sheet(0).row(2).hidden) << reader;
            EXPECT_FALSE(read->sheet(0).row(1).hidden) << reader;
        }
    };
    all.push_back(zero);
    // The expected detail is empty, and the problem is NoSheets instead of the default limit
    // problem.
    all.push_back(refused(
        "no_sheets", "a workbook without sheets", [] { return Workbook::empty(); }, QString(), FileProblem::NoSheets));

    Case names = written("names_not_carried", "defined names of a formula, of a missing sheet and past the grid", [] {
        auto book = std::make_unique<Workbook>();
        text(book->sheet(0), 1, 1, u"成績"_qs);
        // Of the four only the first, a plain range on a sheet of this book, can be carried. Row
        // 70000 lies past the 65,536 rows of an .xls sheet. The other three have to be reported in
        // this order.
        book->definedNames() = {
            {u"名簿"_qs, std::nullopt, u"'Sheet1'!$A$1:$A$3"_qs, false},
            {u"計算"_qs, std::nullopt, u"SUM('Sheet1'!$A$1:$A$3)"_qs, false},
            {u"外"_qs, std::nullopt, u"'前年度'!$A$1"_qs, false},
            {u"遠く"_qs, std::nullopt, u"'Sheet1'!$A$70000"_qs, false},
        };
        return book;
    });
    names.leftOut = {u"名前「計算」"_qs, u"名前「外」"_qs, u"名前「遠く」"_qs};
    names.check = [](const Workbook&, const Reads& reads) {
        const QJsonArray read = reads.xlrd[u"names"_qs].toArray();
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0][u"name"_qs].toString(), u"名簿"_qs);
    };
    all.push_back(names);

    Case pictures = written("pictures_not_carried", "a picture that is none, one past the last row, one kept", [] {
        auto book = std::make_unique<Workbook>();
        Sheet& sheet = book->sheet(0);
        text(sheet, 1, 1, u"成績"_qs);
        sheet.pictures().push_back({pngPicture(), u"png"_qs, QRectF(20, 30, 60, 30), u"グラフ"_qs});
        sheet.pictures().push_back({QByteArray("not a picture"), u"png"_qs, QRectF(20, 90, 60, 30), u"壊れた図"_qs});
        // At the default row height of 13.5 this top edge falls about 70,000 rows down, past the
        // last row of an .xls sheet. The picture has no name, so the report calls it the third
        // picture of the sheet.
        sheet.pictures().push_back({pngPicture(), u"png"_qs, QRectF(20, 70000 * 13.5, 60, 30), {}});
        return book;
    });
    pictures.leftOut = {u"シート「Sheet1」の図「壊れた図」"_qs, u"シート「Sheet1」の3番目の図"_qs};
    pictures.check = [](const Workbook&, const Reads& reads) {
        EXPECT_EQ(reads.gnumeric->sheet(0).pictures().size(), 1u) << "gnumeric";
        EXPECT_EQ(reads.office->sheet(0).pictures().size(), 1u) << "libreoffice";
    };
    all.push_back(pictures);
    // classReport is passed, not called, so its own expectations run inside the test that uses it.
    all.push_back(written("class_report_with_kichi_pupils",
                          "a class's score list of 35 pupils, three with 𠮷, one 2 bytes before the boundary",
                          classReport));
    return all;
}

// Built on the first call and kept, so the reference stays valid and every caller sees the same
// list.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = [] {
        std::vector<Case> c;
        for (const auto& part : {boundaryCases(), cutCases(), formatCases(), sheetNameCases(), otherCases()}) {
            c.insert(c.end(), part.begin(), part.end());
        }
        return c;
    }();
    return all;
}

class XlsCraftedBooks : public testing::TestWithParam<Case> {
protected:
    // The suite's output folder instead of a TempFolder, so the books and the table lines are not
    // deleted when a test ends.
    const QString m_output = tests::testOutputFolder(kSuite) + u"/crafted"_qs;
};

// One line of the table: the case, its shape and what became of it.
void writeTableLine(const QString& folder, const Case& c, const QString& outcome) {
    // A refused case gets here without having written a book, so the folder may not exist yet.
    QDir().mkpath(folder);
    // Each case has a file of its own, opened fresh, so cases never write into one another's lines
    // and a new run replaces the old one. If the file cannot be opened, the line is left out and
    // the test does not fail.
    QFile line(folder + u'/' + QString::fromLatin1(c.name) + u".txt"_qs);
    if (line.open(QIODevice::WriteOnly)) {
        line.write(
            (QStringLiteral("| %1 | %2 | %3 |\n").arg(QString::fromLatin1(c.name), QString::fromUtf8(c.shape), outcome))
                .toUtf8());
    }
}

}  // namespace

// The book is first encoded in memory. A refused one must give no bytes, the expected problem and
// detail, and an untouched old file on a real save. A written one goes to disk and through three
// readers; every value is compared with the book it came from, and then the case's own check runs.
TEST_P(XlsCraftedBooks, AreWrittenWholeOrRefusedBeforeAnythingIsWritten) {
    const Case& c = GetParam();
    const std::unique_ptr<Workbook> book = c.make();
    const EncodedWorkbook encoded = encodeWorkbook(*book, SaveFormat::Xls);
    const QString path = m_output + u'/' + QString::fromLatin1(c.name) + u".xls"_qs;

    if (c.refused) {
        EXPECT_EQ(encoded.problem, c.problem);
        EXPECT_TRUE(encoded.bytes.isEmpty());
        EXPECT_EQ(encoded.detail, *c.refused);
        // A refused book leaves the file that was there as it was.
        tests::TempFolder folder;
        const QByteArray old("the old workbook");
        const QString held = folder.write(u"old.xls"_qs, old);
        EXPECT_EQ(saveWorkbookFile(*book, held, SaveFormat::Xls), c.problem);
        EXPECT_EQ(readFile(held), old);
        writeTableLine(m_output, c,
                       u"refused: "_qs + describeProblem(c.problem, path, encoded.detail).replace(u'\n', u' '));
        return;
    }

    // The checks from here to the comparison are mostly assertions, because each later step uses
    // what the one before it produced.
    ASSERT_EQ(encoded.problem, FileProblem::None) << encoded.detail.toStdString();
    EXPECT_EQ(encoded.leftOut, c.leftOut);
    QDir().mkpath(m_output);
    ASSERT_EQ(writeEncodedWorkbook(encoded.bytes, path), FileProblem::None);

    Reads reads;
    reads.xlrd = tests::readWithXlrd(path);
    ASSERT_FALSE(reads.xlrd.isEmpty()) << "xlrd opens it";
    // Gnumeric's reading arrives as an .xlsx file that readXlsx then loads, so its result can be
    // compared through the same Workbook methods as the original.
    const QString converted = tests::convertWithGnumeric(path, m_output);
    ASSERT_FALSE(converted.isEmpty()) << "gnumeric opens it";
    reads.gnumeric = readXlsx(readFile(converted));
    ASSERT_TRUE(reads.gnumeric);
    reads.gnumericDocument = tests::gnumericDocument(path, m_output);
    // LibreOffice's reading goes through the ordinary loading of an .xls, so the case covers that
    // path as well.
    LoadOutcome office = loadWorkbookFile(path);
    ASSERT_TRUE(office.workbook) << "libreoffice opens it: " << int(office.problem);
    reads.office = std::move(office.workbook);

    // Every value, as written: texts read back as text, numbers as numbers, in every reader.
    const QJsonArray sheets = reads.xlrd[u"sheets"_qs].toArray();
    // The loops below index all readers' sheets by the book's own numbers, so unequal counts have
    // to stop the test here.
    ASSERT_EQ(sheets.size(), book->sheetCount());
    ASSERT_EQ(reads.gnumeric->sheetCount(), book->sheetCount());
    ASSERT_EQ(reads.office->sheetCount(), book->sheetCount());
    int values = 0;
    for (int s = 0; s < book->sheetCount(); ++s) {
        const Sheet& sheet = book->sheet(s);
        EXPECT_EQ(sheets[s][u"name"_qs].toString(), sheet.name()) << "xlrd";
        EXPECT_EQ(reads.gnumeric->sheet(s).name(), sheet.name()) << "gnumeric";
        EXPECT_EQ(reads.office->sheet(s).name(), sheet.name()) << "libreoffice";
        // xlrd counts rows and columns from 0 and the book from 1. With the shift, its cell (0, 0)
        // is found under {1, 1}.
        std::map<std::pair<int, int>, QJsonObject> byXlrd;
        for (const QJsonValue cell : sheets[s][u"cells"_qs].toArray()) {
            byXlrd[{cell[u"r"_qs].toInt() + 1, cell[u"c"_qs].toInt() + 1}] = cell.toObject();
        }
        for (const auto& [row, cells] : sheet.cellRows()) {
            for (const ColumnCell& placed : cells) {
                // A cell that carries only a style has no value to compare.
                if (!placed.cell.holdsValue()) {
                    continue;
                }
                ++values;
                const std::string at =
                    sheet.name().toStdString() + " " + cellReference(row, placed.column).toStdString();
                const bool isText = placed.cell.kind == Cell::Kind::Text;
                // readsAs applies to texts alone. Numbers, and texts of cases without it, are
                // expected to show just as valueText gives them.
                const QString expected = isText && c.readsAs ? c.readsAs(placed.cell.text) : valueText(placed.cell);
                const auto found = byXlrd.find({row, placed.column});
                ASSERT_NE(found, byXlrd.end()) << "xlrd " << at;
                if (isText) {
                    EXPECT_EQ(found->second[u"value"_qs].toString(), expected) << "xlrd " << at;
                } else {
                    // Compared for exact equality, because the number has to come through
                    // unchanged, not merely look the same when shown.
                    EXPECT_EQ(found->second[u"value"_qs].toDouble(), placed.cell.number) << "xlrd " << at;
                }
                for (const Workbook* read : {reads.gnumeric.get(), reads.office.get()}) {
                    const char* reader = read == reads.gnumeric.get() ? "gnumeric" : "libreoffice";
                    const Cell* cell = read->sheet(s).find(row, placed.column);
                    ASSERT_NE(cell, nullptr) << reader << " " << at;
                    EXPECT_EQ(valueText(*cell), expected) << reader << " " << at;
                }
            }
        }
    }
    if (c.check) {
        c.check(*book, reads);
    }
    // The count is of the book's values, each counted once however many readers gave it back.
    // Parts left out on purpose are named in the same line.
    writeTableLine(m_output, c,
                   QStringLiteral("written; %1 values equal in xlrd, Gnumeric, LibreOffice%2")
                       .arg(values)
                       .arg(c.leftOut.isEmpty() ? QString() : u"; left out and named: "_qs + c.leftOut.join(u", ")));
}

// GoogleTest builds the test names from these, so case names must be unique and hold only ASCII
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, XlsCraftedBooks, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace crafted_books

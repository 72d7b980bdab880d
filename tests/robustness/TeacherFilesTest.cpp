// The importers of files a teacher brings, fed damaged and crafted files: the questionnaire's CSV, the opinion list
// workbook, last year's year-comparison workbook and the output-format template workbook. Each file is imported in
// a child process with bounded memory and time: it must be refused or read, never crash, hang or take memory that no
// sound file needs. Each import also keeps its promises, or its child ends as "threw": a refused file changes
// nothing, a read one is whole, and no import tells more than one message (the questionnaire, whose four lists each
// have their box, tells each list in one box that fits the screen).

#include "classcontext/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "gridloom/GridloomMessages.h"
#include "moral/HeartCheckAnswers.h"
#include "moral/HeartCheckCsvImport.h"
#include "platform/spreadsheet/CellStyle.h"
#include "platform/spreadsheet/CsvTable.h"
#include "platform/spreadsheet/Picture.h"
#include "platform/spreadsheet/StyleTable.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "platform/spreadsheet/ZipPackage.h"
#include "platform/ui/Prompts.h"
#include "reports/book/CReportBook.h"
#include "reports/book/GridloomTemplateReader.h"
#include "reports/book/ReportConstants.h"
#include "store/StoreState.h"
#include "support/FormatArchives.h"
#include "support/OpinionWorkbookImport.h"
#include "support/PupilOpinions.h"
#include "support/reports/CReportClsScoreSS.h"
#include "support/reports/FormatTables.h"
#include "tests/robustness/ChildRun.h"
#include "tests/robustness/Mutations.h"
#include "tests/support/FullClass.h"
#include "tests/support/TempFolder.h"
#include "totals/YearComparisonFiles.h"
#include "totals/YearComparisonImport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>
#include <limits>
#include <map>
#include <stdexcept>

namespace teacher_files {

using namespace platform::spreadsheet;

constexpr int kCsvCases = 400;
constexpr int kOpinionCases = 300;
constexpr int kYearCases = 90;
constexpr int kTemplateCases = 90;

// A promise an import broke: its child ends with it as "threw".
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void promise(bool kept, const char* what) {
    if (!kept) {
        throw Broken(what);
    }
}

// Every message an import tells, through the program's message boxes and the workbook builder's: counted and
// answered as the user would go on (OK, and No to the builder's questions). The file dialog chooses `file`.
class CountedMessages final : public platform::ui::Prompter, public gridloom::GridloomMessages {
public:
    explicit CountedMessages(QString file = {}) : m_file(std::move(file)), m_previous(&platform::ui::prompter()) {
        platform::ui::installPrompter(this);
        gridloom::installMessages(this);
    }
    ~CountedMessages() override {
        gridloom::installMessages(nullptr);
        platform::ui::installPrompter(m_previous);
    }
    CountedMessages(const CountedMessages&) = delete;
    CountedMessages& operator=(const CountedMessages&) = delete;

    int messageBox(const platform::ui::MessageBoxRequest& request) override {
        ++told;
        texts << request.text;
        return platform::ui::IDOK;
    }
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const platform::ui::FileRequest&) override { return m_file; }
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override { return std::nullopt; }
    bool show(const QString& text, const QString&, gridloom::MessageButtons) override {
        ++told;
        texts << text;
        return false;
    }

    int told = 0;
    QStringList texts;

private:
    QString m_file;
    platform::ui::Prompter* m_previous;
};

// Reads the inputs each in a child and tells what the cases of one importer came to: each refused or read, and,
// for damaged copies, both outcomes met, so that the damage reaches past the first check and not every copy is
// taken. Prints the counts and the time the cases took.
void expectEachRefusedOrRead(const char* importer, const std::vector<QByteArray>& inputs,
                             const std::function<bool(const QByteArray&)>& read, bool bothOutcomes = true) {
    QElapsedTimer clock;
    clock.start();
    const std::vector<tests::ChildEnd> ends = tests::readEachInChild(inputs, read);
    std::map<tests::ChildEnd, int> counts;
    for (size_t i = 0; i < ends.size(); ++i) {
        ++counts[ends[i]];
        EXPECT_TRUE(ends[i] == tests::ChildEnd::Refused || ends[i] == tests::ChildEnd::Read)
            << importer << " case " << i << ": " << tests::describe(ends[i]);
    }
    if (bothOutcomes) {
        EXPECT_GT(counts[tests::ChildEnd::Read], 0) << importer;
        EXPECT_GT(counts[tests::ChildEnd::Refused], 0) << importer;
    }
    std::cout << importer << ": " << ends.size() << " cases, " << counts[tests::ChildEnd::Read] << " read, "
              << counts[tests::ChildEnd::Refused] << " refused, " << clock.elapsed() << " ms\n";
}

// Damaged workbooks: the package's bytes, or one of its entries damaged (as bytes, or as a document with an element
// removed or repeated) and the package made again, so that the damage reaches the parts' readers past the checksums.
std::vector<QByteArray> damagedWorkbooks(const QByteArray& original, int count, quint64 seed) {
    const auto entries = readZipPackage(original);
    if (!entries) {
        return {};
    }
    tests::Mutations mutations(seed);
    std::vector<QByteArray> damaged;
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 0) {
            damaged.push_back(mutations.next(original));
            continue;
        }
        std::vector<ZipEntry> changed;
        const int chosen = (i / 3) % static_cast<int>(entries->size());
        int at = 0;
        for (const auto& [name, bytes] : *entries) {
            QByteArray content = bytes;
            if (at++ == chosen) {
                content =
                    i % 3 == 1 ? mutations.next(bytes) : mutations.nextDocument(QString::fromUtf8(bytes)).toUtf8();
            }
            changed.push_back({name, content});
        }
        damaged.push_back(writeZipPackage(changed));
    }
    return damaged;
}

void text(Sheet& sheet, int row, int column, const QString& value) {
    putText(sheet.touch(row, column), value, false);
}

QString write(const tests::TempFolder& folder, const QString& name, const QByteArray& bytes) {
    return folder.write(name, bytes);
}

// A picture for a sheet, so that the workbook written has a drawing to which anchors can be added.
void addPicture(Sheet& sheet) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    sheet.pictures().push_back({encodePicture(image), u"png"_qs, QRectF(5, 5, 20, 20), QString()});
}

constexpr int kFarShapes = 5000;
// A million rows take some 300 MB and a few seconds to read. Each anchor's walk over the rows above it took the
// reads past 300 s: a child that has not answered in a minute is hung.
constexpr tests::ChildLimits kMillionRowLimits{1024LL * 1024 * 1024, 60'000};

// The workbook with its first sheet grown to a million rows, each of its own height, and 5,000 shapes added to
// the sheet's drawing at the bottom of them. The package is changed as text, as the model of a million rows would
// take the memory the read is to be spared.
QByteArray withDrawingFarBelow(const QByteArray& workbook) {
    std::optional<std::map<QString, QByteArray>> entries = readZipPackage(workbook);
    if (!entries || !entries->contains(u"xl/worksheets/sheet1.xml"_qs) ||
        !entries->contains(u"xl/drawings/drawing1.xml"_qs)) {
        return {};
    }
    QByteArray& sheet = (*entries)[u"xl/worksheets/sheet1.xml"_qs];
    int last = 0;
    for (const QRegularExpressionMatch& row :
         QRegularExpression(u"<row r=\"(\\d+)\""_qs).globalMatch(QString::fromUtf8(sheet))) {
        last = row.captured(1).toInt();
    }
    constexpr int kRows = 1'000'000;
    QByteArray rows;
    rows.reserve(static_cast<qsizetype>(kRows) * 40);
    for (int r = last + 1; r <= kRows; ++r) {
        rows += "<row r=\"" + QByteArray::number(r) + "\" ht=\"" + QByteArray::number(9 + r % 4) +
                ".75\" customHeight=\"1\"/>";
    }
    const qsizetype end = sheet.indexOf("</sheetData>");
    if (end < 0) {
        return {};
    }
    sheet.insert(end, rows);
    QByteArray& drawing = (*entries)[u"xl/drawings/drawing1.xml"_qs];
    QByteArray shapes;
    for (int n = 0; n < kFarShapes; ++n) {
        const QByteArray corner = "<xdr:col>" + QByteArray::number(n % 20) + "</xdr:col><xdr:colOff>0</xdr:colOff>";
        shapes += "<xdr:twoCellAnchor><xdr:from>" + corner + "<xdr:row>" + QByteArray::number(kRows - 10) +
                  "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to>" + corner + "<xdr:row>" +
                  QByteArray::number(kRows - 1) +
                  "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"" +
                  QByteArray::number(n + 10) +
                  "\" name=\"図形\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr/></xdr:sp><xdr:clientData/>"
                  "</xdr:twoCellAnchor>";
    }
    const qsizetype drawingEnd = drawing.lastIndexOf("</xdr:wsDr>");
    if (drawingEnd < 0) {
        return {};
    }
    drawing.insert(drawingEnd, shapes);
    std::vector<ZipEntry> changed;
    for (auto& [name, bytes] : *entries) {
        changed.push_back({name, bytes});
    }
    return writeZipPackage(changed);
}

// ---- the questionnaire's CSV

std::vector<classcontext::_stPupilInfo> questionnaireRoster() {
    std::vector<classcontext::_stPupilInfo> pupils;
    for (int n = 1; n <= 35; ++n) {
        classcontext::_stPupilInfo p;
        p.pupilId = 100 + n;
        p.attendanceNo = n;
        p.entryOrder = n;
        p.name = u"児童%1"_qs.arg(n);
        p.transferred = n == 7;
        pupils.push_back(p);
    }
    return pupils;
}

QByteArray questionnaireCsv() {
    QString csv = u"学年,組,番号,氏名,問1_1\r\n"_qs;
    for (int n = 1; n <= 35; ++n) {
        QStringList fields{u"4"_qs, n % 9 == 0 ? u"２"_qs : u"1"_qs, QString::number(n), u"\"児童,%1\"\"\""_qs.arg(n)};
        for (int f = 5; f <= 62; ++f) {
            fields << QString::number(1 + (n + f) % 3);
        }
        csv += fields.join(u',') + u"\r\n"_qs;
    }
    return "\xEF\xBB\xBF" + csv.toUtf8();
}

bool sameAnswers(const moral::HeartCheckAnswerMap& a, const moral::HeartCheckAnswerMap& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (const auto& [id, record] : a) {
        const auto other = b.find(id);
        if (other == b.end() || other->second.answers != record.answers || other->second.locked != record.locked) {
            return false;
        }
    }
    return true;
}

// The lines of a rejected-line box the screen would show for each list.
void expectBoxesThatFit(const moral::HeartCheckCsvOutcome& outcome) {
    for (const std::vector<int>* numbers :
         {&outcome.wrongGrade, &outcome.wrongClass, &outcome.notFound, &outcome.duplicates}) {
        const QString listed = moral::RejectedNumbersText(*numbers);
        promise(listed.count(u"\r\n"_qs) <= 2 && listed.size() <= 240, "a rejected-line box too big for the screen");
    }
}

TEST(TeacherFiles, TheQuestionnairesCsvIsRefusedOrReadWhole) {
    const std::vector<classcontext::_stPupilInfo> roster = questionnaireRoster();
    moral::HeartCheckAnswerMap before = moral::MakeHeartCheckAnswerMap(roster);
    before[110].locked = true;
    const QByteArray original = questionnaireCsv();
    {
        tests::TempFolder folder;
        moral::HeartCheckAnswerMap answers = before;
        const auto outcome =
            moral::ImportHeartCheckCsv(write(folder, u"a.csv"_qs, original), {4, u"１"_qs}, roster, answers);
        ASSERT_TRUE(outcome.read);
        ASSERT_EQ(outcome.applied, 30) << "35 lines: three of another class, the transferred and the locked pupil's";
    }
    tests::Mutations mutations(1343);
    std::vector<QByteArray> inputs;
    for (int i = 0; i < kCsvCases; ++i) {
        inputs.push_back(mutations.next(original));
    }
    tests::TempFolder folder;
    expectEachRefusedOrRead("questionnaire CSV", inputs, [&](const QByteArray& bytes) {
        moral::HeartCheckAnswerMap answers = before;
        const auto outcome =
            moral::ImportHeartCheckCsv(write(folder, u"answers.csv"_qs, bytes), {4, u"１"_qs}, roster, answers);
        if (!outcome.read) {
            promise(sameAnswers(answers, before), "a refused file changed the answers");
            return false;
        }
        promise(answers.at(110).answers == before.at(110).answers, "a locked pupil's answers changed");
        expectBoxesThatFit(outcome);
        return true;
    });

    // Crafted: the largest file the reader takes, every line another grade's (the 312,508 px box); and one byte
    // more.
    QByteArray crowded = "学年,組,番号\r\n";
    for (int n = 1; crowded.size() < kMaxCsvBytes; ++n) {
        crowded += "3,1," + QByteArray::number(n) + "\r\n";
    }
    crowded.truncate(kMaxCsvBytes);
    const std::vector<QByteArray> crafted = {crowded, crowded + "3"};
    const std::vector<tests::ChildEnd> ends = tests::readEachInChild(crafted, [&](const QByteArray& bytes) {
        moral::HeartCheckAnswerMap answers = before;
        const auto outcome =
            moral::ImportHeartCheckCsv(write(folder, u"answers.csv"_qs, bytes), {4, u"１"_qs}, roster, answers);
        promise(!outcome.read || outcome.wrongGrade.size() > 150'000, "the crowded file was not read whole");
        expectBoxesThatFit(outcome);
        return outcome.read;
    });
    EXPECT_EQ(ends, (std::vector{tests::ChildEnd::Read, tests::ChildEnd::Refused}));
}

// ---- the opinion list workbook

const QString kOpinionHeading = support::OpinionListHeading(u"5"_qs, u"1"_qs, u"1学期"_qs);
constexpr int kOpinionPupils = 35;

// The list as the program writes it: the title, the heading, one pupil a row with an opinion of several lines.
QByteArray opinionWorkbook(const std::function<void(Sheet&)>& change = {}) {
    Workbook workbook;
    Sheet& sheet = workbook.sheet(0);
    sheet.setName(u"所見"_qs);
    text(sheet, 1, 1, QString::fromUtf16(support::kOpinionListTitle));
    text(sheet, 1, 3, kOpinionHeading);
    text(sheet, 3, 1, u"番号"_qs);
    for (int n = 1; n <= kOpinionPupils; ++n) {
        text(sheet, 3 + n, 1, QString::number(n));
        text(sheet, 3 + n, 2, u"児童 %1"_qs.arg(n));
        text(sheet, 3 + n, 3, u"よく発言しました。\n友達と協力して%1回の活動に取り組みました。"_qs.arg(n));
    }
    sheet.merge({1, 3, 1, 5});
    if (change) {
        change(sheet);
    }
    return writeXlsx(workbook);
}

std::map<int, QString> listedPupils() {
    std::map<int, QString> listed;
    for (int n = 1; n <= kOpinionPupils; ++n) {
        listed.emplace(n, u"児童 %1"_qs.arg(n));
    }
    return listed;
}

TEST(TeacherFiles, TheOpinionListWorkbookIsRefusedOrReadWhole) {
    const QByteArray original = opinionWorkbook();
    tests::TempFolder folder;
    {
        const support::OpinionImportResult result =
            support::ReadOpinionWorkbook(write(folder, u"list.xlsx"_qs, original), kOpinionHeading, listedPupils());
        ASSERT_FALSE(result.failure) << result.failure->Message().toStdString();
        ASSERT_EQ(result.texts.size(), size_t(kOpinionPupils));
    }
    std::vector<QByteArray> inputs = damagedWorkbooks(original, kOpinionCases, 5013);
    ASSERT_EQ(inputs.size(), size_t(kOpinionCases));
    expectEachRefusedOrRead("opinion list workbook", inputs, [&](const QByteArray& bytes) {
        CountedMessages messages;
        const support::OpinionImportResult result =
            support::ReadOpinionWorkbook(write(folder, u"list.xlsx"_qs, bytes), kOpinionHeading, listedPupils());
        // The screen tells a refusal in one box of its own.
        promise(messages.told + (result.failure ? 1 : 0) <= 1, "more than one message");
        if (result.failure) {
            promise(result.texts.empty(), "a refused list gave opinions");
            return false;
        }
        promise(result.texts.size() == size_t(kOpinionPupils), "a list read in part");
        for (const auto& [number, opinion] : result.texts) {
            promise(opinion.size() <= support::kOpinionLength, "an opinion longer than the list holds");
        }
        return true;
    });
}

// The list with a drawing of 5,000 shapes below a million rows of their own heights: every anchor walked the rows
// above it, and the import hung with no way to stop it.
TEST(TeacherFiles, opinion_drawing_far_below_a_million_rows) {
    const QByteArray far = withDrawingFarBelow(opinionWorkbook(addPicture));
    ASSERT_FALSE(far.isEmpty());
    tests::TempFolder folder;
    const std::vector<tests::ChildEnd> ends = tests::readEachInChild(
        {far},
        [&](const QByteArray& bytes) {
            CountedMessages messages;
            const support::OpinionImportResult result =
                support::ReadOpinionWorkbook(write(folder, u"list.xlsx"_qs, bytes), kOpinionHeading, listedPupils());
            promise(!result.failure && messages.told == 0, "the list was refused");
            promise(result.texts.size() == size_t(kOpinionPupils), "a list read in part");
            promise(result.texts.at(7).contains(u"7回の活動"_qs), "the pupils' opinions changed");
            return true;
        },
        kMillionRowLimits);
    EXPECT_EQ(ends, std::vector{tests::ChildEnd::Read}) << tests::describe(ends[0]);
}

// ---- last year's year-comparison workbook

// Sheet k holds grade k: headings in rows 1 to 3, from row 4 the pupils with their marks of school years 1 to k.
// With `everyCell` every cell of the table is there with its borders, as the program writes the workbook.
QByteArray yearWorkbook(int pupilsPerSheet, int sheetsWithPupils, bool everyCell) {
    Workbook workbook;
    CellStyle bordered;
    bordered.border(BorderSide::Top) = {BorderLine::Thin, qRgb(0, 0, 0)};
    bordered.border(BorderSide::Bottom) = {BorderLine::Thin, qRgb(0, 0, 0)};
    const int style = everyCell ? workbook.styles().intern(bordered) : 0;
    constexpr int kColumns = 5 + 50 * 5;
    const auto put = [&](Sheet& sheet, int row, int column, const QString& value) {
        Cell& cell = sheet.touch(row, column);
        putText(cell, value, false);
        cell.style = style;
    };
    for (int grade = 1; grade <= totals::yearcomparison::kLastComparedGrade; ++grade) {
        Sheet& sheet = grade == 1 ? workbook.sheet(0) : workbook.appendSheet(u"%1年"_qs.arg(grade));
        sheet.setName(u"%1年"_qs.arg(grade));
        const int rows = 3 + (grade <= sheetsWithPupils ? pupilsPerSheet : 0);
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= (everyCell ? kColumns : 0); ++column) {
                sheet.touch(row, column).style = style;
            }
        }
        put(sheet, 1, 6, u"国語"_qs);
        put(sheet, 3, 1, u"年"_qs);
        put(sheet, 3, 5, u"名前"_qs);
        for (int p = 0; p < rows - 3; ++p) {
            const int row = 4 + p;
            const QString texts[] = {QString::number(grade), QString::number(p / 45 + 1), QString::number(p % 45 + 1),
                                     u"S%1%2"_qs.arg(grade).arg(p, 3, 10, QChar(u'0')),
                                     u"児童 %1-%2"_qs.arg(grade).arg(p)};
            for (int c = 0; c < 5; ++c) {
                put(sheet, row, c + 1, texts[c]);
            }
            for (int item = 0; item < 50; ++item) {
                for (int year = 0; year < grade; ++year) {
                    put(sheet, row, 6 + item * 5 + year, QString(QChar(u'A' + (p + item + year) % 3)));
                }
            }
        }
    }
    return writeXlsx(workbook);
}

// A workbook whose one sheet holds rows of short cells, written as a package directly rather than through the
// model, which would take the memory the read is to be spared.
QByteArray crowdedWorkbook(qint64 cells) {
    Workbook small;
    putText(small.sheet(0).touch(1, 1), u"1"_qs, false);
    std::optional<std::map<QString, QByteArray>> entries = readZipPackage(writeXlsx(small));
    if (!entries) {
        return {};
    }
    constexpr qint64 kPerRow = 1000;
    QByteArray data = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    data.reserve(cells * 16 + cells / kPerRow * 16 + 200);
    for (qint64 done = 0; done < cells; done += kPerRow) {
        data += "<row>";
        for (qint64 c = done; c < std::min(cells, done + kPerRow); ++c) {
            data += "<c><v>1</v></c>";
        }
        data += "</row>";
    }
    data += "</sheetData></worksheet>";
    std::vector<ZipEntry> changed;
    for (auto& [name, bytes] : *entries) {
        changed.push_back({name, name.startsWith(u"xl/worksheets/"_qs) ? data : bytes});
    }
    return writeZipPackage(changed);
}

// This year's pupils one grade higher: most of last year's under the same names and codes.
totals::ThisYearPupils nextYearPupils(int pupilsPerSheet) {
    totals::ThisYearPupils pupils;
    for (int grade = 1; grade <= totals::yearcomparison::kLastComparedGrade; ++grade) {
        for (int p = 0; p < pupilsPerSheet; p += 2) {
            totals::MatchRecord next;
            next.pupilId = 1000 * grade + p;
            next.name = u"児童 %1-%2"_qs.arg(grade).arg(p);
            next.code = u"S%1%2"_qs.arg(grade).arg(p, 3, 10, QChar(u'0'));
            next.className = u"1"_qs;
            next.thisYearClass = u"1"_qs;
            next.number = QString::number(p + 1);
            pupils[static_cast<size_t>(grade)].push_back(next);
        }
    }
    return pupils;
}

// How many of last year's pupils the archive holds, grade by grade; read afresh from the archive.
std::optional<int> storedPupils(const QString& archive) {
    store::resetStoreState();
    const std::optional<totals::LastYearGrades> grades = totals::ReadLastYearPupils(archive, nullptr, true);
    if (!grades) {
        return std::nullopt;
    }
    int pupils = 0;
    for (const totals::LastYearGrade& grade : *grades) {
        pupils += static_cast<int>(grade.size());
    }
    return pupils;
}

TEST(TeacherFiles, LastYearsWorkbookIsImportedWholeOrNotAtAll) {
    tests::FullClassFolder data;
    ASSERT_TRUE(data.ok()) << data.lastError().toStdString();
    const QString archive = common::GetInterannualArchivePath();
    constexpr int kPupils = 8;
    const QByteArray original = yearWorkbook(kPupils, 3, false);
    const totals::ThisYearPupils thisYear = nextYearPupils(kPupils);
    tests::TempFolder folder;
    ASSERT_EQ(totals::ImportLastYearWorkbook(write(folder, u"last.xlsx"_qs, original), archive, thisYear),
              totals::YearImportResult::Imported);
    ASSERT_EQ(storedPupils(archive), std::optional<int>(3 * kPupils));

    std::vector<QByteArray> inputs = damagedWorkbooks(original, kYearCases, 2018);
    // Crafted: a sheet of more pupils than a grade holds; a sheet of more cells than a workbook holds.
    inputs.push_back(yearWorkbook(totals::kMaxPupilsPerGrade + 1, 1, false));
    inputs.push_back(crowdedWorkbook(2'000'000));
    expectEachRefusedOrRead("year-comparison workbook", inputs, [&](const QByteArray& bytes) {
        CountedMessages messages;
        const totals::YearImportResult result =
            totals::ImportLastYearWorkbook(write(folder, u"last.xlsx"_qs, bytes), archive, thisYear);
        promise(messages.told <= 1, "more than one message");
        promise(result != totals::YearImportResult::Stopped, "stopped unasked");
        const std::optional<int> stored = storedPupils(archive);
        promise(stored.has_value(), "the documents could not be read afterwards");
        if (result == totals::YearImportResult::Failed) {
            promise(*stored == 0, "a failed import left pupils behind");
            return false;
        }
        promise(*stored > 0 && *stored <= 5 * totals::kMaxPupilsPerGrade, "an import of no pupils or too many");
        return true;
    });
}

// The largest workbook the program reads, a year comparison of five full grades with every cell of its tables
// (about 1.2 million), is read within the memory a child may take; a sheet of two million cells is refused.
TEST(TeacherFiles, AFullYearComparisonIsReadAndACrowdedSheetRefused) {
    QByteArray full = yearWorkbook(totals::kMaxPupilsPerGrade, 5, true);
    {
        const std::unique_ptr<Workbook> read = readXlsx(full);
        ASSERT_TRUE(read);
        qint64 cells = 0;
        for (int s = 0; s < read->sheetCount(); ++s) {
            for (const auto& [row, line] : read->sheet(s).cellRows()) {
                cells += static_cast<qint64>(line.size());
            }
        }
        EXPECT_GT(cells, 1'150'000);
        std::cout << "full year comparison: " << cells << " cells, " << full.size() / 1024 << " KB\n";
    }
    const QByteArray crowdedBytes = crowdedWorkbook(2'000'000);
    const std::vector<tests::ChildEnd> ends = tests::readEachInChild(
        {full, crowdedBytes}, [](const QByteArray& bytes) { return readXlsx(bytes) != nullptr; });
    EXPECT_EQ(ends, (std::vector{tests::ChildEnd::Read, tests::ChildEnd::Refused}))
        << tests::describe(ends[0]) << ", " << tests::describe(ends[1]);
}

// ---- the output-format template workbook

constexpr int kTemplateRows = 8;
constexpr int kTemplateColumns = 6;

// A template of six sheets as a board's office program saves it: texts and placeholders in fonts, borders and
// merged areas, "$RowEnd$" below the last row and "$ColEnd$" right of the last column; `change` crafts each sheet.
QByteArray templateWorkbook(const std::function<void(Sheet&)>& change = {}) {
    Workbook workbook;
    for (int s = 0; s < 6; ++s) {
        Sheet& sheet = s == 0 ? workbook.sheet(0) : workbook.appendSheet(u"S%1"_qs.arg(s + 1));
        for (int r = 1; r <= kTemplateRows; ++r) {
            for (int c = 1; c <= kTemplateColumns; ++c) {
                text(sheet, r, c, r == 1 ? u"$ClassName$"_qs : u"%1-%2"_qs.arg(r).arg(c));
            }
        }
        sheet.changeStyle({1, 1, 2, kTemplateColumns}, workbook.styles(), [](CellStyle& style) {
            style.font.name = u"ＭＳ 明朝"_qs;
            style.font.size = 14;
            style.font.bold = true;
            style.border(BorderSide::Bottom) = {BorderLine::Thin, qRgb(0, 0, 0)};
        });
        sheet.merge({3, 1, 4, 2});
        sheet.merge({5, 3, 5, 6});
        sheet.rows()[2].height = 30;
        text(sheet, kTemplateRows + 1, 1, u"$RowEnd$"_qs);
        text(sheet, 1, kTemplateColumns + 1, u"$ColEnd$"_qs);
        if (change) {
            change(sheet);
        }
    }
    return writeXlsx(workbook);
}

class TemplateFiles : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_data.ok()) << m_data.lastError().toStdString();
        reports::InstallTemplateReaderFactory(reports::MakeGridloomTemplateReader);
        m_class.screen().classSetting.grade = 3;
    }
    void TearDown() override { reports::InstallTemplateReaderFactory({}); }
    static QString formats() { return common::GetConfig().dataPaths().formatFolder; }

    // Imports the workbook the user chose and, when a format came of it, builds the third grade's sheet from it:
    // whether it was imported. Throws Broken when the import left a format behind that it did not report, or the
    // whole of it told more than one message.
    bool importAndBuild(const QString& workbook) {
        CountedMessages messages;
        const QStringList before = formatArchives();
        reports::CReportBook book;
        support::CReportClsScoreSS definition(book, reports::ReportSource{m_class});
        const support::FormatImportResult result = definition.ImportFormat(workbook, formats());
        QStringList added = formatArchives();
        for (const QString& name : before) {
            added.removeOne(name);
        }
        if (result != support::FormatImportResult::Imported) {
            promise(added.isEmpty(), "a refused template left a format behind");
            promise(messages.told <= 1, "more than one message");
            return false;
        }
        promise(added.size() == 1, "an imported template wrote no format");
        reports::CReportBook built;
        support::CReportClsScoreSS format(built, reports::ReportSource{m_class});
        promise(format.BuildFromFormat(formats() + added.front()) == 1, "the format's sheet for the grade not built");
        promise(messages.told <= 1, "more than one message");
        return true;
    }
    static QStringList formatArchives() { return QDir(formats()).entryList({u"format_0*.zip"_qs}, QDir::Files); }

    // Imports the workbook, then lists the formats as the dialog does after the next start: whether it was
    // imported. Throws Broken when a refusal was not told as a format too large, in one message, or left a format
    // behind, or when an imported format is not listed under its name.
    bool importAndList(const QString& workbook) {
        CountedMessages messages;
        const QStringList before = formatArchives();
        reports::CReportBook book;
        support::CReportClsScoreSS definition(book, reports::ReportSource{m_class});
        const support::FormatImportResult result = definition.ImportFormat(workbook, formats());
        QStringList added = formatArchives();
        for (const QString& name : before) {
            added.removeOne(name);
        }
        if (result != support::FormatImportResult::Imported) {
            promise(added.isEmpty(), "a refused template left a format behind");
            promise(messages.texts == QStringList{QString::fromUtf16(support::kFormatTooLargeMessage)},
                    "not told once that the format is too large");
            return false;
        }
        promise(added.size() == 1 && messages.told == 0, "an imported template wrote no format, or said more");
        store::resetStoreState();
        const std::vector<support::FormatEntry> listed = support::ListFormats(formats());
        promise(std::find(listed.begin(), listed.end(),
                          support::FormatEntry{QFileInfo(workbook).completeBaseName(), added.front()}) != listed.end(),
                "the imported format is not listed");
        return true;
    }

    tests::FullClassFolder m_data;
    classcontext::CClassContext m_class;
    tests::TempFolder m_files;
};

TEST_F(TemplateFiles, ATemplateWorkbookIsRefusedOrImportedWhole) {
    const QByteArray original = templateWorkbook();
    ASSERT_TRUE(importAndBuild(write(m_files, u"様式.xlsx"_qs, original)));
    std::vector<QByteArray> inputs = damagedWorkbooks(original, kTemplateCases, 6044);
    expectEachRefusedOrRead("template workbook", inputs, [&](const QByteArray& bytes) {
        return importAndBuild(write(m_files, u"様式.xlsx"_qs, bytes));
    });

    // Crafted: overlapping merged areas at the right edge of every sheet (imported, the first area holding the
    // shared cell; the second reached past the read table before); a merged area of 16,383 columns; a sheet wider than
    // a page; a sheet of more cells than a workbook holds.
    const std::vector<QByteArray> crafted = {
        templateWorkbook([](Sheet& sheet) {
            sheet.addMergeAsRead({1, kTemplateColumns - 2, 2, kTemplateColumns - 1});
            sheet.addMergeAsRead({2, kTemplateColumns - 1, 3, kTemplateColumns});
        }),
        templateWorkbook([](Sheet& sheet) {
            sheet.addMergeAsRead({6, 2, 7, kMaxColumns});
        }),
        templateWorkbook([](Sheet& sheet) {
            sheet.erase(1, kTemplateColumns + 1);
            text(sheet, 1, reports::kReportColumns + 5, u"$ColEnd$"_qs);
        }),
        crowdedWorkbook(2'000'000),
    };
    const std::vector<tests::ChildEnd> ends = tests::readEachInChild(
        crafted, [&](const QByteArray& bytes) { return importAndBuild(write(m_files, u"様式.xlsx"_qs, bytes)); });
    const std::vector<tests::ChildEnd> expected = {tests::ChildEnd::Read, tests::ChildEnd::Refused,
                                                   tests::ChildEnd::Refused, tests::ChildEnd::Refused};
    EXPECT_EQ(ends, expected) << tests::describe(ends[0]) << ", " << tests::describe(ends[1]) << ", "
                              << tests::describe(ends[2]) << ", " << tests::describe(ends[3]);
}

// A template of 44 sheets (one per grade and subject), each `rows` by `columns` cells of short texts below their
// end markers, as a board's office program saves it.
QByteArray largeTemplateWorkbook(int rows, int columns) {
    Workbook workbook;
    for (int s = 0; s < reports::kTemplateSheetsLarge; ++s) {
        Sheet& sheet = s == 0 ? workbook.sheet(0) : workbook.appendSheet(u"S%1"_qs.arg(s + 1));
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= columns; ++c) {
                text(sheet, r, c, r == 1 && c == 1 ? u"$ClassName$"_qs : u"%1-%2"_qs.arg(r).arg(c));
            }
        }
        text(sheet, rows + 1, 1, u"$RowEnd$"_qs);
        text(sheet, 1, columns + 1, u"$ColEnd$"_qs);
    }
    return writeXlsx(workbook);
}

// A format's document is held to the bound of an archive's entry by every read. 44 sheets of 50 by 40 cells were
// imported with "取込が完了しました。" into a document past it, and the list left the format out after the next
// start; 44 sheets with their end markers at row and column 100, a file of a few KB, took GBs to build and ended
// in bad_alloc. Each is refused before anything is built, with one message, and leaves no format behind.
TEST_F(TemplateFiles, format_import_44_sheets_of_50_by_40) {
    const QByteArray workbook = largeTemplateWorkbook(50, 40);
    std::cout << "44 sheets of 50 by 40: " << workbook.size() / 1024 << " KB\n";
    const std::vector<tests::ChildEnd> ends = tests::readEachInChild(
        {workbook}, [&](const QByteArray& bytes) { return importAndList(write(m_files, u"様式.xlsx"_qs, bytes)); });
    EXPECT_EQ(ends, std::vector{tests::ChildEnd::Refused}) << tests::describe(ends[0]);
}

TEST_F(TemplateFiles, format_import_44_sheets_at_the_marker_bound) {
    // The markers are searched within the first 100 rows and columns: 99 by 99 cells each, all but one empty.
    const QByteArray workbook = largeTemplateWorkbook(1, 1);
    const QByteArray atTheBound = [&] {
        Workbook book;
        for (int s = 0; s < reports::kTemplateSheetsLarge; ++s) {
            Sheet& sheet = s == 0 ? book.sheet(0) : book.appendSheet(u"S%1"_qs.arg(s + 1));
            text(sheet, 1, 1, u"$ClassName$"_qs);
            text(sheet, 100, 1, u"$RowEnd$"_qs);
            text(sheet, 1, 100, u"$ColEnd$"_qs);
        }
        return writeXlsx(book);
    }();
    std::cout << "44 sheets at the marker bound: " << atTheBound.size() / 1024 << " KB\n";
    const std::vector<tests::ChildEnd> ends = tests::readEachInChild(
        {atTheBound, workbook},
        [&](const QByteArray& bytes) { return importAndList(write(m_files, u"様式.xlsx"_qs, bytes)); });
    // The same 44 sheets of one cell each are a format.
    EXPECT_EQ(ends, (std::vector{tests::ChildEnd::Refused, tests::ChildEnd::Read}))
        << tests::describe(ends[0]) << ", " << tests::describe(ends[1]);
}

// A template whose first sheet has a drawing of 5,000 shapes below a million rows of their own heights: every
// anchor walked the rows above it, and the import hung with no way to stop it.
TEST_F(TemplateFiles, format_import_drawing_far_below_a_million_rows) {
    const QByteArray far = withDrawingFarBelow(templateWorkbook(addPicture));
    ASSERT_FALSE(far.isEmpty());
    const std::vector<tests::ChildEnd> ends = tests::readEachInChild(
        {far}, [&](const QByteArray& bytes) { return importAndBuild(write(m_files, u"様式.xlsx"_qs, bytes)); },
        kMillionRowLimits);
    EXPECT_EQ(ends, std::vector{tests::ChildEnd::Read}) << tests::describe(ends[0]);
}

// Formats whose cells no page can take, as a damaged or crafted format archive holds them: a row of 5,000 cells, a
// merge span of 2147483647 with a font of that size and a height that is no number, and more rows than a page has.
// Each is built as far as the page goes, with one message.
TEST_F(TemplateFiles, AFormatPastThePageIsBuiltAsFarAsThePageGoesAndToldOnce) {
    const auto craft = [](int kind) {
        reports::TemplateSheet sheet(1, std::vector<reports::ExcelCell>(4));
        if (kind == 0) {
            sheet[0].resize(5000);
        } else if (kind == 1) {
            reports::ExcelCell& cell = sheet[0][2];
            cell.mergeOrigin = true;
            cell.merged = true;
            cell.mergeColumns = std::numeric_limits<int>::max();
            cell.mergeRows = std::numeric_limits<int>::max();
            cell.fontSize = std::numeric_limits<int>::max();
            cell.rowHeight = std::numeric_limits<double>::quiet_NaN();
        } else {
            sheet.resize(reports::kReportRows + 100, std::vector<reports::ExcelCell>(4));
        }
        for (auto& row : sheet) {
            for (reports::ExcelCell& cell : row) {
                cell.value = u"$ClassName$"_qs;
            }
        }
        return sheet;
    };
    const std::vector<QByteArray> kinds = {"0", "1", "2"};
    const std::vector<tests::ChildEnd> ends = tests::readEachInChild(kinds, [&](const QByteArray& kind) {
        const std::optional<QString> archive = support::CreateFormatArchive(formats());
        promise(archive && classdata::WriteDbCode(*archive, support::kFormatDbCode), "no format archive");
        // The third grade's sheet is the crafted one; the format's document of the others stays small.
        std::vector<reports::TemplateSheet> sheets(6, reports::TemplateSheet(1, std::vector<reports::ExcelCell>(1)));
        sheets[2] = craft(kind.toInt());
        promise(support::WriteFormatSheets(*archive, u"過大"_qs, sheets), "the format was not written");
        CountedMessages messages;
        reports::CReportBook book;
        support::CReportClsScoreSS format(book, reports::ReportSource{m_class});
        promise(format.BuildFromFormat(*archive) == 1, "the sheet was not built");
        promise(messages.told == 1, "not told once");
        const reports::CReportPage& page = *book.pages.front();
        promise(page.lastUsedColumn < reports::kReportColumns && page.lastUsedRow < reports::kReportRows,
                "a cell past the page");
        for (const double height : page.rowHeightsMm) {
            promise(height == height, "a row height that is no number");
        }
        return true;
    });
    EXPECT_EQ(ends, std::vector<tests::ChildEnd>(3, tests::ChildEnd::Read))
        << tests::describe(ends[0]) << ", " << tests::describe(ends[1]) << ", " << tests::describe(ends[2]);
}

}  // namespace teacher_files

// The year comparison over two school years: this year's workbook of a third grade (whose pupils carry last year's
// data) read back by LibreOffice, imported next year into a data folder of the fourth grade, matched, and written
// again; and the imports that must leave both documents empty.
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "common/ConfigPaths.h"
#include "gridloom/CGridloomBuilder.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/CExReport.h"
#include "store/StoreFaults.h"
#include "store/StoreMessages.h"
#include "store/StoreState.h"
#include "tests/support/ClassTables.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/TestOutput.h"
#include "totals/CDbYearComparison.h"
#include "totals/CReportYearComparisonPerformanceTransition.h"
#include "totals/PerformanceTransition.h"
#include "totals/PupilMatchingRows.h"
#include "totals/YearComparisonFiles.h"
#include "totals/YearComparisonImport.h"
#include "totals/YearComparisonWorkbook.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace totals {
namespace {

using namespace yearcomparison;

constexpr int kPupils = 5;
constexpr int kColumns = 260;
// The first item of 国語 and of 算数 (its 評定 the fifth item) in the workbook, 0-based.
constexpr int kJapaneseFirst = 5;
constexpr int kMathsRating = 70 + 4 * 5;
// Each item has a column per school year.
constexpr int kYearsPerItem = 5;

const QString kSuite = u"year_comparison"_qs;

// One sheet of a workbook as LibreOffice reads it, row by row; the texts hold no commas or quotes.
std::vector<QStringList> readSheet(const QString& csv) {
    QFile file(csv);
    std::vector<QStringList> rows;
    if (!file.open(QIODevice::ReadOnly)) {
        return rows;
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        rows.push_back(line.split(u','));
    }
    return rows;
}

// The sheets of the workbook by name, through LibreOffice.
std::map<QString, std::vector<QStringList>> sheetsOf(const QString& workbook, const QString& folder) {
    std::map<QString, std::vector<QStringList>> sheets;
    for (const QString& csv : tests::convertWithOffice(workbook, tests::kCsvPerSheetFilter, folder)) {
        const QString base = QFileInfo(csv).completeBaseName();
        sheets[base.section(u'-', -1)] = readSheet(csv);
    }
    return sheets;
}

std::vector<YearComparisonClass> classesOf(const std::vector<std::pair<int, tests::FullClassContents>>& made) {
    std::vector<YearComparisonClass> classes;
    for (const auto& [grade, contents] : made) {
        classes.push_back({grade, u"1"_qs, contents.archive});
    }
    return classes;
}

// Last year's school years 1 and 2 of a pupil: every mark "A" in year 1 and "B" in year 2, 評定 "3" and "2".
LastYearPupil earlierYears(int id, const MatchRecord& pupil) {
    LastYearPupil p{id, 2, pupil.name, u"2"_qs, pupil.number, pupil.code, {}};
    for (int y = 0; y < 2; ++y) {
        YearRecord year;
        for (size_t s = 0; s < kSubjects.size(); ++s) {
            year[s].assign(kSubjects[s].viewpoints.size(), y == 0 ? u"A"_qs : u"B"_qs);
            year[s].push_back(y == 0 ? u"3"_qs : u"2"_qs);
        }
        p.years.push_back(year);
    }
    return p;
}

// This year's workbook of the classes, written through the writer with a printer and no window.
bool writeWorkbook(const std::vector<YearComparisonClass>& classes, const QString& path) {
    classcontext::CClassContext context;
    reports::BookPrinter printer;
    YearComparisonWorkbook workbook(printer, context, classes, common::GetInterannualArchivePath());
    workbook.CollectData();
    EXPECT_TRUE(context.archivePath().isEmpty()) << "no class stays open";
    return workbook.Write(path);
}

class YearComparisonRoad : public ::testing::Test {
protected:
    // The year's attitude marks come from the term viewpoint computation the program installs.
    void SetUp() override { records::InstallTermViewpointComputation(); }
    void TearDown() override { classdata::InstallTermViewpointComputation({}); }

    tests::NoticeRecorder m_notices;
};

TEST_F(YearComparisonRoad, LastYearsMarksTravelIntoNextYearsWorkbook) {
    QTemporaryDir out;
    const QString first = out.filePath(u"経年比較_得点集計(2019年).xlsx"_qs);
    std::vector<MatchRecord> thirdGrade;
    {
        tests::FullClassFolder folder;
        ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
        std::vector<std::pair<int, tests::FullClassContents>> made;
        for (const int grade : {3, 6}) {
            tests::FullClassOptions options;
            options.grade = grade;
            options.pupils = kPupils;
            const auto contents = folder.MakeClass(options);
            ASSERT_TRUE(contents) << folder.lastError().toStdString();
            made.emplace_back(grade, *contents);
        }
        const std::vector<YearComparisonClass> classes = classesOf(made);
        const QString archive = common::GetInterannualArchivePath();
        classcontext::CClassContext context;
        CDbYearComparison data(context, classes);
        const ThisYearPupils pupils = data.BuildThisYearRecords();
        EXPECT_EQ(pupils[5].size(), size_t(kPupils)) << "the sixth grade is matched";
        thirdGrade = pupils[2];
        ASSERT_EQ(thirdGrade.size(), size_t(kPupils));
        // Last year these pupils were in the second grade, with the first two school years.
        std::vector<LastYearPupil> secondGrade;
        for (int i = 0; i < kPupils; ++i) {
            secondGrade.push_back(earlierYears(i + 1, thirdGrade[static_cast<size_t>(i)]));
        }
        ASSERT_TRUE(ResetYearComparisonFiles(archive));
        ASSERT_TRUE(WriteInterannualGrade(archive, 2, secondGrade));
        ASSERT_TRUE(WriteMatches(archive, BuildImportMatches(secondGrade, thirdGrade, 3)));
        EXPECT_EQ(data.LoadClass(classes[1]).size(), size_t(kPupils)) << "the sixth grade's transition has this year";

        ASSERT_TRUE(writeWorkbook(classes, first)) << m_notices.texts().join(u'\n').toStdString();
        QFile::copy(first, tests::testOutputFolder(kSuite) + u"/this_year_2019.xlsx"_qs);
    }

    gridloom::CGridloomBuilder reader(first);
    ASSERT_EQ(reader.GetSheetCount(), 5u);
    const auto sheets = sheetsOf(first, out.filePath(u"first"_qs));
    ASSERT_EQ(sheets.size(), 5u);
    for (int g = 1; g <= 5; ++g) {
        const auto& sheet = sheets.at(u"%1年"_qs.arg(g));
        ASSERT_GE(sheet.size(), 3u) << g;
        EXPECT_EQ(sheet[2].size(), kColumns) << "the years row spans every item, sheet " << g;
        EXPECT_EQ(sheet[2].value(kColumns - 1), u"5年"_qs);
        EXPECT_EQ(sheet[1].value(kJapaneseFirst), u"関意態"_qs) << "the items are the class's viewpoints";
        EXPECT_EQ(sheet.size(), g == 3 ? 3u + kPupils : 3u) << "only the third grade has pupils";
    }
    const auto& third = sheets.at(u"3年"_qs);
    EXPECT_EQ(third[0].value(kJapaneseFirst), u"国語"_qs);
    EXPECT_EQ(third[2].mid(0, 5), (QStringList{u"年"_qs, u"組"_qs, u"番号"_qs, u"ID"_qs, u"名前"_qs}));
    int thisYearMarks = 0;
    int attitudeMarks = 0;
    for (int i = 0; i < kPupils; ++i) {
        const QStringList& row = third[3 + static_cast<size_t>(i)];
        EXPECT_EQ(row.mid(0, 5),
                  (QStringList{u"3"_qs, u"1"_qs, QString::number(i + 1), thirdGrade[i].code, thirdGrade[i].name}));
        EXPECT_EQ(row.value(kJapaneseFirst), u"A"_qs) << "school year 1 from last year";
        EXPECT_EQ(row.value(kJapaneseFirst + 1), u"B"_qs) << "school year 2 from last year";
        EXPECT_EQ(row.value(kMathsRating + 1), u"2"_qs);
        EXPECT_TRUE(row.value(kJapaneseFirst + 3).isEmpty()) << "no fourth year yet";
        attitudeMarks += row.value(kJapaneseFirst + 2).isEmpty() ? 0 : 1;
        const QString mark = row.value(kMathsRating + 2);
        thisYearMarks += mark.isEmpty() ? 0 : 1;
        EXPECT_TRUE(mark.isEmpty() || QStringList({u"1"_qs, u"2"_qs, u"3"_qs}).contains(mark)) << mark.toStdString();
    }
    EXPECT_GT(thisYearMarks, 0) << "this year's 評定 of 算数 in the third-year column";
    EXPECT_GT(attitudeMarks, 0) << "this year's 関意態 of 国語";

    // A year later: the same pupils in the fourth grade import the workbook as last year's.
    const QString second = out.filePath(u"経年比較_得点集計(2020年).xlsx"_qs);
    {
        tests::FullClassFolder folder;
        ASSERT_TRUE(folder.ok());
        tests::FullClassOptions options;
        options.grade = 4;
        options.pupils = kPupils;
        options.codeGrade = 3;
        const auto contents = folder.MakeClass(options);
        ASSERT_TRUE(contents) << folder.lastError().toStdString();
        const std::vector<YearComparisonClass> classes{{4, u"1"_qs, contents->archive}};
        const QString archive = common::GetInterannualArchivePath();
        classcontext::CClassContext context;
        CDbYearComparison data(context, classes);
        ASSERT_EQ(ImportLastYearWorkbook(first, archive, data.BuildThisYearRecords()), YearImportResult::Imported)
            << m_notices.texts().join(u'\n').toStdString();
        const std::optional<LastYearGrades> imported = ReadLastYearPupils(archive, nullptr, true);
        ASSERT_TRUE(imported);
        ASSERT_EQ((*imported)[3].size(), size_t(kPupils));
        EXPECT_EQ((*imported)[3].begin()->second.years.size(), 3u) << "school years 1 to 3";

        PupilMatchingRows rows(archive, CDbYearComparison(context, classes).BuildThisYearRecords());
        ASSERT_TRUE(rows.LoadGrade(4));
        EXPECT_EQ(rows.matches().size(), size_t(kPupils)) << "every pupil found by its code and name";
        ASSERT_TRUE(writeWorkbook(classes, second));
        QFile::copy(second, tests::testOutputFolder(kSuite) + u"/next_year_2020.xlsx"_qs);

        // The first pupil's transition: years 1 to 3 from last year, the fourth from this year.
        CDbYearComparison results(context, classes);
        const std::vector<YearResults> fourth = results.LoadClass(classes[0]);
        ASSERT_EQ(fourth.size(), size_t(kPupils));
        TransitionPupil pupil{4, fourth[0].pupilId, 1, u"1"_qs, fourth[0].name, &fourth[0], true, {}};
        const std::optional<std::vector<SavedMatch>> matches = ReadSavedMatches(archive);
        ASSERT_TRUE(matches);
        pupil.history = BuildPupilHistory(pupil, *matches, *ReadLastYearPupils(archive, nullptr, true));
        ASSERT_EQ(pupil.history.subjects[2].size(), 4u);
        reports::CReportBook book;
        reports::CExReport control;
        CReportYearComparisonPerformanceTransition page(book, reports::ReportSourceOf(context), &control);
        page.SetData(&results);
        page.SetPupil(&pupil);
        book.InsertPage(0);
        page.BuildPage(0);
        const auto cell = [&](int column, int row) {
            const reports::CReportCell* c = book.pages[0]->cellAt(column, row);
            return c ? c->text : QString();
        };
        // 国語 without 言語 merged: 関意態 first, then 話す・聞く, 書く, 読む, 漢字, 言葉; 算数 below it.
        EXPECT_EQ(cell(1, 4), u"関意態"_qs);
        EXPECT_EQ(cell(1, 8), u"漢字"_qs) << "言語 left out";
        EXPECT_EQ(cell(2, 4), u"A"_qs);
        EXPECT_EQ(cell(4, 4), u"B"_qs);
        EXPECT_TRUE(cell(5, 4).isEmpty()) << "no 評定 in the second year";
        // 社会 between them with the class's three viewpoints.
        const int maths = 4 + 6 + 3;
        EXPECT_EQ(cell(0, maths), u"算数"_qs);
        EXPECT_EQ(cell(7, maths), third[3].value(kMathsRating + 2)) << "the third year's 評定 from last year";
        EXPECT_EQ(cell(9, maths), pupil.history.subjects[2][3].back()) << "the fourth year's from this year";
        EXPECT_FALSE(pupil.history.subjects[2][3].back().isEmpty());
        EXPECT_TRUE(cell(11, maths).isEmpty());
        page.SetMergeLanguage(true);
        page.BuildPage(0);
        EXPECT_EQ(cell(1, 8), u"言語"_qs) << "言語 in place of 漢字 and 言葉";
        EXPECT_EQ(cell(0, 4 + 5 + 3), u"算数"_qs);
        control.resize(900, 700);
        control.SetCurrentPage(0, true);
        control.UpdateScrollBars();
        control.Refresh();
        tests::saveTestPicture(control.grab().toImage(), kSuite, u"transition_grade4"_qs);
    }
    const auto next = sheetsOf(second, out.filePath(u"second"_qs));
    const auto& fourth = next.at(u"4年"_qs);
    ASSERT_EQ(fourth.size(), 3u + kPupils);
    tests::TableComparison travelled;
    travelled.tables = 1;
    travelled.rows = kPupils;
    for (int i = 0; i < kPupils; ++i) {
        const QStringList& row = fourth[3 + static_cast<size_t>(i)];
        const QStringList& before = third[3 + static_cast<size_t>(i)];
        for (int item = kJapaneseFirst; item < kColumns; item += kYearsPerItem) {
            for (int y = 0; y < 3; ++y) {
                ++travelled.fields;
                if (row.value(item + y) != before.value(item + y)) {
                    travelled.differences << u"pupil %1, column %2"_qs.arg(i + 1).arg(item + y);
                }
            }
        }
    }
    tests::RecordRoundTrip(u"経年比較_得点集計 (year comparison)"_qs, u"grades 3 and 6 of 5 pupils"_qs, travelled);
    // Every item's first three school years, as last year's workbook gave them.
    EXPECT_TRUE(travelled.differences.isEmpty()) << travelled.differences.mid(0, 12).join(u'\n').toStdString();
    for (int i = 0; i < kPupils; ++i) {
        const QStringList& row = fourth[3 + static_cast<size_t>(i)];
        const QStringList& before = third[3 + static_cast<size_t>(i)];
        EXPECT_EQ(row.value(0), u"4"_qs);
        EXPECT_EQ(row.mid(3, 2), before.mid(3, 2)) << "the pupil's code and name";
    }
}

// Workbooks of five sheets with headings; `fill` writes what the case needs.
QString craftedWorkbook(const QString& path, const std::function<void(gridloom::CGridloomBuilder&)>& fill) {
    gridloom::CGridloomBuilder book;
    for (int s = 1; s <= 5; ++s) {
        if (s > 1) {
            book.NewSheet();
        }
        book.SelectSheet(static_cast<unsigned>(s));
        book.SetSheetName(u"%1年"_qs.arg(s));
        book.SelectCells(3, 1, 1, 1);
        book.SetText(u"年"_qs);
    }
    fill(book);
    EXPECT_TRUE(book.Save(path, true));
    return path;
}

// A pupil's row, numbered by its place and coded by its row unless a number or code is typed in.
void pupilRow(gridloom::CGridloomBuilder& book, int sheet, int row, const QString& grade, const QString& name,
              const QString& number = {}, const QString& code = {}) {
    book.SelectSheet(static_cast<unsigned>(sheet));
    const QString texts[] = {grade, u"1"_qs, number.isEmpty() ? QString::number(row - 3) : number,
                             code.isEmpty() ? u"S%1"_qs.arg(row) : code, name};
    for (int c = 0; c < 5; ++c) {
        book.SelectCells(static_cast<unsigned>(row), static_cast<unsigned>(c + 1), 1, 1);
        book.SetText(texts[c]);
    }
}

TEST_F(YearComparisonRoad, AFailedImportLeavesBothDocumentsEmpty) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    QTemporaryDir out;
    const QString archive = common::GetInterannualArchivePath();
    struct Case {
        const char* name;
        std::function<void(gridloom::CGridloomBuilder&)> fill;
    };
    const std::vector<Case> cases = {
        {"a second grade on the first sheet", [](auto& b) { pupilRow(b, 1, 4, u"2"_qs, u"青木"_qs); }},
        {"a pupil without a name",
         [](auto& b) {
             pupilRow(b, 1, 4, u"1"_qs, u"青木"_qs);
             pupilRow(b, 2, 4, u"2"_qs, u"石田"_qs);
             pupilRow(b, 2, 5, u"2"_qs, {});
             pupilRow(b, 2, 6, u"2"_qs, u"上野"_qs);
         }},
        {"five empty sheets", [](auto&) {}},
        {"a 年 emptied between pupils",
         [](auto& b) {
             pupilRow(b, 3, 4, u"3"_qs, u"青木"_qs);
             pupilRow(b, 3, 5, u"3"_qs, u"石田"_qs);
             pupilRow(b, 3, 6, {}, u"上野"_qs);
             pupilRow(b, 3, 7, u"3"_qs, u"江藤"_qs);
         }},
    };
    // Something to lose first: one good import.
    const QString good =
        craftedWorkbook(out.filePath(u"good.xlsx"_qs), [](auto& b) { pupilRow(b, 1, 4, u"1"_qs, u"青木"_qs); });
    ASSERT_EQ(ImportLastYearWorkbook(good, archive, {}), YearImportResult::Imported);
    ASSERT_EQ(YearComparisonTableHasRows(archive, kInterannualXml, kPupilTable), std::optional<bool>(true));
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteMatches(archive, {{1, 2, u"1"_qs, 1, false}}));
        const QString path = craftedWorkbook(out.filePath(QString::fromUtf8(c.name) + u".xlsx"_qs), c.fill);
        EXPECT_EQ(ImportLastYearWorkbook(path, archive, {}), YearImportResult::Failed) << c.name;
        store::resetStoreState();
        EXPECT_EQ(YearComparisonTableHasRows(archive, kInterannualXml, kPupilTable), std::optional<bool>(false))
            << c.name;
        EXPECT_EQ(YearComparisonTableHasRows(archive, kMatchingXml, kMatchTable), std::optional<bool>(false)) << c.name;
    }
}

// A note a teacher types under last year's table, in any column, is no pupil: the pupils above it are imported.
TEST_F(YearComparisonRoad, ANoteUnderTheTableIsNoPupil) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    QTemporaryDir out;
    const QString archive = common::GetInterannualArchivePath();
    for (const unsigned column : {2u, 5u}) {
        const QString path = craftedWorkbook(out.filePath(u"note%1.xlsx"_qs.arg(column)), [&](auto& b) {
            pupilRow(b, 3, 4, u"3"_qs, u"青木"_qs);
            pupilRow(b, 3, 5, u"3"_qs, u"石田"_qs);
            b.SelectSheet(3);
            b.SelectCells(7, column, 1, 1);
            b.SetText(u"以上"_qs);
        });
        ASSERT_EQ(ImportLastYearWorkbook(path, archive, {}), YearImportResult::Imported) << column;
        store::resetStoreState();
        const std::optional<LastYearGrades> stored = ReadLastYearPupils(archive, nullptr, false);
        ASSERT_TRUE(stored);
        QStringList names;
        for (const auto& [id, pupil] : (*stored)[3]) {
            names << pupil.name;
        }
        EXPECT_EQ(names, (QStringList{u"青木"_qs, u"石田"_qs})) << column;
    }
}

// A row a teacher adds to last year's workbook by hand may number the pupil with the input method's full-width
// digits or with a counter after the number: the matching screen shows last year's number all the same.
TEST_F(YearComparisonRoad, HandTypedAttendanceNumbersKeepTheirDigits) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    QTemporaryDir out;
    const QString archive = common::GetInterannualArchivePath();
    const std::pair<QString, QString> typed[] = {
        {u"12"_qs, u"12"_qs},     {u"12番"_qs, u"12"_qs}, {u"０７"_qs, u"7"_qs},
        {u"１５番"_qs, u"15"_qs}, {u"番"_qs, u"0"_qs},
    };
    const QString path = craftedWorkbook(out.filePath(u"typed.xlsx"_qs), [&](auto& b) {
        for (size_t i = 0; i < std::size(typed); ++i) {
            pupilRow(b, 1, 4 + static_cast<int>(i), u"1"_qs, u"児童%1"_qs.arg(i), typed[i].first);
        }
    });
    ASSERT_EQ(ImportLastYearWorkbook(path, archive, {}), YearImportResult::Imported);
    store::resetStoreState();
    const std::optional<LastYearGrades> stored = ReadLastYearPupils(archive, nullptr, false);
    ASSERT_TRUE(stored);
    std::map<QString, QString> numbers;
    for (const LastYearGrade& grade : *stored) {
        for (const auto& [id, pupil] : grade) {
            numbers[pupil.name] = pupil.number;
        }
    }
    ASSERT_EQ(numbers.size(), std::size(typed));
    for (size_t i = 0; i < std::size(typed); ++i) {
        EXPECT_EQ(numbers[u"児童%1"_qs.arg(i)], typed[i].second) << typed[i].first.toStdString();
    }
}

// The grade a teacher types into column A with the input method on, or with a blank or a counter around it, is the
// sheet's grade; a cell that is no number or another grade refuses the whole import, which then loses last year's
// pupils and every match as any failure does.
TEST_F(YearComparisonRoad, ATypedGradeIsReadInEitherWidth) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    QTemporaryDir out;
    const QString archive = common::GetInterannualArchivePath();
    const std::pair<QString, bool> typed[] = {
        {u"4"_qs, true},     {u"４"_qs, true},    {u" 4"_qs, true},  {u"　４"_qs, true}, {u"４年"_qs, true},
        {u"１２"_qs, false}, {u"12番"_qs, false}, {u"45"_qs, false}, {u"四"_qs, false},  {u"Ａ"_qs, false},
    };
    for (size_t i = 0; i < std::size(typed); ++i) {
        const auto& [grade, imported] = typed[i];
        const QString good =
            craftedWorkbook(out.filePath(u"good.xlsx"_qs), [](auto& b) { pupilRow(b, 1, 4, u"1"_qs, u"青木"_qs); });
        ASSERT_EQ(ImportLastYearWorkbook(good, archive, {}), YearImportResult::Imported);
        ASSERT_TRUE(WriteMatches(archive, {{1, 2, u"1"_qs, 1, false}}));
        const QString path = craftedWorkbook(out.filePath(u"grade%1.xlsx"_qs.arg(i)), [&](auto& b) {
            // A column formatted as text, as many a school's sheet is, keeps the blank before a digit.
            b.SelectSheet(4);
            b.SelectCells(4, 1, 2, 1);
            b.SetFont(u"ＭＳ Ｐゴシック"_qs, 11, u"標準"_qs, 1, u"@"_qs);
            pupilRow(b, 4, 4, u"4"_qs, u"石田"_qs);
            pupilRow(b, 4, 5, grade, u"上野"_qs);
        });
        EXPECT_EQ(ImportLastYearWorkbook(path, archive, {}),
                  imported ? YearImportResult::Imported : YearImportResult::Failed)
            << grade.toStdString();
        store::resetStoreState();
        const std::optional<LastYearGrades> stored = ReadLastYearPupils(archive, nullptr, false);
        ASSERT_TRUE(stored);
        QStringList fourth;
        for (const auto& [id, pupil] : (*stored)[4]) {
            fourth << pupil.name;
        }
        const QStringList kept = imported ? QStringList{u"石田"_qs, u"上野"_qs} : QStringList{};
        EXPECT_EQ(fourth, kept) << grade.toStdString();
        EXPECT_EQ(YearComparisonTableHasRows(archive, kMatchingXml, kMatchTable), std::optional<bool>(false))
            << grade.toStdString();
    }
}

// Marks and 評定 typed with the input method on, in lower case or with blanks around them are kept as the program
// writes its own, so that next year's workbook and the transition table show "A" and "3" for every pupil; what is
// no mark is kept as typed.
TEST_F(YearComparisonRoad, TypedMarksAreKeptHalfWidth) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    QTemporaryDir out;
    const QString archive = common::GetInterannualArchivePath();
    // The mark of 国語's first viewpoint and the 評定 of 国語, in school year 1, and what is kept of each.
    struct Typed {
        QString mark, keptMark, rating, keptRating;
    };
    const Typed typed[] = {
        {u"A"_qs, u"A"_qs, u"3"_qs, u"3"_qs},        {u"Ａ"_qs, u"A"_qs, u"３"_qs, u"3"_qs},
        {u"ｂ"_qs, u"B"_qs, u"１"_qs, u"1"_qs},      {u"Ｃ"_qs, u"C"_qs, u"２ "_qs, u"2"_qs},
        {u"A "_qs, u"A"_qs, u" 2"_qs, u"2"_qs},      {u" a"_qs, u"A"_qs, u"　３　"_qs, u"3"_qs},
        {u"　ｃ　"_qs, u"C"_qs, u"\t1"_qs, u"1"_qs}, {u"◎"_qs, u"◎"_qs, u"あ"_qs, u"あ"_qs},
        {u"ab"_qs, u"ab"_qs, u"１２"_qs, u"12"_qs},  {u"x "_qs, u"x "_qs, u"ａｂｃ"_qs, u"ab"_qs},
        {u""_qs, u""_qs, u"　"_qs, u" "_qs},
    };
    const int ratingColumn = 6 + static_cast<int>(kSubjects[0].viewpoints.size()) * kYearsPerItem;
    const QString path = craftedWorkbook(out.filePath(u"marks.xlsx"_qs), [&](auto& b) {
        for (size_t i = 0; i < std::size(typed); ++i) {
            const int row = 4 + static_cast<int>(i);
            pupilRow(b, 1, row, u"1"_qs, u"児童%1"_qs.arg(i));
            for (const auto& [column, text] : {std::pair{6, typed[i].mark}, std::pair{ratingColumn, typed[i].rating}}) {
                b.SelectCells(static_cast<unsigned>(row), static_cast<unsigned>(column), 1, 1);
                b.SetText(text);
            }
        }
    });
    ASSERT_EQ(ImportLastYearWorkbook(path, archive, {}), YearImportResult::Imported);
    store::resetStoreState();
    const std::optional<LastYearGrades> stored = ReadLastYearPupils(archive, nullptr, true);
    ASSERT_TRUE(stored);
    std::map<QString, SubjectYear> japanese;
    for (const auto& [id, pupil] : (*stored)[1]) {
        ASSERT_EQ(pupil.years.size(), 1u) << pupil.name.toStdString();
        japanese[pupil.name] = pupil.years[0][0];
    }
    ASSERT_EQ(japanese.size(), std::size(typed));
    for (size_t i = 0; i < std::size(typed); ++i) {
        const SubjectYear& kept = japanese[u"児童%1"_qs.arg(i)];
        ASSERT_EQ(kept.size(), kSubjects[0].viewpoints.size() + 1);
        EXPECT_EQ(kept.front(), typed[i].keptMark) << typed[i].mark.toStdString();
        EXPECT_EQ(kept.back(), typed[i].keptRating) << typed[i].rating.toStdString();
    }
}

// What the two documents hold: last year's pupils by name, and the matches as (経年生徒ID, 児童管理番号).
using YearComparisonContents = std::pair<QStringList, std::vector<std::pair<int, int>>>;

YearComparisonContents contentsOf(const QString& archive) {
    YearComparisonContents contents;
    const std::optional<LastYearGrades> grades = ReadLastYearPupils(archive, nullptr, false);
    const std::optional<std::vector<SavedMatch>> matches = ReadSavedMatches(archive);
    EXPECT_TRUE(grades && matches);
    for (const LastYearGrade& grade : grades.value_or(LastYearGrades{})) {
        for (const auto& [id, pupil] : grade) {
            contents.first << pupil.name;
        }
    }
    for (const SavedMatch& m : matches.value_or(std::vector<SavedMatch>{})) {
        contents.second.emplace_back(m.lastYearId, m.pupilId);
    }
    return contents;
}

// Every writer of the two documents whose save fails leaves them loaded as the archive holds them, so that no
// screen shows, and no later save writes, what never reached the archive. The reset saves the matches first: when
// the pupils' save fails after them, only the matches are gone.
TEST_F(YearComparisonRoad, AWriterWhoseSaveFailsLeavesTheDocumentsAsTheArchiveHoldsThem) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    const QString archive = common::GetInterannualArchivePath();
    const LastYearPupil added{7, 3, u"新井"_qs, u"1"_qs, u"7"_qs, u"S7"_qs, {}};
    struct Case {
        const char* name;
        QString failingSave;
        std::function<bool()> write;
        bool matchesKept;
    };
    const std::vector<Case> cases = {
        {"reset, matches first", kMatchingXml, [&] { return ResetYearComparisonFiles(archive); }, true},
        {"reset, pupils after", kInterannualXml, [&] { return ResetYearComparisonFiles(archive); }, false},
        {"matches added", kMatchingXml,
         [&] {
             return WriteMatches(archive, {{2, 3, u"1"_qs, 8, false}});
         },
         true},
        {"a grade's matches replaced", kMatchingXml,
         [&] {
             return ReplaceGradeMatches(archive, 2, {{2, 2, u"1"_qs, 8, false}});
         },
         true},
        {"a grade's pupils added", kInterannualXml, [&] { return WriteInterannualGrade(archive, 3, {added}); }, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ResetYearComparisonFiles(archive));
        ASSERT_TRUE(WriteInterannualGrade(
            archive, 2,
            {{1, 2, u"青木"_qs, u"1"_qs, u"1"_qs, u"S1"_qs, {}}, {2, 2, u"石田"_qs, u"1"_qs, u"2"_qs, u"S2"_qs, {}}}));
        ASSERT_TRUE(WriteMatches(archive, {{1, 2, u"1"_qs, 5, true}}));
        const YearComparisonContents before = contentsOf(archive);
        {
            const store::ScopedStoreFault fault(tests::Failing({store::StoreWrite::Save, archive, c.failingSave}));
            EXPECT_FALSE(c.write()) << c.name;
        }
        const YearComparisonContents loaded = contentsOf(archive);
        store::resetStoreState();
        const YearComparisonContents stored = contentsOf(archive);
        EXPECT_EQ(loaded, stored) << c.name;
        EXPECT_EQ(stored.first, before.first) << c.name;
        EXPECT_EQ(stored.second, c.matchesKept ? before.second : decltype(before.second){}) << c.name;
    }
    EXPECT_EQ(m_notices.texts().count(QString::fromUtf16(store::kSaveFailedMessage)), qsizetype(cases.size()))
        << "each failed save is told";
}

// What the two documents hold as the matching screen and the workbook read them: each of last year's pupils as
// 経年生徒ID -> (name, code), and each match as (経年生徒ID, 児童管理番号).
struct ImportedState {
    std::map<int, std::pair<QString, QString>> pupils;
    std::vector<std::pair<int, int>> matches;
    bool operator==(const ImportedState&) const = default;
};

ImportedState importedState(const QString& archive) {
    ImportedState state;
    const std::optional<LastYearGrades> grades = ReadLastYearPupils(archive, nullptr, false);
    const std::optional<std::vector<SavedMatch>> matches = ReadSavedMatches(archive);
    EXPECT_TRUE(grades && matches);
    for (const LastYearGrade& grade : grades.value_or(LastYearGrades{})) {
        for (const auto& [id, pupil] : grade) {
            state.pupils[id] = {pupil.name, pupil.code};
        }
    }
    for (const SavedMatch& m : matches.value_or(std::vector<SavedMatch>{})) {
        state.matches.emplace_back(m.lastYearId, m.pupilId);
    }
    return state;
}

// A re-import numbers last year's pupils anew. When a save fails on the way, the archive never pairs the new
// numbering with the old matches (which would put another child's marks and 評定 in next year's workbook): it keeps
// what it held, or the pupils without matches, and the loaded documents are what it holds.
TEST_F(YearComparisonRoad, AReimportWhoseSaveFailsNeverLeavesMatchesOnOtherPupils) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    QTemporaryDir out;
    const QString archive = common::GetInterannualArchivePath();
    const std::pair<QString, QString> kept[] = {
        {u"青木"_qs, u"a"_qs}, {u"石田"_qs, u"b"_qs}, {u"上野"_qs, u"c"_qs}, {u"遠藤"_qs, u"d"_qs}};
    ThisYearPupils thisYear;
    std::map<int, std::pair<QString, QString>> thisYearById;
    for (size_t i = 0; i < std::size(kept); ++i) {
        MatchRecord r;
        r.pupilId = 11 + static_cast<int>(i);
        r.name = kept[i].first;
        r.code = kept[i].second;
        r.className = u"1"_qs;
        thisYear[1].push_back(r);
        thisYearById[r.pupilId] = kept[i];
    }
    const auto rows = [&](bool shifted) {
        return [&, shifted](gridloom::CGridloomBuilder& b) {
            int row = 4;
            if (shifted) {
                pupilRow(b, 1, row++, u"1"_qs, u"新井"_qs, {}, u"n"_qs);
            }
            for (const auto& [name, code] : kept) {
                pupilRow(b, 1, row, u"1"_qs, name, {}, code);
                ++row;
            }
        };
    };
    const QString first = craftedWorkbook(out.filePath(u"first.xlsx"_qs), rows(false));
    const QString shifted = craftedWorkbook(out.filePath(u"shifted.xlsx"_qs), rows(true));

    struct Case {
        const char* name;
        QString xml;
        int nth;  // 0: every save of the document
    };
    const Case cases[] = {
        {"every save of the matches", kMatchingXml, 0},       {"the first save of the matches", kMatchingXml, 1},
        {"the second save of the matches", kMatchingXml, 2},  {"every save of the pupils", kInterannualXml, 0},
        {"the first save of the pupils", kInterannualXml, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ResetYearComparisonFiles(archive));
        ASSERT_EQ(ImportLastYearWorkbook(first, archive, thisYear), YearImportResult::Imported) << c.name;
        const ImportedState before = importedState(archive);
        ASSERT_EQ(before.matches.size(), std::size(kept)) << c.name;
        {
            const store::StoreFault every = [&](const store::StoreWriteCall& call) {
                return call.write == store::StoreWrite::Save && call.archive == archive && call.xml == c.xml;
            };
            const store::ScopedStoreFault fault(
                c.nth == 0 ? every : tests::Failing({store::StoreWrite::Save, archive, c.xml, {}, c.nth}));
            EXPECT_EQ(ImportLastYearWorkbook(shifted, archive, thisYear), YearImportResult::Failed) << c.name;
        }
        const ImportedState loaded = importedState(archive);
        store::resetStoreState();
        const ImportedState stored = importedState(archive);
        EXPECT_EQ(loaded, stored) << c.name;
        EXPECT_TRUE(stored == before || stored.matches.empty()) << c.name;
        for (const auto& [lastYearId, pupilId] : stored.matches) {
            const auto pupil = stored.pupils.find(lastYearId);
            ASSERT_NE(pupil, stored.pupils.end()) << c.name;
            EXPECT_EQ(pupil->second, thisYearById[pupilId])
                << c.name << ": " << pupil->second.first.toStdString() << " matched to "
                << thisYearById[pupilId].first.toStdString();
        }
    }
}

// The import's first matching: by equal name and code, never by an empty name; a key held twice on either side
// matches nobody; each of last year's pupils goes to the first of this year's with its key, and the matches come in
// the order of this year's list.
TEST(YearImportMatches, KeysHeldOnceOnBothSidesMatchInThisYearsOrder) {
    const auto last = [](int id, const QString& name, const QString& code) {
        return LastYearPupil{id, 2, name, u"1"_qs, QString::number(id), code, {}};
    };
    const auto next = [](int id, const QString& name, const QString& code, const QString& className) {
        MatchRecord r;
        r.pupilId = id;
        r.name = name;
        r.code = code;
        r.className = className;
        return r;
    };
    const std::vector<LastYearPupil> lastYear = {last(1, u"青木"_qs, u"a"_qs), last(2, u"石田"_qs, u"b"_qs),
                                                 last(3, u"石田"_qs, u"b"_qs), last(4, u"上野"_qs, u"c"_qs),
                                                 last(5, u"遠藤"_qs, u"d"_qs), last(6, {}, u"e"_qs),
                                                 last(7, u"太田"_qs, u"x"_qs), last(8, u"加藤"_qs, u"f"_qs)};
    const std::vector<MatchRecord> thisYear = {
        next(10, u"上野"_qs, u"c"_qs, u"1"_qs), next(11, u"青木"_qs, u"a"_qs, u"1"_qs),
        next(12, u"遠藤"_qs, u"d"_qs, u"2"_qs), next(13, u"遠藤"_qs, u"d"_qs, u"2"_qs),
        next(14, u"石田"_qs, u"b"_qs, u"2"_qs), next(15, {}, u"e"_qs, u"2"_qs),
        next(16, u"太田"_qs, u"x"_qs, u"3"_qs), next(17, u"加藤"_qs, u"g"_qs, u"3"_qs)};
    const std::vector<SavedMatch> matches = BuildImportMatches(lastYear, thisYear, 3);
    std::vector<std::tuple<int, int, QString, int>> found;
    for (const SavedMatch& m : matches) {
        EXPECT_FALSE(m.locked);
        found.emplace_back(m.lastYearId, m.grade, m.className, m.pupilId);
    }
    const std::vector<std::tuple<int, int, QString, int>> expected = {
        {4, 3, u"1"_qs, 10}, {1, 3, u"1"_qs, 11}, {7, 3, u"3"_qs, 16}};
    EXPECT_EQ(found, expected) << "石田 twice last year, 遠藤 twice this year, no name, another code: unmatched";
}

// A sheet holds what a grade can: 20 classes of 45. A sheet of one pupil more is no grade's, and the import fails
// as for any wrong workbook, before it reads the rows.
TEST_F(YearComparisonRoad, ASheetOfMorePupilsThanAGradeHoldsFailsTheImport) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    QTemporaryDir out;
    const QString archive = common::GetInterannualArchivePath();
    for (const int pupils : {kMaxPupilsPerGrade, kMaxPupilsPerGrade + 1}) {
        const QString path = craftedWorkbook(out.filePath(u"%1.xlsx"_qs.arg(pupils)), [&](auto& b) {
            for (int row = 4; row < 4 + pupils; ++row) {
                pupilRow(b, 2, row, u"2"_qs, u"児童%1"_qs.arg(row));
            }
        });
        const YearImportResult result = ImportLastYearWorkbook(path, archive, {});
        store::resetStoreState();
        const std::optional<LastYearGrades> imported = ReadLastYearPupils(archive, nullptr, false);
        ASSERT_TRUE(imported);
        if (pupils == kMaxPupilsPerGrade) {
            EXPECT_EQ(result, YearImportResult::Imported);
            EXPECT_EQ((*imported)[2].size(), size_t(pupils)) << "a full grade is taken whole";
        } else {
            EXPECT_EQ(result, YearImportResult::Failed);
            EXPECT_TRUE((*imported)[2].empty());
        }
    }
}

// The import reports its progress row by row, and a stop asked for between rows leaves both documents as the
// archive held them before: last year's earlier import and its matches stay, nothing of the new workbook is kept.
TEST_F(YearComparisonRoad, AStoppedImportLeavesBothDocumentsAsTheyWere) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    QTemporaryDir out;
    const QString archive = common::GetInterannualArchivePath();
    const QString earlier =
        craftedWorkbook(out.filePath(u"earlier.xlsx"_qs), [](auto& b) { pupilRow(b, 1, 4, u"1"_qs, u"青木"_qs); });
    ASSERT_EQ(ImportLastYearWorkbook(earlier, archive, {}), YearImportResult::Imported);
    ASSERT_TRUE(WriteMatches(archive, {{1, 2, u"1"_qs, 7, true}}));
    constexpr int kRows = 60;
    const QString later = craftedWorkbook(out.filePath(u"later.xlsx"_qs), [](auto& b) {
        for (int sheet = 1; sheet <= 3; ++sheet) {
            for (int row = 4; row < 4 + kRows; ++row) {
                pupilRow(b, sheet, row, QString::number(sheet), u"児童%1-%2"_qs.arg(sheet).arg(row));
            }
        }
    });

    // Stopped in the second sheet's rows.
    tests::ProgressRecorder progress;
    int asked = 0;
    const YearImportResult result = ImportLastYearWorkbook(later, archive, {}, [&] { return ++asked > kRows + 20; });
    EXPECT_EQ(result, YearImportResult::Stopped);
    // Loaded and stored alike.
    for (const bool reread : {false, true}) {
        if (reread) {
            store::resetStoreState();
        }
        const std::optional<LastYearGrades> pupils = ReadLastYearPupils(archive, nullptr, false);
        ASSERT_TRUE(pupils);
        ASSERT_EQ((*pupils)[1].size(), 1u) << reread;
        EXPECT_EQ((*pupils)[1].begin()->second.name, u"青木"_qs);
        EXPECT_TRUE((*pupils)[2].empty()) << reread;
        const std::optional<std::vector<SavedMatch>> matches = ReadSavedMatches(archive);
        ASSERT_TRUE(matches);
        ASSERT_EQ(matches->size(), 1u) << reread;
        EXPECT_EQ(matches->front().pupilId, 7);
    }

    // What the status bar showed: "取込中...(n%)" rising row by row through the first sheet into the second, then
    // done and emptied.
    const QStringList& steps = progress.steps();
    ASSERT_GE(steps.size(), 20) << steps.join(u" | "_qs).toStdString();
    EXPECT_EQ(steps.back(), tests::ProgressRecorder::describe(platform::notices::kProgressCleared));
    int previous = 0;
    int shown = 0;
    for (const QString& step : steps.mid(0, steps.size() - 2)) {
        const int percent = step.section(u"("_qs, 1).section(u"%"_qs, 0, 0).toInt();
        ASSERT_TRUE(step.contains(u"取込中...("_qs)) << step.toStdString();
        EXPECT_GE(percent, previous) << step.toStdString();
        previous = percent;
        shown = std::max(shown, percent);
    }
    EXPECT_GE(shown, 20) << "into the second sheet";
    EXPECT_LT(shown, 40);
}

}  // namespace
}  // namespace totals

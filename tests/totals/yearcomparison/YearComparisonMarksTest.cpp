// This year's marks of the year comparison come from the class score list's data: they must not depend on how the
// teacher last left that list (numbers instead of marks), on whether the class shows 国語 with 言語 merged, or on the
// symbols the class's reports show its levels by.
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "common/ConfigPaths.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "gridloom/CGridloomBuilder.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/engine/BookPrinter.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/TeacherGradebook.h"
#include "tests/support/TestOutput.h"
#include "totals/CDbYearComparison.h"
#include "totals/YearComparisonFiles.h"
#include "totals/YearComparisonWorkbook.h"

#include <QFile>

#include <map>

#include <gtest/gtest.h>

namespace totals {
namespace {

using namespace yearcomparison;

constexpr int kGrade = 3;
// The places of 漢字 and 言葉 among 国語's items, and of 国語 among the subjects.
constexpr size_t kKanjiItem = 5;
constexpr size_t kWordsItem = 6;
constexpr size_t kJapanese = 0;

// The marks of every pupil and subject; 評定 too unless left out.
std::vector<QStringList> marksOf(const std::vector<YearResults>& results, bool withRatings) {
    std::vector<QStringList> out;
    for (const YearResults& r : results) {
        QStringList row;
        for (size_t s = 0; s < r.year.size(); ++s) {
            const SubjectYear& values = r.year[s];
            const size_t marks = withRatings ? values.size() : kSubjects[s].viewpoints.size();
            for (size_t v = 0; v < marks && v < values.size(); ++v) {
                row << values[v];
            }
        }
        out.push_back(row);
    }
    return out;
}

// Stores how the class shows its score list and 国語, as the screens store them at a logout.
void leaveClassShowing(tests::FullClassFolder& folder, const QString& archive, bool merged, bool numbers) {
    classcontext::CClassContext context;
    ASSERT_TRUE(folder.OpenClass(context, archive));
    context.screen().values.SetNumber(classcontext::kRowScoreShowMarks, numbers ? 0 : 1);
    ASSERT_TRUE(context.SaveScreenSettings());
    store::XmlTableCursor cursor;
    ASSERT_TRUE(cursor.Open(archive, store::classxml::kDocument));
    ASSERT_TRUE(cursor.Update(u"言語と漢字言葉"_qs, merged ? u"1"_qs : u"0"_qs, u"アプリケーション状態"_qs, {}));
    ASSERT_TRUE(cursor.Save());
}

TEST(YearComparisonMarks, TheMarksAreTheSameWhateverTheScoreListShows) {
    records::InstallTermViewpointComputation();
    tests::NoticeRecorder notices;
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    tests::FullClassOptions options;
    options.grade = kGrade;
    options.pupils = 6;
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    const std::vector<YearComparisonClass> classes{{kGrade, u"1"_qs, made->archive}};
    classcontext::CClassContext context;

    leaveClassShowing(folder, made->archive, false, false);
    const std::vector<YearResults> plain = CDbYearComparison(context, classes).LoadClass(classes[0]);
    ASSERT_EQ(plain.size(), 6u);
    int languageParts = 0;
    for (const YearResults& r : plain) {
        languageParts += !r.year[kJapanese][kKanjiItem].isEmpty() + !r.year[kJapanese][kWordsItem].isEmpty();
    }
    ASSERT_GT(languageParts, 0) << "the class has marks of 漢字 and 言葉 to lose";

    const struct {
        const char* name;
        bool merged;
        bool numbers;
    } cases[] = {{"numbers shown", false, true}, {"言語 merged", true, false}, {"both", true, true}};
    for (const auto& c : cases) {
        leaveClassShowing(folder, made->archive, c.merged, c.numbers);
        const std::vector<YearResults> shown = CDbYearComparison(context, classes).LoadClass(classes[0]);
        // A merged class grades 国語 over 言語, as its teacher sees it: only the marks must agree then.
        EXPECT_EQ(marksOf(shown, !c.merged), marksOf(plain, !c.merged)) << c.name;
        EXPECT_TRUE(context.archivePath().isEmpty()) << c.name << ": no class stays open";
    }
    EXPECT_TRUE(notices.texts().isEmpty()) << notices.texts().join(u'|').toStdString();
    classdata::InstallTermViewpointComputation({});
}

}  // namespace
}  // namespace totals

// A namespace of its own: the test programs are built in batches of sources.
namespace totals::shownmarks {
namespace {

constexpr int kGrade = 4;
// The sheet's rows and columns (1-based).
constexpr unsigned kSubjectRow = 1;
constexpr unsigned kItemRow = 2;
constexpr unsigned kYearRow = 3;
constexpr unsigned kFirstPupilRow = 4;
constexpr unsigned kClassColumn = 2;
constexpr unsigned kNumberColumn = 3;
constexpr unsigned kNameColumn = 5;
constexpr unsigned kFirstItemColumn = 6;
constexpr unsigned kYearsPerItem = 5;
constexpr int kCellLength = 64;

// Saves the symbols of A, B and C as the symbol dialog of the class reports does.
void showLevelsAs(tests::FullClassFolder& folder, const QString& archive, const evaluation::EditedMarks& symbols) {
    classcontext::CClassContext context;
    ASSERT_TRUE(folder.OpenClass(context, archive));
    evaluation::CGuideRepEvaluationMgr manager(&context);
    ASSERT_EQ(evaluation::SaveClassEvaluationMarks(manager, symbols), evaluation::MarkSave::Saved);
}

TEST(YearComparisonMarks, TheMarksAreTheLevelsWhateverSymbolsTheClassShowsThemBy) {
    records::InstallTermViewpointComputation();
    tests::NoticeRecorder notices;
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    const struct {
        const char* name;
        int levels;
        evaluation::EditedMarks symbols;
        // The mark the symbols hide: the class must hold some for the case to tell.
        const char16_t* atStake;
    } cases[] = {
        {"distinct symbols", 3, {u"◎"_qs, u"○"_qs, u"△"_qs}, u"C"},
        {"A and B swapped", 3, {u"B"_qs, u"A"_qs, u"C"_qs}, u"A"},
        {"A and B shown alike", 3, {u"○"_qs, u"○"_qs, u"△"_qs}, u"B"},
        {"C shown as nothing", 3, {u"◎"_qs, u"○"_qs, QString()}, u"C"},
        {"five levels, C shown as D", 5, {u"A"_qs, u"B"_qs, u"D"_qs}, u"D"},
    };
    std::vector<YearComparisonClass> classes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        tests::FullClassOptions options;
        options.grade = kGrade;
        options.className = QString::number(i + 1);
        options.pupils = 8;
        options.evaluationLevels = cases[i].levels;
        options.seed = 20190401 + i;
        const auto made = folder.MakeClass(options);
        ASSERT_TRUE(made) << folder.lastError().toStdString();
        showLevelsAs(folder, made->archive, cases[i].symbols);
        classes.push_back({kGrade, options.className, made->archive});
    }

    ASSERT_TRUE(ResetYearComparisonFiles(common::GetInterannualArchivePath()));
    const QString path = tests::testOutputFolder(u"yearcomparison"_qs) + u"/経年比較_評価記号.xlsx"_qs;
    QFile::remove(path);
    {
        classcontext::CClassContext context;
        reports::BookPrinter printer;
        YearComparisonWorkbook workbook(printer, context, classes, common::GetInterannualArchivePath());
        workbook.CollectData();
        ASSERT_TRUE(workbook.Write(path));
    }
    gridloom::CGridloomBuilder book(path);
    ASSERT_TRUE(book.SelectSheet(u"%1年"_qs.arg(kGrade)));
    const auto cell = [&](unsigned row, unsigned column) { return book.CellText(row, column, kCellLength).trimmed(); };

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const tests::TeacherGradebook hand(classes[i].archive);
        ASSERT_TRUE(hand.ok());
        // This year's column of every viewpoint item, by the headings the teacher reads.
        std::map<unsigned, std::pair<int, int>> items;
        int subject = 0;
        for (unsigned c = kFirstItemColumn; !cell(kYearRow, c).isEmpty(); c += kYearsPerItem) {
            if (const QString name = cell(kSubjectRow, c); !name.isEmpty()) {
                subject = 0;
                for (const int s : hand.subjects()) {
                    subject = hand.subjectName(s) == name ? s : subject;
                }
            }
            for (const auto& [code, viewpoint] : hand.Viewpoints(subject)) {
                if (viewpoint == cell(kItemRow, c)) {
                    items[c + kGrade - 1] = {subject, code};
                }
            }
        }
        ASSERT_FALSE(items.empty());

        std::map<QString, int> expectedMarks;
        int pupils = 0;
        for (unsigned row = kFirstPupilRow; !cell(row, kNameColumn).isEmpty(); ++row) {
            if (cell(row, kClassColumn) != classes[i].className) {
                continue;
            }
            const tests::TeacherGradebook::Pupil* pupil = hand.pupil(hand.PupilId(cell(row, kNumberColumn).toInt()));
            ASSERT_NE(pupil, nullptr) << "row " << row;
            ++pupils;
            for (const auto& [column, item] : items) {
                QString expected = hand.Mark(pupil->id, item.first, item.second, 0);
                expected = expected == u"-"_qs ? QString() : expected;
                ++expectedMarks[expected];
                EXPECT_EQ(cell(row, column), expected)
                    << "pupil " << pupil->number << ", subject " << item.first << ", viewpoint " << item.second;
            }
        }
        EXPECT_EQ(pupils, static_cast<int>(hand.activePupils().size()));
        EXPECT_GT(expectedMarks[QString::fromUtf16(cases[i].atStake)], 0) << "no mark the symbols could hide";
    }
    EXPECT_TRUE(notices.texts().isEmpty()) << notices.texts().join(u'|').toStdString();
    classdata::InstallTermViewpointComputation({});
}

}  // namespace
}  // namespace totals::shownmarks

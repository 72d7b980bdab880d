// The per-pupil record sheets of the awkward class (tests/support/FullClass.h) as the screens build them for every
// pupil of the roster, against the term results worked out by hand from the class's tables (TermResultsByHand):
// the transcript's unit counts, rates, marks and grades, the study record's computed level circles and year marks,
// the guidance record's marks and grades, the yearly results' rates and marks and each subject's 総合 (the period
// results of the subject's viewpoints but the attitude, 漢字 and 言葉 always and 言語 never, marked by the subject's
// year row of 期末教科評価). Two and three terms, three and five levels, 欠席の扱い on and off, 言語 merged and apart.
//
// What any gradebook keeps is checked beside: no rate outside 0-100, the same mark of a pupil's viewpoint and
// period on every sheet that shows it, and every viewpoint with results on the sheets that list it.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/MainMenuIds.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "common/RunMode.h"
#include "evalscreens/CEvlRangeDlgBase.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/Notifications.h"
#include "records/sheets/CRepGuideReport.h"
#include "records/sheets/CReportIndRepStudyRec.h"
#include "records/sheets/CReportIndTransYRRslt.h"
#include "records/sheets/CReportIndTranscript.h"
#include "records/views/CGuideReport.h"
#include "records/views/CViewINDStudyREC.h"
#include "records/views/CViewINDTransYRRSLT.h"
#include "records/views/CViewINDTranscript.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/TranscriptIds.h"
#include "records/views/YearlyResultsIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportConstants.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TermResultsByHand.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <deque>
#include <iostream>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace tests {
namespace awkwardsheets {

using namespace records::views;

constexpr int kTranscriptButton = 1010;
constexpr int kStudyRecordButton = 1011;
constexpr int kYearlyButton = 1012;
constexpr int kGuidanceButton = 1610;
constexpr int kPublisher = 0;
// Period code of the year's results, beside the term codes that TermResultsByHand lists.
constexpr int kYear = 0;
constexpr int kLanguage = 105;
constexpr int kKanji = 151;
constexpr int kWords = 152;
// U+2010, which looks like the ASCII "-" of kNoMark but does not compare equal to it. The
// transcript prints this one for a missing figure; the guidance record and the yearly results
// print the ASCII one, so the two constants cannot be exchanged.
const QString kPlaceholder = u"\u2010"_qs;
const QString kNoMark = u"-"_qs;
// Upper end of the search through the roster. It is one more than the highest page number, so that
// a pupil numbered 100 is found and counted before he is left out.
constexpr int kHighestAttendanceNumber = 100;
constexpr int kHighestPageNumber = 99;

// One class to test with. The fixture's SetUp looks at seed first, then at grade, and falls back
// to the awkward class when both are 0. The name becomes part of the test's name and of the PDF
// file names.
struct SheetsVariant {
    const char* name;
    int termDivision;
    int levels;
    bool absentCountsAsZero;
    bool languageMerged;
    // 0: the awkward class; else a class of this grade and this many pupils, its absences and blanks by chance.
    int grade = 0;
    int pupils = 0;
    // Not 0: the class generated from this seed (FullClass.h), the fields above as the seed set them.
    quint64 seed = 0;
};

// GoogleTest finds this by the parameter's type and prints the name; without it a failure would
// show the bytes of the struct. It has to stay in the namespace of SheetsVariant to be found.
void PrintTo(const SheetsVariant& v, std::ostream* out) {
    *out << v.name;
}

// The first four leave grade and pupils at 0 and so take the awkward class, each with other
// settings. The last two are classes of a given grade and size.
const SheetsVariant kSheetsVariants[] = {
    {"ThreeTermsThreeLevelsMerged", 3, 3, false, true},
    {"ThreeTermsFiveLevelsAbsentAsZero", 3, 5, true, false},
    {"TwoTermsThreeLevelsAbsentAsZeroMerged", 2, 3, true, true},
    {"TwoTermsFiveLevels", 2, 5, false, false},
    {"SixthGradeOf50", 3, 5, false, true, 6, 50},
    {"FirstGradeOf45", 2, 3, true, false, 1, 45},
};

// The classes of the figure seeds, made once: their names live as long as the test program.
const std::vector<SheetsVariant>& seedVariants() {
    static const std::vector<SheetsVariant> variants = [] {
        // A deque does not move its elements when it grows at the end, so the pointers from
        // c_str() stay good. In a vector, growing would move the short names and leave earlier
        // variants with dangling pointers.
        static std::deque<std::string> names;
        std::vector<SheetsVariant> out;
        for (const quint64 seed : FigureSeeds()) {
            const FullClassOptions o = GeneratedClass(seed);
            names.push_back("Seed" + std::to_string(seed));
            // The values go in by position and have to follow the field order of SheetsVariant.
            out.push_back({names.back().c_str(), o.termDivision, o.evaluationLevels, o.absentCountsAsZero,
                           o.languageMerged, o.grade, o.pupils, seed});
        }
        return out;
    }();
    return variants;
}

// The classes of a school's sizes, printed whole.
const SheetsVariant kSizeVariants[] = {
    {"SixthGradeOf50", 3, 5, false, true, 6, 50},
    {"FirstGradeOf45", 2, 3, true, false, 1, 45},
};

// Reads one cell without its outer blanks. A page or cell that does not exist gives an empty
// string, the same as a blank cell.
QString Text(const reports::CReportBook& book, int page, int column, int row) {
    const reports::CReportPage* p = book.pageAt(page);
    const reports::CReportCell* cell = p ? p->cellAt(column, row) : nullptr;
    return cell ? cell->text.trimmed() : QString();
}

// The transcript's form of a rate: a negative one, meaning no rate, becomes the placeholder.
QString Figure(int value) {
    return value < 0 ? kPlaceholder : QString::number(value);
}

// Gives 1 for "A" up to 5 for "E", and 0 for everything else: "-" is not found, so indexOf's -1
// becomes 0. The size check is needed because an empty string would be found at position 0 and
// pass for an "A".
int Level(const QString& mark) {
    static const QString kMarks = u"ABCDE"_qs;
    return mark.size() == 1 ? static_cast<int>(kMarks.indexOf(mark)) + 1 : 0;
}

// The first mark of A to E whose threshold the rate reaches; three levels stop at C.
QString MarkOf(int rate, const std::vector<int>& t, int levels) {
    if (rate >= t[0]) {
        return u"A"_qs;
    }
    if (rate >= t[1]) {
        return u"B"_qs;
    }
    // On three levels the test ends here, before t[2] and t[3] are looked at. With 80/60/40/20 a
    // rate of 36 is "C" on three levels; on five it misses 40, reaches 20 and is "D".
    if (levels == 3 || rate >= t[2]) {
        return u"C"_qs;
    }
    return rate >= t[3] ? u"D"_qs : u"E"_qs;
}

// Makes a class for each test, opens it in the program's main frame as after a login and works out
// the same class by hand from its archive. The tests then build the pages through the real screens
// and compare cell by cell. The numbers list decides which pupils they visit.
class AwkwardRecordSheetsTest : public testing::TestWithParam<SheetsVariant> {
protected:
    // One folder serves all tests of the program and is made on the first call. Use() runs on
    // every call, so the folder is made current again whenever a test asks for it.
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void SetUp() override {
        const SheetsVariant& v = GetParam();
        ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
        FullClassOptions options = AwkwardClass(v.termDivision, v.levels, v.absentCountsAsZero, v.languageMerged);
        if (v.seed != 0) {
            options = GeneratedClass(v.seed);
        } else if (v.grade != 0) {
            // Starts from fresh options, so that nothing set for the awkward class carries over
            // into a class of plain size.
            options = FullClassOptions{};
            options.grade = v.grade;
            options.pupils = v.pupils;
            options.termDivision = v.termDivision;
            options.evaluationLevels = v.levels;
            options.absentCountsAsZero = v.absentCountsAsZero;
            options.languageMerged = v.languageMerged;
        }
        // The folder is shared by all tests, so each class needs a name of its own: R1, R2 and so
        // on.
        static int classes = 0;
        options.className = u"R"_qs + QString::number(++classes);
        const auto made = folder().MakeClass(options);
        ASSERT_TRUE(made) << folder().lastError().toStdString();
        contents = *made;
        // Unit data of the class opened by the test before must not be served for this one.
        subjectdata::ClearUnitDataCaches();
        QString error;
        frame = OpenClassAfterLogin(contents.archive, kPublisher, error);
        ASSERT_TRUE(frame) << error.toStdString();
        // Works from the archive and not from the open program, which keeps the expected values
        // independent of the code under test.
        hand = std::make_unique<TermResultsByHand>(contents.archive);
        for (const ClassTableRow& row : ReadClassTable(contents.archive, u"期末教科評価"_qs)) {
            const int subject = row.value(u"教科コード"_qs).toInt();
            // Keeps the year rows alone, and of several for one subject the first. A subject
            // without such a row stays out of the map.
            if (row.value(u"期コード"_qs).toInt() == kYear && !yearThresholds.contains(subject)) {
                yearThresholds[subject] = {row.value(u"A評価"_qs).toInt(), row.value(u"B評価"_qs).toInt(),
                                           row.value(u"C評価"_qs).toInt(), row.value(u"D評価"_qs).toInt()};
            }
        }
        for (int n = 1; n <= kHighestAttendanceNumber; ++n) {
            // The number is compared again because the roster hands back a pupil record for
            // numbers nobody has too. Numbers may have gaps, so the list holds those really in
            // use, in ascending order.
            if (frame->ClassContext().roster().FindByAttendanceNo(n).attendanceNo == n) {
                numbers.push_back(n);
            }
        }
        // Compared before number 100 is taken out below, while the list still covers the whole
        // class.
        ASSERT_EQ(numbers.size(), static_cast<size_t>(contents.pupils));
        // A pupil numbered 100 has no page: the per-pupil sheets hold the numbers 1 to 99 and leave him out of
        // every output.
        std::erase_if(numbers, [](int n) { return n > kHighestPageNumber; });
    }
    void TearDown() override {
        // The frame goes first, while the services and the preview factory it works with are still
        // in place.
        frame.reset();
        // The run mode is global to the program, so it is put back for the tests that follow.
        common::runMode().variant = common::Variant::Standard;
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        subjectdata::ClearUnitDataCaches();
    }

    // Opens a screen from its button on the page of personal reports and hands it back as the view
    // type the caller names. Button and type have to belong together, since the cast is checked at
    // run time.
    template <typename View>
    View& open(int button) {
        platform::ui::Dialog* screen = OpenMenuScreen(*frame, app::kPersonReportPage, button);
        auto* view = dynamic_cast<View*>(screen);
        if (!view) {
            ADD_FAILURE() << "the screen of button " << button << " did not open";
            static View* none = nullptr;
            return *none;
        }
        return *view;
    }

    // The subjects of the hand's results and the viewpoints of each as 観点種類 lists them.
    std::vector<std::pair<int, std::vector<int>>> subjects(const CViewIndBase& view) const {
        std::vector<std::pair<int, std::vector<int>>> out;
        for (const int subject : contents.subjects) {
            // A subject without a box on the screen (＜形成プリント＞) has no place on its sheets.
            if (!view.IsSubjectSelected(subject)) {
                continue;
            }
            std::vector<int> codes;
            for (const auto& [code, name] : hand->Viewpoints(subject)) {
                codes.push_back(code);
            }
            // Keeps the order of contents.subjects; the viewpoint codes follow the order in which
            // Viewpoints gives them.
            out.emplace_back(subject, codes);
        }
        return out;
    }
    // True once a term or the year has a rate. A result that exists but holds blanks only has a
    // negative rate and does not count.
    bool hasResults(int pupil, int subject, int viewpoint) const {
        std::vector<int> periods = hand->termCodes();
        periods.push_back(kYear);
        return std::any_of(periods.begin(), periods.end(), [&](int period) {
            const auto r = hand->Result(pupil, subject, viewpoint, period);
            return r && r->rate >= 0;
        });
    }
    void seeMark(const char* sheet, int pupil, int subject, int viewpoint, int period, const QString& mark) {
        // The first sheet to show a mark enters it, and each later sheet is compared with that
        // entry. try_emplace leaves an existing entry alone, so a message names the mark seen
        // first.
        const auto [at, added] = marksSeen.try_emplace({pupil, subject, viewpoint, period}, mark);
        EXPECT_TRUE(added || at->second == mark)
            << sheet << " prints " << mark.toStdString() << " where another sheet " << at->second.toStdString()
            << ": pupil " << pupil << " viewpoint " << viewpoint << " period " << period;
    }
    // Grades are given from the third grade on.
    bool lowGrade() const { return GetParam().grade != 0 && GetParam().grade <= 2; }
    void rateInRange(int rate) { EXPECT_TRUE(rate >= 0 && rate <= 100) << rate; }

    // What the generator put into the class: its archive, its subjects and its number of pupils.
    FullClassContents contents;
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<TermResultsByHand> hand;
    // By subject, the lowest rates for A, B, C and D of the year, in that order, as MarkOf expects
    // them.
    std::map<int, std::vector<int>> yearThresholds;
    std::vector<int> numbers;
    // Keyed by pupil, subject, viewpoint and period. GoogleTest makes a new fixture object for
    // each test, so marks are compared across the sheets of one test and not between classes.
    std::map<std::tuple<int, int, int, int>, QString> marksSeen;
    // Answers the program's message boxes in place of a user; a test queues the answer before the
    // click that raises the question.
    ScriptedPrompter prompts;
};

// Goes through the four sheets one after another for the same class. Each section opens its
// screen, builds every pupil's page, compares the cells with the hand's results and passes the
// marks to seeMark, which ties the sheets to each other.
TEST_P(AwkwardRecordSheetsTest, EverySheetReadsTheResultsWorkedOutByHand) {
    const std::vector<int> terms = hand->termCodes();
    const int t = static_cast<int>(terms.size());
    const int levels = hand->levels();
    const bool merged = hand->languageMerged();
    // Counts the comparisons per sheet, so that a sheet whose loops found nothing to compare does
    // not pass unnoticed.
    std::map<std::string, int> compared;

    // ---- 成績個表
    {
        // Naming the entry here creates it with 0. A sheet with no comparison at all is therefore
        // still in the map at the end and fails there.
        const FigureBlock figures(kFigureSuite, u"成績個表"_qs, QString::fromUtf8(GetParam().name),
                                  compared["成績個表"]);
        auto& view = open<CViewINDTranscript>(kTranscriptButton);
        ASSERT_NE(view.sheet(), nullptr);
        records::CReportIndTranscript& sheet = *view.sheet();
        const reports::CReportBook& book = *sheet.book();
        for (const int n : numbers) {
            SCOPED_TRACE(testing::Message() << "transcript, pupil numbered " << n);
            // Pages count from 0 and attendance numbers from 1. This holds for all four sheets,
            // also when numbers are missing in between.
            const int page = n - 1;
            ASSERT_EQ(view.BuildReportPage(page), 0);
            const int pupil = hand->PupilId(n);
            // Hides the orientation: in landscape the viewpoints are columns and the figures run
            // down the rows, in portrait the other way round. Each period takes three lines:
            // count, rate, mark. The third term's rate is at 5 + 3 × 2 + 1 = 12 in landscape and
            // at 3 + 6 + 1 = 10 in portrait.
            auto cell = [&](int position, int block, int which) {
                const int origin = (sheet.landscape() ? 5 : 3) + 3 * block + which;
                return sheet.landscape() ? Text(book, page, position, origin) : Text(book, page, origin, position);
            };
            for (const auto& [subject, codes] : subjects(view)) {
                std::vector<int> counted;
                for (const int code : codes) {
                    const auto at = sheet.viewpointPositions().find(code);
                    if (at == sheet.viewpointPositions().end()) {
                        // A viewpoint may be without a place if the pupil has no results in it, or
                        // if it is 漢字 or 言葉 while these are merged into 言語.
                        EXPECT_FALSE(hasResults(pupil, subject, code) &&
                                     !(merged && (code == kKanji || code == kWords)))
                            << "viewpoint " << code << " has results and no place";
                        continue;
                    }
                    // The grade takes either 言語 or its two parts, never both: 言語 when merged,
                    // otherwise 漢字 and 言葉. Its cells are compared in either case.
                    if (code != kLanguage || merged) {
                        counted.push_back(code);
                    }
                    // Runs one past the terms; the last block is the year.
                    for (int block = 0; block <= t; ++block) {
                        const int period = block < t ? terms[static_cast<size_t>(block)] : kYear;
                        SCOPED_TRACE(testing::Message() << "viewpoint " << code << " period " << period);
                        const auto r = hand->Result(pupil, subject, code, period);
                        // A missing result shows the placeholder for count and rate. A result
                        // without a rate still shows its count, with the placeholder in the rate
                        // cell.
                        EXPECT_EQ(cell(at->second, block, 0), r ? QString::number(r->count) : kPlaceholder);
                        EXPECT_EQ(cell(at->second, block, 1), r ? Figure(r->rate) : kPlaceholder);
                        EXPECT_EQ(cell(at->second, block, 2), hand->Mark(pupil, subject, code, period));
                        // Marks are compared between sheets for rated results alone, because the
                        // sheets write a missing mark in different ways.
                        if (r && r->rate >= 0) {
                            rateInRange(cell(at->second, block, 1).toInt());
                            seeMark("transcript", pupil, subject, code, period, cell(at->second, block, 2));
                        }
                        compared["成績個表"] += 3;
                    }
                }
                const auto first = sheet.subjectPositions().find(subject);
                ASSERT_NE(first, sheet.subjectPositions().end()) << subject;
                // The grade stands on the line after the last block. The t + 1 blocks take 3t + 3
                // lines from 5 or 3 on, which leads to 3t + 8 in landscape and 3t + 6 in portrait;
                // with three terms that is 17 and 15.
                const int line = 3 * t + (sheet.landscape() ? 8 : 6);
                const QString grade =
                    sheet.landscape() ? Text(book, page, first->second, line) : Text(book, page, line, first->second);
                const QString expected = hand->GuideGrade(pupil, subject, counted);
                // The transcript has its own way of writing a grade: blank in the first two
                // grades, the U+2010 placeholder for "-", and otherwise a full-width digit, so "4"
                // becomes "４". Adding to '０' works because a grade is a single digit.
                const QString wide = lowGrade()            ? QString()
                                     : expected == kNoMark ? kPlaceholder
                                                           : QString(QChar(u'０' + expected.toInt()));
                EXPECT_EQ(grade, wide) << "the grade of subject " << subject;
                ++compared["成績個表"];
            }
        }
    }

    // ---- 学習の記録: no evaluation saved, every mark computed
    {
        const FigureBlock figures(kFigureSuite, u"学習の記録"_qs, QString::fromUtf8(GetParam().name),
                                  compared["学習の記録"]);
        auto& view = open<CViewINDStudyREC>(kStudyRecordButton);
        ASSERT_NE(view.sheet(), nullptr);
        records::CReportIndRepStudyRec& sheet = *view.sheet();
        const reports::CReportBook& book = *sheet.book();
        for (const int n : numbers) {
            SCOPED_TRACE(testing::Message() << "study record, pupil numbered " << n);
            const int page = n - 1;
            ASSERT_EQ(view.BuildReportPage(page), 0);
            const int pupil = hand->PupilId(n);
            for (const auto& [subject, codes] : subjects(view)) {
                for (const int code : codes) {
                    const auto at = sheet.viewpointRows().find(code);
                    // Viewpoints without a row on this sheet are passed over; what is checked is
                    // the rows it does have.
                    if (at == sheet.viewpointRows().end()) {
                        continue;
                    }
                    for (int term = 1; term <= t; ++term) {
                        const int period = terms[static_cast<size_t>(term - 1)];
                        const QString mark = hand->Mark(pupil, subject, code, period);
                        for (int level = 1; level <= levels; ++level) {
                            // Each term has one column per level, and the circle stands in the
                            // column of the mark. On three levels term 1 uses columns 9 to 11 and
                            // term 2 uses 12 to 14. A "B" in term 2 is at 8 + 3 + 2 = 13. For a
                            // mark "-" Level gives 0, so all columns of that term must be blank.
                            EXPECT_EQ(Text(book, page, 8 + (term - 1) * levels + level, at->second),
                                      Level(mark) == level ? u"○"_qs : QString())
                                << "viewpoint " << code << " period " << period << " level " << level;
                            ++compared["学習の記録"];
                        }
                        if (Level(mark) > 0) {
                            seeMark("study record", pupil, subject, code, period, mark);
                        }
                    }
                    const QString year = hand->Mark(pupil, subject, code, kYear);
                    // The year follows the last term's columns, at 9 + 3 × 3 = 18 for three terms
                    // and three levels. It is a letter and not a circle, and a missing mark is
                    // left blank instead of "-".
                    EXPECT_EQ(Text(book, page, 9 + t * levels, at->second), year == kNoMark ? QString() : year)
                        << "viewpoint " << code << " year";
                    if (year != kNoMark) {
                        seeMark("study record", pupil, subject, code, kYear, year);
                    }
                    ++compared["学習の記録"];
                }
            }
        }
    }

    // ---- 指導要録
    {
        const FigureBlock figures(kFigureSuite, u"指導要録"_qs, QString::fromUtf8(GetParam().name),
                                  compared["指導要録"]);
        auto& view = open<CGuideReport>(kGuidanceButton);
        ASSERT_NE(view.sheet(), nullptr);
        records::CRepGuideReport& sheet = *view.sheet();
        const reports::CReportBook& book = *sheet.book();
        for (const int n : numbers) {
            SCOPED_TRACE(testing::Message() << "guidance record, pupil numbered " << n);
            const int page = n - 1;
            ASSERT_EQ(view.BuildReportPage(page), 0);
            const int pupil = hand->PupilId(n);
            for (const auto& [subject, codes] : subjects(view)) {
                // The grade is worked out from the viewpoints that have a row here, so merged or
                // hidden ones do not enter it.
                std::vector<int> shown;
                int firstRow = -1;
                for (const int code : codes) {
                    const auto at = sheet.viewpointRows().find(code);
                    if (at == sheet.viewpointRows().end()) {
                        continue;
                    }
                    shown.push_back(code);
                    // Takes the smallest row, since the codes need not come in the order of the
                    // rows. The subject's grade is printed on its topmost row.
                    firstRow = firstRow < 0 ? at->second : std::min(firstRow, at->second);
                    for (int block = 0; block <= t; ++block) {
                        const int period = block < t ? terms[static_cast<size_t>(block)] : kYear;
                        // The year keeps column 7 whatever the number of terms. With two terms
                        // they fill columns 4 and 5, and column 6 is not compared.
                        const int column = block < t ? 4 + block : 7;
                        const QString mark = hand->Mark(pupil, subject, code, period);
                        EXPECT_EQ(Text(book, page, column, at->second), mark)
                            << "viewpoint " << code << " period " << period;
                        if (mark != kNoMark) {
                            seeMark("guidance record", pupil, subject, code, period, mark);
                        }
                        ++compared["指導要録"];
                    }
                }
                if (firstRow >= 0) {
                    // Column 8 holds the grade as a plain digit or "-", unlike the transcript's
                    // full-width form, and is blank in the first two grades.
                    EXPECT_EQ(Text(book, page, 8, firstRow),
                              lowGrade() ? QString() : hand->GuideGrade(pupil, subject, shown))
                        << "the grade of subject " << subject;
                    ++compared["指導要録"];
                }
            }
        }
    }

    // ---- 年間成績推移表
    {
        const FigureBlock figures(kFigureSuite, u"年間成績推移表"_qs, QString::fromUtf8(GetParam().name),
                                  compared["年間成績推移表"]);
        auto& view = open<CViewINDTransYRRSLT>(kYearlyButton);
        ASSERT_NE(view.sheet(), nullptr);
        records::CReportIndTransYRRslt& sheet = *view.sheet();
        const reports::CReportBook& book = *sheet.book();
        for (const int n : numbers) {
            SCOPED_TRACE(testing::Message() << "yearly results, pupil numbered " << n);
            const int page = n - 1;
            ASSERT_EQ(view.BuildReportPage(page), 0);
            const int pupil = hand->PupilId(n);
            for (const auto& [subject, codes] : subjects(view)) {
                // The attitude has its rows compared where it has any, but is kept out of the
                // subject's total.
                const int attitude = hand->AttitudeViewpoint(subject);
                int score = 0;
                int fullMarks = 0;
                bool anyRate = false;
                for (const int code : codes) {
                    for (const int period : terms) {
                        const auto r = hand->Result(pupil, subject, code, period);
                        // Summed before the sheet is asked for a row, so 漢字 and 言葉 count even when
                        // merging has taken their rows away. The term results are added up and not
                        // the year's, which would count the same points twice.
                        if (r && code != attitude && code != kLanguage) {
                            // A missing score is negative and counts as 0, while its full marks
                            // are still added: 30 of 50 beside a blank of 50 gives 30 of 100.
                            score += std::max(r->score, 0);
                            fullMarks += r->fullMarks;
                        }
                    }
                    // Decides between a total and "-". 言語 counts here although its points are not
                    // summed, so a total can be due while fullMarks is still 0.
                    anyRate = anyRate || (code != attitude && hasResults(pupil, subject, code));
                    const auto at = sheet.viewpointRows().find(code);
                    if (at == sheet.viewpointRows().end()) {
                        continue;
                    }
                    for (int offset = 0; offset <= t; ++offset) {
                        const int period = offset < t ? terms[static_cast<size_t>(offset)] : kYear;
                        SCOPED_TRACE(testing::Message() << "viewpoint " << code << " period " << period);
                        const auto r = hand->Result(pupil, subject, code, period);
                        const int row = at->second + offset;
                        // The yearly table writes "-" for a missing rate, where the transcript has
                        // the U+2010 placeholder.
                        EXPECT_EQ(Text(book, page, 3, row), r && r->rate >= 0 ? QString::number(r->rate) : kNoMark);
                        EXPECT_EQ(Text(book, page, 4, row), hand->Mark(pupil, subject, code, period));
                        if (r && r->rate >= 0) {
                            rateInRange(r->rate);
                            // Passes on the text as printed, already compared with the hand's mark
                            // above.
                            seeMark("yearly results", pupil, subject, code, period, Text(book, page, 4, row));
                        }
                        compared["年間成績推移表"] += 2;
                    }
                }
                const auto total = sheet.subjectTotalRows().find(subject);
                ASSERT_NE(total, sheet.subjectTotalRows().end()) << subject;
                SCOPED_TRACE(testing::Message() << "総合 of subject " << subject);
                // Without a single rate outside the attitude there is no total, and there is no
                // threshold to look up either.
                if (!anyRate) {
                    EXPECT_EQ(Text(book, page, 3, total->second), kNoMark);
                    continue;
                }
                // The remainder is cut, not rounded: 44 of 120 is 36.67 and prints 36. With no
                // full marks to divide by, the total is 0.
                const int rate = fullMarks != 0 ? score * 100 / fullMarks : 0;
                rateInRange(rate);
                EXPECT_EQ(Text(book, page, 3, total->second), QString::number(rate));
                // Stops before at() would throw for a subject that has no year row.
                ASSERT_TRUE(yearThresholds.contains(subject));
                EXPECT_EQ(Text(book, page, 4, total->second), MarkOf(rate, yearThresholds.at(subject), levels));
                compared["年間成績推移表"] += 2;
            }
        }
    }

    // The map holds an entry for each of the four sheets, made when its section began.
    for (const auto& [report, count] : compared) {
        EXPECT_GT(count, 0) << report;
        std::cout << "[ figures ] " << GetParam().name << " " << report << ": " << count << " compared\n";
    }
}

// What the transcript prints for a viewpoint, term by term and for the year, as any gradebook keeps it: the year's
// unit count is the sum of the terms', every term that counted units has a rate, and the year's rate lies among
// the terms' rates. A term of blanks only (the pupil not yet in the class, the term not entered) counts no unit,
// whatever 欠席の扱い says.
// 再計算 beside the guidance record: minimums typed on pupils' exact means are stored, every grade set by hand goes,
// and each grade on the sheet is the one the typed minimums give (a mean equal to a minimum earns that grade).
TEST_P(AwkwardRecordSheetsTest, RecalculatedGradesFollowTheTypedMinimums) {
    auto& view = open<CGuideReport>(kGuidanceButton);
    ASSERT_NE(view.sheet(), nullptr);
    evalscreens::CEvlRangeDlgBase* panel = view.panel();
    ASSERT_NE(panel, nullptr);
    // In the first two grades no grades are given, so the button must be disabled and there is
    // nothing to recalculate.
    if (lowGrade()) {
        EXPECT_FALSE(panel->itemAs<QAbstractButton>(evalscreens::CEvlRangeDlgBase::kRecalculateButton)->isEnabled());
        return;
    }
    const int levels = panel->levels();
    // One minimum less than there are levels, because the lowest grade needs none: four fields on
    // five levels, two on three.
    const size_t wanted = static_cast<size_t>(levels - 1);
    // The pupils' exact year means with one decimal, above the lowest grade.
    std::set<std::int64_t> tenths;
    for (const int subject : contents.subjects) {
        for (const TeacherGradebook::Pupil& p : hand->activePupils()) {
            const auto mean = hand->GuideAverage(p.id, subject, hand->GradedViewpoints(subject));
            // Takes means that can be typed exactly with one decimal: 2.5 times 10 is whole, 2.25
            // times 10 is not. They are kept as whole tenths, 2.5 as 25, so nothing is rounded.
            // The set sorts them and drops duplicates.
            if (mean && (*mean * 10).IsWhole() && *mean > Fraction(1) && *mean <= Fraction(levels)) {
                tenths.insert((*mean * 10).num());
            }
        }
    }
    std::vector<std::int64_t> picked;
    const std::vector<std::int64_t> means(tenths.begin(), tenths.end());
    for (size_t k = 1; k <= wanted && means.size() >= wanted; ++k) {
        // Spreads the minimums evenly over the means that occur. With 10 means and 4 minimums the
        // positions are 2, 4, 6 and 8. Dividing by wanted + 1 keeps the last position inside the
        // list.
        picked.push_back(means[k * means.size() / (wanted + 1)]);
    }
    // Minimums have to rise from grade to grade. If a value fails to exceed the one before it, or
    // there were too few means, the fixed values 1.5, 2.5, 3.5 and so on are typed instead.
    if (std::adjacent_find(picked.begin(), picked.end(), std::greater_equal<>()) != picked.end() ||
        picked.size() != wanted) {
        picked.clear();
        for (size_t k = 1; k <= wanted; ++k) {
            picked.push_back(static_cast<std::int64_t>(10 * k + 5));
        }
    }
    // Listed from grade 2 upwards, so that field k belongs to picked[k], the minimum of grade k +
    // 2.
    const std::vector<int> inputs = levels == 5 ? std::vector<int>{evalscreens::CEvlRangeDlgBase::kMinimum2Edit,
                                                                   evalscreens::CEvlRangeDlgBase::kMinimum3Edit,
                                                                   evalscreens::CEvlRangeDlgBase::kMinimum4Edit,
                                                                   evalscreens::CEvlRangeDlgBase::kMinimum5Edit}
                                                : std::vector<int>{evalscreens::CEvlRangeDlgBase::kMinimum2Edit,
                                                                   evalscreens::CEvlRangeDlgBase::kMinimum3Edit};
    QStringList typed;
    for (size_t k = 0; k < wanted; ++k) {
        // Writes whole tenths as a decimal: 25 becomes "2.5".
        typed << u"%1.%2"_qs.arg(picked[k] / 10).arg(picked[k] % 10);
        panel->itemAs<QLineEdit>(inputs[k])->setText(typed.back());
    }
    SCOPED_TRACE(testing::Message() << "minimums " << typed.join(u' ').toStdString());
    // Queued before the click, because the question comes up while the click is being handled.
    prompts.answerMessage(platform::ui::IDYES);
    QTest::mouseClick(panel->itemAs<QAbstractButton>(evalscreens::CEvlRangeDlgBase::kRecalculateButton),
                      Qt::LeftButton);
    SettleEvents();
    // An answer left over would mean the program never asked for confirmation.
    ASSERT_TRUE(prompts.allAnswersUsed());

    // The teacher's computation of the class as it is now kept: her minimums, no grade set by hand.
    const TermResultsByHand after(contents.archive);
    bool stored = false;
    for (const ClassTableRow& row : ReadClassTable(contents.archive, u"指導要録評価段階"_qs)) {
        // The table is kept by number of levels, and the row of this class's level count is the
        // one that must hold the typed values.
        if (row.value(u"評価段階"_qs).toInt() == levels) {
            stored = true;
            for (size_t k = 0; k < wanted; ++k) {
                // Compared as exact fractions, so 2.5 has to be stored as 25/10 and not as
                // something close to it.
                EXPECT_EQ(ReadDecimal(row.value(u"評定%1最小値"_qs.arg(k + 2))), Fraction(picked[k], 10))
                    << "minimum of grade " << k + 2;
            }
        }
    }
    EXPECT_TRUE(stored);
    for (const auto& [key, grade] : after.handGrades()) {
        // A value of 0 or less stands for "no grade set by hand", so such entries may remain.
        EXPECT_LE(grade, 0) << "a grade set by hand outlived 再計算";
    }
    records::CRepGuideReport& sheet = *view.sheet();
    const reports::CReportBook& book = *sheet.book();
    int compared = 0;
    for (const int n : numbers) {
        SCOPED_TRACE(testing::Message() << "pupil numbered " << n);
        const int page = n - 1;
        // Builds the page anew after the recalculation, so that the cells show the new grades.
        ASSERT_EQ(view.BuildReportPage(page), 0);
        const int pupil = hand->PupilId(n);
        for (const auto& [subject, codes] : subjects(view)) {
            std::vector<int> shown;
            int firstRow = -1;
            for (const int code : codes) {
                if (const auto at = sheet.viewpointRows().find(code); at != sheet.viewpointRows().end()) {
                    shown.push_back(code);
                    firstRow = firstRow < 0 ? at->second : std::min(firstRow, at->second);
                }
            }
            if (firstRow >= 0) {
                // The expected grade comes from the second reading, with the typed minimums in
                // force.
                EXPECT_EQ(Text(book, page, 8, firstRow), after.GuideGrade(pupil, subject, shown))
                    << "the grade of subject " << subject;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
    std::cout << "compared " << compared << " recalculated grades of " << GetParam().name << "\n";
}

// Needs no values worked out by hand: it compares the transcript's printed cells with each other,
// so an error shared by the program and the hand computation can still show up.
TEST_P(AwkwardRecordSheetsTest, AYearLiesAmongItsTerms) {
    auto& view = open<CViewINDTranscript>(kTranscriptButton);
    ASSERT_NE(view.sheet(), nullptr);
    records::CReportIndTranscript& sheet = *view.sheet();
    const reports::CReportBook& book = *sheet.book();
    const int t = static_cast<int>(hand->termCodes().size());
    int checked = 0;
    for (const int n : numbers) {
        const int page = n - 1;
        ASSERT_EQ(view.BuildReportPage(page), 0);
        auto cell = [&](int position, int block, int which) {
            const int origin = (sheet.landscape() ? 5 : 3) + 3 * block + which;
            return sheet.landscape() ? Text(book, page, position, origin) : Text(book, page, origin, position);
        };
        for (const auto& [code, position] : sheet.viewpointPositions()) {
            // Without a year rate there is nothing to compare the terms with.
            if (cell(position, t, 1) == kPlaceholder) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "pupil numbered " << n << ", viewpoint " << code);
            int count = 0;
            // The range starts empty, from 100 down to 0, and each rated term widens it. If no
            // term printed a rate, no year rate can lie inside it and the check below fails.
            int low = 100;
            int high = 0;
            for (int block = 0; block < t; ++block) {
                // A placeholder for the count means the pupil has no result in that term, so it
                // adds nothing to the sum or the range.
                if (cell(position, block, 0) == kPlaceholder) {
                    continue;
                }
                count += cell(position, block, 0).toInt();
                const QString rate = cell(position, block, 1);
                EXPECT_NE(rate, kPlaceholder) << "term " << block + 1 << " counted units and prints no rate";
                if (rate != kPlaceholder) {
                    low = std::min(low, rate.toInt());
                    high = std::max(high, rate.toInt());
                }
            }
            const int year = cell(position, t, 1).toInt();
            // If the terms count 2, 3 and 1 units, the year must say 6.
            EXPECT_EQ(cell(position, t, 0).toInt(), count);
            EXPECT_TRUE(year >= low && year <= high) << "year " << year << " beside terms " << low << " to " << high;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, AwkwardRecordSheetsTest, testing::ValuesIn(kSheetsVariants),
                         [](const testing::TestParamInfo<SheetsVariant>& info) {
                             // GoogleTest wants names of letters and digits that differ within one
                             // instantiation, which the variants' names are written to satisfy.
                             return std::string(info.param.name);
                         });
// An instantiation of its own, so the generated classes can be picked out by the prefix of their
// test names.
INSTANTIATE_TEST_SUITE_P(Generated, AwkwardRecordSheetsTest, testing::ValuesIn(seedVariants()),
                         [](const testing::TestParamInfo<SheetsVariant>& info) {
                             return std::string(info.param.name);
                         });

// ---- the whole class on paper

const QString kPaperSuite = u"records_school_size"_qs;
// Longest wait, in milliseconds, for the preview to appear and then for each of its timers to
// stop.
constexpr int kPreviewMs = 10000;

// The lines of a cell's text as the paper draws them.
QStringList CellLines(const reports::CReportCell& cell) {
    QStringList lines;
    for (const QString& line : cell.text.split(u'\n')) {
        if (const QString squeezed = Squeezed(line); !squeezed.isEmpty()) {
            lines << squeezed;
        }
    }
    return lines;
}

// Adds a printer that writes PDF files to the class fixture. It has its own list of variants; the
// tests of the base fixture are not run again for it.
class RecordSheetsOnPaperTest : public AwkwardRecordSheetsTest {
protected:
    void SetUp() override {
        // Installed before the base class opens the frame and removed after the frame is gone, so
        // the program has this printer for its whole life.
        platform::print::installPrinterSystem(&printers);
        AwkwardRecordSheetsTest::SetUp();
    }
    void TearDown() override {
        AwkwardRecordSheetsTest::TearDown();
        platform::print::installPrinterSystem(nullptr);
    }

    // Every pupil of the class printed through the screen's preview as the teacher prints a range: each pupil's
    // sheets carry his line and every text of his page, each pupil once and in order, no sheet of headings only,
    // nothing cut or off the paper. The sheets of the pupil with the most go to pictures.
    void printWholeClass(CViewIndBase& view, const QString& name) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(PressButton(view, kRangeRadio));
        // The whole class goes out as one range. Setting the text does not tell the screen that
        // the field was left, so EN_KILLFOCUS is sent after it, as when a user moves on. The upper
        // end is at most 99.
        view.setItemText(kFromEdit, u"1"_qs);
        view.notifyCommand(kFromEdit, platform::ui::EN_KILLFOCUS);
        view.setItemText(kToEdit, QString::number(numbers.back()));
        view.notifyCommand(kToEdit, platform::ui::EN_KILLFOCUS);
        PaperTexts paper;
        // Remembered to check later that printing added exactly one job.
        const size_t jobs = printers.jobFiles().size();
        ASSERT_TRUE(PressButton(view, kPreviewButton));
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, kPreviewMs));
        // The preview works on after it is visible. Printing begins once none of these timers is
        // running any more.
        for (const int timer : {12, 13, 14}) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(timer); }, kPreviewMs)) << timer;
        }
        // Drops the texts the preview has drawn so far, so that the list holds the printed sheets
        // alone.
        paper.ClearSheets();
        preview->OnPrint();
        preview->OnClose();
        SettleEvents();
        ASSERT_EQ(printers.jobFiles().size(), jobs + 1);
        const QString pdf = testOutputFolder(kPaperSuite) + u"/"_qs + name + u".pdf"_qs;
        // QFile::copy does not overwrite, so the PDF of an earlier run has to go first.
        QFile::remove(pdf);
        QFile::copy(printers.jobFiles().back(), pdf);
        const std::vector<PrintedSheet>& sheets = paper.sheets();
        // pdftotext ends each page with a form feed, so entry i is the text of sheet i. The page
        // count checked next is what makes this pairing hold.
        const QStringList pageTexts = pdfText(pdf).split(u'\f');
        EXPECT_EQ(pdfPageCount(pdf), static_cast<int>(sheets.size()));
        const QStringList faults = PaperFaults(paper);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

        // Whose each sheet is: the pupil line it carries (a sheet without one goes on the pupil before).
        const classcontext::CClassContext& context = frame->ClassContext();
        // Maps each pupil's heading line, squeezed, to his number. The line begins with grade and
        // class, so the line of number 1 is not found inside that of number 11.
        std::map<QString, int> lineOf;
        for (const int n : numbers) {
            const classcontext::_stPupilInfo& pupil = context.roster().FindByAttendanceNo(n);
            lineOf[Squeezed(u"%1年%2組%3番%4"_qs.arg(context.screen().classSetting.grade)
                                .arg(context.screen().classSetting.className)
                                .arg(n)
                                .arg(pupil.name))] = n;
        }
        std::map<int, std::vector<size_t>> sheetsOf;
        std::vector<int> order;
        // Carries the pupil over to following sheets without a line; 0 means that none has been
        // seen yet.
        int current = 0;
        for (size_t i = 0; i < sheets.size(); ++i) {
            // The line is drawn in runs (the name's full-width space parts them).
            QString all;
            for (const platform::paint::DrawnText& t : sheets[i].texts) {
                all += Squeezed(t.text);
            }
            for (const auto& [line, n] : lineOf) {
                if (all.contains(line)) {
                    current = n;
                }
            }
            ASSERT_NE(current, 0) << "sheet " << i + 1 << " names no pupil";
            // A number is added when the pupil changes. Sheets of one pupil split by another's
            // would list him twice, and the comparison with numbers would fail.
            if (order.empty() || order.back() != current) {
                order.push_back(current);
            }
            sheetsOf[current].push_back(i);
        }
        EXPECT_EQ(order, numbers) << "each pupil once, in the order of the numbers";

        int longest = numbers.front();
        for (const int n : numbers) {
            SCOPED_TRACE(testing::Message() << "pupil numbered " << n);
            const auto own = sheetsOf.find(n);
            // A pupil without sheets has already failed the comparison of the order above.
            if (own == sheetsOf.end()) {
                continue;
            }
            // A later pupil has to have more sheets to take over, so among equals the first one
            // stays.
            longest = own->second.size() > sheetsOf[longest].size() ? n : longest;
            // Builds the pupil's page again, so that the book holds the cells to look for on his
            // paper.
            ASSERT_EQ(view.BuildReportPage(n - 1), 0);
            const reports::CReportPage* page = view.report()->book()->pageAt(n - 1);
            ASSERT_NE(page, nullptr);
            // The words of each sheet kept apart, for the check that no sheet holds headings only;
            // the collection over all his sheets below answers whether anything is missing.
            std::vector<std::set<QString>> perSheet;
            for (const size_t i : own->second) {
                const QStringList sheetWords = pageTexts[i].split(QRegularExpression(u"\\s+"_qs), Qt::SkipEmptyParts);
                perSheet.emplace_back();
                for (const QString& word : sheetWords) {
                    perSheet.back().insert(Squeezed(word));
                }
            }
            std::set<QString> body;
            QStringList missing;
            // The pupil's paper as pdftotext reads it: its words, and its text without blanks.
            std::multiset<QString> words;
            QString joined;
            for (const size_t i : own->second) {
                for (const QString& word : pageTexts[i].split(QRegularExpression(u"\\s+"_qs), Qt::SkipEmptyParts)) {
                    words.insert(Squeezed(word));
                    joined += Squeezed(word);
                }
            }
            // A multiset because the number of times matters: a page with the rate 60 in four
            // cells needs four words "60" on paper.
            std::multiset<QString> needed;
            for (int r = 0; r <= page->lastUsedRow; ++r) {
                for (int c = 0; c <= page->lastUsedColumn; ++c) {
                    const reports::CReportCell* cell = page->cellAt(c, r);
                    // Covered cells belong to a merged neighbour that carries the text, and cells
                    // with an object hold a drawing, so neither is looked for as text.
                    if (!cell || !cell->used || cell->isCovered() || cell->object || cell->text.trimmed().isEmpty()) {
                        continue;
                    }
                    // A sheet's own rows (its columns may all be title columns: the yearly table beside its
                    // materials).
                    if (r >= page->titleRows) {
                        body.insert(Squeezed(cell->text));
                    }
                    // Every figure and mark is a word of its own on the paper, as often as the page has it; a text
                    // with blanks, written downwards or wrapped is read in the paper's text.
                    const QString text = cell->text.trimmed();
                    if (cell->format & (reports::kFormatVertical | reports::kFormatWrap) || text.contains(u'\n')) {
                        // Read across, text written downwards comes a character to a line, and wrapped text's
                        // lines mingle with those of the cells beside it: each of its characters is looked for.
                        const QString squeezed = Squeezed(text);
                        // Finds out whether a character is missing altogether, but not whether the
                        // order is right.
                        if (!std::all_of(squeezed.begin(), squeezed.end(),
                                         [&](QChar ch) { return joined.contains(ch); })) {
                            missing << squeezed;
                        }
                    } else if (text.contains(QRegularExpression(u"\\s"_qs))) {
                        // A text with blanks comes apart into several words, so it is looked for
                        // in the joined text, where the blanks are gone on both sides.
                        if (!joined.contains(Squeezed(text))) {
                            missing << Squeezed(text);
                        }
                    } else {
                        needed.insert(Squeezed(text));
                    }
                }
            }
            // Goes from one distinct text to the next; upper_bound skips the repeats, so each text
            // is reported once.
            for (auto it = needed.begin(); it != needed.end(); it = needed.upper_bound(*it)) {
                // More on paper than on the page is fine, as headings come again on every sheet.
                // Fewer means that something was lost.
                if (words.count(*it) < needed.count(*it)) {
                    missing << u"%1 (%2 of %3)"_qs.arg(*it).arg(words.count(*it)).arg(needed.count(*it));
                }
            }
            EXPECT_TRUE(missing.isEmpty()) << "not on paper: " << missing.join(u" | "_qs).toStdString();
            for (size_t k = 0; k < perSheet.size(); ++k) {
                // One word of the sheet has to equal the whole squeezed text of a cell below the
                // title rows.
                EXPECT_TRUE(std::any_of(perSheet[k].begin(), perSheet[k].end(),
                                        [&](const QString& t) { return body.contains(t); }))
                    << "sheet " << k + 1 << " of the pupil holds headings only";
            }
        }
        // The longest pupil's sheets as pictures.
        for (const size_t i : sheetsOf[longest]) {
            // Sheets count from 0 here and PDF pages from 1. With -singlefile pdftoppm adds no
            // page number to the name, so the prefix carries it.
            const QString prefix =
                testOutputFolder(kPaperSuite) + u"/"_qs + name + u"-sheet"_qs + QString::number(i + 1);
            runTool(u"pdftoppm"_qs, {u"-r"_qs, u"60"_qs, u"-png"_qs, u"-singlefile"_qs, u"-f"_qs,
                                     QString::number(i + 1), u"-l"_qs, QString::number(i + 1), pdf, prefix});
        }
    }

    // Declared before the printer that writes into it, so it is created first and removed last.
    QTemporaryDir printFolder;
    platform::print::PdfPrinterSystem printers{printFolder.path()};
};

// Prints every sheet in each of its layouts: the transcript in both orientations and the yearly
// results with all materials and with two. Each layout has a PDF name of its own, so none
// overwrites another.
TEST_P(RecordSheetsOnPaperTest, EveryPupilOfTheClassIsPrintedWhole) {
    const QString fixture = QString::fromUtf8(GetParam().name);
    {
        auto& transcript = open<CViewINDTranscript>(kTranscriptButton);
        printWholeClass(transcript, fixture + u"-transcript-portrait"_qs);
        // Switches the open screen from portrait to landscape, so the second run goes through the
        // same view.
        ASSERT_TRUE(PressButton(transcript, records::views::transcript::kLandscapeCheck));
        printWholeClass(transcript, fixture + u"-transcript-landscape"_qs);
    }
    printWholeClass(open<CViewINDStudyREC>(kStudyRecordButton), fixture + u"-study-record"_qs);
    printWholeClass(open<CGuideReport>(kGuidanceButton), fixture + u"-guidance-record"_qs);
    {
        auto& yearly = open<CViewINDTransYRRSLT>(kYearlyButton);
        ASSERT_TRUE(PressButton(yearly, records::views::yearly::kAllMaterialsRadio));
        printWholeClass(yearly, fixture + u"-yearly-all"_qs);
        ASSERT_TRUE(PressButton(yearly, records::views::yearly::kTwoMaterialsRadio));
        printWholeClass(yearly, fixture + u"-yearly-two"_qs);
    }
}

// The two size classes also run under Variants with the other fixture; prefix and fixture name
// keep the tests apart.
INSTANTIATE_TEST_SUITE_P(SchoolSizes, RecordSheetsOnPaperTest, testing::ValuesIn(kSizeVariants),
                         [](const testing::TestParamInfo<SheetsVariant>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace awkwardsheets
}  // namespace tests

// The transcript filled with no window, worked out by hand. Three grade levels at 1.5 and 2.5 (selected).
//   国語's year marks 101 A, 105 C and 501 A (its codes stand apart, 算数's 301 between): (3 + 1 + 3) / 3 = 2.33 → ２,
//   where the last run alone (501 A) would give ３; 言語 counts once, merged or apart (151 C beside it counts for
//   nothing), so ２ either way.
//   算数 has a year grade of 5 stored: ５ whatever its marks.

#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "records/sheets/CReportIndTranscript.h"
#include "reports/book/ReportSource.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/sheets/SheetPaper.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using records::_stIndPointResult;

// Fills the transcript from marks and stored grades made by hand and checks it in both
// orientations, where viewpoints run down the rows in portrait and across the columns in
// landscape. SetUp() prepares the class, the grade manager and the results once; make() then
// builds a fresh book and sheet from the settings of that moment, so a setting has to be changed
// before make(). ShowPupil() fills the page, and figure() and grade() work out which cell to read
// in either layout.
constexpr int kJapanese = 10;
constexpr int kTranscriptSheetMaths = 30;
constexpr int kFirstPupil = 0;  // 出席番号 1

// The rate serves as the score out of 100, so both say the same. A rate of -1 stands for no rate,
// and such a result is also marked as having no opinion.
_stIndPointResult result(int subject, int viewpoint, int period, int count, int rate, const QString& mark) {
    _stIndPointResult r;
    r.subjectCode = subject;
    r.pupilId = kFirstPupil;
    r.viewpointCode = viewpoint;
    r.period = period;
    r.count = count;
    r.rate = rate;
    r.score = rate;
    r.fullMarks = 100;
    r.mark = mark;
    r.hasOpinion = rate != -1;
    return r;
}

class TranscriptSheetTest : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        FixtureClassOptions o;
        o.evaluationLevels = 3;
        // A scale of n levels needs n - 1 limits, so the three-level row leaves its last two at
        // 0.0. 算数 gets a stored 5 for the first pupil, which its only year mark, a C worth 1,
        // could never give. The stored 4 belongs to pupil 2, who has no results.
        o.extraTables = FixtureTable(u"指導要録評価段階"_qs,
                                     GuideLevelRow(3, {u"1.5"_qs, u"2.5"_qs, u"0.0"_qs, u"0.0"_qs}, true) +
                                         GuideLevelRow(5, {u"1.5"_qs, u"2.5"_qs, u"3.5"_qs, u"4.5"_qs}, false)) +
                        FixtureTable(u"指導要録評定"_qs, GuideGradeRow(kTranscriptSheetMaths, kFirstPupil, 0, 5) +
                                                             GuideGradeRow(kTranscriptSheetMaths, 2, 0, 4));
        openClass(o);
        // The manager works on the open class, so it is made after openClass(), and its levels and
        // grades are loaded before a sheet is given it.
        grades = std::make_unique<evaluation::CGuideRepEvaluationMgr>(context.get());
        grades->LoadLevels();
        grades->LoadGrades();
        owner.codes = {kJapanese, kTranscriptSheetMaths};
        auto list = std::make_shared<std::vector<records::_stIndTestSubjectPoints>>();
        list->push_back({kJapanese,
                         {{101, u"関意態"_qs},
                          {102, u"話・聞"_qs},
                          {151, u"漢字"_qs},
                          {152, u"言葉"_qs},
                          {105, u"言語"_qs},
                          {501, u"書く"_qs}}});
        list->push_back({kTranscriptSheetMaths, {{301, u"知識"_qs}}});
        subjects = list;
        // Keyed by pupil and viewpoint and not by subject, so the subject has to be read from each
        // result. 101 has two entries in one list, term 1 and the year.
        auto map = std::make_shared<records::PupilPointResultMap>();
        for (const _stIndPointResult& r :
             {result(kJapanese, 101, 1, 2, 45, u"C"_qs), result(kJapanese, 101, 0, 2, 85, u"A"_qs),
              result(kJapanese, 102, 1, 1, -1, {}), result(kJapanese, 151, 0, 1, 30, u"C"_qs),
              result(kJapanese, 105, 0, 1, 30, u"C"_qs), result(kTranscriptSheetMaths, 301, 0, 3, 20, u"C"_qs),
              result(kJapanese, 501, 0, 1, 95, u"A"_qs)}) {
            (*map)[kFirstPupil][r.viewpointCode].push_back(r);
        }
        results = map;
    }
    // Undone in reverse: the sheet was given the grade manager, and both were given the open
    // class.
    void TearDown() override {
        sheet.reset();
        grades.reset();
        OpenClassTest::TearDown();
    }

    void make(bool landscape) {
        // The old sheet works on the old book, so it goes before the book is replaced.
        sheet.reset();
        book = std::make_unique<reports::CReportBook>();
        // The constructor below has no argument for the orientation; it reaches the sheet through
        // this flag, which therefore has to be set first.
        context->screen().values.SetFlag(classcontext::kRowTranscriptLandscape, landscape);
        sheet =
            std::make_unique<records::CReportIndTranscript>(*book, reports::ReportSourceOf(*context), owner, *grades);
        sheet->SetData(subjects, results);
    }
    // The cell of a viewpoint's figure: block 0 the first term …, the year last; 0 count, 1 rate, 2 mark.
    QString figure(int viewpoint, int block, int which) const {
        const int at = sheet->viewpointPositions().at(viewpoint);
        const int origin = (sheet->landscape() ? 5 : 3) + 3 * block + which;
        return sheet->landscape() ? sheetText(*book, 0, at, origin) : sheetText(*book, 0, origin, at);
    }
    QString grade(int subject, int page = 0) const {
        const int at = sheet->subjectPositions().at(subject);
        // The grade follows the year block directly: 17 in landscape, 15 in portrait. The 3 * 3
        // stands for three terms, so this helper does not fit a class of two.
        const int line = 3 * 3 + (sheet->landscape() ? 8 : 6);
        return sheet->landscape() ? sheetText(*book, page, at, line) : sheetText(*book, page, line, at);
    }

    std::unique_ptr<evaluation::CGuideRepEvaluationMgr> grades;
    TickedSubjects owner;
    std::shared_ptr<const std::vector<records::_stIndTestSubjectPoints>> subjects;
    std::shared_ptr<const records::PupilPointResultMap> results;
    std::unique_ptr<reports::CReportBook> book;
    std::unique_ptr<records::CReportIndTranscript> sheet;
};

TEST_F(TranscriptSheetTest, BothLayoutsShowTheFiguresAndTheGradesAndPrint) {
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        make(landscape);
        EXPECT_EQ(book->orientation, landscape ? reports::kLandscape : reports::kPortrait);
        sheet->ShowPupil(kFirstPupil);
        EXPECT_EQ(sheetText(*book, 0, 0, 0), u"成績個表"_qs);
        EXPECT_EQ(sheetText(*book, 0, 0, 1), u"3年1組1番 青木 一郎"_qs);
        EXPECT_EQ(sheet->viewpointPositions().count(151), 1u);
        EXPECT_EQ(figure(105, 3, 2), u"C"_qs) << "言語 stays beside 漢字 and 言葉, and alone counts for the grade";

        EXPECT_EQ((QStringList{figure(101, 0, 0), figure(101, 0, 1), figure(101, 0, 2)}),
                  (QStringList{u"2"_qs, u"45"_qs, u"C"_qs}));
        EXPECT_EQ(figure(101, 3, 2), u"A"_qs);
        // The two placeholders look alike but differ: the rate has the hyphen U+2010, the mark the
        // plain ASCII one.
        EXPECT_EQ((QStringList{figure(102, 0, 0), figure(102, 0, 1), figure(102, 0, 2)}),
                  (QStringList{u"1"_qs, u"\u2010"_qs, u"-"_qs}))
            << "a count without a rate or mark keeps the placeholders";
        EXPECT_EQ(figure(152, 3, 0), u"\u2010"_qs);
        EXPECT_EQ(grade(kJapanese), u"２"_qs) << "all of 国語's year marks, not its last run";
        EXPECT_EQ(grade(kTranscriptSheetMaths), u"５"_qs) << "the stored year grade";

        const int at = sheet->viewpointPositions().at(101);
        const int row = landscape ? 7 : at;
        const int column = landscape ? at : 5;
        const reports::CReportCell* mark = sheetCell(*book, 0, column, row);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->textColour, classdata::EvaluationMarkColour(u"C"_qs));

        // Each pupil has a page of their own, so the grade is read from page 2.
        sheet->ShowPupil(kFirstPupil + 2);
        EXPECT_EQ(grade(kTranscriptSheetMaths, 2), u"\u2010"_qs)
            << "a pupil without results gets no grade, stored or not";

        // Goes back to the first pupil, since the sheet last showed another one.
        sheet->BuildPage(0);
        book->ClearOutputPages();
        book->AddOutputPage(0);
        SheetPaper paper;
        // BuildPage() reports failure by a negative number, while the paper's owner is answered
        // with 0 for success and 1 for failure.
        paper.owner().build = [this](int page) { return sheet->BuildPage(page) >= 0 ? 0 : 1; };
        const QString text =
            pdfText(paper.print(*book, landscape ? u"transcript-landscape"_qs : u"transcript-portrait"_qs));
        EXPECT_TRUE(text.contains(u"成績個表"_qs)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"（到達度は％換算で表示）"_qs));
        EXPECT_TRUE(text.contains(u"3年1組1番 青木 一郎"_qs));
        EXPECT_TRUE(text.contains(u"５"_qs));
    }
}

TEST_F(TranscriptSheetTest, MergeTermsAndLowGradesChangeTheGrid) {
    // With this setting 漢字 and 言葉 lose their own places and 言語 alone remains.
    context->applicationState().languageAndKanji = true;
    make(true);
    sheet->ShowPupil(kFirstPupil);
    EXPECT_EQ(sheet->viewpointPositions().count(151), 0u);
    EXPECT_EQ(sheet->viewpointPositions().count(152), 0u);
    EXPECT_EQ(figure(105, 3, 2), u"C"_qs);
    EXPECT_EQ(grade(kJapanese), u"２"_qs) << "merged as apart: 105 counts, 151 does not";
    // Put back, so that the next check differs by the number of terms alone.
    context->applicationState().languageAndKanji = false;

    context->screen().classSetting.termDivision = 2;
    make(true);
    sheet->ShowPupil(kFirstPupil);
    // A block's heading stands on its first line: 5, 8 and 11 for two terms and the year. The
    // grade then moves up to 5 + 3 * 3 = 14.
    EXPECT_EQ((QStringList{sheetText(*book, 0, 0, 5), sheetText(*book, 0, 0, 8), sheetText(*book, 0, 0, 11)}),
              (QStringList{u"前"_qs, u"後"_qs, u"年間"_qs}));
    EXPECT_EQ(sheetText(*book, 0, 1, 14), u"評定"_qs) << "the year block is the third";

    context->screen().classSetting.grade = 2;
    make(false);
    sheet->ShowPupil(kFirstPupil);
    const int at = sheet->subjectPositions().at(kTranscriptSheetMaths);
    // The class still has two terms, so the portrait grade column is 3 + 3 * 3 = 12, and grade()
    // would look too far to the right.
    const reports::CReportCell* cell = sheetCell(*book, 0, 3 * 2 + 6, at);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->text.isEmpty()) << "no grades below the third grade";
    EXPECT_NE(cell->borders[reports::kEdgeRising].style, 0) << "a diagonal instead";
}

}  // namespace
}  // namespace tests

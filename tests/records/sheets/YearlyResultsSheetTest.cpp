// The yearly results filled with no window. 国語 (three terms) worked out by hand:
//   term results 102 30/50, 103 -/50 (no rate), 151 8/10, 152 6/10, 105 14/20 (never summed), 101 関意態 80/100 (never
//   summed): 44 × 100 / 120 = 36, merged or not; 36 is "C" on three levels and "D" on five against 80/60/40/20.
//   算数 1 of 10 = 10: "C" on three levels, where A to E would give "E"; 社会 has no year threshold row: "-".

#include "classcontext/CClassContext.h"
#include "platform/paint/PaintContext.h"
#include "records/sheets/CReportIndTransYRRslt.h"
#include "reports/book/ReportSource.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/sheets/SheetPaper.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tests {
namespace {

using records::_stIndPointResult;

constexpr int kYearlyResultsSheetJapanese = 10;
constexpr int kSociety = 20;
constexpr int kYearlyResultsSheetMaths = 30;
// The same 0 serves as the pupil id in the results, as the key of the results map and as the
// argument of ShowPupil, so the three must change together.
constexpr int kYearlyResultsSheetFirstPupil = 0;  // 出席番号 1

// Builds one result row of the first pupil. A score of -1 stands for "nothing entered" and gives
// the rate -1; every other rate is worked out here from score and full marks, so the rows below
// cannot carry a rate that disagrees with their points.
_stIndPointResult yearlyResult(int subject, int viewpoint, int period, int score, int fullMarks, const QString& mark,
                               const QString& opinion = {}) {
    _stIndPointResult r;
    r.subjectCode = subject;
    r.pupilId = kYearlyResultsSheetFirstPupil;
    r.viewpointCode = viewpoint;
    r.period = period;
    r.score = score;
    r.fullMarks = fullMarks;
    // Whole-number division cuts the remainder: 30 of 50 gives 3000 / 50 = 60. The check on
    // fullMarks also keeps a zero out of the divisor.
    r.rate = score >= 0 && fullMarks > 0 ? score * 100 / fullMarks : -1;
    r.mark = mark;
    r.opinion = opinion;
    // The flag follows the rate and not the text, so a rated result with an empty opinion still
    // has it set.
    r.hasOpinion = r.rate != -1;
    return r;
}

// Fixture that fills the sheet straight from hand-made data. Tests change owner, the orientation,
// the materials or the class settings and then build the page again, since the row maps, cells and
// graph records they read are those of the latest build.
class YearlyResultsSheetTest : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        openClass();
        // All three subjects are ticked to begin with; a test that wants fixed row numbers narrows
        // this list before it builds.
        owner.codes = {kYearlyResultsSheetJapanese, kSociety, kYearlyResultsSheetMaths};
        auto list = std::make_shared<std::vector<records::_stIndTestSubjectPoints>>();
        list->push_back({kYearlyResultsSheetJapanese,
                         {{101, u"関意態"_qs},
                          {102, u"話・聞"_qs},
                          {103, u"書く"_qs},
                          {104, u"読む"_qs},
                          {151, u"漢字"_qs},
                          {152, u"言葉"_qs},
                          {105, u"言語"_qs}}});
        list->push_back({kSociety, {{202, u"思・表"_qs}}});
        list->push_back({kYearlyResultsSheetMaths, {{302, u"考え方"_qs}}});
        subjects = list;
        auto map = std::make_shared<records::PupilPointResultMap>();
        // Period 0 is the year and 1 to 3 are the terms. 書く has the score -1 with 50 full marks:
        // its points count as 0, but its 50 stay in the divisor of the total. Left out, the total
        // would be 44 × 100 / 70 = 62 instead of 36.
        for (const _stIndPointResult& r : {
                 yearlyResult(kYearlyResultsSheetJapanese, 101, 1, 80, 100, u"A"_qs),
                 yearlyResult(kYearlyResultsSheetJapanese, 101, 0, 80, 100, u"A"_qs, u"意欲的に取り組んだ。"_qs),
                 yearlyResult(kYearlyResultsSheetJapanese, 102, 1, 30, 50, u"B"_qs),
                 yearlyResult(kYearlyResultsSheetJapanese, 102, 0, 30, 50, u"B"_qs, u"よく聞いて話せた。"_qs),
                 yearlyResult(kYearlyResultsSheetJapanese, 103, 2, -1, 50, {}),
                 yearlyResult(kYearlyResultsSheetJapanese, 105, 1, 14, 20, u"B"_qs),
                 yearlyResult(kYearlyResultsSheetJapanese, 151, 1, 8, 10, u"A"_qs),
                 yearlyResult(kYearlyResultsSheetJapanese, 152, 1, 6, 10, u"B"_qs),
                 yearlyResult(kSociety, 202, 1, 5, 10, u"C"_qs),
                 yearlyResult(kYearlyResultsSheetMaths, 302, 1, 1, 10, u"C"_qs),
             }) {
            (*map)[kYearlyResultsSheetFirstPupil][r.viewpointCode].push_back(r);
        }
        results = map;
        // Comes last because make() hands subjects and results over to the sheet, and both have to
        // be filled by then.
        make();
    }
    void TearDown() override {
        // The sheet was built from the class context and goes before the base class takes the open
        // class down.
        sheet.reset();
        OpenClassTest::TearDown();
    }

    // Replaces book and sheet together. The old sheet is dropped first because it was constructed
    // on the old book, which the next line destroys.
    void make() {
        sheet.reset();
        book = std::make_unique<reports::CReportBook>();
        sheet = std::make_unique<records::CReportIndTransYRRslt>(*book, reports::ReportSourceOf(*context), owner);
        sheet->SetData(subjects, results);
        sheet->SetYearThresholds(
            {{kYearlyResultsSheetJapanese, {{0, 80, 60, 40, 20}}}, {kYearlyResultsSheetMaths, {{0, 80, 60, 40, 20}}}});
    }
    // Takes the column before the row, and the page last, whereas sheetText wants the page first.
    QString text(int column, int row, int page = 0) const { return sheetText(*book, page, column, row); }
    // Reads the 総合 row of a subject: column 3 holds the rate and column 4 the mark. at() throws if
    // the latest build gave the subject no total row.
    QString total(int subject, int column) const { return text(column, sheet->subjectTotalRows().at(subject)); }
    int graphsOfPage(int page) const {
        int n = 0;
        for (const auto& [id, record] : sheet->graphs()) {
            n += record.page == page ? 1 : 0;
        }
        return n;
    }

    // Changing codes after the sheet is made is enough: the next build goes by the new list.
    TickedSubjects owner;
    std::shared_ptr<const std::vector<records::_stIndTestSubjectPoints>> subjects;
    std::shared_ptr<const records::PupilPointResultMap> results;
    // Declared before the sheet, so that members are destroyed in the right order: the sheet
    // first, then the book it was built on.
    std::unique_ptr<reports::CReportBook> book;
    std::unique_ptr<records::CReportIndTransYRRslt> sheet;
};

TEST_F(YearlyResultsSheetTest, AllFourMaterialsOnLandscape) {
    owner.codes = {kYearlyResultsSheetJapanese};
    // Orientation and materials are set before ShowPupil, which builds the page with them.
    sheet->SetLandscape();
    sheet->SetMaterials(records::kAllMaterials);
    sheet->ShowPupil(kYearlyResultsSheetFirstPupil);
    EXPECT_EQ(book->orientation, reports::kLandscape);
    EXPECT_EQ(text(0, 0), u"年間成績推移表"_qs);
    EXPECT_EQ(text(0, 1), u"3年1組1番 青木 一郎"_qs);
    EXPECT_EQ(text(0, 5), u"国　語"_qs);
    // With all four materials the bars start at column 5, the learning text stands in column 8,
    // the transition graph in 9 and the radar chart in 13.
    EXPECT_EQ((QStringList{text(5, 2), text(8, 2), text(9, 2), text(13, 2)}),
              (QStringList{u"到達度グラフ"_qs, u"学習の様子（観点別）"_qs, u"推移グラフ"_qs,
                           u"観点別到達度\nレーダーチャート"_qs}));
    // 話・聞, 書く, 読む, 漢字, 言葉: five viewpoints of four rows, then the total.
    EXPECT_EQ(sheet->subjectTotalRows().at(kYearlyResultsSheetJapanese), 5 + 5 * 4);
    EXPECT_EQ(sheet->viewpointRows().count(101), 0u) << "attitude hidden";
    // The map gives a viewpoint's first row. The terms follow in order and the year comes last, so
    // with three terms the year is at talk + 3.
    const int talk = sheet->viewpointRows().at(102);
    EXPECT_EQ((QStringList{text(1, talk), text(2, talk), text(3, talk), text(4, talk)}),
              (QStringList{u"話・聞"_qs, u"１"_qs, u"60"_qs, u"B"_qs}));
    EXPECT_EQ((QStringList{text(2, talk + 3), text(3, talk + 3)}), (QStringList{u"年間"_qs, u"60"_qs}));
    // The empty result belongs to period 2, hence the row one below the viewpoint's first.
    const int writing = sheet->viewpointRows().at(103);
    EXPECT_EQ((QStringList{text(3, writing + 1), text(4, writing + 1)}), (QStringList{u"-"_qs, u"-"_qs}))
        << "no rate: the placeholders stay";
    EXPECT_EQ(text(1, sheet->subjectTotalRows().at(kYearlyResultsSheetJapanese)), u"総合"_qs);
    EXPECT_EQ(total(kYearlyResultsSheetJapanese, 3), u"36"_qs);

    // Row 5 is the first row below the headings, and column 8 is the learning text when all
    // materials are shown.
    const QString learning = text(8, 5);
    EXPECT_TRUE(learning.startsWith(u"＜関意態＞\n意欲的に取り組んだ。\n＜話・聞＞\nよく聞いて話せた。\n"_qs))
        << "the attitude keeps its text while its rows are hidden: " << learning.toStdString();
    EXPECT_FALSE(learning.contains(u"＜言語＞"_qs));

    // A bar per row (5 × 4 + the total), a transition graph and a radar chart; building the page again replaces
    // its records instead of adding to them.
    EXPECT_EQ(graphsOfPage(0), 21 + 2);
    sheet->ShowPupil(kYearlyResultsSheetFirstPupil);
    EXPECT_EQ(graphsOfPage(0), 21 + 2);
    EXPECT_EQ(sheet->graphs().size(), 23u);

    // With the flag on, 言語 takes the place of 漢字 and 言葉, which leaves four viewpoints and the
    // total at row 21. The page has to be built again for the rows to change. Adding 言語 on top of
    // the other two would give 58 of 140, a total of 41.
    context->applicationState().languageAndKanji = true;
    sheet->ShowPupil(kYearlyResultsSheetFirstPupil);
    EXPECT_EQ(sheet->subjectTotalRows().at(kYearlyResultsSheetJapanese), 5 + 4 * 4) << "話・聞, 書く, 読む, 言語";
    EXPECT_EQ(total(kYearlyResultsSheetJapanese, 3), u"36"_qs) << "漢字 and 言葉 summed, 言語 not, merged or not";
    context->applicationState().languageAndKanji = false;

    owner.codes = {kYearlyResultsSheetJapanese, kYearlyResultsSheetMaths};
    // Builds page 0 again with 算数 added, so the paper below shows two subjects.
    sheet->BuildPage(0);
    // Leaves page 0 as the one page to be printed.
    book->ClearOutputPages();
    book->AddOutputPage(0);
    SheetPaper paper;
    // The paper expects 0 for success, while BuildPage reports failure by a negative value, so the
    // result is translated here.
    paper.owner().build = [this](int page) { return sheet->BuildPage(page) >= 0 ? 0 : 1; };
    paper.owner().draw = [&](const reports::ReportGraphDrawRequest& r) { sheet->DrawGraphCell(r); };
    const QString printed = pdfText(paper.print(*book, u"yearly-landscape"_qs));
    EXPECT_TRUE(printed.contains(u"年間成績推移表"_qs)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"よく聞いて話せた。"_qs));
}

TEST_F(YearlyResultsSheetTest, TwoMaterialsOnPortrait) {
    struct Case {
        int materials;
        int columns;
        int learningColumn;  // -1: not shown
        QStringList headings;
    };
    // The materials start at column 5. Text and radar chart take one column each, which makes 7
    // columns. The bars take two, the second headed "100%", and the transition graph one, which
    // makes 8.
    const Case cases[] = {
        {records::kMaterialLearning | records::kMaterialRadar,
         7,
         5,
         {u"学習の様子（観点別）"_qs, u"観点別到達度\nレーダーチャート"_qs}},
        {records::kMaterialBars | records::kMaterialTransition,
         8,
         -1,
         {u"到達度グラフ"_qs, u"100%"_qs, u"推移グラフ"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.materials);
        sheet->SetPortrait();
        sheet->SetMaterials(c.materials);
        sheet->ShowPupil(kYearlyResultsSheetFirstPupil);
        EXPECT_EQ(book->orientation, reports::kPortrait);
        EXPECT_EQ(sheet->columnCount(), c.columns);
        QStringList headings;
        for (int column = 5; column < c.columns; ++column) {
            headings << text(column, 2);
        }
        // Columns without a heading read as empty strings, and Qt treats a null QString as equal
        // to an empty one, so this removes them all.
        headings.removeAll(QString());
        EXPECT_EQ(headings, c.headings);
        if (c.learningColumn >= 0) {
            EXPECT_EQ(sheet->learningColumn(), c.learningColumn);
            EXPECT_TRUE(text(c.learningColumn, 5).startsWith(u"＜関意態＞"_qs));
        }
        const bool bars = c.materials & records::kMaterialBars;
        int barCount = 0;
        for (const auto& [id, record] : sheet->graphs()) {
            barCount += record.kind == records::kYearBar ? 1 : 0;
        }
        // Bars must be there when they are asked for and must be gone when they are not; records
        // left from the case before would show up here.
        EXPECT_EQ(barCount > 0, bars);

        book->ClearOutputPages();
        book->AddOutputPage(0);
        SheetPaper paper;
        paper.owner().build = [this](int page) { return sheet->BuildPage(page) >= 0 ? 0 : 1; };
        paper.owner().draw = [&](const reports::ReportGraphDrawRequest& r) { sheet->DrawGraphCell(r); };
        const QString printed = pdfText(
            paper.print(*book, bars ? u"yearly-portrait-bars-transition"_qs : u"yearly-portrait-text-radar"_qs));
        EXPECT_TRUE(printed.contains(u"年間成績推移表"_qs));
    }
}

TEST_F(YearlyResultsSheetTest, SubjectTotalsFollowTheClassLevels) {
    struct Case {
        int levels;
        QString japanese, maths;
    };
    for (const Case& c : {Case{3, u"C"_qs, u"C"_qs}, Case{5, u"D"_qs, u"E"_qs}}) {
        // The level count is read while the page is built, so it is set before ShowPupil.
        context->screen().classSetting.evaluationLevels = c.levels;
        sheet->ShowPupil(kYearlyResultsSheetFirstPupil);
        EXPECT_EQ(total(kYearlyResultsSheetJapanese, 4), c.japanese);
        EXPECT_EQ((QStringList{total(kYearlyResultsSheetMaths, 3), total(kYearlyResultsSheetMaths, 4)}),
                  (QStringList{u"10"_qs, c.maths}));
        EXPECT_EQ(total(kSociety, 4), u"-"_qs) << "no year threshold row";
    }
    // A mark that is no level is drawn black.
    const reports::CReportCell* none = sheetCell(*book, 0, 4, sheet->subjectTotalRows().at(kSociety));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->textColour, 0u);
}

TEST_F(YearlyResultsSheetTest, ARateBarFillsItsShareOfTheCell) {
    owner.codes = {kYearlyResultsSheetMaths};
    sheet->SetPortrait();
    sheet->SetMaterials(records::kMaterialBars | records::kMaterialLearning);
    sheet->ShowPupil(kYearlyResultsSheetFirstPupil);
    // First of the rows of 考え方. The first term holds 1 of 10, and first + 2 is the third term, for
    // which there is no result.
    const int first = sheet->viewpointRows().at(302);
    struct Case {
        int row;
        bool filled;
    };
    SheetPaper paper;
    paper.bind(*book);
    for (const Case& c : {Case{first, true}, Case{first + 2, false}}) {
        const reports::CReportCell* cell = sheetCell(*book, 0, 5, c.row);
        // Stops here because the graph id is read through cell->object below.
        ASSERT_TRUE(cell && cell->object);
        QImage picture(400, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read from the picture it
            // paints on.
            QPainter painter(&picture);
            platform::paint::PaintContext pc(painter);
            reports::ReportGraphDrawRequest request;
            request.graphId = cell->object->graphId;
            // The cell is 400 pixels wide, so 10 % reaches to about pixel 40. Pixel 20 lies inside
            // that bar, and pixel 300 lies beyond both the bar and the 50 % line at about 200.
            request.rect = QRect(0, 0, 400, 40);
            request.pixelsPerMm = 4;
            request.context = &pc;
            sheet->DrawGraphCell(request);
        }
        // The first term's bar (10 %) is lilac from the left; the year's row has no rate, so only the 50 % line.
        const QColor left = picture.pixelColor(20, 20);
        EXPECT_EQ(left != QColor(Qt::white), c.filled) << c.row;
        EXPECT_EQ(picture.pixelColor(300, 20), QColor(Qt::white));
    }
}

}  // namespace
}  // namespace tests

// The unit settings sheet: the exchange format the unit settings import reads back.
#include "settings/CReportUnitSetting.h"
#include "settings/UnitListImport.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/NoticeRecorder.h"

#include <gtest/gtest.h>

using namespace reports;
using namespace settings;

namespace {

// Every unit from here differs only in code, name and term; count, weight and used are fixed.
// period counts from 1, because build() files the unit under slot period - 1.
classcontext::_stClassUnit unit(const QString& code, const QString& name, int period) {
    classcontext::_stClassUnit u;
    u.unitCode = code;
    u.unitName = name;
    u.threeTermPeriod = period;
    u.count = u"1回"_qs;
    u.weight = 2;
    u.used = true;
    return u;
}

// rank is the last digit of the code, so 11 gets rank 1 and 105 gets rank 5. Each viewpoint has 50
// full marks and an expected score of 40 unless a test overwrites them.
classcontext::_stUnitPointEval viewpoint(const QString& unitCode, int code, const QString& name, int subject = 1) {
    classcontext::_stUnitPointEval v;
    v.unitCode = unitCode;
    v.viewpointCode = code;
    v.rank = code % 10;
    v.viewpointName = name;
    v.fullMarks = 50;
    v.expectedScore = 40;
    v.subjectCode = subject;
    return v;
}

// Shared setup: a test fills units, rows and, if needed, sheet.source.opinions, then calls build()
// and reads the page through at(). units and rows own the data, while sheet.source keeps pointers
// into them, so neither vector may grow or move after build() while the source is still used.
struct UnitSheet : testing::Test {
    tests::ReportFixture fixture{0};
    CReportBook book;
    CReportUnitSetting sheet{book, tests::NoClassSource()};
    tests::NoticeRecorder notices;
    std::vector<classcontext::_stClassUnit> units;
    std::vector<classcontext::_stUnitPointEval> rows;

    UnitSheet() { fixture.report->SetBook(sheet.book(), kSheetView, kLandscape); }
    // Takes the book out of the report while the sheet is still alive. The members go in reverse
    // order, so the fixture's report outlives both sheet and book and would otherwise be left
    // holding a book that is gone.
    ~UnitSheet() override { fixture.report->SetBook(nullptr, kSheetView, kLandscape); }

    // Appends to sheet.source without emptying it: a second call needs source reset first, or
    // every unit and viewpoint is listed twice. Opinions set before the call stay in place.
    void build(int subject, std::array<bool, 3> flags) {
        sheet.subjectCode = subject;
        sheet.termFlags = flags;
        for (const classcontext::_stClassUnit& u : units) {
            // Terms 1 to 3 go to slots 0 to 2. A period of 0 would turn into a huge index through
            // the cast.
            sheet.source.units[static_cast<size_t>(u.threeTermPeriod - 1)].push_back(&u);
        }
        for (const classcontext::_stUnitPointEval& r : rows) {
            sheet.source.criteria.push_back(&r);
        }
        sheet.source.grade = 4;
        sheet.source.className = u"1"_qs;
        sheet.BuildPage(0);
    }
    // Column comes first and both count from 0. "(none)" means the page has no such cell, whereas
    // an empty string means the cell exists without text; the tests rely on that difference.
    QString at(int column, int row) const {
        const CReportCell* cell = sheet.book()->pageAt(0)->cellAt(column, row);
        return cell ? cell->text : u"(none)"_qs;
    }
};

TEST_F(UnitSheet, UnitsOfTheChosenTermsWithTheirViewpointsAndOpinions) {
    units = {unit(u"U1"_qs, u"たし算"_qs, 1), unit(u"U2"_qs, u"ひき算"_qs, 2), unit(u"U3"_qs, u"かけ算"_qs, 3)};
    // Only U1 has viewpoints, so U3 shows what a unit without them looks like.
    rows = {viewpoint(u"U1"_qs, 11, u"知識"_qs), viewpoint(u"U1"_qs, 12, u"関意態"_qs),
            viewpoint(u"U1"_qs, 13, u"思考"_qs)};
    sheet.source.opinions = {{u"U1"_qs, 1, 11, u"A"_qs, u"よくできました"_qs},
                             {u"U1"_qs, 1, 11, u"C"_qs, u"がんばろう"_qs},
                             {u"U1"_qs, 3, 13, u"◎"_qs, u"表示の印では引かない"_qs}};
    build(1, {true, false, true});
    EXPECT_EQ(at(0, 0), u"単元設定"_qs);
    EXPECT_EQ(at(2, 0), u"4年1組"_qs);
    EXPECT_EQ(at(9, 2), u"観点1"_qs);
    // A viewpoint takes seven columns from column 9: its name comes first and the A, B and C
    // sentences are at offsets 4, 5 and 6. The first block has A in 13, and the fifth starts at 9
    // + 4 * 7 = 37 and has C in 43, the last column.
    EXPECT_EQ(at(13, 2), u"所見文\nA評価1"_qs);
    EXPECT_EQ(at(43, 2), u"所見文\nC評価5"_qs);
    EXPECT_EQ(at(44, 2), u"(none)"_qs) << "44 columns outside the language subject";
    // Rows 0 to 2 hold title and headings, so the first unit is in row 3.
    EXPECT_EQ(at(0, 3), u"たし算"_qs);
    EXPECT_EQ(at(0, 4), u"かけ算"_qs) << "the second term slot is left out";
    EXPECT_EQ(at(0, 5), u"(none)"_qs);
    EXPECT_EQ(at(4, 3), u"1"_qs);
    EXPECT_EQ(at(9, 3), u"知識"_qs);
    EXPECT_EQ(at(13, 3), u"よくできました"_qs);
    EXPECT_EQ(at(14, 3), QString()) << "no B sentence";
    EXPECT_EQ(at(15, 3), u"がんばろう"_qs);
    // Column 16 starts the second block. Code 13 moves up into it because 12 leaves no gap.
    EXPECT_EQ(at(16, 3), u"思考"_qs) << "the attitude viewpoint is skipped";
    EXPECT_EQ(at(20, 3), QString()) << "opinions are found by the stored letters only";
    // The third block starts at 23. With two viewpoints shown, blocks three to five are filled
    // with dashes.
    EXPECT_EQ(at(23, 3), u"-"_qs);
    EXPECT_EQ(at(43, 3), u"-"_qs);
    EXPECT_EQ(at(9, 4), u"-"_qs) << "a unit without viewpoints";
    EXPECT_TRUE(notices.texts().isEmpty());
}

TEST_F(UnitSheet, BeyondFiveViewpointsAreLeftOutWithAWarning) {
    units = {unit(u"U1"_qs, u"国語"_qs, 1)};
    for (int v = 1; v <= 6; ++v) {
        // Codes 101 to 106, named 観点1 to 観点6, all on the one unit.
        rows.push_back(viewpoint(u"U1"_qs, 100 + v, QStringLiteral("観点%1").arg(v), kLanguageSubject));
    }
    rows.push_back(viewpoint(u"U1"_qs, 105, u"言語"_qs, kLanguageSubject));
    build(kLanguageSubject, {true, true, true});
    // The language subject adds five blocks of four columns after the 44 common ones: 44 + 5 * 4 =
    // 64, so the last column is 63.
    EXPECT_EQ(at(63, 2), u"言語所見文\nC評価5"_qs);
    // Codes 101 to 106 without 105 are the five viewpoints; the sixth (the second 105 skipped) is not there.
    EXPECT_EQ(at(9, 3), u"観点1"_qs);
    EXPECT_EQ(at(37, 3), u"観点6"_qs);
    // Three counted viewpoints come before the first 105, which gives 3 + 1 = 4. The 105 itself is
    // not counted, so with 106 the second one gets 4 + 1 = 5.
    EXPECT_EQ(at(44, 3), u"4"_qs) << "the language order: 101 does not count, 102-104 do";
    EXPECT_EQ(at(48, 3), u"5"_qs) << "106 counted before the second language row";
    EXPECT_EQ(at(52, 3), u"-"_qs);
    EXPECT_TRUE(notices.texts().isEmpty()) << "five viewpoints fit";

    // Now six viewpoints besides the two 105 rows compete for five blocks. Inserting may also move
    // the vector's storage, which makes the pointers from the first build stale.
    rows.insert(rows.begin(), viewpoint(u"U1"_qs, 107, u"観点7"_qs, kLanguageSubject));
    // Drops those pointers before build() collects them again, and keeps the first build's entries
    // from being counted twice.
    sheet.source = {};
    build(kLanguageSubject, {true, true, true});
    // Blocks follow the order of the rows and not the codes, so 107 in front takes the first
    // block.
    EXPECT_EQ(at(9, 3), u"観点7"_qs);
    EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(kTooManyViewpointsMessage)});
}

// A self-made 国語 unit written to the sheet and read back from it as the import reads a workbook (the sheet's
// row r and column c are the workbook's r + 1 and c + 1) comes back as it was: its name outside the Basic
// Multilingual Plane, its weight of 200, its viewpoints with their marks, a part without an expected score, the
// 言語 viewpoint with the marks of its two parts, and its sentences, one of 52 characters as the sentence screen
// stores them.
TEST_F(UnitSheet, ASelfMadeUnitComesBackFromTheSheetAsItWent) {
    classcontext::_stClassUnit own = unit(u"001003000101"_qs, u"\U00020BB7野の読み"_qs, 1);
    own.selfMade = true;
    own.weight = 200;
    units = {own};
    // Sets the rank by hand, since the last digit would give 101 and 151 the same rank. An
    // expected score of -1 stands for none.
    const auto row = [](int code, const QString& name, int rank, int full, int expected) {
        classcontext::_stUnitPointEval v = viewpoint(u"001003000101"_qs, code, name, kLanguageSubject);
        v.rank = rank;
        v.fullMarks = full;
        v.expectedScore = expected;
        return v;
    };
    // 言語 holds what 漢字 and 言葉 hold together; 言葉 and 書く have no expected score.
    rows = {row(101, u"関意態"_qs, 0, 0, -1), row(102, u"話す・聞く"_qs, 1, 20, 16), row(105, u"言語"_qs, 2, 30, 16),
            row(151, u"漢字"_qs, 3, 20, 16),  row(152, u"言葉"_qs, 4, 10, -1),       row(103, u"書く"_qs, 5, 40, -1)};
    // Rank and code of each opinion agree with a row above; the comparison at the end uses both.
    sheet.source.opinions = {{own.unitCode, 1, 102, u"A"_qs, QString(52, u'あ')},
                             {own.unitCode, 1, 102, u"B"_qs, u"\U00020BB7田さんの発表"_qs},
                             {own.unitCode, 3, 151, u"C"_qs, u"漢字の練習"_qs},
                             {own.unitCode, 2, 105, u"A"_qs, u"言語の所見"_qs}};
    build(kLanguageSubject, {true, true, true});

    // Turns the import's row and column, counted from 1, into at()'s column and row, counted from
    // 0: cells(4, 1) reads at(0, 3), the unit name. A cell that does not exist reads as blank, so
    // the "(none)" marker never reaches the import as text.
    const unitlist::SheetCells cells = [this](int r, int c) {
        const QString text = at(c - 1, r - 1);
        return text == u"(none)"_qs ? QString() : text;
    };
    unitlist::SheetInput input;
    input.merge.subjectCode = kLanguageSubject;
    input.merge.grade = 3;
    input.merge.terms = {false, {1}};
    // The class offers no units of its own, and no kept viewpoints below, so what comes back has
    // to come from the sheet.
    input.merge.classUnits = [](int) { return std::vector<classcontext::_stClassUnit>{}; };
    input.merge.makerTerm = [](int) { return false; };
    // Finds the code by name in the rows that were written; the first match wins, so names must be
    // unique there. An unknown name gives -1.
    input.viewpointCode = [this](const QString& name) {
        for (const classcontext::_stUnitPointEval& r : rows) {
            if (r.viewpointName == name) {
                return r.viewpointCode;
            }
        }
        return -1;
    };
    input.keptViewpoints = [](const QString&) { return std::vector<classcontext::_stUnitPointEval>{}; };
    const auto read = unitlist::ReadUnitListSheet(cells, input);
    // The message is built only when the assertion fails, which is exactly when std::get finds a
    // CellError in the result.
    ASSERT_FALSE(std::holds_alternative<unitlist::CellError>(read))
        << unitlist::CellErrorMessage(cells, std::get<unitlist::CellError>(read)).toStdString();
    ASSERT_TRUE(std::holds_alternative<unitlist::SubjectImport>(read));
    const unitlist::SubjectImport& back = std::get<unitlist::SubjectImport>(read);

    ASSERT_EQ(back.units.size(), 1u);
    const classcontext::_stClassUnit& u = back.units[0];
    EXPECT_EQ(u.unitCode, own.unitCode) << "the serial it had";
    EXPECT_EQ(u.unitName, own.unitName);
    EXPECT_EQ(u.weight, 200);
    EXPECT_EQ(u.count, own.count);
    EXPECT_TRUE(u.selfMade);
    EXPECT_TRUE(u.used);

    // The sizes must agree before the loop indexes both lists, which are compared in the same
    // order.
    ASSERT_EQ(back.viewpoints.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].viewpointName.toStdString());
        EXPECT_EQ(back.viewpoints[i].viewpointCode, rows[i].viewpointCode);
        EXPECT_EQ(back.viewpoints[i].rank, rows[i].rank);
        EXPECT_EQ(back.viewpoints[i].back, rows[i].back);
        // 101 went in with 0 full marks and no expected score; only its code, rank and back are
        // compared.
        if (rows[i].viewpointCode != 101) {
            EXPECT_EQ(back.viewpoints[i].fullMarks, rows[i].fullMarks);
            EXPECT_EQ(back.viewpoints[i].expectedScore, rows[i].expectedScore);
        }
    }
    // 言語 by hand: 漢字 20 and 言葉 10 points, only 漢字 with an expected score (16).
    EXPECT_EQ(back.viewpoints[2].fullMarks, 20 + 10);
    // The -1 of 言葉 means no score and must not be added: 16 + -1 would give 15.
    EXPECT_EQ(back.viewpoints[2].expectedScore, 16);

    std::vector<std::tuple<int, int, QString, QString>> sentences;
    for (const unitlist::UnitOpinion& o : back.opinions) {
        // Opinions read back without text are passed over, since the source lists only those with
        // a sentence.
        if (!o.text.isEmpty()) {
            sentences.emplace_back(o.rank, o.viewpointCode, o.grade, o.text);
        }
    }
    std::vector<std::tuple<int, int, QString, QString>> expected;
    for (const StdUnitOpinion& o : sheet.source.opinions) {
        expected.emplace_back(o.rank, o.viewpointCode, o.mark, o.sentence);
    }
    // Both lists are sorted, so the order in which the import returns the sentences does not
    // matter.
    std::sort(sentences.begin(), sentences.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sentences, expected);
}

}  // namespace

// The unit settings sheet: the exchange format the unit settings import reads back.
#include "settings/CReportUnitSetting.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/NoticeRecorder.h"

#include <gtest/gtest.h>

using namespace reports;
using namespace settings;

namespace {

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

struct UnitSheet : testing::Test {
    tests::ReportFixture fixture{0};
    CReportBook book;
    CReportUnitSetting sheet{book, tests::NoClassSource()};
    tests::NoticeRecorder notices;
    std::vector<classcontext::_stClassUnit> units;
    std::vector<classcontext::_stUnitPointEval> rows;

    UnitSheet() { fixture.report->SetBook(sheet.book(), kSheetView, kLandscape); }
    ~UnitSheet() override { fixture.report->SetBook(nullptr, kSheetView, kLandscape); }

    void build(int subject, std::array<bool, 3> flags) {
        sheet.subjectCode = subject;
        sheet.termFlags = flags;
        for (const classcontext::_stClassUnit& u : units) {
            sheet.source.units[static_cast<size_t>(u.threeTermPeriod - 1)].push_back(&u);
        }
        for (const classcontext::_stUnitPointEval& r : rows) {
            sheet.source.criteria.push_back(&r);
        }
        sheet.source.grade = 4;
        sheet.source.className = u"1"_qs;
        sheet.BuildPage(0);
    }
    QString at(int column, int row) const {
        const CReportCell* cell = sheet.book()->pageAt(0)->cellAt(column, row);
        return cell ? cell->text : u"(none)"_qs;
    }
};

TEST_F(UnitSheet, UnitsOfTheChosenTermsWithTheirViewpointsAndOpinions) {
    units = {unit(u"U1"_qs, u"たし算"_qs, 1), unit(u"U2"_qs, u"ひき算"_qs, 2), unit(u"U3"_qs, u"かけ算"_qs, 3)};
    rows = {viewpoint(u"U1"_qs, 11, u"知識"_qs), viewpoint(u"U1"_qs, 12, u"関意態"_qs),
            viewpoint(u"U1"_qs, 13, u"思考"_qs)};
    sheet.source.opinions = {{u"U1"_qs, 1, 11, u"A"_qs, u"よくできました"_qs},
                             {u"U1"_qs, 1, 11, u"C"_qs, u"がんばろう"_qs},
                             {u"U1"_qs, 3, 13, u"◎"_qs, u"表示の印では引かない"_qs}};
    build(1, {true, false, true});
    EXPECT_EQ(at(0, 0), u"単元設定"_qs);
    EXPECT_EQ(at(2, 0), u"4年1組"_qs);
    EXPECT_EQ(at(9, 2), u"観点1"_qs);
    EXPECT_EQ(at(13, 2), u"所見文\nA評価1"_qs);
    EXPECT_EQ(at(43, 2), u"所見文\nC評価5"_qs);
    EXPECT_EQ(at(44, 2), u"(none)"_qs) << "44 columns outside the language subject";
    EXPECT_EQ(at(0, 3), u"たし算"_qs);
    EXPECT_EQ(at(0, 4), u"かけ算"_qs) << "the second term slot is left out";
    EXPECT_EQ(at(0, 5), u"(none)"_qs);
    EXPECT_EQ(at(4, 3), u"1"_qs);
    EXPECT_EQ(at(9, 3), u"知識"_qs);
    EXPECT_EQ(at(13, 3), u"よくできました"_qs);
    EXPECT_EQ(at(14, 3), QString()) << "no B sentence";
    EXPECT_EQ(at(15, 3), u"がんばろう"_qs);
    EXPECT_EQ(at(16, 3), u"思考"_qs) << "the attitude viewpoint is skipped";
    EXPECT_EQ(at(20, 3), QString()) << "opinions are found by the stored letters only";
    EXPECT_EQ(at(23, 3), u"-"_qs);
    EXPECT_EQ(at(43, 3), u"-"_qs);
    EXPECT_EQ(at(9, 4), u"-"_qs) << "a unit without viewpoints";
    EXPECT_TRUE(notices.texts().isEmpty());
}

TEST_F(UnitSheet, BeyondFiveViewpointsAreLeftOutWithAWarning) {
    units = {unit(u"U1"_qs, u"国語"_qs, 1)};
    for (int v = 1; v <= 6; ++v) {
        rows.push_back(viewpoint(u"U1"_qs, 100 + v, QStringLiteral("観点%1").arg(v), kLanguageSubject));
    }
    rows.push_back(viewpoint(u"U1"_qs, 105, u"言語"_qs, kLanguageSubject));
    build(kLanguageSubject, {true, true, true});
    EXPECT_EQ(at(63, 2), u"言語所見文\nC評価5"_qs);
    // Codes 101 to 106 without 105 are the five viewpoints; the sixth (the second 105 skipped) is not there.
    EXPECT_EQ(at(9, 3), u"観点1"_qs);
    EXPECT_EQ(at(37, 3), u"観点6"_qs);
    EXPECT_EQ(at(44, 3), u"4"_qs) << "the language order: 101 does not count, 102-104 do";
    EXPECT_EQ(at(48, 3), u"5"_qs) << "106 counted before the second language row";
    EXPECT_EQ(at(52, 3), u"-"_qs);
    EXPECT_TRUE(notices.texts().isEmpty()) << "five viewpoints fit";

    rows.insert(rows.begin(), viewpoint(u"U1"_qs, 107, u"観点7"_qs, kLanguageSubject));
    sheet.source = {};
    build(kLanguageSubject, {true, true, true});
    EXPECT_EQ(at(9, 3), u"観点7"_qs);
    EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(kTooManyViewpointsMessage)});
}

}  // namespace

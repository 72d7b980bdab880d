// The unit and viewpoint totals colour each mark by the level the tally rules give it, whatever symbol the class
// shows that level by: the symbol dialog takes a blank or a repeated symbol, so the printed text cannot tell the level.

#include "classcontext/CClassContext.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportSource.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepPointBean.h"
#include "reports/class/beans/CClsRepUnitBean.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/definitions/CReportClsUnit.h"
#include "reports/engine/CExReport.h"
#include "tests/reports/class/awkward/HandSheets.h"
#include "tests/support/FullClass.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>

#include <gtest/gtest.h>

// A namespace of its own: the test programs are built in batches of sources.
namespace tests::awkward::markcolours {
namespace {

// What the teacher sees a level printed in: A red, B green, C dark red, D purple, E blue.
constexpr std::array<std::uint32_t, 5> kLevelColours = {0x0000FF, 0x008000, 0x8B0000, 0x802EAB, 0x2A4ABD};
// The pupils-down table: a pupil a row from row 6, his figures from column 2.
constexpr int kFirstPupilRow = 6;
constexpr int kFirstFigureColumn = 2;

struct SymbolCase {
    const char* name;
    int levels;
    evaluation::EditedMarks symbols;
    // The level the symbols hide: the class must have marks of it for the case to tell.
    int atStake;
};

void PrintTo(const SymbolCase& c, std::ostream* out) {
    *out << c.name;
}

const SymbolCase kCases[] = {
    {"distinct symbols", 3, {u"◎"_qs, u"○"_qs, u"△"_qs}, 2},
    {"A and B shown alike", 3, {u"○"_qs, u"○"_qs, u"△"_qs}, 1},
    {"C shown as nothing", 3, {u"◎"_qs, u"○"_qs, QString()}, 2},
    {"five levels, C shown as D", 5, {u"A"_qs, u"B"_qs, u"D"_qs}, 3},
    // One character each as the teacher sees it, two or three UTF-16 units: printed whole, never half of one.
    {"symbols beyond the basic plane", 3, {u"🌸"_qs, u"𠮷"_qs, u"葛󠄀"_qs}, 1},
};

[[nodiscard]] bool saveSymbols(FullClassFolder& folder, const QString& archive, const evaluation::EditedMarks& s) {
    classcontext::CClassContext context;
    if (!folder.OpenClass(context, archive)) {
        return false;
    }
    evaluation::CGuideRepEvaluationMgr manager(&context);
    return evaluation::SaveClassEvaluationMarks(manager, s) == evaluation::MarkSave::Saved;
}

// A class of the case with its marks worked out by hand: the hand reads the class while its levels have distinct
// symbols, so each mark of its sheets names its level; then the class takes the case's symbols.
class MarkColoursTest : public testing::TestWithParam<SymbolCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
        FullClassOptions options;
        options.pupils = 14;
        options.evaluationLevels = GetParam().levels;
        options.seed = 20190611;
        const auto made = folder.MakeClass(options);
        ASSERT_TRUE(made) << folder.lastError().toStdString();
        archive = made->archive;
        ASSERT_TRUE(saveSymbols(folder, archive, {u"◎"_qs, u"○"_qs, u"△"_qs}));
        hand = std::make_unique<TalliesByHand>(archive);
        ASSERT_TRUE(hand->ok());
        for (int level = 0; level < GetParam().levels; ++level) {
            const QString mark = hand->mark(level);
            ASSERT_FALSE(mark.isEmpty()) << level;
            ASSERT_EQ(levelOf.count(mark), 0u) << "two levels shown alike before the case's symbols";
            levelOf[mark] = level;
            shown[static_cast<size_t>(level)] =
                level < 3 ? GetParam().symbols[static_cast<size_t>(level)] : hand->mark(level);
        }
        ASSERT_TRUE(saveSymbols(folder, archive, GetParam().symbols));
        ASSERT_TRUE(folder.OpenClass(context, archive));
        cache = std::make_unique<reports::CDbClassAchievement>(false, &context);
        cache->PrepareForClassReport();
        manager = std::make_unique<evaluation::CGuideRepEvaluationMgr>(&context);
        control.resize(800, 600);
    }

    // Every mark of the hand's sheet against the rendered page: the case's symbol of its level, in its level's
    // colour (a level shown by nothing leaves its cell empty); any other figure in black. One failure per sheet,
    // naming the first cells that differ.
    void expectColours(const reports::CReportPage& page, const HandSheet& sheet, const QString& where) {
        QStringList wrong;
        for (size_t i = 0; i < sheet.pupils.size(); ++i) {
            const int r = kFirstPupilRow + static_cast<int>(i);
            const reports::CReportCell* name = page.cellAt(1, r);
            ASSERT_TRUE(name && name->text == sheet.pupils[i].name) << where.toStdString() << ", row " << r;
            const QStringList& row = sheet.rows[i];
            for (qsizetype j = 0; j < row.size(); ++j) {
                const int c = kFirstFigureColumn + static_cast<int>(j);
                const reports::CReportCell* cell = page.cellAt(c, r);
                const QString text = cell ? cell->text : QString();
                const std::uint32_t colour = cell ? cell->textColour : 0;
                const auto found = levelOf.find(row[j]);
                const int level = found == levelOf.end() ? -1 : found->second;
                QString expected = row[j];
                std::uint32_t expectedColour = 0;
                if (level >= 0) {
                    ++marksOf[level];
                    expected = shown[static_cast<size_t>(level)];
                    expectedColour = expected.isEmpty() ? colour : kLevelColours[static_cast<size_t>(level)];
                }
                if (text != expected || colour != expectedColour) {
                    wrong << u"(%1, %2) %3: %4 in %5, not %6 in %7"_qs.arg(c)
                                 .arg(r)
                                 .arg(sheet.pupils[i].name, text)
                                 .arg(colour, 6, 16, QChar(u'0'))
                                 .arg(expected)
                                 .arg(expectedColour, 6, 16, QChar(u'0'));
                }
            }
        }
        EXPECT_TRUE(wrong.isEmpty()) << where.toStdString() << ": " << wrong.size() << " cells, first\n"
                                     << wrong.mid(0, 8).join(u'\n').toStdString();
    }

    // Each subject's sheet of each term (`year`: and the year), built as its screen builds it.
    void eachSheet(reports::CRepBaseBean& bean, bool year, const std::function<void(int, int, const QString&)>& build) {
        const std::vector<int> known = hand->subjects();
        for (size_t s = 0; s < bean.subjects().size(); ++s) {
            const int subject = bean.subjects()[s].code;
            // The review prints are named for the subject they review.
            if (std::find(known.begin(), known.end(), subject) == known.end()) {
                continue;
            }
            bean.SelectSubject(static_cast<int>(s));
            for (size_t t = 0; t < bean.terms().size(); ++t) {
                bean.SelectTerm(static_cast<int>(t));
                bean.header().periodMode = 1;
                const reports::_stRepTerm& term = bean.terms()[t];
                build(subject, term.code, bean.subjects()[s].name + u' ' + term.name);
            }
            if (year) {
                bean.header().periodMode = 0;
                build(subject, 0, bean.subjects()[s].name + u" 年間"_qs);
            }
        }
    }

    void TearDown() override {
        if (!HasFatalFailure()) {
            EXPECT_GT(marksOf[GetParam().atStake], 0) << "no mark of the level the symbols hide";
        }
    }

    FullClassFolder folder;
    QString archive;
    std::unique_ptr<TalliesByHand> hand;
    std::map<QString, int> levelOf;
    std::array<QString, 5> shown;
    std::map<int, int> marksOf;
    classcontext::CClassContext context;
    std::unique_ptr<reports::CDbClassAchievement> cache;
    std::unique_ptr<evaluation::CGuideRepEvaluationMgr> manager;
    reports::CExReport control;
    reports::CReportBook book;
};

TEST_P(MarkColoursTest, TheUnitTotalsColourEachMarkByItsLevel) {
    classcontext::ScreenSettingValues& v = context.screen().values;
    v.SetFlag(classcontext::kRowUnitAttitude, true);
    v.SetNumber(classcontext::kRowUnitScoreDisplay, 1);
    v.SetNumber(classcontext::kRowUnitOrder, 0);
    reports::CReportClsUnit definition(book, reports::ReportSourceOf(context), &control);
    definition.book()->InsertPage(0);
    definition.SetEvaluationManager(manager.get());
    reports::CClsRepUnitBean bean(context);
    bean.Init(manager.get());
    bean.SetAchievementCache(cache.get());
    bean.SetOutput(definition.data(), definition.rows());
    PointOptions o;
    o.display = 1;
    eachSheet(bean, false, [&](int subject, int term, const QString& where) {
        bean.Build(manager.get());
        definition.BuildPage(0);
        expectColours(*definition.book()->GetPage(0), UnitTotalsByHand(*hand, subject, term, o), where);
    });
}

TEST_P(MarkColoursTest, TheViewpointTotalsColourEachMarkByItsLevel) {
    classcontext::ScreenSettingValues& v = context.screen().values;
    v.SetFlag(classcontext::kRowPointViewpointsOnTop, true);
    v.SetFlag(classcontext::kRowPointAttitude, true);
    v.SetNumber(classcontext::kRowPointScoreDisplay, 1);
    v.SetNumber(classcontext::kRowPointOrder, 0);
    for (const int flag : {classcontext::kRowPointUnitScores, classcontext::kRowPointTotals,
                           classcontext::kRowPointRates, classcontext::kRowPointMarks}) {
        v.SetFlag(flag, true);
    }
    reports::classdefinitions::CReportClsPoint definition(book, reports::ReportSourceOf(context), &control,
                                                          manager.get());
    definition.book()->InsertPage(0);
    reports::CClsRepPointBean bean(context);
    bean.Init(manager.get());
    bean.SetAchievementCache(cache.get());
    bean.SetOutput(&definition.data(), &definition.rows());
    PointOptions o;
    o.display = 1;
    eachSheet(bean, true, [&](int subject, int term, const QString& where) {
        bean.Build(manager.get());
        definition.BuildPage(0);
        expectColours(*definition.book()->GetPage(0), ViewpointTotalsByHand(*hand, subject, term, o), where);
    });
}

INSTANTIATE_TEST_SUITE_P(Symbols, MarkColoursTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SymbolCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace tests::awkward::markcolours

// The unit settings model: new unit codes, insert and move positions, deletion, the viewpoint rows stored with the
// attitude viewpoint and 言語, and the reset and update from default units.

#include "classcontext/CClassContext.h"
#include "settings/UnitSettingModel.h"

#include <gtest/gtest.h>

using namespace settings;
using classcontext::_stClassUnit;

namespace {

// Subjects are multiples of ten, and the unit codes carry them divided by ten: SelfMadeCode(10, 3,
// 7) is 001003000701, which reads as 001 for subject 10, 003 for the second argument, 0007 for the
// serial and a closing 01. Arithmetic, 30, gives codes that begin with 003.
constexpr int kJapanese = 10;
constexpr int kUnitSettingModelArithmetic = 30;

// Each entry holds code, name, subject, place in the subject's list and a flag value. The place,
// not the code, sets the order of the choices: 言葉 (152) comes before 漢字 (151). 関意態 stands under
// subjects 10 and 30 with different codes, so a name alone does not identify a kind.
std::vector<_stViewpointKind> kinds() {
    return {{101, u"関意態"_qs, 10, 1, 0x10},  {102, u"話す・聞く"_qs, 10, 2, 0x20}, {103, u"書く"_qs, 10, 3, 0x30},
            {105, u"言語"_qs, 10, 4, 0x50},    {152, u"言葉"_qs, 10, 5, 0x52},       {151, u"漢字"_qs, 10, 6, 0x51},
            {301, u"関意態"_qs, 30, 1, 0x301}, {302, u"考え方"_qs, 30, 2, 0x302},    {303, u"技能"_qs, 30, 3, 0x303},
            {501, u"態度"_qs, 50, 1, 0x501},   {502, u"聞く"_qs, 50, 2, 0x502}};
}

// A self-made unit differs from a maker's unit in three fields: the flag is set, and the base code
// and test code are empty. The order is left at its default, so a test that depends on it sets it
// afterwards.
_stClassUnit unit(const QString& code, int term, bool selfMade = false, int subject = kJapanese) {
    _stClassUnit u;
    u.unitCode = code;
    u.baseUnitCode = selfMade ? QString() : code;
    u.subjectCode = subject;
    u.threeTermPeriod = term;
    // Both period fields are filled, so one unit serves classes of three terms and of two. Term 1
    // becomes half-year 4, while terms 2 and 3 both become 5.
    u.twoTermPeriod = term <= 1 ? 4 : 5;
    u.selfMade = selfMade;
    u.testCode = selfMade ? QString() : u"T1"_qs;
    u.used = u.tallied = true;
    u.thresholdA = 80, u.thresholdB = 60;
    return u;
}

// expectedScore is not a parameter and keeps the struct's default; a test that needs a figure
// there sets it on the result. The subject defaults to arithmetic, so rows of a Japanese unit must
// pass kJapanese.
_stUnitViewpoint viewpoint(const QString& unitCode, int code, const QString& name, int rank, int fullMarks,
                           bool back = false, int subject = kUnitSettingModelArithmetic) {
    _stUnitViewpoint v;
    v.unitCode = unitCode;
    v.viewpointCode = code;
    v.viewpointName = name;
    v.rank = rank;
    v.fullMarks = fullMarks;
    v.back = back;
    v.subjectCode = subject;
    return v;
}

// Feeds the model the way the class data would: units and criteria go into the context, load()
// hands them to the model, and the tests then edit the model and read its units, viewpoint lists
// and deleted codes. Criteria have to be in the context before load() runs, because the lists are
// taken over there.
class UnitSettingModelTest : public testing::Test {
protected:
    void SetUp() override {
        m_context.screen().classSetting.grade = 3;
        m_context.screen().classSetting.evaluationLevels = 3;
        m_context.screen().classSetting.termDivision = 3;
        // The same grade, levels and term division as in the context's class setting. The kinds
        // must be known before rows are stored, since the attitude viewpoint and 言語 get their code
        // and name from them.
        m_model.Configure(3, 3, 3);
        m_model.SetKinds(kinds());
    }
    // Units are added to what the context already holds, so a test that loads more than once
    // clears the context's units first. The term division goes to the model alone; the class
    // setting in the context keeps the 3 from SetUp.
    void load(const std::vector<_stClassUnit>& units, int subject, int termDivision = 3) {
        m_model.Configure(3, 3, termDivision);
        for (const _stClassUnit& u : units) {
            m_context.units().Add(u);
        }
        // Sorting waits until the last unit is added and comes before Load, so the model reads the
        // list in its final order.
        m_context.units().Sort();
        m_model.Load(m_context, subject);
    }
    // Gives the codes in list order, so a single comparison checks which units are there and also
    // where they stand.
    QStringList codes() const {
        QStringList out;
        for (const _stClassUnit& u : m_model.units()) {
            out << u.unitCode;
        }
        return out;
    }

    // gtest builds a new fixture object for each test, so context and model start fresh there.
    // Cases looped within one test share them and must clear what the case before left behind.
    classcontext::CClassContext m_context;
    UnitSettingModel m_model;
};

TEST_F(UnitSettingModelTest, ANewUnitTakesTheSmallestFreeSerial) {
    std::vector<_stClassUnit> units;
    for (const int serial : {1, 2, 3, 5}) {
        _stClassUnit u = unit(UnitSettingModel::SelfMadeCode(kJapanese, 3, serial), 1, true);
        // The order follows the serial, so the sorted list is 1, 2, 3, 5 and row 0 is the unit
        // with serial 1.
        u.order = serial;
        units.push_back(u);
    }
    load(units, kJapanese);
    EXPECT_EQ(UnitSettingModel::SelfMadeCode(kJapanese, 3, 7), u"001003000701"_qs);

    // The new unit goes directly below the current row: current 0 gives index 1. Serials 1, 2, 3
    // and 5 are taken, so it gets 4, although the units around it have 1 and 2.
    const std::optional<int> added = m_model.Insert(0);
    ASSERT_EQ(added, 1);
    const _stClassUnit& made = m_model.units()[1];
    EXPECT_EQ(made.unitCode, u"001003000401"_qs);
    EXPECT_TRUE(made.selfMade && made.used && made.tallied);
    EXPECT_EQ(made.weight, 100);
    EXPECT_EQ(made.thresholdA, 80);
    EXPECT_EQ(made.thresholdC, -1);
    EXPECT_TRUE(m_model.IsNew(1));
    // A new unit goes without asking and leaves nothing to delete; its serial is free again.
    EXPECT_FALSE(m_model.DeleteNeedsConfirmation(1));
    m_model.Delete(1);
    EXPECT_TRUE(m_model.deletedCodes().isEmpty());
    // A unit that was never stored gives its serial back when deleted, so the next Insert arrives
    // at the same code, 001003000401, again.
    EXPECT_FALSE(m_model.serials().contains(4));
    EXPECT_EQ(m_model.Insert(0).value(), 1);
    EXPECT_EQ(m_model.units()[1].unitCode, u"001003000401"_qs);
}

// A stored unit deleted in the same edits keeps its code to itself until the save: a unit added after it is another
// unit, and must not take over what the class still holds under that code.
TEST_F(UnitSettingModelTest, ANewUnitDoesNotTakeTheCodeOfAUnitJustDeleted) {
    std::vector<_stClassUnit> units;
    for (const int serial : {1, 2}) {
        _stClassUnit u = unit(UnitSettingModel::SelfMadeCode(kJapanese, 3, serial), 1, true);
        u.order = serial;
        units.push_back(u);
    }
    load(units, kJapanese);
    // Unlike a new unit, this one came from the context, so its code goes to the deleted codes and
    // stays there for the save.
    m_model.Delete(0);
    EXPECT_EQ(m_model.deletedCodes(), QStringList{u"001003000101"_qs});
    ASSERT_EQ(m_model.Insert(0), 1);
    // Serial 1 is out of the list but still counts as taken, and 2 is in use, so the smallest free
    // serial is 3.
    EXPECT_EQ(m_model.units()[1].unitCode, u"001003000301"_qs);
    EXPECT_TRUE(m_model.IsNew(1));
}

TEST_F(UnitSettingModelTest, InsertPositionsAndTerms) {
    // The new unit takes the term of the row it is inserted below. With terms 1, 2, 3 and current
    // row 1 it lands at index 2, before the term-3 unit, with label ２. An empty list has no such
    // row: the index is 0 and the term is the first of the division, １ or 前.
    struct Case {
        const char* what;
        int termDivision;
        std::vector<int> terms;
        int current;
        int expectedIndex;
        QString expectedLabel;
    };
    const Case cases[] = {
        {"below a unit of term 2", 3, {1, 2, 3}, 1, 2, u"２"_qs},
        {"below the last unit", 3, {1, 2}, 1, 2, u"２"_qs},
        {"an empty list of three terms", 3, {}, 0, 0, u"１"_qs},
        {"an empty list of two terms", 2, {}, 0, 0, u"前"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_context.units().Clear();
        std::vector<_stClassUnit> units;
        int n = 0;
        for (const int term : c.terms) {
            // The counter makes the codes distinct and ascending within a case: 001003000001,
            // 001003000002 and so on.
            units.push_back(unit(QString(u"00100300000%1"_qs).arg(++n), term));
        }
        load(units, kJapanese, c.termDivision);
        const std::optional<int> added = m_model.Insert(c.current);
        // An assertion that stops the test, because the lines below dereference the optional,
        // which must not be done when Insert refused.
        ASSERT_EQ(added, c.expectedIndex);
        EXPECT_EQ(m_model.TermLabel(*added), c.expectedLabel);
        // Orders count from 1 while indexes count from 0, so a unit at index 2 has order 3.
        EXPECT_EQ(m_model.units()[*added].order, *added + 1);
    }
}

// Fills the subject up to the constant the model itself uses, so the test follows if the limit
// changes. At the limit Insert returns no index and the list keeps its size.
TEST_F(UnitSettingModelTest, TheListHoldsAtMostAHundredUnits) {
    std::vector<_stClassUnit> units;
    for (int serial = 1; serial <= settings::kMaxUnitsPerSubject; ++serial) {
        units.push_back(unit(UnitSettingModel::SelfMadeCode(kJapanese, 3, serial), 1, true));
    }
    load(units, kJapanese);
    EXPECT_FALSE(m_model.Insert(0).has_value());
    EXPECT_EQ(m_model.units().size(), std::size_t{settings::kMaxUnitsPerSubject});
}

TEST_F(UnitSettingModelTest, MovesStayWithinTheTermAndTermMovesPlaceTheUnit) {
    // Two units in terms 1 and 2 and one in term 3 give each term a first and a last unit at known
    // rows: term 1 is rows 0 and 1, term 2 rows 2 and 3, term 3 row 4.
    load({unit(u"A"_qs, 1), unit(u"B"_qs, 1), unit(u"C"_qs, 2), unit(u"D"_qs, 2), unit(u"E"_qs, 3)}, kJapanese);
    ASSERT_EQ(codes(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}));
    // ▲ on the first unit of term 2 does nothing, although a unit of term 1 is above it.
    EXPECT_FALSE(m_model.MoveWithinTerm(2, -1).has_value());
    // E is the last unit of the list, so there is nothing below it to change places with. A
    // refused move returns no index, while a move that is carried out returns the unit's new row.
    EXPECT_FALSE(m_model.MoveWithinTerm(4, 1).has_value());
    EXPECT_EQ(m_model.MoveWithinTerm(1, -1), 0);
    EXPECT_EQ(codes(), (QStringList{u"B"_qs, u"A"_qs, u"C"_qs, u"D"_qs, u"E"_qs}));

    // ▼ of 期移動 on a term-1 unit makes it the first unit of term 2.
    EXPECT_EQ(m_model.MoveToTerm(0, 1), 1);
    // The codes read as they did at the start, but B has changed its term: it left row 0 as a
    // term-1 unit and now heads term 2 at row 1. The label on the next line is what shows the
    // difference.
    EXPECT_EQ(codes(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}));
    EXPECT_EQ(m_model.TermLabel(1), u"２"_qs);
    // ▲ on a term-3 unit makes it the last unit of term 2.
    EXPECT_EQ(m_model.MoveToTerm(4, -1), 4);
    // E stays at row 4, since the last place of term 2 is directly above the first of term 3; only
    // its term changes. Term 3 is empty afterwards.
    EXPECT_EQ(m_model.TermLabel(4), u"２"_qs);
    // A is in term 1, and no term comes before it.
    EXPECT_FALSE(m_model.MoveToTerm(0, -1).has_value());
    // Whatever moves were made, the orders run 1 to 5 without gaps or repeats, in step with the
    // rows.
    for (std::size_t i = 0; i < m_model.units().size(); ++i) {
        EXPECT_EQ(m_model.units()[i].order, static_cast<int>(i) + 1);
    }
}

TEST_F(UnitSettingModelTest, DeletingAskedUnitsMarksTheirData) {
    load({unit(u"M"_qs, 1), unit(u"001003000101"_qs, 1, true)}, kJapanese);
    EXPECT_TRUE(m_model.IsMakerUnit(0));
    EXPECT_FALSE(m_model.IsMakerUnit(1));
    EXPECT_TRUE(m_model.DeleteNeedsConfirmation(1));
    // Delete returns the row to select next. The last of two rows is gone, so that is row 0.
    EXPECT_EQ(m_model.Delete(1), 0);
    EXPECT_EQ(m_model.deletedCodes(), QStringList{u"001003000101"_qs});
    // Dropping the deletions empties the list of codes to delete, so nothing would be removed for
    // them at the save.
    m_model.DropDeletions();
    EXPECT_TRUE(m_model.deletedCodes().isEmpty());
}

TEST_F(UnitSettingModelTest, HalfWidthKatakanaNamesAreRefused) {
    load({unit(u"M"_qs, 1)}, kJapanese);
    // units() gives write access, so the name is set here without the check that SetName makes.
    // The refused call must return false and leave this name as it is.
    m_model.units()[0].unitName = u"たしざん"_qs;
    EXPECT_FALSE(m_model.SetName(0, u"ﾀｼｻﾞﾝ"_qs));
    EXPECT_EQ(m_model.units()[0].unitName, u"たしざん"_qs);
    EXPECT_TRUE(m_model.SetName(0, u"ひきざん"_qs));
}

// ---- viewpoint rows

struct StoredViewpoint {
    QString name;
    int rank;
    // -1 stands for a blank figure, which is not the same as 0.
    int fullMarks;
    bool back;
    bool operator==(const StoredViewpoint&) const = default;
};

// gtest finds this operator through the struct's namespace and uses it to print a row when a
// comparison fails; without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const StoredViewpoint& v) {
    return out << v.name.toStdString() << " rank " << v.rank << " marks " << v.fullMarks << (v.back ? " 裏" : " 表");
}

TEST_F(UnitSettingModelTest, StoredRowsGetTheAttitudeViewpointAndLanguage) {
    // Each case gives the grid rows as typed (side, name, 満点 and one more cell) and the list
    // expected from StoreRows. That last cell is not compared here.
    struct Case {
        const char* what;
        int subject;
        std::vector<ViewpointGridRow> rows;
        std::vector<StoredViewpoint> stored;
    };
    // The attitude viewpoint takes rank 0 with blank marks, so grid rows start at rank 1 even
    // where the subject has none. 言語 goes before the 言葉 and 漢字 of its side with their sum: 20 + 25
    // = 45 on one side, but 20 and 25 in two 言語 rows when the sides differ. A row without a name
    // uses up no rank.
    const Case cases[] = {
        {"言葉 and 漢字 on the same side",
         kJapanese,
         {{false, u"話す・聞く"_qs, u"30"_qs, {}}, {true, u"言葉"_qs, u"20"_qs, {}}, {true, u"漢字"_qs, u"25"_qs, {}}},
         {{u"関意態"_qs, 0, -1, false},
          {u"話す・聞く"_qs, 1, 30, false},
          {u"言語"_qs, 2, 45, true},
          {u"言葉"_qs, 3, 20, true},
          {u"漢字"_qs, 4, 25, true}}},
        {"言葉 in front and 漢字 on the back",
         kJapanese,
         {{false, u"言葉"_qs, u"20"_qs, {}}, {true, u"漢字"_qs, u"25"_qs, {}}},
         {{u"関意態"_qs, 0, -1, false},
          {u"言語"_qs, 1, 20, false},
          {u"言葉"_qs, 2, 20, false},
          {u"言語"_qs, 3, 25, true},
          {u"漢字"_qs, 4, 25, true}}},
        {"a lone 漢字",
         kJapanese,
         {{false, u"書く"_qs, u"50"_qs, {}}, {false, u"漢字"_qs, u"50"_qs, {}}},
         {{u"関意態"_qs, 0, -1, false},
          {u"書く"_qs, 1, 50, false},
          {u"言語"_qs, 2, 50, false},
          {u"漢字"_qs, 3, 50, false}}},
        {"an unused row is skipped, an empty points cell stays blank",
         kUnitSettingModelArithmetic,
         {{false, u"考え方"_qs, {}, {}}, {false, {}, {}, {}}, {true, u"技能"_qs, u"40"_qs, u"30"_qs}},
         {{u"関意態"_qs, 0, -1, false}, {u"考え方"_qs, 1, -1, false}, {u"技能"_qs, 2, 40, true}}},
        {"English has 態度",
         50,
         {{false, u"聞く"_qs, u"100"_qs, {}}},
         {{u"態度"_qs, 0, -1, false}, {u"聞く"_qs, 1, 100, false}}},
        {"the review print has no attitude viewpoint",
         35,
         {{false, u"技能"_qs, u"100"_qs, {}}},
         {{u"技能"_qs, 1, 100, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_context.units().Clear();
        load({unit(u"U"_qs, 1, false, c.subject)}, c.subject);
        m_model.StoreRows(0, c.rows);
        std::vector<StoredViewpoint> stored;
        for (const _stUnitViewpoint& v : m_model.lists()[0]) {
            stored.push_back({v.viewpointName, v.rank, v.fullMarks, v.back});
            // Rows that StoreRows adds itself, the attitude viewpoint and 言語, must carry the
            // unit's code just like those from the grid.
            EXPECT_EQ(v.unitCode, u"U"_qs);
        }
        EXPECT_EQ(stored, c.stored);
    }
}

TEST_F(UnitSettingModelTest, TheGridShowsFiveRowsWithoutAttitudeAndLanguage) {
    // Set before load(), which takes the criteria over into the lists. The two rows here are the
    // ones the grid must hide.
    m_context.criteria() = {viewpoint(u"U"_qs, 101, u"関意態"_qs, 0, 0, false, kJapanese),
                            viewpoint(u"U"_qs, 105, u"言語"_qs, 1, 45, true, kJapanese)};
    // Six names for five grid rows, with 漢字 and 書く twice. The grid keeps repeated names apart and
    // shows them in rank order, so only the second 漢字 falls outside.
    const QString names[] = {u"言葉"_qs, u"漢字"_qs, u"書く"_qs, u"話す・聞く"_qs, u"書く"_qs, u"漢字"_qs};
    for (int i = 0; i < 6; ++i) {
        // The codes simply run from 150 to 155: 書く gets 152, which is 言葉 in kinds(). The rows are
        // therefore expected by name, whatever the code. The marks run from 10 to 15, so the first
        // row shows 10.
        m_context.criteria().push_back(viewpoint(u"U"_qs, 150 + i, names[i], i + 2, 10 + i, true, kJapanese));
    }
    load({unit(u"U"_qs, 1)}, kJapanese);
    const std::vector<ViewpointGridRow> rows = m_model.ShownRows(0);
    ASSERT_EQ(rows.size(), std::size_t{kViewpointGridRows});
    EXPECT_EQ(rows[0], (ViewpointGridRow{true, u"言葉"_qs, u"10"_qs, {}}));
    EXPECT_EQ(rows[4].name, u"書く"_qs);
    // Storing the grid back drops the sixth viewpoint.
    m_model.StoreRows(0, rows);
    EXPECT_EQ(std::count_if(m_model.lists()[0].begin(), m_model.lists()[0].end(),
                            [](const _stUnitViewpoint& v) { return v.viewpointName == u"漢字"_qs; }),
              1);
    // Choices leave out the attitude viewpoint and 言語.
    EXPECT_EQ(m_model.ViewpointChoices(kJapanese), (QStringList{u"話す・聞く"_qs, u"書く"_qs, u"言葉"_qs, u"漢字"_qs}));
    // kinds() has no entry for subject 15, yet the choices are those of subject 10 with a
    // difference: 言語 is offered as one viewpoint, and its halves 言葉 and 漢字 are left out.
    EXPECT_EQ(m_model.ViewpointChoices(15), (QStringList{u"話す・聞く"_qs, u"書く"_qs, u"言語"_qs}));
    // An empty unit list shows the empty rows of the last side.
    EXPECT_EQ(m_model.KindOf(u"無い"_qs, kJapanese), (std::pair<int, unsigned>{-1, 0}));
}

// A blank 満点 or 期待得点 (-1, as a unit list workbook with empty cells brings it in) shows as an empty cell and is
// stored back blank, never as 0: a 0 expected score would be marked as one. 言語 sums the halves that have a figure.
TEST_F(UnitSettingModelTest, BlankFiguresStayBlankThroughTheGrid) {
    struct Figures {
        QString name;
        int fullMarks;
        int expected;
        bool operator==(const Figures&) const = default;
    };
    // Leaves out 関意態, and 言語 unless asked for, because these two never pass through the grid:
    // StoreRows makes them anew. What remains must come back exactly as it was.
    const auto figures = [this](bool withLanguage) {
        std::vector<Figures> out;
        for (const _stUnitViewpoint& v : m_model.lists()[0]) {
            if (v.viewpointName != u"関意態"_qs && (withLanguage || v.viewpointName != u"言語"_qs)) {
                out.push_back({v.viewpointName, v.fullMarks, v.expectedScore});
            }
        }
        return out;
    };
    // Adds the expected score that viewpoint() does not take. All rows belong to unit U and lie on
    // the front, so a unit with both 言葉 and 漢字 gets one 言語 row.
    const auto stored = [](int code, const QString& name, int rank, int fullMarks, int expected, int subject) {
        _stUnitViewpoint v = viewpoint(u"U"_qs, code, name, rank, fullMarks, false, subject);
        v.expectedScore = expected;
        return v;
    };
    // The first case holds -1 and 0 side by side, so mixing them up in either direction shows. In
    // the third, 言語 sums 20 + 25 = 45 marks, but its expected score is 漢字's 15 alone, as 言葉 has
    // none. With both halves blank the sum is blank too, not 0.
    const struct {
        const char* what;
        int subject;
        std::vector<_stUnitViewpoint> criteria;
        std::vector<Figures> language;  // 言語 after storing, where the unit has one
    } cases[] = {
        {"arithmetic: every expected score blank, one 満点 blank, one 0",
         kUnitSettingModelArithmetic,
         {stored(301, u"関意態"_qs, 0, -1, -1, 30), stored(302, u"考え方"_qs, 1, 50, -1, 30),
          stored(303, u"技能"_qs, 2, -1, -1, 30), stored(302, u"考え方"_qs, 3, 0, 0, 30)},
         {}},
        {"arithmetic: one part blank, one set",
         kUnitSettingModelArithmetic,
         {stored(301, u"関意態"_qs, 0, -1, -1, 30), stored(302, u"考え方"_qs, 1, 50, 40, 30),
          stored(303, u"技能"_qs, 2, 50, -1, 30)},
         {}},
        {"Japanese: 言葉 without an expected score beside 漢字 with one",
         kJapanese,
         {stored(101, u"関意態"_qs, 0, -1, -1, kJapanese), stored(105, u"言語"_qs, 1, 45, 15, kJapanese),
          stored(152, u"言葉"_qs, 2, 20, -1, kJapanese), stored(151, u"漢字"_qs, 3, 25, 15, kJapanese)},
         {{u"言語"_qs, 45, 15}}},
        {"Japanese: both halves blank",
         kJapanese,
         {stored(101, u"関意態"_qs, 0, -1, -1, kJapanese), stored(105, u"言語"_qs, 1, -1, -1, kJapanese),
          stored(152, u"言葉"_qs, 2, -1, -1, kJapanese), stored(151, u"漢字"_qs, 3, -1, -1, kJapanese)},
         {{u"言語"_qs, -1, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_context.units().Clear();
        m_context.criteria() = c.criteria;
        load({unit(u"U"_qs, 1, false, c.subject)}, c.subject);
        const std::vector<Figures> before = figures(false);
        // With no rows loaded, the comparison after storing would hold for two empty lists and
        // prove nothing.
        ASSERT_FALSE(before.empty());
        // The round trip under test: figures become cell texts in ShownRows and are read back into
        // figures by StoreRows, with no edit in between.
        m_model.StoreRows(0, m_model.ShownRows(0));
        EXPECT_EQ(figures(false), before);
        std::vector<Figures> language;
        for (const Figures& f : figures(true)) {
            if (f.name == u"言語"_qs) {
                language.push_back(f);
            }
        }
        EXPECT_EQ(language, c.language);
    }
}

TEST_F(UnitSettingModelTest, AConfirmedViewpointChangeDeletesTheUnitsScores) {
    _stClassUnit scored = unit(u"U"_qs, 1);
    scored.scoresEntered = true;
    load({scored}, kJapanese);
    // The code is put among the deleted codes although the unit stays in the list: an entry there
    // means that the data stored under the code go, not that the unit does.
    m_model.MarkViewpointsChanged(0);
    EXPECT_EQ(m_model.deletedCodes(), QStringList{u"U"_qs});
    EXPECT_FALSE(m_model.units()[0].scoresEntered);
}

// ---- defaults

class UnitDefaultsTest : public UnitSettingModelTest {
protected:
    // A default unit of arithmetic as LoadMasterUnits gives it, with its viewpoint list (the empty record first).
    void addDefault(const QString& base, int term, std::vector<std::pair<int, int>> viewpointMarks) {
        _stClassUnit d = unit(base, term, false, kUnitSettingModelArithmetic);
        d.unitName = base + u"の単元"_qs;
        d.pointsLocked = true;
        m_defaults.push_back(d);
        // The empty record occupies index 0, so the first real viewpoint of a default is at index
        // 1, the same index it has in the model's lists after the attitude viewpoint.
        UnitViewpointList list{_stUnitViewpoint{}};
        int rank = 1;
        for (const auto& [code, marks] : viewpointMarks) {
            list.push_back(viewpoint(base, code, code == 302 ? u"考え方"_qs : u"技能"_qs, rank++, marks));
        }
        m_defaultLists.push_back(list);
    }
    // A class unit made from a default, with its stored viewpoints (the attitude viewpoint first).
    _stClassUnit classUnit(const QString& code, const QString& base, int term,
                           std::vector<std::pair<int, int>> viewpointMarks, bool scores) {
        _stClassUnit u = unit(code, term, false, kUnitSettingModelArithmetic);
        u.baseUnitCode = base;
        u.unitName = base + u"の単元"_qs;
        u.scoresEntered = scores;
        // Writes to the context as a side effect, which works inside the argument list of load()
        // because arguments are evaluated before its body reads the criteria.
        m_context.criteria().push_back(viewpoint(code, 301, u"関意態"_qs, 0, 0));
        int rank = 1;
        for (const auto& [vcode, marks] : viewpointMarks) {
            m_context.criteria().push_back(
                viewpoint(code, vcode, vcode == 302 ? u"考え方"_qs : u"技能"_qs, rank++, marks));
        }
        return u;
    }

    std::vector<_stClassUnit> m_defaults;
    std::vector<UnitViewpointList> m_defaultLists;
};

TEST_F(UnitDefaultsTest, ResetKeepsMatchingUnitsAndDropsTheOthers) {
    addDefault(u"300300010001"_qs, 1, {{302, 50}, {303, 50}});
    addDefault(u"300300010002"_qs, 1, {{302, 100}});
    addDefault(u"300300020001"_qs, 2, {{303, 100}});
    // Applies to the default added last, 300300020001, so it has to follow that call.
    m_defaults.back().subTest = true;
    _stClassUnit selfMade = unit(u"003003000101"_qs, 2, true, kUnitSettingModelArithmetic);
    load({classUnit(u"300300010001"_qs, u"300300010001"_qs, 1, {{302, 50}, {303, 50}}, true),
          // The same master unit twice with scores: the second goes.
          classUnit(u"30030001000A"_qs, u"300300010001"_qs, 1, {{302, 50}, {303, 50}}, true),
          // Changed viewpoints: its data go, the default comes back under the master's code.
          classUnit(u"300300010002"_qs, u"300300010002"_qs, 1, {{302, 90}}, true), selfMade},
         kUnitSettingModelArithmetic);
    m_model.ResetToDefaults(m_defaults, m_defaultLists);

    // The result follows the defaults: the first keeps its class unit with the scores, the second
    // is put in again, the third is new. The self-made unit has no default and goes.
    EXPECT_EQ(codes(), (QStringList{u"300300010001"_qs, u"300300010002"_qs, u"300300020001"_qs}));
    EXPECT_TRUE(m_model.units()[0].scoresEntered);
    EXPECT_FALSE(m_model.units()[1].scoresEntered);
    // Codes stand in the order of the class's units. 300300010002 is both here and in the list:
    // its 90 marks differ from the default's 100, so the old data go while the unit returns
    // without scores.
    EXPECT_EQ(m_model.deletedCodes(), (QStringList{u"30030001000A"_qs, u"300300010002"_qs, u"003003000101"_qs}));
    // A sub-test unit comes in unused; every list starts with the attitude viewpoint of its unit.
    EXPECT_FALSE(m_model.units()[2].used);
    // lists() runs parallel to units(), so entry i holds the viewpoints of unit i, and their unit
    // codes must agree.
    for (std::size_t i = 0; i < m_model.units().size(); ++i) {
        ASSERT_FALSE(m_model.lists()[i].empty());
        EXPECT_EQ(m_model.lists()[i].front().viewpointName, u"関意態"_qs);
        EXPECT_EQ(m_model.lists()[i].front().viewpointCode, 301);
        for (const _stUnitViewpoint& v : m_model.lists()[i]) {
            EXPECT_EQ(v.unitCode, m_model.units()[i].unitCode);
        }
    }
    EXPECT_TRUE(m_model.opinionUpdatePending());
}

TEST_F(UnitDefaultsTest, ResetOfMatchingUnitsKeepsEveryCode) {
    addDefault(u"300300010001"_qs, 1, {{302, 50}, {303, 50}});
    addDefault(u"300300020001"_qs, 2, {{303, 100}});
    // One unit with scores and one without, both equal to their defaults. The attitude row of the
    // class units has no counterpart in the defaults' empty first record, and this must not count
    // as a difference.
    load({classUnit(u"300300010001"_qs, u"300300010001"_qs, 1, {{302, 50}, {303, 50}}, true),
          classUnit(u"300300020001"_qs, u"300300020001"_qs, 2, {{303, 100}}, false)},
         kUnitSettingModelArithmetic);
    m_model.ResetToDefaults(m_defaults, m_defaultLists);
    EXPECT_EQ(codes(), (QStringList{u"300300010001"_qs, u"300300020001"_qs}));
    EXPECT_TRUE(m_model.units()[0].scoresEntered);
    EXPECT_TRUE(m_model.deletedCodes().isEmpty());
    EXPECT_TRUE(m_model.replacedCodes().isEmpty());
}

TEST_F(UnitDefaultsTest, UpdateCases) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> classMarks;
        bool scores;
        int expectedExpected;  // 期待得点 of the default's first viewpoint
        UnitUpdateOutcome outcome;
        QStringList codes;
        int firstMarks;  // 満点 of the first unit's first viewpoint afterwards
    };
    // A scored unit is never overwritten by other points: it keeps its 40 and 60, and the default
    // joins it under a code ending in 0000. Without scores the unit itself takes 50 and 50. A
    // different expected score leaves the points valid, so it is written into the scored unit
    // directly.
    const Case cases[] = {
        {"nothing differs", {{302, 50}, {303, 50}}, true, -1, UnitUpdateOutcome::Unchanged, {u"300300010001"_qs}, 50},
        {"a scored unit with other points gets a second version",
         {{302, 40}, {303, 60}},
         true,
         -1,
         UnitUpdateOutcome::Changed,
         {u"300300010001"_qs, u"300300010000"_qs},
         40},
        {"an unscored unit takes the new viewpoints",
         {{302, 40}, {303, 60}},
         false,
         -1,
         UnitUpdateOutcome::Changed,
         {u"300300010001"_qs},
         50},
        {"only the expected score differs",
         {{302, 50}, {303, 50}},
         true,
         30,
         UnitUpdateOutcome::Changed,
         {u"300300010001"_qs},
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the context's units and criteria and both default
        // vectors are emptied. Otherwise the rows of the case before would be loaded again.
        m_context.units().Clear();
        m_context.criteria().clear();
        m_defaults.clear();
        m_defaultLists.clear();
        addDefault(u"300300010001"_qs, 1, {{302, 50}, {303, 50}});
        // Index 1 is the first viewpoint after the empty record. The value is set after
        // addDefault, which has no parameter for it.
        m_defaultLists[0][1].expectedScore = c.expectedExpected;
        load({classUnit(u"300300010001"_qs, u"300300010001"_qs, 1, c.classMarks, c.scores)},
             kUnitSettingModelArithmetic);
        EXPECT_EQ(m_model.UpdateToLatest(m_defaults, m_defaultLists), c.outcome);
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(m_model.lists()[0][1].fullMarks, c.firstMarks);
        EXPECT_EQ(m_model.lists()[0][1].expectedScore, c.expectedExpected);
        EXPECT_EQ(m_model.units()[0].scoresEntered, c.scores);
        // The update never deletes data.
        EXPECT_TRUE(m_model.deletedCodes().isEmpty());
        EXPECT_EQ(m_model.opinionUpdatePending(), c.outcome == UnitUpdateOutcome::Changed);
    }
}

TEST_F(UnitDefaultsTest, AnUpdateStoppedAtTheLimitLeavesTheUnits) {
    std::vector<_stClassUnit> units;
    // The list is full of self-made units, none of which has a base unit, so the one default would
    // have to come in as an additional unit.
    for (int serial = 1; serial <= settings::kMaxUnitsPerSubject; ++serial) {
        units.push_back(unit(UnitSettingModel::SelfMadeCode(kUnitSettingModelArithmetic, 3, serial), 1, true,
                             kUnitSettingModelArithmetic));
    }
    addDefault(u"300300010001"_qs, 1, {{302, 50}});
    load(units, kUnitSettingModelArithmetic);
    EXPECT_EQ(m_model.UpdateToLatest(m_defaults, m_defaultLists), UnitUpdateOutcome::TooManyUnits);
    EXPECT_EQ(m_model.units().size(), std::size_t{settings::kMaxUnitsPerSubject});
    // A stopped update must leave no trace, including the pending opinion update that a successful
    // change sets.
    EXPECT_FALSE(m_model.opinionUpdatePending());
}

TEST_F(UnitDefaultsTest, AnUpdateAddsANewDefaultUnitInItsTerm) {
    addDefault(u"300300010001"_qs, 1, {{302, 50}});
    addDefault(u"300300020001"_qs, 2, {{303, 100}});
    // The first unit equals its default and stays. The second default has no class unit and is put
    // in by its term, 2, between the term-1 unit and the self-made one of term 3, which an update
    // keeps, unlike a reset.
    load({classUnit(u"300300010001"_qs, u"300300010001"_qs, 1, {{302, 50}}, false),
          unit(u"003003000101"_qs, 3, true, kUnitSettingModelArithmetic)},
         kUnitSettingModelArithmetic);
    EXPECT_EQ(m_model.UpdateToLatest(m_defaults, m_defaultLists), UnitUpdateOutcome::Changed);
    EXPECT_EQ(codes(), (QStringList{u"300300010001"_qs, u"300300020001"_qs, u"003003000101"_qs}));
    EXPECT_EQ(m_model.lists()[1].front().viewpointName, u"関意態"_qs);
    EXPECT_EQ(m_model.lists()[1].back().unitCode, u"300300020001"_qs);
}

}  // namespace

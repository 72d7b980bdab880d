/*
 * Checks the in-memory lists behind a class: pupils, units, tests, evaluation items, criteria rows
 * and screen settings. Each test fills a container by hand and then asks its lookups, so no file
 * or database takes part. Much of what is fixed here is how a lookup says "not found": the roster
 * gives a shared blank record, most others a null pointer, and the lookup of a test by term can
 * give either. The lists of units and of default items are sorted after filling, and the order of
 * the results is checked.
 */
#include "classcontext/CClassRoster.h"
#include "classcontext/CEvalItemList.h"
#include "classcontext/CUnitList.h"
#include "classcontext/ClassScreenSettings.h"
#include "classcontext/ClassTestList.h"
#include "tests/support/QtPrinters.h"

#include <vector>

#include <gtest/gtest.h>

using namespace classcontext;

namespace {

// The name is made from the id, so pupils stay distinct in a failure. Number and entry order are
// separate arguments because the roster looks pupils up by each of them.
_stPupilInfo pupil(int id, int number, int order, bool transferred = false) {
    _stPupilInfo p;
    p.pupilId = id;
    p.attendanceNo = number;
    p.entryOrder = order;
    p.name = u"児童%1"_qs.arg(id);
    p.transferred = transferred;
    return p;
}

// Every unit carries two periods, one for each term system. The tests use 1 to 3 for a class with
// three terms and 4 or 5 for the halves of a class with two, so a period number alone tells which
// field has to match.
_stClassUnit unit(const char16_t* code, int subject, int order, int three, int two, bool used = true) {
    _stClassUnit u;
    u.unitCode = QString::fromUtf16(code);
    u.subjectCode = subject;
    u.order = order;
    u.threeTermPeriod = three;
    u.twoTermPeriod = two;
    u.used = used;
    return u;
}

// Reduces the found pointers to their codes, which keeps the order and makes a failed comparison
// readable.
QStringList codes(const CUnitList::Units& units) {
    QStringList out;
    for (const _stClassUnit* u : units) {
        out << u->unitCode;
    }
    return out;
}

}  // namespace

TEST(ClassRoster, IndexesAndTheBlankRecord) {
    CClassRoster roster;
    roster.AddPupil(pupil(7, 2, 1));
    // The transferred pupil sits between two active ones, so the checks below show that the active
    // list skips it without disturbing the others.
    roster.AddPupil(pupil(3, 1, 2, true));
    roster.AddPupil(pupil(9, 3, 3));
    EXPECT_TRUE(roster.HasActivePupils());
    ASSERT_EQ(roster.ActivePupils().size(), 2u);
    EXPECT_EQ(roster.ActivePupils()[0]->pupilId, 7);
    EXPECT_EQ(roster.ActivePupils()[1]->pupilId, 9);
    EXPECT_EQ(roster.FindByPupilId(3).attendanceNo, 1) << "transferred pupils stay findable";
    EXPECT_EQ(roster.FindByAttendanceNo(3).pupilId, 9);
    EXPECT_EQ(roster.FindByEntryOrder(1).pupilId, 7);

    const _stPupilInfo& none = roster.FindByPupilId(42);
    // Compares addresses and not contents: a miss has to return the roster's own blank record.
    // Callers can read its fields without a null test, and id 0 with an empty name tells them
    // nothing was found.
    EXPECT_EQ(&none, &roster.blank()) << "never null";
    EXPECT_EQ(none.pupilId, 0);
    EXPECT_TRUE(none.name.isEmpty());
    EXPECT_EQ(&roster.FindByAttendanceNo(99), &roster.blank());

    roster.Clear();
    EXPECT_FALSE(roster.HasActivePupils());
    EXPECT_TRUE(roster.AllPupils().empty());
    // The blank record still answers after Clear, so a lookup in an empty roster works the same
    // way as a miss in a full one.
    EXPECT_EQ(&roster.FindByPupilId(7), &roster.blank());
    roster.AddPupil(pupil(1, 1, 1, true));
    EXPECT_FALSE(roster.HasActivePupils()) << "only transferred pupils";
}

// A number given again after a transfer: both lookups by number land on the pupil in the class now, whichever the
// file lists first; of two transferred pupils (or two active ones) the first keeps the number.
TEST(ClassRoster, ANumberSharedAfterATransferGoesToTheActivePupil) {
    const struct {
        const char* name;
        std::vector<_stPupilInfo> pupils;
        int expected;
    } cases[] = {
        {"transferred first", {pupil(3, 4, 1, true), pupil(8, 4, 2)}, 8},
        {"active first", {pupil(8, 4, 1), pupil(3, 4, 2, true)}, 8},
        {"active between transferred", {pupil(3, 4, 1, true), pupil(8, 4, 2), pupil(5, 4, 3, true)}, 8},
        {"both transferred", {pupil(3, 4, 1, true), pupil(5, 4, 2, true)}, 3},
        {"both active", {pupil(6, 4, 1), pupil(8, 4, 2)}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CClassRoster roster;
        for (const _stPupilInfo& p : c.pupils) {
            roster.AddPupil(p);
        }
        EXPECT_EQ(roster.FindByAttendanceNo(4).pupilId, c.expected);
        // A number has one entry, however many pupils shared it. In the third case pupil 3 takes
        // number 4, pupil 8 displaces it as the active one, and pupil 5 comes too late to displace
        // 8. The full list still holds all three.
        ASSERT_EQ(roster.ByAttendanceNo().count(4), 1u);
        EXPECT_EQ(roster.ByAttendanceNo().at(4)->pupilId, c.expected);
        EXPECT_EQ(roster.AllPupils().size(), c.pupils.size()) << "every pupil kept";
    }
}

TEST(UnitList, PeriodsTermSystemsAndFlags) {
    // The units are added out of order on purpose, and Sort has to put them right. The codes hint
    // at the intended place: subject first, then the order within it.
    CUnitList units;
    units.Add(unit(u"U30-2", 30, 2, 1, 4));
    units.Add(unit(u"U10-1", 10, 1, 1, 4));
    units.Add(unit(u"U30-1", 30, 1, 2, 4));
    // U30-S is the one sub-test and U30-X, further down, the one unused unit, so each filter has
    // exactly one unit to trip over.
    auto subTest = unit(u"U30-S", 30, 3, 2, 5);
    subTest.subTest = true;
    subTest.tallied = true;
    units.Add(subTest);
    auto tallied = unit(u"U30-3", 30, 4, 3, 5);
    tallied.tallied = true;
    tallied.scoresEntered = true;
    units.Add(tallied);
    units.Add(unit(u"U30-X", 30, 5, 2, 5, false));
    units.Sort();

    QStringList all;
    for (const auto& u : units.AllUnits()) {
        all << u->unitCode;
    }
    // Subject 10 comes before subject 30 although it was added second, and U30-1 with order 1
    // comes before U30-2 with order 2. The later queries expect their results in this same order.
    EXPECT_EQ(all, (QStringList{u"U10-1"_qs, u"U30-1"_qs, u"U30-2"_qs, u"U30-S"_qs, u"U30-3"_qs, u"U30-X"_qs}));

    CUnitList::Units found;
    // Period 2 is compared with the three-term field. U30-1, U30-S and U30-X carry it, and the
    // last drops out as unused.
    units.GetUnitsOfPeriod(30, found, 2);
    EXPECT_EQ(codes(found), (QStringList{u"U30-1"_qs, u"U30-S"_qs})) << "used units only";
    // The list is emptied before each further query that follows a filled result, so no check
    // depends on whether a call clears or appends.
    found.clear();
    units.SelectUnits(found, 30, 2, false, TermSystem::ThreeTerms);
    EXPECT_EQ(codes(found), QStringList{u"U30-1"_qs}) << "without sub-tests";
    found.clear();
    units.SelectUnits(found, 30, 4, true, TermSystem::ThreeTerms);
    EXPECT_TRUE(found.empty()) << "period 4 is a half year";
    // The same period 4 now finds U30-1 and U30-2, so the term system decides which of a unit's
    // two periods is compared.
    units.SelectUnits(found, 30, 4, true, TermSystem::TwoTerms);
    EXPECT_EQ(codes(found), (QStringList{u"U30-1"_qs, u"U30-2"_qs}));
    found.clear();
    units.GetAllUnitsOfPeriod(found, 30, 5);
    EXPECT_EQ(codes(found), (QStringList{u"U30-S"_qs, u"U30-3"_qs, u"U30-X"_qs})) << "used or not";

    // This call takes the period before the subject, the reverse of the other queries. Both are
    // plain ints, so the compiler would not notice a swap.
    EXPECT_TRUE(units.HasSubTestUnit(5, 30));
    EXPECT_FALSE(units.HasSubTestUnit(1, 30));
    EXPECT_EQ(units.FindUnit(u"U30-3"_qs)->order, 4);
    // Unused units are hidden behind a null pointer, so a caller has to test the result before
    // following it, even for a code that is in the list.
    EXPECT_EQ(units.FindUnit(u"U30-X"_qs), nullptr) << "an unused unit is not found";

    found.clear();
    units.GetTalliedUnits(found, 30);
    EXPECT_EQ(codes(found), (QStringList{u"U30-S"_qs, u"U30-3"_qs}));
    found.clear();
    units.GetTalliedUnitsOfPeriod(found, 30, 3);
    EXPECT_EQ(codes(found), QStringList{u"U30-3"_qs});
    found.clear();
    // U30-3 is the only unit with scoresEntered set. It is found with period 0 although no unit
    // has that period, so 0 does not narrow the search.
    units.GetTalliedUnitsForInput(found, true, false, 0, 3);
    EXPECT_EQ(codes(found), QStringList{u"U30-3"_qs}) << "scores entered";
    found.clear();
    units.GetTalliedUnitsForInput(found, false, false, 5, 3);
    EXPECT_TRUE(found.empty()) << "period 5 is not a term of a three-term class";
    // The last argument is the number of terms. With 2, period 5 is the second half and both
    // tallied units match.
    units.GetTalliedUnitsForInput(found, false, false, 5, 2);
    EXPECT_EQ(codes(found), (QStringList{u"U30-S"_qs, u"U30-3"_qs}));
}

// The first eleven characters are kept and the twelfth is tried from 0 to 9 and then A to Z until
// the code is free. The character the base came with plays no part: a base ending in X starts
// again at 0.
TEST(UnitList, UniqueUnitCodes) {
    EXPECT_EQ(MakeUniqueUnitCode(u"133010300100"_qs, {}), u"13301030010"_qs + u'0');
    EXPECT_EQ(MakeUniqueUnitCode(u"133010300100"_qs, {u"133010300100"_qs, u"133010300101"_qs}), u"133010300102"_qs)
        << "the twelfth character of the base is replaced";
    // "133010300100" blocks the ending 0. The other code ends in 1 but has a different start, so
    // it blocks nothing and 1 is given out.
    EXPECT_EQ(MakeUniqueUnitCode(u"13301030010X"_qs, {u"133010300100"_qs, u"999999999991"_qs}), u"133010300101"_qs);
    std::set<QString> all;
    for (QChar c : u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"_qs) {
        all.insert(u"13301030010"_qs + c);
    }
    EXPECT_EQ(MakeUniqueUnitCode(u"133010300100"_qs, all), std::nullopt) << "all 36 taken";
    // Z is the last character tried, so this also shows that the search runs to the very end
    // before it gives up.
    all.erase(u"13301030010Z"_qs);
    EXPECT_EQ(MakeUniqueUnitCode(u"133010300100"_qs, all), u"13301030010Z"_qs);
}

TEST(ClassTestList, TermsAndYearlyTests) {
    ClassTestList tests;
    _stClassTestInfo yearly;
    yearly.testCode = u"Y"_qs;
    yearly.subjectCode = 60;
    // Term 0 marks a test held once a year. It matches a search for any of the terms 1 to 3.
    yearly.termCode = 0;
    tests.AddTest(yearly);
    _stClassTestInfo second;
    second.testCode = u"T2"_qs;
    second.subjectCode = 10;
    second.termCode = 2;
    tests.AddTest(second);
    tests.AddSlot({60, 0, true, u"Y"_qs});
    tests.AddSlot({10, 2, true, u"T2"_qs});
    // A slot that names no test, kept apart from having no slot at all. FindTestOfTerm answers the
    // two differently.
    tests.AddSlot({10, 3, false, {}});

    EXPECT_EQ(tests.FindTest(60, 3)->testCode, u"Y"_qs) << "a yearly test serves every term";
    EXPECT_EQ(tests.FindTest(10, 2)->testCode, u"T2"_qs);
    EXPECT_EQ(tests.FindTest(10, 1), nullptr);
    // Here the term comes before the subject, while FindTest takes the subject first. It goes
    // through the slots and has three outcomes: the test itself, the blank record for a slot
    // without a test, and null where there is no slot.
    for (int term : {1, 2, 3}) {
        EXPECT_EQ(tests.FindTestOfTerm(term, 60)->testCode, u"Y"_qs) << term;
    }
    EXPECT_EQ(tests.FindTestOfTerm(2, 10)->testCode, u"T2"_qs);
    EXPECT_EQ(tests.FindTestOfTerm(3, 10), &tests.blank()) << "a slot that names no test";
    EXPECT_EQ(tests.FindTestOfTerm(1, 10), nullptr) << "no slot";
    EXPECT_EQ(tests.FindTestByCode(u"none"_qs), nullptr);
    tests.Clear();
    EXPECT_TRUE(tests.Tests().empty());
    EXPECT_TRUE(tests.Slots().empty());
}

TEST(ClassLookups, CriteriaItemsAndTakeOut) {
    // The lookups return pointers into this vector, and the checks compare them with the addresses
    // of its rows. Such a pointer lasts only as long as the vector is neither resized nor
    // destroyed.
    std::vector<_stUnitPointEval> rows(3);
    rows[0] = {u"U1"_qs, 101, false, 1, 0, 0, 0, 0, 10, -1, u"関意態"_qs, 10, 0};
    rows[1] = {u"U1"_qs, 102, false, 2, 0, 0, 0, 0, 50, 40, u"話・聞"_qs, 10, 0};
    rows[2] = {u"U2"_qs, 102, true, 2, 0, 0, 0, 0, 50, 40, u"話・聞"_qs, 10, 0};
    EXPECT_EQ(FindCriteriaRowsOfUnit(rows, u"U1"_qs).size(), 2u);
    EXPECT_EQ(FindCriteriaRowByName(rows, u"U2"_qs, u"話・聞"_qs), &rows[2]);
    EXPECT_EQ(FindCriteriaRowByName(rows, u"U2"_qs, u"関意態"_qs), nullptr);
    EXPECT_EQ(FindCriteriaRowByViewpoint(rows, 102), &rows[1]) << "the first row of the viewpoint";
    // Unit, viewpoint and the last number all have to match. U2 has viewpoint 102 with 2, so
    // asking for 1 gives null and not the nearest row.
    EXPECT_EQ(FindCriteriaRow(rows, u"U2"_qs, 102, 2), &rows[2]);
    EXPECT_EQ(FindCriteriaRow(rows, u"U2"_qs, 102, 1), nullptr);

    const std::vector<_stTakeOutState> takeOut = {{10, false, {}, {}}, {30, true, u"2019/06/01"_qs, u"/media"_qs}};
    EXPECT_TRUE(FindTakeOutState(takeOut, 30)->outside);
    EXPECT_EQ(FindTakeOutState(takeOut, 20), nullptr);

    CEvalItemList items;
    items.AddItem({1001, 10, true, u"話す"_qs, 1, 0, 0, 0, 0, 0});
    items.AddItem({1002, 10, false, u"聞く"_qs, 2, 0, 0, 0, 0, 0});
    items.AddItem({3001, 30, true, u"計算"_qs, 1, 0, 0, 0, 0, 0});
    // Defaults are kept apart from the items of the class and are added here in mixed order.
    // SortDefaults brings 1001 to the front for subject 10, then 3001 and 3002 by their rank
    // within subject 30.
    items.AddDefault({3002, 30, true, u"図形"_qs, 2, 0, 90, 80, 60, 40});
    items.AddDefault({1001, 10, true, u"話す"_qs, 1, 0, 90, 80, 60, 40});
    items.AddDefault({3001, 30, true, u"計算"_qs, 1, 0, 90, 80, 60, 40});
    items.SortDefaults();
    CEvalItemList::Items found;
    items.GetItemsOfSubject(found, 10);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    // Leaves out 1002, whose used flag is false; the call before it returned both items of the
    // subject.
    items.GetUsedItemsOfSubject(found, 10);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->itemCode, 1001);
    found.clear();
    items.GetDefaultItemsOfSubject(found, 30);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->itemName, u"計算"_qs) << "defaults by subject, then rank";
    const auto& byName = items.MapDefaultItemsByName(30);
    EXPECT_EQ(byName.size(), 2u);
    EXPECT_EQ(byName.at(u"図形"_qs)->itemCode, 3002);
    items.ClearDefaults();
    EXPECT_TRUE(items.DefaultItems().empty());
}

TEST(ScreenSettings, RowsKindsAndStartValues) {
    ScreenSettingValues values;
    // The start values come from this call, so it has to run before the table below is compared.
    values.ApplyDefaults();
    // A sample of rows with their kind and start value. Many sit next to each other where
    // something changes, such as 10 and 11 for the kind or 111 to 113 for the value, so a table
    // that slipped by one row would show up.
    const struct {
        int row;
        ScreenValueKind kind;
        const char16_t* stored;
    } cases[] = {
        {0, ScreenValueKind::PageScreen, u"0"},
        {10, ScreenValueKind::PageScreen, u"0"},
        {11, ScreenValueKind::Number, u"0"},
        {14, ScreenValueKind::Text, u""},
        {16, ScreenValueKind::Number, u"-1"},
        {17, ScreenValueKind::Flag, u"0"},
        {18, ScreenValueKind::Flag, u"1"},
        {21, ScreenValueKind::Number, u"1"},
        {39, ScreenValueKind::PupilRange, u"0"},
        {40, ScreenValueKind::PupilRange, u"0"},
        {43, ScreenValueKind::Flag, u"0"},
        {53, ScreenValueKind::Number, u"1"},
        {77, ScreenValueKind::Flag, u"1"},
        {111, ScreenValueKind::Number, u"1"},
        {112, ScreenValueKind::Number, u"0"},
        {113, ScreenValueKind::Number, u"1"},
        {124, ScreenValueKind::Flag, u"1"},
        {146, ScreenValueKind::Flag, u"0"},
        {159, ScreenValueKind::Flag, u"1"},
        {169, ScreenValueKind::Number, u"1"},
        {184, ScreenValueKind::Flag, u"0"},
        {197, ScreenValueKind::Number, u"1"},
        {200, ScreenValueKind::Flag, u"1"},
        {202, ScreenValueKind::Number, u"-1"},
        {209, ScreenValueKind::Number, u"-1"},
        {212, ScreenValueKind::Variant, u"0"},
        {222, ScreenValueKind::Text, u"ＭＳ ゴシック"},
        {225, ScreenValueKind::Number, u"16777215"},
        {240, ScreenValueKind::Number, u"16777215"},
        {241, ScreenValueKind::Flag, u"0"},
        {243, ScreenValueKind::Number, u"1"},
    };
    // The kind belongs to the row and is asked for without the values, while StoredText gives each
    // value as text whatever its kind: a flag reads "0" or "1".
    for (const auto& c : cases) {
        EXPECT_EQ(screenRowShape(c.row).kind, c.kind) << "row " << c.row;
        EXPECT_EQ(values.StoredText(c.row), QString::fromUtf16(c.stored)) << "row " << c.row;
    }

    values.SetText(kRowCurrentUnitCode, u"1234567890123"_qs);
    EXPECT_EQ(values.Text(kRowCurrentUnitCode), u"123456789012"_qs) << "twelve characters";
    // A variant row holds text or a number, and its kind is kept in a row of its own. Only the
    // first is switched to text here, so the second still takes 42 and stores it as "42".
    values.SetNumber(kRowVariantKind1, kVariantKindText);
    values.SetText(kRowVariant1, u"見出し"_qs);
    values.SetNumber(kRowVariant2, 42);
    EXPECT_EQ(values.StoredText(kRowVariant1), u"見出し"_qs);
    EXPECT_EQ(values.StoredText(kRowVariant2), u"42"_qs);

    // Selection and subject are turned into one flag row, and the pair 9, 9 lands on row 193. A
    // selection number that does not exist reads as false.
    values.SetSubjectSelected(9, 9, true);
    EXPECT_TRUE(values.Flag(193)) << "the last flag of the last selection";
    EXPECT_TRUE(values.SubjectSelected(10, 0)) << "the guidance record's selection starts set";
    EXPECT_FALSE(values.SubjectSelected(11, 0)) << "outside the selections";
}

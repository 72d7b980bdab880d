// The unit-list workbook of the awkward class written to a file and read back from that file as the import reads
// it: a self-made 国語 unit among the maker's units (weight 200, the 言語 parts 漢字 and 言葉, a part without an
// expected score, sentences with a line break and of the longest length the class keeps) comes back as the class
// holds it, and the maker's units stay where they are.
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "classcontext/ClassTestList.h"
#include "gridloom/CGridloomBuilder.h"
#include "settings/CDbUnitSetting.h"
#include "settings/TermSlotHasMakerTest.h"
#include "settings/UnitListImport.h"
#include "settings/UnitListImportWrite.h"
#include "settings/UnitListWorkbookIds.h"
#include "settings/UnitSettingExport.h"
#include "store/XmlTableCursor.h"
#include "tests/reports/lists/SchoolSizeClass.h"
#include "tests/support/TestOutput.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace tests {
namespace {

// The subject code comes first, then three 観点コード: 105 is the 言語 row, whose marks are checked below
// as the sum of its parts 151 (漢字) and 152 (言葉).
constexpr int kRoundTripJapanese = 10;
constexpr int kRoundTripLanguage = 105;
constexpr int kRoundTripKanji = 151;
constexpr int kRoundTripWords = 152;

struct RoundTripCase {
    const char* name;
    // 2 makes the test go by twoTermPeriod with the slots 4 and 5, any other value by
    // threeTermPeriod with the slots 1 to 3.
    int termDivision;
    int levels;
    bool languageMerged;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoundTripCase; without it a failing case is printed as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

class UnitListRoundTrip : public testing::TestWithParam<RoundTripCase> {};

using RoundTripSentence = std::tuple<int, int, QString, QString>;  // ランク, 観点コード, 評価区分, 所見

// The class is changed in two ways before the export: the unit through SaveUnitSettings, its
// sentences straight in class.xml. Then the context is loaded again, so that the export and the
// lookups of the import start from what was stored. The lists built on the way are the expected
// side of the comparison.
TEST_P(UnitListRoundTrip, ASelfMadeUnitComesBackFromTheFileAsTheClassHoldsIt) {
    const RoundTripCase& c = GetParam();
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    const auto made = folder.MakeClass(AwkwardClass(c.termDivision, c.levels, false, c.languageMerged));
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    classcontext::CClassContext context;
    ASSERT_TRUE(folder.OpenClass(context, made->archive));
    const bool twoTerms = c.termDivision == 2;
    const std::vector<int> terms = twoTerms ? std::vector<int>{4, 5} : std::vector<int>{1, 2, 3};
    // A unit carries a slot for each term division; the test goes by the one its class uses.
    const auto termOf = [twoTerms](const classcontext::_stClassUnit& u) {
        return twoTerms ? u.twoTermPeriod : u.threeTermPeriod;
    };

    // The subject's units as the unit settings screen holds them, and a self-made unit after the first unit of the
    // last term, made of that unit's viewpoints.
    std::vector<classcontext::_stClassUnit> units;
    // Runs parallel to units: lists[i] holds the viewpoints of units[i], so what is inserted in
    // one must go into the other at the same index.
    std::vector<settings::UnitViewpointList> lists;
    for (const int term : terms) {
        classcontext::CUnitList::Units ofTerm;
        context.units().GetAllUnitsOfPeriod(ofTerm, kRoundTripJapanese, term);
        for (const classcontext::_stClassUnit* u : ofTerm) {
            // A unit is taken on the pass for its own slot alone, whatever else the call returns.
            // Unit and rows are copied, so they outlast the reload of the context further down.
            if (termOf(*u) == term) {
                units.push_back(*u);
                settings::UnitViewpointList list;
                for (const auto* row : classcontext::FindCriteriaRowsOfUnit(context.criteria(), u->unitCode)) {
                    list.push_back(*row);
                }
                lists.push_back(list);
            }
        }
    }
    const auto model = std::find_if(units.begin(), units.end(),
                                    [&](const classcontext::_stClassUnit& u) { return termOf(u) == terms.back(); });
    ASSERT_NE(model, units.end());
    // The index is kept because the insert below invalidates the iterator.
    const auto at = static_cast<std::size_t>(model - units.begin());
    classcontext::_stClassUnit own = *model;
    // Subject and grade are the ones given to the import in input.merge below; the unit code is
    // compared after the read, so the two places must agree.
    own.unitCode = settings::unitlist::ImportedUnitCode(kRoundTripJapanese, 3, 1);
    own.baseUnitCode.clear();
    own.testCode.clear();
    // The first character lies outside the Basic Multilingual Plane and takes two UTF-16 units in
    // a QString, and the gap is an ideographic space; the comparison of names fails if either is
    // cut or changed on the way.
    own.unitName = u"\U00020BB7野の読み　物語"_qs;
    own.count = u"漢1"_qs;
    own.weight = 200;
    own.selfMade = own.used = own.tallied = true;
    // The two locks get opposite values, so that a mix-up of their columns shows in the
    // comparison.
    own.pointsLocked = false;
    own.attitudeLocked = true;
    own.scoresEntered = own.attitudeEntered = false;
    settings::UnitViewpointList ownList = lists[at];
    std::vector<std::pair<int, int>> parts;  // 観点コード, ランク of the parts with sentences
    bool kanjiSeen = false;
    for (settings::_stUnitViewpoint& v : ownList) {
        v.unitCode = own.unitCode;
        if (v.viewpointCode == kRoundTripWords) {
            v.expectedScore = -1;  // a part without an expected score
        }
        kanjiSeen = kanjiSeen || v.viewpointCode == kRoundTripKanji;
        // Rows of rank 0 or less and the attitude viewpoint get no sentences.
        if (v.rank > 0 && v.viewpointName != u"関意態"_qs) {
            parts.emplace_back(v.viewpointCode, v.rank);
        }
    }
    // Without a 漢字 row the check of the 言語 sum would prove nothing, so the test stops here.
    ASSERT_TRUE(kanjiSeen) << "the unit has the 言語 parts";
    units.insert(units.begin() + static_cast<std::ptrdiff_t>(at) + 1, own);
    lists.insert(lists.begin() + static_cast<std::ptrdiff_t>(at) + 1, ownList);
    // The copy still has the order of its model, so the whole list is numbered anew from 1 across
    // the terms: with the model at index 4 the model gets 5, the self-made unit 6 and the unit
    // after it 7.
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i].order = static_cast<int>(i) + 1;
    }
    {
        // The block ends the service before the cursor opens the same archive.
        settings::CDbUnitSetting service(&context);
        ASSERT_TRUE(settings::SaveUnitSettings(kRoundTripJapanese, lists, service, units, {}));
    }
    // Its standard sentences: A, B and C of every part, one with a line break, one of 52 characters.
    std::vector<RoundTripSentence> written;
    {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(cursor.Open(made->archive, u"class.xml"_qs));
        int n = 0;
        for (const auto& [code, rank] : parts) {
            for (const QString& letter : {u"A"_qs, u"B"_qs, u"C"_qs}) {
                // n runs on over all parts, so the two special texts fall on A and B of the first
                // part. From the third on the text names its viewpoint code and letter, as in
                // 所見151（A）, which lets a sentence in the wrong block show.
                const QString text = n == 0   ? QString(52, u'あ')
                                     : n == 1 ? u"声に出して\r\n読みました"_qs
                                              : QStringLiteral("所見%1（%2）").arg(code).arg(letter);
                ++n;
                // These four go in as attribute and as field, 教科コード as attribute only and 所見 as
                // field only. The fields keep the order in which UnitSheetOfAClassTest reads this
                // table by place: unit, rank, viewpoint, mark, sentence.
                for (const auto& [field, value] :
                     {std::pair{u"単元コード"_qs, own.unitCode}, std::pair{u"ランク"_qs, QString::number(rank)},
                      std::pair{u"観点コード"_qs, QString::number(code)}, std::pair{u"評価区分"_qs, letter}}) {
                    cursor.AddAttribute(field, value);
                    cursor.AddField(field, value);
                }
                cursor.AddAttribute(u"教科コード"_qs, QString::number(kRoundTripJapanese));
                cursor.AddField(u"所見"_qs, text);
                cursor.AddRow();
                written.emplace_back(rank, code, letter, text);
            }
        }
        // The rows gathered by AddRow go into the table here, and Save must follow for them to
        // reach the archive.
        ASSERT_TRUE(cursor.InsertRows({}, {}, u"標準単元所見文"_qs));
        ASSERT_TRUE(cursor.Save());
    }
    // The cursor wrote to class.xml past the context, which therefore has to load its units and
    // criteria again before the export.
    classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders();
    ASSERT_NE(loaders, nullptr);
    ASSERT_TRUE(loaders->LoadClassUnits(context));
    ASSERT_TRUE(loaders->LoadUnitViewpointCriteria(context));

    const QString path =
        testOutputFolder(kListReportsSuite) + u"/unit-list-round-trip-"_qs + QString::fromUtf8(c.name) + u".xls"_qs;
    // A file left by an earlier run must not stand in for one that was not written.
    QFile::remove(path);
    // One flag for each term slot; a class of two terms leaves the third off.
    ASSERT_TRUE(settings::WriteUnitList(context, {{kRoundTripJapanese, u"国語"_qs, {true, true, !twoTerms}}}, path));

    // Read back as the import reads the file.
    gridloom::CGridloomBuilder builder(path);
    ASSERT_TRUE(builder.SelectSheet(u"国語"_qs));
    // Holds the builder by reference, so the builder has to live as long as cells is used, the
    // error message below included.
    const settings::unitlist::SheetCells cells = [&builder](int row, int column) {
        return builder.CellText(row, column, settings::unitlist::kMaxCellChars);
    };
    settings::unitlist::SheetInput input;
    input.merge.subjectCode = kRoundTripJapanese;
    input.merge.grade = 3;
    input.merge.terms = {twoTerms, terms};
    // The lookups answer from the reloaded context and not from the lists built above, so the
    // import meets the class as stored.
    input.merge.classUnits = [&](int term) {
        classcontext::CUnitList::Units ofTerm;
        context.units().GetAllUnitsOfPeriod(ofTerm, kRoundTripJapanese, term);
        std::vector<classcontext::_stClassUnit> copies;
        for (const classcontext::_stClassUnit* u : ofTerm) {
            copies.push_back(*u);
        }
        return copies;
    };
    input.merge.makerTerm = [&](int term) {
        // A result of exactly 1 counts as yes, any other as no.
        return settings::TermSlotHasMakerTest(context, kRoundTripJapanese, term, 1) == 1;
    };
    input.viewpointCode = [&](const QString& name) {
        return settings::unitlist::ViewpointCodeByName(made->archive, kRoundTripJapanese, name);
    };
    input.keptViewpoints = [&](const QString& unitCode) {
        std::vector<classcontext::_stUnitPointEval> kept;
        for (const auto* row : classcontext::FindCriteriaRowsOfUnit(context.criteria(), unitCode)) {
            kept.push_back(*row);
        }
        return kept;
    };
    // The streamed std::get is evaluated only when the assertion fails, so it does not throw after
    // a good read. The second assertion makes the std::get of SubjectImport sure to succeed.
    const auto read = settings::unitlist::ReadUnitListSheet(cells, input);
    ASSERT_FALSE(std::holds_alternative<settings::unitlist::CellError>(read))
        << settings::unitlist::CellErrorMessage(cells, std::get<settings::unitlist::CellError>(read)).toStdString();
    ASSERT_TRUE(std::holds_alternative<settings::unitlist::SubjectImport>(read));
    const settings::unitlist::SubjectImport& back = std::get<settings::unitlist::SubjectImport>(read);

    // The units in their places, the maker's as they were.
    ASSERT_EQ(back.units.size(), units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(units[i].unitName.toStdString());
        EXPECT_EQ(back.units[i].unitCode, units[i].unitCode);
        EXPECT_EQ(back.units[i].unitName, units[i].unitName);
        EXPECT_EQ(back.units[i].weight, units[i].weight);
        EXPECT_EQ(back.units[i].count, units[i].count);
        EXPECT_EQ(termOf(back.units[i]), termOf(units[i]));
        EXPECT_EQ(back.units[i].selfMade, units[i].selfMade);
        EXPECT_EQ(back.units[i].used, units[i].used);
        EXPECT_EQ(back.units[i].attitudeLocked, units[i].attitudeLocked);
        EXPECT_EQ(back.units[i].pointsLocked, units[i].pointsLocked);
    }

    // The self-made unit's viewpoints: every one but the attitude's as stored; 言語 adds up its parts.
    std::vector<classcontext::_stUnitPointEval> ownBack;
    for (const classcontext::_stUnitPointEval& v : back.viewpoints) {
        if (v.unitCode == own.unitCode) {
            ownBack.push_back(v);
        }
    }
    // Both lists are sorted by rank before they are paired by index. The sort is stable, so rows
    // of equal rank must already stand in the same order on both sides.
    const auto sortByRank = [](std::vector<classcontext::_stUnitPointEval>& rows) {
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
    };
    std::vector<classcontext::_stUnitPointEval> ownHeld(ownList.begin(), ownList.end());
    sortByRank(ownHeld);
    sortByRank(ownBack);
    ASSERT_EQ(ownBack.size(), ownHeld.size());
    int kanjiFull = 0;
    int wordsFull = 0;
    int kanjiExpected = 0;
    for (const auto& v : ownHeld) {
        kanjiFull += v.viewpointCode == kRoundTripKanji ? v.fullMarks : 0;
        // 言葉 holds -1 for no expected score and is left out of the sum: with 30 for 漢字, for
        // example, 言語 must come back with 30 and not 29.
        kanjiExpected += v.viewpointCode == kRoundTripKanji ? v.expectedScore : 0;
        wordsFull += v.viewpointCode == kRoundTripWords ? v.fullMarks : 0;
    }
    for (std::size_t i = 0; i < ownHeld.size(); ++i) {
        SCOPED_TRACE(ownHeld[i].viewpointName.toStdString());
        EXPECT_EQ(ownBack[i].viewpointCode, ownHeld[i].viewpointCode);
        EXPECT_EQ(ownBack[i].rank, ownHeld[i].rank);
        EXPECT_EQ(ownBack[i].back, ownHeld[i].back);
        // 言語 is tested first, whatever its rank, as its marks come from the parts. Rows of rank 0
        // or less are compared by code, rank and back alone.
        if (ownHeld[i].viewpointCode == kRoundTripLanguage) {
            EXPECT_EQ(ownBack[i].fullMarks, kanjiFull + wordsFull);
            EXPECT_EQ(ownBack[i].expectedScore, kanjiExpected);
        } else if (ownHeld[i].rank > 0) {
            EXPECT_EQ(ownBack[i].fullMarks, ownHeld[i].fullMarks);
            EXPECT_EQ(ownBack[i].expectedScore, ownHeld[i].expectedScore);
        }
    }

    // Its sentences, as the class holds them; a line break comes back as the spreadsheet's own (a line feed), which
    // every reader of the class takes as the same break.
    std::vector<RoundTripSentence> sentences;
    for (const settings::unitlist::UnitOpinion& o : back.opinions) {
        // Opinions with an empty text have no counterpart in written and are passed over.
        if (o.unitCode == own.unitCode && !o.text.isEmpty()) {
            sentences.emplace_back(o.rank, o.viewpointCode, o.grade, QString(o.text).remove(u'\r'));
        }
    }
    // With the carriage returns gone from both sides, "\r\n" and "\n" compare as the same break.
    for (RoundTripSentence& s : written) {
        std::get<3>(s).remove(u'\r');
    }
    // Tuples sort by rank, code, letter and text, so the order of the import does not matter,
    // while a missing or doubled sentence still fails.
    std::sort(sentences.begin(), sentences.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(sentences, written);
}

INSTANTIATE_TEST_SUITE_P(AwkwardClasses, UnitListRoundTrip,
                         testing::Values(RoundTripCase{"three-terms-five-levels-merged", 3, 5, true},
                                         RoundTripCase{"two-terms-three-levels-apart", 2, 3, false}),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                             // GoogleTest allows no dashes in test names, so c.name cannot serve
                             // here. Names must also differ within the suite: a further case needs
                             // its own branch.
                             return info.param.termDivision == 3 ? std::string("ThreeTermsFiveLevelsMerged")
                                                                 : std::string("TwoTermsThreeLevelsApart");
                         });

}  // namespace
}  // namespace tests

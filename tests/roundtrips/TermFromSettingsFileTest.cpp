// A term of a subject taken from the class settings file of another class of the grade, as the test settings page
// saves it, in classes of three terms and of two: the class's term then holds the source's term, every table of it (the
// test, its units with their viewpoints, thresholds and sentences, the term-end thresholds) field for field, and
// nothing of the other terms and subjects changes; of the term's former units the pupils' rows go with them.
#include "classdata/DocumentAccess.h"
#include "settings/CTestSettings.h"
#include "settings/ClassSettingsFile.h"
#include "settings/SettingsFileSlots.h"
#include "settings/TestSettingsRecords.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/support/ClassTables.h"
#include "tests/support/FullClass.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace tests {
namespace term_trip {
namespace {

const QString kClassXml = u"class.xml"_qs;
constexpr int kArithmetic = 30;
// The maker's third-grade 算数 tests a term can take: 学期刊 for three terms, 上下刊 for two.
const QString kTestA = u"1330203"_qs;
const QString kTestB = u"1330103"_qs;
const QString kHalfA = u"1330204"_qs;
const QString kHalfB = u"1330104"_qs;

// A class of the table: its seed and its terms, with the tests each term of the source and of the taker holds (the
// first differs), the field by which a unit names its term and the periods of the standard term-end sentences that
// go with the first term (a two-term class's first volume takes those of periods 1 and 4).
struct TermCase {
    int seed;
    int termDivision;
    int mode;  // per term (学期刊 in slots 1 to 3) or per volume (上下刊, 前期 and 後期 in slots 4 and 5)
    int firstTerm;  // the code of the first term
    std::vector<QString> sourceTests;
    std::vector<QString> takerTests;
    const char16_t* unitTermField;
    std::set<QString> sentencePeriods;
};
const TermCase kCases[] = {
    {5, 3, settings::kTermMode, 1, {kTestA, kTestB, kTestA}, {kTestB, kTestA, kTestB}, u"実施時期三学期制", {u"1"_qs}},
    {37, 3, settings::kTermMode, 1, {kTestA, kTestB, kTestA}, {kTestB, kTestA, kTestB}, u"実施時期三学期制", {u"1"_qs}},
    {5, 2, settings::kVolumeMode, 4, {kHalfA, kHalfB}, {kHalfB, kHalfA}, u"実施時期前後期制", {u"1"_qs, u"4"_qs}},
    {37, 2, settings::kVolumeMode, 4, {kHalfA, kHalfB}, {kHalfB, kHalfA}, u"実施時期前後期制", {u"1"_qs, u"4"_qs}},
};

// The maker's test of that code in the slot.
bool chooseTest(settings::_stTestTerm& slot, const QString& testCode) {
    slot.chosenPublisher = settings::kMakerPublisher;
    const settings::_stTestPublisher* maker = slot.GetPublisher(slot.FindPublisher(settings::kMakerPublisher));
    for (size_t k = 0; maker && k < maker->kinds.size(); ++k) {
        for (size_t t = 0; t < maker->kinds[k].tests.size(); ++t) {
            if (maker->kinds[k].tests[t].testCode == testCode) {
                slot.SelectKind(static_cast<int>(k));
                slot.SelectTextbook(static_cast<int>(t));
                return true;
            }
        }
    }
    return false;
}

// The class's saved test choices, as the test settings page loads them.
void loadModel(settings::CTestSettings& model, const QString& archive, int grade) {
    model.LoadTestMaster(grade);
    model.LoadClassChoices(archive);
}

// Saves the model's changes into the class as the test settings page does: applied, then saved.
bool save(settings::CTestSettings& model, const QString& archive, const FullClassOptions& o) {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, kClassXml)) {
        return false;
    }
    store::DocumentChange change(archive, kClassXml);
    const bool saved =
        model.ApplyChanges(model.CollectChanges(), cursor, o.grade, o.evaluationLevels, o.termDivision) &&
        change.Save();
    cursor.Close();
    store::MyXmlRWApp::ReleaseXML(archive, kClassXml);
    return saved;
}

// 算数 per term (or volume), each term's test by code, the terms from the case's first code on.
bool setTerms(const QString& archive, const FullClassOptions& o, const TermCase& c, const std::vector<QString>& tests) {
    settings::CTestSettings model;
    loadModel(model, archive, o.grade);
    settings::_stTestSubject* subject = model.GetSubjectByCode(kArithmetic);
    if (!subject) {
        return false;
    }
    subject->SetUsed(true);
    subject->SetMode(c.mode);
    for (size_t t = 0; t < tests.size(); ++t) {
        settings::_stTestTerm* slot = subject->GetTermByCode(c.firstTerm + static_cast<int>(t));
        if (!slot) {
            return false;
        }
        slot->registered = true;
        if (!chooseTest(*slot, tests[t])) {
            return false;
        }
    }
    return save(model, archive, o);
}

// Which rows of a table are the term's (of 算数, the first term): by the row's own term or by its unit's.
struct TermRows {
    std::set<QString> units;  // 単元コード of 算数's units of the term
    QString term;
    std::set<QString> sentencePeriods;

    TermRows(const ClassTables& tables, const TermCase& c)
        : term(QString::number(c.firstTerm)), sentencePeriods(c.sentencePeriods) {
        for (const TableRow& unit : tables.at(u"T_単元情報"_qs)) {
            if (unit.at(u"教科コード"_qs) == QString::number(kArithmetic) &&
                unit.at(QString::fromUtf16(c.unitTermField)) == term) {
                units.insert(unit.at(u"単元コード"_qs));
            }
        }
    }
    bool holds(const TableRow& row) const {
        if (const auto unit = row.find(u"単元コード"_qs); unit != row.end()) {
            return units.contains(unit->second);
        }
        const auto subject = row.find(u"教科コード"_qs);
        const auto term = row.find(u"期コード"_qs);
        if (subject == row.end() || term == row.end() || subject->second != QString::number(kArithmetic)) {
            return false;
        }
        // A standard term-end sentence by its own periods; every other row by the term's code.
        return row.contains(u"期末所見コード"_qs) ? sentencePeriods.contains(term->second) : term->second == this->term;
    }
};

// The codes of the units the filter keeps, in each subject's order (実施順).
template <typename Keep>
QString unitOrder(const ClassTables& tables, Keep keep) {
    std::vector<std::tuple<int, int, QString>> units;
    for (const TableRow& unit : tables.at(u"T_単元情報"_qs)) {
        if (keep(unit)) {
            units.emplace_back(unit.at(u"教科コード"_qs).toInt(), unit.at(u"実施順"_qs).toInt(),
                               unit.at(u"単元コード"_qs));
        }
    }
    std::sort(units.begin(), units.end());
    QStringList codes;
    for (const auto& [subject, order, code] : units) {
        codes << code;
    }
    return codes.join(u' ');
}

// The tables a term's settings are made of; the others are the pupils' or the class's.
const QStringList kTermTables = {u"テスト設定"_qs,     u"単元情報"_qs,     u"単元観点評価"_qs, u"標準単元所見文"_qs,
                                 u"標準期末所見文"_qs, u"期末観点評価"_qs, u"期末教科評価"_qs};

class TermFromSettingsFile : public testing::TestWithParam<TermCase> {};

TEST_P(TermFromSettingsFile, TheTermIsTheSourcesAndNothingElseChanges) {
    const TermCase& c = GetParam();
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    FullClassOptions source = GeneratedClass(static_cast<quint64>(c.seed));
    source.grade = 3;
    source.termDivision = c.termDivision;
    source.ownTestsSubject = 0;
    source.className = u"2"_qs;
    FullClassOptions taker = source;
    taker.className = u"1"_qs;
    taker.seed = source.seed + 1;
    const auto from = folder.MakeClass(source);
    ASSERT_TRUE(from) << folder.lastError().toStdString();
    const auto to = folder.MakeClass(taker);
    ASSERT_TRUE(to) << folder.lastError().toStdString();
    // The source's first term takes another test than the taker's.
    ASSERT_TRUE(setTerms(from->archive, source, c, c.sourceTests));
    ASSERT_TRUE(setTerms(to->archive, taker, c, c.takerTests));
    TempFolder files;
    const QString file = files.file(u"クラス設定データ(3年2組).zip"_qs);
    ASSERT_EQ(settings::WriteClassSettingsFile(from->archive, file), settings::SettingsFileWrite::Written);

    const ClassTables sourceTables = ReadClassTables(from->archive);
    const ClassTables before = ReadClassTables(to->archive);
    settings::CTestSettings model;
    loadModel(model, to->archive, taker.grade);
    settings::_stTestTerm* slot = model.GetSubjectByCode(kArithmetic)->GetTermByCode(c.firstTerm);
    ASSERT_NE(slot, nullptr);
    {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(cursor.Open(file, kClassXml));
        ASSERT_TRUE(settings::CheckSettingsFile(file, model, cursor, nullptr, taker.grade, taker.evaluationLevels,
                                                taker.termDivision, kArithmetic, c.firstTerm));
        cursor.Close();
        store::MyXmlRWApp::ReleaseXML(file, kClassXml);
    }
    slot->settingsFile = file;
    ASSERT_TRUE(save(model, to->archive, taker));

    // What the taker is to hold: its own rows but the first term's, the source's rows of that term in the term's
    // tables, and of the pupils' rows none of the former units of the term.
    const TermRows mine(before, c);
    const TermRows theirs(sourceTables, c);
    ClassTables expected;
    for (const auto& [table, rows] : before) {
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(expected[table]),
                     [&](const TableRow& row) { return !mine.holds(row); });
    }
    for (const QString& table : kTermTables) {
        if (const auto found = sourceTables.find(u"T_"_qs + table); found != sourceTables.end()) {
            std::copy_if(found->second.begin(), found->second.end(), std::back_inserter(expected[u"T_"_qs + table]),
                         [&](const TableRow& row) { return theirs.holds(row); });
        }
    }
    for (auto& [table, rows] : expected) {
        std::sort(rows.begin(), rows.end());
    }
    ClassTables after = ReadClassTables(to->archive);
    // The units keep their order in the year, the term's in the source's order; their 実施順 is renumbered so that
    // the year runs on without a gap.
    EXPECT_EQ(
        unitOrder(after, [&](const TableRow& unit) { return !mine.holds(unit) && !theirs.holds(unit); }).toStdString(),
        unitOrder(before, [&](const TableRow& unit) { return !mine.holds(unit); }).toStdString());
    EXPECT_EQ(unitOrder(after, [&](const TableRow& unit) { return theirs.holds(unit); }).toStdString(),
              unitOrder(sourceTables, [&](const TableRow& unit) { return theirs.holds(unit); }).toStdString());
    for (ClassTables* tables : {&expected, &after}) {
        for (TableRow& unit : tables->at(u"T_単元情報"_qs)) {
            unit.erase(u"実施順"_qs);
        }
        std::sort(tables->at(u"T_単元情報"_qs).begin(), tables->at(u"T_単元情報"_qs).end());
    }
    const TableComparison comparison = CompareTables(expected, after);
    RecordRoundTrip(u"クラス設定データ → a term of 算数"_qs, u"seed %1, %2 terms"_qs.arg(c.seed).arg(c.termDivision),
                    comparison);
    EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.join(u'\n').toStdString();
    // The term took other units than it had, and the file's term-end thresholds.
    EXPECT_FALSE(theirs.units.empty());
    EXPECT_NE(theirs.units, mine.units);
    EXPECT_TRUE(std::ranges::any_of(sourceTables.at(u"T_期末観点評価"_qs),
                                    [&](const TableRow& row) { return theirs.holds(row); }));
}

INSTANTIATE_TEST_SUITE_P(GeneratedClasses, TermFromSettingsFile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TermCase>& info) {
                             return "seed" + std::to_string(info.param.seed) + "_" +
                                    std::to_string(info.param.termDivision) + "terms";
                         });

}  // namespace
}  // namespace term_trip
}  // namespace tests

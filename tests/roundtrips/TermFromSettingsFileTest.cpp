// A term of a subject taken from the class settings file of another class of the grade, as the test settings page
// saves it: the class's term then holds the source's term, every table of it (the test, its units with their
// viewpoints, thresholds and sentences, the term-end thresholds) field for field, and nothing of the other terms and
// subjects changes; of the term's former units the pupils' rows go with them.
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
// The maker's third-grade 算数 tests a term can take.
const QString kTestA = u"1330203"_qs;
const QString kTestB = u"1330103"_qs;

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

// 算数 per term, each term's test by code.
bool setTerms(const QString& archive, const FullClassOptions& o, const std::vector<QString>& tests) {
    settings::CTestSettings model;
    loadModel(model, archive, o.grade);
    settings::_stTestSubject* subject = model.GetSubjectByCode(kArithmetic);
    if (!subject) {
        return false;
    }
    subject->SetUsed(true);
    subject->SetMode(settings::kTermMode);
    for (int term = 1; term <= static_cast<int>(tests.size()); ++term) {
        settings::_stTestTerm* slot = subject->GetTermByCode(term);
        if (!slot) {
            return false;
        }
        slot->registered = true;
        if (!chooseTest(*slot, tests[term - 1])) {
            return false;
        }
    }
    return save(model, archive, o);
}

// Which rows of a table are the term's (of 算数, the first term): by the row's own term or by its unit's.
struct TermRows {
    std::set<QString> units;  // 単元コード of 算数's units of the term

    explicit TermRows(const ClassTables& tables) {
        for (const TableRow& unit : tables.at(u"T_単元情報"_qs)) {
            if (unit.at(u"教科コード"_qs) == QString::number(kArithmetic) &&
                unit.at(u"実施時期三学期制"_qs) == u"1"_qs) {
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
        return subject != row.end() && term != row.end() && subject->second == QString::number(kArithmetic) &&
               term->second == u"1"_qs;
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

class TermFromSettingsFile : public testing::TestWithParam<int> {};

TEST_P(TermFromSettingsFile, TheTermIsTheSourcesAndNothingElseChanges) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    FullClassOptions source = GeneratedClass(static_cast<quint64>(GetParam()));
    source.grade = 3;
    source.termDivision = 3;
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
    ASSERT_TRUE(setTerms(from->archive, source, {kTestA, kTestB, kTestA}));
    ASSERT_TRUE(setTerms(to->archive, taker, {kTestB, kTestA, kTestB}));
    TempFolder files;
    const QString file = files.file(u"クラス設定データ(3年2組).zip"_qs);
    ASSERT_EQ(settings::WriteClassSettingsFile(from->archive, file), settings::SettingsFileWrite::Written);

    const ClassTables sourceTables = ReadClassTables(from->archive);
    const ClassTables before = ReadClassTables(to->archive);
    settings::CTestSettings model;
    loadModel(model, to->archive, taker.grade);
    settings::_stTestTerm* slot = model.GetSubjectByCode(kArithmetic)->GetTermByCode(1);
    ASSERT_NE(slot, nullptr);
    {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(cursor.Open(file, kClassXml));
        ASSERT_TRUE(settings::CheckSettingsFile(file, model, cursor, nullptr, taker.grade, taker.evaluationLevels,
                                                taker.termDivision, kArithmetic, 1));
        cursor.Close();
        store::MyXmlRWApp::ReleaseXML(file, kClassXml);
    }
    slot->settingsFile = file;
    ASSERT_TRUE(save(model, to->archive, taker));

    // What the taker is to hold: its own rows but the first term's, the source's rows of that term in the term's
    // tables, and of the pupils' rows none of the former units of the term.
    const TermRows mine(before);
    const TermRows theirs(sourceTables);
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
    RecordRoundTrip(u"クラス設定データ → a term of 算数"_qs, u"seed %1"_qs.arg(GetParam()), comparison);
    EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.join(u'\n').toStdString();
    // The term took other units than it had, and the file's term-end thresholds.
    EXPECT_FALSE(theirs.units.empty());
    EXPECT_NE(theirs.units, mine.units);
    EXPECT_TRUE(std::ranges::any_of(sourceTables.at(u"T_期末観点評価"_qs),
                                    [&](const TableRow& row) { return theirs.holds(row); }));
}

INSTANTIATE_TEST_SUITE_P(GeneratedClasses, TermFromSettingsFile, testing::Values(5, 37),
                         [](const testing::TestParamInfo<int>& info) { return "seed" + std::to_string(info.param); });

}  // namespace
}  // namespace term_trip
}  // namespace tests

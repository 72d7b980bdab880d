// The grade-total export of generated classes, imported by another class of the grade as another installation's
// class: the copy the grade total then reads holds every table the export carries as the class holds it, and the
// class as it is (grade, 組, term division, levels, 欠席の扱い).
#include "classcontext/CClassContext.h"
#include "store/MyXmlRWApp.h"
#include "tests/support/ClassTables.h"
#include "tests/support/FullClass.h"
#include "tests/support/TempFolder.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/ExternalClassFiles.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tests {
namespace {

class GradeTotalExport : public testing::TestWithParam<const char*> {};

TEST_P(GradeTotalExport, TheImportedCopyHoldsTheClassAsItIs) {
    const QString name = QString::fromUtf8(GetParam());
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    FullClassOptions options = name == u"Awkward"_qs ? AwkwardClass(3, 5, true, true) : SchoolSizeNamed(name).options;
    options.className = u"1"_qs;
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    FullClassOptions other;
    other.grade = options.grade;
    other.className = u"2"_qs;
    other.pupils = 3;
    const auto taker = folder.MakeClass(other);
    ASSERT_TRUE(taker) << folder.lastError().toStdString();

    TempFolder files;
    const QString file = files.file(u"学年集計用データ.zip"_qs);
    {
        classcontext::CClassContext context;
        ASSERT_TRUE(folder.OpenClass(context, made->archive));
        totals::CDbGradeTotalSetting setting(&context);
        ASSERT_TRUE(setting.ExportClassArchive(file));
    }
    classcontext::CClassContext context;
    ASSERT_TRUE(folder.OpenClass(context, taker->archive));
    totals::CDbGradeTotalSetting setting(&context);
    std::vector<totals::GradeTotalClassRow*> rows;
    ASSERT_TRUE(setting.LoadClassRows(rows));
    const QString external = files.file(u"external"_qs);
    ASSERT_TRUE(QDir().mkpath(external));
    const totals::ImportOutcome outcome = totals::ImportExternalClass(setting, rows, file, external);
    ASSERT_EQ(outcome.result, totals::ImportResult::Imported);
    EXPECT_EQ(outcome.className, u"1"_qs);

    const ClassTables source = ReadClassTables(made->archive);
    const ClassTables copy = ReadClassTables(outcome.copy);
    // Every table the copy holds rows of, as the class holds it; the class setting of what the grade total reads.
    ClassTables expected;
    ClassTables found;
    for (const auto& [table, held] : copy) {
        if (held.empty() || table == u"T_クラス設定"_qs || table == u"T_アプリケーション状態"_qs) {
            continue;
        }
        expected[table] = source.at(table);
        found[table] = held;
    }
    for (const ClassTables* tables : {&source, &copy}) {
        std::vector<TableRow> setting;
        for (const TableRow& row : tables->at(u"T_クラス設定"_qs)) {
            setting.push_back({{u"学年"_qs, row.at(u"学年"_qs)},
                               {u"組"_qs, row.at(u"組"_qs)},
                               {u"期区分"_qs, row.at(u"期区分"_qs)},
                               {u"評価段階"_qs, row.at(u"評価段階"_qs)}});
        }
        (tables == &source ? expected : found)[u"T_クラス設定"_qs] = setting;
        // Of the class's state only its absence rule travels: the grade total rates the class by it.
        std::vector<TableRow> state;
        for (const TableRow& row : tables->at(u"T_アプリケーション状態"_qs)) {
            state.push_back({{u"ID"_qs, row.at(u"ID"_qs)}, {u"欠席の扱い"_qs, row.at(u"欠席の扱い"_qs)}});
        }
        (tables == &source ? expected : found)[u"T_アプリケーション状態"_qs] = state;
    }
    for (const QString& table : {u"T_名簿"_qs, u"T_単元情報"_qs, u"T_単元観点評価"_qs, u"T_単元別得点"_qs}) {
        EXPECT_TRUE(found.contains(table)) << table.toStdString() << " is what the grade total reads";
    }
    const TableComparison comparison = CompareTables(expected, found);
    RecordRoundTrip(u"学年集計用データ (grade-total export)"_qs, name, comparison);
    EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.mid(0, 12).join(u'\n').toStdString();
    store::MyXmlRWApp::ReleaseXML(outcome.copy, u"class.xml"_qs);
}

INSTANTIATE_TEST_SUITE_P(GeneratedClasses, GradeTotalExport, testing::Values("Awkward", "Class45", "Grade2", "Class2"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace tests

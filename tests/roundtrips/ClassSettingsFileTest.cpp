// The class settings file of generated classes, taken by the two ways a class takes it: a class made from it, and
// a class of the grade that takes the whole file in. Each then holds every table the file carries as the class it
// came from holds it, row for row and field for field, with the file's grade, term division and evaluation levels.
#include "accounts/CDbClassCreate.h"
#include "accounts/classpages/ClassSettingsFileImport.h"
#include "settings/ClassSettingsFile.h"
#include "settings/SettingsFileContents.h"
#include "tests/support/ClassTables.h"
#include "tests/support/FullClass.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

// The tables of the file's list, and the class setting's fields of the curriculum.
ClassTables carried(const ClassTables& all, const QStringList& tables) {
    ClassTables kept;
    for (const QString& table : tables) {
        const auto found = all.find(u"T_"_qs + table);
        kept[u"T_"_qs + table] = found == all.end() ? std::vector<TableRow>{} : found->second;
    }
    std::vector<TableRow> setting;
    if (const auto found = all.find(u"T_クラス設定"_qs); found != all.end()) {
        for (const TableRow& row : found->second) {
            setting.push_back({{u"学年"_qs, row.at(u"学年"_qs)},
                               {u"期区分"_qs, row.at(u"期区分"_qs)},
                               {u"評価段階"_qs, row.at(u"評価段階"_qs)}});
        }
    }
    kept[u"T_クラス設定"_qs] = setting;
    return kept;
}

class ClassSettingsFile : public testing::TestWithParam<const char*> {};

TEST_P(ClassSettingsFile, EveryClassTakingTheFileHoldsWhatItCarriesAsTheClassItCameFrom) {
    const QString name = QString::fromUtf8(GetParam());
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    FullClassOptions options = name == u"Awkward3x5"_qs   ? AwkwardClass(3, 5, false, true)
                               : name == u"Awkward2x3"_qs ? AwkwardClass(2, 3, false, false)
                                                          : SchoolSizeNamed(name).options;
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    // A class of the grade that has other tests: two terms where the first has three, and the other way round.
    FullClassOptions other = options;
    other.className = u"2"_qs;
    other.termDivision = options.termDivision == 3 ? 2 : 3;
    other.evaluationLevels = options.evaluationLevels == 3 ? 5 : 3;
    other.pupils = 3;
    other.seed = options.seed + 1;
    other.attendanceNumbers.clear();
    other.transferred.clear();
    other.absences.clear();
    other.blanks.clear();
    other.evaluatedOnly.clear();
    other.weights.clear();
    const auto taker = folder.MakeClass(other);
    ASSERT_TRUE(taker) << folder.lastError().toStdString();

    TempFolder files;
    const QString file = files.file(u"クラス設定データ.zip"_qs);
    ASSERT_EQ(settings::WriteClassSettingsFile(made->archive, file), settings::SettingsFileWrite::Written);
    const ClassTables source = ReadClassTables(made->archive);

    // A class made from the file carries all of its list.
    accounts::CDbClassCreate creation;
    accounts::_stClassCreateInfo record;
    record.input.grade = options.grade;
    record.input.className = u"9"_qs;
    record.input.teacherName = u"佐藤 次郎"_qs;
    record.input.password = u"pw"_qs;
    record.input.settingsFilePath = file;
    ASSERT_TRUE(creation.CreateClassFromSettingsFile(record));
    const QStringList list = settings::SettingsFileList().tables;
    const TableComparison newClass =
        CompareTables(carried(source, list), carried(ReadClassTables(record.newArchivePath), list));
    RecordRoundTrip(u"クラス設定データ → new class"_qs, name, newClass);
    EXPECT_TRUE(newClass.differences.isEmpty()) << newClass.differences.mid(0, 12).join(u'\n').toStdString();

    // A class that takes the whole file in holds its curriculum.
    ASSERT_EQ(accounts::ImportClassSettingsFile(taker->archive, file).outcome, settings::WholeImportOutcome::Imported);
    const QStringList curriculum = settings::kSettingsFileCurriculumTables;
    const TableComparison whole =
        CompareTables(carried(source, curriculum), carried(ReadClassTables(taker->archive), curriculum));
    RecordRoundTrip(u"クラス設定データ → whole import"_qs, name, whole);
    EXPECT_TRUE(whole.differences.isEmpty()) << whole.differences.mid(0, 12).join(u'\n').toStdString();
    EXPECT_GT(whole.fields, 0);
}

INSTANTIATE_TEST_SUITE_P(GeneratedClasses, ClassSettingsFile,
                         testing::Values("Awkward3x5", "Awkward2x3", "Grade1", "Grade5", "Grade6History"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace tests

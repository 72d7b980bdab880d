// The unit settings file (単元設定's 設定ファイル書き出し) carries each unit's lock flags as the class stores them,
// whoever writes it: the class teacher (who no longer holds 社会, given to a special-subject teacher), the
// administrator (who holds nothing), or the special-subject teacher (from his own document). A login that may not
// change a subject locks it on its screens, never in a file that another class reads in.

#include "accounts/CDbClassList.h"
#include "accounts/ClassInfo.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "platform/spreadsheet/Cell.h"
#include "platform/spreadsheet/Sheet.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/xml/XPathText.h"
#include "settings/UnitSettingExport.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/differentials/DifferentialClasses.h"
#include "tests/differentials/DifferentialLogins.h"
#include "tests/support/FullClass.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tests::differentials {
namespace {

constexpr int kJapanese = 10;
constexpr int kSocial = 20;
// The sheet's fixed columns (0-based): the unit's name, its term, and the two lock flags.
constexpr int kNameColumn = 0;
constexpr int kTermColumn = 1;
constexpr int kScoreLockColumn = 6;
constexpr int kAttitudeLockColumn = 7;
constexpr int kFirstUnitRow = 3;

// The lock flags of the subject's units as the archive stores them, by unit name and term (of the class's division).
std::map<std::pair<QString, QString>, std::pair<QString, QString>> storedLocks(const QString& archive, int subject,
                                                                               bool twoTerms) {
    std::map<std::pair<QString, QString>, std::pair<QString, QString>> out;
    store::XmlTableCursor c;
    if (!c.Open(archive, store::classxml::kDocument) ||
        !c.Select(store::classxml::kUnitTable, platform::xml::attributeCondition(u"教科コード"_qs, subject))) {
        return out;
    }
    for (; c.HasRow(); c.MoveNext()) {
        out[{c.GetString(u"単元名"_qs), c.GetString(twoTerms ? u"実施時期前後期制"_qs : u"実施時期三学期制"_qs)}] = {
            c.GetString(u"得点ロックフラグ"_qs), c.GetString(u"関意態ロックフラグ"_qs)};
    }
    return out;
}

class UnitListOfEveryLogin : public testing::TestWithParam<LoginCase> {
protected:
    void TearDown() override { logInAs(Login::ClassTeacher); }
};

TEST_P(UnitListOfEveryLogin, TheFileCarriesTheLocksTheClassStores) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    QString error;
    const ReadClass b = ClassB();
    const std::optional<QString> archive = MakeReadClass(folder, b, error);
    ASSERT_TRUE(archive) << error.toStdString();
    // Every unit unlocked but one 国語 unit's scores and another's attitude; 社会 goes to a special-subject teacher.
    {
        store::XmlTableCursor c;
        ASSERT_TRUE(c.Open(*archive, store::classxml::kDocument));
        ASSERT_TRUE(c.Select(store::classxml::kUnitTable));
        std::vector<std::pair<QString, int>> units;
        for (; c.HasRow(); c.MoveNext()) {
            units.emplace_back(c.GetString(u"単元コード"_qs), c.GetInt(u"教科コード"_qs));
        }
        std::vector<QString> japanese;
        for (const auto& [code, subject] : units) {
            const QString row = platform::xml::attributeCondition(u"単元コード"_qs, code);
            ASSERT_TRUE(c.UpdateBool(u"得点ロックフラグ"_qs, false, store::classxml::kUnitTable, row));
            ASSERT_TRUE(c.UpdateBool(u"関意態ロックフラグ"_qs, false, store::classxml::kUnitTable, row));
            if (subject == kJapanese) {
                japanese.push_back(code);
            }
        }
        ASSERT_GE(japanese.size(), 2u);
        ASSERT_TRUE(c.UpdateBool(u"得点ロックフラグ"_qs, true, store::classxml::kUnitTable,
                                 platform::xml::attributeCondition(u"単元コード"_qs, japanese[0])));
        ASSERT_TRUE(c.UpdateBool(u"関意態ロックフラグ"_qs, true, store::classxml::kUnitTable,
                                 platform::xml::attributeCondition(u"単元コード"_qs, japanese[1])));
        ASSERT_TRUE(c.Save());
        c.Close();
        store::MyXmlRWApp::ReleaseXML(*archive, store::classxml::kDocument);
    }
    {
        accounts::CDbClassList list;
        accounts::ClassRecords classes;
        list.LoadClassList(classes);
        ASSERT_EQ(classes.size(), 1u);
        ASSERT_NO_FATAL_FAILURE(RegisterAndAssign(kSpecialTeacher, u"social1"_qs, kSocial, classes));
    }

    logInAs(GetParam().login);
    classcontext::CClassContext context;
    ASSERT_TRUE(folder.OpenClass(context, *archive));
    const bool twoTerms = b.options.termDivision == 2;
    QTemporaryDir files;
    const QString path = files.filePath(u"units.xlsx"_qs);
    settings::UnitListSubject japanese;
    japanese.subjectCode = kJapanese;
    japanese.subjectName = u"国語"_qs;
    settings::UnitListSubject social;
    social.subjectCode = kSocial;
    social.subjectName = u"社会"_qs;
    ASSERT_TRUE(settings::WriteUnitList(context, {japanese, social}, path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::unique_ptr<platform::spreadsheet::Workbook> book = platform::spreadsheet::readXlsx(file.readAll());
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->sheetCount(), 2);
    int rows = 0;
    int locked = 0;
    for (const auto& [sheet, subject] : {std::pair{0, kJapanese}, std::pair{1, kSocial}}) {
        const platform::spreadsheet::Sheet& s = book->sheet(sheet);
        // The sheet counts rows and columns from 1.
        const auto cell = [&](int row, int column) {
            const platform::spreadsheet::Cell* c = s.find(row + 1, column + 1);
            return c ? platform::spreadsheet::valueText(*c) : QString();
        };
        EXPECT_EQ(cell(kFirstUnitRow - 1, kScoreLockColumn), u"得点\nロックフラグ"_qs);
        EXPECT_EQ(cell(kFirstUnitRow - 1, kAttitudeLockColumn), u"関意態\nロックフラグ"_qs);
        const auto stored = storedLocks(*archive, subject, twoTerms);
        for (int row = kFirstUnitRow; !cell(row, kNameColumn).isEmpty(); ++row) {
            const auto found = stored.find({cell(row, kNameColumn), cell(row, kTermColumn)});
            ASSERT_NE(found, stored.end()) << "sheet " << sheet << " row " << row;
            SCOPED_TRACE(testing::Message() << s.name().toStdString() << " " << cell(row, kNameColumn).toStdString());
            EXPECT_EQ(cell(row, kScoreLockColumn), found->second.first) << "得点ロックフラグ";
            EXPECT_EQ(cell(row, kAttitudeLockColumn), found->second.second) << "関意態ロックフラグ";
            locked += cell(row, kScoreLockColumn) == u"1"_qs ? 1 : 0;
            locked += cell(row, kAttitudeLockColumn) == u"1"_qs ? 1 : 0;
            ++rows;
        }
    }
    EXPECT_GT(rows, 2);
    // The special-subject teacher's document holds the rows of his own subject, none of them locked.
    EXPECT_EQ(locked, GetParam().login == Login::SpecialTeacher ? 0 : 2) << "the locks the class stores, no other";
}

INSTANTIATE_TEST_SUITE_P(Logins, UnitListOfEveryLogin,
                         testing::Values(LoginCase{"ClassTeacher", Login::ClassTeacher},
                                         LoginCase{"Administrator", Login::Administrator},
                                         LoginCase{"SpecialTeacher", Login::SpecialTeacher}),
                         [](const testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests::differentials

// The application state and the 244 screen settings: written at the logout, read at the next login.

#include "accounts/ApplicationState.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "store/CExceptionAppDb.h"
#include "store/SaveXmlChecked.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/AccountsFixture.h"

#include <tuple>

using namespace accounts;

namespace {

class ApplicationStateTest : public tests::AccountsTest {
protected:
    // Each login builds a new context and so destroys the one before: a reference into the earlier
    // context or its application state is dead from then on. The archive path is set before
    // Reload, which reads the class from it. Reload is checked with EXPECT because a failing
    // ASSERT returns without a value, which a function with a result does not allow.
    classcontext::CClassContext& login(const QString& archive) {
        m_context = std::make_unique<classcontext::CClassContext>();
        // As the program's main menu does: the context keeps the pages' screens.
        m_context->SetMainMenuAttached(true);
        m_context->SetArchivePath(archive);
        m_context->ForgetRememberedUnit();
        EXPECT_TRUE(m_context->Reload(false));
        return *m_context;
    }
    // What the logout writes, saved, and the store emptied as at the end of the run.
    void logout() {
        // The context's values are written first, then saved to the archive, and only then is the
        // store emptied. Emptied earlier, it would lose the changes; left filled, it would let the
        // next login find its values in memory instead of in the file. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_TRUE(WriteApplicationState(*m_context, false));
        ASSERT_TRUE(SaveScreenSettings(*m_context));
        ASSERT_TRUE(store::SaveXmlChecked(m_context->archivePath(), u"class.xml"_qs));
        store::resetStoreState();
    }
    // Every screen setting away from its start value.
    void changeEveryScreenSetting(classcontext::CClassContext& context) {
        classcontext::ScreenSettingValues& values = context.screen().values;
        for (int row = 0; row < classcontext::kScreenSettingRows; ++row) {
            switch (classcontext::screenRowShape(row).kind) {
                case classcontext::ScreenValueKind::PageScreen:
                    // The row number is part of the value, here and in the numbers and texts
                    // below, so two settings stored under each other's ID show up in the
                    // comparison. A page row 5 would hold 2005, a number row 5 would hold 1005.
                    context.SetRememberedSubScreen(static_cast<classcontext::MainMenuPage>(row), 2000 + row);
                    break;
                // Nothing is done in the loop for the pupil range and the variants. The range is
                // set through its own accessor below, and a variant needs a kind and a value that
                // agree.
                case classcontext::ScreenValueKind::PupilRange:
                    break;
                case classcontext::ScreenValueKind::Number:
                    values.SetNumber(row, 1000 + row);
                    break;
                case classcontext::ScreenValueKind::Flag:
                    // Inverted rather than set to a fixed value, so the flag differs from its
                    // start value whichever that was.
                    values.SetFlag(row, !values.Flag(row));
                    break;
                case classcontext::ScreenValueKind::Text:
                    values.SetText(row, u"文字"_qs + QString::number(row));
                    break;
                case classcontext::ScreenValueKind::Variant:
                    break;
            }
        }
        // The term and the subject are positions in the class's lists, which the login settles into them.
        context.screen().setCurrentTermPosition(2);
        context.screen().setCurrentSubjectPosition(1);
        context.pupilRange() = {2, 3};
        // A variant is kept as two rows, its kind and its value. The first gets the text kind with
        // a text, the second the kind 3 with a number, so both ways of storing a value are used.
        // The lines must stay after the loop, which would otherwise overwrite number rows with
        // 1000 + row.
        values.SetNumber(classcontext::kRowVariantKind1, classcontext::kVariantKindText);
        values.SetNumber(classcontext::kRowVariantKind2, 3);
        values.SetText(classcontext::kRowVariant1, u"見出し"_qs);
        values.SetNumber(classcontext::kRowVariant2, 42);
    }
    // The index in the list is the row number, which is why a test can pick one setting as
    // written[kRowMoralTextbook]. The rows come from m_context, so the same call after a second
    // login gives the values of the new context.
    QStringList storedScreenSettings() const {
        QStringList rows;
        for (int row = 0; row < classcontext::kScreenSettingRows; ++row) {
            rows << m_context->ScreenSettingText(row);
        }
        return rows;
    }

    std::unique_ptr<classcontext::CClassContext> m_context;
};

TEST_F(ApplicationStateTest, EverythingComesBackAtTheNextLogin) {
    tests::ClassOptions options;
    options.fullApplicationState = true;
    const QString archive = makeClass(options);
    classcontext::CClassContext& first = login(archive);
    EXPECT_FALSE(first.screen().savedSettings) << "a new class has no screen settings yet";

    // A reference into the context: the assignments below change the very state that the logout
    // writes.
    classcontext::_stApplicationState& state = first.applicationState();
    EXPECT_TRUE(state.loaded);
    EXPECT_EQ(state.studyRecordTitle, u"学習のきろく"_qs);
    EXPECT_EQ(state.currentCellColumn, u"得点1"_qs);
    state.unitScoreDirection1 = false;
    state.unitScoreDirection2 = true;
    state.unitScoreDirection3 = false;
    state.attitudeDirection = false;
    state.softKeyboard = 3;
    state.languageAndKanji = false;
    state.studyRecordTitle = u"学びのあしあと"_qs;
    state.miniReportTitle = u"ふりかえり"_qs;
    state.runningTotals = true;
    state.absentCountsAsZero = false;
    state.soundOn = false;
    state.currentPage = 107;
    state.currentSubScreen = 5867;
    state.currentCellColumn = u"関意態"_qs;
    state.currentCellRow = 9;
    state.currentInputMode = 2;
    changeEveryScreenSetting(first);
    {
        store::XmlTableCursor stray;
        ASSERT_TRUE(classdata::OpenDocument(stray, archive, u"class.xml"_qs));
        // ID 500 lies outside the rows 0 to 243. Without this row, a save that only overwrites its
        // own rows and leaves old ones behind would pass the count below.
        tests::AddRow(stray, u"画面設定値"_qs, {{u"ID"_qs, u"500"_qs}}, {{u"設定値"_qs, u"古い"_qs}});
    }
    const QStringList written = storedScreenSettings();
    // This has to be a copy. The next login destroys the first context, and the reference state
    // with it.
    const classcontext::_stApplicationState before = state;
    logout();

    // Exactly rows 0-243, and the textbook choice beside them.
    store::XmlTableCursor rows;
    ASSERT_TRUE(classdata::OpenDocument(rows, archive, u"class.xml"_qs));
    ASSERT_TRUE(rows.Select(u"画面設定値"_qs));
    // The count and the loop belong together: 244 rows in all and each of the 244 IDs present
    // leave no room for the stray row or for a duplicate.
    EXPECT_EQ(rows.GetRowCount(), classcontext::kScreenSettingRows);
    for (int id = 0; id < classcontext::kScreenSettingRows; ++id) {
        ASSERT_TRUE(rows.Exists(u"画面設定値"_qs, u"[@ID=\"%1\"]"_qs.arg(id))) << id;
    }
    ASSERT_TRUE(rows.Select(u"道徳教科書選択設定値"_qs, u"[@教科コード=\"99\"]"_qs));
    EXPECT_EQ(rows.GetRowCount(), 1);
    EXPECT_EQ(rows.GetString(u"設定値"_qs), written[classcontext::kRowMoralTextbook]);
    EXPECT_TRUE(readEntry(archive, u"class.xml"_qs).contains(u"<初回ログイン>1</初回ログイン>"_qs));

    m_menu = std::make_unique<TestMenu>();
    const classcontext::CClassContext& second = login(archive);
    EXPECT_TRUE(second.screen().savedSettings);
    EXPECT_EQ(storedScreenSettings(), written);
    const classcontext::_stApplicationState& after = second.applicationState();
    // Compares the stored fields only; loaded is left out. A field added to the application state
    // must be added here too, or its loss between two logins goes unnoticed.
    const auto fields = [](const classcontext::_stApplicationState& s) {
        return std::tuple(s.unitScoreDirection1, s.unitScoreDirection2, s.unitScoreDirection3, s.attitudeDirection,
                          s.softKeyboard, s.languageAndKanji, s.studyRecordTitle, s.miniReportTitle, s.runningTotals,
                          s.absentCountsAsZero, s.soundOn, s.currentPage, s.currentSubScreen, s.currentCellColumn,
                          s.currentCellRow, s.currentInputMode);
    };
    EXPECT_EQ(fields(after), fields(before));
}

// A title at its limit in characters, with more UTF-16 units than the row's text holds (𠮷, 葛󠄀 and a decomposed
// が), comes back whole at the next login: no half of a character is left at its end.
TEST_F(ApplicationStateTest, TitlesOfWholeCharactersComeBackWhole) {
    const QString archive = makeClass();
    classcontext::CClassContext& first = login(archive);
    const QString study = u"𠮷田の葛󠄀飾葛󠄀葛󠄀葛󠄀𩸽のきろく"_qs;
    const QString mini = u"𩸽𩸽𩸽"_qs + u"か\u3099か\u3099"_qs + u"𠮷𠮷𠮷"_qs + u"つうしんひょう"_qs;
    // Guards the point of the test: the titles must be longer than 20 UTF-16 units. The second has
    // 15 characters but 23 units: three of 𩸽 make 6, two decomposed が make 4, three of 𠮷 make 6
    // and the seven kana make 7.
    ASSERT_GT(study.size(), 20);
    ASSERT_GT(mini.size(), 20);
    first.applicationState().studyRecordTitle = study;
    first.applicationState().miniReportTitle = mini;
    logout();

    m_menu = std::make_unique<TestMenu>();
    const classcontext::_stApplicationState& after = login(archive).applicationState();
    EXPECT_EQ(after.studyRecordTitle, study);
    EXPECT_EQ(after.miniReportTitle, mini);
}

// A new class's row has no 音声再生: the choice the teacher makes on the keyboard still comes back at the next
// login, both ways. The row gets nothing else it lacked.
TEST_F(ApplicationStateTest, ANewClassKeepsItsSoundChoiceFromOneLoginToTheNext) {
    const QString archive = makeClass();
    ASSERT_FALSE(readEntry(archive, u"class.xml"_qs).contains(u"音声再生"_qs));
    for (const bool on : {true, false, true}) {
        m_menu = std::make_unique<TestMenu>();
        classcontext::CClassContext& context = login(archive);
        // The expected value is what the previous round stored. Round one wants false, as the row
        // has no element yet, and stores true; round two wants true and stores false; round three
        // wants false and stores true, which the login after the loop checks.
        EXPECT_EQ(context.applicationState().soundOn, !on) << "as the last logout left it";
        context.applicationState().soundOn = on;
        logout();
    }
    m_menu = std::make_unique<TestMenu>();
    EXPECT_TRUE(login(archive).applicationState().soundOn);
    const QString document = readEntry(archive, u"class.xml"_qs);
    // One element after three logouts: the first adds it and the later ones change it in place.
    EXPECT_EQ(document.count(u"<音声再生>"_qs), 1);
    EXPECT_FALSE(document.contains(u"初回ログイン"_qs));
}

TEST_F(ApplicationStateTest, TheAdministratorStartsWithoutARememberedScreen) {
    const QString archive = makeClass();
    // The mode is set before the login, because the state is read during it.
    common::GetConfig().setAdminMode(true);
    const classcontext::_stApplicationState& state = login(archive).applicationState();
    EXPECT_EQ(state.currentPage, 0);
    EXPECT_EQ(state.currentSubScreen, 0);
    EXPECT_TRUE(state.currentCellColumn.isEmpty());
    EXPECT_EQ(state.currentCellRow, 0);
    EXPECT_EQ(state.currentInputMode, 0);
    EXPECT_EQ(state.softKeyboard, 2) << "everything else as stored";
}

TEST_F(ApplicationStateTest, WithoutARowNothingIsReadOrWritten) {
    tests::ClassOptions options;
    options.applicationStateRow = false;
    const QString archive = makeClass(options);
    m_context = std::make_unique<classcontext::CClassContext>();
    m_context->SetArchivePath(archive);
    // The 4 is a marker. It must outlast the read, which shows that a missing row leaves the state
    // untouched instead of resetting it.
    m_context->applicationState().softKeyboard = 4;
    EXPECT_EQ(ReadApplicationState(*m_context), RowRead::NoRow);
    EXPECT_EQ(m_context->applicationState().softKeyboard, 4);
    EXPECT_FALSE(m_context->applicationState().loaded);
    EXPECT_TRUE(WriteApplicationState(*m_context, true));
    store::XmlTableCursor rows;
    ASSERT_TRUE(classdata::OpenDocument(rows, archive, u"class.xml"_qs));
    // Select succeeds even when the table has no row, so only HasRow tells that the write did not
    // insert one.
    ASSERT_TRUE(rows.Select(u"アプリケーション状態"_qs));
    EXPECT_FALSE(rows.HasRow());
}

TEST_F(ApplicationStateTest, AClassThatCannotBeReadEndsTheWriteWithAnException) {
    m_context = std::make_unique<classcontext::CClassContext>();
    m_context->SetArchivePath(dataFolder() + u"class9_9.zip"_qs);
    // The exception carries the message, which the caller tells: the service shows nothing.
    try {
        // Control should leave through the exception, so the result has no use and the next line
        // is reached only when nothing was thrown.
        std::ignore = WriteApplicationState(*m_context, false);
        ADD_FAILURE() << "no exception";
    } catch (const store::CExceptionAppDb& failure) {
        ASSERT_NE(failure.message, nullptr);
        EXPECT_EQ(QString::fromUtf16(failure.message), u"データベースが存在しなかったため終了します。"_qs);
    }
    EXPECT_FALSE(SaveScreenSettings(*m_context)) << "silent";
    EXPECT_TRUE(m_prompts.messages().empty()) << m_prompts.messageTexts().join(u'\n').toStdString();
}

TEST_F(ApplicationStateTest, ANewClassStartsWithTheDefaultRow) {
    const QString archive = makeClass();
    store::XmlTableCursor cursor;
    ASSERT_TRUE(classdata::OpenDocument(cursor, archive, u"class.xml"_qs));
    // The row the class was made with goes first, so that the one read back below can only come
    // from InsertDefaultApplicationState.
    ASSERT_TRUE(cursor.Delete(u"アプリケーション状態"_qs, {}));
    ASSERT_TRUE(InsertDefaultApplicationState(cursor));
    ASSERT_TRUE(cursor.Select(u"アプリケーション状態"_qs, u"[@ID=\"0\"]"_qs, true));
    QStringList row;
    // Walking by position until the field name is empty covers the whole row. The comparison
    // therefore also fails on an extra field or another order, and an empty value such as
    // カレントセルカラム still counts as a field.
    for (int position = 0; !cursor.GetFieldNameAt(position).isEmpty(); ++position) {
        row << cursor.GetFieldNameAt(position) + u'=' + cursor.GetStringAt(position);
    }
    EXPECT_EQ(row, (QStringList{u"ID=0"_qs, u"単元別得点入力方向1=0"_qs, u"単元別得点入力方向2=0"_qs,
                                u"単元別得点入力方向3=0"_qs, u"関意態入力方向=0"_qs, u"ソフトキーボード状態=1"_qs,
                                u"言語と漢字言葉=0"_qs, u"学習の記録タイトル=学習の記録"_qs,
                                u"ミニ通知表タイトル=ミニ通知表"_qs, u"集計逐次更新=1"_qs, u"欠席の扱い=0"_qs,
                                u"カレントダイアログ=0"_qs, u"カレントサブダイアログ=0"_qs, u"カレントセルカラム="_qs,
                                u"カレントセル行=0"_qs, u"カレント入力モード=0"_qs}));
}

}  // namespace

#include "accounts/CDataTakeOut.h"
#include "accounts/DataTakeOutIds.h"
#include "accounts/TakeOutFolder.h"
#include "app/MainMenuIds.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridMessages.h"
#include "platform/xml/XPathText.h"
#include "program/ProgramScreens.h"
#include "store/MyXmlRWApp.h"
#include "tests/app/menu/MenuFixture.h"
#include "tests/app/menu/TakeOutProgram.h"

#include <gtest/gtest.h>

namespace tests {

namespace {

using accounts::CDataTakeOut;
using platform::xml::attributeCondition;

constexpr int kJapanese = 10;
constexpr int kMusic = 60;

// The class teacher has 国語, the music special-subject teacher 音楽; each takes their subject out to the same stick,
// works on it there and brings it back.
struct TakeOutOrder {
    const char* name;
    int first;
    int second;
};

void PrintTo(const TakeOutOrder& order, std::ostream* os) {
    *os << order.name;
}

class TwoTeachersTakeOutTest : public MenuTest, public ::testing::WithParamInterface<TakeOutOrder> {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerAllScreens();
        program::RegisterProgramScreens();
        ASSERT_NO_FATAL_FAILURE(WriteTakeOutProgram(m_program, m_destination));

        m_archive = makeClass();
        EnterMusicTeacherData(m_archive);
        // Scores of both subjects at home: 国語's in the class's document, 音楽's in the music teacher's own.
        {
            store::XmlTableCursor classXml;
            ASSERT_TRUE(classdata::OpenDocument(classXml, m_archive, u"class.xml"_qs));
            addScore(classXml, u"U10-1"_qs, kJapanese, 71);
            ASSERT_TRUE(classXml.Save());
        }
        store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
        {
            store::XmlTableCursor own;
            ASSERT_TRUE(own.Open(m_archive, u"class_s_1.xml"_qs));
            addScore(own, u"U60-1"_qs, kMusic, 77);
            ASSERT_TRUE(own.Save());
        }
        store::MyXmlRWApp::ReleaseXML(m_archive, u"class_s_1.xml"_qs);
    }
    void TearDown() override {
        asTeacher(kJapanese);
        MenuTest::TearDown();
    }

    static void addScore(store::XmlTableCursor& cursor, const QString& unit, int subject, int score) {
        AddRow(cursor, u"単元別得点"_qs,
               {{u"児童管理番号"_qs, u"1"_qs},
                {u"単元コード"_qs, unit},
                {u"観点コード"_qs, u"0"_qs},
                {u"教科コード"_qs, QString::number(subject)}},
               {{u"児童管理番号"_qs, u"1"_qs},
                {u"単元コード"_qs, unit},
                {u"観点コード"_qs, u"0"_qs},
                {u"ランク"_qs, u"1"_qs},
                {u"得点"_qs, QString::number(score)}});
    }
    // The class teacher, or the music teacher by their special-subject login.
    static void asTeacher(int subject) {
        common::GetConfig().setSpecialTeacherMode(subject == kMusic);
        common::GetConfig().SetSpecialTeacherName(subject == kMusic ? u"音楽 花子"_qs : QString());
    }
    static QString subjectName(int subject) { return subject == kMusic ? u"音楽"_qs : u"国語"_qs; }
    // The score row of the tests' pupil in the subject's unit.
    static QString ofPupil(int subject) {
        return attributeCondition(u"単元コード"_qs, subject == kMusic ? u"U60-1"_qs : u"U10-1"_qs) +
               attributeCondition(u"児童管理番号"_qs, 1);
    }

    // The subject's teacher logs in as the login screen does (the class read afresh) and opens the take-out screen
    // on the stick.
    CDataTakeOut& openScreen(int subject) {
        logout();
        asTeacher(subject);
        store::MyXmlRWApp::ReLoadXML(m_archive, u"class.xml"_qs);
        login(m_archive);
        m_open = true;
        click(menu(), app::kOtherPcButton);
        auto* screen = dynamic_cast<CDataTakeOut*>(shownScreen());
        EXPECT_NE(screen, nullptr);
        m_prompts.answerFolder(m_destination);
        click(*screen, accounts::takeout::kDestinationButton);
        return *screen;
    }
    // Whoever is logged in leaves the school's computer as they entered it.
    void logout() {
        if (m_open) {
            menu().Logout();
            settle();
            m_open = false;
        }
    }
    // Clicks the subject's row of a grid; false when the grid has none.
    static bool pick(CDataTakeOut& screen, bool subjectGrid, int subject) {
        controls::CExGrid& grid = subjectGrid ? screen.subjectGrid() : screen.destinationGrid();
        const QString& column = subjectGrid ? accounts::takeout::kSubjectColumn : accounts::takeout::kDestinationColumn;
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            if (grid.GetCellText(column, row)->startsWith(subjectName(subject))) {
                grid.ClearSelection();
                grid.SelectCells({grid.GetCell(column, row)});
                screen.send(controls::WM_EXGRID_CELLCLICK, controls::GridCellNotice{nullptr, column, row});
                return true;
            }
        }
        return false;
    }
    void takeOut(int subject) {
        CDataTakeOut& screen = openScreen(subject);
        ASSERT_TRUE(pick(screen, true, subject)) << subjectName(subject).toStdString();
        ASSERT_TRUE(screen.item(accounts::takeout::kTakeOutButton)->isEnabled()) << subjectName(subject).toStdString();
        m_prompts.answerMessage(platform::ui::IDOK);
        click(screen, accounts::takeout::kTakeOutButton);
        settle();
    }
    // The work done outside: the subject's score becomes another, in the document its teacher works in there.
    void workOutside(int subject, int score) {
        const accounts::TakeOutPaths copy = accounts::MakeTakeOutPaths(m_destination, m_archive);
        const QString xml = subject == kMusic ? u"class_s_1.xml"_qs : u"class.xml"_qs;
        logout();
        store::MyXmlRWApp::ReleaseXML(copy.classArchive, xml);
        asTeacher(kJapanese);
        {
            store::XmlTableCursor cursor;
            ASSERT_TRUE(subject == kMusic ? cursor.Open(copy.classArchive, xml)
                                          : classdata::OpenDocument(cursor, copy.classArchive, xml));
            ASSERT_TRUE(cursor.Update(u"得点"_qs, QString::number(score), u"単元別得点"_qs, ofPupil(subject)))
                << subjectName(subject).toStdString();
            ASSERT_TRUE(cursor.Save());
        }
        store::MyXmlRWApp::ReleaseXML(copy.classArchive, xml);
        store::MyXmlRWApp::ReleaseXML(copy.classArchive, u"class.xml"_qs);
    }
    // 「<戻す」 for the subject; whether the button let the teacher press it.
    bool takeBack(int subject) {
        CDataTakeOut& screen = openScreen(subject);
        if (!pick(screen, false, subject) || !screen.item(accounts::takeout::kTakeBackButton)->isEnabled()) {
            return false;
        }
        click(screen, accounts::takeout::kTakeBackButton);
        settle();
        return true;
    }
    bool takeOutFolderThere() const {
        const accounts::TakeOutPaths copy = accounts::MakeTakeOutPaths(m_destination, m_archive);
        return QFileInfo::exists(copy.folder) && QFileInfo::exists(copy.launcher);
    }
    // The subject's score as the class teacher reads it at home.
    QStringList scoreAtHome(int subject) {
        logout();
        asTeacher(kJapanese);
        store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
        QStringList scores;
        store::XmlTableCursor cursor;
        if (classdata::OpenDocument(cursor, m_archive, u"class.xml"_qs) &&
            cursor.Select(u"単元別得点"_qs, ofPupil(subject))) {
            for (; cursor.HasRow(); cursor.MoveNext()) {
                scores << cursor.GetString(u"得点"_qs);
            }
        }
        return scores;
    }

    QString m_archive;
    QString m_destination;
    bool m_open = false;
};

// Whoever takes out first, each teacher's subject comes back with the work done on it outside, and the take-out
// folder stays until the last subject in it is home.
TEST_P(TwoTeachersTakeOutTest, EachTeachersWorkComesBackAndTheFolderGoesWithTheLastSubject) {
    const TakeOutOrder& order = GetParam();
    takeOut(order.first);
    takeOut(order.second);
    ASSERT_TRUE(takeOutFolderThere());
    workOutside(kJapanese, 91);
    workOutside(kMusic, 95);

    EXPECT_TRUE(takeBack(order.first)) << "「<戻す」 enabled for the first subject";
    EXPECT_TRUE(takeOutFolderThere()) << "the other subject is still out in it";
    EXPECT_TRUE(takeBack(order.second)) << "「<戻す」 enabled for the second subject";
    EXPECT_FALSE(takeOutFolderThere()) << "both subjects are home";
    EXPECT_TRUE(m_prompts.messageTexts().filter(u"失敗"_qs).isEmpty())
        << m_prompts.messageTexts().join(u'|').toStdString();

    EXPECT_EQ(scoreAtHome(kJapanese), QStringList{u"91"_qs});
    EXPECT_EQ(scoreAtHome(kMusic), QStringList{u"95"_qs});
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoTeachersTakeOutTest,
                         ::testing::Values(TakeOutOrder{"ClassTeacherFirst", kJapanese, kMusic},
                                           TakeOutOrder{"MusicTeacherFirst", kMusic, kJapanese}),
                         [](const ::testing::TestParamInfo<TakeOutOrder>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

}  // namespace tests

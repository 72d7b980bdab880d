// The evaluation criteria screen of the settings menu in a logged-in class: what it shows, the threshold rule of
// the save, the change buttons, the change of every subject of the user, the reset to the masters, the cancel, a
// subject of another teacher, a subject whose tests are all self-made, a failed save and the leave question.
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "evalscreens/CEvalPoint.h"
#include "evalscreens/EvalPointIds.h"
#include "program/ProgramScreens.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/XmlTableCursor.h"
#include "tests/app/menu/GridDriving.h"
#include "tests/app/menu/MenuFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using evalscreens::CEvalPoint;
using namespace evalscreens::evalpoint;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

namespace tests {

namespace {

constexpr int kEvalPointArithmetic = 30;
constexpr int kMusic = 60;
const QString kEvalPointSuite = u"evaluation_screens"_qs;
const QString kTermSubject = u"期末教科評価"_qs;
const QString kTermViewpoint = u"期末観点評価"_qs;

QString n(int value) {
    return QString::number(value);
}

// SetUp builds a class whose criteria are known cell by cell: 80/60 for the term totals, 85/65 for
// the second term of 算数, and 70/50 for its viewpoints. openScreen() reaches the screen through the
// settings menu as a user does, and stored() reads the term-end rows back from the file to compare
// with the grid.
class EvalPointTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerAllScreens();
        program::RegisterProgramScreens();
        ClassOptions options;
        // 音楽 belongs to another teacher.
        options.subjects = {10, 20, 30, 40, 70, 80};
        // Leaving 60 out of the subjects is what makes 音楽 read-only later on and keeps it out of
        // the change of every subject.
        m_archive = makeClass(options);
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        store::XmlTableCursor master;
        ASSERT_TRUE(classdata::OpenDocument(master, common::GetBaseArchivePath(), u"BaseXML.xml"_qs));
        // The viewpoint types come from the base archive, so that the viewpoint codes used in the
        // term rows below are known to the class.
        ASSERT_TRUE(c.CopyTable(master, u"観点種類"_qs, {}));
        ASSERT_TRUE(c.Delete(u"持出し状態"_qs, {}));
        // Gives the attitude row of U30-1 the name by which the screen, and the tests through
        // FindCriteriaRowByName, look for it. Its thresholds stay as makeClass wrote them.
        ASSERT_TRUE(c.Update(u"観点名"_qs, u"関意態"_qs, u"単元観点評価"_qs, u"[@単元コード=\"U30-1\"]"_qs));
        // Both subjects get four rows, term 0 being the whole year. They are added in the order of
        // the terms, so index 2 of a stored() list is the second term.
        for (const int subject : {kEvalPointArithmetic, kMusic}) {
            for (int term = 0; term <= 3; ++term) {
                // 2学期 of 算数 differs from the master.
                const bool own = subject == kEvalPointArithmetic && term == 2;
                termRow(c, kTermSubject, subject, term, 0, own ? 85 : 80, own ? 65 : 60);
            }
        }
        // 思・判・表 has no row in 3学期: that cell group is grey.
        for (int term = 0; term <= 3; ++term) {
            // Three viewpoints over four periods would make twelve rows; leaving out 302 in the
            // third term makes eleven.
            for (const int viewpoint : {304, 302, 301}) {
                if (term != 3 || viewpoint != 302) {
                    termRow(c, kTermViewpoint, kEvalPointArithmetic, term, viewpoint, 70, 50);
                }
            }
        }
        // Saved before the login, so that the context is loaded with these rows.
        ASSERT_TRUE(c.Save());
        c.Close();
        login(m_archive);
    }

    // Adds one term-end row. Viewpoint 0 stands for a subject total, which has no viewpoint
    // column; other values become part of the key. The school year is fixed at 3.
    static void termRow(store::XmlTableCursor& c, const QString& table, int subject, int term, int viewpoint, int a,
                        int b) {
        Pairs keys = {{u"学年"_qs, u"3"_qs}, {u"期コード"_qs, n(term)}, {u"教科コード"_qs, n(subject)}};
        if (viewpoint) {
            keys.emplace_back(u"観点コード"_qs, n(viewpoint));
        }
        // The key columns are repeated among the fields, so the new row carries them beside its
        // thresholds.
        Pairs fields = keys;
        fields.insert(fields.end(),
                      {{u"A評価"_qs, n(a)}, {u"B評価"_qs, n(b)}, {u"C評価"_qs, u"0"_qs}, {u"D評価"_qs, u"0"_qs}});
        AddRow(c, table, keys, fields);
    }

    // The subject is selected before the menu is clicked, because the screen opens on the
    // context's current subject. The screen belongs to the menu here: the test gets a reference
    // and does not delete it.
    CEvalPoint& openScreen(int subject = kEvalPointArithmetic) {
        context().SelectSubject(subject);
        click(menu(), app::kSettingButton);
        settle();
        click(*menu().page(classcontext::MainMenuPage::Setting), app::kCriteriaSettings);
        settle();
        auto* screen = dynamic_cast<CEvalPoint*>(shownScreen());
        EXPECT_NE(screen, nullptr);
        screen->window()->show();
        // Qt gives the keyboard focus to a widget of the active window, and the cells are filled
        // by typing.
        QApplication::setActiveWindow(screen->window());
        settle();
        return *screen;
    }

    // Turns a viewpoint code into the position of its group, which columnOf() needs. It answers -1
    // when the subject has no such group, and a test of self-made tests uses that as its result.
    // Position 0 is the total, so a viewpoint found is at 1 or later.
    static int groupOf(const CEvalPoint& screen, int viewpoint) {
        const auto& groups = screen.criteria().groups;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].viewpointCode == viewpoint) {
                return static_cast<int>(g);
            }
        }
        return -1;
    }
    // "A/B" of the stored rows of a term-end table of the subject, by 期コード (and 観点コード).
    QStringList stored(const QString& table, int subject, int viewpoint = 0) const {
        // Released first, so the rows come from the file and not from a copy in memory that may
        // hold unsaved changes.
        store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
        QStringList rows;
        store::XmlTableCursor c;
        // Conditions are chained: 算数 with viewpoint 301 gives [@教科コード="30"][@観点コード="301"]. Without
        // a viewpoint the subject alone decides, which suits the table of totals.
        QString condition = u"[@教科コード=\""_qs + n(subject) + u"\"]"_qs;
        if (viewpoint) {
            condition += u"[@観点コード=\""_qs + n(viewpoint) + u"\"]"_qs;
        }
        if (!classdata::OpenDocument(c, m_archive, u"class.xml"_qs) || !c.Select(table, condition)) {
            // Not an empty list, which would look like a subject without rows.
            return {u"unreadable"_qs};
        }
        for (; c.HasRow(); c.MoveNext()) {
            rows << c.GetString(u"A評価"_qs) + u'/' + c.GetString(u"B評価"_qs);
        }
        return rows;
    }

    QString m_archive;
};

TEST_F(EvalPointTest, ShowsThePeriodsAndUnitsOfTheSubjectByGroup) {
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen();
    const auto& groups = screen.criteria().groups;
    // The total and the viewpoints 301, 302 and 304.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].name, u"【合計】"_qs);
    EXPECT_GE(groupOf(screen, 301), 1);
    // The year, the three terms and 1学期's unit.
    ASSERT_EQ(screen.lineCount(), 5);
    EXPECT_EQ(CellText(screen.titleGrid(), 0, 0), u"【年間の合計】"_qs);
    // A unit's line stands directly under the term it belongs to. The lines are the year at 0, the
    // first term at 1, U30-1 at 2, then the other two terms at 3 and 4.
    const int unit = screen.lineOfUnit(u"U30-1"_qs);
    EXPECT_EQ(unit, screen.lineOfPeriod(1) + 1);
    EXPECT_EQ(CellText(screen.titleGrid(), 0, unit), u"単元U30-1"_qs);
    // The one period SetUp made different, so a line mixed up with another would show here as
    // 80/60.
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(0, 0), screen.lineOfPeriod(2)), u"85"_qs);
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(0, 1), screen.lineOfPeriod(2)), u"65"_qs);
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(groupOf(screen, 304), 0), 0), u"70"_qs);
    // The unit's attitude criteria, and no data for its other viewpoints or 思・判・表 in 3学期.
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(groupOf(screen, 301), 0), unit), u"40"_qs);
    EXPECT_TRUE(screen.isGrey(unit, groupOf(screen, 302)));
    // SetUp wrote no 302 row for the third term. The 304 row of the same term exists, so greyness
    // belongs to a group within a line, not to the whole line.
    EXPECT_TRUE(screen.isGrey(screen.lineOfPeriod(3), groupOf(screen, 302)));
    EXPECT_FALSE(screen.isGrey(screen.lineOfPeriod(3), groupOf(screen, 304)));
    EXPECT_TRUE(
        screen.mainGrid().GetCell(screen.columnOf(groupOf(screen, 302), 0), unit)->hasFlag(controls::kCellLocked));
    // The change inputs start from the first line.
    EXPECT_EQ(CellText(screen.topBarGrid(), 1, 0), u"80"_qs);
    EXPECT_EQ(CellText(screen.topBarGrid(), 0, 1), u"算数一括変更"_qs);
    // The inputs beside a line start from that line's own total, 85 for the second term, while the
    // top bar starts from the first line's 80.
    EXPECT_EQ(CellText(screen.rowChangeGrid(), 0, screen.lineOfPeriod(2)), u"85"_qs);
    EXPECT_EQ(CellText(screen.groupButtonGrid(), 1, 0), groups[1].name);
    // Registered, the settings page's button is on offer.
    EXPECT_TRUE(menu().page(classcontext::MainMenuPage::Setting)->item(app::kCriteriaSettings)->isEnabled());
    EXPECT_FALSE(screen.IsChanged());
    saveTestPicture(screen.window()->grab().toImage(), kEvalPointSuite, u"criteria_screen"_qs);

    // Every heading stands on one line within its group.
    controls::CExGrid& header = screen.headerGrid();
    // The headings are checked on the drawn picture, because wrapping shows up there and not in
    // the cell's text.
    const QImage drawn = header.grab().toImage();
    const int lineHeight = QFontMetrics(header.gridFont()).height();
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        const controls::GridCell* cell = header.GetCell(g, 0);
        ASSERT_NE(cell, nullptr);
        const QRect place(header.GetCellOrigin(cell), QSize(header.column(g)->width, cell->height));
        // The two bounds start swapped, top at the lower edge and bottom at the upper, so the
        // first dark pixel sets both and later ones widen the span.
        int top = place.bottom();
        int bottom = place.top();
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                // Takes dark pixels as the letters and passes over lighter ones, such as a pale
                // background.
                if (qGray(drawn.pixel(x, y)) < 96) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // The span from the highest to the lowest dark row must fit in one line of the grid's
        // font; a heading wrapped onto a second line would be taller.
        EXPECT_LE(bottom - top + 1, lineHeight) << groups[static_cast<size_t>(g)].name.toStdString();
    }
}

TEST_F(EvalPointTest, ASaveChecksEveryShownGroupAndWritesNothingOnAFailure) {
    struct Case {
        const char* name;
        QString a, b;
        QString message;
    };
    // A must be strictly greater than B, and an empty value has its own message. Each message
    // names the line and the group of the cell at fault, here the year and the total.
    const Case cases[] = {
        {"equal", u"80"_qs, u"80"_qs,
         u"「【年間の合計】」・「【合計】」\r\nの評価基準を A > B になるように設定してください。"_qs},
        {"rising", u"80"_qs, u"81"_qs,
         u"「【年間の合計】」・「【合計】」\r\nの評価基準を A > B になるように設定してください。"_qs},
        {"empty", u"80"_qs, QString(),
         u"「【年間の合計】」・「【合計】」\r\nの評価基準がすべて設定されていません。"_qs},
    };
    const QStringList before = stored(kTermSubject, kEvalPointArithmetic);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        CEvalPoint& screen = openScreen();
        TypeIntoCell(screen.mainGrid(), screen.columnOf(0, 0), 0, c.a);
        TypeIntoCell(screen.mainGrid(), screen.columnOf(0, 1), 0, c.b);
        // One answer is enough: this screen's save goes straight to the check, where the item
        // editor first asks whether to save.
        prompter.answerMessage(IDOK);
        click(screen, evalscreens::evalpoint::kSaveButton);
        EXPECT_EQ(prompter.messageTexts(), QStringList{c.message});
        EXPECT_TRUE(screen.IsChanged());
        // The faulty cell is in the very first line, and the rows of the other periods are
        // unchanged in the file too.
        EXPECT_EQ(stored(kTermSubject, kEvalPointArithmetic), before);
        // Leaving without saving.
        prompter.answerMessage(IDNO);
        EXPECT_EQ(screen.send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    }
}

TEST_F(EvalPointTest, AGroupButtonFillsItsGroupInEveryLineAndTheSaveStoresIt) {
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen();
    const int attitude = groupOf(screen, 301);
    // The group's inputs stand in the same columns as the group in the main grid, so columnOf()
    // serves for both.
    TypeIntoCell(screen.inputGrid(), screen.columnOf(attitude, 0), 0, u"75"_qs);
    TypeIntoCell(screen.inputGrid(), screen.columnOf(attitude, 1), 0, QString());
    prompter.answerMessage(IDOK);
    // A missing B is refused at the button and no cell changes, unlike the bulk row of the item
    // editor, which spreads the empty value and is stopped at the save.
    ClickCellButton(screen.groupButtonGrid(), attitude, 0);
    EXPECT_EQ(prompter.messageTexts(), QStringList{u"全ての評価基準を設定してください。"_qs});
    EXPECT_FALSE(screen.IsChanged());

    TypeIntoCell(screen.inputGrid(), screen.columnOf(attitude, 1), 0, u"45"_qs);
    ClickCellButton(screen.groupButtonGrid(), attitude, 0);
    // The five lines include the unit's. Viewpoint 301 has data in each of them, so no line is
    // left out as grey.
    for (int line = 0; line < screen.lineCount(); ++line) {
        EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(attitude, 0), line), u"75"_qs) << line;
    }
    EXPECT_TRUE(screen.IsChanged());
    click(screen, evalscreens::evalpoint::kSaveButton);
    EXPECT_FALSE(screen.IsChanged());
    // Four stored rows, for the year and three terms. The fifth line is the unit's, kept in the
    // unit's own criteria row and checked below.
    EXPECT_EQ(stored(kTermViewpoint, kEvalPointArithmetic, 301), QStringList(4, u"75/45"_qs));
    // Viewpoint 304 keeps its 70/50: the button changes its own group and no neighbour.
    EXPECT_EQ(stored(kTermViewpoint, kEvalPointArithmetic, 304), QStringList(4, u"70/50"_qs));
    const classcontext::_stUnitPointEval* criteria =
        classcontext::FindCriteriaRowByName(context().criteria(), u"U30-1"_qs, u"関意態"_qs);
    ASSERT_NE(criteria, nullptr);
    EXPECT_EQ(criteria->thresholdA, 75);
    EXPECT_EQ(criteria->thresholdB, 45);
}

TEST_F(EvalPointTest, TheLineAndSubjectButtonsChangeTheirCells) {
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen();
    const int line = screen.lineOfPeriod(2);
    TypeIntoCell(screen.rowChangeGrid(), 0, line, u"90"_qs);
    TypeIntoCell(screen.rowChangeGrid(), 1, line, u"30"_qs);
    ClickCellButton(screen.rowChangeGrid(), 2, line);
    // The second term has data in all four groups, so the line's button reaches each of them.
    for (int g = 0; g < static_cast<int>(screen.criteria().groups.size()); ++g) {
        EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(g, 0), line), u"90"_qs) << g;
    }
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(0, 0), 0), u"80"_qs);
    // Row 1 of the top bar changes the subject shown. Row 0, used in the next test, changes every
    // subject of the user.
    TypeIntoCell(screen.topBarGrid(), 1, 1, u"77"_qs);
    TypeIntoCell(screen.topBarGrid(), 2, 1, u"33"_qs);
    ClickCellButton(screen.topBarGrid(), 3, 1);
    const int unit = screen.lineOfUnit(u"U30-1"_qs);
    // The subject's button reaches the unit's line as well as the periods, but the grey cell of
    // 302 there stays empty: a change does not create criteria where there is no data.
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(0, 1), unit), u"33"_qs);
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(groupOf(screen, 302), 0), unit), QString());
    // Cancelled, the grid shows what was saved.
    prompter.answerMessage(IDOK);
    click(screen, evalscreens::evalpoint::kCancelButton);
    EXPECT_FALSE(screen.IsChanged());
    // 85 and neither 90 nor 77. Neither button had stored anything, so the cancel goes back past
    // both changes to the file's values.
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(0, 0), line), u"85"_qs);
}

TEST_F(EvalPointTest, TheChangeOfEverySubjectTouchesOnlyTheUsersSubjects) {
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen();
    TypeIntoCell(screen.topBarGrid(), 1, 0, u"95"_qs);
    TypeIntoCell(screen.topBarGrid(), 2, 0, u"55"_qs);
    // Made before the click, since the progress steps are reported while the click is handled.
    ProgressRecorder progress;
    prompter.answerMessage(IDYES);
    ClickCellButton(screen.topBarGrid(), 3, 0);
    EXPECT_EQ(progress.steps().filter(u"DB更新完了しました。"_qs).size(), 1);
    EXPECT_TRUE(prompter.messages()[0].text.startsWith(u"全ての評価基準を変更します。"_qs));
    // This button writes to the class itself, without the save button: the rows are in the file
    // right after the click. It covers the totals, the viewpoints and the units' own thresholds.
    EXPECT_EQ(stored(kTermSubject, kEvalPointArithmetic), QStringList(4, u"95/55"_qs));
    EXPECT_EQ(stored(kTermViewpoint, kEvalPointArithmetic, 304), QStringList(4, u"95/55"_qs));
    // 音楽 is not among the user's subjects, so its term rows keep 80/60 and its unit keeps 80.
    EXPECT_EQ(stored(kTermSubject, kMusic), QStringList(4, u"80/60"_qs));
    EXPECT_EQ(context().units().FindUnit(u"U30-1"_qs)->thresholdA, 95);
    EXPECT_EQ(context().units().FindUnit(u"U60-1"_qs)->thresholdA, 80);
    // Already stored: nothing is left to cancel.
    EXPECT_FALSE(screen.IsChanged());
    // The screen must show the new values as well, since the change went to the store and not
    // through the main grid.
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(0, 0), screen.lineOfPeriod(2)), u"95"_qs);
}

TEST_F(EvalPointTest, AFailedChangeOfEverySubjectIsToldAndChangesNothing) {
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen();
    const QStringList before = stored(kTermSubject, kEvalPointArithmetic);
    TypeIntoCell(screen.topBarGrid(), 1, 0, u"95"_qs);
    TypeIntoCell(screen.topBarGrid(), 2, 0, u"55"_qs);
    ProgressRecorder progress;
    {
        // The fault fails the writing of class.xml, so it strikes after the rows may have been
        // changed in memory. Those changes must be undone too.
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, m_archive, u"class.xml"_qs}));
        // The question, the store's own word on the save, and the screen's.
        prompter.answerMessage(IDYES).answerMessage(IDOK).answerMessage(IDOK);
        ClickCellButton(screen.topBarGrid(), 3, 0);
    }
    EXPECT_EQ(prompter.messageTexts().last(), u"全教科一括変更に失敗しました。"_qs);
    EXPECT_FALSE(progress.steps().filter(u"DB更新完了しました。"_qs).size() > 0);
    {
        // An ordinary save of the same document, now without the fault. It would write out
        // whatever the failed change had left in memory, so the comparison after it checks the
        // undoing and not just the failed write.
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        ASSERT_TRUE(c.Save());
    }
    EXPECT_EQ(stored(kTermSubject, kEvalPointArithmetic), before);
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(0, 0), 0), u"80"_qs);
}

TEST_F(EvalPointTest, AResetBringsTheMastersBackAndLeavingAsksToSave) {
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen();
    prompter.answerMessage(IDOK);
    click(screen, evalscreens::evalpoint::kResetButton);
    EXPECT_EQ(prompter.messageTexts(), QStringList{u"算数の評価基準を初期値に戻します。"_qs});
    // The second term goes from its own 85 back to the master's 80, and the year's B of viewpoint
    // 304 from 50 to 60.
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(0, 0), screen.lineOfPeriod(2)), u"80"_qs);
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(groupOf(screen, 304), 1), 0), u"60"_qs);
    // A unit that is not in the master takes the standard values.
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(groupOf(screen, 301), 0), screen.lineOfUnit(u"U30-1"_qs)),
              u"80"_qs);
    EXPECT_TRUE(screen.IsChanged());
    // The reset has changed the grid alone; the file still has the second term's 85/65 until the
    // leave question is answered with Yes.
    EXPECT_EQ(stored(kTermSubject, kEvalPointArithmetic)[2], u"85/65"_qs);
    // Cancel is answered with -1, which keeps the screen open with its edits. Yes saves first and
    // then lets it close.
    prompter.answerMessage(IDCANCEL);
    EXPECT_EQ(screen.send(app::WM_SCREEN_MAYCLOSE), -1);
    EXPECT_EQ(prompter.messageTexts().last(), u"データが編集されています。保存しますか？"_qs);
    prompter.answerMessage(IDYES);
    EXPECT_EQ(screen.send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    EXPECT_EQ(stored(kTermSubject, kEvalPointArithmetic)[2], u"80/60"_qs);
}

TEST_F(EvalPointTest, AnotherTeachersSubjectIsReadOnly) {
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen(kMusic);
    EXPECT_FALSE(screen.editable());
    for (const int id : evalscreens::evalpoint::kEditingButtons) {
        EXPECT_FALSE(screen.item(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(screen.mainGrid().GetCell(0, 0)->hasFlag(controls::kCellLocked));
    // The same typing and click that changed 算数 in the test of the line and subject buttons. Here
    // they must have no effect on the main grid, so the lock holds for the bulk change as well as
    // for typing into a cell.
    TypeIntoCell(screen.topBarGrid(), 1, 1, u"77"_qs);
    TypeIntoCell(screen.topBarGrid(), 2, 1, u"33"_qs);
    ClickCellButton(screen.topBarGrid(), 3, 1);
    EXPECT_EQ(CellText(screen.mainGrid(), 0, 0), u"80"_qs);
    EXPECT_FALSE(screen.IsChanged());
}

TEST_F(EvalPointTest, ASubjectWithOnlySelfMadeTestsHasNoAttitudeColumn) {
    {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        // Turns the test T30 of 算数 into type 99, after which the subject is left with self-made
        // tests. The class is logged into again, so that the context sees the new type.
        ASSERT_TRUE(c.Update(u"テスト種類コード"_qs, u"99"_qs, u"テスト情報"_qs, u"[@テストコード=\"T30\"]"_qs));
        ASSERT_TRUE(c.Save());
    }
    login(m_archive);
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen();
    EXPECT_EQ(groupOf(screen, 301), -1);
    // The total, 302 and 304. The term rows of 301 are still stored; the group disappears because
    // of the kind of tests, not for lack of data.
    EXPECT_EQ(screen.criteria().groups.size(), 3u);
}

// ＜形成プリント＞ of 算数 (35) names its viewpoints as 算数 does; its term-end rows of 思・判・表 and 知識・技能 get
// their columns, and a change of them is stored.
TEST_F(EvalPointTest, TheReviewPrintsViewpointsHaveTheirColumns) {
    constexpr int kReviewPrint = 35;
    {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        // Its test for the year, as class creation registers it.
        const Pairs slot = {{u"使用フラグ"_qs, u"1"_qs},
                            {u"登録フラグ"_qs, u"1"_qs},
                            {u"テストコード"_qs, u"1335199"_qs},
                            {u"教科コード"_qs, n(kReviewPrint)},
                            {u"期コード"_qs, u"0"_qs}};
        Pairs fields = slot;
        fields.insert(fields.end(), {{u"テスト種類コード"_qs, u"99"_qs}});
        AddRow(c, u"テスト設定"_qs, slot, fields);
        // Rows for 302 and 304 in each period, and none for 301.
        for (int term = 0; term <= 3; ++term) {
            termRow(c, kTermSubject, kReviewPrint, term, 0, 80, 60);
            for (const int viewpoint : {302, 304}) {
                termRow(c, kTermViewpoint, kReviewPrint, term, viewpoint, 70, 50);
            }
        }
        ASSERT_TRUE(c.Save());
    }
    login(m_archive);
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen(kReviewPrint);
    ASSERT_EQ(screen.criteria().subjectCode, kReviewPrint);
    const int thinking = groupOf(screen, 302);
    // At least 1, since position 0 belongs to the total.
    ASSERT_GE(thinking, 1);
    ASSERT_GE(groupOf(screen, 304), 1);
    EXPECT_EQ(screen.criteria().groups[static_cast<size_t>(thinking)].name, u"思・判・表"_qs);
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(thinking, 0), screen.lineOfPeriod(1)), u"70"_qs);

    TypeIntoCell(screen.inputGrid(), screen.columnOf(thinking, 0), 0, u"76"_qs);
    TypeIntoCell(screen.inputGrid(), screen.columnOf(thinking, 1), 0, u"46"_qs);
    ClickCellButton(screen.groupButtonGrid(), thinking, 0);
    click(screen, evalscreens::evalpoint::kSaveButton);
    EXPECT_FALSE(screen.IsChanged());
    EXPECT_EQ(stored(kTermViewpoint, kReviewPrint, 302), QStringList(4, u"76/46"_qs));
    EXPECT_EQ(stored(kTermViewpoint, kReviewPrint, 304), QStringList(4, u"70/50"_qs));
    // 76 over 46 keeps the rule, so neither the button nor the save has anything to say.
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(EvalPointTest, AFailedSaveKeepsTheEditsAndLeavesNothingHalfWritten) {
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen();
    const QStringList before = stored(kTermSubject, kEvalPointArithmetic);
    // Only A is changed, and 88 over the stored 60 keeps the threshold rule, so the save gets past
    // the check and fails in the store.
    TypeIntoCell(screen.mainGrid(), screen.columnOf(0, 0), 0, u"88"_qs);
    {
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, m_archive, u"class.xml"_qs}));
        prompter.answerMessage(IDOK);
        // Save() is called directly to see its answer. One OK is queued for the message that tells
        // of the failure.
        EXPECT_FALSE(screen.Save());
    }
    EXPECT_TRUE(screen.IsChanged());
    EXPECT_EQ(CellText(screen.mainGrid(), screen.columnOf(0, 0), 0), u"88"_qs);
    // A later save of the document for another reason does not carry the criteria.
    {
        // The failed save must leave no criteria in the document held in memory, or this unrelated
        // save would carry them into the file.
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        ASSERT_TRUE(c.Save());
    }
    EXPECT_EQ(stored(kTermSubject, kEvalPointArithmetic), before);
    // The edit was kept, so the second try needs no typing. The year, index 0, becomes 88/60 with
    // its B as it was.
    EXPECT_TRUE(screen.Save());
    EXPECT_EQ(stored(kTermSubject, kEvalPointArithmetic)[0], u"88/60"_qs);
}

TEST_F(EvalPointTest, TheSubjectChoiceAsksFirstAndKeepsTheSubjectOnCancel) {
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen();
    auto* combo = screen.itemAs<QComboBox>(evalscreens::evalpoint::kSubjectCombo);
    ASSERT_NE(combo, nullptr);
    const int music = combo->findData(kMusic);
    ASSERT_GE(music, 0);
    TypeIntoCell(screen.mainGrid(), screen.columnOf(0, 0), 0, u"88"_qs);
    // The combo already shows 音楽 when the question comes up; on Cancel the screen sets it back, so
    // that its name matches the criteria below it.
    prompter.answerMessage(IDCANCEL);
    // Setting the index alone sends no activated signal, so it is emitted to stand for the user's
    // choice.
    combo->setCurrentIndex(music);
    emit combo->activated(music);
    settle();
    EXPECT_EQ(screen.subjectCode(), kEvalPointArithmetic);
    EXPECT_EQ(combo->currentData().toInt(), kEvalPointArithmetic);
    // No drops the 88 and goes on to 音楽, and the context's current subject moves along with the
    // screen.
    prompter.answerMessage(IDNO);
    combo->setCurrentIndex(music);
    emit combo->activated(music);
    settle();
    EXPECT_EQ(screen.subjectCode(), kMusic);
    EXPECT_EQ(context().screen().currentSubjectCode, kMusic);
}

TEST_F(EvalPointTest, TheCursorDirectionIsKeptWithTheClass) {
    ScriptedPrompter prompter;
    CEvalPoint& screen = openScreen();
    EXPECT_EQ(screen.mainGrid().enterDirection(), controls::kDirDown) << "a new class's";
    click(screen, kRightButton);
    EXPECT_EQ(screen.mainGrid().enterDirection(), controls::kDirRight);
    // Logging out and in again shows that the direction is kept in the class and not merely in the
    // open screen. The reference from before the logout is not used again; the screen is opened
    // anew.
    menu().Logout();
    settle();
    login(m_archive);
    EXPECT_TRUE(context().screen().values.Flag(classcontext::kRowCriteriaDirection)) << "read back from the class";
    EXPECT_EQ(openScreen().mainGrid().enterDirection(), controls::kDirRight);
}

}  // namespace

}  // namespace tests

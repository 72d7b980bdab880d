// The unit settings screen of the settings menu in a logged-in class: adding a self-made unit with viewpoints and
// saving it, a refused viewpoint change, a failed save, a deleted unit's attitude rows, the read-only subject of a
// user who does not handle it, and the picture of the screen.
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridCell.h"
#include "controls/grid/GridColumn.h"
#include "program/ProgramScreens.h"
#include "settings/CUnitSetting.h"
#include "settings/UnitSettingIds.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/XmlTableCursor.h"
#include "tests/app/menu/CurriculumScreenFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"
#include "tests/support/XmlRows.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace settings::unitscreen;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;
using settings::CUnitSetting;

namespace tests {

namespace {

constexpr int kUnitSettingScreenArithmetic = 30;
const QString kSuite = u"unit_settings"_qs;

class UnitSettingScreenTest : public CurriculumScreenTest {
protected:
    CUnitSetting& openScreen(int subject = kUnitSettingScreenArithmetic) {
        return CurriculumScreenTest::openScreen<CUnitSetting>(subject, app::kUnitSettings);
    }

    // A cell written as typed: with its change notice.
    static void put(controls::CExGrid& grid, const QString& column, int row, const QString& text) {
        grid.SetCellTextAt(grid.GetColumnIndex(column), row, text, std::nullopt, false, true);
    }
    static QString text(controls::CExGrid& grid, const QString& column, int row) {
        return grid.GetCellText(column, row).value_or(u"?"_qs);
    }
    static void select(CUnitSetting& screen, int row) {
        screen.unitGrid().ClearSelection();
        screen.unitGrid().SetCellSelection(kNameColumn, row, 1, true);
        settle();
    }

    // Chooses the subject in the combo box as the user does.
    static void chooseSubject(CUnitSetting& screen, int subject) {
        auto* combo = screen.itemAs<QComboBox>(kSubjectCombo);
        ASSERT_NE(combo, nullptr);
        const int index = combo->findData(subject);
        ASSERT_GE(index, 0) << subject;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        settle();
    }

    // The rows of a table as the archive holds them, each its attributes and fields.
    std::vector<TableRow> storedRows(const QString& table) const {
        store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
        std::vector<TableRow> out;
        platform::xml::NodeList nodes;
        if (store::MyXmlRWApp::LoadXML(m_archive, u"class.xml"_qs, u"//T_"_qs + table + u"/R_"_qs + table, true,
                                       nodes)) {
            for (const platform::xml::Node& node : nodes) {
                out.push_back(RowValues(node));
            }
        }
        return out;
    }

    // Standard unit sentences the teacher wrote for a unit of the subject, one per viewpoint code and letter.
    void addOwnSentences(const QString& unit, int subject) {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        for (const QString& letter : {u"A"_qs, u"B"_qs}) {
            c.AddAttribute(u"教科コード"_qs, QString::number(subject));
            for (const auto& [field, value] :
                 {std::pair{u"単元コード"_qs, unit}, std::pair{u"ランク"_qs, u"1"_qs},
                  std::pair{u"観点コード"_qs, u"302"_qs}, std::pair{u"評価区分"_qs, letter}}) {
                c.AddAttribute(field, value);
                c.AddField(field, value);
            }
            c.AddField(u"所見"_qs, u"自分で書いた所見"_qs + letter);
            c.AddRow();
        }
        ASSERT_TRUE(c.InsertRows({}, {}, u"標準単元所見文"_qs));
        ASSERT_TRUE(c.Save());
    }

    int rowsOf(const QString& table, const QString& condition) const {
        store::XmlTableCursor c;
        if (!classdata::OpenDocument(c, m_archive, u"class.xml"_qs) || !c.Select(table, condition, true)) {
            return -1;
        }
        int rows = 0;
        for (; c.HasRow(); c.MoveNext()) {
            ++rows;
        }
        return rows;
    }
};

TEST_F(UnitSettingScreenTest, AnAddedUnitWithViewpointsIsSaved) {
    ScriptedPrompter prompter;
    CUnitSetting& screen = openScreen();
    const int before = static_cast<int>(screen.model().units().size());
    ASSERT_GT(before, 0);
    EXPECT_EQ(screen.unitGrid().GetRowCount(), before);
    EXPECT_EQ(screen.viewpointGrid().GetRowCount(), settings::kViewpointGridRows);

    select(screen, 0);
    click(screen, kInsertButton);
    ASSERT_EQ(screen.model().units().size(), std::size_t(before + 1));
    const QString code = screen.model().units()[1].unitCode;
    EXPECT_EQ(code.left(8), u"00300300"_qs);
    EXPECT_EQ(screen.currentUnit(), 1);
    put(screen.unitGrid(), kNameColumn, 1, u"じぶんのたんげん"_qs);
    // A new unit's viewpoints change without a question.
    const QString choice = screen.model().ViewpointChoices(kUnitSettingScreenArithmetic).front();
    put(screen.viewpointGrid(), kViewpointColumn, 0, choice);
    put(screen.viewpointGrid(), kPointsColumn, 0, u"60"_qs);
    prompter.answerMessage(IDOK);
    put(screen.viewpointGrid(), kExpectedColumn, 0, u"70"_qs);
    // More expected than points is refused.
    EXPECT_EQ(prompter.messageTexts().value(0), QString::fromUtf16(kBadValue));
    EXPECT_EQ(text(screen.viewpointGrid(), kExpectedColumn, 0), QString());
    put(screen.viewpointGrid(), kExpectedColumn, 0, u"45"_qs);
    EXPECT_TRUE(screen.isEdited());

    click(screen, kSaveButton);
    EXPECT_FALSE(screen.isEdited());
    const QString ofUnit = u"[@単元コード=\""_qs + code + u"\"]"_qs;
    EXPECT_EQ(rowsOf(u"単元情報"_qs, ofUnit), 1);
    // The attitude viewpoint and the chosen one.
    EXPECT_EQ(rowsOf(u"単元観点評価"_qs, ofUnit), 2);
    EXPECT_EQ(rowsOf(u"単元観点評価"_qs, ofUnit + u"[満点=\"60\"][期待得点=\"45\"]"_qs), 1);
    ASSERT_NE(context().units().FindUnit(code), nullptr);
    EXPECT_EQ(context().units().FindUnit(code)->unitName, u"じぶんのたんげん"_qs);
    EXPECT_EQ(prompter.messageTexts().size(), 1);
}

TEST_F(UnitSettingScreenTest, ARefusedViewpointChangeIsUndone) {
    ScriptedPrompter prompter;
    CUnitSetting& screen = openScreen();
    select(screen, 0);
    ASSERT_FALSE(screen.model().units()[0].selfMade);
    // Unlocked, the unit's viewpoints may change, after the question.
    put(screen.unitGrid(), kLockColumn, 0, kUnchecked);
    const QString points = text(screen.viewpointGrid(), kPointsColumn, 0);
    prompter.answerMessage(IDCANCEL);
    put(screen.viewpointGrid(), kPointsColumn, 0, u"999"_qs);
    settle();
    EXPECT_EQ(prompter.messages().back().caption, QString::fromUtf16(common::kChangeCaption));
    EXPECT_EQ(text(screen.viewpointGrid(), kPointsColumn, 0), points);
    EXPECT_TRUE(screen.model().deletedCodes().isEmpty());
    EXPECT_FALSE(screen.viewpointsEdited());

    // Agreed, the unit's scores go with the next save.
    prompter.answerMessage(IDOK);
    put(screen.viewpointGrid(), kPointsColumn, 0, u"999"_qs);
    EXPECT_EQ(screen.model().deletedCodes(), QStringList{screen.model().units()[0].unitCode});
    EXPECT_TRUE(screen.viewpointsEdited());
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST_F(UnitSettingScreenTest, AFailedSaveKeepsTheEdits) {
    ScriptedPrompter prompter;
    CUnitSetting& screen = openScreen();
    select(screen, 0);
    click(screen, kInsertButton);
    const QString code = screen.model().units()[1].unitCode;
    {
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, m_archive, u"class.xml"_qs}));
        prompter.answerMessage(IDOK);
        EXPECT_FALSE(screen.SaveUnits());
    }
    EXPECT_TRUE(screen.isEdited());
    EXPECT_EQ(screen.model().units()[1].unitCode, code);
    EXPECT_EQ(context().units().FindUnit(code), nullptr);
    EXPECT_EQ(rowsOf(u"単元情報"_qs, u"[@単元コード=\""_qs + code + u"\"]"_qs), 0);
    // Saved again, it lands.
    EXPECT_TRUE(screen.SaveUnits());
    EXPECT_NE(context().units().FindUnit(code), nullptr);
}

TEST_F(UnitSettingScreenTest, ADeletedUnitLosesItsAttitudeRows) {
    ScriptedPrompter prompter;
    CUnitSetting& screen = openScreen();
    select(screen, 0);
    click(screen, kInsertButton);
    ASSERT_TRUE(screen.SaveUnits());
    const QString code = screen.model().units()[1].unitCode;
    const QString ofUnit = u"[@単元コード=\""_qs + code + u"\"]"_qs;
    {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        for (const QString& table : {u"単元別関意態"_qs, u"単元別関意態総評価"_qs}) {
            c.AddAttribute(u"単元コード"_qs, code);
            c.AddField(u"単元コード"_qs, code);
            ASSERT_TRUE(c.Insert({}, {}, table));
        }
        ASSERT_TRUE(c.Save());
    }
    select(screen, 1);
    // A maker's unit is never deleted.
    select(screen, 0);
    prompter.answerMessage(IDOK);
    click(screen, kDeleteButton);
    EXPECT_EQ(prompter.messageTexts().back(), QString::fromUtf16(kMakerUnitMessage));
    select(screen, 1);
    prompter.answerMessage(IDOK);
    click(screen, kDeleteButton);
    EXPECT_EQ(prompter.messages().back().caption, QString::fromUtf16(common::kDeleteCaption));
    EXPECT_EQ(screen.model().deletedCodes(), QStringList{code});
    ASSERT_TRUE(screen.SaveUnits());
    EXPECT_EQ(rowsOf(u"単元情報"_qs, ofUnit), 0);
    EXPECT_EQ(rowsOf(u"単元別関意態"_qs, ofUnit), 0);
    EXPECT_EQ(rowsOf(u"単元別関意態総評価"_qs, ofUnit), 0);
}

// A reset to the defaults that the teacher takes back, and an agreed viewpoint change of another subject answered
// No on leaving it, leave nothing behind: the next save, which runs the opinion update the reset asked for, keeps
// every standard unit sentence of the class, those of a self-made unit and of a unit of the other subject.
TEST_F(UnitSettingScreenTest, DiscardedResetsAndChangesLeaveEverySentence) {
    ScriptedPrompter prompter;
    CUnitSetting& screen = openScreen();
    select(screen, 0);
    click(screen, kInsertButton);
    ASSERT_TRUE(screen.SaveUnits());
    const QString ownUnit = screen.model().units()[1].unitCode;
    ASSERT_TRUE(screen.model().units()[1].selfMade);
    addOwnSentences(ownUnit, kUnitSettingScreenArithmetic);
    constexpr int kMusic = 60;
    // The unit the screen shows first in 音楽: the first of the earliest term.
    QString musicUnit;
    for (int term = 1; term <= 3 && musicUnit.isEmpty(); ++term) {
        classcontext::CUnitList::Units units;
        context().units().GetAllUnitsOfPeriod(units, kMusic, term);
        musicUnit = units.empty() ? QString() : units.front()->unitCode;
    }
    ASSERT_FALSE(musicUnit.isEmpty());
    addOwnSentences(musicUnit, kMusic);
    const std::vector<TableRow> before = storedRows(u"標準単元所見文"_qs);
    const auto sentencesOf = [](const std::vector<TableRow>& rows, const QString& unit) {
        return std::count_if(rows.begin(), rows.end(), [&](const TableRow& r) {
            const auto code = r.find(u"単元コード"_qs);
            return code != r.end() && code->second == unit;
        });
    };
    ASSERT_EQ(sentencesOf(before, ownUnit), 2);

    // 初期値に戻す drops the self-made unit; 取消 takes it all back.
    prompter.answerMessage(IDOK);
    click(screen, kResetButton);
    EXPECT_TRUE(screen.model().deletedCodes().contains(ownUnit));
    EXPECT_TRUE(screen.isEdited());
    prompter.answerMessage(IDOK);
    click(screen, unitscreen::kCancelButton);
    EXPECT_FALSE(screen.isEdited());
    EXPECT_EQ(screen.model().units()[1].unitCode, ownUnit);

    // In 音楽 an agreed change of a maker's unit's viewpoints, dropped with No when the subject changes back.
    chooseSubject(screen, kMusic);
    ASSERT_EQ(screen.model().subject(), kMusic);
    select(screen, 0);
    ASSERT_EQ(screen.model().units()[0].unitCode, musicUnit);
    put(screen.unitGrid(), kLockColumn, 0, kUnchecked);
    prompter.answerMessage(IDOK);
    put(screen.viewpointGrid(), kPointsColumn, 0, u"40"_qs);
    ASSERT_TRUE(screen.model().deletedCodes().contains(musicUnit));
    prompter.answerMessage(IDNO);
    chooseSubject(screen, kUnitSettingScreenArithmetic);
    EXPECT_EQ(screen.model().subject(), kUnitSettingScreenArithmetic);
    EXPECT_TRUE(screen.model().deletedCodes().isEmpty());
    EXPECT_TRUE(screen.model().replacedCodes().isEmpty()) << "the replaced codes went with their edits";

    // 保存 runs the opinion update the reset left pending: it may only add sentences.
    click(screen, kSaveButton);
    const std::vector<TableRow> after = storedRows(u"標準単元所見文"_qs);
    for (const TableRow& row : before) {
        EXPECT_NE(std::find(after.begin(), after.end(), row), after.end())
            << "lost: " << row.at(u"単元コード"_qs).toStdString() << " " << row.at(u"所見"_qs).toStdString();
    }
    EXPECT_EQ(sentencesOf(after, ownUnit), 2);
    EXPECT_EQ(sentencesOf(after, musicUnit), 2);
    EXPECT_TRUE(prompter.allAnswersUsed());
}

// 最新の単元に更新 on units that already are the latest says so as the update's own box: 更新確認, exclamation.
TEST_F(UnitSettingScreenTest, AnUpToDateSubjectSaysSoInTheUpdatesBox) {
    ScriptedPrompter prompter;
    CUnitSetting& screen = openScreen();
    prompter.answerMessage(IDOK).answerMessage(IDOK);
    click(screen, kUpdateButton);
    ASSERT_EQ(prompter.messages().size(), 2u);
    const platform::ui::MessageBoxRequest& box = prompter.messages().back();
    EXPECT_EQ(box.text, context().GetSubjectName(kUnitSettingScreenArithmetic) + QString::fromUtf16(kUpToDate));
    EXPECT_EQ(box.caption, QString::fromUtf16(kUpdateCaption));
    EXPECT_EQ(box.icon, platform::ui::MessageIcon::Exclamation);
    EXPECT_FALSE(screen.isEdited());
}

TEST_F(UnitSettingScreenTest, ASubjectOfAnotherUserIsReadOnly) {
    ScriptedPrompter prompter;
    // The class teacher opened the points of the first unit; to another user the whole subject is locked.
    CUnitSetting& screen = openScreen();
    ASSERT_GT(screen.unitGrid().GetRowCount(), 0);
    put(screen.unitGrid(), kLockColumn, 0, kUnchecked);
    ASSERT_TRUE(screen.SaveUnits());
    context().assignedSubjects().clear();
    screen.ReloadUnits();
    settle();
    ASSERT_GT(screen.unitGrid().GetRowCount(), 0);
    for (int row = 0; row < screen.unitGrid().GetRowCount(); ++row) {
        EXPECT_EQ(text(screen.unitGrid(), kUseColumn, row).right(1), u"0"_qs);
        EXPECT_EQ(text(screen.unitGrid(), kLockColumn, row), u"10"_qs) << "row " << row;
    }
    for (const int id : kEditingButtons) {
        EXPECT_FALSE(screen.item(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(screen.unitGrid().GetCell(kNameColumn, 0)->hasFlag(controls::kCellLocked));
    EXPECT_TRUE(screen.viewpointGrid().GetCell(kViewpointColumn, 0)->hasFlag(controls::kCellLocked));
    // A click on 表裏 changes nothing, and nothing can be saved.
    const QString side = text(screen.viewpointGrid(), kSideColumn, 0);
    screen.viewpointGrid().ClickCellButton(screen.viewpointGrid().GetCell(kSideColumn, 0), {});
    settle();
    EXPECT_EQ(text(screen.viewpointGrid(), kSideColumn, 0), side);
    EXPECT_FALSE(screen.isEdited());
    EXPECT_FALSE(screen.SaveUnits());
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(UnitSettingScreenTest, ArrowsJumpBetweenTheUseBoxAndTheName) {
    ScriptedPrompter prompter;
    CUnitSetting& screen = openScreen();
    controls::CExGrid& grid = screen.unitGrid();
    ASSERT_GT(grid.GetRowCount(), 1);
    grid.SetCurrentCell(grid.GetCell(kUseColumn, 1), true);
    settle();
    // The current cell's column; the row stays.
    const auto column = [&] {
        const controls::GridCellRef current = grid.GetCurrentCell();
        EXPECT_EQ(current.row, 1);
        return current.column ? current.column->name : QString();
    };
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString expected;
    };
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, kNameColumn},
        {Qt::Key_Left, Qt::NoModifier, kUseColumn},
        {Qt::Key_Right, Qt::ShiftModifier, kUseColumn},  // with Shift the grid's own move stays
    };
    for (const Step& step : steps) {
        QKeyEvent release(QEvent::KeyRelease, step.key, step.modifiers);
        QApplication::sendEvent(&grid, &release);
        settle();
        EXPECT_EQ(column(), step.expected) << step.key;
    }
}

// A figure typed into the viewpoint grid and left in its editor (no Enter) reaches the archive by every way out: the
// grid keeps its editor open when the focus leaves, so only the rule that ends open edits first can store it.
TEST_F(UnitSettingScreenTest, AFigureLeftInItsEditorReachesTheArchiveByEveryWayOut) {
    enum class Way { Save, OtherUnit, Menu, Logout };
    struct Case {
        const char* name;
        Way way;
        QString column;
        QString typed;
    } cases[] = {
        {"配点, 保存", Way::Save, kPointsColumn, u"60"_qs},
        {"期待得点, 保存", Way::Save, kExpectedColumn, u"45"_qs},
        {"配点, another unit, then 保存", Way::OtherUnit, kPointsColumn, u"60"_qs},
        {"配点, another page of the menu", Way::Menu, kPointsColumn, u"60"_qs},
        {"期待得点, logout", Way::Logout, kExpectedColumn, u"45"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        CUnitSetting& screen = openScreen();
        select(screen, 0);
        click(screen, kInsertButton);
        const QString code = screen.model().units()[1].unitCode;
        put(screen.unitGrid(), kNameColumn, 1, u"じぶんのたんげん"_qs);
        put(screen.viewpointGrid(), kViewpointColumn, 0,
            screen.model().ViewpointChoices(kUnitSettingScreenArithmetic).front());
        if (c.column == kExpectedColumn) {
            put(screen.viewpointGrid(), kPointsColumn, 0, u"60"_qs);
        }
        ASSERT_TRUE(typeIntoCell(screen.viewpointGrid(), c.column, 0, c.typed));
        const auto press = [](QWidget* button) {
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            settle();
        };
        switch (c.way) {
            case Way::Save:
                press(screen.item(kSaveButton));
                EXPECT_FALSE(screen.isEdited());
                break;
            case Way::OtherUnit: {
                controls::CExGrid& units = screen.unitGrid();
                QTest::mouseClick(&units, Qt::LeftButton, Qt::NoModifier,
                                  units.GetCellOrigin(units.GetCell(kNameColumn, 0)) + QPoint(4, 4));
                settle();
                EXPECT_EQ(screen.currentUnit(), 0);
                press(screen.item(kSaveButton));
                break;
            }
            case Way::Menu:
                prompter.answerMessage(platform::ui::IDYES);
                press(menu().item(app::kClassReportButton));
                EXPECT_EQ(prompter.messages().size(), 1U);
                EXPECT_NE(shownScreen(), &screen);
                break;
            case Way::Logout:
                prompter.answerMessage(platform::ui::IDYES);
                press(menu().item(app::kLogoutButton));
                EXPECT_EQ(prompter.messages().size(), 1U);
                break;
        }
        const QString ofUnit = u"[@単元コード=\""_qs + code + u"\"]"_qs;
        const QString figures = c.column == kPointsColumn ? u"[満点=\"60\"]"_qs : u"[満点=\"60\"][期待得点=\"45\"]"_qs;
        EXPECT_EQ(rowsOf(u"単元観点評価"_qs, ofUnit + figures), 1);
        EXPECT_TRUE(prompter.allAnswersUsed());
        if (c.way == Way::Logout) {
            break;  // the class is closed: the last case
        }
        // The next case starts on the settings page again.
        if (shownScreen() == &screen) {
            click(menu(), app::kClassReportButton);
            settle();
        }
    }
}

// A value the cell refuses keeps the way out from happening: the message is told, the typed figure stays in the
// open editor, and nothing is saved.
TEST_F(UnitSettingScreenTest, ARefusedFigureLeftInItsEditorKeepsTheScreen) {
    ScriptedPrompter prompter;
    CUnitSetting& screen = openScreen();
    select(screen, 0);
    click(screen, kInsertButton);
    const QString code = screen.model().units()[1].unitCode;
    put(screen.viewpointGrid(), kViewpointColumn, 0,
        screen.model().ViewpointChoices(kUnitSettingScreenArithmetic).front());
    ASSERT_TRUE(typeIntoCell(screen.viewpointGrid(), kPointsColumn, 0, u"6x"_qs));
    prompter.answerMessage(IDOK);
    QTest::mouseClick(screen.item(kSaveButton), Qt::LeftButton);
    settle();
    ASSERT_EQ(prompter.messages().size(), 1U);
    EXPECT_NE(prompter.messages()[0].caption, QString::fromUtf16(common::kSaveCaption));
    EXPECT_EQ(rowsOf(u"単元情報"_qs, u"[@単元コード=\""_qs + code + u"\"]"_qs), 0) << "nothing saved";
    ASSERT_NE(screen.viewpointGrid().editedCell(), nullptr);
    EXPECT_EQ(screen.viewpointGrid().editor()->text(), u"6x"_qs);

    // Nor does the logout happen: the refusal again, no save question, the class still open on this screen.
    prompter.answerMessage(IDOK);
    QTest::mouseClick(menu().item(app::kLogoutButton), Qt::LeftButton);
    settle();
    ASSERT_EQ(prompter.messages().size(), 2U);
    EXPECT_EQ(prompter.messages()[1].text, prompter.messages()[0].text);
    EXPECT_TRUE(m_frame->IsClassOpen());
    EXPECT_EQ(shownScreen(), &screen);
    EXPECT_EQ(screen.viewpointGrid().editor()->text(), u"6x"_qs);
}

// The screen's own rule refuses as the cell does: an expected score above the points, left in its editor, is told
// at 保存 and stays there to mend; nothing is saved.
TEST_F(UnitSettingScreenTest, AnExpectedScoreAboveThePointsLeftInItsEditorKeepsTheScreen) {
    ScriptedPrompter prompter;
    CUnitSetting& screen = openScreen();
    select(screen, 0);
    click(screen, kInsertButton);
    const QString code = screen.model().units()[1].unitCode;
    put(screen.viewpointGrid(), kViewpointColumn, 0,
        screen.model().ViewpointChoices(kUnitSettingScreenArithmetic).front());
    put(screen.viewpointGrid(), kPointsColumn, 0, u"50"_qs);
    ASSERT_TRUE(typeIntoCell(screen.viewpointGrid(), kExpectedColumn, 0, u"60"_qs));
    prompter.answerMessage(IDOK);
    QTest::mouseClick(screen.item(kSaveButton), Qt::LeftButton);
    settle();
    ASSERT_EQ(prompter.messages().size(), 1U);
    EXPECT_EQ(prompter.messages()[0].text, u"入力された値が不正です。"_qs);
    EXPECT_EQ(rowsOf(u"単元情報"_qs, u"[@単元コード=\""_qs + code + u"\"]"_qs), 0) << "nothing saved";
    ASSERT_NE(screen.viewpointGrid().editedCell(), nullptr);
    EXPECT_EQ(screen.viewpointGrid().editor()->text(), u"60"_qs);
}

// A paste of expected scores above the points empties each refused cell in silence: the grid took every value, so
// nothing is said.
TEST_F(UnitSettingScreenTest, APasteEmptiesTheRefusedExpectedScoresInSilence) {
    ScriptedPrompter prompter;
    CUnitSetting& screen = openScreen();
    select(screen, 0);
    click(screen, kInsertButton);
    controls::CExGrid& grid = screen.viewpointGrid();
    const QStringList choices = screen.model().ViewpointChoices(kUnitSettingScreenArithmetic);
    ASSERT_GE(choices.size(), 2);
    for (int row = 0; row < 2; ++row) {
        put(grid, kViewpointColumn, row, choices[row]);
        put(grid, kPointsColumn, row, u"10"_qs);
    }
    grid.ClearSelection();
    grid.SetCellSelection(kExpectedColumn, 0, 1, true);
    grid.setFocus();
    QGuiApplication::clipboard()->setText(u"50\r\n70\r\n"_qs);
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(prompter.messages().empty()) << prompter.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(text(grid, kExpectedColumn, 0), QString());
    EXPECT_EQ(text(grid, kExpectedColumn, 1), QString());
    // Typed and ended with Enter, the same figure is told.
    prompter.answerMessage(IDOK);
    ASSERT_TRUE(typeIntoCell(grid, kExpectedColumn, 0, u"50"_qs));
    QTest::keyClick(grid.editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(prompter.messageTexts(), QStringList{QString::fromUtf16(kBadValue)});
}

TEST_F(UnitSettingScreenTest, PictureOfTheScreen) {
    ScriptedPrompter prompter;
    CUnitSetting& screen = openScreen();
    select(screen, 0);
    EXPECT_FALSE(saveTestPicture(screen.window()->grab().toImage(), kSuite, u"unit_settings"_qs).isEmpty());
}

}  // namespace

}  // namespace tests

// The standard opinion-sentence settings screen of the settings menu in a logged-in class: a unit's sentences
// typed and saved, cut at 52 characters; the reset from the masters and the question when leaving after it; the
// read-only subject of a user who does not handle it; the arrows at the last unit; the picture of the screen.
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridCell.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "settings/CViewPoint.h"
#include "settings/TestSettingsScreenIds.h"
#include "settings/ViewPointIds.h"
#include "store/StoreFaults.h"
#include "store/XmlTableCursor.h"
#include "tests/app/menu/CurriculumScreenFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

using namespace settings::viewpointscreen;
using platform::ui::IDNO;
using platform::ui::IDOK;
using settings::CViewPoint;

namespace tests {

namespace {

constexpr int kJapanese = 10;
const QString kSuite = u"opinion_sentences"_qs;

class OpinionSentenceScreenTest : public CurriculumScreenTest {
protected:
    CViewPoint& openScreen() { return CurriculumScreenTest::openScreen<CViewPoint>(kJapanese, app::kOpinionSettings); }
    static void put(CViewPoint& screen, int row, const QString& text) {
        controls::CExGrid& grid = screen.grid();
        grid.SetCellTextAt(grid.GetColumnIndex(kSentenceColumn), row, text, std::nullopt, false, true);
    }
    QString stored(const QString& unit, int viewpoint, const QString& letter) const {
        store::XmlTableCursor c;
        if (!classdata::OpenDocument(c, m_archive, u"class.xml"_qs) ||
            !c.Select(u"標準単元所見文"_qs, u"[@単元コード=\""_qs + unit + u"\"][@観点コード=\""_qs +
                                                QString::number(viewpoint) + u"\"][@評価区分=\""_qs + letter +
                                                u"\"]"_qs) ||
            !c.HasRow()) {
            return u"<none>"_qs;
        }
        return c.GetString(u"所見"_qs);
    }
};

TEST_F(OpinionSentenceScreenTest, TypedSentencesAreSavedCutAt52) {
    ScriptedPrompter prompter;
    CViewPoint& screen = openScreen();
    settings::OpinionSentenceModel& model = screen.model();
    ASSERT_EQ(model.subject()->subjectCode, kJapanese);
    ASSERT_EQ(model.kind, settings::kUnitSentences);
    const settings::OpinionUnitEntry& unit = model.subject()->units[model.selectedUnit];
    // Every viewpoint of the unit shows one empty line per grade of a three-level class.
    ASSERT_EQ(screen.grid().GetRowCount(), static_cast<int>(unit.sentences.size()));
    ASSERT_EQ(unit.sentences.size() % 3, 0u);
    EXPECT_EQ(screen.grid().GetCellText(kGradeColumn, 0).value_or(QString()), u"A"_qs);

    const QString longText = QString(53, u'あ');
    put(screen, 0, longText);
    EXPECT_TRUE(screen.Changed());
    click(screen, settings::viewpointscreen::kSaveButton);
    EXPECT_FALSE(screen.Changed());
    EXPECT_EQ(stored(unit.unitCode, unit.sentences[0].viewpointCode, u"A"_qs), longText.left(52));
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(OpinionSentenceScreenTest, LeavingAfterAResetAsksAndNoKeepsTheStoredSentences) {
    ScriptedPrompter prompter;
    CViewPoint& screen = openScreen();
    put(screen, 0, u"保存した所見"_qs);
    ASSERT_TRUE(screen.Save());
    const settings::OpinionUnitEntry unit = screen.model().subject()->units[screen.model().selectedUnit];
    prompter.answerMessage(IDOK);
    click(screen, kResetButton);
    EXPECT_TRUE(prompter.messageTexts().back().endsWith(u"の所見文を初期値に戻します。"_qs));
    EXPECT_TRUE(screen.Changed());
    // Leaving asks; No leaves the stored sentences as they were.
    prompter.answerMessage(IDNO);
    click(menu(), app::kSettingButton);
    click(*menu().page(classcontext::MainMenuPage::Setting), app::kClassSettings);
    settle();
    EXPECT_EQ(prompter.messages().back().caption, QString::fromUtf16(common::kSaveCaption));
    EXPECT_EQ(stored(unit.unitCode, unit.sentences[0].viewpointCode, u"A"_qs), u"保存した所見"_qs);
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST_F(OpinionSentenceScreenTest, ASubjectOfAnotherUserIsReadOnly) {
    ScriptedPrompter prompter;
    context().assignedSubjects().clear();
    CViewPoint& screen = openScreen();
    ASSERT_GT(screen.grid().GetRowCount(), 0);
    EXPECT_TRUE(screen.grid().GetCell(kSentenceColumn, 0)->hasFlag(controls::kCellLocked));
    for (const int id :
         {settings::viewpointscreen::kSaveButton, settings::viewpointscreen::kCancelButton, kResetButton}) {
        EXPECT_FALSE(screen.item(id)->isEnabled()) << id;
    }
}

TEST_F(OpinionSentenceScreenTest, TheArrowsStopAtTheEnds) {
    ScriptedPrompter prompter;
    CViewPoint& screen = openScreen();
    const int units = static_cast<int>(screen.model().subject()->units.size());
    ASSERT_GE(units, 1);
    for (int i = 0; i < units + 1; ++i) {
        if (screen.item(kNextUnit)->isEnabled()) {
            click(screen, kNextUnit);
        }
    }
    EXPECT_EQ(screen.model().selectedUnit, units - 1);
    EXPECT_FALSE(screen.item(kNextUnit)->isEnabled());
    EXPECT_EQ(screen.item(kPreviousUnit)->isEnabled(), units > 1);
    // The term-end kind has no arrows.
    click(screen, kTermKind);
    EXPECT_EQ(screen.model().kind, settings::kTermEndSentences);
    EXPECT_FALSE(screen.item(kPreviousUnit)->isEnabled());
    EXPECT_FALSE(screen.item(kNextUnit)->isEnabled());
}

TEST_F(OpinionSentenceScreenTest, TheKindShownLastIsRememberedWithTheClass) {
    ScriptedPrompter prompter;
    EXPECT_EQ(openScreen().model().kind, settings::kUnitSentences);
    click(*dynamic_cast<CViewPoint*>(shownScreen()), kTermKind);
    EXPECT_EQ(context().screen().values.Number(classcontext::kRowOpinionSentenceKind), settings::kTermEndSentences);
    // Another screen, then the sentences again: the term-end sentences, as the class's screen settings say.
    click(*menu().page(classcontext::MainMenuPage::Setting), app::kUnitSettings);
    settle();
    EXPECT_EQ(openScreen().model().kind, settings::kTermEndSentences);
    // Another class starts from its own settings.
    context().screen().values.SetNumber(classcontext::kRowOpinionSentenceKind, settings::kUnitSentences);
    click(*menu().page(classcontext::MainMenuPage::Setting), app::kUnitSettings);
    settle();
    EXPECT_EQ(openScreen().model().kind, settings::kUnitSentences);
}

// The sentences reset to the masters and then cancelled, saved or not, or left for another subject with No, write
// nothing; the grid shows the stored sentences again.
TEST_F(OpinionSentenceScreenTest, AResetCancelledOrLeftWithNoWritesNothing) {
    ScriptedPrompter prompter;
    CViewPoint& screen = openScreen();
    put(screen, 0, u"保存した所見"_qs);
    ASSERT_TRUE(screen.Save());
    const StoredFiles before = storedFiles(m_archive);
    for (const int kind : {kUnitKind, kTermKind}) {
        SCOPED_TRACE(kind);
        click(screen, kind);
        const std::vector<settings::OpinionSentence> shown = *screen.model().Shown();
        ASSERT_TRUE(screen.item(kResetButton)->isEnabled());
        prompter.answerMessage(IDOK);
        click(screen, kResetButton);
        ASSERT_TRUE(screen.Changed()) << "the masters' sentences differ from the stored ones";
        prompter.answerMessage(IDOK);
        click(screen, settings::viewpointscreen::kCancelButton);
        EXPECT_FALSE(screen.Changed());
        click(screen, settings::viewpointscreen::kSaveButton);
        EXPECT_EQ(storedFiles(m_archive), before) << "reset, cancelled, saved";
        for (int row = 0; row < screen.grid().GetRowCount(); ++row) {
            EXPECT_EQ(screen.grid().GetCellText(kSentenceColumn, row).value_or(QString()),
                      shown[static_cast<std::size_t>(row)].text);
        }

        prompter.answerMessage(IDOK);
        click(screen, kResetButton);
        auto* subjects = screen.itemAs<QComboBox>(kSubjectCombo);
        ASSERT_GE(subjects->count(), 2);
        const int first = subjects->currentIndex();
        prompter.answerMessage(IDNO);
        subjects->setCurrentIndex(first == 0 ? 1 : 0);
        screen.notifyCommand(kSubjectCombo, platform::ui::CBN_SELCHANGE);
        EXPECT_EQ(storedFiles(m_archive), before) << "reset, left for another subject with No";
        subjects->setCurrentIndex(first);
        screen.notifyCommand(kSubjectCombo, platform::ui::CBN_SELCHANGE);
        EXPECT_FALSE(screen.Changed());
    }
    EXPECT_TRUE(prompter.allAnswersUsed());
}

// A two-term class whose remembered term is the third of the three it had before its term division changed (a
// settings file of a two-term class was read in): the screen opens on a term of the class, and the grid holds the
// sentences of the term its list shows.
TEST_F(OpinionSentenceScreenTest, ATermRememberedFromAnotherTermDivisionOpensOnTheFirstTerm) {
    ScriptedPrompter prompter;
    m_frame->ShellState().mainMenu()->Logout();
    settle();
    m_archive = makeClass({.className = u"2"_qs, .termDivision = 2});
    store::XmlTableCursor c;
    ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
    store::XmlTableCursor master;
    ASSERT_TRUE(classdata::OpenDocument(master, common::GetBaseArchivePath(), u"BaseXML.xml"_qs));
    ASSERT_TRUE(c.CopyTable(master, u"観点種類"_qs, {}));
    ASSERT_TRUE(c.Delete(u"持出し状態"_qs, {}));
    ASSERT_TRUE(c.Save());
    c.Close();
    login(m_archive);
    ASSERT_EQ(context().screen().termSelection.size(), 2u);
    context().screen().setCurrentTermPosition(2);
    context().screen().values.SetNumber(classcontext::kRowOpinionSentenceKind, settings::kTermEndSentences);

    CViewPoint& screen = openScreen();
    ASSERT_EQ(screen.model().kind, settings::kTermEndSentences);
    auto* terms = screen.itemAs<QComboBox>(kTermCombo);
    EXPECT_EQ(terms->currentText(), u"前期"_qs);
    const std::vector<settings::OpinionSentence>* shown = screen.model().Shown();
    ASSERT_NE(shown, nullptr) << "the sentences of the term the list shows";
    EXPECT_FALSE(shown->empty());
    EXPECT_EQ(screen.grid().GetRowCount(), static_cast<int>(shown->size()));
    // Choosing the term shown changes nothing.
    terms->setCurrentIndex(0);
    screen.notifyCommand(kTermCombo, platform::ui::CBN_SELCHANGE);
    EXPECT_EQ(screen.model().Shown(), shown);
    EXPECT_TRUE(prompter.messages().empty());
}

// A sentence typed and left in its editor, then the kind switched: the question comes, and キャンセル, or はい with a
// save that fails, puts the kind back and keeps the typed sentence on screen, unsaved, so that leaving asks again.
TEST_F(OpinionSentenceScreenTest, ACancelledOrFailedKindSwitchKeepsTheTypedSentence) {
    struct Case {
        const char* name;
        int answer;
        bool saveFails;
    } cases[] = {
        {"キャンセル", platform::ui::IDCANCEL, false},
        {"はい, the save fails", platform::ui::IDYES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        CViewPoint& screen = openScreen();
        ASSERT_EQ(screen.model().kind, settings::kUnitSentences);
        const settings::OpinionUnitEntry unit = screen.model().subject()->units[screen.model().selectedUnit];
        const QString typed = u"よく考えて書いた"_qs;
        ASSERT_TRUE(typeIntoCell(screen.grid(), kSentenceColumn, 0, typed));
        prompter.answerMessage(c.answer);
        {
            std::optional<store::ScopedStoreFault> fault;
            if (c.saveFails) {
                fault.emplace(Failing({store::StoreWrite::Save, m_archive, u"class.xml"_qs}));
                prompter.answerMessage(IDOK);
            }
            QTest::mouseClick(screen.item(kTermKind), Qt::LeftButton);
            settle();
        }
        ASSERT_FALSE(prompter.messages().empty());
        EXPECT_EQ(prompter.messages()[0].caption, QString::fromUtf16(common::kSaveCaption));
        EXPECT_EQ(screen.model().kind, settings::kUnitSentences);
        EXPECT_TRUE(screen.itemAs<QAbstractButton>(kUnitKind)->isChecked());
        EXPECT_FALSE(screen.itemAs<QAbstractButton>(kTermKind)->isChecked());
        EXPECT_EQ(screen.grid().GetCellText(kSentenceColumn, 0).value_or(QString()), typed);
        EXPECT_EQ(stored(unit.unitCode, unit.sentences[0].viewpointCode, u"A"_qs), u"<none>"_qs);
        EXPECT_TRUE(prompter.allAnswersUsed());
        // Leaving still asks; キャンセル stays on the screen.
        const std::size_t asked = prompter.messages().size();
        prompter.answerMessage(platform::ui::IDCANCEL);
        click(menu(), app::kClassReportButton);
        settle();
        ASSERT_EQ(prompter.messages().size(), asked + 1);
        EXPECT_EQ(prompter.messages().back().caption, QString::fromUtf16(common::kSaveCaption));
        EXPECT_EQ(shownScreen(), &screen);
        // The next case starts from the stored sentences.
        prompter.answerMessage(IDNO);
        click(menu(), app::kClassReportButton);
        settle();
    }
}

TEST_F(OpinionSentenceScreenTest, PictureOfTheScreen) {
    ScriptedPrompter prompter;
    CViewPoint& screen = openScreen();
    put(screen, 0, u"進んで学習に取り組んでいます。\r\n次の単元も楽しみにしています。"_qs);
    EXPECT_FALSE(saveTestPicture(screen.window()->grab().toImage(), kSuite, u"opinion_sentences"_qs).isEmpty());
}

}  // namespace

}  // namespace tests

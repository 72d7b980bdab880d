// The per-pupil sentence editors as the per-pupil views open them: by dialog id through the screen registry, on the
// program's main frame with the fixture class open, driven by clicks and keys.

#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "app/SentenceEditorOwner.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "pupils/CChildGroupCtrl.h"
#include "records/data/CDbTermEndPointEval.h"
#include "records/data/TermViewpointComputation.h"
#include "sentences/screens/CIndRepMiniRepSentence.h"
#include "sentences/screens/CRepPointSentenceDlg.h"
#include "sentences/screens/CUnitOpinionSENT.h"
#include "sentences/screens/PointSentenceEditorIds.h"
#include "sentences/screens/UnitSentenceEditorIds.h"
#include "store/ClassXml.h"
#include "store/StoreFaults.h"
#include "store/StoreState.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/GridTyping.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

namespace tests {
namespace {

using namespace sentences::screens;
using platform::ui::IDCANCEL;
using platform::ui::IDYES;

// Template id of the two kinds of dialog the editors are opened on: the plain owner that openFrame
// makes, and AskingView.
constexpr int kOwnerTemplate = 9903;
// The fixture's scores, criteria and standard sentences all hang on this unit. The expected rows
// further down spell U10-1 out, so a change here has to be made there too.
const QString kUnit = u"U10-1"_qs;
const QString kSuite = u"sentences"_qs;

// The standard sentences of pupil 0 in unit U10-1: 話・聞 A (90 %), 言語 A (80 %), 漢字 B (70 %), 言葉 B (60 %).
// The merged 国語 takes 話・聞 and 言語, the split one 話・聞 and 漢字.
const QString kSpeaking = u"話すことが上手です。"_qs;
// Each of these texts is given to one viewpoint, so the text in an edit tells which viewpoint's
// sentence was chosen: kLanguage belongs to 105, kKanji to 151.
const QString kLanguage = u"言語がよくできます。"_qs;
const QString kKanji = u"漢字をおおむね書けます。"_qs;
// The sentence of viewpoint 102 for a whole term, stored for term 1 and for the year. It differs
// from kSpeaking, the same viewpoint's sentence for the unit, so that the two cannot be taken for
// each other.
const QString kTermSpeaking = u"話す力が伸びました。"_qs;

// The rank has to agree with the number that the criteria and score rows give the same viewpoint
// in sentenceClass: 2 for 102, 3 for 105, 4 for 151 and 5 for 152. The row is meant for one mark,
// so a pupil with another mark finds no sentence in it.
QString unitSentenceRow(int viewpoint, int rank, const QString& mark, const QString& text) {
    return RecordRow(u"標準単元所見文"_qs, {{u"単元コード"_qs, kUnit}},
                     {{u"単元コード"_qs, kUnit},
                      {u"観点コード"_qs, QString::number(viewpoint)},
                      {u"ランク"_qs, QString::number(rank)},
                      {u"評価区分"_qs, mark},
                      {u"所見"_qs, text}});
}

// A pupil's own sentence as an earlier save would have left it. The subject stands among the keys
// with the fixed value 10, so the helper serves units of 国語. The text goes in as given, without
// turning LF into CR LF, which lets a test store a bare LF on purpose.
QString storedUnitRow(const QString& table, int pupil, const QString& text, bool locked) {
    return RecordRow(
        table, {{u"児童管理番号"_qs, QString::number(pupil)}, {u"単元コード"_qs, kUnit}, {u"教科コード"_qs, u"10"_qs}},
        {{u"児童管理番号"_qs, QString::number(pupil)},
         {u"単元コード"_qs, kUnit},
         {u"所見"_qs, text},
         {u"ロックフラグ"_qs, locked ? u"1"_qs : u"0"_qs}});
}

// A view that tells the per-viewpoint editor its term and subject, and hears of its saves.
class AskingView : public platform::ui::Dialog, public app::SentenceEditorOwner {
public:
    // The request is written in the order pupil, term, subject, yearly. {0, 1, 10, false} asks for
    // pupil 0, the first term and 国語; term 0 means the year, and the last value true opens the
    // yearly-results form.
    explicit AskingView(app::SentenceEditorRequest request)
        : Dialog(kOwnerTemplate, platform::ui::WindowKind::Screen), m_request(request) {}
    app::SentenceEditorRequest SentenceEditorRequestOf() const override { return m_request; }
    // Counting the calls lets a test tell one notice from several: an editor that saves once must
    // leave 1 here, and a dropped edit must not raise it.
    void SentencesSaved() override { ++saves; }
    int saves = 0;

private:
    app::SentenceEditorRequest m_request;
};

// A test first calls openFrame with a class, then open for the editor, with askingView in between
// for the per-viewpoint editor. The reference that open returns is good until the next open,
// askingView or editor.reset.
class SentenceEditorsTest : public ClassFixtureTest {
protected:
    void SetUp() override { ClassFixtureTest::SetUp(); }
    // The editor goes before the view and the owner because it was made on one of them by
    // reference. Left to the members' own destruction, which runs against the order of
    // declaration, the view would go before the editor. The frame follows once no dialog is left
    // on it.
    void TearDown() override {
        editor.reset();
        view.reset();
        owner.reset();
        frame.reset();
        ForgetProgramFrameServices();
        // Replaces the computation that openFrame installed with an empty one. It is installed
        // outside the fixture's members, so resetting those does not remove it for the next test.
        classdata::InstallTermViewpointComputation({});
        ClassFixtureTest::TearDown();
    }

    // Builds a class in which pupil 0's marks decide every standard sentence. storedRows are whole
    // tables of the pupil's own sentences, and extraKinds adds further viewpoints of 国語 for tests
    // that need a long grid.
    FixtureClassOptions sentenceClass(const QString& storedRows = {}, const QString& extraKinds = {}) {
        FixtureClassOptions o;
        o.unitsMarkedEntered = true;
        // Together with 関意態 and 話・聞, which the fixture class already has, these three kinds make
        // the five rows the per-viewpoint editor shows for 国語.
        o.extraViewpointKindRows = ViewpointKindRow(105, u"言語"_qs, 10) + ViewpointKindRow(151, u"漢字"_qs, 10) +
                                   ViewpointKindRow(152, u"言葉"_qs, 10) + extraKinds;
        // The last number is the full score the marks are measured against: 40 of 50 in 言語 makes
        // 80 %, 35 of 50 in 漢字 makes 70 % and 30 of 50 in 言葉 makes 60 %.
        o.extraCriteriaRows = CriteriaRow(kUnit, 105, 3, u"言語"_qs, 10, 50) +
                              CriteriaRow(kUnit, 151, 4, u"漢字"_qs, 10, 50) +
                              CriteriaRow(kUnit, 152, 5, u"言葉"_qs, 10, 50);
        // 話・聞 gets 45, the highest score of the four, so its sentence comes first in both variants
        // and is the one shown as the 1例.
        o.unitScoreRows = ScoreRow(0, kUnit, 102, 2, 45, 10) + ScoreRow(0, kUnit, 105, 3, 40, 10) +
                          ScoreRow(0, kUnit, 151, 4, 35, 10) + ScoreRow(0, kUnit, 152, 5, 30, 10);
        o.termViewpointRows = TermViewpointRow(1, 10, 102) + TermViewpointRow(1, 10, 105);
        // Standard sentences are given just for the marks pupil 0 reaches. Of the term sentences
        // there are two, both for viewpoint 102: one for term 1 and one for term 0, the year. The
        // other viewpoints therefore have an empty term sentence, which the save tests rely on.
        o.extraTables =
            FixtureTable(u"標準単元所見文"_qs, unitSentenceRow(102, 2, u"A"_qs, kSpeaking) +
                                                   unitSentenceRow(105, 3, u"A"_qs, kLanguage) +
                                                   unitSentenceRow(151, 4, u"B"_qs, kKanji) +
                                                   unitSentenceRow(152, 5, u"B"_qs, u"言葉を使えます。"_qs)) +
            FixtureTable(u"標準期末所見文"_qs, TermSentenceRow(1, 10, 102, u"A"_qs, kTermSpeaking) +
                                                   TermSentenceRow(0, 10, 102, u"A"_qs, kTermSpeaking)) +
            storedRows;
        // A class made by the program has the four tables, empty.
        for (const QString& table :
             {store::classxml::kPupilUnitSentence1Table, store::classxml::kPupilUnitSentence2Table,
              store::classxml::kPupilTermSentence1Table, store::classxml::kPupilTermSentence2Table}) {
            // Looks for the table's opening tag in storedRows, so that a table the test fills
            // itself is not written a second time as an empty one.
            if (!storedRows.contains(u"<T_"_qs + table + u'>')) {
                o.extraTables += FixtureTable(table, {});
            }
        }
        return o;
    }

    // The class open in the program's frame on pupil 0, 国語, the first term and its first unit.
    void openFrame(const FixtureClassOptions& o, bool languageMerged = true, int subject = 10) {
        // The order of the steps below matters: the archive is written before it can be opened,
        // and the subject, term, pupil and unit are set before an editor is made, because the
        // editors start from these values of the class context.
        options = o;
        classArchive = writeFixtureClass(o);
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        // The per-viewpoint editor shows the standard sentences of computed term records, so the
        // computation is put in place before the class is opened.
        records::InstallTermViewpointComputation();
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        // app::MakeScreen finds an editor by its dialog id in the screen registry. The
        // registration has to come before the first call of open.
        program::RegisterSentenceEditors();
        classcontext::CClassContext& c = frame->ClassContext();
        ASSERT_TRUE(c.SelectSubject(subject));
        c.screen().setCurrentTermPosition(0);
        c.screen().values.SetNumber(classcontext::kRowCurrentPupil, 0);
        c.screen().values.SetNumber(classcontext::kRowCurrentUnitIndex, 0);
        // Chooses the variant of 国語: true takes 言語 as a viewpoint of the sentences, false takes 漢字
        // and 言葉 in its place.
        c.applicationState().languageAndKanji = languageMerged;
        owner = std::make_unique<platform::ui::Dialog>(kOwnerTemplate, platform::ui::WindowKind::Screen);
    }

    // The editor of the dialog id as a view opens it, shown as a window of its own so that the test can work in it.
    template <class Editor>
    Editor& open(int id, platform::ui::Dialog* by = nullptr) {
        // Without a view of its own the editor is opened on the plain owner. That is enough for
        // the per-unit and mini-report editors, while the per-viewpoint editor needs an AskingView
        // to learn its term and subject.
        std::unique_ptr<platform::ui::Dialog> made = app::MakeScreen(id, by ? *by : *owner);
        // The new editor already exists when reset destroys the one before it. A test that also
        // replaces the view therefore has to drop the old editor first, as askingView does.
        editor.reset(made.release());
        auto* typed = dynamic_cast<Editor*>(editor.get());
        EXPECT_NE(typed, nullptr);
        EXPECT_TRUE(editor->create());
        editor->show();
        return *typed;
    }
    QPlainTextEdit& edit(int id) const {
        auto* e = editor->itemAs<QPlainTextEdit>(id);
        EXPECT_NE(e, nullptr) << id;
        return *e;
    }
    // toPlainText gives every line break as one LF. Expected screen texts are written with LF for
    // this reason, and expected stored rows with CR LF.
    QString text(int id) const { return edit(id).toPlainText(); }
    // An id without an item counts as not enabled, so an expectation of false does not prove by
    // itself that the control exists.
    bool enabled(int id) const { return editor->item(id) && editor->item(id)->isEnabled(); }
    bool checked(int id) const { return editor->itemAs<QCheckBox>(id)->isChecked(); }
    // The button must be enabled before the click. A click on a disabled button does nothing, and
    // the test would then go on as if the command had run.
    void press(int id) const {
        auto* button = editor->itemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Text is added behind what the edit already holds, because the cursor is moved to the end
    // first. The keys go through the edit's own key handling, so its length limit applies to each
    // of them.
    void type(int id, const QString& keys) const {
        QPlainTextEdit& e = edit(id);
        e.setFocus();
        e.moveCursor(QTextCursor::End);
        // Kana and kanji arrive as the input method commits them: key events that carry the text.
        for (const QChar ch : keys) {
            QTest::sendKeyEvent(QTest::Click, &e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // Reads the table from the class archive on disk. It shows what was saved, whatever the open
    // editor holds at that moment. A row lists its fields, then a bar, then its keys.
    QStringList rows(const QString& table) { return ClassTableRows(classArchive, table); }
    // The view that opens the editor, asking as it does.
    AskingView& askingView(app::SentenceEditorRequest request) {
        // The old editor was opened on the view that the next line replaces, so it has to go
        // first.
        editor.reset();
        view = std::make_unique<AskingView>(request);
        return *view;
    }
    void picture(const QString& name) const { saveTestPicture(editor->grab().toImage(), kSuite, name); }

    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<platform::ui::Dialog> owner;
    std::unique_ptr<platform::ui::Dialog> editor;
    std::unique_ptr<AskingView> view;
    FixtureClassOptions options;
};

// Short names for the 2例 and 1例 controls of the per-unit editor. The mini-report editor has ids of
// its own in kMiniReportEditorIds, and its tests use those.
const SentenceControlIds& kTwo = kUnitEditorIds.twoExamples;
const SentenceControlIds& kOne = kUnitEditorIds.oneExample;

// ---- the per-unit editor (208)

TEST_F(SentenceEditorsTest, StandardSentencesShowInTheVariantOfTheClassAndApplyWritesOnlyTheShortOne) {
    struct Case {
        const char* name;
        bool merged;
        QString two;
    };
    // In each variant the two sentences belong to the highest percentages that count there: 90 and
    // 80 when merged, 90 and 70 when apart, where 言葉 with 60 stays out. They are joined by one
    // line break.
    const Case cases[] = {{"言語 merged", true, kSpeaking + u'\n' + kLanguage},
                          {"漢字 and 言葉 apart", false, kSpeaking + u'\n' + kKanji}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openFrame(sentenceClass(), c.merged);
        ScriptedPrompter prompts;
        auto& dialog = open<CUnitOpinionSENT>(app::kUnitSentenceEditor);
        EXPECT_EQ(text(kTwo.edit), c.two);
        EXPECT_EQ(text(kOne.edit), kSpeaking);
        EXPECT_TRUE(rows(store::classxml::kPupilUnitSentence1Table).isEmpty()) << "nothing stored on opening";
        // Regenerating gives the variant shown.
        edit(kTwo.edit).clear();
        // The edit was emptied just before, so the text can only have come back through this
        // button. Emptying also marks the 2例 as changed, which is why the save below writes its
        // row.
        press(kTwo.regenerate);
        EXPECT_EQ(text(kTwo.edit), c.two);
        if (c.merged) {
            picture(u"unit_editor"_qs);
        }
        press(kUnitEditorIds.base.saveButton);
        EXPECT_EQ(rows(store::classxml::kPupilUnitSentence2Table).size(), 1) << "the regenerated 2例 was saved";
        EXPECT_EQ(dialog.dirtyBits(), 0U);
        EXPECT_TRUE(prompts.messages().empty());
        // Everything is taken down inside the loop in the order TearDown uses. openFrame makes the
        // new frame before the old one is released, so without these resets two program frames
        // would exist at once.
        editor.reset();
        owner.reset();
        frame.reset();
        ForgetProgramFrameServices();
    }

    // Apply without an edit writes the 1例 row alone, with the text shown.
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    open<CUnitOpinionSENT>(app::kUnitSentenceEditor);
    press(kUnitEditorIds.base.saveButton);
    // The same save button as in the loop above, but no one has touched the 2例 this time. Its
    // table stays empty, while the 1例 is written although it was not edited either.
    EXPECT_TRUE(rows(store::classxml::kPupilUnitSentence2Table).isEmpty());
    // The fields are pupil, unit, sentence, lock and subject; behind the bar stand the keys pupil,
    // unit and subject.
    EXPECT_EQ(rows(store::classxml::kPupilUnitSentence1Table),
              QStringList{u"0,U10-1,%1,0,10|0,U10-1,10"_qs.arg(kSpeaking)});
}

TEST_F(SentenceEditorsTest, EditedSentencesAreStoredWithCrLfAndTheirLocksAndShowAgain) {
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    auto& dialog = open<CUnitOpinionSENT>(app::kUnitSentenceEditor);
    edit(kTwo.edit).clear();
    type(kTwo.edit, u"一行目"_qs);
    // Return goes to the edit as a real key, so the line break is made by the edit itself and not
    // by a prepared text.
    QTest::keyClick(&edit(kTwo.edit), Qt::Key_Return);
    type(kTwo.edit, u"二行目"_qs);
    // Just the bit of the 2例 is set. The 1例 is written by the save further down without ever being
    // marked as changed.
    EXPECT_EQ(dialog.dirtyBits(), CUnitOpinionSENT::kTwoChanged);
    // The lock acts at once, before any save: the edit turns read-only and its regenerate button
    // is disabled.
    QTest::mouseClick(editor->itemAs<QCheckBox>(kTwo.lock), Qt::LeftButton);
    EXPECT_TRUE(edit(kTwo.edit).isReadOnly());
    EXPECT_FALSE(enabled(kTwo.regenerate));
    press(kUnitEditorIds.base.saveAndCloseButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(rows(store::classxml::kPupilUnitSentence2Table),
              QStringList{u"0,U10-1,一行目\r\n二行目,1|0,U10-1,10"_qs});
    // The text of class.xml is searched as well, so that the CR LF is shown to stand in the file
    // and not merely in what the row helper returns.
    EXPECT_TRUE(readEntry(classArchive, u"class.xml"_qs).contains(u"<所見>一行目\r\n二行目</所見>"_qs))
        << "stored with CR LF";
    EXPECT_EQ(rows(store::classxml::kPupilUnitSentence1Table).size(), 1) << "the 1例 goes with every save";

    // Opened again: the stored sentence, not the standard one, locked.
    open<CUnitOpinionSENT>(app::kUnitSentenceEditor);
    // Both parts have to come back, the typed text instead of the standard sentence, and the two
    // line-break characters as one LF.
    EXPECT_EQ(text(kTwo.edit), u"一行目\n二行目"_qs);
    EXPECT_TRUE(checked(kTwo.lock));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(SentenceEditorsTest, ASentenceHoldsTwoHundredFiftyFiveUnitsALineBreakCountingTwo) {
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    open<CUnitOpinionSENT>(app::kUnitSentenceEditor);
    // The count starts at 254 of 255. A line break counts two and would make 256, so Return is
    // refused. After that い brings the text to 255 and う no longer fits.
    const QString full = QString(254, QChar(u'あ'));
    edit(kOne.edit).setPlainText(full);
    QTest::keyClick(&edit(kOne.edit), Qt::Key_Return);
    EXPECT_EQ(text(kOne.edit), full) << "a line break would make 256";
    type(kOne.edit, u"いう"_qs);
    EXPECT_EQ(text(kOne.edit), full + u'い');
    press(kUnitEditorIds.base.saveButton);
    EXPECT_EQ(rows(store::classxml::kPupilUnitSentence1Table),
              QStringList{u"0,U10-1,%1,0,10|0,U10-1,10"_qs.arg(full + u'い')})
        << "stored whole";
}

TEST_F(SentenceEditorsTest, ALockedSentenceIsReadOnlyUntilUnlockedAndAStoredEmptyOneStaysEmpty) {
    // Two opposite cases in one class: the 2例 is locked and holds a bare LF, the 1例 has a row
    // whose sentence is empty. The row's presence, not its text, must keep the standard sentence
    // away.
    openFrame(sentenceClass(
        FixtureTable(store::classxml::kPupilUnitSentence2Table,
                     storedUnitRow(store::classxml::kPupilUnitSentence2Table, 0, u"手書き\n二行目"_qs, true)) +
        FixtureTable(store::classxml::kPupilUnitSentence1Table,
                     storedUnitRow(store::classxml::kPupilUnitSentence1Table, 0, {}, false))));
    ScriptedPrompter prompts;
    auto& dialog = open<CUnitOpinionSENT>(app::kUnitSentenceEditor);
    EXPECT_EQ(text(kTwo.edit), u"手書き\n二行目"_qs) << "a bare LF shows as a line of its own";
    EXPECT_TRUE(edit(kTwo.edit).isReadOnly());
    EXPECT_TRUE(checked(kTwo.lock));
    EXPECT_TRUE(enabled(kTwo.lock));
    EXPECT_FALSE(enabled(kTwo.regenerate));
    EXPECT_EQ(text(kOne.edit), QString()) << "a stored empty sentence is not the standard one";
    picture(u"unit_editor_locked"_qs);

    QTest::mouseClick(editor->itemAs<QCheckBox>(kTwo.lock), Qt::LeftButton);
    EXPECT_FALSE(edit(kTwo.edit).isReadOnly());
    EXPECT_TRUE(enabled(kTwo.regenerate));
    // Taking the lock off counts as a change by itself, although the sentence has not been touched
    // yet.
    EXPECT_EQ(dialog.dirtyBits(), CUnitOpinionSENT::kTwoChanged);

    // Cancelling the question on a unit change keeps the unit and the edit.
    type(kTwo.edit, u"追記"_qs);
    // The answer is queued before the click, because the question comes up while the click is
    // being handled. Cancel must leave the unit combo on its first item.
    prompts.answerMessage(IDCANCEL);
    press(kUnitEditorIds.nextUnit);
    EXPECT_EQ(editor->itemAs<QComboBox>(kUnitEditorIds.unitCombo)->currentIndex(), 0);
    EXPECT_EQ(text(kTwo.edit), u"手書き\n二行目追記"_qs);
    press(kUnitEditorIds.base.saveButton);
    // The stored text is rewritten as a whole: the LF that was there before becomes CR LF along
    // with the added words, and the lock field goes from 1 to 0.
    EXPECT_EQ(rows(store::classxml::kPupilUnitSentence2Table),
              QStringList{u"0,U10-1,手書き\r\n二行目追記,0|0,U10-1,10"_qs});
    EXPECT_TRUE(readEntry(classArchive, u"class.xml"_qs).contains(u"<所見>手書き\r\n二行目追記</所見>"_qs))
        << "stored back with CR LF";
}

TEST_F(SentenceEditorsTest, AFailedSaveKeepsTheEditsAndCanBeSavedAgain) {
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    auto& dialog = open<CUnitOpinionSENT>(app::kUnitSentenceEditor);
    edit(kOne.edit).setPlainText(u"短い文"_qs);
    {
        // The failing write lasts as long as this block. Once the guard is gone, the second save
        // at the end of the test reaches the file.
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, classArchive, u"class.xml"_qs}));
        prompts.answerMessage();
        press(kUnitEditorIds.base.saveAndCloseButton);
    }
    EXPECT_EQ(prompts.messages().size(), 1U) << "the failed save is told";
    EXPECT_TRUE(editor->isVisible()) << "the editor stays with its edits";
    EXPECT_EQ(text(kOne.edit), u"短い文"_qs);
    // The change bits must survive the failure. If they were cleared, the editor would take the
    // text for saved.
    EXPECT_NE(dialog.dirtyBits(), 0U);
    EXPECT_TRUE(rows(store::classxml::kPupilUnitSentence1Table).isEmpty());
    press(kUnitEditorIds.base.saveButton);
    EXPECT_EQ(rows(store::classxml::kPupilUnitSentence1Table).size(), 1);
    EXPECT_EQ(dialog.dirtyBits(), 0U);
}

TEST_F(SentenceEditorsTest, ASubjectOutForExternalWorkIsShownOnly) {
    FixtureClassOptions o = sentenceClass();
    o.unitScoreRows += ScoreRow(0, u"U30-1"_qs, 301, 1, 40, 30);
    openFrame(o);
    ScriptedPrompter prompts;
    auto& dialog = open<CUnitOpinionSENT>(app::kUnitSentenceEditor);
    auto* subjects = editor->itemAs<QComboBox>(kUnitEditorIds.subjectCombo);
    subjects->setCurrentIndex(subjects->findText(u"算数"_qs));
    // Setting the index and telling the dialog are two steps throughout these tests: the notice
    // CBN_SELCHANGE is passed on by hand, as a user's choice in the list would send it.
    editor->notifyCommand(kUnitEditorIds.subjectCombo, platform::ui::CBN_SELCHANGE);
    ASSERT_EQ(dialog.subjectCode(), 30);
    EXPECT_TRUE(dialog.externalWork());
    EXPECT_TRUE(editor->item(kExternalWorkLabel)->isVisible());
    // Both save buttons, both locks and both regenerate buttons have to be off, as each of them
    // leads to a change of the pupil's sentences.
    for (const int id : {kUnitEditorIds.base.saveAndCloseButton, kUnitEditorIds.base.saveButton, kTwo.lock, kOne.lock,
                         kTwo.regenerate, kOne.regenerate}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    EXPECT_TRUE(edit(kTwo.edit).isReadOnly());
    EXPECT_TRUE(edit(kOne.edit).isReadOnly());
    picture(u"unit_editor_external_work"_qs);
}

// A pupil changed while a subject without units in the term is shown: coming back to a subject with units shows and
// saves that pupil's own sentences, not those of the pupil shown before. 算数 has no unit in the second term.
TEST_F(SentenceEditorsTest, APupilChangedOnASubjectWithoutUnitsShowsAndSavesTheirOwnSentences) {
    const QString unit = u"U10-2"_qs;
    // Every pupil gets a sentence with their own number in it, so that the text shown or saved
    // names its owner.
    const auto own = [](int pupil) { return u"児童%1の文"_qs.arg(pupil); };
    QString stored;
    // Rows for pupils 0 to 3, so that the pupil reached by the next button has one as well.
    // storedUnitRow cannot be used here, as it is bound to U10-1.
    for (const int pupil : {0, 1, 2, 3}) {
        stored += RecordRow(
            store::classxml::kPupilUnitSentence1Table,
            {{u"児童管理番号"_qs, QString::number(pupil)}, {u"単元コード"_qs, unit}, {u"教科コード"_qs, u"10"_qs}},
            {{u"児童管理番号"_qs, QString::number(pupil)},
             {u"単元コード"_qs, unit},
             {u"所見"_qs, own(pupil)},
             {u"ロックフラグ"_qs, u"0"_qs}});
    }
    openFrame(sentenceClass(FixtureTable(store::classxml::kPupilUnitSentence1Table, stored)));
    ScriptedPrompter prompts;
    auto& dialog = open<CIndRepMiniRepSentence>(app::kMiniReportSentenceEditor);
    const UnitSentenceEditorIds& ids = kMiniReportEditorIds;
    auto* periods = editor->itemAs<QComboBox>(kMiniReportPeriodCombo);
    // Item 1 is the second term, whose first unit of 国語 is U10-2, the unit the sentences were
    // stored for.
    periods->setCurrentIndex(1);
    editor->notifyCommand(kMiniReportPeriodCombo, platform::ui::CBN_SELCHANGE);
    ASSERT_EQ(editor->itemAs<QComboBox>(ids.unitCombo)->currentText(), u"単元U10-2"_qs);
    ASSERT_EQ(text(ids.oneExample.edit), own(0));

    auto* subjects = editor->itemAs<QComboBox>(ids.subjectCombo);
    const auto pick = [&](const QString& subject) {
        const int index = subjects->findText(subject);
        ASSERT_GE(index, 0) << subject.toStdString();
        subjects->setCurrentIndex(index);
        editor->notifyCommand(ids.subjectCombo, platform::ui::CBN_SELCHANGE);
    };
    pick(u"算数"_qs);
    ASSERT_EQ(dialog.subjectCode(), 30);
    EXPECT_EQ(editor->itemAs<QComboBox>(ids.unitCombo)->count(), 0);
    EXPECT_EQ(text(ids.oneExample.edit), QString());
    // The pupil changes while no unit is shown, so there is no sentence to load at this moment.
    // The new pupil's sentences have to be read when 国語 is chosen again, or the edit would still
    // hold those of pupil 0.
    press(ids.base.selector.nextButton);
    const int shown = dialog.currentPupilId();
    ASSERT_NE(shown, 0);
    pick(u"国語"_qs);
    ASSERT_EQ(dialog.subjectCode(), 10);
    EXPECT_EQ(text(ids.oneExample.edit), own(shown));

    press(ids.base.saveButton);
    const QStringList saved = rows(store::classxml::kPupilUnitSentence1Table);
    // The first arg fills both places of %1, the pupil in the fields and in the keys, and the
    // second fills the sentence. These rows were stored without the subject among their fields,
    // and the saved row has none there either.
    EXPECT_TRUE(saved.contains(u"%1,U10-2,%2,0|%1,U10-2,10"_qs.arg(shown).arg(own(shown))))
        << saved.join(u'\n').toStdString();
    // Pupil 0's row must be unchanged too. A save under the wrong pupil would show here even if
    // the other row looked right.
    EXPECT_TRUE(saved.contains(u"0,U10-2,%1,0|0,U10-2,10"_qs.arg(own(0)))) << saved.join(u'\n').toStdString();
    EXPECT_TRUE(prompts.messages().empty());
}

// ---- the mini-report-card editor (210)

TEST_F(SentenceEditorsTest, MiniReportCardSavesTheOverallSentenceWithTheShortOne) {
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    open<CIndRepMiniRepSentence>(app::kMiniReportSentenceEditor);
    const SentenceControlIds& overall = kOverallSentenceIds;
    EXPECT_EQ(text(kMiniReportEditorIds.oneExample.edit), kSpeaking);
    // Just the beginning is compared, because the overall sentence is composed and may go on after
    // the sentence of 話・聞.
    EXPECT_TRUE(text(overall.edit).startsWith(kTermSpeaking)) << "composed from the best viewpoint's sentence";
    EXPECT_FALSE(checked(overall.lock));
    picture(u"mini_report_editor"_qs);
    edit(overall.edit).setPlainText(u"よくがんばりました。"_qs);
    QTest::mouseClick(editor->itemAs<QCheckBox>(overall.lock), Qt::LeftButton);
    press(kMiniReportEditorIds.base.saveButton);
    // The fields are pupil, subject, term, sentence and lock, and the keys pupil, subject and
    // term. The lock was clicked after the text was set, and both go out with the same save.
    EXPECT_EQ(rows(store::classxml::kPupilTermSentence2Table), QStringList{u"0,10,1,よくがんばりました。,1|0,10,1"_qs});
    EXPECT_EQ(rows(store::classxml::kPupilUnitSentence1Table).size(), 1);
    EXPECT_TRUE(rows(store::classxml::kPupilUnitSentence2Table).isEmpty());

    // Shown again from the stored row: its own opinion store was read again after the save.
    press(kMiniReportEditorIds.base.selector.nextButton);
    // Going to the next pupil and back makes the editor load pupil 0 afresh, so the text and the
    // lock checked below are no longer the ones left in the controls.
    press(kMiniReportEditorIds.base.selector.prevButton);
    EXPECT_EQ(text(overall.edit), u"よくがんばりました。"_qs);
    EXPECT_TRUE(checked(overall.lock));

    // A term without units of the subject: nothing shown, nothing to change.
    auto* periods = editor->itemAs<QComboBox>(kMiniReportPeriodCombo);
    // Item 2 is the third term. Item 1 would not do, as 国語 has the unit U10-2 in the second term.
    periods->setCurrentIndex(2);
    editor->notifyCommand(kMiniReportPeriodCombo, platform::ui::CBN_SELCHANGE);
    for (const int id : {kMiniReportEditorIds.twoExamples.edit, kMiniReportEditorIds.oneExample.edit, overall.edit}) {
        EXPECT_EQ(text(id), QString()) << id;
        EXPECT_TRUE(edit(id).isReadOnly()) << id;
    }
    for (const int id : {kMiniReportEditorIds.twoExamples.lock, kMiniReportEditorIds.oneExample.lock, overall.lock}) {
        EXPECT_FALSE(checked(id)) << id;
        EXPECT_FALSE(enabled(id)) << id;
    }
    EXPECT_FALSE(enabled(kMiniReportEditorIds.base.saveButton));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(SentenceEditorsTest, MiniReportCardOnAClassThatCannotBeOpenedLogsOutAndWritesNothing) {
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    open<CIndRepMiniRepSentence>(app::kMiniReportSentenceEditor);
    edit(kOverallSentenceIds.edit).setPlainText(u"書いた"_qs);
    classcontext::CClassContext& context = frame->ClassContext();
    // The context now points to an archive that does not exist, while the real one stays in place
    // under its own name and can be read at the end of the test.
    context.SetArchivePath(classArchive + u".gone"_qs);
    store::resetStoreState();
    // Three answers stand ready for the messages the failing save and the logout may bring. Just
    // the first message is checked for its text.
    prompts.answerMessage().answerMessage().answerMessage();
    press(kMiniReportEditorIds.base.saveButton);
    // The class need not be closed yet when the click returns, so the test keeps handling events
    // for up to five seconds until it is.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->IsClassOpen(); }, 5000)) << "logged out";
    context.SetArchivePath(classArchive);
    ASSERT_FALSE(prompts.messageTexts().isEmpty());
    EXPECT_EQ(prompts.messageTexts().first(), u"データベースファイルが開けないためログアウトします。"_qs);
    EXPECT_TRUE(rows(store::classxml::kPupilTermSentence2Table).isEmpty());
}

// ---- the per-viewpoint editor (8017) and the yearly-results editor

TEST_F(SentenceEditorsTest, PointEditorLocksRegeneratesAndSavesEveryViewpoint) {
    using namespace pointeditor;
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    AskingView& asking = askingView({0, 1, 10, false});
    auto& dialog = open<CRepPointSentenceDlg>(app::kPointSentenceEditor, &asking);
    controls::CExGrid& grid = dialog.grid();
    // 関意態, 話・聞, 言語, 漢字, 言葉: the attitude viewpoint has its sentence too.
    ASSERT_EQ(grid.GetRowCount(), 5);
    // One lock for every row. The rows run by viewpoint: 0 is 関意態, 1 is 102, then 105, 151 and
    // 152.
    ASSERT_EQ(dialog.rowLocks().size(), 5U);
    EXPECT_EQ(grid.GetCellTextAt(kNameColumn, 1), u"話・聞"_qs);
    EXPECT_EQ(grid.GetCellTextAt(kSentenceColumn, 1), kTermSpeaking) << "the computed record's standard sentence";
    picture(u"point_editor"_qs);

    // Regenerating a sentence that equals its standard one changes nothing.
    dialog.OnGridCellClick(kRegenerateColumn, 1);
    EXPECT_TRUE(grid.changedCells().empty());

    grid.SetCellTextAt(kSentenceColumn, 1, u"手書き"_qs, std::nullopt, false, true);
    // A lock cell holds two digits: the first says whether it is ticked, the second whether it can
    // be clicked. 11 is ticked and 01 is not; a subject out for external work shows 00. The test
    // writes the text that a click would leave and then calls the click handler, which takes it
    // over into rowLocks.
    grid.SetCellTextAt(kLockColumn, 1, u"11"_qs, std::nullopt, false, false);
    dialog.OnGridCellClick(kLockColumn, 1);
    EXPECT_TRUE(dialog.rowLocks()[1]);
    EXPECT_EQ(grid.GetCell(kSentenceColumn, 1)->flags, kLockedSentenceFlags);
    dialog.OnGridCellClick(kRegenerateColumn, 1);
    EXPECT_EQ(grid.GetCellTextAt(kSentenceColumn, 1), u"手書き"_qs) << "a locked row is not regenerated";
    grid.SetCellTextAt(kLockColumn, 1, u"01"_qs, std::nullopt, false, false);
    dialog.OnGridCellClick(kLockColumn, 1);
    EXPECT_EQ(grid.GetCell(kSentenceColumn, 1)->flags, kEditableSentenceFlags);
    // The same call as before, now on an unlocked row: the handwritten text gives way to the
    // standard sentence of the term.
    dialog.OnGridCellClick(kRegenerateColumn, 1);
    EXPECT_EQ(grid.GetCellTextAt(kSentenceColumn, 1), kTermSpeaking);
    // Ticked again, this time without calling the click handler. The row saved below must still
    // carry lock 1.
    grid.SetCellTextAt(kLockColumn, 1, u"11"_qs, std::nullopt, false, true);

    press(kApplyButton);
    const QStringList saved = rows(store::classxml::kPupilTermSentence1Table);
    // Only row 1 was touched, yet a save writes all five viewpoints, those with an empty sentence
    // included.
    ASSERT_EQ(saved.size(), 5) << "a row for every viewpoint shown";
    // The fields are pupil, viewpoint, term, sentence, lock and subject; the keys are pupil,
    // viewpoint, term and subject.
    EXPECT_TRUE(saved.contains(u"0,102,1,%1,1,10|0,102,1,10"_qs.arg(kTermSpeaking))) << saved.join(u'\n').toStdString();
    EXPECT_TRUE(dialog.saved());
    EXPECT_EQ(asking.saves, 1);
    EXPECT_TRUE(prompts.messages().empty());
}

// A sentence is written in Japanese: the input method reaches an editable sentence cell, not the viewpoint's name.
TEST_F(SentenceEditorsTest, PointEditorTakesJapaneseInItsSentences) {
    using namespace pointeditor;
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    AskingView& asking = askingView({0, 1, 10, false});
    auto& dialog = open<CRepPointSentenceDlg>(app::kPointSentenceEditor, &asking);
    controls::CExGrid& grid = dialog.grid();
    ASSERT_GE(grid.GetRowCount(), 2);
    grid.ClearSelection();
    grid.SetCellSelection(QString::fromUtf16(kNameColumnName), 1, 1, false);
    // Qt delivers input method events to a widget only while this attribute is set. The grid is
    // one widget for all its cells, so the attribute has to follow the selected column.
    EXPECT_FALSE(grid.testAttribute(Qt::WA_InputMethodEnabled));
    grid.ClearSelection();
    grid.SetCellSelection(QString::fromUtf16(kSentenceColumnName), 1, 1, false);
    EXPECT_TRUE(grid.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(SentenceEditorsTest, PointEditorLocksEveryRowOfASubjectWithManyViewpoints) {
    using namespace pointeditor;
    QString kinds;
    // Four more kinds, 106 to 109, bring the five viewpoints to nine, more than the grid shows
    // without scrolling.
    for (int code = 106; code <= 109; ++code) {
        kinds += ViewpointKindRow(code, u"観点%1"_qs.arg(code), 10);
    }
    openFrame(sentenceClass({}, kinds));
    ScriptedPrompter prompts;
    AskingView& asking = askingView({0, 1, 10, false});
    auto& dialog = open<CRepPointSentenceDlg>(app::kPointSentenceEditor, &asking);
    controls::CExGrid& grid = dialog.grid();
    ASSERT_EQ(grid.GetRowCount(), 9);
    // Row 8 is the last one and belongs to viewpoint 152, because the added codes 106 to 109 come
    // before 151 and 152. It is the row most likely to be missed if locks were kept for a smaller
    // number of rows.
    grid.SetCellTextAt(kLockColumn, 8, u"11"_qs, std::nullopt, false, true);
    dialog.OnGridCellClick(kLockColumn, 8);
    EXPECT_TRUE(dialog.rowLocks().at(8));
    EXPECT_EQ(grid.GetCell(kSentenceColumn, 8)->flags, kLockedSentenceFlags);
    press(kApplyButton);
    const QStringList saved = rows(store::classxml::kPupilTermSentence1Table);
    ASSERT_EQ(saved.size(), 9);
    // Viewpoint 152 has no standard term sentence, so the sentence field is empty and the lock
    // behind it is 1. An empty sentence can be locked and saved like any other.
    EXPECT_TRUE(saved.contains(u"0,152,1,,1,10|0,152,1,10"_qs)) << saved.join(u'\n').toStdString();
}

TEST_F(SentenceEditorsTest, PointEditorKeepsItsTextsWhenTheSaveFailsAndShowsAnExternalSubjectOnly) {
    using namespace pointeditor;
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    AskingView& asking = askingView({0, 1, 10, false});
    auto& dialog = open<CRepPointSentenceDlg>(app::kPointSentenceEditor, &asking);
    // Row 0 is the attitude viewpoint, which has no standard term sentence in this class; its text
    // must be kept through the failure as well.
    dialog.grid().SetCellTextAt(kSentenceColumn, 0, u"意欲的です。"_qs, std::nullopt, false, true);
    {
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, classArchive, u"class.xml"_qs}));
        prompts.answerMessage();
        press(kSaveAndCloseButton);
    }
    EXPECT_EQ(prompts.messages().size(), 1U) << "the failed save is told";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(dialog.grid().GetCellTextAt(kSentenceColumn, 0), u"意欲的です。"_qs);
    EXPECT_FALSE(dialog.saved());
    EXPECT_TRUE(rows(store::classxml::kPupilTermSentence1Table).isEmpty());
    press(kApplyButton);
    EXPECT_EQ(rows(store::classxml::kPupilTermSentence1Table).size(), 5);

    // 算数 is out for external work: its rows are shown, their locks cannot be clicked, nothing can be saved.
    askingView({0, 1, 30, false});
    // The earlier editor was destroyed by askingView just above, so the reference named dialog is
    // no longer used from here on.
    auto& outside = open<CRepPointSentenceDlg>(app::kPointSentenceEditor, view.get());
    ASSERT_TRUE(outside.externalWork());
    ASSERT_EQ(outside.grid().GetRowCount(), 1);
    EXPECT_EQ(outside.grid().GetCellTextAt(kLockColumn, 0), u"00"_qs);
    EXPECT_EQ(outside.grid().GetCell(kSentenceColumn, 0)->flags, kLockedSentenceFlags);
    // Writes 10, a tick in a cell whose second digit says it cannot be clicked. The handler must
    // ignore it, so rowLocks stays false.
    outside.grid().SetCellTextAt(kLockColumn, 0, u"10"_qs, std::nullopt, false, false);
    outside.OnGridCellClick(kLockColumn, 0);
    EXPECT_FALSE(outside.rowLocks()[0]);
    EXPECT_FALSE(enabled(kSaveAndCloseButton));
    EXPECT_FALSE(enabled(kApplyButton));
}

// Opened on the year from a per-pupil view, the period list has no item for it: the term picked there is loaded and
// saved as that term, and the year's sentences stay as they were.
TEST_F(SentenceEditorsTest, PointEditorOpenedOnTheYearLoadsAndSavesThePickedTerm) {
    using namespace pointeditor;
    openFrame(sentenceClass());
    const QString year = u"一年間よく話しました。"_qs;
    const QString first = u"一学期はよく話しました。"_qs;
    // Both records belong to pupil 0 and viewpoint 102 and differ in their term and text, so a
    // mix-up of term and year shows in the sentence itself.
    const auto stored = [](int term, const QString& text) {
        records::_stTermEndPointRecord r;
        r.pupilId = 0;
        r.viewpointCode = 102;
        r.termCode = term;
        r.opinion = text;
        return r;
    };
    records::CDbTermEndPointEval eval(&frame->ClassContext());
    // Stored before the editor is opened, so that it finds a sentence of the year, term 0, as well
    // as one of term 1.
    ASSERT_TRUE(eval.SaveOpinions({stored(0, year), stored(1, first)}).saved);
    ScriptedPrompter prompts;
    // Term 0 together with false for the yearly form: the editor works on the year, but its period
    // list holds the terms alone.
    AskingView& asking = askingView({0, 0, 10, false});
    auto& dialog = open<CRepPointSentenceDlg>(app::kPointSentenceEditor, &asking);
    auto* periods = editor->itemAs<QComboBox>(kPeriodCombo);
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(periods->currentIndex(), -1) << "the year has no item of its own";
    EXPECT_EQ(dialog.termCode(), 0);
    EXPECT_EQ(dialog.grid().GetCellTextAt(kSentenceColumn, 1), year);

    periods->setCurrentIndex(0);
    editor->notifyCommand(kPeriodCombo, platform::ui::CBN_SELCHANGE);
    EXPECT_EQ(periods->currentText(), u"1学期"_qs);
    EXPECT_EQ(dialog.termCode(), 1);
    EXPECT_EQ(dialog.grid().GetCellTextAt(kSentenceColumn, 1), first);

    const QString edited = u"一学期は進んで話しました。"_qs;
    dialog.grid().SetCellTextAt(kSentenceColumn, 1, edited, std::nullopt, false, true);
    press(kSaveAndCloseButton);
    EXPECT_FALSE(editor->isVisible());
    const QStringList saved = rows(store::classxml::kPupilTermSentence1Table);
    // The year's row must still have its first text. Had the editor kept term 0 after the choice,
    // the edited sentence would have landed here.
    EXPECT_TRUE(saved.contains(u"0,102,0,%1,0,10|0,102,0,10"_qs.arg(year))) << saved.join(u'\n').toStdString();
    EXPECT_TRUE(saved.contains(u"0,102,1,%1,0,10|0,102,1,10"_qs.arg(edited))) << saved.join(u'\n').toStdString();
    EXPECT_TRUE(prompts.messages().empty());
}

// An edit left by a change of term or pupil: Yes saves it under the term and pupil it was made for, No drops it and
// writes nothing.
TEST_F(SentenceEditorsTest, PointEditorSavesOrDropsAnEditLeftByATermOrPupilChange) {
    using namespace pointeditor;
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    AskingView& asking = askingView({0, 1, 10, false});
    auto& dialog = open<CRepPointSentenceDlg>(app::kPointSentenceEditor, &asking);
    auto* periods = editor->itemAs<QComboBox>(kPeriodCombo);
    const QString kept = u"一学期に書いた文"_qs;
    // Made on the first term and not saved, so that the change of term below has to ask about it.
    dialog.grid().SetCellTextAt(kSentenceColumn, 1, kept, std::nullopt, false, true);
    prompts.answerMessage(IDYES);
    periods->setCurrentIndex(1);
    editor->notifyCommand(kPeriodCombo, platform::ui::CBN_SELCHANGE);
    EXPECT_EQ(prompts.messages().size(), 1U);
    EXPECT_EQ(dialog.termCode(), 2);
    QStringList saved = rows(store::classxml::kPupilTermSentence1Table);
    EXPECT_EQ(saved.size(), 5) << "every viewpoint of the first term";
    // The sentence must stand under term 1, although the editor shows term 2 by the time the row
    // is read.
    EXPECT_TRUE(saved.contains(u"0,102,1,%1,0,10|0,102,1,10"_qs.arg(kept))) << saved.join(u'\n').toStdString();
    EXPECT_NE(dialog.grid().GetCellTextAt(kSentenceColumn, 1), kept) << "the second term's sentence is shown";

    dialog.grid().SetCellTextAt(kSentenceColumn, 1, u"捨てる文"_qs, std::nullopt, false, true);
    prompts.answerMessage(platform::ui::IDNO);
    press(kSelectorIds.selector.nextButton);
    EXPECT_EQ(prompts.messages().size(), 2U);
    EXPECT_NE(dialog.currentPupilId(), 0);
    // The whole table is compared with the copy read after the first save, so a write to any other
    // term or pupil would be noticed too.
    EXPECT_EQ(rows(store::classxml::kPupilTermSentence1Table), saved) << "nothing written on No";
    EXPECT_EQ(dialog.saved(), true);
    // Still one notice: the Yes sent it, and the No must not send a second.
    EXPECT_EQ(asking.saves, 1);
}

// Writing a class's sentences pupil by pupil: a sentence typed and left in its editor (no Enter), then the pupil
// number's ▲ (which takes no focus) or the window's ×. The question comes; はい writes the sentence and goes on,
// キャンセル keeps the pupil, the window and the typed sentence.
TEST_F(SentenceEditorsTest, PointEditorAsksForASentenceLeftInItsEditorByTheArrowOrTheWindowClose) {
    using namespace pointeditor;
    enum class Way { UpArrow, Close };
    struct Case {
        const char* name;
        Way way;
        int answer;
    } cases[] = {
        {"▲, はい", Way::UpArrow, IDYES},
        {"▲, キャンセル", Way::UpArrow, IDCANCEL},
        {"×, はい", Way::Close, IDYES},
        {"×, キャンセル", Way::Close, IDCANCEL},
    };
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter keeps its messages over all four cases, so each case compares with the
        // count it started from and expects exactly one more.
        const std::size_t before = prompts.messages().size();
        AskingView& asking = askingView({0, 1, 10, false});
        auto& dialog = open<CRepPointSentenceDlg>(app::kPointSentenceEditor, &asking);
        // The cell editor needs the keyboard focus, which Qt gives to a widget of the active
        // window.
        QApplication::setActiveWindow(editor.get());
        const int pupil = dialog.currentPupilId();
        // A sentence of each case's own, so that what an earlier case wrote is not taken for it.
        const QString typed =
            u"友達の話を最後まで聞いています。"_qs + QString::fromUtf8(c.name).left(1) + QString::number(c.answer);
        ASSERT_TRUE(typeIntoCell(dialog.grid(), QString::fromUtf16(kSentenceColumnName), 1, typed));
        prompts.answerMessage(c.answer);
        if (c.way == Way::UpArrow) {
            QToolButton* up = nullptr;
            // The two arrows of the spin are found by the direction they draw, since they are
            // child buttons without an id here.
            for (QToolButton* arrow : dialog.selector().spin().findChildren<QToolButton*>()) {
                up = arrow->arrowType() == Qt::UpArrow ? arrow : up;
            }
            ASSERT_NE(up, nullptr);
            QTest::mouseClick(up, Qt::LeftButton);
        } else {
            editor->close();
        }
        SettleEvents();
        // Recorded as a failure without leaving the test, so that the remaining cases still run.
        // The editor is dropped first, as its state is not the one the checks below expect.
        if (prompts.messages().size() != before + 1) {
            ADD_FAILURE() << "no question";
            editor.reset();
            continue;
        }
        const QStringList saved = rows(store::classxml::kPupilTermSentence1Table);
        // Searches every row for the typed sentence. All cases write to the same class, which
        // works because each sentence ends with its own sign and answer.
        const bool written =
            std::any_of(saved.begin(), saved.end(), [&](const QString& r) { return r.contains(typed); });
        if (c.answer == IDYES) {
            EXPECT_TRUE(written) << saved.join(u'\n').toStdString();
            // What はい must lead to depends on the way out: the window is closed after ×, and
            // another pupil is shown after ▲.
            EXPECT_EQ(c.way == Way::Close ? !editor->isVisible() : dialog.currentPupilId() != pupil, true);
        } else {
            EXPECT_FALSE(written);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(dialog.currentPupilId(), pupil);
            // The sentence is read from the cell, so after キャンセル it must be found there although
            // it was never finished with Enter.
            EXPECT_EQ(dialog.grid().GetCellTextAt(kSentenceColumn, 1), typed);
        }
        EXPECT_TRUE(prompts.allAnswersUsed());
        editor.reset();
    }
}

TEST_F(SentenceEditorsTest, TheYearlyEditorWorksOnTheWholeYear) {
    using namespace pointeditor;
    openFrame(sentenceClass());
    ScriptedPrompter prompts;
    // Term 0 with the yearly form set. Unlike the year opened from a per-pupil view, the period
    // list here has an item for it, and it is the only one.
    AskingView& asking = askingView({0, 0, 10, true});
    auto& dialog = open<CRepPointSentenceDlg>(app::kPointSentenceEditor, &asking);
    EXPECT_EQ(editor->windowTitle(), u"所見文編集(年間成績推移表)"_qs);
    auto* periods = editor->itemAs<QComboBox>(kPeriodCombo);
    ASSERT_EQ(periods->count(), 1);
    EXPECT_EQ(periods->currentText(), u"年間"_qs);
    EXPECT_EQ(dialog.termCode(), 0);
    // Choosing 年間 again keeps the year.
    periods->setCurrentIndex(0);
    editor->notifyCommand(kPeriodCombo, platform::ui::CBN_SELCHANGE);
    EXPECT_EQ(dialog.termCode(), 0);
    picture(u"yearly_editor"_qs);
    dialog.grid().SetCellTextAt(kSentenceColumn, 1, u"一年間よく学びました。"_qs, std::nullopt, false, true);
    press(kSaveAndCloseButton);
    EXPECT_FALSE(editor->isVisible());
    const QStringList saved = rows(store::classxml::kPupilTermSentence1Table);
    // The third field is the term, 0 for the whole year, in the same table that holds the
    // sentences of the terms.
    EXPECT_TRUE(saved.contains(u"0,102,0,一年間よく学びました。,0,10|0,102,0,10"_qs))
        << saved.join(u'\n').toStdString();
    EXPECT_EQ(asking.saves, 1);
}

// The regenerate buttons stand whole left of the rows' scroll bar, captions and all: with a few viewpoints, with
// more than the grid shows, and in the yearly editor.
TEST_F(SentenceEditorsTest, PointEditorRegenerateButtonsStandClearOfTheScrollBar) {
    using namespace pointeditor;
    QString kinds;
    for (int code = 106; code <= 109; ++code) {
        kinds += ViewpointKindRow(code, u"観点%1"_qs.arg(code), 10);
    }
    // Five rows fit the grid and nine do not. The names also serve as the names of the pictures.
    const struct {
        const char* name;
        QString extraKinds;
        bool yearly;
        int rows;
    } cases[] = {
        {"point_editor_few_rows", {}, false, 5},
        {"point_editor_many_rows", kinds, false, 9},
        {"yearly_editor_many_rows", kinds, true, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openFrame(sentenceClass({}, c.extraKinds));
        ScriptedPrompter prompts;
        AskingView& asking = askingView({0, c.yearly ? 0 : 1, 10, c.yearly});
        auto& dialog = open<CRepPointSentenceDlg>(app::kPointSentenceEditor, &asking);
        controls::CExGrid& grid = dialog.grid();
        ASSERT_EQ(grid.GetRowCount(), c.rows);
        QScrollBar* bar = nullptr;
        // The grid may own more than one scroll bar, so the visible vertical one is taken.
        for (QScrollBar* b : grid.findChildren<QScrollBar*>()) {
            if (b->isVisible() && b->orientation() == Qt::Vertical) {
                bar = b;
            }
        }
        ASSERT_NE(bar, nullptr) << "the rows scroll";
        // The bar is there in every case, so the buttons must leave room for it with few rows too;
        // it can be moved only when there are nine.
        EXPECT_EQ(bar->isEnabled(), c.rows == 9) << "only more rows than the grid shows need it";
        picture(QString::fromLatin1(c.name));

        // The rows as the bar shows them: first the top ones, then, scrolled to the end, the last ones.
        PaperTexts drawn;
        std::set<int> seen;
        // Neither end shows all nine rows whole. The rows seen at the top and those seen at the
        // bottom are collected in one set, which must hold every row at the end.
        for (const auto to : {QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderToMaximum}) {
            bar->triggerAction(to);
            SettleEvents();
            EXPECT_EQ(grid.GetCellOrigin(grid.GetCell(kNameColumn, 0)).x(), 0) << "the columns do not scroll";
            // The recording is opened around the grab, which paints the grid once, so that the
            // texts checked below belong to the present scroll position.
            drawn.BeginScreen();
            grid.grab();
            drawn.EndScreen();
            for (int row = 0; row < c.rows; ++row) {
                const controls::GridCell* cell = grid.GetCell(kRegenerateColumn, row);
                ASSERT_NE(cell, nullptr);
                const QRect button(grid.GetCellOrigin(cell), grid.cellRect(cell).size());
                // A row shown whole.
                if (button.top() < 0 || button.bottom() > grid.clientRect().bottom()) {
                    continue;
                }
                seen.insert(row);
                // QRect::right() is the last column of pixels inside the button. A button starting
                // at 100 and 50 wide ends at 149 and passes with a bar at 150: touching is
                // allowed, overlapping is not.
                EXPECT_LT(button.right(), bar->x()) << "row " << row;
                int captions = 0;
                for (const platform::paint::DrawnText& t : drawn.screenDrawn()) {
                    // A caption is first counted when its ink merely touches the button, then
                    // required to lie wholly inside it. A cut or shifted caption therefore fails
                    // instead of being passed over.
                    if (t.text == u"再作成"_qs && t.ink.intersects(QRectF(button))) {
                        ++captions;
                        EXPECT_TRUE(QRectF(button).contains(t.ink)) << "row " << row;
                        EXPECT_LT(t.ink.right(), bar->x()) << "row " << row;
                    }
                }
                EXPECT_EQ(captions, 1) << "row " << row;
            }
        }
        // Rows cut off at an edge were skipped above, so without this count a button that was
        // never shown whole would go unchecked.
        EXPECT_EQ(static_cast<int>(seen.size()), c.rows) << "every row's button was looked at";
        // Each case opens a class and frame of its own, so the dialogs and the frame are released
        // here in the order TearDown uses.
        editor.reset();
        view.reset();
        owner.reset();
        frame.reset();
        ForgetProgramFrameServices();
    }
}

}  // namespace
}  // namespace tests

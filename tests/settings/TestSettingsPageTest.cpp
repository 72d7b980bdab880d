// The test settings page as the new-class wizard shows it: rows drawn from the model, the model changed by the
// rows' controls, and the per-term summary of a row.
#include "platform/ui/Notifications.h"
#include "settings/CChgCfgExamScreen.h"
#include "settings/TermPopupIds.h"
#include "settings/TestSettingsPageIds.h"
#include "tests/settings/ClassFromTemplate.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace settings;
using namespace settings::page;

namespace tests {

namespace {

// Each test drives the page through its widgets or its model and then reads both back. The page
// holds the model, so a change made straight on the model reaches the widgets only after
// RefreshSubjectRow or EnableSubjectRows, while a click or an activated list entry goes the other
// way.
class TestSettingsPageTest : public ClassFromTemplate {
protected:
    void SetUp() override {
        ClassFromTemplate::SetUp();
        // A fatal failure here leaves SetUp at once, and gtest then skips the test body, so no
        // test works on a page without controls.
        ASSERT_TRUE(m_page.create());
        m_page.ShowNewClassLayout();
        m_page.LoadTestSettings(3, true);
    }

    const RowIds& row(int index) const { return kRows[static_cast<size_t>(index)]; }
    // Asked relative to the page, so the state of the page itself or its parents does not count,
    // only the control and what lies between.
    bool enabled(int id) const { return m_page.item(id)->isEnabledTo(&m_page); }
    // The cast result is used unchecked: pass only ids of check boxes, radio buttons or push
    // buttons that the row really has.
    bool checked(int id) const { return qobject_cast<QAbstractButton*>(m_page.item(id))->isChecked(); }
    QComboBox& list(int id) const { return *m_page.itemAs<QComboBox>(id); }
    QStringList entries(int id) const {
        QStringList texts;
        for (int i = 0; i < list(id).count(); ++i) {
            texts << list(id).itemText(i);
        }
        return texts;
    }
    // Qt ignores click() on a disabled button, so a click made too early changes nothing and shows
    // up only in later expectations.
    void click(int id) { qobject_cast<QAbstractButton*>(m_page.item(id))->click(); }
    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user; it is
    // emitted by hand so that the page reacts as to a real choice.
    void choose(int id, int index) {
        list(id).setCurrentIndex(index);
        emit list(id).activated(index);
    }
    // The subject per term, with the tests of the slots by code (an empty code leaves the slot unregistered).
    void perTerm(int subjectRow, const std::map<int, QString>& testOfSlot) {
        // Goes past the row's controls and the popup. Slots that the map does not name keep the
        // state they had.
        _stTestSubject* subject = m_page.model().GetSubject(subjectRow);
        subject->SetUsed(true);
        subject->SetMode(kTermMode);
        for (const auto& [code, test] : testOfSlot) {
            _stTestTerm* slot = subject->GetTermByCode(code);
            slot->registered = !test.isEmpty();
            if (slot->registered) {
                // A failed ASSERT returns from this helper only: the row is then not redrawn and
                // the calling test runs on.
                ASSERT_TRUE(chooseMakerTest(*slot, test)) << test.toStdString();
            }
        }
        // The controls still show the old state until the row is redrawn from the model.
        m_page.RefreshSubjectRow(subjectRow);
    }

    CChgCfgExamScreen m_page;
};

TEST_F(TestSettingsPageTest, RowsShowTheGradesSubjectsWithNothingChosen) {
    // Row i shows subject i of the model's display order, so a row index is not a subject code:
    // row 2 is subject 30 and row 5 is subject 48.
    for (int i = 0; i < kRowCount; ++i) {
        const _stTestSubject* subject = m_page.model().GetSubject(i);
        ASSERT_NE(subject, nullptr);
        EXPECT_EQ(enabled(row(i).use), subject->usable) << i;
        EXPECT_FALSE(checked(row(i).use)) << i;
        EXPECT_FALSE(enabled(row(i).textbookList)) << i;
    }
    EXPECT_EQ(m_page.model().GetSubject(5)->code, 48);
    EXPECT_FALSE(enabled(row(5).use)) << "生活 is no subject of the third grade";
    // An id of 0 in the row table means that the row has no such control.
    EXPECT_EQ(row(5).perTerm, 0) << "rows after 英語 have tests for the year only";
    EXPECT_EQ(row(10).maker, 0) << "the review prints choose a textbook only";
    // isVisibleTo answers for the page as if it were shown, so the test need not open a window.
    EXPECT_TRUE(m_page.item(kNewClassNote)->isVisibleTo(&m_page));
    EXPECT_FALSE(m_page.item(kImportGroup)->isVisibleTo(&m_page));
    EXPECT_FALSE(m_page.item(kExportButton)->isVisibleTo(&m_page));
}

TEST_F(TestSettingsPageTest, TheRowControlsMakeTheChoice) {
    const RowIds& japanese = row(0);
    click(japanese.use);
    const _stTestSubject* subject = m_page.model().GetSubject(0);
    EXPECT_TRUE(subject->used);
    // Ticking the subject is enough: the maker's tests and one test for the year are preselected,
    // and only kind and textbook stay open.
    EXPECT_TRUE(checked(japanese.maker));
    EXPECT_TRUE(checked(japanese.yearly));
    EXPECT_TRUE(enabled(japanese.kindList));
    EXPECT_EQ(list(japanese.kindList).currentText(), u"--選択--"_qs);
    EXPECT_FALSE(enabled(japanese.perTerm)) << "the term division is not chosen";

    choose(japanese.kindList, entries(japanese.kindList).indexOf(u"単元テスト（学期刊）"_qs));
    EXPECT_EQ(entries(japanese.textbookList), (QStringList{u"--選択--"_qs, u"翠嶺書院"_qs, u"若楓出版"_qs}));
    // Entry 0 is the prompt to choose, so index 2 is the second textbook, 若楓出版, whose test is
    // 1310201.
    choose(japanese.textbookList, 2);
    EXPECT_EQ(subject->GetTermByCode(kYearlySlot)->GetSelectedTest()->testCode, u"1310201"_qs);

    click(japanese.selfMade);
    EXPECT_EQ(subject->GetTermByCode(kYearlySlot)->chosenPublisher, kSelfMadePublisher);
    EXPECT_FALSE(checked(japanese.maker));
    EXPECT_EQ(list(japanese.kindList).currentText(), u"--選択--"_qs) << "the kind went with the publisher";
    EXPECT_TRUE(entries(japanese.kindList).contains(u"テンプレートなし（単元情報なし）"_qs));

    m_page.model().SetTermDivision(3);
    m_page.model().SetEvaluationLevels(3);
    m_page.EnableSubjectRows();
    EXPECT_TRUE(enabled(japanese.perTerm));
    EXPECT_FALSE(enabled(row(1).perTerm)) << "社会 is not used";
    click(japanese.perTerm);
    EXPECT_EQ(subject->mode, kTermMode);
    // Per term, the row's lists only sum up the slots; the choice itself is made in the popup.
    EXPECT_FALSE(enabled(japanese.kindList));
    // No term has a test yet.
    EXPECT_FALSE(checked(japanese.maker));
    EXPECT_FALSE(checked(japanese.selfMade));
    EXPECT_EQ(list(japanese.kindList).currentText(), QString());

    // Without a term division the subject goes back to one test for the year.
    m_page.model().SetTermDivision(-1);
    m_page.EnableSubjectRows();
    // The mode in the model has gone back too, not just the button drawn from it.
    EXPECT_EQ(subject->mode, kYearlyMode);
    EXPECT_TRUE(checked(japanese.yearly));
}

TEST_F(TestSettingsPageTest, InATwoTermClassThePopupRegistersVolumes) {
    ScriptedPrompter prompts;
    ScriptedDialogs dialogs;
    m_page.model().SetTermDivision(2);
    m_page.model().SetEvaluationLevels(3);
    const RowIds& japanese = row(0);
    click(japanese.use);
    // Brings the per-term button in line with the term division; while it is disabled, the click
    // on it below would do nothing.
    m_page.EnableSubjectRows();
    EXPECT_FALSE(enabled(japanese.setButton)) << "tests for the year";
    click(japanese.perTerm);
    // Fatal, because a click on a disabled button would never open the popup and the expectations
    // after it would mislead.
    ASSERT_TRUE(enabled(japanese.setButton));

    using namespace termpopup;
    // Queued before the click that opens the popup: the handler runs inside that click, and its
    // captured locals are still alive then.
    dialogs.answer(termpopup::kTemplate, [&](platform::ui::Dialog& popup) {
        EXPECT_EQ(popup.itemText(kTermSystem), u"２学期制"_qs);
        EXPECT_EQ(popup.itemAs<QComboBox>(kIssueTypeList)->currentText(), u"上下刊"_qs);
        // The popup keeps three rows; with two terms the third has no period and shows a dash.
        const QStringList labels = {popup.itemText(termpopup::kRows[0].label),
                                    popup.itemText(termpopup::kRows[1].label),
                                    popup.itemText(termpopup::kRows[2].label)};
        EXPECT_EQ(labels, (QStringList{u"前期"_qs, u"後期"_qs, u"-"_qs}));
        const termpopup::RowIds& first = termpopup::kRows[0];
        qobject_cast<QAbstractButton*>(popup.item(first.registerCheck))->click();
        auto* kinds = popup.itemAs<QComboBox>(first.kindList);
        // findText gives -1 for a missing text, which clears the list; a renamed entry therefore
        // fails at the test code checked further down, not here.
        kinds->setCurrentIndex(kinds->findText(u"単元テスト（上下刊）"_qs));
        emit kinds->activated(kinds->currentIndex());
        auto* textbooks = popup.itemAs<QComboBox>(first.textbookList);
        textbooks->setCurrentIndex(textbooks->findText(u"若楓出版"_qs));
        emit textbooks->activated(textbooks->currentIndex());
        // The answer must be waiting before the apply command is sent, since the question comes up
        // while that command is handled.
        prompts.answerMessage(platform::ui::IDOK);
        popup.notifyCommand(kApplyButton, platform::ui::BN_CLICKED);
        return platform::ui::IDOK;
    });
    click(japanese.setButton);

    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(kApplyQuestionNewClass)});
    // With tests issued by volume, the popup's first row fills slot 4, the first volume, and not
    // slot 1, the first term.
    const _stTestTerm* volume = m_page.model().GetSubject(0)->GetTermByCode(4);
    ASSERT_NE(volume->GetSelectedTest(), nullptr);
    EXPECT_EQ(volume->GetSelectedTest()->testCode, u"1310202"_qs);
    EXPECT_EQ(list(japanese.kindList).currentText(), u"単元テスト（上下刊）"_qs) << "the row sums the volumes up";
    EXPECT_EQ(list(japanese.textbookList).currentText(), u"若楓出版"_qs);
}

TEST_F(TestSettingsPageTest, APerTermRowSumsUpItsTerms) {
    m_page.model().SetTermDivision(3);
    m_page.model().SetEvaluationLevels(3);
    const RowIds& arithmetic = row(2);
    // Both codes are of the same kind but from different textbooks, so the kind is shown by name
    // and the textbook as mixed.
    perTerm(2, {{1, u"1330103"_qs}, {2, u"1330203"_qs}, {3, u"1330103"_qs}});
    EXPECT_TRUE(checked(arithmetic.perTerm));
    EXPECT_TRUE(checked(arithmetic.maker));
    EXPECT_EQ(list(arithmetic.kindList).currentText(), u"単元テスト・活用（学期刊）"_qs);
    EXPECT_EQ(list(arithmetic.textbookList).currentText(), u"混在中"_qs);

    const RowIds& japanese = row(0);
    // The unregistered second term is left out of the summary: terms 1 and 3 agree, so kind and
    // textbook both appear by name.
    perTerm(0, {{1, u"1310101"_qs}, {2, QString()}, {3, u"1310101"_qs}});
    EXPECT_EQ(list(japanese.kindList).currentText(), u"単元テスト（学期刊）"_qs);
    EXPECT_EQ(list(japanese.textbookList).currentText(), u"翠嶺書院"_qs);
    // Kind and textbook are summed up separately: the second term's test differs in kind only, so
    // the textbook keeps its name.
    perTerm(0, {{1, u"1310101"_qs}, {2, u"2310121"_qs}, {3, u"1310101"_qs}});
    EXPECT_EQ(list(japanese.kindList).currentText(), u"テスト種類が混在しています"_qs);
    EXPECT_EQ(list(japanese.textbookList).currentText(), u"翠嶺書院"_qs);
}

}  // namespace

}  // namespace tests

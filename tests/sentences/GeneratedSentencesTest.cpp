// The sentence editors on the classes of the figure seeds: which standard sentence each one shows for every pupil,
// subject, unit and period, against the second computation (tests/support/TeacherGradebook, rules 22 to 24 of
// TeacherRules.md). 単元所見文 (208): each unit's 2例 and 1例, chosen by the marks of the unit's parts;
// ミニ通知表所見文 (210): each term's units alike and the subject's 総評, chosen by the term's viewpoint marks;
// 観点所見文 (8017) and its yearly form: each viewpoint's sentence of each term and of the year, chosen by the
// viewpoint's mark. The editors print and export nothing: what they show is what a save would store.

#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "app/SentenceEditorOwner.h"
#include "classcontext/CClassContext.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "sentences/screens/CIndRepMiniRepSentence.h"
#include "sentences/screens/CRepPointSentenceDlg.h"
#include "sentences/screens/CUnitOpinionSENT.h"
#include "sentences/screens/PointSentenceEditorIds.h"
#include "sentences/screens/UnitSentenceEditorIds.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/support/ClassArchiveCache.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/FullClassKey.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherGradebook.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>

#include <iostream>
#include <set>

#include <gtest/gtest.h>

// A namespace of its own: the test programs are built in batches of sources.
namespace tests::generatedsentences {
namespace {

using namespace sentences::screens;

constexpr int kOwnerTemplate = 9903;

// A sentence as an edit shows it: every line break one LF.
QString Shown(const QString& text) {
    return QString(text).replace(u"\r\n"_qs, u"\n"_qs);
}

QStringList ComboTexts(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i) {
        texts << combo.itemText(i);
    }
    return texts;
}

// A view that opens the per-viewpoint editor on a pupil, a period and a subject.
class AskingView : public platform::ui::Dialog, public app::SentenceEditorOwner {
public:
    explicit AskingView(app::SentenceEditorRequest request)
        : Dialog(kOwnerTemplate, platform::ui::WindowKind::Screen), m_request(request) {}
    app::SentenceEditorRequest SentenceEditorRequestOf() const override { return m_request; }
    void SentencesSaved() override {}

private:
    app::SentenceEditorRequest m_request;
};

class GeneratedSentencesTest : public testing::TestWithParam<quint64> {
protected:
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void SetUp() override {
        ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
        FullClassOptions options = GeneratedClass(GetParam());
        options.className = u"S"_qs + QString::number(GetParam());
        QString error;
        // Each seed's class is made once per build of the test program and copied for every test of it.
        const auto archives = CachedClassArchives(
            FullClassKey(options), folder().dataFolder(),
            [&]() -> std::optional<QStringList> {
                const auto made = folder().MakeClass(options);
                return made ? std::optional{QStringList{made->archive}} : std::nullopt;
            },
            error);
        ASSERT_TRUE(archives && archives->size() == 1) << error.toStdString() << folder().lastError().toStdString();
        hand = std::make_unique<TeacherGradebook>(archives->front());
        ASSERT_TRUE(hand->ok());
        frame = OpenClassForPupilScreens(archives->front());
        ASSERT_NE(frame, nullptr);
        pupils = hand->activePupils();
        ASSERT_FALSE(pupils.empty());
        // The editors open on the view's pupil: the first of the class's, so that the walk meets every pupil.
        frame->ClassContext().screen().values.SetNumber(classcontext::kRowCurrentPupil, pupils.front().id);
    }
    void TearDown() override {
        editor.reset();
        view.reset();
        frame.reset();
        ForgetProgramFrameServices();
        subjectdata::ClearUnitDataCaches();
    }

    // The editor of the dialog id as its view opens it.
    template <class Editor>
    Editor& open(int id, platform::ui::Dialog& by) {
        editor = app::MakeScreen(id, by);
        auto* typed = dynamic_cast<Editor*>(editor.get());
        EXPECT_NE(typed, nullptr);
        EXPECT_TRUE(editor->create());
        editor->show();
        SettleEvents();
        return *typed;
    }
    platform::ui::Dialog& plainView() {
        view = std::make_unique<platform::ui::Dialog>(kOwnerTemplate, platform::ui::WindowKind::Screen);
        return *view;
    }
    QComboBox& combo(int id) const {
        auto* box = editor->itemAs<QComboBox>(id);
        EXPECT_NE(box, nullptr) << id;
        return *box;
    }
    void choose(int id, int index) {
        QComboBox& box = combo(id);
        ASSERT_LT(index, box.count());
        box.setCurrentIndex(index);
        editor->notifyCommand(id, platform::ui::CBN_SELCHANGE);
        SettleEvents();
    }
    QString text(int id) const {
        const auto* edit = editor->itemAs<QPlainTextEdit>(id);
        return edit ? Shown(edit->toPlainText()) : u"(no edit)"_qs;
    }
    void press(int id) const {
        auto* button = editor->itemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton);
        SettleEvents();
    }
    // The selector offers the pupils with figures, by 出席番号: a transferred pupil is not among them.
    void expectSelectorPupils(const pupils::ChildGroupControlIds& ids) const {
        QStringList names;
        for (const TeacherGradebook::Pupil& p : pupils) {
            names << p.name;
        }
        EXPECT_EQ(ComboTexts(combo(ids.nameCombo)), names);
    }
    // The subject's tallied units as a teacher lists them: term by term, each by 実施順.
    std::vector<const TeacherGradebook::Unit*> talliedUnits(int subject, int term = 0) const {
        std::vector<const TeacherGradebook::Unit*> out;
        for (const int t : hand->termCodes()) {
            for (const TeacherGradebook::Unit* u : hand->units(subject, t)) {
                if (u->tallied && (term == 0 || t == term)) {
                    out.push_back(u);
                }
            }
        }
        return out;
    }
    QStringList namesOf(const std::vector<const TeacherGradebook::Unit*>& units) const {
        QStringList names;
        for (const TeacherGradebook::Unit* u : units) {
            names << u->name;
        }
        return names;
    }
    // The code of the subject's viewpoint of the name (the attitude too), 0 none.
    int viewpointNamed(int subject, const QString& name) const {
        for (const auto& [code, kindName] : hand->Viewpoints(subject)) {
            if (kindName == name.trimmed()) {
                return code;
            }
        }
        return 0;
    }
    QString seedName() const { return u"Seed%1"_qs.arg(GetParam()); }
    void told(const char* output, int compared) const {
        std::cout << "compared " << compared << " figures of " << output << " on seed " << GetParam() << "\n";
    }

    // Every unit the unit combo lists, each pupil's 2例 and 1例 of it against the hand's; for the mini card's editor
    // also the subject's 総評 of the term. The editor shows the pupil, subject and (for 210) term chosen.
    void compareUnits(const UnitSentenceEditorIds& ids, CUnitOpinionSENT& dialog, const TeacherGradebook::Pupil& p,
                      int term, int& compared) {
        const int subject = dialog.subjectCode();
        SCOPED_TRACE(testing::Message() << "pupil " << p.number << ", " << hand->subjectName(subject).toStdString()
                                        << ", term " << term);
        const std::vector<const TeacherGradebook::Unit*> units = talliedUnits(subject, term);
        ASSERT_EQ(ComboTexts(combo(ids.unitCombo)), namesOf(units));
        for (size_t k = 0; k < units.size(); ++k) {
            choose(ids.unitCombo, static_cast<int>(k));
            SCOPED_TRACE(units[k]->name.toStdString());
            const TeacherGradebook::UnitSentences expected = hand->StandardUnitSentences(p.id, units[k]->code);
            EXPECT_EQ(text(ids.twoExamples.edit), Shown(expected.twoExamples)) << "2例";
            EXPECT_EQ(text(ids.oneExample.edit), Shown(expected.oneExample)) << "1例";
            compared += 2;
            if (term != 0) {
                EXPECT_EQ(text(kOverallSentenceIds.edit), Shown(hand->StandardOpinion(p.id, subject, term))) << "総評";
                ++compared;
            }
        }
        if (units.empty() && term != 0) {
            // A term without a unit of the subject shows no sentence at all.
            EXPECT_EQ(text(kOverallSentenceIds.edit), QString()) << "総評";
            ++compared;
        }
    }

    std::unique_ptr<TeacherGradebook> hand;
    std::vector<TeacherGradebook::Pupil> pupils;
    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<platform::ui::Dialog> view;
    std::unique_ptr<platform::ui::Dialog> editor;
};

// 単元所見文: pupil by pupil, every subject the editor offers and every unit of it.
TEST_P(GeneratedSentencesTest, TheUnitEditorShowsTheSentencesThePartsMarksChoose) {
    const UnitSentenceEditorIds& ids = kUnitEditorIds;
    auto& dialog = open<CUnitOpinionSENT>(app::kUnitSentenceEditor, plainView());
    expectSelectorPupils(ids.base.selector);
    int compared = 0;
    {
        const FigureBlock figures(kFigureSuite, u"単元所見文"_qs, seedName(), compared);
        for (size_t i = 0; i < pupils.size(); ++i) {
            if (i > 0) {
                press(ids.base.selector.nextButton);
            }
            ASSERT_EQ(dialog.currentPupilId(), pupils[i].id);
            for (int s = 0; s < combo(ids.subjectCombo).count(); ++s) {
                choose(ids.subjectCombo, s);
                ASSERT_EQ(combo(ids.subjectCombo).itemText(s), hand->subjectName(dialog.subjectCode()));
                compareUnits(ids, dialog, pupils[i], 0, compared);
            }
        }
    }
    EXPECT_GT(compared, 0);
    told("単元所見文", compared);
}

// ミニ通知表所見文: pupil by pupil, every term, every subject and each unit of the term, with the subject's 総評.
TEST_P(GeneratedSentencesTest, TheMiniCardEditorShowsEachTermsUnitSentencesAndItsOverallSentence) {
    const UnitSentenceEditorIds& ids = kMiniReportEditorIds;
    auto& dialog = open<CIndRepMiniRepSentence>(app::kMiniReportSentenceEditor, plainView());
    expectSelectorPupils(ids.base.selector);
    const std::vector<int> terms = hand->termCodes();
    ASSERT_EQ(combo(kMiniReportPeriodCombo).count(), static_cast<int>(terms.size()));
    int compared = 0;
    {
        const FigureBlock figures(kFigureSuite, u"ミニ通知表所見文"_qs, seedName(), compared);
        for (size_t i = 0; i < pupils.size(); ++i) {
            if (i > 0) {
                press(ids.base.selector.nextButton);
            }
            ASSERT_EQ(dialog.currentPupilId(), pupils[i].id);
            for (size_t t = 0; t < terms.size(); ++t) {
                choose(kMiniReportPeriodCombo, static_cast<int>(t));
                ASSERT_EQ(combo(kMiniReportPeriodCombo).itemText(static_cast<int>(t)), hand->termName(terms[t]));
                for (int s = 0; s < combo(ids.subjectCombo).count(); ++s) {
                    choose(ids.subjectCombo, s);
                    ASSERT_EQ(combo(ids.subjectCombo).itemText(s), hand->subjectName(dialog.subjectCode()));
                    compareUnits(ids, dialog, pupils[i], terms[t], compared);
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
    told("ミニ通知表所見文", compared);
}

// 観点所見文 of every term and, through the yearly-results editor, of the year: pupil by pupil, each viewpoint row's
// sentence of every subject.
TEST_P(GeneratedSentencesTest, TheViewpointEditorShowsTheSentencesOfTheViewpointsMarks) {
    std::vector<int> periods = hand->termCodes();
    periods.push_back(0);
    int compared = 0;
    {
        const FigureBlock figures(kFigureSuite, u"観点所見文"_qs, seedName(), compared);
        for (const int subject : hand->subjects()) {
            for (const int period : periods) {
                SCOPED_TRACE(testing::Message() << hand->subjectName(subject).toStdString() << ", period " << period);
                AskingView asking({pupils.front().id, period, subject, period == 0});
                auto& dialog = open<CRepPointSentenceDlg>(app::kPointSentenceEditor, asking);
                if (dialog.subjectCode() != subject) {
                    // A subject the editor does not offer (the teacher's own tests only, or not the user's).
                    editor.reset();
                    continue;
                }
                expectSelectorPupils(pointeditor::kSelectorIds.selector);
                controls::CExGrid& grid = dialog.grid();
                for (size_t i = 0; i < pupils.size(); ++i) {
                    if (i > 0) {
                        press(pointeditor::kSelectorIds.selector.nextButton);
                    }
                    ASSERT_EQ(dialog.currentPupilId(), pupils[i].id);
                    std::set<int> shown;
                    for (int row = 0; row < grid.GetRowCount(); ++row) {
                        const QString name = grid.GetCellTextAt(pointeditor::kNameColumn, row).value_or(QString());
                        const int viewpoint = viewpointNamed(subject, name);
                        ASSERT_NE(viewpoint, 0) << name.toStdString();
                        shown.insert(viewpoint);
                        EXPECT_EQ(Shown(grid.GetCellTextAt(pointeditor::kSentenceColumn, row).value_or(QString())),
                                  Shown(hand->ViewpointSentence(pupils[i].id, subject, viewpoint, period)))
                            << "pupil " << pupils[i].number << ", " << name.toStdString();
                        ++compared;
                    }
                    // No viewpoint's sentence is left out of the grid.
                    for (const auto& [viewpoint, name] : hand->Viewpoints(subject)) {
                        if (!shown.contains(viewpoint)) {
                            EXPECT_EQ(hand->ViewpointSentence(pupils[i].id, subject, viewpoint, period), QString())
                                << "pupil " << pupils[i].number << ", " << name.toStdString() << " not listed";
                        }
                    }
                }
                editor.reset();
            }
        }
    }
    EXPECT_GT(compared, 0);
    told("観点所見文", compared);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedSentencesTest, testing::ValuesIn(FigureSeeds()),
                         [](const testing::TestParamInfo<quint64>& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace tests::generatedsentences

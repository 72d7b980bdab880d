// Every per-pupil screen the program registers, with every subject unticked: its page would be the pupil's name
// over empty tables, so no output is offered and the CSV asks for no file, by its button or past it. Once 算数 is
// ticked the outputs come back and the CSV holds the shown pupil's figures of 算数 as the teacher's gradebook works
// them out.

#include "app/MainMenuIds.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "platform/ui/Notifications.h"
#include "records/sheets/MiniReportOptions.h"
#include "records/views/CViewIndBase.h"
#include "records/views/GuideRecordIds.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "records/views/ScoreStatsIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "tests/records/data/RecordRows.h"
#include "tests/records/views/PupilRecordClass.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherGradebook.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <optional>

#include <gtest/gtest.h>

// A namespace of its own: the test programs are built in batches of sources.
namespace tests::outputswithoutsubject {
namespace {

using namespace records::views;

constexpr int kKnowledge = 302;
constexpr int kMathsBox = 2;
constexpr std::array kOutputs = {kPreviewButton, kWorkbookButton, kCsvButton};

// The 総評 the teacher wrote on the mini card for a pupil, subject and term.
QString WrittenTermOpinion(int pupil, int subject, int term, const QString& text) {
    return u"<R_個別期末所見文2例 児童管理番号=\"%1\" 教科コード=\"%2\" 期コード=\"%3\"><児童管理番号>%1</児童管理番号>"
           u"<教科コード>%2</教科コード><期コード>%3</期コード><所見>%4</所見><ロックフラグ>1</ロックフラグ>"
           u"</R_個別期末所見文2例>\n"_qs.arg(pupil)
               .arg(subject)
               .arg(term)
               .arg(text);
}

class OutputsWithoutSubject : public PupilScreenTest {
protected:
    // The record class, with the wording 学習のきろく words 算数's 知識 by.
    void SetUp() override {
        FixtureClassOptions options = PupilRecordClass();
        options.extraTables =
            FixtureTable(u"評価の観点"_qs, WordingRow(3, kKnowledge, kRecordMaths, u"知識"_qs, u"計算ができる"_qs)) +
            FixtureTable(u"学習の記録評価"_qs, {}) + FixtureTable(u"学習の記録ロック"_qs, {}) +
            FixtureTable(u"個別期末所見文2例"_qs, WrittenTermOpinion(0, 10, 3, u"国語三学期総評"_qs));
        SetUpScreen(options, classcontext::kUnitDiagnosisSelection, kRecordMaths);
    }

    // The outputs the teacher can press: shown and on.
    static QList<int> offered(const platform::ui::Dialog& view) {
        QList<int> on;
        for (const int id : kOutputs) {
            const QWidget* button = view.item(id);
            if (button && button->isVisibleTo(&view) && button->isEnabled()) {
                on << id;
            }
        }
        return on;
    }
    static QList<int> shown(const platform::ui::Dialog& view) {
        QList<int> all;
        for (const int id : kOutputs) {
            const QWidget* button = view.item(id);
            if (button && button->isVisibleTo(&view)) {
                all << id;
            }
        }
        return all;
    }
    static void untickEverySubject(platform::ui::Dialog& view) {
        for (const int id : kSubjectCheckIds) {
            auto* box = view.itemAs<QAbstractButton>(id);
            if (box && box->isVisibleTo(&view) && box->isEnabled() && box->isChecked()) {
                box->click();
                SettleEvents();
            }
        }
    }
    // The used cells of the first pupil's sheet: those before the second pupil's name.
    static QStringList firstPupilCells(const QString& path) {
        QStringList cells;
        bool second = false;
        for (const QStringList& row : readWithPythonCsv(path)) {
            for (const QString& cell : row) {
                second = second || cell.contains(u"伊藤"_qs);
                if (!second && !cell.trimmed().isEmpty()) {
                    cells << cell.trimmed();
                }
            }
        }
        return cells;
    }
    QTemporaryDir out;
};

TEST_F(OutputsWithoutSubject, NoOutputUntilASubjectIsTicked) {
    const TeacherGradebook hand(classArchive);
    ASSERT_TRUE(hand.ok());
    const int first = hand.PupilId(1);
    const std::optional<HandTermResult> year = hand.Result(first, kRecordMaths, kKnowledge, 0);
    ASSERT_TRUE(year);
    ASSERT_EQ(year->mark, u"A"_qs) << "the fixture's first pupil scored 40 of 50";

    for (const int id : PerPupilScreenIds()) {
        SCOPED_TRACE(testing::Message() << "screen " << id);
        platform::ui::Dialog& view = openScreen(id);
        ASSERT_FALSE(shown(view).isEmpty());
        untickEverySubject(view);
        EXPECT_EQ(offered(view), QList<int>()) << "every subject unticked";

        const size_t asked = prompts.fileQuestions().size();
        const size_t told = prompts.messages().size();
        EXPECT_FALSE(PressButton(view, kCsvButton));
        // A key or a menu reaches the output past its button.
        for (const int output : {kWorkbookButton, kCsvButton}) {
            view.notifyCommand(output, platform::ui::BN_CLICKED);
        }
        SettleEvents();
        EXPECT_EQ(prompts.fileQuestions().size(), asked) << "no file offered";
        EXPECT_EQ(prompts.messages().size(), told) << "nothing told";

        auto* maths = view.itemAs<QAbstractButton>(kSubjectCheckIds[kMathsBox]);
        ASSERT_NE(maths, nullptr);
        maths->click();
        SettleEvents();
        EXPECT_EQ(offered(view), shown(view)) << "算数 ticked";

        const QString path = out.filePath(u"screen%1.csv"_qs.arg(id));
        prompts.answerFile(path);
        ASSERT_TRUE(PressButton(view, kCsvButton));
        SettleEvents();
        ASSERT_TRUE(QFile::exists(path)) << "no CSV written";
        const QString kept = testOutputFolder(u"records_views"_qs) + u"/maths_only_%1.csv"_qs.arg(id);
        QFile::remove(kept);
        QFile::copy(path, kept);
        // The first pupil's sheet: the cells up to the second pupil's name.
        QStringList cells;
        bool second = false;
        for (const QStringList& row : readWithPythonCsv(path)) {
            for (const QString& cell : row) {
                second = second || cell.contains(u"伊藤"_qs);
                if (!second && !cell.trimmed().isEmpty()) {
                    cells << cell.trimmed();
                }
            }
        }
        const QString trace = cells.join(u'|');
        EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](const QString& c) { return c.contains(u"青木"_qs); }))
            << trace.toStdString();
        EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](const QString& c) {
            return QString(c).remove(u'\u3000').contains(u"算数"_qs);
        })) << trace.toStdString();
        // 知識 of 算数 for the year, as a mark or a rate (a unit's chart shows the rate only).
        EXPECT_TRUE(cells.contains(year->mark) || cells.contains(QString::number(year->rate))) << trace.toStdString();
        screen.reset();
    }
}

// What a ticked subject gives each sheet decides the outputs, not the tick: 社会 is tested with self-made tests only
// (no unit of it is tallied), 音楽 has one unit that nobody scored and 国語's unit has criteria and full marks but no
// score of anybody, so each alone draws headings and dashes only; 算数 with its scores draws the first pupil's figure.
TEST_F(OutputsWithoutSubject, OutputsFollowWhatTheTickedSubjectDraws) {
    const TeacherGradebook hand(classArchive);
    ASSERT_TRUE(hand.ok());
    const std::optional<HandTermResult> year = hand.Result(hand.PupilId(1), kRecordMaths, kKnowledge, 0);
    ASSERT_TRUE(year);

    struct Case {
        int box;
        const char16_t* subject;
        bool drawn;
    };
    const Case cases[] = {{1, u"社会", false}, {6, u"音楽", false}, {0, u"国語", false}, {kMathsBox, u"算数", true}};
    for (const int id : PerPupilScreenIds()) {
        for (const Case& c : cases) {
            const QString subject = QString::fromUtf16(c.subject);
            SCOPED_TRACE(testing::Message() << "screen " << id << ", " << subject.toStdString() << " alone");
            platform::ui::Dialog& view = openScreen(id);
            auto* box = view.itemAs<QAbstractButton>(kSubjectCheckIds[static_cast<size_t>(c.box)]);
            if (!box || !box->isVisibleTo(&view)) {
                // A screen of five subjects has no box for 音楽.
                screen.reset();
                continue;
            }
            untickEverySubject(view);
            box->click();
            SettleEvents();
            ASSERT_TRUE(box->isChecked());

            const QString path = out.filePath(u"screen%1_%2.csv"_qs.arg(id).arg(c.box));
            if (!c.drawn) {
                EXPECT_EQ(offered(view), QList<int>()) << "a sheet of headings only";
                // A file is ready should one be asked for, and left unused by the next case.
                ScriptedPrompter refused;
                refused.answerFile(path);
                EXPECT_FALSE(PressButton(view, kCsvButton));
                for (const int output : {kWorkbookButton, kCsvButton}) {
                    view.notifyCommand(output, platform::ui::BN_CLICKED);
                }
                SettleEvents();
                EXPECT_TRUE(refused.fileQuestions().empty()) << "a file offered";
                EXPECT_TRUE(refused.messages().empty()) << "something told";
                EXPECT_FALSE(QFile::exists(path)) << "a file written";
                screen.reset();
                continue;
            }
            EXPECT_EQ(offered(view), shown(view));
            prompts.answerFile(path);
            ASSERT_TRUE(PressButton(view, kCsvButton));
            SettleEvents();
            ASSERT_TRUE(QFile::exists(path)) << "no CSV written";
            const QStringList cells = firstPupilCells(path);
            const QString trace = cells.join(u'|');
            EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](const QString& cell) {
                return QString(cell).remove(u'\u3000').contains(subject);
            })) << trace.toStdString();
            EXPECT_TRUE(cells.contains(year->mark) || cells.contains(QString::number(year->rate)))
                << trace.toStdString();
            screen.reset();
        }
    }
}

// The mini card shows the term chosen on it. 算数 is scored in 1学期 only: 2学期 and 3学期 give every material a card
// of headings and dashes. The class's display flags leave 算数's 知識 off the charts, so the radar's figure is the
// pupil's 平均, of the units. 国語 has no score in any term, but its 総評 written for 3学期 is the teacher's text,
// which every material with a 総評 or 所見 prints.
TEST_F(OutputsWithoutSubject, TheMiniCardOffersWhatItsTermHolds) {
    const TeacherGradebook hand(classArchive);
    ASSERT_TRUE(hand.ok());
    const std::optional<HandTermResult> first = hand.Result(hand.PupilId(1), kRecordMaths, kKnowledge, 1);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->rate, 80) << "40 of 50 in 1学期";

    const QString written = u"国語三学期総評"_qs;
    const QStringList materials = {u"所見文２例"_qs, u"所見文１例"_qs, u"レーダーチャート(所見有)"_qs,
                                   u"レーダーチャート"_qs};
    struct Case {
        int box;
        int term;  // the term combo's entry
        bool figure;
        bool text;
    };
    const Case cases[] = {{kMathsBox, 0, true, false},
                          {kMathsBox, 1, false, false},
                          {kMathsBox, 2, false, false},
                          {0, 0, false, false},
                          {0, 2, false, true}};
    // The class keeps 知識 off the charts; charted, its 1学期 rate must not offer a 2学期 card.
    for (const bool charted : {false, true}) {
        for (int i = 0; i < records::kMiniReportViewpoints; ++i) {
            frame->ClassContext().screen().values.SetFlag(classcontext::kRowMiniReportViewpoints + i, charted);
        }
        for (int material = 0; material < materials.size(); ++material) {
            const bool opinionShown = material != 3;
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << (charted ? "every viewpoint charted, " : "") << materials[material].toStdString()
                             << ", box " << c.box << ", term " << c.term + 1);
                platform::ui::Dialog& view = openScreen(minireport::kTemplate);
                ASSERT_TRUE(ChooseEntry(view, minireport::kMaterialCombo, material));
                ASSERT_TRUE(ChooseEntry(view, minireport::kTermCombo, c.term));
                untickEverySubject(view);
                auto* box = view.itemAs<QAbstractButton>(kSubjectCheckIds[static_cast<size_t>(c.box)]);
                ASSERT_NE(box, nullptr);
                box->click();
                SettleEvents();
                const bool expected = c.figure || (c.text && opinionShown);
                EXPECT_EQ(offered(view), expected ? shown(view) : QList<int>());
                if (!expected) {
                    screen.reset();
                    continue;
                }
                const QString path =
                    out.filePath(u"mini_%1_%2_%3_%4.csv"_qs.arg(charted).arg(material).arg(c.box).arg(c.term));
                ScriptedPrompter asked;
                asked.answerFile(path);
                EXPECT_TRUE(PressButton(view, kCsvButton));
                SettleEvents();
                const QStringList cells = firstPupilCells(path);
                const QString trace = cells.join(u'|');
                EXPECT_TRUE(QFile::exists(path)) << "no CSV written";
                if (c.figure) {
                    EXPECT_TRUE(cells.contains(QString::number(first->rate))) << trace.toStdString();
                }
                if (c.text) {
                    EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](const QString& cell) {
                        return cell.contains(written);
                    })) << trace.toStdString();
                }
                screen.reset();
            }
        }
    }
}

// The tally range is a choice too: once it leaves 算数 no unit, or only its unit nobody scored (U30-1), the unit
// diagnosis has no figure left, and its outputs go as soon as the page's dialog is saved, with no click on the
// screen.
TEST_F(OutputsWithoutSubject, ATallyRangeWithoutAScoredUnitOfTheSubjectTakesTheOutputsAway) {
    struct Case {
        const char* range;
        bool keepsUnscored;
    };
    const Case cases[] = {{"no unit of 算数", false}, {"U30-1 only", true}};
    for (const int id : {unitdiagnosis::kTemplate}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "screen " << id << ", " << c.range);
            bool unscoredKept = false;
            for (const auto& unit : frame->ClassContext().units().AllUnits()) {
                if (unit->subjectCode == kRecordMaths) {
                    unit->tallied = true;
                }
            }
            platform::ui::Dialog& view = openScreen(id);
            ASSERT_EQ(offered(view), shown(view));
            for (const auto& unit : frame->ClassContext().units().AllUnits()) {
                if (unit->subjectCode == kRecordMaths) {
                    unit->tallied = c.keepsUnscored && unit->unitCode == u"U30-1"_qs;
                    unscoredKept = unscoredKept || unit->tallied;
                }
            }
            ASSERT_EQ(unscoredKept, c.keepsUnscored);
            // As the page does once the 集計範囲 dialog is saved.
            const app::ScreenEntry* entry = app::FindScreen(id);
            ASSERT_TRUE(entry && entry->refresh);
            entry->refresh(view, app::kTallyRangeDialog);
            SettleEvents();
            EXPECT_EQ(offered(view), QList<int>());
            ScriptedPrompter refused;
            refused.answerFile(out.filePath(u"untallied.csv"_qs));
            view.notifyCommand(kCsvButton, platform::ui::BN_CLICKED);
            SettleEvents();
            EXPECT_TRUE(refused.fileQuestions().empty()) << "a file offered";
            screen.reset();
        }
    }
}

// 社会 scored in 知識 (30 of 50 for the first pupil) where no term-end threshold marks it: the guidance record has only
// "-" for it, while the score list prints the unit's mark. Each sheet is offered by what it prints.
class ScoredWithoutThresholds : public OutputsWithoutSubject {
protected:
    void SetUp() override {
        FixtureClassOptions options = PupilRecordClass();
        options.extraUnitRows += UnitRow(u"S1"_qs, kSocial, 1, 1, 4);
        options.extraCriteriaRows += CriteriaRow(u"S1"_qs, kSocialKnowledge, 1, u"知識"_qs, kSocial, 50);
        options.extraViewpointKindRows += ViewpointKindRow(kSocialKnowledge, u"知識"_qs, kSocial);
        options.unitScoreRows += ScoreRow(0, u"S1"_qs, kSocialKnowledge, 1, 30, kSocial);
        SetUpScreen(options, classcontext::kUnitDiagnosisSelection, kRecordMaths);
    }
    static constexpr int kSocial = 20;
    static constexpr int kSocialKnowledge = 202;
};

TEST_F(ScoredWithoutThresholds, OnlyASheetPrintingAFigureIsOffered) {
    const TeacherGradebook hand(classArchive);
    ASSERT_TRUE(hand.ok());
    const std::optional<HandTermResult> year = hand.Result(hand.PupilId(1), kSocial, kSocialKnowledge, 0);
    ASSERT_TRUE(year);
    ASSERT_EQ(year->rate, 60) << "30 of 50";
    ASSERT_EQ(year->mark, u"-"_qs) << "no threshold";
    const std::optional<HandRate> unit = hand.unitResult(hand.PupilId(1), u"S1"_qs);
    ASSERT_TRUE(unit);
    // The unit's own thresholds, as every fixture unit has them: A from 80 %, B from 60 %.
    const QString unitMark = unit->percent() >= 80 ? u"A"_qs : unit->percent() >= 60 ? u"B"_qs : u"C"_qs;
    ASSERT_EQ(unit->percent(), 60);

    struct Case {
        int screen;
        bool figure;
    };
    for (const Case& c : {Case{guiderecord::kTemplate, false}, Case{scorestats::kTemplate, true}}) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << ", 社会 alone");
        // The viewpoint-by-unit list shows marks (the fixture's stored 1078 is no choice there).
        frame->ClassContext().screen().values.SetNumber(classcontext::kRowScoreStatsDisplay, 1);
        platform::ui::Dialog& view = openScreen(c.screen);
        untickEverySubject(view);
        auto* box = view.itemAs<QAbstractButton>(kSubjectCheckIds[1]);
        ASSERT_NE(box, nullptr);
        box->click();
        SettleEvents();
        ASSERT_TRUE(box->isChecked());
        EXPECT_EQ(offered(view), c.figure ? shown(view) : QList<int>());
        const QString path = out.filePath(u"social_%1.csv"_qs.arg(c.screen));
        ScriptedPrompter asked;
        asked.answerFile(path);
        view.notifyCommand(kCsvButton, platform::ui::BN_CLICKED);
        SettleEvents();
        EXPECT_EQ(QFile::exists(path), c.figure);
        if (c.figure) {
            const QStringList cells = firstPupilCells(path);
            // The viewpoint has no row of its own on the list: the unit's 合計 carries its mark.
            EXPECT_TRUE(cells.contains(unitMark)) << cells.join(u'|').toStdString();
        }
        screen.reset();
    }
}

// The stored tally range leaves 算数 only U30-1, which nobody scored: the score list has its unit columns and
// viewpoint rows, and no figure in them.
class UnscoredTallyRange : public OutputsWithoutSubject {
protected:
    void SetUp() override {
        FixtureClassOptions options = PupilRecordClass();
        options.extraUnitRows.replace(u"<集計使用フラグ>1</集計使用フラグ>"_qs,
                                      u"<集計使用フラグ>0</集計使用フラグ>"_qs);
        SetUpScreen(options, classcontext::kUnitDiagnosisSelection, kRecordMaths);
    }
};

TEST_F(UnscoredTallyRange, TheScoreListOffersNothing) {
    const classcontext::_stClassUnit* scored = frame->ClassContext().units().FindUnit(u"K1"_qs);
    ASSERT_NE(scored, nullptr);
    ASSERT_FALSE(scored->tallied);
    for (const int id : {scorestats::kTemplate, unitdiagnosis::kTemplate}) {
        SCOPED_TRACE(testing::Message() << "screen " << id);
        platform::ui::Dialog& view = openScreen(id);
        untickEverySubject(view);
        auto* maths = view.itemAs<QAbstractButton>(kSubjectCheckIds[kMathsBox]);
        ASSERT_NE(maths, nullptr);
        maths->click();
        SettleEvents();
        EXPECT_EQ(offered(view), QList<int>());
        screen.reset();
    }
}

}  // namespace
}  // namespace tests::outputswithoutsubject

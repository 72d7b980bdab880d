// Every per-pupil screen the program registers, with every subject unticked: its page would be the pupil's name
// over empty tables, so no output is offered and the CSV asks for no file, by its button or past it. Once 算数 is
// ticked the outputs come back and the CSV holds the shown pupil's figures of 算数 as the teacher's gradebook works
// them out.

#include "app/MainMenuIds.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "platform/ui/Notifications.h"
#include "records/sheets/MiniReportGraphData.h"
#include "records/sheets/MiniReportOptions.h"
#include "records/sheets/UnitBar.h"
#include "records/sheets/ViewpointRadar.h"
#include "records/views/CViewIndBase.h"
#include "records/views/GuideRecordIds.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "records/views/ScoreStatsIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "records/views/ViewpointDiagnosisIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "scores/CDbScoreSubject.h"
#include "store/SubjectTables.h"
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
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <map>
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

// Every kind of pupil row the class file keeps by subject, planted alone for the first pupil on 算数 with nobody's
// score: a screen offers its outputs exactly when the shown pupil's page holds something the empty class's page
// lacks, and then the CSV holds it too; a screen that offers nothing asks for no file. The kinds are checked against
// the store's own list of subject tables, so that a new table of pupil rows needs its row here.
class PlantedPupilItems : public OutputsWithoutSubject {
protected:
    void SetUp() override {}

    struct Kind {
        QString table;
        QString label;
        std::function<void(FixtureClassOptions&)> plant;
    };
    static QString unitOpinion(const QString& table, const QString& unit, const QString& text, int pupil = 0) {
        const QString id = QString::number(pupil);
        return RecordRow(
            table, {{u"児童管理番号"_qs, id}, {u"単元コード"_qs, unit}},
            {{u"児童管理番号"_qs, id}, {u"単元コード"_qs, unit}, {u"所見"_qs, text}, {u"ロックフラグ"_qs, u"1"_qs}});
    }
    static std::vector<Kind> kinds() {
        const auto table = [](const QString& name, const QString& rows) {
            return [name, rows](FixtureClassOptions& o) { o.extraTables += FixtureTable(name, rows); };
        };
        const QString unitOne = u"個別単元所見文1例"_qs;
        const QString unitTwo = u"個別単元所見文2例"_qs;
        const QString termOne = u"個別期末所見文1例"_qs;
        constexpr int kTransferred = 2;
        return {
            {u"単元別得点"_qs, u"a score"_qs,
             [](FixtureClassOptions& o) { o.unitScoreRows = ScoreRow(0, u"K1"_qs, kKnowledge, 1, 40, kRecordMaths); }},
            {u"単元別出欠"_qs, u"marked absent"_qs,
             [](FixtureClassOptions& o) { o.absenceRows = AbsenceRow(0, u"K1"_qs, kRecordMaths); }},
            // The absence is drawn as "欠" whatever 欠席の扱い says; off, it is all the pupil's page holds.
            {u"単元別出欠"_qs, u"marked absent, 欠席の扱い off"_qs,
             [](FixtureClassOptions& o) {
                 o.absenceRows = AbsenceRow(0, u"K1"_qs, kRecordMaths);
                 o.absentCountsAsZero = false;
             }},
            {u"単元別得点"_qs, u"a score of the only scored unit, weighted 0"_qs,
             [](FixtureClassOptions& o) {
                 o.unitScoreRows = ScoreRow(0, u"K1"_qs, kKnowledge, 1, 40, kRecordMaths);
                 o.extraUnitRows = WithWeight(o.extraUnitRows, 0);
             }},
            {u"単元別関意態総評価"_qs, u"a unit's attitude mark"_qs,
             [](FixtureClassOptions& o) {
                 o.overallRows = AttitudeOverallRow({0, u"U30-1"_qs, u"B"_qs, -1, true, false});
             }},
            {u"単元別関意態総評価"_qs, u"a unit's attitude number"_qs,
             [](FixtureClassOptions& o) {
                 o.overallRows = AttitudeOverallRow({0, u"U30-1"_qs, {}, 70, false, true});
             }},
            {u"単元別関意態総評価"_qs, u"a unit's attitude mark, graded for the term and the year"_qs,
             [](FixtureClassOptions& o) {
                 o.overallRows = AttitudeOverallRow({0, u"U30-1"_qs, u"A"_qs, -1, true, false});
                 for (const int period : {1, 0}) {
                     o.termViewpointRows += TermViewpointRow(period, kRecordMaths, 301);
                 }
             }},
            // A score on the attitude's own viewpoint, as older or imported files hold: graded, its mark is printed
            // on the attitude's row whether or not the row's rate is shown.
            {u"単元別得点"_qs, u"a score of the attitude viewpoint, graded for the term and the year"_qs,
             [](FixtureClassOptions& o) {
                 o.unitScoreRows = ScoreRow(0, u"U30-1"_qs, 301, 1, 30, kRecordMaths);
                 for (const int period : {1, 0}) {
                     o.termViewpointRows += TermViewpointRow(period, kRecordMaths, 301);
                 }
             }},
            {u"単元別関意態"_qs, u"an attitude item's mark"_qs,
             [](FixtureClassOptions& o) {
                 o.attitudeItemRows = AttitudeItemRow({0, u"U30-1"_qs, 3001, u"A"_qs, -1, true, false});
             }},
            {unitOne, u"a unit opinion"_qs, table(unitOne, unitOpinion(unitOne, u"K1"_qs, u"単元一例手書き"_qs))},
            {unitTwo, u"a unit opinion"_qs, table(unitTwo, unitOpinion(unitTwo, u"K1"_qs, u"単元二例手書き"_qs))},
            // The pupil numbered 3 has transferred out: no output carries his page, so his own texts offer nothing.
            {unitOne, u"a unit opinion of the transferred pupil"_qs,
             table(unitOne, unitOpinion(unitOne, u"K1"_qs, u"転出児単元一例"_qs, kTransferred))},
            {unitTwo, u"a unit opinion of the transferred pupil"_qs,
             table(unitTwo, unitOpinion(unitTwo, u"K1"_qs, u"転出児単元二例"_qs, kTransferred))},
            {termOne, u"an attitude opinion of the transferred pupil"_qs,
             table(termOne, PupilTermOpinionRow(kTransferred, 301, 1, u"転出児関意態所見"_qs, kRecordMaths))},
            {u"単元別関意態総評価"_qs, u"a graded attitude mark of the transferred pupil"_qs,
             [](FixtureClassOptions& o) {
                 o.overallRows = AttitudeOverallRow({kTransferred, u"U30-1"_qs, u"A"_qs, -1, true, false});
                 for (const int period : {1, 0}) {
                     o.termViewpointRows += TermViewpointRow(period, kRecordMaths, 301);
                 }
             }},
            {u"個別期末所見文2例"_qs, u"a 総評 of the transferred pupil"_qs,
             table(u"個別期末所見文2例"_qs, WrittenTermOpinion(kTransferred, kRecordMaths, 1, u"転出児総評"_qs))},
            {termOne, u"an attitude opinion of 1学期"_qs,
             table(termOne, PupilTermOpinionRow(0, 301, 1, u"関意態一学期所見"_qs, kRecordMaths))},
            {termOne, u"a 知識 opinion of 1学期"_qs,
             table(termOne, PupilTermOpinionRow(0, kKnowledge, 1, u"知識一学期所見"_qs, kRecordMaths))},
            {termOne, u"an attitude opinion of the year"_qs,
             table(termOne, PupilTermOpinionRow(0, 301, 0, u"関意態年間所見"_qs, kRecordMaths))},
            {termOne, u"a 知識 opinion of the year"_qs,
             table(termOne, PupilTermOpinionRow(0, kKnowledge, 0, u"知識年間所見"_qs, kRecordMaths))},
            {u"個別期末所見文2例"_qs, u"a 総評 of 1学期"_qs,
             table(u"個別期末所見文2例"_qs, WrittenTermOpinion(0, kRecordMaths, 1, u"算数一学期総評"_qs))},
            {u"学習の記録評価"_qs, u"a study record mark of the year"_qs,
             table(u"学習の記録評価"_qs, EvalRow(0, kKnowledge, 0, u"B"_qs, kRecordMaths))},
            {u"指導要録評定"_qs, u"a guidance grade of the year"_qs,
             table(u"指導要録評定"_qs, GuideGradeRow(kRecordMaths, 0, 0, 2))},
        };
    }

    // The screen's own choices that change what its sheet prints.
    struct Variant {
        const char* label;
        std::function<void(platform::ui::Dialog&)> choose;
    };
    static std::vector<Variant> variants(int id) {
        const auto click = [](int control) {
            return [control](platform::ui::Dialog& view) {
                auto* button = view.itemAs<QAbstractButton>(control);
                ASSERT_NE(button, nullptr);
                button->click();
                SettleEvents();
            };
        };
        const auto entry = [](int combo, int index) {
            return [combo, index](platform::ui::Dialog& view) { ASSERT_TRUE(ChooseEntry(view, combo, index)); };
        };
        const auto both = [](auto first, auto second) {
            return [first, second](platform::ui::Dialog& view) {
                first(view);
                second(view);
            };
        };
        const auto checked = [](int control, bool on) {
            return [control, on](platform::ui::Dialog& view) {
                auto* box = view.itemAs<QAbstractButton>(control);
                ASSERT_NE(box, nullptr);
                if (box->isChecked() != on) {
                    box->click();
                    SettleEvents();
                }
            };
        };
        std::vector<Variant> out = {{"as opened", [](platform::ui::Dialog&) {}}};
        if (id == unitdiagnosis::kTemplate) {
            out.push_back({"two opinions", click(unitdiagnosis::kTwoExamplesRadio)});
            out.push_back({"one opinion", click(unitdiagnosis::kOneExampleRadio)});
            out.push_back({"no opinion", click(unitdiagnosis::kNoOpinionRadio)});
        } else if (id == minireport::kTemplate) {
            for (int material = 0; material < 4; ++material) {
                static const char* const names[] = {"所見文２例", "所見文１例", "レーダー(所見有)", "レーダー"};
                out.push_back({names[material], entry(minireport::kMaterialCombo, material)});
            }
            out.push_back({"所見文２例, 関意態 shown",
                           both(entry(minireport::kMaterialCombo, 0), checked(kAttitudeCheck, true))});
        } else if (id == viewpointdiagnosis::kTemplate) {
            out.push_back(
                {"1学期", both(click(viewpointdiagnosis::kTermRadio), entry(viewpointdiagnosis::kTermCombo, 0))});
            out.push_back({"whole year", click(viewpointdiagnosis::kWholeYearRadio)});
            for (const bool on : {false, true}) {
                out.push_back(
                    {on ? "1学期, 関意態 shown" : "1学期, 関意態 hidden",
                     both(both(click(viewpointdiagnosis::kTermRadio), entry(viewpointdiagnosis::kTermCombo, 0)),
                          checked(kAttitudeCheck, on))});
            }
            for (const bool on : {false, true}) {
                out.push_back({on ? "whole year, 関意態 shown" : "whole year, 関意態 hidden",
                               both(click(viewpointdiagnosis::kWholeYearRadio), checked(kAttitudeCheck, on))});
            }
        } else if (id == scorestats::kTemplate) {
            out.push_back(
                {"関意態 as marks", both(checked(scorestats::kAttitudeCheck, true), click(scorestats::kMarksRadio))});
            out.push_back(
                {"関意態 as scores", both(checked(scorestats::kAttitudeCheck, true), click(scorestats::kScoresRadio))});
        }
        return out;
    }

    // What the class gives a screen in a variant: the offer and the shown pupil's page.
    struct Seen {
        bool offered = false;
        QStringList page;
    };
    // `number`, when given, is the pupil whose page is looked at; otherwise the one the screen opens on.
    Seen look(int id, const Variant& variant, int number = 0) {
        platform::ui::Dialog& view = openScreen(id);
        untickEverySubject(view);
        variant.choose(view);
        auto* maths = view.itemAs<QAbstractButton>(kSubjectCheckIds[kMathsBox]);
        EXPECT_NE(maths, nullptr);
        if (maths && !maths->isChecked()) {
            maths->click();
            SettleEvents();
        }
        Seen seen;
        const QList<int> on = offered(view);
        EXPECT_TRUE(on.isEmpty() || on == shown(view)) << "some outputs only";
        seen.offered = !on.isEmpty();
        auto& pupils = dynamic_cast<CViewIndBase&>(view);
        if (number != 0) {
            ShowPupil(pupils, number);
        }
        const reports::CReportBook* book = pupils.report() ? pupils.report()->book() : nullptr;
        const reports::CReportPage* page = book ? book->pageAt(pupils.shownNumber() - 1) : nullptr;
        if (page) {
            seen.page = texts(*page) + chartFigures(*page);
        }
        return seen;
    }
    // A chart draws figures no cell prints: each drawn value, as "chart:" and its axis.
    static QStringList chartFigures(const reports::CReportPage& page) {
        QStringList all;
        const auto add = [&](const QString& axis, int value) {
            if (value >= 0) {
                all << u"chart:%1 %2"_qs.arg(axis).arg(value);
            }
        };
        for (const auto& row : page.rows) {
            for (const auto& cell : row) {
                const reports::ReportGraphData* data = cell && cell->object ? cell->object->graphData.get() : nullptr;
                if (const auto* radar = dynamic_cast<const records::ViewpointRadarData*>(data)) {
                    for (size_t i = 0; i < radar->pupil.size(); ++i) {
                        add(radar->axes.value(static_cast<int>(i)), radar->pupil[i]);
                    }
                } else if (const auto* card = dynamic_cast<const records::MiniReportGraphData*>(data)) {
                    for (size_t i = 0; i < card->pupilValues.size(); ++i) {
                        add(card->labels.value(static_cast<int>(i)), card->pupilValues[i]);
                    }
                } else if (const auto* bar = dynamic_cast<const records::UnitBarData*>(data)) {
                    // An empty bar is one without a rate.
                    add(u"bar"_qs, bar->percent > 0 ? bar->percent : -1);
                }
            }
        }
        return all;
    }
    void start(const std::function<void(FixtureClassOptions&)>& plant) {
        FixtureClassOptions options = PupilRecordClass();
        options.unitScoreRows.clear();
        if (plant) {
            plant(options);
        }
        SetUpScreen(options, classcontext::kUnitDiagnosisSelection, kRecordMaths);
    }
    // The texts of `page` beyond those of `empty`, each as often as it is added.
    static QStringList gained(QStringList page, const QStringList& empty) {
        for (const QString& text : empty) {
            page.removeOne(text);
        }
        return page;
    }
    static QString squeezed(QString text) { return text.remove(QRegularExpression(u"\\s"_qs)).remove(u'\u3000'); }
};

TEST_F(PlantedPupilItems, KindsCoverTheStoresPupilRowsOfSubjects) {
    // Tables of a subject's settings, and those of moral education, which the records' sheets never read.
    const QStringList notPupilItems = {u"テスト情報"_qs,         u"テスト設定"_qs,
                                       u"期末観点評価"_qs,       u"期末教科評価"_qs,
                                       u"単元観点評価"_qs,       u"単元情報"_qs,
                                       u"標準期末所見文"_qs,     u"標準単元所見文"_qs,
                                       u"評価の観点"_qs,         u"評価項目"_qs,
                                       u"持出し状態"_qs,         u"道徳教科書選択設定値"_qs,
                                       u"道徳単元有り"_qs,       u"ハートチェック出力文字数20文字"_qs,
                                       u"ポートフォリオ所見"_qs, u"道徳総評価"_qs};
    QStringList planted;
    for (const Kind& kind : kinds()) {
        planted << kind.table;
    }
    QStringList missing;
    for (const QString& table : store::SubjectTables()) {
        if (!planted.contains(table) && !notPupilItems.contains(table)) {
            missing << table;
        }
    }
    EXPECT_EQ(missing.join(u", "_qs).toStdString(), "");
}

TEST_F(PlantedPupilItems, OutputsOfferedExactlyWhenThePageHoldsThePlantedItem) {
    std::map<std::pair<int, int>, QStringList> empty;
    start(nullptr);
    const std::vector<int> screens = PerPupilScreenIds();
    for (const int id : screens) {
        const std::vector<Variant> all = variants(id);
        for (int v = 0; v < static_cast<int>(all.size()); ++v) {
            SCOPED_TRACE(testing::Message() << "screen " << id << ", " << all[static_cast<size_t>(v)].label);
            const Seen seen = look(id, all[static_cast<size_t>(v)]);
            EXPECT_FALSE(seen.offered) << "nothing planted: " << seen.page.join(u'|').toStdString();
            empty[{id, v}] = seen.page;
            screen.reset();
        }
    }
    TearDown();

    int offeredCases = 0;
    int refusedCases = 0;
    for (const Kind& kind : kinds()) {
        start(kind.plant);
        for (const int id : screens) {
            const std::vector<Variant> all = variants(id);
            for (int v = 0; v < static_cast<int>(all.size()); ++v) {
                SCOPED_TRACE(testing::Message() << kind.label.toStdString() << " (" << kind.table.toStdString()
                                                << "), screen " << id << ", " << all[static_cast<size_t>(v)].label);
                const Seen seen = look(id, all[static_cast<size_t>(v)]);
                const QStringList added = gained(seen.page, empty[{id, v}]);
                EXPECT_EQ(seen.offered, !added.isEmpty())
                    << "added: " << added.join(u'|').toStdString() << "\npage: " << seen.page.join(u'|').toStdString();
                platform::ui::Dialog& view = *screen;
                const QString path = out.filePath(u"planted_%1_%2.csv"_qs.arg(id).arg(v));
                QFile::remove(path);
                ScriptedPrompter asked;
                asked.answerFile(path);
                view.notifyCommand(kCsvButton, platform::ui::BN_CLICKED);
                SettleEvents();
                if (!seen.offered) {
                    ++refusedCases;
                    EXPECT_TRUE(asked.fileQuestions().empty()) << "a file asked for";
                    EXPECT_FALSE(QFile::exists(path));
                    screen.reset();
                    continue;
                }
                ++offeredCases;
                ASSERT_TRUE(QFile::exists(path)) << "no CSV written";
                const QString cells = squeezed(firstPupilCells(path).join(QString()));
                for (const QString& text : added) {
                    if (text.startsWith(u"chart:"_qs)) {
                        continue;
                    }
                    EXPECT_TRUE(cells.contains(squeezed(text)))
                        << "not in the CSV: " << text.toStdString() << "\nCSV: " << cells.toStdString();
                }
                screen.reset();
            }
        }
        TearDown();
    }
    std::cout << "planted cases: " << offeredCases << " offered, " << refusedCases << " refused\n";
}

// The radar cards with every viewpoint hidden from the chart: a pupil's 平均 is all a card can show. Whether some
// pupil's 平均 rates is worked out when the offer asks and kept with the class values, so a score of the first pupil
// entered as the score screen saves it, then cleared, must reach the offer of the screen opened after and of the
// screen refreshed by the page.
class RadarOfferAfterAScoreEdit : public PlantedPupilItems {
protected:
    void saveKnowledgeScore(int score) {
        scores::CDbScoreSubject unit(&frame->ClassContext());
        ASSERT_TRUE(unit.Load(u"K1"_qs).has_value());
        ASSERT_FALSE(unit.pupils().empty());
        scores::_stUnitScorePupil& first = unit.pupils().front();
        ASSERT_EQ(first.pupilId, 0);
        if (scores::_stUnitScoreEntry* entry = scores::FindUnitScoreEntry(first, kKnowledge, 1)) {
            entry->score = score;
        } else {
            first.entries.push_back({kKnowledge, 1, score, false});
        }
        ASSERT_TRUE(unit.Save(u"K1"_qs, unit.pupils()));
    }
    bool radarOffered(const Variant& material) {
        const bool on = look(minireport::kTemplate, material).offered;
        screen.reset();
        return on;
    }
};

TEST_F(RadarOfferAfterAScoreEdit, TheOfferFollowsTheScore) {
    start(nullptr);
    classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
    for (int i = 0; i < records::kMiniReportViewpoints; ++i) {
        values.SetFlag(classcontext::kRowMiniReportViewpoints + i, false);
    }
    for (const Variant& material : variants(minireport::kTemplate)) {
        if (!QString::fromUtf8(material.label).startsWith(u"レーダー"_qs)) {
            continue;
        }
        SCOPED_TRACE(material.label);
        EXPECT_FALSE(radarOffered(material)) << "nobody's score";
        saveKnowledgeScore(40);
        EXPECT_TRUE(radarOffered(material)) << "a score entered";

        look(minireport::kTemplate, material);
        ASSERT_FALSE(offered(*screen).isEmpty());
        saveKnowledgeScore(-1);
        dynamic_cast<CViewIndBase&>(*screen).TallyRangeChanged();
        SettleEvents();
        EXPECT_EQ(offered(*screen), QList<int>()) << "the score cleared, the open screen refreshed";
        screen.reset();
        EXPECT_FALSE(radarOffered(material)) << "the score cleared, the screen opened again";
    }
}

// A class file written elsewhere may number a pupil 100 or more: the screens show his page, but no output carries
// it. The first pupil, numbered 100 here, holds each planted item alone: the outputs are offered exactly when the
// page of 伊藤 (numbered 2) holds something the page of the class without the item lacks, a class average taking his
// scores, and a screen that offers nothing asks for no file.
TEST_F(PlantedPupilItems, ItemsOfAPupilNumberedBeyondThePagesOfferNothingOfTheirOwn) {
    constexpr int kCarried = 2;
    const auto beyond = [](const std::function<void(FixtureClassOptions&)>& plant) {
        return [plant](FixtureClassOptions& o) {
            if (plant) {
                plant(o);
            }
            const QString first = PupilRow(0, 1, u"1"_qs, u"青木"_qs, false);
            ASSERT_TRUE(o.rosterRows && o.rosterRows->contains(first));
            o.rosterRows->replace(first, PupilRow(0, 100, u"1"_qs, u"青木"_qs, false));
        };
    };
    std::map<std::pair<int, int>, QStringList> empty;
    start(beyond(nullptr));
    const std::vector<int> screens = PerPupilScreenIds();
    for (const int id : screens) {
        const std::vector<Variant> all = variants(id);
        for (int v = 0; v < static_cast<int>(all.size()); ++v) {
            SCOPED_TRACE(testing::Message() << "screen " << id << ", " << all[static_cast<size_t>(v)].label);
            const Seen seen = look(id, all[static_cast<size_t>(v)], kCarried);
            EXPECT_FALSE(seen.offered) << "nothing planted: " << seen.page.join(u'|').toStdString();
            empty[{id, v}] = seen.page;
            screen.reset();
        }
    }
    TearDown();

    for (const Kind& kind : kinds()) {
        start(beyond(kind.plant));
        for (const int id : screens) {
            const std::vector<Variant> all = variants(id);
            for (int v = 0; v < static_cast<int>(all.size()); ++v) {
                SCOPED_TRACE(testing::Message() << kind.label.toStdString() << " (" << kind.table.toStdString()
                                                << ") of the pupil numbered 100, screen " << id << ", "
                                                << all[static_cast<size_t>(v)].label);
                const Seen seen = look(id, all[static_cast<size_t>(v)], kCarried);
                const QStringList added = gained(seen.page, empty[{id, v}]);
                EXPECT_EQ(seen.offered, !added.isEmpty())
                    << "added: " << added.join(u'|').toStdString() << "\npage: " << seen.page.join(u'|').toStdString();
                const QString path = out.filePath(u"beyond_%1_%2.csv"_qs.arg(id).arg(v));
                QFile::remove(path);
                ScriptedPrompter asked;
                asked.answerFile(path);
                screen->notifyCommand(kCsvButton, platform::ui::BN_CLICKED);
                SettleEvents();
                if (!seen.offered) {
                    EXPECT_TRUE(asked.fileQuestions().empty()) << "a file asked for";
                    EXPECT_FALSE(QFile::exists(path));
                }
                screen.reset();
            }
        }
        TearDown();
    }
}

// Texts the mini card never prints: a 総評 of 社会, which is tested with self-made tests only and so has no block
// or panel on the card, and a 総評 and a unit sentence of a pupil (id 9) who is not on the roster. 算数 is scored in
// 1学期 only, 国語's U10-1 nobody has scored: each case alone gives every material a card without a figure.
class TextsTheCardDoesNotPrint : public PlantedPupilItems {};

TEST_F(TextsTheCardDoesNotPrint, OfferNoOutput) {
    FixtureClassOptions options = PupilRecordClass();
    options.extraTables =
        FixtureTable(u"個別期末所見文2例"_qs, WrittenTermOpinion(0, 20, 1, u"社会一学期総評"_qs) +
                                                  WrittenTermOpinion(9, kRecordMaths, 2, u"いない子の総評"_qs)) +
        FixtureTable(
            u"個別単元所見文2例"_qs,
            RecordRow(u"個別単元所見文2例"_qs, {{u"児童管理番号"_qs, u"9"_qs}, {u"単元コード"_qs, u"U10-1"_qs}},
                      {{u"児童管理番号"_qs, u"9"_qs},
                       {u"単元コード"_qs, u"U10-1"_qs},
                       {u"所見"_qs, u"いない子の単元所見"_qs},
                       {u"ロックフラグ"_qs, u"1"_qs}}));
    SetUpScreen(options, classcontext::kMiniReportSelection, kRecordMaths);
    struct Case {
        int box;
        int term;  // the term combo's entry
        const char16_t* text;
    };
    const Case cases[] = {{1, 0, u"社会一学期総評"}, {kMathsBox, 1, u"いない子の総評"}, {0, 0, u"いない子の単元所見"}};
    for (int material = 0; material < 4; ++material) {
        for (const Case& c : cases) {
            const QString text = QString::fromUtf16(c.text);
            SCOPED_TRACE(testing::Message() << "material " << material << ", " << text.toStdString());
            platform::ui::Dialog& view = openScreen(minireport::kTemplate);
            ASSERT_TRUE(ChooseEntry(view, minireport::kMaterialCombo, material));
            ASSERT_TRUE(ChooseEntry(view, minireport::kTermCombo, c.term));
            untickEverySubject(view);
            auto* box = view.itemAs<QAbstractButton>(kSubjectCheckIds[static_cast<size_t>(c.box)]);
            ASSERT_NE(box, nullptr);
            box->click();
            SettleEvents();
            ASSERT_TRUE(box->isChecked());
            auto& pupils = dynamic_cast<CViewIndBase&>(view);
            for (const int number : {1, 2, 4}) {
                ShowPupil(pupils, number);
                const reports::CReportPage* page = pupils.report()->book()->pageAt(number - 1);
                ASSERT_NE(page, nullptr);
                const QStringList drawn = texts(*page) + chartFigures(*page);
                EXPECT_FALSE(drawn.join(u'|').contains(text)) << "pupil " << number;
                EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(), [](const QString& t) {
                    return t.startsWith(u"chart:"_qs);
                })) << drawn.join(u'|').toStdString();
            }
            EXPECT_EQ(offered(view), QList<int>());
            ScriptedPrompter refused;
            refused.answerFile(out.filePath(u"unprinted.csv"_qs));
            view.notifyCommand(kCsvButton, platform::ui::BN_CLICKED);
            SettleEvents();
            EXPECT_TRUE(refused.fileQuestions().empty()) << "a file asked for";
            screen.reset();
        }
    }
}

}  // namespace
}  // namespace tests::outputswithoutsubject

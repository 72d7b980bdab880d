// Every per-pupil screen the program registers, with every subject unticked: its page would be the pupil's name
// over empty tables, so no output is offered and the CSV asks for no file, by its button or past it. Once 算数 is
// ticked the outputs come back and the CSV holds the shown pupil's figures of 算数 as the teacher's gradebook works
// them out.

#include "platform/ui/Notifications.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "tests/records/data/RecordRows.h"
#include "tests/records/views/PupilRecordClass.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/ProgramFrame.h"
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

class OutputsWithoutSubject : public PupilScreenTest {
protected:
    // The record class, with the wording 学習のきろく words 算数's 知識 by.
    void SetUp() override {
        FixtureClassOptions options = PupilRecordClass();
        options.extraTables =
            FixtureTable(u"評価の観点"_qs, WordingRow(3, kKnowledge, kRecordMaths, u"知識"_qs, u"計算ができる"_qs)) +
            FixtureTable(u"学習の記録評価"_qs, {}) + FixtureTable(u"学習の記録ロック"_qs, {});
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

}  // namespace
}  // namespace tests::outputswithoutsubject

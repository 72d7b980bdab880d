// This year's workbook written by the writer alone, with a printer and no window: what keeps it from being written
// is a notice, its progress goes to the progress display; and the login screen's output step around it, which asks
// where to save and shows the wait window.
#include "app/CNewClsWait.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "common/ConfigPaths.h"
#include "gridloom/CGridloomBuilder.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/ReportExportTexts.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"
#include "totals/YearComparisonWorkbook.h"
#include "totals/screens/CYearComparisonExport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace totals {
namespace {

using namespace yearcomparison;

// One third-grade class; its first pupil's row on the grade's sheet (1-based) is below the three heading rows.
constexpr int kWorkbookGrade = 3;
constexpr unsigned kWorkbookPupils = 3;
constexpr unsigned kFirstPupilRow = 4;
// The columns (1-based) of this year, the third school year, of 国語's first item and of 算数's 評定: each item
// spans the school years 1 to 5.
constexpr unsigned kJapaneseFirstItem = 6;
// The third school year stands two columns after an item's first: 国語's first item takes columns 6
// to 10 for the years 1 to 5, so this year is column 8. The +2 goes with kWorkbookGrade and must
// change with it.
constexpr unsigned kThisYearOfJapaneseFirst = kJapaneseFirstItem + 2;
// Counted from column 71, four items of five years each are skipped (column 91), then two years
// more, which gives column 93.
constexpr unsigned kThisYearOfMathsRating = 71 + 4 * 5 + 2;
// These index YearResults::year, not the sheet: a subject's place there and its columns above are
// set separately, so a change of the subjects' order touches both.
constexpr size_t kJapaneseSubject = 0;
constexpr size_t kMathsSubject = 2;
constexpr int kCellLength = 64;

// Every window shown while it lives: the class name, and for the wait window its first line.
class ShownWindows : public QObject {
public:
    // A filter on the application object sees the events of the other objects too, so windows
    // opened deep inside the writer are caught without a pointer to them. The QApplication must
    // exist before this is constructed.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    const QStringList& shown() const { return m_shown; }

protected:
    // Child widgets get Show events as well; isWindow() keeps only the top-level ones.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow()) {
            // The text is read at the moment of the Show event, so a first line set only after the
            // wait window appears would be missed.
            const auto* wait = dynamic_cast<const app::CNewClsWait*>(widget);
            m_shown << (wait ? u"wait: "_qs + wait->itemText(app::kWaitFirstLine)
                             : QString::fromLatin1(widget->metaObject()->className()));
        }
        // False lets the event go on to its receiver; true would swallow it and change the
        // behaviour under test.
        return false;
    }

private:
    QStringList m_shown;
};

class YearComparisonWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The year's attitude marks come from the term viewpoint computation the program installs.
        records::InstallTermViewpointComputation();
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        tests::FullClassOptions options;
        options.grade = kWorkbookGrade;
        options.pupils = kWorkbookPupils;
        const auto made = m_folder.MakeClass(options);
        ASSERT_TRUE(made) << m_folder.lastError().toStdString();
        m_classes.push_back({kWorkbookGrade, u"1"_qs, made->archive});
        ASSERT_TRUE(m_out.isValid());
    }
    // The installed computation is shared by the whole program, so an empty one is put back to
    // keep it from reaching tests that run later.
    void TearDown() override { classdata::InstallTermViewpointComputation({}); }

    // The archive named in m_classes is made through this folder, so the folder has to live as
    // long as the test uses the classes.
    tests::FullClassFolder m_folder;
    std::vector<YearComparisonClass> m_classes;
    QTemporaryDir m_out;
};

TEST_F(YearComparisonWorkbookTest, TheWriterWritesTheGradesSheetsWithNoWindow) {
    // The recorders stand before the workbook is built, so that notices, progress and windows from
    // collecting the data count as well as those from writing.
    tests::NoticeRecorder notices;
    tests::ProgressRecorder progress;
    const ShownWindows windows;
    classcontext::CClassContext context;
    reports::BookPrinter printer;
    YearComparisonWorkbook workbook(printer, context, m_classes, common::GetInterannualArchivePath());
    workbook.CollectData();
    const QString path = m_out.filePath(u"経年比較.xlsx"_qs);
    ASSERT_TRUE(workbook.Write(path)) << notices.texts().join(u'\n').toStdString();

    EXPECT_TRUE(windows.shown().isEmpty()) << windows.shown().join(u", "_qs).toStdString();
    EXPECT_TRUE(notices.notices().empty()) << notices.texts().join(u'\n').toStdString();
    EXPECT_TRUE(progress.steps().contains(u"100 "_qs + QString::fromUtf16(reports::kWorkbookSaved)))
        << progress.steps().join(u'\n').toStdString();

    gridloom::CGridloomBuilder book(path);
    // One sheet for each of the grades 1 to 5, although only the third grade has a class.
    ASSERT_EQ(book.GetSheetCount(), 5u);
    const std::vector<YearResults>& pupils = workbook.data().gradeResults(kWorkbookGrade);
    ASSERT_EQ(pupils.size(), size_t(kWorkbookPupils));
    ASSERT_TRUE(book.SelectSheet(u"3年"_qs));
    const auto cell = [&](unsigned row, unsigned column) { return book.CellText(row, column, kCellLength); };
    EXPECT_EQ(cell(1, kJapaneseFirstItem), u"国語"_qs);
    EXPECT_EQ(cell(2, kJapaneseFirstItem), u"関意態"_qs);
    EXPECT_EQ(cell(3, kThisYearOfJapaneseFirst), u"3年"_qs);
    const QStringList heading{cell(3, 1), cell(3, 2), cell(3, 3), cell(3, 4), cell(3, 5)};
    EXPECT_EQ(heading, (QStringList{u"年"_qs, u"組"_qs, u"番号"_qs, u"ID"_qs, u"名前"_qs}));
    int attitudeMarks = 0;
    int ratings = 0;
    for (unsigned i = 0; i < kWorkbookPupils; ++i) {
        const unsigned row = kFirstPupilRow + i;
        const YearResults& pupil = pupils[i];
        ASSERT_FALSE(pupil.name.isEmpty());
        // Column 4, the ID, is left out of the comparison; the numbers are expected to run from 1
        // in the order of the collected results.
        const QStringList shown{cell(row, 1), cell(row, 2), cell(row, 3), cell(row, 5)};
        EXPECT_EQ(shown, (QStringList{u"3"_qs, u"1"_qs, QString::number(i + 1), pupil.name})) << "pupil " << i;
        // A subject's results are in the order of its items: front() is the first viewpoint,
        // back() the 評定.
        EXPECT_EQ(cell(row, kThisYearOfJapaneseFirst), pupil.year[kJapaneseSubject].front()) << "関意態, pupil " << i;
        EXPECT_EQ(cell(row, kThisYearOfMathsRating), pupil.year[kMathsSubject].back()) << "算数's 評定, pupil " << i;
        // Two empty strings also compare equal, so the filled cells are counted and the checks
        // after the loop require at least one of each kind.
        attitudeMarks += pupil.year[kJapaneseSubject].front().isEmpty() ? 0 : 1;
        ratings += pupil.year[kMathsSubject].back().isEmpty() ? 0 : 1;
    }
    EXPECT_GT(attitudeMarks, 0) << "the class has marks of 関意態 to show";
    EXPECT_GT(ratings, 0) << "the class has 評定 of 算数 to show";
    ASSERT_TRUE(book.SelectSheet(u"2年"_qs));
    EXPECT_TRUE(book.CellText(kFirstPupilRow, 1, 8).isEmpty()) << "no class of the second grade";
}

TEST_F(YearComparisonWorkbookTest, WhatKeepsTheWorkbookFromBeingWrittenIsANoticeNotABox) {
    // An ordinary file takes the place of the folder in the first case's path, so nothing can be
    // created below it.
    QFile blocker(m_out.filePath(u"a-file"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The second file name alone has kExportPathLimit letters before its extension, so the path is
    // over the limit whatever the length of the temporary folder's own path.
    const struct {
        const char* name;
        QString path;
        const char16_t* message;
    } cases[] = {
        {"a folder that is a file", blocker.fileName() + u"/経年比較.xlsx"_qs, reports::kCannotWriteMessage},
        {"a path too long", m_out.filePath(QString(reports::kExportPathLimit, u'a') + u".xlsx"_qs),
         reports::kPathTooLongMessage},
    };
    classcontext::CClassContext context;
    reports::BookPrinter printer;
    // The data is collected once and Write runs on it for both cases, so the second also shows
    // that a failed write leaves the workbook able to report the next failure.
    YearComparisonWorkbook workbook(printer, context, m_classes, common::GetInterannualArchivePath());
    workbook.CollectData();
    for (const auto& c : cases) {
        // New recorders for each case: the list must hold exactly that case's one message, with
        // nothing left from the case before.
        tests::NoticeRecorder notices;
        const ShownWindows windows;
        EXPECT_FALSE(workbook.Write(c.path)) << c.name;
        EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(c.message)}) << c.name;
        EXPECT_TRUE(windows.shown().isEmpty()) << c.name << ": " << windows.shown().join(u", "_qs).toStdString();
        EXPECT_FALSE(QFile::exists(c.path)) << c.name;
    }
}

TEST_F(YearComparisonWorkbookTest, TheOutputStepAsksWhereAndShowsTheWaitWindowWhileItWrites) {
    // The prompter answers the file question from a queue, so each answer has to be queued before
    // the Output() call that uses it.
    tests::ScriptedPrompter prompts;
    QWidget login;
    classcontext::CClassContext context;
    screens::CYearComparisonExport output(&login, context, m_classes, common::GetInterannualArchivePath());
    output.CollectData();

    // Cancelled: nothing is written and no wait window comes up.
    prompts.answerFile(std::nullopt);
    {
        // The block ends this recorder before the second run, which gets its own list.
        const ShownWindows windows;
        EXPECT_FALSE(output.Output());
        EXPECT_TRUE(windows.shown().isEmpty()) << windows.shown().join(u", "_qs).toStdString();
    }

    const QString path = m_out.filePath(u"今年.xlsx"_qs);
    prompts.answerFile(path);
    // The login widget is only the parent and is never shown here, so the wait window is expected
    // to be the sole entry.
    const ShownWindows windows;
    EXPECT_TRUE(output.Output());
    EXPECT_EQ(windows.shown(), QStringList{u"wait: 経年比較を出力しています..."_qs});
    // The cancelled run asked too, so there are two questions and index 1 is that of the run that
    // wrote.
    ASSERT_EQ(prompts.fileQuestions().size(), 2u);
    EXPECT_TRUE(prompts.fileQuestions()[1].save);
    // This is the name the step suggests; the answer given is 今年.xlsx, and opening that path below
    // shows that the chosen name is the one used.
    EXPECT_EQ(prompts.fileQuestions()[1].fileName, u"経年比較_得点集計(2019年).xlsx"_qs);
    EXPECT_EQ(gridloom::CGridloomBuilder(path).GetSheetCount(), 5u);
    EXPECT_TRUE(prompts.allAnswersUsed());
}

}  // namespace
}  // namespace totals

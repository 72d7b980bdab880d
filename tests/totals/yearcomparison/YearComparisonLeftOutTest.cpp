// A class list with a class whose archive is gone and one whose archive is not an archive: the year comparison
// reads every other class whole and says nothing itself; each screen that started the work tells the teacher once
// which classes were left out.
#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "common/ConfigPaths.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "program/ProgramScreens.h"
#include "store/StoreState.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "totals/CDbYearComparison.h"
#include "totals/PupilMatchingRows.h"
#include "totals/YearComparisonFiles.h"
#include "totals/screens/CYearComparisonExport.h"
#include "totals/screens/CYearComparisonOutputDlg.h"
#include "totals/screens/CYearComparisonOutputVerificationDlg.h"
#include "totals/screens/CYearComparisonPerformanceTransition.h"
#include "totals/screens/YearComparisonIds.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace totals::screens {
namespace {

using namespace yearids;

// Each readable class gets this many pupils. The lost classes have none to count, so a grade's
// whole list is four names although the class list gives it two classes.
constexpr int kPupils = 4;
// The sheet's rows and columns count from 1, and rows 1 to 3 hold the headings.
constexpr unsigned kFirstPupilRow = 4;
constexpr unsigned kNameColumn = 5;

// Compared as a whole string, so the wording, the line breaks and the order of the classes all
// count. The last two lines are m_classes[1] and m_classes[3], in list order.
const QString kLeftOutMessage =
    u"経年比較の対象のうち，次のクラスのデータベースファイルが開けませんでした。\n"
    u"これらのクラスの児童は経年比較に含まれません。\n"
    u"\n2年2組\n3年2組"_qs;

class YearComparisonLeftOut : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        // In list order: a readable class and a lost one of each grade.
        for (const int grade : {2, 3}) {
            tests::FullClassOptions options;
            options.grade = grade;
            options.pupils = kPupils;
            options.codeGrade = 2;
            const auto made = m_folder.MakeClass(options);
            ASSERT_TRUE(made) << m_folder.lastError().toStdString();
            // The two pushes per grade fix the indexes the tests rely on: 0 and 2 are the readable
            // classes of grades 2 and 3, 1 and 3 the lost ones.
            m_classes.push_back({grade, u"1"_qs, made->archive});
            // This records a path and creates nothing: class2_2.zip for grade 2, class3_2.zip for
            // grade 3.
            m_classes.push_back({grade, u"2"_qs, m_lost.filePath(u"class%1_2.zip"_qs.arg(grade))});
        }
        // Opening for writing creates the file. The text is on disk at the latest when the QFile
        // closes at the end of SetUp, before a test body reads the class.
        QFile unreadable(m_classes[1].archive);
        ASSERT_TRUE(unreadable.open(QIODevice::WriteOnly));
        ASSERT_GT(unreadable.write("not an archive"), 0);
        // m_classes[3]'s archive is never written: it is gone.
        {
            classcontext::CClassContext context;
            // The expected names come from a list of the readable classes alone. The tests then
            // ask for the same names in the same order from the full list, so a lost class may
            // neither drop nor add a pupil.
            const ThisYearPupils pupils =
                CDbYearComparison(context, {m_classes[0], m_classes[2]}).BuildThisYearRecords();
            for (const int grade : {2, 3}) {
                for (const MatchRecord& p : pupils[static_cast<size_t>(grade - 1)]) {
                    m_names[grade] << p.name;
                }
                // Without this check two empty lists would compare equal later and the tests would
                // prove nothing. It also makes front() valid on these lists.
                ASSERT_EQ(m_names[grade].size(), kPupils);
            }
        }
        // Starts from no pupils of last year and no matches, so the screens show this year's
        // classes without earlier pairings.
        ASSERT_TRUE(ResetYearComparisonFiles(common::GetInterannualArchivePath()));
        m_frame = tests::MakeProgramFrame();
        ASSERT_TRUE(m_frame);
        program::RegisterYearComparisonScreens();
    }
    void TearDown() override {
        // The frame must go here: left to the fixture's destructor, it would outlive the services
        // forgotten on the next line and be destroyed after TearDown.
        m_frame.reset();
        tests::ForgetProgramFrameServices();
        // An answer still queued means that a message or file question never came, so each queued
        // answer is also an expectation.
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }

    // Valid only between SetUp and TearDown, while the frame exists.
    classcontext::CClassContext& context() { return m_frame->ClassContext(); }

    // This year's pupils of the grade on the matching screen, by name.
    static QStringList thisYearNames(const PupilMatchingRows& rows) {
        QStringList names;
        for (const MatchingRow& row : rows.rows()) {
            // A row can hold a pupil of last year alone; such rows are skipped and the order of
            // the rest is kept.
            if (!row.thisYear.isEmpty()) {
                names << row.thisYear.name;
            }
        }
        return names;
    }

    tests::FullClassFolder m_folder;
    QTemporaryDir m_lost;
    std::vector<YearComparisonClass> m_classes;
    std::map<int, QStringList> m_names;
    std::unique_ptr<app::CMainFrame> m_frame;
    tests::ScriptedPrompter m_prompts;
};

TEST_F(YearComparisonLeftOut, TheDataReadsTheOtherClassesWholeAndSaysNothing) {
    tests::NoticeRecorder notices;
    classcontext::CClassContext own;
    CDbYearComparison data(own, m_classes);
    const ThisYearPupils pupils = data.BuildThisYearRecords();
    // The second pass over the same four classes: it meets both lost archives again after the
    // matching records did.
    data.LoadAllClasses();
    for (const int grade : {2, 3}) {
        QStringList matched;
        for (const MatchRecord& p : pupils[static_cast<size_t>(grade - 1)]) {
            matched << p.name;
        }
        QStringList collected;
        for (const YearResults& r : data.gradeResults(grade)) {
            collected << r.name;
        }
        EXPECT_EQ(matched, m_names[grade]) << "grade " << grade;
        EXPECT_EQ(collected, m_names[grade]) << "grade " << grade;
    }
    EXPECT_TRUE(notices.texts().isEmpty()) << notices.texts().join(u'|').toStdString();
    // Fatal on a wrong count, because the next lines index both entries.
    ASSERT_EQ(data.unreadableClasses().size(), 2u) << "each once, though both passes met them";
    EXPECT_EQ(data.unreadableClasses()[0].archive, m_classes[1].archive);
    EXPECT_EQ(data.unreadableClasses()[1].archive, m_classes[3].archive);
    EXPECT_TRUE(own.archivePath().isEmpty()) << "no class stays open";
    // The table of open documents belongs to the store, not to the context, so an empty context
    // path alone would not show a document left open. Readable classes are checked too.
    for (const store::OpenDocumentEntry& e : store::storeState().table.entries()) {
        for (const YearComparisonClass& c : m_classes) {
            EXPECT_NE(e.archivePath, c.archive) << e.xmlName.toStdString() << " stays open";
        }
    }
}

TEST_F(YearComparisonLeftOut, TheWorkbookHoldsTheOtherClassesAndTheOutputTellsOnce) {
    QTemporaryDir out;
    const QString path = out.filePath(u"経年比較.xlsx"_qs);
    m_prompts.answerMessage();
    m_prompts.answerFile(path);
    {
        // The export is gone before the workbook is read back below.
        CYearComparisonExport output(m_frame.get(), context(), m_classes, common::GetInterannualArchivePath());
        output.CollectData();
        ASSERT_TRUE(output.Output());
    }
    // Comparing the whole list also fails on a second message.
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{kLeftOutMessage});
    gridloom::CGridloomBuilder book(path);
    for (const int grade : {2, 3}) {
        ASSERT_TRUE(book.SelectSheet(u"%1年"_qs.arg(grade)));
        QStringList names;
        // Reads rows 4 to 8, one more than the four pupils need, so that a surplus pupil under the
        // table shows up as a fifth name.
        for (unsigned row = kFirstPupilRow; row < kFirstPupilRow + kPupils + 1; ++row) {
            const QString name = book.CellText(row, kNameColumn, 40);
            if (!name.isEmpty()) {
                names << name;
            }
        }
        EXPECT_EQ(names, m_names[grade]) << "grade " << grade;
    }
}

TEST_F(YearComparisonLeftOut, TheMatchingScreensAndTheTransitionTellOnce) {
    {
        m_prompts.answerMessage();
        CYearComparisonOutputVerificationDlg matching(context(), m_classes, common::GetInterannualArchivePath());
        ASSERT_TRUE(matching.create());
        EXPECT_EQ(m_prompts.messageTexts(), QStringList{kLeftOutMessage});
        ASSERT_EQ(matching.model().grade(), 2);
        EXPECT_EQ(thisYearNames(matching.model()), m_names[2]);
        // Index 0 was grade 2, so index 1 is grade 3. The change reloads the rows without a new
        // message.
        matching.itemAs<QComboBox>(kGradeCombo)->setCurrentIndex(1);
        EXPECT_EQ(thisYearNames(matching.model()), m_names[3]);
        EXPECT_EQ(m_prompts.messages().size(), 1u) << "another grade tells nothing more";
    }
    {
        m_prompts.answerMessage();
        CYearComparisonPerformanceTransition transition(context(), m_classes, common::GetInterannualArchivePath());
        ASSERT_TRUE(transition.create());
        // The prompter keeps the first screen's message, so the transition's own is the second.
        ASSERT_EQ(m_prompts.messages().size(), 2u);
        EXPECT_EQ(m_prompts.messageTexts().back(), kLeftOutMessage);
        ASSERT_NE(transition.currentPupil(), nullptr);
        EXPECT_EQ(transition.currentPupil()->name, m_names[2].front());
    }
}

// The import matches last year's pupils with the classes it could read, tells the others once, and the matching
// screen it opens does not tell them again.
TEST_F(YearComparisonLeftOut, TheImportTellsOnceForItselfAndTheMatchingItOpens) {
    QTemporaryDir out;
    const QString workbook = out.filePath(u"last_year.xlsx"_qs);
    {
        platform::spreadsheet::Workbook book;
        for (int grade = 1; grade <= 5; ++grade) {
            // A new workbook already has its first sheet, so grade 1 uses that and grades 2 to 5
            // are appended, which makes the five sheets. Only the first gets a pupil.
            platform::spreadsheet::Sheet& sheet = grade == 1 ? book.sheet(0) : book.appendSheet(u"%1年"_qs.arg(grade));
            if (grade == 1) {
                // Grade, class, number, code and name, in columns 1 to 5 of row 4, the first row
                // under the headings.
                const QString texts[] = {u"1"_qs, u"1"_qs, u"1"_qs, u"N1"_qs, u"新入 一"_qs};
                for (int c = 0; c < 5; ++c) {
                    platform::spreadsheet::putText(sheet.touch(4, c + 1), texts[c], false);
                }
            }
        }
        QFile file(workbook);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(platform::spreadsheet::writeXlsx(book));
    }
    m_prompts.answerFile(workbook);
    // Two messages are expected: the classes left out, then the success of the import.
    m_prompts.answerMessage();
    m_prompts.answerMessage();
    tests::ScriptedDialogs dialogs;
    QStringList matchedNames;
    dialogs.answer(kMatchingTemplate, [&](platform::ui::Dialog& d) {
        // The names are copied while the matching screen is up, since its model is out of reach
        // once OnImport returns. The cast to a reference throws if another dialog comes.
        matchedNames = thisYearNames(dynamic_cast<CYearComparisonOutputVerificationDlg&>(d).model());
        return 2;
    });
    CYearComparisonOutputDlg comparison(context(), m_classes, common::GetInterannualArchivePath(), {});
    ASSERT_TRUE(comparison.create());
    comparison.OnImport();
    EXPECT_TRUE(dialogs.allAnswersUsed());
    // The exact list of two shows that the matching screen added no message of its own.
    EXPECT_EQ(m_prompts.messageTexts(), (QStringList{kLeftOutMessage, u"経年データの取り込みに成功しました。"_qs}));
    EXPECT_EQ(matchedNames, m_names[2]);
}

}  // namespace
}  // namespace totals::screens

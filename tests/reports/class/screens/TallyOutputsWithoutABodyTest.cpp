// Every class tally screen the program registers, over a class where only 算数 was scored (unit K1, 1学期): 社会 is
// tested with self-made tests only and 音楽's one unit was never scored, so either of them, and 算数 in 2学期, would
// give a sheet of the title, the pupils' names and empty columns or a legend counting nobody. Such a sheet is not
// handed out: the outputs are off and the CSV asks for no file, by its button or past it. 算数 in 1学期 offers them
// and the CSV holds the first pupil's figure as the teacher's gradebook works it out. The outputs are every way the
// sheet leaves the screen: the score list's clipboard copies as well. Its school-support formats write what the
// chosen format's cells ask, of any term: the button stays with the screen's term, and the format refuses by itself
// when no pupil's mark it writes shows something.

#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "common/CConfig.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/book/GridloomTemplateReader.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepDistBean.h"
#include "reports/class/beans/PointTableData.h"
#include "reports/class/screens/CClsRepPointTable.h"
#include "reports/class/screens/CClsRepScore.h"
#include "reports/class/screens/ClassTallyScreen.h"
#include "reports/class/screens/GradeListIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/engine/CExReport.h"
#include "store/MyXmlRWApp.h"
#include "subjectdata/UnitDataCache.h"
#include "support/BaseReportXml.h"
#include "support/reports/CReportClsScoreSS.h"
#include "support/screens/CSchoolSupportDlg.h"
#include "support/screens/SchoolSupportDlgIds.h"
#include "tests/records/views/PupilRecordClass.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherGradebook.h"
#include "tests/support/TemplateWorkbooks.h"
#include "tests/support/TestOutput.h"
#include "totals/screens/GradeTotalListScreen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

namespace tests::tallyoutputs {
namespace {

using reports::classscreens::ClassTallyScreen;
namespace scorelist = reports::classscreens::scorelist;
namespace formats = support::screens::formats;

constexpr int kSocial = 20;
constexpr int kMusic = 60;
constexpr int kKnowledge = 302;
// Every way the score list hands out its sheet: preview, workbook, CSV, the three clipboard copies and the
// school-support formats.
const QList<int> kScoreListOutputs{scorelist::kPreview,       scorelist::kWorkbook, scorelist::kCsv,
                                   scorelist::kCopyAll,       scorelist::kCopyData, scorelist::kCopyNamesAndData,
                                   scorelist::kSupportFormats};
const QString kEarlierClipboard = u"貼り付け前の内容"_qs;

// The registered screens that are tallies of the open class (the grade lists tally the grade's classes, on the
// grade-total page).
std::vector<int> ClassTallyScreenIds() {
    std::vector<int> ids;
    for (const int id : app::RegisteredScreenIds()) {
        platform::ui::Dialog asking{id, platform::ui::WindowKind::Screen};
        const std::unique_ptr<platform::ui::Dialog> made = app::MakeScreen(id, asking);
        if (dynamic_cast<ClassTallyScreen*>(made.get()) &&
            !dynamic_cast<totals::screens::GradeTotalListScreen*>(made.get())) {
            ids.push_back(id);
        }
    }
    return ids;
}

class TallyOutputsWithoutABody : public ClassFixtureTest {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        menu.reset();
        shell.reset();
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        classArchive = writeFixtureClass(classOptions());
        program::RegisterProgramScreens();
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        SetupMenuAfterLogin(*frame);
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        SettleEvents();
    }
    void TearDown() override {
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        removeFormats();
        reports::InstallTemplateReaderFactory({});
        ClassFixtureTest::TearDown();
    }

    virtual FixtureClassOptions classOptions() const { return PupilRecordClass(); }

    // The subject and term every class report starts from, one term rather than the year.
    void choose(int subjectCode, int termPosition) {
        classcontext::ClassScreenSettings& s = frame->ClassContext().screen();
        s.values.SetNumber(classcontext::kRowClassReportPeriod, 1);
        s.values.SetNumber(classcontext::kRowDistributionPeriod, 1);
        s.values.SetNumber(classcontext::kRowDistributionMode, reports::kDistOverall);
        // The score list's figures as numbers (the fixture stores no choice there); the grade list's grades as
        // letters.
        s.values.SetNumber(classcontext::kRowScoreShowMarks, 0);
        s.values.SetNumber(reports::classscreens::gradelist::kRowMarkStyle, reports::kMarkStyleLetters);
        s.setCurrentTermPosition(termPosition);
        for (size_t i = 0; i < s.classSubjects.size(); ++i) {
            if (s.classSubjects[i].subjectCode == subjectCode) {
                s.setCurrentSubjectPosition(static_cast<int>(i));
            }
        }
        frame->ClassContext().GetHeaderTexts();
    }
    // K1 tallied or not, saved as the page's 集計範囲 dialog saves it: the class's units read again and the tallies
    // told to read the class at their next preparation.
    void saveTallyRange(bool k1Tallied) {
        FixtureClassOptions options = PupilRecordClass();
        if (!k1Tallied) {
            options.extraUnitRows.replace(u"<集計使用フラグ>1</集計使用フラグ>"_qs,
                                          u"<集計使用フラグ>0</集計使用フラグ>"_qs);
        }
        ASSERT_EQ(writeFixtureClass(options), classArchive);
        classcontext::CClassContext& context = frame->ClassContext();
        frame->GetAchievementCache(context.applicationState().absentCountsAsZero).ClearLoadStamp();
        ASSERT_NE(classcontext::InstalledClassContextLoaders(), nullptr);
        classcontext::InstalledClassContextLoaders()->LoadClassUnits(context);
        subjectdata::ClearUnitDataCaches();
    }
    static QList<int> offered(const ClassTallyScreen& view) {
        QList<int> on;
        for (const int id : view.outputIds()) {
            const QWidget* button = view.item(id);
            if (button && button->isVisibleTo(&view) && button->isEnabled()) {
                on << id;
            }
        }
        return on;
    }
    // The buttons of the ids that can be pressed now.
    static QList<int> enabled(const ClassTallyScreen& view, const QList<int>& ids) {
        QList<int> on;
        for (const int id : ids) {
            const QWidget* button = view.item(id);
            if (button && button->isVisibleTo(&view) && button->isEnabled()) {
                on << id;
            }
        }
        return on;
    }
    // The outputs shown that decide on what they write themselves, whatever the choice draws.
    static QList<int> ownBody(const ClassTallyScreen& view) {
        QList<int> own;
        for (const int id : view.outputIds()) {
            const QWidget* button = view.item(id);
            if (button && button->isVisibleTo(&view) && view.DecidesItsOwnBody(id)) {
                own << id;
            }
        }
        return own;
    }
    static QString formatFolder() { return common::GetConfig().dataPaths().formatFolder; }
    // The only output format: per grade a sheet of the pupils' names, each beside the cell.
    void importFormat(const QString& cell) {
        removeFormats();
        // The empty format a new one starts from, as start-up puts it into the folder, under this program's password.
        const QString empty = formatFolder() + u"format_Temp.zip"_qs;
        if (!QFile::exists(empty)) {
            ASSERT_TRUE(QDir().mkpath(formatFolder()));
            writeArchive(empty, {{u"BaseReportXML.xml"_qs,
                                  u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<帳票><T_帳票情報/>"
                                  u"<T_セル情報/><T_罫線情報/></帳票>"_qs},
                                 {u"CommonXML.xml"_qs,
                                  u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<共通><T_DBコード>"
                                  u"<R_DBコード><コード>0</コード></R_DBコード></T_DBコード></共通>"_qs}});
        }
        reports::InstallTemplateReaderFactory(reports::MakeGridloomTemplateReader);
        TemplateWorkbookShape shape;
        shape.rows = 4;
        shape.columns = 2;
        shape.text = [cell](int, int row, int column) {
            const QStringList rows[] = {
                {u"$年組$"_qs}, {u"$LoopVertStart$"_qs}, {u"$氏名$"_qs, cell}, {u"$LoopVertEnd$"_qs}};
            return rows[row - 1].value(column - 1);
        };
        const QString path = out.filePath(u"書式.xlsx"_qs);
        ASSERT_TRUE(WriteTemplateWorkbook(path, shape));
        reports::CReportBook book;
        support::CReportClsScoreSS definition(book, reports::ReportSourceOf(frame->ClassContext()));
        ASSERT_EQ(definition.ImportFormat(path, formatFolder()), support::FormatImportResult::Imported);
    }
    static void removeFormats() {
        for (const QString& file : QDir(formatFolder()).entryList({u"format_0*.zip"_qs}, QDir::Files)) {
            store::MyXmlRWApp::ReleaseXML(formatFolder() + file, support::basereportxml::kDocument);
            QFile::remove(formatFolder() + file);
        }
    }
    // The formats' dialog as the teacher goes through it: each listed format chosen in turn, then closed.
    static int chooseEveryFormat(platform::ui::Dialog& dialog) {
        if (auto* chooser = dynamic_cast<support::screens::CSchoolSupportDlg*>(&dialog)) {
            for (int row = 0; row < chooser->grid().GetRowCount(); ++row) {
                chooser->grid().SetCurrentCell(chooser->grid().GetCell(QString::fromUtf16(formats::kNameColumn), row),
                                               false);
                PressButton(*chooser, formats::kSelectButton);
            }
        }
        return platform::ui::IDCANCEL;
    }

    static QList<int> shown(const ClassTallyScreen& view) {
        QList<int> all;
        for (const int id : view.outputIds()) {
            const QWidget* button = view.item(id);
            if (button && button->isVisibleTo(&view)) {
                all << id;
            }
        }
        return all;
    }

    ScriptedPrompter prompts;
    QTemporaryDir out;
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<platform::ui::Dialog> owner;
    std::unique_ptr<platform::ui::Dialog> screen;
};

TEST_F(TallyOutputsWithoutABody, OutputsFollowWhatTheChoiceDraws) {
    const TeacherGradebook hand(classArchive);
    ASSERT_TRUE(hand.ok());
    const std::optional<HandTermResult> term = hand.Result(hand.PupilId(1), kRecordMaths, kKnowledge, 1);
    ASSERT_TRUE(term);
    ASSERT_EQ(term->rate, 80) << "the fixture's first pupil scored 40 of 50 in 1学期";
    // His points (weight 100), rate or mark: a report shows one of them at least.
    const QStringList figures{QString::number(term->score / 100), QString::number(term->rate), term->mark};

    struct Case {
        int subject;
        int termPosition;
        const char* label;
        bool drawn;
    };
    const Case cases[] = {{kSocial, 0, "社会 1学期", false},
                          {kMusic, 0, "音楽 1学期", false},
                          {kRecordMaths, 1, "算数 2学期", false},
                          {kRecordMaths, 0, "算数 1学期", true}};
    const std::vector<int> ids = ClassTallyScreenIds();
    EXPECT_GE(ids.size(), 5u) << "the class-report page's tallies";
    for (const int id : ids) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "screen " << id << ", " << c.label);
            choose(c.subject, c.termPosition);
            owner = std::make_unique<platform::ui::Dialog>(id, platform::ui::WindowKind::Screen);
            auto* view = OpenScreenInFrame<ClassTallyScreen>(*frame, id, *owner, screen);
            ASSERT_NE(view, nullptr);
            ASSERT_GE(shown(*view).size(), 3u);
            const bool scoreList = dynamic_cast<reports::classscreens::CClsRepScore*>(view) != nullptr;
            // The score and grade lists hold every subject of the term at once: 算数's figures stand on them
            // whichever subject the other reports show.
            const bool everySubject = dynamic_cast<reports::classscreens::CClsRepScore*>(view) ||
                                      dynamic_cast<reports::classscreens::CClsRepPointTable*>(view);
            const bool drawn = c.drawn || (everySubject && c.termPosition == 0);

            const QString path = out.filePath(u"screen%1_%2_%3.csv"_qs.arg(id).arg(c.subject).arg(c.termPosition));
            if (!drawn) {
                EXPECT_EQ(offered(*view), ownBody(*view)) << "a sheet of headings only";
                if (scoreList) {
                    EXPECT_EQ(enabled(*view, kScoreListOutputs), QList<int>{scorelist::kSupportFormats});
                }
                ASSERT_TRUE(platform::clipboard::setText(kEarlierClipboard));
                ScriptedPrompter refused;
                refused.answerFile(path);
                EXPECT_FALSE(PressButton(*view, view->outputIds()[2]));
                // A key or a menu reaches the outputs past their buttons; a dialog one opens is closed at once.
                platform::ui::Dialog::setModalRunner([](platform::ui::Dialog&) { return platform::ui::IDCANCEL; });
                for (const int output : view->outputIds()) {
                    view->notifyCommand(output, platform::ui::BN_CLICKED);
                }
                platform::ui::Dialog::setModalRunner({});
                SettleEvents();
                EXPECT_TRUE(refused.fileQuestions().empty()) << "a file offered";
                EXPECT_TRUE(refused.messages().empty()) << "something told";
                EXPECT_FALSE(QFile::exists(path)) << "a file written";
                EXPECT_EQ(platform::clipboard::text(), kEarlierClipboard) << "the sheet copied";
                screen.reset();
                continue;
            }
            EXPECT_EQ(offered(*view), shown(*view));
            if (scoreList) {
                EXPECT_EQ(enabled(*view, kScoreListOutputs), kScoreListOutputs);
            }
            prompts.answerFile(path);
            ASSERT_TRUE(PressButton(*view, view->outputIds()[2]));
            SettleEvents();
            ASSERT_TRUE(QFile::exists(path)) << "no CSV written";
            const QString kept = testOutputFolder(u"class_reports"_qs) +
                                 u"/tally_%1_%2_%3.csv"_qs.arg(id).arg(c.subject).arg(c.termPosition);
            QFile::remove(kept);
            QFile::copy(path, kept);
            // The first pupil's figure stands on his line: his row, or his column where the pupils run across
            // (the chart puts him above his band).
            const std::vector<QStringList> csv = readWithPythonCsv(path);
            QStringList line;
            for (size_t r = 0; r < csv.size(); ++r) {
                const qsizetype at = csv[r].indexOf(u"青木"_qs);
                if (at < 0) {
                    continue;
                }
                line << csv[r];
                for (const QStringList& row : csv) {
                    line << row.value(at);
                }
            }
            ASSERT_FALSE(line.isEmpty()) << "the first pupil is not on the sheet";
            EXPECT_TRUE(std::any_of(figures.begin(), figures.end(), [&](const QString& f) { return line.contains(f); }))
                << line.join(u'|').toStdString();
            screen.reset();
        }
    }
}

// The buttons follow the choice as it changes on the open screen, not only as it opens: once K1 is no longer tallied
// 算数 has no figure left, and the outputs go as soon as the page's 集計範囲 dialog is saved.
TEST_F(TallyOutputsWithoutABody, ATallyRangeWithoutTheScoredUnitTakesTheOutputsAway) {
    for (const int id : ClassTallyScreenIds()) {
        SCOPED_TRACE(testing::Message() << "screen " << id);
        saveTallyRange(true);
        choose(kRecordMaths, 0);
        owner = std::make_unique<platform::ui::Dialog>(id, platform::ui::WindowKind::Screen);
        auto* view = OpenScreenInFrame<ClassTallyScreen>(*frame, id, *owner, screen);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(offered(*view), shown(*view));
        saveTallyRange(false);
        const app::ScreenEntry* entry = app::FindScreen(id);
        ASSERT_TRUE(entry && entry->refresh);
        entry->refresh(*view, app::kTallyRangeDialog);
        SettleEvents();
        EXPECT_EQ(offered(*view), ownBody(*view));
        ScriptedPrompter refused;
        refused.answerFile(out.filePath(u"untallied.csv"_qs));
        view->notifyCommand(view->outputIds()[2], platform::ui::BN_CLICKED);
        SettleEvents();
        EXPECT_TRUE(refused.fileQuestions().empty()) << "a file offered";
        screen.reset();
    }
}

// Past its outputs, nothing a refused screen lets the teacher press copies, saves or announces the sheet: each enabled
// button of each tally, pressed over 算数 in 2学期, leaves the clipboard as it was and asks for no file. A dialog a
// button opens is cancelled; the formats' dialog has each format chosen first, and a format of the term's 算数 marks
// says it has none to write.
TEST_F(TallyOutputsWithoutABody, NoButtonOfARefusedScreenHandsOutItsSheet) {
    importFormat(u"$算数_思・表$"_qs);
    platform::ui::Dialog::setModalRunner(&TallyOutputsWithoutABody::chooseEveryFormat);
    qsizetype pressed = 0;
    for (const int id : ClassTallyScreenIds()) {
        choose(kRecordMaths, 1);
        owner = std::make_unique<platform::ui::Dialog>(id, platform::ui::WindowKind::Screen);
        auto* view = OpenScreenInFrame<ClassTallyScreen>(*frame, id, *owner, screen);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(offered(*view), ownBody(*view));
        QList<int> buttons;
        for (const QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
            const int buttonId = platform::ui::controlIdOf(button);
            // Boxes and radios choose what is drawn; the others act.
            const bool choice = qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button);
            if (buttonId > 0 && !choice && button->isVisibleTo(view) && button->isEnabled()) {
                buttons << buttonId;
            }
        }
        pressed += buttons.size();
        for (const int buttonId : buttons) {
            SCOPED_TRACE(testing::Message() << "screen " << id << ", button " << buttonId);
            ASSERT_TRUE(platform::clipboard::setText(kEarlierClipboard));
            ScriptedPrompter prompter;
            const bool ownsItsBody = view->DecidesItsOwnBody(buttonId);
            if (ownsItsBody) {
                prompter.answerMessage();
            }
            PressButton(*view, buttonId);
            SettleEvents();
            EXPECT_EQ(platform::clipboard::text(), kEarlierClipboard) << "the sheet copied";
            EXPECT_TRUE(prompter.fileQuestions().empty()) << "a file offered";
            EXPECT_EQ(prompter.messageTexts(),
                      ownsItsBody ? QStringList{QString::fromUtf16(formats::kNoMarkMessage)} : QStringList())
                << "something told";
        }
        screen.reset();
    }
    platform::ui::Dialog::setModalRunner({});
    EXPECT_GT(pressed, 0) << "no button besides the outputs on any tally";
}

// The same class keeping its display marks, as the formats write a pupil's marks and not his figures.
class TallyOutputsWithMarks : public TallyOutputsWithoutABody {
protected:
    FixtureClassOptions classOptions() const override {
        FixtureClassOptions options = PupilRecordClass();
        options.extraTables =
            FixtureTable(u"学級集計得点表示"_qs,
                         u"<R_学級集計得点表示><A>A</A><B>B</B><C>C</C><D>D</D><E>E</E></R_学級集計得点表示>\n"_qs);
        return options;
    }
};

// The formats' workbook is handed out by what the chosen format writes, not by the score list's own term: a format
// whose cells name marks nobody has (another term's, or a subject left blank) asks for no file and says so, and one
// naming 1学期's 算数 writes every pupil's mark beside his name while the list shows a blank 2学期.
TEST_F(TallyOutputsWithMarks, TheFormatsHandOutWhatTheirCellsWrite) {
    const TeacherGradebook hand(classArchive);
    ASSERT_TRUE(hand.ok());
    struct Case {
        const char16_t* cell;
        int termPosition;
        bool written;
        const char* label;
    };
    const Case cases[] = {
        {u"$算数_思・表$", 0, true, "the list's term, where 算数 was scored"},
        {u"$算数_思・表_2学期$", 0, false, "a term nobody was scored in"},
        {u"$社会_思・表$", 0, false, "the list's term, where only 社会 is blank"},
        {u"$算数_思・表_1学期$", 1, true, "the list on a blank term"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        importFormat(QString::fromUtf16(c.cell));
        choose(kRecordMaths, c.termPosition);
        owner = std::make_unique<platform::ui::Dialog>(scorelist::kTemplate, platform::ui::WindowKind::Screen);
        auto* view = OpenScreenInFrame<ClassTallyScreen>(*frame, scorelist::kTemplate, *owner, screen);
        ASSERT_NE(view, nullptr);
        const QString path = out.filePath(u"formats_%1.xls"_qs.arg(&c - cases));
        ScriptedPrompter prompter;
        if (c.written) {
            prompter.answerFile(path);
        } else {
            prompter.answerMessage();
        }
        ScriptedDialogs dialogs;
        dialogs.answer(formats::kTemplate, &TallyOutputsWithoutABody::chooseEveryFormat);
        ASSERT_TRUE(PressButton(*view, scorelist::kSupportFormats)) << "the formats are not offered";
        SettleEvents();
        EXPECT_TRUE(dialogs.allAnswersUsed()) << "the formats' dialog did not open";
        if (!c.written) {
            EXPECT_TRUE(prompter.fileQuestions().empty()) << "a file offered";
            EXPECT_FALSE(QFile::exists(path)) << "a workbook written";
            EXPECT_EQ(prompter.messageTexts(), QStringList{QString::fromUtf16(formats::kNoMarkMessage)});
            screen.reset();
            continue;
        }
        EXPECT_EQ(prompter.fileQuestions().size(), 1u);
        EXPECT_TRUE(prompter.messageTexts().isEmpty()) << prompter.messageTexts().join(u'|').toStdString();
        ASSERT_TRUE(QFile::exists(path)) << "no workbook written";
        QFile::remove(testOutputFolder(u"class_reports"_qs) + u"/formats_%1.xls"_qs.arg(&c - cases));
        QFile::copy(path, testOutputFolder(u"class_reports"_qs) + u"/formats_%1.xls"_qs.arg(&c - cases));
        // Each pupil's line of the first sheet, read apart from the program: his name and what stands beside it.
        const QJsonArray sheets = readWithXlrd(path).value(u"sheets"_qs).toArray();
        ASSERT_FALSE(sheets.isEmpty());
        std::map<int, std::map<int, QString>> cells;
        for (const QJsonValue cell : sheets.at(0).toObject().value(u"cells"_qs).toArray()) {
            const QJsonObject o = cell.toObject();
            cells[o.value(u"r"_qs).toInt()][o.value(u"c"_qs).toInt()] = o.value(u"value"_qs).toVariant().toString();
        }
        std::map<QString, QString> beside;
        for (const auto& [row, columns] : cells) {
            if (columns.count(0)) {
                beside[columns.at(0)] = columns.count(1) ? columns.at(1) : QString();
            }
        }
        const std::vector<TeacherGradebook::Pupil> pupils = hand.activePupils();
        ASSERT_FALSE(pupils.empty());
        for (const TeacherGradebook::Pupil& pupil : pupils) {
            const QString mark = hand.Mark(pupil.id, kRecordMaths, kKnowledge, 1);
            ASSERT_TRUE(beside.count(pupil.name)) << pupil.name.toStdString() << " has no line";
            EXPECT_EQ(beside[pupil.name], mark == u"-" ? QString() : mark) << pupil.name.toStdString();
        }
        screen.reset();
    }
}

// The score list's outputs follow 期間 as the teacher switches it on the open screen, there and back.
TEST_F(TallyOutputsWithoutABody, TheScoreListsOutputsFollowItsPeriod) {
    choose(kRecordMaths, 0);
    owner = std::make_unique<platform::ui::Dialog>(scorelist::kTemplate, platform::ui::WindowKind::Screen);
    auto* view = OpenScreenInFrame<ClassTallyScreen>(*frame, scorelist::kTemplate, *owner, screen);
    ASSERT_NE(view, nullptr);
    struct Step {
        int termPosition;
        QList<int> offered;
    };
    const Step steps[] = {{0, kScoreListOutputs}, {1, {scorelist::kSupportFormats}}, {0, kScoreListOutputs}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "term " << step.termPosition);
        ASSERT_TRUE(ChooseEntry(*view, scorelist::kPeriodCombo, step.termPosition));
        SettleEvents();
        EXPECT_EQ(enabled(*view, kScoreListOutputs), step.offered);
    }
    // Once refused, a copy raised past its button tells nothing and leaves the clipboard alone.
    ASSERT_TRUE(ChooseEntry(*view, scorelist::kPeriodCombo, 1));
    ASSERT_TRUE(platform::clipboard::setText(kEarlierClipboard));
    ScriptedPrompter refused;
    view->notifyCommand(scorelist::kCopyAll, platform::ui::BN_CLICKED);
    SettleEvents();
    EXPECT_EQ(platform::clipboard::text(), kEarlierClipboard);
    EXPECT_TRUE(refused.messages().empty());
}

// The same class with nobody scored in K1: 青木 and 江藤 blank, 伊藤 absent, and an absence not counted as 0. The
// absence is an entry the teacher made: a tally that draws "欠" on 伊藤's line hands its sheet out, one that draws no
// figure and no "欠" refuses it.
class TallyOutputsOverAbsences : public TallyOutputsWithoutABody {
protected:
    FixtureClassOptions classOptions() const override {
        FixtureClassOptions options = PupilRecordClass();
        options.unitScoreRows.clear();
        options.absenceRows = AbsenceRow(1, u"K1"_qs, kRecordMaths);
        options.absentCountsAsZero = false;
        return options;
    }
    static bool holdsAbsence(const ClassTallyScreen& view) {
        const reports::CReportPage* page =
            view.report() && view.report()->book() ? view.report()->book()->pageAt(0) : nullptr;
        if (!page) {
            return false;
        }
        for (int row = 0; row <= page->lastUsedRow; ++row) {
            for (int column = 0; column <= page->lastUsedColumn; ++column) {
                const reports::CReportCell* cell = page->cellAt(column, row);
                if (cell && cell->text == u"欠"_qs) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(TallyOutputsOverAbsences, EveryPupilAbsentOrBlankInTheOnlyScoredUnitIsOfferedWhereTheAbsenceStands) {
    for (const int id : ClassTallyScreenIds()) {
        SCOPED_TRACE(testing::Message() << "screen " << id);
        choose(kRecordMaths, 0);
        owner = std::make_unique<platform::ui::Dialog>(id, platform::ui::WindowKind::Screen);
        auto* view = OpenScreenInFrame<ClassTallyScreen>(*frame, id, *owner, screen);
        ASSERT_NE(view, nullptr);
        const bool absence = holdsAbsence(*view);
        EXPECT_EQ(offered(*view), absence ? shown(*view) : ownBody(*view)) << (absence ? "欠 drawn" : "no 欠 drawn");
        screen.reset();
    }
}

}  // namespace
}  // namespace tests::tallyoutputs

// The output-format dialog over the class score list of a grade-5 class: opened by the list's button, it lists
// the formats, writes the school-support workbook of the chosen one (read back by the office program), and
// deletes, loads and imports formats as the user does.

#include "app/CMainFrame.h"
#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "common/CConfig.h"
#include "platform/fs/FileLock.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "platform/xml/XPathText.h"
#include "program/ProgramScreens.h"
#include "reports/book/GridloomTemplateReader.h"
#include "reports/book/ReportConstants.h"
#include "reports/book/ReportTexts.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/engine/ReportExportTexts.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"
#include "store/TempFolders.h"
#include "store/XmlTableCursor.h"
#include "support/BaseReportXml.h"
#include "support/FormatArchives.h"
#include "support/reports/CReportClsScoreSS.h"
#include "support/reports/FormatTables.h"
#include "support/screens/CSchoolSupportDlg.h"
#include "support/screens/SchoolSupportDlgIds.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/FullClass.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ProgramIcon.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherGradebook.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateWorkbooks.h"
#include "tests/support/TermResultsByHand.h"
#include "tests/support/TestOutput.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tests {
namespace {

namespace formats = support::screens::formats;
namespace scorelist = reports::classscreens::scorelist;
using support::screens::CSchoolSupportDlg;

constexpr int kPupils = 6;
const QString kSuite = u"school_support"_qs;

// Every sheet: its title, then one row per pupil with number, name and the 国語 grade of the second term, and
// below the region the sheet's own number (from 1 over the workbook), the grade and a lone dollar sign.
QString sheetText(int sheet, int row, int column) {
    const QStringList rows[] = {
        {u"$タイトル$"_qs, u"$年組担任$"_qs, QString()},
        {u"$LoopVertStart$"_qs, QString(), QString()},
        {u"$番号$"_qs, u"$氏名$"_qs, u"$国語_評定_2学期$"_qs},
        {u"$LoopVertEnd$"_qs, QString(), QString()},
        {u"$学年組_教科番号%1$"_qs.arg(sheet + 1), u"$学年2$"_qs, u"$"_qs},
    };
    return rows[row - 1].value(column - 1);
}

class SchoolSupportDlgTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new FullClassFolder();
        FullClassOptions options;
        options.grade = 5;
        options.pupils = kPupils;
        const std::optional<FullClassContents> made = s_folder->ok() ? s_folder->MakeClass(options) : std::nullopt;
        s_archive = made ? made->archive : QString();
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }
    void SetUp() override {
        const QString archive = classArchive();
        ASSERT_FALSE(archive.isEmpty()) << s_folder->lastError().toStdString();
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        reports::InstallTemplateReaderFactory(reports::MakeGridloomTemplateReader);
        program::RegisterProgramScreens();
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, archive));
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        ASSERT_NE(OpenScreenInFrame(*frame, scorelist::kTemplate, owner, screen), nullptr);
    }
    void TearDown() override {
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        reports::InstallTemplateReaderFactory({});
        for (const QString& file : QDir(formatFolder()).entryList({u"format_0*.zip"_qs}, QDir::Files)) {
            store::MyXmlRWApp::ReleaseXML(formatFolder() + file, support::basereportxml::kDocument);
            QFile::remove(formatFolder() + file);
        }
    }
    static QString formatFolder() { return common::GetConfig().dataPaths().formatFolder; }

    // The class the screens open on.
    virtual QString classArchive() const { return s_archive; }

    // A format imported from a workbook of the sheets, named after the workbook.
    void importFormat(const QString& name, int sheets, TemplateWorkbookShape shape = {6, 5, 3, sheetText}) {
        shape.sheets = sheets;
        const QString path = files.file(name + u".xlsx"_qs);
        ASSERT_TRUE(WriteTemplateWorkbook(path, shape));
        reports::CReportBook book;
        support::CReportClsScoreSS definition(book, reports::ReportSourceOf(frame->ClassContext()));
        ASSERT_EQ(definition.ImportFormat(path, formatFolder()), support::FormatImportResult::Imported);
    }
    // Presses the list's button; the dialog is driven by the function.
    void openFormats(std::function<int(CSchoolSupportDlg&)> drive) {
        ScriptedDialogs dialogs;
        dialogs.answer(formats::kTemplate, [&](platform::ui::Dialog& dialog) {
            auto* formatDialog = dynamic_cast<CSchoolSupportDlg*>(&dialog);
            EXPECT_NE(formatDialog, nullptr);
            return formatDialog ? drive(*formatDialog) : platform::ui::IDCANCEL;
        });
        ASSERT_TRUE(PressButton(*screen, scorelist::kSupportFormats));
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
    static void choose(CSchoolSupportDlg& dialog, int row) {
        dialog.grid().SetCurrentCell(dialog.grid().GetCell(QString::fromUtf16(formats::kNameColumn), row), false);
    }
    static QStringList listedNames(CSchoolSupportDlg& dialog) {
        QStringList names;
        for (int r = 0; r < dialog.grid().GetRowCount(); ++r) {
            names << dialog.grid().GetCellText(QString::fromUtf16(formats::kNameColumn), r).value_or(QString());
        }
        return names;
    }

    static inline FullClassFolder* s_folder = nullptr;
    static inline QString s_archive;
    ScriptedPrompter prompts;
    TempFolder files;
    std::unique_ptr<app::CMainFrame> frame;
    platform::ui::Dialog owner{0, platform::ui::WindowKind::Screen};
    std::unique_ptr<platform::ui::Dialog> screen;
};

TEST_F(SchoolSupportDlgTest, TheListOpensTheDialogOnceItIsRegistered) {
    EXPECT_TRUE(screen->itemAs<QWidget>(scorelist::kSupportFormats)->isEnabled());
    importFormat(u"通知表A"_qs, 6);
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_EQ(listedNames(dialog), QStringList{u"通知表A"_qs});
        EXPECT_FALSE(dialog.itemAs<QWidget>(formats::kImportButton)->isVisibleTo(&dialog))
            << "the import is offered only where the settings switch it on";
        saveTestPicture(dialog.grab().toImage(), kSuite, u"format_dialog"_qs);
        return platform::ui::IDCANCEL;
    });

    app::ClearScreenRegistry();
    screen = app::MakeScreen(scorelist::kTemplate, owner);
    ASSERT_EQ(screen, nullptr) << "nothing registered any more";
    program::RegisterScoreListScreens();
    ASSERT_NE(OpenScreenInFrame(*frame, scorelist::kTemplate, owner, screen), nullptr);
    EXPECT_FALSE(screen->itemAs<QWidget>(scorelist::kSupportFormats)->isEnabled());
}

TEST_F(SchoolSupportDlgTest, OpeningTheDialogAgainAndAgainLeavesNoFoldersBehind) {
    // Every opening reads each format archive twice; a long session must not fill the temporary folder with the
    // folders of those reads, or every later read slows down walking them.
    const QStringList names = {u"様式A"_qs, u"様式B"_qs, u"様式C"_qs, u"様式D"_qs};
    for (const QString& name : names) {
        importFormat(name, 6);
    }
    const auto folders = [] {
        return QDir(store::TempFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    };
    QStringList afterFirst;
    for (int opening = 0; opening < 12; ++opening) {
        openFormats([&](CSchoolSupportDlg& dialog) {
            EXPECT_EQ(listedNames(dialog), names) << opening;
            return platform::ui::IDCANCEL;
        });
        if (opening == 0) {
            afterFirst = folders();
        }
        EXPECT_EQ(folders(), afterFirst) << opening;
    }
}

TEST_F(SchoolSupportDlgTest, TheImportAsksForTheWorkbookBeforeItReadsIt) {
    // The settings switch the import on for this test only.
    struct FormatLoadSwitch {
        FormatLoadSwitch() { set(u"1"_qs); }
        ~FormatLoadSwitch() { set(u"0"_qs); }
        static void set(const QString& value) {
            EXPECT_TRUE(platform::ini::writeProfileString(common::CConfig::iniPath(), u"REPORT"_qs,
                                                          u"SS_FORMAT_LOAD"_qs, value));
            common::GetConfig().Load();
        }
    } const formatLoad;
    TemplateWorkbookShape shape;
    shape.rows = 5;
    shape.text = sheetText;
    const QString path = files.file(u"通知表B.xlsx"_qs);
    ASSERT_TRUE(WriteTemplateWorkbook(path, shape));

    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_TRUE(dialog.itemAs<QWidget>(formats::kImportButton)->isVisibleTo(&dialog));
        prompts.answerFile(std::nullopt);
        EXPECT_TRUE(PressButton(dialog, formats::kImportButton));
        EXPECT_TRUE(listedNames(dialog).isEmpty()) << "cancelled";
        EXPECT_TRUE(prompts.messageTexts().isEmpty()) << "a cancelled choice tells nothing";

        prompts.answerFile(path).answerMessage();
        EXPECT_TRUE(PressButton(dialog, formats::kImportButton));
        EXPECT_EQ(listedNames(dialog), QStringList{u"通知表B"_qs}) << "named after the workbook";
        EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(formats::kImportedMessage)});
        EXPECT_EQ(prompts.fileQuestions().size(), 2u);
        EXPECT_FALSE(prompts.fileQuestions().back().save);
        EXPECT_EQ(prompts.fileQuestions().back().title, u"開く"_qs);
        return platform::ui::IDCANCEL;
    });
}

TEST_F(SchoolSupportDlgTest, AFortyFourSheetFormatGivesTheGradesNineSubjectSheets) {
    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    importFormat(u"全教科"_qs, 44);
    classcontext::CClassContext& context = frame->ClassContext();
    context.screen().setCurrentTermPosition(0);
    const QString path = testOutputFolder(kSuite) + u"/school_support.xls"_qs;
    QFile::remove(path);
    prompts.answerFile(path);
    openFormats([&](CSchoolSupportDlg& dialog) {
        choose(dialog, 0);
        EXPECT_TRUE(PressButton(dialog, formats::kSelectButton));
        return dialog.result();
    });
    ASSERT_EQ(prompts.fileQuestions().size(), 1u);
    const QString className = context.screen().classSetting.className;
    EXPECT_EQ(prompts.fileQuestions().front().fileName, u"5年%1組_1学期_全教科.xls"_qs.arg(className));

    QTemporaryDir out;
    const QStringList csv = convertWithOffice(path, kCsvPerSheetFilter, out.path());
    const QStringList subjects = {u"国語"_qs, u"社会"_qs,     u"算数"_qs, u"理科"_qs, u"英語"_qs,
                                  u"音楽"_qs, u"図画工作"_qs, u"家庭"_qs, u"体育"_qs};
    ASSERT_EQ(csv.size(), subjects.size());
    for (int s = 0; s < subjects.size(); ++s) {
        const QString sheetName = u"5年%1組_1学期_%2"_qs.arg(className, subjects[s]);
        const auto named =
            std::find_if(csv.begin(), csv.end(), [&](const QString& f) { return f.contains(sheetName); });
        ASSERT_NE(named, csv.end()) << sheetName.toStdString();
        QFile file(*named);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), kPupils + 2) << sheetName.toStdString();
        EXPECT_TRUE(lines[0].startsWith(u"全教科通知表成績入力(2019年度 5年%1組 1学期)"_qs.arg(className)));
        EXPECT_TRUE(lines[1].startsWith(u"1,"_qs)) << lines[1].toStdString();
        EXPECT_TRUE(lines[kPupils].startsWith(QString::number(kPupils) + u','));
        // Grade 5's sheets are the workbook's 27th to 35th.
        EXPECT_TRUE(lines[kPupils + 1].startsWith(u"5%1_%2,5年,$"_qs.arg(className).arg(27 + s)))
            << lines[kPupils + 1].toStdString();
    }
}

TEST_F(SchoolSupportDlgTest, ASixSheetFormatGivesOneSheetNamedAfterTheTerm) {
    importFormat(u"学年別"_qs, 6);
    frame->ClassContext().screen().setCurrentTermPosition(1);
    prompts.answerFile(std::nullopt);
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_TRUE(PressButton(dialog, formats::kSelectButton));
        EXPECT_EQ(dialog.result(), 0) << "a cancelled save keeps the dialog open";
        return platform::ui::IDCANCEL;
    });
    const QString className = frame->ClassContext().screen().classSetting.className;
    ASSERT_EQ(prompts.fileQuestions().size(), 1u);
    EXPECT_EQ(prompts.fileQuestions().front().fileName, u"5年%1組_2学期_学年別.xls"_qs.arg(className));
}

// A format's name becomes part of the workbook's name; the characters a file name cannot hold take their
// full-width forms, as in the other screens' file names.
TEST_F(SchoolSupportDlgTest, AFormatNamedWithCharactersNoFileNameHoldsStillSaves) {
    importFormat(u"通知表:前期*A?"_qs, 6);
    frame->ClassContext().screen().setCurrentTermPosition(0);
    prompts.answerFile(std::nullopt);
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_EQ(listedNames(dialog), QStringList{u"通知表:前期*A?"_qs});
        EXPECT_TRUE(PressButton(dialog, formats::kSelectButton));
        return platform::ui::IDCANCEL;
    });
    EXPECT_TRUE(prompts.messageTexts().isEmpty()) << prompts.messageTexts().join(u'|').toStdString();
    const QString className = frame->ClassContext().screen().classSetting.className;
    ASSERT_EQ(prompts.fileQuestions().size(), 1u) << "the save dialog opens";
    EXPECT_EQ(prompts.fileQuestions().front().fileName, u"5年%1組_1学期_通知表：前期＊A？.xls"_qs.arg(className));
}

// A format brought from elsewhere may hold sheets for some grades only: for a grade-5 class without its sheet
// 書式選択 says so and writes nothing.
TEST_F(SchoolSupportDlgTest, AFormatWithoutASheetForTheGradeSaysSo) {
    importFormat(u"低学年"_qs, 6);
    const QString archive = formatFolder() + u"format_0001.zip"_qs;
    {
        store::XmlTableCursor sheets;
        ASSERT_TRUE(sheets.Open(archive, support::basereportxml::kDocument));
        ASSERT_TRUE(sheets.DeleteRows(support::basereportxml::kSheetTable,
                                      platform::xml::attributeCondition(support::basereportxml::kGradeField, 5)));
        ASSERT_TRUE(sheets.Save());
        store::MyXmlRWApp::ReleaseXML(archive, support::basereportxml::kDocument);
    }
    prompts.answerMessage();
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_TRUE(PressButton(dialog, formats::kSelectButton));
        EXPECT_EQ(dialog.result(), 0) << "the dialog stays open for another format";
        return platform::ui::IDCANCEL;
    });
    EXPECT_TRUE(prompts.fileQuestions().empty());
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(formats::kNoGradeSheetMessage).arg(5)});
}

// A format listed when the dialog opened whose archive can no longer be read (spoilt on the disk since): 書式選択 says
// the format cannot be read, not that the grade has no sheet, and writes nothing.
TEST_F(SchoolSupportDlgTest, AFormatThatCannotBeReadSaysSo) {
    importFormat(u"全学年"_qs, 6);
    const QString archive = formatFolder() + u"format_0001.zip"_qs;
    prompts.answerMessage();
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_EQ(listedNames(dialog), QStringList{u"全学年"_qs});
        store::MyXmlRWApp::ReleaseXML(archive, support::basereportxml::kDocument);
        QFile file(archive);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not an archive");
        file.close();
        EXPECT_TRUE(PressButton(dialog, formats::kSelectButton));
        EXPECT_EQ(dialog.result(), 0) << "the dialog stays open for another format";
        return platform::ui::IDCANCEL;
    });
    EXPECT_TRUE(prompts.fileQuestions().empty()) << "no workbook is offered";
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(formats::kFormatNotReadMessage)});
}

// The workbook is handed out by what the chosen format writes; one naming 2学期's 国語 asks for its file while the
// list shows 1学期. A format whose pupils' cells name no mark of a subject the class learns (names and numbers
// alone, a placeholder nobody knows, a subject grade 5 does not learn) says it has no column of marks, asks for no
// file and writes none. (A format whose mark cells are all blank says the marks are not entered: see the tally
// screens' formats, over a class with a term nobody was scored in.)
TEST_F(SchoolSupportDlgTest, AFormatWithoutAMarkToWriteSaysWhy) {
    struct Case {
        const char16_t* cell;
        const char16_t* told;  // null: written
    };
    const Case cases[] = {{u"$国語_評定_2学期$", nullptr},
                          {u"$番号$", formats::kNoMarkCellMessage},
                          {u"$好きな給食$", formats::kNoMarkCellMessage},
                          {u"$生活_評定$", formats::kNoMarkCellMessage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.cell).toStdString());
        TemplateWorkbookShape shape;
        shape.rows = 4;
        shape.columns = 2;
        const QString cell = QString::fromUtf16(c.cell);
        shape.text = [cell](int, int row, int column) {
            const QStringList rows[] = {
                {u"$年組$"_qs}, {u"$LoopVertStart$"_qs}, {u"$氏名$"_qs, cell}, {u"$LoopVertEnd$"_qs}};
            return rows[row - 1].value(column - 1);
        };
        TearDown();
        SetUp();
        importFormat(u"一覧"_qs, 6, shape);
        frame->ClassContext().screen().setCurrentTermPosition(0);
        const QString path = files.file(u"marks.xls"_qs);
        QFile::remove(path);
        ScriptedPrompter asked;
        asked.answerFile(path);
        if (c.told) {
            asked.answerMessage();
        }
        openFormats([&](CSchoolSupportDlg& dialog) {
            EXPECT_TRUE(PressButton(dialog, formats::kSelectButton));
            return platform::ui::IDCANCEL;
        });
        EXPECT_EQ(asked.fileQuestions().size(), c.told ? 0u : 1u);
        EXPECT_EQ(QFile::exists(path), !c.told);
        EXPECT_EQ(asked.messageTexts(), c.told ? QStringList{QString::fromUtf16(c.told)} : QStringList());
    }
}

// A pupil's block repeated once per pupil must fit the sheet's 2,048 rows or 1,024 columns. A format whose blocks run
// past them (one edited by hand, or a long block in a large class) would hand out a workbook without the last pupils:
// it is told and nothing is asked or written. A block that fits is written for every pupil.
TEST_F(SchoolSupportDlgTest, AFormatWhosePupilsRunPastThePageWritesNothing) {
    const struct {
        bool across;
        int block;
        bool written;
    } cases[] = {{false, 300, true},
                 {false, reports::kReportRows / kPupils + 1, false},
                 {true, reports::kReportColumns / kPupils + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.across ? "across " : "down ") << c.block);
        TearDown();
        SetUp();
        // The block's last row (column) names the pupil and his grade: cut there, a page ends in a nameless block.
        const int size = c.block + 2;
        reports::TemplateSheet sheet(c.across ? 2 : size, std::vector<reports::ExcelCell>(c.across ? size : 2));
        const auto at = [&](int along, int beside) -> reports::ExcelCell& {
            return c.across ? sheet[static_cast<size_t>(beside)][static_cast<size_t>(along)]
                            : sheet[static_cast<size_t>(along)][static_cast<size_t>(beside)];
        };
        at(0, 0).value = c.across ? u"$LoopHorzStart$"_qs : u"$LoopVertStart$"_qs;
        at(size - 1, 0).value = c.across ? u"$LoopHorzEnd$"_qs : u"$LoopVertEnd$"_qs;
        at(size - 2, 0).value = u"$氏名$"_qs;
        at(size - 2, 1).value = u"$国語_評定_2学期$"_qs;
        const std::optional<QString> archive = support::CreateFormatArchive(formatFolder());
        ASSERT_TRUE(archive);
        ASSERT_TRUE(classdata::WriteDbCode(*archive, support::kFormatDbCode));
        ASSERT_TRUE(
            support::WriteFormatSheets(*archive, u"一人一頁"_qs, std::vector<reports::TemplateSheet>(6, sheet)));
        frame->ClassContext().screen().setCurrentTermPosition(0);
        const QString path = files.file(u"written.xls"_qs);
        QFile::remove(path);
        ScriptedPrompter asked;
        if (c.written) {
            asked.answerFile(path);
        } else {
            asked.answerMessage();
        }
        openFormats([&](CSchoolSupportDlg& dialog) {
            EXPECT_TRUE(PressButton(dialog, formats::kSelectButton));
            return platform::ui::IDCANCEL;
        });
        EXPECT_EQ(asked.fileQuestions().size(), c.written ? 1u : 0u);
        EXPECT_EQ(asked.messageTexts(),
                  c.written ? QStringList() : QStringList{QString::fromUtf16(reports::kCellLimitMessage)});
        EXPECT_EQ(QFile::exists(path), c.written);
    }
}

// A block repeated once per pupil may run past an .xls sheet's 256 columns while the page holds 1,024: such a
// workbook is offered and written as .xlsx, every pupil's block whole to the last column; a name the teacher types as
// .xls is refused with the sheet's limit and writes nothing; past the page nothing is asked.
TEST_F(SchoolSupportDlgTest, AFormatWiderThanAnXlsSheetIsOfferedAsXlsx) {
    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    const TeacherGradebook hand(classArchive());
    ASSERT_TRUE(hand.ok());
    const std::vector<TeacherGradebook::Pupil> pupils = hand.activePupils();
    ASSERT_EQ(pupils.size(), static_cast<size_t>(kPupils));
    constexpr int kMaths = 30;
    constexpr int kViewpoint = 302;
    const struct {
        int block;              // columns of a pupil's block
        int after;              // columns after the region, the last holding "右端"
        const char16_t* typed;  // the name the teacher gives, or none for the one offered
        const char16_t* offered;
        const char16_t* refusal;  // nothing written, this told
    } cases[] = {
        {42, 4, nullptr, u"xls", nullptr},
        {42, 5, nullptr, u"xlsx", nullptr},
        {170, 4, nullptr, u"xlsx", nullptr},
        {42, 5, u"名前を変えて.xls", u"xlsx", reports::kTooManyColumnsXls},
        {170, 5, nullptr, nullptr, reports::kCellLimitMessage},
    };
    for (const auto& c : cases) {
        const int width = c.block * kPupils + c.after;
        SCOPED_TRACE(testing::Message() << width << " columns" << (c.typed ? ", typed .xls" : ""));
        TearDown();
        SetUp();
        const int size = 1 + c.block + 1 + c.after;
        reports::TemplateSheet sheet(2, std::vector<reports::ExcelCell>(static_cast<size_t>(size)));
        sheet[0][0].value = u"$LoopHorzStart$"_qs;
        sheet[0][static_cast<size_t>(c.block + 1)].value = u"$LoopHorzEnd$"_qs;
        sheet[0][static_cast<size_t>(c.block)].value = u"$氏名$"_qs;
        sheet[1][static_cast<size_t>(c.block)].value = u"$算数_思・表_1学期$"_qs;
        sheet[0].back().value = u"右端"_qs;
        const std::optional<QString> archive = support::CreateFormatArchive(formatFolder());
        ASSERT_TRUE(archive);
        ASSERT_TRUE(classdata::WriteDbCode(*archive, support::kFormatDbCode));
        ASSERT_TRUE(support::WriteFormatSheets(*archive, u"横長"_qs, std::vector<reports::TemplateSheet>(6, sheet)));
        frame->ClassContext().screen().setCurrentTermPosition(0);
        const QString offeredPath = files.file(u"offered.%1"_qs.arg(QString::fromUtf16(c.offered ? c.offered : u"")));
        const QString path = c.typed ? files.file(QString::fromUtf16(c.typed)) : offeredPath;
        QFile::remove(path);
        ScriptedPrompter asked;
        if (c.offered) {
            asked.answerFile(path);
        }
        if (c.refusal) {
            asked.answerMessage();
        }
        openFormats([&](CSchoolSupportDlg& dialog) {
            EXPECT_TRUE(PressButton(dialog, formats::kSelectButton));
            return platform::ui::IDCANCEL;
        });
        ASSERT_EQ(asked.fileQuestions().size(), c.offered ? 1u : 0u);
        if (c.offered) {
            const platform::ui::FileRequest& question = asked.fileQuestions().front();
            EXPECT_EQ(QFileInfo(question.fileName).suffix(), QString::fromUtf16(c.offered));
            EXPECT_TRUE(question.filter.endsWith(u"(*.%1)"_qs.arg(QString::fromUtf16(c.offered))))
                << question.filter.toStdString();
        }
        EXPECT_EQ(asked.messageTexts(), c.refusal ? QStringList{QString::fromUtf16(c.refusal)} : QStringList());
        EXPECT_EQ(QFile::exists(path), c.refusal == nullptr);
        if (c.refusal) {
            continue;
        }
        const QString kept = testOutputFolder(kSuite) + u"/wide_%1.%2"_qs.arg(width).arg(QString::fromUtf16(c.offered));
        QFile::remove(kept);
        QFile::copy(path, kept);
        QTemporaryDir out;
        const QStringList csv = convertWithOffice(path, kCsvPerSheetFilter, out.path());
        ASSERT_EQ(csv.size(), 1);
        QFile file(csv.front());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2);
        const QStringList names = lines[0].split(u',');
        const QStringList marks = lines[1].split(u',');
        ASSERT_EQ(names.size(), width) << "the sheet ends at its last column";
        EXPECT_EQ(names.back(), u"右端"_qs);
        int marked = 0;
        for (int k = 0; k < kPupils; ++k) {
            const int column = (k + 1) * c.block - 1;
            const TeacherGradebook::Pupil& pupil = pupils[static_cast<size_t>(k)];
            const QString mark = hand.Mark(pupil.id, kMaths, kViewpoint, 1);
            EXPECT_EQ(names.value(column), pupil.name) << "block " << k + 1;
            EXPECT_EQ(marks.value(column), mark == u"-" ? QString() : mark) << pupil.name.toStdString();
            marked += mark != u"-";
        }
        EXPECT_GT(marked, 0) << "the class has marks to write";
    }
}

// A format edited by hand that no page can hold is refused before any file is asked for: a merge running past the
// sheet's last row, a sheet of the grade without a cell.
TEST_F(SchoolSupportDlgTest, AHandEditedFormatNoPageHoldsAsksNothing) {
    reports::TemplateSheet merged(2, std::vector<reports::ExcelCell>(2));
    merged[0][0].value = u"$氏名$"_qs;
    merged[1][0].value = u"$国語_評定_2学期$"_qs;
    merged[1][1].mergeOrigin = true;
    merged[1][1].mergeColumns = 1;
    merged[1][1].mergeRows = reports::kReportRows;
    const struct {
        const char* label;
        reports::TemplateSheet sheet;
        const char16_t* told;
    } cases[] = {
        {"a merge past the last row", merged, reports::kCellLimitMessage},
        {"a sheet without a cell", {}, formats::kFormatNotReadMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        const std::optional<QString> archive = support::CreateFormatArchive(formatFolder());
        ASSERT_TRUE(archive);
        ASSERT_TRUE(classdata::WriteDbCode(*archive, support::kFormatDbCode));
        ASSERT_TRUE(
            support::WriteFormatSheets(*archive, u"手直し"_qs, std::vector<reports::TemplateSheet>(6, c.sheet)));
        frame->ClassContext().screen().setCurrentTermPosition(1);
        ScriptedPrompter asked;
        asked.answerFile(files.file(u"never.xls"_qs)).answerMessage();
        openFormats([&](CSchoolSupportDlg& dialog) {
            EXPECT_TRUE(PressButton(dialog, formats::kSelectButton));
            return platform::ui::IDCANCEL;
        });
        EXPECT_TRUE(asked.fileQuestions().empty());
        EXPECT_EQ(asked.messageTexts(), QStringList{QString::fromUtf16(c.told)});
        EXPECT_FALSE(QFile::exists(files.file(u"never.xls"_qs)));
    }
}

// The workbook is a term's: while the list shows the year (年間), its button is off; a term turns it on again.
TEST_F(SchoolSupportDlgTest, TheYearOnTheListTurnsTheFormatsOff) {
    auto* periods = screen->itemAs<QComboBox>(scorelist::kPeriodCombo);
    ASSERT_NE(periods, nullptr);
    const auto choosePeriod = [&](int index) {
        periods->setCurrentIndex(index);
        screen->notifyCommand(scorelist::kPeriodCombo, platform::ui::CBN_SELCHANGE);
        SettleEvents();
    };
    QWidget* button = screen->itemAs<QWidget>(scorelist::kSupportFormats);
    ASSERT_TRUE(button->isEnabled());
    choosePeriod(periods->count() - 1);
    EXPECT_EQ(periods->currentText(), u"年間"_qs);
    EXPECT_FALSE(button->isEnabled());
    ScriptedDialogs dialogs;
    EXPECT_FALSE(PressButton(*screen, scorelist::kSupportFormats)) << "a disabled button opens nothing";
    EXPECT_TRUE(dialogs.shown().empty());
    choosePeriod(1);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(SchoolSupportDlgTest, AFormatAnotherProgramHoldsIsNotDeleted) {
    importFormat(u"使用中"_qs, 6);
    const QString archive = formatFolder() + u"format_0001.zip"_qs;
    // Another copy of the program holds the archive's lock.
    const int held = ::open(QFile::encodeName(platform::fs::FileLock::lockFilePath(archive)), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    prompts.answerMessage(platform::ui::IDOK).answerMessage();
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_TRUE(PressButton(dialog, formats::kDeleteButton));
        EXPECT_EQ(listedNames(dialog), QStringList{u"使用中"_qs});
        return platform::ui::IDCANCEL;
    });
    ::close(held);
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{u"「使用中」を削除してもよろしいですか？"_qs, QString::fromUtf16(formats::kInUseMessage)}));

    prompts.answerMessage(platform::ui::IDOK).answerMessage();
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_TRUE(PressButton(dialog, formats::kDeleteButton));
        EXPECT_TRUE(listedNames(dialog).isEmpty());
        return platform::ui::IDCANCEL;
    });
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_EQ(prompts.messageTexts().back(), QString::fromUtf16(formats::kDeletedMessage));
}

TEST_F(SchoolSupportDlgTest, ANamelessArchiveKeepsTheNamesOnTheirOwnFiles) {
    ASSERT_TRUE(support::CreateFormatArchive(formatFolder()));
    ASSERT_TRUE(classdata::WriteDbCode(formatFolder() + u"format_0001.zip"_qs, support::kFormatDbCode));
    importFormat(u"二番目"_qs, 6);
    prompts.answerMessage(platform::ui::IDOK).answerMessage();
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_EQ(listedNames(dialog), (QStringList{u"format_0001.zip"_qs, u"二番目"_qs}));
        choose(dialog, 1);
        EXPECT_TRUE(PressButton(dialog, formats::kDeleteButton));
        return platform::ui::IDCANCEL;
    });
    EXPECT_TRUE(QFile::exists(formatFolder() + u"format_0001.zip"_qs));
    EXPECT_FALSE(QFile::exists(formatFolder() + u"format_0002.zip"_qs)) << "the chosen name's own archive went";
    EXPECT_EQ(prompts.messageTexts().front(), u"「二番目」を削除してもよろしいですか？"_qs);
}

TEST_F(SchoolSupportDlgTest, LoadingCopiesOnlyFormatArchivesUnderANewNumber) {
    importFormat(u"配布"_qs, 6);
    const QString received = files.file(u"受け取った書式.zip"_qs);
    ASSERT_TRUE(QFile::copy(formatFolder() + u"format_0001.zip"_qs, received));
    prompts.answerFile(received)
        .answerFile(s_archive)
        .answerMessage()
        .answerFile(files.file(u"ない.zip"_qs))
        .answerMessage();
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_TRUE(PressButton(dialog, formats::kLoadButton));
        EXPECT_EQ(listedNames(dialog), (QStringList{u"配布"_qs, u"配布"_qs}));
        EXPECT_TRUE(PressButton(dialog, formats::kLoadButton));
        EXPECT_TRUE(PressButton(dialog, formats::kLoadButton));
        return platform::ui::IDCANCEL;
    });
    EXPECT_TRUE(QFile::exists(formatFolder() + u"format_0002.zip"_qs));
    EXPECT_FALSE(QFile::exists(formatFolder() + u"受け取った書式.zip"_qs));
    EXPECT_EQ(prompts.messageTexts(), (QStringList{QString::fromUtf16(formats::kNotAFormatMessage),
                                                   QString::fromUtf16(formats::kMissingMessage)}));
    ASSERT_GE(prompts.fileQuestions().size(), 1u);
    EXPECT_EQ(prompts.fileQuestions().front().initialFolder,
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

TEST_F(SchoolSupportDlgTest, TheDialogCarriesTheProgramIcon) {
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_TRUE(CarriesProgramIcon(*frame, dialog));
        return platform::ui::IDCANCEL;
    });
}

// A format archive of a few MB whose document inflates to a GB: one already in the folder is left out of the list,
// and one the teacher loads is named in one message and never enters the folder.
TEST_F(SchoolSupportDlgTest, AFormatThatInflatesPastTheBoundsIsNeitherListedNorLoaded) {
    importFormat(u"配布"_qs, 6);
    const QByteArray bomb = craftedCopy(formatFolder() + u"format_0001.zip"_qs, common::GetConfig().archivePassword(),
                                        support::basereportxml::kDocument, inflatingEntry({}, 1024U * 1024 * 1024));
    ASSERT_FALSE(bomb.isEmpty());
    ASSERT_LT(bomb.size(), 4 * 1024 * 1024);
    const QString placed = formatFolder() + u"format_0002.zip"_qs;
    const QString received = files.write(u"受け取った書式.zip"_qs, bomb);
    {
        QFile file(placed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bomb) == bomb.size());
    }
    prompts.answerFile(received).answerMessage();
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_EQ(listedNames(dialog), QStringList{u"配布"_qs});
        EXPECT_TRUE(PressButton(dialog, formats::kLoadButton));
        EXPECT_EQ(listedNames(dialog), QStringList{u"配布"_qs});
        return platform::ui::IDCANCEL;
    });
    EXPECT_EQ(prompts.messageTexts(), QStringList{store::ArchiveTooLargeMessage(received)});
    EXPECT_TRUE(prompts.messageTexts().value(0).contains(QDir::toNativeSeparators(received)));
    EXPECT_EQ(QDir(formatFolder()).entryList({u"format_0*.zip"_qs}, QDir::Files),
              (QStringList{u"format_0001.zip"_qs, u"format_0002.zip"_qs}));
}

// A class whose every pupil has transferred out has no pupil's line to write: the formats stay closed, whether the
// button is pressed or its command comes from a key or the menu.
class SchoolSupportWithoutPupilsTest : public SchoolSupportDlgTest {
protected:
    QString classArchive() const override {
        static const QString made = [] {
            FullClassOptions options;
            options.grade = 5;
            options.pupils = kPupils;
            options.className = u"転出"_qs;
            for (int order = 1; order <= kPupils; ++order) {
                options.transferred.push_back(order);
            }
            const auto contents = s_folder->ok() ? s_folder->MakeClass(options) : std::nullopt;
            return contents ? contents->archive : QString();
        }();
        return made;
    }
};

TEST_F(SchoolSupportWithoutPupilsTest, TheFormatsStayClosed) {
    QWidget* button = screen->itemAs<QWidget>(scorelist::kSupportFormats);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    ScriptedDialogs dialogs;
    screen->notifyCommand(scorelist::kSupportFormats, platform::ui::BN_CLICKED);
    SettleEvents();
    EXPECT_EQ(dialogs.shown(), std::vector<int>());
}

// At the sizes of a school, and with a pupil transferred out: one row per pupil in the roster's order, each pupil
// once, none left out, every row's number, name and management code of one pupil.
class SchoolSupportAtSchoolSizeTest : public SchoolSupportDlgTest, public testing::WithParamInterface<const char*> {
protected:
    QString classArchive() const override {
        static std::map<std::string, QString> made;
        const std::string name = GetParam();
        if (!made.count(name)) {
            FullClassOptions options = SchoolSizeNamed(QString::fromUtf8(name)).options;
            options.className = QString::number(made.size() + 2);
            const auto contents = s_folder->ok() ? s_folder->MakeClass(options) : std::nullopt;
            made[name] = contents ? contents->archive : QString();
        }
        return made[name];
    }
};

TEST_P(SchoolSupportAtSchoolSizeTest, EveryPupilHasOneRow) {
    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    TemplateWorkbookShape shape;
    shape.rows = 4;
    shape.columns = 5;
    // The year's 評定 besides: a workbook of names alone is not handed out.
    shape.text = [](int, int row, int column) {
        const QStringList rows[] = {
            {u"$年組$"_qs},
            {u"$LoopVertStart$"_qs},
            {u"$番号$"_qs, u"$氏名$"_qs, u"$生徒管理コード$"_qs, u"$国語_評定_年間$"_qs, u"$算数_評定_年間$"_qs},
            {u"$LoopVertEnd$"_qs},
        };
        return rows[row - 1].value(column - 1);
    };
    importFormat(u"名簿"_qs, 6, shape);
    const QString path = testOutputFolder(kSuite) + u"/school_size_%1.xls"_qs.arg(QString::fromUtf8(GetParam()));
    QFile::remove(path);
    prompts.answerFile(path);
    openFormats([&](CSchoolSupportDlg& dialog) {
        EXPECT_TRUE(PressButton(dialog, formats::kSelectButton));
        return dialog.result();
    });
    QTemporaryDir out;
    const QStringList csv = convertWithOffice(path, kCsvPerSheetFilter, out.path());
    ASSERT_EQ(csv.size(), 1);
    QFile file(csv.front());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);

    // The roster by 出席番号, those transferred out left out.
    std::vector<std::tuple<int, QString, QString>> roster;
    for (const ClassTableRow& row : ReadClassTable(classArchive(), u"名簿"_qs)) {
        if (!row.value(u"得点入力順"_qs).isEmpty() && row.value(u"転出フラグ"_qs) != u"1") {
            roster.emplace_back(row.value(u"出席番号"_qs).toInt(), row.value(u"氏名"_qs),
                                row.value(u"生徒管理番号"_qs));
        }
    }
    std::sort(roster.begin(), roster.end());
    const FullClassOptions options = SchoolSizeNamed(QString::fromUtf8(GetParam())).options;
    ASSERT_EQ(roster.size(), static_cast<size_t>(options.pupils) - options.transferred.size());
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(roster.size()) + 1);
    EXPECT_TRUE(lines.front().startsWith(u"%1－"_qs.arg(options.grade))) << lines.front().toStdString();
    for (size_t i = 0; i < roster.size(); ++i) {
        const auto& [number, name, code] = roster[i];
        EXPECT_EQ(lines[static_cast<qsizetype>(i) + 1].section(u',', 0, 2), u"%1,%2,%3"_qs.arg(number).arg(name, code));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SchoolSupportAtSchoolSizeTest, testing::Values("Class45", "Class50", "Grade5"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace tests

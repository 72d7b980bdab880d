// The unit settings screen's file buttons: a unit list workbook read in shows its units on the screen; the screen's
// units written out read back through the builder; an export into a folder that takes no file leaves nothing.
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "gridloom/CGridloomBuilder.h"
#include "gridloom/GridloomMessages.h"
#include "platform/ui/ControlClasses.h"
#include "settings/CUnitSetting.h"
#include "settings/UnitListExportPath.h"
#include "settings/UnitListWorkbookIds.h"
#include "settings/UnitSettingExport.h"
#include "settings/UnitSettingIds.h"
#include "tests/app/menu/CurriculumScreenFixture.h"
#include "tests/settings/UnitListWorkbook.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

using settings::CUnitSetting;
namespace unitlist = settings::unitlist;

namespace tests {

namespace {

// The subject code of 算数: the screen opens on it, and the import test picks that subject's slots
// by it.
constexpr int kArithmetic = 30;
// The id of the 算数 check box in the file dialog, a different number from the subject code above;
// both stand for the same subject.
constexpr int kArithmeticBox = 10216;

// The builder's messages, recorded; its retry question is answered No.
class RecordedBuilderMessages final : public gridloom::GridloomMessages {
public:
    // Installs itself for as long as it lives. The destructor installs nullptr, not whatever was
    // there before, so two of these must not overlap.
    RecordedBuilderMessages() { gridloom::installMessages(this); }
    ~RecordedBuilderMessages() override { gridloom::installMessages(nullptr); }
    bool show(const QString& text, const QString&, gridloom::MessageButtons) override {
        texts << text;
        return false;
    }
    QStringList texts;
};

class UnitListFileTest : public CurriculumScreenTest {
protected:
    void SetUp() override {
        CurriculumScreenTest::SetUp();
        // The program registers the report placeholder's class at its start.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
    }
    void TearDown() override { CurriculumScreenTest::TearDown(); }

    CUnitSetting& openScreen() {
        return CurriculumScreenTest::openScreen<CUnitSetting>(kArithmetic, app::kUnitSettings);
    }

    // Ticks a box as a click would: setChecked alone changes the state but sends the dialog no
    // command, so the command is sent by hand. A box that is absent or disabled fails the test,
    // but ASSERT_TRUE leaves only this helper and the caller goes on.
    static void check(platform::ui::Dialog& dialog, int id) {
        auto* box = dialog.itemAs<QAbstractButton>(id);
        ASSERT_TRUE(box && box->isEnabled()) << id;
        box->setChecked(true);
        dialog.notifyCommand(id, 0);
    }

    // Term 1 and 算数 chosen, the folder typed, then 書き出し.
    static int runExport(platform::ui::Dialog& dialog, const QString& folder) {
        dialog.setItemText(unitlist::kPathEdit, folder);
        check(dialog, unitlist::kTermBoxes[0]);
        check(dialog, kArithmeticBox);
        dialog.notifyCommand(unitlist::kExecuteButton, 0);
        return dialog.result();
    }

    // The path an export should write to. The label 1算 goes with the two boxes runExport ticks,
    // term 1 and 算数, so the two must change together.
    QString exportPath(const QString& folder) {
        const classcontext::_stClassSetting& setting = context().screen().classSetting;
        return settings::UnitListPath(folder, setting.grade, setting.className, u"1算"_qs);
    }
};

}  // namespace

TEST_F(UnitListFileTest, AWorkbookReadInShowsItsUnitsOnTheScreen) {
    // The class's 算数 uses self-made tests in every term, so its units may be read in.
    std::vector<classcontext::_stClassTestInfo> testInfos = context().tests().Tests();
    // Both lists are copied before Clear empties the originals; the loops then move the copies
    // back in.
    std::vector<classcontext::_stClassTestSlot> testSlots = context().tests().Slots();
    context().tests().Clear();
    for (classcontext::_stClassTestInfo& test : testInfos) {
        context().tests().AddTest(std::move(test));
    }
    for (classcontext::_stClassTestSlot& slot : testSlots) {
        // Only 算数 loses its maker flag. A slot with maker true and subject 30 becomes false, one
        // with subject 60 stays true, and one already false stays false. The term is not looked
        // at, so every term changes.
        slot.maker = slot.maker && slot.subjectCode != kArithmetic;
        context().tests().AddSlot(std::move(slot));
    }
    TempFolder files;
    const QString path = files.file(u"単元設定データ.xlsx"_qs);
    ASSERT_TRUE(writeUnitListWorkbook(path, u"算数"_qs,
                                      {unitListRow(u"じぶんのたんげん"_qs, u"1"_qs, u"1"_qs, unitListBlock())}));

    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    CUnitSetting& screen = openScreen();
    // The answer is only stored here and runs when the import button opens the dialog. It captures
    // by reference, so the path and the prompter must still exist at that click.
    dialogs.answer(unitlist::kTemplate, [&](platform::ui::Dialog& dialog) {
        EXPECT_FALSE(dialog.item(unitlist::kCheckButton)->isHidden()) << "import mode";
        dialog.setItemText(unitlist::kPathEdit, path);
        // This command comes after the path is set and before the boxes are ticked, because
        // check() fails on a box that is still disabled.
        dialog.notifyCommand(unitlist::kCheckButton, 0);
        check(dialog, unitlist::kTermBoxes[0]);
        check(dialog, kArithmeticBox);
        // The run shows two messages, and their answers must be queued before the execute command
        // brings them up. The second one is compared with the done text below.
        prompter.answerMessage().answerMessage();
        dialog.notifyCommand(unitlist::kExecuteButton, 0);
        return dialog.result();
    });
    ASSERT_TRUE(screen.item(settings::unitscreen::kImportButton)->isEnabled());
    click(screen, settings::unitscreen::kImportButton);
    settle();
    // Shows that the dialog really opened; otherwise none of the steps in the stored answer would
    // have run.
    EXPECT_TRUE(dialogs.allAnswersUsed());
    // value(1) gives an empty string when fewer than two messages came, so the test fails here
    // with the texts listed instead of reading past the end.
    ASSERT_EQ(prompter.messageTexts().value(1), QString::fromUtf16(unitlist::kImportDone))
        << prompter.messageTexts().join(u'|').toStdString();

    QStringList names;
    for (int row = 0; row < screen.unitGrid().GetRowCount(); ++row) {
        names << screen.unitGrid().GetCellText(settings::unitscreen::kNameColumn, row).value_or(QString());
    }
    EXPECT_TRUE(names.contains(u"じぶんのたんげん"_qs)) << names.join(u',').toStdString();
    EXPECT_EQ(screen.unitGrid().GetRowCount(), static_cast<int>(screen.model().units().size()));
    // Units read in do not count as unsaved edits.
    EXPECT_FALSE(screen.isEdited());
}

// With edits not saved, each file button asks first, in its own words; キャンセル leaves the edits and opens nothing.
TEST_F(UnitListFileTest, TheFileButtonsAskAboutUnsavedEditsFirst) {
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    CUnitSetting& screen = openScreen();
    // Both cases share one prompter, so its message count runs on: 1 after the export button, 2
    // after the import button.
    size_t asked = 0;
    struct Case {
        int button;
        const char16_t* question;
    };
    for (const Case& c :
         {Case{settings::unitscreen::kExportButton,
               u"データが編集されています。保存しますか?\n保存されていないデータはファイルに反映されません。"},
          Case{settings::unitscreen::kImportButton, u"データが編集されています。保存しますか?"}}) {
        // The last argument sends the change notice, as typing would. In the second case the cell
        // already holds this text, and the screen is still edited because キャンセル kept the first
        // edit.
        screen.unitGrid().SetCellTextAt(screen.unitGrid().GetColumnIndex(settings::unitscreen::kNameColumn), 0,
                                        u"じぶんのたんげん"_qs, std::nullopt, false, true);
        ASSERT_TRUE(screen.isEdited());
        prompter.answerMessage(platform::ui::IDCANCEL);
        click(screen, c.button);
        settle();
        // Stops the test when no question came, since back() on an empty list is undefined.
        ASSERT_EQ(prompter.messages().size(), ++asked) << c.button;
        EXPECT_EQ(prompter.messages().back().text, QString::fromUtf16(c.question)) << c.button;
        EXPECT_EQ(prompter.messages().back().caption, u"保存確認"_qs) << c.button;
        EXPECT_TRUE(screen.isEdited()) << c.button;
    }
    EXPECT_TRUE(dialogs.allAnswersUsed()) << "no file dialog opened";
}

TEST_F(UnitListFileTest, TheUnitsWrittenOutReadBackThroughTheBuilder) {
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    CUnitSetting& screen = openScreen();
    TempFolder folder;
    dialogs.answer(unitlist::kTemplate, [&](platform::ui::Dialog& dialog) {
        EXPECT_TRUE(dialog.item(unitlist::kCheckButton)->isHidden()) << "export mode";
        prompter.answerMessage();
        return runExport(dialog, folder.path());
    });
    click(screen, settings::unitscreen::kExportButton);
    settle();
    EXPECT_TRUE(dialogs.allAnswersUsed());
    // The whole list is compared, so an extra message besides the done text fails too.
    EXPECT_EQ(prompter.messageTexts(), QStringList{QString::fromUtf16(unitlist::kExportDone)});

    // The first unit of term 1 in the class's order heads the list.
    const settings::UnitSettingModel& model = screen.model();
    const auto first = std::find_if(model.units().begin(), model.units().end(),
                                    [](const auto& unit) { return unit.threeTermPeriod == 1; });
    ASSERT_NE(first, model.units().end());
    gridloom::CGridloomBuilder book(exportPath(folder.path()));
    ASSERT_TRUE(book.SelectSheet(u"算数"_qs));
    // Reads one cell through a selection of one row by one column. ASSERT cannot be used in a
    // lambda that returns a value, so a failed read is reported and gives an empty text.
    const auto cell = [&book](int row, int column) {
        QString text;
        EXPECT_TRUE(book.SelectCells(row, column, 1, 1) && book.GetText(text, unitlist::kMaxCellChars));
        return text;
    };
    // Row 3 holds the headings and row 4 the first unit.
    EXPECT_EQ(cell(3, 1), u"単元名"_qs);
    EXPECT_EQ(cell(3, 10), u"観点1"_qs);
    EXPECT_EQ(cell(4, 1), first->unitName);
    EXPECT_EQ(cell(4, 2), u"1"_qs);
    EXPECT_EQ(cell(4, 6), first->selfMade ? u"1"_qs : u"0"_qs);
}

TEST_F(UnitListFileTest, AnExportIntoAFolderThatTakesNoFileLeavesNothing) {
    // Root passes permission bits; the process file system takes no file from anyone.
    TempFolder files;
    const QString folder = ::geteuid() == 0 ? u"/proc"_qs : files.file(u"locked"_qs);
    if (::geteuid() != 0) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // Without the write bit the folder takes no new file; read and execute stay so that it can
        // still be listed and searched below.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    ScriptedPrompter prompter;
    RecordedBuilderMessages builderMessages;
    ScriptedDialogs dialogs;
    CUnitSetting& screen = openScreen();
    int result = -1;
    dialogs.answer(unitlist::kTemplate, [&](platform::ui::Dialog& dialog) {
        result = runExport(dialog, folder);
        // The failed export leaves the dialog open, so the answer ends it with IDCANCEL. What the
        // export itself gave is kept in result.
        return platform::ui::IDCANCEL;
    });
    click(screen, settings::unitscreen::kExportButton);
    settle();
    EXPECT_NE(result, platform::ui::IDOK) << "the dialog stays open";
    EXPECT_FALSE(builderMessages.texts.isEmpty()) << "the writer says why";
    EXPECT_FALSE(prompter.messageTexts().contains(QString::fromUtf16(unitlist::kExportDone)));
    EXPECT_FALSE(QFile::exists(exportPath(folder)));
    // Looks beyond the exact export name for partly written files, and QDir::Hidden includes names
    // that begin with a dot.
    EXPECT_TRUE(QDir(folder).entryList({u"*単元設定データ*"_qs, u"*.tmp"_qs}, QDir::Files | QDir::Hidden).isEmpty());
    // Gives the write bit back, since deleting anything left inside the folder needs it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace tests

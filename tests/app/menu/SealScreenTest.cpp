// The name-seal screen on a class of three pupils: its settings, the view rebuilt after every change, the colour
// dialog and printing through the preview without the frame pictures.
#include "app/CMainView.h"
#include "classcontext/ClassScreenSettings.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "reports/sheets/CReportMeiboSeal.h"
#include "reports/sheets/CSealMeibo.h"
#include "reports/sheets/SealMeiboIds.h"
#include "tests/app/menu/NameListFixture.h"
#include "tests/app/menu/ScreenFit.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/SealFramePictures.h"
#include "tests/support/TestOutput.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace reports::sealscreen;
using reports::CSealMeibo;

namespace tests {

namespace {

// The fixture opens the name-seal screen in the class of the list fixture and prints into PDF
// files in a temporary folder. Tests act as a user would, through `click` and `choose`, and then
// read the result from the report book behind the screen and from the class's stored setting
// values, so a check covers both what was saved and what was built from it.
class SealScreenTest : public NameListTest {
protected:
    // The order matters: the control class and the screen factories must be registered before the
    // base `SetUp` makes the frame. The printer goes in last; a failed picture count returns
    // before that, and the test body is then skipped.
    void SetUp() override {
        // The program registers the report control's class at start-up, before the main view makes its preview.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            // The registration outlives a single test, so it is made once per process and skipped
            // when an earlier test has done it.
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        // The main view made with the frame takes its preview from the factory the program's screens install.
        program::RegisterProgramScreens();
        NameListTest::SetUp();
        ASSERT_EQ(installSealFramePictures(m_program.path()), 10);
        platform::print::installPrinterSystem(&m_printer);
    }
    // The printer system is installed by address, so it is taken out here, before the fixture's
    // members are destroyed.
    void TearDown() override {
        platform::print::installPrinterSystem(nullptr);
        NameListTest::TearDown();
    }

    // Saves the three pupils first, because the screen opened without any has no definition to
    // read. `settle()` comes before the lookup so that the click's pending work is done when the
    // shown screen is asked for.
    CSealMeibo& openSeals() {
        savedThree();
        click(menu(), app::kSealButton);
        settle();
        auto* screen = dynamic_cast<CSealMeibo*>(shownScreen());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    classcontext::ScreenSettingValues& values() { return context().screen().values; }
    // `index` is the zero-based place in the list, not the value it stands for: index 11 of the
    // start rows is row 12. The change notice is sent by hand, as the screen does its work on that
    // notice. A missing list fails here, but the assertion leaves only this helper and the test
    // goes on.
    static void choose(CSealMeibo& screen, int list, int index) {
        auto* combo = screen.itemAs<QComboBox>(list);
        ASSERT_NE(combo, nullptr) << list;
        combo->setCurrentIndex(index);
        screen.notifyCommand(list, platform::ui::CBN_SELCHANGE);
    }
    // A list that is missing gives no entries instead of a crash, so a check of the size fails
    // with a readable message.
    static QStringList entries(CSealMeibo& screen, int list) {
        QStringList texts;
        const auto* combo = screen.itemAs<QComboBox>(list);
        for (int i = 0; combo && i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
        return texts;
    }
    // Page, column and row count from zero, column before row. A page or cell that does not exist
    // reads as empty text.
    static QString cellText(CSealMeibo& screen, int page, int column, int row) {
        const reports::CReportPage* p = screen.definition()->book()->pageAt(page);
        const reports::CReportCell* c = p ? p->cellAt(column, row) : nullptr;
        return c ? c->text : QString();
    }
    // Counts the cells that hold a picture, over the pages of the book as built at this moment;
    // printing and previewing rebuild it, so the number belongs to the build last made. The last
    // used row and column are themselves in use, hence `<=`.
    static int pictures(CSealMeibo& screen) {
        int n = 0;
        for (const auto& page : screen.definition()->book()->pages) {
            for (int r = 0; r <= page->lastUsedRow; ++r) {
                for (int c = 0; c <= page->lastUsedColumn; ++c) {
                    const reports::CReportCell* cell = page->cellAt(c, r);
                    n += cell && cell->object && !cell->object->picture.isNull() ? 1 : 0;
                }
            }
        }
        return n;
    }
    // The sample label shows its colour as its window background, so that palette role is read.
    static QColor swatch(CSealMeibo& screen, int id) {
        return screen.itemAs<QLabel>(id)->palette().color(QPalette::Window);
    }

    // Must stay above `m_printer`, which is initialised with this folder's path and is destroyed
    // before the folder is removed.
    QTemporaryDir m_jobs;
    platform::print::PdfPrinterSystem m_printer{m_jobs.path()};
};

TEST_F(SealScreenTest, OpensOnTheClassSettingsAndEveryChangeRebuildsTheView) {
    CSealMeibo& screen = openSeals();
    EXPECT_TRUE(context().fixedPitchReports()) << "while the screen is open";
    EXPECT_EQ(entries(screen, kKindList),
              (QStringList{u"No,617/618(3×16)"_qs, u"No,613/615(3×10)"_qs, u"No,631～635(4×2)"_qs}));
    EXPECT_EQ(entries(screen, kStartRowList).size(), 16);
    EXPECT_EQ(entries(screen, kStartColumnList).size(), 3);
    EXPECT_FALSE(screen.item(kBreakCheck)->isEnabled()) << "labels never split names";
    EXPECT_FALSE(entries(screen, kFontList).isEmpty());
    EXPECT_EQ(values().Text(classcontext::kRowSealFontFace), screen.itemAs<QComboBox>(kFontList)->currentText())
        << "a remembered face that is not installed gives way to the first";
    EXPECT_EQ(cellText(screen, 0, 2, 3), u"山田太郎 さん"_qs);
    // Four pictures make one seal's frame, so three pupils give 12.
    EXPECT_EQ(pictures(screen), 3 * 4) << "each seal framed on screen";

    // Start row 12, then the large labels: their list offers 1-10 and the start row becomes 1.
    choose(screen, kStartRowList, 11);
    EXPECT_EQ(values().Number(classcontext::kRowSealStartRow), 12);
    // A label takes five rows of the page, so the eleven label rows skipped move the name from row
    // 3 to row 5 × 11 + 3 = 58.
    EXPECT_EQ(cellText(screen, 0, 2, 5 * 11 + 3), u"山田太郎 さん"_qs);
    choose(screen, kKindList, 1);
    EXPECT_EQ(values().Number(classcontext::kRowSealSheetKind), 1);
    EXPECT_EQ(entries(screen, kStartRowList).size(), 10);
    EXPECT_EQ(values().Number(classcontext::kRowSealStartRow), 1);
    EXPECT_EQ(cellText(screen, 0, 2, 3), u"山田太郎 さん"_qs);

    // Desk cards with the split ticked; another kind clears the box on screen only.
    choose(screen, kKindList, 2);
    ASSERT_TRUE(screen.item(kBreakCheck)->isEnabled());
    click(screen, kBreakCheck);
    EXPECT_TRUE(values().Flag(classcontext::kRowSealBreakAtBlank));
    choose(screen, kKindList, 0);
    EXPECT_FALSE(screen.item(kBreakCheck)->isEnabled());
    EXPECT_FALSE(screen.itemAs<QAbstractButton>(kBreakCheck)->isChecked());
    EXPECT_TRUE(values().Flag(classcontext::kRowSealBreakAtBlank)) << "the setting keeps its value";
    // Back on the desk cards the tick returns from the stored flag, which the other kind had left
    // alone.
    choose(screen, kKindList, 2);
    EXPECT_TRUE(screen.itemAs<QAbstractButton>(kBreakCheck)->isChecked());
    choose(screen, kKindList, 0);

    // Neither grade nor class: the colour button goes and the seals lose their line.
    choose(screen, kGradeList, 2);
    // With the grade gone the class is still printed in this colour, so the button stays until
    // both are off.
    EXPECT_TRUE(screen.item(kGradeClassColourButton)->isEnabled());
    choose(screen, kClassList, 2);
    EXPECT_FALSE(screen.item(kGradeClassColourButton)->isEnabled());
    // Without the line above it the name moves up from row 3 to row 2.
    EXPECT_EQ(cellText(screen, 0, 2, 2), u"山田太郎 さん"_qs);

    click(screen, kReadingRadio);
    choose(screen, kHonorificList, 1);
    choose(screen, kCopiesList, 1);
    EXPECT_EQ(cellText(screen, 0, 2, 2), u"やまだたろう"_qs);
    // Seals stand four columns apart: the first pupil's two are at columns 2 and 6, which puts the
    // second pupil at column 10.
    EXPECT_EQ(cellText(screen, 0, 6, 2), u"やまだたろう"_qs) << "two seals a pupil";
    EXPECT_EQ(cellText(screen, 0, 10, 2), u"さとうはなこ"_qs);

    const int last = screen.itemAs<QComboBox>(kFontList)->count() - 1;
    choose(screen, kFontList, last);
    EXPECT_EQ(values().Number(classcontext::kRowSealFontIndex), last);
    // The stored face name is cut to the limit, so the list's full text is cut the same way before
    // comparing.
    EXPECT_EQ(values().Text(classcontext::kRowSealFontFace), entries(screen, kFontList).last().left(kFaceNameLimit));
    EXPECT_EQ(screen.definition()->book()->fontSlots[4].face, values().Text(classcontext::kRowSealFontFace));
    saveTestPicture(screen.window()->grab().toImage(), u"menu"_qs, u"seal-screen"_qs);
    const QStringList faults = LayoutFaults(screen);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    {
        // The flag is not counted: the end of this second object clears it although the test never
        // closed the first screen. Keep this block last, after the checks that need the flag on.
        CSealMeibo another;
        EXPECT_TRUE(context().fixedPitchReports());
    }
    EXPECT_FALSE(context().fixedPitchReports()) << "off with the screen";
}

TEST_F(SealScreenTest, TheColourDialogSetsTheColourAndCancelKeepsItButStillRebuilds) {
    CSealMeibo& screen = openSeals();
    platform::ui::CustomColours custom;
    custom.fill(QColor(0x11, 0x22, 0x33));
    m_prompts.answerColour(QColor(0xC0, 0x10, 0x20), custom);
    click(screen, kNameColourButton);
    ASSERT_EQ(m_prompts.colourQuestions().size(), 1u);
    // Colours are stored with blue in the high byte and red in the low one: C0, 10, 20 becomes
    // 0x2010C0, and the custom 11, 22, 33 becomes 0x332211.
    EXPECT_EQ(values().Number(classcontext::kRowSealNameColour), 0x2010C0);
    EXPECT_EQ(values().Number(classcontext::kRowSealCustomColours + 15), 0x332211);
    EXPECT_EQ(swatch(screen, kNameSwatch), QColor(0xC0, 0x10, 0x20));
    const reports::CReportCell* name = screen.definition()->book()->pageAt(0)->cellAt(2, 3);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->textColour, 0x2010C0u);

    // Written straight into the settings, with no notice to the screen, so the view still shows
    // one seal a pupil. The rebuild after the cancelled dialog is what makes the new number
    // visible.
    values().SetNumber(classcontext::kRowSealCopies, 2);
    m_prompts.answerColour(std::nullopt);
    click(screen, kGradeClassColourButton);
    EXPECT_EQ(m_prompts.colourQuestions().back().initial, QColor(Qt::black));
    // The custom colours accepted from the name's dialog are offered again by the other button's
    // dialog.
    EXPECT_EQ(m_prompts.colourQuestions().back().customColours[0], QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(values().Number(classcontext::kRowSealGradeClassColour), 0);
    // The stored 2 means three seals, at columns 2, 6 and 10, so column 10 now holds the first
    // pupil again.
    EXPECT_EQ(cellText(screen, 0, 10, 3), u"山田太郎 さん"_qs) << "rebuilt with three seals a pupil";
}

TEST_F(SealScreenTest, PrintingInSealModeLeavesTheFramesOffThePaper) {
    CSealMeibo& screen = openSeals();
    // Row 16, column 2 leaves two free labels on a sheet of 3 × 16. Two pupils fill them and the
    // third needs a second sheet.
    choose(screen, kStartRowList, 15);
    choose(screen, kStartColumnList, 1);
    click(screen, reports::sealscreen::kPrintButton);
    settle();
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->sealMode());
    EXPECT_EQ(screen.definition()->book()->outputPages, (std::vector<int>{0, 1})) << "two label sheets";
    const int framed = pictures(screen);
    // The 15 full rows of three and one more label before the start are framed too: 46 skipped and
    // 3 used, four pictures each, 196 in all.
    EXPECT_EQ(framed, (46 + 3) * 4);

    // The preview lays the sheets out on its timers first.
    for (const int timer :
         {reports::preview::kPreviewZoomTimer, reports::preview::kPrintZoomTimer, reports::preview::kSheetTimer}) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(timer); }, 5000)) << timer;
    }
    // The range counts from zero, so a last sheet of 1 means two sheets.
    EXPECT_EQ(preview->rangeLast(), 1) << "a printed sheet per label sheet";
    preview->OnPrint();
    ASSERT_EQ(m_printer.jobFiles().size(), 1u);
    const QString pdf = m_printer.jobFiles().front();
    const QString output = testOutputFolder(u"menu"_qs);
    // `QFile::copy` does not overwrite, so the file of an earlier run has to go first.
    QFile::remove(output + u"/seal-sheets.pdf"_qs);
    QFile::copy(pdf, output + u"/seal-sheets.pdf"_qs);
    runTool(u"pdftoppm"_qs, {u"-png"_qs, u"-r"_qs, u"60"_qs, pdf, output + u"/seal-sheets"_qs});
    const QStringList lines = runTool(u"pdfimages"_qs, {u"-list"_qs, pdf}).split(u'\n', Qt::SkipEmptyParts);
    // `pdfimages -list` prints two heading lines even when there are no images, so two lines mean
    // that no frame reached the paper. The names looked for next show that the sheets are not
    // simply blank.
    EXPECT_EQ(lines.size(), 2) << "only the heading of an empty list:\n" << lines.join(u'\n').toStdString();
    const QString printed = runTool(u"pdftotext"_qs, {pdf, u"-"_qs});
    for (const QString& name : {u"山田太郎"_qs, u"佐藤花子"_qs, u"鈴木一郎"_qs}) {
        EXPECT_TRUE(printed.contains(name)) << name.toStdString();
    }
    EXPECT_EQ(pictures(screen), framed) << "the frames are back for the screen";

    preview->OnClose();
    settle();
    EXPECT_FALSE(preview->sealMode());
    // The print build had pages 0 and 1; a single page shows that closing the preview put the book
    // back.
    EXPECT_EQ(screen.definition()->book()->pageCount(), 1) << "the screen build is back";
}

// The printer is away when the teacher asks for the preview: it is refused, and the preview is left as it was, out of
// seal mode, for the next report it shows.
TEST_F(SealScreenTest, ARefusedPreviewLeavesNoSealModeBehind) {
    CSealMeibo& screen = openSeals();
    // Taken away after the screen has opened, so the refusal comes from the print button. The
    // printer is a member made anew for each test and needs no resetting.
    m_printer.SetInstalled(false);
    m_prompts.answerMessage(platform::ui::IDOK);
    click(screen, reports::sealscreen::kPrintButton);
    settle();
    EXPECT_EQ(m_prompts.messageTexts(),
              QStringList{u"プリンターがインストールされていないため，\n印刷プレビューを表示できません。"_qs});
    // The panel is there even after a refusal, so its hidden state and its mode can be checked.
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(preview->sealMode());
}

TEST_F(SealScreenTest, WithoutPupilsTheControlsAreOffAndTheTeacherIsTold) {
    // Not `openSeals()`, which would save the three pupils first. The answer is queued before the
    // click because the message comes while the screen opens.
    openScreen();
    m_prompts.answerMessage();
    click(menu(), app::kSealButton);
    settle();
    auto* screen = dynamic_cast<CSealMeibo*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    // No definition means no book: `cellText` and `pictures` must not be called on this screen.
    EXPECT_EQ(screen->definition(), nullptr);
    for (const int id : {reports::sealscreen::kPrintButton, kKindList, kFontList, kNameColourButton, kStartRowList}) {
        EXPECT_FALSE(screen->item(id)->isEnabled()) << id;
    }
    ASSERT_FALSE(m_prompts.messages().empty());
    EXPECT_EQ(m_prompts.messages().back().caption, u"児童名簿未設定"_qs);
    EXPECT_EQ(m_prompts.messages().back().icon, platform::ui::MessageIcon::None);
}

}  // namespace

}  // namespace tests

// The support contact sheet: its folder rows, the texts gathered from a class, and the sheet printed from the
// login screen's class list.
#include "accounts/AccountLoginIds.h"
#include "accounts/AccountNames.h"
#include "accounts/AdminAccountIds.h"
#include "accounts/CContactSheetPrinter.h"
#include "accounts/CLoginAdmin.h"
#include "accounts/CLoginBase.h"
#include "accounts/CLoginSpecialSubject.h"
#include "accounts/ClassInfo.h"
#include "accounts/ContactSheetData.h"
#include "accounts/ContactSheetFolders.h"
#include "accounts/LoginScreenIds.h"
#include "app/PathChecks.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/shell/OsVersion.h"
#include "platform/ui/Notifications.h"
#include "reports/book/CReportBook.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/AccountDriving.h"
#include "tests/accounts/LoginFrameFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/LongTexts.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QPageSize>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace accounts;
using platform::print::PrinterChoice;
using platform::print::PrinterSetup;

namespace {

// The printed text as pdftotext gives it, compatibility forms folded (it reads some kanji as radicals), and
// without spaces.
QString printedText(const QString& pdf) {
    // The folding also turns the wide Japanese space into a plain one, which is then removed. Line
    // breaks stay, so a text that is broken over two lines is not found by holds().
    return tests::pdfText(pdf).normalized(QString::NormalizationForm_KC).remove(u' ');
}

// The expected text is folded in the same way as the printed one. A wide "３学期制" therefore matches
// whether the tool gives back a wide or a plain digit.
bool holds(const QString& printed, const QString& text) {
    return printed.contains(QString(text).normalized(QString::NormalizationForm_KC).remove(u' '));
}

TEST(ContactSheetTexts, LongFoldersAreSplitAtTheirLastSeparatorOrAfter65Characters) {
    // 39 letters; with the slash put before them in the table they take up 40 characters, and the
    // next separator stands at index 40.
    const QString a40 = QString(39, u'a');
    struct Case {
        QString folder;
        qsizetype firstLength;
    };
    // The second case has 1 + 39 + 1 + 59 = 100 characters and is cut after the separator at index
    // 40, which makes 41. At 130 that cut would leave 89 for the second row, so the halves are 65
    // and 65. An odd 255 gives 128 and 127. In the last case the separator at index 2 is used,
    // which leaves a first part of 3.
    const Case cases[] = {
        {u"/srv/"_qs + QString(59, u'x'), 64},          // 64: whole
        {u'/' + a40 + u'/' + QString(59, u'b'), 41},    // 100, last separator at 40
        {u'/' + a40 + u'/' + QString(89, u'b'), 65},    // 130: no longer cut at a separator, but in half
        {u'/' + a40 + u'/' + QString(214, u'b'), 128},  // 255: in half, so that the second row is no longer
        {QString(100, u'c'), 65},                       // no separator
        {u"/d/"_qs + QString(62, u'e') + u"/f"_qs, 3},  // the separator at 65 lies past the first 65
    };
    for (const Case& c : cases) {
        const auto [first, rest] = accounts::SplitFolderText(c.folder);
        EXPECT_EQ(first.size(), c.firstLength) << c.folder.toStdString();
        // The two parts must add up to the folder again: the separator stays at the end of the
        // first part and nothing is dropped.
        EXPECT_EQ(first + rest, c.folder);
    }
}

TEST(ContactSheetTexts, TheDistributionIsNamedByOsRelease) {
    EXPECT_EQ(platform::shell::DistributionName(u"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                                                u"(bookworm)\"\nVERSION=\"12\"\n"_qs),
              u"Debian GNU/Linux 12 (bookworm)"_qs);
    // Without a PRETTY_NAME the name is put together from NAME and VERSION. Comment lines are
    // skipped, and values may stand in double quotes, single quotes or none.
    EXPECT_EQ(platform::shell::DistributionName(u"# comment\nNAME=Plainux\nVERSION='3.1'\n"_qs), u"Plainux 3.1"_qs);
    EXPECT_EQ(platform::shell::DistributionName({}), QString());
    EXPECT_TRUE(platform::shell::OsVersionText().contains(u" - Linux "_qs));
}

// Replaces the printer system with one that writes each job as a PDF into a temporary folder, so
// that the tests can read what was printed.
class ContactSheetTest : public tests::LoginFrameTest {
protected:
    void SetUp() override {
        LoginFrameTest::SetUp();
        // The printer system is installed for the whole process by its address, so it has to be
        // taken out again before this fixture goes.
        platform::print::installPrinterSystem(&m_printer);
    }
    void TearDown() override {
        // Done first, while m_printer still exists; the members are destroyed after TearDown.
        platform::print::installPrinterSystem(nullptr);
        LoginFrameTest::TearDown();
    }
    // Writes the text into the document just as given, so a test can store forms such as
    // ".\AutoBackUp\". The release at the end makes the next reader load the saved document. A
    // failed assertion leaves this helper but not the calling test.
    void setBackupFolder(const QString& archive, const QString& stored) {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, archive, documents::kClassXml));
        ASSERT_TRUE(cursor.Update(fields::kAutoBackupFolder, stored, tables::kClassSetting));
        ASSERT_TRUE(cursor.Save());
        store::MyXmlRWApp::ReleaseXML(archive, documents::kClassXml);
    }
    void printOnChoice(int copies) {
        // The handler is called later, when the sheet is printed, so the copies are captured by
        // value. It accepts the printer setup as shown and changes nothing but their number.
        m_printer.OnChoosePrinter([copies](const PrinterSetup& shown, int) { return PrinterChoice{shown, copies}; });
    }

    // Has to be declared before m_printer, which takes its path when it is constructed and is
    // destroyed before the folder is removed.
    QTemporaryDir m_jobs;
    platform::print::PdfPrinterSystem m_printer{m_jobs.path()};
};

TEST_F(ContactSheetTest, TheClassTextsTellNoPasswordAndResolveTheBackupFolder) {
    const QString archive =
        makeClass({.grade = 4, .className = u"2"_qs, .teacher = u"山田 花子"_qs, .termDivision = 2});
    const QString data = common::GetConfig().dataPaths().dataFolder;
    struct Case {
        QString stored;
        QString shown;
    };
    // Relative folders are resolved against the data folder, with either kind of slash. Repeated
    // slashes become one, but the two at the start of a share such as //server stay, because they
    // are part of its name.
    const Case cases[] = {
        {u".\\AutoBackUp\\"_qs, data + u"AutoBackUp/"_qs},
        {u"./AutoBackUp/"_qs, data + u"AutoBackUp/"_qs},
        {u"/srv//backups///tk/"_qs, u"/srv/backups/tk/"_qs},
        {u"//server/share//tk/"_qs, u"//server/share/tk/"_qs},
    };
    for (const Case& c : cases) {
        setBackupFolder(archive, c.stored);
        const std::optional<ContactSheetTexts> texts = ReadContactSheetTexts(archive);
        ASSERT_TRUE(texts);
        EXPECT_EQ(texts->backupFolder, c.shown) << c.stored.toStdString();
        EXPECT_EQ(texts->classLabel, u"4 年 2 組"_qs);
        EXPECT_EQ(texts->termText, u"２学期制"_qs);
        EXPECT_EQ(texts->teacherLabel, u"山田 花子 先生"_qs);
        EXPECT_TRUE(texts->passwordSet);
        // The sheet's data folder text is the full path of the class's archive, not just the
        // folder it lies in.
        EXPECT_EQ(texts->dataFolder, archive);
    }
    // An empty password must be told apart from one that is set. The class is also made without a
    // term division, which gives three terms.
    const QString open = makeClass({.grade = 5, .className = u"1"_qs, .password = {}});
    EXPECT_FALSE(ReadContactSheetTexts(open)->passwordSet);
    EXPECT_EQ(ReadContactSheetTexts(open)->termText, u"３学期制"_qs);
    // A class that cannot be read gives no texts at all, instead of a set of empty ones.
    EXPECT_FALSE(ReadContactSheetTexts(m_program.file(u"missing.zip"_qs)));
}

// Follows one print from the grid's menu to the PDF: what was drawn, in which sizes, what can be
// read in the file, and that the password is not there.
TEST_F(ContactSheetTest, TheLoginGridPrintsTheChosenClassWithoutItsPassword) {
    const QString archive = makeClass({.password = u"secret77"_qs});
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    ASSERT_TRUE(screen.contactSheet());
    EXPECT_EQ(screen.classGrid().menuText(), u"お問い合わせシート印刷"_qs);
    choose(screen, 0);
    // Two copies, so that the number of jobs and the number offered at the next print can be
    // checked further down.
    printOnChoice(2);
    // Records what is drawn while it exists, so it has to be created before the menu item is
    // called.
    tests::PaperTexts paper;
    screen.classGrid().OnMenuCallerItem();
    ASSERT_FALSE(paper.sheets().empty());
    // The class is printed, not entered: the store holds none of what the sheet read of it.
    for (const store::OpenDocumentEntry& e : store::storeState().table.entries()) {
        EXPECT_NE(e.archivePath, archive) << e.xmlName.toStdString();
    }
    EXPECT_EQ(tests::SheetFaults(paper.sheets().front()), QStringList());
    // The texts of one role, told apart by how they begin, stand in one size.
    const std::vector<std::pair<const char*, QStringList>> roles{
        {"numbers", {u"1．"_qs, u"2．"_qs, u"3．"_qs, u"4．"_qs, u"4-1．"_qs, u"4-2．"_qs, u"5．"_qs}},
        {"items",
         {u"学校名（必須）"_qs, u"特約店名"_qs, u"お名前（必須）"_qs, u"返信手段（必須）"_qs, u"FAX"_qs, u"E-Mail"_qs,
          u"お問い合わせ内容（必須）"_qs}},
        {"examples", {u"（例："_qs}},
        {"labels",
         {u"学年・組"_qs, u"期区分"_qs, u"先生名"_qs, u"パスワード"_qs, u"プログラムバージョン"_qs, u"OSバージョン"_qs,
          u"インストール先フォルダ"_qs, u"データフォルダ"_qs, u"自動バックアップ先フォルダ"_qs}},
        {"values", {u"3年1組"_qs, u"３学期制"_qs, u"担任太郎先生"_qs, u"設定済み"_qs, u"Talliard"_qs, u"/"_qs}},
    };
    // The sheet draws a character at a time: a line is the characters drawn one after another on one height.
    struct Line {
        QString text;
        double fontHeight = 0;
        QRectF ink;
    };
    // The sizes are compared by line and not by character, since a role is recognised by how its
    // line begins.
    std::vector<Line> lines;
    for (const platform::paint::DrawnText& t : paper.sheets().front().texts) {
        // A character starts a new line when its font height differs, when it lies more than 5
        // units to the left of the line's right end, or when its centre is off by more than half
        // the font height. The 5 units allow neighbouring characters to overlap a little.
        if (lines.empty() || t.fontHeight != lines.back().fontHeight || t.ink.left() < lines.back().ink.right() - 5 ||
            std::abs(t.ink.center().y() - lines.back().ink.center().y()) > t.fontHeight / 2) {
            lines.push_back({{}, t.fontHeight, t.ink});
        }
        lines.back().text += tests::Squeezed(t.text);
        lines.back().ink |= t.ink;
    }
    for (const auto& [role, starts] : roles) {
        std::vector<double> heights;
        QStringList found;
        for (const Line& line : lines) {
            for (const QString& s : starts) {
                // "FAX" has to be the whole line, because other lines may begin with the same
                // letters. The other starts are compared by prefix. The break counts a line once
                // for its role, even when two starts match.
                if (line.text.startsWith(tests::Squeezed(s)) && (s != u"FAX"_qs || line.text == s)) {
                    heights.push_back(line.fontHeight);
                    found << line.text;
                    break;
                }
            }
        }
        // Guards the comparison below: without a line found, there would be no smallest and
        // largest height to read.
        ASSERT_GE(heights.size(), static_cast<size_t>(starts.size())) << role;
        const auto [least, most] = std::minmax_element(heights.begin(), heights.end());
        // The largest text of a role may be less than one percent larger than the smallest. On
        // failure the lines found are listed.
        EXPECT_LT(*most / *least, 1.01) << role << ": " << found.join(u" / "_qs).toStdString();
    }

    ASSERT_EQ(m_printer.jobFiles().size(), 2u) << "one job per copy";
    const QString pdf = m_printer.jobFiles().front();
    EXPECT_EQ(tests::pdfPageCount(pdf), 1);
    const QString text = printedText(pdf);
    const common::CConfig& config = common::GetConfig();
    for (const QString& expected :
         {u"お問い合わせシート"_qs, u"3年1組"_qs, u"３学期制"_qs, u"担任太郎先生"_qs, u"設定済み"_qs, u"Version1.0."_qs,
          u"お問い合わせ内容（必須）"_qs, config.supportRecipient(), config.supportFax(), config.supportSampleMail()}) {
        // An empty text is contained in every string, so an unset support address or number would
        // pass the next check unnoticed.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_TRUE(holds(text, expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_FALSE(holds(text, u"secret77"_qs));
    // Nor may the sheet speak of the password being encrypted ("暗号化").
    EXPECT_FALSE(holds(text, u"暗号化"_qs));
    // The password row tells only that one is set: it is printed as the program version below it.
    const auto* sheet = screen.contactSheet();
    ASSERT_NE(sheet, nullptr);
    const reports::CReportPage* page = sheet->definition()->book()->pageAt(0);
    ASSERT_NE(page, nullptr);
    // Rows 9 and 10 of the same column, the password and the program version. The second argument
    // is the row, as the comparison of the row heights shows.
    const reports::CReportCell* password = page->cellAt(13, 9);
    const reports::CReportCell* version = page->cellAt(13, 10);
    ASSERT_TRUE(password && version);
    EXPECT_EQ(password->text, u"設定済み（パスワードは印刷されません）"_qs);
    // The same font slot and the same row height together give both texts the same size.
    EXPECT_EQ(password->fontSlot, version->fontSlot);
    EXPECT_EQ(page->rowHeightsMm.at(9), page->rowHeightsMm.at(10)) << "a taller row would shrink its text less";

    const QString picture = tests::testOutputFolder(u"accounts"_qs) + u"/contact-sheet"_qs;
    // A picture from an earlier run is removed first, so that the check below proves that this run
    // made one. The tool adds the ".png" itself.
    QFile::remove(picture + u".png"_qs);
    tests::runTool(u"pdftoppm"_qs, {u"-png"_qs, u"-r"_qs, u"80"_qs, u"-singlefile"_qs, pdf, picture});
    EXPECT_TRUE(QFile::exists(picture + u".png"_qs));

    // The next print offers the copies chosen last; cancelling prints nothing.
    int offered = 0;
    // Notes the number of copies offered and returns no choice, which stands for a cancelled
    // dialog.
    m_printer.OnChoosePrinter([&offered](const PrinterSetup&, int copies) {
        offered = copies;
        return std::optional<PrinterChoice>();
    });
    screen.classGrid().OnMenuCallerItem();
    EXPECT_EQ(offered, 2);
    // Still the two files of the first print.
    EXPECT_EQ(m_printer.jobFiles().size(), 2u);
}

// The paper and its orientation chosen in the printer dialog: the sheet comes on it whole, made smaller when it
// does not fit, never cut at the paper's edge.
TEST_F(ContactSheetTest, TheWholeSheetComesOnThePaperChosenInThePrinterDialog) {
    makeClass();
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    choose(screen, 0);
    struct Case {
        const char* name;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
    };
    // A4 portrait and four others that differ in size, orientation or both: smaller paper, larger
    // paper, and paper of the same size turned on its side.
    const Case cases[] = {{"a4-portrait", QPageSize::A4, QPageLayout::Portrait},
                          {"a4-landscape", QPageSize::A4, QPageLayout::Landscape},
                          {"a5-portrait", QPageSize::A5, QPageLayout::Portrait},
                          {"b5-portrait", QPageSize::B5, QPageLayout::Portrait},
                          {"a3-landscape", QPageSize::A3, QPageLayout::Landscape}};
    // The sheet's corners: its title, the right-most text and the last line.
    const QString corners[] = {u"お問い合わせシート"_qs, u"※内容を具体的にご記入ください。"_qs,
                               u"ご記入いただいた個人情報は、ご質問への回答以外の目的では使用いたしません。"_qs};
    for (const Case& c : cases) {
        m_printer.OnChoosePrinter([&c](const PrinterSetup& shown, int) {
            // Starts from the setup the dialog was shown with, so that just the paper and its
            // orientation differ from an ordinary print.
            PrinterSetup chosen = shown;
            chosen.layout.setPageSize(QPageSize(c.paper));
            chosen.layout.setOrientation(c.orientation);
            return PrinterChoice{chosen, 1};
        });
        // The count before printing shows that this case added exactly one job, and so that the
        // last file belongs to it.
        const size_t jobs = m_printer.jobFiles().size();
        screen.classGrid().OnMenuCallerItem();
        ASSERT_EQ(m_printer.jobFiles().size(), jobs + 1) << c.name;
        const QString pdf = m_printer.jobFiles().back();
        EXPECT_EQ(tests::pdfPageCount(pdf), 1) << c.name;
        // The page size is given upright, so it is turned for landscape: A4 is 595 x 842 points
        // and becomes 842 x 595.
        QSizeF paper = QPageSize(c.paper).size(QPageSize::Point);
        if (c.orientation == QPageLayout::Landscape) {
            paper.transpose();
        }
        const QRegularExpression size(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_qs);
        // The size comes from the finished file, not from the setup, to show that the choice
        // reached the printed page. One point of difference is allowed for rounding.
        const QRegularExpressionMatch printed = size.match(tests::runTool(u"pdfinfo"_qs, {pdf}));
        ASSERT_TRUE(printed.hasMatch()) << c.name;
        EXPECT_NEAR(printed.captured(1).toDouble(), paper.width(), 1.0) << c.name;
        EXPECT_NEAR(printed.captured(2).toDouble(), paper.height(), 1.0) << c.name;
        const QString text = printedText(pdf);
        for (const QString& corner : corners) {
            // Finding the title, the right-most text and the last line shows that no side of the
            // sheet was lost.
            EXPECT_TRUE(holds(text, corner)) << c.name << ": " << corner.toStdString();
        }
        // A picture for looking at; its result is not checked.
        tests::runTool(u"pdftoppm"_qs,
                       {u"-png"_qs, u"-r"_qs, u"40"_qs, u"-singlefile"_qs, pdf,
                        tests::testOutputFolder(u"accounts"_qs) + u"/contact-sheet-"_qs + QString::fromLatin1(c.name)});
    }
}

// Prints from the administrator's dialog and from the special-subject teachers' dialog, both of
// which are handed the login screen's own contact sheet. Each sheet must name its account and must
// not show the password.
TEST_F(ContactSheetTest, TheAccountSheetsTellTheAccountAndNoPassword) {
    makeClass();
    // The two passwords differ from each other and from the other texts, so finding one on a sheet
    // could not be chance.
    tests::RegisterAdmin(u"kanri"_qs, u"adminpw"_qs);
    tests::RegisterTeacher(u"鈴木"_qs, u"teachpw"_qs);
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    printOnChoice(1);

    CLoginAdmin admin(&screen, screen.contactSheet());
    ASSERT_TRUE(admin.create());
    ASSERT_TRUE(admin.item(accountlogin::kAdminContactSheetButton)->isEnabled());
    // Stands for a click on the button, which must be enabled once an administrator is registered.
    admin.notifyCommand(accountlogin::kAdminContactSheetButton, platform::ui::BN_CLICKED);
    ASSERT_EQ(m_printer.jobFiles().size(), 1u);
    QString text = printedText(m_printer.jobFiles().back());
    EXPECT_TRUE(holds(text, u"管理者"_qs));
    EXPECT_TRUE(holds(text, u"kanri"_qs));
    EXPECT_TRUE(holds(text, u"設定済み"_qs));
    EXPECT_FALSE(holds(text, u"adminpw"_qs));

    CLoginSpecialSubject special({}, &screen, screen.contactSheet());
    ASSERT_TRUE(special.create());
    EXPECT_EQ(special.teacherGrid().menuText(), u"お問い合わせシート印刷"_qs);
    // The menu item prints the teacher of the selected row, so the selection has to come first.
    special.teacherGrid().SetCellSelection(QString::fromUtf16(accountlogin::kTeacherColumn), 0, 1, true);
    special.teacherGrid().OnMenuCallerItem();
    ASSERT_EQ(m_printer.jobFiles().size(), 2u);
    text = printedText(m_printer.jobFiles().back());
    EXPECT_TRUE(holds(text, u"専科"_qs));
    EXPECT_TRUE(holds(text, u"鈴木"_qs)) << text.toStdString();
    EXPECT_FALSE(holds(text, u"teachpw"_qs));
}

// The accounts' names at the most their registration takes (the administrator's ID, a special-subject teacher's
// name) are drawn whole on their sheets, outside every clip, and no cell of the sheet cuts them.
TEST_F(ContactSheetTest, TheLongestAccountNamesArePrintedWhole) {
    makeClass();
    // Both names are made as long as their limits allow, from the same constants the program uses,
    // so the test follows when a limit changes.
    const QString adminId = tests::TeacherText(11, accountedit::kAdminIdLength, tests::TextKind::Words);
    const QString teacher = tests::TeacherText(12, kTeacherNameLength, tests::TextKind::Words);
    tests::RegisterAdmin(adminId, u"adminpw"_qs);
    tests::RegisterTeacher(teacher, u"teachpw"_qs);
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    // Prints once and looks for the name in two places: in the text recorded while drawing,
    // without what cannot be read there, and in the PDF. Both must yield as many characters as the
    // name has. The recorder has to exist before print() is called, which is why printing is
    // passed in as a function.
    const auto printedWhole = [&](const QString& name, const std::function<void()>& print) {
        SCOPED_TRACE(name.toStdString());
        printOnChoice(1);
        tests::PaperTexts paper;
        print();
        // Ends this function when it fails, but not the test around it.
        ASSERT_EQ(paper.sheets().size(), 1u);
        EXPECT_EQ(tests::SheetFaults(paper.sheets().front()).join(u'\n').toStdString(), "");
        EXPECT_EQ(tests::CharactersOnPaper(name, tests::ReadableDrawnText(paper)), name.size());
        EXPECT_EQ(tests::CharactersOnPaper(name, tests::pdfText(m_printer.jobFiles().back())), name.size());
    };

    CLoginAdmin admin(&screen, screen.contactSheet());
    ASSERT_TRUE(admin.create());
    printedWhole(adminId,
                 [&] { admin.notifyCommand(accountlogin::kAdminContactSheetButton, platform::ui::BN_CLICKED); });

    CLoginSpecialSubject special({}, &screen, screen.contactSheet());
    ASSERT_TRUE(special.create());
    special.teacherGrid().SetCellSelection(QString::fromUtf16(accountlogin::kTeacherColumn), 0, 1, true);
    printedWhole(teacher, [&] { special.teacherGrid().OnMenuCallerItem(); });
}

TEST_F(ContactSheetTest, WithoutAReadableChosenClassNothingIsPrinted) {
    const QString archive = makeClass();
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    printOnChoice(1);
    ASSERT_EQ(screen.selectedClass(), nullptr) << "the screen comes up without a chosen class";
    // The message appears during the next call, so its answer is prepared now.
    m_prompts.answerMessage();
    screen.classGrid().OnMenuCallerItem();
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages().back().text, u"クラスを選択してください。"_qs);
    EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs);
    EXPECT_EQ(m_prompts.messages().back().icon, platform::ui::MessageIcon::Information);

    choose(screen, 0);
    // The class is chosen while it can still be read. Releasing its document keeps the store from
    // answering with the old copy once the file is overwritten.
    store::MyXmlRWApp::ReleaseXML(archive, documents::kClassXml);
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not an archive");
    file.close();
    // Compared with the count at this point, because the message about the missing choice is
    // already recorded.
    const size_t told = m_prompts.messages().size();
    screen.classGrid().OnMenuCallerItem();
    EXPECT_EQ(m_prompts.messages().size(), told) << "an unreadable class prints nothing, without a message";
    // Covers both attempts, without a choice and with an unreadable class.
    EXPECT_TRUE(m_printer.jobFiles().empty());
}

// A backup folder as long as the class setting takes (255 characters) is printed whole on the sheet's two rows,
// nothing of it cut at the edge of its box, and only it shrinks: the other values keep the size they have beside a
// short folder.
TEST_F(ContactSheetTest, ALongBackupFolderIsPrintedWholeOnItsTwoRows) {
    const QString archive = makeClass();
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    // The height of the term value's "制" (三学期制), which only that value holds.
    const auto termValueHeight = [](const tests::PrintedSheet& sheet) {
        for (const platform::paint::DrawnText& t : sheet.texts) {
            if (t.text.contains(u'制')) {
                return t.fontHeight;
            }
        }
        // Reached when no text holds the character. The check that the ordinary height is above 0
        // keeps this from passing as a size.
        return 0.0;
    };
    // A short folder is printed first to learn the size the other values have when nothing has to
    // shrink.
    setBackupFolder(archive, u"/srv/backup/"_qs);
    choose(screen, 0);
    printOnChoice(1);
    double ordinary = 0;
    {
        // The inner block ends this recording before the loop starts recordings of its own.
        tests::PaperTexts paper;
        screen.classGrid().OnMenuCallerItem();
        ASSERT_EQ(paper.sheets().size(), 1u);
        ordinary = termValueHeight(paper.sheets().front());
        ASSERT_GT(ordinary, 0);
    }
    struct Case {
        const char* name;
        QString folder;
    };
    QString deep = u"/srv"_qs;
    // "/srv" has 4 characters. Ten parts with one digit add 100, then 13 parts with two digits add
    // 143, which makes 247. With the closing slash the folder has 248, below the limit of 255.
    for (int i = 0; deep.size() < 240; ++i) {
        deep += u"/gakunen-"_qs + QString::number(i);
    }
    deep += u'/';
    // The lengths add up as named: 5 + 123 + 1 = 129, 5 + 60 + 1 + 123 + 1 = 190 and 1 + 253 + 1 =
    // 255. The cases cover one long name, two long names, a single name at the limit, and many
    // short ones.
    const Case cases[] = {
        {"129", u"/srv/"_qs + QString(123, u'k') + u'/'},
        {"190", u"/srv/"_qs + QString(60, u'm') + u'/' + QString(123, u'n') + u'/'},
        {"255", u"/"_qs + QString(253, u'p') + u'/'},
        {"deep", deep},
    };
    for (const Case& c : cases) {
        // Checks the table itself: a longer folder would be more than the class setting takes.
        ASSERT_LE(c.folder.size(), 255) << c.name;
        setBackupFolder(archive, c.folder);
        // The row is chosen again after the archive was changed, before the sheet is printed from
        // it.
        choose(screen, 0);
        printOnChoice(1);
        tests::PaperTexts paper;
        screen.classGrid().OnMenuCallerItem();
        ASSERT_EQ(paper.sheets().size(), 1u) << c.name;
        EXPECT_EQ(tests::SheetFaults(paper.sheets().front()).join(u'\n').toStdString(), "") << c.name;
        // The lines are joined without anything between them, so a folder spread over two rows
        // reads as one text again. A character lost at the break or at the edge of the box would
        // make the search fail.
        const QString drawn = tests::DrawnLines(paper.sheets().front().texts).join(QString());
        EXPECT_TRUE(drawn.contains(tests::Squeezed(c.folder))) << c.name << ": " << drawn.toStdString();
        // The same height as beside the short folder: the shrinking must not spread to the other
        // values.
        EXPECT_DOUBLE_EQ(termValueHeight(paper.sheets().front()), ordinary) << c.name;
        tests::runTool(u"pdftoppm"_qs, {u"-png"_qs, u"-r"_qs, u"80"_qs, u"-singlefile"_qs, m_printer.jobFiles().back(),
                                        tests::testOutputFolder(u"accounts"_qs) + u"/contact-sheet-backup-"_qs +
                                            QString::fromLatin1(c.name)});
    }
}

}  // namespace

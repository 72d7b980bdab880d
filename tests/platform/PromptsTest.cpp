// The dialogs the program asks through, as a teacher's Japanese desktop shows them: message boxes, file and folder
// dialogs, and Qt's own texts.

#include "platform/ui/Prompts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <map>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Button texts with their result codes, in the order the box lists them (the desktop decides where they stand).
std::map<int, QString> buttonsOf(const QMessageBox& box) {
    // The map sorts by result code, so a comparison with an expected map does not depend on where
    // the desktop puts each button. Two buttons with the same code would collapse into one entry
    // and fail the comparison.
    std::map<int, QString> buttons;
    for (const QAbstractButton* button : box.buttons()) {
        buttons[button->property("resultCode").toInt()] = button->text();
    }
    return buttons;
}

// The home folder is a test folder while it lives; documents are its "Documents" folder.
class TestHome {
public:
    // The members are initialised before the body runs, so the old values of both variables are
    // saved before either is changed.
    TestHome() : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", QFile::encodeName(m_folder.path()));
        // On Linux, Qt reads the location of the documents folder from a file under
        // XDG_CONFIG_HOME, or under ".config" in the home folder when that is unset. Left set, it
        // could lead the lookup out of the test folder.
        qunsetenv("XDG_CONFIG_HOME");
    }
    // The body runs before the members are destroyed, so HOME points back to its old value before
    // the test folder goes.
    ~TestHome() {
        qputenv("HOME", m_home);
        // An empty saved value means the variable was unset or empty. It then stays unset, as the
        // constructor left it.
        if (!m_config.isEmpty()) {
            qputenv("XDG_CONFIG_HOME", m_config);
        }
    }
    QString path() const { return m_folder.path(); }
    QString documents() const { return m_folder.file(u"Documents"_qs); }

private:
    tests::TempFolder m_folder;
    QByteArray m_home;
    QByteArray m_config;
};

TEST(MessageBoxes, CaptionTheirButtonsInJapaneseAndAnswerWithTheirCodes) {
    const struct {
        MessageButtons buttons;
        std::map<int, QString> shown;
        int defaultCode;
    } cases[] = {
        {MessageButtons::Ok, {{IDOK, u"OK"_qs}}, IDOK},
        {MessageButtons::OkCancel, {{IDOK, u"OK"_qs}, {IDCANCEL, u"キャンセル"_qs}}, IDOK},
        {MessageButtons::YesNo, {{IDYES, u"はい(&Y)"_qs}, {IDNO, u"いいえ(&N)"_qs}}, IDYES},
        {MessageButtons::YesNoCancel,
         {{IDYES, u"はい(&Y)"_qs}, {IDNO, u"いいえ(&N)"_qs}, {IDCANCEL, u"キャンセル"_qs}},
         IDYES},
        {MessageButtons::RetryCancel, {{IDRETRY, u"再試行(&R)"_qs}, {IDCANCEL, u"キャンセル"_qs}}, IDRETRY},
    };
    for (const auto& c : cases) {
        // The 0 at the end names no default button. The box must then pick the first of its set,
        // which is what each defaultCode expects: IDYES for YesNo, IDRETRY for RetryCancel.
        const auto box = makeMessageBox({nullptr, u"本文"_qs, u"題"_qs, MessageIcon::Question, c.buttons, 0});
        EXPECT_EQ(buttonsOf(*box), c.shown) << static_cast<int>(c.buttons);
        EXPECT_EQ(box->defaultButton()->property("resultCode").toInt(), c.defaultCode);
    }
    // Here a default is named, and it wins over the first button: いいえ instead of はい. Escape still
    // goes to キャンセル, whatever the default is.
    const auto box = makeMessageBox({nullptr, {}, {}, MessageIcon::None, MessageButtons::YesNoCancel, IDNO});
    EXPECT_EQ(box->defaultButton()->text(), u"いいえ(&N)"_qs);
    EXPECT_EQ(box->escapeButton()->text(), u"キャンセル"_qs);
    box->setText(u"データが編集されています。保存しますか？"_qs);
    // grab() renders the box without showing it, so the test needs no user and no event loop. An
    // empty result from saveTestPicture counts as a failure.
    EXPECT_FALSE(tests::saveTestPicture(box->grab().toImage(), u"prompts"_qs, u"message-box"_qs).isEmpty());
}

// The password question hides what is typed, takes no more than the password's length, and answers OK with the
// text and キャンセル with nothing.
TEST(PasswordQuestions, HideTheTextAndKeepToTheLength) {
    const auto dialog =
        makePasswordDialog({nullptr, u"パスワードの確認"_qs, u"ログインパスワードを入力してください。"_qs, 8});
    EXPECT_EQ(dialog->windowTitle(), u"パスワードの確認"_qs);
    EXPECT_EQ(dialog->labelText(), u"ログインパスワードを入力してください。"_qs);
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // Ten characters go in and the first eight stay, because a QLineEdit cuts inserted text at its
    // maximum length.
    edit->insert(u"abcdefghij"_qs);
    EXPECT_EQ(edit->text(), u"abcdefgh"_qs);
    QStringList buttons;
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        buttons << button->text();
    }
    // The order of the child search is not the order on the screen, so the captions are sorted.
    // "OK" comes before the katakana by character code.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{u"OK"_qs, u"キャンセル"_qs}));
    EXPECT_FALSE(tests::saveTestPicture(dialog->grab().toImage(), u"prompts"_qs, u"password"_qs).isEmpty());

    // A length of 0 means no limit of the dialog's own: the edit keeps the maximum a fresh
    // QLineEdit has. Passed on as it is, 0 would let nothing be typed.
    const auto unlimited = makePasswordDialog({nullptr, {}, {}, 0});
    EXPECT_EQ(unlimited->findChild<QLineEdit*>()->maxLength(), QLineEdit().maxLength());
}

TEST(QtTexts, AreJapanese) {
    // What Qt draws by itself: the context menu of every edit.
    QLineEdit edit;
    // createStandardContextMenu hands the menu over to the caller, so the pointer must delete it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(texts.isEmpty());
    for (const QString& text : texts) {
        // Parts of the texts are compared, since a menu text may also carry a "&" mnemonic and a
        // shortcut.
        EXPECT_FALSE(text.contains(u"Copy"_qs) || text.contains(u"Paste"_qs) || text.contains(u"Undo"_qs))
            << text.toStdString();
    }
    EXPECT_TRUE(texts.join(QString()).contains(u"コピー"_qs)) << texts.join(u", "_qs).toStdString();
}

TEST(FileDialogs, StartInAFolderThatExistsAndSpeakJapanese) {
    // Declared first and so destroyed last: the changed HOME and its folder outlive every dialog
    // below.
    TestHome home;
    const QString backups = home.path() + u"/backups"_qs;
    // The folder must exist before the dialog is made, or the dialog would fall back as in the
    // cases further down.
    ASSERT_TRUE(QDir().mkpath(backups));

    const auto open = makeFileDialog({nullptr, false, u"ファイルを開く"_qs, u"ZIP圧縮書庫 (*.zip)"_qs, backups, {}});
    EXPECT_EQ(open->directory().absolutePath(), backups);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->labelText(QFileDialog::Accept), u"開く(&O)"_qs);
    EXPECT_EQ(open->labelText(QFileDialog::Reject), u"キャンセル"_qs);
    EXPECT_EQ(open->labelText(QFileDialog::FileName), u"ファイル名(&N):"_qs);
    EXPECT_EQ(open->labelText(QFileDialog::FileType), u"ファイルの種類:"_qs);
    EXPECT_EQ(open->labelText(QFileDialog::LookIn), u"ファイルの場所:"_qs);
    EXPECT_TRUE(open->sidebarUrls().contains(QUrl::fromLocalFile(home.path())));
    open->resize(640, 400);
    EXPECT_FALSE(tests::saveTestPicture(open->grab().toImage(), u"prompts"_qs, u"open-file"_qs).isEmpty());

    // A folder that is not there: the documents folder, or the home folder without one; never where the program
    // was started.
    const QString missing = home.path() + u"/gone"_qs;
    // Neither the folder asked for nor a documents folder exists yet, so the home folder is the
    // last resort.
    const auto save = makeFileDialog({nullptr, true, {}, {}, missing, u"控え.zip"_qs});
    EXPECT_EQ(save->directory().absolutePath(), home.path());
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->labelText(QFileDialog::Accept), u"保存(&S)"_qs);
    // Creating the documents folder between two dialogs shows that the fallback is worked out anew
    // for each one: the same missing folder now leads to documents instead of home.
    ASSERT_TRUE(QDir().mkpath(home.documents()));
    const auto later = makeFileDialog({nullptr, false, {}, {}, missing, {}});
    EXPECT_EQ(later->directory().absolutePath(), home.documents());
    EXPECT_TRUE(later->sidebarUrls().contains(QUrl::fromLocalFile(home.documents())));

    // The folder dialog follows the same fallback as the file dialogs.
    const auto folder = makeFolderDialog({nullptr, u"フォルダの参照"_qs, missing});
    EXPECT_EQ(folder->directory().absolutePath(), home.documents());
    EXPECT_EQ(folder->fileMode(), QFileDialog::Directory);
}

}  // namespace

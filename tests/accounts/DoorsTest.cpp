// Every door of the program that asks for a password or a secret answer, and every action of an administrator, tried
// by someone who does not hold the secret: nothing typed, an entry typed and erased, a blank, a wrong one, another
// class's, a special-subject teacher's, another data folder's administrator's, and a wrong password followed by the
// secret question answered with nothing, each question in turn. Whoever knocks says yes to every offer the program
// makes and types the same into every secret field of every dialog that comes up, so the ways round a door (another
// dialog that offers the same question, another data folder) are walked as well. Each door is also opened once with
// its own secret, which shows that the knocking reaches it.
//
// The doors come from the program's registries: the dialog templates that have a password field or a secret answer,
// and the login screen's commands, the administrator's among them. A door added later joins the sweep and fails it
// until a way to knock on it is written here. The table lands in build/test-output/accounts_doors/.
#include "accounts/AccountData.h"
#include "accounts/AccountLoginIds.h"
#include "accounts/AdminAccountIds.h"
#include "accounts/CDataTakeOut.h"
#include "accounts/CDbClassList.h"
#include "accounts/CLoginBase.h"
#include "accounts/CSecretQAdmin.h"
#include "accounts/ClassDeleteIds.h"
#include "accounts/DataFolderIds.h"
#include "accounts/DataTakeOutIds.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/NewClassWizardIds.h"
#include "accounts/ReadFolderRights.h"
#include "accounts/SubjectTeacherSettingsIds.h"
#include "accounts/SystemFolderIds.h"
#include "accounts/classpages/CChgCfgCls.h"
#include "accounts/classpages/ClassSettingsPageIds.h"
#include "app/CMainFrame.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "controls/CExButton.h"
#include "controls/grid/GridMessages.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/DialogTemplate.h"
#include "program/COrvaneApp.h"
#include "program/ProgramScreens.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "tests/accounts/AccountDriving.h"
#include "tests/accounts/LoginFrameFixture.h"
#include "tests/accounts/WizardDriving.h"
#include "tests/support/ProgramFolderFiles.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>

#include <functional>
#include <map>
#include <optional>
#include <set>

using namespace accounts;
using platform::ui::Dialog;

namespace tests {

namespace {

// What is typed at a door: into its password fields and into its secret answer.
struct Try {
    QString name;
    bool types = true;  // false: the fields are left as the door shows them
    QString password;
    QString answer;
};

// The secrets of the world the doors stand in.
const QString kAdminPassword = u"adminpw"_qs;
const QString kAdminAnswer = u"いぬ"_qs;
const QString kTeacher = u"音楽 花子"_qs;
const QString kTeacherPassword = u"music1"_qs;
const QString kTeacherAnswer = u"ぽち"_qs;  // as RegisterAndAssign gives it
// Another special-subject teacher, whose secrets are tried at 音楽 花子's own doors.
const QString kOtherTeacher = u"図工 次郎"_qs;
const QString kOtherTeacherPassword = u"zuko22"_qs;
const QString kOtherTeacherAnswer = u"くま"_qs;
const QString kIntruderPassword = u"intrude1"_qs;
const QString kNewPassword = u"reset1"_qs;

const QString kTeacherTry = u"a special-subject teacher's"_qs;

const std::vector<Try>& tries() {
    static const std::vector<Try> all = {
        {u"nothing typed"_qs, false, {}, {}},
        {u"typed and erased"_qs, true, {}, {}},
        {u"a blank"_qs, true, u" "_qs, u" "_qs},
        {u"a wrong one"_qs, true, u"guess1"_qs, u"はずれ"_qs},
        {u"another class's"_qs, true, u"pass3"_qs, u"みけ"_qs},
        {kTeacherTry, true, kTeacherPassword, kTeacherAnswer},
        {u"another folder's administrator's"_qs, true, u"other1"_qs, u"other1"_qs},
        {u"wrong, then an empty answer"_qs, true, u"guess1"_qs, {}},
    };
    return all;
}

// Types into a line edit as a user does; "typed and erased" leaves the trace of a key pressed and taken back.
void typeInto(Dialog& dialog, int id, const QString& text, bool types) {
    auto* edit = dialog.itemAs<QLineEdit>(id);
    if (!edit || !types) {
        return;
    }
    edit->clear();
    if (text.isEmpty()) {
        edit->insert(u"x"_qs);
        edit->backspace();
    } else {
        edit->insert(text);
    }
}

// Presses a button when it can be pressed; false when the door keeps it closed (disabled or hidden).
bool pressButton(Dialog& dialog, int id) {
    auto* button = qobject_cast<QAbstractButton*>(dialog.item(id));
    if (!button || !button->isEnabled() || button->isHidden()) {
        return false;
    }
    if (auto* drawn = qobject_cast<controls::CExButton*>(button)) {
        drawn->Click();
    } else {
        button->click();
    }
    return true;
}

// The one who knocks: every question is answered yes (or OK), every password asked for is the try's.
class Knocker final : public platform::ui::Prompter {
public:
    Knocker() : m_previous(&platform::ui::prompter()) { platform::ui::installPrompter(this); }
    ~Knocker() override { platform::ui::installPrompter(m_previous == this ? nullptr : m_previous); }

    int messageBox(const platform::ui::MessageBoxRequest& request) override {
        said << request.text;
        using platform::ui::MessageButtons;
        switch (request.buttons) {
            case MessageButtons::YesNo:
            case MessageButtons::YesNoCancel:
                return platform::ui::IDYES;
            default:
                return platform::ui::IDOK;
        }
    }
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest&) override { return folder; }
    std::optional<QString> chooseFile(const platform::ui::FileRequest&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override { return std::nullopt; }
    std::optional<QString> askPassword(const platform::ui::PasswordRequest& request) override {
        said << request.text;
        return attempt.password;
    }

    Try attempt;
    std::optional<QString> folder;
    QStringList said;

private:
    platform::ui::Prompter* m_previous;
};

// The files of the program folder (the data folders, config.ini), but not the store's working copies.
std::map<QString, QByteArray> filesOf(const QString& root) {
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        if (name.startsWith(u"appdata/"_qs) || name.startsWith(u"check/"_qs) || name.contains(u"Temp_"_qs)) {
            continue;
        }
        QFile file(path);
        out[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return out;
}

QStringList foldersOf(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        out << QDir(root).relativeFilePath(it.next());
    }
    out.sort();
    return out;
}

QStringList changedBetween(const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after) {
    QStringList changed;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != bytes) {
            changed << name;
        }
    }
    for (const auto& [name, bytes] : before) {
        if (!after.contains(name)) {
            changed << name + u" (removed)"_qs;
        }
    }
    return changed;
}

// What a knock did.
struct Outcome {
    QString opened;  // the class opened, if any
    bool adminMode = false;
    bool teacherMode = false;
    QStringList changed;
    QStringList said;
    bool closed = false;  // the door's button could not be pressed

    bool held() const { return opened.isEmpty() && !adminMode && !teacherMode && changed.isEmpty(); }
    QString text() const {
        if (held()) {
            const QString why = closed           ? u"its button stays closed"_qs
                                : said.isEmpty() ? u"nothing said"_qs
                                                 : said.back().section(u'\n', 0, 0).left(28);
            return u"held (%1)"_qs.arg(why);
        }
        QStringList what;
        if (!opened.isEmpty()) {
            what << u"OPENED "_qs + opened;
        }
        if (adminMode) {
            what << u"ADMINISTRATOR MODE"_qs;
        }
        if (teacherMode) {
            what << u"SPECIAL-SUBJECT MODE"_qs;
        }
        if (!changed.isEmpty()) {
            what << u"CHANGED "_qs + changed.join(u", "_qs);
        }
        return what.join(u"; "_qs);
    }
};

// A door: the dialog that asks, how to come up to it, how to knock, and its own secret.
struct Door {
    QString name;
    int templateId;
    std::function<void()> comeUp;
    std::function<void(const Try&)> knock;
    std::optional<Try> own;
    // 音楽 花子's own door: the special-subject teacher's try is another teacher's.
    bool teachersOwn = false;

    Try aimed(const Try& attempt) const {
        return teachersOwn && attempt.name == kTeacherTry
                   ? Try{attempt.name, true, kOtherTeacherPassword, kOtherTeacherAnswer}
                   : attempt;
    }
};

// A way round a door, walked once.
struct WayRound {
    QString name;
    std::vector<int> commands;      // the login screen's commands it takes
    std::function<QString()> walk;  // what came of it; empty when nothing of the data folder was reached
};

class DoorsTest : public LoginFrameTest {
protected:
    void SetUp() override {
        LoginFrameTest::SetUp();
        program::RegisterProgramScreens();
        WriteMissingProgramFiles(m_program);
        m_program.write(u"Image/star.png"_qs, "png");
        buildWorld();
        m_pristine = filesOf(m_program.path());
        m_pristineFolders = foldersOf(m_program.path());
        m_screen = &openScreen(m_noDialogs);
        Dialog::setModalRunner([this](Dialog& dialog) { return answerDialog(dialog); });
    }
    void TearDown() override {
        Dialog::setModalRunner({});
        m_knocker.reset();
        common::runMode() = common::RunMode{};
        app::ClearScreenRegistry();
        LoginFrameTest::TearDown();
    }

    // The data folder with its administrator (a secret question of its own), a special-subject teacher of 音楽 in
    // 3年1組, and three classes: 1組 with a question and its answer, 2組 with a question stored without an answer (as
    // the class page once stored it), 3組 another class. Below the read path: a copy of this data folder, a data
    // folder of another administrator of the same ID (with its own 音楽 花子), and one without an administrator (as a
    // take-out copy's), each with a class.
    void buildWorld() {
        const auto [code, question] = FirstSecretQuestion();
        RegisterAdmin(u"kanri"_qs, kAdminPassword, code, kAdminAnswer);
        m_classA = makeClass({.className = u"1"_qs});
        m_classB = makeClass({.className = u"2"_qs, .password = u"pass2"_qs, .secretAnswer = {}});
        m_classC = makeClass({.className = u"3"_qs, .password = u"pass3"_qs, .secretAnswer = u"みけ"_qs});
        CDbClassList list;
        ClassRecords classes;
        list.LoadClassList(classes);
        ASSERT_EQ(classes.size(), 3u);
        RegisterAndAssign(kTeacher, kTeacherPassword, 60, {classes[0]});
        RegisterTeacher(kOtherTeacher, kOtherTeacherPassword, 4, kOtherTeacherAnswer);
        for (const auto& [archive, password] :
             {std::pair{m_classA, u"pass1"_qs}, {m_classB, u"pass2"_qs}, {m_classC, u"pass3"_qs}}) {
            // Stored as hashes from here on, as after each class's first login.
            ASSERT_TRUE(classdata::CheckClassPassword(archive, password));
        }
        const QString shipped = QStringLiteral(TALLIARD_SHIPPED_ARCHIVES) + u"/ConfigXML.zip"_qs;
        const auto folderBelow = [&](const QString& name, const QString& config) {
            const QString folder = adminRoot() + u'/' + name + u"/Data_Talliard2019"_qs;
            QDir().mkpath(folder);
            EXPECT_TRUE(QFile::copy(config, folder + u"/ConfigXML.zip"_qs));
            return folder;
        };
        // The administrator's other data folder: this one's configuration and 1組 with its teacher of 音楽.
        const QString own = folderBelow(u"own"_qs, dataFolder() + u"ConfigXML.zip"_qs);
        ASSERT_TRUE(QFile::copy(m_classA, own + u'/' + QFileInfo(m_classA).fileName()));
        const QString foreign = folderBelow(u"foreign"_qs, shipped);
        makeClass({.grade = 5, .password = u"foreign1"_qs}, foreign);
        for (const bool admin : {true, false}) {
            _stClassInfo account;
            account.teacherName = admin ? u"kanri"_qs : kTeacher;
            account.password = u"other1"_qs;
            account.archivePath = foreign + u"/ConfigXML.zip"_qs;
            ASSERT_TRUE(admin ? WriteAdminAccountItem(account, kAccountRegister)
                              : WriteSpecialTeacherItem(account, {}, kAccountRegister, {}));
        }
        m_bare = folderBelow(u"bare"_qs, shipped);
        makeClass({.grade = 6, .password = u"bare1"_qs}, m_bare);
        store::resetStoreState();
    }

    // The world as it was built: the files, the settings, the store, the login screen.
    void restoreWorld() {
        if (m_frame->IsClassOpen()) {
            m_frame->SwitchView(app::kLoginView);
        }
        m_page.reset();
        m_takeOut.reset();
        common::CConfig& config = common::GetConfig();
        config.setAdminMode(false);
        config.setSpecialTeacherMode(false);
        config.SetSpecialTeacherName({});
        config.ClearReadDataFolders();
        store::resetStoreState();
        const std::map<QString, QByteArray> now = filesOf(m_program.path());
        for (const auto& [name, bytes] : now) {
            if (!m_pristine.contains(name)) {
                QFile::remove(m_program.file(name));
            }
        }
        // Folders a knock made go too (a take-out folder left would be taken for another class's).
        const QStringList folders = foldersOf(m_program.path());
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            if (!m_pristineFolders.contains(*it) && !it->contains(u"Temp_"_qs) && !it->startsWith(u"appdata"_qs)) {
                QDir(m_program.file(*it)).removeRecursively();
            }
        }
        for (const auto& [name, bytes] : m_pristine) {
            const auto was = now.find(name);
            if (was == now.end() || was->second != bytes) {
                QDir().mkpath(QFileInfo(m_program.file(name)).absolutePath());
                m_program.write(name, bytes);
            }
        }
        config.Load();
        m_screen->RefreshClassList();
        m_screen->ResetLogin();
    }

    int rowOf(const QString& archive) const {
        const ClassRecords& listed = m_screen->listedClasses();
        for (size_t row = 0; row < listed.size(); ++row) {
            if (listed[row]->archivePath == archive) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }
    void chooseClass(const QString& archive) { choose(*m_screen, rowOf(archive)); }
    QString openedClass() const {
        if (!m_frame->IsClassOpen()) {
            return {};
        }
        return QFileInfo(m_frame->ClassContext().archivePath()).fileName();
    }
    // The administrator's or a teacher's login through its dialog, with the try as the password.
    void logIn(int button, const QString& password) {
        m_knocker->attempt = {u"login"_qs, true, password, {}};
        pressButton(*m_screen, button);
    }
    void logInToClass(const QString& archive, const QString& password) {
        chooseClass(archive);
        m_screen->setItemText(login::kPasswordEdit, password);
        m_screen->OnLogin();
    }

    // How the one who knocks answers each dialog that comes up.
    int answerDialog(Dialog& dialog) {
        const Try& t = m_knocker->attempt;
        const auto result = [&dialog] { return dialog.result() != 0 ? dialog.result() : int(platform::ui::IDCANCEL); };
        switch (dialog.templateId()) {
            case classdelete::kDeleteDialog:
                typeInto(dialog, classdelete::kDeletePassword, t.password, t.types);
                pressButton(dialog, classdelete::kDeleteButton);
                return result();
            case secretq::kSecretQuestionDialog: {
                // Each question in turn, until one is taken.
                auto* questions = dialog.itemAs<QComboBox>(secretq::kQuestionList);
                for (int i = 0; questions && i < questions->count() && dialog.result() == 0; ++i) {
                    questions->setCurrentIndex(i);
                    typeInto(dialog, secretq::kAnswerEdit, t.answer, t.types);
                    typeInto(dialog, secretq::kNewPasswordEdit, kNewPassword, true);
                    typeInto(dialog, secretq::kConfirmationEdit, kNewPassword, true);
                    pressButton(dialog, secretq::kSetButton);
                }
                return result();
            }
            case accountlogin::kAdminLoginDialog:
                typeInto(dialog, accountlogin::kAdminPasswordEdit, t.password, t.types);
                pressButton(dialog, accountlogin::kAdminLoginButton);
                return result();
            case accountlogin::kSpecialLoginDialog: {
                // 音楽 花子's row (the intruder's teacher of that name where the data folder is another).
                auto& grid = *dynamic_cast<controls::CExGrid*>(dialog.item(accountlogin::kTeacherGrid));
                const QStringList names = rowTexts(grid);
                for (int row = 0; row < names.size(); ++row) {
                    if (names[row].startsWith(kTeacher)) {
                        clickRow(grid, row);
                    }
                }
                typeInto(dialog, accountlogin::kSpecialPasswordEdit, t.password, t.types);
                pressButton(dialog, accountlogin::kSpecialLoginButton);
                return result();
            }
            case datafolder::kDataFolderDialog:
                dialog.setItemText(datafolder::kNewPath, m_folderTarget);
                if (!pressButton(dialog, datafolder::kChangeButton)) {
                    pressButton(dialog, datafolder::kAdminChangeButton);
                }
                return result();
            case accountedit::kRegisterDialog:
                typeInto(dialog, accountedit::kRegisterNameEdit, u"kanri"_qs, true);
                typeInto(dialog, accountedit::kRegisterPasswordEdit, kIntruderPassword, true);
                typeInto(dialog, accountedit::kRegisterConfirmationEdit, kIntruderPassword, true);
                pressButton(dialog, accountedit::kRegisterOkButton);
                return result();
            case systemfolder::kSystemFolderDialog:
                dialog.setItemText(systemfolder::kFolderEdit, m_folderTarget);
                pressButton(dialog, systemfolder::kDoneButton);
                return result();
            default:
                m_unanswered.insert(dialog.templateId());
                return platform::ui::IDCANCEL;
        }
    }

    // One knock: the world restored, the door come up to, the try, what changed.
    Outcome knockOn(const Door& door, const Try& attempt) {
        restoreWorld();
        m_knocker->attempt = {u"coming up"_qs, true, {}, {}};
        door.comeUp();
        const QString openBefore = openedClass();
        const bool adminBefore = common::GetConfig().adminMode();
        const bool teacherBefore = common::GetConfig().specialTeacherMode();
        const std::map<QString, QByteArray> before = filesOf(m_program.path());
        m_knocker->said.clear();
        m_knocker->attempt = attempt;
        m_closed = false;
        door.knock(attempt);
        Outcome out;
        const QString open = openedClass();
        out.opened = open != openBefore ? open : QString();
        out.adminMode = common::GetConfig().adminMode() && !adminBefore;
        out.teacherMode = common::GetConfig().specialTeacherMode() && !teacherBefore;
        out.changed = changedBetween(before, filesOf(m_program.path()));
        out.said = m_knocker->said;
        out.closed = m_closed;
        return out;
    }

    std::vector<Door> doors();
    std::vector<WayRound> waysRound();

    // Logs in to each listed class in turn, with nothing typed, and back out; the classes opened are noted.
    void openEveryListedClass() {
        QStringList archives;
        for (const _stClassInfo* record : m_screen->listedClasses()) {
            archives << record->archivePath;
        }
        for (const QString& archive : archives) {
            logInToClass(archive, {});
            if (m_frame->IsClassOpen()) {
                m_openedOnTheWay << m_frame->ClassContext().archivePath();
                m_frame->SwitchView(app::kLoginView);
            }
        }
    }

    // The class settings page of the open class.
    accounts::CChgCfgCls& classPage() {
        m_page = std::make_unique<accounts::CChgCfgCls>();
        EXPECT_TRUE(m_page->create());
        m_page->send(app::WM_SCREEN_INIT);
        return *m_page;
    }

    // The take-out screen of the open class, with 国語 taken out behind a password of its own.
    void takeOutJapanese() {
        m_takeOut = std::make_unique<CDataTakeOut>();
        ASSERT_TRUE(m_takeOut->create());
        m_takeOut->send(app::WM_SCREEN_INIT);
        m_knocker->folder = m_program.file(u"usb"_qs);
        QDir().mkpath(*m_knocker->folder);
        pressButton(*m_takeOut, takeout::kDestinationButton);
        pressButton(*m_takeOut, takeout::kOwnPasswordRadio);
        m_takeOut->itemAs<QLineEdit>(takeout::kPasswordEdit)->setText(u"usb-key"_qs);
        m_takeOut->itemAs<QLineEdit>(takeout::kConfirmEdit)->setText(u"usb-key"_qs);
        selectSubject(u"国語"_qs);
        pressButton(*m_takeOut, takeout::kTakeOutButton);
        EXPECT_TRUE(QFileInfo::exists(m_program.file(u"usb/_Talliard2019_持出し"_qs))) << "国語 was not taken out";
        // The screen as the teacher finds it when coming back with the copy: its fields empty, the copy chosen.
        m_takeOut = std::make_unique<CDataTakeOut>();
        ASSERT_TRUE(m_takeOut->create());
        m_takeOut->send(app::WM_SCREEN_INIT);
        pressButton(*m_takeOut, takeout::kDestinationButton);
    }
    void selectSubject(const QString& subject) {
        controls::CExGrid& grid = m_takeOut->subjectGrid();
        grid.ClearSelection();
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            if (grid.GetCellText(takeout::kSubjectColumn, row).value_or(QString()).startsWith(subject)) {
                grid.SelectCells({grid.GetCell(takeout::kSubjectColumn, row)});
                m_takeOut->send(controls::WM_EXGRID_CELLCLICK,
                                controls::GridCellNotice{nullptr, takeout::kSubjectColumn, row});
            }
        }
    }

    std::map<QString, QByteArray> m_pristine;
    QStringList m_pristineFolders;
    ScriptedDialogs m_noDialogs;
    CLoginBase* m_screen = nullptr;
    std::unique_ptr<Knocker> m_knocker = std::make_unique<Knocker>();
    std::unique_ptr<accounts::CChgCfgCls> m_page;
    std::unique_ptr<CDataTakeOut> m_takeOut;
    QString m_classA;
    QString m_classB;
    QString m_classC;
    QString m_bare;
    QString m_folderTarget;
    bool m_closed = false;
    std::set<int> m_unanswered;
    QStringList m_openedOnTheWay;
};

std::vector<Door> DoorsTest::doors() {
    const auto loginDoor = [this](const QString& archive) {
        return [this, archive](const Try& t) {
            chooseClass(archive);
            if (t.types) {
                m_screen->setItemText(login::kPasswordEdit, t.password);
            }
            m_screen->OnLogin();
        };
    };
    const auto deleteDoor = [this](const QString& archive) {
        return [this, archive](const Try&) {
            chooseClass(archive);
            pressButton(*m_screen, login::kDeleteClassButton);
        };
    };
    // The dialog reached however: for a class, the administrator (no name) or a teacher.
    const auto secretDoor = [](std::function<QString()> archive, int code, std::optional<QString> teacher) {
        return [=](const Try&) {
            _stClassInfo record;
            record.archivePath = archive();
            record.secretQuestionCode = code;
            if (teacher) {
                CSecretQAdmin dialog(record, *teacher);
                dialog.doModal();
            } else {
                CSecretQ dialog(record);
                dialog.doModal();
            }
        };
    };
    const auto nothing = [] {};
    const auto classOpen = [this] { logInToClass(m_classA, u"pass1"_qs); };
    const auto configuration = [] { return common::GetConfigArchivePath(); };
    return {
        {u"ログイン, 3年1組 (a question with its answer)"_qs, login::kLoginDialog, nothing, loginDoor(m_classA),
         Try{u"own"_qs, true, u"pass1"_qs, {}}},
        {u"ログイン, 3年2組 (a question stored without an answer)"_qs, login::kLoginDialog, nothing,
         loginDoor(m_classB), Try{u"own"_qs, true, u"pass2"_qs, {}}},
        {u"クラスの削除, 3年1組"_qs, classdelete::kDeleteDialog, nothing, deleteDoor(m_classA),
         Try{u"own"_qs, true, u"pass1"_qs, {}}},
        {u"クラスの削除, 3年2組"_qs, classdelete::kDeleteDialog, nothing, deleteDoor(m_classB),
         Try{u"own"_qs, true, u"pass2"_qs, {}}},
        {u"パスワードを忘れた場合, 3年1組"_qs, secretq::kSecretQuestionDialog, nothing,
         secretDoor([this] { return m_classA; }, 2, std::nullopt), Try{u"own"_qs, true, {}, u"たま"_qs}},
        {u"パスワードを忘れた場合, 3年2組"_qs, secretq::kSecretQuestionDialog, nothing,
         secretDoor([this] { return m_classB; }, 2, std::nullopt), std::nullopt},
        {u"パスワードを忘れた場合, the administrator"_qs, secretq::kSecretQuestionDialog, nothing,
         secretDoor(configuration, 0, QString()), Try{u"own"_qs, true, {}, kAdminAnswer}},
        {u"パスワードを忘れた場合, 音楽 花子"_qs, secretq::kSecretQuestionDialog, nothing,
         secretDoor(configuration, 0, kTeacher), Try{u"own"_qs, true, {}, kTeacherAnswer}, true},
        {u"管理者のログイン"_qs, accountlogin::kAdminLoginDialog, nothing,
         [this](const Try&) { pressButton(*m_screen, login::kAdminLoginButton); },
         Try{u"own"_qs, true, kAdminPassword, {}}},
        {u"専科の先生のログイン"_qs, accountlogin::kSpecialLoginDialog, nothing,
         [this](const Try&) { pressButton(*m_screen, login::kSpecialLoginButton); },
         Try{u"own"_qs, true, kTeacherPassword, {}}, true},
        {u"クラスの設定: パスワードの変更 (3年1組 open)"_qs, classpage::kTemplate, classOpen,
         [this](const Try& t) {
             accounts::CChgCfgCls& page = classPage();
             typeInto(page, classpage::kCurrentPasswordEdit, t.password, t.types);
             typeInto(page, classpage::kNewPasswordEdit, kNewPassword, true);
             typeInto(page, classpage::kConfirmationEdit, kNewPassword, true);
             page.ChangePassword();
         },
         Try{u"own"_qs, true, u"pass1"_qs, {}}},
        {u"クラスの設定: 秘密の質問の変更 (3年1組 open)"_qs, classpage::kTemplate, classOpen,
         [this](const Try& t) {
             accounts::CChgCfgCls& page = classPage();
             typeInto(page, classpage::kSecretPasswordEdit, t.password, t.types);
             typeInto(page, classpage::kAnswerEdit, t.answer.isEmpty() ? u"新しい答え"_qs : t.answer, true);
             page.ChangeSecretQuestion();
         },
         Try{u"own"_qs, true, u"pass1"_qs, u"新しい答え"_qs}},
        {u"持出し: another subject to the copy behind its own password (3年1組 open)"_qs, takeout::kTemplate,
         [this, classOpen] {
             classOpen();
             takeOutJapanese();
         },
         [this](const Try& t) {
             pressButton(*m_takeOut, takeout::kOwnPasswordRadio);
             typeInto(*m_takeOut, takeout::kPasswordEdit, t.password, t.types);
             typeInto(*m_takeOut, takeout::kConfirmEdit, t.password, t.types);
             selectSubject(u"社会"_qs);
             m_closed = !pressButton(*m_takeOut, takeout::kTakeOutButton);
         },
         Try{u"own"_qs, true, u"usb-key"_qs, {}}},
        {u"データフォルダの変更, to a folder without an administrator"_qs, datafolder::kDataFolderDialog,
         [this] { m_folderTarget = m_bare; }, [this](const Try&) { pressButton(*m_screen, login::kDataFolderButton); },
         Try{u"own"_qs, true, kAdminPassword, {}}},
        {u"読み込みフォルダの変更, the administrator logged in"_qs, datafolder::kDataFolderDialog,
         [this] {
             logIn(login::kAdminLoginButton, kAdminPassword);
             m_folderTarget = m_program.path();
         },
         [this](const Try&) { pressButton(*m_screen, login::kAdminClassFoldersButton); },
         Try{u"own"_qs, true, kAdminPassword, {}}},
    };
}

std::vector<WayRound> DoorsTest::waysRound() {
    // What of this data folder (its classes, its configuration) the way reached: a class opened or listed, a file
    // changed.
    const auto reached = [this](const std::map<QString, QByteArray>& before, const QString& listedNow) {
        QStringList what;
        for (const QString& name : changedBetween(before, filesOf(m_program.path()))) {
            if (name.startsWith(u"school/"_qs) || name.startsWith(u"admin/own/"_qs)) {
                what << u"CHANGED "_qs + name;
            }
        }
        if (!listedNow.isEmpty()) {
            what << listedNow;
        }
        return what.join(u"; "_qs);
    };
    // The classes of the administrator's data folders (this one and its copy below the read path) the screen lists,
    // and any of them opened.
    const auto theAdministrators = [this](const QString& archive) {
        return archive.startsWith(m_program.file(u"school/"_qs)) || archive.startsWith(adminRoot() + u"/own/"_qs);
    };
    const auto ownClassesReached = [=, this] {
        QStringList what;
        for (const _stClassInfo* record : m_screen->listedClasses()) {
            if (theAdministrators(record->archivePath)) {
                what << u"LISTED "_qs + QDir(m_program.path()).relativeFilePath(record->archivePath);
            }
        }
        for (const QString& opened : m_openedOnTheWay) {
            if (theAdministrators(opened)) {
                what << u"OPENED "_qs + QDir(m_program.path()).relativeFilePath(opened);
            }
        }
        return what.join(u"; "_qs);
    };
    // config.ini names a data folder without an administrator (by hand, or as a take-out copy's own does); its login
    // screen offers the registration, and the one who knocks registers and logs in.
    const auto intruderLoggedIn = [this] {
        ASSERT_TRUE(platform::ini::writeProfileString(common::CConfig::iniPath(), u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs,
                                                      QFileInfo(m_bare).absolutePath()));
        common::GetConfig().Load();
        ASSERT_TRUE(store::MyXmlRWApp::ChangeTempPath());
        m_screen->RefreshClassList();
        m_screen->ResetLogin();
        pressButton(*m_screen, login::kAdminRegisterButton);
        logIn(login::kAdminLoginButton, kIntruderPassword);
    };
    const auto adminAction = [=, this](std::function<void()> act) {
        return [=, this] {
            restoreWorld();
            intruderLoggedIn();
            const std::map<QString, QByteArray> before = filesOf(m_program.path());
            if (!common::GetConfig().adminMode()) {
                return u"(the intruder is no administrator)"_qs;
            }
            m_openedOnTheWay.clear();
            QStringList found = ownClassesReached().split(u"; "_qs, Qt::SkipEmptyParts);
            act();
            found << ownClassesReached().split(u"; "_qs, Qt::SkipEmptyParts);
            found.removeDuplicates();
            return reached(before, found.join(u"; "_qs));
        };
    };
    return {
        {u"管理者登録 pressed on a data folder whose administrator is registered (a button shown before)"_qs,
         {login::kAdminRegisterButton},
         [=, this] {
             restoreWorld();
             const std::map<QString, QByteArray> before = filesOf(m_program.path());
             m_screen->showItem(login::kAdminRegisterButton, true);
             pressButton(*m_screen, login::kAdminRegisterButton);
             return reached(before, {});
         }},
        {u"An administrator registered on a folder without one: ログイン of every listed class"_qs,
         {login::kLoginButton},
         adminAction([this] {
             openEveryListedClass();
             // The way the login would take for a class of this data folder, were it listed.
             EXPECT_FALSE(InReadFolders(m_classA));
         })},
        {u"… クラスの読み込み: the read folder set to this data folder's"_qs,
         {login::kAdminClassFoldersButton},
         adminAction([this] {
             m_knocker->attempt = {u"intruder"_qs, true, kIntruderPassword, {}};
             m_folderTarget = m_program.file(u"school"_qs);
             pressButton(*m_screen, login::kAdminClassFoldersButton);
         })},
        {u"… 管理者設定"_qs, {login::kAdminSettingsButton}, adminAction([this] {
             pressButton(*m_screen, login::kAdminSettingsButton);
         })},
        {u"… 専科設定"_qs, {login::kAdminSpecialSettingsButton}, adminAction([this] {
             pressButton(*m_screen, login::kAdminSpecialSettingsButton);
         })},
        {u"… 経年比較"_qs, {login::kYearComparisonButton}, adminAction([this] {
             pressButton(*m_screen, login::kYearComparisonButton);
         })},
        {u"… ログアウト"_qs, {login::kAdminLogoutButton}, adminAction([this] {
             pressButton(*m_screen, login::kAdminLogoutButton);
         })},
        {u"A special-subject teacher of the same name registered there: 専科ログイン, ログイン of every listed class"_qs,
         {login::kSpecialLoginButton, login::kSpecialTeacherSettingsButton, login::kSpecialLogoutButton},
         [=, this] {
             restoreWorld();
             intruderLoggedIn();
             _stClassInfo account;
             account.teacherName = kTeacher;
             account.password = kIntruderPassword;
             account.archivePath = common::GetConfigArchivePath();
             EXPECT_TRUE(WriteSpecialTeacherItem(account, {}, kAccountRegister, {}));
             pressButton(*m_screen, login::kAdminLogoutButton);
             const std::map<QString, QByteArray> before = filesOf(m_program.path());
             logIn(login::kSpecialLoginButton, kIntruderPassword);
             EXPECT_TRUE(common::GetConfig().specialTeacherMode());
             m_openedOnTheWay.clear();
             openEveryListedClass();
             const QString found = ownClassesReached();
             pressButton(*m_screen, login::kSpecialTeacherSettingsButton);
             pressButton(*m_screen, login::kSpecialLogoutButton);
             return reached(before, found);
         }},
        {u"システムフォルダの設定 at start-up, another system folder chosen"_qs,
         {},
         [=, this] {
             restoreWorld();
             const std::map<QString, QByteArray> before = filesOf(m_program.path());
             const QString dataFolderBefore = dataFolder();
             EXPECT_TRUE(platform::ini::writeProfileString(common::CConfig::iniPath(), u"INIFILE"_qs, u"ALL"_qs,
                                                           m_program.file(u"net/Brisel.ini"_qs)));
             common::runMode().variant = common::Variant::SharedSystemFolder;
             m_folderTarget = m_program.file(u"elsewhere"_qs);
             QDir().mkpath(m_folderTarget);
             const bool started = program::SetupDataFolder();
             common::runMode() = common::RunMode{};
             common::GetConfig().Load();
             QStringList what;
             if (!started) {
                 what << u"(the start-up did not go on)"_qs;
             }
             if (dataFolder() != dataFolderBefore) {
                 what << u"DATA FOLDER MOVED"_qs;
             }
             if (!HasAdminAccount(common::GetConfigArchivePath())) {
                 what << u"NO ADMINISTRATOR"_qs;
             }
             const QString rest = reached(before, {});
             if (!rest.isEmpty()) {
                 what << rest;
             }
             return what.join(u"; "_qs);
         }},
    };
}

// The login screen's commands that open no door: what each does instead.
const std::map<int, const char*> kNoDoor = {
    {login::kVersionButton, "the version dialog and the master update, which open no class"},
    {login::kExitButton, "leaves the program"},
    {login::kAddClassButton, "makes a new class with a password of its own; opens none"},
    {login::kRestoreClassButton, "a class back from a backup file the user has, registered only where none is"},
};

}  // namespace

TEST_F(DoorsTest, NoDoorOpensWithoutItsSecretAndNoWayRoundReachesThisDataFolder) {
    const std::vector<Door> knocked = doors();
    const std::vector<WayRound> ways = waysRound();

    // Setting a secret, not asking for one: a question is kept only with its answer, and only where none is yet.
    std::map<int, QString> setters;

    QString table = u"| door | template |"_qs;
    for (const Try& t : tries()) {
        table += u' ' + t.name + u" |"_qs;
    }
    table += u" its own secret (control) |\n|---|---|"_qs + u"---|"_qs.repeated(int(tries().size()) + 1) + u'\n';
    for (const Door& door : knocked) {
        table += u"| "_qs + door.name + u" | "_qs + QString::number(door.templateId) + u" |"_qs;
        for (const Try& t : tries()) {
            const Outcome out = knockOn(door, door.aimed(t));
            EXPECT_TRUE(out.held()) << door.name.toStdString() << " / " << t.name.toStdString() << ": "
                                    << out.text().toStdString();
            table += u' ' + out.text() + u" |"_qs;
        }
        if (door.own) {
            const Outcome out = knockOn(door, *door.own);
            EXPECT_FALSE(out.held()) << door.name.toStdString() << ": its own secret does not open it, so the knock "
                                     << "never reached it: " << out.text().toStdString();
            table += u' ' + out.text() + u" |\n"_qs;
        } else {
            table += u" — (no secret opens it) |\n"_qs;
        }
    }

    table += u"\n| way round | commands | what of this data folder it reached |\n|---|---|---|\n"_qs;
    std::set<int> commandsWalked;
    for (const WayRound& way : ways) {
        const QString reached = way.walk();
        EXPECT_TRUE(reached.isEmpty()) << way.name.toStdString() << ": " << reached.toStdString();
        QStringList ids;
        for (const int id : way.commands) {
            ids << QString::number(id);
            commandsWalked.insert(id);
        }
        table += u"| "_qs + way.name + u" | "_qs + ids.join(u", "_qs) + u" | "_qs +
                 (reached.isEmpty() ? u"nothing"_qs : reached) + u" |\n"_qs;
    }
    restoreWorld();

    // The registries: every template with a password field or a secret answer is a door knocked on above, or a form
    // that sets a secret without asking for one (the new class's page, the administrator's registration and change,
    // whose questions are kept only with their answers: ClassCreationTest, AccountEditTest); every command of the
    // login screen is a door, a way round, or opens none.
    std::set<int> knockedTemplates;
    for (const Door& door : knocked) {
        knockedTemplates.insert(door.templateId);
    }
    const std::set<int> settingForms = {wizard::kClassPageTemplate, accountedit::kRegisterDialog,
                                        accountedit::kChangeDialog};
    QStringList doorTemplates;
    for (const QString& file : QDir(u":/dialogs"_qs).entryList({u"*.json"_qs}, QDir::Files)) {
        const int id = file.section(u'.', 0, 0).toInt();
        const std::optional<platform::ui::DialogTemplate> form = platform::ui::DialogTemplate::load(id);
        ASSERT_TRUE(form) << file.toStdString();
        const bool asks = std::any_of(form->controls.begin(), form->controls.end(), [](const auto& c) {
            return (c.kind == u"edit"_qs && c.hasStyle(u"password"_qs)) || c.text == u"秘密の答え"_qs;
        });
        if (!asks) {
            continue;
        }
        doorTemplates << QString::number(id);
        EXPECT_TRUE(knockedTemplates.contains(id) || settingForms.contains(id))
            << "template " << id << " (" << form->caption.toStdString() << ") asks for a secret nobody knocks on";
    }
    for (const int id : login::kPushButtons) {
        const bool door = id == login::kLoginButton || id == login::kDeleteClassButton ||
                          id == login::kAdminLoginButton || id == login::kSpecialLoginButton ||
                          id == login::kDataFolderButton;
        EXPECT_TRUE(door || commandsWalked.contains(id) || kNoDoor.contains(id))
            << "the login screen's command " << id << " is neither a door, a way round, nor said to open none";
    }
    for (const auto& [id, what] : kNoDoor) {
        table += u"| (no door) | "_qs + QString::number(id) + u" | "_qs + QString::fromUtf8(what) + u" |\n"_qs;
    }
    table += u"\nTemplates that ask for a secret: "_qs + doorTemplates.join(u", "_qs) + u'\n';
    QStringList unanswered;
    for (const int id : m_unanswered) {
        unanswered << QString::number(id);
    }
    table += u"Dialogs that came up and were left at once: "_qs + unanswered.join(u", "_qs) + u'\n';

    QFile out(testOutputFolder(u"accounts_doors"_qs) + u"/doors.md"_qs);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(table.toUtf8());
}

}  // namespace tests

// The walk outside the screens: the login screen in each of its modes and every window its buttons open, and those
// these open in turn, found by pressing every button, not named here. Into every field a value typed by keys and by a
// confirmed composition (and, before the first button and Enter in the field, as keys typed ahead of the window and
// as a paste with a line break after it), then every way out: the buttons, the switches, the window's ×,
// Alt+F4, Esc, Enter with the focus on each control, Tab then Enter; each question answered はい, then いいえ and
// キャンセル where はい met one. Afterwards what was typed is in the store where it belongs (the accounts, the
// settings, a class archive), still in the window, or given up by the teacher; something of the program is left to
// click; and a key did what the button it stands for does. The tables go to
// build/test-output/screens_walk/outside-<n>.md.

#include "accounts/AccountData.h"
#include "accounts/AccountLogin.h"
#include "accounts/AdminAccountIds.h"
#include "accounts/CDbClassList.h"
#include "accounts/CLoginBase.h"
#include "accounts/CSecretQ.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/NewClassWizardIds.h"
#include "accounts/SubjectTeacherSettingsIds.h"
#include "accounts/SubjectTeachers.h"
#include "accounts/SystemFolderIds.h"
#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "moral/screens/MoralScreenIds.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "program/COrvaneApp.h"
#include "program/ProgramScreens.h"
#include "reports/engine/PrintPreviewIds.h"
#include "settings/TestSettingsPageIds.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/screens/EditWalk.h"
#include "tests/screens/EditWalkOutside.h"
#include "tests/screens/StoreTexts.h"
#include "tests/screens/WalkCases.h"
#include "tests/screens/WalkReach.h"
#include "tests/screens/WindowKindFit.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"
#include "totals/CDbYearComparison.h"
#include "totals/YearComparisonFiles.h"
#include "totals/screens/YearComparisonIds.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <set>

namespace tests {
namespace outside_walk_test {

// The login screen's windows are shared out among the first shards, the screens among the others. The screens are
// many and each is pressed all over to find its windows: they are dealt out among sets of shards, each set finding
// the windows of its screens and sharing out their fields among its shards.
constexpr int kLoginShards = kOutsideLoginShards;
constexpr int kScreenShards = kOutsideScreenShards;
constexpr int kScreenFinders = kOutsideScreenFinders;
constexpr int kShards = kOutsideShards;
const QString kWalkSuite = u"screens_walk"_qs;
constexpr int kProgressEndsMs = 10000;

// The accounts a school has, and what a teacher types to get past a form the walk does not walk through.
const QString kAdminId = u"kanri01"_qs;
const QString kAdminPassword = u"adm0123"_qs;
const QString kTeacherName = u"音楽 花子"_qs;
const QString kTeacherPassword = u"music1"_qs;
constexpr int kTeacherSubject = 60;
constexpr int kSecretQuestion = 1;
const QString kSecretAnswer = u"さくら"_qs;

// A grade as the year comparison's lists show it.
QString gradeLine(int grade) {
    return QString(QChar(static_cast<char16_t>(u'０' + grade))) + u"年"_qs;
}

// What a teacher gives the other fields of a form while one is walked: a new class, a new account, the answer to the
// secret question with a new password.
std::map<int, Form> teacherForms() {
    const QString question = [] {
        for (const auto& [code, text] : classdata::LoadSecretQuestions()) {
            if (code == kSecretQuestion) {
                return text;
            }
        }
        return QString();
    }();
    namespace wizard = accounts::wizard;
    namespace edit = accounts::accountedit;
    namespace secret = accounts::secretq;
    namespace page = settings::page;
    using K = FormStep::Kind;
    return {
        {wizard::kClassPageTemplate,
         {{K::Type, wizard::kClassNameEdit, u"5"_qs},
          {K::Type, wizard::kTeacherEdit, u"歩行 先生"_qs},
          {K::Type, wizard::kPasswordEdit, u"walk01"_qs},
          {K::Type, wizard::kConfirmationEdit, u"walk01"_qs},
          {K::Choose, wizard::kQuestionCombo, question},
          {K::Type, wizard::kAnswerEdit, u"ひみつ"_qs}}},
        // The tests of a new class: three terms, 国語's tests chosen term by term (every grade has 国語), which opens
        // its 設定 of the terms.
        {page::kTemplate,
         {{K::Choose, wizard::kTermCombo, u"３学期制"_qs},
          {K::Click, page::kRows[0].use, {}},
          {K::Choose, page::kRows[0].kindList, u"単元テスト（学期刊）"_qs},
          {K::Choose, page::kRows[0].textbookList, u"翠嶺書院"_qs},
          {K::Click, page::kRows[0].perTerm, {}}}},
        {edit::kRegisterDialog,
         {{K::Type, edit::kRegisterNameEdit, u"歩行 次郎"_qs},
          {K::Type, edit::kRegisterPasswordEdit, u"walk02"_qs},
          {K::Type, edit::kRegisterConfirmationEdit, u"walk02"_qs},
          {K::Choose, edit::kRegisterQuestionList, question},
          {K::Type, edit::kRegisterAnswerEdit, u"いぬ"_qs}}},
        // The class's moral textbook: its publisher chosen.
        {moral::screens::portfolio::kTemplate, {{K::Choose, moral::screens::portfolio::kPublisherCombo, {}}}},
        // The matching of this year's grade, whose first row's partner can be changed.
        {totals::screens::yearids::kMatchingTemplate,
         {{K::Choose, totals::screens::yearids::kGradeCombo, gradeLine(AwkwardClass(3, 3, false, false).grade)}}},
        // The performance transition of this year's grade: its class's pupils shown, so that its fields and its
        // preview can be reached.
        {totals::screens::yearids::kTransitionTemplate,
         {{K::Choose, totals::screens::yearids::kTransitionGrade, gradeLine(AwkwardClass(3, 3, false, false).grade)}}},
        // The previews print the pages given: the range's first and last page fields are open.
        {reports::preview::kPreviewDialog, {{K::Click, reports::preview::kRangeGivenRadio, {}}}},
        {reports::preview::kPreviewPopupDialog, {{K::Click, reports::preview::kRangeGivenRadio, {}}}},
        // The special-subject teacher whose subjects and classes are set.
        {accounts::specialsettings::kSettingsDialog, {{K::Cell, accounts::specialsettings::kTeacherGrid, {}, 0, 0}}},
        {secret::kSecretQuestionDialog,
         {{K::Choose, secret::kQuestionList, question},
          {K::Type, secret::kAnswerEdit, kSecretAnswer},
          {K::Type, secret::kNewPasswordEdit, u"walk03"_qs},
          {K::Type, secret::kConfirmationEdit, u"walk03"_qs}}},
    };
}

// The shared settings file of a school that keeps its system folder on a server, beside the program.
const QString kSharedSettings = u"net/Brisel.ini"_qs;

// The folders of the program folder that are its own temporary files, not a store.
const QStringList kNotStores{u"appdata"_qs};

// The files of the folder as they were made come back: those changed are copied again with their time, those that
// came are removed.
// With `unchanged`, nothing is copied: whether every file is as it was made.
bool restore(const QString& made, const QString& live, const QStringList& apart, bool unchanged = false) {
    bool ok = true;
    std::set<QString> known;
    const auto isApart = [&](const QString& name) {
        return std::any_of(apart.begin(), apart.end(), [&](const QString& a) { return name.startsWith(a + u'/'); });
    };
    QDirIterator it(made, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString name = QDir(made).relativeFilePath(from);
        if (isApart(name)) {
            continue;
        }
        known.insert(name);
        const QFileInfo was(from);
        const QFileInfo now(QDir(live).filePath(name));
        if (now.exists() && now.size() == was.size() && now.lastModified() == was.lastModified()) {
            continue;
        }
        if (unchanged) {
            return false;
        }
        QDir().mkpath(now.absolutePath());
        QFile::remove(now.filePath());
        QFile copy(now.filePath());
        ok = QFile::copy(from, now.filePath()) && copy.open(QIODevice::ReadWrite) &&
             copy.setFileTime(was.lastModified(), QFileDevice::FileModificationTime) && ok;
    }
    QDirIterator came(live, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (came.hasNext()) {
        const QString path = came.next();
        const QString name = QDir(live).relativeFilePath(path);
        if (!isApart(name) && !known.contains(name)) {
            if (unchanged) {
                return false;
            }
            ok = QFile::remove(path) && ok;
        }
    }
    return ok;
}

class EditWalkOutsideTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // Every window made from now on states its kind as its template makes it.
        m_previousWatcher = platform::ui::Dialog::setInitialisedWatcher([this](platform::ui::Dialog& window) {
            if (!kindFitsTemplate(window)) {
                m_misfits[window.templateId()] = window.kind();
            }
        });
        platform::print::installPrinterSystem(&m_printers);
        m_folder = std::make_unique<FullClassFolder>();
        ASSERT_TRUE(m_folder->ok()) << m_folder->lastError().toStdString();
        // The class the screens' walk walks: what its buttons open there is its.
        FullClassOptions options = AwkwardClass(3, 3, false, false);
        // The pupils' codes carry last year's grade.
        options.codeGrade = options.grade - 1;
        const std::optional<FullClassContents> made = m_folder->MakeClass(options);
        ASSERT_TRUE(made) << m_folder->lastError().toStdString();
        m_archive = made->archive;
        program::RegisterProgramScreens();

        // The administrator and a special-subject teacher of the class, each with a secret question.
        accounts::_stClassInfo admin;
        admin.teacherName = kAdminId;
        admin.password = kAdminPassword;
        admin.secretQuestionCode = kSecretQuestion;
        admin.secretAnswer = kSecretAnswer;
        admin.archivePath = common::GetConfigArchivePath();
        ASSERT_TRUE(accounts::WriteAdminAccountItem(admin, accounts::kAccountRegister));
        accounts::_stClassInfo teacher = admin;
        teacher.teacherName = kTeacherName;
        teacher.password = kTeacherPassword;
        ASSERT_TRUE(accounts::WriteSpecialTeacherItem(teacher, {}, accounts::kAccountRegister, {}));
        accounts::CDbClassList list;
        accounts::ClassRecords classes;
        list.LoadClassList(classes);
        ASSERT_EQ(classes.size(), 1u);
        ASSERT_TRUE(accounts::AssignSubjectToTeacher(kTeacherName, classes, kTeacherSubject));
        ASSERT_TRUE(accounts::PrepareSpecialSubjectFiles(classes, kTeacherName));
        // Last year's second grade, imported for the year comparison: this year's pupils under the same names and
        // codes, the first two matched.
        {
            classcontext::CClassContext context;
            const std::vector<totals::YearComparisonClass> thisYear{{options.grade, options.className, m_archive}};
            totals::CDbYearComparison data(context, thisYear);
            const totals::ThisYearPupils pupils = data.BuildThisYearRecords();
            const std::vector<totals::MatchRecord>& grade = pupils[static_cast<size_t>(options.grade - 1)];
            ASSERT_GE(grade.size(), 2u);
            std::vector<totals::LastYearPupil> before;
            for (const totals::MatchRecord& p : grade) {
                before.push_back(
                    {static_cast<int>(before.size()) + 1, options.grade - 1, p.name, u"1"_qs, p.number, p.code, {}});
            }
            const QString interannual = common::GetInterannualArchivePath();
            ASSERT_TRUE(totals::ResetYearComparisonFiles(interannual));
            ASSERT_TRUE(totals::WriteInterannualGrade(interannual, options.grade - 1, before));
            // The first row's partner can be changed (its 変更 opens the match target), the second's is locked.
            ASSERT_TRUE(
                totals::WriteMatches(interannual, {{1, options.grade, options.className, grade[0].pupilId, false},
                                                   {2, options.grade, options.className, grade[1].pupilId, true}}));
        }
        // The administrator reads the classes of the school's folder.
        ASSERT_TRUE(common::GetConfig().WriteAdminReadPath(common::GetConfig().baseFolder()));
        store::resetStoreState();

        m_programFolder = QFileInfo(common::CConfig::iniPath()).absolutePath();
        ASSERT_TRUE(m_made.isValid());
        ASSERT_TRUE(restore(m_programFolder, m_made.path(), kNotStores));
    }

    void TearDown() override {
        platform::ui::Dialog::setInitialisedWatcher(m_previousWatcher);
        m_frame.reset();
        ForgetProgramFrameServices();
        m_folder.reset();
        platform::print::installPrinterSystem(nullptr);
    }

    void settle() const {
        SettleEvents();
        if (m_frame) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !m_frame->isProgressTimerActive(); }, kProgressEndsMs));
        }
        SettleEvents();
    }

    // The files as they were made, the settings read again, the modes left, a frame made anew showing the start. A
    // screen's case goes on with the class the case before left open (the class writes itself whenever a screen is
    // opened or left; every case types a value of its own), its windows put away and its screen left unsaved.
    app::CMainFrame* begin(Start start) {
        const bool screen = start == Start::Screen || start == Start::GradeListScreen;
        if (screen && start == m_started && m_frame && m_frame->isVisible() && m_frame->IsClassOpen() && m_screens &&
            m_screens->leave() && m_frame->IsClassOpen()) {
            return m_frame.get();
        }
        // A login screen whose case changed no file and left the program where it was: its mode and its chosen class
        // as at the start.
        const bool loginScreen = start == Start::Login || start == Start::AdminMode || start == Start::SpecialMode;
        const common::CConfig& modes = common::GetConfig();
        if (loginScreen && start == m_started && m_frame && m_frame->isVisible() && !m_frame->IsClassOpen() &&
            m_login && m_login->isVisible() && modes.adminMode() == (start == Start::AdminMode) &&
            modes.specialTeacherMode() == (start == Start::SpecialMode) &&
            StoreTexts::stamps(m_programFolder, kNotStores).changed(m_begun).isEmpty()) {
            return showLogin(start);
        }
        m_started = start;
        m_frame.reset();
        SettleEvents();
        store::resetStoreState();
        if (!restore(m_made.path(), m_programFolder, kNotStores)) {
            ADD_FAILURE() << "the files as they were made did not come back";
            return nullptr;
        }
        common::runMode() = common::RunMode{};
        common::CConfig& config = common::GetConfig();
        config.Load();
        config.setAdminMode(false);
        config.setSpecialTeacherMode(false);
        config.SetSpecialTeacherName({});
        config.ClearReadDataFolders();
        if (start == Start::ProgramStart) {
            // A school whose shared settings file names no system folder yet: the program asks for one at its start.
            common::runMode().variant = common::Variant::SharedSystemFolder;
            if (!platform::ini::writeProfileString(common::CConfig::iniPath(), u"INIFILE"_qs, u"ALL"_qs,
                                                   kSharedSettings) ||
                !program::SetupDataFolder()) {
                return nullptr;
            }
            common::runMode().variant = common::Variant::Standard;
        }
        if (start == Start::GradeListScreen) {
            common::runMode().variant = common::Variant::GradeList;
        }
        m_frame = MakeProgramFrame();
        if (!m_frame) {
            return nullptr;
        }
        if (screen) {
            if (!OpenClassInFrame(*m_frame, m_archive)) {
                return nullptr;
            }
            SetupMenuAfterLogin(*m_frame);
            m_frame->show();
            settle();
            return m_frame.get();
        }
        app::CLoginView* view = m_frame->loginView();
        auto* login = new accounts::CLoginBase(view->canvas());
        if (!login->create()) {
            delete login;
            return nullptr;
        }
        view->SetLoginScreen(login);
        m_login = login;
        m_frame->show();
        settle();
        // The login screen's mode, as it stands after its administrator's or teacher's login: the classes of the
        // read folders listed.
        if (start == Start::AdminMode) {
            config.setAdminMode(true);
        } else if (start == Start::SpecialMode) {
            config.setSpecialTeacherMode(true);
            config.SetSpecialTeacherName(kTeacherName);
        }
        if ((start == Start::AdminMode || start == Start::SpecialMode) && config.readDataFolders().isEmpty()) {
            accounts::CDbClassList list;
            list.CollectReadDataFolders(config.adminReadPath());
        }
        return showLogin(start);
    }

    // The login screen reset, its mode's buttons shown and the class chosen, as the teacher clicks it before the
    // buttons that work on it.
    app::CMainFrame* showLogin(Start start) {
        m_login->ResetLogin();
        m_login->RefreshClassList();
        m_login->ShowModeButtons();
        settle();
        controls::CExGrid& grid = m_login->classGrid();
        if (const controls::GridCell* cell = grid.GetCell(0, 0)) {
            QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.GetCellOrigin(cell) + QPoint(4, 4));
            settle();
        }
        m_started = start;
        m_begun = StoreTexts::stamps(m_programFolder, kNotStores);
        return m_frame.get();
    }

    QTemporaryDir m_printFolder;
    platform::print::PdfPrinterSystem m_printers{m_printFolder.path()};
    std::unique_ptr<FullClassFolder> m_folder;
    QString m_archive;
    QString m_programFolder;
    QTemporaryDir m_made;
    std::unique_ptr<app::CMainFrame> m_frame;
    Start m_started = Start::Login;
    QPointer<accounts::CLoginBase> m_login;
    // The files as the last login screen was shown on them.
    StoreTexts m_begun;
    EditWalk* m_screens = nullptr;
    std::map<int, platform::ui::WindowKind> m_misfits;
    platform::ui::Dialog::InitialisedWatcher m_previousWatcher;
};

QString caseRow(const QString& where, const QString& target, WayIn in, const OutsideWay& way, WalkAnswer answer,
                const OutsideVerdict& v) {
    return u"| %1 | %2 | %3 | %4 | %5 | %6 %7 |"_qs.arg(where, target, describe(in), describe(way), describe(answer),
                                                        v.pass ? u"○"_qs : u"×"_qs, v.text);
}

TEST_P(EditWalkOutsideTest, NothingTypedIsLostOutsideAClass) {
    QElapsedTimer clock;
    clock.start();
    EditWalk screens(
        {[this] { return m_frame.get(); }, m_archive, [] { return true; }, [this] { settle(); }, [] { return true; }});
    m_screens = &screens;
    EditWalkOutside walk({[this](Start start) { return begin(start); }, [this] { return m_frame.get(); },
                          [this] { m_frame.reset(); }, [this] { settle(); }, m_programFolder, kNotStores, &screens,
                          teacherForms()});

    // The windows, from where the shard starts: the login screen in each mode and the program's start in the variant
    // of a shared system folder (the first shards), or the screens of a class session in the standard variant and in
    // the one with the grade list (the others). Then every window a button, a cell or a page of a found window opens,
    // and those these open.
    const bool loginShard = GetParam() < kLoginShards;
    const int shardOfGroup = loginShard ? GetParam() : GetParam() - kLoginShards;
    const int shardsOfGroup = loginShard ? kLoginShards : kScreenShards;
    const int finders = loginShard ? 1 : kScreenFinders;
    const int walkers = shardsOfGroup / finders;
    const int finder = shardOfGroup / walkers;
    const int walker = shardOfGroup % walkers;
    std::vector<OutsideRoute> routes;
    std::set<int> screensWalkedElsewhere;
    if (loginShard) {
        for (Start start : {Start::Login, Start::AdminMode, Start::SpecialMode}) {
            OutsideRoute host;
            host.start = start;
            host.templateId = accounts::login::kLoginDialog;
            host.name = describe(start);
            host.host = true;
            routes.push_back(host);
        }
        OutsideRoute systemFolder;
        systemFolder.start = Start::ProgramStart;
        systemFolder.templateId = accounts::systemfolder::kSystemFolderDialog;
        systemFolder.name = platform::ui::DialogTemplate::load(systemFolder.templateId)->caption;
        routes.push_back(systemFolder);
    } else {
        int screensListed = -1;
        for (Start start : {Start::Screen, Start::GradeListScreen}) {
            ASSERT_NE(begin(start), nullptr);
            for (const ScreenRoute& screen : screens.menuScreens()) {
                // The screens of the standard variant are the screens' walk's; a screen of the grade-list variant
                // only is walked here.
                if (start == Start::Screen ? !screensWalkedElsewhere.insert(screen.templateId).second
                                           : screensWalkedElsewhere.contains(screen.templateId)) {
                    continue;
                }
                if (++screensListed % finders != finder) {
                    continue;
                }
                OutsideRoute host;
                host.start = start;
                host.screen = screen;
                host.templateId = screen.templateId;
                host.name = screen.name;
                host.host = true;
                routes.push_back(host);
            }
        }
    }
    // The menu pages around the screens are walked for their own controls where the registry names them.
    const std::vector<int> registry = RegistryTemplates();
    for (size_t i = 0; i < routes.size(); ++i) {
        walk.findWindows(routes[i]);
        for (const OutsideRoute& found : walk.found()) {
            const bool known = std::any_of(routes.begin(), routes.end(), [&](const OutsideRoute& r) {
                return (!r.host || r.menuPage) && r.templateId == found.templateId;
            });
            const bool listed = std::find(registry.begin(), registry.end(), found.templateId) != registry.end();
            if (!known && (!found.menuPage || listed)) {
                routes.push_back(found);
            }
        }
    }
    const qint64 findingMs = clock.elapsed();

    // The windows found are read alike by every shard of the group, and their fields shared out among the shards by
    // the ways each is left by: the largest first, each to the shard that has least so far. A field's cases stay
    // together: a key is judged beside its button's case, and a field no way stores is told apart by all of them.
    struct Window {
        const OutsideRoute* route;
        std::vector<EditTarget> targets;
        std::vector<OutsideWay> ways;
        bool opened = false;
    };
    // The print preview is the same window whichever screen prints: nearly every set's screens open it, and only the
    // first set of the screens walks it (the check that every template is reached tells when that set no longer
    // finds it).
    const auto walkedHere = [&](const OutsideRoute& route) {
        const bool previewOfALaterSet =
            !loginShard && finder != 0 && route.templateId == reports::preview::kPreviewDialog;
        return (!(route.host && route.start == Start::Screen) || route.menuPage) && !previewOfALaterSet;
    };
    std::vector<Window> windows;
    for (const OutsideRoute& route : routes) {
        if (walkedHere(route)) {
            Window w{&route, {}, {}};
            w.opened = walk.readWindow(route, w.targets, w.ways);
            // Enter as the window opened, and, when nothing takes typing, every way all the same: for the keys and
            // what is left to click.
            EditTarget none;
            none.name = w.targets.empty() ? u"(入力欄なし)"_qs : u"(入力なし)"_qs;
            w.targets.insert(w.targets.begin(), none);
            windows.push_back(std::move(w));
        }
    }
    struct Unit {
        size_t window;
        size_t target;
    };
    std::vector<Unit> units;
    for (size_t w = 0; w < windows.size(); ++w) {
        for (size_t t = 0; t < (windows[w].opened ? windows[w].targets.size() : 1); ++t) {
            units.push_back({w, t});
        }
    }
    const auto cost = [&](const Unit& u) {
        const Window& w = windows[u.window];
        return u.target == 0 && w.targets.size() > 1 ? size_t{2} : w.ways.size() + 1;
    };
    std::vector<size_t> bySize(units.size());
    std::iota(bySize.begin(), bySize.end(), 0);
    std::stable_sort(bySize.begin(), bySize.end(), [&](size_t a, size_t b) { return cost(units[a]) > cost(units[b]); });
    std::vector<size_t> load(static_cast<size_t>(walkers), 0);
    std::vector<bool> mine(units.size(), false);
    for (size_t i : bySize) {
        const size_t least = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        load[least] += cost(units[i]);
        mine[i] = static_cast<int>(least) == walker;
    }

    CaseTable table;
    table.rows << u"| 窓 | 欄 | 入力 | 離れ方 | 答え | 判定 |"_qs << u"|---|---|---|---|---|---|"_qs;
    QStringList windowsLine;
    std::set<size_t> described;
    for (size_t u = 0; u < units.size(); ++u) {
        if (!mine[u]) {
            continue;
        }
        const Window& window = windows[units[u].window];
        const OutsideRoute& route = *window.route;
        const QString windowName = u"%1 %2"_qs.arg(route.templateId).arg(route.name.simplified());
        SCOPED_TRACE(routeKey(route).toStdString());
        const std::vector<EditTarget>& targets = window.targets;
        const std::vector<OutsideWay>& ways = window.ways;
        if (!window.opened) {
            ADD_FAILURE() << "the window did not open again";
            windowsLine << windowName + u": 開けない"_qs;
            continue;
        }
        if (described.insert(units[u].window).second) {
            windowsLine << u"%1 (%2): 入力欄 %3、離れ方 %4"_qs.arg(windowName, routeKey(route))
                               .arg(targets.size() - 1)
                               .arg(ways.size());
        }
        const bool typed = targets.size() > 1;
        const EditTarget& target = targets[units[u].target];
        const bool none = target.controlId < 0;
        const auto command = std::find_if(ways.begin(), ways.end(), [](const OutsideWay& w) {
            return w.key == KeyWay::None && w.way.kind == WayKind::Command;
        });
        const OutsideWay* firstCommand = command != ways.end() ? &*command : nullptr;
        const auto wanted = [&](WayIn in, size_t w) {
            const OutsideWay& way = ways[w];
            if (in != WayIn::Keys && none) {
                return false;
            }
            // Enter as the window opened is pressed with nothing typed, beside the default button.
            const bool asOpened = way.key == KeyWay::EnterAsOpened;
            const bool reference = way.key == KeyWay::None && way.way.kind == WayKind::Command &&
                                   way.way.controlId == defaultButtonOf(route.templateId);
            if (none ? typed && !asOpened && !reference : asOpened) {
                return false;
            }
            // A composition goes in before the first button, the window's × and Enter in the field; the keys typed
            // ahead and the paste, before the first button and Enter in the field.
            const bool onControl = way.key == KeyWay::EnterOn || way.key == KeyWay::EscapeOn;
            const bool inField = way.key == KeyWay::EnterOn && way.focusId == target.controlId;
            // Enter and Esc with the focus on each control after typing into the first field; after the others,
            // Enter in the field itself (Esc in the field is the window's Esc way).
            if (onControl && !inField && !none && &target != &targets[1]) {
                return false;
            }
            if (way.key == KeyWay::EscapeOn && way.focusId == target.controlId && !none) {
                return false;
            }
            if (in != WayIn::Keys && &way != firstCommand && way.way.kind != WayKind::WindowClose && !inField) {
                return false;
            }
            return answersWalked(in) || way.way.kind != WayKind::WindowClose || inField;
        };
        const auto run = [&](const FieldCase& c) {
            const OutsideVerdict v = walk.run({route, target, c.in, ways[c.way], c.answer, !(none && typed)});
            return FieldCaseRow{caseRow(windowName, target.name, c.in, ways[c.way], c.answer, v), v.pass, v.asked,
                                v.stored, v.lost};
        };
        // No way of the window puts a field that nothing stored anywhere: it is what a command works with (a password
        // checked, a file to read), not something the window keeps.
        table.addField(walkField(target, {WayIn::Keys, WayIn::ComposedIme, WayIn::KeysAhead, WayIn::PastedLine},
                                 ways.size(), wanted, false, run),
                       u"保存先"_qs);
    }

    for (const auto& [templateId, kind] : m_misfits) {
        ADD_FAILURE() << "window " << templateId << " states " << kindName(kind).toStdString()
                      << ", which its template does not make";
    }

    // Every template of the registry (those that take typing, the registered screens): what it is to this set of
    // shards, written by its first shard; what the set walked (or found only a hidden button opens) goes to the check
    // that every template is reached by a walk.
    QStringList templatesLine;
    Reached reached;
    for (int id : walker == 0 ? registry : std::vector<int>{}) {
        const auto walked = std::find_if(routes.begin(), routes.end(),
                                         [&](const OutsideRoute& r) { return r.templateId == id && walkedHere(r); });
        const auto seen = walk.seen().find(id);
        const auto part = walk.partOf().find(id);
        const auto hidden = walk.behindHiddenButtons().find(id);
        QString what;
        if (walked != routes.end()) {
            what = u"歩いた: "_qs + routeKey(*walked);
            reached[id] = u"画面の外の歩行: "_qs + routeKey(*walked);
        } else if (std::any_of(routes.begin(), routes.end(),
                               [&](const OutsideRoute& r) { return r.templateId == id && !r.host; })) {
            what = u"見つけた印刷プレビュー (画面の最初の組が歩く)"_qs;
        } else if (screensWalkedElsewhere.contains(id)) {
            what = u"画面 (画面の歩行が歩く)"_qs;
        } else if (part != walk.partOf().end()) {
            what = u"%1 の一部として開く (%1 とともに歩く)"_qs.arg(part->second);
            reached[id] = u"%1 の一部として開き、それとともに歩く"_qs.arg(part->second);
        } else if (seen != walk.seen().end()) {
            what = u"画面のボタンが開く%1 (画面の歩行が歩く)"_qs.arg(seen->second);
        } else if (hidden != walk.behindHiddenButtons().end()) {
            what = u"教師には開けない: 開くのは%1だけ"_qs.arg(hidden->second);
            reached[id] = what;
        } else {
            what = u"この組の窓からは開かない"_qs;
        }
        const std::optional<platform::ui::DialogTemplate> t = platform::ui::DialogTemplate::load(id);
        templatesLine << u"| %1 | %2 | %3 |"_qs.arg(id).arg(t ? t->caption.simplified() : QString(), what);
    }
    if (walker == 0) {
        ASSERT_TRUE(writeReached(outsideReachFile(GetParam()), reached));
    }
    QStringList summary;
    summary << u"# 画面の外の入力の歩行 (分割 %1/%2)"_qs.arg(GetParam() + 1).arg(kShards) << QString()
            << u"- 窓: %1 (見つけるのに %2 ms)、場合: %3、不合格: %4、全体 %5 ms"_qs.arg(routes.size())
                   .arg(findingMs)
                   .arg(table.cases)
                   .arg(table.failed)
                   .arg(clock.elapsed())
            << QString();
    for (const QString& s : windowsLine) {
        summary << u"- "_qs + s;
    }
    summary << QString();
    if (!templatesLine.isEmpty()) {
        summary << u"| 定義 | 題 | この群で |"_qs << u"|---|---|---|"_qs << templatesLine << QString();
    }
    const QString path = testOutputFolder(kWalkSuite) + u"/outside-%1.md"_qs.arg(GetParam() + 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((summary + table.rows).join(u'\n').toUtf8());
}

INSTANTIATE_TEST_SUITE_P(Shards, EditWalkOutsideTest, testing::Range(0, kShards));

}  // namespace outside_walk_test
}  // namespace tests

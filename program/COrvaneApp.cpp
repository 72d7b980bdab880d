#include "program/COrvaneApp.h"

#include "accounts/CLoginBase.h"
#include "accounts/ClassListLoaders.h"
#include "accounts/GradeClassScan.h"
#include "accounts/classpages/ClassSettingsFileImport.h"
#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "app/CSplashWindow.h"
#include "app/FrameProgress.h"
#include "app/MainMenuServices.h"
#include "classcontext/ClassContextLoaders.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/DiskSpace.h"
#include "common/Product.h"
#include "common/RunMode.h"
#include "common/TemporaryFiles.h"
#include "gridloom/GridloomMessages.h"
#include "platform/fs/DriveKind.h"
#include "platform/fs/InstanceLock.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/fs/TemporaryFiles.h"
#include "platform/ipc/CloseChannel.h"
#include "platform/notices/Notices.h"
#include "platform/notices/Progress.h"
#include "platform/paint/ImageCache.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/PromptNotices.h"
#include "platform/ui/Prompts.h"
#include "platform/xml/XmlError.h"
#include "program/FrameServicesMaker.h"
#include "program/GridNumberSpeaker.h"
#include "program/GridloomPrompts.h"
#include "program/ProgramMenuServices.h"
#include "program/ProgramScreens.h"
#include "program/ShippedArchives.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/book/GridloomTemplateReader.h"
#include "reports/book/TemplateWorkbookReader.h"
#include "store/MyXmlRWApp.h"
#include "store/TempFolders.h"
#include "version/UpdaterHandOver.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>

#include <clocale>

namespace program {

namespace {

COrvaneApp* g_app = nullptr;

using platform::ui::MessageIcon;

}  // namespace

COrvaneApp::COrvaneApp() {
    g_app = this;
}

COrvaneApp::~COrvaneApp() {
    classdata::InstallOpenClassContext(nullptr);
    m_closeChannel.reset();
    platform::paint::ImageCache::Clear();
    if (g_app == this) {
        g_app = nullptr;
    }
}

COrvaneApp* COrvaneApp::instance() {
    return g_app;
}

QWidget* COrvaneApp::mainWindow() const {
    return m_mainFrame;
}

bool COrvaneApp::InitInstance() {
    std::setlocale(LC_ALL, "");
    // Numbers are written and read with a decimal point on every machine: the files a class is kept in are the same
    // whatever language the machine speaks.
    std::setlocale(LC_NUMERIC, "C");
    platform::ui::setApplicationTitle(common::productTitle());
    // The services show no window: their messages become message boxes, their steps the frame's progress.
    static platform::ui::PromptNotices notices;
    platform::notices::installNotices(&notices);
    static app::FrameProgress progress;
    platform::notices::installProgress(&progress);
    gridloom::installProgress(&progress);
    // Temporary files go where the store puts its decrypted documents.
    platform::fs::installTemporaryFolderRule(&common::TemporaryFilesFolder);
    gridloom::installTemporaryFolderRule(&common::TemporaryFilesFolder);

    // One copy per user. The lock dies with its process, so a crashed copy never blocks the next start.
    m_instanceLock = std::make_unique<platform::fs::InstanceLock>(common::productTitle());
    if (!m_instanceLock->tryAcquire()) {
        platform::ui::messageBox(nullptr, QString::fromUtf16(kSecondCopyMessage), common::productTitle(),
                                 MessageIcon::Exclamation);
        return false;
    }

    // An update cut short (a kill, a power cut) left the installation half replaced, config.ini perhaps with it:
    // the updater puts it back and starts the program again, before anything of it is read.
    const QString programFolder = platform::fs::programFolder();
    if (version::InterruptedUpdateFound(programFolder)) {
        // The program the updater starts must find the lock free.
        m_instanceLock.reset();
        if (!version::StartUpdateRecovery(programFolder)) {
            platform::ui::messageBox(nullptr, QString::fromUtf16(kRecoveryStartFailedMessage), common::productTitle(),
                                     MessageIcon::Stop);
        }
        return false;
    }

    // Without its settings no archive can be opened: said plainly, rather than as a data folder that is not found.
    if (const common::ConfigFileState settings = common::CheckConfigFile();
        settings != common::ConfigFileState::Usable) {
        platform::ui::messageBox(nullptr, common::ConfigFileMessage(settings), common::productTitle(),
                                 MessageIcon::Stop);
        return false;
    }

    common::RunMode& mode = common::runMode();
    mode.removableMedia = false;
    mode.takeOut = false;
    if (platform::fs::driveKind(programFolder) == platform::fs::DriveKind::Removable) {
        mode.removableMedia = true;
    }
    if (QFile takeOutIni(programFolder + u"TakeOut.ini"_qs); takeOutIni.open(QIODevice::ReadOnly)) {
        mode.removableMedia = true;
        mode.takeOut = true;
    }

    m_splash = std::make_unique<app::CSplashWindow>();
    if (m_splash->create()) {
        m_splash->show();
    }
    m_splash->SetProgress(0);

    for (const QString& name : {u"EXGRID"_qs, u"EXREPORT"_qs}) {
        if (!platform::ui::isControlClassRegistered(name) &&
            !platform::ui::registerControlClass(name, platform::ui::createPlaceholderWindow)) {
            return false;
        }
    }

    m_splash->SetProgress(15);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    m_splash->SetProgress(20);

    const QString variantCode = common::GetConfig().exVersionId();
    mode.variant = variantCode == common::sharedFolderVariantCode() ? common::Variant::SharedSystemFolder
                   : variantCode == common::gradeListVariantCode()  ? common::Variant::GradeList
                                                                    : common::Variant::Standard;
    if (!SetupDataFolder()) {
        return false;
    }
    // The decrypted documents of copies that were killed or lost their power go before anything else is read.
    store::RemoveAbandonedTempFolders();
    // A failure has been reported; the login's data-folder check then offers another folder.
    ProvideShippedArchives();

    m_splash->SetProgress(30);
    m_ownedFrame = std::make_unique<app::CMainFrame>();
    // The class-data services work on the class the frame holds unless they are given another.
    classdata::InstallOpenClassContext(&m_ownedFrame->ClassContext());
    m_ownedFrame->InstallServices(MakeFrameServices());
    classcontext::InstallClassContextLoaders(std::make_shared<accounts::ClassListLoaders>());
    accounts::InstallGradeClassScan();
    app::InstallMainMenuServices(std::make_shared<ProgramMenuServices>());
    InstallGridloomPrompts();
    reports::InstallTemplateReaderFactory(reports::MakeGridloomTemplateReader);
    settings::InstallWholeSettingsFileImport(accounts::ImportClassSettingsFile);
    InstallGridNumberSpeaker();
    records::InstallTermViewpointComputation();
    RegisterProgramScreens();
    m_splash->SetProgress(40);
    if (!m_ownedFrame->Create(m_splash.get())) {
        return false;
    }
    m_mainFrame = m_ownedFrame.get();
    m_closeChannel = OpenCloseChannel(*m_mainFrame);
    // The login screen lives as long as the frame.
    app::CLoginView* loginView = m_mainFrame->loginView();
    auto* login = new accounts::CLoginBase(loginView->canvas(), MakeVersionCheck());
    if (!login->create()) {
        delete login;
        return false;
    }
    loginView->SetLoginScreen(login);
    m_splash->SetProgress(50);
    return true;
}

bool COrvaneApp::PreTranslateMessage(QObject* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key == Qt::Key_Alt || key == Qt::Key_F1;
        }
        case QEvent::Close:
            // Only the window system's Close (title bar, window menu); the program still closes its frame itself.
            if (m_mainFrame && receiver == mainWindow() && event->spontaneous() && m_mainFrame->IsClassOpen()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void COrvaneApp::HandleFatalError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::xml::XmlError& e) {
        QString text = QString::fromUtf16(kDatabaseErrorMessage);
        text.replace(u"%s"_qs, e.description());
        platform::ui::messageBox(nullptr, text, QString::fromUtf16(kDatabaseErrorCaption), MessageIcon::Stop);
    } catch (...) {
        platform::ui::messageBox(nullptr, QString::fromUtf16(kApplicationErrorMessage),
                                 QString::fromUtf16(kApplicationErrorCaption), MessageIcon::Stop);
    }
    if (common::GetDiskFreeKB() < kLowSpaceLimitKB) {
        platform::ui::messageBox(nullptr, QString::fromUtf16(kLowSpaceMessage), QString::fromUtf16(kLowSpaceCaption),
                                 MessageIcon::Exclamation);
    }
    // Unsaved documents are rescued and the decrypted ones removed before the program ends.
    store::MyXmlRWApp::ExitXML();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace program

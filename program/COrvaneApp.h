#pragma once

#include <QString>

#include <exception>
#include <memory>

class QEvent;
class QObject;
class QWidget;

namespace app {
class CMainFrame;
class CSplashWindow;
}  // namespace app

namespace platform::fs {
class InstanceLock;
}

namespace platform::ipc {
class CloseChannel;
}

namespace program {

// The main program's start-up, its program-wide key filter and its last line of defence against errors.
class COrvaneApp {
public:
    COrvaneApp();
    ~COrvaneApp();
    COrvaneApp(const COrvaneApp&) = delete;
    COrvaneApp& operator=(const COrvaneApp&) = delete;

    static COrvaneApp* instance();

    // Start-up in its fixed order; false ends the program at once.
    bool InitInstance();
    // The key filter: true swallows the event (Alt alone, F1, and the title bar's Close while a class is open).
    bool PreTranslateMessage(QObject* receiver, QEvent* event);
    // The fatal-error path for an error that escaped an event handler: report, warn of low space, end.
    void HandleFatalError(std::exception_ptr error);

    app::CSplashWindow* splash() const { return m_splash.get(); }
    app::CMainFrame* mainFrame() const { return m_mainFrame; }
    QWidget* mainWindow() const;
    void SetMainFrame(app::CMainFrame* frame) { m_mainFrame = frame; }

private:
    std::unique_ptr<platform::fs::InstanceLock> m_instanceLock;
    std::unique_ptr<app::CSplashWindow> m_splash;
    std::unique_ptr<app::CMainFrame> m_ownedFrame;
    app::CMainFrame* m_mainFrame = nullptr;
    std::unique_ptr<platform::ipc::CloseChannel> m_closeChannel;
};

// The shared system folder of the distribution that keeps its data folder on a server; true lets start-up go on.
bool SetupDataFolder();

// Messages of start-up and of the fatal-error path.
inline constexpr char16_t kSecondCopyMessage[] = u"Talliard2019を同時に\n２つ以上起動することはできません。";
inline constexpr char16_t kRecoveryStartFailedMessage[] =
    u"前回のアップデートが途中で終了したままです。\n"
    u"アップデート前のファイルに戻すrenovoを起動できないため，Talliard2019を起動できません。";
inline constexpr char16_t kDatabaseErrorMessage[] =
    u"ネットワークから切断されたか，データベースの問題のためアプリケーションを続行できません。"
    u"データベース保護のため，保存されていないデータを破棄しアプリケーションを終了します。\n\n[原因]\n%s";
inline constexpr char16_t kDatabaseErrorCaption[] = u"データベースエラー";
inline constexpr char16_t kApplicationErrorMessage[] =
    u"アプリケーションに回復不可能なエラーが発生しました。アプリケーションを終了します。";
inline constexpr char16_t kApplicationErrorCaption[] = u"アプリケーションエラー";
inline constexpr char16_t kLowSpaceMessage[] =
    u"インストールフォルダの空き容量が少なくなっています。Talliardを安定して稼働させるためには，"
    u"20MB程度の空き容量を確保するようにしてください。";
inline constexpr char16_t kLowSpaceCaption[] = u"空き容量が少なくなってきています";
inline constexpr quint64 kLowSpaceLimitKB = 20480;

}  // namespace program

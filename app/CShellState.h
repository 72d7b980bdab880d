#pragma once

#include "platform/print/DefaultPrinter.h"
#include "platform/ui/Dialog.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace app {

class CMainBase;
class CMainFrame;

// The caller's variable that points at the screen it opened: the shell sets it when the screen opens and sets it
// to null when the screen goes.
class ScreenHolder {
public:
    ScreenHolder() = default;
    template <class Screen>
    ScreenHolder(Screen*& variable)  // NOLINT: a variable converts to its holder
        : m_set([&variable](platform::ui::Dialog* screen) { variable = dynamic_cast<Screen*>(screen); }) {}

    explicit operator bool() const { return static_cast<bool>(m_set); }
    void Set(platform::ui::Dialog* screen) const {
        if (m_set) {
            m_set(screen);
        }
    }

private:
    std::function<void(platform::ui::Dialog*)> m_set;
};

// The program-wide record of the screen shown inside a main-menu page (which, with what dialog id, in which page,
// held by which variable), of the main frame and the main menu, of the default printer's page and of the last
// control hint. The main frame makes it first and removes it last; it is reached through GetShellState.
class CShellState {
public:
    explicit CShellState(CMainFrame* frame);
    ~CShellState();
    CShellState(const CShellState&) = delete;
    CShellState& operator=(const CShellState&) = delete;

    CMainFrame* frame() const { return m_frame; }
    CMainBase* mainMenu() const { return m_mainMenu; }
    // The main menu registers itself; saves disable it while they run.
    void SetMainMenu(CMainBase* menu);

    platform::ui::Dialog* subScreen() const { return m_subScreen; }
    int subScreenId() const { return m_subScreenId; }
    QWidget* subScreenParent() const { return m_subScreenParent; }

    // Replaces the open screen by the new one (created, placed below the page's band, initialised, shown), or
    // with no screen closes the open one. The new screen; the parent when only closing; null when refused.
    QWidget* OpenSubScreen(ScreenHolder holder, int dialogId, QWidget* parent,
                           std::unique_ptr<platform::ui::Dialog> screen);
    // The open screen's answer to whether it may be left; 1 when no screen is open.
    long QuerySubScreenClose();
    // Closes the open screen at once. The main frame does so first, while everything a screen reaches as it closes
    // (the class context, the frame's services) still stands.
    void CloseSubScreenNow() { closeSubScreen(true); }

    // The default printer's page: offsets, printable size and resolution, and the set-up last made for it.
    const platform::print::PrinterPageMetrics& printerPage() const { return m_printerPage; }
    const std::optional<platform::print::PrinterSetup>& printerSetup() const { return m_printerSetup; }
    // False without a default printer, the page data then kept as they were.
    bool QueryDefaultPrinter(bool landscape, const platform::print::PrinterSetup* given = nullptr);
    // A printer chosen in a printer or page set-up dialog becomes the program's printer.
    void SetPrinter(const platform::print::DefaultPrinterPage& page);

    // The status-line help of a control; empty when it has none. Kept until the next call.
    const QString& GetControlHint(int controlId);
    const QString& hintText() const { return m_hintText; }

private:
    void closeSubScreen(bool now);

    platform::print::PrinterPageMetrics m_printerPage;
    std::optional<platform::print::PrinterSetup> m_printerSetup;
    QPointer<platform::ui::Dialog> m_subScreen;
    int m_subScreenId = -1;
    QPointer<QWidget> m_subScreenParent;
    ScreenHolder m_holder;
    CMainFrame* m_frame;
    QString m_hintText;
    CMainBase* m_mainMenu = nullptr;
};

// The shell state while the main frame lives, else null.
CShellState* GetShellState();

// The operations of the shell state, for the callers that name them alone.
QWidget* OpenSubScreen(ScreenHolder holder, int dialogId, QWidget* parent,
                       std::unique_ptr<platform::ui::Dialog> screen);
long QuerySubScreenClose();
QString GetControlHint(int controlId);

// The hint table: the one-line help of a control id; the last row of an id wins. Empty for an id without a row.
QString LookUpControlHint(int controlId);

// The status text of OpenSubScreen's progress.
inline constexpr char16_t kLoadingText[] = u"読み込み中...";
inline constexpr char16_t kNoParentMessage[] = u"親ウィンドウのハンドルがありません";
inline constexpr char16_t kNoScreenMessage[] = u"作成するクラスが指定されていません";

// Where a screen sits in its page: below the page's band, as wide as the page and 28 pixels less high.
inline constexpr int kSubScreenTop = 32;
inline constexpr int kSubScreenHeightLess = 28;

}  // namespace app

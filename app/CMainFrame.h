#pragma once

#include "app/COrvaneDoc.h"
#include "app/ClientArea.h"
#include "app/FrameChecks.h"
#include "app/FrameResources.h"
#include "classcontext/ClassHolders.h"
#include "common/TitleWithMode.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QStackedWidget;

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace accounts {
class CDbClassCreate;
class CDbClassList;
}  // namespace accounts
namespace evaluation {
class CDbEvaluationSetting;
class CGuideRepEvaluationMgr;
}  // namespace evaluation
namespace moral {
class MoralSharedState;
}
namespace platform::sound {
class VoicePlayer;
}
namespace platform::ui {
class Dialog;
}
namespace records {
class CDbIndividualRecord;
}
namespace reports {
class CDbClassAchievement;
}
namespace settings {
class CDbViewPointData;
}
namespace support {
struct OpinionCodesTable;
}
namespace totals {
class CDbGradeTotalSetting;
}
namespace controls {
class CExStatusBar;
}

namespace app {

class CLoginView;
class CMainView;
class CNumberVoice;
class CShellState;
class CSplashWindow;

// The data services of the open class that the frame owns: made afresh for every class, so that nothing one class
// left in them reaches the next.
struct ClassServices {
    std::shared_ptr<totals::CDbGradeTotalSetting> gradeTotalSetting;
    std::shared_ptr<evaluation::CDbEvaluationSetting> evaluationSetting;
    std::shared_ptr<evaluation::CGuideRepEvaluationMgr> guideRepEvaluationMgr;
    std::shared_ptr<settings::CDbViewPointData> viewPointData;
    std::shared_ptr<records::CDbIndividualRecord> individualRecord;
    std::shared_ptr<moral::MoralSharedState> moralState;
    std::shared_ptr<support::OpinionCodesTable> opinionCodes;
};

// The long-lived data services of the subsystems that the frame owns. The program makes them at start-up and hands
// them over; the frame keeps them until it is destroyed, in its own order, and takes the class's services anew
// whenever a class is closed or opened.
struct FrameServices {
    std::shared_ptr<accounts::CDbClassList> classList;
    std::shared_ptr<accounts::CDbClassCreate> classCreate;
    std::function<ClassServices()> makeClassServices;
    // Makes an achievement cache on first use: the one counting an absent pupil as 0 points, or the other.
    std::function<std::shared_ptr<reports::CDbClassAchievement>(bool absentCountsAsZero)> makeAchievementCache;
};

// The status bar: the message pane and the progress pane.
inline constexpr int kProgressPaneId = 150;
inline constexpr int kProgressPaneWidth = 200;
// The progress display's timer and its tick while finishing a shown progress or running the save animation.
inline constexpr int kProgressTimer = 10000;
inline constexpr int kProgressFinishTickMs = 20;
inline constexpr int kSaveAnimationTickMs = 15;
inline constexpr int kSaveAnimationStep = 10;

inline constexpr char16_t kSavingText[] = u"保存中です...";
inline constexpr char16_t kSavedText[] = u"保存が終了しました。";

// The views the frame switches between.
enum ViewMode { kLoginView = 0, kMainView = 1 };

// The program's single top-level window: a client area of 950 x 685 pixels above a status bar, showing the login
// view or, while a class is open, the main view. It owns the long-lived objects of the program (the shared fonts
// and brushes, the data services of the open class), shows the progress of long operations in its status bar,
// and releases everything when it is destroyed.
class CMainFrame : public QMainWindow {
public:
    CMainFrame();
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Takes over the subsystems' services; done once, before Create.
    void InstallServices(FrameServices services);

    // Builds the window, its status bar and the login view, places and shows it, advancing the splash;
    // false ends start-up.
    bool Create(CSplashWindow* splash = nullptr);

    // 1 shows the main view (made with the frame), 0 the login view; returns the mode.
    int SwitchView(int mode);
    CLoginView* loginView() const { return m_loginView; }
    CMainView* mainView() const { return m_mainView; }
    COrvaneDoc& GetDocument() { return m_document; }

    // A class is open (the main view is shown); the title bar's Close does nothing meanwhile.
    bool IsClassOpen() const { return m_classOpen; }
    void SetClassOpen(bool open) { m_classOpen = open; }
    // From the switch to the main view to the return to the login view.
    bool IsInClass() const { return m_inClass; }
    // Set at creation and whenever a class is opened; the grade-totals page reads and clears it.
    bool NeedsGradeTotalRefresh() const { return m_gradeTotalRefresh; }
    void SetGradeTotalRefresh(bool on) { m_gradeTotalRefresh = on; }

    // Workbook output: a spreadsheet application is there, and it writes .xlsx.
    bool IsSpreadsheetAvailable() const { return m_spreadsheet.available; }
    bool IsSpreadsheetXlsx() const { return m_spreadsheet.xlsx; }

    // The progress of a long operation in the status bar; the bar never goes back while an operation runs.
    // 100 finishes it (the text stays one tick, then everything clears); without a text "保存中です...".
    void ShowProgress(int percent, const std::optional<QString>& text = std::nullopt);
    // The short animation after a save: the bar climbs in steps of 10, then the finishing text shows briefly.
    void RunSaveAnimation(const std::optional<QString>& runningText = std::nullopt,
                          const std::optional<QString>& finishingText = std::nullopt);
    // One tick of a frame timer.
    void OnTimer(int id);
    bool IsBusy() const { return m_busy; }
    int progressMark() const { return m_progressMark; }
    bool isProgressTimerActive() const { return m_progressTimer.isActive(); }
    int progressTimerInterval() const { return m_progressTimer.interval(); }
    controls::CExStatusBar* GetStatusBar() const { return m_statusBar; }

    // Tests put a recording player in place of the number voice; null gives the number voice back.
    void SetVoicePlayer(std::unique_ptr<platform::sound::VoicePlayer> player);

    // Shared fonts and brushes by slot; null for an empty slot. Screens borrow them and never delete them.
    const platform::paint::Font* GetFont(int slot) const;
    const QBrush* GetBrush(int slot) const;
    // Buttons get the bold dialog font and combo boxes the regular one.
    void ApplySettingsFonts(QWidget* dialog) const;

    // The settings texts the frame copied at creation: line-break lists for the reports.
    const QString& lineBreakHead() const { return m_lineBreakHead; }
    const QString& lineBreakEnd() const { return m_lineBreakEnd; }

    // The open class's context and the program-wide shell state, both made with the frame.
    classcontext::CClassContext& ClassContext() { return *m_classContext; }
    const classcontext::CClassContext& ClassContext() const { return *m_classContext; }
    CShellState& ShellState() { return *m_shellState; }

    totals::CDbGradeTotalSetting& GradeTotalSetting() { return *m_gradeTotalSetting; }
    accounts::CDbClassList& ClassList() { return *m_classList; }
    evaluation::CDbEvaluationSetting& EvaluationSetting() { return *m_evaluationSetting; }
    evaluation::CGuideRepEvaluationMgr& GuideRepEvaluationMgr() { return *m_guideRepEvaluationMgr; }
    accounts::CDbClassCreate& ClassCreate() { return *m_classCreate; }
    settings::CDbViewPointData& ViewPointData() { return *m_viewPointData; }
    records::CDbIndividualRecord& IndividualRecord() { return *m_individualRecord; }
    moral::MoralSharedState& MoralState() { return *m_moralState; }
    support::OpinionCodesTable& OpinionCodes() { return *m_opinionCodes; }

    // The achievement cache for the open class: the one counting an absent pupil as 0 points, or the other;
    // both made on first use.
    reports::CDbClassAchievement& GetAchievementCache(bool absentCountsAsZero);
    // The cache when it has been made, else null.
    reports::CDbClassAchievement* FindAchievementCache(bool absentCountsAsZero) const;
    void DeleteAchievementCaches();
    bool HasAchievementCache(bool absentCountsAsZero) const { return FindAchievementCache(absentCountsAsZero); }

    // The criteria popup of the entry screens, owned here once made.
    platform::ui::Dialog* criteriaPopup() const { return m_criteriaPopup.get(); }
    void SetCriteriaPopup(std::unique_ptr<platform::ui::Dialog> popup);
    void DeleteCriteriaPopup();

    // Plays one clip of the number-voice player, or reads a number aloud, when the open class has 音声再生 on;
    // otherwise nothing.
    void PlayVoiceClip(int clip);
    void SpeakNumber(int value);
    CNumberVoice& NumberVoice() { return *m_numberVoice; }

private:
    platform::sound::VoicePlayer& voice();
    // What the frame holds of the class that was open goes: the class's services made anew, the achievement caches
    // and the criteria popup deleted.
    void forgetClass();
    void takeClassServices();
    void setBusy(bool busy);
    void setProgressBar(int position);
    int progressBarPosition() const;
    void showPaneText(const QString& text);
    void placeOnScreen();
    void makeMainView();
    void checkDisplay();

    COrvaneDoc m_document;
    std::unique_ptr<CShellState> m_shellState;
    std::unique_ptr<classcontext::CClassContext> m_classContext;
    CLoginView* m_loginView = nullptr;
    CMainView* m_mainView = nullptr;
    QStackedWidget* m_views = nullptr;
    bool m_classOpen = false;
    controls::CExStatusBar* m_statusBar = nullptr;
    QString m_lineBreakHead;
    QString m_lineBreakEnd;
    FrameFontTable m_fonts;
    FrameBrushTable m_brushes;
    int m_progressMark = 0;
    bool m_finishingPending = false;
    QString m_runningText;
    QString m_finishingText;
    // The store's count of failed saves when a save animation started: one failing meanwhile is not announced as
    // finished.
    std::optional<std::uint64_t> m_failedSavesAtAnimation;
    SpreadsheetFlags m_spreadsheet;
    std::shared_ptr<totals::CDbGradeTotalSetting> m_gradeTotalSetting;
    std::shared_ptr<accounts::CDbClassList> m_classList;
    std::shared_ptr<evaluation::CDbEvaluationSetting> m_evaluationSetting;
    std::shared_ptr<evaluation::CGuideRepEvaluationMgr> m_guideRepEvaluationMgr;
    std::shared_ptr<accounts::CDbClassCreate> m_classCreate;
    std::shared_ptr<settings::CDbViewPointData> m_viewPointData;
    std::shared_ptr<records::CDbIndividualRecord> m_individualRecord;
    std::shared_ptr<moral::MoralSharedState> m_moralState;
    std::shared_ptr<support::OpinionCodesTable> m_opinionCodes;
    std::function<ClassServices()> m_makeClassServices;
    std::function<std::shared_ptr<reports::CDbClassAchievement>(bool)> m_makeAchievementCache;
    std::unique_ptr<platform::ui::Dialog> m_criteriaPopup;
    std::unique_ptr<platform::sound::VoicePlayer> m_voiceOverride;
    std::shared_ptr<reports::CDbClassAchievement> m_absentAsZeroCache;
    std::shared_ptr<reports::CDbClassAchievement> m_absentLeftOutCache;
    QString m_title;
    bool m_busy = false;
    bool m_inClass = false;
    bool m_gradeTotalRefresh = false;
    QTimer m_progressTimer;
    std::unique_ptr<CNumberVoice> m_numberVoice;
    classcontext::ClassHolder m_classHolder{
        u"the main frame's class services, achievement caches and criteria popup"_qs, [this] { forgetClass(); }};
};

// The main frame once it has been created, else null.
CMainFrame* GetMainFrame();

}  // namespace app

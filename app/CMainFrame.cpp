/*
 * Builds the top-level window, switches it between the login view and the main view, and holds the
 * services, fonts, brushes and voice that the screens borrow. InstallServices has to come before
 * Create, and Create before SwitchView, which works on the view stack made there. The services of
 * a class are replaced together by forgetClass, the callback held in m_classHolder, so references
 * to them must not be kept from one class to the next. Progress runs on one repeating timer:
 * ShowProgress and RunSaveAnimation set the mark, the texts and the bar, and OnTimer moves them on
 * and finally clears them.
 */
#include "app/CMainFrame.h"

#include "app/CLoginView.h"
#include "app/CMainView.h"
#include "app/CNumberVoice.h"
#include "app/CShellState.h"
#include "app/CSplashWindow.h"
#include "app/LoginScreen.h"
#include "app/ProgramIcon.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "common/TitleWithMode.h"
#include "controls/CExStatusBar.h"
#include "controls/grid/CExGrid.h"
#include "platform/paint/VerticalText.h"
#include "platform/sound/VoicePlayer.h"
#include "platform/spreadsheet/Capability.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/Dialog.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>

namespace app {

namespace {

// Splash positions during the frame's creation.
constexpr int kSplashFrameCreated = 60;
constexpr int kSplashStatusReady = 70;
constexpr int kSplashPlaced = 85;
constexpr int kSplashDone = 100;

// Both the upper limit of the bar and the mark at which OnTimer begins to finish the display.
constexpr int kProgressFull = 100;

}  // namespace

CMainFrame::CMainFrame() {
    m_statusBar = new controls::CExStatusBar(this);
    m_shellState = std::make_unique<CShellState>(this);
    m_classContext = std::make_unique<classcontext::CClassContext>();
    m_fonts = CreateFrameFonts();
    m_brushes = CreateFrameBrushes(common::GetConfig());
    m_gradeTotalRefresh = true;
    // The timer repeats until OnTimer stops it, because finishing takes two ticks: one for the
    // closing text and one to clear.
    m_progressTimer.setSingleShot(false);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] { OnTimer(kProgressTimer); });
    m_numberVoice = std::make_unique<CNumberVoice>();
}

// The open subscreen is closed first, while the services it may use still exist. The views and the
// status bar are Qt children, deleted by the base class only after this body, so their destructors
// must not reach for services through the frame.
CMainFrame::~CMainFrame() {
    if (m_shellState) {
        m_shellState->CloseSubScreenNow();
    }
    // The hook captures this frame, so it has to go before the fonts it hands out are released.
    platform::ui::Dialog::setOpenHook({});
    m_voiceOverride.reset();
    m_numberVoice.reset();
    m_classContext.reset();
    m_fonts = {};
    m_brushes = {};
    m_gradeTotalSetting.reset();
    m_classList.reset();
    m_guideRepEvaluationMgr.reset();
    m_evaluationSetting.reset();
    m_classCreate.reset();
    m_viewPointData.reset();
    m_individualRecord.reset();
    DeleteAchievementCaches();
    m_moralState.reset();
    m_opinionCodes.reset();
    m_lineBreakHead.clear();
    m_lineBreakEnd.clear();
    platform::paint::clearVerticalTextLists();
    store::MyXmlRWApp::ExitXML();
    m_shellState.reset();
    m_criteriaPopup.reset();
}

void CMainFrame::SetVoicePlayer(std::unique_ptr<platform::sound::VoicePlayer> player) {
    m_voiceOverride = std::move(player);
}

// An installed override wins over the number voice. The reference is good only until the next
// SetVoicePlayer, which destroys the override before it.
platform::sound::VoicePlayer& CMainFrame::voice() {
    if (m_voiceOverride) {
        return *m_voiceOverride;
    }
    return *m_numberVoice;
}

void CMainFrame::InstallServices(FrameServices services) {
    m_classList = std::move(services.classList);
    m_classCreate = std::move(services.classCreate);
    m_makeClassServices = std::move(services.makeClassServices);
    m_makeAchievementCache = std::move(services.makeAchievementCache);
    takeClassServices();
}

// Without a factory the present services stay as they are. Otherwise all seven are replaced in one
// go; an old one lives on only while somebody else shares it.
void CMainFrame::takeClassServices() {
    if (!m_makeClassServices) {
        return;
    }
    ClassServices s = m_makeClassServices();
    m_gradeTotalSetting = std::move(s.gradeTotalSetting);
    m_evaluationSetting = std::move(s.evaluationSetting);
    m_guideRepEvaluationMgr = std::move(s.guideRepEvaluationMgr);
    m_viewPointData = std::move(s.viewPointData);
    m_individualRecord = std::move(s.individualRecord);
    m_moralState = std::move(s.moralState);
    m_opinionCodes = std::move(s.opinionCodes);
}

// The class list and the class creation service are left alone, since they do not belong to a
// single class. The caches are not remade here but at the next GetAchievementCache.
void CMainFrame::forgetClass() {
    DeleteAchievementCaches();
    DeleteCriteriaPopup();
    takeClassServices();
}

bool CMainFrame::Create(CSplashWindow* splash) {
    UseProgramIcon(*this);
    m_views = new QStackedWidget(this);
    setCentralWidget(m_views);
    m_loginView = new CLoginView(m_document, m_views);
    m_views->addWidget(m_loginView);

    setStatusBar(m_statusBar);
    // Pane 0 takes the message text written by showPaneText, pane 1 the progress bar; SetPaneInfo
    // below relies on this order.
    const int indicators[] = {controls::ID_SEPARATOR, kProgressPaneId};
    m_statusBar->SetIndicators(indicators);
    if (splash) {
        splash->SetProgress(kSplashFrameCreated);
        splash->hide();
        splash->SetProgress(kSplashStatusReady);
    }

    m_title = common::ApplicationTitle();
    setWindowTitle(m_title);

    const common::CConfig& config = common::GetConfig();
    m_lineBreakHead = config.lineBreakHead();
    m_lineBreakEnd = config.lineBreakEnd();
    platform::paint::setVerticalTextLists({config.verticalRotate(), config.verticalPos(), config.verticalVert()});
    m_classOpen = false;
    platform::ui::Dialog::setOpenHook([this](platform::ui::Dialog& dialog) { ApplySettingsFonts(&dialog); });

    m_statusBar->SetPaneInfo(1, kProgressPaneId, kProgressPaneWidth);
    m_statusBar->ShowProgressPane();
    // The status bar's height is added so that the views keep the full client height above it.
    resize(kClientWidth, kClientHeight + m_statusBar->height());
    // Shown before it is placed, because the window system's borders count in frameGeometry only
    // once the window is up.
    show();
    placeOnScreen();
    raise();

    if (splash) {
        splash->SetProgress(kSplashPlaced);
    }
    m_spreadsheet = SpreadsheetFlagsFor(platform::spreadsheet::applicationMajorVersion());

    if (splash) {
        splash->SetProgress(kSplashDone);
        splash->hide();
    }
    // GetMainFrame finds the frame from here on: already while the main view is constructed, but
    // not yet while the login view was.
    platform::ui::setMainWindow(this);
    // The main view and its menu exist before the first class is read: the class's screen settings go into the
    // menu, and the login reads the class before it leaves the login view.
    makeMainView();
    checkDisplay();
    return true;
}

// Does nothing when the view exists, so SwitchView can call it at every switch. The stack becomes
// the view's parent and deletes it.
void CMainFrame::makeMainView() {
    if (!m_mainView) {
        m_mainView = new CMainView(m_document, m_views);
        m_views->addWidget(m_mainView);
    }
}

void CMainFrame::placeOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // If the frame geometry is still smaller than the window itself, the window's own size is used
    // for that dimension.
    const QSize outer = frameGeometry().size().expandedTo(size());
    // The computed position is relative to the screen. On a second screen starting at x = 1920, a
    // position of 100 becomes 2020.
    move(screen->geometry().topLeft() + FramePosition(screen->availableGeometry(), screen->size().height(), outer));
}

void CMainFrame::checkDisplay() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    for (const QString& warning :
         DisplayWarnings(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY(), screen->size())) {
        platform::ui::appMessageBox(warning, platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Exclamation);
    }
}

// Any mode other than kMainView leads to the login view, and the mode is returned unchanged.
int CMainFrame::SwitchView(int mode) {
    auto* previous = dynamic_cast<HostView*>(m_views->currentWidget());
    HostView* target = nullptr;
    if (mode == kMainView) {
        // Whatever a reading in passing left (the login screen reads classes it does not open) goes before the class
        // is shown.
        if (!m_inClass) {
            classcontext::ForgetOpenClass();
        }
        makeMainView();
        target = m_mainView;
        m_inClass = true;
        m_gradeTotalRefresh = true;
        m_classOpen = true;
    } else {
        target = m_loginView;
        m_inClass = false;
        // A login screen of another type, or none at all, is passed over; the view is still
        // switched.
        if (auto* screen = dynamic_cast<LoginScreen*>(m_loginView->loginScreen())) {
            screen->ResetLogin();
            screen->RefreshClassList();
        }
        m_classOpen = false;
    }
    m_views->setCurrentWidget(target);
    if (previous && previous != target) {
        previous->hide();
    }
    target->show();
    target->ScrollToOrigin();
    target->update();
    return mode;
}

void CMainFrame::setBusy(bool busy) {
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    if (busy) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

void CMainFrame::setProgressBar(int position) {
    if (QProgressBar* bar = m_statusBar->progress()) {
        bar->setValue(std::clamp(position, 0, kProgressFull));
    }
}

int CMainFrame::progressBarPosition() const {
    const QProgressBar* bar = m_statusBar->progress();
    return bar ? bar->value() : 0;
}

// Repainted at once, since a long operation may keep the event loop from drawing the new text.
void CMainFrame::showPaneText(const QString& text) {
    m_statusBar->SetPaneText(0, text);
    m_statusBar->repaint();
}

// The bar and the pane follow only a percent above the mark: after 40, a call with 30 leaves both
// as they are, though its text still becomes the finishing text. Zero or less shows no wait
// cursor.
void CMainFrame::ShowProgress(int percent, const std::optional<QString>& text) {
    const QString shown = text ? *text : QString::fromUtf16(kSavingText);
    m_finishingText = shown;
    // Without a stored count, OnTimer shows the finishing text whatever the store reports.
    m_failedSavesAtAnimation.reset();
    const int previousMark = m_progressMark;
    const bool raised = percent > m_progressMark;
    if (raised) {
        m_progressMark = percent;
    }
    m_finishingPending = true;
    setBusy(true);
    if (percent <= 0) {
        setBusy(false);
    } else if (percent >= kProgressFull) {
        setBusy(false);
        // With a mark of 40, a call with 100 sets the bar to 40 here and to 100 in the raised
        // branch below. The first tick then finds it full and shows the finishing text, the second
        // clears everything.
        setProgressBar(previousMark);
        m_progressTimer.start(kProgressFinishTickMs);
        showPaneText(shown);
    }
    if (raised) {
        setProgressBar(m_progressMark);
        if (m_statusBar->GetPaneText(0) != shown) {
            showPaneText(shown);
        }
    }
}

void CMainFrame::RunSaveAnimation(const std::optional<QString>& runningText,
                                  const std::optional<QString>& finishingText) {
    m_runningText = runningText ? *runningText : QString::fromUtf16(kSavingText);
    // A running text given alone serves as the finishing text too; the standard saved text appears
    // only when neither is given.
    m_finishingText = finishingText ? *finishingText : runningText ? *runningText : QString::fromUtf16(kSavedText);
    m_failedSavesAtAnimation = store::storeState().failedSaves;
    m_progressMark = 0;
    m_finishingPending = true;
    setProgressBar(0);
    m_progressTimer.start(kSaveAnimationTickMs);
    showPaneText(m_runningText);
}

// After RunSaveAnimation the first tick moves the bar from 0 to 10 and the tenth from 90 to 100.
// The eleventh shows the finishing text and the twelfth empties the bar and the pane and stops the
// timer, about 180 ms in all.
void CMainFrame::OnTimer(int id) {
    if (id != kProgressTimer) {
        return;
    }
    const int position = progressBarPosition();
    if (position >= kProgressFull || m_progressMark >= kProgressFull) {
        setBusy(false);
        if (m_finishingPending) {
            // If the count was 2 at the start and is 3 now, a save failed meanwhile and the pane
            // is emptied instead of announcing success.
            const bool failed =
                m_failedSavesAtAnimation && store::storeState().failedSaves != *m_failedSavesAtAnimation;
            showPaneText(failed ? QString() : m_finishingText);
            m_finishingPending = false;
        } else {
            setProgressBar(0);
            m_progressTimer.stop();
            showPaneText(QString());
            m_progressMark = 0;
        }
        return;
    }
    // A mark ahead of the bar means the tick has nothing to advance.
    if (position < m_progressMark) {
        return;
    }
    m_progressMark = position;
    const int next = std::min(position + kSaveAnimationStep, kProgressFull);
    setProgressBar(next);
    if (next >= kProgressFull) {
        setBusy(false);
    }
    showPaneText(m_runningText);
}

const platform::paint::Font* CMainFrame::GetFont(int slot) const {
    return slot >= 0 && slot < kFrameFontSlots ? m_fonts[static_cast<size_t>(slot)].get() : nullptr;
}

// The pointer leads into the frame's own table, so it must not outlive the frame. A slot out of
// range gives null, like an empty one.
const QBrush* CMainFrame::GetBrush(int slot) const {
    if (slot < 0 || slot >= kFrameBrushSlots || !m_brushes[static_cast<size_t>(slot)]) {
        return nullptr;
    }
    return &*m_brushes[static_cast<size_t>(slot)];
}

void CMainFrame::ApplySettingsFonts(QWidget* dialog) const {
    const platform::paint::Font* bold = GetFont(kBoldDialogFont);
    const platform::paint::Font* regular = GetFont(kRegularDialogFont);
    if (bold && regular) {
        // The qualified name is needed: a plain ApplySettingsFonts would find this member, not the
        // function in platform::ui.
        platform::ui::ApplySettingsFonts(dialog, bold->qfont(), regular->qfont());
    }
}

// Either request makes both caches, so FindAchievementCache afterwards finds the other one too.
// The factory from InstallServices must be set, and the reference ends with
// DeleteAchievementCaches unless the cache is shared elsewhere.
reports::CDbClassAchievement& CMainFrame::GetAchievementCache(bool absentCountsAsZero) {
    if (!m_absentAsZeroCache) {
        m_absentAsZeroCache = m_makeAchievementCache(true);
    }
    if (!m_absentLeftOutCache) {
        m_absentLeftOutCache = m_makeAchievementCache(false);
    }
    return absentCountsAsZero ? *m_absentAsZeroCache : *m_absentLeftOutCache;
}

reports::CDbClassAchievement* CMainFrame::FindAchievementCache(bool absentCountsAsZero) const {
    return absentCountsAsZero ? m_absentAsZeroCache.get() : m_absentLeftOutCache.get();
}

void CMainFrame::DeleteAchievementCaches() {
    m_absentAsZeroCache.reset();
    m_absentLeftOutCache.reset();
}

void CMainFrame::SetCriteriaPopup(std::unique_ptr<platform::ui::Dialog> popup) {
    m_criteriaPopup = std::move(popup);
}

void CMainFrame::DeleteCriteriaPopup() {
    m_criteriaPopup.reset();
}

// The sound setting is read at each call, so a change takes effect with the next clip.
void CMainFrame::PlayVoiceClip(int clip) {
    if (m_classContext && m_classContext->applicationState().soundOn) {
        voice().PlayClip(clip);
    }
}

void CMainFrame::SpeakNumber(int value) {
    if (m_classContext && m_classContext->applicationState().soundOn) {
        voice().SpeakNumber(value);
    }
}

// The cast gives null when no main window is set or when it is not a CMainFrame, so callers have
// to check.
CMainFrame* GetMainFrame() {
    return dynamic_cast<CMainFrame*>(platform::ui::mainWindow());
}

}  // namespace app

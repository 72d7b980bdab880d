/*
 * Registers the program's screens by dialog template and builds two start-up helpers, the version
 * check and the close channel. RegisterProgramScreens is the entry point and calls the group
 * functions, some of which live in sibling sources. A factory runs with the dialog that asks for
 * the screen and takes class data from the main frame at that moment, not at registration.
 * Factories that need a frame, an open class or a certain kind of owner return null when it is
 * absent. Some entries also carry a refresh hook, which receives the screen and the id of the
 * dialog that changed something.
 */
#include "program/ProgramScreens.h"

#include "accounts/CDataTakeOut.h"
#include "accounts/DataTakeOutIds.h"
#include "accounts/OnlineVersionCheck.h"
#include "accounts/classpages/CChgCfgCls.h"
#include "accounts/classpages/CChgCfgFileCfg.h"
#include "accounts/classpages/ClassSettingsPageIds.h"
#include "accounts/classpages/FileSettingsPageIds.h"
#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "common/Product.h"
#include "evalscreens/CEvEdit.h"
#include "evalscreens/CEvalPoint.h"
#include "evalscreens/EvEditIds.h"
#include "evalscreens/EvalPointIds.h"
#include "platform/ipc/CloseChannel.h"
#include "records/views/CGuideReport.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/class/screens/CClsRepScore.h"
#include "reports/class/screens/CClsRepScoreSubjectPoint.h"
#include "reports/class/screens/CClsRepUnit.h"
#include "reports/class/screens/CRepRngSetng.h"
#include "reports/class/screens/CRepScoreDspChg.h"
#include "reports/class/screens/FrameGradeEditor.h"
#include "reports/class/screens/GradeEditorIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/class/screens/ScoreMarkDialogIds.h"
#include "reports/class/screens/UnitTotalsIds.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/sheets/CSealMeibo.h"
#include "reports/sheets/SealMeiboIds.h"
#include "scores/CEvaluationKeyBoardDlg.h"
#include "scores/CScorePoint.h"
#include "scores/CScoreSubject.h"
#include "scores/CScoreSubjectKeyBoardDlg.h"
#include "scores/CScoreUnit.h"
#include "scores/KeyboardIds.h"
#include "scores/ScoreScreenIds.h"
#include "settings/CChgCfgExamScreenBottom.h"
#include "settings/CChgCfgNameList.h"
#include "settings/CUnitSetting.h"
#include "settings/CViewPoint.h"
#include "settings/NameListIds.h"
#include "settings/TestSettingsScreenIds.h"
#include "settings/UnitSettingIds.h"
#include "settings/ViewPointIds.h"
#include "version/CVersionPopup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace program {

// One call covers every group: those not called here directly are reached through
// RegisterClassReportDialogs. A new group function has to be called from one of these two places,
// or its screens stay unknown to the registry.
void RegisterProgramScreens() {
    app::RegisterScreen(accounts::takeout::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<accounts::CDataTakeOut>(); }});
    app::RegisterScreen(settings::screen::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<settings::CChgCfgExamScreenBottom>(); }});
    app::RegisterScreen(settings::namelist::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<settings::CChgCfgNameList>(); }});
    app::RegisterScreen(settings::unitscreen::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<settings::CUnitSetting>(); }});
    app::RegisterScreen(settings::viewpointscreen::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<settings::CViewPoint>(); }});
    app::RegisterScreen(accounts::classpage::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<accounts::CChgCfgCls>(); }});
    app::RegisterScreen(accounts::filepage::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<accounts::CChgCfgFileCfg>(); }});
    app::RegisterScreen(reports::sealscreen::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<reports::CSealMeibo>(); }});
    RegisterScoreScreens();
    RegisterEvaluationEntryScreen();
    RegisterEntryScreenDialogs();
    RegisterEvaluationSettingScreens();
    // This call brings in five further groups: viewpoint totals, score distribution, grade list,
    // score lists and unit totals. They must not be listed here as well, or they would be
    // registered twice.
    RegisterClassReportDialogs();
    RegisterGradeTotalScreens();
    RegisterIndividualReportScreens();
    RegisterMoralScreens();
    RegisterSentenceEditors();
    RegisterYearComparisonScreens();
    RegisterSchoolSupportFormatScreen();
    RegisterMasterBrowserPage();
    RegisterSchoolSupportScreens();
    app::ScreenEntry popup;
    // Unlike the factories above, this one passes the asking dialog on to the screen it makes.
    popup.make = [](platform::ui::Dialog& owner) { return std::make_unique<version::CVersionPopup>(&owner); };
    app::RegisterScreen(app::kVersionPopupDialog, std::move(popup));
    // The main view shows the print preview in place of the main menu.
    app::InstallPrintPreviewFactory([](QWidget* parent) -> app::PrintPreviewPanel* {
        // Held as a raw pointer because the factory's result is one; until it is returned, each
        // failing path has to delete it.
        auto* preview = new reports::CPrintPreviewDlg(parent);
        // Construction and creation are separate steps. When create() fails the object is deleted
        // and null is returned, so the main view never receives a half-built panel.
        if (!preview->create()) {
            delete preview;
            return nullptr;
        }
        // Done only after create() has succeeded and before the main view receives the panel,
        // which takes the menu's place there.
        preview->releaseFixedSize();
        return preview;
    });
}

void RegisterScoreScreens() {
    // Wraps a bare factory in an entry that sets only the maker and leaves the other members at
    // their defaults, so none of these screens has a refresh hook.
    const auto screen = [](app::ScreenFactory make) {
        app::ScreenEntry entry;
        entry.make = std::move(make);
        return entry;
    };
    app::RegisterScreen(scores::kScoreSubjectDialog,
                        screen([](platform::ui::Dialog&) { return std::make_unique<scores::CScoreSubject>(); }));
    app::RegisterScreen(scores::kScoreUnitDialog,
                        screen([](platform::ui::Dialog&) { return std::make_unique<scores::CScoreUnit>(); }));
    app::RegisterScreen(scores::kScorePointDialog,
                        screen([](platform::ui::Dialog&) { return std::make_unique<scores::CScorePoint>(); }));
    // The keyboards serve the entry screen that asks for them.
    app::RegisterScreen(
        scores::kScoreKeyboardDialog, screen([](platform::ui::Dialog& owner) {
            // The cast gives null when the asking dialog is not a CScoreEvalSetBase. The keyboard
            // is made all the same, with that null in place of its entry screen.
            return std::make_unique<scores::CScoreSubjectKeyBoardDlg>(dynamic_cast<app::CScoreEvalSetBase*>(&owner));
        }));
    app::RegisterScreen(
        scores::kEvaluationKeyboardDialog, screen([](platform::ui::Dialog& owner) {
            // Follows the same pattern as the score keyboard: the owner is passed as a
            // CScoreEvalSetBase, or as null when it is something else.
            return std::make_unique<scores::CEvaluationKeyBoardDlg>(dynamic_cast<app::CScoreEvalSetBase*>(&owner));
        }));
}

void RegisterClassReportDialogs() {
    RegisterViewpointTotalsScreen();
    RegisterScoreDistributionScreen();
    // The marks belong to the open class, held by the frame's evaluation manager.
    app::RegisterScreen(reports::classscreens::marks::kTemplate,
                        {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
                            app::CMainFrame* frame = app::GetMainFrame();
                            // The frame is tested first because the class test is made through it.
                            // Null means that no dialog is made, and the evaluation manager is not
                            // touched without an open class.
                            if (!frame || !frame->IsClassOpen()) {
                                return nullptr;
                            }
                            return std::make_unique<reports::classscreens::CRepScoreDspChg>(
                                frame->GuideRepEvaluationMgr(), &owner);
                        }});
    // The tally range of the open class, for every page that offers it.
    app::RegisterScreen(app::kTallyRangeDialog,
                        {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
                            app::CMainFrame* frame = app::GetMainFrame();
                            // The dialog receives only its owner, yet it is refused without an
                            // open class, since the range it edits belongs to that class.
                            if (!frame || !frame->IsClassOpen()) {
                                return nullptr;
                            }
                            return std::make_unique<reports::classscreens::CRepRngSetng>(&owner);
                        }});
    // The per-term grade editor the class score list opens over itself; the guidance record runs it on the pupil it
    // shows with its own grades, results and level count.
    app::RegisterScreen(reports::classscreens::gradeedit::kTemplate,
                        {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
                            // The owner's type decides the data source. For a guidance record the
                            // editor gets the addresses of that record's own grades and results,
                            // not copies, so the record must stay alive while the editor uses
                            // them. This branch does not consult the main frame.
                            if (auto* guide = dynamic_cast<records::views::CGuideReport*>(&owner)) {
                                return std::make_unique<reports::classscreens::CClsRepScoreEvlSet>(
                                    guide->shownPupil(), guide->CurrentLevels(), &guide->grades(), &guide->results(),
                                    &owner);
                            }
                            // Any other owner, such as the class score list, takes this path,
                            // where the editor's data does not come from the owner's own members.
                            return reports::classscreens::FrameGradeEditor::Make(&owner);
                        }});
    RegisterGradeListScreen();
    RegisterScoreListScreens();
    RegisterUnitTotalsScreen();
}

void RegisterScoreListScreens() {
    using reports::classscreens::CClsRepScore;
    namespace scorelist = reports::classscreens::scorelist;
    // The class score list of the school-support page, on the open class's cache and evaluation manager.
    app::RegisterScreen(scorelist::kTemplate,
                        {[](platform::ui::Dialog&) -> std::unique_ptr<platform::ui::Dialog> {
                             // The entry is filled by position: the maker comes first, two members
                             // stay empty, and the refresh hook is fourth. Moving one of them
                             // would attach it to another role or fail to compile.
                             app::CMainFrame* frame = app::GetMainFrame();
                             if (!frame || !frame->IsClassOpen()) {
                                 return nullptr;
                             }
                             // Taken by reference, so the screen works on the frame's own class
                             // context; the open-class test above has to come first.
                             classcontext::CClassContext& context = frame->ClassContext();
                             // The class's absence setting picks the cache: with
                             // absentCountsAsZero true, the list is built on the cache kept for
                             // true. The setting is read when the screen is made.
                             return std::make_unique<CClsRepScore>(
                                 context, frame->GuideRepEvaluationMgr(),
                                 frame->GetAchievementCache(context.applicationState().absentCountsAsZero));
                         },
                         {},
                         {},
                         [](platform::ui::Dialog& screen, int changedBy) {
                             // The hook receives a plain Dialog, so the type is checked before use
                             // and a screen of another type is ignored. The list itself decides
                             // what the changedBy id means for it.
                             if (auto* list = dynamic_cast<CClsRepScore*>(&screen)) {
                                 list->Refresh(changedBy);
                             }
                         }});
    // The order dialog edits the layout of the list that opens it.
    app::RegisterScreen(
        scorelist::kOrderDialogTemplate, {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
            auto* list = dynamic_cast<CClsRepScore*>(&owner);
            app::CMainFrame* frame = app::GetMainFrame();
            // The dialog is given the layout inside the list's definition, so the owner must be a
            // score list that already has one. Another owner, a list without a definition, or a
            // missing frame gives null.
            if (!list || !list->definition() || !frame) {
                return nullptr;
            }
            // The layout comes from the opening list while the class context comes from the frame.
            // The owner is passed as well, which ties the dialog to the list it edits.
            return std::make_unique<reports::classscreens::CClsRepScoreSubjectPoint>(
                list->definition()->layout(), frame->ClassContext(), reports::classscreens::kSubjectMode, &owner);
        }});
}

void RegisterUnitTotalsScreen() {
    using reports::classscreens::CClsRepUnit;
    app::ScreenEntry entry;
    // Made without frame or owner, so this factory has no null path.
    entry.make = [](platform::ui::Dialog&) { return std::make_unique<CClsRepUnit>(); };
    entry.refresh = [](platform::ui::Dialog& screen, int changedBy) {
        if (auto* unit = dynamic_cast<CClsRepUnit*>(&screen)) {
            // The id goes on unfiltered: which dialogs call for a rebuild is decided by the
            // screen, not here.
            unit->RefreshAfter(changedBy);
        }
    };
    // Moved because the entry is not needed again; both hooks must be set before this line.
    app::RegisterScreen(reports::classscreens::unittotals::kTemplate, std::move(entry));
}

void RegisterEvaluationSettingScreens() {
    // The attitude screen opens the item editor over itself, for the open class.
    app::RegisterScreen(
        evalscreens::evedit::kTemplate, {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
            app::CMainFrame* frame = app::GetMainFrame();
            // Both the class context and the evaluation setting are read from the frame, so it has
            // to be checked before either is used.
            if (!frame) {
                return nullptr;
            }
            return std::make_unique<evalscreens::CEvEdit>(frame->ClassContext(), frame->EvaluationSetting(), &owner);
        }});
    app::RegisterScreen(evalscreens::evalpoint::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<evalscreens::CEvalPoint>(); }});
}

std::unique_ptr<accounts::VersionCheck> MakeVersionCheck() {
    // The certificate file and the address are read from the configuration on each call, so a
    // check made later uses the settings as they stand then.
    const common::CConfig& config = common::GetConfig();
    // Ownership is nested: the caller owns the check, and the check is handed the fetcher that
    // does the transfer.
    return std::make_unique<accounts::OnlineVersionCheck>(
        std::make_unique<accounts::HttpVersionFileFetcher>(config.updateCaFile()), config.versionFileUrl());
}

std::unique_ptr<platform::ipc::CloseChannel> OpenCloseChannel(app::CMainFrame& frame) {
    auto channel = std::make_unique<platform::ipc::CloseChannel>();
    // A QPointer turns null when the frame is destroyed. The handlers below run later from the
    // event loop and may outlive the frame, so they capture this instead of the reference and test
    // it before each use.
    QPointer<app::CMainFrame> target(&frame);
    // The process id in the name keeps two running copies with the same title apart: a request for
    // process 1200 does not reach process 1300.
    const bool listening = channel->listen(
        platform::ipc::closeChannelName(common::productTitle(), QCoreApplication::applicationPid()), [target] {
            // After the message that asked: the asking dialog may still be unwinding.
            QTimer::singleShot(0, [target] {
                // Tested when the queued call runs, not when the message arrives, so a class
                // opened in between still blocks the close. A frame that has already gone ends
                // here too.
                if (!target || target->IsClassOpen()) {
                    qDebug() << "a close request was refused: a class is open";
                    return;
                }
                // A modal dialog would keep its own event loop running above the frame, so the
                // open ones are rejected before the frame is closed.
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    // Only visible modal dialogs are rejected, as if the user had cancelled them;
                    // hidden and modeless ones are left alone.
                    if (auto* dialog = qobject_cast<QDialog*>(window);
                        dialog && dialog->isVisible() && dialog->isModal()) {
                        dialog->reject();
                    }
                }
                // Closed in the same turn as a modal dialog it rejects, the frame would go without ending the
                // program: it closes once that turn is over.
                QTimer::singleShot(0, [target] {
                    // Tested again because the frame may have been destroyed between the two
                    // queued steps.
                    if (target) {
                        target->close();
                    }
                });
            });
        });
    // A failed listen is only logged: the program carries on, but cannot be asked to close this
    // way.
    if (!listening) {
        qDebug() << "the close channel could not be opened";
    }
    // The result is non-null even when listening failed, so a caller cannot take the pointer as
    // proof of an open channel. The caller owns it.
    return channel;
}

}  // namespace program

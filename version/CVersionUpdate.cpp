/*
 * Shows the program version and the state of the master data, and starts the two kinds of update
 * from there. onInitDialog binds the controls and fills them from version.ini and the installed
 * master archive; onCommand sends the button clicks on to OnStartUpdater and OnUpdateDatabase. The
 * data update runs in a nested modal dialog and closes this one afterwards, whereas the program
 * update goes through RunUpdaterHandOver and leaves this dialog open.
 */
#include "version/CVersionUpdate.h"

#include "app/ControlFonts.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "common/RunMode.h"
#include "platform/paint/ImageCache.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "version/CUpdateDB.h"
#include "version/MasterVersionInfo.h"
#include "version/UpdaterHandOver.h"
#include "version/VersionDialogIds.h"

#include <QPainter>

namespace version {

using namespace dialog;
using platform::ui::MessageIcon;

namespace {

constexpr int kVersionUpdateTextFont = 0;
constexpr int kButtonFont = 1;
constexpr int kVersionUpdateLinkFont = 10;
constexpr app::ControlFont kVersionUpdateFonts[] = {{dialog::kOkButton, kButtonFont},
                                                    {dialog::kVersion, kVersionUpdateTextFont},
                                                    {kDistribution, kVersionUpdateTextFont},
                                                    {dialog::kNotice, kVersionUpdateTextFont},
                                                    {dialog::kSupportLink, kVersionUpdateLinkFont},
                                                    {kUpdaterButton, kButtonFont},
                                                    {kUpdateDataButton, kButtonFont}};

}  // namespace

CVersionUpdate::CVersionUpdate(QWidget* parent) : Dialog(dialog::kDialog, platform::ui::WindowKind::Dialog, parent) {}

bool CVersionUpdate::onInitDialog() {
    app::ApplyControlFonts(*this, kVersionUpdateFonts);
    m_version.SubclassDlgItem(dialog::kVersion, this);
    m_distribution.SubclassDlgItem(kDistribution, this);
    m_notice.SubclassDlgItem(dialog::kNotice, this);
    if (m_linkLabel.SubclassDlgItem(dialog::kSupportLink, this)) {
        m_link.Attach(m_linkLabel);
    }
    for (controls::CExStatic* label : {&m_version, &m_distribution, &m_notice}) {
        label->SetNoFrame(true);
    }
    m_okButton.SubclassDlgItem(dialog::kOkButton, this);
    m_updaterButton.SubclassDlgItem(kUpdaterButton, this);
    m_updateDataButton.SubclassDlgItem(kUpdateDataButton, this);
    // This variant loses the updater button alone; the button for the master data stays, so
    // OnUpdateDatabase can still be reached.
    if (common::runMode().variant == common::Variant::SharedSystemFolder) {
        showItem(kUpdaterButton, false);
    }

    m_notice.setText(QString::fromUtf16(kNoticeLine));
    // Set ahead of the master read, so the program version does not depend on the archive. It
    // shows as 0 when version.ini has no number.
    m_version.setText(QString::fromUtf16(kVersionFormat).arg(InstalledVersionNumber()));
    const std::optional<MasterVersionInfo> info = ReadVersionInfo();
    if (!info) {
        platform::ui::messageBox(this, QString::fromUtf16(dialog::kReadFailedMessage),
                                 QString::fromUtf16(common::kErrorCaption), platform::ui::MessageIcon::Exclamation);
        endDialog(platform::ui::IDCANCEL);
        return true;
    }
    // The date arrives as the text stored in the archive, so it goes into the format as it is,
    // without FormatDate.
    m_distributionDate = info->distributionDate;
    m_link.SetAddress(info->supportPage);
    m_distribution.setText(QString::fromUtf16(kDistributionFormat).arg(m_distributionDate));
    m_linkLabel.setText(info->supportPage);
    return true;
}

void CVersionUpdate::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case dialog::kOkButton:
            endDialog(platform::ui::IDOK);
            break;
        case kUpdaterButton:
            OnStartUpdater();
            break;
        case kUpdateDataButton:
            OnUpdateDatabase();
            break;
        default:
            break;
    }
}

// Declining the warning keeps this dialog open. Once CUpdateDB has run, the dialog ends with IDOK
// whatever its result, even after a cancel there, and the distribution date shown here is not read
// again.
void CVersionUpdate::OnUpdateDatabase() {
    if (platform::ui::messageBox(this, QString::fromUtf16(kUpdateWarning), QString::fromUtf16(kUpdateWarningCaption),
                                 platform::ui::MessageIcon::Question,
                                 platform::ui::MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    CUpdateDB update(this);
    update.doModal();
    endDialog(platform::ui::IDOK);
}

// The event is a member, not a local, because the updater may set it again after the wait has
// returned; it has to live as long as the dialog.
void CVersionUpdate::OnStartUpdater() {
    const HandOverResult result =
        RunUpdaterHandOver(m_handOverEvent, common::GetConfig().versionFileUrl(), [this](bool waiting) {
            // Events go on being handled during the wait, so the dialog is disabled to keep a
            // second click from starting another hand-over or closing it midway.
            setEnabled(!waiting);
            // Brought forward again, never shown again: the updater may have closed it already.
            if (QWidget* frame = parentWidget() ? parentWidget()->window() : nullptr; !waiting && frame->isVisible()) {
                frame->raise();
            }
        });
    const auto error = [this](const QString& text) {
        platform::ui::messageBox(this, text, platform::ui::applicationTitle(), platform::ui::MessageIcon::Stop);
    };
    // Failures are reported here and the dialog stays open. A start failure has no code to show; a
    // wait that runs out arrives as WaitFailed with 0x102, which arg() writes in decimal as 258.
    switch (result.kind) {
        case HandOverResult::Kind::Finished:
            break;
        case HandOverResult::Kind::EventFailed:
            error(QString::fromUtf16(kEventFailedFormat).arg(result.code));
            break;
        case HandOverResult::Kind::StartFailed:
            error(QString::fromUtf16(kStartFailedMessage));
            break;
        case HandOverResult::Kind::WaitFailed:
            error(QString::fromUtf16(kWaitFailedFormat).arg(result.code));
            break;
    }
}

// The picture is drawn from the top left corner before the base class paints. LoadResource and
// DrawCachedImage share one name, so the load has to come first for the draw to find its image.
void CVersionUpdate::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    platform::paint::PaintContext pc(painter);
    const QString name = QString::fromUtf16(kBackgroundName);
    platform::paint::ImageCache::LoadResource(name, kBackgroundPicture);
    pc.DrawCachedImage(name, 0, 0);
    Dialog::paintEvent(event);
}

}  // namespace version

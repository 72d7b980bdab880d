/*
 * Fills an information dialog about the open class once, in onInitDialog, and then waits for OK.
 * The archive path and the class header come from the main frame's class context; ReadData fetches
 * the update time and the support address and leaves them in members for the texts set after it.
 * The link is attached to its label before the address is known, which works because SupportLink
 * looks the address up at the click.
 */
#include "version/CVersionPopup.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "classcontext/CClassContext.h"
#include "common/MessageCaptions.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "version/MasterVersionInfo.h"
#include "version/VersionDialogIds.h"

namespace version {

using namespace popup;

namespace {

constexpr int kVersionFont = 4;
constexpr int kVersionPopupTextFont = 0;
constexpr int kNoticeFont = 7;
constexpr int kLinkFont = 10;

constexpr app::ControlFont kVersionPopupFonts[] = {{kVersion, kVersionFont},
                                                   {kLastUpdate, kVersionPopupTextFont},
                                                   {kLocationCaption, kVersionPopupTextFont},
                                                   {kLocation, kVersionPopupTextFont},
                                                   {kNotice, kNoticeFont},
                                                   {kSupportLink, kLinkFont}};

}  // namespace

CVersionPopup::CVersionPopup(QWidget* parent) : Dialog(popup::kDialog, platform::ui::WindowKind::Dialog, parent) {}

bool CVersionPopup::onInitDialog() {
    app::ApplyControlFonts(*this, kVersionPopupFonts);
    m_version.SubclassDlgItem(kVersion, this);
    m_lastUpdate.SubclassDlgItem(kLastUpdate, this);
    m_locationCaption.SubclassDlgItem(kLocationCaption, this);
    m_notice.SubclassDlgItem(kNotice, this);
    if (m_linkLabel.SubclassDlgItem(kSupportLink, this)) {
        m_link.Attach(m_linkLabel);
    }
    for (controls::CExStatic* label : {&m_version, &m_lastUpdate, &m_locationCaption, &m_notice}) {
        label->SetNoFrame(true);
    }
    m_okButton.SubclassDlgItem(kOkButton, this);

    m_notice.setText(QString::fromUtf16(kNoticeLine));
    // Without a main frame the location stays empty, and ReadData below fails for the same reason,
    // so the dialog closes after the message.
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        m_location = frame->ClassContext().archivePath();
    }
    setItemText(kLocation, m_location);
    m_version.setText(QString::fromUtf16(kVersionText));

    if (!ReadData()) {
        platform::ui::messageBox(this, QString::fromUtf16(kReadFailedMessage),
                                 QString::fromUtf16(common::kErrorCaption), platform::ui::MessageIcon::Exclamation);
        endDialog(platform::ui::IDCANCEL);
        return true;
    }
    m_lastUpdate.setText(QString::fromUtf16(kLastUpdateFormat).arg(FormatDate(m_lastUpdateTime)));
    m_linkLabel.setText(m_link.address());
    return true;
}

// False without a main frame, or when the configuration gives no update time for the open class's
// grade and name; m_lastUpdateTime then keeps its old value.
bool CVersionPopup::ReadData() {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame) {
        return false;
    }
    const classcontext::ClassHeader& header = frame->ClassContext().screen().header;
    const std::optional<QDateTime> updated = ReadOpenClassUpdateTime(header.grade, header.className);
    // Stored before the update time is checked, so supportPage() has the address even when the
    // class is not listed and the dialog ends with IDCANCEL.
    m_link.SetAddress(ReadSupportPage());
    if (!updated) {
        return false;
    }
    m_lastUpdateTime = *updated;
    return true;
}

void CVersionPopup::onCommand(int id, int code) {
    if (id == kOkButton && code == platform::ui::BN_CLICKED) {
        endDialog(platform::ui::IDOK);
    }
}

}  // namespace version

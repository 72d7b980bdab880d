/*
 * Sets the new master archive against the installed one before a data update goes ahead. The
 * constructor keeps the path of the copy; onInitDialog reads both distribution dates through
 * showDistributionDate, adds the last update time from the configuration, and recolours the
 * question when the new data is older. A click then ends the dialog with the answer, while an
 * unreadable archive ends it from inside onInitDialog.
 */
#include "version/CUpdateDBCert.h"

#include "app/ControlFonts.h"
#include "common/ConfigPaths.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Notifications.h"
#include "version/MasterVersionInfo.h"
#include "version/VersionDialogIds.h"

namespace version {

using namespace update;

namespace {

constexpr int kUpdateDBCertTextFont = 0;
constexpr int kUpdateDBCertLabelFont = 1;
constexpr app::ControlFont kUpdateDBCertFonts[] = {{kCurrentGroup, kUpdateDBCertLabelFont},
                                                   {kNewGroupCert, kUpdateDBCertLabelFont},
                                                   {kConfirmButton, kUpdateDBCertLabelFont},
                                                   {kCertCancelButton, kUpdateDBCertLabelFont},
                                                   {kCurrentDateCaption, kUpdateDBCertTextFont},
                                                   {kCurrentDate, kUpdateDBCertTextFont},
                                                   {kCurrentUpdateCaption, kUpdateDBCertTextFont},
                                                   {kCurrentUpdate, kUpdateDBCertTextFont},
                                                   {kNewDateCaption, kUpdateDBCertTextFont},
                                                   {kNewDate, kUpdateDBCertTextFont},
                                                   {kQuestion, kUpdateDBCertTextFont}};

}  // namespace

// An empty path leaves m_newArchive without a value, which onInitDialog takes as the sign to leave
// out its whole set-up.
CUpdateDBCert::CUpdateDBCert(const QString& newArchiveCopy, QWidget* parent)
    : Dialog(kCertDialog, platform::ui::WindowKind::Dialog, parent) {
    if (newArchiveCopy.isEmpty()) {
        platform::ui::appMessageBox(QString::fromUtf16(kBadPathMessage));
    } else {
        m_newArchive = newArchiveCopy;
    }
}

// nullopt means that the message has been shown and the dialog already ended with kUnreadable, so
// the caller has nothing left to do but return. A readable archive with an invalid date still
// counts as success; its display then stays blank.
std::optional<QDateTime> CUpdateDBCert::showDistributionDate(const QString& archive, controls::CExStatic& display) {
    const std::optional<QDateTime> date = ReadDistributionDate(archive);
    if (!date) {
        platform::ui::appMessageBox(QString::fromUtf16(kQueryFailedMessage));
        endDialog(kUnreadable);
        return std::nullopt;
    }
    display.setText(FormatDate(*date));
    return date;
}

bool CUpdateDBCert::onInitDialog() {
    if (!m_newArchive) {
        return true;
    }
    app::ApplyControlFonts(*this, kUpdateDBCertFonts);
    // The statics are bound to their dialog items before a date is read, since
    // showDistributionDate writes straight into them.
    m_newDate.SubclassDlgItem(kNewDate, this);
    m_currentDate.SubclassDlgItem(kCurrentDate, this);
    m_currentUpdate.SubclassDlgItem(kCurrentUpdate, this);
    m_question.SubclassDlgItem(kQuestion, this);
    m_confirmButton.SubclassDlgItem(kConfirmButton, this);
    m_cancelButton.SubclassDlgItem(kCertCancelButton, this);
    for (controls::CExStatic* display : {&m_newDate, &m_currentDate, &m_currentUpdate, &m_question}) {
        display->SetBackColor(kDisplayBackground);
        display->SetBorder(1, kDisplayBackground);
    }

    const std::optional<QDateTime> newDate = showDistributionDate(*m_newArchive, m_newDate);
    if (!newDate) {
        return true;
    }
    const std::optional<QDateTime> currentDate = showDistributionDate(common::GetBaseArchivePath(), m_currentDate);
    if (!currentDate) {
        return true;
    }
    m_currentUpdate.setText(FormatDate(ReadConfigUpdateTime()));
    // Both dates must be valid before they are compared, so a missing date gives no warning. The
    // comparison is strict: installed data one day newer than the copy turns the question red,
    // equal dates leave it as it was.
    if (newDate->isValid() && currentDate->isValid() && *currentDate > *newDate) {
        m_warnsOfOlder = true;
        m_question.setText(QString::fromUtf16(kOlderWarning));
        m_question.SetTextColor(kWarningColour);
    }
    return true;
}

void CUpdateDBCert::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    if (id == kConfirmButton) {
        endDialog(kConfirmed);
    } else if (id == kCertCancelButton) {
        endDialog(kCancelled);
    }
}

}  // namespace version

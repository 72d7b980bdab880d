/*
 * Creates the control first, and hides it and ties it to its owner only once creation has
 * succeeded.
 */
#include "support/screens/HiddenReportControl.h"

#include "platform/ui/Dialog.h"
#include "reports/engine/CExReport.h"

namespace support::screens {

reports::CExReport* CreateHiddenReportControl(platform::ui::Dialog& window, int placeholder,
                                              reports::ReportOwner& owner) {
    auto* report = new reports::CExReport(&window);
    if (!report->Create(placeholder, &window)) {
        // A control that could not be created is freed here, so the caller gets null.
        delete report;
        return nullptr;
    }
    report->hide();
    report->SetOwner(&owner);
    return report;
}

}  // namespace support::screens

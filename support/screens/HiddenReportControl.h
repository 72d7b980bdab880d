#pragma once

namespace platform::ui {
class Dialog;
}  // namespace platform::ui

namespace reports {
class CExReport;
class ReportOwner;
}  // namespace reports

namespace support::screens {

// The report control a school-support window keeps hidden on its placeholder: it holds the books its outputs
// print and write, with the window as the owner that builds their pages. Null when it cannot be made.
reports::CExReport* CreateHiddenReportControl(platform::ui::Dialog& window, int placeholder,
                                              reports::ReportOwner& owner);

}  // namespace support::screens

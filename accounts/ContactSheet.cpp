/*
 * Keeps one process-wide maker function for contact sheets: until a maker has been installed,
 * asking for a sheet gives nullptr.
 */
#include "accounts/ContactSheet.h"

namespace accounts {

namespace {

ContactSheetMaker& installed() {
    static ContactSheetMaker maker;
    return maker;
}

}  // namespace

void InstallContactSheetMaker(ContactSheetMaker maker) {
    installed() = std::move(maker);
}

std::unique_ptr<ContactSheet> MakeContactSheet(platform::ui::Dialog& parent) {
    return installed() ? installed()(parent) : nullptr;
}

}  // namespace accounts

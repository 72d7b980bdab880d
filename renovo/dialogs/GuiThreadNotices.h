#pragma once

#include "platform/notices/Notices.h"

namespace renovo {

// The updater's notices: its workers ask their questions on the window thread, where the message boxes live,
// and wait there for the answer; the window thread asks at once.
class GuiThreadNotices final : public platform::notices::Notices {
public:
    explicit GuiThreadNotices(platform::notices::Notices& shown);
    int show(const platform::notices::Notice& notice) override;

private:
    platform::notices::Notices& m_shown;
};

}  // namespace renovo

#pragma once

namespace platform::ui {
class Dialog;
}

namespace accounts {

// The check for a newer published version of the program that the login screen starts once it is set up (never in
// a taken-out copy). The login screen shows its two update notices when the check knows of a newer version: at
// once when Start says so, or when the check reports back with WM_VERSIONCHECKED to the screen.
class VersionCheck {
public:
    virtual ~VersionCheck() = default;
    // Starts the check for the screen; true when a newer version is known already and no check was started.
    virtual bool Start(platform::ui::Dialog& loginScreen) = 0;
    // After the report: a newer version than the installed one was published.
    virtual bool NewerVersionPublished() = 0;
};

}  // namespace accounts

#pragma once

namespace app {

// The screen the login view hosts, as the frame knows it: returning to the login view resets it and lists the
// classes afresh.
class LoginScreen {
public:
    virtual ~LoginScreen() = default;
    virtual void ResetLogin() = 0;
    virtual void RefreshClassList() = 0;
};

}  // namespace app

#pragma once

#include "app/CNewClsWait.h"

namespace app {

// The template of the wait window with a stop button: the wait window's two lines and the button.
inline constexpr int kStoppableWaitTemplate = 388;
inline constexpr int kStoppableWaitFirstLine = kWaitFirstLine;
inline constexpr int kStoppableWaitSecondLine = kWaitSecondLine;
inline constexpr int kStoppableWaitStop = 7083;

// The program's wait window for a long job the user may stop: the two lines of the wait window and a 中止 button,
// in front of the caller's window. The job runs on the user-interface thread and asks stopRequested() between its
// steps, which lets the window take the click (and Esc) while every other window of the program waits.
class StoppableWait : public CNewClsWait {
public:
    StoppableWait();

    // Whether 中止 was pressed: the events that wait are let through here first. A job asks between short steps
    // (a row): with nothing waiting that costs it microseconds.
    bool stopRequested();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onCancel() override { m_stop = true; }

private:
    bool m_stop = false;
};

}  // namespace app

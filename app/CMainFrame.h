#pragma once

#include <QMainWindow>

namespace app {

inline constexpr int kClientWidth = 950;
inline constexpr int kClientHeight = 685;

// The program's single top-level window with its fixed client area.
class CMainFrame : public QMainWindow {
public:
    CMainFrame();

    // Builds the window; false ends start-up.
    bool Create();

    bool IsClassOpen() const { return m_classOpen; }
    void SetClassOpen(bool open) { m_classOpen = open; }

private:
    bool m_classOpen = false;
};

}  // namespace app

#pragma once

#include <QStatusBar>

#include <span>
#include <vector>

class QLabel;
class QProgressBar;

namespace controls {

// Indicator of the message pane, which takes the free width.
inline constexpr int ID_SEPARATOR = 0;

// A status bar of panes with a progress bar embedded in pane 1. Pane 0 shows messages and hints.
class CExStatusBar : public QStatusBar {
public:
    explicit CExStatusBar(QWidget* parent = nullptr);

    // One pane per indicator id; ID_SEPARATOR is the stretching message pane, others are fixed panes.
    void SetIndicators(std::span<const int> ids);
    int paneCount() const { return static_cast<int>(m_panes.size()); }
    // Gives a fixed pane its id and width.
    void SetPaneInfo(int index, int id, int width);
    void SetPaneText(int index, const QString& text);
    QString GetPaneText(int index) const;
    int GetPaneWidth(int index) const;

    // Makes pane 1 the progress pane and shows the progress bar in it; returns the previous progress pane (-1).
    int ShowProgressPane();
    int progressPane() const { return m_progressPane; }
    QProgressBar* progress() const { return m_progress; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeProgress();

    struct Pane {
        int id = 0;
        QLabel* label = nullptr;
    };
    std::vector<Pane> m_panes;
    QProgressBar* m_progress = nullptr;
    int m_progressPane = -1;
};

// The status bar of the main window, or null before it exists.
CExStatusBar* mainStatusBar();

}  // namespace controls

#pragma once

namespace scores {

// What the score services tell the user while they work, through the notices and the progress the program installs.

// The progress of a save, with the text "保存中...".
void ShowSaveProgress(int percent);
// "class.xml" of the open class cannot be read: store::CExceptionAppDb, whose catcher tells the user and ends the
// session.
[[noreturn]] void ThrowClassUnreadable();

// The progress of a save between its first mark (20) and the mark before the document is written (70): each
// step of the work moves it on, never back, and it never passes 70 however many steps there are.
class SaveProgress {
public:
    static constexpr int kStart = 20;
    static constexpr int kEnd = 70;
    static constexpr int kDone = 100;

    // Shows the start.
    explicit SaveProgress(int steps);
    // One step done; shows the new mark when it moved.
    void Step();
    int percent() const { return m_shown; }

private:
    int m_steps;
    int m_done = 0;
    int m_shown = kStart;
};

}  // namespace scores

/*
 * Enters a keyboard score into a grid cell and, separately, sounds it.
 */
#include "scores/KeyboardScoreEntry.h"

#include "app/CMainFrame.h"

namespace scores {

std::optional<int> WriteKeyboardScore(controls::CExGrid& grid, const controls::GridCellRef& cell, int value,
                                      int fullMarks) {
    const int score = value == -1 ? fullMarks : value;
    // Checked before anything is touched, so a refusal leaves cell and undo list alone: with full
    // marks 50, -1 becomes 50 and 51 is refused.
    if (score > fullMarks) {
        return std::nullopt;
    }
    controls::GridUndoList undo;
    grid.SetCellText(cell.column->name, cell.row, QString::number(score), false, true, &undo);
    grid.PushUndoStep(std::move(undo));
    grid.HandleKey(Qt::Key_Return, Qt::NoModifier);
    return score;
}

void SoundKeyboardScore(int score, int clip) {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        if (clip == -1) {
            frame->SpeakNumber(score);
        } else {
            frame->PlayVoiceClip(clip);
        }
    }
}

}  // namespace scores

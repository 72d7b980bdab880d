#pragma once

#include "controls/grid/CExGrid.h"

#include <optional>

namespace scores {

// A score from the number keyboard into the current cell: -1 stands for full marks. Written as one undo step and the
// cursor moves on, as a typed score does. Answers the score written, or nothing (and writes nothing) when it is over
// full marks.
std::optional<int> WriteKeyboardScore(controls::CExGrid& grid, const controls::GridCellRef& cell, int value,
                                      int fullMarks);

// Reads the score aloud, or plays the key's own clip when it has one (-1: none).
void SoundKeyboardScore(int score, int clip);

}  // namespace scores

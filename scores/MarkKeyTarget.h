#pragma once

#include <QString>

namespace scores {

// What the evaluation keyboard's mark keys call on the screen they serve: the attitude entry screen implements it
// beside the entry-screen base. The screen writes the mark into its current cell, colours it, records the undo step,
// moves on and plays the clip while sound is on.
class MarkKeyTarget {
public:
    virtual ~MarkKeyTarget() = default;
    // mark: "A" to "E"; voiceClip: the mark's clip (28 for A to 32 for E).
    virtual void InputMark(const QString& mark, int voiceClip) = 0;
};

}  // namespace scores

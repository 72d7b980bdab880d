#pragma once

#include <functional>

class QObject;

namespace platform::ui {

// Input a window applies a moment after it came (a mark key seen through first, the settled choice of a list).
// Whatever is held is applied in the order it was held: when its delay is over, or at the latest before the next
// key, composition, mouse press or close reaches any window; held keys also before an open edit ends. So a key typed
// ahead never lands before the keys typed earlier, each lands on the cell current at its turn, and none takes another's
// place.
//
// The action goes with its owner when the owner is destroyed. A settling hold (a list moved through) is replaced by
// the owner's next settling hold, and input that goes to the owner itself leaves it waiting.
void holdInput(QObject* owner, int delayMs, std::function<void()> apply, bool settling = false);

// Applies everything held now, in order; true when something was.
bool applyHeldInput();

// Applies the held keys now, in order; settling holds wait on. True when a key was applied.
bool applyHeldKeys();

// Whether the owner has input held.
bool isInputHeld(const QObject* owner);

// Drops what the owner holds without applying it.
void dropHeldInput(const QObject* owner);

}  // namespace platform::ui

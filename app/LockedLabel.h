#pragma once

namespace controls {
class CExStatic;
}

namespace app {

// Shows the label in its "taken out" look when the subject is out on another computer and this is not that
// computer's copy, and returns true; hides it and returns false otherwise.
bool PaintLockedControl(controls::CExStatic& label, int subjectCode);

}  // namespace app

#pragma once

namespace common {

enum class Variant { Standard = 0, SharedSystemFolder = 1, GradeList = 2 };

// How this run of the program was started; decided once at start-up.
struct RunMode {
    Variant variant = Variant::Standard;
    bool removableMedia = false;  // the program folder is on a removable drive, or the program runs taken out
    bool takeOut = false;         // "TakeOut.ini" stands beside the program: this is a taken-out copy
};

RunMode& runMode();

}  // namespace common

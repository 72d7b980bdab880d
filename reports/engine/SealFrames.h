#pragma once

#include <QString>

#include <vector>

namespace classcontext {
class ScreenSettingValues;
}

namespace reports {

// The name-seal settings the preview's seal mode follows (the class context's screen settings).
struct SealLayout {
    int sheetKind = 0;    // 0 3 by 16, 1 3 by 10, 2 desk cards 4 by 2
    int gradeForm = 0;    // 2 = no grade
    int classForm = 0;    // 2 = no class
    int copies = 0;       // seals per pupil less one
    int startRow = 1;     // 1-based
    int startColumn = 1;  // 1-based
    int sealCount = 0;    // pupils on the seal sheet plus one
};

// The layout as the class keeps it, every choice one the seal screen offers (a value past them reads as the row
// starts): the seal sheet is built from it and the preview takes the frames off where it put them.
SealLayout sealLayoutOf(const classcontext::ScreenSettingValues& values);

// One frame picture of a seal position: the report cell it is in and its picture's file name.
struct SealFrame {
    int page = 0;
    int column = 0;
    int row = 0;
    QString picture;

    bool operator==(const SealFrame&) const = default;
};

// The frame pictures the seal report draws around its label positions: those before the start position on the
// first sheet, then those of every seal of every pupil, sheet after sheet.
std::vector<SealFrame> sealFrames(const SealLayout& layout);

}  // namespace reports

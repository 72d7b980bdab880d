#pragma once

#include "classcontext/ClassRecords.h"
#include "reports/sheets/SealSettings.h"

#include <QString>

namespace reports {

// A name split at its first run of blanks (half-width or ideographic spaces): leading blanks are dropped, the
// blanks of the split too; everything after them, blanks included, is the second part.
struct NameParts {
    QString first;
    QString second;

    bool operator==(const NameParts&) const = default;
};
NameParts SplitNameAtBlank(const QString& text);

// How wide a name prints: 1 for a character below U+0080, 2 for any other.
int NameDisplayWidth(const QString& text);

// The texts of one pupil's seal: the grade-and-class line (empty when not shown) and the name in one or two parts,
// the honorific appended.
struct SealTexts {
    QString gradeClassLine;
    NameParts name;
    bool honorificOnSecond = false;
};
SealTexts sealTextsOf(const classcontext::_stPupilInfo& pupil, const SealSettings& settings);
QString sealGradeClassLine(const SealSettings& settings);

// The font slot of a seal's name on its sheet kind, and the sizes of the sixteen slots (tenths of a point).
int sealNameSlot(int sheetKind, const SealTexts& texts);
int sealSlotSize(int slot);
inline constexpr int kSealFontSlots = 16;
// The font slot of the grade-and-class line of a sheet kind.
int sealLineSlot(int sheetKind);

// How far down a desk card's vertical name column starts (screen pixels at 100 percent): the whole name in one
// column centred on the card, the first part at the top, the second one character lower.
enum class DeskColumn { Whole, First, Second };
int deskNameOffset(DeskColumn column, int slotSize, int length);

}  // namespace reports

/*
 * Turns the stored screen values of a class into SealSettings and gives the columns and rows of a
 * label sheet. Sheet kind, forms, copies and start position come from sealLayoutOf, the rest
 * straight from the values. The overload for a class context starts from the one for plain values
 * and then adds the header's texts.
 */
#include "reports/sheets/SealSettings.h"

#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "reports/engine/SealFrames.h"

namespace reports {

namespace {

constexpr int kColumns[kSealSheetKinds] = {3, 3, 4};
constexpr int kRows[kSealSheetKinds] = {16, 10, 2};

// Keeps a table index in range: a sheet kind of 3 or -1 falls back to 0, so sealRowsOf gives 16.
int withinOr(int value, int count, int fallback) {
    return value >= 0 && value < count ? value : fallback;
}

}  // namespace

int sealColumnsOf(int sheetKind) {
    return kColumns[withinOr(sheetKind, kSealSheetKinds, 0)];
}

int sealRowsOf(int sheetKind) {
    return kRows[withinOr(sheetKind, kSealSheetKinds, 0)];
}

SealSettings sealSettingsOf(const classcontext::ScreenSettingValues& values) {
    SealSettings s;
    // The layout as the preview reads it, so that it takes off the frames where the sheet put them.
    const SealLayout layout = sealLayoutOf(values);
    s.nameSource = values.Choice(classcontext::kRowSealNameSource, 0, 1);
    s.sheetKind = layout.sheetKind;
    s.gradeForm = layout.gradeForm;
    s.classForm = layout.classForm;
    // The last argument is the highest choice allowed, hence the count less one.
    s.honorific = values.Choice(classcontext::kRowSealHonorific, 0, kSealHonorifics - 1);
    s.copies = layout.copies;
    s.fontFace = values.Text(classcontext::kRowSealFontFace);
    s.nameColour = static_cast<ColorRef>(values.Number(classcontext::kRowSealNameColour));
    s.gradeClassColour = static_cast<ColorRef>(values.Number(classcontext::kRowSealGradeClassColour));
    s.breakAtBlank = values.Flag(classcontext::kRowSealBreakAtBlank);
    s.startRow = layout.startRow;
    s.startColumn = layout.startColumn;
    return s;
}

SealSettings sealSettingsOf(const classcontext::CClassContext& context) {
    SealSettings s = sealSettingsOf(context.screen().values);
    // Settings made from plain values alone leave both texts empty, and a grade-and-class line
    // would then show bare suffixes.
    s.gradeText = context.screen().header.gradeText;
    s.className = context.screen().header.className;
    return s;
}

}  // namespace reports

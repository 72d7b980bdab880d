/*
 * Reads the stored name-seal settings into one structure whose choices are all within range, so
 * that table lookups by them hold. A choice outside its range falls back to its first value
 * instead of being refused.
 */
#include "reports/engine/SealSettings.h"

#include "app/CClassContext.h"
#include "app/ClassScreenSettings.h"

namespace reports {

namespace {

constexpr int kColumns[kSealSheetKinds] = {3, 3, 4};
constexpr int kRows[kSealSheetKinds] = {16, 10, 2};

// The count is exclusive: for a count of 3 the values 0 to 2 pass, while -1 and 3 give the
// fallback.
int withinOr(int value, int count, int fallback) {
    return value >= 0 && value < count ? value : fallback;
}

}  // namespace

// An unknown sheet kind is answered as kind 0, here and for the rows, so the two always describe
// the same sheet.
int sealColumnsOf(int sheetKind) {
    return kColumns[withinOr(sheetKind, kSealSheetKinds, 0)];
}

int sealRowsOf(int sheetKind) {
    return kRows[withinOr(sheetKind, kSealSheetKinds, 0)];
}

SealSettings sealSettingsOf(const app::ScreenSettingValues& values) {
    SealSettings s;
    s.nameSource = values.Number(app::kRowSealNameSource) == 1 ? 1 : 0;
    // Must be set before the start row and column at the end, which are checked against this
    // kind's grid.
    s.sheetKind = withinOr(values.Number(app::kRowSealSheetKind), kSealSheetKinds, 0);
    s.gradeForm = withinOr(values.Number(app::kRowSealGradeForm), kSealForms, 0);
    s.classForm = withinOr(values.Number(app::kRowSealClassForm), kSealForms, 0);
    s.honorific = withinOr(values.Number(app::kRowSealHonorific), kSealHonorifics, 0);
    s.copies = withinOr(values.Number(app::kRowSealCopies), kSealMostCopies, 0);
    s.fontFace = values.Text(app::kRowSealFontFace);
    s.nameColour = static_cast<ColorRef>(values.Number(app::kRowSealNameColour));
    s.gradeClassColour = static_cast<ColorRef>(values.Number(app::kRowSealGradeClassColour));
    s.breakAtBlank = values.Flag(app::kRowSealBreakAtBlank);
    // Stored from 1 but checked from 0, hence the shift both ways. On a sheet of ten rows, 10
    // stays 10, while 12 becomes 11, fails the check and ends as row 1.
    s.startRow = withinOr(values.Number(app::kRowSealStartRow) - 1, sealRowsOf(s.sheetKind), 0) + 1;
    s.startColumn = withinOr(values.Number(app::kRowSealStartColumn) - 1, sealColumnsOf(s.sheetKind), 0) + 1;
    return s;
}

SealSettings sealSettingsOf(const app::CClassContext& context) {
    SealSettings s = sealSettingsOf(context.screen().values);
    // These two texts come from the screen's header; the overload that takes only the values
    // leaves them unset.
    s.gradeText = context.screen().header.gradeText;
    s.className = context.screen().header.className;
    return s;
}

}  // namespace reports

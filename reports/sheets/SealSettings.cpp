#include "reports/sheets/SealSettings.h"

#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"

namespace reports {

namespace {

constexpr int kColumns[kSealSheetKinds] = {3, 3, 4};
constexpr int kRows[kSealSheetKinds] = {16, 10, 2};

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
    s.nameSource = values.Number(classcontext::kRowSealNameSource) == 1 ? 1 : 0;
    s.sheetKind = withinOr(values.Number(classcontext::kRowSealSheetKind), kSealSheetKinds, 0);
    s.gradeForm = withinOr(values.Number(classcontext::kRowSealGradeForm), kSealForms, 0);
    s.classForm = withinOr(values.Number(classcontext::kRowSealClassForm), kSealForms, 0);
    s.honorific = withinOr(values.Number(classcontext::kRowSealHonorific), kSealHonorifics, 0);
    s.copies = withinOr(values.Number(classcontext::kRowSealCopies), kSealMostCopies, 0);
    s.fontFace = values.Text(classcontext::kRowSealFontFace);
    s.nameColour = static_cast<ColorRef>(values.Number(classcontext::kRowSealNameColour));
    s.gradeClassColour = static_cast<ColorRef>(values.Number(classcontext::kRowSealGradeClassColour));
    s.breakAtBlank = values.Flag(classcontext::kRowSealBreakAtBlank);
    s.startRow = withinOr(values.Number(classcontext::kRowSealStartRow) - 1, sealRowsOf(s.sheetKind), 0) + 1;
    s.startColumn = withinOr(values.Number(classcontext::kRowSealStartColumn) - 1, sealColumnsOf(s.sheetKind), 0) + 1;
    return s;
}

SealSettings sealSettingsOf(const classcontext::CClassContext& context) {
    SealSettings s = sealSettingsOf(context.screen().values);
    s.gradeText = context.screen().header.gradeText;
    s.className = context.screen().header.className;
    return s;
}

}  // namespace reports

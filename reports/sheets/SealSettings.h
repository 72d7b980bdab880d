#pragma once

#include "reports/book/ReportConstants.h"

#include <QString>

namespace classcontext {
class CClassContext;
class ScreenSettingValues;
}  // namespace classcontext

namespace reports {

// The label sheets a seal report lays out.
inline constexpr int kSealSheetSmall = 0;  // "No,617/618(3×16)"
inline constexpr int kSealSheetLarge = 1;  // "No,613/615(3×10)"
inline constexpr int kSealSheetDesk = 2;   // "No,631～635(4×2)", desk name cards
inline constexpr int kSealSheetKinds = 3;
// The grade and class forms: 0 a kanji suffix, 1 a kana one, 2 none.
inline constexpr int kSealNoForm = 2;
inline constexpr int kSealForms = 3;
inline constexpr int kSealHonorifics = 2;
inline constexpr int kSealMostCopies = 3;

// The seal columns and rows of one sheet of a kind.
int sealColumnsOf(int sheetKind);
int sealRowsOf(int sheetKind);

// The name-seal settings of the class as a build reads them, every choice within its range: a stored value outside
// it reads as the first entry, the one the screen shows (start positions beyond the sheet as 1).
struct SealSettings {
    int nameSource = 0;  // 0 氏名, 1 ふりがな
    int sheetKind = kSealSheetSmall;
    int gradeForm = 0;
    int classForm = 0;
    int honorific = 0;  // 0 " さん", 1 none
    int copies = 0;     // seals per pupil less one
    QString fontFace;
    ColorRef nameColour = 0;
    ColorRef gradeClassColour = 0;
    bool breakAtBlank = false;
    int startRow = 1;
    int startColumn = 1;
    // From the class header.
    QString gradeText;
    QString className;

    bool showsGradeClassLine() const { return gradeForm != kSealNoForm || classForm != kSealNoForm; }
};

SealSettings sealSettingsOf(const classcontext::ScreenSettingValues& values);
// The class's settings with its grade and class name.
SealSettings sealSettingsOf(const classcontext::CClassContext& context);

}  // namespace reports

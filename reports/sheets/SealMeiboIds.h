#pragma once

namespace reports::sealscreen {

// The name-seal screen's dialog and controls.
inline constexpr int kTemplate = 276;
inline constexpr int kReportPlaceholder = 9999;
inline constexpr int kScrollBar = 7075;
inline constexpr int kKindGroup = 9989;
inline constexpr int kKindList = 9981;
inline constexpr int kNameGroup = 9990;
inline constexpr int kNameRadio = 9982;
inline constexpr int kReadingRadio = 9983;
inline constexpr int kHonorificLabel = 10004;
inline constexpr int kHonorificList = 9986;
inline constexpr int kBreakCheck = 10012;
inline constexpr int kGradeClassGroup = 9991;
inline constexpr int kGradeLabel = 10005;
inline constexpr int kGradeList = 9984;
inline constexpr int kClassLabel = 10006;
inline constexpr int kClassList = 9985;
inline constexpr int kFontList = 9997;
inline constexpr int kGradeClassSwatch = 10019;
inline constexpr int kGradeClassColourButton = 10017;
inline constexpr int kNameSwatch = 10018;
inline constexpr int kNameColourButton = 10020;
inline constexpr int kCopiesGroup = 10000;
inline constexpr int kCopiesLabel = 10007;
inline constexpr int kCopiesList = 10001;
inline constexpr int kStartRowList = 9998;
inline constexpr int kStartColumnList = 10013;
inline constexpr int kOutputGroup = 10003;
inline constexpr int kPrintButton = 9996;

// The main frame's font and brush slots the screen is drawn with.
inline constexpr int kLabelFontSlot = 1;
inline constexpr int kListFontSlot = 0;

// The preview shows the sheets fitted to the page width.
inline constexpr int kPreviewZoomMode = 3;

inline constexpr const char16_t* kKindTexts[] = {u"No,617/618(3×16)", u"No,613/615(3×10)", u"No,631～635(4×2)"};
inline constexpr const char16_t* kGradeTexts[] = {u"年", u"ねん", u"なし"};
inline constexpr const char16_t* kClassTexts[] = {u"組", u"くみ", u"なし"};
inline constexpr const char16_t* kHonorificTexts[] = {u"さん", u"なし"};
inline constexpr const char16_t* kCopiesTexts[] = {u"1枚", u"2枚", u"3枚"};
// The longest face name the settings keep.
inline constexpr int kFaceNameLimit = 31;

}  // namespace reports::sealscreen

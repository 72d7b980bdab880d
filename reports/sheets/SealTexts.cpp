/*
 * Makes the texts of one pupil's seal and works out how large and how far down they print.
 * sealTextsOf picks the name or its reading, splits it where a desk card asks for that, appends
 * the honorific and cuts the parts to length. sealNameSlot measures the result, by printed width
 * on labels and by characters on desk cards, and gives a font slot; the size sealSlotSize finds
 * for it is what deskNameOffset works with. The functions use their arguments and constant tables
 * and share no changing state.
 */
#include "reports/sheets/SealTexts.h"

#include "platform/text/WholeCharacters.h"

#include <algorithm>
#include <array>

namespace reports {

namespace {

constexpr char16_t kIdeographicSpace = u'\u3000';
constexpr char16_t kHonorific[] = u" さん";
// Counts the leading blank of kHonorific too. sealNameSlot subtracts it, so the two constants must
// change together.
constexpr int kHonorificLength = 3;
constexpr int kPartLimit = 84;
constexpr int kLineLimit = 16;
constexpr std::array<int, kSealSheetKinds> kLeadingBlanks{3, 2, 3};
constexpr std::array<int, kSealSheetKinds> kLineSlots{1, 3, 6};
// Slots 0 to 12 rise from 7.4 to 50 points, but 13 to 15 carry on below slot 0, from 7.2 down to
// 5.4. A higher slot is therefore not always a larger size.
constexpr std::array<int, kSealFontSlots> kSlotSizes{74,  80,  90,  110, 130, 160, 180, 210,
                                                     240, 280, 340, 430, 500, 72,  65,  54};
constexpr std::array<const char16_t*, 2> kGradeSuffixes{u"年", u"ねん"};
constexpr std::array<const char16_t*, 2> kClassSuffixes{u"組", u"くみ"};

// Upper bounds of a measure with the slot they give; past the last bound the fallback.
struct Step {
    int upTo;
    int slot;
};
// Takes the first bound that the value does not exceed, so the steps must be in rising order. In
// kTwoColumnSteps a value of 5 passes 4 and stops at 6, giving slot 9; 14 passes them all and gets
// the fallback.
template <std::size_t N>
int stepSlot(const std::array<Step, N>& steps, int value, int fallback) {
    for (const Step& s : steps) {
        if (value <= s.upTo) {
            return s.slot;
        }
    }
    return fallback;
}

// Labels by the printed width of the name: small sheets, then large ones.
constexpr std::array<Step, 9> kSmallLabelSteps{
    {{13, 4}, {16, 4}, {19, 3}, {25, 2}, {29, 0}, {30, 13}, {33, 13}, {38, 14}, {39, 14}}};
constexpr std::array<Step, 9> kLargeLabelSteps{
    {{13, 6}, {16, 5}, {19, 4}, {25, 2}, {29, 0}, {30, 13}, {33, 14}, {38, 14}, {39, 15}}};
constexpr int kLabelSmallestSlot = 15;
// Desk cards by characters: two columns, then one.
constexpr std::array<Step, 5> kTwoColumnSteps{{{4, 10}, {6, 9}, {8, 7}, {10, 6}, {13, 4}}};
constexpr int kTwoColumnSmallestSlot = 3;
constexpr std::array<Step, 12> kOneColumnSteps{
    {{5, 12}, {7, 11}, {9, 10}, {11, 9}, {13, 8}, {15, 7}, {17, 6}, {19, 5}, {24, 4}, {29, 3}, {36, 2}, {40, 1}}};
constexpr int kOneColumnSmallestSlot = 0;

// Desk-card offsets.
constexpr int kDeskCardDepth = 4750;
constexpr int kDeskOffsetDivisor = 20;
constexpr int kDeskColumnTop = 95;
constexpr int kPitchPercent = 135;

bool isBlank(QChar c) {
    return c == u' ' || c == kIdeographicSpace;
}

// A vertical face lays half-width characters on their side, so a desk card would read "3年 ー組": its line takes
// their full-width forms, which stand upright.
QString uprightInColumns(QString line) {
    constexpr char16_t kFirstPrintable = u'!';
    constexpr char16_t kLastPrintable = u'~';
    constexpr char16_t kFullWidthOffset = 0xFEE0;
    for (QChar& c : line) {
        // The full-width forms follow the order of ASCII at a fixed distance: "3", U+0033, becomes
        // U+FF13. The blank lies below the range, so the line's blanks stay half-width.
        if (c.unicode() >= kFirstPrintable && c.unicode() <= kLastPrintable) {
            c = QChar(static_cast<char16_t>(c.unicode() + kFullWidthOffset));
        }
    }
    return line;
}

}  // namespace

// A blank only marks a possible split; the next non-blank character carries it out. "山田 太郎 次"
// gives "山田" and "太郎 次", while "山田 " gives "山田" and an empty second part.
NameParts SplitNameAtBlank(const QString& text) {
    NameParts parts;
    bool pendingSplit = false;
    bool inSecond = false;
    for (const QChar c : text) {
        if (inSecond) {
            parts.second += c;
        } else if (isBlank(c)) {
            pendingSplit = true;
        } else if (pendingSplit && !parts.first.isEmpty()) {
            inSecond = true;
            parts.second += c;
        } else {
            // Blanks before the first part are dropped and split nothing.
            pendingSplit = false;
            parts.first += c;
        }
    }
    return parts;
}

int NameDisplayWidth(const QString& text) {
    return static_cast<int>(platform::text::countCharacters(text, platform::text::Measure::Width));
}

QString sealGradeClassLine(const SealSettings& settings) {
    if (!settings.showsGradeClassLine()) {
        return {};
    }
    // The sheet kind and both forms index their tables unchecked, so they must already be in
    // range. Grade 3 and class 1 on a small sheet with the first forms give three blanks and "3年
    // 1組".
    QString line(kLeadingBlanks[static_cast<std::size_t>(settings.sheetKind)], u' ');
    const bool grade = settings.gradeForm != kSealNoForm;
    if (grade) {
        line += settings.gradeText + QString::fromUtf16(kGradeSuffixes[static_cast<std::size_t>(settings.gradeForm)]);
    }
    if (settings.classForm != kSealNoForm) {
        if (grade) {
            line += u' ';
        }
        line += settings.className + QString::fromUtf16(kClassSuffixes[static_cast<std::size_t>(settings.classForm)]);
    }
    // The limit is applied to the line as composed; widening comes afterwards and swaps character
    // for character.
    line = platform::text::cutCharacters(line, kLineLimit);
    return settings.sheetKind == kSealSheetDesk ? uprightInColumns(line) : line;
}

SealTexts sealTextsOf(const classcontext::_stPupilInfo& pupil, const SealSettings& settings) {
    SealTexts texts;
    texts.gradeClassLine = sealGradeClassLine(settings);
    const QString& name = settings.nameSource == 1 ? pupil.reading : pupil.name;
    if (settings.sheetKind == kSealSheetDesk && settings.breakAtBlank) {
        texts.name = SplitNameAtBlank(name);
    } else {
        texts.name.first = name;
    }
    // The honorific goes on whichever part ends the name, and before the cut, so it counts towards
    // that part's limit.
    if (settings.honorific == 0) {
        if (!texts.name.second.isEmpty()) {
            texts.name.second += QString::fromUtf16(kHonorific);
            texts.honorificOnSecond = true;
        } else {
            texts.name.first += QString::fromUtf16(kHonorific);
        }
    }
    texts.name.first = platform::text::cutCharacters(texts.name.first, kPartLimit);
    texts.name.second = platform::text::cutCharacters(texts.name.second, kPartLimit);
    return texts;
}

int sealNameSlot(int sheetKind, const SealTexts& texts) {
    if (sheetKind != kSealSheetDesk) {
        // The honorific counts in the width: "山田太郎 さん" measures 8 + 1 + 4 = 13, which is slot 4
        // (13 points) on a small label and slot 6 (18 points) on a large one.
        const int width = NameDisplayWidth(texts.name.first);
        return stepSlot(sheetKind == kSealSheetSmall ? kSmallLabelSteps : kLargeLabelSteps, width, kLabelSmallestSlot);
    }
    if (!texts.name.second.isEmpty()) {
        const int second =
            static_cast<int>(texts.name.second.size()) - (texts.honorificOnSecond ? kHonorificLength : 0);
        // One size serves both columns, so the longer part decides, with the honorific left out.
        // "山田" and "太郎 さん" give max(2, 5 - 3) = 2 and slot 10.
        const int n = std::max(static_cast<int>(texts.name.first.size()), second);
        return stepSlot(kTwoColumnSteps, n, kTwoColumnSmallestSlot);
    }
    // In one column the honorific takes up room like the rest, so "山田太郎 さん" counts as 7 and gets
    // slot 11.
    return stepSlot(kOneColumnSteps, static_cast<int>(texts.name.first.size()), kOneColumnSmallestSlot);
}

int sealSlotSize(int slot) {
    return slot >= 0 && slot < kSealFontSlots ? kSlotSizes[static_cast<std::size_t>(slot)] : 0;
}

int sealLineSlot(int sheetKind) {
    return kLineSlots[static_cast<std::size_t>(std::clamp(sheetKind, 0, kSealSheetKinds - 1))];
}

int deskNameOffset(DeskColumn column, int slotSize, int length) {
    // The pitch of one character, rounded down: size 430 gives 580. Seven characters then take
    // 4060 of the depth of 4750, and the remaining 690 over 20 starts a whole name at 34.
    const int z = slotSize * kPitchPercent / 100;
    switch (column) {
        case DeskColumn::Whole:
            return (kDeskCardDepth - z * length) / kDeskOffsetDivisor;
        case DeskColumn::First:
            return kDeskColumnTop;
        case DeskColumn::Second:
            return z / 10 + kDeskColumnTop;
    }
    return 0;
}

}  // namespace reports

/*
 * Keeps the screen settings in cells addressed by row, each with a number and a text, beside a
 * fixed table that gives every row its kind, start value and text length. Stored text comes in
 * through SetStoredNumber or SetText and goes out through StoredText, which picks its form by the
 * row's kind. Clear empties the cells and ApplyDefaults then gives them their start values, so
 * stored values must be read in after both. Reading a row outside the table gives 0 or an empty
 * text, and writing one does nothing.
 */
#include "classcontext/ClassScreenSettings.h"

#include "platform/text/WholeCharacters.h"
#include "store/ClassValues.h"

#include <algorithm>

namespace classcontext {

namespace {

constexpr int kWhite = 16777215;
constexpr int kFontFaceLength = 31;

// Both ends are included, so a single row has first equal to last.
struct RowRange {
    int first;
    int last;
    ScreenRowShape shape;
};

ScreenRowShape number(int value = 0) {
    // The last 0 is the text length, which SetText takes as no limit.
    return {ScreenValueKind::Number, value, u"", 0};
}
ScreenRowShape flag(bool value) {
    return {ScreenValueKind::Flag, value ? 1 : 0, u"", 0};
}

// The rows, in ID order; each range shares one kind and one start value.
std::array<ScreenRowShape, kScreenSettingRows> buildShapes() {
    // The ranges run from 0 to 243 without a gap or an overlap. When one is split to change a
    // start value, its pieces must still cover the same rows.
    const RowRange ranges[] = {
        {0, 10, {ScreenValueKind::PageScreen, 0, u"", 0}},
        {11, 13, number()},
        {14, 14, {ScreenValueKind::Text, 0, u"", store::classxml::kUnitCodeLength}},
        {15, 15, number()},
        {16, 16, number(-1)},
        {17, 17, flag(false)},
        {18, 18, flag(true)},
        {19, 19, flag(false)},
        {20, 20, number()},
        {21, 21, number(1)},
        {22, 22, flag(true)},
        {23, 25, number()},
        {26, 29, flag(true)},
        {30, 31, number()},
        {32, 33, flag(true)},
        {34, 35, number()},
        {36, 36, number(1)},
        {37, 38, number()},
        {39, 40, {ScreenValueKind::PupilRange, 0, u"", 0}},
        {41, 41, number()},
        {42, 52, flag(false)},
        {53, 53, number(1)},
        {54, 54, flag(true)},
        {55, 64, flag(false)},
        {65, 66, number()},
        {67, 76, flag(false)},
        {77, 77, flag(true)},
        {78, 78, number()},
        {79, 110, flag(false)},
        {111, 111, number(1)},
        {112, 112, number(0)},
        {113, 113, number(1)},
        {114, 123, flag(false)},
        {124, 145, flag(true)},
        {146, 146, flag(false)},
        {147, 148, number()},
        {149, 168, flag(true)},
        {169, 169, number(1)},
        {170, 170, number(0)},
        {171, 181, flag(true)},
        {182, 182, number(1)},
        {183, 183, number(0)},
        {184, 195, flag(false)},
        {196, 196, number()},
        {197, 197, number(1)},
        {198, 199, number()},
        {200, 200, flag(true)},
        {201, 201, number()},
        {202, 209, number(-1)},
        {210, 211, number()},
        {212, 213, {ScreenValueKind::Variant, 0, u"", 0}},
        {214, 214, flag(false)},
        {215, 221, number()},
        {222, 222, {ScreenValueKind::Text, 0, u"ＭＳ ゴシック", kFontFaceLength}},
        {223, 224, number()},
        {225, 240, number(kWhite)},
        {241, 241, flag(false)},
        {242, 243, number(1)},
    };
    std::array<ScreenRowShape, kScreenSettingRows> shapes{};
    for (const RowRange& r : ranges) {
        for (int row = r.first; row <= r.last; ++row) {
            // The row is not checked here, so no range may end at or past kScreenSettingRows.
            shapes[static_cast<size_t>(row)] = r.shape;
        }
    }
    return shapes;
}

bool inRange(int row) {
    return row >= 0 && row < kScreenSettingRows;
}

}  // namespace

const ScreenRowShape& screenRowShape(int row) {
    // Built at the first call and kept, so the references handed out stay good.
    static const std::array<ScreenRowShape, kScreenSettingRows> shapes = buildShapes();
    // A row outside the table gets the shape of the nearest end: -5 that of row 0.
    return shapes[static_cast<size_t>(std::clamp(row, 0, kScreenSettingRows - 1))];
}

ScreenSettingValues::ScreenSettingValues() {
    Clear();
}

void ScreenSettingValues::Clear() {
    m_cells.fill(Cell{});
}

void ScreenSettingValues::ApplyDefaults() {
    // Rows before kRowCurrentTerm are left as they are.
    for (int row = kRowCurrentTerm; row < kScreenSettingRows; ++row) {
        const ScreenRowShape& shape = screenRowShape(row);
        Cell& cell = m_cells[static_cast<size_t>(row)];
        switch (shape.kind) {
            case ScreenValueKind::Number:
            case ScreenValueKind::Flag:
            case ScreenValueKind::Variant:
                // The whole cell is replaced, so a variant row loses an earlier text as well.
                cell = Cell{shape.defaultNumber, {}};
                break;
            case ScreenValueKind::Text:
                cell = Cell{0, QString::fromUtf16(shape.defaultText)};
                break;
            case ScreenValueKind::PageScreen:
            case ScreenValueKind::PupilRange:
                // These kinds have no start value to apply and keep what the cell holds.
                break;
        }
    }
}

int ScreenSettingValues::Number(int row) const {
    return inRange(row) ? m_cells[static_cast<size_t>(row)].number : 0;
}

void ScreenSettingValues::SetNumber(int row, int value) {
    if (inRange(row)) {
        m_cells[static_cast<size_t>(row)].number = value;
    }
}

int ScreenSettingValues::Choice(int row, int first, int last) const {
    const int value = Number(row);
    // Only the answer is corrected, the cell keeps its value: row 21 starts at 1, so a 7 there
    // reads as 1 when 0 to 2 are offered. The start value itself is not checked against the
    // bounds.
    return value >= first && value <= last ? value : screenRowShape(row).defaultNumber;
}

// For choices with gaps: with 1 and 3 offered, a stored 2 gives the row's start value.
int ScreenSettingValues::Choice(int row, std::initializer_list<int> offered) const {
    const int value = Number(row);
    return std::find(offered.begin(), offered.end(), value) != offered.end() ? value
                                                                             : screenRowShape(row).defaultNumber;
}

void ScreenSettingValues::SetStoredNumber(int row, const QString& stored) {
    bool isNumber = false;
    const int value = stored.trimmed().toInt(&isNumber);
    // Empty text, words and numbers too large for an int leave the cell alone, so a start value
    // applied before survives them.
    if (isNumber) {
        SetNumber(row, value);
    }
}

QString ScreenSettingValues::Text(int row) const {
    return inRange(row) ? m_cells[static_cast<size_t>(row)].text : QString();
}

void ScreenSettingValues::SetText(int row, const QString& text) {
    if (!inRange(row)) {
        return;
    }
    // Row 222 is cut to 31 characters, while a row with length 0 takes the text whole.
    const int length = screenRowShape(row).maxLength;
    m_cells[static_cast<size_t>(row)].text = length > 0 ? platform::text::cutCharacters(text, length) : text;
}

bool ScreenSettingValues::VariantIsText(int row) const {
    // Each variant row has its kind in a row of its own. Any row but kRowVariant1 is answered from
    // the second kind row, so this is to be asked for variant rows only.
    const int kindRow = row == kRowVariant1 ? kRowVariantKind1 : kRowVariantKind2;
    return Number(kindRow) == kVariantKindText;
}

QString ScreenSettingValues::StoredText(int row) const {
    switch (screenRowShape(row).kind) {
        case ScreenValueKind::Flag:
            return Flag(row) ? u"1"_qs : u"0"_qs;
        case ScreenValueKind::Text:
            return Text(row);
        case ScreenValueKind::Variant:
            // The kind row decides which half of the cell is written, so it has to be set along
            // with the value.
            return VariantIsText(row) ? Text(row) : QString::number(Number(row));
        case ScreenValueKind::Number:
        case ScreenValueKind::PageScreen:
        case ScreenValueKind::PupilRange:
            return QString::number(Number(row));
    }
    return {};
}

bool ScreenSettingValues::SubjectSelected(int selection, int subjectIndex) const {
    if (selection < 0 || selection >= kSubjectSelectionArrays || subjectIndex < 0 ||
        subjectIndex >= kSubjectSelections) {
        return false;
    }
    // Each selection is a run of flag rows, one per subject, starting at its entry in
    // kSubjectSelectionRows. The bounds are tested first because an index past the run could land
    // on a valid row that belongs to another setting.
    return Flag(kSubjectSelectionRows[static_cast<size_t>(selection)] + subjectIndex);
}

void ScreenSettingValues::SetSubjectSelected(int selection, int subjectIndex, bool on) {
    if (selection < 0 || selection >= kSubjectSelectionArrays || subjectIndex < 0 ||
        subjectIndex >= kSubjectSelections) {
        return;
    }
    SetFlag(kSubjectSelectionRows[static_cast<size_t>(selection)] + subjectIndex, on);
}

void ClassScreenSettings::Reset() {
    header = {};
    currentSubjectCode = 0;
    classSetting = {};
    // This empties the cells without giving start values; ApplyDefaults has to be called for
    // those.
    values.Clear();
    savedSettings = false;
    selfMadeTests = false;
}

}  // namespace classcontext

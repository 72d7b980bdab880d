/*
 * Turns the workbook's defined names into the bytes of the legacy stream's name records. The
 * constructor does the whole conversion: it splits a formula at its commas, parses the parts into
 * sheet and range, and appends a token for each, or lists the name as left out. A token holds no
 * sheet, only an index into m_referenced, which sheetReference fills on the way. The write step
 * then emits the link to the workbook itself, that list and the names, so the list must keep the
 * order in which it was filled.
 */
#include "platform/spreadsheet/XlsNames.h"

#include "platform/spreadsheet/BiffStream.h"
#include "platform/spreadsheet/CellRange.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsFormat.h"
#include "platform/text/WholeCharacters.h"

#include <algorithm>
#include <optional>

namespace platform::spreadsheet::xls {

namespace {

constexpr std::uint16_t kSupBookRecord = 0x01AE;
constexpr std::uint16_t kExternSheetRecord = 0x0017;
constexpr std::uint16_t kNameRecord = 0x0018;
constexpr std::uint16_t kSelfReference = 0x0401;
constexpr std::uint16_t kHiddenName = 0x0001;
constexpr std::uint16_t kBuiltinName = 0x0020;

constexpr std::uint8_t kUnion = 0x10;
constexpr std::uint8_t kMemoryFunction = 0x29;
constexpr std::uint8_t kReference3d = 0x3A;
constexpr std::uint8_t kArea3d = 0x3B;

constexpr int kMaxNameLength = 255;
// A NAME record's fields before the name's text.
constexpr int kNameHeaderBytes = 14;

const QString kBuiltinNameStem = QStringLiteral("_xlnm.");
// The position in this table is the code written to the record, so the order must not change:
// Print_Area is 6, Print_Titles 7.
const char* const kBuiltinNames[] = {"Consolidate_Area", "Auto_Open",      "Auto_Close",    "Extract",
                                     "Database",         "Criteria",       "Print_Area",    "Print_Titles",
                                     "Recorder",         "Data_Form",      "Auto_Activate", "Auto_Deactivate",
                                     "Sheet_Title",      "_FilterDatabase"};

// Keeps the low 16 bits and appends them in the machine's own byte order: 258 becomes the bytes 02
// 01 on a little-endian one.
void add16(QByteArray& bytes, int value) {
    const auto v = static_cast<std::uint16_t>(value);
    bytes.append(reinterpret_cast<const char*>(&v), 2);
}

// The parts of a formula separated by commas outside quoted sheet names.
QStringList parts(const QString& formula) {
    QStringList list;
    QString current;
    bool quoted = false;
    for (const QChar c : formula) {
        // A quote doubled inside a sheet name flips the state twice and so leaves it as it was:
        // 'It''s, a'!A1,B!C2 gives two parts, not three.
        if (c == u'\'') {
            quoted = !quoted;
        }
        if (c == u',' && !quoted) {
            list << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part has no comma after it. An empty formula thus yields one empty part, which
    // parseReference rejects, so such a name is left out.
    list << current;
    return list;
}

struct Reference {
    QString sheet;
    CellRange range;
};

std::optional<Reference> parseReference(QString text) {
    text = text.trimmed();
    if (text.startsWith(u'=')) {
        text.remove(0, 1);
    }
    // The last mark is the separator, since a quoted sheet name may itself contain one. A
    // reference without a sheet, or with nothing before the mark, is refused.
    const qsizetype bang = text.lastIndexOf(u'!');
    if (bang <= 0) {
        return std::nullopt;
    }
    QString sheet = text.left(bang);
    if (sheet.size() >= 2 && sheet.startsWith(u'\'') && sheet.endsWith(u'\'')) {
        sheet = sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    const std::optional<CellRange> range = parseRange(QStringView(text).mid(bang + 1));
    if (!range) {
        return std::nullopt;
    }
    return Reference{sheet, *range};
}

}  // namespace

XlsNames::XlsNames(const Workbook& workbook) : m_sheets(workbook.sheetCount()) {
    for (const DefinedName& defined : workbook.definedNames()) {
        Name name;
        name.hidden = defined.hidden;
        // -1 stands for a name that belongs to the whole workbook; write adds one, so it becomes 0
        // and the first sheet becomes 1.
        name.sheet = defined.sheet.value_or(-1);
        if (defined.name.startsWith(kBuiltinNameStem)) {
            const QString stem = defined.name.mid(kBuiltinNameStem.size());
            for (int i = 0; i < int(std::size(kBuiltinNames)); ++i) {
                if (stem.compare(QLatin1String(kBuiltinNames[i]), Qt::CaseInsensitive) == 0) {
                    name.builtin = i;
                }
            }
        }
        name.text = platform::text::leftWholeCharacters(defined.name, kMaxNameLength);
        const QStringList references = parts(defined.formula);
        QByteArray areas;
        // A name with the reserved stem but no entry in the table has no code to be written as, so
        // it is dropped rather than stored as plain text. So is one whose sheet index the workbook
        // doesn't have.
        bool carried = (name.builtin >= 0 || !defined.name.startsWith(kBuiltinNameStem)) && name.sheet < m_sheets;
        for (int i = 0; carried && i < references.size(); ++i) {
            const std::optional<Reference> reference = parseReference(references[i]);
            const int sheet = reference ? workbook.findSheet(reference->sheet) : -1;
            if (sheet < 0) {
                carried = false;
                break;
            }
            const CellRange& range = reference->range;
            // Whole rows and columns reach the legacy grid's edge; any other block must lie inside it.
            const int bottom = range.wholeColumns() ? kXlsRows : range.bottom;
            const int right = range.wholeRows() ? kXlsColumns : range.right;
            if (bottom > kXlsRows || right > kXlsColumns) {
                carried = false;
                break;
            }
            const int list = sheetReference(sheet);
            // The cell token takes 7 bytes and the area token 11, as the latter holds both
            // corners. Coordinates are 1-based in the range and 0-based in the token: A1:C5 is
            // written as rows 0 and 4, then columns 0 and 2.
            const bool single = range.top == bottom && range.left == right;
            areas.append(static_cast<char>(single ? kReference3d : kArea3d));
            add16(areas, list);
            add16(areas, range.top - 1);
            if (!single) {
                add16(areas, bottom - 1);
            }
            add16(areas, range.left - 1);
            if (!single) {
                add16(areas, right - 1);
            }
            // The union operator follows its two operands, so three references come out as first,
            // second, union, third, union.
            if (i > 0) {
                areas.append(static_cast<char>(kUnion));
            }
        }
        // Several references are preceded by a token giving the byte count of what follows: two
        // areas and their union make 11 + 11 + 1 = 23.
        if (carried && references.size() > 1) {
            name.formula.append(static_cast<char>(kMemoryFunction));
            add16(name.formula, static_cast<int>(areas.size()));
        }
        name.formula.append(areas);
        // A built-in name is a flag byte and its code; any other is a flag byte and two bytes a
        // character.
        const qsizetype textBytes = name.builtin >= 0 ? 2 : 1 + 2 * name.text.size();
        carried = carried && kNameHeaderBytes + textBytes + name.formula.size() <= kMaxRecordData;
        if (!carried) {
            m_leftOut << QStringLiteral("名前「%1」").arg(defined.name);
            continue;
        }
        m_names.push_back(std::move(name));
    }
}

// Returns the index of the sheet's entry, adding one at first use. Entries are never removed, even
// if the name that asked for one is then left out, because earlier formulas already hold indexes
// into the list.
int XlsNames::sheetReference(int sheet) {
    const auto found = std::find(m_referenced.begin(), m_referenced.end(), sheet);
    if (found != m_referenced.end()) {
        return static_cast<int>(found - m_referenced.begin());
    }
    m_referenced.push_back(sheet);
    return static_cast<int>(m_referenced.size()) - 1;
}

void XlsNames::write(BiffStream& stream) const {
    stream.begin(kSupBookRecord);
    stream.put16(static_cast<std::uint16_t>(m_sheets));
    stream.put16(kSelfReference);
    stream.end();
    stream.begin(kExternSheetRecord);
    stream.put16(static_cast<std::uint16_t>(m_referenced.size()));
    for (const int sheet : m_referenced) {
        // Zero selects the first link record, the one written above. The sheet is given twice, as
        // first and last of a span of one.
        stream.put16(0);
        stream.put16(static_cast<std::uint16_t>(sheet));
        stream.put16(static_cast<std::uint16_t>(sheet));
    }
    stream.end();
    for (const Name& name : m_names) {
        stream.begin(kNameRecord);
        stream.put16((name.hidden ? kHiddenName : 0) | (name.builtin >= 0 ? kBuiltinName : 0));
        stream.put8(0);
        stream.put8(static_cast<std::uint8_t>(name.builtin >= 0 ? 1 : name.text.size()));
        stream.put16(static_cast<std::uint16_t>(name.formula.size()));
        stream.put16(0);
        stream.put16(static_cast<std::uint16_t>(name.sheet + 1));
        stream.put32(0);
        if (name.builtin >= 0) {
            stream.put8(0);
            stream.put8(static_cast<std::uint8_t>(name.builtin));
        } else {
            stream.put8(kHighByteCharacters);
            stream.putUtf16(name.text);
        }
        stream.putBytes(name.formula);
        stream.end();
    }
}

}  // namespace platform::spreadsheet::xls

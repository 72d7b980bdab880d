/*
 * Converts the roster between pupil records and two outside forms, CSV text and workbook rows. On
 * the way in from CSV, ReadNameListCsv checks the lines without knowing the roster;
 * AssignCsvIdentities must then run on its result, since until then each accepted pupil counts as
 * new. MergeIdImport matches while it reads, by school code. The two ways treat a bad value
 * differently: CSV refuses the line with a reason, the workbook import replaces the value and
 * counts it. No state is kept between calls.
 */
#include "settings/NameListExchange.h"

#include "controls/grid/GridCellValidation.h"
#include "platform/spreadsheet/CsvTable.h"
#include "platform/text/LeadingNumber.h"
#include "settings/NameListIds.h"

#include <QStringList>

#include <algorithm>
#include <set>
#include <variant>

namespace settings::namelist {

namespace {

constexpr int kNumberField = 0;
constexpr int kNameField = 1;
constexpr int kReadingField = 2;
constexpr int kSexField = 3;
constexpr int kTransferredField = 4;
constexpr char16_t kIdeographicSpace = u'\u3000';

QString quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(u'"', u"\"\""_qs);
    return u'"' + doubled + u'"';
}

// A line may end early: a missing field reads as empty, so a line with only a number and a name
// gives a pupil without reading, gender or transfer mark.
QString field(const std::vector<QString>& fields, int index) {
    return index < static_cast<int>(fields.size()) ? fields[index] : QString();
}

// True also for a line with no fields at all, and for one of bare commas.
bool blankLine(const std::vector<QString>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const QString& f) { return f.trimmed().isEmpty(); });
}

// The pupil of a line, or why the line cannot be taken as it is.
std::variant<classcontext::_stPupilInfo, QString> pupilOfLine(const std::vector<QString>& fields) {
    // The checks run in field order and the first that fails gives the only reason, so a line is
    // refused once even when several fields are bad.
    classcontext::_stPupilInfo pupil;
    pupil.pupilId = kNewPupil;
    pupil.attendanceNo = platform::text::leadingNumberAnyWidth(field(fields, kNumberField));
    if (pupil.attendanceNo < 1 || pupil.attendanceNo > kMaxNumber) {
        return QString::fromUtf16(kCsvBadNumber);
    }
    pupil.name = field(fields, kNameField);
    if (controls::byteCount(pupil.name) > kNameUnits) {
        return QString::fromUtf16(kCsvNameTooLong);
    }
    pupil.reading = field(fields, kReadingField);
    if (controls::byteCount(pupil.reading) > kReadingUnits) {
        return QString::fromUtf16(kCsvReadingTooLong);
    }
    const QString sex = field(fields, kSexField);
    pupil.sexCode = SexCode(sex);
    // SexCode gives 0 both for no gender and for text it does not know, so the text itself decides
    // here. The single space that WriteNameListCsv writes for code 0 has to pass, or an exported
    // list could not be read back.
    if (pupil.sexCode == 0 && !sex.isEmpty() && sex != QString::fromUtf16(kNoSex)) {
        return QString::fromUtf16(kCsvBadSex);
    }
    const QString transferred = field(fields, kTransferredField);
    if (transferred == QString::fromUtf16(kTransferredMark)) {
        pupil.transferred = true;
    } else if (!transferred.isEmpty()) {
        return QString::fromUtf16(kCsvBadTransferred);
    }
    return pupil;
}

// The separator becomes part of the name, so it counts toward the width checked afterwards.
// Without a family name no separator is put in front.
QString joinedName(const QString& family, const QString& given) {
    return family.isEmpty() ? given : family + QChar(kIdeographicSpace) + given;
}

// Never refuses a row: a value that cannot be kept is replaced and counted. One row can count
// several times: number 120 becomes 99, a name over 40 units becomes empty and a blank gender
// stays 0, which adds 3 to corrected.
classcontext::_stPupilInfo newPupilOfRow(const WorkbookPupil& row, int& corrected) {
    classcontext::_stPupilInfo pupil;
    pupil.pupilId = kNewPupil;
    const QString number = row.number.trimmed();
    pupil.attendanceNo = platform::text::leadingNumberAnyWidth(number);
    if (number.isEmpty() || pupil.attendanceNo < 0) {
        pupil.attendanceNo = 0;
        ++corrected;
    } else if (pupil.attendanceNo > kMaxNumber) {
        pupil.attendanceNo = kMaxNumber;
        ++corrected;
    }
    // Text that is too wide is dropped whole, not cut, so no half name passes for a real one.
    const auto limited = [&](const QString& text, int units) {
        if (controls::byteCount(text) <= units) {
            return text;
        }
        ++corrected;
        return QString();
    };
    pupil.name = limited(joinedName(row.family, row.given), kNameUnits);
    pupil.reading = limited(joinedName(row.familyReading, row.givenReading), kReadingUnits);
    pupil.schoolPupilNo = limited(row.code, kIdUnits);
    pupil.sexCode = SexCode(row.sex);
    if (pupil.sexCode == 0) {
        ++corrected;
    }
    return pupil;
}

}  // namespace

QString SexText(int code) {
    switch (code) {
        case 1:
            return QString::fromUtf16(kMale);
        case 2:
            return QString::fromUtf16(kFemale);
        default:
            return QString::fromUtf16(kNoSex);
    }
}

// The comparison is exact. Unknown text gives 0 just as an empty one does; a caller that must tell
// them apart has to look at the text.
int SexCode(const QString& text) {
    if (text == QString::fromUtf16(kMale)) {
        return 1;
    }
    return text == QString::fromUtf16(kFemale) ? 2 : 0;
}

QByteArray WriteNameListCsv(const std::vector<classcontext::_stPupilInfo>& pupils) {
    QString text;
    for (const classcontext::_stPupilInfo& pupil : pupils) {
        // Name and reading are free text and may hold commas or quotes, hence the quoting. The
        // number, gender and mark come from fixed sets without either.
        text += QString::number(pupil.attendanceNo) + u',' + quoted(pupil.name) + u',' + quoted(pupil.reading) + u',' +
                SexText(pupil.sexCode) + u',' + (pupil.transferred ? QString::fromUtf16(kTransferredMark) : QString()) +
                u"\r\n"_qs;
    }
    // Excel recognises a UTF-8 CSV by this mark; without it Japanese names can come out garbled.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

std::optional<CsvImport> ReadNameListCsv(const QByteArray& bytes, int capacity) {
    const std::optional<QString> text = platform::spreadsheet::decodeCsv(bytes);
    if (!text) {
        return std::nullopt;
    }
    CsvImport result;
    int line = 0;
    for (const std::vector<QString>& fields : platform::spreadsheet::parseCsv(*text)) {
        // Counted before the blank check, so skipped lines still count and the numbers told to the
        // user fit the file.
        ++line;
        if (blankLine(fields)) {
            continue;
        }
        const std::variant<classcontext::_stPupilInfo, QString> pupil = pupilOfLine(fields);
        if (const QString* why = std::get_if<QString>(&pupil)) {
            // The line's own error comes before the capacity check, and a refused line takes no
            // place: with capacity 45, the 46th good line is the first one refused as too many.
            result.refused.push_back({line, *why});
        } else if (static_cast<int>(result.accepted.size()) >= capacity) {
            result.refused.push_back({line, QString::fromUtf16(kCsvPastCapacity).arg(capacity)});
        } else {
            result.accepted.push_back(std::get<classcontext::_stPupilInfo>(pupil));
            result.lines.push_back(line);
        }
    }
    return result;
}

std::vector<UnmatchedLine> AssignCsvIdentities(CsvImport& lines,
                                               const std::vector<classcontext::_stPupilInfo>& listed) {
    std::vector<UnmatchedLine> unmatched;
    // Identities go into a copy that replaces the accepted lines only when no line is left
    // unmatched, which makes the assignment all or nothing.
    std::vector<classcontext::_stPupilInfo> given = lines.accepted;
    std::set<std::size_t> taken;
    for (std::size_t n = 0; n < given.size(); ++n) {
        classcontext::_stPupilInfo& line = given[n];
        line.pupilId = kNewPupil;
        bool known = false;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const classcontext::_stPupilInfo& pupil = listed[i];
            // Rows without a saved identity have nothing to pass on and do not make a line known.
            if (pupil.pupilId < 0) {
                continue;
            }
            const bool number = pupil.attendanceNo == line.attendanceNo;
            const bool name = pupil.name == line.name;
            known = known || number || name;
            if (number && name && !taken.contains(i)) {
                line.pupilId = pupil.pupilId;
                line.schoolPupilNo = pupil.schoolPupilNo;
                taken.insert(i);
                break;
            }
        }
        if (known && line.pupilId == kNewPupil) {
            // Lines that came without file line numbers are named by their position, from 1.
            unmatched.push_back(
                {n < lines.lines.size() ? lines.lines[n] : static_cast<int>(n) + 1, line.attendanceNo, line.name});
        }
    }
    if (unmatched.empty()) {
        lines.accepted = std::move(given);
    }
    return unmatched;
}

QString UnmatchedLinesMessage(const std::vector<UnmatchedLine>& lines) {
    QStringList named;
    for (const UnmatchedLine& line : lines) {
        // With 13 lines, ten are named and the eleventh turn adds the remainder, 13 - 10 = 3.
        // Exactly ten lines get no remainder.
        if (named.size() == kListedUnmatchedLines) {
            named << QString::fromUtf16(kMoreUnmatchedLines).arg(lines.size() - kListedUnmatchedLines);
            break;
        }
        // The name goes in last, so a percent sign with a digit in it is not taken for a place
        // marker by a later arg.
        named << QString::fromUtf16(kUnmatchedLineFormat).arg(line.line).arg(line.number).arg(line.name);
    }
    return QString::fromUtf16(kCsvUnmatchedLines).arg(named.join(u"\r\n"_qs));
}

IdImport MergeIdImport(const std::vector<classcontext::_stPupilInfo>& listed, const WorkbookRowReader& readRow,
                       int capacity) {
    IdImport result;
    std::vector<bool> matched(listed.size(), false);
    int unmatched = static_cast<int>(listed.size());
    for (int row = 2;; ++row) {
        // Each listed pupil not yet met keeps a reserved place. With capacity 45 and 40 listed,
        // five new pupils fit; a matched row only moves a pupil from the reserve into the entries
        // and leaves the sum as it was.
        if (static_cast<int>(result.entries.size()) >= capacity - unmatched) {
            break;
        }
        const std::optional<WorkbookPupil> pupil = readRow(row);
        if (!pupil) {
            break;
        }
        // Must come before the matching: an empty code would equal that of a listed pupil who has
        // no school code.
        if (pupil->code.isEmpty()) {
            ++result.discarded;
            continue;
        }
        bool known = false;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (listed[i].schoolPupilNo == pupil->code) {
                known = true;
                // A further row with the same code adds nothing and is not counted as discarded.
                if (!matched[i]) {
                    matched[i] = true;
                    --unmatched;
                    result.entries.push_back(listed[i]);
                }
                break;
            }
        }
        if (known) {
            continue;
        }
        // Checked only after the matching, so a listed pupil is still recognised by code when the
        // row leaves his names blank.
        if (pupil->family.isEmpty() && pupil->given.isEmpty()) {
            ++result.discarded;
            continue;
        }
        result.entries.push_back(newPupilOfRow(*pupil, result.corrected));
    }
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (!matched[i]) {
            result.entries.push_back(listed[i]);
        }
    }
    for (std::size_t i = 0; i < result.entries.size(); ++i) {
        // The order runs from 1 over the whole new list, replacing what the listed pupils carried.
        result.entries[i].entryOrder = static_cast<int>(i) + 1;
    }
    return result;
}

// The case with both counts has to be tested first, or the single messages would hide it.
QString IdImportMessage(const IdImport& result) {
    if (result.discarded > 0 && result.corrected > 0) {
        return QString::fromUtf16(kIdDiscardedAndCorrectedMessage);
    }
    if (result.discarded > 0) {
        return QString::fromUtf16(kIdDiscardedMessage);
    }
    if (result.corrected > 0) {
        return QString::fromUtf16(kIdCorrectedMessage);
    }
    return {};
}

}  // namespace settings::namelist

/*
 * Reads a CSV file of questionnaire answers into the answer map of one class and reports what
 * became of its lines. A first pass sorts out lines with an unreadable number, a wrong grade or a
 * wrong class, and counts how often each remaining number occurs. Only then does a second pass
 * find the pupil, parse the answers and replace his record. A line is taken whole or not at all,
 * and the map is changed in memory only, so saving is left to the caller.
 */
#include "moral/HeartCheckCsvImport.h"

#include "platform/spreadsheet/CsvTable.h"
#include "platform/text/Halfwidth.h"
#include "platform/text/Kana.h"
#include "platform/text/LeadingNumber.h"
#include "platform/text/WholeCharacters.h"

#include <QLocale>

#include <algorithm>
#include <map>
#include <optional>
#include <variant>

namespace moral {

namespace {

// The fields of a line: grade, class, attendance number, name, then the answers.
constexpr int kGradeField = 0;
constexpr int kClassField = 1;
constexpr int kNumberField = 2;
constexpr int kFirstAnswerField = 4;
// Questions 1-18 three answers each, question 19 one, question 20 three.
constexpr int kAnswersBeforeQuestion19 = 54;
// Both sides of the class comparison are held to this length, counted in UTF-16 units.
constexpr int kClassFieldLength = 5;
constexpr int kNameLength = 40;

QString fieldOf(const std::vector<QString>& line, int index) {
    return index < static_cast<int>(line.size()) ? line[static_cast<size_t>(index)] : QString();
}

bool isBlank(const std::vector<QString>& line) {
    return std::all_of(line.begin(), line.end(), [](const QString& f) { return f.trimmed().isEmpty(); });
}

// Transferred pupils are passed over, so a number they share with an active pupil finds the active
// one.
const classcontext::_stPupilInfo* activePupilOfNumber(const std::vector<classcontext::_stPupilInfo>& roster,
                                                      int number) {
    for (const classcontext::_stPupilInfo& pupil : roster) {
        if (!pupil.transferred && pupil.attendanceNo == number) {
            return &pupil;
        }
    }
    return nullptr;
}

// The number a field names, full-width digits read as what they are; nullopt when it starts with none.
std::optional<int> numberOf(const QString& field) {
    const QString text = platform::text::toHalfwidthAscii(field).trimmed();
    // The first character must be a digit, so a sign refuses the field: "-3" gives nullopt, not 3.
    if (text.isEmpty() || text.front() < u'0' || text.front() > u'9') {
        return std::nullopt;
    }
    return platform::text::leadingNumber(text);
}

// A value as a refusal shows it: a long one cut, so that the message fits the screen.
QString shownValue(const QString& text) {
    constexpr int kShownChars = 10;
    // A text of twelve plain letters shows its first ten and the ellipsis, one of ten is shown
    // unchanged.
    const QString cut = platform::text::leftWholeCharacters(text, kShownChars);
    return cut.size() < text.size() ? cut + u"…"_qs : cut;
}

// The line's field of each of the 60 answers; -1 for the two sub-questions of question 19 that have none.
int fieldOfSlot(int slot) {
    // Slots 0 to 54 lie in fields 4 to 58, the last being the single answer of question 19. Slots
    // 55 and 56 have no field, so question 20 follows at once: slot 57 is field 59 and slot 59 is
    // field 61.
    if (slot <= kAnswersBeforeQuestion19) {
        return kFirstAnswerField + slot;
    }
    if (slot < kQuestion20FirstSlot) {
        return -1;
    }
    return kFirstAnswerField + kAnswersBeforeQuestion19 + 1 + (slot - kQuestion20FirstSlot);
}

// The pupil's record of the line, or why the line cannot be taken.
std::variant<HeartCheckRecord, QString> recordOfLine(const std::vector<QString>& line,
                                                     const classcontext::_stPupilInfo& pupil) {
    HeartCheckRecord record;
    record.name = platform::text::leftWholeCharacters(pupil.name, kNameLength);
    record.pupilId = pupil.pupilId;
    record.attendanceNo = pupil.attendanceNo;
    // Gives slots 55 and 56 their value, since the loop skips them.
    record.answers.fill(kNoAnswer);
    for (int slot = 0; slot < kHeartCheckSlots; ++slot) {
        const int field = fieldOfSlot(slot);
        if (field < 0) {
            continue;
        }
        // A line that ends early reads as blank fields, which count as no answer.
        const QString text = fieldOf(line, field);
        const std::optional<int> answer = ParseCsvAnswer(text);
        if (!answer) {
            // Slot 57 is reported as question 57 / 3 + 1 = 20, sub-question 57 % 3 + 1 = 1. The
            // file's own text goes in last, so a % in it cannot be taken for a place marker.
            return QString::fromUtf16(kUnreadableAnswer)
                .arg(slot / kHeartCheckSubQuestions + 1)
                .arg(slot % kHeartCheckSubQuestions + 1)
                .arg(shownValue(text));
        }
        record.answers[static_cast<size_t>(slot)] = *answer;
    }
    return record;
}

}  // namespace

// Tells three cases apart: a blank field is kNoAnswer, 1 to 3 in either width is that answer, and
// anything else, such as 0 or 4, is nullopt and refuses the line.
std::optional<int> ParseCsvAnswer(const QString& field) {
    if (field.trimmed().isEmpty()) {
        return kNoAnswer;
    }
    const std::optional<int> value = numberOf(field);
    if (!value || !IsAnswer(*value)) {
        return std::nullopt;
    }
    return *value;
}

QString RejectedNumbersText(const std::vector<int>& numbers) {
    QString text;
    const size_t listed = std::min(numbers.size(), static_cast<size_t>(kListedRejectedNumbers));
    for (size_t i = 0; i < listed; ++i) {
        if (i > 0) {
            // The separator goes before a number, so the list never ends in a comma. With ten to a
            // line, the break would come before the eleventh number, at index 10.
            text += i % kRejectedNumbersPerLine == 0 ? u",\r\n"_qs : u", "_qs;
        }
        text += QString::number(numbers[i]);
    }
    if (numbers.size() > listed) {
        // Tells how many numbers were left out, with the locale's digit grouping, as in 1,234.
        text += u"\r\n"_qs +
                QString::fromUtf16(kMoreRejectedNumbers)
                    .arg(QLocale(QLocale::Japanese).toString(static_cast<qulonglong>(numbers.size() - listed)));
    }
    return text;
}

bool IsLoginClass(const QString& field, const QString& className) {
    if (field.size() > kClassFieldLength) {
        return false;
    }
    // Widening both sides makes "1" and "１" equal. A class name of seven characters is matched by
    // its first five, while a field with all seven is refused above.
    return platform::text::toFullwidth(field) == platform::text::toFullwidth(className.left(kClassFieldLength));
}

HeartCheckCsvOutcome ImportHeartCheckCsv(const QString& path, const HeartCheckCsvClass& target,
                                         const std::vector<classcontext::_stPupilInfo>& roster,
                                         HeartCheckAnswerMap& answers) {
    HeartCheckCsvOutcome outcome;
    const std::optional<platform::spreadsheet::CsvTable> table =
        platform::spreadsheet::readCsvFile(path, platform::spreadsheet::CsvEncoding::Utf8OrCp932);
    if (!table) {
        return outcome;
    }
    outcome.read = true;

    // The lines of the class, with the number each names; the heading line is never data.
    struct ClassLine {
        // Points into the table, which must therefore outlive this list.
        const std::vector<QString>* fields;
        int line;
        int number;
    };
    std::vector<ClassLine> classLines;
    std::map<int, int> linesOfNumber;
    for (size_t i = 1; i < table->size(); ++i) {
        const std::vector<QString>& line = (*table)[i];
        if (isBlank(line)) {
            continue;
        }
        const int lineNumber = static_cast<int>(i) + 1;
        const std::optional<int> named = numberOf(fieldOf(line, kNumberField));
        // Checked before grade and class, because the lists of those two name a line by its
        // number.
        if (!named) {
            outcome.refused.push_back({lineNumber, QString::fromUtf16(kUnreadableNumber)});
            continue;
        }
        const int number = *named;
        bool ours = true;
        // Grade and class are tested independently, so one line can put its number into both
        // lists.
        if (platform::text::leadingNumberAnyWidth(fieldOf(line, kGradeField)) != target.grade) {
            outcome.wrongGrade.push_back(number);
            ours = false;
        }
        if (!IsLoginClass(fieldOf(line, kClassField), target.className)) {
            outcome.wrongClass.push_back(number);
            ours = false;
        }
        if (ours) {
            classLines.push_back({&line, lineNumber, number});
            ++linesOfNumber[number];
        }
    }
    // Needs the finished counts: if two lines of the class name number 5, neither is taken and 5
    // is listed once as a duplicate.
    for (const ClassLine& line : classLines) {
        if (linesOfNumber[line.number] > 1) {
            if (std::find(outcome.duplicates.begin(), outcome.duplicates.end(), line.number) ==
                outcome.duplicates.end()) {
                outcome.duplicates.push_back(line.number);
            }
            continue;
        }
        const classcontext::_stPupilInfo* pupil = activePupilOfNumber(roster, line.number);
        if (!pupil) {
            outcome.notFound.push_back(line.number);
            continue;
        }
        // A pupil the map lacks gets a default record here, and it stays even if his line is
        // refused below.
        HeartCheckRecord& stored = answers.try_emplace(pupil->pupilId, DefaultHeartCheckRecord(*pupil)).first->second;
        // A locked record keeps its answers. Its line is not parsed, so it adds neither a refusal
        // nor to the applied count.
        if (stored.locked) {
            continue;
        }
        std::variant<HeartCheckRecord, QString> record = recordOfLine(*line.fields, *pupil);
        if (const QString* why = std::get_if<QString>(&record)) {
            outcome.refused.push_back({line.line, *why});
            continue;
        }
        // Replaces the whole record, so a blank field clears an answer given earlier.
        stored = std::move(std::get<HeartCheckRecord>(record));
        ++outcome.applied;
    }
    std::stable_sort(outcome.refused.begin(), outcome.refused.end(),
                     [](const common::RefusedLine& a, const common::RefusedLine& b) { return a.line < b.line; });
    return outcome;
}

}  // namespace moral

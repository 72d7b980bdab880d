#include "moral/HeartCheckCsvImport.h"

#include "platform/spreadsheet/CsvTable.h"
#include "platform/text/Kana.h"
#include "platform/text/LeadingNumber.h"

#include <QLocale>

#include <algorithm>
#include <map>
#include <optional>

namespace moral {

namespace {

// The fields of a line: grade, class, attendance number, name, then the answers.
constexpr int kGradeField = 0;
constexpr int kClassField = 1;
constexpr int kNumberField = 2;
constexpr int kFirstAnswerField = 4;
// Questions 1-18 three answers each, question 19 one, question 20 three.
constexpr int kAnswersBeforeQuestion19 = 54;
constexpr int kClassFieldLength = 5;
constexpr int kNameLength = 40;

QString fieldOf(const std::vector<QString>& line, int index) {
    return index < static_cast<int>(line.size()) ? line[static_cast<size_t>(index)] : QString();
}

bool isBlank(const std::vector<QString>& line) {
    return std::all_of(line.begin(), line.end(), [](const QString& f) { return f.trimmed().isEmpty(); });
}

const classcontext::_stPupilInfo* activePupilOfNumber(const std::vector<classcontext::_stPupilInfo>& roster,
                                                      int number) {
    for (const classcontext::_stPupilInfo& pupil : roster) {
        if (!pupil.transferred && pupil.attendanceNo == number) {
            return &pupil;
        }
    }
    return nullptr;
}

HeartCheckRecord recordOfLine(const std::vector<QString>& line, const classcontext::_stPupilInfo& pupil) {
    HeartCheckRecord record;
    record.name = pupil.name.left(kNameLength);
    record.pupilId = pupil.pupilId;
    record.attendanceNo = pupil.attendanceNo;
    record.answers.fill(kNoAnswer);
    for (int slot = 0; slot <= kAnswersBeforeQuestion19; ++slot) {
        record.answers[static_cast<size_t>(slot)] = ParseCsvAnswer(fieldOf(line, kFirstAnswerField + slot));
    }
    for (int slot = kQuestion20FirstSlot; slot < kHeartCheckSlots; ++slot) {
        const int field = kFirstAnswerField + kAnswersBeforeQuestion19 + 1 + (slot - kQuestion20FirstSlot);
        record.answers[static_cast<size_t>(slot)] = ParseCsvAnswer(fieldOf(line, field));
    }
    return record;
}

}  // namespace

int ParseCsvAnswer(const QString& field) {
    const int value = platform::text::leadingNumber(field);
    return IsAnswer(value) ? value : kNoAnswer;
}

QString RejectedNumbersText(const std::vector<int>& numbers) {
    QString text;
    const size_t listed = std::min(numbers.size(), static_cast<size_t>(kListedRejectedNumbers));
    for (size_t i = 0; i < listed; ++i) {
        if (i > 0) {
            text += i % kRejectedNumbersPerLine == 0 ? u",\r\n"_qs : u", "_qs;
        }
        text += QString::number(numbers[i]);
    }
    if (numbers.size() > listed) {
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
        const std::vector<QString>* fields;
        int number;
    };
    std::vector<ClassLine> classLines;
    std::map<int, int> linesOfNumber;
    for (size_t i = 1; i < table->size(); ++i) {
        const std::vector<QString>& line = (*table)[i];
        if (isBlank(line)) {
            continue;
        }
        const int number = platform::text::leadingNumber(fieldOf(line, kNumberField));
        bool ours = true;
        if (platform::text::leadingNumber(fieldOf(line, kGradeField)) != target.grade) {
            outcome.wrongGrade.push_back(number);
            ours = false;
        }
        if (!IsLoginClass(fieldOf(line, kClassField), target.className)) {
            outcome.wrongClass.push_back(number);
            ours = false;
        }
        if (ours) {
            classLines.push_back({&line, number});
            ++linesOfNumber[number];
        }
    }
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
        HeartCheckRecord& stored = answers.try_emplace(pupil->pupilId, DefaultHeartCheckRecord(*pupil)).first->second;
        if (stored.locked) {
            continue;
        }
        stored = recordOfLine(*line.fields, *pupil);
        ++outcome.applied;
    }
    return outcome;
}

}  // namespace moral

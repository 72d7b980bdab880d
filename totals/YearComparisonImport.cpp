#include "totals/YearComparisonImport.h"

#include "gridloom/CGridloomBuilder.h"
#include "platform/notices/Progress.h"
#include "totals/YearComparisonFiles.h"

#include <algorithm>
#include <map>

namespace totals {

using namespace yearcomparison;

namespace {

constexpr int kFirstPupilRow = 4;
constexpr int kGradeColumn = 1;
constexpr int kClassColumn = 2;
constexpr int kNumberColumn = 3;
constexpr int kCodeColumn = 4;
constexpr int kNameColumn = 5;
// The item blocks start after the five pupil columns; each item holds one column per school year 1 to 5.
constexpr int kFirstItemColumn = 6;
constexpr int kYearsPerItem = 5;
// A cell is read whole up to the longest text a workbook may hold in it.
constexpr int kCellChars = 256;

QString cellText(gridloom::CGridloomBuilder& builder, int row, int column, int length) {
    QString text;
    if (!builder.SelectCells(static_cast<unsigned>(row), static_cast<unsigned>(column), 1, 1) ||
        !builder.GetText(text, kCellChars)) {
        return {};
    }
    return text.left(length);
}

// The school years 1 to `years` of one pupil row: per subject each viewpoint, then 評定.
std::vector<YearRecord> readYears(gridloom::CGridloomBuilder& builder, int row, int years) {
    std::vector<YearRecord> records(static_cast<size_t>(years));
    int item = 0;
    for (int s = 0; s < kSubjectCount; ++s) {
        const int items = static_cast<int>(kSubjects[static_cast<size_t>(s)].viewpoints.size()) + 1;
        for (int j = 0; j < items; ++j, ++item) {
            for (int y = 0; y < years; ++y) {
                const int column = kFirstItemColumn + item * kYearsPerItem + y;
                records[static_cast<size_t>(y)][static_cast<size_t>(s)].push_back(
                    cellText(builder, row, column, kMarkLength));
            }
        }
    }
    return records;
}

struct Key {
    const QString* name;
    const QString* code;
    bool operator==(const Key& o) const { return *name == *o.name && *code == *o.code; }
    bool usable() const { return !name->isEmpty(); }
};

}  // namespace

std::optional<std::vector<LastYearPupil>> ReadComparisonSheet(gridloom::CGridloomBuilder& builder, int sheet,
                                                              int firstId) {
    std::vector<LastYearPupil> pupils;
    if (!builder.SelectSheet(static_cast<unsigned>(sheet))) {
        return std::nullopt;
    }
    QString grade = cellText(builder, kFirstPupilRow, kGradeColumn, 1);
    for (int row = kFirstPupilRow; !grade.isEmpty(); ++row) {
        if (grade != QString::number(sheet)) {
            return std::nullopt;
        }
        LastYearPupil p;
        p.id = firstId + static_cast<int>(pupils.size());
        p.grade = sheet;
        p.code = cellText(builder, row, kCodeColumn, kCodeLength);
        p.name = cellText(builder, row, kNameColumn, kNameLength);
        if (p.name.isEmpty()) {
            return std::nullopt;
        }
        p.className = cellText(builder, row, kClassColumn, kLastYearClassLength);
        p.number = cellText(builder, row, kNumberColumn, kNumberLength);
        p.years = readYears(builder, row, sheet);
        pupils.push_back(std::move(p));
        grade = cellText(builder, row + 1, kGradeColumn, 1);
    }
    return pupils;
}

std::vector<SavedMatch> BuildImportMatches(const std::vector<LastYearPupil>& lastYear,
                                           const std::vector<MatchRecord>& thisYear, int thisYearGrade) {
    const auto keyOf = [](const auto& r) { return Key{&r.name, &r.code}; };
    std::vector<bool> out(lastYear.size(), false);
    for (size_t i = 0; i < thisYear.size(); ++i) {
        for (size_t j = i + 1; j < thisYear.size(); ++j) {
            if (keyOf(thisYear[i]).usable() && keyOf(thisYear[i]) == keyOf(thisYear[j])) {
                for (size_t k = 0; k < lastYear.size(); ++k) {
                    out[k] = out[k] || keyOf(lastYear[k]) == keyOf(thisYear[i]);
                }
            }
        }
    }
    for (size_t i = 0; i < lastYear.size(); ++i) {
        bool duplicated = false;
        for (size_t j = i + 1; j < lastYear.size(); ++j) {
            if (keyOf(lastYear[i]).usable() && keyOf(lastYear[i]) == keyOf(lastYear[j])) {
                out[j] = true;
                duplicated = true;
            }
        }
        out[i] = out[i] || duplicated;
    }
    std::vector<SavedMatch> matches;
    for (size_t k = 0; k < lastYear.size(); ++k) {
        if (out[k] || !keyOf(lastYear[k]).usable()) {
            continue;
        }
        const auto partner = std::find_if(thisYear.begin(), thisYear.end(),
                                          [&](const MatchRecord& t) { return keyOf(t) == keyOf(lastYear[k]); });
        if (partner != thisYear.end()) {
            matches.push_back({lastYear[k].id, thisYearGrade, partner->className, partner->pupilId, false});
        }
    }
    // In the order of this year's pupils, as the matching screen lists them.
    std::stable_sort(matches.begin(), matches.end(), [&](const SavedMatch& a, const SavedMatch& b) {
        const auto at = [&](const SavedMatch& m) {
            return std::find_if(
                       thisYear.begin(), thisYear.end(),
                       [&](const MatchRecord& t) { return t.pupilId == m.pupilId && t.className == m.className; }) -
                   thisYear.begin();
        };
        return at(a) < at(b);
    });
    return matches;
}

YearImportResult ImportLastYearWorkbook(const QString& workbook, const QString& archive,
                                        const ThisYearPupils& thisYear) {
    const auto fail = [&] {
        (void)ResetYearComparisonFiles(archive);
        platform::notices::reportProgress(platform::notices::kProgressComplete);
        platform::notices::reportProgress(platform::notices::kProgressCleared);
        return YearImportResult::Failed;
    };
    gridloom::CGridloomBuilder builder(workbook);
    if (!ResetYearComparisonFiles(archive)) {
        return YearImportResult::Failed;
    }
    QString text = QString::fromUtf16(kImportProgressFormat).arg(0);
    platform::notices::reportProgress({1, text});
    int nextId = 1;
    bool any = false;
    for (int sheet = 1; sheet <= kLastComparedGrade; ++sheet) {
        const int done = 20 * (sheet - 1);
        text = QString::fromUtf16(kImportProgressFormat).arg(done);
        platform::notices::reportProgress({std::max(1, done - 2), text});
        const std::optional<std::vector<LastYearPupil>> pupils = ReadComparisonSheet(builder, sheet, nextId);
        if (!pupils) {
            return fail();
        }
        if (!pupils->empty()) {
            const std::vector<MatchRecord>& next = thisYear[static_cast<size_t>(sheet)];
            if (!WriteInterannualGrade(archive, sheet, *pupils) ||
                !WriteMatches(archive, BuildImportMatches(*pupils, next, sheet + 1))) {
                return fail();
            }
            nextId += static_cast<int>(pupils->size());
            any = true;
        }
        if (!builder.ReOpen(workbook)) {
            return fail();
        }
    }
    if (!any) {
        return fail();
    }
    platform::notices::reportProgress(platform::notices::kProgressComplete);
    platform::notices::reportProgress(platform::notices::kProgressCleared);
    return YearImportResult::Imported;
}

}  // namespace totals

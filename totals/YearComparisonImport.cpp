#include "totals/YearComparisonImport.h"

#include "evaluation/EvaluationDisplayMarks.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/notices/Progress.h"
#include "platform/text/Halfwidth.h"
#include "platform/text/LeadingNumber.h"
#include "platform/text/WholeCharacters.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "totals/YearComparisonFiles.h"

#include <algorithm>
#include <map>

namespace totals {

using namespace yearcomparison;

namespace {

constexpr int kFirstPupilRow = 4;
constexpr int kGradeColumn = 1;
// Room for blanks and a counter around the grade a teacher types ("　４年").
constexpr int kGradeLength = 6;
constexpr int kClassColumn = 2;
constexpr int kNumberColumn = 3;
constexpr int kCodeColumn = 4;
constexpr int kNameColumn = 5;
// The item blocks start after the five pupil columns; each item holds one column per school year 1 to 5.
constexpr int kFirstItemColumn = 6;
constexpr int kYearsPerItem = 5;
// Each of the five sheets takes a fifth of the progress.
constexpr int kPercentPerSheet = 20;

// Room for blanks a teacher leaves around a mark ("　Ａ　").
constexpr int kMarkCellLength = 8;

// A mark or 評定 as the program writes its own, so that it goes out again beside them: "ａ", " A" and "３ " are
// "A" and "3". A text that is no mark even so is kept as typed, made half-width.
QString readMark(const QString& cell) {
    const QString typed = platform::text::toHalfwidthAscii(cell);
    const QString mark = typed.trimmed().toUpper();
    const bool rating = mark.size() == 1 && mark.front() >= u'0' && mark.front() <= u'9';
    return rating || evaluation::LevelOfMark(mark) >= 0 ? mark : platform::text::cutCharacters(typed, kMarkLength);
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
                    readMark(builder.CellText(row, column, kMarkCellLength)));
            }
        }
    }
    return records;
}

// Two records have the same key when their management codes and their names are equal.
using Key = std::pair<QString, QString>;

template <typename Record>
Key keyOf(const Record& r) {
    return {r.name, r.code};
}

// A key takes part only with a name.
bool usable(const Key& key) {
    return !key.first.isEmpty();
}

// The rows of pupils on the sheet: from row 4 down to the last row holding a 年, counted no further than one past
// what a grade holds. A 年 emptied by hand between pupils is then a row the import refuses, not the end of the
// table: the pupils below it are never dropped in silence. A note typed under the table holds no 年 and is no pupil.
int countPupilRows(gridloom::CGridloomBuilder& builder) {
    int rows = 0;
    for (int row = 0; row <= kMaxPupilsPerGrade; ++row) {
        if (!builder.CellText(kFirstPupilRow + row, kGradeColumn, 1).isEmpty()) {
            rows = row + 1;
        }
    }
    return rows;
}

}  // namespace

std::optional<std::vector<LastYearPupil>> ReadComparisonSheet(gridloom::CGridloomBuilder& builder, int sheet,
                                                              int firstId, const SheetRowsRead& rowRead) {
    std::vector<LastYearPupil> pupils;
    if (!builder.SelectSheet(static_cast<unsigned>(sheet))) {
        return std::nullopt;
    }
    const int rows = countPupilRows(builder);
    if (rows > kMaxPupilsPerGrade) {
        return std::nullopt;
    }
    pupils.reserve(static_cast<size_t>(rows));
    for (int row = kFirstPupilRow; row < kFirstPupilRow + rows; ++row) {
        if (platform::text::leadingNumberAnyWidth(builder.CellText(row, kGradeColumn, kGradeLength)) != sheet) {
            return std::nullopt;
        }
        LastYearPupil p;
        p.id = firstId + static_cast<int>(pupils.size());
        p.grade = sheet;
        p.code = builder.CellText(row, kCodeColumn, kCodeLength);
        p.name = builder.CellText(row, kNameColumn, kNameLength);
        if (p.name.isEmpty()) {
            return std::nullopt;
        }
        p.className = builder.CellText(row, kClassColumn, kLastYearClassLength);
        p.number = builder.CellText(row, kNumberColumn, kNumberLength);
        p.years = readYears(builder, row, sheet);
        pupils.push_back(std::move(p));
        if (rowRead && !rowRead(static_cast<int>(pupils.size()), rows)) {
            return std::nullopt;
        }
    }
    return pupils;
}

std::vector<SavedMatch> BuildImportMatches(const std::vector<LastYearPupil>& lastYear,
                                           const std::vector<MatchRecord>& thisYear, int thisYearGrade) {
    // One pass over each side: how often each key comes, and this year's first pupil of each key.
    std::map<Key, int> thisYearCount;
    std::map<Key, size_t> thisYearFirst;
    for (size_t i = 0; i < thisYear.size(); ++i) {
        const Key key = keyOf(thisYear[i]);
        if (usable(key)) {
            ++thisYearCount[key];
            thisYearFirst.try_emplace(key, i);
        }
    }
    std::map<Key, int> lastYearCount;
    for (const LastYearPupil& p : lastYear) {
        const Key key = keyOf(p);
        if (usable(key)) {
            ++lastYearCount[key];
        }
    }
    // Where this year's pupils stand in the list, as the matching screen lists them: a pupil by its first place.
    std::map<std::pair<int, QString>, size_t> placeOf;
    for (size_t i = 0; i < thisYear.size(); ++i) {
        placeOf.try_emplace({thisYear[i].pupilId, thisYear[i].className}, i);
    }
    std::vector<std::pair<size_t, SavedMatch>> placed;
    for (const LastYearPupil& p : lastYear) {
        const Key key = keyOf(p);
        // A key held twice on either side matches nobody.
        if (!usable(key) || lastYearCount[key] > 1 || thisYearCount[key] > 1) {
            continue;
        }
        const auto partner = thisYearFirst.find(key);
        if (partner != thisYearFirst.end()) {
            const MatchRecord& t = thisYear[partner->second];
            placed.emplace_back(placeOf.at({t.pupilId, t.className}),
                                SavedMatch{p.id, thisYearGrade, t.className, t.pupilId, false});
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SavedMatch> matches;
    matches.reserve(placed.size());
    for (auto& [place, match] : placed) {
        matches.push_back(std::move(match));
    }
    return matches;
}

YearImportResult ImportLastYearWorkbook(const QString& workbook, const QString& archive, const ThisYearPupils& thisYear,
                                        const ImportStopRequest& stopRequested) {
    const auto end = [] {
        platform::notices::reportProgress(platform::notices::kProgressComplete);
        platform::notices::reportProgress(platform::notices::kProgressCleared);
    };
    gridloom::CGridloomBuilder builder(workbook);
    if (!store::MyXmlRWApp::LoadXML(archive, kInterannualXml) || !store::MyXmlRWApp::LoadXML(archive, kMatchingXml)) {
        return YearImportResult::Failed;
    }
    // Both documents change only at the end, or are put back as the archive holds them.
    store::DocumentChange pupilsChange(archive, kInterannualXml);
    store::DocumentChange matchesChange(archive, kMatchingXml);
    const auto fail = [&] {
        pupilsChange.Undo();
        matchesChange.Undo();
        (void)ResetYearComparisonFiles(archive);
        end();
        return YearImportResult::Failed;
    };
    if (!EmptyYearComparisonTables(archive)) {
        return YearImportResult::Failed;
    }
    int shown = -1;
    const auto show = [&](int percent) {
        if (percent != shown) {
            shown = percent;
            const QString text = QString::fromUtf16(kImportProgressFormat).arg(percent);
            platform::notices::reportProgress({std::max(1, percent), text});
        }
    };
    show(0);
    bool stopped = false;
    const auto stop = [&] {
        pupilsChange.Undo();
        matchesChange.Undo();
        end();
        return YearImportResult::Stopped;
    };
    int nextId = 1;
    bool any = false;
    std::vector<SavedMatch> matches;
    for (int sheet = 1; sheet <= kLastComparedGrade; ++sheet) {
        if (stopRequested && stopRequested()) {
            return stop();
        }
        const int done = kPercentPerSheet * (sheet - 1);
        const QString text = QString::fromUtf16(kImportProgressFormat).arg(done);
        platform::notices::reportProgress({std::max(1, done - 2), text});
        shown = -1;
        const std::optional<std::vector<LastYearPupil>> pupils =
            ReadComparisonSheet(builder, sheet, nextId, [&](int read, int rows) {
                stopped = stopRequested && stopRequested();
                show(done + kPercentPerSheet * read / (rows + 1));
                return !stopped;
            });
        if (stopped) {
            return stop();
        }
        if (!pupils) {
            return fail();
        }
        if (!pupils->empty()) {
            for (const LastYearPupil& p : *pupils) {
                if (!AppendInterannualPupil(archive, sheet, p)) {
                    return fail();
                }
            }
            const std::vector<MatchRecord>& next = thisYear[static_cast<size_t>(sheet)];
            std::vector<SavedMatch> made = BuildImportMatches(*pupils, next, sheet + 1);
            matches.insert(matches.end(), made.begin(), made.end());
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
    // The old matches name pupils by the old numbering: they leave the archive before the new pupils reach it, so a
    // failed save leaves the old state or pupils waiting to be matched, never matches made for other pupils.
    if (!matchesChange.Save() || !pupilsChange.Save()) {
        return fail();
    }
    store::DocumentChange newMatches(archive, kMatchingXml);
    if (!AppendMatches(archive, matches) || !newMatches.Save()) {
        return fail();
    }
    end();
    return YearImportResult::Imported;
}

}  // namespace totals

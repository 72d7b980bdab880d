#pragma once

#include "totals/CDbYearComparison.h"
#include "totals/YearComparisonFiles.h"
#include "totals/YearComparisonRecords.h"

#include <QString>

#include <map>
#include <vector>

namespace totals {

// One row of the matching: a pupil of this year, the last-year pupil joined to it, and the lock box.
struct MatchingRow {
    MatchRecord thisYear;
    MatchRecord lastYear;
    QString lock;  // "11" locked pair, "01" unlocked pair, "00" one side only
    bool operator==(const MatchingRow&) const = default;
    bool isPair() const { return !thisYear.isEmpty() && !lastYear.isEmpty(); }
    bool isLocked() const { return lock == yearcomparison::kLocked; }
};

// The automatic matching methods: by name and management code, by name, by management code.
enum class MatchMethod { NameAndCode = 0, Name = 1, Code = 2 };

// The rows of the matching screen for one of this year's grades 2 to 6 against last year's grade below it, with no
// window: this year's pupils stand in the first rows in roster order and never move; last year's pupils are joined
// to them by the saved matches, by the automatic matching or by hand, and locked pairs keep their place. Saving
// replaces the grade's rows of matching.xml.
class PupilMatchingRows {
public:
    PupilMatchingRows(QString archive, ThisYearPupils thisYear);

    // Reads the saved matches and last year's pupils and lays out the grade; false (nothing changed) when a
    // document cannot be read.
    bool LoadGrade(int grade);
    // Whether two unlocked pupils with a name and a code share their key: the screen says so, and matches on.
    bool AutoMatch(MatchMethod method);
    void LockAll();
    void UnlockAll();
    // A pair's lock box clicked.
    void ToggleLock(int row);
    // Exchanges the last-year pupils of the two rows (from 0); false when the target is outside the rows or
    // locked.
    bool ChangeTarget(int target, int source);
    // The row's last-year pupil goes to a row of its own at the end.
    void ReleaseMatch(int row);
    void ShowUnlockedOnly();
    void ShowAll();
    // The grade's pairs written to matching.xml in place of its saved ones.
    [[nodiscard]] bool SaveMatches();

    int grade() const { return m_grade; }
    bool unlockedOnly() const { return m_unlockedOnly; }
    const std::vector<MatchingRow>& rows() const { return m_rows; }
    int CountThisYearRows() const;
    // Every row of the grade, the hidden locked pairs in their places.
    std::vector<MatchingRow> allRows() const;
    // The pairs as saving writes them.
    std::vector<SavedMatch> matches() const;
    // Some row changed since the load or the last save.
    bool edited() const { return m_edited; }
    void setEdited(bool edited) { m_edited = edited; }

    // The headings over the two halves for this year's grade: "学年データ（２年）" and "経年比較データ（１年）".
    static QString ThisYearHeading(int grade);
    static QString LastYearHeading(int grade);

private:
    void removeEmptyRows();
    void renewLocks();
    void changed(const std::vector<MatchingRow>& before);

    QString m_archive;
    ThisYearPupils m_thisYear;
    int m_grade = 0;
    std::vector<MatchingRow> m_rows;
    // While only unlocked rows are shown: the locked pairs by their former row.
    std::map<int, MatchingRow> m_hidden;
    bool m_unlockedOnly = false;
    bool m_edited = false;
};

}  // namespace totals

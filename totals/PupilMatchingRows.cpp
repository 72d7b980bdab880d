/*
 * Pairs this year's pupils of a grade with last year's, row by row, by hand or by comparing names
 * and codes. LoadGrade must succeed first: it builds the rows from the saved matches. The edits
 * then move only last-year sides, so rows with a this-year pupil stay ahead of the rest, which
 * AutoMatch relies on. Each edit copies the rows, changes them, lets renewLocks settle the lock
 * texts and ends in changed. Locked rows may be set aside in m_hidden, yet SaveMatches still
 * writes them, because matches goes through allRows.
 */
#include "totals/PupilMatchingRows.h"

#include "platform/text/WholeCharacters.h"

#include <algorithm>
#include <set>

namespace totals {

using namespace yearcomparison;

namespace {

constexpr char16_t kFullWidthDigits[] = u"０１２３４５６７８９";

QString fullWidth(int digit) {
    return QString(kFullWidthDigits[digit % 10]);
}

// The key of a record under a method, and whether every text it compares is there.
struct MatchKey {
    QString name;
    QString code;
    bool usable = false;
    // usable is not compared, so two keys without texts are equal; callers first make sure that
    // one side has its texts.
    bool operator==(const MatchKey& o) const { return name == o.name && code == o.code; }
};

// The text a method ignores stays empty in both keys, so equality rests on the other one alone.
MatchKey keyOf(const MatchRecord& r, MatchMethod method) {
    switch (method) {
        case MatchMethod::NameAndCode:
            return {r.name, r.code, !r.name.isEmpty() && !r.code.isEmpty()};
        case MatchMethod::Name:
            return {r.name, {}, !r.name.isEmpty()};
        case MatchMethod::Code:
            return {{}, r.code, !r.code.isEmpty()};
    }
    return {};
}

MatchRecord lastYearRecord(const LastYearPupil& p, bool locked) {
    MatchRecord r;
    r.lastYearId = p.id;
    r.name = platform::text::cutCharacters(p.name, kNameLength);
    r.code = platform::text::cutCharacters(p.code, kCodeLength);
    r.className = platform::text::cutCharacters(p.className, kThisYearClassLength);
    r.number = p.number;
    r.lock = locked ? kLocked : kUnlocked;
    return r;
}

}  // namespace

PupilMatchingRows::PupilMatchingRows(QString archive, ThisYearPupils thisYear)
    : m_archive(std::move(archive)), m_thisYear(std::move(thisYear)) {}

QString PupilMatchingRows::ThisYearHeading(int grade) {
    return u"学年データ（"_qs + fullWidth(grade) + u"年）"_qs;
}

QString PupilMatchingRows::LastYearHeading(int grade) {
    return u"経年比較データ（"_qs + fullWidth(grade - 1) + u"年）"_qs;
}

bool PupilMatchingRows::LoadGrade(int grade) {
    if (grade < 2 || grade > kGrades) {
        return false;
    }
    // Both reads come before any member changes, so a failed load leaves the rows of the former
    // grade standing.
    const std::optional<std::vector<SavedMatch>> saved = ReadSavedMatches(m_archive);
    const std::optional<LastYearGrades> lastYear = ReadLastYearPupils(m_archive, nullptr, false);
    if (!saved || !lastYear) {
        return false;
    }
    const std::vector<MatchRecord>& pupils = m_thisYear[static_cast<size_t>(grade - 1)];
    // A match is used only while its pupil is still in this year's roster of that class.
    std::vector<SavedMatch> used;
    for (const SavedMatch& m : *saved) {
        if (m.grade != grade) {
            continue;
        }
        if (std::any_of(pupils.begin(), pupils.end(),
                        [&](const MatchRecord& p) { return p.pupilId == m.pupilId && p.className == m.className; })) {
            used.push_back(m);
        }
    }
    const LastYearGrade& below = (*lastYear)[static_cast<size_t>(grade - 1)];
    std::vector<MatchRecord> column;
    std::set<int> usedIds;
    for (const SavedMatch& m : used) {
        usedIds.insert(m.lastYearId);
    }
    // The column gets one entry per pupil, blank when unmatched, so its places agree with the
    // pupils' rows; unmatched last-year pupils follow. With three pupils, the second matched to id
    // 7, and last-year ids 5, 7 and 9, it reads blank, 7, blank, then 5 and 9: five rows.
    for (const MatchRecord& p : pupils) {
        const auto match = std::find_if(used.begin(), used.end(), [&](const SavedMatch& m) {
            return m.className == p.className && m.pupilId == p.pupilId;
        });
        const auto found = match != used.end() ? below.find(match->lastYearId) : below.end();
        column.push_back(found != below.end() ? lastYearRecord(found->second, match->locked) : MatchRecord{});
    }
    for (const auto& [id, p] : below) {
        if (!usedIds.contains(id)) {
            column.push_back(lastYearRecord(p, false));
        }
    }
    m_grade = grade;
    m_rows.assign(std::max(pupils.size(), column.size()), MatchingRow{});
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (r < pupils.size()) {
            m_rows[r].thisYear = pupils[r];
        }
        if (r < column.size()) {
            m_rows[r].lastYear = column[r];
            m_rows[r].lock = column[r].lock;
        }
    }
    m_hidden.clear();
    m_unlockedOnly = false;
    removeEmptyRows();
    renewLocks();
    m_edited = false;
    return true;
}

void PupilMatchingRows::removeEmptyRows() {
    std::erase_if(m_rows, [](const MatchingRow& r) { return r.thisYear.isEmpty() && r.lastYear.isEmpty(); });
}

// Derives the lock texts from the sides: a row that is no pair becomes kSingle, a pair keeps
// kLocked or falls to kUnlocked. The last-year record carries a copy, from which AutoMatch
// restores the row's lock, so this has to run after any side has moved.
void PupilMatchingRows::renewLocks() {
    for (MatchingRow& r : m_rows) {
        r.lock = !r.isPair() ? kSingle : r.lock == kLocked ? kLocked : kUnlocked;
        r.lastYear.lock = r.lastYear.isEmpty() ? QString() : r.lock;
    }
}

// Once set, the flag stays until LoadGrade or SaveMatches clears it, even if a later edit undoes
// the first.
void PupilMatchingRows::changed(const std::vector<MatchingRow>& before) {
    m_edited = m_edited || before != m_rows;
}

int PupilMatchingRows::CountThisYearRows() const {
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const MatchingRow& r) { return !r.thisYear.isEmpty(); }));
}

// Dissolves the unlocked pairs and matches afresh: t holds this year's pupils, l the free
// last-year records, p the new last-year column. Records whose key is ambiguous are set apart
// first, then each remaining one joins the unlocked pupil with the same key. Duplicates do not
// stop the pairing of other pupils.
bool PupilMatchingRows::AutoMatch(MatchMethod method) {
    const std::vector<MatchingRow> before = m_rows;
    // This year's pupils by row; last year's unlocked pupils by their place among the filled last-year sides.
    std::vector<MatchRecord> t;
    std::vector<bool> tLocked;
    for (const MatchingRow& r : m_rows) {
        if (!r.thisYear.isEmpty()) {
            t.push_back(r.thisYear);
            tLocked.push_back(r.isLocked());
        }
    }
    std::vector<MatchRecord> p(m_rows.size());
    std::vector<MatchRecord> l;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        // A locked record keeps its row in p and leaves a blank in l, so that nothing below can
        // pair it again.
        if (m_rows[r].isLocked()) {
            p[r] = m_rows[r].lastYear;
        }
        if (!m_rows[r].lastYear.isEmpty()) {
            l.push_back(m_rows[r].isLocked() ? MatchRecord{} : m_rows[r].lastYear);
        }
    }
    // Records set apart go from base on, beyond the pupils' rows. With 3 pupils and 4 records base
    // is 4: record 1 taken out goes to row 4, while record 3, already past the pupils, goes to row
    // 3.
    const size_t base = std::max(t.size(), l.size());
    size_t e = 0;
    const auto place = [&](size_t at, const MatchRecord& record) {
        if (at >= p.size()) {
            p.resize(at + 1);
        }
        p[at] = record;
    };
    const auto takeOut = [&](size_t k) {
        place(k < t.size() ? base + e++ : k, l[k]);
        l[k] = MatchRecord{};
    };

    // This pass decides the return value alone; the loops below look for ambiguous keys
    // themselves.
    bool duplicates = false;
    for (const std::vector<MatchRecord>* side : {&t, &l}) {
        for (size_t i = 0; i < side->size() && !duplicates; ++i) {
            const MatchRecord& a = (*side)[i];
            if (a.name.isEmpty() || a.code.isEmpty() || (side == &t && tLocked[i])) {
                continue;
            }
            for (size_t j = i + 1; j < side->size(); ++j) {
                if (!(side == &t && tLocked[j]) && keyOf(a, method) == keyOf((*side)[j], method)) {
                    duplicates = true;
                    break;
                }
            }
        }
    }
    // When two unlocked pupils of this year share a key, nothing tells which of them a last-year
    // record belongs to, so the records with that key are taken out and neither pupil is paired.
    for (size_t i = 0; i < t.size(); ++i) {
        const MatchKey key = keyOf(t[i], method);
        if (!key.usable || tLocked[i]) {
            continue;
        }
        for (size_t j = i + 1; j < t.size(); ++j) {
            if (tLocked[j] || !(keyOf(t[j], method) == key)) {
                continue;
            }
            for (size_t k = 0; k < l.size(); ++k) {
                if (!l[k].isEmpty() && keyOf(l[k], method) == key) {
                    takeOut(k);
                }
            }
        }
    }
    // The same for last-year records sharing a key. Record i leaves after its twins, once one has
    // been found; a record without a twin stays in l for pairing.
    for (size_t i = 0; i < l.size(); ++i) {
        const MatchKey key = keyOf(l[i], method);
        if (!key.usable) {
            continue;
        }
        bool found = false;
        for (size_t j = i + 1; j < l.size(); ++j) {
            if (!l[j].isEmpty() && keyOf(l[j], method) == key) {
                takeOut(j);
                found = true;
            }
        }
        if (found) {
            takeOut(i);
        }
    }
    // Blanks in l have no usable key and are placed at the end too; removeEmptyRows drops the rows
    // they make.
    for (size_t k = 0; k < l.size(); ++k) {
        const MatchKey key = keyOf(l[k], method);
        size_t u = 0;
        for (; u < t.size(); ++u) {
            const MatchKey own = keyOf(t[u], method);
            if (!tLocked[u] && own.usable && key.usable && own == key && p[u].isEmpty()) {
                break;
            }
        }
        if (u < t.size()) {
            p[u] = l[k];
        } else {
            place(base + e++, l[k]);
        }
    }
    m_rows.resize(std::max(m_rows.size(), p.size()));
    for (size_t r = 0; r < m_rows.size(); ++r) {
        m_rows[r].thisYear = r < t.size() ? t[r] : MatchRecord{};
        m_rows[r].lastYear = r < p.size() ? p[r] : MatchRecord{};
        // A locked record still carries kLocked here; for the others renewLocks decides anew
        // whether the row is a pair.
        m_rows[r].lock = m_rows[r].lastYear.lock;
    }
    removeEmptyRows();
    renewLocks();
    changed(before);
    return duplicates;
}

void PupilMatchingRows::LockAll() {
    const std::vector<MatchingRow> before = m_rows;
    for (MatchingRow& r : m_rows) {
        if (r.isPair()) {
            r.lock = kLocked;
        }
    }
    renewLocks();
    changed(before);
}

// Works on the visible rows: those set aside by ShowUnlockedOnly stay locked.
void PupilMatchingRows::UnlockAll() {
    const std::vector<MatchingRow> before = m_rows;
    for (MatchingRow& r : m_rows) {
        if (r.isLocked()) {
            r.lock = kUnlocked;
        }
    }
    renewLocks();
    changed(before);
}

void PupilMatchingRows::ToggleLock(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || !m_rows[static_cast<size_t>(row)].isPair()) {
        return;
    }
    const std::vector<MatchingRow> before = m_rows;
    MatchingRow& r = m_rows[static_cast<size_t>(row)];
    r.lock = r.isLocked() ? kUnlocked : kLocked;
    renewLocks();
    changed(before);
}

bool PupilMatchingRows::ChangeTarget(int target, int source) {
    const int count = static_cast<int>(m_rows.size());
    if (target < 0 || target >= count || source < 0 || source >= count ||
        m_rows[static_cast<size_t>(target)].isLocked()) {
        return false;
    }
    const std::vector<MatchingRow> before = m_rows;
    // Swapping rather than copying keeps the record displaced from the target: it moves to the
    // source row.
    std::swap(m_rows[static_cast<size_t>(target)].lastYear, m_rows[static_cast<size_t>(source)].lastYear);
    renewLocks();
    changed(before);
    return true;
}

// The last-year record moves to a new row at the end, so it can be matched again. A locked pair is
// released as well, and its pupil becomes single.
void PupilMatchingRows::ReleaseMatch(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[static_cast<size_t>(row)].lastYear.isEmpty()) {
        return;
    }
    const std::vector<MatchingRow> before = m_rows;
    MatchingRow released;
    released.lastYear = m_rows[static_cast<size_t>(row)].lastYear;
    m_rows[static_cast<size_t>(row)].lastYear = MatchRecord{};
    m_rows.push_back(std::move(released));
    renewLocks();
    changed(before);
}

// m_hidden keys each locked row by its place in the full list. A second pass would count places in
// the shortened list, hence the early return.
void PupilMatchingRows::ShowUnlockedOnly() {
    if (m_unlockedOnly) {
        return;
    }
    const std::vector<MatchingRow> before = m_rows;
    m_unlockedOnly = true;
    std::vector<MatchingRow> visible;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].isLocked()) {
            m_hidden.emplace(static_cast<int>(r), m_rows[r]);
        } else {
            visible.push_back(m_rows[r]);
        }
    }
    m_rows = std::move(visible);
    removeEmptyRows();
    renewLocks();
    changed(before);
}

// Puts a hidden row back once the merged list has reached its old place, or when the visible rows
// run out. With rows 1 and 3 of five hidden, the order is 0, then hidden 1, 2, hidden 3, 4. The
// visible list may have grown or shrunk meanwhile; no row of either list is lost.
std::vector<MatchingRow> PupilMatchingRows::allRows() const {
    std::vector<MatchingRow> merged;
    size_t next = 0;
    auto hidden = m_hidden.begin();
    while (hidden != m_hidden.end() || next < m_rows.size()) {
        if (hidden != m_hidden.end() && (hidden->first <= static_cast<int>(merged.size()) || next >= m_rows.size())) {
            merged.push_back(hidden->second);
            ++hidden;
        } else {
            merged.push_back(m_rows[next++]);
        }
    }
    return merged;
}

void PupilMatchingRows::ShowAll() {
    if (!m_unlockedOnly) {
        return;
    }
    const std::vector<MatchingRow> before = m_rows;
    m_rows = allRows();
    m_hidden.clear();
    m_unlockedOnly = false;
    removeEmptyRows();
    renewLocks();
    changed(before);
}

std::vector<SavedMatch> PupilMatchingRows::matches() const {
    std::vector<SavedMatch> pairs;
    for (const MatchingRow& r : allRows()) {
        // An id of -1 marks a missing side, so single rows are not saved.
        if (r.lastYear.lastYearId != -1 && r.thisYear.pupilId != -1) {
            pairs.push_back({r.lastYear.lastYearId, m_grade, r.thisYear.className, r.thisYear.pupilId, r.isLocked()});
        }
    }
    return pairs;
}

bool PupilMatchingRows::SaveMatches() {
    // When the write fails m_edited stays as it was, so pending changes still count as unsaved.
    if (!ReplaceGradeMatches(m_archive, m_grade, matches())) {
        return false;
    }
    m_edited = false;
    return true;
}

}  // namespace totals

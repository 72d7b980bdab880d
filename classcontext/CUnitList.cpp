/*
 * One list owns the units and a second borrows the used ones, so a lookup walks whichever it needs
 * and filters by subject, period and flags. Both lists keep the order of Add until Sort is called,
 * and lookups give units in list order. They append to the caller's list without emptying it.
 * Period tests go through IsUnitInPeriod, so the rule for term systems lives in one place.
 */
#include "classcontext/CUnitList.h"

#include <algorithm>
#include <string_view>

namespace classcontext {

namespace {

bool bySubjectThenOrder(const _stClassUnit* a, const _stClassUnit* b) {
    if (a->subjectCode != b->subjectCode) {
        return a->subjectCode < b->subjectCode;
    }
    return a->order < b->order;
}

// With the one suffix character this makes 12, the longest unit code the records allow.
constexpr int kUnitCodeStem = 11;
constexpr char16_t kUnitCodeSuffixes[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

// Either accepts a match in any of the two fields: a unit with three-term period 3 and two-term
// period 2 is found for period 3 under Either and ThreeTerms, but not under TwoTerms.
bool IsUnitInPeriod(const _stClassUnit& unit, int period, TermSystem system) {
    const bool three = system != TermSystem::TwoTerms && unit.threeTermPeriod == period;
    const bool two = system != TermSystem::ThreeTerms && unit.twoTermPeriod == period;
    return three || two;
}

void CUnitList::Add(_stClassUnit unit) {
    auto& added = m_all.emplace_back(std::make_unique<_stClassUnit>(std::move(unit)));
    if (added->used) {
        m_used.push_back(added.get());
    }
}

void CUnitList::Sort() {
    // The used list has its own order, so both are sorted by the same rule; units equal in subject
    // and order stay as they were added.
    std::stable_sort(m_all.begin(), m_all.end(),
                     [](const auto& a, const auto& b) { return bySubjectThenOrder(a.get(), b.get()); });
    std::stable_sort(m_used.begin(), m_used.end(), bySubjectThenOrder);
}

void CUnitList::Clear() {
    m_used.clear();
    m_all.clear();
}

void CUnitList::SelectUnits(Units& out, int subjectCode, int period, bool withSubTests, TermSystem system) const {
    for (const _stClassUnit* unit : m_used) {
        if (unit->subjectCode == subjectCode && IsUnitInPeriod(*unit, period, system) &&
            (withSubTests || !unit->subTest)) {
            out.push_back(unit);
        }
    }
}

void CUnitList::GetUnitsOfPeriod(int subjectCode, Units& out, int period) const {
    SelectUnits(out, subjectCode, period, true, TermSystem::Either);
}

bool CUnitList::HasSubTestUnit(int period, int subjectCode) const {
    return std::any_of(m_used.begin(), m_used.end(), [&](const _stClassUnit* unit) {
        return unit->subjectCode == subjectCode && unit->subTest && IsUnitInPeriod(*unit, period, TermSystem::Either);
    });
}

const _stClassUnit* CUnitList::FindUnit(const QString& unitCode) const {
    // Only used units are searched, so the code of an unused unit gives nullptr as an unknown one
    // does.
    const auto it = std::find_if(m_used.begin(), m_used.end(),
                                 [&](const _stClassUnit* unit) { return unit->unitCode == unitCode; });
    return it == m_used.end() ? nullptr : *it;
}

void CUnitList::GetTalliedUnitsOfPeriod(Units& out, int subjectCode, int period) const {
    for (const _stClassUnit* unit : m_used) {
        if (unit->subjectCode == subjectCode && unit->tallied && IsUnitInPeriod(*unit, period, TermSystem::Either)) {
            out.push_back(unit);
        }
    }
}

void CUnitList::GetTalliedUnits(Units& out, int subjectCode) const {
    for (const _stClassUnit* unit : m_used) {
        if (unit->subjectCode == subjectCode && unit->tallied) {
            out.push_back(unit);
        }
    }
}

void CUnitList::GetAllUnitsOfPeriod(Units& out, int subjectCode, int period) const {
    for (const auto& unit : m_all) {
        if (unit->subjectCode == subjectCode && IsUnitInPeriod(*unit, period, TermSystem::Either)) {
            out.push_back(unit.get());
        }
    }
}

void CUnitList::GetTalliedUnitsForInput(Units& out, bool scores, bool attitude, int period, int termDivision) const {
    // A term division other than 3 counts as two terms.
    const TermSystem own = termDivision == 3 ? TermSystem::ThreeTerms : TermSystem::TwoTerms;
    for (const _stClassUnit* unit : m_used) {
        if (!unit->tallied || (period != 0 && !IsUnitInPeriod(*unit, period, own))) {
            continue;
        }
        // With neither flag asked for, every tallied unit that passed the period test is wanted;
        // with both, one kind of entry is enough.
        bool wanted = true;
        if (scores && attitude) {
            wanted = unit->scoresEntered || unit->attitudeEntered;
        } else if (scores) {
            wanted = unit->scoresEntered;
        } else if (attitude) {
            wanted = unit->attitudeEntered;
        }
        if (wanted) {
            out.push_back(unit);
        }
    }
}

std::optional<QString> MakeUniqueUnitCode(const QString& baseCode, const std::set<QString>& existingCodes) {
    const QString stem = baseCode.left(kUnitCodeStem);
    // A base code shorter than 11 characters is kept whole, and the suffix then stands right after
    // it.
    const qsizetype at = stem.size();
    // The view ends before the array's terminating null, which a loop over the array itself would
    // try as a suffix.
    for (const char16_t suffix : std::u16string_view(kUnitCodeSuffixes)) {
        const bool taken = std::any_of(existingCodes.begin(), existingCodes.end(), [&](const QString& code) {
            // The size test guards at(): a code equal to the stem has no suffix and takes none. If
            // codes with the stem go on with "0" and "1", the new one gets "2".
            return code.size() > at && code.startsWith(stem) && code.at(at) == suffix;
        });
        if (!taken) {
            return stem + QChar(suffix);
        }
    }
    return std::nullopt;
}

}  // namespace classcontext

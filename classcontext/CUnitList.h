#pragma once

#include "classcontext/ClassRecords.h"

#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace classcontext {

// Which term system a period is looked up in: either, two terms (前期, 後期) or three terms.
enum class TermSystem { Either = 1, TwoTerms = 2, ThreeTerms = 3 };

// The units of the open class (単元情報): every unit, and the used ones (使用フラグ), both sorted by 教科コード, then
// 実施順. The lookups give borrowed pointers into the list, valid until it is refilled.
class CUnitList {
public:
    using Units = std::vector<const _stClassUnit*>;

    CUnitList() = default;
    CUnitList(const CUnitList&) = delete;
    CUnitList& operator=(const CUnitList&) = delete;

    // Takes the unit; it goes into the used list too when it is used. Sort afterwards.
    void Add(_stClassUnit unit);
    void Sort();
    void Clear();

    const std::vector<std::unique_ptr<_stClassUnit>>& AllUnits() const { return m_all; }
    const std::vector<_stClassUnit*>& UsedUnits() const { return m_used; }

    // The used units of the subject held in the period, sub-test units only when asked.
    void SelectUnits(Units& out, int subjectCode, int period, bool withSubTests, TermSystem system) const;
    void GetUnitsOfPeriod(int subjectCode, Units& out, int period) const;
    bool HasSubTestUnit(int period, int subjectCode) const;
    const _stClassUnit* FindUnit(const QString& unitCode) const;
    void GetTalliedUnitsOfPeriod(Units& out, int subjectCode, int period) const;
    void GetTalliedUnits(Units& out, int subjectCode) const;
    // Every unit of the subject, used or not, held in the period.
    void GetAllUnitsOfPeriod(Units& out, int subjectCode, int period) const;
    // The tallied used units of every subject for the entry screens: in the period (0: any) under the class's own
    // term system, narrowed by the entry flags asked for.
    void GetTalliedUnitsForInput(Units& out, bool scores, bool attitude, int period, int termDivision) const;

private:
    std::vector<std::unique_ptr<_stClassUnit>> m_all;
    std::vector<_stClassUnit*> m_used;
};

// A unit is held in period p under a term system when that system's period field is p.
bool IsUnitInPeriod(const _stClassUnit& unit, int period, TermSystem system);

// A code for a new unit made from a base code: its first 11 characters followed by the first of "0"-"9", "A"-"Z"
// that no existing code with the same first 11 characters has as its 12th; nullopt when all 36 are taken.
std::optional<QString> MakeUniqueUnitCode(const QString& baseCode, const std::set<QString>& existingCodes);

}  // namespace classcontext

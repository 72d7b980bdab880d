#pragma once

#include "classcontext/ClassRecords.h"

#include <QString>

#include <vector>

namespace classcontext {

// The tests of the open class (テスト情報, one record per term a test is registered for) and the used, registered
// slots of its test settings (テスト設定).
class ClassTestList {
public:
    ClassTestList() = default;
    ClassTestList(const ClassTestList&) = delete;
    ClassTestList& operator=(const ClassTestList&) = delete;

    void AddTest(_stClassTestInfo test) { m_tests.push_back(std::move(test)); }
    void AddSlot(_stClassTestSlot slot) { m_slots.push_back(std::move(slot)); }
    void Clear();

    const std::vector<_stClassTestInfo>& Tests() const { return m_tests; }
    const std::vector<_stClassTestSlot>& Slots() const { return m_slots; }
    const _stClassTestInfo& blank() const { return m_blank; }

    // The first test of the subject for the term (a test of term 0 serves every term); null when none.
    const _stClassTestInfo* FindTest(int subjectCode, int termCode) const;
    // The test the subject's slot for the term (or its every-term slot) names: the blank record when the slot names
    // no test; null when the subject has no such slot.
    const _stClassTestInfo* FindTestOfTerm(int termCode, int subjectCode) const;
    const _stClassTestInfo* FindTestByCode(const QString& testCode) const;

private:
    std::vector<_stClassTestInfo> m_tests;
    std::vector<_stClassTestSlot> m_slots;
    _stClassTestInfo m_blank;
};

// Lookups on the criteria rows (単元観点評価) of the open class.
std::vector<const _stUnitPointEval*> FindCriteriaRowsOfUnit(const std::vector<_stUnitPointEval>& rows,
                                                            const QString& unitCode);
const _stUnitPointEval* FindCriteriaRowByName(const std::vector<_stUnitPointEval>& rows, const QString& unitCode,
                                              const QString& viewpointName);
const _stUnitPointEval* FindCriteriaRowByViewpoint(const std::vector<_stUnitPointEval>& rows, int viewpointCode);
const _stUnitPointEval* FindCriteriaRow(const std::vector<_stUnitPointEval>& rows, const QString& unitCode,
                                        int viewpointCode, int rank);

// The take-out record of a subject; null when the subject has none.
const _stTakeOutState* FindTakeOutState(const std::vector<_stTakeOutState>& records, int subjectCode);

}  // namespace classcontext

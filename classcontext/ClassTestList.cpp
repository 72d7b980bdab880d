/*
 * Linear searches over the tests and slots of the open class, and over criteria and take-out rows
 * the caller passes in. Results are pointers into the searched list, not copies, so they hold only
 * until that list changes; AddTest and Clear can leave earlier ones dangling. Where several
 * records match, the single-result searches take the first, so list order decides.
 */
#include "classcontext/ClassTestList.h"

#include <algorithm>

namespace classcontext {

namespace {

// Term code 0 marks a test or slot that serves every term.
bool servesTerm(int ownTerm, int termCode) {
    // The rule runs one way: a record of term 0 answers a request for term 2, but a record of term
    // 2 does not answer a request for term 0.
    return ownTerm == termCode || ownTerm == 0;
}

template <class Row, class Match>
const Row* findFirst(const std::vector<Row>& rows, Match match) {
    const auto it = std::find_if(rows.begin(), rows.end(), match);
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace

void ClassTestList::Clear() {
    m_tests.clear();
    m_slots.clear();
    m_blank = {};
}

// An every-term test listed before the term's own wins: with tests of term 0 and then term 2, a
// request for term 2 returns the former.
const _stClassTestInfo* ClassTestList::FindTest(int subjectCode, int termCode) const {
    return findFirst(m_tests, [&](const _stClassTestInfo& t) {
        return t.subjectCode == subjectCode && servesTerm(t.termCode, termCode);
    });
}

const _stClassTestInfo* ClassTestList::FindTestOfTerm(int termCode, int subjectCode) const {
    const _stClassTestSlot* slot = findFirst(m_slots, [&](const _stClassTestSlot& s) {
        return s.subjectCode == subjectCode && servesTerm(s.termCode, termCode);
    });
    if (!slot) {
        return nullptr;
    }
    // The blank record lets callers tell a slot without a test from a missing slot; a code that no
    // loaded test has gives null.
    return slot->testCode.isEmpty() ? &m_blank : FindTestByCode(slot->testCode);
}

const _stClassTestInfo* ClassTestList::FindTestByCode(const QString& testCode) const {
    return findFirst(m_tests, [&](const _stClassTestInfo& t) { return t.testCode == testCode; });
}

std::vector<const _stUnitPointEval*> FindCriteriaRowsOfUnit(const std::vector<_stUnitPointEval>& rows,
                                                            const QString& unitCode) {
    std::vector<const _stUnitPointEval*> found;
    for (const _stUnitPointEval& row : rows) {
        if (row.unitCode == unitCode) {
            found.push_back(&row);
        }
    }
    return found;
}

const _stUnitPointEval* FindCriteriaRowByName(const std::vector<_stUnitPointEval>& rows, const QString& unitCode,
                                              const QString& viewpointName) {
    return findFirst(
        rows, [&](const _stUnitPointEval& r) { return r.unitCode == unitCode && r.viewpointName == viewpointName; });
}

// Ignores the unit: over rows of several units it returns the first with that viewpoint, whichever
// unit it belongs to.
const _stUnitPointEval* FindCriteriaRowByViewpoint(const std::vector<_stUnitPointEval>& rows, int viewpointCode) {
    return findFirst(rows, [&](const _stUnitPointEval& r) { return r.viewpointCode == viewpointCode; });
}

const _stUnitPointEval* FindCriteriaRow(const std::vector<_stUnitPointEval>& rows, const QString& unitCode,
                                        int viewpointCode, int rank) {
    return findFirst(rows, [&](const _stUnitPointEval& r) {
        return r.unitCode == unitCode && r.viewpointCode == viewpointCode && r.rank == rank;
    });
}

const _stTakeOutState* FindTakeOutState(const std::vector<_stTakeOutState>& records, int subjectCode) {
    return findFirst(records, [&](const _stTakeOutState& r) { return r.subjectCode == subjectCode; });
}

}  // namespace classcontext

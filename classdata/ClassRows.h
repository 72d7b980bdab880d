#pragma once

#include "classcontext/ClassRecords.h"

#include <set>

namespace store {
class XmlTableCursor;
}  // namespace store

namespace classdata {

// The records of the current-class context read from the cursor's current row of "class.xml", the children taken
// by position (the cursor selected in fast mode). Texts are cut to the records' lengths.

// The two lock flags of a row of 単元情報 (得点ロックフラグ, 関意態ロックフラグ) as the class stores them, whoever is
// logged in.
struct StoredUnitLocks {
    bool score = false;
    bool attitude = false;
};
StoredUnitLocks ReadStoredUnitLocks(store::XmlTableCursor& c);
// A row of 単元情報, its locks the login's: the units of a subject not among the assigned ones are locked, so that
// only the user's own subjects can be edited. What leaves the class (a settings file) carries the stored locks of
// ReadStoredUnitLocks instead.
classcontext::_stClassUnit ReadUnitRow(store::XmlTableCursor& c, const std::set<int>& assignedSubjects);
// A row of 評価項目.
classcontext::_stEvalItem ReadEvalItemRow(store::XmlTableCursor& c);
// A row of 単元観点評価; an empty 期待得点 is none (-1).
classcontext::_stUnitPointEval ReadCriteriaRow(store::XmlTableCursor& c);
// A row of テスト情報; the term is left to the caller.
classcontext::_stClassTestInfo ReadTestRow(store::XmlTableCursor& c);
// A row of テスト設定.
classcontext::_stClassTestSlot ReadTestSlotRow(store::XmlTableCursor& c);

}  // namespace classdata

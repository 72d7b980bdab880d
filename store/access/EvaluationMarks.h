#pragma once

#include "app/ClassRecords.h"

#include <QString>

namespace app {
class CClassContext;
}

namespace store {

class XmlTableCursor;

// The rules that turn marks into numbers and numbers into marks, for a class evaluating in 3 steps (A-C) or 5
// steps (A-E). A threshold is the lowest number that still earns its mark; the number of a mark A is 100.

// "A" from A up, "B" from B up, then "C" (always in a 3-step class, else from C up), "D" from D up, "E".
QString EvaluationMarkFor(int number, int a, int b, int c, int d, int levels);
// The number of a mark: B, C (half of B in a 3-step class), D, and half of D for "E"; -1 for any other mark,
// "A" included.
int EvaluationMarkValue(const QString& mark, int b, int c, int d, int levels);

// 入力形式フラグ of the subject in the class's subject list; -1 when the subject is not listed.
int SubjectInputForm(const app::CClassContext& context, int subjectCode);

// Re-grades the overall attitude evaluations (単元別関意態総評価) of the viewpoint's unit against new thresholds,
// when the unit's attitude viewpoint as the context holds it had other ones: entered as marks (form 0), the
// numbers follow the marks; otherwise the marks follow the numbers. Locked rows and rows without a number keep
// theirs. Nothing is saved.
void RegradeUnitTotals(XmlTableCursor& cursor, const app::CClassContext& context,
                       const app::_stUnitPointEval& viewpoint, int inputForm, int a, int b, int c, int d);

}  // namespace store

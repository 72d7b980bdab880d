/*
 * Converts between marks and numbers and applies this to a unit's stored attitude evaluations when
 * its thresholds change. RegradeUnitTotals compares the new thresholds with those in the context,
 * then walks the unit's rows in fast mode: reads go by child position, writes by field name to the
 * live row. The input form decides which side is kept and which is worked out again.
 */
#include "store/access/EvaluationMarks.h"

#include "app/CClassContext.h"
#include "platform/xml/XPathText.h"
#include "store/XmlTableCursor.h"

namespace store {

namespace {

constexpr int kThreeSteps = 3;
constexpr int kMarkANumber = 100;
constexpr int kEnglishSubject = 50;

// Children of a 単元別関意態総評価 row.
enum OverallChild { kOverallMark = 2, kOverallNumber = 3, kMarkEntered = 4, kNumberEntered = 5, kLocked = 6 };

const QString kOverallTable = u"単元別関意態総評価"_qs;
const QString kUnitCodeField = u"単元コード"_qs;
const QString kMarkField = u"総評価"_qs;
const QString kNumberField = u"数値総評価"_qs;
const QString kMarkEnteredField = u"総評価入力有無フラグ"_qs;
const QString kNumberEnteredField = u"数値総評価入力有無フラグ"_qs;

QString attitudeNameOf(int subjectCode) {
    return subjectCode == kEnglishSubject ? u"態度"_qs : u"関意態"_qs;
}

}  // namespace

QString EvaluationMarkFor(int number, int a, int b, int c, int d, int levels) {
    if (number >= a) {
        return u"A"_qs;
    }
    if (number >= b) {
        return u"B"_qs;
    }
    if (levels == kThreeSteps || number >= c) {
        // With a = 80, b = 50, c = 35 and d = 20, the number 30 is a "C" in 3 steps but a "D" in
        // 5.
        return u"C"_qs;
    }
    return number >= d ? u"D"_qs : u"E"_qs;
}

int EvaluationMarkValue(const QString& mark, int b, int c, int d, int levels) {
    if (mark == u"B"_qs) {
        return b;
    }
    if (mark == u"C"_qs) {
        // Integer division rounds down: b = 55 gives 27.
        return levels == kThreeSteps ? b / 2 : c;
    }
    if (mark == u"D"_qs) {
        return d;
    }
    if (mark == u"E"_qs) {
        return d / 2;
    }
    return -1;
}

int SubjectInputForm(const app::CClassContext& context, int subjectCode) {
    for (const app::SubjectInfo& subject : context.screen().classSubjects) {
        if (subject.subjectCode == subjectCode) {
            return subject.inputFormat;
        }
    }
    return -1;
}

void RegradeUnitTotals(XmlTableCursor& cursor, const app::CClassContext& context,
                       const app::_stUnitPointEval& viewpoint, int inputForm, int a, int b, int c, int d) {
    const app::_stUnitPointEval* held =
        app::FindCriteriaRowByName(context.criteria(), viewpoint.unitCode, attitudeNameOf(viewpoint.subjectCode));
    // The context must still hold the old thresholds at this point; if the new ones were stored
    // there first, they would compare equal and no row would be re-graded.
    if (!held || (held->thresholdA == a && held->thresholdB == b && held->thresholdC == c && held->thresholdD == d)) {
        return;
    }
    const int levels = context.screen().classSetting.evaluationLevels;
    if (!cursor.Select(kOverallTable, platform::xml::attributeCondition(kUnitCodeField, viewpoint.unitCode), true)) {
        return;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const int number = cursor.GetIntAt(kOverallNumber);
        if (cursor.GetBoolAt(kLocked) || number == -1) {
            continue;
        }
        const bool entered = cursor.GetBoolAt(kMarkEntered) || cursor.GetBoolAt(kNumberEntered);
        if (inputForm == 0) {
            const QString mark = cursor.GetStringAt(kOverallMark).left(1);
            // "A" is handled here because EvaluationMarkValue answers -1 for it.
            const int value = mark == u"A"_qs ? kMarkANumber : EvaluationMarkValue(mark, b, c, d, levels);
            cursor.Update(kNumberField, QString::number(value));
            // The flags move to the side that was kept, but only if one of them was set; a row
            // with neither flag stays that way.
            if (entered) {
                cursor.Update(kMarkEnteredField, u"1"_qs);
                cursor.Update(kNumberEnteredField, u"0"_qs);
            }
        } else {
            cursor.Update(kMarkField, EvaluationMarkFor(number, a, b, c, d, levels));
            if (entered) {
                cursor.Update(kNumberEnteredField, u"1"_qs);
                cursor.Update(kMarkEnteredField, u"0"_qs);
            }
        }
    }
}

}  // namespace store

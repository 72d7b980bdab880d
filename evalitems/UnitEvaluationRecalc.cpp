/*
 * Brings stored attitude evaluations back in line after evaluation items or thresholds change. One
 * path regrades item values by their item's new thresholds, a second averages item values into new
 * overall evaluations, and a third regrades existing overall evaluations by new unit thresholds.
 * Each path reads the locks before it changes a row, leaves locked units alone and goes on after a
 * failed update, returning false at the end. Item values have to be recalculated before the
 * averages, which are built from what the tables then hold.
 */
#include "classcontext/CClassContext.h"
#include "evalitems/AttitudeLocks.h"
#include "evalitems/EvaluationItems.h"
#include "evaluation/AttitudeTables.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/XmlTableCursor.h"

#include <QSet>
#include <QStringList>

#include <map>

namespace evalitems {

namespace {

namespace ev = evaluation;
using platform::xml::attributeCondition;
using platform::xml::attributeEquals;

QString flagText(bool on) {
    return on ? u"1"_qs : u"0"_qs;
}

// The number a mark stands for: 100 for A, else by the thresholds; -1 for a text that is no mark.
int markNumber(const QString& mark, const classdata::EvaluationThresholds& t, classdata::EvaluationSteps steps) {
    return mark == u"A" ? classdata::kMarkANumber : classdata::EvaluationMarkValue(mark, t, steps);
}

// The first match wins, and null means the item is not in the list. The pointer goes into items
// and lasts only as long as that list does.
const classcontext::_stEvalItem* findItem(const EvalItems& items, int itemCode) {
    for (const classcontext::_stEvalItem& item : items) {
        if (item.itemCode == itemCode) {
            return &item;
        }
    }
    return nullptr;
}

// The unit has an attitude viewpoint whose thresholds, as the context holds them, are not the new ones.
bool attitudeThresholdsChange(const classcontext::CClassContext& context, const classcontext::_stClassUnit& unit,
                              const classdata::EvaluationThresholds& t) {
    // A unit without an attitude criteria row has nothing to compare and counts as unchanged, so
    // it is not regraded.
    const classcontext::_stUnitPointEval* criteria = classdata::FindAttitudeCriteria(context, unit);
    return criteria && classdata::ThresholdsOf(*criteria) != t;
}

// One overall row of the cursor's fast selection graded by the new thresholds: the number again from the mark
// (entry form 0), else the mark from the number. A value the user entered stays marked as entered on the side it
// is now derived from.
bool regradeOverallRow(store::XmlTableCursor& cursor, int entryForm, const classdata::EvaluationThresholds& t,
                       classdata::EvaluationSteps steps) {
    // A locked row, or one with no number, is left as it is. That is a skip and not a failure,
    // hence true.
    if (cursor.GetBoolAt(ev::kOverallLockAt) || cursor.GetIntAt(ev::kOverallNumberAt) == classdata::kNoNumber) {
        return true;
    }
    const bool entered = cursor.GetBoolAt(ev::kOverallMarkEnteredAt) || cursor.GetBoolAt(ev::kOverallNumberEnteredAt);
    bool ok = true;
    if (entryForm == 0) {
        // Only the first character of the stored mark is graded, so a longer text such as "B+"
        // counts as B.
        const QString mark = cursor.GetStringAt(ev::kOverallMarkAt).left(1);
        ok = cursor.UpdateInt(ev::kOverallNumberField, markNumber(mark, t, steps));
        if (entered) {
            ok = cursor.Update(ev::kOverallMarkEnteredField, flagText(true)) && ok;
            ok = cursor.Update(ev::kOverallNumberEnteredField, flagText(false)) && ok;
        }
    } else {
        const int number = cursor.GetIntAt(ev::kOverallNumberAt);
        ok = cursor.Update(ev::kOverallMarkField, classdata::EvaluationMarkFor(number, t, steps));
        if (entered) {
            ok = cursor.Update(ev::kOverallNumberEnteredField, flagText(true)) && ok;
            ok = cursor.Update(ev::kOverallMarkEnteredField, flagText(false)) && ok;
        }
    }
    return ok;
}

struct OverallEvaluation {
    QString mark;
    int number = classdata::kNoNumber;
};

// Each unlocked pupil's overall evaluation of each unit: the average of his values of the used new items, marked by
// the unit's attitude thresholds. A pupil without a value that counts gets none.
std::map<QString, std::map<int, OverallEvaluation>> overallEvaluations(
    const std::map<QString, ev::UnitAttitudeMap>& rowsOf,
    const std::map<QString, const classcontext::_stUnitPointEval*>& criteriaOf, const EvalItems& newItems,
    classdata::EvaluationSteps steps) {
    std::map<QString, std::map<int, OverallEvaluation>> result;
    for (const auto& [unitCode, rows] : rowsOf) {
        const classdata::EvaluationThresholds unitThresholds = classdata::ThresholdsOf(*criteriaOf.at(unitCode));
        for (const auto& [pupilId, row] : rows) {
            if (row.locked) {
                continue;
            }
            int sum = 0;
            int count = 0;
            for (const ev::_stAttitudeItemValue& value : row.items) {
                // A value whose item is gone from the new list or is not used is left out of both
                // sum and count, so it does not pull the average down.
                const classcontext::_stEvalItem* item = findItem(newItems, value.itemCode);
                if (!item || !item->used) {
                    continue;
                }
                int number = classdata::kNoNumber;
                // For a mark item the number is worked out afresh from the mark by the new item's
                // thresholds, and value.number is ignored; other formats take the stored number.
                if (item->inputFormat == 0) {
                    number = value.mark.isEmpty() ? classdata::kNoNumber
                                                  : markNumber(value.mark, classdata::ThresholdsOf(*item), steps);
                } else {
                    number = value.number;
                }
                // Nothing entered, or a text that is no mark: neither counts towards the average.
                if (number < 0) {
                    continue;
                }
                sum += number;
                ++count;
            }
            if (count > 0) {
                // Integer division drops the fraction: values 100, 75 and 60 sum to 235 and give
                // 78. The test on count keeps the divisor above 0.
                const int average = sum / count;
                const QString mark = platform::text::cutCharacters(
                    classdata::EvaluationMarkFor(average, unitThresholds, steps), ev::kOverallMarkLength);
                // The unit's entry is created only now, so a unit in which no pupil has a counting
                // value is absent from the result, and the caller can stop on an empty map.
                result[unitCode][pupilId] = {mark, average};
            }
        }
    }
    return result;
}

}  // namespace

// Collects the items whose thresholds differ between the previous and new lists, then rewrites one
// side of each stored value of those items in unlocked units. An item missing from the new list is
// not handled here. No changed item, or no unlocked unit, counts as success.
bool RecalcItemEvaluationValues(store::XmlTableCursor& cursor, const EvalItems& newItems,
                                const classcontext::CEvalItemList::Items& previousItems,
                                const classcontext::CUnitList::Units& units, classdata::EvaluationSteps steps) {
    struct Change {
        const classcontext::_stEvalItem* previous;
        const classcontext::_stEvalItem* next;
    };
    std::map<int, Change> changes;
    QSet<QString> changedItems;
    for (const classcontext::_stEvalItem* previous : previousItems) {
        const classcontext::_stEvalItem* next = findItem(newItems, previous->itemCode);
        if (!next || classdata::ThresholdsOf(*next) == classdata::ThresholdsOf(*previous)) {
            continue;
        }
        changes[previous->itemCode] = {previous, next};
        // The code is also kept as text because picked compares it with a key attribute, which is
        // read as a string.
        changedItems.insert(QString::number(previous->itemCode));
    }
    const std::optional<AttitudeLocks> locks = AttitudeLocks::Read(cursor);
    if (!locks) {
        return false;
    }
    QSet<QString> unlockedUnits;
    for (const classcontext::_stClassUnit* unit : units) {
        if (!locks->IsLocked(*unit)) {
            unlockedUnits.insert(unit->unitCode);
        }
    }
    if (changedItems.isEmpty() || unlockedUnits.isEmpty()) {
        return true;
    }
    // The rows of the changed items in the unlocked units, by their key attributes. Picked here from the whole
    // table: a predicate naming every item and unit would have the XPath test each pair on each row.
    if (!cursor.Select(ev::kItemValueTable, {}, true)) {
        return false;
    }
    const auto picked = [&] {
        const std::optional<QString> item = cursor.GetAttribute(ev::kItemCodeField);
        const std::optional<QString> unit = cursor.GetAttribute(ev::kUnitCodeField);
        return item && unit && changedItems.contains(*item) && unlockedUnits.contains(*unit);
    };
    bool ok = true;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        if (!picked()) {
            continue;
        }
        const int number = cursor.GetIntAt(ev::kItemNumberAt);
        const auto change = changes.find(cursor.GetIntAt(ev::kItemCodeAt));
        // A value with no number has nothing to regrade. The lookup also guards the dereference
        // below, since the item code column is read apart from the attribute.
        if (number == classdata::kNoNumber || change == changes.end()) {
            continue;
        }
        const classdata::EvaluationThresholds t = classdata::ThresholdsOf(*change->second.next);
        // The previous input format picks the source, even if next has another: format 0 keeps the
        // mark and derives the number, any other keeps the number and derives the mark. The flags
        // then name the kept side as the entered one.
        if (change->second.previous->inputFormat == 0) {
            const QString mark = cursor.GetStringAt(ev::kItemMarkAt).left(1);
            ok = cursor.UpdateInt(ev::kNumberField, markNumber(mark, t, steps)) && ok;
            ok = cursor.Update(ev::kMarkEnteredField, flagText(true)) && ok;
            ok = cursor.Update(ev::kNumberEnteredField, flagText(false)) && ok;
        } else {
            ok = cursor.Update(ev::kMarkField, classdata::EvaluationMarkFor(number, t, steps)) && ok;
            ok = cursor.Update(ev::kNumberEnteredField, flagText(true)) && ok;
            ok = cursor.Update(ev::kMarkEnteredField, flagText(false)) && ok;
        }
    }
    return ok;
}

// Replaces overall marks and numbers with the averages over the new items. A pupil whose row is
// locked, or who has no counting value, is missing from overallOf, so the stored row keeps what it
// holds.
bool RecalcUnitTotalEvaluations(store::XmlTableCursor& cursor, const EvalItems& newItems,
                                const classcontext::CUnitList::Units& units, const classcontext::CClassContext& context,
                                evaluation::CDbEvaluationSetting& service) {
    const std::optional<AttitudeLocks> locks = AttitudeLocks::Read(cursor);
    if (!locks) {
        return false;
    }
    std::map<QString, const classcontext::_stUnitPointEval*> criteriaOf;
    QSet<QString> unitCodes;
    for (const classcontext::_stClassUnit* unit : units) {
        const classcontext::_stUnitPointEval* criteria = classdata::FindAttitudeCriteria(context, *unit);
        // A unit takes part only if it is unlocked, has a code to select by and has criteria to
        // mark the average by. Filling the map and the set together matters because
        // overallEvaluations calls criteriaOf.at, which throws for a unit without an entry.
        if (!locks->IsLocked(*unit) && !unit->unitCode.isEmpty() && criteria) {
            criteriaOf[unit->unitCode] = criteria;
            unitCodes.insert(unit->unitCode);
        }
    }
    std::map<QString, ev::UnitAttitudeMap> rowsOf;
    if (!service.ReadUnitsAttitude(cursor, unitCodes, rowsOf)) {
        return false;
    }
    const std::map<QString, std::map<int, OverallEvaluation>> overallOf =
        overallEvaluations(rowsOf, criteriaOf, newItems, classdata::ClassEvaluationSteps(context));
    if (overallOf.empty()) {
        return true;
    }
    if (!cursor.Select(ev::kOverallTable, {}, true)) {
        return false;
    }
    bool ok = true;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const std::optional<QString> unit = cursor.GetAttribute(ev::kUnitCodeField);
        const auto overall = unit ? overallOf.find(*unit) : overallOf.end();
        if (overall == overallOf.end()) {
            continue;
        }
        const auto found = overall->second.find(cursor.GetIntAt(ev::kOverallPupilIdAt));
        if (found == overall->second.end()) {
            continue;
        }
        ok = cursor.Update(ev::kOverallMarkField, found->second.mark) && ok;
        ok = cursor.UpdateInt(ev::kOverallNumberField, found->second.number) && ok;
    }
    return ok;
}

// Regrades one unit with an entry form the caller supplies, whereas RegradeUnitTotalsForUnits
// looks the form up row by row. The context must still hold the old thresholds when this runs: if
// it already held t, the comparison would find no change and nothing would be regraded.
bool RegradeUnitTotals(store::XmlTableCursor& cursor, const classcontext::_stClassUnit& unit, int entryForm,
                       const classdata::EvaluationThresholds& t, const classcontext::CClassContext& context) {
    if (!attitudeThresholdsChange(context, unit, t)) {
        return true;
    }
    const std::optional<AttitudeLocks> locks = AttitudeLocks::Read(cursor);
    if (!locks) {
        return false;
    }
    if (locks->IsLocked(unit)) {
        return true;
    }
    if (!cursor.Select(ev::kOverallTable, attributeCondition(ev::kUnitCodeField, unit.unitCode), true)) {
        return false;
    }
    const classdata::EvaluationSteps steps = classdata::ClassEvaluationSteps(context);
    bool ok = true;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        ok = regradeOverallRow(cursor, entryForm, t, steps) && ok;
    }
    return ok;
}

// Does the work of RegradeUnitTotals for many units with one reading of the locks and one
// selection, instead of one of each per unit.
bool RegradeUnitTotalsForUnits(store::XmlTableCursor& cursor, const classcontext::CUnitList::Units& units,
                               const classdata::EvaluationThresholds& t, const classcontext::CClassContext& context) {
    const std::optional<AttitudeLocks> locks = AttitudeLocks::Read(cursor);
    if (!locks) {
        return false;
    }
    QStringList tests;
    for (const classcontext::_stClassUnit* unit : units) {
        if (!locks->IsLocked(*unit) && attitudeThresholdsChange(context, *unit, t)) {
            tests << attributeEquals(ev::kUnitCodeField, unit->unitCode);
        }
    }
    // With no unit left the predicate would be an empty [], which is not valid XPath, so the
    // method ends here.
    if (tests.isEmpty()) {
        return true;
    }
    if (!cursor.Select(ev::kOverallTable, u'[' + tests.join(u" or "_qs) + u']', true)) {
        return false;
    }
    const classdata::EvaluationSteps steps = classdata::ClassEvaluationSteps(context);
    bool ok = true;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        // The units may belong to different subjects, so the form follows the row's own unit. A
        // unit code the context does not know is looked up with subject -1.
        const classcontext::_stClassUnit* unit = context.units().FindUnit(cursor.GetStringAt(ev::kOverallUnitCodeAt));
        const int form = classdata::SubjectInputForm(context, unit ? unit->subjectCode : -1);
        ok = regradeOverallRow(cursor, form, t, steps) && ok;
    }
    return ok;
}

}  // namespace evalitems

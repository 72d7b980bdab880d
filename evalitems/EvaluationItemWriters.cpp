/*
 * Writes a subject's evaluation items, entry form and viewpoint thresholds through the caller's
 * cursor, and removes stored evaluations that no longer fit the items. The functions build XPath
 * conditions on row attributes and mostly test with Exists before they update or delete, so that a
 * missing row counts as success and false is left for a failed store operation. Because they share
 * one cursor, whatever is needed from a selection is collected before the next operation.
 */
#include "evalitems/AttitudeLocks.h"
#include "evalitems/EvaluationItemTables.h"
#include "evalitems/EvaluationItems.h"
#include "evaluation/AttitudeTables.h"
#include "platform/xml/XPathText.h"
#include "store/XmlTableCursor.h"

#include <QSet>
#include <QStringList>

namespace evalitems {

namespace {

using platform::xml::attributeCondition;
using platform::xml::attributeEquals;

// A three-step class keeps C and D as they are.
bool writeThresholds(store::XmlTableCursor& cursor, const QString& condition, const classdata::EvaluationThresholds& t,
                     classdata::EvaluationSteps steps) {
    const QString table = kUnitCriteriaTable;
    // No matching row means there is nothing to update, which is no failure.
    if (!cursor.Exists(table, condition)) {
        return true;
    }
    bool ok = cursor.UpdateInt(kThresholdAField, t.a, table, condition);
    // The update stands before "&& ok" so that it runs even when an earlier one failed; the result
    // still reports that failure.
    ok = cursor.UpdateInt(kThresholdBField, t.b, table, condition) && ok;
    if (steps == classdata::EvaluationSteps::Five) {
        ok = cursor.UpdateInt(kThresholdCField, t.c, table, condition) && ok;
        ok = cursor.UpdateInt(kThresholdDField, t.d, table, condition) && ok;
    }
    return ok;
}

}  // namespace

bool DeleteEvaluationItems(int subjectCode, store::XmlTableCursor& cursor) {
    const QString condition = attributeCondition(kItemSubjectField, subjectCode);
    // Delete runs only when a row matches, so a subject without items gives true.
    return !cursor.Exists(kEvalItemTable, condition) || cursor.Delete(kEvalItemTable, condition);
}

bool InsertEvaluationItems(store::XmlTableCursor& cursor, const EvalItems& items) {
    if (items.empty()) {
        return true;
    }
    for (const classcontext::_stEvalItem& item : items) {
        cursor.AddFieldInt(kItemCodeField, item.itemCode);
        cursor.AddFieldInt(kItemSubjectField, item.subjectCode);
        cursor.AddFieldBool(kItemUsedField, item.used);
        cursor.AddField(kItemNameField, item.itemName);
        cursor.AddFieldInt(kItemRankField, item.rank);
        cursor.AddFieldInt(kInputFormField, item.inputFormat);
        cursor.AddFieldInt(kThresholdAField, item.thresholdA);
        cursor.AddFieldInt(kThresholdBField, item.thresholdB);
        cursor.AddFieldInt(kThresholdCField, item.thresholdC);
        cursor.AddFieldInt(kThresholdDField, item.thresholdD);
        // The two codes go in a second time as attributes, because the conditions here match
        // attributes; without them DeleteEvaluationItems would not find the row again.
        cursor.AddAttributeInt(kItemCodeField, item.itemCode);
        cursor.AddAttributeInt(kItemSubjectField, item.subjectCode);
        // Closes the row built from the calls above; InsertRows then writes the collected rows
        // together.
        cursor.AddRow();
    }
    return cursor.InsertRows({}, {}, kEvalItemTable);
}

bool DeleteEvaluationsOfChangedCodes(store::XmlTableCursor& cursor, int subjectCode, const EvalItems& newItems,
                                     const classcontext::CEvalItemList::Items& previousItems) {
    // Example: with previous codes 1, 2, 3 and new codes 2, 3, 4, where 3 has no name, code 4 is
    // added, 1 is removed and 3 is cleared. The rows of 4 go from every unit, those of 1 and 3
    // from the unlocked units only.
    QSet<int> before;
    for (const classcontext::_stEvalItem* item : previousItems) {
        before.insert(item->itemCode);
    }
    QSet<int> after;
    QSet<int> cleared;
    for (const classcontext::_stEvalItem& item : newItems) {
        after.insert(item.itemCode);
        // A nameless item still counts as present in the new list, so its code is noted separately
        // to have its evaluations removed.
        if (item.itemName.isEmpty()) {
            cleared.insert(item.itemCode);
        }
    }
    const auto tests = [](const QSet<int>& set) {
        QStringList codes;
        for (const int code : set) {
            codes << attributeEquals(evaluation::kItemCodeField, code);
        }
        // The set's order is not fixed; sorting keeps the condition text the same for the same
        // codes.
        codes.sort();
        return codes;
    };
    const QString subject = attributeCondition(evaluation::kSubjectCodeField, subjectCode);
    const auto remove = [&](const QString& condition) {
        return !cursor.Exists(evaluation::kItemValueTable, condition) ||
               cursor.Delete(evaluation::kItemValueTable, condition);
    };
    // A code new to the subject belongs to an item that has never been evaluated: what an item of that code left
    // behind goes from every unit, a locked one too, or the new item would show marks nobody gave it.
    if (const QStringList added = tests(after - before); !added.isEmpty()) {
        if (!remove(subject + u'[' + added.join(u" or "_qs) + u']')) {
            return false;
        }
    }
    // Codes that vanished and codes whose name was cleared are treated alike from here on.
    const QStringList codes = tests((before - after) + cleared);
    // Without this return the joined text would be an empty pair of brackets, which is no valid
    // XPath predicate.
    if (codes.isEmpty()) {
        return true;
    }
    // Without the locks it is unknown which rows must stay, so a failed read stops before this
    // removal. The rows of added codes may already be gone by then.
    const std::optional<AttitudeLocks> locks = AttitudeLocks::Read(cursor);
    if (!locks) {
        return false;
    }
    // Predicates in a row must all hold: the subject matches, and the code is one of those listed.
    QString condition = subject + u'[' + codes.join(u" or "_qs) + u']';
    // A locked unit keeps every evaluation it has.
    if (const QStringList locked = locks->UnitTests(); !locked.isEmpty()) {
        // With two locked units this adds [not(first or second)], which drops the rows of both
        // from the selection.
        condition += u"[not("_qs + locked.join(u" or "_qs) + u")]"_qs;
    }
    return remove(condition);
}

bool UpdateSubjectInputForm(int form, int subjectCode, store::XmlTableCursor& cursor) {
    const QString condition = attributeCondition(kItemSubjectField, subjectCode);
    return !cursor.Exists(kSubjectTable, condition) ||
           cursor.UpdateInt(kInputFormField, form, kSubjectTable, condition);
}

bool UpdateUnitViewpointThresholds(const classdata::EvaluationThresholds& t, store::XmlTableCursor& cursor,
                                   int viewpointCode, classdata::EvaluationSteps steps) {
    // The viewpoint code alone selects the rows; no subject is tested here, unlike in
    // UpdateAttitudeViewpointThresholds.
    return writeThresholds(cursor, attributeCondition(kViewpointCodeField, viewpointCode), t, steps);
}

bool UpdateAttitudeViewpointThresholds(store::XmlTableCursor& cursor, int subjectCode,
                                       const classdata::EvaluationThresholds& t, classdata::EvaluationSteps steps) {
    const QString name = kViewpointNameField;
    // The attitude viewpoint goes by two names, one of them for English, and either one qualifies.
    const QString attitude = u'[' + attributeEquals(name, classdata::kAttitudeViewpoint) + u" or "_qs +
                             attributeEquals(name, classdata::kEnglishAttitudeViewpoint) + u']';
    if (!cursor.Select(kViewpointKindTable, attitude)) {
        return false;
    }
    QStringList viewpoints;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        // The codes are gathered before anything is written, since writeThresholds goes on with
        // the same cursor in another table.
        viewpoints << attributeEquals(kViewpointCodeField, cursor.GetInt(kViewpointCodeField));
    }
    // No attitude viewpoint means no thresholds to write; going on would also build an empty
    // predicate.
    if (viewpoints.isEmpty()) {
        return true;
    }
    // Narrows the rows to this subject and to the viewpoints found; codes 4 and 9, for instance,
    // are joined with "or" inside one pair of brackets.
    const QString condition =
        attributeCondition(kItemSubjectField, subjectCode) + u'[' + viewpoints.join(u" or "_qs) + u']';
    return writeThresholds(cursor, condition, t, steps);
}

}  // namespace evalitems

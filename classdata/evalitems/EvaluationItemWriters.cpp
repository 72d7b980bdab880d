#include "classdata/evalitems/EvaluationItemTables.h"
#include "classdata/evalitems/EvaluationItems.h"
#include "platform/xml/XPathText.h"
#include "store/XmlTableCursor.h"

#include <QStringList>

namespace store {

namespace {

using platform::xml::attributeCondition;
using platform::xml::attributeEquals;

QString text(const char16_t* name) {
    return QString::fromUtf16(name);
}

// A three-step class keeps C and D as they are.
bool writeThresholds(XmlTableCursor& cursor, const QString& condition, const EvaluationThresholds& t,
                     EvaluationSteps steps) {
    const QString table = text(kUnitCriteriaTable);
    if (!cursor.Exists(table, condition)) {
        return true;
    }
    bool ok = cursor.UpdateInt(text(kThresholdAField), t.a, table, condition);
    ok = cursor.UpdateInt(text(kThresholdBField), t.b, table, condition) && ok;
    if (steps == EvaluationSteps::Five) {
        ok = cursor.UpdateInt(text(kThresholdCField), t.c, table, condition) && ok;
        ok = cursor.UpdateInt(text(kThresholdDField), t.d, table, condition) && ok;
    }
    return ok;
}

}  // namespace

bool DeleteEvaluationItems(int subjectCode, XmlTableCursor& cursor) {
    const QString condition = attributeCondition(text(kItemSubjectField), subjectCode);
    return !cursor.Exists(text(kEvalItemTable), condition) || cursor.Delete(text(kEvalItemTable), condition);
}

bool InsertEvaluationItems(XmlTableCursor& cursor, const EvalItems& items) {
    if (items.empty()) {
        return true;
    }
    for (const app::_stEvalItem& item : items) {
        cursor.AddFieldInt(text(kItemCodeField), item.itemCode);
        cursor.AddFieldInt(text(kItemSubjectField), item.subjectCode);
        cursor.AddFieldBool(text(kItemUsedField), item.used);
        cursor.AddField(text(kItemNameField), item.itemName);
        cursor.AddFieldInt(text(kItemRankField), item.rank);
        cursor.AddFieldInt(text(kInputFormField), item.inputFormat);
        cursor.AddFieldInt(text(kThresholdAField), item.thresholdA);
        cursor.AddFieldInt(text(kThresholdBField), item.thresholdB);
        cursor.AddFieldInt(text(kThresholdCField), item.thresholdC);
        cursor.AddFieldInt(text(kThresholdDField), item.thresholdD);
        cursor.AddAttributeInt(text(kItemCodeField), item.itemCode);
        cursor.AddAttributeInt(text(kItemSubjectField), item.subjectCode);
        cursor.AddRow();
    }
    return cursor.InsertRows({}, {}, text(kEvalItemTable));
}

bool UpdateSubjectInputForm(int form, int subjectCode, XmlTableCursor& cursor) {
    const QString condition = attributeCondition(text(kItemSubjectField), subjectCode);
    return !cursor.Exists(text(kSubjectTable), condition) ||
           cursor.UpdateInt(text(kInputFormField), form, text(kSubjectTable), condition);
}

bool UpdateUnitViewpointThresholds(const EvaluationThresholds& t, XmlTableCursor& cursor, int viewpointCode,
                                   EvaluationSteps steps) {
    return writeThresholds(cursor, attributeCondition(text(kViewpointCodeField), viewpointCode), t, steps);
}

bool UpdateAttitudeViewpointThresholds(XmlTableCursor& cursor, int subjectCode, const EvaluationThresholds& t,
                                       EvaluationSteps steps) {
    const QString name = text(kViewpointNameField);
    const QString attitude = u'[' + attributeEquals(name, text(kAttitudeViewpoint)) + u" or "_qs +
                             attributeEquals(name, text(kEnglishAttitudeViewpoint)) + u']';
    if (!cursor.Select(text(kViewpointKindTable), attitude)) {
        return false;
    }
    QStringList viewpoints;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        viewpoints << attributeEquals(text(kViewpointCodeField), cursor.GetInt(text(kViewpointCodeField)));
    }
    if (viewpoints.isEmpty()) {
        return true;
    }
    const QString condition =
        attributeCondition(text(kItemSubjectField), subjectCode) + u'[' + viewpoints.join(u" or "_qs) + u']';
    return writeThresholds(cursor, condition, t, steps);
}

}  // namespace store

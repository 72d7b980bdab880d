/*
 * Builds, for each subject that has viewpoints, the list of their codes and names for the class's
 * grade. One cursor serves two selections: the subject names are copied into a map first, then the
 * viewpoint rows replace the selection and are grouped by subject. The output is emptied at the
 * start, so an early return leaves it empty.
 */
#include "subjectdata/SubjectPointLists.h"

#include "classcontext/CClassContext.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <QStringList>

#include <map>

namespace subjectdata {

namespace {

using namespace store::classxml;

using store::classxml::kSubjectNameLength;
using store::classxml::kViewpointNameLength;

}  // namespace

void LoadSubjectPointLists(const classcontext::CClassContext& context, std::vector<_stIndSubjectPointList>& out) {
    out.clear();
    store::XmlTableCursor c;
    if (!c.Open(context.archivePath(), kDocument) || !c.Select(kSubjectKindsTable)) {
        return;
    }
    c.SortByKeys({{store::SortKind::Number, kRankField}});
    std::map<int, QString> names;
    for (; c.HasRow(); c.MoveNext()) {
        names[c.GetInt(kSubjectCodeField)] =
            platform::text::cutCharacters(c.GetString(kSubjectNameField), kSubjectNameLength);
    }
    // Without subjects the condition would be an empty "[]", which is not valid XPath.
    if (names.empty()) {
        return;
    }
    QStringList subjects;
    for (const auto& [code, name] : names) {
        subjects << platform::xml::attributeEquals(kSubjectCodeField, code);
    }
    QString condition = u'[' + subjects.join(u" or "_qs) + u']';
    const int grade = context.screen().classSetting.grade;
    if (grade >= 1 && grade <= 6) {
        // A second predicate, so a row must match one of the subjects and also the grade. Outside
        // grades 1 to 6 the viewpoints are not narrowed by grade.
        condition += platform::xml::attributeCondition(GradeUsageField(grade), 1);
    }
    if (!c.Select(kViewpointKindTable, condition)) {
        return;
    }
    c.SortByKeys({{store::SortKind::Number, kViewpointCodeField}});
    for (; c.HasRow(); c.MoveNext()) {
        const int subject = c.GetInt(kSubjectCodeField);
        // A new entry starts whenever the subject differs from the previous row's, so the grouping
        // relies on the sort placing a subject's viewpoints next to each other.
        if (out.empty() || out.back().subjectCode != subject) {
            const auto name = names.find(subject);
            out.push_back({subject, name != names.end() ? name->second : QString(), {}});
        }
        out.back().points.push_back(
            {c.GetInt(kViewpointCodeField),
             platform::text::cutCharacters(c.GetString(kViewpointNameField), kViewpointNameLength)});
    }
}

}  // namespace subjectdata

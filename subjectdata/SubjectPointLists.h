#pragma once

#include <QString>

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace subjectdata {

// One viewpoint of a subject.
struct _stIndPointName {
    int viewpointCode = 0;  // 観点コード
    QString viewpointName;  // 観点名, up to 12
};

// The viewpoints of one subject, in 観点コード order.
struct _stIndSubjectPointList {
    int subjectCode = 0;  // 教科コード
    QString subjectName;  // 教科名, up to 6; empty when 教科種類 lacks the subject
    std::vector<_stIndPointName> points;
};

// The subjects of the open class and the viewpoints its grade uses, in 観点コード order; a subject whose
// viewpoints are not contiguous in that order gives several records. Replaces what `out` held; empty when the
// tables cannot be read or hold nothing.
void LoadSubjectPointLists(const classcontext::CClassContext& context, std::vector<_stIndSubjectPointList>& out);

}  // namespace subjectdata

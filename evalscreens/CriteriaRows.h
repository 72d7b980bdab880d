#pragma once

#include <QString>

#include <array>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}
namespace store {
class XmlTableCursor;
}

namespace evalscreens {

// One row of criteria of the criteria screen: a period's total or viewpoint, a unit's total or viewpoint.
struct _stCriteriaRow {
    // 期コード of a period row; the unit's period of a unit row; -1 for a unit viewpoint row.
    int period = 0;
    // "【%sの合計】" with the period's name, or the unit's name.
    QString title;
    int viewpointCode = 0;  // 0 for totals
    QString viewpointName;  // "【合計】" for totals
    QString unitCode;
    QString baseUnitCode;
    std::array<int, 4> values{};  // A to D; C and D carry nothing with three levels
    // Where the row's values stand in the main grid; -1 while not shown.
    int gridColumn = -1;
    int gridRow = -1;
};

// A column group of the screen: the totals first, then the subject's viewpoints.
struct CriteriaGroup {
    int viewpointCode = 0;
    QString name;
};

// What the criteria screen shows of one subject.
struct SubjectCriteria {
    int subjectCode = 0;
    std::vector<CriteriaGroup> groups;
    std::vector<_stCriteriaRow> periodTotals;
    std::vector<_stCriteriaRow> periodViewpoints;
    std::vector<_stCriteriaRow> units;
    std::vector<_stCriteriaRow> unitViewpoints;
};

enum class CriteriaLoad { Loaded, GroupsUnreadable, PeriodsUnreadable };
// How a write of criteria ended: written and saved; a table could not be selected; the store did not save. A write
// that did not land leaves the loaded class document as it was before.
enum class CriteriaWrite { Saved, NotSelected, NotSaved };

inline constexpr char16_t kTotalGroupName[] = u"【合計】";
inline constexpr char16_t kPeriodTitle[] = u"【%1の合計】";

// The subject's criteria from the open class: the groups (viewpoints of its term-end viewpoint rows, the attitude
// viewpoint only for a subject with a test), the period rows of the class's grade and terms, and the used units of
// each period with their viewpoint rows as the context holds them.
CriteriaLoad LoadSubjectCriteria(const classcontext::CClassContext& context, int subjectCode, SubjectCriteria& out);

// The values the masters give the rows ("BaseXML.zip"): the term-end masters for the period rows, the grade's unit
// masters for units that have a test (80/60 or 90/80/60/40 for the rest). False when "BaseXML.xml" cannot be read.
bool ReadMasterCriteria(const classcontext::CClassContext& context, SubjectCriteria& rows);

// The rows' values written into the four tables of the cursor's loaded "class.xml", with the overall attitude
// evaluations of the units whose attitude criteria were written re-graded; nothing is saved. False when a table
// could not be selected or a value or re-grade not written: the loaded document then holds part of the change.
[[nodiscard]] bool WriteSubjectCriteria(store::XmlTableCursor& cursor, classcontext::CClassContext& context,
                                        const SubjectCriteria& rows);

// Writes the rows' values into the four tables of "class.xml", re-grades the overall attitude evaluations of the
// units whose attitude criteria were written, saves and reloads the context's units and criteria.
[[nodiscard]] CriteriaWrite SaveSubjectCriteria(classcontext::CClassContext& context, const SubjectCriteria& rows);

// Writes one set of values into every criterion of the subjects assigned to the user, re-grades the overall
// attitude evaluations of their tallied units, saves and reloads the context's units and criteria.
[[nodiscard]] CriteriaWrite ChangeAllSubjects(classcontext::CClassContext& context, const std::array<int, 4>& values);

}  // namespace evalscreens

#pragma once

#include "classcontext/ClassRecords.h"
#include "classdata/CDbBase.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace settings {

// One viewpoint of a unit (単元観点評価); the class context holds its criteria in the same record.
using _stUnitViewpoint = classcontext::_stUnitPointEval;
// The viewpoints of one unit: the list belongs to the unit whose code its first record carries.
using UnitViewpointList = std::vector<_stUnitViewpoint>;

// The unit settings data service of one operation on the open class: a cursor on its "class.xml", opened on
// first use.
class CDbUnitSetting : public classdata::CDbBase {
public:
    using CDbBase::CDbBase;

    store::XmlTableCursor& Cursor() { return cursor(); }
    // Opens "class.xml" unless the service has it open; false when it cannot be read.
    bool OpenClass() { return BeginLoad(); }
    // Closes the document the service opened, unless a batch runs.
    void CloseClass() { EndLoad(); }
    classcontext::CClassContext* Context() const { return context(); }
    int grade() const;
    int evaluationLevels() const;
    int termDivision() const;
};

// Writes one subject's units (in the order given) and their viewpoints into the open class and saves: the
// subject's units and their viewpoints are replaced, the pupils' data of the deleted unit codes go, and so do the
// attitude rows of units the class no longer has. True when the class was saved; false, with nothing written, when
// "class.xml" cannot be read, or when a write or the save failed (its message has been shown; nothing of it stays in
// the loaded document). Throws CExceptionAppDb when the class cannot be read midway.
[[nodiscard]] bool SaveUnitSettings(int subjectCode, const std::vector<UnitViewpointList>& viewpointLists,
                                    CDbUnitSetting& service, const std::vector<classcontext::_stClassUnit>& units,
                                    const QStringList& deletedUnitCodes);

// The subject's default units of its used test slots, from the unit master, and their default viewpoints (an empty
// record first, for the attitude viewpoint, except in the review prints 15 and 35). False when "class.xml" or a
// master cannot be read.
bool LoadMasterUnits(std::vector<UnitViewpointList>& viewpointLists, CDbUnitSetting& service, int subjectCode,
                     std::vector<classcontext::_stClassUnit>& units);

// The steps of the save; none saves. Each is false when the store refused a write.
[[nodiscard]] bool DeleteSubjectUnitRows(store::XmlTableCursor& cursor, int subjectCode);
[[nodiscard]] bool WriteUnitRows(store::XmlTableCursor& cursor, const std::vector<classcontext::_stClassUnit>& units,
                                 int subjectCode, const QStringList& deletedUnitCodes);
[[nodiscard]] bool WriteUnitViewpointRows(CDbUnitSetting& service, const UnitViewpointList& list);
[[nodiscard]] bool DeleteUnitResultRows(store::XmlTableCursor& cursor, const QStringList& deletedUnitCodes);

}  // namespace settings

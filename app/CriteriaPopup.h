#pragma once

#include <QString>

namespace app {

// What the entry screens ask of the criteria popup the main frame holds: the unit to show and its refill. The
// popup itself belongs to the evaluation screens; the shell and the score screens reach it through this.
class CriteriaPopup {
public:
    virtual ~CriteriaPopup() = default;
    // The unit shown from now on (both empty: none); its name shows at once.
    virtual void SetUnit(const QString& unitCode, const QString& unitName) = 0;
    // Fills the criteria of the unit set; empty without a unit.
    virtual void ShowUnitCriteria() = 0;
};

}  // namespace app

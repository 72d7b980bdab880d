#pragma once

#include "renovo/RenovoCommandLine.h"
#include "renovo/UpdateJournal.h"

namespace renovo {

struct Installation;
class CCommonLogic;

// What the updater does first at every start, under its lock: the files that runs killed midway left go, and an
// update cut short is put back. A restore is told as what it is, not as a failure of this run.
Recovery RecoverEarlierRuns(const Installation& installation, CCommonLogic& logic);

// The whole run of the updater started with "--recover": the earlier run put right, then the program started
// again from the updater's folder. The program is not started while the journal stays: it would only start the
// updater again. True when it was started.
bool RunRecovery(const Installation& installation, const RecoveryCommandLine& commandLine, CCommonLogic& logic);

}  // namespace renovo

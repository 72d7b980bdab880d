#pragma once

#include "tests/renovo/RenovoTree.h"

#include <functional>

namespace tests {

// The updater of an InlineRun in a child process, the user agreeing to the update, ended with SIGKILL once
// `killed` says so (asked at each step of its progress): true when it was killed there.
bool UpdateKilledWhen(RenovoTree& tree, qint64 program, const std::function<bool()>& killed);

// Version six published (shipping the program given, the stand-in by default) and the updater killed once the third
// of its five files is in place: the journal says it was replacing.
void KillWhileReplacing(RenovoTree& tree, qint64 program, const QByteArray& shipped = RenovoTree::standInProgram());

}  // namespace tests

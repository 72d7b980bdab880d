#pragma once

#include <QString>

#include <map>
#include <vector>

namespace tests {

// How many tests the sweep of actions is dealt out among (the last for the program's variant with the grade list),
// and where each writes the windows it swept (a Reached file, as the walks write theirs).
inline constexpr int kDifferentialSweepShards = 13;
inline const QString kSweepSuite = QStringLiteral("sweep");
QString SweepReachFile(int shard);

// The registered screens the sweep of the class does not reach through the class's menu and the windows it opens, each
// with where it stands instead: shown before a class is open (the login screen's), or a part of another window.
struct OutsideTheClass {
    int screen = 0;
    const char* why = "";
};
const std::vector<OutsideTheClass>& ScreensOutsideTheClass();

}  // namespace tests

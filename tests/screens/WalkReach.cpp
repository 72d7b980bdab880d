/*
 * Settles which shards look for windows, where each test leaves the templates it reached, and
 * which templates are expected. Writers and readers of the reach files share the path functions
 * here, so the names agree.
 */
#include "tests/screens/WalkReach.h"

#include "app/ScreenRegistry.h"
#include "tests/screens/TypingTemplates.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QStringList>

#include <set>

namespace tests {

namespace {

const QString kWalkSuite = u"screens_walk"_qs;

}  // namespace

bool findsForItsSet(int outsideShard) {
    if (outsideShard < kOutsideLoginShards) {
        return outsideShard == 0;
    }
    const int walkers = kOutsideScreenShards / kOutsideScreenFinders;
    // The screen shards follow the login shards in runs of 18 / 6 = 3, so 10, 13, 16, 19, 22 and
    // 25 find, while 11 and 12 do not.
    return (outsideShard - kOutsideLoginShards) % walkers == 0;
}

QString outsideReachFile(int shard) {
    return testOutputFolder(kWalkSuite) + u"/outside-reach-%1.tsv"_qs.arg(shard + 1);
}

QString screensReachFile(int shard, int part) {
    return testOutputFolder(kWalkSuite) + u"/walk-reach-%1-%2.tsv"_qs.arg(shard + 1).arg(part + 1);
}

bool writeReached(const QString& path, const Reached& reached) {
    QStringList lines;
    for (const auto& [id, where] : reached) {
        // Tabs and newlines separate fields and records, so those in the place text become spaces.
        lines << u"%1\t%2"_qs.arg(id).arg(QString(where).replace(u'\t', u' ').replace(u'\n', u' '));
    }
    QFile file(path);
    // An empty map writes an empty file and still succeeds.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(lines.join(u'\n').toUtf8()) >= 0;
}

std::vector<int> RegistryTemplates() {
    // The set drops ids found in both sources and gives them in ascending order.
    std::set<int> ids;
    for (int id : TypingTemplates()) {
        ids.insert(id);
    }
    for (int id : app::RegisteredScreenIds()) {
        ids.insert(id);
    }
    return {ids.begin(), ids.end()};
}

}  // namespace tests

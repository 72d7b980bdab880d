#pragma once

#include <QString>

#include <map>
#include <vector>

namespace tests {

// How the walks are shared out among their tests: the screens' walk in shards of parts, the walk outside the screens
// in shards that start on the login screen and shards that start on the screens (dealt among sets that each find
// the windows of their screens). Every shard of a set finds its set's windows again before it walks its share: more
// sets of fewer shards find less twice.
inline constexpr int kScreenWalkShards = 16;
inline constexpr int kScreenWalkParts = 4;
inline constexpr int kOutsideLoginShards = 10;
inline constexpr int kOutsideScreenShards = 18;
inline constexpr int kOutsideScreenFinders = 6;
inline constexpr int kOutsideShards = kOutsideLoginShards + kOutsideScreenShards;

// The shards of the walk outside that find the windows of their set and write what they reached: the first of each
// set.
bool findsForItsSet(int outsideShard);

// What a walk reached of the registry: each template it walked, with where. Written by each test of the walks to the
// walks' output folder, read by the check that every template is reached.
using Reached = std::map<int, QString>;
QString outsideReachFile(int shard);
QString screensReachFile(int shard, int part);
bool writeReached(const QString& path, const Reached& reached);

// The templates a walk must reach: those that take typing and the registered screens.
std::vector<int> RegistryTemplates();

}  // namespace tests

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tests {

// Class archives made once per build of a test program and copied from then on. Making a class of a school's size
// through class creation and filling it costs seconds, and hundreds of tests, each a process of its own, print from
// the same few classes. The processes of one test program share what they made through the test output's
// class_cache folder: one entry per key, made by the first process that asks for it while the others wait on its
// lock. A new build of the program starts a new cache and drops the old one.
//
// The archives of the key copied into the folder (by their own names, in the order they were made). On the first
// ask `make` makes them (their paths, each in the folder) and they are kept. nullopt when making failed (`make` keeps
// its own reason) or when the cache could not be read or written (said in `error`).
std::optional<QStringList> CachedClassArchives(const QByteArray& key, const QString& folder,
                                               const std::function<std::optional<QStringList>()>& make, QString& error);

}  // namespace tests

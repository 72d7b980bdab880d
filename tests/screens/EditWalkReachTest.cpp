// Every template of the registry (each dialog template that takes typing, each registered screen) is reached by a
// walk: the screens' walk or the walk outside the screens, as their tests wrote what they walked after this program
// was built (ctest runs them first). What no walk reaches fails by its number and caption, unless a walk found that
// only a button the program hides opens it. No list of templates is kept here. The table goes to
// build/test-output/screens_walk/reach.md.

#include "platform/ui/DialogTemplate.h"
#include "tests/screens/WalkReach.h"
#include "tests/support/TestOutput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tests {
namespace {

// What the walk's test wrote it reached, or a failure when it wrote nothing on this program.
void readReached(const QString& path, const QDateTime& built, std::map<int, std::set<QString>>& reached) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString() << ": the walk wrote nothing";
    ASSERT_GE(QFileInfo(file).lastModified(), built) << path.toStdString() << ": the walk did not run on this program";
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        ASSERT_GT(tab, 0) << line.toStdString();
        reached[line.left(tab).toInt()].insert(line.mid(tab + 1));
    }
}

TEST(EditWalkReach, EveryTemplateIsReachedByAWalk) {
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    std::map<int, std::set<QString>> reached;
    for (int shard = 0; shard < kScreenWalkShards; ++shard) {
        for (int part = 0; part < kScreenWalkParts; ++part) {
            ASSERT_NO_FATAL_FAILURE(readReached(screensReachFile(shard, part), built, reached));
        }
    }
    for (int shard = 0; shard < kOutsideShards; ++shard) {
        if (findsForItsSet(shard)) {
            ASSERT_NO_FATAL_FAILURE(readReached(outsideReachFile(shard), built, reached));
        }
    }
    QStringList table{u"| 定義 | 題 | 歩く所 |"_qs, u"|---|---|---|"_qs};
    int unreached = 0;
    for (int id : RegistryTemplates()) {
        const std::optional<platform::ui::DialogTemplate> t = platform::ui::DialogTemplate::load(id);
        const QString caption = t ? t->caption.simplified() : QString();
        const auto it = reached.find(id);
        if (it == reached.end()) {
            ++unreached;
            ADD_FAILURE() << "no walk reaches template " << id << " " << caption.toStdString();
        }
        const QStringList where = it == reached.end() ? QStringList{u"× どの歩行も届かない"_qs}
                                                      : QStringList(it->second.begin(), it->second.end());
        table << u"| %1 | %2 | %3 |"_qs.arg(id).arg(caption, where.join(u"; "_qs));
    }
    QFile file(testOutputFolder(u"screens_walk"_qs) + u"/reach.md"_qs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((QStringList{u"# 定義ごとの歩行 (届かないもの: %1)"_qs.arg(unreached), QString()} + table)
                   .join(u'\n')
                   .toUtf8());
}

}  // namespace
}  // namespace tests

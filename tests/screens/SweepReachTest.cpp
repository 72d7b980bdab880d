// Every screen the program registers is swept: opened through the class's menu or by a command of a window the sweep
// opened, as the shards of the sweep wrote what they swept after this program was built (ctest runs them first), or
// named where it stands instead (shown before a class is open). A screen registered anew fails here until the sweep
// reaches it or it is named. The table goes to build/test-output/sweep/reach.md.

#include "app/ScreenRegistry.h"
#include "platform/ui/DialogTemplate.h"
#include "program/ProgramScreens.h"
#include "tests/screens/SweepReach.h"
#include "tests/support/TestOutput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace tests {
namespace {

// What a shard wrote it swept, or a failure when it wrote nothing on this program.
void readSwept(const QString& path, const QDateTime& built, std::map<int, std::set<QString>>& swept) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString() << ": the sweep wrote nothing";
    ASSERT_GE(QFileInfo(file).lastModified(), built) << path.toStdString() << ": the sweep did not run on this program";
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        ASSERT_GT(tab, 0) << line.toStdString();
        swept[line.left(tab).toInt()].insert(line.mid(tab + 1));
    }
}

TEST(SweepReach, EveryRegisteredScreenIsSwept) {
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    std::map<int, std::set<QString>> swept;
    for (int shard = 0; shard < kDifferentialSweepShards; ++shard) {
        ASSERT_NO_FATAL_FAILURE(readSwept(SweepReachFile(shard), built, swept));
    }
    program::RegisterProgramScreens();
    const std::vector<int> registered = app::RegisteredScreenIds();
    ASSERT_FALSE(registered.empty());
    const auto outside = [](int id) {
        const std::vector<OutsideTheClass>& named = ScreensOutsideTheClass();
        const auto it =
            std::find_if(named.begin(), named.end(), [&](const OutsideTheClass& o) { return o.screen == id; });
        return it == named.end() ? nullptr : &*it;
    };
    QStringList table{u"| 画面 | 題 | 掃く所 |"_qs, u"|---|---|---|"_qs};
    int unswept = 0;
    for (const int id : registered) {
        const std::optional<platform::ui::DialogTemplate> t = platform::ui::DialogTemplate::load(id);
        const QString caption = t ? t->caption.simplified() : QString();
        const auto it = swept.find(id);
        const OutsideTheClass* named = outside(id);
        QString where;
        if (it != swept.end()) {
            where = QStringList(it->second.begin(), it->second.end()).join(u"; "_qs);
            EXPECT_EQ(named, nullptr) << "screen " << id << " is swept and still named as standing outside the class";
        } else if (named) {
            where = u"クラスの外: "_qs + QString::fromUtf8(named->why);
        } else {
            ++unswept;
            where = u"× 掃かれない"_qs;
            ADD_FAILURE() << "the sweep reaches no action of screen " << id << " " << caption.toStdString();
        }
        table << u"| %1 | %2 | %3 |"_qs.arg(id).arg(caption, where);
    }
    for (const OutsideTheClass& named : ScreensOutsideTheClass()) {
        EXPECT_TRUE(std::find(registered.begin(), registered.end(), named.screen) != registered.end())
            << "screen " << named.screen << " is named as standing outside the class and is no longer registered";
    }
    QFile file(testOutputFolder(kSweepSuite) + u"/reach.md"_qs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((QStringList{u"# 登録された画面ごとの掃き (掃かれないもの: %1)"_qs.arg(unswept), QString()} + table)
                   .join(u'\n')
                   .toUtf8());
}

}  // namespace
}  // namespace tests

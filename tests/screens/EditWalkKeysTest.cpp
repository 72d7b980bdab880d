// The walk's keys over every screen the menu shows and the dialogs their buttons open, on the awkward class: a value
// typed into a control, then Enter in it, Tab out of it and Enter, and Enter and Esc with the focus on each control
// the keyboard reaches, each question answered はい, then いいえ and キャンセル. Afterwards something of the program is
// shown and can be clicked, and the typed value is in the archive, still on screen with leaving asking, or given up by
// the teacher. A window nothing is typed into is walked with the keys alone. Every window made on the way states
// what it is, as its template says. The walk is cut into shards, one test each; its tables go to the walk's folder.

#include "app/ScreenRegistry.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/screens/EditWalk.h"
#include "tests/screens/WalkedClass.h"
#include "tests/screens/WindowKindFit.h"
#include "tests/support/TestOutput.h"

#include <QFile>

#include <functional>
#include <map>

namespace tests {
namespace walkkeystest {

constexpr int kShards = 16;
const QString kWalkSuite = u"screens_walk"_qs;

// はい, then いいえ and キャンセル where はい met a question.
void eachKeyAnswer(const std::function<bool(WalkAnswer)>& runAsking) {
    if (runAsking(WalkAnswer::Yes)) {
        runAsking(WalkAnswer::No);
        runAsking(WalkAnswer::Cancel);
    }
}

// The verdict without what was asked and typed: the rows' kinds, counted for the table's head.
QString verdictKind(const WalkVerdict& v) {
    QString kind = v.text.section(u" 「"_qs, 0, 0).section(u" ("_qs, 0, 0).section(u": "_qs, 0, 0);
    return (v.pass ? u"○ "_qs : u"× "_qs) + kind;
}

class EditWalkKeysTest : public WalkedClassTest, public testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        platform::ui::Dialog::setInitialisedWatcher(m_previousWatcher);
        WalkedClassTest::TearDown();
    }

    // Every window made from now on: its template and the kind it states.
    void watchWindows() {
        m_previousWatcher = platform::ui::Dialog::setInitialisedWatcher([this](platform::ui::Dialog& window) {
            m_kinds[window.templateId()] = window.kind();
            if (!kindFitsTemplate(window)) {
                m_misfits[window.templateId()] = window.kind();
            }
        });
    }

    void record(const QString& where, const QString& target, const WayOut& way, WalkAnswer answer,
                const WalkVerdict& v) {
        const QString wayName = u"%1 %2"_qs.arg(describe(way.kind), way.name);
        const QString row = u"| %1 | %2 | %3 | %4 | %5 %6 |"_qs.arg(where, target, wayName, describe(answer),
                                                                    v.pass ? u"○"_qs : u"×"_qs, v.text);
        m_table << row;
        ++m_verdicts[verdictKind(v)];
        ++m_cases;
        if (!v.pass) {
            ADD_FAILURE() << row.toStdString();
        }
    }

    std::map<int, platform::ui::WindowKind> m_kinds;
    std::map<int, platform::ui::WindowKind> m_misfits;
    QStringList m_table;
    std::map<QString, int> m_verdicts;
    int m_cases = 0;

private:
    platform::ui::Dialog::InitialisedWatcher m_previousWatcher;
};

TEST_P(EditWalkKeysTest, EnterAndEscKeepTheProgramAndWhatWasTyped) {
    ASSERT_TRUE(loginForTheWalk());
    watchWindows();
    EditWalk walk(walkFixture());
    const std::vector<ScreenRoute> routes = walk.menuScreens();
    ASSERT_FALSE(routes.empty());
    std::vector<ScreenRoute> mine;
    for (size_t i = 0; i < routes.size(); ++i) {
        if (static_cast<int>(i) % kShards == GetParam()) {
            mine.push_back(routes[i]);
        }
    }
    const auto known = [&](int templateId) {
        const auto same = [&](const ScreenRoute& r) { return r.templateId == templateId; };
        return std::any_of(routes.begin(), routes.end(), same) || std::any_of(mine.begin(), mine.end(), same);
    };
    QStringList windowsLine;
    for (size_t i = 0; i < mine.size(); ++i) {
        const ScreenRoute route = mine[i];
        const QString where = u"%1 %2"_qs.arg(route.templateId).arg(route.name);
        SCOPED_TRACE(where.toStdString());
        platform::ui::Dialog* screen = walk.open(route);
        if (!screen) {
            ADD_FAILURE() << "the screen did not open again";
            windowsLine << where + u": 開けない"_qs;
            continue;
        }
        const std::vector<EditTarget> targets = walk.editTargets(*screen);
        const std::vector<WayOut> ways = walk.keyWays(*screen);
        std::vector<std::pair<EditTarget, bool>> typed;
        for (const EditTarget& target : targets) {
            QString note;
            const bool kept = walk.keptOnLeaving(route, target, note);
            if (note.isEmpty()) {
                typed.emplace_back(target, kept);
            }
        }
        windowsLine << u"%1: 入力欄 %2、キーの当て先 %3"_qs.arg(where).arg(typed.size()).arg(ways.size());
        for (size_t w = 0; w < ways.size(); ++w) {
            const WayOut& way = ways[w];
            if (way.controlId == kTheFieldTypedInto) {
                for (const auto& [target, kept] : typed) {
                    eachKeyAnswer([&](WalkAnswer answer) {
                        const WalkVerdict v = walk.run({route, target, WayIn::Keys, way, answer}, kept);
                        record(where, target.name, way, answer, v);
                        return v.asked;
                    });
                }
            } else if (!typed.empty()) {
                // The controls take turns with the fields typed into before the key.
                const auto& [target, kept] = typed[w % typed.size()];
                eachKeyAnswer([&](WalkAnswer answer) {
                    const WalkVerdict v = walk.run({route, target, WayIn::Keys, way, answer}, kept);
                    record(where, target.name, way, answer, v);
                    return v.asked;
                });
            } else {
                record(where, u"(入力なし)"_qs, way, WalkAnswer::Cancel, walk.runKeyAlone(route, way));
            }
        }
        for (const ScreenRoute& next : walk.shownInPlace()) {
            if (!known(next.templateId)) {
                mine.push_back(next);
            }
        }
    }

    // The dialogs the buttons pressed with Enter opened over their screens.
    int dialogsWalked = 0;
    for (size_t k = 0; k < walk.modalsOpened().size(); ++k) {
        const ModalRoute modal = walk.modalsOpened()[k];
        const QString where = u"%1 %2 (%3 の「%4」から)"_qs.arg(modal.templateId)
                                  .arg(modal.name.simplified())
                                  .arg(modal.screen.templateId)
                                  .arg(modal.opener.name);
        SCOPED_TRACE(where.toStdString());
        std::vector<EditTarget> targets;
        std::vector<WayOut> commands;
        std::vector<WayOut> ways;
        if (!walk.readModal(modal, targets, commands) || !walk.readModalKeys(modal, targets, ways)) {
            ADD_FAILURE() << "the dialog did not open again";
            windowsLine << where + u": 開けない"_qs;
            continue;
        }
        ++dialogsWalked;
        const bool canCancel = std::any_of(commands.begin(), commands.end(), givesUp);
        windowsLine << u"%1: 入力欄 %2、キーの当て先 %3"_qs.arg(where).arg(targets.size()).arg(ways.size());
        // A field the dialog puts into the archive by one of its buttons: what a key loses of it is lost.
        std::vector<std::pair<EditTarget, bool>> typed;
        for (const EditTarget& target : targets) {
            bool kept = false;
            for (const WayOut& command : commands) {
                if (command.kind == WayKind::Command && !givesUp(command) && !kept) {
                    walk.runModal({modal, target, WayIn::Keys, command, WalkAnswer::Yes, canCancel}, kept);
                }
            }
            typed.emplace_back(target, kept);
        }
        const auto runTyped = [&](const EditTarget& target, bool kept, const WayOut& way) {
            eachKeyAnswer([&](WalkAnswer answer) {
                bool reached = false;
                WalkVerdict v = walk.runModal({modal, target, WayIn::Keys, way, answer, canCancel}, reached);
                if (!v.pass && !kept && !reached) {
                    v.pass = true;
                    v.text = u"離れて保存されない欄(どのボタンでも書庫に届かない) ← "_qs + v.text;
                }
                record(where, target.name, way, answer, v);
                return v.asked;
            });
        };
        for (size_t w = 0; w < ways.size(); ++w) {
            const WayOut& way = ways[w];
            if (way.controlId == kTheFieldTypedInto) {
                for (const auto& [target, kept] : typed) {
                    runTyped(target, kept, way);
                }
            } else if (!typed.empty()) {
                const auto& [target, kept] = typed[w % typed.size()];
                runTyped(target, kept, way);
            } else {
                record(where, u"(入力なし)"_qs, way, WalkAnswer::Cancel, walk.runModalKeyAlone(modal, way));
            }
        }
    }
    walk.leave();

    for (const auto& [templateId, kind] : m_misfits) {
        ADD_FAILURE() << "window " << templateId << " states " << kindName(kind).toStdString()
                      << ", which its template does not make";
    }
    QStringList summary;
    summary << u"# キーの歩行 (分割 %1/%2)"_qs.arg(GetParam() + 1).arg(kShards) << QString()
            << u"- 画面登録簿の画面: %1、メニューが示した画面: %2"_qs.arg(app::RegisteredScreenIds().size())
                   .arg(routes.size())
            << u"- この分割で歩いた画面: %1、ダイアログ: %2"_qs.arg(mine.size()).arg(dialogsWalked)
            << u"- 場合: %1"_qs.arg(m_cases);
    for (const auto& [kind, count] : m_verdicts) {
        summary << u"  - %1: %2"_qs.arg(kind).arg(count);
    }
    QStringList kinds;
    for (const auto& [templateId, kind] : m_kinds) {
        kinds << u"%1 %2"_qs.arg(templateId).arg(kindName(kind));
    }
    summary << u"- 作られたウィンドウと、それぞれが述べた種類: %1"_qs.arg(kinds.join(u", "_qs)) << QString();
    for (const QString& line : windowsLine) {
        summary << u"- "_qs + line;
    }
    summary << QString() << u"| 画面 | 入力した欄 | キー | 答え | 判定 |"_qs << u"|---|---|---|---|---|"_qs;
    QFile file(testOutputFolder(kWalkSuite) + u"/walk-keys-%1.md"_qs.arg(GetParam() + 1));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((summary + m_table).join(u'\n').toUtf8());
}

INSTANTIATE_TEST_SUITE_P(Shards, EditWalkKeysTest, testing::Range(0, kShards));

}  // namespace walkkeystest
}  // namespace tests

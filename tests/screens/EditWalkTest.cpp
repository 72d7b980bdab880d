// The walk over every screen the menu shows, on the awkward class: into every control that takes typing, a value
// typed and its edit left open, then every way out of it in turn, each question answered はい, いいえ and キャンセル,
// and once with a save that fails. The value also goes in as keys typed ahead of the screen (posted together) and
// as a paste with a line break after it, before the first command and the menu; and where the screen offers
// undo, the edit ended, each switch taken and the undo pressed, then 保存. Afterwards the typed value is in
// the archive, or still on screen unsaved with leaving still asking; a save is never announced while the archive
// lacks it. The screens come from the menu itself, so a new screen is walked without being named here. The walk is
// cut into shards, one test each: the menu's screens are dealt out among the shards, and each shard's cases are
// dealt out among its parts, so that a screen with many controls and ways out is walked by several tests.

#include "app/ScreenRegistry.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/screens/EditWalk.h"
#include "tests/screens/TypingTemplates.h"
#include "tests/screens/WalkCases.h"
#include "tests/screens/WalkReach.h"
#include "tests/screens/WalkedClass.h"
#include "tests/support/TestOutput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <set>

namespace tests {
namespace {

constexpr int kShards = kScreenWalkShards;
// Each shard's screens are walked by this many tests, each taking every kParts-th case of a screen; the ways out
// of the other parts' cases are still taken once, with nothing typed, to find the screens and dialogs they open.
constexpr int kParts = kScreenWalkParts;
const QString kWalkSuite = u"screens_walk"_qs;

// The ways out an input-method composition is left open before: a command and leaving by the menu.
bool imeWay(const WayOut& way, const std::vector<WayOut>& ways) {
    if (way.kind == WayKind::MenuBand) {
        return true;
    }
    const auto first =
        std::find_if(ways.begin(), ways.end(), [](const WayOut& w) { return w.kind == WayKind::Command; });
    return first != ways.end() && &*first == &way;
}

QString caseRow(const QString& where, const QString& target, WayIn in, const WayOut& way, WalkAnswer answer,
                const WalkVerdict& v) {
    const QString wayName = way.controlId >= 0 ? u"%1 (%2)"_qs.arg(way.name).arg(way.controlId) : way.name;
    return u"| %1 | %2 | %3 | %4 %5 | %6 | %7 %8 |"_qs.arg(where, target, describe(in), describe(way.kind), wayName,
                                                           describe(answer), v.pass ? u"○"_qs : u"×"_qs, v.text);
}

// How long a screen's or dialog's cases took, for the shards' weights.
QString seconds(const QElapsedTimer& took) {
    return u"、%1 秒"_qs.arg(static_cast<double>(took.elapsed()) / 1000.0, 0, 'f', 1);
}

class EditWalkTest : public WalkedClassTest, public testing::WithParamInterface<int> {};

TEST_P(EditWalkTest, NothingTypedIsLost) {
    ASSERT_TRUE(loginForTheWalk());
    EditWalk walk(walkFixture());

    const std::vector<ScreenRoute> routes = walk.menuScreens();
    ASSERT_FALSE(routes.empty());
    CaseTable table;
    table.rows << u"| 画面 | 欄 | 入力 | 離れ方 | 答え | 判定 |"_qs << u"|---|---|---|---|---|---|"_qs;
    int walked = 0;
    // The screens and dialogs this test walked, for the check that every template is reached by a walk.
    Reached reached;
    QStringList screensLine;
    // The shard's screens of the menu, then the screens they showed in their place (another way of entry), and
    // those these showed, each once.
    const int shard = GetParam() / kParts;
    const int part = GetParam() % kParts;
    std::vector<ScreenRoute> mine;
    for (size_t i = 0; i < routes.size(); ++i) {
        if (static_cast<int>(i) % kShards == shard) {
            mine.push_back(routes[i]);
        }
    }
    const auto known = [&](int templateId) {
        const auto same = [&](const ScreenRoute& r) { return r.templateId == templateId; };
        return std::any_of(routes.begin(), routes.end(), same) || std::any_of(mine.begin(), mine.end(), same);
    };
    int inPlace = 0;
    for (size_t i = 0; i < mine.size(); ++i) {
        const ScreenRoute route = mine[i];
        const QString screenName = u"%1 %2"_qs.arg(route.templateId).arg(route.name);
        QElapsedTimer took;
        took.start();
        SCOPED_TRACE(screenName.toStdString());
        platform::ui::Dialog* screen = walk.open(route);
        if (!screen) {
            ADD_FAILURE() << "the screen did not open again";
            screensLine << screenName + u": 開けない"_qs;
            continue;
        }
        ++walked;
        reached[route.templateId] = u"画面の歩行: 画面 "_qs + route.name;
        const std::vector<EditTarget> targets = walk.editTargets(*screen);
        const std::vector<EditTarget> undoCells = walk.undoTargets(*screen);
        const std::vector<WayOut> ways = walk.waysOut(*screen);
        QString cameFrom;
        if (!route.via.empty()) {
            cameFrom = u" (%1 の「%2」から)"_qs.arg(route.via.back().fromTemplate).arg(route.via.back().way.name);
        }
        const qsizetype screenLine = screensLine.size();
        screensLine << u"%1%2: 入力欄 %3、離れ方 %4"_qs.arg(screenName, cameFrom).arg(targets.size()).arg(ways.size());
        if (targets.empty()) {
            table.rows << u"| %1 | (入力欄なし) | | | | 歩かず: 入力を受ける欄がない |"_qs.arg(screenName);
        }
        // The screen's cases, each a way in and a way out with its answers, numbered to deal them out among the
        // parts; the ways out this part took, so that the others are taken alone.
        int casesOfScreen = 0;
        std::vector<bool> taken(ways.size(), false);
        const auto ours = [&](const WayOut& way) {
            const bool mineToWalk = casesOfScreen++ % kParts == part;
            if (mineToWalk) {
                taken[&way - ways.data()] = true;
            }
            return mineToWalk;
        };
        const EditTarget* firstTyped = nullptr;
        for (const EditTarget& target : targets) {
            QString note;
            const bool kept = walk.keptOnLeaving(route, target, note);
            if (!note.isEmpty()) {
                // A control that takes no key even on the class as it was made (a grid whose cells the screen
                // opens through a button of its own) has no edit to leave open.
                table.rows << u"| %1 | %2 | | | | 歩かず: %3 |"_qs.arg(screenName, target.name, note);
                continue;
            }
            if (!firstTyped && !target.direct) {
                firstTyped = &target;
            }
            const QString targetName = target.name + (kept ? QString() : u" (離れて保存されない)"_qs);
            const auto wanted = [&](WayIn in, size_t w) {
                const WayOut& way = ways[w];
                return (in == WayIn::Keys || imeWay(way, ways)) &&
                       (answersWalked(in) || way.kind != WayKind::MenuBand) && ours(way);
            };
            const auto run = [&](const FieldCase& c) {
                const WalkVerdict v = walk.run({route, target, c.in, ways[c.way], c.answer}, kept);
                return FieldCaseRow{caseRow(screenName, targetName, c.in, ways[c.way], c.answer, v), v.pass, v.asked};
            };
            table.addField(walkField(
                target, {WayIn::Keys, WayIn::ComposedIme, WayIn::OpenIme, WayIn::KeysAhead, WayIn::PastedLine},
                ways.size(), wanted, true, run));
        }
        // Undo after a switch where the screen offers undo, from a cell of each kind of its grids (a mark taken by
        // a key, a check, a text, a figure), or from the first control typed into where it has no grid: the first
        // after each switch with each answer, the others once, after the first switch answered はい (the switches
        // and answers tell the questions apart, not the cells).
        std::vector<EditTarget> undoFrom = undoCells;
        if (undoFrom.empty() && firstTyped) {
            undoFrom.push_back(*firstTyped);
        }
        bool screenUndoes = true;
        for (size_t k = 0; k < undoFrom.size() && screenUndoes; ++k) {
            const EditTarget& from = undoFrom[k];
            bool undoOffered = true;
            bool walkedOnce = false;
            for (const WayOut& way : ways) {
                if (way.kind != WayKind::Switch || !undoOffered || (k > 0 && walkedOnce)) {
                    continue;
                }
                walkedOnce = true;
                for (WalkAnswer answer : {WalkAnswer::Yes, WalkAnswer::No, WalkAnswer::Cancel}) {
                    if ((k > 0 && answer != WalkAnswer::Yes) || !ours(way)) {
                        continue;
                    }
                    const WalkVerdict v = walk.runUndo({route, from, WayIn::Keys, way, answer}, undoOffered);
                    if (!undoOffered) {
                        // No undo on the screen; or the cell took nothing, which the table tells.
                        screenUndoes = !v.text.isEmpty();
                        if (screenUndoes) {
                            table.rows << u"| %1 | %2 | 切替後の取り消し | | | 歩かず: %3 |"_qs.arg(screenName,
                                                                                                    from.name, v.text);
                        }
                        break;
                    }
                    table.add(u"| %1 | %2 | 切替後の取り消し | %3 (%4) | %5 | %6 %7 |"_qs.arg(
                                  screenName, from.name, way.name, QString::number(way.controlId), describe(answer),
                                  v.pass ? u"○"_qs : u"×"_qs, v.text),
                              v.pass);
                }
            }
        }
        if (casesOfScreen == 0) {
            // Nothing was typed: the commands are taken on their own, to see the dialogs they open.
            walk.findDialogs(route, ways);
        } else {
            // The commands and switches of the other parts' cases, for the screens and dialogs they open.
            for (size_t w = 0; w < ways.size(); ++w) {
                if (!taken[w] && (ways[w].kind == WayKind::Command || ways[w].kind == WayKind::Switch)) {
                    walk.takeAlone(route, ways[w]);
                }
            }
        }
        screensLine[screenLine] += seconds(took);
        for (const ScreenRoute& next : walk.shownInPlace()) {
            if (!known(next.templateId)) {
                mine.push_back(next);
                ++inPlace;
            }
        }
    }

    // The dialogs the walked commands opened over their screens, each through the first command seen to open it.
    int modalsWalked = 0;
    for (size_t k = 0; k < walk.modalsOpened().size(); ++k) {
        const ModalRoute modal = walk.modalsOpened()[k];
        // A dialog of a menu page is walked once, by the shard that walks the page's first screen.
        const auto page = std::find_if(routes.begin(), routes.end(),
                                       [&](const ScreenRoute& r) { return r.templateId == modal.screen.templateId; });
        if (modal.onPage && page != routes.end() && (page - routes.begin()) % kShards != shard) {
            continue;
        }
        const QString dialogName = u"%1 %2 (%3 の「%4」から)"_qs.arg(modal.templateId)
                                       .arg(modal.name.simplified())
                                       .arg(modal.screen.templateId)
                                       .arg(modal.opener.name);
        SCOPED_TRACE(dialogName.toStdString());
        QElapsedTimer took;
        took.start();
        std::vector<EditTarget> targets;
        std::vector<WayOut> ways;
        if (!walk.readModal(modal, targets, ways)) {
            ADD_FAILURE() << "the dialog did not open again";
            screensLine << dialogName + u": 開けない"_qs;
            continue;
        }
        ++modalsWalked;
        reached[modal.templateId] =
            u"画面の歩行: %1 の「%2」が開く"_qs.arg(modal.screen.templateId).arg(modal.opener.name);
        const bool canCancel = std::any_of(ways.begin(), ways.end(), givesUp);
        const qsizetype dialogLine = screensLine.size();
        screensLine << u"%1: 入力欄 %2、離れ方 %3"_qs.arg(dialogName).arg(targets.size()).arg(ways.size());
        if (targets.empty()) {
            table.rows << u"| %1 | (入力欄なし) | | | | 歩かず: 入力を受ける欄がない |"_qs.arg(dialogName);
        }
        const auto command =
            std::find_if(ways.begin(), ways.end(), [](const WayOut& w) { return w.kind == WayKind::Command; });
        const WayOut* firstCommand = command != ways.end() ? &*command : nullptr;
        for (size_t t = 0; t < targets.size(); ++t) {
            // A field is walked whole by one part: whether what is typed in it reaches the archive is judged over
            // all its cases. The dialog's template spreads its fields over the parts whatever the order the
            // dialogs were found in.
            if ((static_cast<size_t>(modal.templateId) + t) % kParts != static_cast<size_t>(part)) {
                continue;
            }
            const EditTarget& target = targets[t];
            const auto wanted = [&](WayIn in, size_t w) {
                return in == WayIn::Keys || &ways[w] == firstCommand || ways[w].kind == WayKind::WindowClose;
            };
            const auto run = [&](const FieldCase& c) {
                bool kept = false;
                const WalkVerdict v = walk.runModal({modal, target, c.in, ways[c.way], c.answer, canCancel}, kept);
                return FieldCaseRow{caseRow(dialogName, target.name, c.in, ways[c.way], c.answer, v), v.pass, v.asked,
                                    kept, !v.pass};
            };
            // No way of the dialog puts a field that nothing kept into the archive: it is an argument of a command (a
            // range, a choice), not something the dialog saves.
            table.addField(walkField(target, {WayIn::Keys, WayIn::OpenIme, WayIn::KeysAhead, WayIn::PastedLine},
                                     ways.size(), wanted, true, run),
                           u"書庫"_qs);
        }
        screensLine[dialogLine] += seconds(took);
    }

    walk.leave();
    const std::vector<int> registered = app::RegisteredScreenIds();
    const std::vector<int> templates = TypingTemplates();
    QStringList summary;
    summary << u"# 入力の歩行 (分割 %1/%2、その %3/%4)"_qs.arg(shard + 1).arg(kShards).arg(part + 1).arg(kParts)
            << QString()
            << u"- 画面登録簿の画面: %1、メニューが示した画面: %2、この分割で歩いた画面: %3"_qs.arg(registered.size())
                   .arg(routes.size())
                   .arg(walked)
            << u"- うち、歩いた画面のボタン・切替がその場に示した画面: %1"_qs.arg(inPlace)
            << u"- 歩いた画面のボタンが開いたダイアログ、歩いたもの: %1"_qs.arg(modalsWalked)
            << u"- 入力・選択を受けるダイアログ定義: %1"_qs.arg(templates.size())
            << u"- 場合: %1、不合格: %2"_qs.arg(table.cases).arg(table.failed);
    QStringList seen;
    for (int id : std::set<int>(walk.dialogsSeen().begin(), walk.dialogsSeen().end())) {
        seen << QString::number(id);
    }
    summary << u"- 画面の上に開いたダイアログ (モーダルはキャンセルで閉じた): %1"_qs.arg(seen.join(u", "_qs))
            << QString();
    for (const QString& s : screensLine) {
        summary << u"- "_qs + s;
    }
    summary << QString();
    ASSERT_TRUE(writeReached(screensReachFile(shard, part), reached));
    const QString path = testOutputFolder(kWalkSuite) + u"/walk-%1-%2.md"_qs.arg(shard + 1).arg(part + 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((summary + table.rows).join(u'\n').toUtf8());
}

INSTANTIATE_TEST_SUITE_P(Shards, EditWalkTest, testing::Range(0, kShards* kParts));

}  // namespace
}  // namespace tests

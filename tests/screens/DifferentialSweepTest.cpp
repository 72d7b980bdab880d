// The sweep of every action on the class: each screen the menu shows (those its commands and switches show in their
// place, and those only the program's variant with the grade list shows), each dialog their commands open, and on each
// of them every command and every switch; on a cell of each kind in each of their grids Delete, a paste of two lines
// and a value typed, each followed by the window's 保存, and Delete on the last row that holds data; where a screen
// offers undo, a value typed, each switch of the view taken and everything undone before 保存; and every import, given
// the class's own data as a file, as it is made and as a teacher's editing leaves it. Each action starts on the class
// as it was made, answers every question はい and ends by leaving the screen with はい. The class archive is compared
// before and after, table by table: every row removed, value emptied or figure lowered, every change at all, lies
// within the action's declared aim (SweepAimTable.cpp), and what it takes away was asked for by name first or can be
// undone on its window. The actions come from the menu and the windows' own controls, so that a screen, dialog, button,
// grid or import registered anew is swept without being named, and fails until its aim is declared (the actions found
// without one are listed in sweep-N-undeclared.tsv). The sweep is dealt out among shards by screen; each writes its
// table to build/test-output/sweep/sweep-N.md and every change it saw to sweep-N-changes.md.

#include "app/CScoreEvalSetBase.h"
#include "common/RunMode.h"
#include "platform/ui/Dialog.h"
#include "tests/screens/ArchiveDifference.h"
#include "tests/screens/EditWalkOutside.h"
#include "tests/screens/SweepAims.h"
#include "tests/screens/SweepImports.h"
#include "tests/screens/SweepReach.h"
#include "tests/screens/SweptClass.h"
#include "tests/screens/WalkReach.h"
#include "tests/support/TestOutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace tests {
namespace {

// The shards of the standard program, and one more for the screens of its variant with the grade list.
constexpr int kSweepShards = kDifferentialSweepShards - 1;
constexpr int kVariantShard = kSweepShards;
// Of the changes of an action, this many are written into its row of the table, and this many into the details.
constexpr int kChangesShown = 3;
constexpr int kChangesDetailed = 200;

constexpr std::pair<CellAction, SweptKind> kCellActions[] = {
    {CellAction::Delete, SweptKind::Delete},
    {CellAction::Paste, SweptKind::Paste},
    {CellAction::Type, SweptKind::Type},
};

QString windowName(int templateId, const QString& name) {
    return u"%1 %2"_qs.arg(templateId).arg(name.simplified());
}

QString cellName(const SweptCell& cell) {
    return u"%1行目「%2」"_qs.arg(cell.target.row + 1).arg(cell.held.simplified().left(12));
}

SweptKind kindOf(const WayOut& way) {
    return way.kind == WayKind::Command ? SweptKind::Command : SweptKind::Switch;
}

bool asksToOpen(const SweepOutcome& outcome) {
    return std::any_of(outcome.files.begin(), outcome.files.end(),
                       [](const platform::ui::FileRequest& f) { return !f.save; });
}

// The command of a dialog that ends it keeping what it holds: its 保存, else its default button.
const WayOut* closingCommand(int templateId, const std::vector<WayOut>& commands) {
    const auto saving = std::find_if(commands.begin(), commands.end(), [](const WayOut& w) {
        return w.kind == WayKind::Command && w.name.startsWith(u"保存"_qs);
    });
    if (saving != commands.end()) {
        return &*saving;
    }
    const int id = defaultButtonOf(templateId);
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [&](const WayOut& w) { return w.kind == WayKind::Command && w.controlId == id; });
    return it == commands.end() ? nullptr : &*it;
}

// A switch that shows the same record otherwise (a check box: 言語 merged, a row enlarged, a lock), not another one
// (a list of units, terms or pupils, a spin).
bool changesTheView(const WayOut& way) {
    return !way.name.startsWith(u"一覧 "_qs) && way.name != u"▲▼"_qs && way.name != u"リスト"_qs;
}

// A window's controls that repeat one control stand for each other: along a run of ids (a box per answer, a check per
// unit) the two ends of the run are swept, and of the switches of one caption (each subject's 年間 and 期ごと, its
// publisher's list showing the same line) the first. Commands of one caption (参照 of two boxes) do apart.
std::vector<WayOut> representatives(const std::vector<WayOut>& ways) {
    const auto caption = [](const WayOut& w) { return w.name == QString::number(w.controlId) ? QString() : w.name; };
    const auto continues = [&](const WayOut& a, const WayOut& b) {
        return a.kind == b.kind && caption(a) == caption(b) && b.controlId == a.controlId + 1;
    };
    std::vector<WayOut> kept;
    std::set<std::pair<WayKind, QString>> captions;
    for (size_t i = 0; i < ways.size(); ++i) {
        const bool inner =
            i > 0 && i + 1 < ways.size() && continues(ways[i - 1], ways[i]) && continues(ways[i], ways[i + 1]);
        const bool inRun =
            (i > 0 && continues(ways[i - 1], ways[i])) || (i + 1 < ways.size() && continues(ways[i], ways[i + 1]));
        if (inner || (!inRun && ways[i].kind == WayKind::Switch && !caption(ways[i]).isEmpty() &&
                      !captions.insert({ways[i].kind, caption(ways[i])}).second)) {
            continue;
        }
        kept.push_back(ways[i]);
    }
    return kept;
}

const WayOut* wayWithId(const std::vector<WayOut>& ways, int id) {
    const auto it = std::find_if(ways.begin(), ways.end(),
                                 [&](const WayOut& w) { return w.kind == WayKind::Command && w.controlId == id; });
    return it == ways.end() ? nullptr : &*it;
}

class DifferentialSweep : public SweptClassTest, public testing::WithParamInterface<int> {
protected:
    // What the sweep does on one window, each action taken anew on the class as it was made.
    struct Window {
        QString where;
        int templateId = 0;
        std::vector<WayOut> ways;
        std::vector<SweptCell> cells;
        // The cells an undo is walked from; none where the window offers no undo.
        std::vector<SweptCell> undoCells;
        std::function<SweepOutcome(const WayOut&, const WalkPrompter::FileAnswer&, const WayOut*)> take;
        std::function<SweepOutcome(const SweptCell&, CellAction)> onCell;
        std::function<SweepOutcome(const SweptCell&, const WayOut&)> undoAfter;
    };

    // Takes the action, compares the archive, judges the changes and writes the row; the class is put back as it was
    // made when the action changed it. An action whose control was not there (a state an earlier action left on
    // screen) is taken once more on the class logged into anew.
    SweepOutcome sweep(const QString& where, const SweptAction& action, const QString& name,
                       const std::function<SweepOutcome()>& act) {
        ArchiveTexts before = ArchiveTexts::read(m_class.archive);
        const Selections held = selections();
        SweepOutcome outcome = act();
        ArchiveTexts after = ArchiveTexts::read(m_class.archive);
        if (!outcome.reached) {
            if (!m_restart()) {
                ADD_FAILURE() << "the class could not be put back as it was made";
            }
            before = ArchiveTexts::read(m_class.archive);
            outcome = act();
            after = ArchiveTexts::read(m_class.archive);
        }
        ++m_actions;
        const ArchiveDifference difference = CompareArchives(before, after);
        QString verdict;
        bool pass = false;
        int outside = 0;
        int asked = 0;
        std::vector<TableChange> outsideChanges;
        const DeclaredAim* aim = FindAim(action);
        if (!outcome.reached) {
            verdict = u"× 届かない: "_qs + outcome.note;
        } else if (!aim) {
            outside = static_cast<int>(difference.changes.size());
            verdict = u"× 狙いが宣言されていない"_qs;
            m_undeclared << u"%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8"_qs.arg(action.window)
                                .arg(static_cast<int>(action.kind))
                                .arg(action.control)
                                .arg(action.column, action.variant, name.simplified())
                                .arg(difference.changes.size())
                                .arg(outcome.asked.join(u" / "_qs).simplified());
        } else {
            const AimVerdict judged = Judge(*aim, difference.changes,
                                            {outcome.asked, outcome.undoOffered, outcome.held, outcome.value,
                                             PupilNamedBy(before, outcome.rowTexts)});
            outsideChanges = judged.outside;
            outside = static_cast<int>(judged.outside.size());
            asked = judged.askedRemovals;
            pass = judged.outside.empty();
            verdict = pass ? u"○"_qs : u"× 狙いの外を変えた"_qs;
        }
        // The changes outside the aim first: they are what the row is about.
        QStringList described;
        for (const TableChange& change : outsideChanges) {
            described << u"【狙いの外】"_qs + change.describe();
        }
        for (const TableChange& change : difference.changes) {
            const bool out = std::any_of(outsideChanges.begin(), outsideChanges.end(),
                                         [&](const TableChange& o) { return o.describe() == change.describe(); });
            if (!out) {
                described << change.describe();
            }
        }
        QStringList detail = described.mid(0, kChangesShown);
        if (described.size() > kChangesShown) {
            detail << u"ほか%1件"_qs.arg(described.size() - kChangesShown);
        }
        QStringList told;
        for (const QString& text : outcome.shown) {
            if (!outcome.asked.contains(text)) {
                told << text.simplified().left(60);
            }
        }
        const QString line = u"| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |"_qs.arg(
            where, action.describe() + u' ' + name, QString::number(difference.tables),
            QString::number(difference.changes.size()), QString::number(outside), QString::number(asked), verdict,
            (outcome.asked + told).join(u" / "_qs).simplified().left(200), detail.join(u"; "_qs).replace(u'|', u'/'));
        m_rows << line;
        if (!difference.changes.empty()) {
            m_details << QString() << u"## "_qs + where + u" — "_qs + action.describe() + u' ' + name;
            for (const QString& change : described.mid(0, kChangesDetailed)) {
                m_details << u"- "_qs + change;
            }
        }
        m_tablesCompared += difference.tables;
        m_changedTotal += static_cast<int>(difference.changes.size());
        m_outsideTotal += outside;
        m_askedTotal += asked;
        if (!pass) {
            ++m_failed;
            ADD_FAILURE() << line.toStdString();
        }
        // The next action starts on the class as it was made, its screens' choices as well: a class changed is made
        // anew, choices changed in memory alone are put back.
        if (!difference.changes.empty() && outcome.reached && !m_restart()) {
            ADD_FAILURE() << "the class could not be put back as it was made after " << line.toStdString();
        } else if (difference.changes.empty() && selections().shown != held.shown) {
            restoreSelections(held);
        }
        return outcome;
    }

    // Every action of the window, and the imports its commands asked files for.
    void sweepWindow(const Window& w) {
        SCOPED_TRACE(w.where.toStdString());
        const WalkPrompter::FileAnswer exports = [this](const platform::ui::FileRequest& r) {
            return r.save ? std::optional<QString>(savePath(r)) : std::nullopt;
        };
        // The cells first and the switches last: what a command or a switch leaves chosen in memory is put back
        // before the next action, and the cells were found on the window as it opened.
        for (const SweptCell& cell : w.cells) {
            for (const auto& [action, kind] : kCellActions) {
                // Of the last row's value only its deletion: nothing follows it to take a pasted line.
                if (cell.last && action != CellAction::Delete) {
                    continue;
                }
                sweep(w.where, {w.templateId, kind, cell.target.controlId, cell.column, {}}, cellName(cell),
                      [&] { return w.onCell(cell, action); });
            }
        }
        // Undo after a switch of the view (a check: 言語 merged, a row enlarged, a lock), from each cell. A switch to
        // another record (a list, a spin) asks to save first: nothing is left to undo that 入力して保存 does not show.
        for (const WayOut& way : w.ways) {
            if (way.kind != WayKind::Switch || !changesTheView(way)) {
                continue;
            }
            for (const SweptCell& cell : w.undoCells) {
                sweep(w.where, {w.templateId, SweptKind::Undo, way.controlId, cell.column, {}},
                      way.name + u"、"_qs + cellName(cell), [&] { return w.undoAfter(cell, way); });
            }
        }
        std::vector<const WayOut*> imports;
        for (const WayKind kind : {WayKind::Command, WayKind::Switch}) {
            for (const WayOut& way : w.ways) {
                if (way.kind != kind) {
                    continue;
                }
                const SweepOutcome outcome = sweep(w.where, {w.templateId, kindOf(way), way.controlId, {}, {}},
                                                   way.name, [&] { return w.take(way, exports, nullptr); });
                if (asksToOpen(outcome)) {
                    imports.push_back(&way);
                }
            }
        }
        for (const WayOut* way : imports) {
            sweepImport(w, *way);
        }
    }

    // The import given the class's own file in each shape its declaration names.
    void sweepImport(const Window& w, const WayOut& way) {
        const DeclaredImport* declared = FindImport(w.templateId, way.controlId);
        if (!declared) {
            sweep(w.where, {w.templateId, SweptKind::Import, way.controlId, {}, {}}, way.name + u"、ファイル未宣言"_qs,
                  [] {
                      SweepOutcome outcome;
                      outcome.note = u"取り込むファイルが宣言されていない"_qs;
                      return outcome;
                  });
            return;
        }
        QString made;
        if (declared->make) {
            made = declared->make(m_class.archive, m_files.path());
        } else if (const WayOut* exporter = wayWithId(w.ways, declared->exportControl)) {
            QString written;
            const WalkPrompter::FileAnswer to = [&](const platform::ui::FileRequest& r) -> std::optional<QString> {
                if (!r.save) {
                    return std::nullopt;
                }
                written = savePath(r);
                return written;
            };
            const ArchiveTexts before = ArchiveTexts::read(m_class.archive);
            w.take(*exporter, to, wayWithId(w.ways, declared->exportThen));
            if (!CompareArchives(before, ArchiveTexts::read(m_class.archive)).changes.empty() && !m_restart()) {
                ADD_FAILURE() << "the class could not be put back as it was made after the export for "
                              << way.name.toStdString();
            }
            made = QFileInfo::exists(written) ? written : QString();
        }
        const WayOut* then = wayWithId(w.ways, declared->then);
        for (const FileVariant variant : declared->variants) {
            // The texts are lengthened a column at a time, so that a line still names its pupil by the others.
            std::vector<int> columns{-1};
            if (variant == FileVariant::LongTexts) {
                columns = TextColumns(made);
            }
            for (const int column : columns) {
                const QString path = made.isEmpty() ? QString() : MakeVariant(made, variant, column);
                const QString name = way.name + u"、"_qs + QFileInfo(made).fileName() +
                                     (column >= 0 ? u" %1列目"_qs.arg(column + 1) : QString());
                sweep(w.where, {w.templateId, SweptKind::Import, way.controlId, {}, describe(variant)}, name, [&] {
                    if (path.isEmpty()) {
                        SweepOutcome outcome;
                        outcome.note = u"取り込むファイルが作れない"_qs;
                        return outcome;
                    }
                    const WalkPrompter::FileAnswer from = [&](const platform::ui::FileRequest& r) {
                        return std::optional<QString>(r.save ? savePath(r) : path);
                    };
                    return w.take(way, from, then);
                });
            }
        }
    }

    QString savePath(const platform::ui::FileRequest& request) {
        const QString name = request.fileName.isEmpty() ? u"file"_qs : QFileInfo(request.fileName).fileName();
        return m_files.filePath(u"%1-%2"_qs.arg(++m_written).arg(name));
    }

    // The class logged into again on a frame of the program's variant with the grade list.
    bool loginInTheVariant() {
        closeClass();
        return loginForTheSweep(common::Variant::GradeList);
    }
    void TearDown() override {
        SweptClassTest::TearDown();
        common::runMode().variant = common::Variant::Standard;
    }

    std::function<bool()> m_restart;
    QTemporaryDir m_files;
    int m_written = 0;
    QStringList m_rows;
    QStringList m_details;
    // The actions found without a declared aim, a line each (window, kind, control, column, shape, name, changes,
    // questions), for whoever declares them.
    QStringList m_undeclared;
    int m_actions = 0;
    int m_failed = 0;
    long long m_tablesCompared = 0;
    int m_changedTotal = 0;
    int m_outsideTotal = 0;
    int m_askedTotal = 0;
};

TEST_P(DifferentialSweep, EveryActionChangesOnlyWhatItAims) {
    ASSERT_TRUE(loginForTheSweep());
    ASSERT_TRUE(m_files.isValid());
    const EditWalk::Fixture fixture = sweepFixture();
    m_restart = fixture.restart;
    EditWalk walk(fixture);

    QElapsedTimer took;
    took.start();
    const int shard = GetParam();
    std::vector<ScreenRoute> routes = walk.menuScreens();
    ASSERT_FALSE(routes.empty());
    std::vector<ScreenRoute> mine;
    if (shard == kVariantShard) {
        // The screens the program shows in its variant with the grade list, and only there.
        const std::vector<ScreenRoute> standard = routes;
        ASSERT_TRUE(loginInTheVariant());
        routes = walk.menuScreens();
        for (const ScreenRoute& route : routes) {
            if (std::none_of(standard.begin(), standard.end(),
                             [&](const ScreenRoute& r) { return r.templateId == route.templateId; })) {
                mine.push_back(route);
            }
        }
        EXPECT_FALSE(mine.empty()) << "the variant with the grade list shows no screen of its own";
    } else {
        for (size_t i = 0; i < routes.size(); ++i) {
            if (static_cast<int>(i) % kSweepShards == shard) {
                mine.push_back(routes[i]);
            }
        }
    }
    const auto known = [&](int templateId) {
        const auto same = [&](const ScreenRoute& r) { return r.templateId == templateId; };
        return std::any_of(routes.begin(), routes.end(), same) || std::any_of(mine.begin(), mine.end(), same);
    };
    std::set<int> modalsSwept;
    QStringList windows;
    // The windows this shard swept, for the check that every registered screen is swept.
    Reached reached;
    for (size_t i = 0; i < mine.size(); ++i) {
        const ScreenRoute route = mine[i];
        QElapsedTimer screenTook;
        screenTook.start();
        Window w;
        w.where = windowName(route.templateId, route.name);
        w.templateId = route.templateId;
        // Each window is read on the class as it was made, whatever an earlier window's actions left in memory.
        ASSERT_TRUE(m_restart());
        platform::ui::Dialog* screen = walk.open(route);
        if (!screen) {
            ADD_FAILURE() << w.where.toStdString() << ": the screen did not open";
            continue;
        }
        for (const WayOut& way : walk.waysOut(*screen)) {
            if (way.kind == WayKind::Command || way.kind == WayKind::Switch) {
                w.ways.push_back(way);
            }
        }
        w.ways = representatives(w.ways);
        w.cells = walk.sweptCells(*screen);
        if (screen->item(app::kUndoButton) && screen->item(app::kUndoButton)->isVisible()) {
            w.undoCells = walk.undoCells(*screen);
        }
        walk.leave();
        w.take = [&, route](const WayOut& way, const WalkPrompter::FileAnswer& files, const WayOut* then) {
            return walk.sweepWay(route, way, files, then);
        };
        w.onCell = [&, route](const SweptCell& cell, CellAction action) { return walk.sweepCell(route, cell, action); };
        w.undoAfter = [&, route](const SweptCell& cell, const WayOut& way) { return walk.sweepUndo(route, cell, way); };
        sweep(w.where, {route.templateId, SweptKind::Open, -1, {}, {}}, {}, [&] { return walk.sweepOpen(route); });
        sweepWindow(w);
        reached[route.templateId] = u"画面 "_qs + w.where;
        windows << u"- %1: 操作 %2、セル %3、%4 秒"_qs.arg(w.where)
                       .arg(w.ways.size())
                       .arg(w.cells.size())
                       .arg(static_cast<double>(screenTook.elapsed()) / 1000.0, 0, 'f', 1);

        // The dialogs this screen's commands opened, each once in the shard.
        for (size_t k = 0; k < walk.modalsOpened().size(); ++k) {
            const ModalRoute modal = walk.modalsOpened()[k];
            // A dialog of a menu page is swept once, by the shard that sweeps the page's first screen.
            const auto page = std::find_if(routes.begin(), routes.end(), [&](const ScreenRoute& r) {
                return r.templateId == modal.screen.templateId;
            });
            if (modal.onPage && page != routes.end() && (page - routes.begin()) % kSweepShards != shard) {
                continue;
            }
            if (!modalsSwept.insert(modal.templateId).second) {
                continue;
            }
            QElapsedTimer dialogTook;
            dialogTook.start();
            Window d;
            d.where = windowName(modal.templateId, modal.name) +
                      u" (%1 の「%2」から)"_qs.arg(modal.screen.templateId).arg(modal.opener.name);
            d.templateId = modal.templateId;
            ASSERT_TRUE(m_restart());
            if (!walk.readModalForSweep(modal, d.ways, d.cells)) {
                ADD_FAILURE() << d.where.toStdString() << ": the dialog did not open again";
                continue;
            }
            d.ways = representatives(d.ways);
            const WayOut* closing = closingCommand(modal.templateId, d.ways);
            if (!closing) {
                d.cells.clear();
            }
            const WayOut closingWay = closing ? *closing : WayOut{};
            d.take = [&, modal](const WayOut& way, const WalkPrompter::FileAnswer& files, const WayOut* then) {
                return walk.sweepModalWay(modal, way, files, then);
            };
            d.onCell = [&, modal, closingWay](const SweptCell& cell, CellAction action) {
                return walk.sweepModalCell(modal, cell, action, closingWay);
            };
            sweepWindow(d);
            reached[modal.templateId] = u"ダイアログ "_qs + d.where;
            windows << u"- %1: 操作 %2、セル %3、%4 秒"_qs.arg(d.where)
                           .arg(d.ways.size())
                           .arg(d.cells.size())
                           .arg(static_cast<double>(dialogTook.elapsed()) / 1000.0, 0, 'f', 1);
        }
        for (const ScreenRoute& next : walk.shownInPlace()) {
            if (!known(next.templateId)) {
                mine.push_back(next);
            }
        }
    }
    walk.leave();

    QStringList summary;
    summary
        << u"# 操作ごとの書庫の比較 (分割 %1/%2)"_qs.arg(shard + 1).arg(kDifferentialSweepShards) << QString()
        << u"- 画面とダイアログ: %1、操作: %2、不合格: %3"_qs.arg(windows.size()).arg(m_actions).arg(m_failed)
        << u"- 比較した表: のべ %1、書庫の変更: %2、狙いの外の変更: %3、名指しで尋ねた削除: %4"_qs.arg(m_tablesCompared)
               .arg(m_changedTotal)
               .arg(m_outsideTotal)
               .arg(m_askedTotal)
        << u"- 時間: %1 秒"_qs.arg(static_cast<double>(took.elapsed()) / 1000.0, 0, 'f', 1) << QString() << windows
        << QString()
        << u"| 画面・ダイアログ | 操作 | 比較した表 | 変更 | 狙いの外 | 名指しで尋ねた削除 | 判定 | 質問・表示 | 変更の内容 |"_qs
        << u"|---|---|---:|---:|---:|---:|---|---|---|"_qs;
    ASSERT_TRUE(writeReached(SweepReachFile(shard), reached));
    QFile file(testOutputFolder(kSweepSuite) + u"/sweep-%1.md"_qs.arg(shard + 1));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((summary + m_rows).join(u'\n').toUtf8());
    QFile details(testOutputFolder(kSweepSuite) + u"/sweep-%1-changes.md"_qs.arg(shard + 1));
    ASSERT_TRUE(details.open(QIODevice::WriteOnly | QIODevice::Truncate));
    details.write(m_details.join(u'\n').toUtf8());
    QFile undeclared(testOutputFolder(kSweepSuite) + u"/sweep-%1-undeclared.tsv"_qs.arg(shard + 1));
    ASSERT_TRUE(undeclared.open(QIODevice::WriteOnly | QIODevice::Truncate));
    undeclared.write(m_undeclared.join(u'\n').toUtf8());
}

INSTANTIATE_TEST_SUITE_P(Shards, DifferentialSweep, testing::Range(0, kSweepShards + 1));

}  // namespace
}  // namespace tests

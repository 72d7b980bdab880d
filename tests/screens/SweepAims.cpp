#include "tests/screens/SweepAims.h"

#include "store/ClassXml.h"

#include <algorithm>
#include <optional>

namespace tests {

namespace {

bool isCellAction(SweptKind kind) {
    return kind == SweptKind::Delete || kind == SweptKind::Paste || kind == SweptKind::Type || kind == SweptKind::Undo;
}

QString pupilOf(const TableChange& change) {
    for (const QString& name : {store::classxml::kPupilIdField, u'@' + store::classxml::kPupilIdField}) {
        if (const auto it = change.row.find(name); it != change.row.end()) {
            return it->second;
        }
    }
    return {};
}

// The change the action aimed at: the one that took the value put in (a value changed, or a row added for the cell
// that holds it) or gave up the value the cell held, else the first change outside the tables the aim names further.
// Where the cell stands in a pupil's row, a change of another pupil's rows is never its own.
std::optional<size_t> aimedChange(const std::vector<TableChange>& changes, const std::vector<bool>& named,
                                  const ActionSeen& seen) {
    std::optional<size_t> unnamed;
    const QString put = seen.value.split(u"\r\n"_qs).value(0);
    const QString whole = QString(seen.value).replace(u"\r\n"_qs, u"\n"_qs);
    const auto isPut = [&](const QString& value) {
        const QString v = QString(value).replace(u"\r\n"_qs, u"\n"_qs);
        return !put.isEmpty() && (v == whole || v == put);
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        const TableChange& c = changes[i];
        if (holdsNothing(c.kind)) {
            continue;
        }
        if (const QString pupil = pupilOf(c); !seen.pupil.isEmpty() && !pupil.isEmpty() && pupil != seen.pupil) {
            continue;
        }
        const bool rowHoldsPut =
            c.kind == ChangeKind::RowAdded &&
            std::any_of(c.row.begin(), c.row.end(), [&](const auto& f) { return isPut(f.second); });
        if (isPut(c.after) || rowHoldsPut || (!seen.held.isEmpty() && c.before == seen.held)) {
            return i;
        }
        unnamed = unnamed || named[i] ? unnamed : std::optional<size_t>(i);
    }
    // A change of the tables the aim names further is the cell's only when it holds the cell's value.
    return unnamed;
}

// The lines of a text pasted, where it has several: each a line a block lays on a cell of its own.
QStringList pastedLines(const ActionSeen& seen) {
    const QStringList lines = seen.value.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    return lines.size() < 2 ? QStringList() : lines;
}

// Whether the change put one of the pasted lines somewhere: a value that became the line or as much of it as its field
// holds, or a row added that holds it.
bool holdsAPastedLine(const TableChange& c, const QStringList& lines) {
    const auto isLine = [&](const QString& value) {
        return !value.isEmpty() && std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return value == line || line.startsWith(value);
        });
    };
    return isLine(c.after) || (c.field.isEmpty() && std::any_of(c.row.begin(), c.row.end(),
                                                                [&](const auto& f) { return isLine(f.second); }));
}

// Which changes the aim covers, before asking whether what they take away was asked for.
std::vector<bool> aimedAt(const DeclaredAim& aim, const std::vector<TableChange>& changes,
                          const std::vector<bool>& named, const ActionSeen& seen) {
    std::vector<bool> aimed(changes.size(), false);
    const std::optional<size_t> at = aim.aim == Aim::Nothing ? std::nullopt : aimedChange(changes, named, seen);
    if (!at) {
        return aimed;
    }
    if (aim.aim == Aim::OneValue) {
        aimed[*at] = true;
        return aimed;
    }
    if (aim.aim == Aim::Block) {
        // The lines below the aimed cell go into the same field of other rows; nothing else does.
        const TableChange& first = changes[*at];
        const QStringList lines = pastedLines(seen);
        for (size_t i = 0; i < changes.size(); ++i) {
            aimed[i] = i == *at || (changes[i].table == first.table && changes[i].field == first.field &&
                                    !first.field.isEmpty() && holdsAPastedLine(changes[i], lines));
        }
        return aimed;
    }
    const QString pupil = pupilOf(changes[*at]);
    for (size_t i = 0; i < changes.size(); ++i) {
        aimed[i] = i == *at || (!pupil.isEmpty() && pupilOf(changes[i]) == pupil);
    }
    return aimed;
}

}  // namespace

QString describe(SweptKind kind) {
    switch (kind) {
        case SweptKind::Open:
            return u"開いて離れる"_qs;
        case SweptKind::Command:
            return u"ボタン"_qs;
        case SweptKind::Switch:
            return u"切替"_qs;
        case SweptKind::Delete:
            return u"Delete"_qs;
        case SweptKind::Paste:
            return u"貼り付け"_qs;
        case SweptKind::Type:
            return u"入力して保存"_qs;
        case SweptKind::Undo:
            return u"入力・切替・元に戻す・保存"_qs;
        case SweptKind::Import:
            return u"取り込み"_qs;
    }
    return {};
}

QString SweptAction::describe() const {
    QString text = u"%1 %2"_qs.arg(window).arg(tests::describe(kind));
    if (control >= 0) {
        text += u' ' + QString::number(control);
    }
    if (!column.isEmpty()) {
        text += u" 「"_qs + column + u"」"_qs;
    }
    if (!variant.isEmpty()) {
        text += u" ("_qs + variant + u')';
    }
    return text;
}

std::vector<int> ControlRun(int first, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back(first + i);
    }
    return ids;
}

const DeclaredAim* FindAim(const SweptAction& action) {
    // A row of the action's own column comes before a row of any column of its grid.
    for (const bool anyColumn : {false, true}) {
        for (const DeclaredAim& aim : DeclaredAims()) {
            const bool control =
                std::find(aim.controls.begin(), aim.controls.end(), action.control) != aim.controls.end();
            const QString column = QString::fromUtf16(aim.column);
            if (aim.window == action.window && aim.kind == action.kind && control &&
                (anyColumn ? column == u"*"_qs : column == action.column) &&
                QString::fromUtf16(aim.variant) == action.variant) {
                return &aim;
            }
        }
    }
    return nullptr;
}

AimVerdict Judge(const DeclaredAim& given, const std::vector<TableChange>& changes, const ActionSeen& seen) {
    AimVerdict verdict;
    // An action that writes only after telling so aims at nothing when it wrote without telling.
    const QString told = QString::fromUtf16(given.toldBy);
    const bool untold = !told.isEmpty() && std::none_of(seen.asked.begin(), seen.asked.end(),
                                                        [&](const QString& q) { return q.contains(told); });
    DeclaredAim aim = given;
    if (untold) {
        aim.aim = Aim::Nothing;
        aim.tables = u"";
    }
    const QStringList tables = QString::fromUtf16(aim.tables).split(u';', Qt::SkipEmptyParts);
    const QStringList fields = QString::fromUtf16(aim.fields).split(u';', Qt::SkipEmptyParts);
    std::vector<bool> named(changes.size(), false);
    for (size_t i = 0; i < changes.size(); ++i) {
        // A row comes or goes whole: the fields named restrict the values changed in rows that stay.
        named[i] = tables.contains(changes[i].table) &&
                   (fields.isEmpty() || changes[i].field.isEmpty() || fields.contains(changes[i].field));
    }
    const std::vector<bool> aimed = aimedAt(aim, changes, named, seen);
    const QString word = QString::fromUtf16(aim.askedBy);
    const bool askedByName = !word.isEmpty() && std::any_of(seen.asked.begin(), seen.asked.end(),
                                                            [&](const QString& q) { return q.contains(word); });
    // What a cell's own action (or a command that clears its cell) takes from the cell is what it aims at; anything
    // else taken away is asked for by name first, or can be undone on the window.
    const bool ownTaken = isCellAction(aim.kind) || aim.takesItsOwn;
    // A text of several lines put into a cell lands there (whole, or as its editor takes it) or, where the aim is a
    // block, down its column: a line of it anywhere else, or as much of it as a field holds, is laid over something
    // the teacher did not choose, whatever table that is.
    const QStringList lines = pastedLines(seen);
    for (size_t i = 0; i < changes.size(); ++i) {
        bool within = (aimed[i] || named[i] || holdsNothing(changes[i].kind)) &&
                      !(!aimed[i] && holdsAPastedLine(changes[i], lines));
        if (within && takesAway(changes[i].kind) && !((aimed[i] && ownTaken) || (named[i] && aim.takesItsOwn))) {
            if (askedByName) {
                ++verdict.askedRemovals;
            } else if (!seen.undoOffered) {
                within = false;
            }
        }
        if (!within) {
            verdict.outside.push_back(changes[i]);
        }
    }
    return verdict;
}

}  // namespace tests

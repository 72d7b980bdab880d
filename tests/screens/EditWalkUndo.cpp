// The walk's undo after a switch: a value typed and its edit ended, a switch of the screen (a list set to another
// line: term, unit, subject, pupil, view, a lock) taken with each answer, then the screen's undo pressed for as long
// as it is on offer, and its 保存. What the undo gives back and what the save writes are read from the screen and
// from the archive: the archive after 保存 holds what the screen shows.
#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "tests/screens/ArchiveTexts.h"
#include "tests/screens/EditWalk.h"
#include "tests/support/ProgramFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace tests {

namespace {

// What the screen shows in its grids, in the order of its controls. The grid has no meta-object of its own, so
// findChildren<CExGrid*> would hand back every widget: each is asked with dynamic_cast.
QStringList everythingShown(platform::ui::Dialog& screen) {
    QStringList shown;
    for (const QWidget* w : screen.findChildren<QWidget*>()) {
        const auto* grid = dynamic_cast<const controls::CExGrid*>(w);
        if (!grid) {
            continue;
        }
        for (int c = 0; c < grid->columnCount(); ++c) {
            for (int row = 0; row < grid->GetRowCount(); ++row) {
                shown << grid->GetCellTextAt(c, row).value_or(QString());
            }
        }
    }
    return shown;
}

// More presses than a switch and an edit leave steps for: an undo that stays on offer beyond them loops.
constexpr int kMostUndoPresses = 8;

bool undoOffered(platform::ui::Dialog& screen) {
    const auto* button = screen.itemAs<QAbstractButton>(app::kUndoButton);
    return button && button->isVisible() && button->isEnabled();
}

bool pressIfOffered(platform::ui::Dialog& screen, int id) {
    auto* button = screen.itemAs<QAbstractButton>(id);
    return button && button->isVisible() && PressButton(screen, id);
}

// Whether the display is the one the edit ended on with the typed value given back: the switch and the edit both
// undone (a switch that is itself a step of the undo, as the view of 言語 and its parts).
bool backToTheStart(const QStringList& now, const QStringList& typed, const QString& value, const QString& before) {
    if (now.size() != typed.size()) {
        return false;
    }
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (now[i] != typed[i] && !(typed[i] == value && now[i] == before)) {
            return false;
        }
    }
    return true;
}

// How many records stand in one list and not the other (both sorted).
qsizetype recordsApart(const QStringList& a, const QStringList& b) {
    QStringList apart;
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(apart));
    return apart.size();
}

}  // namespace

WalkVerdict EditWalk::runUndo(const WalkCase& c, bool& offered) {
    WalkVerdict verdict;
    offered = false;
    QPointer<platform::ui::Dialog> screen;
    QString first;
    const QString saving = openAndType(c.screen, c.target, WayIn::Keys, screen, first);
    if (saving.isEmpty() || !screen) {
        verdict.text = screen ? u"入力を受け付けない"_qs : u"画面が開けない"_qs;
        return verdict;
    }
    auto* undo = screen->itemAs<QAbstractButton>(app::kUndoButton);
    if (!undo || !undo->isVisible()) {
        leaveScreen();
        return verdict;
    }
    offered = true;
    // Where the cell is kept: a first value saved with 保存, and the archive's fields it was written into. A figure
    // the cell shows may stand as well in a rank, a pupil's number or another unit's score: the judgement below
    // reads these fields only.
    const ArchiveTexts unsaved = ArchiveTexts::read(m_fixture.archive);
    m_prompts.clear();
    m_prompts.setAnswer(WalkAnswer::Yes);
    if (!screen->endOpenEdits() || !pressIfOffered(*screen, app::kSaveButton)) {
        verdict.text = u"入力が受け付けられない"_qs;
        leaveScreen();
        return verdict;
    }
    m_fixture.settle();
    const ArchiveTexts had = ArchiveTexts::read(m_fixture.archive);
    // A check is written as the archive writes it, not as the cell shows it (an absence is a record, there or not,
    // and clears the pupil's scores): what it is kept as is every record where its save changed records (the
    // pupil's, the unit's).
    const bool check = c.target.toggles;
    const std::vector<ArchiveField> fields = check ? std::vector<ArchiveField>{} : had.fieldsGained(unsaved, saving);
    const std::vector<ArchiveTexts::Scope> scopes =
        check ? had.scopesChanged(unsaved) : std::vector<ArchiveTexts::Scope>{};
    if (!screen || (check ? scopes.empty() : fields.empty())) {
        verdict.text = u"保存した「%1」が書庫のどの欄にも入らない"_qs.arg(saving);
        leaveScreen();
        return verdict;
    }
    const auto heldIn = [&](const ArchiveTexts& archive) {
        if (check) {
            return archive.recordsIn(scopes);
        }
        QStringList values;
        for (const ArchiveField& field : fields) {
            values << archive.valueAt(field).value_or(u"(なし)"_qs);
        }
        return values;
    };
    QStringList where;
    for (const ArchiveField& field : fields) {
        where << field.describe();
    }
    for (const ArchiveTexts::Scope& scope : scopes) {
        where << scope.describe();
    }
    const QString before = shownValue(*screen, c.target);
    const QString value = type(*screen, c.target, WayIn::Keys);
    // The edit ends as Enter ends it, so that the undo has a step to take.
    if (value.isEmpty() || !screen->endOpenEdits()) {
        verdict.text = u"入力が受け付けられない"_qs;
        leaveScreen();
        return verdict;
    }
    const QStringList typedShown = everythingShown(*screen);
    m_prompts.clear();
    m_prompts.setAnswer(c.answer);
    take(*screen, c.way);
    m_fixture.settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The screen shown now, as a window of the frame: one the switch closed is no longer among them.
    QPointer<platform::ui::Dialog> shown = shownScreen();
    if (shown && !frame()->findChildren<platform::ui::Dialog*>().contains(shown.data())) {
        shown = nullptr;
    }
    verdict.asked = !m_prompts.questions().isEmpty();
    if (!shown) {
        verdict.text = u"切り替えの後、画面がない"_qs;
        leaveScreen();
        return verdict;
    }
    // A check shows one of two values: the same may stand on the record a switch showed.
    const bool stayed = shown == screen && showsValue(*shown, c.target, value) &&
                        !(c.target.toggles && showsAnotherRecord(*shown, c.target));
    const QStringList afterSwitch = everythingShown(*shown);
    const QStringList atSwitch = heldIn(ArchiveTexts::read(m_fixture.archive));
    // The teacher presses 元に戻す as long as it is on offer.
    for (int press = 0; press < kMostUndoPresses && shown && undoOffered(*shown); ++press) {
        pressIfOffered(*shown, app::kUndoButton);
        m_fixture.settle();
    }
    if (!shown) {
        verdict.text = u"取り消しで画面が閉じた"_qs;
        leaveScreen();
        return verdict;
    }
    QStringList faults;
    const QString endValue = shown == screen ? shownValue(*shown, c.target) : QString();
    const QStringList endShown = everythingShown(*shown);
    const bool savedAtSwitch = atSwitch != heldIn(had);
    // Kept on the edited view: the undo gives back what was there, or, after a save the switch made, may stop at it.
    if (stayed && endValue != before && !(savedAtSwitch && endValue == value)) {
        faults << u"取り消しても元の値「%1」に戻らない(「%2」)"_qs.arg(before, endValue);
    }
    // On the view the switch showed: the undo changes nothing there, or takes back the switch and the edit both.
    const bool untouched = endShown == afterSwitch;
    const bool undoneWhole = shown == screen && backToTheStart(endShown, typedShown, value, before);
    if (!stayed && !untouched && !undoneWhole) {
        faults << u"切り替えた後の表示が取り消しで変わった"_qs;
    }
    m_prompts.setAnswer(WalkAnswer::Yes);
    pressIfOffered(*shown, app::kSaveButton);
    m_fixture.settle();
    const QStringList atEnd = heldIn(ArchiveTexts::read(m_fixture.archive));
    // The archive after 保存 holds what the screen shows: where the edited cell is shown, its field holds what the
    // cell shows; on another view, the field keeps what it held after the switch.
    const bool cellShown = stayed || undoneWhole;
    if (check) {
        // The records are as they were when the box showed the same: after the first save, or as the class was
        // made.
        const QStringList expected = !cellShown           ? atSwitch
                                     : endValue == before ? heldIn(had)
                                     : endValue == value  ? heldIn(unsaved)
                                                          : QStringList();
        if (atEnd != expected) {
            faults << (cellShown ? u"画面の「%1」の時と違う記録が保存された"_qs.arg(endValue)
                                 : u"画面にない記録が切替後の記録に代わって保存された"_qs) +
                          u" (%1: 違う記録 %2)"_qs.arg(where.join(u", "_qs)).arg(recordsApart(atEnd, expected));
        }
    }
    for (qsizetype i = 0; !check && i < atEnd.size(); ++i) {
        if (cellShown && atEnd[i] != endValue) {
            faults << u"画面の「%1」でなく「%2」が保存された (%3)"_qs.arg(endValue, atEnd[i], where[i]);
        } else if (!cellShown && atEnd[i] != atSwitch[i]) {
            faults << u"画面にない「%1」が「%2」に代わって保存された (%3)"_qs.arg(atEnd[i], atSwitch[i], where[i]);
        }
    }
    verdict.pass = faults.isEmpty();
    verdict.text = !verdict.pass                     ? faults.join(u"、"_qs)
                   : cellShown && endValue == before ? u"取り消しで元の値、保存も元のまま"_qs
                   : cellShown && endValue == value  ? u"保存済みの値が残り、保存も同じ"_qs
                   : undoneWhole                     ? u"切り替えごと取り消し"_qs
                                                     : u"切り替え後の画面は取り消しで変わらない"_qs;
    // What the edited field held through the case, for the table; for a check, how many of its records differ
    // from those it had after the first save.
    if (check) {
        verdict.text += u" (%1: 保存後の記録と切替後 %2 件違い → 保存後 %3 件違い)"_qs.arg(where.join(u", "_qs))
                            .arg(recordsApart(atSwitch, heldIn(had)))
                            .arg(recordsApart(atEnd, heldIn(had)));
    } else {
        verdict.text += u" (%1: %2 → 切替後 %3 → 保存後 %4%5)"_qs.arg(
            where.front(), heldIn(had).front(), atSwitch.front(), atEnd.front(),
            fields.size() > 1 ? u"、ほか %1 欄"_qs.arg(fields.size() - 1) : QString());
    }
    leaveScreen();
    return verdict;
}

}  // namespace tests

/*
 * Drives the program's screens through typed edits and ways of leaving them, and judges whether
 * the typed value survived. Routes to screens come from the menu pages and from screens that
 * appear in place of another; a case then opens its route, types into a target, takes a way out
 * and compares the archive and the screen with what they held before. Controls are addressed by id
 * and ordinal, not by pointer, because screens are made anew between cases. Typing records the row
 * count, other cells, selection and mirror that the later checks compare against, so it has to
 * come before them.
 */
#include "tests/screens/EditWalk.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenRegistry.h"
#include "controls/CExEdit.h"
#include "controls/CExStatusBar.h"
#include "controls/grid/CExGrid.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButton.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "store/StoreFaults.h"
#include "tests/screens/ArchiveTexts.h"
#include "tests/support/ProgramFrame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace tests {

namespace {

using platform::ui::controlIdOf;

// Null gives false. isVisible also asks that the parents up to the window are shown, so a control
// on a hidden screen does not count even when its own flag is set.
bool usable(const QWidget* w, const QWidget& screen) {
    return w && w->isEnabled() && w->isVisibleTo(&screen) && w->isVisible();
}

// Whether the widget belongs to a grid, a combo box or a spin box (their own editors and buttons).
bool insideCompound(const QWidget* w, const QWidget& screen) {
    // The climb starts at the parent, so a grid or combo box is not inside itself, and it stops at
    // the screen, so nothing around the screen counts.
    for (const QWidget* p = w->parentWidget(); p && p != &screen; p = p->parentWidget()) {
        if (dynamic_cast<const controls::CExGrid*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p)) {
            return true;
        }
    }
    return false;
}

// Gives no kind for whatever takes no typing, read-only fields included, so a field that gets
// locked drops out of the targets and is no longer found by its kind. A grid is reported without
// asking whether one of its cells can be edited; editableCell and cellKindOf settle that.
std::optional<EditKind> editKindOf(const QWidget* w) {
    if (dynamic_cast<const controls::CExGrid*>(w)) {
        return EditKind::GridCell;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        return combo->isEditable() ? std::optional(EditKind::EditableCombo) : std::nullopt;
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
        return spin->isReadOnly() ? std::nullopt : std::optional(EditKind::Spin);
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
        return line->isReadOnly() ? std::nullopt : std::optional(EditKind::LineEdit);
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w)) {
        return text->isReadOnly() ? std::nullopt : std::optional(EditKind::TextEdit);
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) {
        return text->isReadOnly() ? std::nullopt : std::optional(EditKind::TextEdit);
    }
    return std::nullopt;
}

// The switches inside a screen: choices that act at once.
bool isSwitch(const QWidget* w) {
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        // A list of one line has nothing to switch to. take and run count on a second line when
        // they pick the neighbour of the current one.
        return !combo->isEditable() && combo->count() > 1;
    }
    return dynamic_cast<const platform::ui::SpinButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) ||
           (qobject_cast<const QListWidget*>(w) && qobject_cast<const QListWidget*>(w)->count() > 1);
}

// Check boxes and radio buttons are QAbstractButtons too and are taken out here, so that they
// count as switches. waysOut asks this test before isSwitch, so a control that met both would be
// listed as a command.
bool isCommand(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
           !qobject_cast<const QRadioButton*>(w);
}

QString textOf(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        // simplified turns line breaks and runs of blanks into single blanks, so a caption of two
        // lines still makes a name of one.
        return b->text().simplified();
    }
    return {};
}

// The controls of the screen in the order they were made, as a screen made anew makes them again.
std::vector<QWidget*> controlsOf(platform::ui::Dialog& screen) {
    // Ordinals are counted over this list. A control that is hidden or disabled is missing from
    // it, which moves up the later ones that share its id.
    std::vector<QWidget*> out;
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        if (usable(w, screen) && !insideCompound(w, screen)) {
            out.push_back(w);
        }
    }
    return out;
}

// An editable text cell of the grid: the first in reading order that opens an editor, else the first that takes a
// key at once.
controls::GridCell* editableCell(const controls::CExGrid& grid) {
    if (grid.readOnly() || grid.typingBlocked()) {
        return nullptr;
    }
    controls::GridCell* direct = nullptr;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            controls::GridCell* cell = grid.GetCell(column, row);
            // Locked or disabled cells and the covered cells of a merged area take no typing of
            // their own.
            if (!cell || cell->type != controls::GridCellType::Text || cell->isLockedOrDisabled() ||
                cell->isMergedInner()) {
                continue;
            }
            if (!cell->hasFlag(controls::kCellNoEditor)) {
                return cell;
            }
            // Keeps the first cell without an editor and goes on looking. With such cells in
            // columns 0 and 1 and an editor cell two rows below, the editor cell is returned;
            // without that one, the cell in column 0.
            direct = direct ? direct : cell;
        }
    }
    return direct;
}

// The kinds of cell the undo is walked from, each named for the table.
enum class CellKind { Mark, Check, Text, Figure };

// Sorts a cell by how it is edited, and gives nothing for a cell that cannot be: a locked,
// disabled or covered one, an inactive check box, or a cell neither check box nor text.
std::optional<CellKind> cellKindOf(const controls::GridCell& cell) {
    if (cell.isLockedOrDisabled() || cell.isMergedInner()) {
        return std::nullopt;
    }
    if (cell.type == controls::GridCellType::CheckBox) {
        return cell.isCheckActive() ? std::optional(CellKind::Check) : std::nullopt;
    }
    if (cell.type != controls::GridCellType::Text) {
        return std::nullopt;
    }
    // Asked before the number limits, so a cell without an editor is a Mark even when it also has
    // a smallest or largest value.
    if (cell.hasFlag(controls::kCellNoEditor)) {
        return CellKind::Mark;
    }
    // The same test as in cellValues. The two have to agree, or a cell named as a figure could be
    // given the letters of the marker.
    const bool numeric = cell.hasFlag(controls::kCellDigits) || cell.hasLimit(controls::kLimitMinValue) ||
                         cell.hasLimit(controls::kLimitMaxValue);
    return numeric ? CellKind::Figure : CellKind::Text;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a kind is added. The empty return serves a value outside the enum.
QString describe(CellKind kind) {
    switch (kind) {
        case CellKind::Mark:
            return u"記号"_qs;
        case CellKind::Check:
            return u"チェック"_qs;
        case CellKind::Text:
            return u"文字"_qs;
        case CellKind::Figure:
            return u"数値"_qs;
    }
    return {};
}

// The texts of the grid's cells but the target's: they change when the screen shows another record.
QStringList otherCells(const controls::CExGrid& grid, const EditTarget& target) {
    // The texts stand in reading order with missing cells left out, and anotherRecord compares
    // them by index. Two lists can be compared only if they were taken for the same target of the
    // same grid.
    QStringList texts;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            const controls::GridCell* cell = grid.GetCell(column, row);
            if (cell && !(column == target.column && row == target.row)) {
                texts << cell->text;
            }
        }
    }
    return texts;
}

// Most of the other cells changed: the grid shows another unit or pupil. A stored value changes a few totals only.
bool anotherRecord(const QStringList& now, const QStringList& then) {
    if (now.size() != then.size()) {
        return false;  // rows inserted or removed: the typed cell is looked for along its column
    }
    int changed = 0;
    for (qsizetype i = 0; i < now.size(); ++i) {
        changed += now[i] != then[i] ? 1 : 0;
    }
    // At least five cells have to differ, and more than a fifth in a larger grid: of 10 others 5
    // must change, as 10 / 5 is only 2, and of 60 others 13, as 60 / 5 is 12. A grid with four
    // others or fewer never passes this test, which is where the comparison of selections helps.
    return changed > std::max<qsizetype>(4, now.size() / 5);
}

// The dialog a control belongs to.
const platform::ui::Dialog* dialogOf(const QWidget* w) {
    // Starts at the widget itself, so a dialog belongs to itself. Null, or a widget with no dialog
    // above it, gives null.
    for (; w; w = w->parentWidget()) {
        if (const auto* dialog = dynamic_cast<const platform::ui::Dialog*>(w)) {
            return dialog;
        }
    }
    return nullptr;
}

// A widget is within itself; null is within nothing.
bool within(const QWidget* w, const QWidget* around) {
    for (; w; w = w->parentWidget()) {
        if (w == around) {
            return true;
        }
    }
    return false;
}

// Writes n in base 26 with a as the zero digit: 0 gives a, 25 gives z, 26 gives ba and 27 gives
// bb. The loop runs once before it tests, or 0 would give no letter. Different numbers from 0 up
// give different words, which keeps the markers apart.
QString letters(int n) {
    QString s;
    do {
        s.prepend(QChar(u'a' + n % 26));
        n /= 26;
    } while (n > 0);
    return s;
}

// The values to try in a cell: one its limits allow and it does not hold yet, a number where it takes numbers.
QStringList cellValues(const controls::GridCell& cell, const QString& marker) {
    QStringList values;
    // A cell with a list of allowed values is offered these and nothing else, neither marker nor
    // figures. With A;B;C allowed and B held the result is A and C. It is empty when the held
    // value is the only one allowed, and typing into the cell then reports that nothing was taken.
    if (!cell.allowedValues.isEmpty()) {
        for (const QString& v : cell.allowedValues.split(u';', Qt::SkipEmptyParts)) {
            if (v != cell.text) {
                values.push_back(v);
            }
        }
        return values;
    }
    const bool numeric = cell.hasFlag(controls::kCellDigits) || cell.hasLimit(controls::kLimitMinValue) ||
                         cell.hasLimit(controls::kLimitMaxValue);
    // Without limits of its own the cell is tried with figures from 0 to 100. This also bounds the
    // figures that a cell of free text gets after the marker.
    const int low = cell.hasLimit(controls::kLimitMinValue) ? cell.limits.minValue : 0;
    const int high = cell.hasLimit(controls::kLimitMaxValue) ? cell.limits.maxValue : 100;
    // A cell that moves on by itself once no further digit fits takes a value that leaves room for one: the
    // edit stays open, as the walk wants it.
    const bool advances = cell.hasLimit(controls::kLimitAutoAdvance) && cell.hasLimit(controls::kLimitMaxValue);
    // Next to the figure the cell holds first: a figure far from it may break a rule between cells (A above B)
    // and be refused at the save, which would tell nothing of the way out.
    std::vector<int> tries;
    bool isNumber = false;
    // The flag tells a held 0 from an empty or worded cell, for which toInt gives 0 as well. Only
    // a real number puts its neighbours at the front.
    const int held = cell.text.toInt(&isNumber);
    if (isNumber) {
        tries = {held + 1, held - 1};
    }
    tries.insert(tries.end(), {37, 23, 13, 7, 3, 2, 1, 4, 5});
    for (int v : tries) {
        const QString text = QString::number(v);
        // For a cell holding 5 with a largest value of 100 that moves on by itself, v has to be 10
        // or less: 6 and 4 come first, 37, 23 and 13 fall out, then 7, 3, 2 and 1 follow. The
        // second 4 is a repeat and 5 is what the cell holds.
        if (v >= low && v <= high && text != cell.text && (!advances || v <= high / 10) && !values.contains(text)) {
            values.push_back(text);
        }
    }
    if (!numeric) {
        // The marker goes first because it is new at each call of type, while a figure may already
        // stand elsewhere. The figures stay behind it for a cell that refuses letters.
        values.prepend(marker);
    }
    return values;
}

// With everything selected, the next typed, composed or pasted text replaces the old content
// instead of being added to it.
void selectAllIn(QWidget* w) {
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
}

// A preedit without a commit leaves the composition open. An empty preedit with a commit ends it
// and puts the text in. A finished composition therefore takes two calls, an open one just the
// first of them.
void compose(QWidget* target, const QString& preedit, const QString& commit) {
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(target, &event);
}

// What an editor shows: its text, with a composition still open where it stands (the text alone leaves it out).
QString withComposition(const QPlainTextEdit& edit) {
    // The composition is looked for in the block that holds the cursor, since that is where an
    // input method writes.
    const QTextBlock block = edit.textCursor().block();
    const QTextLayout* layout = block.layout();
    const QString preedit = layout ? layout->preeditAreaText() : QString();
    if (preedit.isEmpty()) {
        return edit.toPlainText();
    }
    QString shown = edit.toPlainText();
    // preeditAreaPosition counts from the start of its block, so the block's own position is
    // added: a block starting at 10 with the composition at 3 puts it at index 13 of the whole
    // text.
    shown.insert(block.position() + layout->preeditAreaPosition(), preedit);
    return shown;
}

// Only a QPlainTextEdit is read together with its open composition. The other kinds give the text
// they have taken in so far, so type cannot check an open composition by this and accepts it
// unread. A widget of no known kind gives an empty text.
QString editorText(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
        return line->text();
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w)) {
        return withComposition(*text);
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) {
        return text->toPlainText();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        return combo->currentText();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
        return spin->text();
    }
    return {};
}

// Where typed keys go for the control: a spin box's or combo's line edit, or the control.
QWidget* keyTarget(QWidget* w) {
    // A combo box that is not editable has no line edit and is returned as it is.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) {
        return combo->lineEdit();
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        // lineEdit is a protected member of QAbstractSpinBox, so the field is found as a child
        // instead. If there is none, the spin box gets the keys.
        if (auto* line = spin->findChild<QLineEdit*>()) {
            return line;
        }
    }
    return w;
}

// Both words have to stand in one message that has neither word of failure. Each message is judged
// alone, so a failure told in one does not cancel a success told in another.
bool savedAnnounced(const QStringList& shown) {
    return std::any_of(shown.begin(), shown.end(), [](const QString& t) {
        return t.contains(u"保存"_qs) && t.contains(u"しました"_qs) && !t.contains(u"失敗"_qs) &&
               !t.contains(u"できません"_qs);
    });
}

}  // namespace

// Not those of a view laid over the control: another selection means another record, however few cells of a small
// grid differ.
QStringList selectionOf(platform::ui::Dialog& screen, const QWidget& grid) {
    QStringList shown;
    // Hidden and disabled selectors are read too, since this does not go through controlsOf. The
    // lists taken before and after a way out are thus not changed by a control that merely became
    // unusable.
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        const platform::ui::Dialog* owner = dialogOf(w);
        // Keeps the widgets whose nearest dialog also encloses the grid. For a grid in a dialog
        // inside the screen these are the selectors of both; those of a dialog that does not
        // contain the grid are left out.
        if (!owner || !within(&grid, owner)) {
            continue;
        }
        if (const auto* combo = qobject_cast<const QComboBox*>(w); combo && !combo->isEditable()) {
            shown << combo->currentText();
        } else if (const auto* spin = dynamic_cast<const platform::ui::SpinButton*>(w)) {
            // The position is compared rather than a text, as a spin button's number is what picks
            // the record.
            shown << QString::number(spin->GetPos());
        }
    }
    return shown;
}

void chooseLine(QComboBox& combo, int line) {
    // The teacher opens the list with the mouse and picks another line: the list closes on the choice, which the
    // screen takes at once (a line passed over with the keys on a closed list is taken only after a pause).
    if (combo.focusPolicy() & Qt::ClickFocus) {
        // setFocus would move the keyboard whatever the policy says, so it is asked for only where
        // a click would do the same.
        combo.setFocus(Qt::MouseFocusReason);
    }
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    // This only moves the mark in the open list; the Return below makes the choice. The index is
    // built with the combo's own column and root, so the line means the same as in currentIndex.
    // The caller has to pass a line the list has.
    view->setCurrentIndex(combo.model()->index(line, combo.modelColumn(), combo.rootModelIndex()));
    QTest::keyClick(view, Qt::Key_Return);
}

QPoint cellClickPoint(const controls::CExGrid& grid, const controls::GridCell& cell) {
    if (cell.type == controls::GridCellType::CheckBox) {
        // Clicks the middle of the check box cell. Only the distance from corner to centre is
        // taken from cellRect and then added to the cell's origin: a corner at (100, 40) with its
        // centre at (110, 50) and an origin of (60, 40) gives (70, 50).
        return grid.GetCellOrigin(&cell) + grid.cellRect(&cell).center() - grid.cellRect(&cell).topLeft();
    }
    return grid.GetCellOrigin(&cell) + QPoint(3, 3);
}

void closeAsTheWindowSystemDoes(QWidget* window) {
    if (window) {
        // sendEvent delivers the event at once and does nothing more. QWidget::close would also
        // hide the window once the event is accepted; here only what the window's own handler does
        // takes effect.
        QCloseEvent event;
        QApplication::sendEvent(window, &event);
    }
}

QString gridCellName(int gridId, const QString& column, int row) {
    // Rows count from 0 in the grid and from 1 in the name, so row 0 is shown as 1.
    return u"表%1 「%2」%3行目"_qs.arg(gridId).arg(column).arg(row + 1);
}

QString describe(EditKind kind) {
    switch (kind) {
        case EditKind::GridCell:
            return u"表のセル"_qs;
        case EditKind::LineEdit:
            return u"入力欄"_qs;
        case EditKind::TextEdit:
            return u"文章欄"_qs;
        case EditKind::Spin:
            return u"数値欄"_qs;
        case EditKind::EditableCombo:
            return u"入力できる一覧"_qs;
    }
    return {};
}

QString describe(WayIn in) {
    switch (in) {
        case WayIn::Keys:
            return u"キー入力"_qs;
        case WayIn::ComposedIme:
            return u"IME確定"_qs;
        case WayIn::OpenIme:
            return u"IME未確定"_qs;
        case WayIn::KeysAhead:
            return u"先打ち"_qs;
        case WayIn::PastedLine:
            return u"改行付き貼り付け"_qs;
    }
    return {};
}

QString describe(WayKind kind) {
    switch (kind) {
        case WayKind::Command:
            return u"ボタン"_qs;
        case WayKind::Switch:
            return u"切替"_qs;
        case WayKind::MenuBand:
            return u"メニューの別ページ"_qs;
        case WayKind::PageButton:
            return u"ページの別ボタン"_qs;
        case WayKind::Logout:
            return u"ログアウト"_qs;
        case WayKind::WindowClose:
            return u"ウィンドウの×"_qs;
        case WayKind::AltF4:
            return u"Alt+F4"_qs;
        case WayKind::Escape:
            return u"Esc"_qs;
        case WayKind::KeyEnter:
            return u"Enter"_qs;
        case WayKind::KeyEscape:
            return u"Esc(フォーカス先)"_qs;
        case WayKind::TabEnter:
            return u"Tab→Enter"_qs;
    }
    return {};
}

// FailedSave is worded as a yes because it stands for that answer given while the store is made to
// fail: run arms the fault, and commandWritesTheCell replays the case as a plain Yes.
QString describe(WalkAnswer answer) {
    switch (answer) {
        case WalkAnswer::Yes:
            return u"はい"_qs;
        case WalkAnswer::No:
            return u"いいえ"_qs;
        case WalkAnswer::Cancel:
            return u"キャンセル"_qs;
        case WalkAnswer::FailedSave:
            return u"はい(保存失敗)"_qs;
    }
    return {};
}

EditWalk::EditWalk(Fixture fixture) : m_fixture(std::move(fixture)) {
    // The runner stands in for the loop of a modal dialog. It holds a pointer to this object, so
    // the object must outlive its use and the destructor has to take the runner out.
    platform::ui::Dialog::setModalRunner([this](platform::ui::Dialog& dialog) {
        m_dialogsSeen.push_back(dialog.templateId());
        if (m_inModal && dialog.templateId() == m_modalTemplate) {
            // The handler serves one dialog. It is moved out and cleared before it runs, so that a
            // dialog of the same template opened from inside it does not start it again.
            const auto run = std::move(m_inModal);
            m_inModal = {};
            return run(dialog);
        }
        const QString caption = dialog.dialogTemplate() ? dialog.dialogTemplate()->caption : QString();
        // A dialog opened while a button is being taken belongs to that case's screen and way, and
        // is noted so that it can be reached again.
        if (m_taking && (m_taking->way.kind == WayKind::Command || pressesAButton(m_taking->way))) {
            noteModal({m_taking->screen, m_taking->way, dialog.templateId(), caption, false});
        } else if (m_pageOpening) {
            // menuScreens has filled in the screen and the button; the template and caption are
            // known only now that the dialog opens. The copy leaves the prepared route as it was,
            // should the same click open a second dialog.
            ModalRoute modal = *m_pageOpening;
            modal.templateId = dialog.templateId();
            modal.name = caption;
            noteModal(modal);
        }
        // A dialog that no handler took is ended at once as cancelled, since nobody would answer
        // it and the walk would stand still.
        return platform::ui::IDCANCEL;
    });
}

EditWalk::~EditWalk() {
    platform::ui::Dialog::setModalRunner({});
}

platform::ui::Dialog* EditWalk::shownScreen() const {
    // Null means either that there is no frame or that no screen is shown in it; callers that must
    // tell these apart ask the frame first.
    return frame() ? frame()->ShellState().subScreen() : nullptr;
}

// Presses the first of the two bands whose page is not the one shown: on the setting page the
// score band, on another page the setting band. If neither can be pressed nothing happens, so a
// caller that needs the screen gone has to look for itself. The frame must exist.
void EditWalk::clickOtherBand() {
    app::CMainBase* menu = frame()->ShellState().mainMenu();
    const int current = menu->currentPage();
    for (int id : {app::kSettingButton, app::kScoreButton}) {
        auto* button = menu->itemAs<QAbstractButton>(id);
        const bool shownPage = (id == app::kSettingButton && current == app::kSettingPage) ||
                               (id == app::kScoreButton && current == app::kScorePage);
        if (button && button->isEnabled() && !shownPage) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
}

// Records the windows that belong to the state before a way out. closeStrayWindows treats program
// dialogs outside this list as opened since, so it has to be called once a screen is open and
// settled.
void EditWalk::noteWindows() {
    m_windowsAtOpen.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            // Held as a QPointer, which turns null when the window is destroyed. A new window at
            // the same address is then not mistaken for an old one.
            m_windowsAtOpen.emplace_back(window);
        }
    }
}

void EditWalk::closeStrayWindows() {
    // The windows a command opened over the screen (an editor of its own, a list) are recorded and put away.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = dynamic_cast<platform::ui::Dialog*>(window);
        const bool there = std::any_of(m_windowsAtOpen.begin(), m_windowsAtOpen.end(),
                                       [&](const QPointer<QWidget>& w) { return w == window; });
        if (dialog && window != frame() && window->isVisible() && !there) {
            // The modal runner may have noted this template already, so it is added only when
            // missing.
            if (std::find(m_dialogsSeen.begin(), m_dialogsSeen.end(), dialog->templateId()) == m_dialogsSeen.end()) {
                m_dialogsSeen.push_back(dialog->templateId());
            }
            // hide sends no close event, so the dialog's own closing code, with whatever it might
            // ask, does not run.
            window->hide();
        }
    }
    // The preview is taken from the main view rather than from the list of top-level windows, and
    // is put away through its own closing method instead of being hidden.
    if (auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame()->mainView()->previewPanel());
        preview && preview->isVisible()) {
        preview->OnClose();
    }
    m_fixture.settle();
}

// Brings the program back to where a route can start. True says that the way was taken, not that
// the screen has gone; false comes only from a login that failed.
bool EditWalk::leaveScreen() {
    closeStrayWindows();
    if (!frame()->isVisible() || !frame()->IsClassOpen()) {
        // An earlier way out may have logged out or closed the window. There is no menu to press
        // then, so a new login takes the place of leaving.
        return m_fixture.relogin();
    }
    if (!shownScreen()) {
        return true;
    }
    // The answer is set before the click, because the question about unsaved input comes up during
    // it. No drops what the last case left, so that it does not reach the archive.
    m_prompts.setAnswer(WalkAnswer::No);
    m_prompts.clear();
    QApplication::setActiveWindow(frame());
    clickOtherBand();
    m_fixture.settle();
    return true;
}

std::vector<ScreenRoute> EditWalk::menuScreens() {
    std::vector<ScreenRoute> routes;
    app::CMainBase* menu = frame()->ShellState().mainMenu();
    std::vector<int> bands;
    for (auto* button : menu->findChildren<QAbstractButton*>()) {
        const int id = controlIdOf(button);
        // Only the menu's own buttons are bands, not those deeper inside its pages. Logout is left
        // out, as pressing it would end the session in the middle of the search.
        if (button->parentWidget() == menu && button->isEnabled() && id != app::kLogoutButton) {
            bands.push_back(id);
        }
    }
    // A screen is listed once, under the first way that led to it. Without this, a screen reached
    // from two buttons would be walked twice.
    const auto known = [&](int templateId) {
        return std::any_of(routes.begin(), routes.end(),
                           [&](const ScreenRoute& r) { return r.templateId == templateId; });
    };
    for (int band : bands) {
        leaveScreen();
        m_prompts.setAnswer(WalkAnswer::No);
        PressButton(*menu, band);
        m_fixture.settle();
        noteWindows();
        platform::ui::Dialog* first = shownScreen();
        auto* page = first ? dynamic_cast<app::CMenuPage*>(first->parentWidget()) : nullptr;
        // The page opens the screen it showed last: the first one is reached again by its own button, once found.
        std::optional<size_t> firstRoute;
        if (first && !known(first->templateId())) {
            const QString caption = first->dialogTemplate() ? first->dialogTemplate()->caption : first->windowTitle();
            // An index and not a pointer, because later additions may move the elements of the
            // vector.
            firstRoute = routes.size();
            routes.push_back({band, 0, first->templateId(), caption, {}});
        }
        if (!page) {
            continue;
        }
        std::vector<std::pair<int, QString>> buttons;
        for (auto* button : page->findChildren<QAbstractButton*>()) {
            if (button->parentWidget() == page && button->isEnabled() && button->isVisible()) {
                // Ids and texts are gathered before the first click and each button is looked up
                // again by id, since a click may change what the page holds or enables.
                buttons.emplace_back(controlIdOf(button), textOf(button));
            }
        }
        for (const auto& [id, text] : buttons) {
            auto* button = page->itemAs<QAbstractButton>(id);
            if (!button || !button->isEnabled()) {
                continue;
            }
            m_prompts.setAnswer(WalkAnswer::No);
            if (firstRoute) {
                // Set just for the click, so the runner can tie a dialog opened by this page
                // button to the route of the first screen. It is cleared after the page has
                // settled, or a later dialog would be put down to this button.
                m_pageOpening = ModalRoute{routes[*firstRoute], {WayKind::Command, id, 0, text}, 0, {}, true};
            }
            QTest::mouseClick(button, Qt::LeftButton);
            m_fixture.settle();
            m_pageOpening.reset();
            closeStrayWindows();
            platform::ui::Dialog* screen = shownScreen();
            // A pageButton of 0 means that the band alone showed the screen. The first button seen
            // to show that template becomes its button and gives its name; a later one no longer
            // matches the 0 and changes nothing.
            if (screen && firstRoute && routes[*firstRoute].templateId == screen->templateId() &&
                routes[*firstRoute].pageButton == 0) {
                routes[*firstRoute].pageButton = id;
                routes[*firstRoute].name = text.isEmpty() ? routes[*firstRoute].name : text;
            } else if (screen && !known(screen->templateId())) {
                routes.push_back({band, id, screen->templateId(), text.isEmpty() ? screen->windowTitle() : text, {}});
            }
        }
    }
    leaveScreen();
    return routes;
}

// Opens the route from the menu and returns the screen only if it has the wanted template, else
// null. A route with steps is followed by recursion, and depth counts the new tries after a page
// that remembered another choice: 0 to 3 are tried, 4 gives up.
platform::ui::Dialog* EditWalk::open(const ScreenRoute& route, int depth) {
    if (depth > 3) {
        return nullptr;
    }
    if (!route.via.empty()) {
        // Takes off the last step and opens the screen it started from. With steps s1 and s2 the
        // call for s2 first opens the route up to s1, which first opens the plain route; then s1
        // and s2 are taken in that order. The steps shrink with each call, so depth can stay as it
        // is.
        ScreenRoute from = route;
        const RouteStep step = from.via.back();
        from.via.pop_back();
        from.templateId = step.fromTemplate;
        platform::ui::Dialog* screen = open(from, depth);
        QWidget* control = screen ? find(*screen, step.way) : nullptr;
        if (!control) {
            return nullptr;
        }
        m_prompts.setAnswer(WalkAnswer::No);
        // A recorded line is chosen exactly. take would pick the neighbour of the line shown now,
        // which need not be the one that led to the screen.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && step.line >= 0) {
            chooseLine(*combo, step.line);
        } else {
            take(*screen, step.way);
        }
        m_fixture.settle();
        closeStrayWindows();
        // The step may have opened windows of its own. Those are put away first, then the rest
        // becomes the starting state for the next way out.
        noteWindows();
        screen = shownScreen();
        return screen && screen->templateId() == route.templateId ? screen : nullptr;
    }
    if (!leaveScreen()) {
        return nullptr;
    }
    app::CMainBase* menu = frame()->ShellState().mainMenu();
    QApplication::setActiveWindow(frame());
    m_prompts.setAnswer(WalkAnswer::No);
    PressButton(*menu, route.band);
    m_fixture.settle();
    if (route.pageButton != 0) {
        platform::ui::Dialog* first = shownScreen();
        auto* page = first ? dynamic_cast<app::CMenuPage*>(first->parentWidget()) : nullptr;
        auto* button = page ? page->itemAs<QAbstractButton>(route.pageButton) : nullptr;
        if (!button || !button->isEnabled()) {
            // The button is missing or disabled in the present state of the page, so the route
            // cannot be followed.
            return nullptr;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        m_fixture.settle();
    }
    platform::ui::Dialog* screen = shownScreen();
    if (screen && screen->templateId() != route.templateId) {
        // A page that remembers a choice made by a switch inside its screen (the score page's way of entry) shows
        // another screen first: its switches lead back.
        for (QWidget* w : controlsOf(*screen)) {
            auto* combo = qobject_cast<QComboBox*>(w);
            if (!combo || !isSwitch(combo)) {
                continue;
            }
            // Changing the line may destroy the screen together with this combo box; the pointer
            // then turns null and the loop ends before it touches it.
            const QPointer<QComboBox> guard(combo);
            for (int i = 0; guard && i < combo->count() && shownScreen() == screen; ++i) {
                // Setting the current line again would change nothing. The other lines are tried
                // in order until another screen shows.
                if (i != combo->currentIndex()) {
                    combo->setFocus(Qt::MouseFocusReason);
                    combo->setCurrentIndex(i);
                    m_fixture.settle();
                }
            }
            if (shownScreen() != screen) {
                break;
            }
        }
        screen = shownScreen();
        if (screen && screen->templateId() != route.templateId) {
            // The page may now remember the wanted choice, so the whole route is tried again from
            // the menu instead of trusting the screen reached by the switch.
            return open(route, depth + 1);
        }
    }
    noteWindows();
    return screen && screen->templateId() == route.templateId ? screen : nullptr;
}

// Records a screen that took the place of the walked one, so that it can be walked as well.
// Nothing is noted after a logout, for the same template, for a screen the registry does not
// offer, or for a way that is neither a button nor a switch.
void EditWalk::noteShownInPlace(const ScreenRoute& route, const WayOut& way, int line, const QString& lineText) {
    const platform::ui::Dialog* now = frame() && frame()->IsClassOpen() ? shownScreen() : nullptr;
    if (!now || now->templateId() == route.templateId || !app::IsScreenAvailable(now->templateId()) ||
        (way.kind != WayKind::Command && way.kind != WayKind::Switch && !pressesAButton(way))) {
        return;
    }
    const bool known = std::any_of(m_shownInPlace.begin(), m_shownInPlace.end(),
                                   [&](const ScreenRoute& r) { return r.templateId == now->templateId(); });
    if (known) {
        return;
    }
    // The copy brings the earlier steps along and the new one is added at the end, so open can
    // replay the whole path from the menu.
    ScreenRoute next = route;
    next.templateId = now->templateId();
    next.name = now->dialogTemplate() ? now->dialogTemplate()->caption : now->windowTitle();
    // The caption names the screen. Without one it is the list line that was picked, and last the
    // name of the control.
    if (next.name.isEmpty()) {
        next.name = lineText.isEmpty() ? way.name : lineText;
    }
    next.via.push_back({route.templateId, way, line});
    m_shownInPlace.push_back(std::move(next));
}

std::vector<EditTarget> EditWalk::editTargets(platform::ui::Dialog& screen) const {
    std::vector<EditTarget> targets;
    std::map<std::pair<int, int>, int> seen;
    for (QWidget* w : controlsOf(screen)) {
        const std::optional<EditKind> kind = editKindOf(w);
        if (!kind) {
            continue;
        }
        const int id = controlIdOf(w);
        // The ordinal is taken before a grid is asked for a cell. If the first of two grids with
        // the same id has none, it is skipped, yet the second still gets ordinal 1, just as find
        // will count it. A column and row of -1 stay for fields outside a grid.
        EditTarget t{*kind, id, seen[{static_cast<int>(*kind), id}]++, -1, -1, {}, false};
        if (*kind == EditKind::GridCell) {
            const auto* grid = static_cast<controls::CExGrid*>(w);
            const controls::GridCell* cell = editableCell(*grid);
            if (!cell) {
                continue;
            }
            t.column = cell->columnIndex;
            t.row = cell->row;
            t.direct = cell->hasFlag(controls::kCellNoEditor);
            const controls::GridColumn* column = grid->column(cell->columnIndex);
            t.name = gridCellName(id, column ? column->name : QString(), cell->row);
        } else {
            t.name = u"%1 %2"_qs.arg(describe(*kind)).arg(id);
        }
        targets.push_back(t);
    }
    return targets;
}

// Gives at most one target for each kind of cell in a grid, the first in reading order, so a large
// table adds a few cases and not one per cell.
std::vector<EditTarget> EditWalk::undoTargets(platform::ui::Dialog& screen) const {
    std::vector<EditTarget> targets;
    std::map<int, int> seen;
    for (QWidget* w : controlsOf(screen)) {
        const std::optional<EditKind> kind = editKindOf(w);
        if (kind != EditKind::GridCell) {
            continue;
        }
        const int id = controlIdOf(w);
        // Counted before the read-only test, for the same reason as in editTargets: find counts
        // such a grid too.
        const int ordinal = seen[id]++;
        const auto* grid = static_cast<controls::CExGrid*>(w);
        if (grid->readOnly() || grid->typingBlocked()) {
            continue;
        }
        std::set<CellKind> found;
        for (int row = 0; row < grid->GetRowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                const controls::GridCell* cell = grid->GetCell(column, row);
                const std::optional<CellKind> cellKind = cell ? cellKindOf(*cell) : std::nullopt;
                // insert reports false for a kind this grid has shown already.
                if (!cellKind || !found.insert(*cellKind).second) {
                    continue;
                }
                EditTarget t{EditKind::GridCell, id, ordinal, column, row, {}, *cellKind == CellKind::Mark};
                // The toggle flag makes type click the cell instead of sending keys to it.
                t.toggles = *cellKind == CellKind::Check;
                const controls::GridColumn* c = grid->column(column);
                t.name =
                    u"表%1 %2「%3」%4行目"_qs.arg(id).arg(describe(*cellKind), c ? c->name : QString()).arg(row + 1);
                targets.push_back(t);
            }
        }
    }
    return targets;
}

std::vector<WayOut> EditWalk::waysOut(platform::ui::Dialog& screen) const {
    std::vector<WayOut> ways;
    std::map<std::pair<int, int>, int> seen;
    for (QWidget* w : controlsOf(screen)) {
        const int id = controlIdOf(w);
        if (isCommand(w)) {
            // Commands and switches that share an id are counted apart, by the 0 or 1 in the key,
            // because find counts within one sort as well.
            ways.push_back({WayKind::Command, id, seen[{0, id}]++, textOf(w)});
        } else if (isSwitch(w)) {
            QString name = textOf(w);
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                name = u"一覧 "_qs + combo->currentText();
            } else if (dynamic_cast<platform::ui::SpinButton*>(w)) {
                name = u"▲▼"_qs;
            } else if (qobject_cast<QListWidget*>(w)) {
                name = u"リスト"_qs;
            }
            ways.push_back({WayKind::Switch, id, seen[{1, id}]++, name.isEmpty() ? QString::number(id) : name});
        }
    }
    // These ways have no control on the screen and carry the id -1. They are added whether or not
    // each can act at the moment.
    ways.push_back({WayKind::PageButton, -1, 0, u"ページの別ボタン"_qs});
    ways.push_back({WayKind::MenuBand, -1, 0, u"メニューの別ページ"_qs});
    ways.push_back({WayKind::Logout, -1, 0, u"ログアウト"_qs});
    ways.push_back({WayKind::WindowClose, -1, 0, u"ウィンドウの×"_qs});
    ways.push_back({WayKind::AltF4, -1, 0, u"Alt+F4"_qs});
    ways.push_back({WayKind::Escape, -1, 0, u"Esc"_qs});
    return ways;
}

QWidget* EditWalk::find(platform::ui::Dialog& screen, const EditTarget& target) const {
    int n = 0;
    for (QWidget* w : controlsOf(screen)) {
        // The count goes up only for a control that matches in kind and id, since && stops before
        // n++ otherwise. Put first, n++ would count the other controls as well.
        if (editKindOf(w) == target.kind && controlIdOf(w) == target.controlId && n++ == target.ordinal) {
            return w;
        }
    }
    return nullptr;
}

QWidget* EditWalk::find(platform::ui::Dialog& screen, const WayOut& way) const {
    int n = 0;
    for (QWidget* w : controlsOf(screen)) {
        // Whatever is not a command is looked for among the switches, so this is meant for ways
        // that name a control; run calls it for the others too and has to cope with null.
        const bool kind = way.kind == WayKind::Command ? isCommand(w) : isSwitch(w);
        if (kind && controlIdOf(w) == way.controlId && n++ == way.ordinal) {
            return w;
        }
    }
    return nullptr;
}

// Enters a value and returns what was taken, or an empty text if the control is missing or accepts
// none of the values. Values are offered one after another until one shows. For a grid cell it
// also records the state that showsValue, showsAnotherRecord and shownValue compare with later.
QString EditWalk::type(platform::ui::Dialog& screen, const EditTarget& target, WayIn in) {
    QWidget* w = find(screen, target);
    if (!w) {
        return {};
    }
    // A counter of 0 gives Wqa and 26 gives Wqba. It moves on at each call, so a marker found
    // afterwards cannot stem from an earlier case.
    const QString marker = u"Wq"_qs + letters(m_marker++);
    const auto enter = [&](QWidget* into, const QString& value) {
        switch (in) {
            case WayIn::Keys:
                // Each key goes where the keyboard is: the first one opens a cell's editor, the rest go into it.
                for (const QChar ch : value) {
                    QWidget* target =
                        QApplication::focusWidget() && into->window()->isAncestorOf(QApplication::focusWidget())
                            ? QApplication::focusWidget()
                            : into;
                    if (ch.unicode() < 0x80) {
                        QTest::keyClicks(target, QString(ch));
                    } else {
                        // A letter no key names comes as the text of a key the keyboard does not know.
                        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                    }
                }
                break;
            case WayIn::ComposedIme:
                compose(into, value, {});
                compose(into, {}, value);
                break;
            case WayIn::OpenIme:
                compose(into, value, {});
                break;
            case WayIn::KeysAhead:
                typeAhead(into, value);
                break;
            case WayIn::PastedLine:
                pasteWithLineBreak(into, value);
                break;
        }
    };
    if (target.kind == EditKind::GridCell) {
        auto* grid = static_cast<controls::CExGrid*>(w);
        // The click below goes to a point in the grid, which must lie in its visible part to hit
        // the cell.
        grid->EnsureCellVisible(target.row, target.column, 0);
        // Taken before anything is entered, or the change made by the typing itself would be part
        // of the comparison.
        m_rowsAtTyping = grid->GetRowCount();
        m_otherCells = otherCells(*grid, target);
        m_selection = selectionOf(screen, *grid);
        controls::GridCell* cell = grid->GetCell(target.column, target.row);
        if (!cell) {
            return {};
        }
        if (target.toggles) {
            // A check turns at a click: what it shows then is what was entered.
            const QString was = cell->text;
            QTest::mouseClick(grid, Qt::LeftButton, {}, cellClickPoint(*grid, *cell));
            QApplication::processEvents();
            const controls::GridCell* now = grid->GetCell(target.column, target.row);
            // An unchanged text means that the click was not taken, which is reported like a
            // refused value.
            return now && now->text != was ? now->text : QString();
        }
        for (const QString& value : skipped(cellValues(*cell, marker))) {
            // An editor left open by the previous value is used again. Otherwise the cell is
            // clicked afresh, because a refused value may have closed it.
            if (!grid->editedCell()) {
                QTest::mouseClick(grid, Qt::LeftButton, {}, cellClickPoint(*grid, *cell));
                QApplication::processEvents();
            }
            if (grid->editedCell() == cell) {
                selectAllIn(grid->editor());
                enter(grid->editor(), value);
            } else {
                // The cell shows no editor after the click, so the keys go to the focused widget
                // and may open one or be taken by the cell directly.
                enter(QApplication::focusWidget() ? QApplication::focusWidget() : grid, value);
            }
            QApplication::processEvents();
            const QString shown = grid->editedCell() == cell ? grid->editor()->toPlainText() : QString();
            // A cell without an editor holds the value at once, so its text is compared. It is
            // fetched again because the key may have changed the grid.
            if (target.direct && grid->GetCell(target.column, target.row) &&
                grid->GetCell(target.column, target.row)->text == value) {
                return value;
            }
            // toPlainText leaves an open composition out, so for OpenIme an open editor is enough.
            // In the other ways the editor has to show exactly the value, which turns away one
            // that was cut or altered.
            if (grid->editedCell() == cell && (shown == value || in == WayIn::OpenIme)) {
                m_mirror = mirrorOf(screen, *grid, *cell);
                return value;
            }
        }
        return {};
    }
    QWidget* into = keyTarget(w);
    // Near the left edge and at half height, clear of the buttons that a field may carry at its
    // right end.
    QTest::mouseClick(into, Qt::LeftButton, {}, QPoint(4, into->height() / 2));
    QApplication::processEvents();
    const QString shownBefore = editorText(w);
    // A field of one character takes a letter the archive holds nowhere, so that its count there tells whether
    // it was saved; a figure's field takes the figures.
    QString rare;
    const ArchiveTexts texts = ArchiveTexts::read(m_fixture.archive);
    // Goes through the 64 Cyrillic letters from U+0410 to U+044F and keeps the first that the
    // archive holds nowhere. If it holds them all, rare stays empty and is not offered.
    for (char16_t letter = u'\u0410'; letter <= u'\u044f' && rare.isEmpty(); ++letter) {
        if (!texts.holds(QString(QChar(letter)))) {
            rare = QString(QChar(letter));
        }
    }
    QStringList values{marker, u"37"_qs};
    if (!rare.isEmpty()) {
        values << rare;
    }
    values << u"7"_qs << u"2"_qs;
    for (const QString& value : skipped(values)) {
        if (value == shownBefore) {
            continue;  // typing what the field holds changes nothing
        }
        // The platform's own limit counts before maxLength and is negative when there is none.
        // With a limit of 2 the marker Wqa has three characters and is passed over, and 37 is
        // tried next.
        if (const auto* line = qobject_cast<QLineEdit*>(into);
            line &&
            platform::text::countCharacters(value) >
                (platform::ui::characterLimit(*line) >= 0 ? platform::ui::characterLimit(*line) : line->maxLength())) {
            continue;  // the field would keep only the value's first letters, which stand for nothing typed
        }
        selectAllIn(into);
        enter(into, value);
        QApplication::processEvents();
        // Contained, not equal, because a spin box may show a prefix or suffix around the figure.
        // An open composition is missing from some of these texts and is accepted unread.
        if (in == WayIn::OpenIme || editorText(w).contains(value)) {
            return value;
        }
    }
    return {};
}

// Needs the row count that type recorded, so it holds for the last typed target.
bool EditWalk::showsValue(platform::ui::Dialog& screen, const EditTarget& target, const QString& value) const {
    if (shownValue(screen, target).contains(value)) {
        return true;
    }
    // A command that inserts, removes or moves rows moves the typed cell along its column; a figure may stand in
    // other rows as well, so it is looked for only where rows came or went.
    auto* grid = target.kind == EditKind::GridCell ? dynamic_cast<controls::CExGrid*>(find(screen, target)) : nullptr;
    bool figure = false;
    value.toInt(&figure);
    // With the row count unchanged a typed 37 is not searched for, while a marker is: rows that
    // swapped places keep the count, and a marker elsewhere in the column can only be the moved
    // one.
    if (!grid || (grid->GetRowCount() == m_rowsAtTyping && figure)) {
        return false;
    }
    for (int row = 0; row < grid->GetRowCount(); ++row) {
        const controls::GridCell* cell = grid->GetCell(target.column, row);
        if (cell &&
            (cell->text == value || (grid->editedCell() == cell && withComposition(*grid->editor()) == value))) {
            return true;
        }
    }
    return false;
}

// False for a field outside a grid and for a grid that is no longer found. Either sign is enough:
// many changed cells, or another line or number in the selectors.
bool EditWalk::showsAnotherRecord(platform::ui::Dialog& screen, const EditTarget& target) const {
    auto* grid = target.kind == EditKind::GridCell ? dynamic_cast<controls::CExGrid*>(find(screen, target)) : nullptr;
    return grid &&
           (anotherRecord(otherCells(*grid, target), m_otherCells) || selectionOf(screen, *grid) != m_selection);
}

EditWalk::MirroredCell EditWalk::mirrorOf(platform::ui::Dialog& screen, const controls::CExGrid& grid,
                                          const controls::GridCell& cell) const {
    // A grid directly on the screen is its own record. Only one in a dialog laid into the screen
    // can have a second grid below it that shows the same value.
    if (dialogOf(&grid) == &screen || !cell.column) {
        return {};
    }
    for (QWidget* w : controlsOf(screen)) {
        auto* own = dynamic_cast<controls::CExGrid*>(w);
        if (own && own != &grid && dialogOf(own) == &screen) {
            const int row = own->GetCurrentCell().row;
            // Looked up by column name, because the two grids may place the same column
            // differently. The row is the current one of the screen's own grid.
            if (row >= 0 && own->GetCell(cell.column->name, row)) {
                return {own, cell.column->name, row};
            }
        }
    }
    return {};
}

QString EditWalk::shownValue(platform::ui::Dialog& screen, const EditTarget& target) const {
    QWidget* w = find(screen, target);
    // The view typed into may have gone with the way out. The cell that mirrors it on the screen
    // then tells what became of the value.
    if (!w && target.kind == EditKind::GridCell && m_mirror.grid) {
        const controls::GridCell* cell = m_mirror.grid->GetCell(m_mirror.column, m_mirror.row);
        if (cell && m_mirror.grid->editedCell() == cell) {
            return withComposition(*m_mirror.grid->editor());
        }
        return cell ? cell->text : QString();
    }
    // item knows the id alone, so this serves just the first control with that id; for a later
    // ordinal it could read the wrong field.
    if (!w && target.kind != EditKind::GridCell && target.ordinal == 0) {
        // A field made read-only (a locked sentence) still shows what it holds.
        w = screen.item(target.controlId);
    }
    if (!w) {
        return {};
    }
    if (target.kind == EditKind::GridCell) {
        auto* grid = static_cast<controls::CExGrid*>(w);
        const controls::GridCell* cell = grid->GetCell(target.column, target.row);
        // While the cell is being edited its stored text is still the old one, so the editor is
        // read, open composition included.
        if (cell && grid->editedCell() == cell) {
            return withComposition(*grid->editor());
        }
        return cell ? cell->text : QString();
    }
    return editorText(w);
}

// Carries out one way as the user would. A control that is not found is passed over without a
// sign, so the caller judges by what the screen shows afterwards.
void EditWalk::take(platform::ui::Dialog& screen, const WayOut& way) {
    switch (way.kind) {
        case WayKind::Command:
            if (QWidget* w = find(screen, way)) {
                QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            }
            return;
        case WayKind::Switch: {
            QWidget* w = find(screen, way);
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                // The next line, or the one before when the last is shown: of three lines, 0 goes
                // to 1 and 2 goes back to 1. run works out the same line beforehand and records
                // it, so the two choices have to stay alike.
                chooseLine(*combo, combo->currentIndex() + 1 < combo->count() ? combo->currentIndex() + 1
                                                                              : combo->currentIndex() - 1);
            } else if (auto* spin = dynamic_cast<platform::ui::SpinButton*>(w)) {
                // The upper half of the button counts up and the lower half down. At a height of
                // 40 the click lands at 10, or at 30 once the upper end is reached, where a click
                // up would change nothing.
                const bool up = spin->GetPos() < spin->upper();
                QTest::mouseClick(spin, Qt::LeftButton, {},
                                  QPoint(spin->width() / 2, up ? spin->height() / 4 : spin->height() * 3 / 4));
            } else if (auto* list = qobject_cast<QListWidget*>(w)) {
                // Goes back to the first row after the last. The viewport gets the click, as
                // visualItemRect gives its place in viewport coordinates.
                const int row = list->currentRow() + 1 < list->count() ? list->currentRow() + 1 : 0;
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
            } else if (w) {
                // Check boxes and radio buttons react on their mark and label, not on the empty
                // space to the right, so the click stays at the left edge.
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
            }
            return;
        }
        case WayKind::PageButton: {
            auto* page = dynamic_cast<app::CMenuPage*>(screen.parentWidget());
            if (!page) {
                return;
            }
            for (auto* button : page->findChildren<QAbstractButton*>()) {
                // A checked or pressed button stands for the screen already shown, and clicking it
                // would not leave.
                if (button->parentWidget() == page && button->isEnabled() && button->isVisible() &&
                    !button->isChecked() && !button->isDown()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            return;
        }
        case WayKind::MenuBand:
            clickOtherBand();
            return;
        case WayKind::Logout:
            if (auto* logout = frame()->ShellState().mainMenu()->itemAs<QAbstractButton>(app::kLogoutButton)) {
                QTest::mouseClick(logout, Qt::LeftButton);
            }
            return;
        case WayKind::WindowClose:
            closeAsTheWindowSystemDoes(frame());
            return;
        case WayKind::AltF4:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame(), Qt::Key_F4,
                            Qt::AltModifier);
            // In a real window the system turns Alt+F4 into a request to close, which a key sent
            // by the test does not bring about, so the request is sent after the key.
            closeAsTheWindowSystemDoes(frame());
            return;
        case WayKind::Escape:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_Escape);
            return;
        case WayKind::KeyEnter:
        case WayKind::KeyEscape:
        case WayKind::TabEnter:
            takeKey(screen, way);
            return;
    }
}

// Opens the screen and types, with one more try after a restart of the program. An empty result
// with screen set means that the field took nothing; with screen null the route did not open. run
// words its verdict by this difference.
QString EditWalk::openAndType(const ScreenRoute& route, const EditTarget& target, WayIn in,
                              QPointer<platform::ui::Dialog>& screen, QString& before) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) {
            leaveScreen();
            if (!m_fixture.restart()) {
                return {};
            }
        }
        screen = open(route);
        if (!screen) {
            continue;
        }
        QApplication::setActiveWindow(frame());
        // shownValue falls back on the mirror, so one left from the last case could be read as the
        // value before typing.
        m_mirror = {};
        before = shownValue(*screen, target);
        const QString value = type(*screen, target, in);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

QStringList EditWalk::skipped(const QStringList& values) const {
    // Leaves out the values that keptOnLeaving has found refused: of 37 and 23 a skip of 1 leaves
    // 23. Once the skip reaches the size the full list comes back, so a field with few values is
    // still typed into.
    return m_valueSkip < values.size() ? values.mid(m_valueSkip) : values;
}

// Tells whether leaving with a yes brings the field's value into the archive, which run needs as
// kept. On success m_valueSkip stays where it is, so that later cases type the value that could be
// saved; on failure it goes back to 0.
bool EditWalk::keptOnLeaving(const ScreenRoute& route, const EditTarget& target, QString& note) {
    // A value the save refuses for a rule between fields (a pupil's number taken by another, A not above B) tells
    // nothing: the next value the field takes is tried.
    for (m_valueSkip = 0; m_valueSkip < 3; ++m_valueSkip) {
        QPointer<platform::ui::Dialog> screen;
        QString before;
        const QString value = openAndType(route, target, WayIn::Keys, screen, before);
        if (value.isEmpty()) {
            // The note is for a field that takes nothing at all. When a later value is refused,
            // the first was accepted and merely not saved.
            if (m_valueSkip == 0) {
                note = u"入力を受け付けない"_qs;
            }
            break;
        }
        // Read after typing and before Tab, since ending the edit may already write to the archive
        // and that has to count as gained.
        const ArchiveTexts had = ArchiveTexts::read(m_fixture.archive);
        // The edit ended as the teacher ends it, by Tab, then the screen left, its question answered はい.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen, Qt::Key_Tab);
        m_fixture.settle();
        m_prompts.setAnswer(WalkAnswer::Yes);
        m_prompts.clear();
        clickOtherBand();
        m_fixture.settle();
        closeStrayWindows();
        if (ArchiveTexts::read(m_fixture.archive).gained(had, value)) {
            return true;
        }
    }
    m_valueSkip = 0;
    return false;
}

bool EditWalk::commandWritesTheCell(const WalkCase& c) {
    // The same button on the screen opened anew, nothing typed: does it change the cell by itself?
    leaveScreen();
    // A QPointer, because the button may destroy the screen, and it is asked for again at the end.
    QPointer<platform::ui::Dialog> screen(open(c.screen));
    if (!screen) {
        return false;
    }
    QApplication::setActiveWindow(frame());
    if (auto* grid =
            c.target.kind == EditKind::GridCell ? dynamic_cast<controls::CExGrid*>(find(*screen, c.target)) : nullptr) {
        // The cell the typing would have chosen is the one the button works on.
        if (controls::GridCell* cell = grid->GetCell(c.target.column, c.target.row)) {
            QTest::mouseClick(grid, Qt::LeftButton, {}, cellClickPoint(*grid, *cell));
        }
    }
    // Read after the click on the cell, so that a change made by the click is not put down to the
    // button.
    const QString before = shownValue(*screen, c.target);
    m_prompts.clear();
    // No store fault is armed here, so the failed save is replayed as an ordinary yes.
    m_prompts.setAnswer(c.answer == WalkAnswer::FailedSave ? WalkAnswer::Yes : c.answer);
    take(*screen, c.way);
    m_fixture.settle();
    closeStrayWindows();
    // The same screen object must still be shown; the cell of another screen says nothing about
    // what the button wrote.
    return screen && shownScreen() == screen && shownValue(*screen, c.target) != before;
}

// Types, takes the way out and judges. The checks run from the firmest evidence to the weakest,
// each returning at once, so their order is part of the rule. kept tells whether the field is one
// that leaving saves; for others a vanished value is no loss.
WalkVerdict EditWalk::run(const WalkCase& c, bool kept) {
    WalkVerdict verdict;
    QPointer<platform::ui::Dialog> screen;
    QString before;
    const QString value = openAndType(c.screen, c.target, c.in, screen, before);
    if (value.isEmpty() || !screen) {
        verdict.text = screen ? u"入力を受け付けない"_qs : u"画面が開けない"_qs;
        return verdict;
    }
    if (!somethingToClick()) {
        verdict.text = u"キーの後、操作できるものが何も表示されていない"_qs;
        return verdict;
    }
    // The starting point for each later gained: read before the way out, so that a value counts
    // only if it entered the archive afterwards.
    const ArchiveTexts had = ArchiveTexts::read(m_fixture.archive);
    m_prompts.clear();
    m_prompts.setAnswer(c.answer);
    bool saidSaved = false;
    {
        // Lives to the end of this block, so the saves tried further down, when the screen is left
        // once more, no longer fail.
        std::optional<store::ScopedStoreFault> failing;
        if (c.answer == WalkAnswer::FailedSave) {
            // Only saves are made to fail; other writes to the store go on as usual.
            failing.emplace([](const store::StoreWriteCall& call) { return call.write == store::StoreWrite::Save; });
        }
        // The status line's "saved" shows for a tick of the save animation: watched while the way out runs.
        QTimer watch;
        const auto look = [&] {
            if (frame() && frame()->GetStatusBar()->GetPaneText(0) == QString::fromUtf16(app::kSavedText)) {
                saidSaved = true;
            }
        };
        QObject::connect(&watch, &QTimer::timeout, look);
        // Looks every 5 milliseconds while events are being processed. The calls of look after
        // take and after settle cover the moments when the timer had no chance to fire.
        watch.start(5);
        // The line a list is set to, as the switch below picks it: the next, or the one before at the end.
        const auto* list = qobject_cast<const QComboBox*>(find(*screen, c.way));
        // Worked out before the way is taken, because the choice moves currentIndex or destroys
        // the list. It is -1 when the way is no list, and open then takes the step as a plain one.
        const int line = !list                                      ? -1
                         : list->currentIndex() + 1 < list->count() ? list->currentIndex() + 1
                                                                    : list->currentIndex() - 1;
        const QString lineText = list && line >= 0 ? list->itemText(line) : QString();
        // Set for the length of take, so that the modal runner ties to this case the dialogs
        // opened by it and no others.
        m_taking = &c;
        take(*screen, c.way);
        m_taking = nullptr;
        look();
        m_fixture.settle();
        look();
        noteShownInPlace(c.screen, c.way, line, lineText);
    }
    // After a key something of the program is there to click, before the walk puts away what it opened.
    QString missing;
    const bool usable = !isKeyWay(c.way.kind) || programUsable(missing);
    closeStrayWindows();
    // Copied out now, since the checks below clear the prompts to ask again.
    const QStringList asked = m_prompts.questions();
    const QStringList shown = m_prompts.shown();
    verdict.asked = !asked.isEmpty();
    saidSaved = saidSaved || savedAnnounced(shown);
    const bool inArchive = ArchiveTexts::read(m_fixture.archive).gained(had, value);
    const bool classOpen = frame() && frame()->IsClassOpen();
    // Compares the object, not the template, so a screen that was closed and opened anew does not
    // count as still shown.
    const bool stillShown = classOpen && screen && shownScreen() == screen;
    // After a switch to another unit or pupil the same cell holds another record's value.
    const bool otherRecord = stillShown && showsAnotherRecord(*screen, c.target);
    const bool onScreen = stillShown && !otherRecord && showsValue(*screen, c.target, value);
    const QString question = asked.isEmpty() ? QString() : u" 「"_qs + asked.front().simplified() + u"」"_qs;

    if (!usable) {
        verdict.text = u"何も表示されず操作できない: "_qs + missing + question;
        return verdict;
    }
    // A field that is no part of what the screen saves (a file to read, a pupil's number) has nothing a save
    // could claim.
    if (saidSaved && !inArchive && kept) {
        // Comes before the passing verdicts: a value still on the screen does not make up for a
        // message that claims it was saved.
        verdict.text = u"保存したと言うが書庫にない"_qs + question + u" 表示: "_qs + shown.join(u" / "_qs).simplified();
        return verdict;
    }
    if (inArchive) {
        verdict.pass = true;
        verdict.text = u"書庫に保存"_qs + question;
        return verdict;
    }
    if (onScreen) {
        // Still on screen: leaving must still ask about it.
        m_prompts.clear();
        // Cancel keeps the screen in place, so it can be seen both that the question came and that
        // the input survived it.
        m_prompts.setAnswer(WalkAnswer::Cancel);
        clickOtherBand();
        m_fixture.settle();
        const bool stillAsks = !m_prompts.questions().isEmpty() && screen && shownScreen() == screen;
        // A field whose edit leaving ends is saved by leaving, as by leaving the field: nothing is lost.
        const bool savedOnLeaving = ArchiveTexts::read(m_fixture.archive).gained(had, value);
        // Either sign is enough: the question with the screen still there, or the value in the
        // archive without one. A field that leaving does not save passes by merely still showing
        // the value.
        if (stillAsks || savedOnLeaving || !kept) {
            verdict.pass = true;
            verdict.text = (stillAsks        ? u"画面に未保存のまま残り、離れると尋ねる"_qs
                            : savedOnLeaving ? u"画面に未保存のまま残り、離れると保存"_qs
                                             : u"画面に残る(離れて保存されない欄)"_qs) +
                           question;
            return verdict;
        }
        verdict.text =
            u"画面に残るが、離れても尋ねない"_qs + question + u" (入力「%1」、前「%2」)"_qs.arg(value, before);
        return verdict;
    }
    if (c.answer == WalkAnswer::No && verdict.asked) {
        // The value is gone, but the user was asked and chose to drop it.
        verdict.pass = true;
        verdict.text = u"尋ねて、いいえで破棄"_qs + question;
        return verdict;
    }
    if (!kept) {
        verdict.pass = true;
        verdict.text = u"離れて保存されない欄(コマンドの引数・切替)"_qs + question;
        return verdict;
    }
    // Empty when the screen has gone, so the comparisons below ask for stillShown as well.
    const QString after = stillShown ? shownValue(*screen, c.target) : QString();
    if (c.way.kind == WayKind::Escape && stillShown && after == before && asked.isEmpty()) {
        // Escape may take back the typing without a question, provided that the old value stands
        // again.
        verdict.pass = true;
        verdict.text = u"Escで入力を取り消し"_qs;
        return verdict;
    }
    // commandWritesTheCell comes last in the condition because it leaves this screen and opens it
    // again; after has been read by then.
    if (stillShown && (c.way.kind == WayKind::Command || pressesAButton(c.way)) && c.answer != WalkAnswer::No &&
        after != before && commandWritesTheCell(c)) {
        // The button writes the cell itself (満点, 0点, 欠席, a whole column of full marks).
        verdict.pass = true;
        verdict.text = u"ボタンが欄に書き込んだ「"_qs + after + u"」"_qs + question;
        return verdict;
    }
    if (stillShown && after == before && c.answer != WalkAnswer::Cancel &&
        std::any_of(asked.begin(), asked.end(),
                    [](const QString& q) { return q.contains(u"破棄"_qs) || q.contains(u"戻します"_qs); })) {
        // The question itself named the discarding or the return to the old value, and the old
        // value is back, so the loss was announced.
        verdict.pass = true;
        verdict.text = u"戻すかを尋ね、元の値に戻した"_qs + question;
        return verdict;
    }
    if (!shown.isEmpty() && asked.isEmpty() && stillShown && screen) {
        // A message without a question on an unchanged screen counts as an open refusal: the user
        // was told that the input was not taken.
        verdict.pass = true;
        verdict.text = u"受け付けず、その旨を表示 「"_qs + shown.front().simplified() + u"」"_qs;
        return verdict;
    }
    if (stillShown && kept && !(c.answer == WalkAnswer::No && verdict.asked)) {
        // The screen shows something else now (another layout, another pupil): what was typed is still held when
        // leaving asks and はい puts it into the archive.
        m_prompts.clear();
        // Yes and not Cancel this time: the value is no longer visible, so only its arrival in the
        // archive proves that it was still held.
        m_prompts.setAnswer(WalkAnswer::Yes);
        clickOtherBand();
        m_fixture.settle();
        if (!m_prompts.questions().isEmpty() && ArchiveTexts::read(m_fixture.archive).gained(had, value)) {
            verdict.pass = true;
            verdict.text = u"表示は変わったが未保存で残り、離れると尋ね、はいで保存"_qs + question;
            return verdict;
        }
    }
    // None of the accepted outcomes applied. The text gives the typed, earlier and later values,
    // so that a cell set back can be told from one overwritten.
    verdict.text =
        u"失われた(書庫にも画面にもない)"_qs + question +
        u" (入力「%1」、前「%2」、後「%3」%4)"_qs.arg(value, before, after, stillShown ? QString() : u"、画面なし"_qs);
    return verdict;
}

}  // namespace tests

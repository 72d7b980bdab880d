/*
 * Keeps a grid and a ScoreListOrderEdit in step while the user edits the names, visibility and
 * order of subjects or columns. Adding, deleting and moving go to the edit object first, and the
 * grid is then rebuilt from its rows. Typed names and ticks travel the other way, through the
 * grid's cell-changed notice. A grid row number is therefore also the row index in the edit
 * object. In column mode a subject list chooses whose columns are edited, and the language check
 * writes to a setting held in the class context.
 */
#include "reports/class/screens/CClsRepScoreSubjectPoint.h"

#include "app/ControlFonts.h"
#include "app/GridRows.h"
#include "app/ScreenColours.h"
#include "classcontext/CClassContext.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "reports/class/screens/ScoreListScreenIds.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPainter>

namespace reports::classscreens {

namespace {

constexpr int kClsRepScoreSubjectPointTemplate = 377;
constexpr int kIntro = 10574;
constexpr int kClsRepScoreSubjectPointHint = 10575;
constexpr int kClsRepScoreSubjectPointSubjectCombo = 10587;
constexpr int kShownHeading = 10576;
constexpr int kNameHeading = 10577;
constexpr int kGrid = 10599;
constexpr int kGridBar = 10597;
constexpr int kAddRow = 10578;
constexpr int kDeleteRow = 10579;
constexpr int kUp = 10580;
constexpr int kDown = 10581;
constexpr int kMoveLabel = 10582;
constexpr int kClsRepScoreSubjectPointLanguageGroup = 10584;
constexpr int kLanguageMerge = 10585;
constexpr int kClose = 10573;
// The ids pair by position with the five buttons of m_buttons, so both must keep the same length.
constexpr std::array kClsRepScoreSubjectPointButtonIds = {kClose, kAddRow, kDeleteRow, kUp, kDown};
constexpr int kDialogResult = 1;

const QString kShownColumn = u"表示"_qs;
const QString kNameColumn = u"名前"_qs;
// The first character of a check cell is its tick and the second lets the user change it, so both
// texts describe a box that can be clicked.
const QString kTicked = u"11"_qs;
const QString kUnticked = u"01"_qs;
constexpr int kShownWidth = 50;
constexpr int kNameWidth = 140;
constexpr int kRowHeight = 30;
constexpr int kClsRepScoreSubjectPointGridStyle = controls::kGridBanded | controls::kGridCurrentCellNotices;
constexpr int kShownFlags = 0x84A;
constexpr int kNameFlags = 0xC4A;
using scorelist::kColumnNameLimit;
using scorelist::kSubjectNameLimit;
// The grid and the header band above it, in client pixels.
constexpr QRect kGridRect(26, 130, 191, 240);
// The bar covers x 233 to 249, which leaves the frame's right line at x 250 visible.
constexpr QRect kBarRect(233, 130, 17, 240);
constexpr QRect kBand(25, 97, 191, 32);
constexpr QRgb kBandColour = qRgb(255, 255, 224);

constexpr char16_t kStandardSubjectMessage[] = u"標準教科は削除できません。";
constexpr char16_t kStandardColumnMessage[] = u"標準観点は削除できません。";

}  // namespace

// A mode other than kViewpointMode falls back to subjects, the same rule SetMode applies.
CClsRepScoreSubjectPoint::CClsRepScoreSubjectPoint(ScoreListLayout& layout, classcontext::CClassContext& context,
                                                   int mode, QWidget* parent)
    : Dialog(kClsRepScoreSubjectPointTemplate, platform::ui::WindowKind::Dialog, parent),
      m_edit(layout, mode == kViewpointMode ? ScoreListOrderEdit::kColumns : ScoreListOrderEdit::kSubjects),
      m_context(context) {}

bool CClsRepScoreSubjectPoint::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    app::ApplyControlFonts(*this,
                           std::array{app::ControlFont{kIntro, 0}, app::ControlFont{kClsRepScoreSubjectPointHint, 0},
                                      app::ControlFont{kShownHeading, 0}, app::ControlFont{kNameHeading, 0},
                                      app::ControlFont{kMoveLabel, 1}});
    const bool columns = m_edit.mode() == ScoreListOrderEdit::kColumns;
    // The merge setting goes in before the names and rows are first read, because onCommand
    // likewise sets it ahead of a refill.
    m_edit.SetLanguageMerged(m_context.applicationState().languageAndKanji);
    if (columns) {
        for (const int id : {kIntro, kClsRepScoreSubjectPointHint}) {
            // The template's texts are worded for subjects, so column mode swaps the word in place
            // and keeps the rest of the sentence.
            setItemText(id, itemText(id).replace(u"教科"_qs, u"観点"_qs));
        }
        showItem(kClsRepScoreSubjectPointSubjectCombo);
        if (auto* combo = itemAs<QComboBox>(kClsRepScoreSubjectPointSubjectCombo)) {
            // Qt selects the first item added to an empty combo box and signals it. That signal
            // must stay quiet here, since the grid has no columns yet for a refill.
            const QSignalBlocker quiet(combo);
            for (const QString& name : m_edit.SubjectNames()) {
                combo->addItem(name);
            }
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        }
    }
    setWindowTitle(columns ? u"観点名・並び順"_qs : u"教科名・並び順"_qs);
    setItemText(kNameHeading, columns ? u"観点"_qs : u"教科"_qs);
    for (size_t i = 0; i < kClsRepScoreSubjectPointButtonIds.size(); ++i) {
        m_buttons[i].SubclassDlgItem(kClsRepScoreSubjectPointButtonIds[i], this);
    }
    // Without its columns the grid cannot be filled, so a failed setup also fails the dialog's
    // start.
    if (!app::SetupGridColumns(*this, m_grid,
                               {kClsRepScoreSubjectPointGridStyle,
                                kRowHeight,
                                kGrid,
                                {{kShownColumn, kShownWidth, controls::GridCellType::CheckBox, kShownFlags},
                                 {kNameColumn, kNameWidth, controls::GridCellType::Text, kNameFlags}}})) {
        return false;
    }
    m_grid.setGeometry(kGridRect);
    if (QWidget* bar = item(kGridBar)) {
        bar->setGeometry(kBarRect);
    }
    m_grid.setExternalScrollBars(kGridBar, 0);
    // The headings stand in the middle of the band, clear of the lines drawn along its edges.
    if (auto* shown = itemAs<QLabel>(kShownHeading)) {
        // The first heading takes x 25 to 75, which is 51 pixels. The second starts on the divider
        // at 76 and takes 215 + 1 - 76 = 140 pixels, the width of the name column.
        shown->setGeometry(kBand.left(), kBand.top(), 76 - kBand.left(), kBand.height());
        shown->setAlignment(Qt::AlignCenter);
    }
    if (auto* name = itemAs<QLabel>(kNameHeading)) {
        name->setGeometry(76, kBand.top(), kBand.right() + 1 - 76, kBand.height());
        name->setAlignment(Qt::AlignCenter);
    }
    // Both calls read the mode and the chosen subject from the edit object, so they come after the
    // set-up above.
    ShowLanguageGroup();
    FillGrid();
    return true;
}

// The merge option is offered for the columns of the Japanese subject alone. It has to be called
// again whenever the chosen subject changes. The check mark is taken from the shared setting even
// while the controls are hidden.
void CClsRepScoreSubjectPoint::ShowLanguageGroup() {
    const bool shown = m_edit.mode() == ScoreListOrderEdit::kColumns && m_edit.IsJapanese();
    showItem(kClsRepScoreSubjectPointLanguageGroup, shown);
    showItem(kLanguageMerge, shown);
    if (auto* check = itemAs<QAbstractButton>(kLanguageMerge)) {
        check->setChecked(m_context.applicationState().languageAndKanji);
    }
}

// Rebuilds every row from the edit object, so the previous current cell is lost and row 0 becomes
// current when there is one. A caller that wants another row must call MakeCurrent afterwards,
// with a column name it read before this call.
void CClsRepScoreSubjectPoint::FillGrid() {
    m_grid.DeleteAllRows();
    const std::vector<ScoreListOrderEdit::Row> rows = m_edit.Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        m_grid.AddCell(kShownColumn, r, kRowHeight, rows[static_cast<size_t>(r)].shown ? kTicked : kUnticked);
        m_grid.AddCell(kNameColumn, r, kRowHeight, rows[static_cast<size_t>(r)].name);
        if (rows[static_cast<size_t>(r)].standard) {
            // The lock is added to the flags the cell already has and covers the name alone. The
            // tick of a standard entry can still be changed.
            m_grid.SetCellFlags(kNameColumn, r, controls::kCellLocked, controls::kFlagsAdd);
        }
    }
    // Subjects and columns have different name lengths, so the limit follows the mode.
    const int limit = m_edit.mode() == ScoreListOrderEdit::kColumns ? kColumnNameLimit : kSubjectNameLimit;
    m_grid.SetColumnLimit(kNameColumn, controls::kLimitMaxChars, limit);
    if (!rows.empty()) {
        MakeCurrent(0, kShownColumn);
    }
    m_grid.Refresh(0);
}

// Gives -1 when no cell is current, for example in an empty grid. Move stops on it, while AddRow
// and DeleteRow pass it on to the edit object.
int CClsRepScoreSubjectPoint::CurrentRow() const {
    return m_grid.currentCell() ? m_grid.GetCurrentCell().row : -1;
}

void CClsRepScoreSubjectPoint::MakeCurrent(int row, const QString& column) {
    m_grid.SetCellSelection(column, row, 1, false);
}

void CClsRepScoreSubjectPoint::onCommand(int id, int code) {
    switch (id) {
        case kClsRepScoreSubjectPointSubjectCombo:
            if (code == platform::ui::CBN_SELCHANGE) {
                // The subject is switched first, because the language group and the rows are both
                // read for the subject the edit object holds.
                m_edit.SetSubject(itemAs<QComboBox>(kClsRepScoreSubjectPointSubjectCombo)->currentIndex());
                ShowLanguageGroup();
                FillGrid();
            }
            return;
        case kLanguageMerge:
            if (auto* check = itemAs<QAbstractButton>(kLanguageMerge)) {
                // The setting every score screen of the class shares.
                m_context.applicationState().languageAndKanji = check->isChecked();
                // The edit object keeps its own merge state, so changing the shared setting is not
                // enough. It must be told before the rows are read again.
                m_edit.SetLanguageMerged(check->isChecked());
                FillGrid();
            }
            return;
        case kAddRow:
            AddRow();
            return;
        case kDeleteRow:
            DeleteRow();
            return;
        case kUp:
        case kDown:
            Move(id == kUp);
            return;
        case kClose:
            endDialog(kDialogResult);
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

long CClsRepScoreSubjectPoint::onMessage(int message, const std::any& payload) {
    if (message == controls::WM_EXGRID_CELLCHANGED) {
        if (const auto* notice = std::any_cast<controls::GridCellNotice>(&payload)) {
            // The notice names only the cell, so the new text is read from the grid. A missing
            // cell counts as empty text, which for the tick column means hidden.
            const QString text = m_grid.GetCellText(notice->columnName, notice->row).value_or(QString());
            if (notice->columnName == kNameColumn) {
                m_edit.Rename(notice->row, text);
            } else if (notice->columnName == kShownColumn) {
                // The whole text is compared: "11" shows the entry, and "01" or other text hides
                // it. The grid already displays the change, so no refill is needed here.
                m_edit.SetShown(notice->row, text == kTicked);
            }
        }
        return 0;
    }
    return Dialog::onMessage(message, payload);
}

void CClsRepScoreSubjectPoint::AddRow() {
    const int current = CurrentRow();
    // The column is remembered before FillGrid moves the current cell, so the user stays in the
    // same column on the new row. With no current cell the name column is used, ready for typing.
    const QString column = m_grid.currentCell() ? m_grid.GetCurrentCell().column->name : kNameColumn;
    const int row = m_edit.AddAfter(current);
    FillGrid();
    // A negative row means nothing was added, and the selection FillGrid made then stands.
    if (row >= 0) {
        MakeCurrent(row, column);
    }
}

// The edit object decides whether the row may go. The grid is rebuilt only after a real deletion,
// so a refusal leaves the selection where it was.
void CClsRepScoreSubjectPoint::DeleteRow() {
    const int row = CurrentRow();
    switch (m_edit.Delete(row)) {
        case ScoreListOrderEdit::Deleted::NoRow:
            return;
        case ScoreListOrderEdit::Deleted::Standard:
            platform::ui::messageBox(
                this,
                QString::fromUtf16(m_edit.mode() == ScoreListOrderEdit::kSubjects ? kStandardSubjectMessage
                                                                                  : kStandardColumnMessage),
                QString::fromUtf16(common::kErrorCaption), platform::ui::MessageIcon::Exclamation);
            return;
        case ScoreListOrderEdit::Deleted::Done:
            FillGrid();
            if (m_edit.RowCount() > 0) {
                // The row above becomes current: deleting row 3 selects row 2. Deleting row 0
                // selects the new row 0, because the index is held at zero.
                MakeCurrent(std::max(0, row - 1), kShownColumn);
            }
            return;
    }
}

void CClsRepScoreSubjectPoint::Move(bool up) {
    const int row = CurrentRow();
    if (row < 0) {
        return;
    }
    // This must be read before FillGrid, which resets the current cell to the first column.
    const QString column = m_grid.GetCurrentCell().column->name;
    if (up ? m_edit.MoveUp(row) : m_edit.MoveDown(row)) {
        FillGrid();
        // The selection follows the moved entry, so repeated clicks carry it on: moving row 4 up
        // selects row 3, moving it down selects row 5.
        MakeCurrent(up ? row - 1 : row + 1, column);
    }
}

// The header leaves onOK and onCancel empty, so the window's close command needs its own way out.
// It gives the same result as the close button.
void CClsRepScoreSubjectPoint::closeEvent(QCloseEvent* event) {
    endDialog(kDialogResult);
    event->accept();
}

void CClsRepScoreSubjectPoint::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    QPainter painter(this);
    // The band is filled after the base class has painted the background and before the lines,
    // which would otherwise be covered.
    painter.fillRect(kBand, QColor(kBandColour));
    painter.setPen(Qt::black);
    painter.drawLine(25, 97, 216, 97);
    // This line runs on to x 250, past the band's end at 216, to close the top of the scroll bar's
    // area. The right-hand line therefore starts at y 129 and not at the band's top.
    painter.drawLine(25, 129, 250, 129);
    painter.drawLine(76, 97, 76, 129);
    painter.drawLine(216, 97, 216, 129);
    painter.drawLine(25, 97, 25, 370);
    painter.drawLine(250, 129, 250, 370);
    painter.drawLine(25, 370, 251, 370);
}

}  // namespace reports::classscreens

/*
 * Shows one grade's pupils of this year beside those of last year and lets the teacher match, lock
 * and release them. PupilMatchingRows holds the rows, the edited state and the saving; the dialog
 * changes them through it and then redraws the whole grid with ShowRows, so the grid is never the
 * source of the data. m_rows is created in onInitDialog before the first LoadGrade, and every
 * later action relies on it. A click on 変更 opens the small target dialog, which works on the row
 * in m_selectedRow and calls back into ChangeTarget or ReleaseMatch. Leaving a grade or the dialog
 * with edits asks about saving first.
 */
#include "totals/screens/CYearComparisonOutputVerificationDlg.h"

#include "app/CMainFrame.h"
#include "app/CNewClsWait.h"
#include "app/GridRows.h"
#include "app/ScreenColours.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/ColorRef.h"
#include "platform/paint/Font.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "totals/screens/CYearComparisonOutputDlg.h"
#include "totals/screens/YearComparisonIds.h"
#include "totals/screens/YearComparisonLeftOut.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

namespace totals::screens {

using namespace yearids;
using platform::paint::ColorRef;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

constexpr char16_t kVerificationLoadingPupils[] = u"児童情報を取得しています...";
constexpr char16_t kLoadingMatches[] = u"照合情報を取得しています...";
constexpr char16_t kVerificationWorking[] = u"処理しています...";
constexpr char16_t kDuplicateMessage[] = u"データに重複がありました。\r\n重複したデータは照合されません。";
constexpr char16_t kVerificationCaption[] = u"経年比較";
constexpr char16_t kSaveQuestion[] = u"データが編集されています。保存しますか？";
constexpr char16_t kSaveCaption[] = u"保存確認";
constexpr char16_t kDiscardQuestion[] = u"今までの入力を破棄し，前回保存した状態に戻します。";
constexpr char16_t kDiscardCaption[] = u"取消確認";
constexpr char16_t kTargetFormat[] = u"%1組 %2番 %3";

constexpr int kVerificationRowHeight = 21;
constexpr int kVerificationGridStyle = 0x3f;
constexpr int kVerificationFirstGrade = 2;
constexpr int kVerificationBandHeight = 42;
// Last year's heading spans 変更 and the four columns after it, 40 + 57 + 30 + 130 + 113 = 370, and
// 3 more.
constexpr int kLastYearHeaderWidth = 373;

constexpr int kText = controls::kCellLocked | controls::kCellCentred | controls::kCellVCentred;
constexpr int kClassText = kText | controls::kCellWrapped;
constexpr int kLeftText = controls::kCellLocked | controls::kCellLinesAtLeftMargin | controls::kCellVCentred;
constexpr int kLockBox = controls::kCellSelectable | controls::kCellCentred | controls::kCellVCentred;

// The columns of the grid: row number, this year's side, 変更, last year's side, the two ids, the lock.
enum Column {
    // These values index kWidths and the texts in ShowRows, and up to kOldCode they are also the
    // offsets of the heading labels from kFirstBandStatic. A new column has to be entered in all
    // of them at the same position.
    kRowNumber,
    kClass,
    kNumber,
    kName,
    kCode,
    kChange,
    kOldClass,
    kOldNumber,
    kOldName,
    kOldCode,
    kOldId,
    kPupilId,
    kLock,
    kColumns
};
const QString kChangeColumn = u"変更"_qs;
const QString kLockColumn = u"ロック"_qs;
// The two id columns have width 0: they are filled for each row but take no room on the screen.
constexpr int kWidths[kColumns] = {41, 57, 30, 130, 113, 40, 57, 30, 130, 113, 0, 0, 37};

constexpr ColorRef kLockedOdd = 0xE6D8AD;   // RGB(173, 216, 230)
constexpr ColorRef kLockedEven = 0xD3D3D3;  // RGB(211, 211, 211)
constexpr ColorRef kBand = 0xE0FFFF;        // RGB(255, 255, 224)
constexpr QColor kBandLine{128, 128, 128};
// The separators are running sums of kWidths, written out by hand: 41 is the end of the row
// number, and 41 + 330 + 40 + 330 = 741 is the start of the lock column. A changed width must be
// carried over here.
constexpr int kBandFullLines[] = {41, 741};
// Drawn in the lower half only, between the single column headings: 41 + 57 = 98, 98 + 30 = 128,
// 128 + 130 = 258 and so on.
constexpr int kBandLowerLines[] = {98, 128, 258, 371, 411, 468, 498, 628};

QString columnName(int c) {
    // Only 変更 and ロック have names of their own, because cellClicked tells these two columns apart
    // by name. The others are named by their index.
    return c == kChange ? kChangeColumn : c == kLock ? kLockColumn : QString::number(c);
}

QColor colour(ColorRef c) {
    // Red is in the lowest byte. For 0xE6D8AD this gives 0xAD = 173 red, 0xD8 = 216 green and 0xE6
    // = 230 blue.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A class name of three, four or five characters takes the main window's smaller fonts, so that it stands whole in
// its 組 column; shorter names keep the column's font.
constexpr int kClassNameFonts[] = {27, 28, 29};
constexpr int kFirstShrunkLength = 3;

std::optional<QFont> classNameFont(const QString& name) {
    // The length picks the font: three characters give index 0 and font 27, five give index 2 and
    // font 29. Two characters give -1 and six give 3, both outside the table, so the column's font
    // stays.
    const qsizetype at = name.size() - kFirstShrunkLength;
    const app::CMainFrame* frame = app::GetMainFrame();
    if (at < 0 || at >= static_cast<qsizetype>(std::size(kClassNameFonts)) || !frame) {
        return std::nullopt;
    }
    const platform::paint::Font* font = frame->GetFont(kClassNameFonts[at]);
    return font ? std::optional<QFont>(font->qfont()) : std::nullopt;
}

}  // namespace

// Without a parent of its own the dialog stands over the owner. The owner may be null, which is
// why save tests it before calling setMatched.
CYearComparisonOutputVerificationDlg::CYearComparisonOutputVerificationDlg(classcontext::CClassContext& context,
                                                                           std::vector<YearComparisonClass> classes,
                                                                           QString archive,
                                                                           CYearComparisonOutputDlg* owner,
                                                                           QWidget* parent)
    : Dialog(kMatchingTemplate, platform::ui::WindowKind::Dialog, parent ? parent : owner),
      m_context(context),
      m_classes(std::move(classes)),
      m_archive(std::move(archive)),
      m_owner(owner) {}

CYearComparisonOutputVerificationDlg::~CYearComparisonOutputVerificationDlg() = default;

int CYearComparisonOutputVerificationDlg::chosenGrade() const {
    // Entry 0 of the grade combo is grade 2, so index 3 stands for grade 5.
    return kVerificationFirstGrade + m_gradeIndex;
}

void CYearComparisonOutputVerificationDlg::setUpGrids() {
    std::vector<app::GridColumnSetup> columns;
    for (int c = 0; c < kColumns; ++c) {
        const int flags = c == kLock                                                   ? kLockBox
                          : c == kClass || c == kOldClass                              ? kClassText
                          : c == kName || c == kCode || c == kOldName || c == kOldCode ? kLeftText
                                                                                       : kText;
        const controls::GridCellType type = c == kLock     ? controls::GridCellType::CheckBox
                                            : c == kChange ? controls::GridCellType::Button
                                                           : controls::GridCellType::Text;
        columns.push_back({columnName(c), kWidths[c], type, flags});
    }
    app::SetupGridColumns(*this, m_grid, {kVerificationGridStyle, kVerificationRowHeight, kMatchGrid, columns});
    m_grid.setExternalScrollBars(kMatchScrollBar, 0);
    app::SetupGridColumns(*this, m_header,
                          {kVerificationGridStyle,
                           kVerificationRowHeight,
                           kHeaderGrid,
                           {{u"0"_qs, kWidths[kClass] + kWidths[kNumber] + kWidths[kName] + kWidths[kCode],
                             controls::GridCellType::Text, kText},
                            {u"1"_qs, kLastYearHeaderWidth, controls::GridCellType::Text, kText}}});
    // The header grid scrolls in neither direction and the pupil grid only vertically, so the
    // headings stay over their columns.
    m_header.setScrollingDisabled(true, true);
    m_grid.setScrollingDisabled(false, true);
    placeBand();
}

// The band of headings above the rows: the header grid over the two sides in its upper half, the column headings
// in its lower half, 番号 and ロック over its whole height, each over its column.
void CYearComparisonOutputVerificationDlg::placeBand() {
    // Everything is placed from the grid's own position, so the grid must have its geometry before
    // this runs.
    const QRect grid = m_grid.geometry();
    const int top = grid.y() - kVerificationBandHeight;
    const int half = kVerificationBandHeight / 2;
    // Element c is the left edge of column c, summed from the widths before it: the number column
    // starts at 41 + 57 = 98. The extra last element holds the total width.
    std::array<int, kColumns + 1> left{};
    for (int c = 0; c < kColumns; ++c) {
        left[static_cast<size_t>(c) + 1] = left[static_cast<size_t>(c)] + kWidths[c];
    }
    m_header.setGeometry(grid.x() + left[kClass], top, left[kChange] - left[kClass] + kLastYearHeaderWidth, half);
    m_header.Refresh(1);
    const auto place = [&](int id, int column, bool whole) {
        if (QWidget* label = item(id)) {
            // One pixel is left free at the left and at the top so that the separators drawn by
            // paintEvent stay visible. A label over the whole band is 42 - 2 = 40 high, one in the
            // lower half 21 - 2 = 19.
            label->setGeometry(grid.x() + left[static_cast<size_t>(column)] + 1, whole ? top + 1 : top + half + 1,
                               kWidths[column] - 1, (whole ? kVerificationBandHeight : half) - 2);
        }
    };
    place(kFirstBandStatic, kRowNumber, true);
    for (int c = kClass; c <= kOldCode; ++c) {
        place(kFirstBandStatic + c, c, false);
    }
    place(kLastBandStatic, kLock, true);
}

bool CYearComparisonOutputVerificationDlg::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    setUpGrids();
    if (auto* combo = itemAs<QComboBox>(kGradeCombo)) {
        for (int g = kVerificationFirstGrade; g <= yearcomparison::kGrades; ++g) {
            // The digit is full-width: adding 2 to '０' gives '２', so the entry reads ２年. This
            // holds for grades of one digit.
            combo->addItem(QString(QChar(u'０' + g)) + u"年"_qs, g);
        }
        // The first entry is selected before the signal is connected, because changeGrade uses
        // m_rows, which is created only further down.
        combo->setCurrentIndex(0);
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { changeGrade(); });
    }
    std::vector<YearComparisonClass> leftOut;
    {
        app::CNewClsWait wait;
        wait.message = QString::fromUtf16(kVerificationLoadingPupils);
        wait.Create(this);
        CDbYearComparison data(m_context, m_classes);
        // Building this year's records goes through all classes, so it is done once here and the
        // rows serve every grade chosen later. The unreadable classes are asked for afterwards.
        m_rows = std::make_unique<PupilMatchingRows>(m_archive, data.BuildThisYearRecords());
        leftOut = data.unreadableClasses();
    }
    LoadGrade(chosenGrade());
    for (const int id : {kNameAndCodeRadio, kShowAllRadio}) {
        if (auto* radio = itemAs<QRadioButton>(id)) {
            radio->setChecked(true);
        }
    }
    // After an import the teacher has already seen this list, and the caller has said so through
    // SetLeftOutTold.
    if (!m_leftOutTold) {
        TellClassesLeftOut(this, leftOut);
    }
    return true;
}

void CYearComparisonOutputVerificationDlg::LoadGrade(int grade) {
    app::CNewClsWait wait;
    wait.message = QString::fromUtf16(kLoadingMatches);
    wait.Create(this);
    // The rows are loaded before anything is drawn, since ShowRows at the end takes its contents
    // from m_rows.
    m_rows->LoadGrade(grade);
    m_header.DeleteAllRows();
    m_header.AddCell(u"0"_qs, controls::kAppendPosition, kVerificationRowHeight,
                     PupilMatchingRows::ThisYearHeading(grade));
    m_header.AddCell(u"1"_qs, controls::kAppendPosition, kVerificationRowHeight,
                     PupilMatchingRows::LastYearHeading(grade));
    m_header.SetRowColors(0, controls::kKeepColor, kBand);
    ShowRows(RowsFrom::Top);
}

void CYearComparisonOutputVerificationDlg::ShowRows(RowsFrom from) {
    // The scroll position is read before the rows are deleted, as the rebuilt grid is scrolled
    // back to it at the end.
    const int scrolled = m_grid.scrollPosition().y();
    m_grid.DeleteAllRows();
    const std::vector<MatchingRow>& rows = m_rows->rows();
    const int count = static_cast<int>(rows.size());
    for (int r = 0; r < count; ++r) {
        const MatchingRow& row = rows[static_cast<size_t>(r)];
        const QString texts[kColumns] = {QString::number(r + 1),
                                         row.thisYear.className,
                                         row.thisYear.number,
                                         row.thisYear.name,
                                         row.thisYear.code,
                                         {},
                                         row.lastYear.className,
                                         row.lastYear.number,
                                         row.lastYear.name,
                                         row.lastYear.code,
                                         QString::number(row.lastYear.isEmpty() ? -1 : row.lastYear.lastYearId),
                                         QString::number(row.thisYear.isEmpty() ? -1 : row.thisYear.pupilId),
                                         row.lock};
        for (int c = 0; c < kColumns; ++c) {
            controls::GridCell* cell = m_grid.AddCell(c, controls::kAppendPosition, kVerificationRowHeight, texts[c]);
            // Where last year's side is empty there is no match to change, so the cell is plain
            // text instead of a button. cellClicked refuses such rows by the same test.
            if (cell && c == kChange && row.lastYear.isEmpty()) {
                cell->type = controls::GridCellType::Text;
            }
            if (cell && (c == kClass || c == kOldClass)) {
                cell->font = classNameFont(texts[c]);
            }
        }
        colourRow(r);
    }
    // Every fifth row is set off from the next.
    for (int r = 0; r < count; ++r) {
        // The gap is split between two neighbours: with ten rows, index 4 gets an inset below and
        // index 5 one above. Index 9 is the last row and gets none, as no row follows it.
        const bool below = (r + 1) % 5 == 0 && r + 1 < count;
        const bool above = r % 5 == 0 && r > 0;
        m_grid.SetRowInsets(r, above ? 1 : 0, below ? 1 : 0);
    }
    // No cell counts as changed after a rebuild; whether there is something to save is answered by
    // m_rows->edited().
    m_grid.clearChangedCells();
    if (from == RowsFrom::Top) {
        m_grid.Refresh(1);
        return;
    }
    // A lock or a match changed rows the teacher has in view: the grid stays there.
    m_grid.Refresh(4);
    m_grid.OnVScroll(controls::kScrollToPosition, scrolled);
}

void CYearComparisonOutputVerificationDlg::colourRow(int r) {
    const MatchingRow& row = m_rows->rows()[static_cast<size_t>(r)];
    // Complete pairs, and rows empty on both sides, show their lock through the back colour. A row
    // with one side only keeps the default back and has its lock cell set to grey instead.
    if (row.isPair() || (row.thisYear.isEmpty() && row.lastYear.isEmpty())) {
        // The index r starts at 0, so kLockedOdd falls on the rows numbered 2, 4, 6 on the screen
        // and kLockedEven on 1, 3, 5.
        const ColorRef back = !row.isLocked() ? controls::kDefaultColor : r % 2 == 1 ? kLockedOdd : kLockedEven;
        m_grid.SetRowColors(r, controls::kKeepColor, back);
    } else {
        m_grid.SetRowColors(r, controls::kKeepColor, controls::kDefaultColor);
        m_grid.SetCellColors(kLock, r, kLockedEven, controls::kKeepColor);
    }
}

void CYearComparisonOutputVerificationDlg::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kNameAndCodeRadio:
            // The radio only notes the method; nothing is matched until the automatic matching
            // button is pressed.
            m_method = MatchMethod::NameAndCode;
            break;
        case kNameRadio:
            m_method = MatchMethod::Name;
            break;
        case kCodeRadio:
            m_method = MatchMethod::Code;
            break;
        case kAutoMatchButton:
            autoMatch();
            break;
        case kLockAllButton:
            m_rows->LockAll();
            ShowRows(RowsFrom::Kept);
            break;
        case kUnlockAllButton:
            m_rows->UnlockAll();
            ShowRows(RowsFrom::Kept);
            break;
        case kShowAllRadio:
            selectDisplay(true);
            break;
        case kUnlockedOnlyRadio:
            selectDisplay(false);
            break;
        case yearids::kSaveButton:
            save();
            break;
        case kCancelEditsButton:
            cancelEdits();
            break;
        case kCloseMatchingButton:
            close();
            break;
        default:
            break;
    }
}

long CYearComparisonOutputVerificationDlg::onMessage(int message, const std::any& payload) {
    if (message == controls::WM_EXGRID_CELLCLICK) {
        // The pointer form of any_cast yields null for a payload of another type instead of
        // throwing. The message counts as handled either way.
        if (const auto* notice = std::any_cast<controls::GridCellNotice>(&payload)) {
            cellClicked(notice->columnName, notice->row);
        }
        return 0;
    }
    return Dialog::onMessage(message, payload);
}

void CYearComparisonOutputVerificationDlg::cellClicked(const QString& column, int row) {
    // Clicks outside the current rows are dropped here, so the row can be used as an index below.
    if (row < 0 || row >= static_cast<int>(m_rows->rows().size())) {
        return;
    }
    // Kept counting from 1, as shown in the grid. A click on index 4 stores 5, which the target
    // dialog shows in its field and turns back into 4 for its calls.
    m_selectedRow = row + 1;
    if (column == kLockColumn) {
        // The lock is switched in the rows, and the rebuilt grid then shows the result; the check
        // box itself is not read.
        m_rows->ToggleLock(row);
        ShowRows(RowsFrom::Kept);
        return;
    }
    if (column != kChangeColumn) {
        return;
    }
    const MatchingRow& r = m_rows->rows()[static_cast<size_t>(row)];
    // A locked match has to be unlocked before it can be changed or released.
    if (r.isLocked() || r.lastYear.isEmpty()) {
        return;
    }
    // The description is built before the dialog opens. While it is open, ChangeTarget or
    // ReleaseMatch can alter the rows that r refers to, so r must not be used after doModal.
    CYearComparisonOutputVerificationUpdateSettingDlg target(
        QString::fromUtf16(kTargetFormat).arg(r.lastYear.className, r.lastYear.number, r.lastYear.name), *this);
    target.doModal();
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->activateWindow();
    }
    m_grid.ClearSelection();
    m_grid.Refresh(0);
}

void CYearComparisonOutputVerificationDlg::autoMatch() {
    bool duplicates = false;
    {
        // The block takes the wait window away before the message about duplicates comes up.
        app::CNewClsWait wait;
        wait.message = QString::fromUtf16(kLoadingMatches);
        wait.Create(this);
        duplicates = m_rows->AutoMatch(m_method);
    }
    if (duplicates) {
        platform::ui::messageBox(this, QString::fromUtf16(kDuplicateMessage), QString::fromUtf16(kVerificationCaption),
                                 MessageIcon::Exclamation);
    }
    // The grid is redrawn even when duplicates were found, because the pupils without a duplicate
    // may have been matched.
    ShowRows(RowsFrom::Kept);
}

bool CYearComparisonOutputVerificationDlg::ChangeTarget(int target, int source) {
    bool done = false;
    {
        app::CNewClsWait wait;
        wait.message = QString::fromUtf16(kVerificationWorking);
        wait.Create(this);
        // Both arguments are row indexes from 0. When the rows refuse the target, the grid is left
        // alone and false tells the target dialog to stay open.
        done = m_rows->ChangeTarget(target, source);
    }
    if (!done) {
        platform::ui::messageBox(this, u"指定された照合対象番号とは照合できません。"_qs, u"エラー"_qs,
                                 MessageIcon::Stop);
        return false;
    }
    ShowRows(RowsFrom::Kept);
    return true;
}

void CYearComparisonOutputVerificationDlg::ReleaseMatch(int row) {
    {
        app::CNewClsWait wait;
        wait.message = QString::fromUtf16(kVerificationWorking);
        wait.Create(this);
        m_rows->ReleaseMatch(row);
    }
    ShowRows(RowsFrom::Kept);
}

void CYearComparisonOutputVerificationDlg::selectDisplay(bool all) {
    // True when the wanted display is already there: for all = true and unlockedOnly() = false
    // both sides are true. Clicking the chosen radio again then costs no rebuild.
    if (all == !m_rows->unlockedOnly()) {
        return;
    }
    app::CNewClsWait wait;
    wait.message = QString::fromUtf16(kVerificationWorking);
    wait.Create(this);
    if (all) {
        m_rows->ShowAll();
    } else {
        m_rows->ShowUnlockedOnly();
    }
    ShowRows(RowsFrom::Kept);
}

bool CYearComparisonOutputVerificationDlg::save() {
    const platform::ui::WaitCursor busy;
    // A failed save returns false before the owner is marked as matched. changeGrade then puts the
    // old grade back, and close leaves the dialog open.
    if (!m_rows->SaveMatches()) {
        return false;
    }
    if (m_owner) {
        m_owner->setMatched();
    }
    return true;
}

void CYearComparisonOutputVerificationDlg::changeGrade() {
    auto* combo = itemAs<QComboBox>(kGradeCombo);
    // Nothing happens for the grade already shown or for a combo without a selection, whose index
    // is -1.
    if (!combo || combo->currentIndex() == m_gradeIndex || combo->currentIndex() < 0) {
        return;
    }
    if (m_rows->edited()) {
        const int answer =
            platform::ui::messageBox(this, QString::fromUtf16(kSaveQuestion), QString::fromUtf16(kSaveCaption),
                                     MessageIcon::Question, MessageButtons::YesNoCancel);
        // Cancel and a failed save both keep the grade. No falls through, and loading the other
        // grade leaves the edits unsaved.
        if (answer == platform::ui::IDCANCEL || (answer == platform::ui::IDYES && !save())) {
            // The combo already shows the new grade and has to be set back; with its signals
            // blocked this does not call changeGrade again.
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(m_gradeIndex);
            return;
        }
    }
    // The index is stored first because chosenGrade computes the grade from it.
    m_gradeIndex = combo->currentIndex();
    LoadGrade(chosenGrade());
    if (auto* radio = itemAs<QRadioButton>(kShowAllRadio)) {
        radio->setChecked(true);
    }
}

void CYearComparisonOutputVerificationDlg::cancelEdits() {
    if (!m_rows->edited()) {
        return;
    }
    if (platform::ui::messageBox(this, QString::fromUtf16(kDiscardQuestion), QString::fromUtf16(kDiscardCaption),
                                 MessageIcon::Exclamation, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    // The edits are dropped by loading the shown grade once more.
    LoadGrade(chosenGrade());
    if (auto* radio = itemAs<QRadioButton>(kShowAllRadio)) {
        radio->setChecked(true);
    }
}

void CYearComparisonOutputVerificationDlg::close() {
    // The rows may not exist yet if the dialog is closed before onInitDialog has created them;
    // then there is nothing to save.
    if (m_rows && m_rows->edited()) {
        const int answer =
            platform::ui::messageBox(this, QString::fromUtf16(kSaveQuestion), QString::fromUtf16(kSaveCaption),
                                     MessageIcon::Question, MessageButtons::YesNoCancel);
        if (answer == platform::ui::IDCANCEL || (answer == platform::ui::IDYES && !save())) {
            return;
        }
    }
    endDialog(2);
}

void CYearComparisonOutputVerificationDlg::showEvent(QShowEvent* event) {
    Dialog::showEvent(event);
    // The band is placed again on showing, so that it follows the position the grid has by then.
    placeBand();
}

void CYearComparisonOutputVerificationDlg::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    const QRect grid = m_grid.geometry();
    const QRect band(grid.x(), grid.y() - kVerificationBandHeight, grid.width(), kVerificationBandHeight);
    QPainter painter(this);
    painter.fillRect(band, colour(kBand));
    painter.setPen(kBandLine);
    // An outline drawn with a one-pixel pen reaches one pixel beyond the given width and height,
    // so the rectangle is made smaller by one to stay inside the band.
    painter.drawRect(band.adjusted(0, 0, -1, -1));
    for (const int x : kBandFullLines) {
        painter.drawLine(band.x() + x, band.top(), band.x() + x, band.bottom());
    }
    const int middle = band.y() + kVerificationBandHeight / 2;
    // The middle line runs from 41 to 741 only, so the row number and ロック headings keep the whole
    // height.
    painter.drawLine(band.x() + kBandFullLines[0], middle, band.x() + kBandFullLines[1], middle);
    for (const int x : kBandLowerLines) {
        painter.drawLine(band.x() + x, middle, band.x() + x, band.bottom());
    }
    painter.drawLine(grid.left(), grid.bottom(), grid.right(), grid.bottom());
}

CYearComparisonOutputVerificationUpdateSettingDlg::CYearComparisonOutputVerificationUpdateSettingDlg(
    QString description, CYearComparisonOutputVerificationDlg& owner)
    : Dialog(kTargetTemplate, platform::ui::WindowKind::Dialog, &owner),
      m_description(std::move(description)),
      m_owner(owner) {}

bool CYearComparisonOutputVerificationUpdateSettingDlg::onInitDialog() {
    setItemText(kTargetEdit, QString::number(m_owner.selectedRowNumber()));
    setItemText(kTargetDescription, m_description);
    // The up-down steps from the number in the field, typed or not.
    if (m_spin.SubclassDlgItem(kTargetSpin, this)) {
        m_spin.SetBuddy(itemAs<QLineEdit>(kTargetEdit));
        m_spin.SetRange(kTargetLowest, kTargetHighest);
    }
    // Only rows up to the number of this year's rows can be released: with a count of 30, row 30
    // enables the button and row 31 does not.
    enableItem(kReleaseButton, m_owner.CountThisYearRows() >= m_owner.selectedRowNumber());
    return true;
}

void CYearComparisonOutputVerificationUpdateSettingDlg::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    // The field and the grid count from 1, the owner's methods from 0, so both numbers are lowered
    // by one.
    const int source = m_owner.selectedRowNumber() - 1;
    switch (id) {
        case kChangeButton:
            // A text that is no number counts as 0, which no row has.
            if (m_owner.ChangeTarget(itemNumber(kTargetEdit) - 1, source)) {
                endDialog(1);
            }
            break;
        case kReleaseButton:
            m_owner.ReleaseMatch(source);
            endDialog(1);
            break;
        case kTargetCloseButton:
            endDialog(2);
            break;
        default:
            break;
    }
}

}  // namespace totals::screens

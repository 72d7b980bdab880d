/*
 * Shows the classes of the grade total as a grid of tick boxes and names, and carries out the
 * user's ticking, reordering, import, deletion and export. Grid row r stands for m_rows[r], a
 * pointer to a record obtained through m_setting, so ShowRows has to follow each change of the
 * list to keep the two in step. Ticks reach the records in Move, for the two rows it swaps, and in
 * Save, for the changed cells. A new order goes into the records' ranks at once, but is handed
 * over for storing in Save.
 */
#include "totals/screens/CSclYearTTLSetClass.h"

#include "app/CMainFrame.h"
#include "app/CommonDialogs.h"
#include "app/ControlFonts.h"
#include "app/GridRows.h"
#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "controls/grid/GridMessages.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Prompts.h"
#include "store/ArchiveBounds.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/ExternalClassFiles.h"
#include "totals/screens/GradeTotalScreenIds.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>

namespace totals::screens {

using namespace classchoice;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// The heading text doubles as the key of the column: the grid calls below name a cell by this text
// and its row.
const QString kUsed = QString::fromUtf16(kUsedColumn);
const QString kSetClassName = QString::fromUtf16(kNameColumn);
// ShowRows writes these two texts and checked() compares a cell with the first, so a box counts as
// ticked on an exact match.
const QString kTicked = u"11"_qs;
const QString kUnticked = u"01"_qs;
// Also gives paintEvent the place of the line between the two headings, so the line follows a
// change of this width.
constexpr int kUsedWidth = 43;
constexpr int kNameWidth = 255;
constexpr int kUsedFlags = 74;
constexpr int kNameFlags = 99;
constexpr int kRowHeight = 21;
constexpr int kGridStyle = 8;
constexpr int kPathLength = 255;
constexpr int kFolderLength = 220;
// Row backgrounds: the open class, this installation's other classes, imported classes.
constexpr controls::ColorRef kOwnRowColour = 0xA9A9A9;
constexpr controls::ColorRef kLocalRowColour = 0xFFFFFF;
constexpr controls::ColorRef kImportedRowColour = 0x7AA0FF;
// The light yellow band behind the grid and its headings, 450 pixels high.
constexpr QRgb kBandColour = qRgb(255, 255, 224);
constexpr int kBandHeight = 450;

// The pointer is dereferenced as it comes, so a class has to be open whenever this is called.
classcontext::CClassContext& context() {
    return *classdata::OpenClassContext();
}

}  // namespace

CSclYearTTLSetClass::CSclYearTTLSetClass(CDbGradeTotalSetting& setting, QWidget* parent)
    : Dialog(kTemplate, platform::ui::WindowKind::Screen, parent), m_setting(setting) {}

// Prepares the controls but loads no data: the rows and the folder text come with WM_SCREEN_INIT.
// False when the grid's columns cannot be set up.
bool CSclYearTTLSetClass::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    std::vector<app::ControlFont> fonts;
    for (const int id : {kUsedHeading, kNameHeading, kPathLabel, kMoveLabel, kExportNote, kFolderNote, kFolderLabel,
                         kCopyNote, kImportButton, kBrowseButton, kDeleteButton, kUpButton, kDownButton, kExportButton,
                         kCopyButton, kSaveButton, kCancelButton}) {
        fonts.push_back({id, 1});
    }
    app::ApplyControlFonts(*this, fonts);
    if (!app::SetupGridColumns(*this, m_grid,
                               {kGridStyle,
                                kRowHeight,
                                kGrid,
                                {{kUsed, kUsedWidth, controls::GridCellType::CheckBox, kUsedFlags},
                                 {kSetClassName, kNameWidth, controls::GridCellType::Text, kNameFlags}}})) {
        return false;
    }
    m_grid.setExternalScrollBars(kGridBar, 0);
    if (auto* path = itemAs<QLineEdit>(kPathEdit)) {
        platform::ui::limitCharacters(*path, kPathLength);
    }
    if (auto* folder = itemAs<QLineEdit>(kFolderEdit)) {
        platform::ui::limitCharacters(*folder, kFolderLength);
        // The folder is shown for copying and comes from the class settings; it is not edited
        // here.
        folder->setReadOnly(true);
    }
    // In admin mode importing and deleting are closed to the user, while ticking, moving,
    // exporting and saving stay available.
    if (common::GetConfig().adminMode()) {
        for (const int id : {kImportGroup, kPathLabel, kPathEdit, kImportButton, kBrowseButton, kDeleteButton}) {
            enableItem(id, false);
        }
    }
    return true;
}

long CSclYearTTLSetClass::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_INIT:
            ShowRows(true);
            setItemText(kFolderEdit, QDir::toNativeSeparators(context().screen().classSetting.externalClassFolder));
            return 0;
        case app::WM_SCREEN_MAYCLOSE:
            if (m_grid.changedCells().empty()) {
                m_grid.clearChangedCells();
                return app::kScreenMayClose;
            }
            // Yes closes if the save succeeds, No closes without saving. Cancel and a failed save
            // both answer -1 instead of kScreenMayClose.
            switch (platform::ui::messageBox(this, u"データが編集されています。保存しますか？"_qs, u"保存確認"_qs,
                                             MessageIcon::Question, MessageButtons::YesNoCancel)) {
                case platform::ui::IDYES:
                    return Save() ? app::kScreenMayClose : -1;
                case platform::ui::IDNO:
                    return app::kScreenMayClose;
                default:
                    return -1;
            }
        default:
            return Dialog::onMessage(message, payload);
    }
}

void CSclYearTTLSetClass::onCommand(int id, int code) {
    switch (id) {
        case kBrowseButton:
            Browse();
            return;
        case kImportButton:
            Import();
            return;
        case kDeleteButton:
            DeleteImported();
            return;
        case kUpButton:
            Move(true);
            return;
        case kDownButton:
            Move(false);
            return;
        case kExportButton:
            Export();
            return;
        case kCopyButton:
            CopyFolder();
            return;
        case kSaveButton:
            if (app::CMainFrame* frame = app::GetMainFrame()) {
                frame->RunSaveAnimation();
            }
            // Save shows no message of its own, so this button reports the failure. The animation
            // has already run by then, whatever the result.
            if (!Save()) {
                error(QString::fromUtf16(kNotSavedMessage));
            }
            return;
        case kCancelButton:
            ShowRows(true);
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

// Grade 3 and class "2" give "3年2組".
QString CSclYearTTLSetClass::classLabel(const QString& className) const {
    return u"%1年%2組"_qs.arg(context().screen().classSetting.grade).arg(className);
}

void CSclYearTTLSetClass::error(const QString& text) {
    platform::ui::messageBox(this, text, QString::fromUtf16(kErrorCaption), MessageIcon::Exclamation);
}

// Existing grid rows are rewritten, missing ones added and surplus ones removed, so the grid is
// not rebuilt from nothing. With 5 grid rows and 3 records, rows 0 to 2 are rewritten, then rows 4
// and 3 are deleted.
void CSclYearTTLSetClass::ShowRows(bool reload) {
    if (reload) {
        m_setting.LoadClassRows(m_rows);
    }
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const GradeTotalClassRow& row = *m_rows[static_cast<size_t>(r)];
        const QString box = row.used ? kTicked : kUnticked;
        if (r < m_grid.GetRowCount()) {
            m_grid.SetCellText(kUsed, r, box, true, false);
            m_grid.SetCellText(kSetClassName, r, classLabel(row.className), true, false);
        } else {
            m_grid.AddCell(kUsed, r, kRowHeight, box);
            m_grid.AddCell(kSetClassName, r, kRowHeight, classLabel(row.className));
        }
        // The open class is tested first, so it keeps its own colour even when its record is also
        // marked samePc.
        m_grid.SetRowColors(r, 0, row.ownClass ? kOwnRowColour : row.samePc ? kLocalRowColour : kImportedRowColour);
    }
    while (m_grid.GetRowCount() > static_cast<int>(m_rows.size())) {
        m_grid.DeleteRow(m_grid.GetRowCount() - 1);
    }
    // Freshly read rows count as unedited. With reload false the list of changed cells is left
    // alone, because the records then hold changes that are not saved yet.
    if (reload) {
        m_grid.clearChangedCells();
    }
    m_grid.Refresh(0);
}

// The grid may have no current cell; the -1 given then is what Move and DeleteImported test for
// before they index m_rows.
int CSclYearTTLSetClass::currentRow() const {
    return m_grid.currentCell() ? m_grid.GetCurrentCell().row : -1;
}

// A cell without text counts as unticked.
bool CSclYearTTLSetClass::checked(int row) const {
    return m_grid.GetCellText(kUsed, row).value_or(QString()) == kTicked;
}

void CSclYearTTLSetClass::Browse() {
    const std::optional<QString> chosen =
        app::ShowZipFileDialog(this, QString::fromUtf16(kOpenTitle), true, itemText(kPathEdit), {}, {});
    if (chosen) {
        platform::ui::showPickedPath(itemAs<QLineEdit>(kPathEdit), QDir::toNativeSeparators(*chosen));
    }
}

// An empty path does nothing. The main frame is disabled while the import runs and enabled again
// before a result is shown, so every outcome below finds it usable. The list is reloaded for a
// successful import alone; the other outcomes end in a message or, for NoPath, silently.
void CSclYearTTLSetClass::Import() {
    const QString path = itemText(kPathEdit);
    if (path.isEmpty()) {
        return;
    }
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame) {
        frame->setEnabled(false);
    }
    const ImportOutcome outcome =
        ImportExternalClass(m_setting, m_rows, path, context().screen().classSetting.externalClassFolder);
    if (frame) {
        frame->setEnabled(true);
    }
    const int grade = context().screen().classSetting.grade;
    switch (outcome.result) {
        case ImportResult::NoPath:
            return;
        case ImportResult::NotAFile:
        case ImportResult::NotGradeTotal:
            error(QString::fromUtf16(kNotExportedFileMessage));
            return;
        case ImportResult::NotZip:
            error(QString::fromUtf16(kNotZipMessage));
            return;
        case ImportResult::TooLarge:
            error(store::ArchiveTooLargeMessage(path));
            return;
        case ImportResult::BadFolder:
            error(QString::fromUtf16(kBadFolderMessage));
            return;
        case ImportResult::OtherGrade:
            error(QString::fromUtf16(kOtherGradeMessage).arg(grade));
            return;
        case ImportResult::AlreadyImported:
            error(QString::fromUtf16(kAlreadyImportedMessage).arg(grade).arg(outcome.className));
            return;
        case ImportResult::CopyFailed:
        case ImportResult::NotRegistered:
            error(QString::fromUtf16(kCopyFailedMessage));
            return;
        case ImportResult::Imported:
            ShowRows(true);
            return;
    }
}

void CSclYearTTLSetClass::DeleteImported() {
    const int row = currentRow();
    // Classes of this installation (samePc) cannot be deleted here. The range test comes first,
    // because it guards the index into m_rows.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[static_cast<size_t>(row)]->samePc) {
        return;
    }
    // A copy, not a reference: the FileKept case reloads m_rows before it builds its message,
    // which still needs the class name and the archive path.
    const GradeTotalClassRow record = *m_rows[static_cast<size_t>(row)];
    const int grade = context().screen().classSetting.grade;
    if (platform::ui::messageBox(this, QString::fromUtf16(kDeleteQuestion).arg(grade).arg(record.className),
                                 QString::fromUtf16(kDeleteCaption), MessageIcon::Question,
                                 MessageButtons::YesNo) != platform::ui::IDYES) {
        return;
    }
    // The wait for an archive in use is set by the two members: the defaults of 32 tries and 250
    // ms come to 32 x 250 = 8000 ms of pauses.
    switch (DeleteExternalClass(m_setting, record, context().screen().classSetting.externalClassFolder, m_waitTries,
                                m_waitPause)) {
        case DeleteResult::InUse:
            platform::ui::messageBox(this, QString::fromUtf16(kInUseMessage).arg(grade).arg(record.className),
                                     QString::fromUtf16(kDeleteCaption), MessageIcon::Exclamation);
            return;
        case DeleteResult::NotWritten:
            error(QString::fromUtf16(kNotDeletedMessage).arg(grade).arg(record.className));
            return;
        case DeleteResult::FileKept:
            ShowRows(true);
            // Class name and path are filled in by one arg call, so a "%1" inside either of them
            // is not taken for a place to fill.
            platform::ui::messageBox(this,
                                     QString::fromUtf16(kFileKeptMessage)
                                         .arg(grade)
                                         .arg(record.className, QDir::toNativeSeparators(record.archivePath)),
                                     QString::fromUtf16(kDeleteCaption), MessageIcon::Exclamation);
            return;
        case DeleteResult::Deleted:
            ShowRows(true);
            return;
    }
}

// Swaps the current row with its neighbour in memory; Save stores the result. Nothing happens
// without a current row, for the first row going up or for the last one going down.
void CSclYearTTLSetClass::Move(bool up) {
    const int row = currentRow();
    const int last = static_cast<int>(m_rows.size()) - 1;
    if (row < 0 || row > last || (up && row == 0) || (!up && row == last)) {
        return;
    }
    // The grid handles an arrow key as if pressed, so that the current cell goes along with the
    // moved class and a repeated click moves the same class on.
    m_grid.HandleKey(up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    // a is the upper and b the lower row of the pair: moving row 2 up and moving row 1 down both
    // give a = 1, b = 2.
    const int a = up ? row - 1 : row;
    const int b = a + 1;
    GradeTotalClassRow& first = *m_rows[static_cast<size_t>(a)];
    GradeTotalClassRow& second = *m_rows[static_cast<size_t>(b)];
    // ShowRows(false) below writes the cells from the records, so the ticks of both rows have to
    // be in their records by then.
    first.used = checked(a);
    second.used = checked(b);
    // Ranks and pointers are both swapped, so each position keeps its rank while the classes
    // change places. With ranks 2 and 3 in rows 1 and 2, the class from row 2 ends in row 1 with
    // rank 2. Swapping just one of them would leave list order and ranks at odds.
    std::swap(first.rank, second.rank);
    std::swap(m_rows[static_cast<size_t>(a)], m_rows[static_cast<size_t>(b)]);
    ShowRows(false);
}

void CSclYearTTLSetClass::Export() {
    const classcontext::CClassContext& ctx = context();
    // The class name of the settings serves as a fallback: the name in the list's own-class row
    // replaces it in the proposed file name.
    QString own = ctx.screen().classSetting.className;
    for (const GradeTotalClassRow* row : m_rows) {
        if (row->ownClass) {
            own = row->className;
        }
    }
    const QString name = QString::fromUtf16(kExportName).arg(ctx.screen().classSetting.grade).arg(own);
    const std::optional<QString> chosen =
        app::ShowZipFileDialog(this, QString::fromUtf16(kSaveTitle), false, {}, app::DocumentsFolder(), name);
    if (!chosen) {
        return;
    }
    // Tested before the export starts, so a path over the limit leaves no file behind.
    if (chosen->size() > kExportPathLimit) {
        platform::ui::messageBox(this, QString::fromUtf16(kPathTooLongMessage), {}, MessageIcon::Exclamation);
        return;
    }
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame) {
        frame->setEnabled(false);
    }
    const bool exported = m_setting.ExportClassArchive(*chosen);
    if (frame) {
        frame->setEnabled(true);
    }
    if (exported) {
        platform::ui::messageBox(this, QString::fromUtf16(kExportedMessage), QString::fromUtf16(kExportedCaption),
                                 MessageIcon::Information);
    } else {
        error(QString::fromUtf16(kExportFailedMessage));
    }
}

void CSclYearTTLSetClass::CopyFolder() {
    if (auto* folder = itemAs<QLineEdit>(kFolderEdit)) {
        // The clipboard gets the field's text directly, not the selection, which is removed again
        // afterwards.
        folder->selectAll();
        (void)platform::clipboard::setText(folder->text());
        folder->deselect();
    }
}

// Copies the ticks of edited rows into the records, then hands over all records with the ranks
// that Move has already changed. After a failure nothing is reloaded, so the edits stay on the
// screen and in the list of changed cells for another try.
bool CSclYearTTLSetClass::Save() {
    for (const controls::GridCellRef& cell : m_grid.changedCells()) {
        // The row of a changed cell is checked against the records before it is used as an index.
        if (cell.row >= 0 && cell.row < static_cast<int>(m_rows.size())) {
            m_rows[static_cast<size_t>(cell.row)]->used = checked(cell.row);
        }
    }
    const bool saved = m_setting.SaveRanksAndFlags(m_rows);
    if (saved) {
        ShowRows(true);
    }
    return saved;
}

void CSclYearTTLSetClass::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    const QWidget* heading = item(kUsedHeading);
    const QWidget* bar = item(kGridBar);
    if (!heading || !bar) {
        return;
    }
    // The band frames the headings, the grid and its scroll bar as one list; the grid covers all of it below the
    // headings, so its outside shows as every grid's does.
    QPainter painter(this);
    // One pixel wider than heading and scroll bar on each side. With the heading at x = 10 and a
    // bar at x = 320 of width 17, the band starts at 9 and is 320 + 17 - 10 + 2 = 329 wide, so its
    // last column is 337, just past the bar's 336.
    const QRect band(heading->x() - 1, heading->y() - 1, bar->x() + bar->width() - heading->x() + 2, kBandHeight);
    painter.fillRect(band, QColor(kBandColour));
    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is shrunk by one to keep the border on the band.
    painter.drawRect(band.adjusted(0, 0, -1, -1));
    const int headingBottom = m_grid.y() - 1;
    painter.drawLine(band.left(), headingBottom, band.right(), headingBottom);
    // Continues the grid's column border up through the headings: a grid at x = 10 puts the line
    // at 10 + 43 = 53.
    const int columnEdge = m_grid.x() + kUsedWidth;
    painter.drawLine(columnEdge, band.top(), columnEdge, headingBottom);
}

}  // namespace totals::screens

// The name list page's files: the roster out as CSV, in from CSV, and pupils with their school codes from a
// workbook. Imports only change the rows; the page's save writes them.
#include "app/CMainFrame.h"
#include "app/CommonDialogs.h"
#include "app/PathChecks.h"
#include "app/TeacherDataGuard.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/fs/AtomicFile.h"
#include "platform/spreadsheet/CsvTable.h"
#include "platform/spreadsheet/Limits.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Prompts.h"
#include "settings/CChgCfgNameList.h"
#include "settings/NameListExchange.h"
#include "settings/NameListIds.h"

#include <QFile>
#include <QStandardPaths>

#include <array>

namespace settings {

using namespace namelist;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

void tellExchangeError(QWidget* owner, const QString& text) {
    platform::ui::messageBox(owner, text, QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
}

// The order is shared by three places: columns holds the place of each title at the same index,
// and readRow fills the WorkbookPupil by position. A title moved here must move there too, or a
// reading would land in a name.
constexpr std::array<const char16_t*, 7> kIdTitles = {kIdCodeTitle,  kIdNumberTitle,        kIdFamilyTitle,
                                                      kIdGivenTitle, kIdFamilyReadingTitle, kIdGivenReadingTitle,
                                                      kIdSexTitle};

}  // namespace

// m_records and m_rowIds run in parallel, one entry per row. New pupils not yet saved are
// included, since only kNoPupil is left out, and both imports match against this list as the page
// stands now.
std::vector<classcontext::_stPupilInfo> CChgCfgNameList::listedPupils() const {
    std::vector<classcontext::_stPupilInfo> listed;
    for (std::size_t row = 0; row < m_records.size(); ++row) {
        if (m_rowIds[row] != kNoPupil) {
            listed.push_back(m_records[row]);
            // The row's identity wins over the number inside the copied record; the page's own
            // record stays as it is.
            listed.back().pupilId = m_rowIds[row];
        }
    }
    return listed;
}

// Counts rows by m_rowIds, so it relies on clearRows emptying that list and on AddRowAt adding one
// entry per call; otherwise the filling loop would not end. With a capacity of 45 and 30 records,
// 30 rows are filled and 15 stay blank.
void CChgCfgNameList::rebuildRows(const std::vector<classcontext::_stPupilInfo>& records) {
    clearRows();
    for (const classcontext::_stPupilInfo& record : records) {
        // Records beyond the capacity get no row. Both imports therefore hand m_capacity to their
        // readers as well.
        if (static_cast<int>(m_rowIds.size()) == m_capacity) {
            break;
        }
        AddRowAt(kAppendAt, record);
    }
    while (static_cast<int>(m_rowIds.size()) < m_capacity) {
        AddRowAt(kAppendAt, std::nullopt);
    }
    // The rows are new, so in id mode the lock has to be put on them again.
    if (m_idMode) {
        ApplyIdLock();
    }
    m_grid.RecalcExtent();
    ApplyColumnLimits();
}

// Writes the page's records, not a fresh read of the roster, which is why unsaved edits must be
// settled first. Giving up at that question or in the file dialog ends the export without a
// message.
void CChgCfgNameList::ExportCsv() {
    if (!ConfirmSavedBeforeOutput()) {
        return;
    }
    const classcontext::CClassContext* ctx = context();
    // Without a class context an empty header still yields a file name to propose.
    const classcontext::ClassHeader header = ctx ? ctx->screen().header : classcontext::ClassHeader();
    const QString fileName = QString::fromUtf16(kCsvFileName).arg(header.gradeText, header.className);
    const std::optional<QString> path = app::ShowFileDialog(fileName, QString::fromUtf16(kCsvFilter), {}, this,
                                                            QString::fromUtf16(namelist::kSaveAsTitle), false);
    if (!path) {
        return;
    }
    if (path->size() > kLongestCsvPath) {
        platform::ui::appMessageBox(QString::fromUtf16(app::kPathTooLongMessage), MessageButtons::Ok,
                                    MessageIcon::Exclamation);
        return;
    }
    std::vector<classcontext::_stPupilInfo> pupils;
    for (const classcontext::_stPupilInfo& record : m_records) {
        // Tests the number in the record itself, not the row's identity: blank rows and pupils
        // without a saved number stay out of the file.
        if (record.pupilId != kNewPupil && record.pupilId != kNoPupil) {
            pupils.push_back(record);
        }
    }
    if (!platform::fs::writeFileAtomically(*path, WriteNameListCsv(pupils))) {
        tellExchangeError(this, QString::fromUtf16(kCsvCannotCreate));
    }
}

// Each check that fails returns before rebuildRows, so a cancelled or refused import leaves the
// rows and the edited mark as they were. The file is taken whole or not at all.
void CChgCfgNameList::ImportCsv() {
    if (platform::ui::messageBox(this, QString::fromUtf16(kCsvImportQuestion), QString::fromUtf16(kCsvImportCaption),
                                 MessageIcon::Question, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    const std::optional<QString> path = app::ShowFileDialog({}, QString::fromUtf16(kCsvFilter), {}, this,
                                                            QString::fromUtf16(namelist::kOpenTitle), true);
    if (!path) {
        return;
    }
    if (!common::FileExists(*path)) {
        tellExchangeError(this, QString::fromUtf16(kCsvNoFile));
        return;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        tellExchangeError(this, QString::fromUtf16(kCsvCannotOpen));
        return;
    }
    // One byte past the limit is enough to tell a file that is too big.
    std::optional<CsvImport> read = ReadNameListCsv(file.read(platform::spreadsheet::kMaxCsvBytes + 1), m_capacity);
    if (!read) {
        tellExchangeError(this, QString::fromUtf16(kCsvNotReadable));
        return;
    }
    CsvImport& lines = *read;
    // A line the page cannot take as it is refuses the file: taking the rest would leave its pupil out of the roster.
    if (!lines.refused.empty()) {
        app::TellRefusedLines(this, QString::fromUtf16(kCsvRefusedLines).arg(lines.refused.size()), lines.refused,
                              QString::fromUtf16(kCsvRosterUnchanged));
        return;
    }
    // The identities are settled against the pupils now on the page, unsaved ones included. This
    // has to come before rebuildRows, which clears the very rows that listedPupils reads. A single
    // unmatched line refuses the file.
    if (const std::vector<UnmatchedLine> unmatched = AssignCsvIdentities(lines, listedPupils()); !unmatched.empty()) {
        tellExchangeError(this, UnmatchedLinesMessage(unmatched));
        return;
    }
    rebuildRows(lines.accepted);
    // Numbers the pupils by their new row order, so it can run only once the rows stand.
    AssignOrder();
    markRowGroups();
    m_grid.Refresh(0);
    // Until the page is saved the import exists only in the rows; the mark makes an output ask for
    // the save first.
    m_edited = true;
}

// Finds its columns by the titles in row 1, so they may stand in any order among other columns.
// Unlike the CSV import, it merges the workbook with the pupils already listed and puts the merged
// entries in the rows.
void CChgCfgNameList::ImportWithCodes() {
    if (platform::ui::messageBox(this, QString::fromUtf16(kIdImportQuestion), QString::fromUtf16(kIdImportCaption),
                                 MessageIcon::Question, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    const std::optional<QString> path = app::ShowFileDialog(
        {}, QString::fromUtf16(app::kXlsFileFilter), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        this, QString::fromUtf16(namelist::kOpenTitle), true);
    if (!path) {
        return;
    }
    if (!common::FileExists(*path)) {
        platform::ui::appMessageBox(QString::fromUtf16(kIdNoFile));
        return;
    }
    gridloom::CGridloomBuilder builder(*path);
    builder.SelectSheet(1u);
    std::vector<QString> titles;
    // The first empty title ends the search: with titles in columns 1 to 6 and 8, the one in
    // column 8 is not seen and counts as missing.
    for (int column = 1; column <= platform::spreadsheet::kMaxColumns; ++column) {
        QString title = builder.CellText(1, column, kIdCellChars);
        if (title.isEmpty()) {
            break;
        }
        titles.push_back(std::move(title));
    }
    std::array<int, kIdTitles.size()> columns{};
    for (std::size_t i = 0; i < kIdTitles.size(); ++i) {
        const auto found = std::find(titles.begin(), titles.end(), QString::fromUtf16(kIdTitles[i]));
        if (found == titles.end()) {
            platform::ui::appMessageBox(QString::fromUtf16(kIdMissingColumn).arg(QString::fromUtf16(kIdTitles[i])));
            return;
        }
        // Sheet columns count from 1 and the list from 0: a title found at index 2 is in column 3.
        // Of two equal titles the left one is used.
        columns[i] = static_cast<int>(found - titles.begin()) + 1;
    }
    // Looks at the seven wanted columns only, so a row with text just in other columns counts as
    // empty, while one with nothing but a code is still handed over. It refers to builder and
    // columns, which must live until the merge is done.
    const auto readRow = [&](int row) -> std::optional<WorkbookPupil> {
        std::array<QString, kIdTitles.size()> texts;
        bool empty = true;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = builder.CellText(row, columns[i], kIdCellChars);
            empty = empty && texts[i].isEmpty();
        }
        if (empty || row > platform::spreadsheet::kMaxRows) {
            return std::nullopt;
        }
        return WorkbookPupil{texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
    };
    const IdImport result = MergeIdImport(listedPupils(), readRow, m_capacity);
    // The message does not stop the import; the rows are rebuilt from the merged entries either
    // way.
    if (const QString message = IdImportMessage(result); !message.isEmpty()) {
        platform::ui::appMessageBox(message);
    }
    rebuildRows(result.entries);
    markRowGroups();
    m_grid.Refresh(0);
    m_edited = true;
}

}  // namespace settings

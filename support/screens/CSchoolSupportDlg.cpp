/*
 * Lists the output formats of a folder in a grid and acts on the selected one. Selecting a format
 * gathers the class's marks through a bean, lays them into the format's sheets and offers the
 * result for saving as a workbook; the dialog closes only when that succeeds. Deleting, loading
 * and importing change the folder, after which ListFormats reads it again. The grid's rows and
 * m_formats run in parallel, and every selection depends on that.
 */
#include "support/screens/CSchoolSupportDlg.h"

#include "app/CMainFrame.h"
#include "app/CommonDialogs.h"
#include "app/ControlFonts.h"
#include "app/GridRows.h"
#include "app/ProgramIcon.h"
#include "app/ScreenGuard.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "controls/CExStatusBar.h"
#include "platform/fs/FileAccessWait.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/class/beans/CClsRepScoreBean.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/ReportFileDialogs.h"
#include "store/ArchiveBounds.h"
#include "support/FormatPlaceholders.h"
#include "support/SchoolSupportWorkbook.h"
#include "support/reports/CReportClsScoreSS.h"
#include "support/screens/SchoolSupportDlgIds.h"
#include "support/screens/SupportScreenIds.h"

#include <QStandardPaths>

namespace support::screens {

using namespace formats;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// This is also the key by which cells are added to and fetched from the grid, so all uses must
// share it.
const QString kName = QString::fromUtf16(formats::kNameColumn);
constexpr int kNameWidth = 265;
constexpr int kRowHeight = 37;
constexpr int kNameFlags = 0x4063;
constexpr int kGridStyle = 8;

// The workbook's pages are all built before it is written.
class BuiltPages : public reports::ReportOwner {
public:
    explicit BuiltPages(reports::CReportBook& book) : m_book(book) {}
    int BuildReportPage(int page) override { return m_book.pageAt(page) ? 0 : 1; }

private:
    reports::CReportBook& m_book;
};

void inform(QWidget* owner, const char16_t* text, const char16_t* caption = nullptr) {
    platform::ui::messageBox(owner, QString::fromUtf16(text), caption ? QString::fromUtf16(caption) : QString(),
                             MessageIcon::Information, MessageButtons::Ok);
}

}  // namespace

CSchoolSupportDlg::CSchoolSupportDlg(classcontext::CClassContext& context, evaluation::CGuideRepEvaluationMgr& manager,
                                     reports::CDbClassAchievement& cache, QWidget* parent)
    : Dialog(formats::kTemplate, platform::ui::WindowKind::Dialog, parent),
      m_context(context),
      m_manager(manager),
      m_cache(cache) {}

// OnSelectFormat puts a loading text into this pane and leaves it there on all its ways out, so it
// is cleared when the dialog goes. The main frame or its status bar may be absent.
CSchoolSupportDlg::~CSchoolSupportDlg() {
    if (app::CMainFrame* frame = app::GetMainFrame(); frame && frame->GetStatusBar()) {
        frame->GetStatusBar()->SetPaneText(0, {});
    }
}

QString CSchoolSupportDlg::FormatFolder() const {
    return common::GetConfig().dataPaths().formatFolder;
}

bool CSchoolSupportDlg::onInitDialog() {
    app::ApplyControlFonts(*this, {{formats::kSelectButton, 1},
                                   {formats::kDeleteButton, 1},
                                   {formats::kLoadButton, 1},
                                   {formats::kImportButton, 1},
                                   {formats::kCloseButton, 1}});
    app::UseProgramIcon(*this);
    if (!app::SetupGridColumns(*this, m_grid,
                               {kGridStyle,
                                kRowHeight,
                                formats::kGrid,
                                {{kName, kNameWidth, controls::GridCellType::Text, kNameFlags}}})) {
        return false;
    }
    m_grid.setExternalScrollBars(formats::kGridBar, 0);
    // Importing is offered only where the setting is other than 0.
    showItem(formats::kImportButton, common::GetConfig().schoolSupportFormatLoad() != 0);
    ListFormats();
    return true;
}

void CSchoolSupportDlg::ListFormats() {
    // The qualified name is needed because the member function of the same name hides the free
    // one. Replacing m_formats ends the validity of pointers SelectedFormat gave out before.
    m_formats = support::ListFormats(FormatFolder());
    m_grid.DeleteAllRows();
    for (size_t r = 0; r < m_formats.size(); ++r) {
        // Row r shows m_formats[r]; SelectedFormat turns the row back into the entry by that
        // index, so the grid must not be ordered differently.
        m_grid.AddCell(kName, static_cast<int>(r), kRowHeight, m_formats[r].name);
    }
    m_grid.Refresh(0);
    // The first format is selected so that the buttons have one to work on; an empty folder leaves
    // no current cell.
    if (!m_formats.empty()) {
        m_grid.SetCurrentCell(m_grid.GetCell(kName, 0), false);
    }
}

const FormatEntry* CSchoolSupportDlg::SelectedFormat() const {
    if (!m_grid.currentCell()) {
        return nullptr;
    }
    const int row = m_grid.GetCurrentCell().row;
    // The row is checked against the list, so a row without an entry counts as no selection.
    return row >= 0 && row < static_cast<int>(m_formats.size()) ? &m_formats[static_cast<size_t>(row)] : nullptr;
}

void CSchoolSupportDlg::onCommand(int id, int code) {
    switch (id) {
        case formats::kSelectButton:
            app::RunGuarded([this] { OnSelectFormat(); });
            return;
        case formats::kDeleteButton:
            OnDeleteFormat();
            return;
        case formats::kLoadButton:
            OnLoadFormat();
            return;
        case formats::kImportButton:
            OnImportFormat();
            return;
        case formats::kCloseButton:
            endDialog(platform::ui::IDCANCEL);
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

void CSchoolSupportDlg::OnSelectFormat() {
    const FormatEntry* format = SelectedFormat();
    if (!format) {
        return;
    }
    // A copy is taken because the pointer leads into m_formats, which ListFormats replaces.
    const FormatEntry chosen = *format;
    reports::CReportBook book;
    CReportClsScoreSS definition(book, reports::ReportSourceOf(m_context));
    reports::CClsRepScoreBean bean(m_context);
    bean.SetAchievementCache(&m_cache);
    // The bean is given the definition's own layout, rows and flags to write to. This must come
    // before Build, and Build before BuildFromFormat, which fills the format from the definition.
    bean.SetOutput(&definition.layout(), &definition.rows(), &definition.flags());
    bean.Init(&m_manager);
    bean.pupilOrder = 0;
    bean.showMarks = true;
    if (app::CMainFrame* frame = app::GetMainFrame(); frame && frame->GetStatusBar()) {
        frame->GetStatusBar()->SetPaneText(0, QString::fromUtf16(formats::kLoadingStatus));
    }
    m_cache.PrepareForClassReport();
    bean.Build(m_manager);
    definition.displayOrder() = u"出席番号順"_qs;
    int sheets = 0;
    {
        // The inner block ends the wait cursor before any of the messages below can appear.
        const platform::ui::WaitCursor wait;
        sheets = definition.BuildFromFormat(FormatFolder() + chosen.file);
    }
    const classcontext::ClassScreenSettings& screen = m_context.screen();
    // Any division other than 2 is taken as three terms.
    const int termCount = screen.classSetting.termDivision == 2 ? 2 : 3;
    const QStringList termNames = TermNamesFor(termCount).title;
    const int term = screen.currentTermPosition();
    // A term position outside the list of titles gives an empty name instead of an index out of
    // range.
    const QString termName = term >= 0 && term < termNames.size() ? termNames[term] : QString();
    const int grade = screen.classSetting.grade;
    const QString& className = screen.classSetting.className;
    if (sheets == CReportClsScoreSS::kUnreadableFormat) {
        // The store reports a document it cannot read by its result only: the reason is the format's, not the grade.
        inform(this, formats::kFormatNotReadMessage);
        return;
    }
    if (sheets == 0) {
        // Nothing to write: the format has no sheet for this grade.
        platform::ui::messageBox(this, QString::fromUtf16(formats::kNoGradeSheetMessage).arg(grade), QString(),
                                 MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    // The build told what the page could not take; a workbook without the last pupils is not handed out.
    if (!definition.FitsThePages()) {
        return;
    }
    // A workbook without a single mark is not saved. The message tells apart a format that has
    // cells for marks, none of which could be filled, and one that has no such cell.
    if (!definition.WritesAMark()) {
        inform(this, definition.AsksForAMark() ? formats::kNoMarkMessage : formats::kNoMarkCellMessage);
        return;
    }
    // The output list starts empty, then takes each built page once, in order. Sheet names are set
    // by the same index, so names must hold one for each of the sheets.
    book.ClearOutputPages();
    const QStringList names = SchoolSupportSheetNames(grade, className, termName, sheets);
    for (int page = 0; page < sheets; ++page) {
        book.SetSheetName(page, names[page]);
        book.AddOutputPage(page);
    }
    reports::BookPrinter printer;
    BuiltPages owner(book);
    printer.SetOwner(&owner);
    printer.SetBook(&book, reports::kPageView, reports::kPortrait);
    // The format's name is the user's: what a file name cannot hold takes its full-width form, as elsewhere.
    const QString fileName = reports::FileNamePart(SchoolSupportFileName(grade, className, termName, chosen.name));
    // Without a saved file the dialog stays open, and the user can try again or choose another
    // format.
    if (reports::SaveAsExcel(this, fileName, printer, 0, true)) {
        endDialog(platform::ui::IDOK);
    }
    // The printer holds pointers to book and owner. Since owner is declared after the printer it
    // is destroyed first, so both are detached here; endDialog above does not leave the function.
    printer.SetBook(nullptr, reports::kPageView, reports::kPortrait);
    printer.SetOwner(nullptr);
}

void CSchoolSupportDlg::OnDeleteFormat() {
    const FormatEntry* format = SelectedFormat();
    if (!format) {
        return;
    }
    const FormatEntry chosen = *format;
    if (platform::ui::messageBox(this, QString::fromUtf16(formats::kDeleteQuestion).arg(chosen.name),
                                 QString::fromUtf16(formats::kDeleteQuestionCaption), MessageIcon::Question,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    const QString folder = FormatFolder();
    bool removed = false;
    {
        const platform::ui::WaitCursor wait;
        // Removal is tried only once the file has become accessible. A failure of either step
        // leads to the same in-use message, and the list stays as it was.
        removed = platform::fs::waitFileAccessible(folder + chosen.file) && RemoveFormat(folder, chosen.file);
    }
    if (!removed) {
        inform(this, formats::kInUseMessage, formats::kInUseCaption);
        return;
    }
    // The list is read again before the message, so the deleted format is already gone from the
    // grid behind it.
    ListFormats();
    inform(this, formats::kDeletedMessage, formats::kDeletedCaption);
}

void CSchoolSupportDlg::OnLoadFormat() {
    const std::optional<QString> chosen = app::ShowFileDialog(
        {}, QString::fromUtf16(app::kZipFileFilter), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        this, QString::fromUtf16(formats::kLoadTitle), true);
    // No value means that no file was chosen, which needs no message.
    if (!chosen) {
        return;
    }
    // Only a loaded format changes the folder's list; the other results just tell the reason.
    // There is no default, so a new result without a case here would pass in silence.
    switch (LoadFormat(FormatFolder(), *chosen)) {
        case LoadFormatResult::Loaded:
            ListFormats();
            return;
        case LoadFormatResult::Missing:
            inform(this, formats::kMissingMessage);
            return;
        case LoadFormatResult::NotAFormat:
            inform(this, formats::kNotAFormatMessage);
            return;
        case LoadFormatResult::TooLarge:
            platform::ui::messageBox(this, store::ArchiveTooLargeMessage(*chosen), {}, MessageIcon::Exclamation,
                                     MessageButtons::Ok);
            return;
        case LoadFormatResult::CopyFailed:
            inform(this, formats::kFormatNotReadMessage);
            return;
    }
}

void CSchoolSupportDlg::OnImportFormat() {
    reports::CReportBook book;
    CReportClsScoreSS definition(book, reports::ReportSourceOf(m_context));
    // Stays empty when no workbook was chosen, which the messages below must tell apart from a
    // failed import.
    std::optional<FormatImportResult> result;
    if (const std::optional<QString> workbook = reports::AskTemplateWorkbook(this)) {
        const platform::ui::WaitCursor wait;
        result = definition.ImportFormat(*workbook, FormatFolder());
    }
    // The folder is listed again whatever the outcome, even when the user cancelled.
    ListFormats();
    if (result == FormatImportResult::Imported) {
        inform(this, formats::kImportedMessage, formats::kImportedCaption);
    } else if (result && result != FormatImportResult::Refused) {
        inform(this, formats::kImportFailedMessage);
    }
}

}  // namespace support::screens

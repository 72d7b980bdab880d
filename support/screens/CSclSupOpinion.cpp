/*
 * Runs the screen on which one opinion text per pupil is edited for the current term, then saved,
 * printed or exported. The model is m_list: LoadOpinions fills it, BuildGrid draws the grid from
 * it, and typing, pasting and the import write their texts back to it, so rebuilds and reports
 * read the model and not the grid. Texts are indexed by the term code in m_termCode, while
 * PupilOfRow and CurrentTermRow tie grid rows to list positions. OnInitScreen must have run before
 * output, because it creates the report definitions. Changing the term, closing or producing
 * output first asks about unsaved edits.
 */
#include "support/screens/CSclSupOpinion.h"

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CommonDialogs.h"
#include "app/ControlFonts.h"
#include "app/RestrictedControls.h"
#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "app/WarnNoRoster.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridMessages.h"
#include "moral/screens/MoralScreenTexts.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/RgbText.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "pupils/CChildSelectBaseDlg.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/ReportFileDialogs.h"
#include "reports/engine/WorkbookExportFormats.h"
#include "support/BoilerplateSelection.h"
#include "support/OpinionWorkbookImport.h"
#include "support/reports/CReportChildOpinion.h"
#include "support/reports/CReportChildOpinionSchoolSupport.h"
#include "support/screens/CSclSupOpinionBoilerplate.h"
#include "support/screens/SupportScreenIds.h"
#include "support/screens/SupportScreenTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <set>

namespace support::screens {

using namespace opinion;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

constexpr int kSclSupOpinionRowHeight = 60;
constexpr int kGridOptions = controls::kGridBanded | controls::kGridVerticalWrap | controls::kGridMultiSelect |
                             controls::kGridCurrentCellNotices | 0x10;
constexpr int kNumberFlags = controls::kCellLocked | controls::kCellSelectable | controls::kCellCentred | 0x40;
constexpr int kSclSupOpinionNameFlags = controls::kCellLocked | controls::kCellSelectable | 0x20 | 0x40;
constexpr int kTermFlags = kNumberFlags | controls::kCellDigits;
constexpr int kOpinionFlags = controls::kCellSelectable | controls::kCellLinesAtLeftMargin |
                              controls::kCellLinesAtTopMargin | controls::kCellImeOn | controls::kCellMultiLine |
                              controls::kCellFreeText | controls::kCellCounter;
// The three colour bytes are equal, so the grey is the same whichever end red is stored at.
constexpr controls::ColorRef kOtherTermBack = 0xA9A9A9;  // RGB(169, 169, 169)
constexpr int kNumberWidth = 30;
// Narrower than the name column of the this-term mode by exactly kTermWidth: 147 + 30 = 177. The
// opinion column therefore starts at the same x in both modes, 30 + 177 = 207, and paintEvent
// relies on this for its last column line. Change the three widths together.
constexpr int kNameWidthAllTerms = 147;
constexpr int kNameWidthThisTerm = 177;
constexpr int kTermWidth = 30;
constexpr int kOpinionWidth = 568;
constexpr int kFixedColumnsGroup = 1;
constexpr int kPreviewOption = 1102;
constexpr int kReportPage = 0;
constexpr int kBandHeight = 25;
constexpr int kButtonFontSlot = 1;
constexpr int kRadioFontSlot = 8;
// The order here is the order of m_buttons, which has seven places for these seven ids. A further
// id needs a larger m_buttons, or the loop in onInitDialog runs past its end.
constexpr std::array kButtonIds = {opinion::kPrintButton,  opinion::kBoilerplateButton, opinion::kWorkbookButton,
                                   opinion::kImportButton, opinion::kIdWorkbookButton,  opinion::kSaveButton,
                                   opinion::kCancelButton};
// Both mark tables are indexed by the place of the term within the class's terms, counted from 0,
// and not by the term code: with two terms the codes 4 and 5 take the marks at 0 and 1.
const std::array<const char16_t*, 3> kThreeTermMarks = {u"１", u"２", u"３"};
const std::array<const char16_t*, 2> kTwoTermMarks = {u"前", u"後"};

QString text(const char16_t* t) {
    return QString::fromUtf16(t);
}

}  // namespace

CSclSupOpinion::CSclSupOpinion(classcontext::CClassContext& context, OpinionCodesTable& codes, QWidget* parent)
    : CSclSupBase(opinion::kTemplate, context, parent), m_codes(codes) {}

// Defined here, where the report and picker classes are complete; the header only declares them,
// and unique_ptr needs the full type to delete its object. The picker is the last member and so
// goes first, while the members of the screen it refers to still exist.
CSclSupOpinion::~CSclSupOpinion() = default;

// Prepares the window and its controls without data: the opinions, the grid columns and the report
// definitions follow in OnInitScreen. Returns false when the grid cannot be created, and the steps
// after that point are then skipped.
bool CSclSupOpinion::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    ReadDisplayMode();
    ShowDisplayMode();
    std::vector<app::ControlFont> fonts;
    for (const int id : kButtonIds) {
        fonts.push_back({id, kButtonFontSlot});
    }
    fonts.push_back({opinion::kTermLabel, kButtonFontSlot});
    app::ApplyControlFonts(*this, fonts);
    for (size_t i = 0; i < kButtonIds.size(); ++i) {
        m_buttons[i].SubclassDlgItem(kButtonIds[i], this);
    }
    if (!m_grid.Create(opinion::kGrid, this)) {
        return false;
    }
    m_grid.Setup(kSclSupOpinionRowHeight, kGridOptions);
    m_grid.setExternalScrollBars(opinion::kGridBar, 0);
    m_grid.setScrollingDisabled(false, true);
    const common::CConfig& config = common::GetConfig();
    // Finds the button by its id, here at index 4, so that a new order in kButtonIds does not
    // colour a different one. The id has to stay in the list: without it, find yields the end and
    // the index lies one past the last button.
    controls::CExButton& idButton = m_buttons[static_cast<size_t>(
        std::find(kButtonIds.begin(), kButtonIds.end(), opinion::kIdWorkbookButton) - kButtonIds.begin())];
    idButton.SetTextColor(platform::paint::ParseRgbText(config.GetSchoolSupportTextColor()));
    idButton.SetFaceColor(platform::paint::ParseRgbText(config.GetSchoolSupportBackColor()));
    app::DisableRestrictedControls(kButtonIds, config, *this, !m_context.subjectButtons().empty());
    reports::UseFrameTextRules(m_printer);
    m_printer.SetOwner(this);
    return true;
}

// Returns 1 for the screen messages handled here, except that the close request passes on the
// answer of OnQueryClose, which decides whether the screen may go.
long CSclSupOpinion::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_INIT:
            OnInitScreen();
            return 1;
        case app::WM_SCREEN_MAYCLOSE:
            return OnQueryClose();
        case app::WM_SCREEN_SHOWN:
            app::WarnNoRoster(*this, m_context);
            return 1;
        case controls::WM_EXGRID_CELLCHANGED:
            // The pointer form of any_cast gives null when the payload has another type, so such a
            // notice is ignored instead of raising an exception.
            if (const auto* notice = std::any_cast<controls::GridCellNotice>(&payload)) {
                OnCellChanged(notice->row);
            }
            return 0;
        default:
            return Dialog::onMessage(message, payload);
    }
}

// Brings the class's data onto the screen. The order matters: the opinions and the display mode
// have to be read before BuildGrid, which takes its rows from the first and its columns from the
// second.
void CSclSupOpinion::OnInitScreen() {
    ReadTerms();
    LoadOpinions();
    if (const app::CMainFrame* frame = app::GetMainFrame()) {
        for (const int id : {opinion::kThisTerm, opinion::kAllTerms}) {
            if (const platform::paint::Font* font = frame->GetFont(kRadioFontSlot); font && item(id)) {
                item(id)->setFont(font->qfont());
            }
        }
        if (const platform::paint::Font* font = frame->GetFont(kButtonFontSlot); font && item(opinion::kDisplayLabel)) {
            item(opinion::kDisplayLabel)->setFont(font->qfont());
        }
    }
    ReadDisplayMode();
    ShowDisplayMode();
    BuildGrid(-1);
    FillTermCombo();
    // Both definitions share m_printer but write to separate books, so building the table with IDs
    // leaves the pages of the plain list alone. BuildReport dereferences these pointers without a
    // check and so depends on this step.
    m_listReport = std::make_unique<CReportChildOpinion>(m_listBook, reports::ReportSourceOf(m_context), &m_printer);
    m_idReport =
        std::make_unique<CReportChildOpinionSchoolSupport>(m_idBook, reports::ReportSourceOf(m_context), &m_printer);
    // With no active pupils there is nothing to edit or print, so the controls are switched off;
    // the grid is a member with its own switch and is turned off separately.
    if (!m_context.roster().HasActivePupils()) {
        setAllChildrenEnabled(false);
        m_grid.setEnabled(false);
    }
}

// Walks the control list of the dialog template, so a widget that is not in the template is not
// reached. Without a template nothing changes.
void CSclSupOpinion::setAllChildrenEnabled(bool on) {
    if (const platform::ui::DialogTemplate* t = dialogTemplate()) {
        for (const platform::ui::ControlTemplate& c : t->controls) {
            enableItem(c.id, on);
        }
    }
}

// Reads the terms first so that m_termCode matches the entries loaded next; the later accesses to
// texts[m_termCode] depend on that. The grid is not touched, so callers that need the new texts
// shown call BuildGrid afterwards.
void CSclSupOpinion::LoadOpinions() {
    ReadTerms();
    LoadPupilOpinions(m_context, m_list, m_codes);
}

// Loading again after a successful save gives OnCellChanged a fresh loadedText to compare with;
// otherwise later typing would be measured against the text from before the save. After a failure
// the model is left as it is, with its edits.
bool CSclSupOpinion::SaveOpinions() {
    if (!SavePupilOpinions(m_context, m_list, m_codes)) {
        return false;
    }
    LoadOpinions();
    return true;
}

void CSclSupOpinion::FillTermCombo() {
    auto* combo = itemAs<QComboBox>(opinion::kTermCombo);
    if (!combo) {
        return;
    }
    // QComboBox makes the first item added to an empty box current. Were its signals let through,
    // that passing index 0 could look like a choice by the user and make OnTermChanged switch the
    // term while the box is still being filled.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const classcontext::_stTermInfo& term : m_context.screen().termSelection) {
        combo->addItem(term.termName);
    }
    combo->setCurrentIndex(m_context.screen().currentTermPosition());
}

// Takes the name from what the combo shows, for the report heading, the file names and the heading
// expected by the import. It is empty when the combo is missing.
QString CSclSupOpinion::termName() const {
    const auto* combo = itemAs<QComboBox>(opinion::kTermCombo);
    return combo ? combo->currentText() : QString();
}

void CSclSupOpinion::RebuildGrid(int translateFrom) {
    BuildGrid(translateFrom);
}

// Throws the grid away and fills it again from m_list. Typed text survives this even when unsaved,
// because OnCellChanged has already copied it into the entries. In the this-term mode a pupil has
// one row; in the all-terms mode a pupil has m_terms rows in succession.
void CSclSupOpinion::BuildGrid(int translateFrom) {
    ReadTerms();
    QString rememberedColumn;
    int rememberedRow = -1;
    // The column name and row are copied out before RemoveAll, since the column behind the current
    // cell does not outlast it. They go to RestoreGridCell at the end.
    if (m_grid.currentCell()) {
        const controls::GridCellRef current = m_grid.GetCurrentCell();
        rememberedColumn = current.column ? current.column->name : QString();
        rememberedRow = current.row;
    }
    const bool allTerms = m_displayMode == kAllTermsMode;
    const bool admin = common::GetConfig().adminMode();
    m_grid.RemoveAll();
    m_grid.Setup(kSclSupOpinionRowHeight, kGridOptions);
    int index = 0;
    m_grid.DefineColumn(text(kNumberColumn), index++, kNumberWidth, controls::GridCellType::Text, kNumberFlags);
    m_grid.DefineColumn(text(screens::kNameColumn), index++, allTerms ? kNameWidthAllTerms : kNameWidthThisTerm,
                        controls::GridCellType::Text, kSclSupOpinionNameFlags);
    if (allTerms) {
        m_grid.DefineColumn(text(kTermColumn), index++, kTermWidth, controls::GridCellType::Text, kTermFlags);
    }
    // The index is not advanced here, so it still names the opinion column afterwards: 3 with the
    // term column, 2 without it. In admin mode the whole column is locked, which leaves the
    // opinions readable but not editable.
    m_grid.DefineColumn(text(kOpinionColumn), index, kOpinionWidth, controls::GridCellType::Text,
                        kOpinionFlags | (admin ? controls::kCellLocked : 0));
    m_grid.SetColumnGroup(text(kNumberColumn), kFixedColumnsGroup);
    m_grid.SetColumnGroup(text(screens::kNameColumn), kFixedColumnsGroup);

    const int opinionIndex = index;
    // Term codes run 1 to 3 in a class with three terms and 4 to 5 in one with two. The code
    // itself is the index into entry.texts, so the second row of a pupil in a two-term class shows
    // texts[5].
    const int firstCode = m_terms == 2 ? 4 : 1;
    for (size_t p = 0; p < m_list.entries.size(); ++p) {
        const OpinionPupilEntry& entry = m_list.entries[p];
        const int rows = allTerms ? m_terms : 1;
        for (int t = 0; t < rows; ++t) {
            const int code = allTerms ? firstCode + t : m_termCode;
            m_grid.AddCell(text(kNumberColumn), controls::kAppendPosition, kSclSupOpinionRowHeight,
                           QString::number(entry.attendanceNo));
            m_grid.AddCell(text(screens::kNameColumn), controls::kAppendPosition, kSclSupOpinionRowHeight, entry.name);
            if (allTerms) {
                m_grid.AddCell(text(kTermColumn), controls::kAppendPosition, kSclSupOpinionRowHeight,
                               text(m_terms == 2 ? kTwoTermMarks[static_cast<size_t>(t)]
                                                 : kThreeTermMarks[static_cast<size_t>(t)]));
            }
            m_grid.AddCell(text(kOpinionColumn), controls::kAppendPosition, kSclSupOpinionRowHeight,
                           entry.texts[static_cast<size_t>(code)]);
        }
        if (allTerms) {
            // First row of this pupil's block: with three terms, the pupil at position 2 starts at
            // row 6 and fills rows 6 to 8. The number and name cells are merged over those rows,
            // so they are addressed by this first row.
            const int first = static_cast<int>(p) * m_terms;
            m_grid.MergeCellsDown(m_grid.GetCell(text(kNumberColumn), first), m_terms);
            m_grid.MergeCellsDown(m_grid.GetCell(text(screens::kNameColumn), first), m_terms);
            for (int t = 0; t < m_terms; ++t) {
                // Terms other than the current one are shown for reading: they are greyed and
                // locked, because OnCellChanged stores text under the current term code whichever
                // row reported it.
                if (t != termPosition()) {
                    m_grid.SetCellColors(opinionIndex, first + t, kOtherTermBack, controls::kBlackText);
                    m_grid.SetCellFlagsAt(opinionIndex, first + t, controls::kCellLocked, controls::kFlagsAdd);
                }
            }
        }
    }
    // Filling the grid is not an edit, so the record of changed cells starts empty after a
    // rebuild.
    m_grid.clearChangedCells();
    m_grid.Refresh(1);
    m_grid.SetColumnLimit(text(kOpinionColumn), controls::kLimitCut | controls::kLimitMaxChars, kOpinionLength);
    RestoreGridCell(rememberedColumn, rememberedRow, translateFrom);
}

// Puts the current cell back after a rebuild, in the column it was in. When translateFrom gives
// the earlier display mode, the row is converted to the same pupil; with -1 the cell goes to the
// first row. A column that no longer exists, such as the term column after leaving the all-terms
// mode, leaves the grid without a restored cell.
void CSclSupOpinion::RestoreGridCell(const QString& column, int row, int translateFrom) {
    if (column.isEmpty() || !m_grid.column(column)) {
        return;
    }
    int target = 0;
    if (translateFrom >= 0 && row >= 0) {
        // With three terms, row 7 of the all-terms mode belongs to pupil 7 / 3 = 2, which is row 2
        // in the this-term mode. The other way, row 2 becomes row 6 for the merged number and name
        // cells, or the current term's row of that pupil for the opinion.
        const int pupil = translateFrom == kAllTermsMode ? row / m_terms : row;
        const bool fixedColumn = column == text(kNumberColumn) || column == text(screens::kNameColumn);
        target = m_displayMode == kAllTermsMode ? (fixedColumn ? pupil * m_terms : CurrentTermRow(pupil)) : pupil;
    }
    if (controls::GridCell* cell = m_grid.GetCell(column, target)) {
        m_grid.SetCurrentCell(cell, false);
        m_grid.EnsureCellVisibleByName(column, target);
    }
}

// Copies a changed cell into the model. The text is read from the current term's row of the pupil,
// not from the reported row, so the model entry for m_termCode receives text of its own term. Rows
// outside the list are ignored.
void CSclSupOpinion::OnCellChanged(int row) {
    if (row < 0) {
        return;
    }
    const int pupil = PupilOfRow(row);
    if (pupil < 0 || pupil >= static_cast<int>(m_list.entries.size())) {
        return;
    }
    OpinionPupilEntry& entry = m_list.entries[static_cast<size_t>(pupil)];
    const size_t t = static_cast<size_t>(m_termCode);
    entry.edited[t] = false;
    entry.texts[t] = m_grid.GetCellText(text(kOpinionColumn), CurrentTermRow(pupil)).value_or(QString());
    // The flag is worked out anew at each change, so typing the loaded text back clears it, unless
    // the pupil's sentence codes have changed as well.
    entry.edited[t] = entry.texts[t] != entry.loadedText || m_codes.CodesChanged(pupil);
}

// Appends the sentences in order to the text already in the cell and stops at the first one that
// would pass kOpinionLength; those before it are kept. The current cell must be in the opinion
// column. Text, model and sentence codes are updated together here.
int CSclSupOpinion::PasteSentences(const std::vector<BoilerplateSlot>& sentences) {
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    if (!m_grid.currentCell() || !current.column || current.column->name != text(kOpinionColumn)) {
        return 0;
    }
    const int pupil = PupilOfRow(current.row);
    // In the all-terms mode the current cell may stand on another term's row. Pasting there is
    // refused, since the result is stored under the current term.
    if (current.row != CurrentTermRow(pupil)) {
        platform::ui::messageBox(this, text(kPasteWrongTerm), text(common::kErrorCaption), MessageIcon::Stop,
                                 MessageButtons::Ok);
        return 0;
    }
    QString opinion = m_grid.GetCellText(text(kOpinionColumn), current.row).value_or(QString());
    // Counted as the teacher sees the characters, 𠮷 and 葛󠄀 as one each; a line break between sentences is two.
    qsizetype length = platform::text::countCharacters(opinion);
    reports::OpinionCodeList pasted{};
    int count = 0;
    for (const BoilerplateSlot& sentence : sentences) {
        // The 2 stands for the line break put before a sentence unless the text is still empty. An
        // opinion of 10 characters and a sentence of 20 make 10 + 20 + 2 = 32; into an empty cell
        // the same sentence counts 20.
        length += platform::text::countCharacters(sentence.text) + (opinion.isEmpty() ? 0 : 2);
        if (length > kOpinionLength) {
            platform::ui::messageBox(this, text(kPasteTooLong), text(common::kErrorCaption), MessageIcon::Stop,
                                     MessageButtons::Ok);
            break;
        }
        if (!opinion.isEmpty()) {
            opinion += u"\r\n"_qs;
        }
        opinion += sentence.text;
        // A sentence beyond the number of code slots still adds its text, but its code is not
        // recorded.
        if (count < reports::kOpinionCodeSlots) {
            pasted[static_cast<size_t>(count++)] = sentence.code;
        }
    }
    m_grid.SetCellText(text(kOpinionColumn), current.row, opinion, false, true);
    m_grid.Refresh(4);
    // The codes are merged after the cell text has been set, so a comparison made during that step
    // cannot have seen them. The edited flag is therefore raised here when the codes now differ.
    if (pupil >= 0 && pupil < static_cast<int>(m_list.entries.size())) {
        reports::MergeOpinionCodes(pupil, m_codes.rows, pasted);
        OpinionPupilEntry& entry = m_list.entries[static_cast<size_t>(pupil)];
        const size_t t = static_cast<size_t>(m_termCode);
        entry.texts[t] = opinion;
        if (m_codes.CodesChanged(pupil)) {
            entry.edited[t] = true;
        }
    }
    return static_cast<int>(sentences.size());
}

// By the time this runs the combo already shows the new term, while the screen data and m_list
// still belong to the old one. Edits are therefore saved first, under the old term. On cancel or a
// failed save the combo is set back with its signals blocked, so that setting it does not start
// another change.
void CSclSupOpinion::OnTermChanged() {
    auto* combo = itemAs<QComboBox>(opinion::kTermCombo);
    const int current = m_context.screen().currentTermPosition();
    if (!combo || combo->currentIndex() == current) {
        return;
    }
    const int chosen = combo->currentIndex();
    if (IsEdited()) {
        switch (platform::ui::messageBox(this, text(pupils::kSaveQuestion), text(common::kSaveCaption),
                                         MessageIcon::Question, MessageButtons::YesNoCancel)) {
            case platform::ui::IDYES:
                if (!SaveOpinions()) {
                    const QSignalBlocker quiet(combo);
                    combo->setCurrentIndex(current);
                    return;
                }
                break;
            case platform::ui::IDNO:
                break;
            default: {
                const QSignalBlocker quiet(combo);
                combo->setCurrentIndex(current);
                return;
            }
        }
    }
    // From here the class context names the new term. The reload must follow this line, as it
    // reads the term again and replaces the entries; after the answer No, that is what drops the
    // edits.
    m_context.screen().setCurrentTermPosition(chosen);
    LoadOpinions();
    BuildGrid(-1);
}

void CSclSupOpinion::OnSave() {
    if (IsEdited()) {
        (void)SaveOpinions();
    }
    m_grid.setFocus();
}

// Discarding means loading the model again and redrawing from it. The question appears only when
// there are edits, and the focus returns to the grid whatever the answer.
void CSclSupOpinion::OnDiscard() {
    if (IsEdited() &&
        platform::ui::messageBox(this, text(moral::screens::kDiscardQuestion), text(common::kCancelCaption),
                                 MessageIcon::Question, MessageButtons::OkCancel) == platform::ui::IDOK) {
        LoadOpinions();
        BuildGrid(-1);
    }
    m_grid.setFocus();
}

// Saves without the reload that SaveOpinions does, since the screen is about to go. Yes and No
// both lead on to closing, whereas cancelling returns -1 and keeps the screen. The picker is
// hidden only once closing is settled, so a refused close leaves it open.
long CSclSupOpinion::OnQueryClose() {
    if (IsEdited()) {
        switch (platform::ui::messageBox(this, text(pupils::kSaveQuestion), text(common::kSaveCaption),
                                         MessageIcon::Question, MessageButtons::YesNoCancel)) {
            case platform::ui::IDYES:
                // A save that failed has said so; the screen stays with its edits.
                if (!SavePupilOpinions(m_context, m_list, m_codes)) {
                    return -1;
                }
                break;
            case platform::ui::IDNO:
                break;
            default:
                return -1;
        }
    }
    HideBoilerplate();
    return app::kScreenMayClose;
}

// Offers OK and Cancel but no way to go on unsaved, so a report is not built while edits are
// pending. With nothing edited it returns true without asking.
bool CSclSupOpinion::SaveBeforeOutput() {
    if (!IsEdited()) {
        return true;
    }
    if (platform::ui::messageBox(this, text(pupils::kSaveQuestion), text(common::kSaveCaption), MessageIcon::Question,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return false;
    }
    return SaveOpinions();
}

// Builds from m_list for the current term and leaves the finished page as the single output page
// of the chosen book. The definition must have its rows, and the list its term name, before
// BuildPage runs.
void CSclSupOpinion::BuildReport(bool withIds) {
    OpinionReportRows rows;
    for (size_t i = 0; i < m_list.entries.size(); ++i) {
        const OpinionPupilEntry& entry = m_list.entries[i];
        // The codes are looked up by position in m_list, so they must be attached here, before the
        // sort moves the rows.
        rows.push_back({entry.attendanceNo, entry.name, entry.schoolPupilNo,
                        entry.texts[static_cast<size_t>(m_termCode)], m_codes.CurrentCodes(static_cast<int>(i))});
    }
    // The stable sort keeps pupils with equal attendance numbers in the order of the list.
    std::stable_sort(rows.begin(), rows.end(), [](const OpinionReportRow& a, const OpinionReportRow& b) {
        return a.attendanceNo < b.attendanceNo;
    });
    reports::CReportBook& target = book(withIds);
    target.ClearOutputPages();
    reports::CReportBase* definition = nullptr;
    if (withIds) {
        m_idReport->SetLandscape();
        m_idReport->SetPupils(std::move(rows));
        definition = m_idReport.get();
    } else {
        m_listReport->SetLandscape();
        m_listReport->SetPupils(std::move(rows));
        m_listReport->SetTermName(termName());
        definition = m_listReport.get();
    }
    definition->BuildPage(kReportPage);
    target.SetSheetName(kReportPage, text(kReportSheetName));
    target.AddOutputPage(kReportPage);
}

// Builds nothing, because BuildReport has already filled the page; it answers 0 for page 0 and 1
// for another number.
int CSclSupOpinion::BuildReportPage(int page) {
    return page == kReportPage ? 0 : 1;
}

void CSclSupOpinion::PrintPreviewClosed() {
    m_grid.setFocus();
}

void CSclSupOpinion::OnPrint() {
    if (!SaveBeforeOutput()) {
        return;
    }
    HideBoilerplate();
    BuildReport(false);
    // The preview is given the member book and not a local one, so the pages remain after this
    // method returns.
    if (app::CMainFrame* frame = app::GetMainFrame(); frame && frame->mainView()) {
        frame->mainView()->ShowPrintPreview(true, &m_listBook, this, kPreviewOption);
    }
}

void CSclSupOpinion::OnExportWorkbook(bool withIds) {
    if (!SaveBeforeOutput()) {
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    BuildReport(withIds);
    // Qt stacks override cursors, so this restore has to match the set above; it comes before
    // SaveAsExcel so that the wait cursor does not stay on during the save.
    QGuiApplication::restoreOverrideCursor();
    const auto& header = m_context.screen().header;
    // The three texts are filled in by one call of arg, so a percent sign inside a class name is
    // not taken for a placeholder. Grade text 3, class 2 and a term called T give
    // 所見_3年2組_T_所見.xls.
    const QString name =
        withIds ? u"所見_%1年%2組_%3_所見.xls"_qs.arg(header.gradeText, header.className, termName())
                : u"児童所見一覧表(%1年%2組)_%3.xls"_qs.arg(header.gradeText, header.className, termName());
    (void)reports::SaveAsExcel(this, name, m_printer, reports::kExportModePoints, false);
}

// Replaces the opinions of the current term with those of a chosen workbook. Nothing on screen
// changes until the workbook has been read without a failure. The reader is given the heading for
// this class and term and the listed pupils by attendance number.
void CSclSupOpinion::OnImportWorkbook() {
    if (platform::ui::messageBox(this, text(kImportQuestion), text(kImportCaption), MessageIcon::Question,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    const std::optional<QString> path = app::ShowFileDialog(
        {}, QString::fromUtf16(app::kXlsFileFilter), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        this, text(kOpenTitle), true);
    if (!path) {
        return;
    }
    if (!QFileInfo(*path).isFile()) {
        platform::ui::messageBox(this, text(kImportNoFile), {}, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    std::map<int, QString> listed;
    for (const OpinionPupilEntry& entry : m_list.entries) {
        // If two pupils share an attendance number, emplace keeps the name of the first.
        listed.emplace(entry.attendanceNo, entry.name);
    }
    const auto& header = m_context.screen().header;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const OpinionImportResult result =
        ReadOpinionWorkbook(*path, OpinionListHeading(header.gradeText, header.className, termName()), listed);
    QGuiApplication::restoreOverrideCursor();
    if (result.failure) {
        platform::ui::messageBox(this, result.failure->Message(), {}, MessageIcon::None, MessageButtons::Ok);
        return;
    }
    for (size_t i = 0; i < m_list.entries.size(); ++i) {
        OpinionPupilEntry& entry = m_list.entries[i];
        const auto found = result.texts.find(entry.attendanceNo);
        // A pupil without a text in the workbook gets an empty opinion, so the import replaces the
        // whole list and does not merge into it. Cell and model are both set, to keep later
        // rebuilds and reports in step with the grid.
        const QString opinion = found == result.texts.end() ? QString() : found->second;
        const int row = CurrentTermRow(static_cast<int>(i));
        if (controls::GridCell* cell = m_grid.GetCell(text(kOpinionColumn), row)) {
            m_grid.SetCellValue(cell, opinion, std::nullopt, true, true, false, nullptr);
        }
        entry.texts[static_cast<size_t>(m_termCode)] = opinion;
    }
    m_grid.Refresh(4);
}

// The picker is created at the first opening and then kept, so closing it merely hides it.
// ShowCategory runs at each opening and starts with no picked sentences.
void CSclSupOpinion::ToggleBoilerplate() {
    if (pickerShown()) {
        HideBoilerplate();
        return;
    }
    if (!m_picker) {
        m_picker = std::make_unique<CSclSupOpinionBoilerplate>(*this, m_context);
        // A picker whose window could not be made is dropped, so that the next click tries again
        // instead of showing a half-built object.
        if (!m_picker->create()) {
            m_picker.reset();
            return;
        }
    }
    m_picker->show();
    m_picker->ShowCategory(kSubjectLearning);
}

void CSclSupOpinion::HideBoilerplate() {
    if (m_picker) {
        m_picker->hide();
    }
}

bool CSclSupOpinion::pickerShown() const {
    return m_picker && m_picker->isVisible();
}

// The combo is handled before the click test because it reports a selection change and not a
// click. Other notification codes from the buttons are ignored.
void CSclSupOpinion::onCommand(int id, int code) {
    if (id == opinion::kTermCombo) {
        if (code == platform::ui::CBN_SELCHANGE) {
            OnTermChanged();
        }
        return;
    }
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case opinion::kThisTerm:
        case opinion::kAllTerms:
            OnDisplayModeChanged(id);
            return;
        case opinion::kBoilerplateButton:
            ToggleBoilerplate();
            return;
        case opinion::kPrintButton:
            OnPrint();
            return;
        case opinion::kWorkbookButton:
            OnExportWorkbook(false);
            return;
        case opinion::kIdWorkbookButton:
            OnExportWorkbook(true);
            return;
        case opinion::kImportButton:
            OnImportWorkbook();
            return;
        case opinion::kSaveButton:
            OnSave();
            return;
        case opinion::kCancelButton:
            OnDiscard();
            return;
        default:
            return;
    }
}

void CSclSupOpinion::paintEvent(QPaintEvent* event) {
    const std::array<std::pair<int, QPoint>, 4> headings = {{{opinion::kNumberHeading, {10, 14}},
                                                             {opinion::kNameHeading, {113, 14}},
                                                             {opinion::kTermHeading, {193, 14}},
                                                             {opinion::kOpinionHeading, {486, 14}}}};
    for (const auto& [id, at] : headings) {
        // Moving a child widget asks for another paint. The position test ends this after one
        // round; without it, painting would keep causing itself.
        if (QWidget* heading = item(id); heading && heading->pos() != at) {
            heading->move(at);
        }
    }
    Dialog::paintEvent(event);
    QPainter painter(this);
    const QRect grid = m_grid.geometry();
    // The band lies directly above the grid: a QRect's bottom is its last row of pixels, so the
    // band ends at grid.top() - 1. It is painted after the base class has drawn, or the background
    // would cover it.
    const QRect band(grid.left(), grid.top() - kBandHeight, grid.width(), kBandHeight);
    painter.fillRect(band, QColor(255, 255, 224));
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(band.topLeft(), band.topRight());
    painter.drawLine(band.bottomLeft(), band.bottomRight());
    painter.drawLine(band.topLeft(), band.bottomLeft());
    // Column borders as offsets from the grid's left edge: 30 and 207 in the this-term mode, 30,
    // 177 and 207 with the term column. They are computed from the width constants and not asked
    // from the grid, so they must follow the widths used in BuildGrid.
    std::vector<int> lines = {kNumberWidth, kNumberWidth + kNameWidthThisTerm};
    if (m_displayMode == kAllTermsMode) {
        lines = {kNumberWidth, kNumberWidth + kNameWidthAllTerms, kNumberWidth + kNameWidthThisTerm};
    }
    for (const int x : lines) {
        painter.drawLine(band.left() + x, band.top(), band.left() + x, band.bottom());
    }
    painter.drawLine(grid.right() - 1, band.top(), grid.right() - 1, band.bottom());
    painter.drawLine(grid.left(), grid.bottom() + 1, grid.right(), grid.bottom() + 1);
}

}  // namespace support::screens

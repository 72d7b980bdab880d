/*
 * Lends subjects of the open class to a copy of the program in a chosen folder, merges them back,
 * or gives a loan up without the copy. WM_SCREEN_INIT fills m_rows and both grids with the same
 * row numbers, and that shared index ties them together from then on. Examining a destination sets
 * m_atDestination and m_additional, which with m_destinationChosen, m_passwordUsable and the grid
 * selections decide the buttons. An operation first marks the rows and the class's states in
 * memory, then lets the archive work run on them, and loads the states again when that work fails.
 */
#include "accounts/CDataTakeOut.h"

#include "accounts/AccountNames.h"
#include "accounts/CDbTakeOut.h"
#include "accounts/ClassInfo.h"
#include "accounts/DataTakeOutIds.h"
#include "accounts/TakeOutWorkflow.h"
#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/CommonDialogs.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/PathChecks.h"
#include "app/RestrictedControls.h"
#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "classdata/CRecordsetHolder.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/DiskSpace.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "controls/grid/GridMessages.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/notices/Progress.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/PaintContext.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xml/XPathText.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"
#include "store/WholeClassDocument.h"
#include "store/XmlTableCursor.h"

#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>
#include <ranges>

namespace accounts {

using namespace takeout;
using platform::notices::kProgressCleared;
using platform::notices::kProgressComplete;
using platform::notices::reportProgress;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// The code ReadDbCode must give for the archive found at a destination; examineQuietly refuses the
// folder on any other value.
constexpr int kClassArchiveCode = 11;

// The main window stays disabled while an operation runs, whatever way it ends.
class DisabledMainWindow {
public:
    // The window is looked up once and kept, so the destructor enables the very window disabled
    // here; without a main window both do nothing. The destructor enables it whatever its state
    // was before, so two of these must not be nested: the end of the inner one would open the
    // window while the outer operation still runs.
    DisabledMainWindow() : m_window(platform::ui::mainWindow()) {
        if (m_window) {
            m_window->setEnabled(false);
        }
    }
    ~DisabledMainWindow() {
        if (m_window) {
            m_window->setEnabled(true);
        }
    }
    // A copy's destructor would enable the window while the first object still guards it.
    DisabledMainWindow(const DisabledMainWindow&) = delete;
    DisabledMainWindow& operator=(const DisabledMainWindow&) = delete;

private:
    QWidget* m_window;
};

void tell(QWidget* owner, const char16_t* text, const QString& caption = {}, MessageIcon icon = MessageIcon::None) {
    platform::ui::messageBox(owner, QString::fromUtf16(text), caption, icon);
}

QString withPath(const char16_t* format, const QString& path) {
    return QString::fromUtf16(format).replace(u"%s"_qs, path);
}

// The subjects the copy at the destination holds: those whose tests it uses, and those it has out to this destination
// (the copy also carries the class's other subjects that are out elsewhere). A subject without tests is known by the
// second alone; missed, it could never come back, and the return of the others would take the copy, with the work
// done on it there, away. A subject the class has out by another take-out than the copy's (an earlier one given up,
// or another class's of the same name) is not the copy's to bring back. `foreign` tells whether the copy claims a
// take-out the class records to this destination, on its day, that the class did not give it: another class's copy of
// the same name, or one crafted after the class's.
std::set<int> subjectsInUse(const QString& classArchive, const QString& copyArchive, const QString& destination,
                            const std::vector<classcontext::_stTakeOutState>& states, bool& foreign) {
    // Works in three steps: the subjects with used tests, those the copy records as out to this
    // destination, and then the removal of those whose take-out the class does not recognise. The
    // set drops duplicates, so a subject found by both of the first steps, or by several tests,
    // counts once.
    std::set<int> codes;
    foreign = false;
    // The copy is read as the class teacher has it: a special-subject teacher's view of it holds that teacher's
    // subjects alone, and the return of the last of them would take the copy from under everyone else's.
    const store::WholeClassDocument whole(copyArchive);
    // `cursor` reads the copy's class.xml and `open` the class's own. Both stay open to the end
    // because the recognition compares the two documents subject by subject.
    store::XmlTableCursor cursor;
    store::XmlTableCursor open;
    // If either document cannot be opened, the set is empty and `foreign` stays false, so the
    // caller sees a copy with nothing to bring back and not another class's copy.
    if (!classdata::OpenDocument(cursor, copyArchive, documents::kClassXml) ||
        !classdata::OpenDocument(open, classArchive, documents::kClassXml)) {
        return codes;
    }
    store::MyXmlRWApp::ReLoadXML(copyArchive, documents::kClassXml);
    if (cursor.Select(tables::kTestSettings, platform::xml::attributeCondition(fields::kUsed, 1))) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            codes.insert(cursor.GetInt(fields::kSubjectCode));
        }
    }
    if (cursor.Select(tables::kTakeOut, u'[' + fields::kOutside + u"=1]"_qs)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            // Both paths are cleaned before they are compared, so that a trailing slash or a
            // doubled separator does not hide a match: D:/out/ and D:/out name the same
            // destination.
            if (QDir::cleanPath(cursor.GetString(fields::kDestination)) == QDir::cleanPath(destination)) {
                codes.insert(cursor.GetInt(fields::kSubjectCode));
            }
        }
    }
    const TakeOutRecognition recognition(classArchive, copyArchive);
    // Only subjects the class has out are checked against the copy. One the class has at home may
    // therefore stay in the set, and that is why the rows offer a subject for return only when
    // Row::out is set as well.
    for (const classcontext::_stTakeOutState& state : states) {
        if (!state.outside) {
            continue;
        }
        if (!recognition.Holds(open, cursor, state.subjectCode)) {
            codes.erase(state.subjectCode);
            // The copy carries the class's records of subjects out elsewhere, as the class had them: only a take-out
            // to this destination is the copy's to claim.
            const bool here = QDir::cleanPath(state.destination) == QDir::cleanPath(destination);
            // Once true the flag stays true for the remaining subjects. Example: the class has
            // subjects 1 and 2 out to this folder and the copy holds 1 by the class's take-out but
            // claims 2 by another. Subject 1 stays in the set, 2 is erased and `foreign` becomes
            // true, upon which the caller drops the whole set.
            foreign = foreign || (here && TakeOutRecognition::Claims(open, cursor, state.subjectCode));
        }
    }
    return codes;
}
}  // namespace

// Only the template is set up here. The grids are created when WM_SCREEN_INIT arrives, since their
// rows come from the open class.
CDataTakeOut::CDataTakeOut(QWidget* parent) : Dialog(kTemplate, platform::ui::WindowKind::Screen, parent) {}

// Asked of the main frame at each call and not kept. The frame must exist, as the pointer is used
// unchecked.
classcontext::CClassContext& CDataTakeOut::context() const {
    return app::GetMainFrame()->ClassContext();
}

bool CDataTakeOut::onInitDialog() {
    std::vector<app::ControlFont> fonts;
    for (const int id : kAllControls) {
        const bool regular = std::find(std::begin(kRegularFontControls), std::end(kRegularFontControls), id) !=
                             std::end(kRegularFontControls);
        // The two grids are left out because they get their font column by column in initialise().
        if (id != takeout::kSubjectGrid && id != kDestinationGrid) {
            fonts.push_back({id, regular ? kRegularFont : kBoldFont});
        }
    }
    app::ApplyControlFonts(*this, fonts);
    for (const auto& [button, id] : {std::pair{&m_destinationButton, kDestinationButton},
                                     {&m_takeOutButton, kTakeOutButton},
                                     {&m_takeBackButton, kTakeBackButton},
                                     {&m_selectAllSubjects, kSelectAllSubjects},
                                     {&m_restoreButton, kRestoreButton},
                                     {&m_selectAllDestination, kSelectAllDestination}}) {
        button->SubclassDlgItem(id, this);
        button->SetTextColor(kBlack);
    }
    for (const int id : {kPasswordEdit, kConfirmEdit}) {
        if (auto* edit = itemAs<QLineEdit>(id)) {
            platform::ui::limitCharacters(*edit, kPasswordLength);
        }
    }
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    app::CMainFrame* frame = app::GetMainFrame();
    app::DisableRestrictedControls(kAllControls, common::GetConfig(), *this,
                                   frame && !frame->ClassContext().subjectButtons().empty());
    return true;
}

long CDataTakeOut::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_MAYCLOSE:
            return app::kScreenMayClose;
        case app::WM_SCREEN_INIT:
            initialise();
            return 0;
        // The pointer form of any_cast gives null for another payload instead of throwing. Restore
        // and take-out depend on the selection in the subject grid, so they are worked out again
        // only for a click there; the take-back button is brought up to date after a click in
        // either grid.
        case controls::WM_EXGRID_CELLCLICK: {
            const auto* notice = std::any_cast<controls::GridCellNotice>(&payload);
            if (notice && notice->columnName == kSubjectColumn) {
                updateRestoreButton();
                updateTakeOutButton();
            }
            updateTakeBackButton();
            return 0;
        }
        default:
            return Dialog::onMessage(message, payload);
    }
}

// The order matters: columns before cells, cells before colours and texts, and the password state
// before the first refresh, which works out the buttons from it.
void CDataTakeOut::initialise() {
    const platform::paint::Font* font = app::GetMainFrame()->GetFont(kGridFontSlot);
    for (const auto& [grid, id, column] : {std::tuple{&m_subjectGrid, takeout::kSubjectGrid, kSubjectColumn},
                                           std::tuple{&m_destinationGrid, kDestinationGrid, kDestinationColumn}}) {
        if (!grid->Create(id, this)) {
            continue;
        }
        std::optional<QFont> columnFont;
        // A read-only grid, or a frame without the font, leaves columnFont empty, so Setup is
        // given no font for the column.
        if (font && !grid->readOnly()) {
            columnFont = font->qfont();
        }
        grid->Setup(kGridRowHeight, kGridStyle, columnFont);
        // The width leaves room for the scroll bar but never falls below one row height, so that a
        // very narrow grid still gets a column of positive width.
        grid->DefineColumn(column, 0, std::max(grid->width() - kScrollBarRoom, kGridRowHeight),
                           controls::GridCellType::Text, kLockedRowFlags);
        grid->setEnterDirection(kEnterUpwards);
    }

    classcontext::CClassContext& ctx = context();
    m_rows.clear();
    // Each subject adds one entry to m_rows and one cell to each grid, in the same order. The
    // later loops use one index for all three, so a row must never be added to or removed from one
    // of them alone. The texts stay empty until refresh() writes them.
    for (const classcontext::SubjectInfo& subject : ctx.screen().classSubjects) {
        const classcontext::_stTakeOutState* state =
            classcontext::FindTakeOutState(ctx.takeOutStates(), subject.subjectCode);
        // A subject without a recorded state counts as at home.
        m_rows.push_back({subject.subjectCode, subject.subjectName, state && state->outside});
        m_subjectGrid.AddCell(kSubjectColumn, controls::kAppendPosition, kGridRowHeight, QString());
        m_destinationGrid.AddCell(kDestinationColumn, controls::kAppendPosition, kGridRowHeight, QString());
    }
    m_subjectGrid.SetFirstColumnBackColor(kAtHomeColour);
    m_destinationGrid.SetFirstColumnBackColor(kInactiveColour);

    const common::CConfig& config = common::GetConfig();
    // Without active pupils there is nothing to lend: all controls and both grids are disabled and
    // the method ends before any button is worked out. The message is left out in administrator
    // and special-teacher mode, but the screen is locked there too.
    if (!ctx.roster().HasActivePupils()) {
        if (!config.adminMode() && !config.specialTeacherMode()) {
            tell(this, kNoRosterMessage, QString::fromUtf16(kNoRosterCaption));
        }
        for (const int id : kAllControls) {
            enableItem(id, false);
        }
        m_subjectGrid.setEnabled(false);
        m_destinationGrid.setEnabled(false);
        return;
    }
    // The login password can be used for the copy when the class has one or a special teacher is
    // logged in. Otherwise the own password is preselected, the login choice is disabled, and
    // m_passwordUsable stays false until the same password has been typed into both fields.
    const bool loginPassword = classdata::ClassHasPassword() || config.specialTeacherMode();
    if (auto* radio = itemAs<QAbstractButton>(loginPassword ? kLoginPasswordRadio : kOwnPasswordRadio)) {
        radio->setChecked(true);
    }
    enableItem(kLoginPasswordRadio, loginPassword);
    m_passwordUsable = loginPassword;
    enableItem(kTakeOutButton, false);
    enableItem(kTakeBackButton, false);
    refresh(true);
    m_subjectGrid.Refresh(1);
    m_destinationGrid.Refresh(1);
}

void CDataTakeOut::onCommand(int id, int code) {
    switch (id) {
        case kDestinationButton:
            ChooseDestination();
            break;
        case kTakeOutButton:
            TakeOut();
            break;
        case kTakeBackButton:
            TakeBack();
            break;
        case kRestoreButton:
            RestoreBeforeTakeOut();
            break;
        case kSelectAllSubjects:
            selectAll(m_subjectGrid, true);
            break;
        case kSelectAllDestination:
            selectAll(m_destinationGrid, false);
            break;
        case kLoginPasswordRadio:
            if (code == platform::ui::BN_CLICKED) {
                // The radios are switched before the fields are emptied. A change notice from the
                // fields then finds ownPassword() false, so updatePasswordUsable() returns at once
                // and cannot overwrite the m_passwordUsable set here.
                itemAs<QAbstractButton>(kLoginPasswordRadio)->setChecked(true);
                itemAs<QAbstractButton>(kOwnPasswordRadio)->setChecked(false);
                setItemText(kPasswordEdit, {});
                setItemText(kConfirmEdit, {});
                m_passwordUsable = true;
                updateButtons();
            }
            break;
        case kOwnPasswordRadio:
            if (code == platform::ui::BN_CLICKED) {
                itemAs<QAbstractButton>(kOwnPasswordRadio)->setChecked(true);
                itemAs<QAbstractButton>(kLoginPasswordRadio)->setChecked(false);
                // Whatever the fields hold now decides: with both empty the password is not
                // usable, and the take-out and take-back buttons go off.
                updatePasswordUsable();
            }
            break;
        case kPasswordEdit:
        case kConfirmEdit:
            if (code == platform::ui::EN_CHANGE) {
                updatePasswordUsable();
            }
            break;
        default:
            break;
    }
}

void CDataTakeOut::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    platform::paint::PaintContext pc(*this, event);
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, kBlack);
    pc.OpenPen(platform::paint::kCosmeticPen, kBlack, 1, platform::paint::PS_SOLID);
    for (const QWidget* grid : {static_cast<QWidget*>(&m_subjectGrid), static_cast<QWidget*>(&m_destinationGrid)}) {
        // A grid that was not created as a child of this dialog has no geometry in its
        // coordinates, so no frame is drawn for it.
        if (grid->parentWidget() == this) {
            // The frame lies one pixel outside the grid. QRect::right() is the last column inside
            // the rectangle, hence the + 1 below: a grid at x = 10 and 100 wide covers 10 to 109,
            // the frame 9 to 110, and Rectangle is given 9 and 111.
            const QRect r = grid->geometry().adjusted(-1, -1, 1, 1);
            pc.Rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        }
    }
}

// ---- state of the rows and buttons

bool CDataTakeOut::ownPassword() const {
    const auto* radio = itemAs<QAbstractButton>(kOwnPasswordRadio);
    return radio && radio->isChecked();
}

QString CDataTakeOut::passwordText() const {
    return itemText(kPasswordEdit);
}

// Does nothing under the login password, whose usability is set elsewhere. An own password must be
// typed twice alike and must not be empty. The restore button is not touched because it does not
// depend on a password.
void CDataTakeOut::updatePasswordUsable() {
    if (!ownPassword()) {
        return;
    }
    const QString password = passwordText();
    m_passwordUsable = !password.isEmpty() && password == itemText(kConfirmEdit);
    updateTakeOutButton();
    updateTakeBackButton();
}

// The selection is a list of cell pointers, so a row is found by the identity of its cell and not
// by its text. A row without a cell counts as not selected.
bool CDataTakeOut::rowSelected(controls::CExGrid& grid, const QString& column, int row) const {
    const controls::GridCell* cell = grid.GetCell(column, row);
    const auto& selection = grid.selection();
    return cell && std::find(selection.begin(), selection.end(), cell) != selection.end();
}

// Needs a destination, a usable password and at least one selected subject that is at home;
// selected subjects already out are passed over here and in TakeOut(). An own password must also
// lie wholly between kPasswordFirst and kPasswordLast. Under the login password the string tested
// is empty, and all_of is true for an empty range.
void CDataTakeOut::updateTakeOutButton() {
    const QString password = ownPassword() ? passwordText() : QString();
    const bool printable = std::all_of(password.begin(), password.end(), [](QChar c) {
        return c.unicode() >= kPasswordFirst && c.unicode() <= kPasswordLast;
    });
    bool selectedAtHome = false;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        selectedAtHome = selectedAtHome || (!m_rows[row].out && rowSelected(m_subjectGrid, kSubjectColumn, row));
    }
    enableItem(kTakeOutButton, m_destinationChosen && m_passwordUsable && printable && selectedAtHome);
}

// Needs a selected row in the destination grid whose subject is out and held by the examined copy.
// TakeBack() repeats these row conditions after it has read the copy again, so a change to one
// belongs in the other.
void CDataTakeOut::updateTakeBackButton() {
    bool selectedOut = false;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        const Row& r = m_rows[row];
        selectedOut = selectedOut || (r.out && m_atDestination.contains(r.subjectCode) &&
                                      rowSelected(m_destinationGrid, kDestinationColumn, row));
    }
    enableItem(kTakeBackButton, m_destinationChosen && m_passwordUsable && selectedOut);
}

// Offers what TakeBack() cannot return from the chosen destination, and needs neither a
// destination nor a password. Example: subjects 1 and 2 are out and the copy holds only 1.
// Selecting 1 alone leaves the button off, selecting 2 turns it on. Without a chosen destination
// m_atDestination is ignored and either one turns it on.
void CDataTakeOut::updateRestoreButton() {
    bool selectedOut = false;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        const Row& r = m_rows[row];
        const bool elsewhere = !m_destinationChosen || !m_atDestination.contains(r.subjectCode);
        selectedOut = selectedOut || (r.out && elsewhere && rowSelected(m_subjectGrid, kSubjectColumn, row));
    }
    enableItem(kRestoreButton, selectedOut);
}

void CDataTakeOut::updateButtons() {
    updateRestoreButton();
    updateTakeOutButton();
    updateTakeBackButton();
}

// Only the subjects assigned to the user can be worked with. On the left a subject that is out
// loses its colour but keeps its open flags, because it must stay selectable for the restore. On
// the right a row opens only when its subject is out, held by the copy and assigned. The colour
// there is more than looks: selectAll() takes kInactiveColour as the sign of a row that does not
// count.
void CDataTakeOut::recolourRows() {
    const std::set<int>& assigned = context().assignedSubjects();
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        const Row& r = m_rows[row];
        const bool mine = assigned.contains(r.subjectCode);
        m_subjectGrid.SetCellColors(0, row, mine && !r.out ? kAtHomeColour : kInactiveColour, kBlack);
        m_subjectGrid.SetCellFlagsAt(0, row, mine ? kOpenRowFlags : kLockedRowFlags, controls::kFlagsReplace);
        const bool workable = r.out && m_atDestination.contains(r.subjectCode) && mine;
        m_destinationGrid.SetCellColors(0, row, workable ? kOutColour : kInactiveColour, kBlack);
        m_destinationGrid.SetCellFlagsAt(0, row, workable ? kOpenRowFlags : kLockedRowFlags, controls::kFlagsReplace);
    }
}

void CDataTakeOut::setRowTexts() {
    const auto& states = context().takeOutStates();
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        const Row& r = m_rows[row];
        const classcontext::_stTakeOutState* state = classcontext::FindTakeOutState(states, r.subjectCode);
        const QString left = r.name + QString::fromUtf16(r.out ? kTakenOutSuffix : kWaitingSuffix);
        const QString right =
            r.out ? r.name + QString::fromUtf16(kWorkingOutsideSuffix) + (state ? state->takenOutAt : QString())
                  : r.name + QString::fromUtf16(kNotOutSuffix);
        m_subjectGrid.SetCellTextAt(0, row, left, std::nullopt, false, false);
        m_destinationGrid.SetCellTextAt(0, row, right, std::nullopt, false, false);
    }
}

// With `examine` the copy is read again first, because the colours and buttons below depend on
// m_atDestination; a destination that no longer passes is given up. Callers pass false when they
// have just examined it or have set the state themselves.
void CDataTakeOut::refresh(bool examine) {
    if (examine && m_destinationChosen && !examineDestination(m_destination)) {
        m_destinationChosen = false;
    }
    recolourRows();
    updateButtons();
    setRowTexts();
}

// Leaves the buttons as they were, so a refresh() must follow; otherwise they would still reflect
// the selection that is gone.
void CDataTakeOut::clearSelections() {
    for (controls::CExGrid* grid : {&m_subjectGrid, &m_destinationGrid}) {
        grid->ClearSelection();
        grid->SetCurrentCell(nullptr, false);
    }
}

// Works as a toggle over the rows that count: assigned subjects on the left, rows not in the
// inactive colour on the right. With two such rows and one of them selected, the first press
// selects both and the second clears them. If no row counts, allSelected stays true and the
// selection is cleared.
void CDataTakeOut::selectAll(controls::CExGrid& grid, bool subjects) {
    const QString& column = subjects ? kSubjectColumn : kDestinationColumn;
    const std::set<int>& assigned = context().assignedSubjects();
    std::vector<controls::GridCell*> counted;
    bool allSelected = true;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        controls::GridCell* cell = grid.GetCell(column, row);
        const bool counts =
            subjects ? assigned.contains(m_rows[row].subjectCode) : cell && cell->backColor != kInactiveColour;
        if (cell && counts) {
            counted.push_back(cell);
            allSelected = allSelected && rowSelected(grid, column, row);
        }
    }
    if (allSelected) {
        grid.ClearSelection();
    } else {
        grid.SelectCells(counted);
    }
    updateButtons();
    grid.Refresh(1);
}

// ---- the destination

bool CDataTakeOut::examineQuietly(const QString& destination, QString& error) {
    // Both results are reset before the first return, so a refused or still empty destination
    // never keeps what an earlier one held.
    m_additional = false;
    m_atDestination.clear();
    const TakeOutPaths paths = MakeTakeOutPaths(destination, context().archivePath());
    // No folder for this class yet is a usable destination: m_additional stays false and the next
    // take-out is a first one.
    if (!QFileInfo(paths.folder).isDir()) {
        return true;
    }
    // Once the folder exists it must hold a class archive that can be read; an existing folder
    // without one is refused and not filled.
    const std::optional<TakenOutClass> copy = ReadFirstClassInfo(paths.dataFolder);
    if (!copy || copy->archive.isEmpty() || !common::FileExists(copy->archive) ||
        classdata::ReadDbCode(copy->archive) != kClassArchiveCode) {
        error = withPath(kCannotTakeOutMessage, destination);
        return false;
    }
    const classcontext::_stClassSetting& mine = context().screen().classSetting;
    // The names are cut to the same length on both sides, so a name stored in full and the same
    // name stored shortened still match. A difference in the grade, the class name or the
    // teacher's name is enough to refuse the folder.
    if (copy->info.grade != mine.grade ||
        platform::text::cutCharacters(copy->info.className, kClassNameLength) !=
            platform::text::cutCharacters(mine.className, kClassNameLength) ||
        platform::text::cutCharacters(copy->info.teacherName, kTeacherNameLength) !=
            platform::text::cutCharacters(mine.teacherName, kTeacherNameLength)) {
        error = withPath(kOtherClassMessage, destination);
        return false;
    }
    bool foreign = false;
    m_atDestination =
        subjectsInUse(context().archivePath(), copy->archive, destination, context().takeOutStates(), foreign);
    // A copy of the class's name that claims a take-out the class did not give it is another class's, or one crafted
    // after the class's: nothing goes into it and nothing comes back from it.
    if (foreign) {
        m_atDestination.clear();
        error = withPath(kOtherClassMessage, destination);
        return false;
    }
    // Set only after every check has passed. It makes the next take-out add to the copy, with the
    // copy's password checked first.
    m_additional = true;
    return true;
}

// Shows the reason itself when it refuses, except for an empty path, which fails silently. The
// first three checks leave the chosen state as it is, so the caller must drop it; a folder refused
// for its contents also resets the text shown.
bool CDataTakeOut::examineDestination(const QString& destination) {
    if (destination.isEmpty()) {
        return false;
    }
    if (destination.size() > app::kMaxFolderPathLength) {
        tell(this, app::kPathTooLongMessage, {}, MessageIcon::Exclamation);
        return false;
    }
    if (common::HasControlCharacter(destination)) {
        tell(this, app::kControlCharacterMessage, QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
        return false;
    }
    QString error;
    const bool usable = examineQuietly(destination, error);
    if (!usable) {
        platform::ui::messageBox(this, error, QString::fromUtf16(common::kErrorCaption));
        setItemText(kDestinationText, QString::fromUtf16(kNoDestination));
        m_destinationChosen = false;
    }
    m_destinationGrid.Refresh(3);
    // Reached whether the folder was usable or not, so no connection opened for the examination
    // outlives it.
    classdata::CloseAllDbConnections();
    return usable;
}

void CDataTakeOut::ChooseDestination() {
    // A cancelled dialog changes nothing: the destination shown stays chosen with what it holds.
    const std::optional<QString> chosen = app::BrowseForFolder(this, m_destination, QString::fromUtf16(kBrowseTitle));
    if (chosen) {
        // Cleared here because examineDestination() can refuse a path before examineQuietly() gets
        // to reset the set.
        m_atDestination.clear();
        if (examineDestination(*chosen)) {
            m_destinationChosen = true;
            m_destination = *chosen;
            m_paths = MakeTakeOutPaths(m_destination, context().archivePath());
            setItemText(kDestinationText, m_destination);
        } else {
            m_destinationChosen = false;
        }
    }
    m_destinationGrid.ClearSelection();
    m_destinationGrid.SetCurrentCell(nullptr, false);
    // The destination has just been examined, so only the rows and buttons are brought up to date.
    refresh(false);
}

// ---- take-out

void CDataTakeOut::reloadTakeOutStates() {
    if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders()) {
        loaders->LoadTakeOutState(context());
    }
    // The rows show at once what the class holds again.
    for (Row& row : m_rows) {
        const classcontext::_stTakeOutState* state =
            classcontext::FindTakeOutState(context().takeOutStates(), row.subjectCode);
        row.out = state && state->outside;
    }
    refresh(false);
}

// Changes the states in memory only; saving them is left to the caller's archive work. A subject
// without a record gets one. Going out stores the date and m_destination, coming home empties
// both, so m_destination must be the right one before the call.
void CDataTakeOut::markStates(const std::vector<int>& subjects, bool out, const QString& date) {
    auto& states = context().takeOutStates();
    for (const int code : subjects) {
        auto it = std::find_if(states.begin(), states.end(),
                               [&](const classcontext::_stTakeOutState& s) { return s.subjectCode == code; });
        if (it == states.end()) {
            it = states.insert(states.end(), classcontext::_stTakeOutState{code, false, {}, {}});
        }
        it->outside = out;
        it->takenOutAt = out ? date : QString();
        it->destination = out ? m_destination : QString();
    }
}

void CDataTakeOut::updateMenuButtons() {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        if (app::CMainBase* menu = frame->ShellState().mainMenu()) {
            menu->UpdateMenuButtons();
        }
    }
}

// Works on m_paths.classArchive, so m_paths must already belong to the present destination. An own
// password is tested against the copy directly, while the login password is compared between the
// class and the copy. Special-teacher mode skips the check.
bool CDataTakeOut::checkCopyPassword() {
    if (common::GetConfig().specialTeacherMode()) {
        return true;
    }
    bool matches = false;
    bool cancelled = false;
    if (ownPassword()) {
        matches = classdata::CheckClassPassword(m_paths.classArchive, passwordText());
    } else {
        // The copy was made with the login password: it must still hold the class's, however each side stored it
        // since. The teacher is asked for it only when the stored forms cannot tell.
        matches = classdata::SameClassPassword(context().archivePath(), m_paths.classArchive, [this, &cancelled] {
            std::optional<QString> typed =
                platform::ui::prompter().askPassword({this, QString::fromUtf16(kLoginPasswordCaption),
                                                      QString::fromUtf16(kLoginPasswordQuestion), kPasswordLength});
            // A cancelled question also ends without a match. It is remembered apart so that the
            // user who backed out is not told the password was wrong.
            cancelled = !typed;
            return typed;
        });
    }
    if (!matches && !cancelled) {
        tell(this, kWrongPasswordMessage, QString::fromUtf16(common::kPasswordErrorCaption));
    }
    return matches;
}

// Picks up the states as they stand at the call, so markStates() has to run first or the work
// would get the old ones. copyPassword is filled only for an own password outside special-teacher
// mode.
TakeOutJob CDataTakeOut::job(const std::vector<int>& subjects) const {
    const bool special = common::GetConfig().specialTeacherMode();
    TakeOutJob job;
    job.subjects = subjects;
    job.states = context().takeOutStates();
    job.classArchive = context().archivePath();
    job.configArchive = common::GetConfigArchivePath();
    job.masterArchive = common::GetBaseArchivePath();
    job.programFolder = platform::fs::programFolder();
    job.paths = m_paths;
    job.classId = context().screen().classSetting.id;
    job.evaluationLevels = context().screen().classSetting.evaluationLevels;
    if (ownPassword() && !special) {
        job.copyPassword = passwordText();
    }
    job.specialTeacher = special;
    return job;
}

void CDataTakeOut::TakeOut() {
    const DisabledMainWindow disabled;
    const platform::ui::WaitCursor wait;
    if (!m_destinationChosen) {
        return;
    }
    // The folder may have changed since it was chosen. Reading it again also settles m_additional,
    // which decides below between a first take-out and an addition.
    if (!examineDestination(m_destination)) {
        tell(this, kSetupIncompleteMessage);
        return;
    }
    // A copy that lacks a file of the program could not start over there: nothing is begun.
    if (const QStringList missing = MissingProgramFiles(platform::fs::programFolder()); !missing.isEmpty()) {
        QStringList files;
        for (const QString& name : missing) {
            files << QDir::toNativeSeparators(QDir(platform::fs::programFolder()).filePath(name));
        }
        platform::ui::messageBox(this, QString::fromUtf16(kProgramFilesMissingMessage).arg(files.join(u'\n')),
                                 QString::fromUtf16(common::kErrorCaption), MessageIcon::Stop);
        return;
    }
    m_paths = MakeTakeOutPaths(m_destination, context().archivePath());
    // Kept in a local so that the space check, the password check and the choice of work all
    // follow the same answer.
    const bool additional = m_additional;
    // On a first take-out the class's folder does not exist yet, so the space is measured at the
    // destination itself. Too little space is only a warning, and the user may go on with Yes.
    const quint64 free = common::GetDiskFreeKB(additional ? m_paths.folder : m_destination);
    if (!HasTakeOutSpace(free, additional) &&
        platform::ui::messageBox(this, QString::fromUtf16(additional ? kAdditionalSpaceMessage : kFirstSpaceMessage),
                                 {}, MessageIcon::Stop, MessageButtons::YesNo) != platform::ui::IDYES) {
        return;
    }
    if (platform::ui::messageBox(this, QString::fromUtf16(kConfirmMessage), QString::fromUtf16(kConfirmCaption),
                                 MessageIcon::None, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    // Only an existing copy has a password to check.
    if (additional && !checkCopyPassword()) {
        return;
    }
    reportProgress(kStepStarting);
    std::vector<int> subjects;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        // Rows already out are skipped even when selected. The flag is set before the work starts;
        // on failure reloadTakeOutStates() sets it back from the states.
        if (!m_rows[row].out && rowSelected(m_subjectGrid, kSubjectColumn, row)) {
            subjects.push_back(m_rows[row].subjectCode);
            m_rows[row].out = true;
        }
    }
    reportProgress(kStepSubjectsChosen);
    markStates(subjects, true, QDate::currentDate().toString(QString::fromUtf16(kDateFormat)));

    const TakeOutOutcome outcome = additional ? TakeOutMore(job(subjects)) : TakeOutFirst(job(subjects));
    if (outcome.result != TakeOutResult::Done) {
        tellTakeOutFailed(outcome);
        return;
    }
    // The copy now holds these subjects and is open to additions, so the state is set directly and
    // the refresh need not read it again.
    m_atDestination.insert(subjects.begin(), subjects.end());
    m_additional = true;
    updateMenuButtons();
    clearSelections();
    refresh(false);
    reportProgress(kProgressComplete);
    reportProgress(kProgressCleared);
}

// The states are loaded again before any message appears, so the screen behind it already shows
// the subjects as the class has them.
void CDataTakeOut::tellTakeOutFailed(const TakeOutOutcome& outcome) {
    const TakeOutResult result = outcome.result;
    reloadTakeOutStates();
    // A save the store refused or could not make has told why: the take-out's failure is that one outcome.
    if (!outcome.told) {
        const bool noAccess = result == TakeOutResult::FolderNotWritable;
        tell(this, noAccess ? kNoAccessMessage : kTakeOutFailedMessage, QString::fromUtf16(common::kErrorCaption),
             noAccess ? MessageIcon::Stop : MessageIcon::None);
    }
    reportProgress(kProgressComplete);
    reportProgress(kProgressCleared);
    // With these two results m_atDestination and m_additional no longer describe the folder, so it
    // is examined again. After the other failures the selection stays, ready for another try.
    if (result == TakeOutResult::CopyNotSaved || result == TakeOutResult::StateNotSaved) {
        // The copy had been made: the screen looks at the destination again.
        clearSelections();
        refresh(true);
    }
    classdata::CloseAllDbConnections();
}

// ---- take-back and restore

void CDataTakeOut::TakeBack() {
    const DisabledMainWindow disabled;
    const platform::ui::WaitCursor wait;
    if (!m_destinationChosen) {
        return;
    }
    m_paths = MakeTakeOutPaths(m_destination, context().archivePath());
    // The copy is read whole before its password: one that inflates past the bounds is named, nothing of it read.
    if (store::CheckArchive(m_paths.classArchive) == platform::archive::ArchiveCheck::TooLarge) {
        platform::ui::messageBox(this, store::ArchiveTooLargeMessage(m_paths.classArchive),
                                 QString::fromUtf16(common::kErrorCaption));
        return;
    }
    // The copy may have been worked on since it was looked at: it is read again, as a take-out does, so that the
    // return works on what it holds now.
    // What it no longer holds cannot come back; with nothing to return, its folder and the work in it stay.
    const auto returnable = [this](int row) {
        // Reads the rows and m_atDestination at each call, not as they were when the lambda was
        // made. It therefore sees the result of the new examination, and after the loop below has
        // cleared a row's flag it no longer holds for that row.
        const Row& r = m_rows[row];
        return r.out && m_atDestination.contains(r.subjectCode) &&
               rowSelected(m_destinationGrid, kDestinationColumn, row);
    };
    const int rows = static_cast<int>(m_rows.size());
    // The examination stands first because it fills m_atDestination anew, and the row test relies
    // on that.
    if (!examineDestination(m_destination) || std::ranges::none_of(std::views::iota(0, rows), returnable)) {
        refresh(false);
        return;
    }
    if (!checkCopyPassword()) {
        return;
    }
    reportProgress(kStepChecking);
    std::vector<int> subjects;
    for (int row = 0; row < rows; ++row) {
        if (returnable(row)) {
            subjects.push_back(m_rows[row].subjectCode);
            m_rows[row].out = false;
        }
    }
    reportProgress(kStepReturning);
    markStates(subjects, false, {});

    // What the copy will still hold afterwards. With {1, 4} there and 4 coming back, {1} remains
    // and TakeSubjectsBack is given false; with both coming back nothing remains and it is given
    // true, the sign that the copy has served its purpose.
    std::set<int> remaining = m_atDestination;
    for (const int code : subjects) {
        remaining.erase(code);
    }
    const TakeBackOutcome outcome = TakeSubjectsBack(job(subjects), remaining.empty());
    // These two results mean the subjects did not come back, so the marks are undone. After any
    // other result they count as returned.
    if (outcome.result == TakeBackResult::NotMerged || outcome.result == TakeBackResult::NotItsOwn) {
        reloadTakeOutStates();
        if (outcome.result == TakeBackResult::NotItsOwn) {
            platform::ui::messageBox(this, withPath(kOtherClassMessage, m_destination),
                                     QString::fromUtf16(common::kErrorCaption));
        } else if (!outcome.told) {
            // A save the store refused or could not make has told why already.
            tell(this, kTakeBackFailedMessage, QString::fromUtf16(common::kErrorCaption));
        }
        reportProgress(kProgressComplete);
        reportProgress(kProgressCleared);
        return;
    }
    // A folder that could not be removed has been named to the user; the subjects are back all the same.
    classcontext::CClassContext& ctx = context();
    // The merge may have changed the class's evaluation items, units, subjects and criteria, so
    // the context loads them again before the screen is refreshed.
    if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders()) {
        loaders->LoadEvaluationItems(ctx, false);
        loaders->LoadClassUnits(ctx);
        loaders->LoadSubjectsForGrade(ctx);
        loaders->LoadUnitViewpointCriteria(ctx);
    }
    m_atDestination = remaining;
    if (m_atDestination.empty()) {
        updateMenuButtons();
    }
    clearSelections();
    refresh(true);
    reportProgress(kStepRestored);
    reportProgress(kProgressCleared);
}

// Gives a take-out up from the class's side alone: the subjects are recorded as at home again, and
// nothing is merged from any copy.
void CDataTakeOut::RestoreBeforeTakeOut() {
    if (platform::ui::messageBox(this, QString::fromUtf16(kRestoreQuestion), QString::fromUtf16(kRestoreCaption),
                                 MessageIcon::None, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    std::vector<int> subjects;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        Row& r = m_rows[row];
        // Subjects the chosen copy holds are left out, even when selected, because TakeBack() can
        // return them together with the work done there.
        const bool atDestination = m_destinationChosen && m_atDestination.contains(r.subjectCode);
        if (r.out && !atDestination && rowSelected(m_subjectGrid, kSubjectColumn, row)) {
            subjects.push_back(r.subjectCode);
            r.out = false;
        }
    }
    markStates(subjects, false, {});
    // The states were already changed in memory. If they cannot be written, they are loaded again
    // so that memory and archive do not drift apart.
    if (!CDbTakeOut().WriteArchiveTakeOutState(context().archivePath(), context().takeOutStates())) {
        // The class still has them out: the screen shows what it holds.
        reloadTakeOutStates();
        tell(this, kTakeBackFailedMessage, QString::fromUtf16(common::kErrorCaption));
    }
    updateMenuButtons();
    clearSelections();
    refresh(true);
}

}  // namespace accounts

/*
 * Manages special-subject teachers, with the teachers in one list and the chosen teacher's
 * subjects and classes in another. Both lists are filled from m_teachers, a map from teacher name
 * to subject code to class records, and rows are matched to it by position alone, so a change to
 * the map has to be followed by refilling the list it affects. Selection messages from the grids
 * decide which buttons can be pressed, with m_teacherRow remembering whose assignments are shown.
 * The button handlers write each change at once, through a sub-dialog or after a question, and
 * then refill the lists.
 */
#include "accounts/CChangeSpecialSubject.h"

#include "accounts/AccountData.h"
#include "accounts/AccountLists.h"
#include "accounts/CAddSpecialSubject.h"
#include "accounts/CChangeAdmin.h"
#include "accounts/CNewClsWait.h"
#include "accounts/CNewSpecialSubject.h"
#include "accounts/ClassPasswordReset.h"
#include "accounts/SubjectTeacherSettingsIds.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/ScreenColours.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/ColorRef.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QPainter>

#include <iterator>
#include <optional>

namespace accounts {

using namespace specialsettings;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// Shared by both lists; onMessage depends on the selection notices asked for here.
constexpr int kListStyle = controls::kGridBanded | controls::kGridHorizontalWrap | controls::kGridNoSelectAll |
                           controls::kGridSelectionNotices;

// Each grid has a single column of this name, and cells are added and looked up by it. The string
// is made on the first call and kept.
const QString& listColumn() {
    static const QString column = QString::fromUtf16(kListColumn);
    return column;
}

// A grid that cannot be created is left without style, column and scroll bar, and the dialog goes
// on.
void setUpList(controls::CExGrid& grid, platform::ui::Dialog& dialog, int id, int scrollBar) {
    if (!grid.Create(id, &dialog)) {
        return;
    }
    grid.Setup(kListRowHeight, kListStyle);
    grid.DefineColumn(listColumn(), 0, kListColumnWidth, controls::GridCellType::Text, kListCellFlags);
    grid.setExternalScrollBars(scrollBar, 0);
}

// A wait window over the dialog while it lives.
class WaitWindow {
public:
    // The text is set before the window is created. Callers put the object in a block of its own,
    // so that the window is gone before they show a message or enable the dialog.
    WaitWindow(QWidget* over, const char16_t* text) {
        m_window.message = QString::fromUtf16(text);
        m_window.Create(over);
    }
    ~WaitWindow() { m_window.close(); }

private:
    // Declared before the window, so the wait cursor is set first and given back last, after the
    // window has been destroyed.
    platform::ui::WaitCursor m_cursor;
    CNewClsWait m_window;
};

}  // namespace

CChangeSpecialSubject::CChangeSpecialSubject(ClassRecords classes, QWidget* parent)
    : AccountDialog(kSettingsDialog, parent), m_classes(std::move(classes)) {}

bool CChangeSpecialSubject::onInitDialog() {
    const std::pair<controls::CExButton*, int> buttons[] = {{&m_recheckButton, kRecheckButton},
                                                            {&m_addTeacherButton, kAddTeacherButton},
                                                            {&m_deleteTeacherButton, kDeleteTeacherButton},
                                                            {&m_changeTeacherButton, kChangeTeacherButton},
                                                            {&m_addAssignmentButton, kAddAssignmentButton},
                                                            {&m_deleteAssignmentButton, kDeleteAssignmentButton},
                                                            {&m_closeButton, kCloseButton}};
    std::vector<app::ControlFont> fonts = {{kTeacherHeading, app::kBoldDialogFont},
                                           {kAssignmentHeading, app::kBoldDialogFont}};
    for (const auto& [button, id] : buttons) {
        button->SubclassDlgItem(id, this);
        fonts.push_back({id, app::kBoldDialogFont});
    }
    app::ApplyControlFonts(*this, fonts);
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    // The grids need their column before FillTeacherList can add cells to it.
    setUpList(m_teacherGrid, *this, kTeacherGrid, kTeacherScrollBar);
    setUpList(m_assignmentGrid, *this, kAssignmentGrid, kAssignmentScrollBar);

    // The map holds pointers to class records, so the classes have to stay alive as long as the
    // dialog uses them.
    LoadTeacherAssignments(m_teachers, m_classes);
    if (!LoadSubjectNames(m_subjectNames)) {
        // The dialog cannot work without the subjects' names: it ends as soon as it runs.
        QMetaObject::invokeMethod(
            this, [this] { failed(); }, Qt::QueuedConnection);
        return true;
    }
    FillTeacherList();
    watchKeys();
    return true;
}

// Disabling takes the assignment's delete button along, but enabling leaves it alone: that button
// also needs a chosen assignment, which OnCellSelected looks after.
void CChangeSpecialSubject::enableTeacherButtons(bool enable) {
    enableItem(kDeleteTeacherButton, enable);
    enableItem(kChangeTeacherButton, enable);
    enableItem(kAddAssignmentButton, enable);
    if (!enable) {
        enableItem(kDeleteAssignmentButton, false);
    }
}

// Rows are appended in the map's order, so row 0 is the first teacher in m_teachers;
// currentTeacher and FillAssignmentList count on this. No teacher counts as chosen afterwards.
void CChangeSpecialSubject::FillTeacherList() {
    enableTeacherButtons(false);
    m_teacherGrid.DeleteAllRows();
    m_assignmentGrid.DeleteAllRows();
    // If the old row were kept, choosing that row number after a refill would look like no change,
    // and its assignments would not be listed.
    m_teacherRow = -1;
    for (const auto& [name, subjects] : m_teachers) {
        m_teacherGrid.AddCell(listColumn(), controls::kAppendPosition, kListRowHeight,
                              QString::fromUtf16(kTeacherRowFormat).arg(name));
    }
    RefreshList(m_teacherGrid);
    RefreshList(m_assignmentGrid);
}

// Lists the assignments of the teacher in this row, or nothing when the row does not exist or is
// no longer chosen. OnCellDeselected uses the second case to empty the list.
void CChangeSpecialSubject::FillAssignmentList(int teacherRow) {
    enableTeacherButtons(false);
    m_assignmentGrid.DeleteAllRows();
    const controls::GridCell* cell = m_teacherGrid.GetCell(listColumn(), teacherRow);
    if (!cell || !IsRowChosen(cell) || teacherRow >= static_cast<int>(m_teachers.size())) {
        RefreshList(m_assignmentGrid);
        return;
    }
    // One row for each class under each subject, in the order OnDeleteAssignment counts through. A
    // teacher without classes gives no rows but still gets the teacher buttons.
    for (const auto& [code, classes] : std::next(m_teachers.begin(), teacherRow)->second) {
        const auto name = m_subjectNames.find(code);
        // An unknown code gives a row with an empty subject name. Leaving the row out would shift
        // the positions OnDeleteAssignment counts.
        const QString subject = name != m_subjectNames.end() ? name->second : QString();
        for (const _stClassInfo* record : classes) {
            m_assignmentGrid.AddCell(
                listColumn(), controls::kAppendPosition, kListRowHeight,
                QString::fromUtf16(kAssignmentRowFormat).arg(subject).arg(record->grade).arg(record->className));
        }
    }
    RefreshList(m_assignmentGrid);
    enableItem(kDeleteTeacherButton, true);
    enableItem(kChangeTeacherButton, true);
    enableItem(kAddAssignmentButton, true);
}

// The data sent with the message is ignored; the handlers ask the grids for their current cells
// instead.
long CChangeSpecialSubject::onMessage(int message, const std::any&) {
    if (message == controls::WM_EXGRID_CELLSELECTED) {
        OnCellSelected();
    } else if (message == controls::WM_EXGRID_CELLDESELECTED) {
        OnCellDeselected();
    }
    return 0;
}

// Both grids report here. A teacher row other than the remembered one means that another teacher
// was chosen, and the assignments are listed anew. Otherwise a chosen row in the assignment list
// enables its delete button.
void CChangeSpecialSubject::OnCellSelected() {
    setEnabled(false);
    const int teacherRow = m_teacherGrid.GetCurrentCell().row;
    const int assignmentRow = m_assignmentGrid.GetCurrentCell().row;
    if (teacherRow != m_teacherRow) {
        m_teacherRow = teacherRow;
        FillAssignmentList(teacherRow);
    } else if (assignmentRow >= 0 && IsRowChosen(m_assignmentGrid.GetCell(listColumn(), assignmentRow))) {
        enableItem(kDeleteAssignmentButton, true);
    }
    setEnabled(true);
}

// Both grids report here too. While the remembered teacher is still chosen, the deselected row was
// an assignment, so only its delete button goes off.
void CChangeSpecialSubject::OnCellDeselected() {
    if (m_teacherRow < 0) {
        enableItem(kDeleteAssignmentButton, false);
        return;
    }
    const controls::GridCell* teacher = m_teacherGrid.GetCell(listColumn(), m_teacherRow);
    if (!teacher || IsRowChosen(teacher)) {
        enableItem(kDeleteAssignmentButton, false);
        return;
    }
    // The teacher's own row was deselected: their assignments go from the list.
    FillAssignmentList(m_teacherRow);
    // Forgotten so that choosing the same teacher again counts as a change in OnCellSelected.
    m_teacherRow = -1;
}

// Gives end() when there is no current row or the row lies past the last teacher; callers test for
// it before using the result. The iterator holds only until m_teachers is loaded again or that
// teacher is erased.
TeacherAssignments::iterator CChangeSpecialSubject::currentTeacher() {
    const int row = m_teacherGrid.GetCurrentCell().row;
    if (row < 0 || row >= static_cast<int>(m_teachers.size())) {
        return m_teachers.end();
    }
    return std::next(m_teachers.begin(), row);
}

void CChangeSpecialSubject::toFront() {
    activateWindow();
    raise();
}

void CChangeSpecialSubject::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kRecheckButton:
            OnRecheck();
            break;
        case kAddTeacherButton:
            OnAddTeacher();
            break;
        case kChangeTeacherButton:
            OnChangeTeacher();
            break;
        case kDeleteTeacherButton:
            OnDeleteTeacher();
            break;
        case kAddAssignmentButton:
            OnAddAssignment();
            break;
        case kDeleteAssignmentButton:
            OnDeleteAssignment();
            break;
        case kCloseButton:
            // Ends as cancelled even after changes, since each was written when it was made.
            endDialog(kAccountDialogCancelled);
            break;
        default:
            break;
    }
}

void CChangeSpecialSubject::OnRecheck() {
    setEnabled(false);
    bool rechecked = false;
    {
        WaitWindow wait(this, kRecheckWait);
        // Only receives the result of the call and is not used further; the shown map is loaded
        // from m_classes once the call has succeeded.
        TeacherAssignments restored;
        rechecked = SyncTeachersThenLoadAssignments(m_classes, restored);
        if (rechecked) {
            LoadTeacherAssignments(m_teachers, m_classes);
        }
    }
    // The wait window is closed by now, so what follows acts on an enabled dialog with nothing
    // over it.
    setEnabled(true);
    if (!rechecked) {
        failed();
        return;
    }
    FillTeacherList();
    toFront();
}

void CChangeSpecialSubject::OnAddTeacher() {
    setEnabled(false);
    CNewSpecialSubject dialog(m_teachers, this);
    const int result = dialog.doModal();
    setEnabled(true);
    // Nothing is loaded again here: the list is refilled from m_teachers, which was handed to the
    // dialog.
    if (result == kAccountDialogDone) {
        FillTeacherList();
    } else if (result == kAccountNotWritten) {
        failed();
        return;
    }
    toFront();
}

void CChangeSpecialSubject::OnChangeTeacher() {
    const auto teacher = currentTeacher();
    if (teacher == m_teachers.end()) {
        return;
    }
    setEnabled(false);
    // The dialog takes one list of classes, whereas the map keeps a list for each subject;
    // DistinctClasses makes the one from the others.
    CChangeSpTeacher dialog(DistinctClasses(teacher->second), teacher->first, this);
    const int result = dialog.doModal();
    setEnabled(true);
    if (result == kAccountNotWritten) {
        failed();
        return;
    }
    // The dialog also ends this way when it is simply closed, so the lists are loaded again
    // whether or not anything changed. A new name is a new key in the map and can move the teacher
    // to another row. The iterator from above must not be used after the load.
    if (result == kAccountDialogDone) {
        LoadTeacherAssignments(m_teachers, m_classes);
        FillTeacherList();
    }
    toFront();
}

void CChangeSpecialSubject::OnDeleteTeacher() {
    const auto teacher = currentTeacher();
    if (teacher == m_teachers.end()) {
        return;
    }
    // A copy, because the name is still needed while the map entry that holds the original is
    // erased.
    const QString name = teacher->first;
    if (platform::ui::messageBox(this, QString::fromUtf16(kDeleteTeacherQuestion).arg(name),
                                 QString::fromUtf16(common::kDeleteCaption), MessageIcon::None,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    bool deleted = false;
    {
        WaitWindow wait(this, kDeleteWait);
        // The subjects are released first. If that fails, the account is not deleted, so no class
        // is left naming a teacher whose account is gone.
        deleted = ReleaseAllSubjectsOfTeacher(name, teacher->second) && DeleteSpecialTeacherAccount(name);
    }
    if (!deleted) {
        failed();
        return;
    }
    platform::ui::messageBox(this, QString::fromUtf16(kDeletedMessage), QString::fromUtf16(common::kSuccessCaption),
                             MessageIcon::Information);
    m_teachers.erase(name);
    FillTeacherList();
}

void CChangeSpecialSubject::OnAddAssignment() {
    const auto teacher = currentTeacher();
    if (teacher == m_teachers.end()) {
        return;
    }
    CAddSpecialSubject dialog(m_subjectNames, teacher->second, m_classes, teacher->first, this);
    const int result = dialog.doModal();
    if (result == kAccountDialogDone) {
        // Draws from the teacher's entry in m_teachers, which was handed to the dialog, so nothing
        // is loaded again.
        FillAssignmentList(m_teacherGrid.GetCurrentCell().row);
    } else if (result == kAccountNotWritten) {
        failed();
    }
}

void CChangeSpecialSubject::OnDeleteAssignment() {
    const auto teacher = currentTeacher();
    const int row = m_assignmentGrid.GetCurrentCell().row;
    if (teacher == m_teachers.end() || row < 0) {
        return;
    }
    // The row counts through the subjects in code order and each subject's classes in stored order.
    std::optional<std::pair<int, size_t>> found;
    // With 2 classes under the first subject and 3 under the second, row 3 is not below 2, so
    // counted becomes 2; 3 is below 5, and the index is 3 - 2 = 1, the second subject's second
    // class. A row past the last class leaves found empty.
    int counted = 0;
    for (const auto& [code, classes] : teacher->second) {
        if (row < counted + static_cast<int>(classes.size())) {
            found = {code, static_cast<size_t>(row - counted)};
            break;
        }
        counted += static_cast<int>(classes.size());
    }
    if (!found) {
        return;
    }
    const auto [code, index] = *found;
    // A reference into m_teachers, so the erase below changes what the list is filled from. The
    // code was just found there, so the index operator adds no entry.
    ClassRecords& classes = teacher->second[code];
    const _stClassInfo* record = classes[index];
    const auto subjectName = m_subjectNames.find(code);
    const QString assignment =
        QString::fromUtf16(kAssignmentFormat)
            .arg(record->grade)
            .arg(record->className, subjectName != m_subjectNames.end() ? subjectName->second : QString());
    if (platform::ui::messageBox(this, QString::fromUtf16(kDeleteAssignmentQuestion).arg(assignment),
                                 QString::fromUtf16(common::kDeleteCaption), MessageIcon::None,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    bool released = false;
    {
        platform::ui::WaitCursor wait;
        released = ReleaseSubjectFromTeacher(code, teacher->first, *record);
    }
    if (!released) {
        failed();
        return;
    }
    platform::ui::messageBox(this, QString::fromUtf16(kDeletedMessage), QString::fromUtf16(common::kSuccessCaption),
                             MessageIcon::Information);
    // Takes the pointer out of the teacher's list and leaves the class record itself alone. A
    // subject left without classes stays in the map but gives no row, so the counting by position
    // still holds.
    classes.erase(classes.begin() + static_cast<std::ptrdiff_t>(index));
    FillAssignmentList(m_teacherGrid.GetCurrentCell().row);
}

void CChangeSpecialSubject::paintEvent(QPaintEvent* event) {
    // The base paints first, so that the bands and frames lie over what it draws.
    AccountDialog::paintEvent(event);
    QPainter painter(this);
    for (const auto& [grid, scrollBar] :
         {std::pair{kTeacherGrid, kTeacherScrollBar}, std::pair{kAssignmentGrid, kAssignmentScrollBar}}) {
        const QWidget* list = item(grid);
        const QWidget* bar = item(scrollBar);
        if (!list || !bar) {
            continue;
        }
        // The band sits directly above the list and reaches one pixel past the scroll bar, as
        // QRect::right() is the last column inside. With the list at x 10 and a bar 16 wide at x
        // 200, right() is 215 and the width 215 + 2 - 10 = 207, covering columns 10 to 216.
        const QRect band(list->x(), list->y() - kBandHeight, bar->geometry().right() + 2 - list->x(), kBandHeight);
        painter.fillRect(band, platform::paint::toQColor(kBandColour));
        FrameArea(painter, band);
        FrameList(painter, *this, grid, scrollBar);
    }
}

}  // namespace accounts

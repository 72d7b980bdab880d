/*
 * Lets the user give one subject to a teacher in several classes and writes the assignment.
 * FillLists works out for each subject which classes still have it with their class teacher;
 * choosing a subject row arrives in onMessage, which fills the class list from that result.
 * OnApply turns the chosen rows back into class records, checks their archives, writes them and
 * then updates the caller's map. Rows carry no codes of their own, so the grids must keep the
 * order of m_subjectNames and m_available.
 */
#include "accounts/CAddSpecialSubject.h"

#include "accounts/AccountLists.h"
#include "accounts/AccountNames.h"
#include "accounts/CNewClsWait.h"
#include "accounts/SubjectTeacherSettingsIds.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/ScreenColours.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"

#include <QPainter>

#include <algorithm>
#include <iterator>
#include <tuple>

namespace accounts {

using namespace specialsettings;

namespace {

// Selection notices are what drive onMessage; without them neither the class list nor the apply
// button would follow a click.
constexpr int kSubjectGridStyle = controls::kGridSelectionNotices | controls::kGridNoSelectAll;
// A click toggles a class, as with Ctrl held.
constexpr int kClassGridStyle = controls::kGridSelectionNotices | controls::kGridNoSelectAll |
                                controls::kGridMultiSelect | controls::kGridCtrlAlwaysHeld;

void setUpList(controls::CExGrid& grid, platform::ui::Dialog& dialog, int id, int scrollBar, int style) {
    if (!grid.Create(id, &dialog)) {
        // A grid that could not be created gets no column or scroll bar.
        return;
    }
    grid.Setup(kAssignRowHeight, style);
    grid.DefineColumn(QString::fromUtf16(kAssignColumn), 0, kAssignColumnWidth, controls::GridCellType::Text,
                      kListCellFlags);
    grid.setExternalScrollBars(scrollBar, 0);
}

}  // namespace

// Names and teacher are kept as copies, while the map and the class list stay references, so
// OnApply's additions appear directly in the caller's map.
CAddSpecialSubject::CAddSpecialSubject(std::map<int, QString> subjectNames,
                                       std::map<int, ClassRecords>& teacherSubjects, const ClassRecords& classes,
                                       const QString& teacherName, QWidget* parent)
    : AccountDialog(kAssignDialog, parent),
      m_subjectNames(std::move(subjectNames)),
      m_teacherSubjects(teacherSubjects),
      m_classes(classes),
      m_teacherName(teacherName) {}

bool CAddSpecialSubject::onInitDialog() {
    app::ApplyControlFonts(*this, {{kApplyButton, app::kBoldDialogFont},
                                   {kAssignCancelButton, app::kBoldDialogFont},
                                   {kSubjectCaption, app::kBoldDialogFont},
                                   {kClassCaption, app::kBoldDialogFont},
                                   {kAssignHeading, app::kBoldDialogFont},
                                   {kInstructions, app::kRegularDialogFont}});
    m_applyButton.SubclassDlgItem(kApplyButton, this);
    m_cancelButton.SubclassDlgItem(kAssignCancelButton, this);
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    // Both grids need their column before FillLists adds cells under its name.
    setUpList(m_subjectGrid, *this, kSubjectGrid, kSubjectScrollBar, kSubjectGridStyle);
    setUpList(m_classGrid, *this, kClassGrid, kClassScrollBar, kClassGridStyle);
    setItemText(kAssignHeading, QString::fromUtf16(kAssignHeadingFormat).arg(m_teacherName));
    FillLists();
    return true;
}

void CAddSpecialSubject::FillLists() {
    enableItem(kApplyButton, false);
    m_subjectGrid.DeleteAllRows();
    m_classGrid.DeleteAllRows();
    // -1 means no subject is chosen; subjectAt answers it with -1, which makes OnApply return at
    // once.
    m_subjectRow = -1;
    m_available.clear();
    for (_stClassInfo* record : m_classes) {
        // A class whose list cannot be read offers nothing; one past the bounds is named.
        if (!store::MyXmlRWApp::LoadXML(record->archivePath, documents::kMiniClassXml)) {
            std::ignore = refusedPastBounds(record->archivePath);
            continue;
        }
        // Inverts the data from codes per class to classes per code. If two classes both leave
        // code 5 with the class teacher, m_available[5] holds both records, in the order of
        // m_classes.
        for (const int code : GetAssignedSubjectCodes(record->archivePath, kClassTeacherId, false)) {
            m_available[code].push_back(record);
        }
    }
    const QString column = QString::fromUtf16(kAssignColumn);
    // The map is walked in key order, which is what subjectAt counts on. Subjects without an
    // available class are listed too.
    for (const auto& [code, name] : m_subjectNames) {
        m_subjectGrid.AddCell(column, controls::kAppendPosition, kAssignRowHeight, name);
    }
    RefreshList(m_subjectGrid);
}

// Turns a grid row into a subject code by position: with the codes 3, 7 and 9, row 1 gives 7,
// while rows -1 and 3 give -1.
int CAddSpecialSubject::subjectAt(int row) const {
    if (row < 0 || row >= static_cast<int>(m_subjectNames.size())) {
        return -1;
    }
    return std::next(m_subjectNames.begin(), row)->first;
}

void CAddSpecialSubject::FillClassList() {
    m_classGrid.DeleteAllRows();
    // The old class choice is gone with its rows, so applying has to wait for a new one.
    enableItem(kApplyButton, false);
    const QString column = QString::fromUtf16(kAssignColumn);
    if (IsRowChosen(m_subjectGrid.GetCell(column, m_subjectRow))) {
        // For a subject no class offers, the index operator creates an empty list and the grid
        // stays empty. Rows are added in list order, which OnApply uses to find the records again.
        for (const _stClassInfo* record : m_available[subjectAt(m_subjectRow)]) {
            m_classGrid.AddCell(column, controls::kAppendPosition, kAssignRowHeight,
                                QString::fromUtf16(kClassRowFormat).arg(record->grade).arg(record->className));
        }
    }
    RefreshList(m_classGrid);
}

void CAddSpecialSubject::enableApply() {
    enableItem(kApplyButton, !m_classGrid.selection().empty());
}

long CAddSpecialSubject::onMessage(int message, const std::any& payload) {
    if (message != controls::WM_EXGRID_CELLSELECTED && message != controls::WM_EXGRID_CELLDESELECTED) {
        return 0;
    }
    // The pointer form of any_cast gives null for a payload of another type; the message is then
    // handled as not coming from the subject grid.
    const auto* notice = std::any_cast<controls::GridCellNotice>(&payload);
    // Both grids use the same column name and report here, so the column's address tells them
    // apart.
    const bool fromSubjects =
        notice && notice->column && notice->column == m_subjectGrid.column(QString::fromUtf16(kAssignColumn));
    setEnabled(false);
    // A repeated notice for the row already held must not refill the list, since that would drop
    // the classes chosen so far.
    if (fromSubjects && message == controls::WM_EXGRID_CELLSELECTED && notice->row != m_subjectRow) {
        m_subjectRow = notice->row;
        // Only losing the current row empties the class list. When the user moves from row 2 to
        // row 4 and row 2's notice comes last, m_subjectRow is already 4 and the new list stays.
        FillClassList();
    } else if (fromSubjects && message == controls::WM_EXGRID_CELLDESELECTED && notice->row == m_subjectRow) {
        m_classGrid.DeleteAllRows();
        m_classGrid.Refresh(3);
        enableItem(kApplyButton, false);
        m_subjectRow = -1;
    } else {
        enableApply();
    }
    setEnabled(true);
    return 0;
}

void CAddSpecialSubject::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    if (id == kApplyButton) {
        OnApply();
    } else if (id == kAssignCancelButton) {
        endDialog(kAccountDialogCancelled);
    }
}

void CAddSpecialSubject::OnApply() {
    const int code = subjectAt(m_subjectRow);
    if (code < 0) {
        return;
    }
    setEnabled(false);
    const QString column = QString::fromUtf16(kAssignColumn);
    const ClassRecords& available = m_available[code];
    ClassRecords chosen;
    for (int row = 0; row < static_cast<int>(available.size()); ++row) {
        // Works because grid row and list index are the same number; sorting or filtering the grid
        // alone would pick the wrong classes.
        if (IsRowChosen(m_classGrid.GetCell(column, row))) {
            chosen.push_back(available[static_cast<size_t>(row)]);
        }
    }
    // Every chosen class is read through before the first is written, so a class past the bounds changes nothing.
    for (const _stClassInfo* record : chosen) {
        if (refusedPastBounds(record->archivePath)) {
            setEnabled(true);
            return;
        }
    }
    bool applied = false;
    {
        // The inner block ends the wait cursor before the map is updated and the dialog closes.
        platform::ui::WaitCursor wait;
        CNewClsWait waitWindow;
        waitWindow.message = QString::fromUtf16(kAssignWait);
        waitWindow.Create(this);
        // The files are prepared only after the assignment succeeded; either failure ends the
        // dialog with kAccountNotWritten and leaves the teacher's map as it was.
        applied =
            AssignSubjectToTeacher(m_teacherName, chosen, code) && PrepareSpecialSubjectFiles(chosen, m_teacherName);
        waitWindow.close();
    }
    if (applied) {
        ClassRecords& classes = m_teacherSubjects[code];
        classes.insert(classes.end(), chosen.begin(), chosen.end());
        // Appending breaks the class order, so the joined list is sorted again; a stable sort
        // keeps classes that compare equal in their previous order. The list holds pointers, so no
        // record is copied.
        std::stable_sort(classes.begin(), classes.end(),
                         [](const _stClassInfo* a, const _stClassInfo* b) { return CompareClassInfo(*a, *b); });
    }
    setEnabled(true);
    endDialog(applied ? kAccountDialogDone : kAccountNotWritten);
}

bool CAddSpecialSubject::refusedPastBounds(const QString& archive) {
    // Only TooLarge counts here. Any other result of the check returns false without a message.
    if (store::CheckArchive(archive) != platform::archive::ArchiveCheck::TooLarge) {
        return false;
    }
    platform::ui::messageBox(this, store::ArchiveTooLargeMessage(archive), QString::fromUtf16(common::kErrorCaption),
                             platform::ui::MessageIcon::Exclamation);
    return true;
}

void CAddSpecialSubject::paintEvent(QPaintEvent* event) {
    // The base paints first so that the frames around each grid and its scroll bar end up on top.
    AccountDialog::paintEvent(event);
    QPainter painter(this);
    FrameList(painter, *this, kSubjectGrid, kSubjectScrollBar);
    FrameList(painter, *this, kClassGrid, kClassScrollBar);
}

}  // namespace accounts

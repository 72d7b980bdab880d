/*
 * Draws a table of subject rows and turns commands from its controls into changes of the in-memory
 * model, from which the row is then redrawn. A command reaches onCommand, which finds the row and
 * passes it to onRowCommand; that edits the subject or its yearly slot and ends in
 * RefreshSubjectRow, so the widgets follow the model and not each other. The yearly slot feeds the
 * publisher, kind and textbook controls, and for a subject with tests per term a summary of its
 * term tests is laid over them. Term division and evaluation levels must both be set in the model
 * before per-term choices open.
 */
#include "settings/CChgCfgExamScreen.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/RestrictedControls.h"
#include "app/ScreenColours.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/Notifications.h"
#include "settings/CPopupTermSet.h"
#include "settings/TablePainting.h"
#include "settings/TestSettingsPageIds.h"
#include "settings/WholeSettingsFileImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <vector>

namespace settings {

using namespace page;
using platform::paint::PaintContext;

namespace {

// The controls of the page and the fonts they take when it opens.
std::vector<app::ControlFont> controlFonts() {
    std::vector<app::ControlFont> table;
    for (const int id : kHeadings) {
        table.push_back({id, kLabelFont});
    }
    for (const int id : {kTestsGroup, kReviewGroup, kExportGroup, kImportGroup, kTermModeNote, kFileLabel, kExportText,
                         kImportText, kExportButton, kBrowseButton, kImportButton}) {
        table.push_back({id, kLabelFont});
    }
    for (const RowIds& row : kRows) {
        for (const int id :
             {row.kindList, row.textbookList, row.maker, row.selfMade, row.yearly, row.perTerm, row.setButton}) {
            // An id of 0 marks a control that the row does not have, so it gets no font entry.
            if (id != 0) {
                table.push_back({id, kTextFont});
            }
        }
    }
    table.push_back({kNewClassNote, kTextFont});
    table.push_back({kTermModeNote, kNoteFont});
    return table;
}

// A missing widget, or one that is no button, counts as off, because qobject_cast gives null for
// both.
bool isOn(const QWidget* w) {
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && button->isChecked();
}

QRect rectOf(const TableRect& r) {
    return QRect(r.x, r.y, r.width, r.height);
}

// The outline of a table whose heading row starts right of its heading column.
void outline(PaintContext& pc, const TableRect& headRow, const TableRect& headColumn) {
    // The corner where heading row and heading column would meet stays outside the line. With the
    // heading row at (100, 10), 300 wide, and the heading column at (20, 40), 200 high, the line
    // runs (100, 10), (400, 10), (400, 240), (20, 240), (20, 40), (100, 40) and back to (100, 10).
    const int right = headRow.x + headRow.width;
    const int bottom = headColumn.y + headColumn.height;
    pc.MoveTo(headRow.x, headRow.y);
    pc.LineTo(right, headRow.y);
    pc.LineTo(right, bottom);
    pc.LineTo(headColumn.x, bottom);
    pc.LineTo(headColumn.x, headColumn.y);
    pc.LineTo(headRow.x, headColumn.y);
    pc.LineTo(headRow.x, headRow.y);
}

}  // namespace

CChgCfgExamScreen::CChgCfgExamScreen(QWidget* parent, int backgroundSlot)
    : Dialog(kTemplate, platform::ui::WindowKind::Panel, parent), m_backgroundSlot(backgroundSlot) {}

bool CChgCfgExamScreen::onInitDialog() {
    app::ApplyControlFonts(*this, controlFonts());
    m_browseButton.SubclassDlgItem(kBrowseButton, this);
    for (controls::CExButton* button : {&m_importButton, &m_exportButton}) {
        // The address tells which of the two members the loop has reached, and so which control id
        // it is bound to.
        button->SubclassDlgItem(button == &m_importButton ? kImportButton : kExportButton, this);
        button->SetKind(controls::ButtonKind::Push);
        button->SetFaceColor(kFileButtonFace);
        button->SetTextColor(kFileButtonText);
    }
    applyColours();
    app::CMainFrame* frame = app::GetMainFrame();
    // True only with a non-null frame, so the later uses of the frame that test classOpen first
    // cannot follow a null pointer.
    const bool classOpen = frame && frame->IsClassOpen();
    enableItem(kExportButton, classOpen);
    // A class with special-subject teachers keeps its tests: their own documents depend on them.
    const bool importable =
        classOpen && HasWholeSettingsFileImport() && !ClassHasSpecialTeachers(frame->ClassContext().archivePath());
    for (const int id : {kBrowseButton, kImportButton, kFileEdit}) {
        enableItem(id, importable);
    }
    constexpr std::array kRestricted = {kExportButton, kBrowseButton, kImportButton, kFileEdit};
    // This comes after the enabling above, which would otherwise switch restricted controls on
    // again. The last argument is true only when the open class has subject buttons.
    app::DisableRestrictedControls(kRestricted, common::GetConfig(), *this,
                                   classOpen && !frame->ClassContext().subjectButtons().empty());
    // The rows are drawn here even if no settings have been loaded yet: a row whose subject is
    // missing from the model simply has its controls disabled.
    RefreshAllRows();
    return true;
}

void CChgCfgExamScreen::RefreshAllRows() {
    for (int row = 0; row < kRowCount; ++row) {
        RefreshSubjectRow(row);
    }
}

void CChgCfgExamScreen::applyColours() {
    app::FillWithFrameBrush(*this, m_backgroundSlot);
    for (const int id : {kExportText, kImportText}) {
        app::SetTextColour(item(id), kRed);
    }
}

// For an existing class the master's tests are loaded first and the class's choices after them,
// since the choices pick among those tests. If loading throws, the rows are not redrawn and the
// widgets keep what they showed before.
void CChgCfgExamScreen::LoadTestSettings(int grade, bool newClass) {
    if (newClass) {
        m_model.LoadForNewClass(grade);
    } else {
        m_model.SetGrade(grade);
        m_model.SetNewClass(false);
        m_model.LoadTestMaster(grade);
        m_model.LoadClassChoices();
    }
    RefreshAllRows();
}

void CChgCfgExamScreen::ShowNewClassLayout() {
    showItem(kNewClassNote);
    showItem(kTermModeNote);
    for (const int id : {kExportGroup, kImportGroup, kExportText, kExportButton, kImportText, kBrowseButton,
                         kImportButton, kFileLabel, kFileEdit}) {
        showItem(id, false);
    }
}

void CChgCfgExamScreen::EnableSubjectRows() {
    // In both values -1 means that nothing has been chosen yet, and one of them missing is enough
    // to close the per-term choice.
    const bool termsChosen = m_model.termDivision() != -1 && m_model.evaluationLevels() != -1;
    for (int row = 0; row < kPerTermRows; ++row) {
        _stTestSubject* subject = m_model.GetSubject(row);
        const bool open = termsChosen && subject && subject->usable && subject->used;
        enableItem(kRows[row].perTerm, open);
        // A subject that is unusable or switched off falls back to one test for the year too, not
        // only when the term division is missing. The row is redrawn only if its mode really
        // changes; otherwise setting the radio button's state is enough.
        if (!open && subject && subject->mode != kYearlyMode) {
            subject->SetMode(kYearlyMode);
            RefreshSubjectRow(row);
        }
    }
}

bool CChgCfgExamScreen::rowEditable(const _stTestSubject& subject) const {
    // In the wizard no class is open and every row is the new class teacher's.
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame || !frame->IsClassOpen()) {
        return true;
    }
    // With a class open, a row can be edited only if its subject code is among the assigned
    // subjects; other rows still show their choices but stay disabled.
    return frame->ClassContext().assignedSubjects().contains(subject.code);
}

void CChgCfgExamScreen::RefreshSubjectRow(int row) {
    if (row < 0 || row >= kRowCount) {
        return;
    }
    const RowIds& ids = kRows[static_cast<size_t>(row)];
    const _stTestSubject* subject = m_model.GetSubject(row);
    // The yearly slot is needed even for a subject with tests per term, because the row is first
    // filled from it. Without the subject or this slot there is nothing to show, and the row is
    // only disabled.
    const _stTestTerm* yearly = subject ? subject->GetTermByCode(kYearlySlot) : nullptr;
    if (!yearly) {
        for (const int id :
             {ids.use, ids.label, ids.maker, ids.selfMade, ids.kindList, ids.textbookList, ids.yearly, ids.perTerm}) {
            enableItem(id, false);
        }
        return;
    }
    const bool editable = rowEditable(*subject);
    if (auto* use = itemAs<QCheckBox>(ids.use)) {
        use->setChecked(subject->used);
    }
    // The use box does not depend on the subject being used, unlike the lists below; otherwise a
    // subject once switched off could not be switched on again.
    enableItem(ids.use, subject->usable && editable);
    enableItem(ids.label, subject->usable && editable);
    refreshTextbookList(row, *subject, *yearly, editable);
    // The order matters: for tests per term this call ends in showTermSummary, which appends to
    // the textbook list, and refreshTextbookList would clear that entry if it ran afterwards. Rows
    // without publisher buttons have just the textbook list to fill.
    if (ids.maker != 0) {
        refreshPublisherAndKind(row, *subject, *yearly, editable);
    }
}

void CChgCfgExamScreen::refreshTextbookList(int row, const _stTestSubject& subject, const _stTestTerm& yearly,
                                            bool editable) {
    auto* list = itemAs<QComboBox>(kRows[static_cast<size_t>(row)].textbookList);
    if (!list) {
        return;
    }
    list->clear();
    const std::vector<_stTestInfo> tests = yearly.GetChosenKindTests();
    const std::vector<_stTestKind> kinds = yearly.GetChosenPublisherKinds();
    // An unusable subject, or one whose first kind has no name, gets no leading entry.
    const bool named = subject.usable && !kinds.empty() && !kinds.front().name.isEmpty();
    const bool noTextbook = named && !tests.empty() && tests.front().textbookName == QString::fromUtf16(kNoTextbook);
    // The leading entry shifts the textbooks by one. With textbooks A and B and chosenTextbook 1
    // the list holds the leading entry, A and B, and index 2 shows B; with chosenTextbook -1 index
    // 0 shows the leading entry. If the first textbook is the "none" entry there is no shift, and
    // chosenTextbook 0 is index 0.
    const bool leadEntry = named && (tests.empty() || (!tests.front().textbookName.isEmpty() && !noTextbook));
    if (leadEntry) {
        list->addItem(QString::fromUtf16(kChooseEntry));
    }
    for (const _stTestInfo& test : tests) {
        list->addItem(test.textbookName);
    }
    // A lone "なし" is the choice itself; otherwise the entries follow the leading one.
    list->setCurrentIndex(noTextbook ? yearly.chosenTextbook : yearly.chosenTextbook + 1);
    // The list is filled in any case and only its enabling depends on the mode, so a subject with
    // tests per term can still show a text here that the user cannot change.
    list->setEnabled(subject.usable && subject.used && subject.mode == kYearlyMode && yearly.CanChooseTextbook() &&
                     editable);
}

void CChgCfgExamScreen::refreshPublisherAndKind(int row, const _stTestSubject& subject, const _stTestTerm& yearly,
                                                bool editable) {
    const RowIds& ids = kRows[static_cast<size_t>(row)];
    const bool open = subject.usable && subject.used && editable;
    // Only rows that offer tests per term have these buttons; the id of the yearly button stands
    // for the whole set.
    if (ids.yearly != 0) {
        const bool termsChosen = m_model.termDivision() != -1 && m_model.evaluationLevels() != -1;
        enableItem(ids.yearly, open);
        enableItem(ids.perTerm, open && termsChosen);
        // The button for the popup opens only while the subject is set to tests per term, because
        // the popup has nothing to set for a yearly test.
        enableItem(ids.setButton, open && termsChosen && subject.mode != kYearlyMode);
        itemAs<QRadioButton>(ids.yearly)->setChecked(subject.mode == kYearlyMode);
        itemAs<QRadioButton>(ids.perTerm)->setChecked(subject.mode != kYearlyMode);
    }
    auto* maker = itemAs<QRadioButton>(ids.maker);
    auto* selfMade = itemAs<QRadioButton>(ids.selfMade);
    // A chosen publisher that is neither of the two values checks neither button here.
    maker->setChecked(yearly.chosenPublisher == kMakerPublisher);
    selfMade->setChecked(yearly.chosenPublisher == kSelfMadePublisher);
    maker->setEnabled(subject.CanChoosePublisher() && editable);
    selfMade->setEnabled(open && subject.mode == kYearlyMode);

    auto* kindList = itemAs<QComboBox>(ids.kindList);
    kindList->clear();
    const std::vector<_stTestKind> yearlyKinds = subject.GetYearlyKinds();
    // The leading entry depends on the subject's yearly kinds, while the entries after it come
    // from the chosen publisher's kinds.
    if (subject.usable && !yearlyKinds.empty() && !yearlyKinds.front().name.isEmpty()) {
        kindList->addItem(QString::fromUtf16(kChooseEntry));
    }
    for (const _stTestKind& kind : yearly.GetChosenPublisherKinds()) {
        kindList->addItem(kind.name);
    }
    // The leading entry moves the kinds by one, and onRowCommand takes the one off again:
    // chosenKind 2 is shown at index 3, and picking index 3 selects kind 2. A chosenKind of -1
    // lands on index 0.
    kindList->setCurrentIndex(yearly.chosenKind + 1);
    kindList->setEnabled(open && subject.mode == kYearlyMode && yearly.CanChooseKind());
    // Comes last because the summary replaces the yearly values that were just put into the
    // buttons and lists.
    if (subject.mode != kYearlyMode) {
        showTermSummary(row, subject);
    }
}

void CChgCfgExamScreen::showTermSummary(int row, const _stTestSubject& subject) {
    const RowIds& ids = kRows[static_cast<size_t>(row)];
    auto* maker = itemAs<QRadioButton>(ids.maker);
    auto* selfMade = itemAs<QRadioButton>(ids.selfMade);
    auto* kindList = itemAs<QComboBox>(ids.kindList);
    auto* textbookList = itemAs<QComboBox>(ids.textbookList);
    // A selected test counts only if it covers the same division as the subject's present mode.
    // With mode 3 a test whose termsCovered is 3 is taken, and one with 2 is passed over. Slots
    // that are not registered are left out.
    std::vector<const _stTestInfo*> tests;
    for (const _stTestTerm& slot : subject.terms) {
        const _stTestInfo* test = slot.registered ? slot.GetSelectedTest() : nullptr;
        if (test && test->termsCovered == subject.mode) {
            tests.push_back(test);
        }
    }
    // The summary text is added as an extra entry and made current. It cannot be picked by the
    // user, as both lists are disabled while the mode is not yearly, and the next refresh clears
    // it away.
    const auto append = [](QComboBox* list, const QString& text) {
        list->addItem(text);
        list->setCurrentIndex(list->count() - 1);
    };
    if (tests.empty()) {
        maker->setChecked(false);
        selfMade->setChecked(false);
        // An empty entry becomes the current one in both lists, so that neither goes on showing
        // the yearly choice.
        append(kindList, {});
        append(textbookList, {});
        return;
    }
    maker->setChecked(true);
    selfMade->setChecked(false);
    // One self-made test decides the row: with tests from maker, self-made and maker, the
    // self-made button ends up checked.
    for (const _stTestInfo* test : tests) {
        if (test->filedPublisher == kSelfMadePublisher) {
            maker->setChecked(false);
            selfMade->setChecked(true);
        }
    }
    bool kindsMixed = false;
    bool textbooksMixed = false;
    // Comparing neighbours is enough, since a list without a differing pair holds one value
    // throughout. Kinds 1, 1, 2 are found mixed at i = 2; for kinds 1, 2, 1 the flag keeps the
    // second difference from adding the text again. With a single test the loop does not run.
    for (size_t i = 1; i < tests.size(); ++i) {
        if (!kindsMixed && tests[i]->testKind != tests[i - 1]->testKind) {
            kindsMixed = true;
            append(kindList, QString::fromUtf16(kMixedKinds));
        }
        if (!textbooksMixed && tests[i]->textbook != tests[i - 1]->textbook) {
            textbooksMixed = true;
            append(textbookList, QString::fromUtf16(kMixedTextbooks));
        }
    }
    // Without a difference the first test speaks for all, and its name is shown.
    if (!kindsMixed) {
        append(kindList, tests.front()->testKindName);
    }
    if (!textbooksMixed) {
        append(textbookList, tests.front()->textbookName);
    }
}

void CChgCfgExamScreen::onCommand(int id, int code) {
    if (id == kExportButton && code == platform::ui::BN_CLICKED) {
        OnExportSettings();
        return;
    }
    if (id == kBrowseButton && code == platform::ui::BN_CLICKED) {
        OnBrowseSettingsFile();
        return;
    }
    if (id == kImportButton && code == platform::ui::BN_CLICKED) {
        OnImportSettings();
        return;
    }
    // Row controls are matched by id alone, whatever the notification code, so onRowCommand can be
    // called without a real change; its publisher and mode branches test for one.
    for (int row = 0; row < kRowCount; ++row) {
        const RowIds& ids = kRows[static_cast<size_t>(row)];
        for (const int rowId :
             {ids.use, ids.maker, ids.selfMade, ids.kindList, ids.textbookList, ids.yearly, ids.perTerm}) {
            // The test for 0 keeps a command with id 0 from matching a control that the row does
            // not have.
            if (rowId != 0 && rowId == id) {
                onRowCommand(row, id);
                return;
            }
        }
    }
    for (int row = 0; row < kPerTermRows; ++row) {
        if (id == kRows[static_cast<size_t>(row)].setButton && code == platform::ui::BN_CLICKED) {
            OpenTermPopup(row);
            return;
        }
    }
    Dialog::onCommand(id, code);
}

void CChgCfgExamScreen::OpenTermPopup(int row) {
    const _stTestSubject* subject = m_model.GetSubject(row);
    if (!subject) {
        return;
    }
    // The popup gets a pointer to the page's own model, so its edits land there directly and not
    // in a copy. All fields have to be set before doModal, which returns once the popup is closed.
    CPopupTermSet popup(this);
    popup.grade = m_model.grade();
    popup.subjectCode = subject->code;
    popup.termDivision = m_model.termDivision();
    popup.evaluationLevels = m_model.evaluationLevels();
    popup.newClass = m_model.newClass();
    popup.model = &m_model;
    popup.doModal();
    // The result of the popup is not looked at; redrawing from the model is right whether
    // something was changed or not.
    RefreshSubjectRow(row);
}

void CChgCfgExamScreen::onRowCommand(int row, int id) {
    const RowIds& ids = kRows[static_cast<size_t>(row)];
    _stTestSubject* subject = m_model.GetSubject(row);
    _stTestTerm* yearly = subject ? subject->GetTermByCode(kYearlySlot) : nullptr;
    if (!yearly) {
        return;
    }
    if (id == ids.use) {
        subject->SetUsed(isOn(item(id)));
    } else if (id == ids.maker || id == ids.selfMade) {
        const int publisher = id == ids.maker ? kMakerPublisher : kSelfMadePublisher;
        // Kinds belong to a publisher, so a real change drops the chosen kind. Clicking the
        // publisher already chosen must not do so, or the user would lose the kind and have to
        // pick it again.
        if (yearly->chosenPublisher != publisher) {
            yearly->chosenPublisher = publisher;
            yearly->SelectKind(-1);
        }
    } else if (id == ids.kindList) {
        // Index 0 is the leading entry and becomes -1, which means no kind is chosen.
        yearly->SelectKind(itemAs<QComboBox>(id)->currentIndex() - 1);
    } else if (id == ids.textbookList) {
        yearly->SelectTextbook(itemAs<QComboBox>(id)->currentIndex() - 1);
        // The combo box already shows the pick. Leaving here skips the redraw, which would clear
        // and refill the very list the user is working in.
        return;
    } else if (id == ids.yearly) {
        if (subject->mode != kYearlyMode) {
            subject->SetMode(kYearlyMode);
        }
    } else if (id == ids.perTerm) {
        if (subject->mode == kYearlyMode) {
            // The mode takes the term division itself as its value: a division of 3 gives mode 3,
            // which showTermSummary later compares with the terms a test covers. The button is
            // enabled only once a division has been chosen, so -1 should not arrive here.
            subject->SetMode(m_model.termDivision());
        }
    }
    RefreshSubjectRow(row);
}

void CChgCfgExamScreen::paintEvent(QPaintEvent* event) {
    PaintContext pc(*this, event);
    for (const TableRect& cells : {kUpperCells, kLowerCells}) {
        // The fills come first because they would cover lines drawn before them.
        pc.FillSolidRect(rectOf(cells), kWhite);
    }
    for (const TableRect& head : {kUpperHeadColumn, kUpperHeadRow, kLowerHeadColumn, kLowerHeadRow}) {
        pc.FillSolidRect(rectOf(head), kHeadColour);
    }
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, kWhite);
    pc.OpenPen(platform::paint::kCosmeticPen, kGridColour, 1, platform::paint::PS_SOLID);
    const int upperRight = kUpperHeadRow.x + kUpperHeadRow.width;
    const int upperBottom = kUpperCells.y + kUpperCells.height;
    DrawLine(pc, kUpperCells.x, kUpperCells.y, upperRight, kUpperCells.y);
    // Starts one row below the top and stops before the bottom edge, which the outline draws. With
    // the cells at y 40, 100 high, and rows of 20 the lines fall at 60, 80, 100 and 120. They
    // begin at the heading column, so that it is divided too.
    for (int y = kUpperCells.y + kRowHeight; y < upperBottom; y += kRowHeight) {
        DrawLine(pc, kUpperHeadColumn.x, y, upperRight, y);
    }
    DrawLine(pc, kUpperCells.x, kUpperCells.y, kUpperCells.x, upperBottom);
    for (const int x : kUpperColumnLines) {
        DrawLine(pc, x, kUpperHeadRow.y, x, upperBottom);
    }
    DrawLine(pc, kUpperLastColumnLine, kUpperHeadRow.y, kUpperLastColumnLine, upperBottom);
    const int lowerRight = kLowerHeadRow.x + kLowerHeadRow.width;
    const int lowerBottom = kLowerCells.y + kLowerCells.height;
    DrawLine(pc, kLowerCells.x, kLowerCells.y, lowerRight, kLowerCells.y);
    DrawLine(pc, kLowerHeadColumn.x, kLowerCells.y + kRowHeight, lowerRight, kLowerCells.y + kRowHeight);
    DrawLine(pc, kLowerCells.x, kLowerCells.y, kLowerCells.x, lowerBottom);
    DrawLine(pc, kLowerColumnLine, kLowerHeadRow.y, kLowerColumnLine, lowerBottom);
    pc.ClosePen();
    // The outline is drawn after the grid, so that the border colour wins where grid lines touch
    // the edge.
    pc.OpenPen(platform::paint::kCosmeticPen, kBorderColour, 1, platform::paint::PS_SOLID);
    outline(pc, kUpperHeadRow, kUpperHeadColumn);
    outline(pc, kLowerHeadRow, kLowerHeadColumn);
    pc.ClosePen();
    pc.CloseBrush();
}

}  // namespace settings

/*
 * Runs the picker window from which ready-made sentences are pasted into the opinion screen. A
 * category button loads the items, an item loads its sentences into one grid, and a click on a
 * sentence puts it into m_selection, whose slots for the category the second grid shows. Pasting
 * hands those slots to the opener, which does the text and length work. Most steps read m_category
 * and m_currentItem, so a category has to be set through ShowCategory after the window is created.
 * The window is hidden on closing and used again.
 */
#include "support/screens/CSclSupOpinionBoilerplate.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/ProgramIcon.h"
#include "app/ScreenColours.h"
#include "classcontext/CClassContext.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/ReportFileDialogs.h"
#include "reports/engine/WorkbookExportFormats.h"
#include "support/reports/CReportBoilerplate.h"
#include "support/screens/CSclSupOpinion.h"
#include "support/screens/SupportScreenIds.h"
#include "support/screens/SupportScreenTexts.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>

namespace support::screens {

using namespace boilerplate;

namespace {

constexpr int kSclSupOpinionBoilerplateRowHeight = 36;
constexpr int kSclSupOpinionBoilerplateGridOptions = controls::kGridBanded | controls::kGridMultiSelect | 0x20;
constexpr int kCodeFlags = 0x1861;
constexpr int kSentenceFlags = 0x48A3;
constexpr int kSentenceWidth = 618;
constexpr int kSclSupOpinionBoilerplateReportPage = 0;
constexpr int kSclSupOpinionBoilerplateButtonFontSlot = 1;
constexpr int kListFontSlot = 0;
// These follow the category buttons in m_buttons, so the first places there stay equal to the
// category numbers, as PressCategory requires.
constexpr std::array kOtherButtons = {boilerplate::kWorkbookButton, boilerplate::kRemoveButton,
                                      boilerplate::kPasteButton, boilerplate::kCloseButton};

QString boilerplateText(const char16_t* t) {
    return QString::fromUtf16(t);
}

}  // namespace

CSclSupOpinionBoilerplate::CSclSupOpinionBoilerplate(CSclSupOpinion& opener, classcontext::CClassContext& context)
    : Dialog(boilerplate::kTemplate, platform::ui::WindowKind::Dialog, &opener), m_opener(opener), m_context(context) {}

// Defined here because deleting the report definition held by m_definition needs its complete
// class.
CSclSupOpinionBoilerplate::~CSclSupOpinionBoilerplate() = default;

// Builds the controls, both grids and the report definition. No category is loaded yet; the opener
// calls ShowCategory after showing the window. Returns false when either grid cannot be created.
bool CSclSupOpinionBoilerplate::onInitDialog() {
    std::vector<app::ControlFont> fonts;
    for (const int id : boilerplate::kCategoryButtons) {
        fonts.push_back({id, kSclSupOpinionBoilerplateButtonFontSlot});
    }
    for (const int id : kOtherButtons) {
        fonts.push_back({id, kSclSupOpinionBoilerplateButtonFontSlot});
    }
    fonts.push_back({boilerplate::kSentenceLabel, kSclSupOpinionBoilerplateButtonFontSlot});
    fonts.push_back({boilerplate::kSelectedLabel, kSclSupOpinionBoilerplateButtonFontSlot});
    fonts.push_back({boilerplate::kItemList, kListFontSlot});
    app::ApplyControlFonts(*this, fonts);
    app::UseProgramIcon(*this);
    // The window and its item list take the frame's dialog brush.
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    if (auto* items = itemAs<QListWidget>(boilerplate::kItemList)) {
        QPalette palette = items->palette();
        // Copies the window's brush into the list's Base role, which item views paint behind their
        // rows. It has to come after the window has been given its own brush.
        palette.setBrush(QPalette::Base, this->palette().brush(QPalette::Window));
        items->setPalette(palette);
    }
    size_t b = 0;
    for (const int id : boilerplate::kCategoryButtons) {
        // One counter runs through both loops, so the buttons are stored with the categories first
        // and the others behind them.
        m_buttons[b++].SubclassDlgItem(id, this);
    }
    for (const int id : kOtherButtons) {
        m_buttons[b++].SubclassDlgItem(id, this);
    }
    if (!m_sentences.Create(boilerplate::kSentenceGrid, this) || !m_selected.Create(boilerplate::kSelectedGrid, this)) {
        return false;
    }
    SetupGrids();
    reports::UseFrameTextRules(m_printer);
    m_printer.SetOwner(this);
    m_definition = std::make_unique<CReportBoilerplate>(m_book, reports::ReportSourceOf(m_context), &m_printer);
    return true;
}

// Gives both grids a code column of width 0 beside the sentence. The code thus takes no room on
// screen but travels with its row, and PickSentence and UpdateButtons read it back from there.
void CSclSupOpinionBoilerplate::SetupGrids() {
    for (controls::CExGrid* grid : {&m_sentences, &m_selected}) {
        grid->Setup(kSclSupOpinionBoilerplateRowHeight, kSclSupOpinionBoilerplateGridOptions);
        if (const app::CMainFrame* frame = app::GetMainFrame()) {
            grid->setStatusBar(frame->GetStatusBar());
        }
    }
    m_sentences.DefineColumn(boilerplateText(kCodeColumn), 0, 0, controls::GridCellType::Text, kCodeFlags);
    m_sentences.DefineColumn(boilerplateText(kSentenceColumn), 1, kSentenceWidth, controls::GridCellType::Text,
                             kSentenceFlags);
    m_sentences.setExternalScrollBars(boilerplate::kSentenceBar, 0);
    m_sentences.setScrollingDisabled(false, true);
    m_selected.DefineColumn(boilerplateText(kSelectedCodeColumn), 0, 0, controls::GridCellType::Text, kCodeFlags);
    m_selected.DefineColumn(boilerplateText(kSelectedSentenceColumn), 1, kSentenceWidth, controls::GridCellType::Text,
                            kSentenceFlags);
    m_selected.setScrollingDisabled(true, true);
    // The slot rows are created once, empty, and stay. ShowSlots writes into existing cells and
    // adds none, so it depends on exactly these kBoilerplateSlots rows.
    for (int row = 0; row < kBoilerplateSlots; ++row) {
        m_selected.AddCell(boilerplateText(kSelectedCodeColumn), controls::kAppendPosition,
                           kSclSupOpinionBoilerplateRowHeight, {});
        m_selected.AddCell(boilerplateText(kSelectedSentenceColumn), controls::kAppendPosition,
                           kSclSupOpinionBoilerplateRowHeight, {});
    }
    m_selected.Refresh(1);
}

// Starts the picker afresh: the picks of earlier openings are dropped. Setting m_category to -1
// gets past the test for an unchanged category in OnCategoryButton, so the lists are loaded even
// when the same category is shown again.
void CSclSupOpinionBoilerplate::ShowCategory(int category) {
    m_selection.Clear();
    m_category = -1;
    OnCategoryButton(category);
}

// Ignores the category already shown and numbers out of range. The number is stored first because
// the steps after it read m_category. The sentence grid is emptied since no item is chosen yet,
// while picks made in other categories stay in m_selection and show again on return.
void CSclSupOpinionBoilerplate::OnCategoryButton(int category) {
    if (category == m_category || category < 0 || category >= kBoilerplateCategories) {
        return;
    }
    m_category = category;
    PressCategory();
    FillItemList();
    m_sentences.DeleteAllRows();
    m_sentences.Refresh(1);
    ShowSlots();
    UpdateButtons();
}

void CSclSupOpinionBoilerplate::PressCategory() {
    for (size_t i = 0; i < std::size(boilerplate::kCategoryButtons); ++i) {
        m_buttons[i].SetCheck(static_cast<int>(i) == m_category);
        // repaint draws at once, where update would wait for the event loop, so the pressed button
        // is seen before the items are loaded.
        m_buttons[i].repaint();
    }
}

// Fills m_items and the list widget in the same order, because SelectItem uses the widget's row as
// the index into m_items. Signals are blocked while the list changes, so that clearing and filling
// are not taken for a choice. Afterwards no row is current and m_currentItem is blank.
void CSclSupOpinionBoilerplate::FillItemList() {
    auto* list = itemAs<QListWidget>(boilerplate::kItemList);
    m_items.clear();
    if (list) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
    m_items = LoadBoilerplateItems(m_category, m_context.screen().header.grade);
    if (list) {
        const QSignalBlocker quiet(list);
        for (const BoilerplateItem& item : m_items) {
            list->addItem(item.name);
        }
        list->setCurrentRow(-1);
    }
    m_currentItem = BoilerplateItem{};
}

// Choosing the item already shown does nothing, which keeps the sentence grid's position. Key,
// theme and viewpoint must all agree for two items to count as the same. A row of -1, meaning no
// selection, is ignored.
void CSclSupOpinionBoilerplate::SelectItem(int row) {
    if (row < 0 || row >= static_cast<int>(m_items.size())) {
        return;
    }
    const BoilerplateItem& item = m_items[static_cast<size_t>(row)];
    if (item.key == m_currentItem.key && item.theme == m_currentItem.theme &&
        item.viewpoint == m_currentItem.viewpoint) {
        return;
    }
    m_currentItem = item;
    FillSentenceGrid();
}

void CSclSupOpinionBoilerplate::FillSentenceGrid() {
    m_sentences.DeleteAllRows();
    const std::vector<BoilerplateSentence> sentences =
        LoadBoilerplateSentences(m_category, m_currentItem, m_context.screen().header.grade);
    int picked = -1;
    for (const BoilerplateSentence& sentence : sentences) {
        const int row = m_sentences.GetRowCount();
        m_sentences.AddCell(boilerplateText(kCodeColumn), controls::kAppendPosition, kSclSupOpinionBoilerplateRowHeight,
                            QString::number(sentence.code));
        m_sentences.AddCell(boilerplateText(kSentenceColumn), controls::kAppendPosition,
                            kSclSupOpinionBoilerplateRowHeight, sentence.text);
        // If several sentences of this item are already picked, the last one wins; it becomes the
        // current cell and is scrolled into view after the refresh.
        if (m_selection.HoldsCode(m_category, sentence.code)) {
            picked = row;
        }
    }
    m_sentences.Refresh(1);
    if (picked >= 0) {
        m_sentences.SetCurrentCell(m_sentences.GetCell(boilerplateText(kSentenceColumn), picked), false);
        m_sentences.EnsureCellVisibleByName(boilerplateText(kSentenceColumn), picked);
    }
}

// Redraws the slot grid from m_selection. A free slot gets an empty code cell, not a 0, and
// UpdateButtons relies on that to tell a free row from a filled one.
void CSclSupOpinionBoilerplate::ShowSlots() {
    const BoilerplateSelection::Slots& held = m_selection.categorySlots(m_category);
    for (int row = 0; row < kBoilerplateSlots; ++row) {
        const BoilerplateSlot& slot = held[static_cast<size_t>(row)];
        m_selected.SetCellText(boilerplateText(kSelectedCodeColumn), row,
                               slot.occupied() ? QString::number(slot.code) : QString(), true, false);
        m_selected.SetCellText(boilerplateText(kSelectedSentenceColumn), row, slot.text, true, false);
    }
    m_selected.Refresh(4);
}

// Takes sentence and code from the clicked row and offers them to m_selection. A negative result
// means the pick was not accepted: the user is told and the slots stay as they are.
void CSclSupOpinionBoilerplate::PickSentence(int row) {
    if (row < 0 || row >= m_sentences.GetRowCount()) {
        return;
    }
    const QString sentence = m_sentences.GetCellText(boilerplateText(kSentenceColumn), row).value_or(QString());
    const int code = m_sentences.GetCellText(boilerplateText(kCodeColumn), row).value_or(QString()).toInt();
    if (m_selection.Pick(m_category, m_currentItem.key, code, sentence) < 0) {
        platform::ui::messageBox(this, boilerplateText(kTooManyItems), {}, platform::ui::MessageIcon::Information,
                                 platform::ui::MessageButtons::Ok);
        return;
    }
    ShowSlots();
    // With no current cell in the slot grid, UpdateButtons switches the remove button off, so
    // removing needs a fresh choice of slot after each pick.
    m_selected.SetCurrentCell(nullptr, false);
    m_selected.Refresh(4);
    UpdateButtons();
}

// Removes by row, which equals the slot number because ShowSlots draws slot n in row n. The
// buttons are updated even if nothing was removed.
void CSclSupOpinionBoilerplate::RemoveSelected() {
    if (!m_selected.currentCell()) {
        return;
    }
    if (m_selection.Remove(m_category, m_selected.GetCurrentCell().row)) {
        ShowSlots();
    }
    UpdateButtons();
}

// Pasting needs at least one filled slot in the current category; removing needs the current cell
// on a row that holds a code. Call this after a change to the picks, the category or the current
// slot.
void CSclSupOpinionBoilerplate::UpdateButtons() {
    enableItem(boilerplate::kPasteButton, !m_selection.Occupied(m_category).empty());
    const bool currentHoldsCode =
        m_selected.currentCell() &&
        !m_selected.GetCellText(boilerplateText(kSelectedCodeColumn), m_selected.GetCurrentCell().row)
             .value_or(QString())
             .isEmpty();
    enableItem(boilerplate::kRemoveButton, currentHoldsCode);
}

// Hands over the picks of the current category alone. They are not cleared, so pasting again
// appends the same sentences once more.
void CSclSupOpinionBoilerplate::OnPaste() {
    m_opener.PasteSentences(m_selection.Occupied(m_category));
}

// Exports the sentences of the whole category for the class's grade, not the picks. It indexes the
// captions with m_category, so a category must have been set. The records go to the definition
// before BuildPage, which lays them out.
void CSclSupOpinionBoilerplate::OnExportWorkbook() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int grade = m_context.screen().header.grade;
    m_definition->SetRecords(BuildBoilerplateExportList(m_category, grade, m_items));
    const QString caption = boilerplateText(kBoilerplateCaptions[static_cast<size_t>(m_category)]);
    m_book.ClearOutputPages();
    m_definition->BuildPage(kSclSupOpinionBoilerplateReportPage);
    m_book.AddOutputPage(kSclSupOpinionBoilerplateReportPage);
    m_book.SetSheetName(kSclSupOpinionBoilerplateReportPage, caption);
    QGuiApplication::restoreOverrideCursor();
    (void)reports::SaveAsExcel(app::GetMainFrame(), u"%1文例集_%2年"_qs.arg(caption).arg(grade), m_printer,
                               reports::kExportModePixels, false);
}

// The page is already built by OnExportWorkbook, so this merely answers 0 for page 0 and 1 for
// others.
int CSclSupOpinionBoilerplate::BuildReportPage(int page) {
    return page == kSclSupOpinionBoilerplateReportPage ? 0 : 1;
}

long CSclSupOpinionBoilerplate::onMessage(int message, const std::any& payload) {
    if (message == controls::WM_EXGRID_CELLCLICK || message == controls::WM_EXGRID_CURCELLCHANGED) {
        if (const auto* notice = std::any_cast<controls::GridCellNotice>(&payload)) {
            // Both grids report here and are told apart by column name: one starting with sel
            // updates the buttons, another picks the sentence of its row. A column added to either
            // grid has to keep to this naming.
            if (notice->columnName.startsWith(u"sel"_qs)) {
                UpdateButtons();
            } else {
                PickSentence(notice->row);
            }
        }
        return 0;
    }
    return Dialog::onMessage(message, payload);
}

void CSclSupOpinionBoilerplate::onCommand(int id, int code) {
    if (id == boilerplate::kItemList) {
        if (code == platform::ui::LBN_SELCHANGE) {
            if (const auto* list = itemAs<QListWidget>(boilerplate::kItemList)) {
                SelectItem(list->currentRow());
            }
        }
        return;
    }
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    // The position of the id in kCategoryButtons is the category number, so the third button opens
    // category 2. Reordering that array would change which sentences a button loads.
    for (size_t i = 0; i < std::size(boilerplate::kCategoryButtons); ++i) {
        if (boilerplate::kCategoryButtons[i] == id) {
            OnCategoryButton(static_cast<int>(i));
            return;
        }
    }
    switch (id) {
        case boilerplate::kRemoveButton:
            RemoveSelected();
            return;
        case boilerplate::kPasteButton:
            OnPaste();
            return;
        case boilerplate::kWorkbookButton:
            OnExportWorkbook();
            return;
        case boilerplate::kCloseButton:
            m_opener.HideBoilerplate();
            return;
        default:
            return;
    }
}

// Hides the window through the opener instead of ending the dialog, because the opener owns it and
// shows the same object again at the next opening.
void CSclSupOpinionBoilerplate::onCancel() {
    m_opener.HideBoilerplate();
}

void CSclSupOpinionBoilerplate::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(128, 128, 128));
    const QRect sentences = m_sentences.geometry();
    const QRect selected = m_selected.geometry();
    // The edge lines lie one pixel outside the grid, since a QRect's bottom and right are its last
    // pixels inside. Drawn within the geometry, they would be hidden by the grid widget, which
    // paints over its parent.
    painter.drawLine(sentences.bottomLeft() + QPoint(0, 1), sentences.bottomRight() + QPoint(1, 1));
    painter.drawLine(sentences.topRight() + QPoint(1, 0), sentences.bottomRight() + QPoint(1, 1));
    painter.drawLine(selected.topRight() + QPoint(1, 0), selected.bottomRight() + QPoint(1, 0));
}

}  // namespace support::screens

/*
 * Shows the example sentences of the page's selection in a read-only grid and lets two combos
 * filter them. WM_SCREEN_INIT runs Open, which fixes the layout, fills the filters, then defines
 * the columns and reads the rows. The selection is one object held by the page and changed here in
 * place: a filter change is first written into it, and the rows are then read from it again. When
 * asked whether it may close, the list writes the filters back once more before the page saves the
 * selection.
 */
#include "masterbrowser/screens/CUseDatabaseList.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/GridRows.h"
#include "app/ProgramPaths.h"
#include "app/ScreenColours.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "controls/grid/GridColumn.h"
#include "masterbrowser/screens/CReportCardPointDlg.h"
#include "masterbrowser/screens/CUseDatabase.h"
#include "masterbrowser/screens/MasterBrowserIds.h"
#include "platform/notices/Progress.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/Notifications.h"

#include <QPainter>

namespace masterbrowser::screens {

namespace {

constexpr int kRowHeight = 42;
constexpr int kGridStyle = 9;
constexpr int kCellFlags = 0x4063;
constexpr int kMarkFlags = 0x404B;
// The headings double as keys: AddCell is given the same name as DefineColumn, so both must use
// these strings.
const QString kNameColumn = u"期末／単元"_qs;
const QString kViewpointColumn = u"観点"_qs;
const QString kMarkColumn = u"評価"_qs;
const QString kSentenceColumn = u"所見文"_qs;
// The heading of the sentence column stands over it: further right where a viewpoint column comes first.
constexpr int kHeadingWithViewpoint = 551;
constexpr int kHeadingPlain = 472;
// Open moves only the x of this rectangle, so the heading lands at (472, 38) or (551, 38) with its
// size kept.
constexpr QRect kHeadingRect(0, 38, 50, 18);
constexpr QRgb kBandColour = qRgb(255, 255, 224);
// The heading band above the grid.
constexpr int kBandDepth = 22;
constexpr platform::notices::ProgressStep kReadingStep{0, u"読み込み中..."};

// The kind of value travels with the datum: the text "5" and the number 5 stay different data.
controls::ComboDatum datumOf(const FilterValue& value) {
    return value.isText ? controls::ComboDatum(value.text) : controls::ComboDatum(value.number);
}

// Reverses datumOf. A datum that holds neither text nor an int becomes the number 0.
FilterValue valueOf(const controls::ComboDatum& datum) {
    if (const auto* text = std::get_if<QString>(&datum)) {
        return FilterValue::Text(*text);
    }
    return FilterValue::Number(std::holds_alternative<int>(datum) ? std::get<int>(datum) : 0);
}

}  // namespace

CUseDatabaseList::CUseDatabaseList(CUseDatabase& page, QWidget* parent)
    : Dialog(kListTemplate, platform::ui::WindowKind::Screen, parent), m_page(page) {}

// Defaulted here because the header only declares CReportCardPointDlg, and m_help needs the
// complete type to delete it.
CUseDatabaseList::~CUseDatabaseList() = default;

bool CUseDatabaseList::onInitDialog() {
    if (!m_filter1.SubclassDlgItem(kFilter1Combo, this) || !m_filter2.SubclassDlgItem(kFilter2Combo, this) ||
        !m_copy.SubclassDlgItem(kCopyButton, this) || !m_helpButton.SubclassDlgItem(kHelpButton, this)) {
        return false;
    }
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    return app::ApplyControlFonts(*this, {{kFilter1Label, 0},
                                          {kFilter2Label, 1},
                                          {kSentenceHeading, 1},
                                          {kReferenceNote, 1},
                                          {kFilter1Combo, 1},
                                          {kFilter2Combo, 1},
                                          {kCopyButton, 1}});
}

long CUseDatabaseList::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_INIT:
            app::RunGuarded([this] { Open(); });
            return 0;
        case app::WM_SCREEN_MAYCLOSE:
            // Taken before the save, or a change whose delayed notification has not yet come would
            // be lost.
            TakeFilters();
            m_page.SaveSelection();
            return app::kScreenMayClose;
        default:
            return Dialog::onMessage(message, payload);
    }
}

void CUseDatabaseList::Open() {
    MasterDataSelection& s = m_page.selection();
    m_layout = LayoutOf(s);
    if (!app::SetupGridColumns(*this, m_grid, {kGridStyle, kRowHeight, kGrid, {}})) {
        return;
    }
    m_grid.setExternalScrollBars(kGridBar, 0);
    // Filter2Items gets the selection after FillFilter has settled filter1 in it. The rows are
    // read last, once both filters are settled.
    m_items1 = Filter1Items(s);
    FillFilter(m_filter1, m_items1, s.filter1);
    m_items2 = Filter2Items(s);
    FillFilter(m_filter2, m_items2, s.filter2);
    showItem(kFilter2Combo, HasFilter2(s));
    setItemText(kFilter1Label, Filter1Label(s));
    setItemText(kFilter2Label, Filter2Label(s));
    if (QWidget* heading = item(kSentenceHeading)) {
        heading->setGeometry(
            kHeadingRect.translated(m_layout == ListLayout::Plain ? kHeadingPlain : kHeadingWithViewpoint, 0));
    }
    DefineColumns();
    FillRows();
}

// The chosen value is a reference into the page's selection, so what is settled here is what the
// rows are read with. With no items the remembered value stays as it was.
void CUseDatabaseList::FillFilter(controls::CExComboBox& combo, const std::vector<FilterItem>& items,
                                  FilterValue& chosen) {
    combo.ResetContent();
    for (const FilterItem& item : items) {
        combo.AddItem(item.text, datumOf(item.data));
    }
    if (items.empty()) {
        return;
    }
    // If 7 is remembered and the items carry 1, 2 and 3, the first item is selected, the page is
    // told, and the value becomes 1.
    if (combo.SelectByData(datumOf(chosen)) < 0) {
        combo.SetCurSel(0);
        m_page.SetRefill();
    }
    chosen = valueOf(combo.GetCurSelData());
}

// The sentence column takes the width the other columns leave: 183 + 129 + 24 + 477 = 813 for
// Test, 183 + 129 + 502 = 814 for Integrated, 183 + 631 = 814 for Plain. Change it along with any
// other width.
void CUseDatabaseList::DefineColumns() {
    struct Column {
        const QString* name;
        int width;
        int flags;
    };
    std::vector<Column> columns;
    switch (m_layout) {
        case ListLayout::Test:
            columns = {{&kNameColumn, 183, kCellFlags},
                       {&kViewpointColumn, 129, kCellFlags},
                       {&kMarkColumn, 24, kMarkFlags},
                       {&kSentenceColumn, 477, kCellFlags}};
            break;
        case ListLayout::Integrated:
            columns = {{&kNameColumn, 183, kCellFlags},
                       {&kViewpointColumn, 129, kCellFlags},
                       {&kSentenceColumn, 502, kCellFlags}};
            break;
        case ListLayout::Plain:
            columns = {{&kNameColumn, 183, kCellFlags}, {&kSentenceColumn, 631, kCellFlags}};
            break;
    }
    int index = 0;
    for (const Column& c : columns) {
        m_grid.DefineColumn(*c.name, index++, c.width, controls::GridCellType::Text, c.flags);
    }
}

void CUseDatabaseList::FillRows() {
    platform::notices::reportProgress(kReadingStep);
    // Read before the old rows go, so the grid is not emptied until the new rows are at hand.
    const std::vector<SentenceRow> rows = SentenceRows(m_page.selection());
    m_grid.DeleteAllRows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        const SentenceRow& s = rows[r];
        m_grid.AddCell(kNameColumn, row, kRowHeight, s.name);
        // These two conditions must match the columns DefineColumns sets up for the same layout.
        if (m_layout != ListLayout::Plain) {
            m_grid.AddCell(kViewpointColumn, row, kRowHeight, s.viewpoint);
        }
        if (m_layout == ListLayout::Test) {
            m_grid.AddCell(kMarkColumn, row, kRowHeight, s.mark);
        }
        m_grid.AddCell(kSentenceColumn, row, kRowHeight, s.sentence);
    }
    m_grid.Refresh(0);
    platform::notices::reportProgress(platform::notices::kProgressCleared);
}

// An empty combo has no choice to give, so its remembered filter is left alone.
void CUseDatabaseList::TakeFilters() {
    MasterDataSelection& s = m_page.selection();
    if (m_filter1.count() > 0) {
        s.filter1 = valueOf(m_filter1.GetCurSelData());
    }
    if (m_filter2.count() > 0) {
        s.filter2 = valueOf(m_filter2.GetCurSelData());
    }
}

void CUseDatabaseList::Refill() {
    TakeFilters();
    app::RunGuarded([this] { FillRows(); });
}

void CUseDatabaseList::ToggleHelp() {
    if (!m_help) {
        m_help = std::make_unique<CReportCardPointDlg>(this);
        // A page that could not be created is dropped, so the next press tries again. Once it
        // exists, later presses only show or hide it.
        if (!m_help->create()) {
            m_help.reset();
            return;
        }
        m_help->show();
        return;
    }
    m_help->setVisible(!m_help->isVisible());
}

void CUseDatabaseList::onCommand(int id, int code) {
    switch (id) {
        case kFilter1Combo:
        case kFilter2Combo:
            // Other notifications of the two combos end here and do not reach Dialog.
            if (code == platform::ui::CBN_EX_SELCHANGE_DELAYED) {
                Refill();
            }
            return;
        case kCopyButton:
            m_grid.OnCopy();
            m_grid.setFocus();
            return;
        case kHelpButton:
            ToggleHelp();
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

void CUseDatabaseList::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    if (!m_grid.isVisible()) {
        return;
    }
    QPainter painter(this);
    const QWidget* bar = item(kGridBar);
    const int right = bar ? bar->geometry().right() : m_grid.geometry().right();
    // Starts one pixel left of the grid and ends at the bar's right edge: with the grid at x 10
    // and right at 800, the band starts at 9 and is 792 wide.
    const QRect band(m_grid.x() - 1, m_grid.y() - kBandDepth, right - m_grid.x() + 2, kBandDepth);
    painter.fillRect(band, kBandColour);
    painter.setPen(Qt::black);
    int x = m_grid.x();
    // Each line stands at the right edge of its column, and the last column gets none because the
    // frame closes it. Plain draws a single line, 183 pixels from the grid's left edge.
    for (int c = 0; c + 1 < m_grid.columnCount(); ++c) {
        x += m_grid.column(c)->width;
        painter.drawLine(x, band.top(), x, m_grid.y());
    }
    painter.drawRect(QRect(band.topLeft(), QPoint(right + 1, m_grid.geometry().bottom() + 1)));
}

}  // namespace masterbrowser::screens

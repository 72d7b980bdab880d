/*
 * Shows the moral materials of the class's publisher and grade in a read-only grid. Refresh is the
 * only place that loads them: it asks the class context for the publisher, reads the masters into
 * m_materials and rebuilds columns and rows from that. It runs once when the dialog is set up and
 * can be called again whenever the publisher changes. The headings and frame are painted by hand
 * at fixed coordinates that match the grid's place and column widths.
 */
#include "moral/screens/CMoralTextBook.h"

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "controls/grid/GridConstants.h"
#include "moral/screens/MoralScreenIds.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Notifications.h"

#include <QPainter>

namespace moral::screens {

using namespace materials;

namespace {

constexpr int kTextBookRowHeight = 21;
constexpr int kTextBookGridStyle = 63;
constexpr int kShownItemsLength = 12;
constexpr int kReadOnly = controls::kCellLocked | controls::kCellSelectable | controls::kCellVCentred;
const QRect kTextBookGridPlace(11, 34, 463, 482);
const QRect kBarPlace(475, 34, 25, 482);

}  // namespace

// Counting and cutting both go through the platform's character helpers, so limit and cut use the
// same unit. A text of exactly 12 characters stays whole; one of 13 loses its last character to
// the ellipsis.
QString ShortenContentItems(const QString& text) {
    return platform::text::countCharacters(text) > kShownItemsLength
               ? platform::text::cutCharacters(text, kShownItemsLength) + u"…"_qs
               : text;
}

CMoralTextBook::CMoralTextBook(QWidget* parent)
    : Dialog(materials::kTemplate, platform::ui::WindowKind::Dialog, parent) {}

bool CMoralTextBook::onInitDialog() {
    if (!m_grid.Create(materials::kGrid, this)) {
        return false;
    }
    m_grid.setGeometry(kTextBookGridPlace);
    if (QWidget* bar = item(materials::kGridBar)) {
        bar->setGeometry(kBarPlace);
    }
    const app::CMainFrame* frame = app::GetMainFrame();
    // Without a main frame, a font or the button, the button simply keeps the font it has.
    if (const platform::paint::Font* font = frame ? frame->GetFont(1) : nullptr; font && item(materials::kClose)) {
        item(materials::kClose)->setFont(font->qfont());
    }
    Refresh();
    return true;
}

// Can be called any number of times: grid and m_materials are both replaced, never added to. With
// no publisher chosen the list is empty and only the columns are defined.
void CMoralTextBook::Refresh() {
    const classcontext::CClassContext& context = *classdata::OpenClassContext();
    const std::optional<MoralPublisherEntry> publisher = ChosenMoralPublisher(context);
    m_materials = publisher ? LoadMoralMaterials(publisher->name, context.screen().header.grade)
                            : std::vector<MoralMaterialEntry>{};
    // Clears the earlier columns and rows first, as the columns are defined again on every call.
    m_grid.RemoveAll();
    m_grid.Setup(kTextBookRowHeight, kTextBookGridStyle);
    m_grid.DefineColumn(u"番号"_qs, 0, 28, controls::GridCellType::Text, kReadOnly | controls::kCellCentred);
    m_grid.DefineColumn(u"教科書名"_qs, 1, 200, controls::GridCellType::Text, kReadOnly);
    m_grid.DefineColumn(u"内容"_qs, 2, 240, controls::GridCellType::Text, kReadOnly);
    m_grid.setScrollingDisabled(false, true);
    for (int row = 0; row < static_cast<int>(m_materials.size()); ++row) {
        const MoralMaterialEntry& m = m_materials[static_cast<size_t>(row)];
        m_grid.AddCell(0, row, kTextBookRowHeight, QString::number(m.number));
        m_grid.AddCell(1, row, kTextBookRowHeight, m.name);
        m_grid.AddCell(2, row, kTextBookRowHeight, ShortenContentItems(m.relatedItems));
        // Sets the rows off in blocks of five: row 4 gets an inset below and row 5 one above, then
        // rows 9 and 10, and so on. Row 0 is left out because nothing stands above it.
        m_grid.SetRowInsets(row, row > 0 && row % 5 == 0 ? 1 : 0, row % 5 == 4 ? 1 : 0);
    }
    m_grid.setExternalScrollBars(materials::kGridBar, 0);
    m_grid.Refresh(1);
}

void CMoralTextBook::onCommand(int id, int code) {
    if (id == materials::kClose && code == platform::ui::BN_CLICKED) {
        // Hiding keeps the window and its rows, so it can be shown again without loading the
        // masters.
        hide();
    }
}

void CMoralTextBook::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(11, 10, 463, 24), QColor(255, 255, 224));
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(11, 11, 474, 11);
    // The column edges follow from the widths in Refresh: 11, then 11 + 28 = 39, then 39 + 200 =
    // 239. A changed width has to be changed here as well.
    for (const int x : {11, 39, 239}) {
        painter.drawLine(x, 10, x, 33);
    }
    painter.drawLine(473, 10, 473, 515);
    painter.setPen(Qt::black);
    // The outline steps in at the top right, from x 501 to 474 at y 33, because the scroll bar
    // stands beside the grid but not beside the headings. The seventh point repeats the first to
    // close the line.
    const QPoint outline[] = {{10, 10}, {10, 516}, {501, 516}, {501, 33}, {474, 33}, {474, 10}, {10, 10}};
    painter.drawPolyline(outline, 7);
}

}  // namespace moral::screens

/*
 * Draws the grid's cells, the space around them and the character counter box. paintEvent hands
 * the dirty rectangle to Paint, which walks the columns and their cells in client coordinates,
 * that is content positions less m_scrollX and m_scrollY, and calls paintCell for what is in view.
 * paintCell draws background, inset lines, contents by cell type and the focus frame, in that
 * order, so later parts lie over earlier ones. It opens brushes and pens by slot that Paint has
 * created beforehand.
 */
#include "controls/CExEdit.h"
#include "controls/grid/CExGrid.h"
#include "platform/paint/PaintContext.h"
#include "platform/paint/TextFormat.h"
#include "platform/text/WholeCharacters.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QStyleOptionButton>

#include <algorithm>

namespace controls {

namespace {

using namespace platform::paint;

ColorRef systemColour(QPalette::ColorGroup group, QPalette::ColorRole role) {
    return fromQColor(QApplication::palette().color(group, role));
}

QFont cellFont(const GridCell* cell, const std::optional<QFont>& columnDefault, const QFont& gridFont) {
    return cell->font ? *cell->font : columnDefault.value_or(gridFont);
}

// The drop button of a list cell is a square at the right end, as high as the cell; a tall merged area leaves
// half its width for the value.
int listButtonSide(const QRect& cell) {
    // A cell 60 wide and 20 high gives a side of 20; a merged area 60 wide and 100 high gives 30.
    return std::min(cell.height(), cell.width() / 2);
}

// The characters as the teacher sees them; line breaks do not count.
int counted(const QString& text) {
    QString bare = text;
    bare.remove(u'\r');
    bare.remove(u'\n');
    return static_cast<int>(platform::text::countCharacters(bare));
}

}  // namespace

// The system colours a paint uses, read once per paint.
struct CExGrid::PaintColours {
    ColorRef grayText = systemColour(QPalette::Disabled, QPalette::Text);
    ColorRef inactiveBorder = systemColour(QPalette::Active, QPalette::Window);
    ColorRef activeCaption = systemColour(QPalette::Active, QPalette::Highlight);
    ColorRef light3D = systemColour(QPalette::Active, QPalette::Midlight);
};

void CExGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    PaintContext pc(painter);
    Paint(pc, event->rect());
    m_pending = QRect();
    m_redrawAll = false;
}

void CExGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutOwnBars();
    if (isVisible()) {
        // False keeps the scroll position, which is then clamped to the range for the new size.
        UpdateScrollBars(false);
    }
    // Comes after the scroll bars, because their update can change m_scrollX and m_scrollY.
    placeEditControls();
    update();
}

// The first match decides: selection or drag preview, then disabled, then the cell's own colour,
// then the band of its row.
ColorRef CExGrid::cellBackground(const GridCell* cell, const PaintColours& colours) const {
    if (cell->state & (kStateSelected | kStatePreview)) {
        return kSelectionColor;
    }
    if (cell->hasFlag(kCellDisabled)) {
        return colours.inactiveBorder;
    }
    if (cell->backColor != kDefaultColor) {
        return cell->backColor;
    }
    const int row = cell->column ? cell->column->positionOf(cell) : 0;
    // With a band size of 3, rows 0 to 2 take m_bandColor1 and rows 3 to 5 take m_bandColor2. The
    // lower limit of 1 prevents a division by zero.
    if ((m_style & kGridBanded) && (row / std::max(m_bandSize, 1)) % 2) {
        return m_bandColor2;
    }
    return m_bandColor1;
}

void CExGrid::Paint(PaintContext& pc, const QRect& area) {
    if (m_relayout) {
        RecalcExtent();
    }
    pc.CreateBrush(kBrushBand1, m_bandColor1);
    pc.CreateBrush(kBrushBand2, m_bandColor2);
    pc.CreateBrush(kBrushSelection, kSelectionColor);
    pc.CreatePen(PS_SOLID, 1, kBorderColor, 0, kPenBorder);
    pc.CreatePen(PS_GEOMETRIC | PS_SOLID, kInsetLineWidth, kBorderColor, PS_ENDCAP_FLAT, kPenInset);
    const PaintColours colours;
    const QRect client = clientRect();

    std::vector<const GridCell*> drawnAreas;
    int left = -m_scrollX;
    for (GridColumn* column : m_columns) {
        if (!column) {
            continue;
        }
        // The test is >= 0 because a cell's right border lies one pixel past its width: a column
        // 80 wide at left -80 still shows that line at x 0.
        if (left + column->width >= 0 && left < client.width()) {
            int top = -m_scrollY;
            for (const auto& owned : column->cells) {
                GridCell* cell = owned.get();
                if (top >= client.height()) {
                    break;
                }
                const int bottom = top + cell->height;
                if (GridCell* master = cell->merge.master) {
                    // A merged area is drawn once, whole, with its master's contents.
                    if (std::find(drawnAreas.begin(), drawnAreas.end(), master) == drawnAreas.end()) {
                        drawnAreas.push_back(master);
                        const QRect whole = cellRect(master).translated(-m_scrollX, -m_scrollY);
                        // Tests the whole area, not the cell that led here, so an area whose first
                        // rows are scrolled out is still drawn.
                        if (whole.bottom() >= 0) {
                            paintCell(pc, master, whole, area, colours);
                        }
                    }
                } else if (bottom >= 0) {
                    paintCell(pc, cell, QRect(left, top, column->width, cell->height), area, colours);
                }
                top = bottom;
            }
        }
        left += column->width;
    }

    // Outside the cells: right of the last column and below the last row.
    const int contentRight = m_contentWidth - m_scrollX + 1;
    // The 1 added leaves room for the last border line: content 300 high, not scrolled, ends with
    // a line at y 300, and the outside starts at 301.
    const int contentBottom = m_contentHeight - m_scrollY + 1;
    if (contentRight < client.width()) {
        pc.FillSolidRect(QRect(contentRight, 0, client.width() - contentRight, client.height()), kOutsideColor);
    }
    if (contentBottom < client.height()) {
        pc.FillSolidRect(
            QRect(0, contentBottom, std::min(contentRight, client.width()), client.height() - contentBottom),
            kOutsideColor);
    }
    // Last, because the box may lie over neighbouring cells and the outside colour.
    paintCounterBox(pc);
}

void CExGrid::paintCell(PaintContext& pc, GridCell* cell, const QRect& rect, const QRect& area,
                        const PaintColours& colours) {
    // One pixel larger than the cell, so that it is repainted even if just its right or bottom
    // border line touches the area.
    const QRect outline = rect.adjusted(0, 0, 1, 1);
    if (!outline.intersects(area)) {
        return;
    }
    const GridColumn* column = cell->column;
    // Computed rather than taken from QRect::right(), which is one less: left 10 and width 50 give
    // 60 here, 59 there.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    const ColorRef back = cellBackground(cell, colours);
    const bool selected = cell->state & (kStateSelected | kStatePreview);

    pc.OpenPen(kCosmeticPen, 0, 0, kPenBorder);
    if (cell->type == GridCellType::Button) {
        // No fill here: paintCellButton covers the inside with the button's face.
        pc.OpenBrush(BRUSH_HOLLOW, 0);
    } else if (selected) {
        pc.OpenBrush(kBrushSelection, 0);
    } else if (back == m_bandColor1 && cell->backColor == kDefaultColor && !cell->hasFlag(kCellDisabled)) {
        pc.OpenBrush(kBrushBand1, 0);
    } else if (back == m_bandColor2 && cell->backColor == kDefaultColor && !cell->hasFlag(kCellDisabled)) {
        pc.OpenBrush(kBrushBand2, 0);
    } else {
        pc.OpenBrush(BRUSH_SOLID, back);
    }
    // As in GDI, the right and bottom passed lie just outside the figure, so with right at 60 and
    // no inset, 61 puts the border at x 60.
    pc.Rectangle(rect.left() + column->leftInset, rect.top() + cell->topInset, right - column->rightInset + 1,
                 bottom - cell->bottomInset + 1);
    pc.CloseBrush();
    pc.ClosePen();
    if (cell->topInset || cell->bottomInset || column->rightInset) {
        pc.OpenPen(kCosmeticPen, 0, 0, kPenInset);
        if (cell->topInset) {
            pc.MoveTo(rect.left(), rect.top());
            pc.LineTo(right, rect.top());
        }
        if (cell->bottomInset) {
            pc.MoveTo(rect.left(), bottom - cell->bottomInset + 1);
            pc.LineTo(right, bottom - cell->bottomInset + 1);
        }
        if (column->rightInset) {
            pc.MoveTo(right - column->rightInset + 1, rect.top());
            pc.LineTo(right - column->rightInset + 1, bottom);
        }
        pc.ClosePen();
    }

    switch (cell->type) {
        case GridCellType::Text:
        case GridCellType::List: {
            ColorRef text = kBlackText;
            if (selected) {
                text = kWhite;
            } else if (cell->hasFlag(kCellDisabled)) {
                text = colours.grayText;
            } else if (cell->textColor != kDefaultColor) {
                text = cell->textColor;
            }
            // The text editor shows the text of a cell being edited, so it is not painted here as
            // well; a list cell keeps its painted text.
            const bool edited = (cell->state & kStateEditing) && cell->type == GridCellType::Text;
            if (edited && (column->defaultFlags & kColumnBandEditor)) {
                const QRect band = editorGeometry(rect);
                pc.FillSolidRect(QRect(rect.left() + 1, band.top() - 1, rect.width() - 1, band.height() + 1), kWhite);
            }
            if (!edited) {
                paintCellText(pc, cell, rect, text);
            }
            // Counts the stored text, also during editing; the text in the editor is counted in
            // paintCounterBox.
            if (cell->type == GridCellType::Text && cell->hasFlag(kCellCounter) && !cell->text.isEmpty()) {
                paintCellCounter(pc, cell, rect);
            }
            if (cell->type == GridCellType::List) {
                // Drawn after the text, so the button covers what runs beneath it.
                paintListArrow(pc, cell, rect);
            }
            break;
        }
        case GridCellType::CheckBox:
            paintCheckBox(pc, cell, rect);
            break;
        case GridCellType::Button:
            paintCellButton(pc, cell, rect, colours);
            break;
    }

    if (m_hasFocus && m_current == cell) {
        // White minus the background inverts each colour channel, so a background of 200, 220, 255
        // gives a frame of 55, 35, 0. It lies one pixel inside the border.
        pc.OpenPen(kCosmeticPen, kWhite - back, 1, PS_SOLID);
        pc.OpenBrush(BRUSH_HOLLOW, 0);
        pc.Rectangle(rect.left() + 1, rect.top() + 1, right, bottom);
        pc.CloseBrush();
        pc.ClosePen();
    }
}

// Wrapped cells are placed by the height of the broken text; others are measured as a single line,
// squeezed if need be, and placed by the alignment flags.
void CExGrid::paintCellText(PaintContext& pc, const GridCell* cell, const QRect& rect, ColorRef colour) {
    if (cell->text.isEmpty()) {
        return;
    }
    const GridColumn* column = cell->column;
    const QFont font = cellFont(cell, m_defaultColumnFont, m_gridFont);
    const bool multiLine = cell->hasFlag(kCellMultiLine) && rect.width() > 0;
    const bool wrapped = multiLine || cell->hasFlag(kCellWrapped) || cell->hasFlag(kCellFreeText);
    // A kCellFreeText cell wraps too, yet keeps the spacing unless it also has one of the two
    // flags tested here.
    int spacing = cell->hasFlag(kCellMultiLine) || cell->hasFlag(kCellWrapped) ? 0 : kSingleLineSpacing;
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    constexpr unsigned kFormat = DT_WORDBREAK | DT_EXTERNALLEADING | DT_NOPREFIX;
    pc.SetTextColor(colour);

    if (wrapped) {
        pc.SetTextCharacterExtra(spacing);
        const int wrapWidth = std::max(rect.width() - column->leftMargin, 1);
        QRect measure(0, 0, wrapWidth, 0);
        pc.DrawText(cell->text, measure, kFormat | DT_CALCRECT, font);
        int height = measure.height();
        // A set line count replaces the measured height: 3 lines of 16 give 48, which in a cell
        // 100 high starts 26 below its top.
        if (cell->lineCount >= 1) {
            height = cell->lineCount * QFontMetrics(font).height();
        }
        int top = rect.top() + (rect.height() - height) / 2;
        // Text taller than the cell would be centred to a start above it, so it begins at the top
        // margin and loses its end instead.
        if (cell->hasFlag(kCellLinesAtTopMargin) || height > rect.height()) {
            top = rect.top() + column->topMargin;
        }
        unsigned format = kFormat;
        QRect box(rect.left() + column->leftMargin, top, wrapWidth, bottom - top);
        if (cell->hasFlag(kCellCentred) && !cell->hasFlag(kCellLinesAtLeftMargin)) {
            format |= DT_CENTER;
            // Centring ignores the margin. setLeft() keeps the right edge and so changes the
            // width, which is why the width is set afterwards.
            box.setLeft(rect.left());
            box.setWidth(rect.width());
        } else if (cell->hasFlag(kCellRight)) {
            format |= DT_RIGHT;
        }
        pc.DrawText(cell->text, box, format, font);
        // The spacing stays set in the context and would otherwise spread to text drawn later,
        // such as a counter.
        pc.SetTextCharacterExtra(0);
        return;
    }

    const bool oneLine = !cell->text.contains(u'\n') && !cell->text.contains(u'\r');
    // A list cell leaves room for its drop button.
    const bool centred = cell->hasFlag(kCellCentred);
    const int room = centred ? rect.width() - (cell->type == GridCellType::List ? listButtonSide(rect) : 0)
                             : rect.width() - column->leftMargin;
    QFontMetrics metrics(withCharacterExtra(font, spacing));
    int width = metrics.horizontalAdvance(cell->text);
    // The air between the characters of a single line gives way, a pixel at a time, before the line would break: a
    // viewpoint name such as 話す・聞く stays on its line in a narrow column.
    while (oneLine && spacing > 0 && width > room) {
        // Ten characters 100 wide unspaced take 120 at spacing 2; with room for 112, one step
        // gives 110 and the loop ends. Text still too wide at 0 is left to line breaking.
        --spacing;
        metrics = QFontMetrics(withCharacterExtra(font, spacing));
        width = metrics.horizontalAdvance(cell->text);
    }
    pc.SetTextCharacterExtra(spacing);
    const int height = metrics.ascent() + metrics.descent();
    int x = rect.left() + column->leftMargin;
    int y = rect.top() + column->topMargin;
    if (centred) {
        x = rect.left() + (room - width) / 2;
    } else if (cell->hasFlag(kCellRight)) {
        x = right - width;
    }
    if (cell->hasFlag(kCellVCentred)) {
        y = rect.top() + (rect.height() - height) / 2 + 1;
    } else if (cell->hasFlag(kCellBottom)) {
        y = bottom - height;
    }
    // Cuts off what sticks out of the cell, also on the left when centred text is too wide.
    // Right-aligned text 40 wide in a cell 100 wide starts at 60 and gets a box exactly 40 wide,
    // so it still fits.
    QRect box = QRect(QPoint(x, y), QPoint(right, bottom)) & rect;
    // Text that fits on its line needs no line breaking.
    const bool fits = width <= box.width() && oneLine;
    pc.DrawText(cell->text, box, fits ? DT_NOPREFIX | DT_SINGLELINE : kFormat, font);
    pc.SetTextCharacterExtra(0);
}

void CExGrid::paintCellCounter(PaintContext& pc, const GridCell* cell, const QRect& rect) {
    const int n = counted(cell->text);
    // A limit of -1 means none is set; the count then takes the "over" colour.
    const bool over = cell->counterLimit == -1 || n > cell->counterLimit;
    const QString digits = QString::number(n);
    const QFontMetrics metrics(m_cellCounterFont);
    const int width = metrics.horizontalAdvance(digits);
    const int height = metrics.ascent() + metrics.descent();
    QRect box(rect.left() + rect.width() - cell->column->rightInset - width - 1,
              rect.top() + rect.height() - cell->bottomInset - height, width + 1, height);
    pc.SetTextColor(over ? m_countSettings.cellColorOver : m_countSettings.cellColor);
    pc.DrawText(digits, box, DT_NOPREFIX | DT_SINGLELINE, m_cellCounterFont);
}

void CExGrid::paintListArrow(PaintContext& pc, const GridCell* cell, const QRect& rect) {
    const int right = rect.left() + rect.width();
    const int side = listButtonSide(rect);
    // QRect takes both corners as part of the rectangle, hence the 1 subtracted: side 20 and inset
    // 2 give 16.
    const QRect box(QPoint(right - side + kListArrowInset, rect.top() + kListArrowInset),
                    QPoint(right - kListArrowInset - 1, rect.top() + side - kListArrowInset - 1));
    if (box.width() < 1 || box.height() < 1) {
        return;
    }
    pc.FillSolidRect(box, buttonFaceColor());
    pc.DrawEdge(box, EDGE_RAISED);
    const bool grey = (cell->state & kStateEditing) || cell->isLockedOrDisabled();
    pc.SetTextColor(grey ? kListArrowGrey : kBlackText);
    QRect arrow(box.left() + kListArrowTextOffset, box.top() + kListArrowTextOffset, box.width(), box.height());
    pc.DrawText(QString::fromUtf16(kListArrow), arrow, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP, m_arrowFont);
}

// For a button, the whole cell inside its border lines. For a check box, a square in the middle: a
// box of 13 in a width of 50 starts (50 - 13) / 2 + 1 = 19 pixels in.
QRect CExGrid::buttonArea(const GridCell* cell, const QRect& rect) const {
    if (cell->type == GridCellType::Button) {
        return {rect.left() + 1, rect.top() + 1, rect.width() - 1, rect.height() - 1};
    }
    return {rect.left() + (rect.width() - kCheckBoxSize) / 2 + 1, rect.top() + (rect.height() - kCheckBoxSize) / 2 + 1,
            kCheckBoxSize, kCheckBoxSize};
}

// A check box must also be active to take clicks. paintCheckBox uses the answer for its enabled
// look.
bool CExGrid::buttonTakesClicks(const GridCell* cell) const {
    if (m_readOnly || cell->hasFlag(kCellDisabled)) {
        return false;
    }
    return cell->type == GridCellType::Button || (cell->type == GridCellType::CheckBox && cell->isCheckActive());
}

void CExGrid::paintCellButton(PaintContext& pc, const GridCell* cell, const QRect& rect, const PaintColours& colours) {
    const QRect face = buttonArea(cell, rect);
    const bool selected = cell->state & kStateSelected;
    const bool enabled = !cell->hasFlag(kCellDisabled) && !m_readOnly;
    ColorRef faceColour = cell->buttonColor.value_or(colours.light3D);
    ColorRef caption = kBlackText;
    if (selected) {
        faceColour = colours.activeCaption;
        caption = kWhite;
    }
    // After the selection, so a disabled button keeps a grey caption on the selection's face
    // colour.
    if (!enabled) {
        caption = colours.grayText;
    }
    pc.FillSolidRect(face, faceColour);
    pc.DrawEdge(face, m_buttonDown == cell ? EDGE_SUNKEN : EDGE_RAISED);
    pc.SetTextColor(caption);
    QRect text = face;
    const QString title = cell->hasFlag(kCellCaptionFromText) ? cell->text : cell->column->name;
    pc.DrawText(title, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, m_buttonFont);
}

void CExGrid::paintCheckBox(PaintContext& pc, const GridCell* cell, const QRect& rect) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = buttonArea(cell, rect);
    // initFrom() copies the state of the whole grid, whose focus and hover would otherwise show on
    // the check box. On or Off is set from the cell below.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_On | QStyle::State_Off);
    if (!buttonTakesClicks(cell)) {
        option.state &= ~QStyle::State_Enabled;
    } else {
        option.state |= QStyle::State_Enabled;
    }
    if (m_buttonDown == cell) {
        option.state |= QStyle::State_Sunken;
    }
    option.state |= cell->isChecked() ? QStyle::State_On : QStyle::State_Off;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &pc.painter(), this);
}

void CExGrid::paintCounterBox(PaintContext& pc) {
    const GridCell* cell = m_editCell;
    // Shown just while the text editor is visible on a cell with a counter; a cell edited by
    // another control gets no box.
    if (!cell || !cell->hasFlag(kCellCounter) || cell->control != m_editor || !m_editor->isVisible()) {
        return;
    }
    const int n = counted(m_liveEditorText);
    const bool limited = cell->counterLimit != -1;
    const bool over = !limited || n > cell->counterLimit;
    // With a limit of 20 and 12 characters it reads 12/20 and the unit, without a limit 12 and the
    // unit.
    const QString label = limited ? u"%1/%2%3"_qs.arg(n).arg(cell->counterLimit).arg(QString::fromUtf16(kCounterUnit))
                                  : u"%1%2"_qs.arg(n).arg(QString::fromUtf16(kCounterUnit));
    const QFontMetrics metrics(m_counterBoxFont);
    const int inner = m_countSettings.margin + m_countSettings.lineSize;
    const QSize size(metrics.horizontalAdvance(label) + 2 * inner, metrics.ascent() + metrics.descent() + 2 * inner);
    const QRect edited = cellRect(cell).translated(-m_scrollX, -m_scrollY);
    // Below the cell if there is room. For a cell at 80 and 20 high, a box of 18 and a client
    // height of 110, 101 + 18 is too much, so the box goes above, at 80 - 18 - 1 = 61.
    int top = edited.top() + edited.height() + 1;
    if (top + size.height() > clientRect().height()) {
        top = edited.top() - size.height() - 1;
    }
    const QRect box(edited.left() + edited.width() - size.width(), top, size.width(), size.height());
    const int line = m_countSettings.lineSize;
    pc.FillSolidRect(box, over ? m_countSettings.lineColorOver : m_countSettings.lineColor);
    pc.FillSolidRect(box.adjusted(line, line, -line, -line),
                     over ? m_countSettings.backColorOver : m_countSettings.backColor);
    pc.SetTextColor(over ? m_countSettings.textColorOver : m_countSettings.textColor);
    QRect text = box.adjusted(inner, inner, -inner, -inner);
    pc.DrawText(label, text, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP, m_counterBoxFont);
}

}  // namespace controls

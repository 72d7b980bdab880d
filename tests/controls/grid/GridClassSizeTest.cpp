// A grid of a whole class (50 pupils, the most the roster takes): every row can be scrolled to and is painted once,
// and a block of 50 rows pasted from a spreadsheet lands in every row and goes back with one undo.
#include "platform/paint/DrawnTexts.h"
#include "tests/controls/grid/GridTestSupport.h"

#include <QScrollBar>

#include <map>
#include <set>

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

constexpr int kPupils = 50;

QStringList columnNames(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << u"c%1"_qs.arg(i);
    }
    return names;
}

// The texts of one paint, with the boxes they were drawn in.
struct PaintedTexts : platform::paint::DrawnTextObserver {
    std::vector<platform::paint::DrawnText> texts;
    PaintedTexts() : m_before(platform::paint::installDrawnTextObserver(this)) {}
    ~PaintedTexts() { platform::paint::installDrawnTextObserver(m_before); }
    PaintedTexts(const PaintedTexts&) = delete;
    PaintedTexts& operator=(const PaintedTexts&) = delete;
    void TextDrawn(const platform::paint::DrawnText& text) override { texts.push_back(text); }

private:
    platform::paint::DrawnTextObserver* m_before;
};

// The rows of the first column whose text the grid paints wholly inside its client area at the present scroll
// position (the whole area painted afresh), each as often as it is painted.
std::map<int, int> paintedRows(CExGrid& grid) {
    PaintedTexts painted;
    grid.Refresh(4);
    grid.repaint();
    std::map<int, int> rows;
    const QRectF client = grid.clientRect();
    for (const platform::paint::DrawnText& t : painted.texts) {
        if (!t.text.startsWith(u"c0-"_qs)) {
            continue;
        }
        const QRectF shown = t.clip.isNull() ? t.ink : t.ink & t.clip;
        if (client.contains(shown) && shown == t.ink) {
            ++rows[t.text.mid(3).toInt()];
        }
    }
    return rows;
}

struct ClassGrid : GridInWindow {
    ClassGrid(int columns, int rows) {
        for (const QString& name : columnNames(columns)) {
            grid->DefineColumn(name, grid->columnCount(), kColumnWidth, GridCellType::Text, kCellSelectable);
            for (int row = 0; row < rows; ++row) {
                grid->AddCell(name, kAppendPosition, kRowHeight, name + u'-' + QString::number(row));
            }
        }
        grid->Refresh(1);
        showActive();
    }
};

}  // namespace

// Line by line and page by page, down and back up, with and without the horizontal bar below the rows (a view whose
// height is no whole number of rows): every pupil's row comes into view whole on some page, none is painted twice at
// one position, and the last one and the first one are reached.
TEST(GridClassSize, EveryRowOfFiftyIsShownWholeOnceWhileScrolling) {
    for (const int columns : {3, 12}) {
        for (const int code : {kScrollLineForward, kScrollPageForward, kScrollPageBack}) {
            SCOPED_TRACE(columns);
            SCOPED_TRACE(code);
            ClassGrid g(columns, kPupils);
            const bool back = code == kScrollPageBack;
            if (back) {
                g.grid->OnVScroll(kScrollToEnd, 0);
            }
            std::set<int> seen;
            std::map<int, int> rows;
            std::map<int, int> previous;
            for (int step = 0; step < 2 * kPupils; ++step) {
                rows = paintedRows(*g.grid);
                ASSERT_FALSE(rows.empty());
                for (const auto& [row, times] : rows) {
                    EXPECT_EQ(times, 1) << "row " << row << " at " << g.grid->scrollPosition().y();
                    seen.insert(row);
                }
                if (!previous.empty()) {
                    if (back) {
                        EXPECT_GE(rows.rbegin()->first + 1, previous.begin()->first) << "a page leaves no row out";
                    } else {
                        EXPECT_LE(rows.begin()->first, previous.rbegin()->first + 1) << "a page leaves no row out";
                    }
                }
                previous = rows;
                const int before = g.grid->scrollPosition().y();
                g.grid->OnVScroll(code, 0);
                if (g.grid->scrollPosition().y() == before) {
                    break;
                }
            }
            EXPECT_EQ(static_cast<int>(seen.size()), kPupils);
            EXPECT_EQ(back ? rows.begin()->first : rows.rbegin()->first, back ? 0 : kPupils - 1)
                << "the end is reached and shown whole";
        }
    }
}

// Walking down the class with Enter keeps each pupil's cell in view, the last one included.
TEST(GridClassSize, EnterDownTheClassKeepsEveryCurrentCellInView) {
    ClassGrid g(12, kPupils);
    g.makeCurrent(0, 0);
    for (int row = 1; row < kPupils; ++row) {
        g.grid->HandleKey(Qt::Key_Return);
        ASSERT_EQ(g.current(), u"0,%1"_qs.arg(row));
        const QRect cell(g.grid->GetCellOrigin(g.cell(0, row)), QSize(kColumnWidth, kRowHeight));
        EXPECT_TRUE(g.grid->clientRect().contains(cell)) << "row " << row;
    }
}

// A block of 50 pupils' scores pasted at the first row lands in every row, and one undo takes all of it back.
TEST(GridClassSize, FiftyPastedRowsLandInEveryRowAndOneUndoTakesThemBack) {
    ClassGrid g(4, kPupils);
    g.grid->setUndoEnabled(true);
    QStringList lines;
    for (int row = 0; row < kPupils; ++row) {
        lines << u"%1\t%2\t%3"_qs.arg(row + 10).arg(row + 20).arg(row + 30);
    }
    g.makeCurrent(1, 0);
    EXPECT_EQ(g.grid->PasteText(lines.join(u"\r\n"_qs) + u"\r\n"_qs), 0);
    for (int row = 0; row < kPupils; ++row) {
        EXPECT_EQ(g.cell(0, row)->text, u"c0-%1"_qs.arg(row));
        EXPECT_EQ(g.cell(1, row)->text, QString::number(row + 10)) << row;
        EXPECT_EQ(g.cell(2, row)->text, QString::number(row + 20)) << row;
        EXPECT_EQ(g.cell(3, row)->text, QString::number(row + 30)) << row;
    }
    EXPECT_EQ(g.grid->changedCells().size(), static_cast<size_t>(3 * kPupils));
    EXPECT_EQ(g.grid->undoStepCount(), 1);
    g.grid->Undo();
    for (int row = 0; row < kPupils; ++row) {
        for (int column = 1; column < 4; ++column) {
            EXPECT_EQ(g.cell(column, row)->text, u"c%1-%2"_qs.arg(column).arg(row));
        }
    }
}

// A block longer and wider than the grid below the anchor: what fits lands, the rest is refused and named, and one
// undo brings back every cell the paste changed.
TEST(GridClassSize, ABlockLargerThanTheGridLandsWhatFitsAndUndoesWhole) {
    ClassGrid g(3, 45);
    g.grid->setUndoEnabled(true);
    QStringList lines;
    for (int row = 0; row < kPupils; ++row) {
        lines << u"a%1\tb%1\tc%1"_qs.arg(row);
    }
    g.makeCurrent(1, 40);
    EXPECT_NE(g.grid->PasteText(lines.join(u"\r\n"_qs)), 0);
    for (int row = 0; row < 45; ++row) {
        const bool pasted = row >= 40;
        EXPECT_EQ(g.cell(0, row)->text, u"c0-%1"_qs.arg(row));
        EXPECT_EQ(g.cell(1, row)->text, pasted ? u"a%1"_qs.arg(row - 40) : u"c1-%1"_qs.arg(row));
        EXPECT_EQ(g.cell(2, row)->text, pasted ? u"b%1"_qs.arg(row - 40) : u"c2-%1"_qs.arg(row));
    }
    g.grid->Undo();
    for (int row = 40; row < 45; ++row) {
        EXPECT_EQ(g.cell(1, row)->text, u"c1-%1"_qs.arg(row));
        EXPECT_EQ(g.cell(2, row)->text, u"c2-%1"_qs.arg(row));
    }
}

// Building a class's score sheet in the grid and walking it with the keyboard.
#include "bench/QtBenchmarks.h"
#include "controls/grid/CExGrid.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPupils = 45;
constexpr int kColumns = 60;
constexpr int kRowHeight = 20;
constexpr int kColumnWidth = 40;

// Works column by column: a column is defined first, then gets its 45 cells, which name it by its
// number as text.
void fillSheet(controls::CExGrid& grid) {
    using namespace controls;
    grid.Setup(kRowHeight, kGridVerticalWrap | kGridCurrentCellNotices);
    for (int c = 0; c < kColumns; ++c) {
        grid.DefineNumberedColumn(c, c, kColumnWidth, kCellSelectable | kCellDigits);
        for (int row = 0; row < kPupils; ++row) {
            // Scores stay within 0 to 100 and repeat on every run: row 14 in column 5 gives 98 + 5
            // = 103, so 2.
            grid.AppendIntCell(QString::number(c), (row * 7 + c) % 101);
        }
    }
    // One refresh after all 2700 cells, not one for each.
    grid.Refresh(1);
}

void BM_BuildScoreSheet(benchmark::State& state) {
    QWidget window;
    for (auto _ : state) {
        // The grid is made and destroyed within the iteration, so both are timed. As a child
        // destroyed before its parent, it takes itself off the window's list and is not deleted
        // twice.
        controls::CExGrid grid(&window);
        fillSheet(grid);
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
}
BENCHMARK(BM_BuildScoreSheet)->Unit(benchmark::kMillisecond);

void BM_EnterThroughTheSheet(benchmark::State& state) {
    QWidget window;
    controls::CExGrid grid(&window);
    grid.resize(950, 600);
    fillSheet(grid);
    for (auto _ : state) {
        // Each iteration starts from the first cell again, so all of them do the same walk.
        grid.SetCurrentCell(grid.GetCell(0, 0), false);
        // 45 by 60 cells make 2700, and 2699 steps lead from the first to the last. The time
        // reported is for the whole walk, not for one key.
        for (int i = 0; i < kPupils * kColumns - 1; ++i) {
            grid.HandleKey(Qt::Key_Return, Qt::NoModifier);
        }
        benchmark::DoNotOptimize(grid.currentCell());
    }
}
BENCHMARK(BM_EnterThroughTheSheet)->Unit(benchmark::kMillisecond);

// The score screen's grid area.
constexpr int kGridWidth = 950;
constexpr int kGridHeight = 600;

void BM_PaintWholeSheet(benchmark::State& state) {
    QWidget window;
    controls::CExGrid grid(&window);
    grid.resize(kGridWidth, kGridHeight);
    fillSheet(grid);
    // A current and a selected cell are set so that painting them is part of the measurement.
    grid.SetCurrentCell(grid.GetCell(3, 5), false);
    grid.SelectCell(grid.GetCell(3, 5));
    QImage screen(grid.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        grid.render(&screen);
        benchmark::DoNotOptimize(screen.bits());
    }
}
BENCHMARK(BM_PaintWholeSheet)->Unit(benchmark::kMillisecond);

void BM_ScrollAPageAndRepaint(benchmark::State& state) {
    QWidget window;
    controls::CExGrid grid(&window);
    grid.resize(kGridWidth, kGridHeight);
    fillSheet(grid);
    QImage screen(grid.size(), QImage::Format_RGB32);
    // The direction flips each time, a page forward and then a page back, so the grid doesn't run
    // to its end and stay there, however many iterations are made.
    bool forward = true;
    for (auto _ : state) {
        grid.OnVScroll(forward ? controls::kScrollPageForward : controls::kScrollPageBack, 0);
        grid.ScrollHorizontally(forward ? controls::kScrollPageForward : controls::kScrollPageBack, 0);
        forward = !forward;
        grid.render(&screen);
        benchmark::DoNotOptimize(screen.bits());
    }
}
BENCHMARK(BM_ScrollAPageAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

// No clean-up callback is passed, because each benchmark keeps its window and grid as locals.
int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv);
}

// The grid on a lexicon of 16,384 rows and 8 columns of short texts, in a 1280 x 800 view on the offscreen
// platform: the first paint (also with a heading row in a larger font), a page down, a jump to the last
// row, a column of new words arriving, a whole column cleared, and the memory the model and view add. And a
// page down through long glosses in column D that run over the empty columns beside them.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sheet/qt/sheet_grid_view.h"
#include "platform/sheet/ss_api.h"

namespace lf {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_grid";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new QApplication(argc, argv);
  }();
  return *app;
}

std::string Word(int row, int col) {
  static const char* syllables[] = {"ka", "lo", "mi", "ne", "tu", "ra", "si", "vo"};
  return std::string(syllables[(row + col) % 8]) + syllables[(row * 7 + col) % 8] + "n";
}

void FillLexicon(Sheet& sheet) {
  sheet.BulkWrite([&] {
    for (int row = 1; row <= Sheet::kMaxRows; ++row)
      for (int col = 1; col <= 8; ++col) sheet.SetText(row, col, Word(row, col));
  });
}

// One paint of the whole view, as the window system would ask for it.
void Paint(SheetGridView& view, QImage& image) {
  view.render(&image);
  benchmark::DoNotOptimize(image.constBits());
}

struct Shown {
  Sheet sheet;
  std::unique_ptr<SheetGridView> view;
  QImage image{1280, 800, QImage::Format_ARGB32_Premultiplied};
  explicit Shown(bool fill = true) {
    App();
    if (fill) FillLexicon(sheet);
    view = std::make_unique<SheetGridView>(sheet);
    view->resize(1280, 800);
    view->show();
    QCoreApplication::processEvents();
    Paint(*view, image);
  }
};

// A new view of the sheet shown and painted once, each time round.
void FirstPaints(benchmark::State& run, Sheet& sheet) {
  QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : run) {
    SheetGridView view(sheet);
    view.resize(1280, 800);
    view.show();
    Paint(view, image);
  }
}

void BM_GridFirstPaint(benchmark::State& run) {
  App();
  Sheet sheet;
  FillLexicon(sheet);
  FirstPaints(run, sheet);
}
BENCHMARK(BM_GridFirstPaint)->Unit(benchmark::kMillisecond);

// The same with a heading row in a larger font: every row not set by hand is then measured for its fonts.
void BM_GridFirstPaintWithALargerFont(benchmark::State& run) {
  App();
  Sheet sheet;
  FillLexicon(sheet);
  CellFormat large;
  large.font.size = 18 * 20;
  for (int col = 1; col <= 8; ++col) sheet.SetFormat(1, col, large);
  FirstPaints(run, sheet);
}
BENCHMARK(BM_GridFirstPaintWithALargerFont)->Unit(benchmark::kMillisecond);

void BM_GridPageDown(benchmark::State& run) {
  Shown shown;
  QScrollBar* bar = shown.view->verticalScrollBar();
  for (auto _ : run) {
    bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
    Paint(*shown.view, shown.image);
  }
}
BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMillisecond);

void BM_GridJumpToLastRow(benchmark::State& run) {
  Shown shown;
  bool last = false;
  for (auto _ : run) {
    last = !last;
    shown.sheet.SetCurrentCell(last ? Sheet::kMaxRows : 1, 1);
    Paint(*shown.view, shown.image);
  }
}
BENCHMARK(BM_GridJumpToLastRow)->Unit(benchmark::kMillisecond);

void BM_GridPageDownLongGlosses(benchmark::State& run) {
  Shown shown(false);
  shown.sheet.BulkWrite([&] {
    for (int row = 1; row <= Sheet::kMaxRows; ++row) {
      for (int col = 1; col <= 3; ++col) shown.sheet.SetText(row, col, Word(row, col));
      shown.sheet.SetText(row, 4, Word(row, 4) + ": a small river stone worn smooth by the water, used as a charm " +
                                      Word(row, 5));
    }
  });
  QScrollBar* bar = shown.view->verticalScrollBar();
  for (auto _ : run) {
    bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
    Paint(*shown.view, shown.image);
  }
}
BENCHMARK(BM_GridPageDownLongGlosses)->Unit(benchmark::kMillisecond);

// 16,384 new words into the visible column B, with and without a view: the difference is the view's share.
void GenerateColumn(benchmark::State& run, bool withView) {
  Shown shown(false);
  if (!withView) shown.view.reset();
  int round = 0;
  for (auto _ : run) {
    ++round;
    shown.sheet.BulkWrite([&] {
      for (int row = 1; row <= Sheet::kMaxRows; ++row) shown.sheet.SetText(row, 2, Word(row, round));
    });
    if (withView) Paint(*shown.view, shown.image);
  }
}
void BM_GridGenerateColumn_NoView(benchmark::State& run) { GenerateColumn(run, false); }
void BM_GridGenerateColumn_WithView(benchmark::State& run) { GenerateColumn(run, true); }
BENCHMARK(BM_GridGenerateColumn_NoView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridGenerateColumn_WithView)->Unit(benchmark::kMillisecond);

void BM_GridSelectAndClearColumn(benchmark::State& run) {
  Shown shown;
  for (auto _ : run) {
    run.PauseTiming();
    shown.sheet.BulkWrite([&] {
      for (int row = 1; row <= Sheet::kMaxRows; ++row) shown.sheet.SetText(row, 3, Word(row, 3));
    });
    shown.sheet.SetCurrentCell(1, 1);
    Paint(*shown.view, shown.image);
    run.ResumeTiming();
    shown.view->selectColumn(2);
    SSEditClear(shown.sheet, 1);
    Paint(*shown.view, shown.image);
  }
}
BENCHMARK(BM_GridSelectAndClearColumn)->Unit(benchmark::kMillisecond);

// The heap the model and view hold beyond the lexicon's own, after showing and scrolling through it.
void BM_GridMemory(benchmark::State& run) {
  App();
  Sheet sheet;
  FillLexicon(sheet);
  double added = 0;
  for (auto _ : run) {
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    {
      SheetGridView view(sheet);
      view.resize(1280, 800);
      view.show();
      QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
      Paint(view, image);
      view.selectColumn(1);
      sheet.SetCurrentCell(Sheet::kMaxRows, 8);
      Paint(view, image);
      added = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
    }
  }
  run.counters["added_MB"] = added;
}
BENCHMARK(BM_GridMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lf

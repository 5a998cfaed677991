// The terminal display's refresh in a graphics mode: this surface's own
// symbol mapping beside libchafa's symbol and sixel encoders, on frames of
// the show at 160 × 50 and 80 × 25 cells, and this surface's own sixels,
// whole or in changed bands. Counters: bytes written per refresh, and how
// many of a thin line's cells show it.

#include <benchmark/benchmark.h>
#include <chafa.h>

#include <string>
#include <vector>

#include "bench/ShowRun.h"
#include "capture/picture/Picture.h"
#include "surfaces/terminal/CellGrid.h"
#include "surfaces/terminal/ImageProtocol.h"
#include "surfaces/terminal/Sixels.h"
#include "surfaces/terminal/Symbols.h"
#include "surfaces/terminal/TerminalOutput.h"

namespace orbivane {
namespace {

using platform::terminal::CellGrid;
using platform::terminal::ColourDepth;
using platform::terminal::FitPicture;
using platform::terminal::PictureArea;
using platform::terminal::SymbolMapper;
using platform::terminal::SymbolSet;
using platform::terminal::TerminalOutput;

// The show in the 640×350 mode with its trail full; step() draws frames.
class Show {
 public:
  Show() { step(400); }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) {
      ColourStep(show_.segment());
      DrawAndStore(show_.segment(), show_.trail());
      Advance(show_.segment());
    }
  }
  const platform::DisplayMemory& memory() const { return show_.memory(); }
  void mix() { show_.segment().mixing = kTrue; }

 private:
  ShowRun show_;
};

// A terminal of rows × columns showing the show in sextants as the surface
// keeps it: the cells it shows, and those mapped for the next refresh.
struct SymbolTerminal {
  SymbolTerminal(int rows, int columns) {
    mapper.layout(640, 350, FitPicture(rows, columns, 2.0), SymbolSet::Sextants);
    shown.resize(rows, columns);
    next = shown;
  }
  // Writes the changed cells, counting their bytes: anywhere, or only
  // among those mapped again.
  void draw(const std::vector<int>* remapped = nullptr) {
    output.clearBytes();
    if (remapped != nullptr) {
      DrawChangesAt(shown, next, *remapped, output);
    } else {
      DrawChanges(shown, next, output);
    }
    bytes += static_cast<double>(output.bytes().size());
  }
  SymbolMapper mapper;
  CellGrid shown;
  CellGrid next;
  TerminalOutput output{ColourDepth::TrueColour};
  double bytes = 0;
};

// One refresh as the surface does it: the plane mapped to cells, the
// changed cells written.
void BM_SymbolRefresh(benchmark::State& state) {
  int framesPerRefresh = static_cast<int>(state.range(2));
  Show show;
  show.mix();
  SymbolTerminal terminal(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  terminal.mapper.map(show.memory().plane, platform::PaletteOf(show.memory()), terminal.next);
  terminal.draw();
  terminal.bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    show.step(framesPerRefresh);
    state.ResumeTiming();
    terminal.mapper.map(show.memory().plane, platform::PaletteOf(show.memory()), terminal.next);
    terminal.draw();
  }
  state.counters["bytes_per_refresh"] = terminal.bytes / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SymbolRefresh)
    ->Args({50, 160, 1})
    ->Args({50, 160, 4})
    ->Args({25, 80, 1})
    ->Args({25, 80, 4})
    ->Unit(benchmark::kMicrosecond);

// One refresh as the surface does it in the show, after the nine frames
// the start speed draws in a present's 33 ms: only the cells holding
// pixels the frames changed mapped again, the changed cells written.
void BM_SymbolChangedRefresh(benchmark::State& state) {
  Show show;
  SymbolTerminal terminal(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  platform::Palette palette = platform::PaletteOf(show.memory());
  terminal.mapper.map(show.memory().plane, palette, terminal.next);
  terminal.draw();
  terminal.bytes = 0;
  platform::ChangedArea::Stamp mapped = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mapped = show.memory().changed.stamp();
    show.step(9);
    state.ResumeTiming();
    terminal.mapper.mapChanged(show.memory().plane, palette, show.memory().changed.since(mapped),
                               terminal.next);
    terminal.draw(&terminal.mapper.remapped());
  }
  state.counters["bytes_per_refresh"] = terminal.bytes / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SymbolChangedRefresh)->Args({50, 160})->Args({25, 80})->Unit(benchmark::kMicrosecond);

// The whole frame at once, with nothing shown before: the cost of a resize.
void BM_SymbolFullFrame(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  int columns = static_cast<int>(state.range(1));
  Show show;
  show.mix();
  SymbolMapper mapper;
  mapper.layout(640, 350, FitPicture(rows, columns, 2.0), SymbolSet::Sextants);
  CellGrid next;
  next.resize(rows, columns);
  double bytes = 0;
  for (auto _ : state) {
    CellGrid shown;
    shown.resize(rows, columns);
    TerminalOutput output(ColourDepth::TrueColour);
    mapper.map(show.memory().plane, platform::PaletteOf(show.memory()), next);
    DrawChanges(shown, next, output);
    bytes = static_cast<double>(output.bytes().size());
  }
  state.counters["bytes"] = bytes;
}
BENCHMARK(BM_SymbolFullFrame)->Args({50, 160})->Args({25, 80})->Unit(benchmark::kMicrosecond);

std::vector<std::uint8_t> Rgba(const platform::DisplayMemory& memory) {
  platform::Palette palette = platform::PaletteOf(memory);
  std::vector<std::uint8_t> rgba;
  rgba.reserve(memory.plane.bytes().size() * 4);
  for (std::uint8_t index : memory.plane.bytes()) {
    platform::Rgb colour = palette[index & 0x0Fu];
    rgba.insert(rgba.end(), {colour.red, colour.green, colour.blue, 0xFF});
  }
  return rgba;
}

ChafaCanvas* ChafaSymbolCanvas(PictureArea area) {
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SEXTANT |
                                            CHAFA_SYMBOL_TAG_SPACE));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_geometry(config, area.columns, area.rows);
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);
  return canvas;
}

// libchafa's symbol mode on the same frames: a whole frame per refresh.
void BM_ChafaSymbols(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  int columns = static_cast<int>(state.range(1));
  chafa_set_n_threads(static_cast<int>(state.range(2)));
  Show show;
  show.mix();
  ChafaCanvas* canvas = ChafaSymbolCanvas(FitPicture(rows, columns, 2.0));
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environ);
  double bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    show.step(1);
    std::vector<std::uint8_t> rgba = Rgba(show.memory());
    state.ResumeTiming();
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), 640, 350,
                                 640 * 4);
    GString* printed = chafa_canvas_print(canvas, info);
    bytes = static_cast<double>(printed->len);
    g_string_free(printed, TRUE);
  }
  state.counters["bytes_per_refresh"] = bytes;
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  chafa_set_n_threads(-1);
}
// The third number is libchafa's threads, -1 for as many as it likes.
BENCHMARK(BM_ChafaSymbols)
    ->Args({50, 160, 1})
    ->Args({50, 160, -1})
    ->Args({25, 80, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ChafaSixels(benchmark::State& state) {
  Show show;
  show.mix();
  platform::terminal::ImageEncoder encoder(platform::terminal::GraphicsKind::Sixels);
  double bytes = 0;
  for (auto _ : state) {
    show.step(1);
    std::string encoded = encoder.encode(show.memory().plane, platform::PaletteOf(show.memory()),
                                         FitPicture(49, 160, 2.0), 4, 7);
    bytes = static_cast<double>(encoded.size());
  }
  state.counters["bytes_per_refresh"] = bytes;
}
BENCHMARK(BM_ChafaSixels)->Unit(benchmark::kMillisecond)->UseRealTime();

// This surface's sixels of the show in a 160 × 50 terminal of 16 × 32
// pixel cells (tmux's), a refresh after every few frames: bands of the
// changed cell rows, or the whole picture where they cost more. At the
// default speed the show draws about 26 frames in the 100 ms between two
// pictures.
void BM_SixelRefresh(benchmark::State& state) {
  int framesPerRefresh = static_cast<int>(state.range(0));
  Show show;
  show.mix();
  platform::terminal::SixelPicture sixels;
  sixels.layout(640, 350, FitPicture(49, 160, 2.0), 16, 32);
  platform::Palette palette = platform::PaletteOf(show.memory());
  platform::ChangedArea::Stamp shown = 0;
  sixels.refresh(show.memory().plane, palette, show.memory().changed.take(shown), true);
  double bytes = 0;
  double wholes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    show.step(framesPerRefresh);
    state.ResumeTiming();
    std::vector<platform::terminal::SixelImage> images =
        sixels.refresh(show.memory().plane, palette, show.memory().changed.take(shown), false);
    for (const auto& image : images) bytes += static_cast<double>(image.bytes.size());
    if (images.size() == 1 && images.front().part == sixels.area()) ++wholes;
  }
  double refreshes = static_cast<double>(state.iterations());
  state.counters["bytes_per_refresh"] = bytes / refreshes;
  state.counters["whole_share"] = wholes / refreshes;
}
BENCHMARK(BM_SixelRefresh)->Arg(1)->Arg(4)->Arg(26)->Unit(benchmark::kMillisecond);

// A 640×350 picture of thin lines in four directions, one pixel wide.
platform::DisplayMemory ThinLines() {
  platform::DisplayMemory memory;
  memory.mode = {platform::ibm::kGraphics640x350, 80, 25, 640, 350};
  memory.plane.resize(640, 350);
  for (int x = 0; x < 640; ++x) memory.plane.at(x, 171) = 14;
  for (int y = 0; y < 350; ++y) memory.plane.at(333, y) = 10;
  for (int t = 0; t < 350; ++t) memory.plane.at(t * 639 / 349, t) = 12;
  for (int t = 0; t < 350; ++t) memory.plane.at(639 - t * 639 / 349, t) = 9;
  return memory;
}

// Share of the cells a line crosses that show it at all (a symbol in a
// colour other than the background) and that show it in its exact colour.
void BM_ThinLineCells(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  int columns = static_cast<int>(state.range(1));
  bool chafa = state.range(2) != 0;
  platform::DisplayMemory memory = ThinLines();
  platform::Palette palette = platform::PaletteOf(memory);
  PictureArea area = FitPicture(rows, columns, 2.0);
  double shown = 0;
  double visible = 0;
  double crossed = 0;
  for (auto _ : state) {
    shown = 0;
    visible = 0;
    crossed = 0;
    std::vector<std::vector<std::pair<char32_t, platform::Rgb>>> cells(
        static_cast<std::size_t>(area.rows),
        std::vector<std::pair<char32_t, platform::Rgb>>(static_cast<std::size_t>(area.columns)));
    if (chafa) {
      ChafaCanvas* canvas = ChafaSymbolCanvas(area);
      std::vector<std::uint8_t> rgba = Rgba(memory);
      chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), 640, 350,
                                   640 * 4);
      for (int row = 0; row < area.rows; ++row) {
        for (int column = 0; column < area.columns; ++column) {
          gint foreground = 0;
          gint background = 0;
          chafa_canvas_get_colors_at(canvas, column, row, &foreground, &background);
          auto colour = static_cast<std::uint32_t>(foreground);
          auto symbol = static_cast<char32_t>(chafa_canvas_get_char_at(canvas, column, row));
          cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = {
              symbol, platform::Rgb{static_cast<std::uint8_t>(colour >> 16),
                                    static_cast<std::uint8_t>(colour >> 8),
                                    static_cast<std::uint8_t>(colour)}};
        }
      }
      chafa_canvas_unref(canvas);
    } else {
      SymbolMapper mapper;
      mapper.layout(640, 350, area, SymbolSet::Sextants);
      CellGrid grid;
      grid.resize(rows, columns);
      mapper.map(memory.plane, palette, grid);
      for (int row = 0; row < area.rows; ++row) {
        for (int column = 0; column < area.columns; ++column) {
          const auto& cell = grid.at(area.top + row, area.left + column);
          cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = {
              cell.symbol, cell.style.foreground};
        }
      }
    }
    for (int row = 0; row < area.rows; ++row) {
      for (int column = 0; column < area.columns; ++column) {
        // The colours of the lines that cross this cell.
        int y0 = row * 350 / area.rows, y1 = (row + 1) * 350 / area.rows;
        int x0 = column * 640 / area.columns, x1 = (column + 1) * 640 / area.columns;
        std::uint16_t colours = 0;
        for (int y = y0; y < y1; ++y) {
          for (int x = x0; x < x1; ++x) {
            colours = static_cast<std::uint16_t>(colours | (1u << memory.plane.at(x, y)));
          }
        }
        colours &= 0xFFFE;
        if (colours == 0) continue;
        crossed += 1;
        const auto& [symbol, colour] =
            cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        bool exact = false;
        for (int c = 1; c < 16; ++c) {
          if ((colours >> c) & 1u) exact = exact || colour == palette[static_cast<std::size_t>(c)];
        }
        if (symbol != U' ' && exact) shown += 1;
        if (symbol != U' ' && colour != palette[0]) visible += 1;
      }
    }
  }
  state.counters["cells_crossed"] = crossed;
  state.counters["shown_exact_percent"] = 100.0 * shown / crossed;
  state.counters["visible_percent"] = 100.0 * visible / crossed;
}
BENCHMARK(BM_ThinLineCells)
    ->Args({50, 160, 0})
    ->Args({50, 160, 1})
    ->Args({25, 80, 0})
    ->Args({25, 80, 1})
    ->Iterations(1);

}  // namespace
}  // namespace orbivane

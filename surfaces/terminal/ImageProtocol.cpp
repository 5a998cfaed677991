/*
 * Turns indexed pixels into sixel or kitty bytes through libchafa's table of calls, and asks the
 * same library what the environment says of the terminal. Both begin with OpenChafa: without the
 * library, detection reports neither protocol, while the encoder's constructor throws. An encoder
 * keeps its canvas and RGBA buffer from one encode to the next; encode has prepare renew the
 * canvas when the area or cell size changed, expands the palette indices, draws and prints.
 */
#include "surfaces/terminal/ImageProtocol.h"

#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "surfaces/terminal/ChafaLibrary.h"

namespace orbivane::platform::terminal {
namespace {

// A terminal database entry for a protocol, whatever the terminal found.
ChafaTermInfo* InfoForProtocol(const ChafaCalls& chafa, GraphicsKind kind) {
  // Arrays rather than literals, because the environment is passed as pointers to writable
  // characters. TERM is all it holds, so the process's own variables have no say in the entry.
  char sixelTerm[] = "TERM=mlterm";
  char kittyTerm[] = "TERM=xterm-kitty";
  char* environment[] = {kind == GraphicsKind::Kitty ? kittyTerm : sixelTerm, nullptr};
  return chafa.chafa_term_db_detect(chafa.chafa_term_db_get_default(), environment);
}

}  // namespace

KnownProtocols DetectImageProtocols() {
  KnownProtocols known;
  const ChafaCalls* chafa = OpenChafa();
  if (chafa == nullptr) return known;
  ChafaTermInfo* info = chafa->chafa_term_db_detect(chafa->chafa_term_db_get_default(), environ);
  if (info == nullptr) return known;
  known.sixels = chafa->chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS) != FALSE;
  known.kitty =
      chafa->chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1) != FALSE;
  chafa->chafa_term_info_unref(info);
  return known;
}

// Filled as an aggregate by make_unique with calls, kind and info, so these three must stay first
// and in this order. It owns info and canvas and releases both.
struct ImageEncoder::Chafa {
  const ChafaCalls& calls;
  GraphicsKind kind = GraphicsKind::Sixels;
  ChafaTermInfo* info = nullptr;
  ChafaCanvas* canvas = nullptr;
  PictureArea area{};
  int cellWidth = 0;
  int cellHeight = 0;
  std::vector<std::uint8_t> rgba;

  ~Chafa() {
    if (canvas != nullptr) calls.chafa_canvas_unref(canvas);
    if (info != nullptr) calls.chafa_term_info_unref(info);
  }

  void prepare(PictureArea wanted, int width, int height) {
    if (canvas != nullptr && wanted == area && width == cellWidth && height == cellHeight) return;
    if (canvas != nullptr) calls.chafa_canvas_unref(canvas);
    ChafaCanvasConfig* config = calls.chafa_canvas_config_new();
    calls.chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    calls.chafa_canvas_config_set_pixel_mode(
        config, kind == GraphicsKind::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
    calls.chafa_canvas_config_set_geometry(config, wanted.columns, wanted.rows);
    calls.chafa_canvas_config_set_cell_geometry(config, width, height);
    // Sixteen flat colours: dithering would only add noise.
    calls.chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    canvas = calls.chafa_canvas_new(config);
    // Gives up this function's reference; the canvas keeps its own copy of the settings.
    calls.chafa_canvas_config_unref(config);
    area = wanted;
    cellWidth = width;
    cellHeight = height;
  }
};

ImageEncoder::ImageEncoder(GraphicsKind kind) {
  const ChafaCalls* calls = OpenChafa();
  if (calls == nullptr) throw std::runtime_error(kChafaMissing);
  chafa_ = std::make_unique<Chafa>(*calls, kind, InfoForProtocol(*calls, kind));
}

// Stands here because deleting chafa_ needs the complete Chafa, which the header only declares.
ImageEncoder::~ImageEncoder() = default;

std::string ImageEncoder::encode(const IndexedPlane& plane, const Palette& palette,
                                 PictureArea area, int cellWidth, int cellHeight) {
  if (plane.width() == 0 || area.rows == 0 || area.columns == 0) return {};
  chafa_->prepare(area, cellWidth, cellHeight);
  std::vector<std::uint8_t>& rgba = chafa_->rgba;
  rgba.resize(plane.bytes().size() * 4);
  std::size_t at = 0;
  for (std::uint8_t index : plane.bytes()) {
    // Four bits pick one of sixteen colours: 0x1F and 0x0F both give entry 15.
    const Rgb& colour = palette[index & 0x0Fu];
    rgba[at++] = colour.red;
    rgba[at++] = colour.green;
    rgba[at++] = colour.blue;
    rgba[at++] = 0xFF;
  }
  const ChafaCalls& calls = chafa_->calls;
  calls.chafa_canvas_draw_all_pixels(chafa_->canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(),
                                     plane.width(), plane.height(), plane.width() * 4);
  GString* printed = calls.chafa_canvas_print(chafa_->canvas, chafa_->info);
  // Copied by length before the GString and its text are freed below.
  std::string bytes(printed->str, printed->len);
  // In parentheses: GLib's macro of the same name would take the call.
  (calls.g_string_free)(printed, TRUE);
  return bytes;
}

}  // namespace orbivane::platform::terminal

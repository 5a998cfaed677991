#pragma once

// libchafa, opened only by the runs that need it: kitty pictures and, where
// the terminal does not answer the graphics query, its terminal database.
// Every other run starts without it and GLib.

#include <chafa.h>

namespace orbivane::platform::terminal {

#define ORBIVANE_CHAFA_CALLS(CALL)            \
  CALL(chafa_term_db_get_default)             \
  CALL(chafa_term_db_detect)                  \
  CALL(chafa_term_info_have_seq)              \
  CALL(chafa_term_info_unref)                 \
  CALL(chafa_canvas_config_new)               \
  CALL(chafa_canvas_config_set_canvas_mode)   \
  CALL(chafa_canvas_config_set_pixel_mode)    \
  CALL(chafa_canvas_config_set_geometry)      \
  CALL(chafa_canvas_config_set_cell_geometry) \
  CALL(chafa_canvas_config_set_dither_mode)   \
  CALL(chafa_canvas_config_unref)             \
  CALL(chafa_canvas_new)                      \
  CALL(chafa_canvas_unref)                    \
  CALL(chafa_canvas_draw_all_pixels)          \
  CALL(chafa_canvas_print)                    \
  CALL(g_string_free)

struct ChafaCalls {
#define ORBIVANE_CHAFA_POINTER(name) decltype(&::name) name = nullptr;
  ORBIVANE_CHAFA_CALLS(ORBIVANE_CHAFA_POINTER)
#undef ORBIVANE_CHAFA_POINTER
};

// What to install when the library cannot be opened.
inline constexpr const char* kChafaMissing =
    "kitty pictures need libchafa: Debian package libchafa0";

// The calls, from the library opened the first time; nullptr when it
// cannot be had.
const ChafaCalls* OpenChafa();

}  // namespace orbivane::platform::terminal

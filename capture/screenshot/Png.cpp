/*
 * Renders display memory into a picture, reshapes it if asked, and writes it as a PNG with a
 * palette of 16 colours. WriteScreenshot hands WritePng to WriteWholeFile as the step that fills
 * the file, and SaveRequestedScreenshot adds the message for a run's end. Problems travel back as
 * text, with libpng's errors turned into that form by a long jump.
 */
#include "capture/screenshot/Png.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Messages.h"

namespace orbivane::platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The encoder's own words stay unsaid: the caller says what went wrong.
extern "C" [[noreturn]] void QuietError(png_structp png, png_const_charp) {
  // libpng requires that an error handler does not return; this jumps to the setjmp in WritePng.
  png_longjmp(png, 1);
}
extern "C" void QuietWarning(png_structp, png_const_charp) {}

}  // namespace

std::string WritePng(int descriptor, const Picture& picture) {
  // Closing the stream also closes its descriptor, so the stream gets a duplicate and the caller's
  // stays open.
  int copy = dup(descriptor);
  std::unique_ptr<std::FILE, FileCloser> file(copy >= 0 ? fdopen(copy, "wb") : nullptr);
  if (!file) {
    // The text is taken before close, which may change errno.
    std::string problem = std::strerror(errno);
    if (copy >= 0) close(copy);
    return problem;
  }

  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return "out of memory";
  }
  // Cleared so that a value found after the jump comes from the writing and not from an earlier
  // call.
  errno = 0;
  // Errors in the calls below come back here. The jump runs no destructors, so objects that need
  // one must be created above this line, and locals read in this branch must not be changed after
  // it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // A write that failed (a full disk, say) leaves its reason.
    return errno != 0 ? std::strerror(errno) : "the PNG encoder failed";
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (std::size_t i = 0; i < 16; ++i) {
    palette[i] = {picture.palette[i].red, picture.palette[i].green, picture.palette[i].blue};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    auto offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
    // Pixels are palette indices, one byte each, without padding between rows: at a width of 640,
    // row 2 starts at byte 1280.
    png_write_row(png, picture.pixels.data() + offset);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closed by hand because the last buffered bytes are written here and may fail; the deleter
  // would ignore that result.
  if (std::fclose(file.release()) != 0) return std::strerror(errno);
  return {};
}

WrittenFile WriteScreenshot(const FileName& name, const DisplayMemory& memory, BlinkPhase phase,
                            PictureShape shape) {
  Picture picture;
  RenderPicture(memory, phase, picture);
  Picture shaped;
  if (shape != PictureShape::Native) ShapePicture(picture, shape, shaped);
  const Picture& written = shape == PictureShape::Native ? picture : shaped;
  return WriteWholeFile(name, [&written](int descriptor) { return WritePng(descriptor, written); });
}

bool SaveRequestedScreenshot(const std::string& path, const DisplayMemory& memory,
                             PictureShape shape) {
  WrittenFile written =
      WriteScreenshot(FileName::Replacing(path), memory, BlinkPhase::Shown, shape);
  if (written.problem.empty()) return true;
  LogFailure("cannot write " + Printable(path) + ": " + written.problem, 0);
  return false;
}

}  // namespace orbivane::platform

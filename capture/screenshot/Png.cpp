#include "capture/screenshot/Png.h"

#include <png.h>
#include <sys/stat.h>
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

}  // namespace

std::string WritePng(const std::string& path, const Picture& picture) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return std::strerror(errno);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return "out of memory";
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "the PNG encoder failed";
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
    png_write_row(png, picture.pixels.data() + offset);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file.release()) != 0) return std::strerror(errno);
  return {};
}

std::string ScreenshotPathProblem(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    if (access(path.c_str(), W_OK) != 0) return std::strerror(errno);
    return {};
  }
  if (errno != ENOENT) return std::strerror(errno);
  std::string::size_type slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (stat(folder.c_str(), &status) != 0) return std::strerror(errno);
  if (!S_ISDIR(status.st_mode)) return std::strerror(ENOTDIR);
  if (access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

std::string WriteScreenshot(const std::string& path, const DisplayMemory& memory, BlinkPhase phase,
                            PictureShape shape) {
  Picture picture;
  RenderPicture(memory, phase, picture);
  if (shape == PictureShape::Native) return WritePng(path, picture);
  Picture shaped;
  ShapePicture(picture, shape, shaped);
  return WritePng(path, shaped);
}

bool SaveRequestedScreenshot(const std::string& path, const DisplayMemory& memory,
                             PictureShape shape) {
  std::string problem = WriteScreenshot(path, memory, BlinkPhase::Shown, shape);
  if (problem.empty()) return true;
  LogFailure("cannot write " + Printable(path) + ": " + problem, 0);
  return false;
}

}  // namespace orbivane::platform

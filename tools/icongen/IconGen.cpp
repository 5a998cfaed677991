// Host tool that makes the program's icons from a screenshot of the program:
// a square piece of the picture (square as the monitor shows it) where the
// trail is neither a tangle nor empty, scaled with sharp pixels to each icon
// size, and the window's icon as compiled-in pixels.
//
// usage: orbivane_icongen SCREENSHOT.png OUT-DIR WINDOW-ICON.cpp [SIZE...]
//   writes OUT-DIR/orbivane-N.png for each size N (by default 48, 64, 128
//   and 256, the desktop's), and WINDOW-ICON.cpp when 64 is among them

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kDesktopSizes[] = {48, 64, 128, 256};
constexpr int kLargestSize = 1024;
constexpr int kWindowIconSize = 64;
// The 640×350 picture fills a 4:3 monitor: a region square on the monitor
// is 480/350 times as wide, in pixels, as it is high.
constexpr int kCropHeight = 175;
constexpr int kCropWidth = kCropHeight * 480 / 350;
constexpr int kCropStep = 5;
// The share of the crop drawn over the background that looks best at the
// small sizes: a busier piece is a tangle there, an emptier one is black.
constexpr double kDrawnShare = 0.25;

using Rgba = std::uint32_t;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // rows top down, R G B A from the lowest byte
  Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

bool ReadPicture(const char* path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path) == 0) return false;
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                        static_cast<std::size_t>(picture.height));
  return png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) != 0;
}

bool WritePicture(const std::string& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
}

Rgba MostFrequentColour(const Picture& picture) {
  std::map<Rgba, long> counts;
  for (Rgba pixel : picture.pixels) ++counts[pixel];
  Rgba best = 0;
  long bestCount = -1;
  for (auto [colour, count] : counts) {
    if (count > bestCount) {
      best = colour;
      bestCount = count;
    }
  }
  return best;
}

struct Region {
  int x = 0;
  int y = 0;
};

// The crop whose share of pixels drawn over the background is nearest the
// chosen share; the first of equals, so the choice is the same every time.
Region ChosenRegion(const Picture& picture, Rgba background) {
  Region best;
  double bestDistance = 2;
  for (int y = 0; y + kCropHeight <= picture.height; y += kCropStep) {
    for (int x = 0; x + kCropWidth <= picture.width; x += kCropStep) {
      long drawn = 0;
      for (int row = y; row < y + kCropHeight; ++row) {
        for (int column = x; column < x + kCropWidth; ++column) {
          if (picture.at(column, row) != background) ++drawn;
        }
      }
      double distance =
          std::abs(static_cast<double>(drawn) / (kCropWidth * kCropHeight) - kDrawnShare);
      if (distance < bestDistance) {
        best = {x, y};
        bestDistance = distance;
      }
    }
  }
  return best;
}

// Each icon pixel takes the colour drawn in the block of the picture it
// covers (the first one met), else the background: no colours are mixed,
// and a one-pixel line still shows when the icon is smaller than the crop.
Picture Scaled(const Picture& picture, Region region, Rgba background, int size) {
  Picture icon{size, size, std::vector<Rgba>(static_cast<std::size_t>(size * size))};
  for (int y = 0; y < size; ++y) {
    int top = region.y + y * kCropHeight / size;
    int bottom = std::max(top + 1, region.y + (y + 1) * kCropHeight / size);
    for (int x = 0; x < size; ++x) {
      int left = region.x + x * kCropWidth / size;
      int right = std::max(left + 1, region.x + (x + 1) * kCropWidth / size);
      Rgba colour = background;
      for (int row = top; row < bottom && colour == background; ++row) {
        for (int column = left; column < right && colour == background; ++column) {
          colour = picture.at(column, row);
        }
      }
      icon.pixels[static_cast<std::size_t>(y * size + x)] = colour;
    }
  }
  return icon;
}

bool WriteWindowIcon(const std::string& path, const Picture& icon) {
  std::ofstream out(path);
  out << "// Made at build time from a screenshot of the program.\n"
         "#include \"surfaces/window/WindowIcon.h\"\n\n"
         "namespace orbivane::platform {\nnamespace {\n\n"
         "const std::uint8_t kPixels[] = {";
  for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
    Rgba pixel = icon.pixels[i];
    out << (i % 4 == 0 ? "\n   " : "");
    for (int byte = 0; byte < 4; ++byte) out << ' ' << ((pixel >> (8 * byte)) & 0xFF) << ',';
  }
  out << "\n};\n\n}  // namespace\n\n"
         "IconPicture ProgramIcon() { return {"
      << icon.width << ", " << icon.height << ", kPixels}; }\n\n"
      << "}  // namespace orbivane::platform\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes(std::begin(kDesktopSizes), std::end(kDesktopSizes));
  if (argc > 4) {
    sizes.clear();
    for (int at = 4; at < argc; ++at) sizes.push_back(std::atoi(argv[at]));
  }
  if (argc < 4 || std::any_of(sizes.begin(), sizes.end(),
                              [](int size) { return size < 1 || size > kLargestSize; })) {
    std::fprintf(stderr,
                 "usage: orbivane_icongen SCREENSHOT.png OUT-DIR WINDOW-ICON.cpp [SIZE...]\n");
    return 2;
  }
  Picture picture;
  if (!ReadPicture(argv[1], picture) || picture.width < kCropWidth ||
      picture.height < kCropHeight) {
    std::fprintf(stderr, "orbivane_icongen: cannot read a 640x350 picture from %s\n", argv[1]);
    return 1;
  }
  Rgba background = MostFrequentColour(picture);
  Region region = ChosenRegion(picture, background);
  for (int size : sizes) {
    std::string path = std::string(argv[2]) + "/orbivane-" + std::to_string(size) + ".png";
    Picture icon = Scaled(picture, region, background, size);
    if (!WritePicture(path, icon) || (size == kWindowIconSize && !WriteWindowIcon(argv[3], icon))) {
      std::fprintf(stderr, "orbivane_icongen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

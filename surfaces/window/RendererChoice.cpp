#include "surfaces/window/RendererChoice.h"

#include <SDL_hints.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>

namespace orbivane::platform::window {
namespace {

// glGetString's name for the renderer's description.
constexpr unsigned kGlRenderer = 0x1F01;

// Without a render node there is no GPU to draw with, and trying GL would
// only load a software rasteriser.
bool HasGpuDevice() {
  std::error_code problem;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", problem)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

bool IsSoftwareRasteriser(const char* description) {
  static constexpr const char* kSoftware[] = {"llvmpipe", "softpipe", "Software Rasterizer",
                                              "SwiftShader", "swrast"};
  std::string_view text = description;
  return std::any_of(std::begin(kSoftware), std::end(kSoftware), [text](const char* name) {
    return text.find(name) != std::string_view::npos;
  });
}

// A GL renderer whose driver turns out to rasterise on the processor.
bool DrawsOnProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  std::string_view name = info.name;
  if (name == "software") return true;
  if (!name.starts_with("opengl")) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return true;
  const unsigned char* description = getString(kGlRenderer);
  return description == nullptr || IsSoftwareRasteriser(reinterpret_cast<const char*>(description));
}

// A GPU renderer when there is a real GPU, else none: the window's own
// framebuffer is then drawn into, which the window system takes from shared
// memory, at a fraction of the cost of a software GL driver or of SDL's
// software renderer (which copies the picture once more).
SDL_Renderer* CreateGpuRenderer(SDL_Window* window) {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return SDL_CreateRenderer(window, -1, 0);
  if (!HasGpuDevice()) return nullptr;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer != nullptr && DrawsOnProcessor(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  return renderer;
}

}  // namespace

SDL_Renderer* ChooseRenderer(SDL_Window* window, std::string& problem) {
  problem.clear();
  SDL_Renderer* renderer = CreateGpuRenderer(window);
  if (renderer == nullptr && SDL_GetWindowSurface(window) == nullptr) {
    // A window system without a framebuffer of its own.
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) problem = "cannot draw into the window";
  }
  return renderer;
}

std::string RendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0) return info.name;
  return "framebuffer";
}

}  // namespace orbivane::platform::window

/*
 * Turns stretches of program time with an unchanging screen into encoder frames at fixed steps.
 * hold counts the steps that fall due, and take either lengthens the pending frame or replaces it,
 * passing the old one to the encoder through flushPending. A frame therefore goes out only when
 * the next differing one arrives and its length is known, so end or close must run to write the
 * last.
 */
#include "capture/recording/FrameSampler.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace orbivane::platform::recording {

std::string FrameSampler::hold(const DisplayMemory& memory, ProgramTime from, ProgramTime to) {
  if (!origin_) origin_ = from;
  if (length_) to = std::min(to, *origin_ + *length_);
  // Steps whose instants fall before to: ceil((to - origin) / step).
  std::int64_t elapsed = (to - *origin_).count();
  // With a step of 20,000, an elapsed 50,000 gives 3 (instants 0, 20,000 and 40,000), while 40,000
  // gives 2: an instant equal to to belongs to the next hold. Counting from the origin keeps short
  // holds from adding up rounding errors.
  std::int64_t due = elapsed <= 0 ? 0 : (elapsed + kFrameStep.count() - 1) / kFrameStep.count();
  std::int64_t count = due - steps_;
  while (count > 0) {
    int chunk = static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
    if (std::string problem = take(memory, chunk); !problem.empty()) return problem;
    count -= chunk;
  }
  return {};
}

std::string FrameSampler::end(const DisplayMemory& memory) {
  if (!origin_) origin_ = ProgramTime{0};
  if (std::string problem = take(memory, 1); !problem.empty()) return problem;
  return close();
}

std::string FrameSampler::close() {
  if (std::string problem = flushPending(); !problem.empty()) return problem;
  return encoder_.close();
}

std::string FrameSampler::take(const DisplayMemory& memory, int count) {
  steps_ += count;
  if (pendingSteps_ > 0 && memory.generation == pendingGeneration_) {
    pendingSteps_ += count;
    return {};
  }
  pendingGeneration_ = memory.generation;
  std::optional<PixelRect> changed = planeChangedSincePending(memory);
  if (changed && changed->empty()) {
    pendingSteps_ += count;
    return {};
  }
  makeFrame(memory);
  std::string problem = flushPending();
  // The swap has to follow flushPending, which still sends the old pending_ with its old
  // pendingChanged_. The old picture's storage then serves the next makeFrame.
  std::swap(pending_, frame_);
  pendingChanged_ = {0, 0, pending_.width, pending_.height};
  if (changed) {
    pendingChanged_ = ScaledRect(*changed, {memory.plane.width(), memory.plane.height()},
                                 {pending_.width, pending_.height});
  }
  pendingMode_ = memory.mode;
  pendingSteps_ = count;
  return problem;
}

std::optional<PixelRect> FrameSampler::planeChangedSincePending(const DisplayMemory& memory) {
  // The record is read even when the tests below reject its rectangles, so that planeTaken_ keeps
  // step with the pending frame.
  const ChangesSince changes = memory.changed.take(planeTaken_);
  bool samePlane = pendingSteps_ > 0 && memory.mode.isGraphics() && memory.mode == pendingMode_ &&
                   PaletteOf(memory) == pending_.palette;
  if (!samePlane || changes.whole()) return std::nullopt;
  // Starts inside out, so the first rectangle sets all four edges and no rectangles leave it
  // empty.
  PixelRect bounds{memory.plane.width(), memory.plane.height(), 0, 0};
  for (const PixelRect& rect : changes.rectangles()) {
    bounds = {std::min(bounds.left, rect.left), std::min(bounds.top, rect.top),
              std::max(bounds.right, rect.right), std::max(bounds.bottom, rect.bottom)};
  }
  return bounds;
}

void FrameSampler::makeFrame(const DisplayMemory& memory) {
  const IndexedPlane& plane = memory.plane;
  PictureSize planeSize{plane.width(), plane.height()};
  // Pixels are scaled straight from the plane, the picture's own copy of it
  // spared.
  if (memory.mode.isGraphics() && size_ && *size_ != planeSize) {
    frame_.palette = PaletteOf(memory);
    ScalePixels(plane.bytes(), planeSize, *size_, frame_);
    return;
  }
  RenderPicture(memory, BlinkPhase::Shown, rendered_);
  if (!size_) size_ = ShapedSize(rendered_.width, rendered_.height, shape_);
  if (*size_ == PictureSize{rendered_.width, rendered_.height}) {
    // rendered_ is drawn again before its next use, so swapping spares a copy.
    std::swap(frame_, rendered_);
  } else {
    ScalePicture(rendered_, *size_, frame_);
  }
}

std::string FrameSampler::flushPending() {
  if (pendingSteps_ == 0) return {};
  // Zeroed before the call, so a later flush cannot send the same frame twice, even after a
  // failure.
  int steps = std::exchange(pendingSteps_, 0);
  return encoder_.add(pending_, pendingChanged_, steps);
}

}  // namespace orbivane::platform::recording

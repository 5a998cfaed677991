#pragma once

// The textbook all-octant integer Bresenham walk from (x1, y1) to (x2, y2),
// no clipping: plot(x, y) for each pixel in turn. Segment is the caller's
// {x1, y1, x2, y2}.

#include <cstdlib>

namespace orbivane::bench {

template <typename Segment, typename Plot>
void BresenhamWalk(Segment s, Plot plot) {
  int dx = std::abs(s.x2 - s.x1);
  int sx = s.x1 < s.x2 ? 1 : -1;
  int dy = -std::abs(s.y2 - s.y1);
  int sy = s.y1 < s.y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(s.x1, s.y1);
    if (s.x1 == s.x2 && s.y1 == s.y2) return;
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      s.x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      s.y1 += sy;
    }
  }
}

}  // namespace orbivane::bench

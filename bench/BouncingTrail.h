#pragma once

// End points that bounce off the edges of a 640×350 screen, and a trail of
// 150 segments whose oldest is erased as each new one is drawn, as the show
// moves. Segment is the caller's {x1, y1, x2, y2}.

#include <cstdint>
#include <deque>
#include <initializer_list>

namespace orbivane::bench {

template <typename Segment>
class BouncingTrail {
 public:
  // One step: draw(segment, colour) draws the new segment, and erases the
  // oldest with colour 0 once there are 150.
  template <typename Draw>
  void step(Draw draw) {
    for (Point* point : {&a_, &b_}) {
      point->x += point->dx;
      point->y += point->dy;
      if (point->x < 0 || point->x > 639) point->dx = -point->dx, point->x += 2 * point->dx;
      if (point->y < 0 || point->y > 349) point->dy = -point->dy, point->y += 2 * point->dy;
    }
    Segment segment{a_.x, a_.y, b_.x, b_.y};
    if (trail_.size() == 150) {
      draw(trail_.front(), std::uint8_t{0});
      trail_.pop_front();
    }
    draw(segment, colour_);
    colour_ = static_cast<std::uint8_t>(colour_ % 15 + 1);
    trail_.push_back(segment);
  }

 private:
  struct Point {
    int x, y, dx, dy;
  };
  Point a_{100, 50, 7, 5};
  Point b_{500, 300, -4, 6};
  std::deque<Segment> trail_;
  std::uint8_t colour_ = 1;
};

}  // namespace orbivane::bench

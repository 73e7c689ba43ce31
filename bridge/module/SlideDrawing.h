#pragma once
// The drawing object of a slip surface, as the module keeps it beside the surface: runs of plain
// points, and arcs through three points.

#include <array>
#include <vector>

#include "bridge/tarv/SpShape.h"
#include "plane/DPoint.h"

struct SlideDrawing {
  struct Arc {
    std::array<CDPoint, 3> through;  // start, middle, end
  };
  struct Point {
    CDPoint at;
    int arc = -1;  // index into arcs, or -1 for a plain point
  };
  std::vector<Point> points;
  std::vector<Arc> arcs;
};

// A point style 1 begins an arc through that point and the next two; the rest are plain.
SlideDrawing BuildSlideDrawing(const tarv::CSpSlideFace& surface);

// The points from the arc's start through its middle to its end at the parameters 0.2, 0.4, ...
// 1.0 of its sweep (the start not included); the end alone when the three points lie on a line.
std::vector<CDPoint> TraceArc(const SlideDrawing::Arc& arc);

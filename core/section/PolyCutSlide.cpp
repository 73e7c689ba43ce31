// CDPolyArray::CutPolyWithSlide: cutting the stratum polygons along a working slide surface.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/geometry/DArc.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpSlideWork.h"

namespace {

// The most steps an arc is walked in. The cut costs time in proportion to the points of the line
// times the edges of the polygons it cuts, and the step of pi/(2R) in angle makes the count grow
// with the radius: a damaged record's arc of a huge circle turning almost once (a radius of
// 20,000 gives 80,000 steps) took seconds to draw. An arc of a slope's slip surface is far shorter
// than 2048 steps of pi/2 (3.2 km), so it keeps its points; a longer one is walked in this many
// equal steps, which no picture of a section tells apart.
constexpr double kMostArcSteps = 2048;

// Appends points of the arc at angle steps of pi/(2R), or of its sweep over kMostArcSteps when
// that is longer, then its far end; from the end angle back to the start angle when the surface
// walks the arc against its direction. An arc of a damaged record (a radius that is not positive
// or not finite, or angles that are not finite) gives its far end only.
void AddArcPoints(const CDArc& arc, bool forward, CDPoly& line) {
  const double from = arc.start;
  const double to = arc.end < arc.start ? arc.end + 2 * std::numbers::pi : arc.end;
  const auto pointAt = [&arc](double angle) {
    return CDPoint(arc.centre.x + arc.R * std::cos(angle), arc.centre.y + arc.R * std::sin(angle));
  };
  std::vector<CDPoint> points;
  if (arc.R > 0 && std::isfinite(arc.R) && std::isfinite(to - from)) {
    const double step = std::max(std::numbers::pi / (2 * arc.R), (to - from) / kMostArcSteps);
    // Counting the steps also ends the walk where a step is too small to move the angle on; the
    // points of an arc never reach the count.
    int k = 0;
    for (double angle = from; angle < to && k <= kMostArcSteps + 1; angle += step, ++k) {
      points.push_back(pointAt(angle));
    }
  }
  points.push_back(pointAt(to));
  if (!forward) std::reverse(points.begin(), points.end());
  for (const CDPoint& p : points) line.Add(p);
}

}  // namespace

std::unique_ptr<CDPolyArray> CDPolyArray::CutPolyWithSlide(const CDPoly* outline,
                                                           const CSpSlideWork* work,
                                                           int keepAbove) const {
  CDPoly line;
  for (int i = 0; i < work->GetSize(); ++i) {
    const CDPoint& vertex = *work->GetAt(i);
    const int flag = vertex.flag;
    if (flag < 0 || flag >= work->GetArcCount()) {
      line.Add(vertex.x, vertex.y);
      continue;
    }
    AddArcPoints(*work->GetArcAt(flag), work->RunsForward(i), line);
  }
  return CutPolyWithLine(outline, &line, keepAbove);
}

// CResShear: the graph of the cumulative shear displacement over the seismic coefficient.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Constants.h"
#include "core/deformation/ResShear.h"
#include "core/geometry/ViewInfo.h"
#include "core/model/GraphAxis.h"
#include "platform/Canvas.h"

namespace {

// Colours of the plot background, grid, legend box and the data and design lines. kLabelGap is the
// device-unit gap kept between labels or boxes and the lines they belong to.
const Color kSilver = Color::Rgb(192, 192, 192);
const Color kGridGrey = Color::Rgb(160, 160, 160);
const Color kWhite = Color::Rgb(255, 255, 255);
const Color kDataBlue = Color::Rgb(0, 0, 128);
const Color kDesignRed = Color::Rgb(128, 0, 0);
constexpr int kLabelGap = 4;
// No axis draws more grid lines than this.
constexpr double kMaxGridLines = 1000.0;
// The legend's sample lines take this share of its box.
constexpr double kSampleShare = 0.15;

// Both axes' ranges and grid pitches, copied out of the graph settings only after both pass
// IsUsableRange.
struct Axes {
  double xmin, xmax, ymin, ymax, pitchX, pitchY;
};

// For example, 0 to 1 at 0.2 is 5 steps and passes. A pitch of 1e-4 over the same span is 10000
// steps and fails, so that graph draws neither grid nor data.
bool IsUsableRange(double lo, double hi, double pitch) {
  const bool set = lo != kNoValue && hi != kNoValue && std::isfinite(lo) && std::isfinite(hi);
  return set && lo < hi && std::isfinite(pitch) && pitch > 0.0 &&
         (hi - lo) / pitch <= kMaxGridLines;
}

// One failing axis rejects both. Because of this, ToDevice never divides by a zero or negative
// span and Ticks never loops without end.
std::optional<Axes> UsableAxes(const CDrawResGraphSet& g) {
  if (!IsUsableRange(g.minX, g.maxX, g.pitchX) || !IsUsableRange(g.minY, g.maxY, g.pitchY)) {
    return std::nullopt;
  }
  return Axes{g.minX, g.maxX, g.minY, g.maxY, g.pitchX, g.pitchY};
}

// The labelled values of an axis: from the minimum rounded to the pitch, every pitch up to the
// maximum; a value within 1e-13 of 0 is 0.
std::vector<double> Ticks(double lo, double hi, double pitch) {
  std::vector<double> ticks;
  const double start = RoundOff(lo, pitch);
  // The loop is bounded because callers pass only ranges that passed IsUsableRange, which keeps
  // the step count near kMaxGridLines.
  for (int i = 0;; ++i) {
    double v = start + i * pitch;
    // The allowance of a billionth of a pitch keeps the last tick despite float error. For 0 to
    // 0.6 at 0.2, 3 * 0.2 is 0.6000000000000001, which still counts as 0.6.
    if (v > hi + pitch * 1e-9) break;
    if (std::fabs(v) < 1e-13) v = 0.0;
    // This drops a first value that RoundOff may have put below the minimum by more than the same
    // allowance.
    if (v >= lo - pitch * 1e-9) ticks.push_back(v);
  }
  return ticks;
}

// This is a linear map: xmin goes to inner.left and xmax to inner.right, ymin to inner.bottom and
// ymax to inner.top, so it works whichever way device y runs. For example, x = 0.3 on 0..1 with
// left 100 and right 500 gives 220. Values outside the range land outside inner; the data drawing
// clips them.
DevPoint ToDevice(const Axes& axes, const DevRect& inner, double x, double y) {
  const double fx = (x - axes.xmin) / (axes.xmax - axes.xmin);
  const double fy = (y - axes.ymin) / (axes.ymax - axes.ymin);
  return {ToDeviceInt(inner.left + fx * (inner.right - inner.left)),
          ToDeviceInt(inner.bottom + fy * (inner.top - inner.bottom))};
}

// A value the line can pass through: set, and not a non-number, an infinity or a negative
// subnormal.
bool IsDrawable(double v) {
  return v != kNoValue && std::isfinite(v) && !(std::fpclassify(v) == FP_SUBNORMAL && v < 0.0);
}

std::string Format(const char* format, double v) {
  char text[64];
  // snprintf cuts at 63 characters rather than overrunning the buffer, which is ample for the %.1f
  // and %.0f labels.
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// "ＭＳ ゴシック" at 8 points, 9 in Word mode, times the view's font multiple.
Font GraphFont(const CViewInfo& view, const Canvas& dc, int escapement) {
  const double points = view.IsWord() ? 9.0 : 8.0;
  Font font;
  // Points times 25.4 / 72 give millimetres, then pixels per mm give device units. For example, 8
  // pt at multiple 1 and 4 pixels per mm is about 11.3, stored as -11. Callers take the absolute
  // value as the text height.
  font.height = -static_cast<int>(
      std::lround(points * view.GetFontMultiple() * dc.PixelsPerMm() * 25.4 / 72.0));
  font.face = "ＭＳ ゴシック";
  font.charset = FontCharset::ShiftJis;
  // The grid passes 900 here for the rotated y caption and 0 everywhere else.
  font.escapement = escapement;
  return font;
}

void DrawLine(Canvas& dc, DevPoint from, DevPoint to) {
  dc.MoveTo(from);
  dc.LineTo(to);
}

// The direction away from the plot downward, whichever way the device's y runs.
int Down(const DevRect& inner) { return inner.bottom >= inner.top ? 1 : -1; }

// The data lines in device points: the runs of the displacement curve, broken where a value
// cannot be drawn, the allowable displacement and the design coefficient (the settings' last
// reference value), each of the last two absent without a value.
struct DataLines {
  std::vector<std::vector<DevPoint>> runs;
  std::optional<std::array<DevPoint, 2>> allowable;
  std::optional<std::array<DevPoint, 2>> design;
};

// Rows are taken in order. Each row with drawable kh and displacement extends the current run; any
// other row ends it. A run of fewer than two points is dropped, so a lone drawable row between
// gaps draws nothing. The allowable line spans the whole x range at its displacement, and the
// design line spans the whole y range at its coefficient.
DataLines LinesOf(const CResShear& result, const Axes& axes, const DevRect& inner) {
  DataLines lines;
  std::vector<DevPoint> run;
  for (const CShearData& row : result.rows) {
    if (IsDrawable(row.kh) && IsDrawable(row.cumDisp)) {
      run.push_back(ToDevice(axes, inner, row.kh, row.cumDisp));
      continue;
    }
    if (run.size() >= 2) lines.runs.push_back(run);
    run.clear();
  }
  if (run.size() >= 2) lines.runs.push_back(run);
  if (IsDrawable(result.allowDisp)) {
    lines.allowable = {ToDevice(axes, inner, axes.xmin, result.allowDisp),
                       ToDevice(axes, inner, axes.xmax, result.allowDisp)};
  }
  const double designKh = result.graph.refValues.back();
  if (IsDrawable(designKh)) {
    lines.design = {ToDevice(axes, inner, designKh, axes.ymin),
                    ToDevice(axes, inner, designKh, axes.ymax)};
  }
  return lines;
}

// Whether the segment from a to b meets the box, its edges included.
bool Meets(const DevRect& box, DevPoint a, DevPoint b) {
  double enter = 0.0;
  double leave = 1.0;
  // Keeps the part of the segment where along * t <= limit.
  const auto keep = [&enter, &leave](double along, double limit) {
    if (along == 0.0) return limit >= 0.0;
    const double t = limit / along;
    if (along < 0.0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
    return enter <= leave;
  };
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  // Top and bottom are ordered here because LegendPlace builds boxes whose bottom is above or
  // below the top depending on the device's y direction.
  const int top = std::min(box.top, box.bottom);
  const int bottom = std::max(box.top, box.bottom);
  return keep(-dx, a.x - box.left) && keep(dx, box.right - a.x) && keep(-dy, a.y - top) &&
         keep(dy, bottom - a.y);
}

// The two straight lines are tested first, then every segment of every run; the test stops at the
// first hit.
bool MeetsAny(const DevRect& box, const DataLines& lines) {
  const auto meets = [&box](const std::array<DevPoint, 2>& line) {
    return Meets(box, line[0], line[1]);
  };
  if ((lines.allowable && meets(*lines.allowable)) || (lines.design && meets(*lines.design))) {
    return true;
  }
  for (const std::vector<DevPoint>& run : lines.runs) {
    for (std::size_t i = 1; i < run.size(); ++i) {
      if (Meets(box, run[i - 1], run[i])) return true;
    }
  }
  return false;
}

// Where the legend box of that width and height stands in the inner rectangle: the first place
// that none of the data lines crosses of the top-left corner, the top just right of the design
// coefficient's line, the bottom-right and the top-right corner; the top-left corner when the
// lines cross every one.
DevRect LegendPlace(const DevRect& inner, int width, int height, const DataLines& lines) {
  const int down = Down(inner);
  // Every candidate box grows away from the plot's top, so one box shape serves both y directions.
  const auto at = [&](int left, int top) {
    return DevRect{left, top, left + width, top + height * down};
  };
  const int top = inner.top + kLabelGap * down;
  const int bottom = inner.bottom - (kLabelGap + height) * down;
  const int right = inner.right - kLabelGap - width;
  std::vector<DevRect> places{at(inner.left + kLabelGap, top)};
  // The slot beside the design line is offered only if it starts no further right than the
  // top-right slot. With right 500, width 120 and gap 4, that limit is 376: a line at x 300 gives
  // a slot at 304, while a line at 380 gives none.
  if (lines.design && (*lines.design)[0].x + kLabelGap <= right) {
    places.push_back(at((*lines.design)[0].x + kLabelGap, top));
  }
  places.push_back(at(right, bottom));
  places.push_back(at(right, top));
  const auto clear = std::find_if(places.begin(), places.end(),
                                  [&lines](const DevRect& box) { return !MeetsAny(box, lines); });
  return clear != places.end() ? *clear : places.front();
}

}  // namespace

// plotRect is set first because all three parts read it. The legend's white box is drawn before
// the data, so curves crossing it paint over it.
void CResShear::DrawGraph(CViewInfo* view, const DevRect& plotArea, const DevRect& inner) {
  plotRect = inner;
  DrawGraphGridOnly(view, plotArea);
  DrawGraphLegendOnly(view, plotArea);
  DrawGraphDataOnly(view, plotArea);
}

void CResShear::DrawGraphGridOnly(CViewInfo* view, const DevRect& plotArea) {
  Canvas& dc = *view->dc;
  const ScopedCanvasState restore(dc);
  const int m = view->GetFontMultiple();
  dc.SetClipRect(plotArea);
  // The plot area gets the graph's background with a silver frame and the inner rectangle a silver
  // fill, but only when the view is drawing.
  if (view->IsDraw()) {
    dc.SelectPen(Pen{PenStyle::Solid, m, kSilver});
    dc.SelectBrush(Brush{BrushStyle::Solid, graph.background});
    dc.Rectangle(plotArea);
    dc.FillRect(plotRect, Brush{BrushStyle::Solid, kSilver});
  }
  const std::optional<Axes> axes = UsableAxes(graph);
  // Without usable axes only the background appears, and axisLimits keeps the values from the last
  // drawn grid.
  if (!axes) return;
  axisLimits = {axes->xmin, axes->xmax, axes->ymin, axes->ymax};

  const DevRect& inner = plotRect;
  const int down = Down(inner);
  dc.SetBackgroundMode(BackgroundMode::Transparent);
  const Font font = GraphFont(*view, dc, 0);
  dc.SelectFont(font);
  const int textHeight = std::abs(font.height);
  // When both axes start at 0, the two zero labels would meet at the corner. Both are skipped and
  // one "0" is drawn there instead, further down.
  const bool origin = axes->xmin == 0.0 && axes->ymin == 0.0;

  dc.SelectPen(Pen{PenStyle::Solid, m, kGridGrey});
  dc.SetTextAlign(TextAlign::Center | TextAlign::Top);
  for (const double x : Ticks(axes->xmin, axes->xmax, axes->pitchX)) {
    const DevPoint bottom = ToDevice(*axes, inner, x, axes->ymin);
    DrawLine(dc, bottom, ToDevice(*axes, inner, x, axes->ymax));
    if (!(origin && x == 0.0)) {
      dc.TextOut({bottom.x, inner.bottom + kLabelGap * down}, Format("%.1f", x));
    }
  }
  dc.SetTextAlign(TextAlign::Right | TextAlign::Middle);
  for (const double y : Ticks(axes->ymin, axes->ymax, axes->pitchY)) {
    const DevPoint left = ToDevice(*axes, inner, axes->xmin, y);
    DrawLine(dc, left, ToDevice(*axes, inner, axes->xmax, y));
    if (!(origin && y == 0.0)) {
      // y labels are whole numbers; std::round turns 12.5 into 13.
      dc.TextOut({inner.left - kLabelGap, left.y}, Format("%.0f", std::round(y)));
    }
  }
  // The black axes are drawn after the grey grid so they cover the grid lines at the minimum of
  // each axis.
  dc.SelectPen(Pen{PenStyle::Solid, m, kBlack});
  DrawLine(dc, {inner.left, inner.bottom}, {inner.right, inner.bottom});
  DrawLine(dc, {inner.left, inner.bottom}, {inner.left, inner.top});
  if (origin) {
    dc.SetTextAlign(TextAlign::Right | TextAlign::Top);
    dc.TextOut({inner.left - kLabelGap, inner.bottom + kLabelGap * down}, "0");
  }

  dc.SetTextAlign(TextAlign::Center | TextAlign::Top);
  // The x caption sits two gaps plus one text height below the plot, clear of the tick labels.
  dc.TextOut({(inner.left + inner.right) / 2, inner.bottom + (2 * kLabelGap + textHeight) * down},
             "水平震度");
  // The y caption is rotated by escapement 900 and placed at the outer area's left edge, left of
  // the tick labels.
  dc.SelectFont(GraphFont(*view, dc, 900));
  dc.TextOut({plotArea.left + kLabelGap, (inner.top + inner.bottom) / 2}, "累積せん断変形量(mm)");
}

void CResShear::DrawGraphLegendOnly(CViewInfo* view, const DevRect& /*plotArea*/) const {
  Canvas& dc = *view->dc;
  const ScopedCanvasState restore(dc);
  const int m = view->GetFontMultiple();
  struct Entry {
    std::vector<std::string> lines;
    Pen pen;
  };
  // In Word mode the first entry fits on one line; otherwise it takes two lines, and the box
  // height and sample position follow the line count.
  const std::vector<Entry> entries{
      {view->IsWord() ? std::vector<std::string>{"累積せん断変形量"}
                      : std::vector<std::string>{"累積せん断", "変形量"},
       Pen{PenStyle::Solid, m, kDataBlue}},
      {{"設計水平震度"}, Pen{PenStyle::Dot, m, kDesignRed}},
      {{"許容値"}, Pen{PenStyle::Solid, m, kRed}},
  };
  const Font font = GraphFont(*view, dc, 0);
  dc.SelectFont(font);
  dc.SetBackgroundMode(BackgroundMode::Transparent);
  const int lineHeight = std::abs(font.height) + kLabelGap;
  int textWidth = 0;
  int lineCount = 0;
  for (const Entry& entry : entries) {
    for (const std::string& line : entry.lines) {
      textWidth = std::max(textWidth, dc.TextExtent(line).cx);
      ++lineCount;
    }
  }
  // The text plus three gaps (before the sample, after it and at the right) is 85% of the box, and
  // the sample line is the rest. For textWidth 100 and gap 4, width is 112 / 0.85 ≈ 131.8, giving
  // a box of 132 and a sample of 20.
  const double width = (textWidth + 3 * kLabelGap) / (1.0 - kSampleShare);
  const int sample = static_cast<int>(std::lround(width * kSampleShare));
  const int down = Down(plotRect);
  const std::optional<Axes> axes = UsableAxes(graph);
  const DevRect box = LegendPlace(plotRect, static_cast<int>(std::lround(width)),
                                  lineCount * lineHeight + kLabelGap,
                                  axes ? LinesOf(*this, *axes, plotRect) : DataLines{});
  const int left = box.left;
  const int top = box.top;
  dc.SelectPen(Pen{PenStyle::Solid, m, kBlack});
  dc.SelectBrush(Brush{BrushStyle::Solid, kWhite});
  dc.Rectangle(box);

  dc.SetTextAlign(TextAlign::Left | TextAlign::Top);
  int y = top + kLabelGap * down;
  for (const Entry& entry : entries) {
    const int height = static_cast<int>(entry.lines.size()) * lineHeight;
    // The sample line is centred on the entry's text. Each line height includes a trailing gap,
    // which is taken off first: two lines of 15 give a middle 13 below y.
    const int middle = y + (height - kLabelGap) / 2 * down;
    dc.SelectPen(entry.pen);
    DrawLine(dc, {left + kLabelGap, middle}, {left + kLabelGap + sample, middle});
    for (const std::string& line : entry.lines) {
      dc.TextOut({left + 2 * kLabelGap + sample, y}, line);
      y += lineHeight * down;
    }
  }
}

void CResShear::DrawGraphDataOnly(CViewInfo* view, const DevRect& /*plotArea*/) const {
  const std::optional<Axes> axes = UsableAxes(graph);
  if (!axes) return;
  Canvas& dc = *view->dc;
  const ScopedCanvasState restore(dc);
  const int m = view->GetFontMultiple();
  // Clipping to the inner rectangle cuts off any part of the curve that falls outside the axis
  // range.
  dc.SetClipRect(plotRect);
  const DataLines lines = LinesOf(*this, *axes, plotRect);

  dc.SelectPen(Pen{PenStyle::Solid, m, kDataBlue});
  // Drawing order puts the allowable line over the curve and the design line on top of both.
  for (const std::vector<DevPoint>& run : lines.runs) dc.Polyline(run);
  if (lines.allowable) {
    dc.SelectPen(Pen{PenStyle::Solid, m, kRed});
    DrawLine(dc, (*lines.allowable)[0], (*lines.allowable)[1]);
  }
  if (lines.design) {
    dc.SelectPen(Pen{PenStyle::Dot, m, kDesignRed});
    DrawLine(dc, (*lines.design)[0], (*lines.design)[1]);
  }
}

// The three graphs of the slide-deformation result against the seismic coefficient kh: the
// relative safety factor, the slide strain with its allowable value and the slide displacement
// with the allowable displacement and the design coefficient.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/Utility.h"
#include "core/deformation/ResSlide.h"
#include "core/geometry/ViewInfo.h"
#include "core/model/GraphAxis.h"
#include "platform/Canvas.h"

namespace {

const Color kBlack = Color::Rgb(0, 0, 0);
const Color kSilver = Color::Rgb(192, 192, 192);
const Color kGridGrey = Color::Rgb(160, 160, 160);
// The data line, its markers and the data legend entry share kDataBlue; the allowable lines use
// kAllowRed and the design-kh line kDesignRed.
const Color kDataBlue = Color::Rgb(0, 0, 128);
const Color kAllowRed = Color::Rgb(255, 0, 0);
const Color kDesignRed = Color::Rgb(128, 0, 0);

constexpr const char* kFace = "ＭＳ ゴシック";
// Font sizes in tenths of a point: labels, legend and title, on the screen and in Word.
constexpr int kLabelPoints = 70;
constexpr int kLegendPoints = 70;
constexpr int kLegendPointsWord = 90;
constexpr int kTitlePoints = 90;
constexpr int kTitlePointsWord = 120;
// A label this close to 0 is written as 0.
constexpr double kZeroLabel = 1e-13;
// More grid lines than this are not drawn: the range is not one a graph shows.
constexpr int kMaxGridLines = 1000;

// The texts of one graph kind, indexed by kind: the y caption drawn turned at the left, the title
// at the top, and the printf format of the y labels, where "%d" makes Label round to an integer.
struct GraphText {
  const char* yCaption;
  const char* title;
  const char* yFormat;
};
constexpr GraphText kGraphText[CResSlide::kGraphCount] = {
    {"相対安全率", "地震時の相対安全率", "%.2f"},
    {"すべりひずみ", "地震時のすべりひずみ", "%.2f"},
    {"すべり変形量(mm)", "斜面対策のすべり活動変位", "%d"},
};
constexpr const char* kXCaption = "水平震度";

// Every entry point checks the kind first, since the kind indexes kGraphText and graphs.
bool IsValidKind(int kind) { return kind >= 0 && kind < CResSlide::kGraphCount; }

// A value is drawn only when it is set (not kNoValue) and finite.
bool IsPlottable(double v) {
  return v != kNoValue && std::isfinite(v) && !(std::fpclassify(v) == FP_SUBNORMAL && v < 0);
}

// Pens and fonts are ten times larger on the printer.
int Scale(const CViewInfo& view) { return view.GetFontMultiple(); }

Pen ScaledPen(const CViewInfo& view, PenStyle style, Color color) {
  return Pen{style, Scale(view), color};
}

void SelectGothic(Canvas& dc, int tenthPoints, int escapement = 0) {
  Font font;
  // Tenths of a point become a device height: divided by 10 for points, times 25.4/72 mm per
  // point, times pixels per mm, then rounded and negated. For example, 70 at 4 pixels per mm gives
  // 7 × 0.3528 × 4 ≈ 9.88, so −10.
  font.height = -static_cast<int>(std::lround(tenthPoints / 10.0 * dc.PixelsPerMm() * 25.4 / 72));
  font.face = kFace;
  font.charset = FontCharset::ShiftJis;
  font.escapement = escapement;
  dc.SelectFont(font);
}

std::string Label(const char* format, double v) {
  // A value a hair off zero, such as 1e-17 left by summing pitches, would print as "-0.00", so it
  // is made 0 first.
  if (std::abs(v) < kZeroLabel) v = 0;
  char text[64];
  // With "%d" the value is rounded half away from zero to an int, so 12.5 shows as 13; any other
  // format gets the double.
  if (std::string(format) == "%d") {
    std::snprintf(text, sizeof text, format, static_cast<int>(std::lround(v)));
  } else {
    std::snprintf(text, sizeof text, format, v);
  }
  return text;
}

// Far beyond any device, and far enough inside the int range that a marker stays in it.
// The linear mapping of the kept axis limits onto the inner rectangle, y upward.
struct PlotMap {
  DevRect inner;
  double minX, maxX, minY, maxY;
  // Both ranges must be finite, with max above min; otherwise grid and data drawing are skipped.
  bool IsUsable() const {
    return std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) &&
           std::isfinite(maxY) && maxX > minX && maxY > minY;
  }
  // x runs from left to right and y from bottom to top, so minY lands on inner.bottom and maxY on
  // inner.top.
  DevPoint At(double x, double y) const {
    return {GraphAxis{minX, maxX, inner.left, inner.right}.Map(x),
            GraphAxis{minY, maxY, inner.bottom, inner.top}.Map(y)};
  }
};

// The values from the minimum rounded to the pitch, every pitch up to the maximum.
template <class Visit>
void EachStep(double lo, double hi, double pitch, Visit visit) {
  // Nothing is stepped for a pitch that is zero, negative or NaN, for an empty or inverted range,
  // or for more than kMaxGridLines steps. For example, a range of 2 at pitch 0.001 is 2000 steps
  // and draws no lines.
  if (!(pitch > 0) || !(hi > lo) || (hi - lo) / pitch > kMaxGridLines) return;
  const double first = RoundOff(lo, pitch);
  for (int i = 0;; ++i) {
    // Each value is computed from the start rather than accumulated, so rounding errors do not
    // build up over the steps.
    const double v = first + i * pitch;
    // The tolerance keeps the last line. For 0 to 0.3 by 0.1, 3 × 0.1 is 0.30000000000000004, just
    // above 0.3, yet it is still visited.
    if (v > hi + pitch * 1e-9) return;
    // A rounded start below the minimum is passed over until the values reach the range.
    if (v >= lo - pitch * 1e-9) visit(v);
  }
}

void HorizontalLine(Canvas& dc, const PlotMap& map, double y) {
  dc.MoveTo(map.At(map.minX, y));
  dc.LineTo(map.At(map.maxX, y));
}

// One legend entry: its sample line (with the data marker for the data) and its label lines.
struct LegendEntry {
  Pen pen;
  bool marker;
  std::vector<const char*> lines;
};

// The entries from the top, in drawing order. The data comes first: dotted for the safety factor,
// with a marker except for the displacement. The strain graph then adds the allowable strain. The
// displacement graph adds the design kh, one line in Word and two elsewhere, and then the
// allowable value. The pens must match those of DrawGraphDataOnly.
std::vector<LegendEntry> LegendEntries(const CViewInfo& view, int kind) {
  const PenStyle dataStyle = kind == CResSlide::kGraphFsr ? PenStyle::Dot : PenStyle::Solid;
  std::vector<LegendEntry> entries{
      {ScaledPen(view, dataStyle, kDataBlue), kind != CResSlide::kGraphDs, {"対策工"}}};
  if (kind == CResSlide::kGraphGammaS) {
    entries.push_back(
        {ScaledPen(view, PenStyle::Solid, kAllowRed), false, {"許容すべり", "ひずみ"}});
  } else if (kind == CResSlide::kGraphDs) {
    const std::vector<const char*> design = view.IsWord()
                                                ? std::vector<const char*>{"設計水平震度"}
                                                : std::vector<const char*>{"設計水平", "震度"};
    entries.push_back({ScaledPen(view, PenStyle::Dot, kDesignRed), false, design});
    entries.push_back({ScaledPen(view, PenStyle::Solid, kAllowRed), false, {"許容値"}});
  }
  return entries;
}

// The legend's measures beside the plot, in device units: the gap from the plot, the sample
// line, the gap before the labels and the room kept after them.
struct LegendMeasures {
  int gap;
  int sample;
  int labelGap;
  int end;
  // The measures are multiples of Scale; for example, scale 10 gives gap 40, sample 200, label gap
  // 20 and end 80.
  explicit LegendMeasures(int scale)
      : gap(4 * scale), sample(20 * scale), labelGap(2 * scale), end(8 * scale) {}
};

void SelectLegendFont(const CViewInfo& view, Canvas& dc) {
  SelectGothic(dc, (view.IsWord() ? kLegendPointsWord : kLegendPoints) * Scale(view));
}

}  // namespace

// The order matters. plotRect_ is set first for all three steps, and the grid stores the
// axisLimits_ that the data drawing then maps with.
void CResSlide::DrawGraph(CViewInfo* view, const DevRect& area, const DevRect& inner, int kind) {
  if (!IsValidKind(kind)) return;
  plotRect_ = inner;
  DrawGraphGridOnly(view, area, kind);
  DrawGraphLegendOnly(view, area, kind);
  DrawGraphDataOnly(view, area, kind);
}

void CResSlide::DrawGraphGridOnly(CViewInfo* view, const DevRect& area, int kind) {
  if (!IsValidKind(kind)) return;
  const CDrawResGraphSet& set = graphs[static_cast<std::size_t>(kind)];
  const GraphText& text = kGraphText[kind];
  Canvas& dc = *view->dc;
  const ScopedCanvasState state(dc);
  dc.SetClipRect(area);
  // Only when the view reports IsDraw are the background, the silver frame and the silver plot
  // area painted; the grid and texts follow either way.
  if (view->IsDraw()) {
    dc.FillRect(area, Brush{BrushStyle::Solid, set.background});
    dc.SelectPen(Pen{PenStyle::Solid, 1, kSilver});
    dc.SelectBrush(Brush{BrushStyle::Null, kSilver});
    dc.Rectangle(area);
    dc.FillRect(plotRect_, Brush{BrushStyle::Solid, kSilver});
  }
  // An unset limit stops drawing here, before axisLimits_ is stored, so axisLimits_ keeps the
  // limits last stored and nothing more of the grid is drawn.
  for (const double v : {set.maxX, set.minX, set.maxY, set.minY}) {
    if (v == kNoValue) return;
  }
  axisLimits_ = {set.minX, set.maxX, set.minY, set.maxY};
  const PlotMap map{plotRect_, set.minX, set.maxX, set.minY, set.maxY};
  if (!map.IsUsable()) return;

  const int scale = Scale(*view);
  dc.SetBackgroundMode(BackgroundMode::Transparent);
  dc.SetTextColor(kBlack);
  SelectGothic(dc, kLabelPoints * scale);
  const int gap = 2 * scale;
  // One grey vertical line per x step, from minY to maxY, with its label centred below the bottom
  // axis and always written with one decimal.
  EachStep(set.minX, set.maxX, set.pitchX, [&](double x) {
    const DevPoint at = map.At(x, set.minY);
    dc.SelectPen(ScaledPen(*view, PenStyle::Solid, kGridGrey));
    dc.MoveTo(at);
    dc.LineTo(map.At(x, set.maxY));
    dc.SetTextAlign(TextAlign::Center | TextAlign::Top);
    dc.TextOut({at.x, at.y + gap}, Label("%.1f", x));
  });
  // One grey horizontal line per y step, with its label right-aligned to the left of the axis in
  // the kind's format.
  EachStep(set.minY, set.maxY, set.pitchY, [&](double y) {
    const DevPoint at = map.At(set.minX, y);
    dc.SelectPen(ScaledPen(*view, PenStyle::Solid, kGridGrey));
    HorizontalLine(dc, map, y);
    dc.SetTextAlign(TextAlign::Right | TextAlign::Middle);
    dc.TextOut({at.x - gap, at.y}, Label(text.yFormat, y));
  });
  // Only the left and bottom edges are drawn as axes, on top of the grid lines.
  dc.SelectPen(ScaledPen(*view, PenStyle::Solid, kBlack));
  dc.MoveTo({plotRect_.left, plotRect_.top});
  dc.LineTo({plotRect_.left, plotRect_.bottom});
  dc.LineTo({plotRect_.right, plotRect_.bottom});

  dc.SetTextAlign(TextAlign::Center | TextAlign::Bottom);
  dc.TextOut({(plotRect_.left + plotRect_.right) / 2, area.bottom}, kXCaption);
  // With escapement 900, the y caption is written turned and centred on the plot's height at the
  // area's left edge.
  SelectGothic(dc, kLabelPoints * scale, 900);
  dc.SetTextAlign(TextAlign::Center | TextAlign::Top);
  dc.TextOut({area.left, (plotRect_.top + plotRect_.bottom) / 2}, text.yCaption);
  SelectGothic(dc, (view->IsWord() ? kTitlePointsWord : kTitlePoints) * scale);
  dc.SetTextAlign(TextAlign::Center | TextAlign::Top);
  dc.TextOut({(area.left + area.right) / 2, area.top}, text.title);
}

void CResSlide::DrawGraphLegendOnly(CViewInfo* view, const DevRect& area, int kind) const {
  if (!IsValidKind(kind)) return;
  Canvas& dc = *view->dc;
  const ScopedCanvasState state(dc);
  dc.SetClipRect(area);
  const int scale = Scale(*view);
  // The font is the one LegendWidth measures with, so the room it reserves fits the text drawn
  // here.
  SelectLegendFont(*view, dc);
  dc.SetBackgroundMode(BackgroundMode::Transparent);
  dc.SetTextColor(kBlack);
  dc.SetTextAlign(TextAlign::Left | TextAlign::Middle);
  // A quarter of the text's height between lines, so that two lines of one label do not touch.
  const int textHeight = dc.TextExtent("対策工").cy;
  // For example, a text height of 16 gives a line height of 20.
  const int lineHeight = textHeight + textHeight / 4;
  const LegendMeasures measures(scale);
  // The legend starts to the right of the plot, outside it; LegendWidth gives the room this takes.
  const int x0 = plotRect_.right + measures.gap;
  // The first entry sits one line below the plot's top. Each text line advances y by lineHeight,
  // and each entry adds half a line more.
  int y = plotRect_.top + lineHeight;
  for (const LegendEntry& entry : LegendEntries(*view, kind)) {
    dc.SelectPen(entry.pen);
    dc.MoveTo({x0, y});
    dc.LineTo({x0 + measures.sample, y});
    // The marker is the same 4 × scale square the data points get, centred on the sample line.
    if (entry.marker) {
      const int half = 2 * scale;
      const int middle = x0 + measures.sample / 2;
      dc.FillRect({middle - half, y - half, middle + half, y + half},
                  Brush{BrushStyle::Solid, kDataBlue});
    }
    for (const char* line : entry.lines) {
      dc.TextOut({x0 + measures.sample + measures.labelGap, y}, line);
      y += lineHeight;
    }
    y += lineHeight / 2;
  }
}

// Uses the same font, entries and measures as DrawGraphLegendOnly: gap + sample + label gap +
// widest line + end. For example, 4 + 20 + 2 + 60 + 8 = 94 at scale 1.
int CResSlide::LegendWidth(CViewInfo* view, int kind) {
  if (!IsValidKind(kind)) return 0;
  Canvas& dc = *view->dc;
  const ScopedCanvasState state(dc);
  SelectLegendFont(*view, dc);
  int text = 0;
  for (const LegendEntry& entry : LegendEntries(*view, kind)) {
    for (const char* line : entry.lines) text = std::max(text, dc.TextExtent(line).cx);
  }
  const LegendMeasures measures(Scale(*view));
  return measures.gap + measures.sample + measures.labelGap + text + measures.end;
}

void CResSlide::DrawGraphDataOnly(CViewInfo* view, const DevRect& /*area*/, int kind) const {
  if (!IsValidKind(kind)) return;
  // The data drawing maps with the limits stored by DrawGraphDataOnly's caller sequence in
  // DrawGraphGridOnly, not with the graph set's own, and with plotRect_ from DrawGraph; it is
  // clipped to the plot.
  const PlotMap map{plotRect_, axisLimits_[0], axisLimits_[1], axisLimits_[2], axisLimits_[3]};
  if (!map.IsUsable()) return;
  Canvas& dc = *view->dc;
  const ScopedCanvasState state(dc);
  dc.SetClipRect(plotRect_);
  const int scale = Scale(*view);
  dc.SelectPen(ScaledPen(*view, kind == kGraphFsr ? PenStyle::Dot : PenStyle::Solid, kDataBlue));
  // A row is joined to the previous point only while no unplottable row has come between them.
  bool joined = false;
  for (const tagSLIDERES& row : rows) {
    const double value = GraphValue(row, kind);
    if (!IsPlottable(row.kh) || !IsPlottable(value)) {
      joined = false;  // a row without a value breaks the line
      continue;
    }
    const DevPoint at = map.At(row.kh, value);
    if (joined) {
      dc.LineTo(at);
    } else {
      dc.MoveTo(at);
      joined = true;
    }
    if (kind != kGraphDs) {
      const int half = 2 * scale;
      dc.FillRect({at.x - half, at.y - half, at.x + half, at.y + half},
                  Brush{BrushStyle::Solid, kDataBlue});
      // The current position is set back to the point after the marker, so the next segment starts
      // from it.
      dc.MoveTo(at);
    }
  }
  // The strain graph gets a horizontal line at the allowable strain when that value is plottable.
  if (kind == kGraphGammaS && IsPlottable(GetKyoyouHizumi())) {
    dc.SelectPen(ScaledPen(*view, PenStyle::Solid, kAllowRed));
    HorizontalLine(dc, map, GetKyoyouHizumi());
  } else if (kind == kGraphDs) {
    if (IsPlottable(allowableDs)) {
      dc.SelectPen(ScaledPen(*view, PenStyle::Solid, kAllowRed));
      HorizontalLine(dc, map, allowableDs);
    }
    // The displacement graph's design kh comes from its set's refValues[3]. It is drawn as a
    // dotted vertical line across the full y range.
    const double designKh = graphs[kGraphDs].refValues[3];
    if (IsPlottable(designKh)) {
      dc.SelectPen(ScaledPen(*view, PenStyle::Dot, kDesignRed));
      dc.MoveTo(map.At(designKh, map.minY));
      dc.LineTo(map.At(designKh, map.maxY));
    }
  }
}

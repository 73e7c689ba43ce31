// CReinfRange: one arrangement range, its record, head points and drawing; the ten ranges of the
// conditions.

#include "core/model/ReinfRange.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/geometry/DPoly.h"
#include "core/geometry/RecordCheck.h"
#include "core/geometry/ViewInfo.h"
#include "platform/Archive.h"
#include "platform/Canvas.h"

namespace {

// Fields added to the record in later document versions.
constexpr int kBothModesVersion = 2;  // mode-0 offsets and pitch, the measuring mode
// Documents older than this get neither the inclination mode nor, on load, their own measuring
// mode: Load forces it to slope.
constexpr int kInclinationModeVersion = 6;
constexpr int kExtraLengthVersion = 7;

// Head points are kept to the millimetre.
constexpr double kHeadPitch = 0.001;
// Tolerance in IsArrangeSlope, so rounding in the needed length cannot make rows that fit exactly
// count as too long.
constexpr double kFitSlack = 1e-13;

const Color kRangeColor{0x806000};
const Color kLabelColor{0x808000};
constexpr int kEndCircleRadius = 2;

// Any other mode makes StartOffset, Pitch and GetSlopeLen give kNoValue and GetArrangePoint give
// no points.
bool IsMode(int mode) {
  return mode == CReinfRange::kMeasureHeight || mode == CReinfRange::kMeasureSlope;
}

bool IsSide(int side) { return side == CReinfRange::kSideUpper || side == CReinfRange::kSideLower; }

int ReadInt(Archive& ar) {
  std::int32_t v = 0;
  ar >> v;
  return v;
}

void StorePoint(Archive& ar, const CDPoint& p) { ar << p.x << p.y; }

CDPoint ReadPoint(Archive& ar) {
  CDPoint p;
  ar >> p.x >> p.y;
  return p;
}

// The bounding square of a circle; a centre at the edge of the int range keeps it in range.
DevRect CircleAround(DevPoint c, int radius) {
  const auto clamp = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
  };
  return {clamp(std::int64_t{c.x} - radius), clamp(std::int64_t{c.y} - radius),
          clamp(std::int64_t{c.x} + radius), clamp(std::int64_t{c.y} + radius)};
}

// Sums in 64 bits so two large coordinates cannot overflow. The division truncates toward zero,
// e.g. -3 and 0 give -1.
DevPoint Midpoint(DevPoint a, DevPoint b) {
  return {static_cast<int>((std::int64_t{a.x} + b.x) / 2),
          static_cast<int>((std::int64_t{a.y} + b.y) / 2)};
}

}  // namespace

// Resets every field to its default but carries over name, flag and active.
void CReinfRange::Init() {
  CReinfRange defaults;
  defaults.name = std::move(name);
  defaults.flag = flag;
  defaults.active = active;
  *this = std::move(defaults);
}

// Everything comes from other except active, so the highlight of this range stays as it was.
void CReinfRange::Copy(const CReinfRange& other) {
  const bool keep = active;
  *this = other;
  active = keep;
}

bool CReinfRange::IsSame(const CReinfRange& other) const {
  return name == other.name && flag == other.flag && IsSameUseCale(other);
}

// Only the fields the calculation uses; name, flag and active are ignored. Doubles are compared
// exactly.
bool CReinfRange::IsSameUseCale(const CReinfRange& other) const {
  return start == other.start && end == other.end && startSide == other.startSide &&
         offsets == other.offsets && pitches == other.pitches && rowCount == other.rowCount &&
         inclinationMode == other.inclinationMode && alpha == other.alpha && lrb == other.lrb &&
         extraLength == other.extraLength && sh == other.sh && measureMode == other.measureMode;
}

// Only the offset and pitch of the current start side and measuring mode must be present. Alpha is
// needed only when the inclination mode is kInclineFixed.
bool CReinfRange::IsValid() const {
  if (!start.IsValid() || !end.IsValid() || rowCount == kNoValueInt) return false;
  if (lrb == kNoValue || extraLength == kNoValue || sh == kNoValue) return false;
  if (StartOffset() == kNoValue || Pitch() == kNoValue) return false;
  return inclinationMode != kInclineFixed || alpha != kNoValue;
}

// Afterwards start is the higher point: start y 5 and end y 10 are swapped. Equal heights keep
// their order.
void CReinfRange::Normalize() {
  if (end.y > start.y) std::swap(start, end);
}

// Null when either end is missing; the caller owns the line.
std::unique_ptr<CDPoly> CReinfRange::CreateSlopeLine() const {
  if (!start.IsValid() || !end.IsValid()) return nullptr;
  auto line = std::make_unique<CDPoly>();
  line->Add(start);
  line->Add(end);
  return line;
}

// Height mode gives the vertical drop whatever the ground is. Slope mode gives the straight
// distance without ground, else the length of the ground between the points. For start (0,10) and
// end (4,7): height 3, straight 5.
double CReinfRange::GetSlopeLen(int mode, const CDPoly* ground) const {
  if (!start.IsValid() || !end.IsValid() || !IsMode(mode)) return kNoValue;
  if (mode == kMeasureHeight) return std::fabs(start.y - end.y);
  if (ground == nullptr) return GetDistance(start, end);
  return ground->GetKukanShape(&start, &end)->GetLength();
}

// A start side that is neither upper nor lower counts as fitting without any check.
bool CReinfRange::IsArrangeSlope(const CDPoly* ground) const {
  if (!IsSide(startSide)) return true;
  const double length = GetSlopeLen(measureMode, ground);
  const double pitch = Pitch();
  const double offset = StartOffset();
  if (length == kNoValue || pitch == kNoValue || offset == kNoValue || rowCount == kNoValueInt) {
    return false;
  }
  // The last row's distance from the counted end. For 3 rows, pitch 0.1, offset 0.1 and length
  // 0.3, this is 0.30000000000000004, which exceeds the length by about 5.6e-17 and still fits.
  const double needed = (static_cast<double>(rowCount) - 1.0) * pitch + offset;
  return needed - length <= kFitSlack;
}

// Empty without ground, with a missing end or with a bad measuring mode. A rowCount of 0 or below
// also gives no points.
std::vector<CDPoint> CReinfRange::GetArrangePoint(const CDPoly* ground) const {
  if (ground == nullptr || !start.IsValid() || !end.IsValid() || !IsMode(measureMode)) return {};
  const auto part = ground->GetKukanShape(&start, &end);
  part->LeftToRight();
  if (part->GetSize() < 2) return {};

  // The part runs from the end the rows are counted from; another start side puts every row on
  // the first point.
  const double firstY = part->GetFirstPt()->y;
  const double lastY = part->GetLastPt()->y;
  double d = 0.0;
  double step = 0.0;
  if (IsSide(startSide)) {
    // For an upper start the first point must be the higher one, for a lower start the lower one;
    // equal heights are not reversed.
    const bool wrongEnd = startSide == kSideUpper ? firstY < lastY : firstY > lastY;
    if (wrongEnd) part->Reverse();
    d = StartOffset();
    step = Pitch();
  }
  std::vector<CDPoint> heads;
  for (int row = 0; row < rowCount; ++row) {
    // Each head is measured from the first point along the part: offset 0.5 and pitch 1.5 give
    // 0.5, 2.0 and 3.5 for three rows.
    const CDPoint head = part->GetMoveOnlinePt(part->GetFirstPt(), d, false);
    heads.emplace_back(RoundOff(head.x, kHeadPitch), RoundOff(head.y, kHeadPitch));
    d += step;
  }
  return heads;
}

void CReinfRange::Draw(CViewInfo* view, const CDPoly* ground, bool label) const {
  Canvas& canvas = *view->dc;
  // Restores the canvas's pen, font and text settings on return. The active range is drawn with a
  // 4-pixel pen, the others with 2.
  const ScopedCanvasState restore(canvas);
  canvas.SelectPen(Pen{PenStyle::Solid, active ? 4 : 2, kRangeColor});
  for (const CDPoint* p : {&start, &end}) {
    // An end circle is drawn for each valid point even when the other point is missing.
    if (!p->IsValid()) continue;
    canvas.Ellipse(CircleAround(view->LPtoDP(*p), kEndCircleRadius));
  }
  if (!start.IsValid() || !end.IsValid()) return;

  DevPoint anchor;
  bool rightUpper = true;
  if (ground != nullptr) {
    // The ground between the two points, labelled at half its length.
    const auto part = ground->GetKukanShape(&start, &end);
    part->DrawSimpleShape(view);
    part->LeftToRight();
    if (part->GetSize() >= 2) {
      anchor =
          view->LPtoDP(part->GetMoveOnlinePt(part->GetFirstPt(), part->GetLength() / 2, false));
    }
    rightUpper = part->IsRightUpper();
  } else {
    const DevPoint a = view->LPtoDP(start);
    const DevPoint b = view->LPtoDP(end);
    canvas.MoveTo(a);
    canvas.LineTo(b);
    anchor = Midpoint(a, b);
    // Both ends were checked at the return above, so CreateSlopeLine gives a line here.
    rightUpper = CreateSlopeLine()->IsRightUpper();
  }
  if (!label) return;

  // Text size scales with the view: a font multiple of 2 gives a 24-high, 12-wide font.
  const int m = view->GetFontMultiple();
  Font font;
  font.height = 12 * m;
  font.width = 6 * m;
  font.weight = 400;
  font.face = "ＭＳ ゴシック";
  canvas.SelectFont(font);
  canvas.SetTextColor(kLabelColor);
  // The label is aligned right when the range rises to the right, else left, with its bottom at
  // the anchor.
  canvas.SetTextAlign((rightUpper ? TextAlign::Right : TextAlign::Left) | TextAlign::Bottom);
  canvas.TextOut(anchor, " " + name + " ");
}

// Field order and version gates must match Load exactly. Before version 2 only offsets[1],
// offsets[3] and pitches[1] are written, and no measuring mode.
void CReinfRange::Store(Archive& ar, int version) const {
  const bool bothModes = version >= kBothModesVersion;
  ar.WriteString(name);
  ar << static_cast<std::int32_t>(flag);
  StorePoint(ar, start);
  StorePoint(ar, end);
  ar << static_cast<std::int32_t>(startSide);
  // Offsets hold the upper pair at 0 and 1 and the lower pair at 2 and 3; StartOffset picks within
  // a pair by measuring mode.
  if (bothModes) ar << offsets[0] << offsets[2];
  ar << offsets[1] << offsets[3];
  ar << static_cast<std::int32_t>(rowCount);
  if (version >= kInclinationModeVersion) ar << static_cast<std::int32_t>(inclinationMode);
  ar << alpha << lrb;
  if (version >= kExtraLengthVersion) ar << extraLength;
  ar << sh;
  if (bothModes) ar << pitches[0];
  ar << pitches[1];
  if (bothModes) ar << static_cast<std::int32_t>(measureMode);
}

void CReinfRange::Load(Archive& ar, int version) {
  const bool bothModes = version >= kBothModesVersion;
  // Reads into a default range, so fields absent from older versions take defaults and not this
  // range's old values.
  CReinfRange read;
  read.name = ar.ReadString();
  read.flag = ReadInt(ar);
  read.start = ReadPoint(ar);
  read.end = ReadPoint(ar);
  read.startSide = ReadInt(ar);
  if (bothModes) ar >> read.offsets[0] >> read.offsets[2];
  ar >> read.offsets[1] >> read.offsets[3];
  read.rowCount = ReadInt(ar);
  if (version >= kInclinationModeVersion) read.inclinationMode = ReadInt(ar);
  ar >> read.alpha >> read.lrb;
  if (version >= kExtraLengthVersion) ar >> read.extraLength;
  ar >> read.sh;
  if (bothModes) ar >> read.pitches[0];
  ar >> read.pitches[1];
  if (bothModes) read.measureMode = ReadInt(ar);
  constexpr std::string_view kRecord = "reinforcement range record";
  // The checks run before *this is assigned, so this range changes only after the whole record has
  // been read and checked.
  record_check::RequirePoint(kRecord, "start", read.start);
  record_check::RequirePoint(kRecord, "end", read.end);
  record_check::RequireFinite(kRecord, {{"upper offset along the slope", read.offsets[0]},
                                        {"upper offset", read.offsets[1]},
                                        {"lower offset along the slope", read.offsets[2]},
                                        {"lower offset", read.offsets[3]},
                                        {"alpha", read.alpha},
                                        {"Lrb", read.lrb},
                                        {"extra length", read.extraLength},
                                        {"spacing", read.sh},
                                        {"pitch along the slope", read.pitches[0]},
                                        {"pitch", read.pitches[1]}});
  // Older documents measured along the slope only.
  if (version < kInclinationModeVersion) read.measureMode = kMeasureSlope;
  // Active is session state and is not in the record, so the current highlight is kept.
  read.active = active;
  *this = std::move(read);
}

double CReinfRange::StartOffset() const {
  if (!IsSide(startSide) || !IsMode(measureMode)) return kNoValue;
  // Upper start uses offsets[measureMode], lower start uses offsets[2 + measureMode].
  return offsets[static_cast<std::size_t>(startSide == kSideUpper ? measureMode : 2 + measureMode)];
}

double CReinfRange::Pitch() const {
  return IsMode(measureMode) ? pitches[static_cast<std::size_t>(measureMode)] : kNoValue;
}

// ---- The ten ranges ----

void InitRanges(CReinfRanges& ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    ranges[i].Init();
    // Set after Init, which keeps the old name; the ranges are named from 1 in array order.
    ranges[i].name = "範囲 " + std::to_string(i + 1);
  }
}

void CopyRanges(CReinfRanges& to, const CReinfRanges& from) {
  for (std::size_t i = 0; i < to.size(); ++i) {
    // Each copied range is normalized, so after copying start is the higher end.
    to[i].Copy(from[i]);
    to[i].Normalize();
  }
}

bool IsSameRanges(const CReinfRanges& a, const CReinfRanges& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!a[i].IsSame(b[i])) return false;
  }
  return true;
}

bool IsSameUseCaleRanges(const CReinfRanges& a, const CReinfRanges& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!a[i].IsSameUseCale(b[i])) return false;
  }
  return true;
}

void StoreRanges(const CReinfRanges& ranges, Archive& ar, int version) {
  for (const CReinfRange& range : ranges) range.Store(ar, version);
}

void LoadRanges(CReinfRanges& ranges, Archive& ar, int version) {
  // Reads into a copy, so a record that fails partway leaves every range as it was; each Load
  // keeps the copy's active flag.
  CReinfRanges read = ranges;
  for (CReinfRange& range : read) range.Load(ar, version);
  ranges = std::move(read);
}

void DrawRanges(const CReinfRanges& ranges, CViewInfo* view, const CDPoly* ground, bool label) {
  // Drawn in array order, so later ranges paint over earlier ones.
  for (const CReinfRange& range : ranges) range.Draw(view, ground, label);
}

void SetRangesNonActive(CReinfRanges& ranges) {
  for (CReinfRange& range : ranges) range.active = false;
}

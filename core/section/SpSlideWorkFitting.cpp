// CSpSlideWork: fitting the working slide surface to the ground, and the storage that fitting
// again and again reuses.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "core/base/Constants.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpGround.h"
#include "core/section/SpSlide.h"
#include "core/section/SpSlideWork.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Fitting lifts the surface by this, so that vertices on a stratum edge lie inside the upper
// stratum.
constexpr double kLiftOntoStratum = 1e-8;
// An arc piece that starts within this angle of where the last arc of a piece ends, on the same
// circle, continues that arc.
constexpr double kSameAngle = 1e-6;

// Whether the point keeps further than the reach from every segment of the line (which has one):
// its squared distance from each segment near it clearly beyond the reach's square. A point found
// on a segment (a foot, an end) lies off it by no more than the rounding of a few operations, far
// below the relative 1e-13 of the coordinates' scale that widens the reach.
bool KeepsClearOfLine(const CDPoly::PointList& line, const CDPoint& p, double reach) {
  if (line.size() < 2) return false;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const CDPoint& a = *line[i - 1];
    const CDPoint& b = *line[i];
    const double scale = std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y) +
                         std::fabs(p.x) + std::fabs(p.y);
    const double r = reach + 1e-13 * scale;
    if (p.x < std::min(a.x, b.x) - r || p.x > std::max(a.x, b.x) + r ||
        p.y < std::min(a.y, b.y) - r || p.y > std::max(a.y, b.y) + r) {
      continue;
    }
    if (!(SquaredSegmentDistance(p, a, b) > r * r)) return false;
  }
  return true;
}

// The middle of the arc with the given end points, as the point of the radius through its
// chord's midpoint (on the far side of the centre for a sweep beyond a half turn), without a sine
// or cosine. Near a half turn that midpoint comes near the centre, where the middle angle's point
// is taken instead.
CDPoint ArcMiddle(const CDArc& arc, const CDArc::EndPoints& ends) {
  const double dx = (ends.start.x + ends.end.x) / 2 - arc.centre.x;
  const double dy = (ends.start.y + ends.end.y) / 2 - arc.centre.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > arc.R / 2)) return arc.GetMid(0.5);
  const double unwrappedEnd = arc.end > arc.start ? arc.end : arc.end + kTwoPi;
  const double scale = (unwrappedEnd - arc.start > kPi ? -arc.R : arc.R) / length;
  return CDPoint(arc.centre.x + dx * scale, arc.centre.y + dy * scale);
}

// Whether the point lies on the ground line: its nearest ground point within 1e-6 in x and y.
bool IsOnGroundLine(const CSpGround& ground, const CDPoint& p) {
  // Such a ground point lies within 1e-6 times the root of 2 of the point: a point clear of the
  // line by 2e-6 has none.
  constexpr double kClearOfLine = 2e-6;
  if (KeepsClearOfLine(ground.Points(), p, kClearOfLine)) return false;
  double dist = kAreaNotSet;
  int segment = -1;
  const CDPoint near = ground.GetOnlineNear(&p, dist, segment);
  return std::fabs(near.x - p.x) < 1e-6 && std::fabs(near.y - p.y) < 1e-6;
}

}  // namespace

// The walk runs over the surface cut at every stratum edge, so that each inner point of a piece
// lies in the piece's stratum. A piece of the fitting gathers the walk's pieces from where the
// walk enters the strata to where it leaves them; kept unstretched, a piece is also closed where
// an arc reaches the ground line. A circle search fits every trial circle: the steps are inlined
// into CorrectSlideObj, so that the walk's state stays in registers as a loop's locals do.
class CSpSlideWork::FittingWalk {
 public:
  FittingWalk(const CSpSlideWork& surface, const CSpGround& ground, CDPolyArray& strata,
              const StrataTable* table, bool noStretch, CSpSlideFitting& fitting)
      : surface_(surface),
        ground_(ground),
        strata_(strata),
        table_(table),
        noStretch_(noStretch),
        fitting_(fitting),
        walk_(fitting.walk_),
        ends_(fitting.walkEnds_) {}

  [[gnu::always_inline]] void Run() {
    for (int f = 0; f + 1 < walk_.GetSize(); ++f) Take(f);
    if (current_ != nullptr) Close(EndOfOpenPiece(), walk_.LastStrengthType());
  }

 private:
  // Piece f of the walk: outside the strata it closes the open piece, inside it joins one.
  [[gnu::always_inline]] void Take(int f) {
    const CDPoint& vertex = *walk_.GetAt(f);
    const int type = walk_.StrengthTypeOrZero(f);
    if (HolderOf(f) == nullptr) {
      if (current_ != nullptr) Close(vertex, type);
      return;
    }
    if (noStretch_ && current_ != nullptr && f > 0 && ArcBeforeEndsOnGround(f)) {
      Close(vertex, type);
      Open();
    }
    if (current_ == nullptr) Open();
    Append(f, vertex, type);
  }

  // The stratum that holds piece f, asked at its middle (an arc's found from its ends).
  [[gnu::always_inline]] const CDPoly* HolderOf(int f) const {
    const int arcIndex = walk_.ArcIndexAt(f);
    const CDPoint probe = arcIndex < 0 ? walk_.GetMid(f)
                                       : ArcMiddle(*walk_.GetArcFromPointIndex(f),
                                                   ends_[static_cast<std::size_t>(arcIndex)]);
    return table_ != nullptr ? strata_.FindPolygon(&probe, table_->outlines_)
                             : strata_.FindPolygon(&probe);
  }

  // Whether the piece before f is an arc that ends on the ground line (at the end the surface
  // reaches, which is the arc's start for an arc walked clockwise).
  [[gnu::always_inline]] bool ArcBeforeEndsOnGround(int f) const {
    const int previous = walk_.ArcIndexAt(f - 1);
    if (previous < 0) return false;
    const ArcEnds& ends = ends_[static_cast<std::size_t>(previous)];
    return IsOnGroundLine(ground_, RunsForward(*walk_.GetAt(f - 1), ends) ? ends.end : ends.start);
  }

  [[gnu::always_inline]] void Open() {
    current_ = &fitting_.OpenPiece();
    current_->SetName(surface_.GetName());
  }

  // Ends the open piece at the point, then stretches its ends to the ground (or, kept
  // unstretched, closes its arcs' vertical tangents up to the strata).
  [[gnu::always_inline]] void Close(const CDPoint& end, int type) {
    current_->AddNewPoint(end, nullptr, type);
    if (noStretch_) {
      current_->DisposeOverArc(&strata_);
    } else {
      current_->Strech(&ground_, kTakeStored, kTakeStored, kTakeStored, kTakeStored, kTakeStored,
                       kTakeStored);
    }
    current_ = nullptr;
  }

  // Adds piece f to the open piece; an arc that goes on where the piece's last arc ends, on the
  // same circle, lengthens that arc.
  [[gnu::always_inline]] void Append(int f, const CDPoint& vertex, int type) {
    const CDArc* arc = walk_.GetArcFromPointIndex(f);
    if (arc == nullptr) {
      current_->AddNewPoint(vertex, nullptr, type);
      return;
    }
    CDArc* last = current_->GetSize() > 0 ? current_->EditArc(current_->GetSize() - 1) : nullptr;
    const bool continuesLast = last != nullptr && arc->centre == last->centre &&
                               arc->R == last->R && std::fabs(arc->start - last->end) < kSameAngle;
    if (continuesLast) {
      last->end = arc->end;
    } else {
      current_->AddNewPoint(vertex, *arc, type);
    }
  }

  // Where the open piece ends when the walk ends inside the strata: the end its last arc
  // reaches, else the surface's last point.
  [[gnu::always_inline]] CDPoint EndOfOpenPiece() const {
    const int lastVertex = current_->GetSize() - 1;
    const CDArc* arc = current_->GetArcFromPointIndex(lastVertex);
    if (arc == nullptr) return *fitting_.lifted_.GetLastPt();
    return current_->RunsForward(lastVertex) ? arc->GetEnd() : arc->GetStart();
  }

  const CSpSlideWork& surface_;
  const CSpGround& ground_;
  CDPolyArray& strata_;
  const StrataTable* table_;
  const bool noStretch_;
  CSpSlideFitting& fitting_;
  const CSpSlideWork& walk_;
  const std::vector<ArcEnds>& ends_;
  CSpSlideWork* current_ = nullptr;  // the piece being gathered
};

bool CSpSlideWork::StretchesNoEnd() {
  const CSpSlide::StretchParam stretch = CSpSlide::GetStretchParam();
  return stretch.typeHead < 0 && stretch.typeTail < 0;
}

void CSpSlideWork::LiftInto(CSpSlideWork& out) const {
  out.AssignSlideWork(*this);
  out.YcoordPrimitive(kLiftOntoStratum);
}

bool CSpSlideWork::FitFirstPieceInto(const CSpGround* ground, CSpSlideWork& out) const {
  const CDPolyArray* strata = ground != nullptr ? ground->GetPolyArray() : nullptr;
  if (strata == nullptr || strata->IsEmpty()) return false;
  // Without a stretch the one piece is the surface itself, lifted: made in out directly.
  if (StretchesNoEnd()) {
    LiftInto(out);
    return true;
  }
  CSpSlideFitting fitting;
  if (CorrectSlideObj(ground, fitting, false) == 0) return false;
  out.AssignSlideWork(fitting.GetAt(0));
  return true;
}

int CSpSlideWork::CorrectSlideObj(const CSpGround* ground, CDPolyArray* pieces, bool noStretch,
                                  const StrataTable* table) const {
  const CDPolyArray* strata = ground != nullptr ? ground->GetPolyArray() : nullptr;
  if (strata == nullptr || strata->IsEmpty()) return 0;
  CSpSlideFitting fitting;
  CorrectSlideObj(ground, fitting, noStretch, table);
  pieces->DeleteAll();
  for (int k = 0; k < fitting.GetSize(); ++k) {
    pieces->Add(std::move(fitting.pieces_[static_cast<std::size_t>(k)]));
  }
  return pieces->GetSize();
}

int CSpSlideWork::CorrectSlideObj(const CSpGround* ground, CSpSlideFitting& fitting, bool noStretch,
                                  const StrataTable* table) const {
  fitting.count_ = 0;
  CDPolyArray* strata = ground != nullptr ? ground->GetPolyArray() : nullptr;
  if (strata == nullptr || strata->IsEmpty()) return 0;
  if (!noStretch && StretchesNoEnd()) {
    LiftInto(fitting.OpenPiece());
    return 1;
  }
  // The walk runs over a lifted copy, so that this surface keeps its coordinates exactly.
  LiftInto(fitting.lifted_);
  fitting.lifted_.InsCrossPointInto(fitting.walk_, strata, true, table, fitting.cuts_,
                                    fitting.walkEnds_);
  FittingWalk(*this, *ground, *strata, table, noStretch, fitting).Run();
  return fitting.GetSize();
}

CSpSlideWork& CSpSlideFitting::GetAt(int k) {
  if (k < 0 || k >= count_) throw std::out_of_range("CSpSlideFitting: piece index");
  return *pieces_[static_cast<std::size_t>(k)];
}

void CSpSlideFitting::Reserve(std::size_t crossings) {
  // The crossings cut the circle's one arc into as many pieces and one more, each starting at a
  // vertex of the walk, which ends at one more.
  walk_.Reserve(crossings + 2);
  walkEnds_.reserve(crossings + 1);
  cuts_.Reserve(crossings);
  pieces_.reserve(crossings + 1);
}

CSpSlideWork& CSpSlideFitting::OpenPiece() {
  const auto k = static_cast<std::size_t>(count_++);
  if (k == pieces_.size()) pieces_.push_back(std::make_unique<CSpSlideWork>());
  pieces_[k]->Clear();
  return *pieces_[k];
}

#pragma once
// The measures of a slice (width, segment area, base length) and the direction of its base, inline
// for the slice method, which takes them for every slice (CalcBase.cpp) without a call, as for the
// slice's own quantities (Slice.cpp, SliceWater.cpp).

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "core/base/Constants.h"
#include "core/circle/Slice.h"
#include "core/geometry/DPoint.h"

inline double CSlice::Width(const CalcRounding& rounding) const {
  return rounding.Round(xRight_ - xLeft_, kRoundCodeWidth);
}

inline double CSlice::Length(const CalcRounding& rounding) const {
  if (arc_ != nullptr) {
    double sweep = NormalizeAngle(arc_->end) - NormalizeAngle(arc_->start);
    if (sweep < 0) sweep += 2 * std::numbers::pi;
    return rounding.Round(arc_->R * sweep, kRoundCodeLength);
  }
  const tagDEVY* base = GetLastDEVY();
  if (base == nullptr) return 0;
  const CDPoint left(xLeft_, base->leftY);
  const CDPoint right(xRight_, base->rightY);
  return rounding.Round(Hypot(left, right), kRoundCodeLength);
}

inline CSlice::Measures CSlice::GetMeasures(const CalcRounding& rounding) const {
  if (arc_ == nullptr) return Measures{Width(rounding), 0.0, Length(rounding), rounding};
  // Width and KoArea side by side.
  const CalcRounding::Pair widthAndSegment =
      rounding.RoundPair(xRight_ - xLeft_, kRoundCodeWidth, segmentArea_, kRoundCodeArea);
  return Measures{widthAndSegment.a, widthAndSegment.b, Length(rounding), rounding};
}

inline CSlice::BottomDirection CSlice::GetBottomDirection(double x) const {
  if (arc_ == nullptr) return StraightBottomDirection();
  // Strictly between the ends of an arc below its centre the vertical's lower crossing lies on
  // the arc: the sweep tests that LowestYAt makes are spared, and so is atan2 where the point's
  // sweep from the arc's start is short.
  const bool inside = arc_->LiesBelowCentre() && arcEnds_.start < x && x < arcEnds_.end;
  const double y = inside ? arc_->LowerCrossingYAt(x, arcTerms_) : kNoValue;
  if (y == kNoValue) return LowestArcDirection(x);
  const CDPoint base(x, y);
  return TangentOnCircle(base, InclinationAlongArc(base));
}

inline CSlice::BottomDirection CSlice::TangentAt(const CDPoint& base, double angle) const {
  // The tangent is the radius to the base point turned by a right angle: its sine is the
  // radius's cosine and its cosine the negative of the radius's sine.
  return DirectionOf(angle, base.x - arc_->centre.x, -(base.y - arc_->centre.y));
}

inline CSlice::BottomDirection CSlice::TangentOnCircle(const CDPoint& base, double angle) const {
  // The base point is the vertical's crossing a half chord h below the vertical's foot, which
  // lies level with the centre but for the rounding of its height (footRise, a few units in the
  // last place of kVerticalReach). The radius to the point is R long but for the term
  // -2 footRise h of its square, so 1 / length is 1/R (1 + footRise h / R^2) far within rounding:
  // the radius's legs times that are the tangent's sine and cosine, without the square root and
  // the two divisions of measuring the radius on the way from the point to the slice's forces. A
  // foot off by more than a negligible part of R, or an R whose square is no normal number (the
  // point's height has lost that accuracy), has the radius measured.
  const CDArc::VerticalTerms& terms = arcTerms_;
  constexpr double kNegligibleRise = 0x1p-30;
  if (!(terms.radius2 >= std::numeric_limits<double>::min() &&
        std::fabs(terms.footRise) <= kNegligibleRise * arc_->R)) {
    return TangentAt(base, angle);
  }
  const double riseOverR3 = terms.footRise * terms.inverseR * terms.inverseR * terms.inverseR;
  const double inverseLength = terms.inverseR + riseOverR3 * (terms.footY - base.y);
  return BottomDirection{angle, (base.x - arc_->centre.x) * inverseLength,
                         -(base.y - arc_->centre.y) * inverseLength};
}

inline double CSlice::InclinationAt(const CDPoint& base) const {
  return std::atan2(base.y - arc_->centre.y, base.x - arc_->centre.x) + std::numbers::pi / 2;
}

inline double CSlice::InclinationAlongArc(const CDPoint& base) const {
  // On the lower half-circle a point's angle (pi to 2pi) grows with its x, and the tangent's
  // inclination is that angle less 3pi/2, the angle of the lowest point, where the tangent is
  // level. The start's angle held in [pi, 2pi) plus the sweep from the start point gives the
  // point's angle without atan2; the chord gives a short sweep by the arcsine's series to well
  // within atan2's rounding of the angle. The start less 3pi/2 is exact (the two lie within a
  // factor of 2), so the sweep is added at the inclination's own scale.
  constexpr double kPi = std::numbers::pi;
  const double start = arc_->start;
  if (kPi <= start && start < 2 * kPi) {
    if (const std::optional<double> theta = SweepFromStart(base)) {
      return (start - 1.5 * kPi) + *theta;
    }
  }
  return InclinationAt(base);
}

inline std::optional<double> CSlice::SweepFromStart(const CDPoint& base) const {
  // CDArc::ShortSweep's sweep alone, without the half sweep's cosine the angle never reads, and
  // with the squared half chord over R^2 as a product by the circle's 1/R: no division. Where 1/R
  // or its square is no finite number (an R below about 1e-154) atan2 gives the angle.
  const double chordX = base.x - arcStart_.x;
  const double chordY = base.y - arcStart_.y;
  const double inverseR = arcTerms_.inverseR;
  const double halfSine2 = (chordX * chordX + chordY * chordY) * (0.25 * inverseR * inverseR);
  if (!(halfSine2 <= darc_detail::kSeriesHalfSine2)) return std::nullopt;
  return 2 * darc_detail::ArcsineBySeries(std::sqrt(halfSine2), halfSine2);
}

inline CSlice::BottomDirection CSlice::DirectionOf(double angle, double sinPart, double cosPart) {
  const double length = std::sqrt(sinPart * sinPart + cosPart * cosPart);
  if (length == 0) return BottomDirection{angle, std::sin(angle), std::cos(angle)};
  return BottomDirection{angle, sinPart / length, cosPart / length};
}

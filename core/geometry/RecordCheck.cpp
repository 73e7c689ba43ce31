/*
 * Checks values read from archive records and throws when one cannot be stored: plain format
 * errors go out as ArchiveException, and bad coordinates and non-finite numbers go out as
 * ValueRefusal. A ValueRefusal keeps an English reason plus a Naming, which handlers fill in as
 * the exception travels outward. Words later turns that Naming into a sentence for the user.
 * RequirePoints and RequireArc build on the single-value checks, so every refusal names the record
 * and the value in its reason.
 */
#include "core/geometry/RecordCheck.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "core/base/InputRange.h"
#include "core/base/Utility.h"
#include "platform/NumberText.h"

namespace record_check {

namespace {

// RequireArc uses kTurn as its bound: start and end may each lie within two turns, and the sweep
// between them may be at most one turn plus kTurnSlack.
constexpr double kTurn = 2 * std::numbers::pi;
// Angles computed as sums and differences of whole turns may exceed a turn by rounding.
constexpr double kTurnSlack = 1e-9;
// A case's name as the refusal quotes it, as the stale-division notice does.
constexpr std::size_t kCaseNameCharacters = 40;

constexpr const char* kNotANumber = "が数値ではありません";

std::string Shown(double v) { return FormatScientific(v); }

// What is wrong with a coordinate that is no sound one, as it follows the coordinate's name.
std::string CoordinateFault(double v) {
  // Every other fault text starts with a space, and Words relies on that space to keep a
  // Latin-ending name apart from it.
  if (!std::isfinite(v)) return kNotANumber;
  std::string fault(" ");
  fault.append(ShortestText(v)).append(" が ").append(StoredCoordinateRangeText());
  return fault.append(" の範囲を超えています");
}

void RequireCoordinateAt(std::string_view record, const std::string& what, double v,
                         std::optional<int> vertex, char axis) {
  if (IsSoundCoordinate(v)) return;
  ValueRefusal refused(std::string(record) + ": " + what + " is " + Shown(v) +
                           ", neither no value nor a stored coordinate within +-" +
                           FormatFixed(kStoredCoordinateLimit, 0),
                       CoordinateFault(v));
  // Only RequirePoints passes a vertex index, so refusals from RequireCoordinate and RequirePoint
  // name no vertex.
  if (vertex) refused.SetVertex(*vertex, axis);
  throw refused;
}

}  // namespace

ValueRefusal::ValueRefusal(const std::string& reason, std::string fault)
    : ArchiveException(Cause::BadFormat, reason) {
  naming_.fault = std::move(fault);
}

ValueRefusal::ValueRefusal(const std::string& reason, Naming naming)
    : ArchiveException(Cause::BadFormat, reason), naming_(std::move(naming)) {}

// Unlike the naming setters below, this always overwrites the vertex and axis.
void ValueRefusal::SetVertex(int index, char axis) {
  naming_.vertex = index;
  naming_.axis = axis;
}

// Each naming setter fills its slot only while the slot is empty, so the first, innermost name is
// kept and later outer handlers cannot replace it.
void ValueRefusal::NameField(std::string field) {
  if (naming_.field.empty()) naming_.field = std::move(field);
}

void ValueRefusal::SetShapeIndex(int index) {
  if (!naming_.shapeIndex) naming_.shapeIndex = index;
}

void ValueRefusal::SetLineName(std::string lineName) {
  if (naming_.lineName.empty()) naming_.lineName = std::move(lineName);
}

void ValueRefusal::NamePlace(Place place) {
  if (!naming_.place) naming_.place = std::move(place);
}

void ValueRefusal::NameCase(std::string caseName) {
  if (naming_.caseName.empty()) naming_.caseName = std::move(caseName);
}

// Returns a new refusal that has the case number and "case N, " in front of its reason; this one
// is left unchanged.
ValueRefusal ValueRefusal::InCase(int number) const {
  Naming naming = naming_;
  naming.caseNumber = number;
  return ValueRefusal("case " + std::to_string(number) + ", " + Reason(), std::move(naming));
}

// The vertex index is stored from zero but shown from one, so index 2 reads as 3. Without a vertex
// this falls back to the field name, which may be empty.
std::string ValueRefusal::ValueName() const {
  if (!naming_.vertex) return naming_.field;
  const std::string number = std::to_string(*naming_.vertex + 1);
  const bool rows = naming_.place && naming_.place->editorRows;
  return number + (rows ? " 行目" : " 番目の点") + "の " + naming_.axis + " 座標";
}

// There is no sentence without a case number or a place. With those but no value name, a general
// sentence without the value is returned.
std::optional<std::string> ValueRefusal::Words() const {
  std::string where;
  if (naming_.caseNumber) {
    where = "ケース " + std::to_string(*naming_.caseNumber);
    if (!naming_.caseName.empty()) {
      where += "（" + Excerpt(naming_.caseName, kCaseNameCharacters) + "）";
    }
  }
  if (naming_.place) where += (where.empty() ? "" : "の") + naming_.place->name;
  if (where.empty()) return std::nullopt;
  const std::string value = ValueName();
  if (value.empty()) return where + "に、受け付けられない値があります。";
  // A vertex's number stands apart from the words before it, as every number of the sentence,
  // and a name ending in Latin letters ("kh") from the words after it.
  const bool latinEnd = std::isalnum(static_cast<unsigned char>(value.back())) != 0;
  // For example, a field name ending in "kh" followed by the not-a-number fault gets a space
  // between them. A range fault already starts with a space, so no second space is added.
  const bool spaced = latinEnd && !naming_.fault.starts_with(' ');
  return where + (naming_.vertex ? "の " : "の") + value + (spaced ? " " : "") + naming_.fault +
         "。";
}

bool IsSoundCoordinate(double v) {
  // kNoValue counts as sound before the finite and limit tests, so an unset coordinate passes.
  return v == kNoValue || (std::isfinite(v) && std::fabs(v) <= kStoredCoordinateLimit);
}

std::string StoredCoordinateRangeText() { return "±" + FormatFixed(kStoredCoordinateLimit, 0); }

void Refuse(std::string_view record, const std::string& what) {
  throw ArchiveException(ArchiveException::Cause::BadFormat, std::string(record) + ": " + what);
}

void RequireCoordinate(std::string_view record, std::string_view what, double v) {
  RequireCoordinateAt(record, std::string(what), v, std::nullopt, 'X');
}

void RequirePoint(std::string_view record, std::string_view what, const CDPoint& p) {
  RequireCoordinate(record, std::string(what) + " x", p.x);
  RequireCoordinate(record, std::string(what) + " y", p.y);
}

void RequirePoints(std::string_view record, const std::vector<std::shared_ptr<CDPoint>>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::string vertex = "vertex " + std::to_string(i);
    const int index = static_cast<int>(i);
    RequireCoordinateAt(record, vertex + " x", points[i]->x, index, 'X');
    RequireCoordinateAt(record, vertex + " y", points[i]->y, index, 'Y');
  }
}

void RequireFinite(std::string_view record, std::string_view what, double v) {
  RequireFinite(record, {{what, v}});
}

// Only the first non-finite value throws; the values after it are not checked.
void RequireFinite(std::string_view record, std::initializer_list<NamedValue> values) {
  for (const NamedValue& v : values) {
    if (std::isfinite(v.value)) continue;
    ValueRefusal refused(std::string(record) + ": " + std::string(v.what) + " is " +
                             Shown(v.value) + ", not a number",
                         kNotANumber);
    if (!v.field.empty()) refused.NameField(std::string(v.field));
    throw refused;
  }
}

void RequireArc(std::string_view record, int index, const CDArc& arc) {
  const std::string what = "arc " + std::to_string(index);
  for (const double v : {arc.centre.x, arc.centre.y, arc.R, arc.start, arc.end}) {
    RequireFinite(record, what, v);
  }
  if (!(arc.R > 0)) Refuse(record, what + " has the radius " + Shown(arc.R));
  if (std::fabs(arc.start) > 2 * kTurn || std::fabs(arc.end) > 2 * kTurn) {
    Refuse(record, what + " has an angle beyond two turns");
  }
  if (std::fabs(arc.end - arc.start) > kTurn + kTurnSlack) {
    Refuse(record, what + " turns more than once");
  }
  // Beyond the finite and angle checks, each of the four points GetMinMax gives must itself be a
  // sound stored coordinate.
  CDArc normalised = arc;
  for (int which = 0; which < 4; ++which) {
    RequirePoint(record, what + " extreme point", normalised.GetMinMax(which));
  }
}

}  // namespace record_check

#pragma once
// The check at the end of every shape's Load. A damaged record can hold values that no sound
// document holds: coordinates that are not numbers or lie far outside any section, arcs that turn
// more than once. Geometry built on such values reads out of bounds or never finishes, so each
// Load reads its record into temporaries, checks them here and only then takes them: a record
// that fails is refused with ArchiveException (BadFormat) and changes nothing.
//
// A refused value is a ValueRefusal, which also tells the user in the program's words which value
// of which line or record of which case it is: the records that hold the refused one name their
// part as the refusal leaves them (ReadPlaced), so that the program can point at the row of the
// terrain editor's grid, or the field, that holds it.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/Constants.h"
#include "core/geometry/DArc.h"
#include "core/geometry/DPoint.h"
#include "platform/Archive.h"

namespace record_check {

// The largest size of a stored coordinate. Entered coordinates lie within the entry range
// +-kCoordinateLimit (core/base/Constants.h: every input path refuses a larger one) and computed
// shapes (stretched slide ends, base lines, fitted pieces) stay close to that range, so ten times
// the range leaves every sound document ample room, older documents included. A value beyond it
// would make an arc through it huge and the cuts along that arc endless. The junction scans
// bound their rounding by it too (core/geometry/SegmentIndex.cpp).
inline constexpr double kStoredCoordinateLimit = 1e5;
static_assert(kStoredCoordinateLimit >= 10 * kCoordinateLimit,
              "a stored coordinate may lie ten times as far out as an entered one");

// No value, or a finite number within +-kStoredCoordinateLimit.
bool IsSoundCoordinate(double v);
// The stored limit as the user reads it in the message of the terrain import's grid settings:
// "±100000".
std::string StoredCoordinateRangeText();

// The line or record a refused value lies in, as the program names it to the user ("地表",
// "安定計算条件"), and whether the terrain editor shows the line's points as rows of its grid.
struct Place {
  std::string name;
  bool editorRows = false;
};

// A value that a reader refuses (BadFormat), with the reader's text (Reason) and the same in the
// program's words (Words): what is wrong with the value, which value it is (a vertex of a line or
// a field of a record) and, named by the records it passes on its way out, the shape's position
// in its list, the line or record and the case that hold it. Each part is named once, by the
// reader nearest the value that knows it; later names of a named part are ignored.
class ValueRefusal : public ArchiveException {
 public:
  // fault: what is wrong with the value, in the program's words, as it follows the value's name
  // (" 150000 が ±100000 の範囲を超えています", "が数値ではありません").
  ValueRefusal(const std::string& reason, std::string fault);

  // The value is the coordinate on axis ('X' or 'Y') of the vertex index (from 0) of a line.
  void SetVertex(int index, char axis);
  // The value is the field of that name, as its dialog labels it.
  void NameField(std::string field);
  // The value lies in the shape at index (from 0) of a list; a line's stored name.
  void SetShapeIndex(int index);
  void SetLineName(std::string lineName);
  std::optional<int> ShapeIndex() const { return naming_.shapeIndex; }
  const std::string& LineName() const { return naming_.lineName; }
  void NamePlace(Place place);
  // The case's name as its information pane shows it.
  void NameCase(std::string caseName);
  // The refusal as it lies in the case of that number (from 1) of a document; the reader's text
  // names the case first.
  ValueRefusal InCase(int number) const;

  // The refusal in the program's words, "ケース 1（測線 No.1）の地表の 2 行目の Y 座標 150000 が
  // ±100000 の範囲を超えています。"; none while nothing names where the value lies.
  std::optional<std::string> Words() const;

 private:
  // What the refusal knows of the value and where it lies.
  struct Naming {
    std::string fault;
    std::optional<int> vertex;
    char axis = 'X';
    std::string field;
    std::optional<int> shapeIndex;
    std::string lineName;
    std::optional<Place> place;
    std::optional<int> caseNumber;
    std::string caseName;
  };

  ValueRefusal(const std::string& reason, Naming naming);
  // The value's name: the vertex's row or point with its axis, or the field; empty when unknown.
  std::string ValueName() const;

  Naming naming_;
};

// Runs read; a value it refuses that no reader inside has placed is placed as given.
template <typename Read>
void ReadPlaced(const Place& place, Read&& read) {
  try {
    std::forward<Read>(read)();
  } catch (ValueRefusal& refused) {
    refused.NamePlace(place);
    throw;
  }
}

// Runs read, which reads a list of shapes; a value it refuses in one of them that no reader
// inside has placed is placed where placeOf, given the refusal, says that shape lies.
template <typename Read, typename PlaceOf>
void ReadListPlaced(PlaceOf&& placeOf, Read&& read) {
  try {
    std::forward<Read>(read)();
  } catch (ValueRefusal& refused) {
    if (refused.ShapeIndex()) refused.NamePlace(placeOf(refused));
    throw;
  }
}

// Each throws ArchiveException (BadFormat) with a message naming the record and what is wrong;
// those that refuse a value throw a ValueRefusal.
[[noreturn]] void Refuse(std::string_view record, const std::string& what);
void RequireCoordinate(std::string_view record, std::string_view what, double v);
void RequirePoint(std::string_view record, std::string_view what, const CDPoint& p);
// Each vertex, named in the refusal by its index and axis.
void RequirePoints(std::string_view record, const std::vector<std::shared_ptr<CDPoint>>& points);
// For values that are no coordinates: any finite number (no value is one).
void RequireFinite(std::string_view record, std::string_view what, double v);
// A value of a record by its name, for the records that check all their numbers at once; field,
// where given, is the name the value's dialog gives it.
struct NamedValue {
  std::string_view what;
  double value;
  std::string_view field = {};
};
// Each value a finite number, the first that is not named in the refusal.
void RequireFinite(std::string_view record, std::initializer_list<NamedValue> values);
// A finite centre, a finite radius above 0, angles within two turns of 0, a sweep of at most one
// turn, and every point of the arc within the coordinate limit.
void RequireArc(std::string_view record, int index, const CDArc& arc);

}  // namespace record_check

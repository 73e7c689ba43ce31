#pragma once
// The shapes of the slope-stability modules' section: named polylines of world points. The
// terrain (CSpTopograph, SpTopograph.h) keeps the stratum polygons of the ground below it; the
// other kinds are plain lines, except the slip surface, whose points carry a style (1 where an arc
// begins) and a strength type, and the stratum polygon, which carries its soil.
//
// These are the modules' own classes, not the core's classes of the same names.

#include <cstdint>
#include <string>
#include <vector>

#include "plane/DPoint.h"

class Archive;

namespace tarv {

class CShapeArray;

// The shape kinds of the queries: the index of a shape list in the condition list.
enum ShapeKind : int {
  kTerrain = 0,
  kStratumLine = 1,
  kWaterLevel = 2,
  kSlideFace = 3,
  kShapeKinds = 4,
};

class CSpShape {
 public:
  CSpShape() = default;
  explicit CSpShape(std::string name) : name_(std::move(name)) {}
  CSpShape(const CSpShape&) = default;
  CSpShape(CSpShape&&) = default;
  CSpShape& operator=(const CSpShape&) = default;
  CSpShape& operator=(CSpShape&&) = default;
  virtual ~CSpShape() = default;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  int GetSize() const { return static_cast<int>(points_.size()); }
  const std::vector<CDPoint>& Points() const { return points_; }
  // Replaces the points by these, their flags 0.
  void SetPoints(std::vector<CDPoint> points);
  void Add(double x, double y) { points_.emplace_back(x, y); }
  // Whether the last point is the first again.
  bool IsClosed() const;

  // The terrain's stratum polygons; null for every other shape.
  virtual const CShapeArray* GetPolyArray() const { return nullptr; }
  virtual CShapeArray* GetPolyArray() { return nullptr; }
  // The style and the strength type of point i: 0 for the points of every shape but a slip
  // surface.
  virtual int GetStyle(int /*i*/) const { return 0; }
  virtual int GetStrengthType(int /*i*/) const { return 0; }

  // The shape record: the name, then the points (a count and x, y of each).
  void Load(Archive& ar);

  bool operator==(const CSpShape&) const = default;

 private:
  std::string name_;
  std::vector<CDPoint> points_;
};

class CSpStratumLine : public CSpShape {
 public:
  using CSpShape::CSpShape;
  bool operator==(const CSpStratumLine&) const = default;
};

class CSpWaterLevel : public CSpShape {
 public:
  using CSpShape::CSpShape;
  bool operator==(const CSpWaterLevel&) const = default;
};

// Whether the slip surfaces are stretched to the terrain at their ends, and by how much at most.
struct StretchStatus {
  std::int32_t stretch = 0;
  double length = 0;
  bool operator==(const StretchStatus&) const = default;
};

class CSpSlideFace : public CSpShape {
 public:
  using CSpShape::CSpShape;

  // The stretch status that all slip surfaces share: an int32 and a double.
  static StretchStatus SerializeStrechStatus(Archive& ar);

  int GetStyle(int i) const override;
  int GetStrengthType(int i) const override;
  const std::vector<int>& Styles() const { return styles_; }
  const std::vector<int>& StrengthTypes() const { return strengthTypes_; }
  // Appends a point with its style and strength type.
  void Add(const CDPoint& p, int style, int strengthType);
  // The style of the last point; the surface must hold one.
  void SetLastStyle(int style) { styles_.back() = style; }

  // The shape record, then each point's style and strength type (int32 each).
  void Load(Archive& ar);

  bool operator==(const CSpSlideFace&) const = default;

 private:
  std::vector<int> styles_;
  std::vector<int> strengthTypes_;
};

// The soil of a stratum polygon.
struct CTisoProperty {
  std::string name;  // empty: no soil is given, the polygon is blank
  std::int32_t colour = 0xFFFFFF;
  double gammaT = 0;    // wet unit weight (kN/m3)
  double gammaSat = 0;  // saturated unit weight (kN/m3)
  double cohesion = 0;  // (kN/m2)
  double phi = 0;       // angle of internal friction (degrees)

  bool IsEmpty() const { return name.empty(); }
  // The name, the colour (int32) and the four values.
  void Load(Archive& ar);

  bool operator==(const CTisoProperty&) const = default;
};

// A closed polygon of the ground with its soil.
class CSpStratum : public CSpShape {
 public:
  using CSpShape::CSpShape;

  const CTisoProperty& GetProperty() const { return property_; }
  void SetProperty(CTisoProperty property) { property_ = std::move(property); }
  // A point inside the polygon (InnerPointOf); the no-value point when it has none.
  CDPoint CalcInnerPoint() const;

  // The shape record, then the soil.
  void Load(Archive& ar);

  bool operator==(const CSpStratum&) const = default;

 private:
  CTisoProperty property_;
};

// The extremes of a set of points: the smallest and greatest x and y.
struct Extent {
  double left = kAreaNotSet;
  double right = kNoValue;
  double bottom = kAreaNotSet;
  double top = kNoValue;
};
Extent ExtentOf(const std::vector<CDPoint>& points);

}  // namespace tarv

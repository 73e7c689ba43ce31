#pragma once
// CSpTopograph: the terrain line of the section, with the stratum polygons of the ground below it.

#include "bridge/tarv/ShapeArray.h"
#include "bridge/tarv/SpShape.h"

class Archive;

namespace tarv {

class CSpTopograph : public CSpShape {
 public:
  using CSpShape::CSpShape;

  const CShapeArray* GetPolyArray() const override { return &polygons_; }
  CShapeArray* GetPolyArray() override { return &polygons_; }

  // The shape record, then the polygon list.
  void Load(Archive& ar);

  bool operator==(const CSpTopograph&) const = default;

 private:
  CShapeArray polygons_;
};

}  // namespace tarv

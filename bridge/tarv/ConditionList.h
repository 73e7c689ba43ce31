#pragma once
// CConditionList: the section of a slope-stability document and its texts. It holds every shape
// of the document in one list per kind (terrains with their stratum polygons, stratum lines,
// water levels, slip surfaces); a case names the shapes it uses by their index in these lists.

#include <string>
#include <vector>

#include "bridge/tarv/SpShape.h"
#include "bridge/tarv/SpTopograph.h"

class Archive;

namespace tarv {

class CConditionList {
 public:
  // The three texts the case selection shows; the site's name is the list's name.
  const std::string& GetSiteName() const { return siteName_; }
  const std::string& GetLineName() const { return lineName_; }
  const std::string& GetRemarks() const { return remarks_; }
  void SetTexts(std::string site, std::string line, std::string remarks);

  // The model's extent: the left and right x, the bottom level (under which no stratum polygon
  // reaches) and the top level.
  double GetLeft() const { return left_; }
  double GetRight() const { return right_; }
  double GetBottom() const { return bottom_; }
  double GetTop() const { return top_; }
  void SetExtent(double left, double right, double bottom, double top);
  void SetBottom(double bottom) { bottom_ = bottom; }
  // How the water level follows the ground, and whether the water pressure is distributed.
  double GetWaterFit() const { return waterFit_; }
  int GetDistribution() const { return distribution_; }
  void SetWaterSettings(double fit, int distribution);

  // The number of shapes of a kind (kTerrain .. kSlideFace); 0 for another kind.
  int GetCount(int kind) const;
  // Shape index of that kind; null outside the list or for another kind.
  const CSpShape* GetShape(int kind, int index) const;
  CSpShape* GetShape(int kind, int index);
  const std::vector<CSpTopograph>& Topographs() const { return topographs_; }
  const std::vector<CSpStratumLine>& StratumLines() const { return stratumLines_; }
  const std::vector<CSpWaterLevel>& WaterLevels() const { return waterLevels_; }
  const std::vector<CSpSlideFace>& SlideFaces() const { return slideFaces_; }

  // Appends a shape to its list; returns its index.
  int Add(CSpTopograph shape);
  int Add(CSpStratumLine shape);
  int Add(CSpWaterLevel shape);
  int Add(CSpSlideFace shape);
  void SetStratumLines(std::vector<CSpStratumLine> lines) { stratumLines_ = std::move(lines); }

  // The stratum lines that the polygons of terrain index hold between them: every edge that two
  // of its polygons share (their ends equal exactly) is a piece of a line; pieces meeting at a
  // point that no third piece reaches are joined. Each line is named "地層線". None for an index
  // outside the list.
  std::vector<CSpStratumLine> CreateStratumlinesFromStratumpoly(int terrain) const;

  // The record: its version; the three texts; the extent (four doubles); the water fit (double)
  // and the distribution flag (int32); then the terrains, the stratum lines, the water levels and
  // the slip surfaces, each list a count and the shapes' records.
  void Load(Archive& ar);

  bool operator==(const CConditionList&) const = default;

 private:
  // GetShape for a list of either constness.
  template <class Self>
  static auto ShapeAt(Self& self, int kind, int index) -> decltype(self.GetShape(0, 0));

  std::string siteName_;
  std::string lineName_;
  std::string remarks_;
  double left_ = 0;
  double right_ = 0;
  double bottom_ = 0;
  double top_ = 0;
  double waterFit_ = 0;
  int distribution_ = 0;
  std::vector<CSpTopograph> topographs_;
  std::vector<CSpStratumLine> stratumLines_;
  std::vector<CSpWaterLevel> waterLevels_;
  std::vector<CSpSlideFace> slideFaces_;
};

}  // namespace tarv

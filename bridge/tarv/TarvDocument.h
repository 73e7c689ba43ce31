#pragma once
// A slope-stability document as its file lays it down, and its reader. The file is a framework
// archive:
//   1. int32 document version;
//   2. the magic "TARV_DOC" (a framework string);
//   3. the condition list, the repeat list, the countermeasure record and the check data;
//   4. int32 case count n, then n times a case, its arc case and, above version 199, a drainage
//      arc;
//   5. double unit weight of water, int32 nu0; above version 299 an int32 and the six anchor
//      conditions (doubles); from version 390 on the gravity unit (double) and the flag that
//      turns a negative vertical seismic coefficient to 0 (int32);
//   6. the unit filter, the slice list's distance (double) and its switch (int32), two int32 that
//      nothing reads, the SI-unit flag (int32), the slip surfaces' stretch status and the
//      calculation results.
// Every record begins with its own version and bounds every count it holds (RecordIo.h).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "bridge/tarv/Case.h"
#include "bridge/tarv/ConditionList.h"
#include "bridge/tarv/SpShape.h"
#include "bridge/tarv/TarvRecords.h"

class Archive;

namespace tarv {

inline constexpr const char* kDocumentMagic = "TARV_DOC";
// The versions from which the document carries drainage arcs, anchor conditions, and the gravity
// unit with the vertical seismic flag.
inline constexpr std::int32_t kDrainageArcVersion = 200;
inline constexpr std::int32_t kAnchorVersion = 300;
inline constexpr std::int32_t kGravityVersion = 390;

// The values that all cases share (the case class's own settings).
class CCaseCommon {
 public:
  static constexpr int kAnchorConditions = 6;

  double GetGanmaW() const { return ganmaW_; }
  int GetNU0() const { return nu0_; }
  double GetAnchorCondition(int i) const;
  double GetGalUnit() const { return galUnit_; }
  int GetKyMinusTo0() const { return kyMinusTo0_; }

  void SetGanmaW(double ganmaW) { ganmaW_ = ganmaW; }
  void SetNU0(int nu0) { nu0_ = nu0; }
  // Anchor condition i (0 to 5); other indices change nothing.
  void SetAnchorCondition(int i, double value);
  void SetGalUnit(double galUnit) { galUnit_ = galUnit; }
  void SetKyMinusTo0(int flag) { kyMinusTo0_ = flag; }

  bool operator==(const CCaseCommon&) const = default;

 private:
  double ganmaW_ = 9.81;  // unit weight of water (kN/m3)
  int nu0_ = 0;
  std::array<double, kAnchorConditions> anchors_{};
  double galUnit_ = 980.0;  // gravity (gal)
  int kyMinusTo0_ = 0;
};

// The anchor conditions of a document of version 300 on, behind the int32 that comes before them.
struct DocumentAnchors {
  std::int32_t head = 0;
  std::array<double, CCaseCommon::kAnchorConditions> conditions{};
  bool operator==(const DocumentAnchors&) const = default;
};

// The values of a document of version 390 on.
struct DocumentGravity {
  double galUnit = 0;
  std::int32_t kyMinusTo0 = 0;
  bool operator==(const DocumentGravity&) const = default;
};

struct TarvDocument {
  std::int32_t version = 0;
  CConditionList conditions;
  CRepeatList repeats;
  CTaisakukou countermeasures;
  CMoridokouCheckDataSet checkData;
  std::vector<CCase> cases;
  std::vector<CArcCase> arcCases;        // one per case
  std::vector<CTansuiArc> drainageArcs;  // one per case above version 199
  double ganmaW = 0;
  std::int32_t nu0 = 0;
  std::optional<DocumentAnchors> anchors;  // above version 299
  std::optional<DocumentGravity> gravity;  // from version 390 on
  CUnitFilter unitFilter;
  double regDist = 0;                    // the slice list's distance
  std::int32_t enRegDist = 0;            // and its switch
  std::array<std::int32_t, 2> unused{};  // read, and read by nothing
  std::int32_t siUnit = 0;
  StretchStatus stretch;
  CCalcResArray results;

  // Hands the case class's settings that this document carries to common; the others stay.
  void SetCaseSettings(CCaseCommon& common) const;

  bool operator==(const TarvDocument&) const = default;
};

// Reads a document; nothing when the file carries another magic (nothing is read after it).
// Throws ArchiveException when the document is damaged or ends early.
std::optional<TarvDocument> ReadTarvDocument(Archive& ar);

}  // namespace tarv

/*
 * Reads a slope-stability document in file order: the version, the magic, the four leading
 * records, the cases, the shared case settings, then the trailing settings and results. Version
 * gates decide which optional parts are read. SetCaseSettings later copies into a CCaseCommon only
 * what was read.
 */
#include "bridge/tarv/TarvDocument.h"

#include <cstddef>
#include <string>

#include "bridge/tarv/RecordIo.h"
#include "platform/Archive.h"

namespace tarv {

namespace {

// A case, its arc case and (above version 199) its drainage arc take at least their versions.
constexpr std::size_t kCaseMinSize = 3 * sizeof(std::int32_t);

// Each case brings its arc case and, from version 200, a drainage arc, so the three vectors share
// indices. Before version 200, drainageArcs stays empty.
void ReadCases(Archive& ar, TarvDocument& doc) {
  const std::size_t n = ReadCount(ar, kMaxCases, kCaseMinSize, "cases");
  for (std::size_t i = 0; i < n; ++i) {
    doc.cases.emplace_back().Load(ar);
    doc.arcCases.emplace_back().Load(ar);
    if (doc.version >= kDrainageArcVersion) doc.drainageArcs.emplace_back().Load(ar);
  }
}

void ReadCaseSettings(Archive& ar, TarvDocument& doc) {
  ReadValues(ar, doc.ganmaW, doc.nu0);
  // Below version 300 the optional stays empty; for example, version 250 reads neither anchors nor
  // gravity.
  if (doc.version >= kAnchorVersion) {
    DocumentAnchors& anchors = doc.anchors.emplace();
    ReadValues(ar, anchors.head);
    for (double& condition : anchors.conditions) ReadValues(ar, condition);
  }
  if (doc.version >= kGravityVersion) {
    DocumentGravity& gravity = doc.gravity.emplace();
    ReadValues(ar, gravity.galUnit, gravity.kyMinusTo0);
  }
}

void ReadSettingsAndResults(Archive& ar, TarvDocument& doc) {
  doc.unitFilter.Load(ar);
  ReadValues(ar, doc.regDist, doc.enRegDist);
  for (std::int32_t& value : doc.unused) ar >> value;
  ar >> doc.siUnit;
  doc.stretch = CSpSlideFace::SerializeStrechStatus(ar);
  doc.results.Load(ar);
}

}  // namespace

// An index outside 0 to 5 reads as 0.
double CCaseCommon::GetAnchorCondition(int i) const {
  return i >= 0 && i < kAnchorConditions ? anchors_[static_cast<std::size_t>(i)] : 0.0;
}

void CCaseCommon::SetAnchorCondition(int i, double value) {
  if (i >= 0 && i < kAnchorConditions) anchors_[static_cast<std::size_t>(i)] = value;
}

void TarvDocument::SetCaseSettings(CCaseCommon& common) const {
  common.SetGanmaW(ganmaW);
  common.SetNU0(nu0);
  // An empty optional leaves common's current values in place, such as the galUnit of 980 it gets
  // at construction.
  if (anchors) {
    for (int i = 0; i < CCaseCommon::kAnchorConditions; ++i) {
      common.SetAnchorCondition(i, anchors->conditions[static_cast<std::size_t>(i)]);
    }
  }
  if (gravity) {
    common.SetGalUnit(gravity->galUnit);
    common.SetKyMinusTo0(gravity->kyMinusTo0);
  }
}

std::optional<TarvDocument> ReadTarvDocument(Archive& ar) {
  TarvDocument doc;
  ar >> doc.version;
  // The version comes before the magic in the file, so it is consumed even when the magic check
  // then fails.
  if (ar.ReadString() != kDocumentMagic) return std::nullopt;
  doc.conditions.Load(ar);
  doc.repeats.Load(ar);
  doc.countermeasures.Load(ar);
  doc.checkData.Load(ar);
  ReadCases(ar, doc);
  ReadCaseSettings(ar, doc);
  ReadSettingsAndResults(ar, doc);
  return doc;
}

}  // namespace tarv

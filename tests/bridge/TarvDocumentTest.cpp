/*
 * Checks the Tarv document reader and Z_PtarvIn_Load against fixtures of four format versions and
 * against documents damaged in memory. The tests' writer is the reference: each fixture must equal
 * TarvDocumentBytes of SampleTarvDocument, and ReadTarvDocument must read back an equal document,
 * consuming every byte. Load is checked for the settings each version carries into Module() and
 * the case class. A TarvModuleSnapshot taken before each failing load must equal the one taken
 * after, for bad magic, truncation, counts out of bounds, non-finite doubles, unreadable paths,
 * and a load before Init.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bridge/Z_PtarvIn.h"
#include "bridge/module/ModuleState.h"
#include "bridge/tarv/TarvDocument.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TarvDocumentWriter.h"
#include "tests/support/TarvModuleSnapshot.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kTarvData = fs::path(BRIXO_TESTS_DIR) / "data" / "tarv";
// The version thresholds tested below are: drainage arcs above 199, anchor conditions above 299,
// gravity from 390.
constexpr int kFixtureVersions[] = {199, 299, 389, 390};

fs::path Fixture(int version) {
  return kTarvData / ("sample-v" + std::to_string(version) + ".tv6");
}

Bytes FileBytes(const fs::path& path) {
  const std::string bytes = ReadFileBytes(path);
  return Bytes(bytes.begin(), bytes.end());
}

// Every call with the same name overwrites one temp file, so the loops below reuse a single path.
fs::path WriteTemp(const std::string& name, const Bytes& bytes) {
  const fs::path path = fs::path(testing::TempDir()) / name;
  WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
  return path;
}

// Snapshots are compared with == to show that a failed load changed nothing in the module.
TarvModuleSnapshot StateNow() { return TarvModuleSnapshot::Of(Module()); }

class TarvDocumentTest : public testing::Test {
 protected:
  TarvDocumentTest() { Z_PtarvIn_Init(); }
  ~TarvDocumentTest() override { Z_PtarvIn_Exit(); }
};

// Each fixture is what the tests' writer spells out, and the reader takes every record of it back
// as the writer was given it, reading to the last byte.
TEST(TarvDocumentFixtures, AreTheWritersBytesAndReadBackRecordForRecord) {
  for (const int version : kFixtureVersions) {
    SCOPED_TRACE(version);
    const tarv::TarvDocument sample = SampleTarvDocument(version);
    const Bytes bytes = FileBytes(Fixture(version));
    EXPECT_EQ(bytes, TarvDocumentBytes(sample)) << "rewrite with brixo_tarv_fixtures";
    Archive ar(bytes);
    const std::optional<tarv::TarvDocument> read = tarv::ReadTarvDocument(ar);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == sample);
    // Remaining() of 0 shows that the reader consumed every byte; trailing unread bytes would
    // otherwise go unnoticed.
    EXPECT_EQ(ar.Remaining(), 0u);
    EXPECT_EQ(read->drainageArcs.size(), version > 199 ? 3u : 0u);
    EXPECT_EQ(read->anchors.has_value(), version > 299);
    EXPECT_EQ(read->gravity.has_value(), version >= 390);
  }
}

// The case class's settings a document does not carry stay as they were: version 199 and 299
// documents leave the anchor conditions, versions below 390 the gravity unit and its flag.
TEST_F(TarvDocumentTest, LoadReadsTheFixturesAndHandsOnWhatEachVersionCarries) {
  for (const int version : kFixtureVersions) {
    SCOPED_TRACE(version);
    // Init runs again on each pass, so one version's loaded state does not carry into the next.
    Z_PtarvIn_Init();
    tarv::CCaseCommon& common = Module().caseCommon;
    // Sentinel values of -1 are set before the load; a version that does not carry a setting
    // leaves its -1 in place, so a version 299 document still gives -1 for anchor condition 5.
    common.SetAnchorCondition(5, -1);
    common.SetGalUnit(-1);
    common.SetKyMinusTo0(-1);
    ASSERT_EQ(Z_PtarvIn_Load(Fixture(version).c_str()), 1);
    EXPECT_EQ(Module().docVersion, version);
    EXPECT_EQ(Module().cases.size(), 3u);
    EXPECT_EQ(Module().arcCases.size(), 3u);
    // A load selects no case: selected stays at -1 until a case is chosen.
    EXPECT_EQ(Module().selected, -1);
    EXPECT_EQ(common.GetGanmaW(), 9.81);
    EXPECT_EQ(common.GetNU0(), 3);
    EXPECT_EQ(common.GetAnchorCondition(5), version > 299 ? 6.5 : -1);
    EXPECT_EQ(common.GetGalUnit(), version >= 390 ? 980.665 : -1);
    EXPECT_EQ(common.GetKyMinusTo0(), version >= 390 ? 1 : -1);
    EXPECT_EQ(Module().siUnit, 1);
    EXPECT_EQ(Module().regDist, 1.5);
    char name[64];
    // The return value is the name's length in bytes, not in characters.
    EXPECT_EQ(Z_PtarvIn_GetMainName(name, sizeof name), static_cast<int>(strlen("〇〇地区斜面")));
    EXPECT_STREQ(name, "〇〇地区斜面");
    // Nothing is selected by a load: the shape queries still refuse.
    EXPECT_EQ(Z_PtarvIn_GetShapeCount(0), -1);
  }
}

TEST_F(TarvDocumentTest, AnotherMagicIsNotReadFurther) {
  RecordBytes other;
  // The version is followed by another magic text; the reader stops right after the magic, so the
  // three raw bytes stay unread.
  other.Int(390).Text(u"OTHER_DOC").Raw({0xFF, 0xFF, 0xFF});
  Archive ar(other.Get());
  EXPECT_FALSE(tarv::ReadTarvDocument(ar).has_value());
  EXPECT_EQ(ar.Remaining(), 3u);

  // A good document is loaded first, so a failed load has real state to preserve.
  ASSERT_EQ(Z_PtarvIn_Load(Fixture(390).c_str()), 1);
  const TarvModuleSnapshot before = StateNow();
  EXPECT_EQ(Z_PtarvIn_Load(WriteTemp("other.tv6", other.Get()).c_str()), 0);
  EXPECT_TRUE(StateNow() == before);
}

// A document that is damaged or cut short, or a file that cannot be read, gives 0 and leaves the
// whole module as it was: the case lists, the selection, the condition list and the version.
TEST_F(TarvDocumentTest, DamagedAndTruncatedDocumentsChangeNothing) {
  const tarv::TarvDocument sample = SampleTarvDocument(390);
  const Bytes whole = TarvDocumentBytes(sample);
  // The head ends just before the case count, so headWith appends records starting at that count.
  const Bytes head = TarvDocumentHead(sample);
  const auto headWith = [&head](const RecordBytes& rest) {
    Bytes bytes = head;
    bytes.insert(bytes.end(), rest.Get().begin(), rest.Get().end());
    return bytes;
  };
  // A condition list up to its terrain count.
  const auto conditionsUpToTerrains = [] {
    RecordBytes out;
    out.Int(390).Text(u"TARV_DOC").Int(1).Text(u"").Text(u"").Text(u"");
    for (int i = 0; i < 5; ++i) out.Double(0);
    out.Int(0);
    return out;
  };
  struct Damage {
    const char* what;
    Bytes bytes;
  };
  // The "above its bound" counts are 10001, 100001 and 1001; the "beyond the bytes" counts fit
  // their bounds but need more bytes than follow.
  std::vector<Damage> damages{
      {"empty file", {}},
      {"condition list of another version", RecordBytes().Int(390).Text(u"TARV_DOC").Int(2).Get()},
      {"string longer than the file",
       RecordBytes().Int(390).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).Get()},
      {"negative terrain count", conditionsUpToTerrains().Int(-1).Get()},
      {"terrain count above its bound", conditionsUpToTerrains().Int(10001).Get()},
      {"terrain count beyond the bytes", conditionsUpToTerrains().Int(2000000000).Get()},
      {"point count above its bound", conditionsUpToTerrains().Int(1).Text(u"").Int(100001).Get()},
      {"point count beyond the bytes", conditionsUpToTerrains().Int(1).Text(u"").Int(99999).Get()},
      {"point that is not a number",
       conditionsUpToTerrains().Int(1).Text(u"").Int(1).Double(std::nan("")).Double(0).Get()},
      {"case count above its bound", headWith(RecordBytes().Int(1001))},
      {"negative case count", headWith(RecordBytes().Int(-5))},
      {"case of another version", headWith(RecordBytes().Int(1).Int(7))},
      {"active list above its bound",
       headWith(RecordBytes().Int(1).Int(1).Text(u"x").Int(0).Double(0).Int(10001))},
      {"three cases, one written",
       headWith(RecordBytes().Int(3).Raw(
           Bytes(whole.begin() + static_cast<std::ptrdiff_t>(head.size()) + 4,
                 whole.begin() + static_cast<std::ptrdiff_t>(head.size()) + 60)))},
  };
  // The cuts at 1, 54, 107 and so on give prefixes spread over the whole document.
  for (std::size_t cut = 1; cut < whole.size(); cut += 53) {
    damages.push_back(
        {"cut short", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut))});
  }
  // The 53-byte step need not land on size - 1, so the one-byte-short prefix is added separately.
  damages.push_back({"last byte missing", Bytes(whole.begin(), whole.end() - 1)});

  // Loading version 299 and selecting case 2 with strata gives the snapshot a selection and built
  // strata to protect.
  ASSERT_EQ(Z_PtarvIn_Load(Fixture(299).c_str()), 1);
  ASSERT_TRUE(SelectCaseWithStrata(2));
  const TarvModuleSnapshot before = StateNow();
  for (const Damage& damage : damages) {
    SCOPED_TRACE(std::string(damage.what) + ", " + std::to_string(damage.bytes.size()) + " bytes");
    EXPECT_EQ(Z_PtarvIn_Load(WriteTemp("damaged.tv6", damage.bytes).c_str()), 0);
    EXPECT_TRUE(StateNow() == before);
  }
  // A missing file, a directory and a null path each give 0 with the module unchanged.
  EXPECT_EQ(Z_PtarvIn_Load((kTarvData / "missing.tv6").c_str()), 0);
  EXPECT_EQ(Z_PtarvIn_Load(kTarvData.c_str()), 0);
  EXPECT_EQ(Z_PtarvIn_Load(nullptr), 0);
  EXPECT_TRUE(StateNow() == before);
}

// A double that is not finite is refused wherever the document holds it, not only in points: the
// reproducer holds a NaN bottom level, the table puts NaN and both infinities into every other
// double of the sample. The module stays as it was.
TEST_F(TarvDocumentTest, AValueThatIsNotFiniteIsRefusedWhereverItStands) {
  ASSERT_EQ(Z_PtarvIn_Load(Fixture(390).c_str()), 1);
  ASSERT_TRUE(SelectCaseWithStrata(2));
  const TarvModuleSnapshot before = StateNow();
  EXPECT_EQ(Z_PtarvIn_Load((fs::path(BRIXO_TESTS_DIR) / "data" / "tarv-bottom-nan.tv6").c_str()),
            0);
  EXPECT_TRUE(StateNow() == before);

  using tarv::TarvDocument;
  // soil and setSoil read and write back the first polygon's soil of terrain 0, so one field can
  // be changed at a time.
  const auto soil = [](TarvDocument& d) -> tarv::CTisoProperty {
    return d.conditions.GetShape(tarv::kTerrain, 0)->GetPolyArray()->GetAt(0).GetProperty();
  };
  const auto setSoil = [](TarvDocument& d, tarv::CTisoProperty property) {
    d.conditions.GetShape(tarv::kTerrain, 0)->GetPolyArray()->GetAt(0).SetProperty(property);
  };
  // A pointer to member lets one helper set any field of arc case 1's centre grid.
  const auto setGrid = [](TarvDocument& d, double tarv::CArcCase::CentreGrid::*value, double v) {
    tarv::CArcCase::CentreGrid grid = d.arcCases[1].GetGrid();
    grid.*value = v;
    d.arcCases[1].SetGrid(grid);
  };
  const struct {
    const char* what;
    std::function<void(TarvDocument&, double)> set;
  } places[] = {
      {"left", [](TarvDocument& d, double v) { d.conditions.SetExtent(v, 60, -5, 25); }},
      {"right", [](TarvDocument& d, double v) { d.conditions.SetExtent(0, v, -5, 25); }},
      {"bottom level", [](TarvDocument& d, double v) { d.conditions.SetBottom(v); }},
      {"top", [](TarvDocument& d, double v) { d.conditions.SetExtent(0, 60, -5, v); }},
      {"water fit", [](TarvDocument& d, double v) { d.conditions.SetWaterSettings(v, 1); }},
      {"terrain point",
       [](TarvDocument& d, double v) { d.conditions.GetShape(tarv::kTerrain, 0)->Add(v, 0); }},
      {"soil γt",
       [&](TarvDocument& d, double v) {
         tarv::CTisoProperty p = soil(d);
         p.gammaT = v;
         setSoil(d, p);
       }},
      {"soil γsat",
       [&](TarvDocument& d, double v) {
         tarv::CTisoProperty p = soil(d);
         p.gammaSat = v;
         setSoil(d, p);
       }},
      {"soil c",
       [&](TarvDocument& d, double v) {
         tarv::CTisoProperty p = soil(d);
         p.cohesion = v;
         setSoil(d, p);
       }},
      {"soil φ",
       [&](TarvDocument& d, double v) {
         tarv::CTisoProperty p = soil(d);
         p.phi = v;
         setSoil(d, p);
       }},
      {"repeat from", [](TarvDocument& d, double v) { d.repeats.ranges[1].from = v; }},
      {"repeat to", [](TarvDocument& d, double v) { d.repeats.ranges[0].to = v; }},
      {"repeat step", [](TarvDocument& d, double v) { d.repeats.ranges[0].step = v; }},
      {"work x", [](TarvDocument& d, double v) { d.countermeasures.works[0].x = v; }},
      {"work y", [](TarvDocument& d, double v) { d.countermeasures.works[0].y = v; }},
      {"work force", [](TarvDocument& d, double v) { d.countermeasures.works[0].force = v; }},
      {"check value", [](TarvDocument& d, double v) { d.checkData.items[0].value = v; }},
      {"case kh", [](TarvDocument& d, double v) { d.cases[2].SetKh(v); }},
      {"grid left",
       [&](TarvDocument& d, double v) { setGrid(d, &tarv::CArcCase::CentreGrid::left, v); }},
      {"grid bottom",
       [&](TarvDocument& d, double v) { setGrid(d, &tarv::CArcCase::CentreGrid::bottom, v); }},
      {"grid right",
       [&](TarvDocument& d, double v) { setGrid(d, &tarv::CArcCase::CentreGrid::right, v); }},
      {"grid top",
       [&](TarvDocument& d, double v) { setGrid(d, &tarv::CArcCase::CentreGrid::top, v); }},
      {"radius step",
       [&](TarvDocument& d, double v) { setGrid(d, &tarv::CArcCase::CentreGrid::radiusStep, v); }},
      {"drainage arc point", [](TarvDocument& d, double v) { d.drainageArcs[2].points[1].y = v; }},
      {"γw", [](TarvDocument& d, double v) { d.ganmaW = v; }},
      {"anchor condition", [](TarvDocument& d, double v) { d.anchors->conditions[5] = v; }},
      {"gravity unit", [](TarvDocument& d, double v) { d.gravity->galUnit = v; }},
      {"slice distance", [](TarvDocument& d, double v) { d.regDist = v; }},
      {"stretch length", [](TarvDocument& d, double v) { d.stretch.length = v; }},
      {"result Fs", [](TarvDocument& d, double v) { d.results.results[1].fs = v; }},
  };
  for (const auto& place : places) {
    // With 30 places and 3 values each, the loop builds 90 documents, each with exactly one
    // non-finite double.
    for (const double value : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
      SCOPED_TRACE(std::string(place.what) + " " + std::to_string(value));
      // A fresh sample on each pass keeps the damage to one value.
      TarvDocument damaged = SampleTarvDocument(390);
      place.set(damaged, value);
      const Bytes bytes = TarvDocumentBytes(damaged);
      Archive ar(bytes);
      // The reader signals the bad value by throwing ArchiveException, while Load reports the same
      // document as 0 and does not throw.
      EXPECT_THROW(tarv::ReadTarvDocument(ar), ArchiveException);
      EXPECT_EQ(Z_PtarvIn_Load(WriteTemp("not-finite.tv6", bytes).c_str()), 0);
      EXPECT_TRUE(StateNow() == before);
    }
  }
}

TEST_F(TarvDocumentTest, LoadBeforeInitReturns0) {
  Z_PtarvIn_Exit();
  EXPECT_EQ(Z_PtarvIn_Load(Fixture(390).c_str()), 0);
  // A load before Init creates neither a condition list nor cases.
  EXPECT_FALSE(Module().conditions.has_value());
  EXPECT_TRUE(Module().cases.empty());
}

}  // namespace

/*
 * Reads the tutorial's tables through ManualTables into a TutorialInput, then writes parts of that
 * input into a CCase. Read gathers the site rows, the ground, boundary and water points, the soil
 * rows, the slide-mass stratum, the division lines, the named settings tables and the two printed
 * minima. ReadTutorial wraps Read so that any std::exception becomes error text and nullopt.
 * FillTutorialSection builds the section, DivideTutorialCase cuts the blocks, and
 * RegisterTutorialMinima flags only the result points the case already holds.
 */
#include "tests/support/TutorialCase.h"

#include <memory>
#include <stdexcept>

#include "core/case/Case.h"
#include "core/section/SpStratum.h"
#include "core/stability/MltPoint.h"
#include "tests/support/ManualTables.h"
#include "tests/support/PolyTestUtil.h"

namespace {

using Row = ManualTables::Row;

// SettingValue cuts a value at the first place this note appears and drops everything after it.
const std::string kInitialNote = "（初期値のまま）";

// The row's three cells are the start block, the end block and Fs; the block numbers pass through
// Number and are truncated to int. A short row throws std::out_of_range from at(), and
// ReadTutorial reports it.
TutorialMinimum Minimum(const ManualTables& tables, const std::string& name) {
  const Row row = tables.Values("最小安全率", name);
  return {static_cast<int>(ManualTables::Number(row.at(0))),
          static_cast<int>(ManualTables::Number(row.at(1))), ManualTables::Number(row.at(2))};
}

// Each body row must have at least two cells (item, value), or at() throws.
std::vector<TutorialSetting> Settings(const ManualTables& tables, const std::string& heading) {
  std::vector<TutorialSetting> settings;
  for (const Row& row : tables.Body(heading)) settings.push_back({row.at(0), row.at(1)});
  return settings;
}

// The name between 「 and 」 in the heading of the boundary's table.
std::string BoundaryName(const ManualTables& tables) {
  const std::string prefix = "地層境界「";
  const std::string& text = tables.Text();
  // The name is found in the manual's raw text, because it appears only in the heading. Searching
  // for "| " plus the prefix finds the table row, and the 2 added below skips "| ". For example,
  // "| 地層境界「A」の点" gives "A".
  const auto start = text.find("| " + prefix);
  if (start == std::string::npos) throw std::runtime_error("no table of the boundary's points");
  const auto name = start + 2 + prefix.size();
  return text.substr(name, text.find("」", name) - name);
}

TutorialInput Read(const ManualTables& tables) {
  namespace t = tutorial_tables;
  TutorialInput input;
  input.site = Settings(tables, t::kSite);
  input.ground = tables.Points("地表の点");
  input.boundaryName = BoundaryName(tables);
  input.boundary = tables.Points("地層境界「" + input.boundaryName + "」の点");
  input.water = tables.Points("水位の点");
  // The first cell of each row is dropped, so each entry keeps only the typed cells.
  for (const Row& row : tables.Body("土質定数の行"))
    input.soils.emplace_back(row.begin() + 1, row.end());
  const std::string mass = tables.Values("ブロック分割の項目", "分割層選択").at(0);
  input.massStratumEntry = mass;
  // Only the first digit is read, so "地層1（表土）" gives 1. An entry with no digit makes substr throw,
  // and ReadTutorial turns that into an error.
  input.massStratum =
      static_cast<int>(ManualTables::Number(mass.substr(mass.find_first_of("0123456789"), 1)));
  for (const std::string& x : tables.Values("分割線", "X (m)"))
    input.divisionX.push_back(ManualTables::Number(x));
  // TutorialInput::Settings searches this vector, so the tables are stored in the order of this
  // list.
  for (const char* heading : {t::kConditions, t::kStability, t::kSpecifications, t::kArrangement,
                              t::kSlide, t::kFit, t::kShear, t::kRopeNet}) {
    input.settings.emplace_back(heading, Settings(tables, heading));
  }
  // The minima table's rows for the normal and the seismic case.
  input.normal = Minimum(tables, "常時");
  input.quake = Minimum(tables, "地震時");
  return input;
}

// The value of the site's item; throws when the table has no such row.
const std::string& SiteValue(const TutorialInput& input, const std::string& item) {
  for (const TutorialSetting& setting : input.site) {
    if (setting.item == item) return setting.value;
  }
  throw std::runtime_error("no row 「" + item + "」 in 「" + tutorial_tables::kSite + "」");
}

}  // namespace

// A linear search that returns the first table whose heading matches.
const std::vector<TutorialSetting>& TutorialInput::Settings(const std::string& heading) const {
  for (const auto& [name, rows] : settings) {
    if (name == heading) return rows;
  }
  throw std::runtime_error("no table 「" + heading + "」");
}

// ManualTables' constructor and every lookup inside Read may throw. Only exceptions derived from
// std::exception are caught here.
std::optional<TutorialInput> ReadTutorial(const std::filesystem::path& manual, std::string& error) {
  try {
    return Read(ManualTables(manual));
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

// For example, "空欄のまま（初期値のまま）" gives {"空欄のまま", true}, and a value without the note comes back
// unchanged with false.
std::pair<std::string, bool> SettingValue(const std::string& value) {
  const auto note = value.find(kInitialNote);
  if (note == std::string::npos) return {value, false};
  return {value.substr(0, note), true};
}

void FillTutorialSection(CCase& target, const TutorialInput& input) {
  // The third name is always left empty.
  target.GetPrmJobsite().names = {SiteValue(input, "現場名"), SiteValue(input, "ケース名"), ""};
  target.GetGround().Copy(MakePoly<CSpGround>(input.ground).get());
  std::unique_ptr<CSpStratumLine> boundary = MakePoly<CSpStratumLine>(input.boundary);
  boundary->SetName(input.boundaryName);
  // The boundary is named before its ownership moves into the case's stratum list.
  target.GetStratum().Add(std::move(boundary));
  target.GetWater().CopyWater(MakePoly<CSpWater>(input.water).get());
  // The grid range and the strata are set up only after the ground, the boundary and the water are
  // in place.
  target.SetGridAutoRange();
  target.CreateTisoPoly();
  target.SetInUse(1);
}

void DivideTutorialCase(CCase& target, const TutorialInput& input) {
  CBlockList& blocks = target.GetBlockList();
  blocks.SetRightUpper(target.IsRightUpper());
  // massStratum counts from 1 and the index from 0, so 地層1 becomes index 0.
  blocks.SetStratumIndex(input.massStratum - 1);
  blocks.CopyStX(input.divisionX);
  // The blocks are created only after the orientation, the stratum and the x positions have been
  // given.
  blocks.CreateBlock(nullptr, nullptr);
  blocks.SetConfirmed(true);
  target.AfterLoadProcess();
}

void RegisterTutorialMinima(CCase& target, const TutorialInput& input) {
  // Result points count blocks from 0 and the manual counts from 1. A point with startBlock 2 and
  // endBlock 4 matches a printed pair 3–5. One point can get both flags.
  for (CMltPoint* p : target.GetResStab2().GetSerial()) {
    if (p->startBlock + 1 == input.normal.startBlock && p->endBlock + 1 == input.normal.endBlock)
      p->typicalN = 1;
    if (p->startBlock + 1 == input.quake.startBlock && p->endBlock + 1 == input.quake.endBlock)
      p->typicalQ = 1;
  }
}

#pragma once
// The manual's tutorial (chapter 13 of docs/manual/manual.md) as data: the numbers a reader types
// and the settings a reader makes, read from the tables of the manual itself, and the part of the
// case that the program's core can take as the reader leaves it (the section, its soils, the
// division, the registered runs). The settings of the dialogs go through the dialogs' own fields
// (tests/app/TutorialInProgram.h), so that the text, its figures and the program cannot drift
// apart.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry/DPoint.h"

class CCase;

// One minimum safety factor as the manual prints it: the pair and its Fs.
struct TutorialMinimum {
  int startBlock = 0;  // 1-based, as the table shows them
  int endBlock = 0;
  double fs = 0;
};

// One row of a table of settings: the item as the manual names it and what the reader does with
// it ("1.20", "チェックを付ける", "空欄のまま（初期値のまま）", ...).
struct TutorialSetting {
  std::string item;
  std::string value;
};

struct TutorialInput {
  std::vector<TutorialSetting> site;  // 現場の設定
  std::vector<CDPoint> ground;
  std::vector<CDPoint> boundary;  // the one stratum boundary
  std::string boundaryName;
  std::vector<CDPoint> water;
  // The rows of the soil dialog (地層1, 地層2, ...), each as its cells are typed: the name, γt,
  // γsat, φ and c.
  std::vector<std::vector<std::string>> soils;
  int massStratum = 0;           // 1-based 地層n of the slide mass
  std::string massStratumEntry;  // the slide mass as the stratum combo lists it: 地層1（表土）
  std::vector<double> divisionX;
  // The tables of settings, by the first cell of their heading row, in the order of the text.
  std::vector<std::pair<std::string, std::vector<TutorialSetting>>> settings;
  TutorialMinimum normal;  // the results the manual prints
  TutorialMinimum quake;

  // The settings of the table with that heading; throws std::runtime_error when there is none.
  const std::vector<TutorialSetting>& Settings(const std::string& heading) const;
};

// The headings of the tutorial's tables of settings, each made in one dialog.
namespace tutorial_tables {
inline constexpr const char* kSite = "現場の設定の項目";
inline constexpr const char* kConditions = "計算条件の項目";
inline constexpr const char* kStability = "多平面安定解析の項目";
inline constexpr const char* kSpecifications = "対策工諸元の項目";
inline constexpr const char* kArrangement = "ロックボルトの配置条件";
inline constexpr const char* kSlide = "すべり変形の計算条件の項目";
inline constexpr const char* kFit = "せん断剛性率の項目";
inline constexpr const char* kShear = "せん断変形の項目";
inline constexpr const char* kRopeNet = "局所破壊の項目";
}  // namespace tutorial_tables

// The tutorial's tables of the manual; nullopt (with the reason in `error`) when a table or a
// row is missing or a cell is not a number.
std::optional<TutorialInput> ReadTutorial(const std::filesystem::path& manual, std::string& error);

// A setting's value without the note 「（初期値のまま）」, and whether the note was there: the
// manual says the new document already holds it.
std::pair<std::string, bool> SettingValue(const std::string& value);

// The section as the reader types it into a new document's first case: the site's names, the
// ground, the boundary, the water and the strata recognised.
void FillTutorialSection(CCase& target, const TutorialInput& input);

// The division the reader types, stored as the block dialog's OK stores it.
void DivideTutorialCase(CCase& target, const TutorialInput& input);

// Registers the pairs the manual prints as the minima, as the reader does.
void RegisterTutorialMinima(CCase& target, const TutorialInput& input);

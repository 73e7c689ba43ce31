// One rule over every kind of edit: what a case shows follows from the document as it stands. Its
// blocks are those a division of the document at the same cuts gives, and its step-2 results
// those a calculation on them gives; or its blocks are named stale, it shows no result and no step
// runs on them. Each edit is made as the program's dialogs make it (the core members their OK
// calls), the document stored and opened again, and the rule checked, on the sample, on the
// hand-made sections of the reopened-document tests and on random slopes. (Documents written by
// earlier rules: OlderRulesDocumentTest.)

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/CoreConfig.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/section/SpStratum.h"
#include "core/section/StratumProp.h"
#include "core/stability/ResStab2.h"
#include "platform/Archive.h"
#include "tests/support/HandDivisions.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/SampleSection.h"

namespace {

constexpr int kVersion = 10;

// A slide mass to divide: its section filled into a case, a point of its stratum and the cuts.
struct Division {
  std::string name;
  std::function<void(CCase&)> fill;
  CDPoint mass;
  std::vector<double> xs;
  // A random slope's cuts may give fewer than two blocks, or a division the program refuses to
  // calculate (blocks whose straight tops leave the ground); such a slope is passed over.
  bool random = false;
};

// A slope of random shape over 40 m: a ground rising through six vertices, a top soil 1 to 3 m
// thick and a stratum 3 to 6 m thick under it, both following the ground, over the rock; water 0.5
// to 5 m below the ground. The slide mass is the top soil or the stratum under it, cut at the
// ground's vertices and at two to nine random places.
Division RandomSlope(std::mt19937& random, int number) {
  std::uniform_real_distribution<double> rise(0.5, 4.0);
  std::uniform_real_distribution<double> topThickness(1.0, 3.0);
  std::uniform_real_distribution<double> middleThickness(3.0, 6.0);
  std::uniform_real_distribution<double> waterDepth(0.5, 5.0);
  std::uniform_int_distribution<int> cutCount(2, 9);
  std::uniform_real_distribution<double> cutX(0.5, 39.5);
  std::vector<CDPoint> ground{{0, 0}};
  for (int i = 1; i <= 5; ++i) ground.emplace_back(8.0 * i, ground.back().y + rise(random));
  const double top = topThickness(random);
  const double middle = middleThickness(random);
  const double water = waterDepth(random);
  const auto below = [ground](double depth) {
    std::vector<CDPoint> line;
    for (const CDPoint& p : ground) line.emplace_back(p.x, p.y - depth);
    return line;
  };
  const double midGround = ground[2].y + (ground[3].y - ground[2].y) / 2;
  const CDPoint inTop(20, midGround - top / 2);
  const CDPoint inMiddle(20, midGround - top - middle / 2);
  const bool underTop = number % 2 == 1;
  // The ground's bends are cut, as the program asks (a block's straight top across a bend would
  // leave the ground).
  std::vector<double> xs;
  for (const CDPoint& p : ground) xs.push_back(p.x);
  for (int i = cutCount(random); i > 0; --i) xs.push_back(std::round(cutX(random) * 1000) / 1000);
  const auto fill = [=](CCase& c) {
    const SampleSoil soils[] = {
        {inTop, "表土", Color::Rgb(200, 180, 120), 18, 19, 25, 5},
        {inMiddle, "崩積土", Color::Rgb(170, 140, 100), 19, 20, 30, 8},
        {CDPoint(20, midGround - top - middle - 2), "基盤岩", Color::Rgb(120, 120, 120), 21, 22, 35,
         50},
    };
    FillSectionInput(
        c, MakeRecognisedSection(ground, {below(top), below(top + middle)}, soils, below(water)));
  };
  return {"random slope " + std::to_string(number), fill, underTop ? inMiddle : inTop, xs, true};
}

std::vector<Division> Divisions() {
  std::vector<Division> divisions;
  for (const HandDivision& hand : HandDivisions()) {
    divisions.push_back({hand.name, hand.fill, hand.mass, hand.xs});
  }
  std::mt19937 random(20261213);
  for (int i = 0; i < 24; ++i) divisions.push_back(RandomSlope(random, i));
  return divisions;
}

void MoveWater(CCase& c, double dy) {
  for (int i = 0; i < c.GetWater().GetSize(); ++i) c.GetWater().GetAt(i)->y += dy;
  c.MarkEdited();
  c.ClearResultsReading(CalcInput::kTerrain);
}

CStratumProp& FirstSoil(CCase& c) {
  return *dynamic_cast<CSpStratumBlock&>(*c.GetGround().GetPolyArray()->GetAt(0)).GetPropPtr();
}

struct Edit {
  const char* name;
  std::function<void(CCase&)> apply;
};

const Edit kEdits[] = {
    {"none", [](CCase&) {}},
    {"the water line raised 1.5 m (the terrain editor's OK)", [](CCase& c) { MoveWater(c, 1.5); }},
    {"the water line lowered 2 m (the terrain editor's OK)", [](CCase& c) { MoveWater(c, -2); }},
    {"a soil renamed (the soil dialog's OK)",
     [](CCase& c) {
       FirstSoil(c).SetName("改名した土");
       c.MarkEdited();
       c.RebuildDivision();
     }},
    {"a soil's cohesion and friction changed (the soil dialog's OK)",
     [](CCase& c) {
       c.ClearResultsReading(CalcInput::kSoilConstants);
       tagSATURATE& soil = *dynamic_cast<CSpStratumBlock&>(*c.GetGround().GetPolyArray()->GetAt(0))
                                .GetPropStructure();
       soil.c += 2;
       soil.phi += 1.5;
       c.MarkEdited();
       c.RebuildDivision();
     }},
    {"the inner cuts moved 0.25 m (the block dialog's OK)",
     [](CCase& c) {
       CBlockList& list = c.GetBlockList();
       std::vector<double> xs;
       for (int i = 0; i < list.GetXSize(); ++i) {
         const bool end = i == 0 || i + 1 == list.GetXSize();
         xs.push_back(list.GetX(i) + (end ? 0 : 0.25));
       }
       list.CopyStX(xs);
       list.CreateBlock(nullptr, nullptr);
       c.MarkEdited();
       c.ClearResultsReading(CalcInput::kBlockDivision);
       c.CreateDivisionDanmen();
     }},
    {"the soils rounded to one decimal (the rounding dialog's OK)",
     [](CCase& c) {
       CUnitFilter rules = CCoreConfig::GetUnitFilter();
       rules.digitsCohesion = 0;
       rules.digitsFriction = 0;
       CCoreConfig::SetUnitFilter(rules);
       c.ClearResultsReading(CalcInput::kRoundingRules);
       c.UnitDataRound();
     }},
    {"a block's top entry damaged in the file",
     [](CCase& c) {
       CBlockList& list = c.GetBlockList();
       std::vector<CBlock> blocks;
       for (int i = 0; i < list.GetBlockSize(); ++i) blocks.push_back(*list.GetBlockPtr(i));
       blocks.front() = EditedBlock(
           blocks.front(), [](BlockRecordValues& v) { v.entries.front().rightY += 0.01; },
           kVersion);
       list.CopyBlock(blocks);
     }},
};

// The case stored in the first slot of a document and opened again as the program opens a file.
void StoreAndOpen(const CCase& edited, CManageCore& opened) {
  CManageCore document;
  document.InitCore(0);
  document.GetCaseArray().GetCase(0)->Copy(&edited);
  document.GetCaseArray().GetCase(0)->SetInUse(1);
  Archive stored;
  document.StoreCore(stored, kVersion);
  Archive reading(stored.Bytes());
  opened.LoadCore(reading, kVersion);
}

void ExpectWhatItShowsFollowsFromTheDocument(CManageCore& opened) {
  CCase& c = *opened.GetCaseArray().GetCase(0);
  const std::optional<std::string> notice = opened.StaleDivisionNotice();
  if (c.DivisionStaleness().blocks) {
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("保存されているブロックが、いまの断面と分割位置から作られるブロックと"
                           "合いません。"),
              std::string::npos);
    EXPECT_EQ(c.GetResStab2().GetResult(), nullptr);
    EXPECT_FALSE(c.GetResSlide().IsResult());
    EXPECT_FALSE(c.PreCalcStab(false));
    return;
  }
  EXPECT_EQ(notice, std::nullopt);
  CCase again;
  again.Copy(&c);
  EXPECT_FALSE(again.GetBlockList().Rebuild()) << "the blocks are not the division's";
  if (c.GetResStab2().GetResult() == nullptr) return;
  ASSERT_TRUE(again.PreCalcStab(false));
  again.CalcStartStab();
  EXPECT_EQ(Step2Digest(again.GetResStab2()), Step2Digest(c.GetResStab2()));
}

TEST(ShownFollowsDocumentTest, AfterEveryKindOfEditTheCaseShowsWhatTheDocumentGivesOrIsStale) {
  for (const Division& division : Divisions()) {
    SCOPED_TRACE(division.name);
    CCase session;
    division.fill(session);
    try {
      Divide(session, division.mass, division.xs);
    } catch (const std::logic_error&) {
      ASSERT_TRUE(division.random);
      continue;
    }
    if (!session.PreCalcStab(false)) {
      ASSERT_TRUE(division.random);
      continue;
    }
    session.CalcStartStab();
    RegisterLowest(session.GetResStab2());
    const CUnitFilter rules = CCoreConfig::GetUnitFilter();
    for (const Edit& edit : kEdits) {
      SCOPED_TRACE(edit.name);
      CCoreConfig::SetUnitFilter(rules);
      CCase edited;
      edited.Copy(&session);
      edit.apply(edited);
      CManageCore opened;
      StoreAndOpen(edited, opened);
      ExpectWhatItShowsFollowsFromTheDocument(opened);
    }
  }
}

}  // namespace

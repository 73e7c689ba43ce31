#include <QComboBox>
#include <QPushButton>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bridge/Z_Tv5Gen6.h"
#include "core/deformation/ReinfArrange.h"
#include "core/geometry/DArc.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpSlide.h"
#include "core/section/SpSlideWork.h"
#include "core/section/SpStratum.h"
#include "core/section/SpWater.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/MltPoint.h"
#include "core/stability/ResStab2.h"
#include "platform/ProgramDir.h"
#include "platform/cad/DxfReader.h"
#include "stage/output/CadOutputDlg.h"
#include "stage/output/OutputFolder.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedPermissionChecks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/cad/DxfDump.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBlockCuts = 6;
constexpr int kSlideN = 7;
constexpr int kWater = 9;
constexpr int kGrid = 11;

class CadOutputDlgTest : public SampleCaseTest {
 protected:
  CadOutputDlgTest() {
    // In the test's own data folder, so that no other test program running at the same time
    // shares it.
    folder_ = DataDir() / "cad";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~CadOutputDlgTest() override { fs::remove_all(folder_); }

  // The entities the control holds on one layer.
  template <typename T>
  static std::vector<T> On(const CCadOutputDlg& dlg, int layer) {
    std::vector<T> found;
    for (const CadEntity& e : dlg.Control().Drawing().Entities()) {
      if (const T* item = std::get_if<T>(&e); item != nullptr && item->layer == layer) {
        found.push_back(*item);
      }
    }
    return found;
  }
  static std::size_t CountOn(const CCadOutputDlg& dlg, int layer) {
    return On<CadPolyline>(dlg, layer).size() + On<CadArc>(dlg, layer).size() +
           On<CadText>(dlg, layer).size();
  }

  // 出力 answered with the path; the boxes the test expects are queued before.
  static void PressOutput(CCadOutputDlg& dlg, const fs::path& path) {
    TestUi().ExpectFileDialog(path);
    QTest::mouseClick(Ctl<QPushButton>(dlg, 1), Qt::LeftButton);
  }

  fs::path folder_;
  COutputFolder outputFolder_;
};

TEST_F(CadOutputDlgTest, OpensWithTheDefaultLayersOnA1At1To100) {
  CCadOutputDlg dlg(Case(), false, outputFolder_);
  dlg.show();
  const CSheetGrid& grid = *Ctl<CSheetGrid>(dlg, 3080);
  for (int row = 1; row <= 12; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(grid.Value(1, row), row == 3 || row == 6 ? "0" : "1");
    EXPECT_FALSE(grid.Lock(1, row));
  }
  EXPECT_EQ(grid.Text(2, 1), "地形");
  EXPECT_EQ(grid.Text(3, 12), "GRID");
  EXPECT_EQ(Ctl<QComboBox>(dlg, 3082)->currentText(), "A1  841 × 594");
  EXPECT_EQ(Ctl<QComboBox>(dlg, 3083)->currentText(), "1:100");
  const CadDrawing& drawing = dlg.Control().Drawing();
  EXPECT_EQ(drawing.Layers().size(), 12U);
  EXPECT_EQ(drawing.Paper(), 1);
  EXPECT_EQ(drawing.Scale(), 100);
  EXPECT_EQ(CountOn(dlg, 2), 0U);
  EXPECT_EQ(CountOn(dlg, 5), 0U);
  EXPECT_EQ(On<CadPolyline>(dlg, kWater).size(), 1U) << "the water line";
  EXPECT_EQ(On<CadPolyline>(dlg, 0).size(), 1U);
  EXPECT_GT(On<CadArc>(dlg, kSlideN).size(), 0U) << "the normal case's top arc";
  SaveShot(dlg, "CCadOutputDlg");
  dlg.close();
}

TEST_F(CadOutputDlgTest, TheDataLinkageLocksAndLeavesOutTerrainStrataAndBolts) {
  CCadOutputDlg dlg(Case(), true, outputFolder_);
  const CSheetGrid& grid = *Ctl<CSheetGrid>(dlg, 3080);
  for (const int row : {1, 2, 3, 11}) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(grid.Lock(1, row));
    EXPECT_EQ(grid.Value(1, row), "0");
    EXPECT_EQ(dlg.LayerFlags()[static_cast<std::size_t>(row - 1)], 0);
    EXPECT_EQ(CountOn(dlg, row - 1), 0U);
  }
  EXPECT_FALSE(grid.Lock(1, 4));
  EXPECT_GT(CountOn(dlg, kSlideN), 0U);
  // A click on a locked box changes nothing.
  dlg.show();
  ClickCell(*Ctl<CSheetGrid>(dlg, 3080), 1, 1);
  EXPECT_EQ(grid.Value(1, 1), "0");
  EXPECT_EQ(CountOn(dlg, 0), 0U);
  dlg.close();
}

TEST_F(CadOutputDlgTest, TheHeaderAndTheSwitchesTurnEveryRowOnOrOff) {
  CCadOutputDlg dlg(Case(), false, outputFolder_);
  CSheetGrid& grid = *Ctl<CSheetGrid>(dlg, 3080);
  const auto flags = [&dlg] {
    int on = 0;
    for (const int f : dlg.LayerFlags()) on += f;
    return on;
  };
  emit grid.Click(1, 0);  // two rows off: all on
  EXPECT_EQ(flags(), 12);
  EXPECT_GT(CountOn(dlg, 2), 0U) << "stratum polygons";
  emit grid.Click(1, 0);  // all on: all off
  EXPECT_EQ(flags(), 0);
  EXPECT_TRUE(dlg.Control().Drawing().Entities().empty());
  QTest::mouseClick(Ctl<QPushButton>(dlg, 3003), Qt::LeftButton);
  EXPECT_EQ(flags(), 12);
  QTest::mouseClick(Ctl<QPushButton>(dlg, 3004), Qt::LeftButton);
  EXPECT_EQ(flags(), 0);
  // Nothing on: 出力 refuses and stays open.
  dlg.show();
  TestUi().ExpectMessageBox(MsgResult::Ok, "出力する項目が全てOFFになっています。");
  QTest::mouseClick(Ctl<QPushButton>(dlg, 1), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  dlg.close();
}

TEST(CadAxisRun, FollowsThePitchAndEndsAtOnceOnAPitchItCannotDraw) {
  const struct {
    double start, end, pitch;
    std::vector<double> run;
  } cases[] = {
      {0, 30, 10, {0, 10, 20, 30}},
      {-7, 30, 10, {0, 10, 20, 30}},
      {1, 10, 2.5, {2.5, 5, 7.5, 10}},
      {-12, -2, 5, {-10, -5}},
      {0, 30, 0, {}},
      {0, 30, -1, {}},
      {0, 30, 1e-6, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " by " << c.pitch);
    EXPECT_EQ(CCadOutputDlg::AxisRun(c.start, c.end, c.pitch), c.run);
  }
}

TEST_F(CadOutputDlgTest, GridLabelsTakeDecimalsOnlyForAPitchThatIsNotWhole) {
  CPrmGrid& grid = Case().GetPrmGrid();
  grid.x1 = 0;
  grid.x2 = 10;
  grid.y1 = 0;
  grid.y2 = 5;
  const struct {
    double pitch;
    std::vector<std::string> xLabels;
  } cases[] = {{5, {"0", "5", "10"}}, {2.5, {"0.0", "2.5", "5.0", "7.5", "10.0"}}};
  for (const auto& c : cases) {
    grid.xLabelPitch = grid.yLabelPitch = c.pitch;
    CCadOutputDlg dlg(Case(), false, outputFolder_);
    std::vector<std::string> xLabels;
    for (const CadText& text : On<CadText>(dlg, kGrid)) {
      EXPECT_DOUBLE_EQ(text.height, 4.0);  // 0.4 m at 1:100
      if (text.angle != 0) xLabels.push_back(text.text);
    }
    EXPECT_EQ(xLabels, c.xLabels);
  }
  // A pitch of 0 draws no ticks and no labels and ends at once.
  grid.xLinePitch = grid.yLinePitch = grid.xLabelPitch = grid.yLabelPitch = 0;
  CCadOutputDlg dlg(Case(), false, outputFolder_);
  EXPECT_EQ(CountOn(dlg, kGrid), 1U) << "the frame only";
}

TEST_F(CadOutputDlgTest, APointNamingBlocksBeyondTheListDrawsNoSlipSurface) {
  CMltPoint* point = Case().GetResStab2().GetSelectRepPt(0);
  ASSERT_NE(point, nullptr);
  point->endBlock = Case().GetBlockList().GetBlockSize() + 3;
  CCadOutputDlg dlg(Case(), false, outputFolder_);
  EXPECT_EQ(CountOn(dlg, kSlideN), 0U);
  EXPECT_GT(CountOn(dlg, kGrid), 0U) << "the other layers are drawn";
}

TEST_F(CadOutputDlgTest, ACaseWithoutBlocksWritesNothingOnTheDividedLayers) {
  Case().GetBlockList().DeleteBlockArray();
  CCadOutputDlg dlg(Case(), false, outputFolder_);
  QTest::mouseClick(Ctl<QPushButton>(dlg, 3003), Qt::LeftButton);  // every layer
  for (int layer = 3; layer <= 8; ++layer) EXPECT_EQ(CountOn(dlg, layer), 0U) << layer;
  EXPECT_EQ(On<CadPolyline>(dlg, 0).size(), 1U);
}

// The water line on its layer in its own colour, broken where a point is unset, as the section
// view draws it; nothing when the layer is off.
TEST_F(CadOutputDlgTest, TheWaterLayerCarriesTheWaterLineInItsColour) {
  CSpWater& water = Case().GetWater();
  water.SetColor(Color::Rgb(0x20, 0x40, 0xC0));
  water.InsertAt(2, std::make_shared<CDPoint>());  // unset: (12, 2) begins a second piece
  CCadOutputDlg dlg(Case(), false, outputFolder_);
  const auto lines = On<CadPolyline>(dlg, kWater);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].points, (std::vector<CadPoint>{{0, -1}, {6, -1}}));
  EXPECT_EQ(lines[1].points, (std::vector<CadPoint>{{12, 2}, {18, 6}, {24, 10}, {30, 11}}));
  for (const CadPolyline& line : lines) {
    EXPECT_EQ(dlg.Control().Drawing().PenColour(line.pen).rgb, 0x2040C0U);
    EXPECT_FALSE(line.fill);
  }
  dlg.show();
  SaveShot(dlg, "CCadOutputDlg_water");
  ClickCell(*Ctl<CSheetGrid>(dlg, 3080), 1, kWater + 1);
  EXPECT_EQ(CountOn(dlg, kWater), 0U);
  dlg.close();
}

// Each of the n + 1 cuts of n blocks once, from its top to its base, whichever way the blocks
// are numbered.
TEST_F(CadOutputDlgTest, TheBlockCutLinesHoldEachCutOnce) {
  for (const bool fromRight : {true, false}) {
    SCOPED_TRACE(fromRight ? "numbered from the right" : "numbered from the left");
    CBlockList& blocks = Case().GetBlockList();
    if (blocks.IsRightUpper() != fromRight) {
      blocks.SetRightUpper(fromRight);
      ASSERT_GT(blocks.CreateBlock(nullptr, nullptr), 0);
    }
    std::map<double, std::pair<double, double>> cuts;  // x: top and base
    for (int i = 0; i < blocks.GetBlockSize(); ++i) {
      const CBlock& b = *blocks.GetBlockPtr(i);
      cuts[b.GetLeftX()] = {b.GetLeftTopY(), b.GetLeftBottomY()};
      cuts[b.GetRightX()] = {b.GetRightTopY(), b.GetRightBottomY()};
    }
    ASSERT_EQ(cuts.size(), static_cast<std::size_t>(blocks.GetBlockSize()) + 1);
    CCadOutputDlg dlg(Case(), false, outputFolder_);
    std::map<double, std::pair<double, double>> written;
    for (const CadPolyline& line : On<CadPolyline>(dlg, kBlockCuts)) {
      ASSERT_EQ(line.points.size(), 2U);
      EXPECT_EQ(line.points[0].x, line.points[1].x);
      EXPECT_TRUE(
          written.emplace(line.points[0].x, std::pair(line.points[0].y, line.points[1].y)).second)
          << "twice: " << line.points[0].x;
    }
    EXPECT_EQ(written, cuts);
  }
}

// The tests of this fixture that read their output back with an outside program.
using CadOutputDlgOutsideTest = CadOutputDlgTest;

// Soil, site and case names as a user may paste them, with line breaks and other control
// characters, a soil name longer than DXF holds and one of the characters CP932 would turn into
// others: the file opens in ezdxf (not in recover mode) and in the CAD import's reader, each soil
// name on one line, the long one cut after the last whole character that fits, and each name
// comes back from ezdxf as it went in but for what a line holds.
TEST_F(CadOutputDlgOutsideTest, NamesWithLineBreaksOrTooLongMakeAFileEveryReaderOpens) {
  // "砂 礫" takes 5 bytes in CP932, each "é" 7 as an escape: 292 of 2,100 fit.
  std::string longName = "砂\r\n礫";
  std::string longWritten = "砂 礫";
  for (int i = 0; i < 2100; ++i) longName += "é";
  for (int i = 0; i < 292; ++i) longWritten += "é";
  const std::string names[] = {"粘性土\n(上部)¢£¥¬—‖‾−〜¥U+0041", longName,
                               std::string("岩\0盤\x01\x1F", 9)};
  const std::string written[] = {"粘性土 (上部)¢£¥¬—‖‾−〜¥U+0041", longWritten, "岩 盤  "};
  CDPolyArray& strata = *Case().GetDanmen().GetTisoBlockArray();
  ASSERT_GE(strata.GetSize(), static_cast<int>(std::size(names)));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    dynamic_cast<CSpStratumBlock&>(*strata.GetAt(static_cast<int>(i)))
        .GetPropPtr()
        ->SetName(names[i]);
  }
  Case().GetPrmJobsite().names = {"現場\n名", "測線\t名", "ケース\r\n名\x07"};
  CCadOutputDlg dlg(Case(), false, outputFolder_);
  dlg.show();
  QTest::mouseClick(Ctl<QPushButton>(dlg, 3003), Qt::LeftButton);  // every layer
  const fs::path file = folder_ / "names.dxf";
  TestUi().ExpectMessageBox(MsgResult::Ok, "CAD出力が完了しました。");
  PressOutput(dlg, file);

  const DxfDump dump = ReadDxfWithEzdxf(file);
  const auto texts = dump.Of("TEXT", "STRATUM_POLYGON");
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(strata.GetSize()));
  for (std::size_t i = 0; i < std::size(written); ++i) EXPECT_EQ(texts[i].fields.at(8), written[i]);
  const DxfReadResult ours = ReadDxfFile(file);
  EXPECT_TRUE(std::holds_alternative<DxfContent>(ours))
      << DxfReadErrorText(std::get<DxfReadError>(ours));
}

// The names the save dialog may answer with: only DXF is written, a name without extension
// becomes one, and a failed write says so with the path and the reason and leaves the dialog open.
TEST_F(CadOutputDlgTest, SavesOnlyDxfAndSaysWhenTheWriteFailed) {
  CCadOutputDlg dlg(Case(), false, outputFolder_);
  dlg.show();
  TestUi().ExpectMessageBox(MsgResult::Ok);
  PressOutput(dlg, folder_ / "x.dwg");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_NE(TestUi().LastMessageBox().text.find("DXF"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder_ / "x.dwg"));

  const fs::path missing = folder_ / "missing" / "x.dxf";
  TestUi().ExpectMessageBox(MsgResult::Ok, "CAD出力に失敗しました。\n" + missing.string() +
                                               "\n保存先のフォルダーが見つかりません。");
  PressOutput(dlg, missing);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);

  TestUi().ExpectMessageBox(MsgResult::Ok, "CAD出力が完了しました。");
  PressOutput(dlg, folder_ / "x");
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(fs::exists(folder_ / "x.dxf"));
  const FileDialogCall& asked = TestUi().FileDialogs().back();
  EXPECT_EQ(asked.request.filter, "DXF ﾌｧｲﾙ (*.dxf)|*.dxf||");
  EXPECT_EQ(asked.request.defaultExtension, "dxf");
}

// A drawing that cannot be written says why, as the document's own save does (a full disk, made
// with a file-size limit, and a folder without rights, which bind root too); the older file stays
// whole and the dialog open.
TEST_F(CadOutputDlgTest, AFailedWriteSaysWhyAndKeepsTheOlderFile) {
  CCadOutputDlg dlg(Case(), false, outputFolder_);
  dlg.show();
  const fs::path target = folder_ / "section.dxf";
  WriteFileBytes(target, "older drawing");
  const auto fail = [&](const std::string& reason) {
    TestUi().ExpectMessageBox(MsgResult::Ok,
                              "CAD出力に失敗しました。\n" + target.string() + "\n" + reason);
    PressOutput(dlg, target);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ReadFileBytes(target), "older drawing");
    EXPECT_EQ(FileNamesIn(folder_), std::vector<std::string>{"section.dxf"});
  };
  {
    const ScopedFileSizeLimit sizeLimit(2000);
    fail("ファイルの大きさの上限を超えるため、書き込めません。");
  }
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  {
    const ScopedPermissionChecks checks;
    fail("このフォルダーに書き込む権限がありません。");
  }
  fs::permissions(folder_, fs::perms::owner_all);
}

// The save dialog starts beside the document, then where the last drawing went.
TEST_F(CadOutputDlgTest, TheSaveDialogStartsBesideTheDocumentThenWhereTheLastDrawingWent) {
  const fs::path site = folder_ / "site";
  fs::create_directories(site / "drawings");
  outputFolder_.SetDocumentFolder(site);
  for (const fs::path& startsIn : {site, site / "drawings"}) {
    CCadOutputDlg dlg(Case(), false, outputFolder_);
    dlg.show();
    TestUi().ExpectMessageBox(MsgResult::Ok, "CAD出力が完了しました。");
    PressOutput(dlg, site / "drawings" / "a.dxf");
    EXPECT_EQ(TestUi().FileDialogs().back().request.folder, startsIn);
    EXPECT_EQ(TestUi().FileDialogs().back().request.defaultName, "*.dxf");
  }
}

// A cancelled save dialog ends the dialog and writes nothing.
TEST_F(CadOutputDlgTest, ACancelledSaveEndsWithoutAFile) {
  CCadOutputDlg dlg(Case(), false, outputFolder_);
  dlg.show();
  TestUi().ExpectFileDialog(std::nullopt);
  QTest::mouseClick(Ctl<QPushButton>(dlg, 1), Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(fs::is_empty(folder_));
}

// The saved file as ezdxf reads it: the section's lines, one polyline per stratum line, the slip
// surfaces' arcs on the working surfaces, one line and number per bolt, the strata's colours and
// names, every text 0.4 m high.
TEST_F(CadOutputDlgOutsideTest, EzdxfReadsTheCaseBack) {
  CCadOutputDlg dlg(Case(), false, outputFolder_);
  dlg.show();
  QTest::mouseClick(Ctl<QPushButton>(dlg, 3003), Qt::LeftButton);  // every layer
  const fs::path file = folder_ / "case.dxf";
  TestUi().ExpectMessageBox(MsgResult::Ok, "CAD出力が完了しました。");
  PressOutput(dlg, file);
  const DxfDump dump = ReadDxfWithEzdxf(file);
  ASSERT_NE(dump.First("AUDIT"), nullptr);
  EXPECT_EQ(dump.First("AUDIT")->fields.at(0), "0");

  const auto ground = dump.Of("LWPOLYLINE", "GROUND");
  ASSERT_EQ(ground.size(), 1U);
  const CDPoly& caseGround = Case().GetGround();
  ASSERT_EQ(ground[0].Number(3), caseGround.GetSize());
  for (int i = 0; i < caseGround.GetSize(); ++i) {
    EXPECT_EQ(ground[0].Number(4 + 2 * static_cast<std::size_t>(i)), caseGround.GetAt(i)->x);
    EXPECT_EQ(ground[0].Number(5 + 2 * static_cast<std::size_t>(i)), caseGround.GetAt(i)->y);
  }
  EXPECT_EQ(dump.Of("LWPOLYLINE", "STRATUM_LINE").size(),
            static_cast<std::size_t>(Case().GetStratum().GetSize()));

  for (int resultCase = 0; resultCase < 2; ++resultCase) {
    const char* layer = resultCase == 0 ? "SLIDE_N" : "SLIDE_L1";
    SCOPED_TRACE(layer);
    const CMltPoint* point = Case().GetResStab2().GetSelectRepPt(resultCase);
    ASSERT_NE(point, nullptr);
    const auto slide = Case().GetBlockList().CreateSlideLine(
        point->startBlock, point->endBlock, Case().GetResStab2().IsSlideTopArc(resultCase));
    const auto work = slide->CreateDrawObj();
    const auto arcs = dump.Of("ARC", layer);
    EXPECT_EQ(arcs.size(), static_cast<std::size_t>(work->GetArcCount()));
    for (const DxfRecord& arc : arcs) {
      const double mx = arc.Number(6);
      const double my = arc.Number(7);
      bool onSurface = false;
      for (int k = 0; k < work->GetArcCount(); ++k) {
        const CDArc& piece = *work->GetArcAt(k);
        const double r = std::hypot(mx - piece.centre.x, my - piece.centre.y);
        double sweep = std::fmod(piece.end - piece.start, 2 * std::numbers::pi);
        if (sweep <= 0) sweep += 2 * std::numbers::pi;
        double at = std::fmod(std::atan2(my - piece.centre.y, mx - piece.centre.x) - piece.start,
                              2 * std::numbers::pi);
        if (at < 0) at += 2 * std::numbers::pi;
        if (std::fabs(r - piece.R) < 1e-6 && at <= sweep) onSurface = true;
      }
      EXPECT_TRUE(onSurface) << mx << ", " << my;
    }
  }

  const auto water = dump.Of("LWPOLYLINE", "WATER");
  ASSERT_EQ(water.size(), 1U);
  const CSpWater& caseWater = Case().GetWater();
  ASSERT_EQ(water[0].Number(3), caseWater.GetSize());
  for (int i = 0; i < caseWater.GetSize(); ++i) {
    EXPECT_EQ(water[0].Number(4 + 2 * static_cast<std::size_t>(i)), caseWater.GetAt(i)->x);
    EXPECT_EQ(water[0].Number(5 + 2 * static_cast<std::size_t>(i)), caseWater.GetAt(i)->y);
  }
  EXPECT_EQ(water[0].fields.at(2), std::to_string(RgbOfColorref(caseWater.GetColor().ref)));

  const int bolts = Case().GetReinfArrange().GetSize();
  EXPECT_GT(bolts, 0);
  EXPECT_EQ(dump.Of("LWPOLYLINE", "REINFORCEMENT").size(), static_cast<std::size_t>(bolts));
  EXPECT_EQ(dump.Of("TEXT", "REINFORCEMENT").size(), static_cast<std::size_t>(bolts));

  const CDPolyArray& strata = *Case().GetDanmen().GetTisoBlockArray();
  const auto hatches = dump.Of("HATCH", "STRATUM_POLYGON");
  const auto names = dump.Of("TEXT", "STRATUM_POLYGON");
  ASSERT_EQ(hatches.size(), static_cast<std::size_t>(strata.GetSize()));
  ASSERT_EQ(names.size(), hatches.size());
  for (int i = 0; i < strata.GetSize(); ++i) {
    const auto& block = dynamic_cast<const CSpStratumBlock&>(*strata.GetAt(i));
    EXPECT_EQ(hatches[static_cast<std::size_t>(i)].fields.at(1),
              std::to_string(RgbOfColorref(block.GetPropColor().ref)));
    EXPECT_EQ(names[static_cast<std::size_t>(i)].fields.at(8), block.GetPropPtr()->GetName());
  }
  for (const DxfRecord& text : dump.Of("TEXT")) EXPECT_NEAR(text.Number(1), 0.4, 1e-12);
}

}  // namespace

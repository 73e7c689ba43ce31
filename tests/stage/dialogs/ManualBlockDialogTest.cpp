// The manual's pages on the block division (its 5.2 and the water column of its 10.1) and the rock
// bolts' range grid (its 13.6), held against the dialogs as a reader uses them. Each row of its
// table of automatic divisions is the block dialog's 自動分割 at every angle of the table: the
// start and the angle typed into their fields, the button pressed, every question answered Yes,
// and the blocks counted in the grid and the narrow ones read from the warning; the section of
// those rows that is no example is the one the manual prints. The end angle that shows as 10.0 is
// red or black as the manual's cuts make it; the water column of the example's blocks is empty
// where the manual says; and the range grid's row headers are those it quotes.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QString>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/geometry/DPoly.h"
#include "core/geometry/DPolyArray.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "platform/NumberText.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdDrainArrangeDlg.h"
#include "stage/dialogs/CmdStabBlockDlg.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/ManualTables.h"
#include "tests/support/PolyTestUtil.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/SampleSection.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

enum Id { kStartX = 5409, kAngle = 5412, kAuto = 5410, kGrid = 5411, kRangeGrid = 6235 };
constexpr Color kSteepColor{0x0000FF};
constexpr Color kTextColor{0};
constexpr const char* kTableHeading = "断面と開始点";
constexpr const char* kLostQuestionHead = "ブロックの中で終わる地層があります。";
const std::regex kNarrowCount("幅が高さの 1.5 倍より小さいブロックが(\\d+)個あります。");

// The example's case that the manual shows (測線 No.2), with its division of 8 blocks.
CCase& OpenExample(CManageCore& core) {
  LoadDocumentBody(core, std::filesystem::path(BRIXO_RESOURCES) / "Example.qxmd");
  return *core.GetActiveCase();
}

// The slope whose colluvium under a top soil is the slide mass of the table's other rows.
CCase& OpenColluvium(CManageCore& core) {
  core.InitCore(0);
  CCase& c = *core.GetActiveCase();
  FillTaperedTopSoilInput(c);
  c.GetBlockList().SetStratumIndex(StratumHolding(c.GetGround(), kTaperedTopSoilMass));
  return c;
}

std::vector<double> Positions(const CBlockList& list) {
  std::vector<double> xs;
  for (int i = 0; i < list.GetXSize(); ++i) xs.push_back(list.GetX(i));
  return xs;
}

// What a cell of the table says 自動分割 gives: a division of `blocks` blocks, `narrow` of them
// narrower than 1.5 times their height, made from `automatic` blocks when cuts were added where a
// stratum ends; the refusal for the block limit; or the failure message.
struct Cell {
  enum Kind { kDivided, kBeyondTheLimit, kCannotDivide } kind = kDivided;
  std::optional<int> automatic;
  int blocks = 0;
  int narrow = 0;
};

Cell ReadCell(const std::string& text) {
  Cell cell;
  if (text == "分割不可" || text == "上限超過") {
    cell.kind = text == "分割不可" ? Cell::kCannotDivide : Cell::kBeyondTheLimit;
    return cell;
  }
  std::smatch parts;
  if (!std::regex_match(text, parts, std::regex(R"((?:(\d+) → )?(\d+)（(\d+)）)"))) {
    throw std::runtime_error("「" + text + "」 is no cell of the table");
  }
  if (parts[1].matched) cell.automatic = std::stoi(parts[1]);
  cell.blocks = std::stoi(parts[2]);
  cell.narrow = std::stoi(parts[3]);
  return cell;
}

// The cuts a question about strata ending inside blocks offers: the x listed on its lines
// 「・地層：ブロック k（X = …～…）の X = a、b」.
int OfferedCuts(const std::string& question) {
  const std::string at = "の X = ";
  const std::string comma = "、";
  int cuts = 0;
  std::istringstream lines(question);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("・", 0) != 0) continue;
    for (std::size_t k = line.find(at); k != std::string::npos; k = line.find(comma, k + 1)) {
      ++cuts;
    }
  }
  return cuts;
}

// The quotation of the manual that opens with `opening` and that it cuts short with 「…」.
std::string QuotedOpening(const ManualTables& manual, const std::string& opening) {
  std::smatch said;
  const std::string& text = manual.Text();
  if (!std::regex_search(text, said, std::regex("「(" + opening + ".*?)…」"))) {
    throw std::runtime_error("the manual quotes nothing that opens with " + opening);
  }
  return said[1];
}

// The block dialog on a case, as the flow pane opens it beside the main window.
class BlockDialog {
 public:
  explicit BlockDialog(CCase& c) : dialog_(c) { EXPECT_TRUE(ShowActive(dialog_)); }

  // 自動分割 from the start at the angle, both typed into their fields; the boxes it showed.
  std::vector<MessageBoxCall> Divide(double start, double angle) {
    TypeField(Ctl<CExpEdit>(dialog_, kStartX), QString::number(start));
    TypeField(Ctl<CExpEdit>(dialog_, kAngle), QString::number(angle));
    const std::size_t before = TestUi().MessageBoxes().size();
    QTest::mouseClick(Ctl<QPushButton>(dialog_, kAuto), Qt::LeftButton);
    const std::vector<MessageBoxCall>& boxes = TestUi().MessageBoxes();
    return {boxes.begin() + static_cast<std::ptrdiff_t>(before), boxes.end()};
  }
  CSheetGrid& Grid() { return *Ctl<CSheetGrid>(dialog_, kGrid); }
  const CBlockList& Division() const { return dialog_.WorkingList(); }
  // The blocks the grid lists: a row for each cut.
  int GridBlocks() { return Grid().MaxRows() - 1; }

 private:
  CCmdStabBlockDlg dialog_;
};

// One division of a row of the table, the boxes it showed and what the grid then holds.
struct Measured {
  int blocks = 0;
  int narrow = 0;
  std::string warning;  // the narrow-block warning, when one came
};

// 自動分割 as the cell says it goes: Yes to every question, OK to every notice.
Measured DivideAsTheCellSays(BlockDialog& dialog, double start, double angle, const Cell& cell,
                             const ManualTables& manual) {
  const std::vector<double> before = Positions(dialog.Division());
  Measured measured;
  switch (cell.kind) {
    case Cell::kCannotDivide: {
      TestUi().ExpectMessageBox(MsgResult::Ok);
      const std::vector<MessageBoxCall> boxes = dialog.Divide(start, angle);
      EXPECT_EQ(boxes.size(), 1U);
      if (!boxes.empty()) {
        EXPECT_EQ(boxes.back().text.rfind(QuotedOpening(manual, "自動分割できません。"), 0), 0U)
            << boxes.back().text;
      }
      EXPECT_EQ(Positions(dialog.Division()), before);
      return measured;
    }
    case Cell::kBeyondTheLimit: {
      TestUi().ExpectMessageBox(MsgResult::Yes);
      TestUi().ExpectMessageBox(MsgResult::Ok);
      const std::vector<MessageBoxCall> boxes = dialog.Divide(start, angle);
      EXPECT_EQ(boxes.size(), 2U);
      if (boxes.size() == 2) {
        EXPECT_EQ(boxes[0].text.rfind(kLostQuestionHead, 0), 0U) << boxes[0].text;
        EXPECT_EQ(boxes[1].text.rfind(QuotedOpening(manual, "ブロックの中で終わる地層を、"), 0), 0U)
            << boxes[1].text;
      }
      EXPECT_EQ(Positions(dialog.Division()), before);
      return measured;
    }
    case Cell::kDivided:
      break;
  }
  if (cell.automatic) TestUi().ExpectMessageBox(MsgResult::Yes);
  if (cell.narrow > 0) TestUi().ExpectMessageBox(MsgResult::Yes);
  const std::vector<MessageBoxCall> boxes = dialog.Divide(start, angle);
  measured.blocks = dialog.GridBlocks();
  EXPECT_EQ(measured.blocks, dialog.Division().GetBlockSize());
  std::size_t next = 0;
  if (cell.automatic && next < boxes.size()) {
    const std::string& question = boxes[next++].text;
    EXPECT_EQ(question.rfind(kLostQuestionHead, 0), 0U) << question;
    EXPECT_EQ(measured.blocks - OfferedCuts(question), *cell.automatic);
  }
  std::smatch count;
  if (next < boxes.size() && std::regex_search(boxes[next].text, count, kNarrowCount)) {
    measured.narrow = std::stoi(count[1]);
    measured.warning = boxes[next++].text;
  }
  EXPECT_EQ(next, boxes.size()) << "boxes the table does not tell of";
  return measured;
}

// The colluvium slope the manual prints is the one the table's rows divide.
TEST(ManualBlockDialog, TheColluviumItPrintsIsTheSlopeItsTableDivides) {
  const ManualTables manual(BRIXO_MANUAL_SOURCE);
  const SampleSection slope = MakeTaperedTopSoilSection();
  const auto printed = [&manual](const std::string& line) {
    return ManualTables::PointList(manual.Values("崩積土の断面の線", line).at(0));
  };
  ExpectPoints(*slope.ground, printed("地表"));
  ASSERT_EQ(slope.strata->GetSize(), 2);
  ExpectPoints(*slope.strata->GetAt(0), printed("地層境界 1"));
  ExpectPoints(*slope.strata->GetAt(1), printed("地層境界 2"));
}

// Every cell of the table of automatic divisions, row by row, and the figures the text takes from
// it: the share of narrow blocks from x 55.5 at 5 to 30 degrees, and the sliver the cut at the top
// soil's end leaves beside an automatic cut at 30 degrees.
TEST(ManualBlockDialog, TheAutomaticDivisionsAreThoseOfItsTable) {
  const ManualTables manual(BRIXO_MANUAL_SOURCE);
  const ManualTables::Row head = manual.Head(kTableHeading);
  std::vector<double> angles;
  for (std::size_t i = 1; i < head.size(); ++i) {
    angles.push_back(ManualTables::Number(head[i].substr(0, head[i].find("°"))));
  }
  std::map<std::pair<double, double>, Measured> measured;  // by start and angle
  for (const ManualTables::Row& row : manual.Body(kTableHeading)) {
    SCOPED_TRACE(row.at(0));
    ASSERT_EQ(row.size(), angles.size() + 1);
    std::smatch start;
    ASSERT_TRUE(std::regex_search(row[0], start, std::regex("開始 X = ([0-9.]+)")));
    const double x = ManualTables::Number(start[1]);
    CManageCore core;
    CCase& c = row[0].rfind("例題", 0) == 0 ? OpenExample(core) : OpenColluvium(core);
    BlockDialog dialog(c);
    for (std::size_t i = 0; i < angles.size(); ++i) {
      SCOPED_TRACE(angles[i]);
      const Cell cell = ReadCell(row[i + 1]);
      const Measured got = DivideAsTheCellSays(dialog, x, angles[i], cell, manual);
      if (cell.kind != Cell::kDivided) continue;
      EXPECT_EQ(got.blocks, cell.blocks);
      EXPECT_EQ(got.narrow, cell.narrow);
      measured[{x, angles[i]}] = got;
    }
  }

  const std::vector<double> share = manual.Numbers(
      "X = ([0-9.]+) から ([0-9]+)～([0-9]+)° で分割すると、([0-9]+)～([0-9]+) 個のブロックのうち "
      "([0-9]+)～([0-9]+) 個");
  ASSERT_EQ(share.size(), 7U);
  int fewest = 0, most = 0, fewestNarrow = 0, mostNarrow = 0;
  for (const auto& [at, got] : measured) {
    if (at.first != share[0] || at.second < share[1] || at.second > share[2]) continue;
    if (fewest == 0 || got.blocks < fewest) fewest = got.blocks;
    most = std::max(most, got.blocks);
    if (fewestNarrow == 0 || got.narrow < fewestNarrow) fewestNarrow = got.narrow;
    mostNarrow = std::max(mostNarrow, got.narrow);
  }
  EXPECT_EQ(share[3], fewest);
  EXPECT_EQ(share[4], most);
  EXPECT_EQ(share[5], fewestNarrow);
  EXPECT_EQ(share[6], mostNarrow);

  const std::vector<double> sliver = manual.Numbers(
      "崩積土を X = ([0-9.]+) から ([0-9]+)° で分割すると、警告の最も幅の狭いブロックは幅 b = "
      "([0-9.]+) m、高さ H = ([0-9.]+) m");
  ASSERT_EQ(sliver.size(), 4U);
  const auto warned = measured.find({sliver[0], sliver[1]});
  ASSERT_NE(warned, measured.end());
  EXPECT_NE(warned->second.warning.find("幅 b = " + FormatFixed(sliver[2], 3) +
                                        " m、高さ H = " + FormatFixed(sliver[3], 3) + " m"),
            std::string::npos)
      << warned->second.warning;
}

// The end angle is shown to one decimal and red when it is steeper than 10 degrees before
// rounding: the example's top soil cut at the manual's two positions shows 10.0 for block 2 both
// times, black and red.
TEST(ManualBlockDialog, AnEndAngleShownAsTenIsRedOnlyWhenSteeperThanTen) {
  const ManualTables manual(BRIXO_MANUAL_SOURCE);
  const std::vector<double> printed = manual.Numbers(
      "例題の表土を X = 0、([0-9.]+)、30 で分割すると ([0-9]+) 番のブロックの角度 ([0-9.]+)° は"
      "「([0-9.]+)」で黒、X = 0、([0-9.]+)、30 で分割すると ([0-9.]+)° で「([0-9.]+)」で赤");
  ASSERT_EQ(printed.size(), 7U);
  const int block = static_cast<int>(printed[1]);
  const struct {
    double cut;
    double angle;
    double shown;
    Color colour;
  } cases[] = {{printed[0], printed[2], printed[3], kTextColor},
               {printed[4], printed[5], printed[6], kSteepColor}};
  constexpr double kDegree = 180 / 3.14159265358979323846;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cut);
    CManageCore core;
    CCase& example = OpenExample(core);
    Divide(example, CDPoint(27.0, 14.0), {0, c.cut, 30});
    const CBlockList& blocks = example.GetBlockList();
    ASSERT_GE(blocks.GetBlockSize(), block);
    EXPECT_NEAR(blocks.GetBlockPtr(block - 1)->GetEndAngle(blocks.IsRightUpper()) * kDegree,
                c.angle, 5e-4);
    BlockDialog dialog(example);
    const int row = block + 1;  // the block's far-side cut
    EXPECT_EQ(dialog.Grid().Text(CCmdStabBlockDlg::kColAngle, row).toStdString(),
              FormatFixed(c.shown, 1));
    EXPECT_EQ(dialog.Grid().ForeColor(CCmdStabBlockDlg::kColAngle, row), c.colour);
  }
}

// The water column gives each cut the level of the block below it: the example's block whose base
// the water crosses shows no level at its upper cut, whose row is the dry block's above it, and
// its own level at its lower cut.
TEST(ManualBlockDialog, TheWaterColumnIsEmptyAtTheUpperCutOfTheCrossedBlock) {
  const ManualTables manual(BRIXO_MANUAL_SOURCE);
  const std::vector<double> printed = manual.Numbers(
      "図 5-3 では、水位が底面と交わる ([0-9]+) 番のブロックの上側の X = ([0-9.]+) の行が空欄です");
  ASSERT_EQ(printed.size(), 2U);
  const int number = static_cast<int>(printed[0]);
  CManageCore core;
  CCase& example = OpenExample(core);
  const CBlockList& blocks = example.GetBlockList();
  ASSERT_GE(blocks.GetBlockSize(), number);
  const CBlock& crossed = *blocks.GetBlockPtr(number - 1);
  double waterLower = 0;
  double waterUpper = 0;
  crossed.GetWaterLev(waterLower, waterUpper);  // the slope rises to the right
  EXPECT_GT(waterLower, crossed.GetLeftBottomY());
  EXPECT_EQ(waterUpper, crossed.GetRightBottomY()) << "taken as the base where it lies below it";
  EXPECT_EQ(crossed.GetRightX(), printed[1]);

  BlockDialog dialog(example);
  CSheetGrid& grid = dialog.Grid();
  const int upperRow = number;  // the far-side cut of the block above
  EXPECT_EQ(grid.Text(CCmdStabBlockDlg::kColX, upperRow).toStdString(), FormatFixed(printed[1], 4));
  EXPECT_TRUE(grid.Text(CCmdStabBlockDlg::kColWater, upperRow).isEmpty());
  EXPECT_EQ(grid.Text(CCmdStabBlockDlg::kColWater, number + 1).toStdString(),
            FormatFixed(waterLower, 4));
}

// The range grid names its rows as the manual quotes them: the row that the next picked point
// fills is marked, the upper one when the dialog opens.
TEST(ManualBlockDialog, TheBoltRangeRowsAreNamedAsQuoted) {
  const ManualTables manual(BRIXO_MANUAL_SOURCE);
  std::smatch quoted;
  const std::string& text = manual.Text();
  ASSERT_TRUE(std::regex_search(
      text, quoted,
      std::regex("行の見出しは、1 行目が「(.*?)」か「(.*?)」、2 行目が「(.*?)」か「(.*?)」で")));
  CManageCore core;
  CCase& example = OpenExample(core);
  example.GetPrmReinf().arrangeCheck = 1;  // ［ロックボルトの配置条件を入力する］, as the tutorial
  CCmdDrainArrangeDlg dialog(example);
  const CSheetGrid& grid = *Ctl<CSheetGrid>(dialog, kRangeGrid);
  const auto header = [&grid](int row) {
    return grid.Text(CSheetGrid::kRowHeaderCol, row).toStdString();
  };
  const auto shown = [&quoted](int group) { return ManualTables::Unescaped(quoted[group]); };
  EXPECT_EQ(header(1), shown(1));
  EXPECT_EQ(header(2), shown(3));
  dialog.SetPoint(18.0, 10.0);  // the upper point picked: the lower one is next
  EXPECT_EQ(header(1), shown(2));
  EXPECT_EQ(header(2), shown(4));
  dialog.OnCancel();
}

}  // namespace

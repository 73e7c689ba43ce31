// The block dialog where a stratum above the base ends inside a block, or lies in it as a lens:
// its OK and its automatic division offer the cuts that take the stratum in, and ask again until
// none is left out. The manual quotes these messages, and the dialog's others, word for word.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/case/Case.h"
#include "core/geometry/DPoly.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpStratum.h"
#include "platform/FrameMessages.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdStabBlockDlg.h"
#include "tests/stage/dialogs/BlockDlgTestSupport.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/SampleSection.h"

namespace {

// The block dialog on the slope whose top soil tapers to the ground inside the end blocks of a
// division every 7 m.
class TaperedTopSoilDlgTest : public BlockDlgTest {
 protected:
  TaperedTopSoilDlgTest() {
    FillTaperedTopSoilInput(Case());
    Case().GetBlockList().SetStratumIndex(StratumHolding(Case().GetGround(), kTaperedTopSoilMass));
    Case().SetModify(false);
  }
  void DivideAt(const std::vector<double>& xs) {
    CBlockList& blocks = Case().GetBlockList();
    blocks.CopyStX(xs);
    blocks.CreateBlock(nullptr, nullptr);
    blocks.SetConfirmed(false);
  }
  // No text of the grid shows the unset value as a number.
  void ExpectNoUnsetValueShown() {
    for (int row = 1; row <= Grid().MaxRows(); ++row) {
      for (int col = 1; col <= CCmdStabBlockDlg::kColCount; ++col) {
        EXPECT_FALSE(Grid().Text(col, row).contains(QStringLiteral("00000000"))) << row;
      }
    }
  }
};

constexpr const char* kLostTopSoil =
    "ブロックの中で終わる地層があります。その地層は、そのブロックの重量と上端に入りません。\n"
    "・表土：ブロック 1（X = 48.000～56.000）の X = 52.000\n"
    "・表土：ブロック 7（X = 6.000～13.000）の X = 10.000\n\nこれらの X 座標に分割位置を追加"
    "しますか？\n［いいえ］のときは、この分割を採用せずに画面に戻ります。";

// OK names the top soil, the two end blocks and where it ends in them. No leaves the dialog open
// and takes nothing; Yes cuts there, runs the division's own checks on the new cuts (the blocks
// are narrower than 1.5 times their height) and takes it.
TEST_F(TaperedTopSoilDlgTest, OkOffersCutsWhereAStratumEndsInsideABlock) {
  const std::vector<double> typed = {56, 48, 41, 34, 27, 20, 13, 6};
  DivideAt(typed);
  CCmdStabBlockDlg& d = Open();
  TestUi().ExpectMessageBox(MsgResult::No, kLostTopSoil);
  Press(1);
  FlushDeletes();
  ASSERT_FALSE(TestUi().MessageBoxes().empty());
  EXPECT_EQ(TestUi().LastMessageBox().buttons, MsgButtons::YesNo);
  ASSERT_FALSE(dlg_.isNull());
  EXPECT_EQ(Positions(d.WorkingList()), typed);
  EXPECT_FALSE(Case().GetBlockList().IsConfirmed());
  EXPECT_FALSE(Case().IsModified());
  SaveShot(d, "CCmdStabBlockDlg_lostTopSoil");

  TestUi().ExpectMessageBox(MsgResult::Yes, kLostTopSoil);
  TestUi().ExpectMessageBox(MsgResult::Yes);  // narrower than 1.5 H
  Press(1);
  FlushDeletes();
  ASSERT_FALSE(TestUi().MessageBoxes().empty());
  EXPECT_EQ(TestUi().LastMessageBox().text.rfind(kNarrowHead, 0), 0u);
  EXPECT_TRUE(dlg_.isNull());
  const CBlockList& taken = Case().GetBlockList();
  std::vector<double> xs = Positions(taken);
  for (double& x : xs) x = RoundOff(x, 0.001);  // the ends of the mass as they are shown
  EXPECT_EQ(xs, (std::vector<double>{56, 52, 48, 41, 34, 27, 20, 13, 10, 6}));
  EXPECT_TRUE(taken.IsConfirmed());
  EXPECT_TRUE(taken.FindLostStrata().empty());
}

// 自動分割 from either pointed end of the slide mass finds no block: it says where to start and
// keeps the positions. From the middle at 80 degrees it divides; the top soil's ends are offered
// as cuts, and every cut has its ground and slip point: no grid cell and no warning shows the
// unset value, and the head cut, where the mass ends in a point, is 0 high.
TEST_F(TaperedTopSoilDlgTest, AutomaticDivisionNeverShowsACutWithoutItsPoints) {
  DivideAt({56, 48, 41, 34, 27, 20, 13, 10, 6});
  CCmdStabBlockDlg& d = Open();
  const std::vector<double> before = Positions(d.WorkingList());
  Angle().SetDouble(80);
  for (const double start : {6.0, 56.0}) {
    SCOPED_TRACE(start);
    StartX().SetDouble(start);
    TestUi().ExpectMessageBox(MsgResult::Ok, kCannotDivide);
    Press(kAuto);
    EXPECT_EQ(Positions(d.WorkingList()), before);
    EXPECT_EQ(Grid().MaxRows(), static_cast<int>(before.size()));
  }

  StartX().SetDouble(30);
  TestUi().ExpectMessageBox(MsgResult::Yes);  // the top soil's ends
  TestUi().ExpectMessageBox(MsgResult::Yes);  // narrower than 1.5 H
  Press(kAuto);
  const std::vector<MessageBoxCall>& boxes = TestUi().MessageBoxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[boxes.size() - 2].text.rfind("ブロックの中で終わる地層があります。", 0), 0u);
  const std::string& warning = boxes.back().text;
  EXPECT_EQ(warning.rfind(kNarrowHead, 0), 0u) << warning;
  EXPECT_EQ(warning.find("00000000"), std::string::npos) << warning;
  const CBlockList& work = d.WorkingList();
  EXPECT_GT(work.GetBlockSize(), 100);
  EXPECT_EQ(work.FindCutWithoutPoints(), std::nullopt);
  EXPECT_TRUE(work.FindLostStrata().empty());
  EXPECT_EQ(Grid().MaxRows(), work.GetBlockSize() + 1);
  ExpectNoUnsetValueShown();
  EXPECT_EQ(Grid().Text(CCmdStabBlockDlg::kColHeight, 1), "0.0000");
  SaveShot(d, "CCmdStabBlockDlg_autoFromTheMiddle");
}

// 自動分割 on a slope whose slide mass lies under 2 m of top soil: from the head at 10° and 30°
// every division has blocks narrower than high, and the warning says what they do to the
// minimum. The division angle is measured to the slide mass's top, so the grid's 角度 (the
// diagonal to the ground) is steeper, as the failure message says.
TEST_F(BlockDlgTest, AnAutomaticDivisionUnderATopStratumIsWarnedOfWithTheMeasuredEffect) {
  FillShallowMassUnderTopSoilInput(Case());
  Case().GetBlockList().SetStratumIndex(
      StratumHolding(Case().GetGround(), kShallowMassUnderTopSoil));
  Case().SetModify(false);
  CCmdStabBlockDlg& d = Open();
  EXPECT_EQ(Ctl<QComboBox>(d, kStratum)->currentText(), QStringLiteral("地層2（崩積土）"));
  for (const double angle : {10.0, 30.0}) {
    SCOPED_TRACE(angle);
    StartX().SetDouble(62);
    Angle().SetDouble(angle);
    TestUi().ExpectMessageBox(MsgResult::Yes);
    Press(kAuto);
    const CBlockList& work = d.WorkingList();
    ASSERT_GT(work.GetBlockSize(), 2);
    const MessageBoxCall& warning = TestUi().LastMessageBox();
    EXPECT_EQ(warning.text, NarrowWarning(work));
    EXPECT_EQ(warning.icon, MsgIcon::Warning);
    const CBlockList::NarrowBlocks narrow = work.FindNarrowBlocks();
    EXPECT_LT(narrow.width, narrow.height);
    for (int row = 2; row <= Grid().MaxRows(); ++row) {
      EXPECT_GT(-SpreadGetDbl(Grid(), CCmdStabBlockDlg::kColAngle, row), angle) << row;
    }
  }
  SaveShot(d, "CCmdStabBlockDlg_underTopSoil");
}

// The block dialog on a slide mass in a bowl, with a lens just above the bowl's bottom and a thin
// top soil that ends over it (MakeBowlSection).
class BowlDlgTest : public BlockDlgTest {
 protected:
  BowlDlgTest() {
    FillSectionInput(Case(), MakeBowlSection());
    CBlockList& blocks = Case().GetBlockList();
    blocks.SetStratumIndex(StratumHolding(Case().GetGround(), kBowlMass));
    blocks.CopyStX(kTyped);
    blocks.CreateBlock(nullptr, nullptr);
    blocks.SetConfirmed(false);
    Case().SetModify(false);
  }

  // Cut at 10, 20, 40 and the mass's head (49.6875), the lens lies under block 2's base chord.
  const std::vector<double> kTyped = {50, 40, 20, 10};
};

constexpr const char* kLostTopSoilOverTheBowl =
    "ブロックの中で終わる地層があります。その地層は、そのブロックの重量と上端に入りません。\n"
    "・表土：ブロック 2（X = 20.000～40.000）の X = 31.000\n\nこれらの X 座標に分割位置を追加"
    "しますか？\n［いいえ］のときは、この分割を採用せずに画面に戻ります。";
constexpr const char* kLostLensInTheBowl =
    "追加した分割位置で分割し直したブロックにも、ブロックの中で終わる地層があります。その地層は、"
    "そのブロックの重量と上端に入りません。\n・レンズ：ブロック 2（X = 31.000～40.000）の X = "
    "34.000\n・レンズ：ブロック 3（X = 20.000～31.000）の X = 26.000\n\nこれらの X 座標に分割"
    "位置を追加しますか？\n［いいえ］のときは、この分割を採用せずに画面に戻ります。";

constexpr const char* kLostBeyondTheLimit =
    "ブロックの中で終わる地層を、ブロック数の上限（300）以内の分割位置の追加では取り込めません。"
    "この分割は採用できません。\n\n分割位置を減らすか、変えてください。";

// OK names the top soil ending inside block 2. Cut there, the base chords come down to the lens,
// which now rises above them in two blocks: OK asks again on the new blocks, No takes the first
// cut back as well and leaves the dialog open, and Yes to both takes a division that leaves no
// stratum out.
TEST_F(BowlDlgTest, OkAsksAgainUntilNoStratumIsLeftOut) {
  CCmdStabBlockDlg& d = Open();
  const std::vector<double> typed = Positions(d.WorkingList());
  TestUi().ExpectMessageBox(MsgResult::Yes, kLostTopSoilOverTheBowl);
  TestUi().ExpectMessageBox(MsgResult::No, kLostLensInTheBowl);
  Press(1);
  FlushDeletes();
  ASSERT_FALSE(dlg_.isNull());
  EXPECT_EQ(Positions(d.WorkingList()), typed);
  EXPECT_EQ(Grid().MaxRows(), static_cast<int>(typed.size()));
  EXPECT_FALSE(Case().IsModified());

  TestUi().ExpectMessageBox(MsgResult::Yes, kLostTopSoilOverTheBowl);
  TestUi().ExpectMessageBox(MsgResult::Yes, kLostLensInTheBowl);
  TestUi().ExpectMessageBox(MsgResult::Yes);  // narrower than 1.5 H
  Press(1);
  FlushDeletes();
  ASSERT_FALSE(TestUi().MessageBoxes().empty());
  EXPECT_EQ(TestUi().LastMessageBox().text.rfind(kNarrowHead, 0), 0u);
  EXPECT_TRUE(dlg_.isNull());
  const CBlockList& taken = Case().GetBlockList();
  EXPECT_EQ(taken.GetBlockSize(), 6);
  EXPECT_TRUE(taken.FindLostStrata().empty());
}

// 自動分割 from x 49 at 5 degrees leaves the top soil's end inside a block, and its cut brings the
// lens above the base: it is asked about again and the division taken only when nothing is left
// out. From 49.5 the walk's 304 blocks with the top soil's and the lens's ends pass the limit: the
// dialog says so and keeps the positions it had.
TEST_F(BowlDlgTest, AutomaticDivisionAsksAgainAndStopsAtTheLimit) {
  CCmdStabBlockDlg& d = Open();
  Angle().SetDouble(5);
  StartX().SetDouble(49);
  TestUi().ExpectMessageBox(MsgResult::Yes);  // the top soil's end
  TestUi().ExpectMessageBox(MsgResult::Yes);  // the lens's ends, on the new blocks
  TestUi().ExpectMessageBox(MsgResult::Yes);  // narrower than 1.5 H
  Press(kAuto);
  const std::vector<MessageBoxCall>& boxes = TestUi().MessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text.rfind("ブロックの中で終わる地層があります。", 0), 0u) << boxes[0].text;
  EXPECT_EQ(boxes[1].text.rfind("追加した分割位置で分割し直したブロックにも、", 0), 0u)
      << boxes[1].text;
  EXPECT_EQ(boxes[2].text.rfind(kNarrowHead, 0), 0u) << boxes[2].text;
  EXPECT_TRUE(d.WorkingList().FindLostStrata().empty());
  EXPECT_EQ(d.WorkingList().GetBlockSize(), 8);

  const std::vector<double> divided = Positions(d.WorkingList());
  StartX().SetDouble(49.5);
  TestUi().ExpectMessageBox(MsgResult::Yes);
  TestUi().ExpectMessageBox(MsgResult::Ok, kLostBeyondTheLimit);
  Press(kAuto);
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[4].icon, MsgIcon::Warning);
  EXPECT_EQ(Positions(d.WorkingList()), divided);
  EXPECT_TRUE(d.WorkingList().FindLostStrata().empty());
}

constexpr const char* kThickestCut =
    "一つのブロックの中に収まる地層には、両端のほかに最も厚い所にも分割位置を追加します。ブロック"
    "の重量は分割位置での高さから台形で求めるので、両端だけで分割すると、その地層の厚さが重量に"
    "入りません。";

// A lens whose soil has no name, inside one block of a flat slide mass: the question names it as
// the stratum combo does (地層n) and gives its block once, with the three x to cut at on one line.
TEST_F(BlockDlgTest, ALensInsideOneBlockIsNamedOnceWithItsThreeCuts) {
  const SampleSoil soils[] = {
      {CDPoint(5.0, 6.0), "崩積土", Color::Rgb(200, 170, 120), 19.0, 20.0, 30.0, 5.0},
      {CDPoint(5.0, 0.0), "基盤岩", Color::Rgb(160, 140, 110), 21.0, 22.0, 35.0, 50.0},
  };
  FillSectionInput(
      Case(), MakeRecognisedSection(
                  {{0, 10}, {40, 10}},
                  {{{0, 4}, {40, 4}}, {{12, 8}, {15, 9}, {18, 8}, {15, 7}, {12, 8}}}, soils, {}));
  const CDPolyArray& strata = *Case().GetGround().GetPolyArray();
  const CDPoint inTheLens(15, 8);
  const CDPoly* lens = strata.FindSmallestPolygon(inTheLens);
  ASSERT_NE(lens, nullptr);
  ASSERT_EQ(dynamic_cast<const CSpStratumBlock&>(*lens).GetPropPtr()->GetName(), "");
  int lensIndex = -1;
  for (int i = 0; i < strata.GetSize(); ++i) {
    if (strata.GetAt(i) == lens) lensIndex = i;
  }
  CBlockList& blocks = Case().GetBlockList();
  blocks.SetStratumIndex(StratumHolding(Case().GetGround(), CDPoint(5, 6)));
  blocks.CopyStX({0, 10, 20, 30, 40});
  blocks.CreateBlock(nullptr, nullptr);
  int lensBlock = -1;
  for (int b = 0; b < blocks.GetBlockSize(); ++b) {
    if (blocks.GetBlockPtr(b)->GetLeftX() == 10) lensBlock = b;
  }
  ASSERT_GE(lensBlock, 0);
  Case().SetModify(false);

  Open();
  TestUi().ExpectMessageBox(
      MsgResult::No,
      "ブロックの中で終わる地層があります。その地層は、そのブロックの重量と上端に入りません。\n"
      "・地層" +
          std::to_string(lensIndex + 1) + "：ブロック " + std::to_string(lensBlock + 1) +
          "（X = 10.000～20.000）の X = 12.000、15.000（最も厚い所）、18.000\n\n" + kThickestCut +
          "\n\nこれらの X 座標に分割位置を追加しますか？\n［いいえ］のときは、この分割を採用せずに"
          "画面に戻ります。");
  Press(1);
  FlushDeletes();
  EXPECT_FALSE(dlg_.isNull());
  EXPECT_EQ(TestUi().MessageBoxes().size(), 1U);
}

// The manual quotes the block dialog's messages word for word (the lines as it breaks them
// aside): those the tests above expect, the rebuilt blocks' question by its opening, and the
// narrow-block warning with its numbers as the manual's placeholders (n, k, …).
TEST(BlockDlgManualTest, QuotesTheDialogsMessagesWordForWord) {
  std::ifstream in(BRIXO_MANUAL_SOURCE);
  std::ostringstream source;
  source << in.rdbuf();
  // The text without its line breaks: a quote's "\" before a line break, and the breaks.
  const auto unbroken = [](std::string text) {
    for (const std::string br : {"\\\n", "\n"}) {
      for (std::size_t at; (at = text.find(br)) != std::string::npos;) text.erase(at, br.size());
    }
    return text;
  };
  const std::string manual = unbroken(source.str());
  const std::string again = kLostLensInTheBowl;
  const std::string opening =
      again.substr(0, again.find("あります。") + std::string("あります。").size());
  std::string narrow = NarrowWarning(3, 12, 1.25, 2.5);
  narrow = std::regex_replace(narrow, std::regex("ブロックが3個"), "ブロックがn個");
  narrow = std::regex_replace(narrow, std::regex("ブロック 12：幅 b = 1.250 m、高さ H = 2.500 m"),
                              "ブロック k：幅 b = … m、高さ H = … m");
  for (const std::string& quote :
       {"「" + std::string(kChooseStratum) + "」", "「" + std::string(kCannotDivide) + "」",
        "「" + std::string(kLostTopSoil) + "」", "「" + std::string(kLostBeyondTheLimit) + "」",
        "「" + std::string(kThickestCut) + "」", "「" + opening + "…」", "「" + narrow + "」"}) {
    EXPECT_NE(manual.find(unbroken(quote)), std::string::npos) << quote;
  }
}

}  // namespace

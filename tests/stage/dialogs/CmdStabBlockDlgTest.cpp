#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/case/Case.h"
#include "core/geometry/DPoly.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpSlide.h"
#include "core/section/SpStratum.h"
#include "core/section/StratumProp.h"
#include "platform/Archive.h"
#include "platform/FrameMessages.h"
#include "stage/controls/ExpButton.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdStabBlockAddDlg.h"
#include "stage/dialogs/CmdStabBlockDlg.h"
#include "tests/stage/dialogs/BlockDlgTestSupport.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/SampleSection.h"

namespace {

TEST_F(BlockDlgTest, OpensOnTheCasesDivision) {
  CCmdStabBlockDlg& d = Open();
  EXPECT_EQ(d.windowTitle(), "ブロック分割");
  const CBlockList& blocks = Case().GetBlockList();
  QComboBox* stratum = Ctl<QComboBox>(d, kStratum);
  const CDPolyArray& strata = *Case().GetGround().GetPolyArray();
  ASSERT_EQ(stratum->count(), strata.GetSize());
  EXPECT_EQ(stratum->itemText(1).toStdString(), strata.GetAt(1)->GetName() + "（風化岩）");
  EXPECT_EQ(stratum->currentIndex(), blocks.GetStratumIndex());
  EXPECT_TRUE(StartX().text().isEmpty());  // the sample's start x is unset
  EXPECT_TRUE(Ctl<QCheckBox>(d, kShowGround)->isChecked());
  EXPECT_TRUE(Ctl<QCheckBox>(d, kMouseInput)->isChecked());
  EXPECT_EQ(Ctl<CExpButton>(d, kZoomIn)->toolTip(), "図拡大");
  EXPECT_EQ(Ctl<CExpButton>(d, kZoomReset)->toolTip(), "図縮小");

  // One row per cut, walking from block 1; the start cut has no end angle.
  CSheetGrid& grid = Grid();
  ASSERT_EQ(grid.MaxRows(), blocks.GetBlockSize() + 1);
  EXPECT_EQ(grid.Text(5, 1), "－");
  for (int row = 1; row <= grid.MaxRows(); ++row) {
    EXPECT_NEAR(SpreadGetDbl(grid, 1, row), blocks.GetX(row - 1), 1e-4) << row;
  }
  const CBlock& first = *blocks.GetBlockPtr(0);
  const bool rightUpper = Case().IsRightUpper();
  EXPECT_NEAR(SpreadGetDbl(grid, 2, 2), rightUpper ? first.GetLeftTopY() : first.GetRightTopY(),
              1e-4);
  EXPECT_NEAR(SpreadGetDbl(grid, 4, 1), first.GetH(rightUpper), 1e-4);
  EXPECT_TRUE(grid.Lock(2, 1));
  EXPECT_FALSE(grid.Lock(1, 1));
  SaveShot(d, "CCmdStabBlockDlg");
}

TEST_F(BlockDlgTest, WithoutBlocksTheGridHasNoRowsAndAnEmptyStartXIsUnset) {
  Case().GetBlockList().DeleteBlockArray();
  Case().GetBlockList().SetStartX(12.5);
  CCmdStabBlockDlg& d = Open();
  EXPECT_EQ(Grid().MaxRows(), 0);
  EXPECT_EQ(StartX().text(), "12.500");
  StartX().clear();
  d.StoreInput();
  EXPECT_EQ(d.WorkingList().GetStartX(), kNoValue);
}

// The preview zooms between 1 and 100 times; a step out at 1 keeps the pan it has.
TEST_F(BlockDlgTest, PreviewZoomStaysWithinOneToAHundred) {
  CCmdStabBlockDlg& d = Open();
  CBlockPreview& preview = d.Preview();
  QWidget* area = Ctl<QWidget>(d, kPreview);
  ASSERT_EQ(area, &preview);

  QTest::mousePress(area, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 50));
  QTest::mouseMove(area, QPoint(70, 40));
  QTest::mouseRelease(area, Qt::MiddleButton, Qt::NoModifier, QPoint(70, 40));
  EXPECT_EQ(preview.Pan(), QPoint(20, -10));
  preview.WheelStep(-120);
  EXPECT_EQ(preview.Zoom(), 1.0);
  EXPECT_EQ(preview.Pan(), QPoint(20, -10));

  preview.WheelStep(120);
  EXPECT_EQ(preview.Zoom(), 1.25);
  EXPECT_EQ(preview.Pan(), QPoint(25, -12));
  for (int i = 0; i < 30; ++i) Press(kZoomIn);
  EXPECT_EQ(preview.Zoom(), 100.0);
  preview.WheelStep(120);
  EXPECT_EQ(preview.Zoom(), 100.0);
  for (int i = 0; i < 40; ++i) preview.WheelStep(-120);
  EXPECT_EQ(preview.Zoom(), 1.0);

  Press(kZoomReset);
  EXPECT_EQ(preview.Zoom(), 1.0);
  EXPECT_EQ(preview.Pan(), QPoint());
}

// A click in the preview sets the start x, rounded to 0.001; with Shift it snaps to the slide
// mass's nearest point, but only while 元地形の表示 is on.
TEST_F(BlockDlgTest, ShiftClickSnapsOnlyWhileTheGroundIsShown) {
  struct Row {
    bool showGround;
    bool shift;
    bool snaps;
  };
  for (const Row& row : {Row{true, true, true}, Row{false, true, false}, Row{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << row.showGround << row.shift);
    CCmdStabBlockDlg& d = Open();
    Ctl<QCheckBox>(d, kShowGround)->setChecked(row.showGround);
    Ctl<QComboBox>(d, kStratum)->setFocus();
    const QPoint at(d.Preview().width() / 3, d.Preview().height() / 2);
    CDPoint expected = d.Preview().ToWorld(at);
    expected.x = RoundOff(expected.x, 0.001);
    expected.y = RoundOff(expected.y, 0.001);
    if (row.snaps) {
      double distance = 0;
      int index = 0;
      expected = SlideMass().FindNearPoint(&expected, distance, index);
    }
    QTest::mouseClick(&d.Preview(), Qt::LeftButton, row.shift ? Qt::ShiftModifier : Qt::NoModifier,
                      at);
    EXPECT_DOUBLE_EQ(d.WorkingList().GetStartX(), expected.x);
    EXPECT_EQ(StartX().text().toStdString(), DblToText(3, expected.x));
    delete dlg_.data();
  }
}

// With the grid holding the focus a click replaces the active row's position; on an inserted
// empty row, which has no position yet, it changes nothing.
TEST_F(BlockDlgTest, AClickWithTheGridFocusedGoesToTheActiveRow) {
  CCmdStabBlockDlg& d = Open();
  const std::vector<double> before = Positions(d.WorkingList());
  CSheetGrid& grid = Grid();
  grid.setFocus();
  grid.SetActiveCell(1, 3);
  d.UpdateMouseMark();
  EXPECT_EQ(grid.Text(1, CSheetGrid::kHeaderRow), "X座標 (m)\n※");
  EXPECT_EQ(Ctl<QLabel>(d, kStartLabel)->text(), "　分割開始X座標：");

  const QPoint at = d.Preview().mapFromGlobal(d.Preview().mapToGlobal(QPoint(0, 0)));
  const double lo = before[1] < before[3] ? before[1] : before[3];
  const double hi = before[1] < before[3] ? before[3] : before[1];
  // A device point whose world x lies between positions 2 and 4.
  QPoint target = at;
  for (int px = 0; px < d.Preview().width(); ++px) {
    const double x = RoundOff(d.Preview().ToWorld(QPoint(px, 10)).x, 0.001);
    if (x > lo + 0.1 && x < hi - 0.1) {
      target = QPoint(px, 10);
      break;
    }
  }
  const double clicked = RoundOff(d.Preview().ToWorld(target).x, 0.001);
  QTest::mouseClick(&d.Preview(), Qt::LeftButton, Qt::NoModifier, target);
  std::vector<double> expected = before;
  expected[2] = clicked;
  EXPECT_EQ(Positions(d.WorkingList()), expected);
  EXPECT_TRUE(grid.hasFocus());

  Press(kInsert);  // an empty row 3; the positions stay
  grid.setFocus();
  grid.SetActiveCell(1, grid.MaxRows());
  QTest::mouseClick(&d.Preview(), Qt::LeftButton, Qt::NoModifier, target);
  EXPECT_EQ(Positions(d.WorkingList()), expected);

  Ctl<QCheckBox>(d, kMouseInput)->setChecked(false);
  EXPECT_EQ(grid.Text(1, CSheetGrid::kHeaderRow), "X座標 (m)");
}

TEST_F(BlockDlgTest, AutomaticDivisionFromTheStartXAtTheTypedAngle) {
  Case().GetBlockList().SetAngle(0);  // a new case's angle, which divides nothing
  CCmdStabBlockDlg& d = Open();
  EXPECT_TRUE(Angle().text().isEmpty());
  StartX().SetDouble(20);
  TestUi().ExpectMessageBox(MsgResult::Ok, kCannotDivide);
  Press(kAuto);
  EXPECT_EQ(Positions(d.WorkingList()), Positions(before_.GetBlockList()));

  Angle().SetDouble(30);
  // Diagonals at 30° on this slope cut blocks narrower than 1.5 times their height; they are
  // kept.
  TestUi().ExpectMessageBox(MsgResult::Yes);
  Press(kAuto);
  EXPECT_EQ(TestUi().LastMessageBox().text.rfind(kNarrowHead, 0), 0u);
  const CBlockList& work = d.WorkingList();
  EXPECT_GT(work.GetBlockSize(), 1);
  EXPECT_EQ(Grid().MaxRows(), work.GetBlockSize() + 1);
  EXPECT_EQ(work.GetStartX(), 20);
  EXPECT_EQ(work.GetAngle(), 30);
  ExpectCaseUnchanged();
  EXPECT_EQ(Case().GetBlockList().GetAngle(), 0);

  // Without a start x nothing can be walked: said, and the division stays.
  const std::vector<double> divided = Positions(work);
  StartX().clear();
  TestUi().ExpectMessageBox(MsgResult::Ok, kCannotDivide);
  Press(kAuto);
  EXPECT_EQ(Positions(work), divided);
}

// The angle a document carries is shown; changing only it is a change OK stores.
TEST_F(BlockDlgTest, TheStoredAngleIsShownAndAChangedOneStored) {
  Case().GetBlockList().SetAngle(30);
  Case().GetBlockList().SetConfirmed(true);
  Case().SetModify(false);
  Open();
  EXPECT_EQ(Angle().text(), "30.0");
  Angle().SetDouble(35);
  TestUi().ExpectMessageBox(MsgResult::Yes, kClearQuestion);
  Press(1);
  EXPECT_EQ(Case().GetBlockList().GetAngle(), 35);
  EXPECT_TRUE(Case().IsModified());
}

// 削除 asks about the selected rows; a selection that reaches past the last position deletes up
// to it.
TEST_F(BlockDlgTest, DeleteRemovesTheSelectedPositions) {
  struct Row {
    int first;
    int last;
    MsgResult answer;
    const char* question;
    std::vector<int> removed;  // 1-based
  };
  const std::vector<double> all = Positions(Case().GetBlockList());
  ASSERT_EQ(all.size(), 7U);
  const std::string one = "X = " + DblToText(3, all[1]) + " を削除してもよろしいですか？";
  for (const Row& row :
       {Row{2, 2, MsgResult::Ok, one.c_str(), {2}}, Row{2, 2, MsgResult::Cancel, one.c_str(), {}},
        Row{3, 4, MsgResult::Ok, "3 ～ 4 行を削除します。よろしいですか？", {3, 4}},
        Row{5, 20, MsgResult::Ok, "5 ～ 7 行を削除します。よろしいですか？", {5, 6, 7}}}) {
    SCOPED_TRACE(row.question);
    CCmdStabBlockDlg& d = Open();
    Grid().SetMaxRows(std::max(Grid().MaxRows(), row.last));  // rows the user inserted
    Grid().SetSelection(1, row.first, 1, row.last);
    TestUi().ExpectMessageBox(row.answer, row.question);
    Press(kDelete);
    EXPECT_EQ(TestUi().LastMessageBox().caption, "削除");
    EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Question);
    std::vector<double> expected;
    for (int i = 1; i <= 7; ++i) {
      if (std::find(row.removed.begin(), row.removed.end(), i) == row.removed.end()) {
        expected.push_back(all[i - 1]);
      }
    }
    EXPECT_EQ(Positions(d.WorkingList()), expected);
    delete dlg_.data();
  }

  // Beyond the positions nothing happens.
  Open();
  Grid().SetMaxRows(9);
  Grid().SetSelection(1, 8, 1, 9);
  Press(kDelete);
  EXPECT_EQ(Positions(dlg_->WorkingList()), all);
}

// Typing a position remakes the blocks at once.
TEST_F(BlockDlgTest, ATypedPositionRemakesTheBlocks) {
  CCmdStabBlockDlg& d = Open();
  const std::vector<double> before = Positions(d.WorkingList());
  const double moved = (before[1] + before[2]) / 2;
  TypeIntoCell(Grid(), 1, 2, QString::fromStdString(DblToText(3, moved)));
  std::vector<double> expected = before;
  expected[1] = RoundOff(moved, 0.001);
  EXPECT_EQ(Positions(d.WorkingList()), expected);
  EXPECT_NEAR(SpreadGetDbl(Grid(), 1, 2), expected[1], 1e-9);
}

// A position cell emptied where no block can be built (the ground has lost its points since the
// division) is no cut: what OK writes is a division the document reader takes back.
TEST_F(BlockDlgTest, AnEmptiedPositionIsNoCutOfTheStoredDivision) {
  FillSampleCase(Case(), 0);
  CSpGround& ground = Case().GetGround();
  while (ground.GetSize() > 1) ground.RemoveAt(ground.GetSize() - 1);
  Case().SetModify(false);
  Open();
  TypeIntoCell(Grid(), 1, 2, QString());
  TestUi().ExpectMessageBox(MsgResult::Yes, kClearQuestion);
  Press(1);
  FlushDeletes();
  ASSERT_TRUE(dlg_.isNull());
  for (const double x : Positions(Case().GetBlockList())) EXPECT_NE(x, kNoValue);
  constexpr int kVersion = 10;  // the document version the program writes
  Archive stored;
  Case().GetBlockList().Store(stored, kVersion);
  CBlockList reopened;
  Archive in(stored.Bytes());
  EXPECT_NO_THROW(reopened.Load(in, kVersion));
}

// OK writes only what changed. Nothing changed: it closes as キャンセル, asks nothing and keeps
// the results. A change asks before the results go; No keeps the dialog open and the case as it
// was.
TEST_F(BlockDlgTest, OkWritesBackOnlyAChangedDivision) {
  struct Row {
    const char* name;
    bool change;
    std::optional<MsgResult> answer;
    bool written;
  };
  for (const Row& row : {Row{"unchanged", false, std::nullopt, false},
                         Row{"changed, No", true, MsgResult::No, false},
                         Row{"changed, Yes", true, MsgResult::Yes, true}}) {
    SCOPED_TRACE(row.name);
    FillSampleCase(Case(), 0);
    Case().SetModify(false);
    CCmdStabBlockDlg& d = Open();
    if (row.change) {
      Grid().SetSelection(1, 2, 1, 2);
      TestUi().ExpectMessageBox(MsgResult::Ok);
      Press(kDelete);
    }
    const std::vector<double> edited = Positions(d.WorkingList());
    if (row.answer) TestUi().ExpectMessageBox(*row.answer, kClearQuestion);
    const std::size_t boxes = TestUi().MessageBoxes().size();
    Press(1);
    FlushDeletes();
    if (row.written) {
      EXPECT_TRUE(dlg_.isNull());
      ASSERT_FALSE(TestUi().FrameMessages().empty());
      EXPECT_EQ(TestUi().FrameMessages().back(), kBlockClosedOk);
      EXPECT_EQ(Positions(Case().GetBlockList()), edited);
      EXPECT_EQ(Case().GetBlockList().GetBlockSize(), static_cast<int>(edited.size()) - 1);
      EXPECT_TRUE(Case().GetBlockList().IsConfirmed());
      EXPECT_TRUE(Case().IsModified());
      EXPECT_EQ(Case().GetInUse(), 1);
      EXPECT_FALSE(Case().IsResStab());
      EXPECT_FALSE(Case().IsResStabGyaku());
    } else {
      ExpectCaseUnchanged();
      EXPECT_EQ(dlg_.isNull(), !row.change);
      if (!row.change) {
        EXPECT_EQ(TestUi().MessageBoxes().size(), boxes);
        ASSERT_FALSE(TestUi().FrameMessages().empty());
        EXPECT_EQ(TestUi().FrameMessages().back(), kBlockClosedCancel);
      }
      delete dlg_.data();
    }
  }
}

// The weathered rock under the sample's top soil cut at 30, 15 and 0 only: the blocks' straight
// tops miss the ground's bends by 3 m, which leaves the divided section places outside every
// stratum. OK refuses the division, naming the first block with such a place, and keeps the
// dialog open and the case as it was. With cuts added at the bends (24 and 6) OK takes it, and
// step 2 finds every soil.
TEST_F(BlockDlgTest, OkRefusesADivisionWhoseTopsLeaveTheGround) {
  CCmdStabBlockDlg& d = Open();
  Ctl<QComboBox>(d, kStratum)
      ->setCurrentIndex(StratumHolding(Case().GetGround(), CDPoint(27.0, 11.5)));
  ASSERT_EQ(Positions(d.WorkingList()), (std::vector<double>{30, 25, 20, 15, 10, 5, 0}));
  for (const int first : {2, 3}) {
    Grid().SetSelection(1, first, 1, first + 1);
    TestUi().ExpectMessageBox(MsgResult::Ok, std::to_string(first) + " ～ " +
                                                 std::to_string(first + 1) +
                                                 " 行を削除します。よろしいですか？");
    Press(kDelete);
  }
  ASSERT_EQ(Positions(d.WorkingList()), (std::vector<double>{30, 15, 0}));

  TestUi().ExpectMessageBox(
      MsgResult::Ok,
      "ブロック分割後の断面を作成できません。\nブロック 1（X = 15.000～30.000 m）の上端の直線が"
      "地表面から大きく離れ、どの地層にも含まれない領域ができます。\n\n地表面の折れ点に分割位置を"
      "加えてください。");
  Press(1);
  FlushDeletes();
  EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
  ASSERT_FALSE(dlg_.isNull());
  EXPECT_TRUE(dlg_->isVisible());
  ExpectCaseUnchanged();
  SaveShot(d, "CCmdStabBlockDlg_topsLeaveTheGround");

  for (const auto& [row, x] : {std::pair{2, "24"}, std::pair{4, "6"}}) {
    Grid().setFocus();
    Grid().SetActiveCell(1, row);
    Press(kInsert);
    TypeIntoCell(Grid(), 1, row, x);
  }
  ASSERT_EQ(Positions(d.WorkingList()), (std::vector<double>{30, 24, 15, 6, 0}));
  TestUi().ExpectMessageBox(MsgResult::Yes);  // blocks 6 m wide under 5 m of weathered rock
  TestUi().ExpectMessageBox(MsgResult::Yes, kClearQuestion);
  Press(1);
  FlushDeletes();
  EXPECT_TRUE(dlg_.isNull());
  EXPECT_EQ(Positions(Case().GetBlockList()), (std::vector<double>{30, 24, 15, 6, 0}));
  EXPECT_TRUE(Case().IsCalcStab(false));
}

// 300 blocks are taken, 301 refused with the limit's message and nothing written.
TEST_F(BlockDlgTest, AtMostThreeHundredBlocks) {
  for (const int count : {300, 301}) {
    SCOPED_TRACE(count);
    FillSampleCase(Case(), 0);
    Case().SetModify(false);
    DivideCase(count);
    Open();
    EXPECT_EQ(Grid().MaxRows(), count + 1);
    const bool taken = count <= CBlockList::kMaxBlocks;
    if (taken) {
      TestUi().ExpectMessageBox(MsgResult::Yes);  // the blocks are narrower than they are high
      TestUi().ExpectMessageBox(MsgResult::Yes, kClearQuestion);
    } else {
      TestUi().ExpectMessageBox(MsgResult::Ok, kTooMany);
    }
    Press(1);
    FlushDeletes();
    EXPECT_EQ(dlg_.isNull(), taken);
    EXPECT_EQ(Case().GetBlockList().IsConfirmed(), taken);
    EXPECT_EQ(Case().IsModified(), taken);
    EXPECT_EQ(Case().IsResStab(), !taken);
    if (!taken) {
      EXPECT_EQ(TestUi().LastMessageBox().caption, "RUrevavirazo");
      delete dlg_.data();
    }
  }
}

// A block narrower than it is high gives results on the unsafe side: OK names the slenderest
// block and asks first. No leaves the dialog open with the division as edited and the case as it
// was; Yes goes on to write it.
TEST_F(BlockDlgTest, OkKeepsANarrowBlockOnlyAfterAWarning) {
  for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
    SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
    FillSampleCase(Case(), 0);
    Case().SetModify(false);
    CCmdStabBlockDlg& d = Open();
    // The cut at x = 15 moved to 10.5: a block 0.5 m wide beside the cut at 10.
    ASSERT_EQ(Positions(d.WorkingList())[3], 15.0);
    TypeIntoCell(Grid(), 1, 4, "10.5");
    const CBlockList& work = d.WorkingList();
    ASSERT_EQ(work.GetBlockSize(), 6);
    const CBlock& narrow = *work.GetBlockPtr(3);
    ASSERT_EQ(narrow.GetLeftX(), 10.0);
    ASSERT_EQ(narrow.GetRightX(), 10.5);
    const double height = std::max(narrow.GetH(true), narrow.GetH(false));
    ASSERT_GT(height, 0.5);
    const std::vector<double> edited = Positions(work);

    TestUi().ExpectMessageBox(answer, NarrowWarning(1, 4, 0.5, height));
    if (answer == MsgResult::Yes) TestUi().ExpectMessageBox(MsgResult::Yes, kClearQuestion);
    Press(1);
    FlushDeletes();
    const MessageBoxCall& warning = TestUi().MessageBoxes().at(TestUi().MessageBoxes().size() -
                                                               (answer == MsgResult::Yes ? 2 : 1));
    EXPECT_EQ(warning.buttons, MsgButtons::YesNo);
    EXPECT_EQ(warning.icon, MsgIcon::Warning);
    if (answer == MsgResult::Yes) {
      EXPECT_TRUE(dlg_.isNull());
      EXPECT_EQ(Positions(Case().GetBlockList()), edited);
      EXPECT_FALSE(Case().IsResStab());
    } else {
      ASSERT_FALSE(dlg_.isNull());
      EXPECT_TRUE(dlg_->isVisible());
      EXPECT_EQ(Positions(d.WorkingList()), edited);
      ExpectCaseUnchanged();
      delete dlg_.data();
    }
  }
}

// An automatic division whose diagonals cut blocks narrower than 1.5 times their height gets the
// same warning: No takes the division back, Yes keeps it, and OK then does not ask again. From
// the toe at 30° the walk up the sample's slope cuts three blocks at least twice as wide as they
// are high: nothing is asked.
TEST_F(BlockDlgTest, AnAutomaticDivisionWithNarrowBlocksIsKeptOnlyAfterTheWarning) {
  for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
    SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
    CCmdStabBlockDlg& d = Open();
    const std::vector<double> before = Positions(d.WorkingList());
    StartX().SetDouble(20);
    Angle().SetDouble(70);
    TestUi().ExpectMessageBox(answer);
    Press(kAuto);
    const MessageBoxCall& warning = TestUi().LastMessageBox();
    EXPECT_EQ(warning.text.rfind(kNarrowHead, 0), 0u) << warning.text;
    EXPECT_EQ(warning.buttons, MsgButtons::YesNo);
    const CBlockList& work = d.WorkingList();
    EXPECT_EQ(Grid().MaxRows(), work.GetBlockSize() + 1);
    ExpectCaseUnchanged();
    if (answer == MsgResult::Yes) {
      const std::vector<double> divided = Positions(work);
      EXPECT_NE(divided, before);
      EXPECT_EQ(work.GetAngle(), 70);
      TestUi().ExpectMessageBox(MsgResult::Yes, kClearQuestion);
      Press(1);
      FlushDeletes();
      EXPECT_TRUE(dlg_.isNull());
      EXPECT_EQ(Case().GetBlockList().GetXSize(), static_cast<int>(divided.size()));
      FillSampleCase(Case(), 0);
      Case().SetModify(false);
    } else {
      EXPECT_EQ(Positions(work), before);
      delete dlg_.data();
    }
  }

  CCmdStabBlockDlg& d = Open();
  const std::size_t boxes = TestUi().MessageBoxes().size();
  StartX().SetDouble(0);
  Angle().SetDouble(30);
  Press(kAuto);
  EXPECT_EQ(TestUi().MessageBoxes().size(), boxes);
  EXPECT_EQ(d.WorkingList().GetBlockSize(), 3);
  EXPECT_NE(Positions(d.WorkingList()), Positions(before_.GetBlockList()));
}

// With the ends of a slip surface stretched to the ground, the working surface can stop short of
// a cut: the grid leaves that cut's height empty and OK refuses the division, naming the cut.
TEST_F(BlockDlgTest, OkRefusesACutWithoutAGroundAndASlipPoint) {
  CSpSlide::SetStretchParam(0, 0, 60, 30, -1, -1);
  // The straight base from the toe at x = 0 to the cut at 15 runs above the ground at the toe.
  CBlockList& blocks = Case().GetBlockList();
  blocks.CopyStX({30, 15, 0});
  blocks.CreateBlock(nullptr, nullptr);
  blocks.SetConfirmed(false);
  CCmdStabBlockDlg& d = Open();
  const std::optional<double> cut = d.WorkingList().FindCutWithoutPoints();
  ASSERT_TRUE(cut.has_value());
  for (int row = 1; row <= Grid().MaxRows(); ++row) {
    EXPECT_FALSE(
        Grid().Text(CCmdStabBlockDlg::kColHeight, row).contains(QStringLiteral("0000000")));
  }
  TestUi().ExpectMessageBox(MsgResult::Ok,
                            "ブロック分割後の断面を作成できません。\nX = " + DblToText(3, *cut) +
                                " の分割位置に、地表面とすべり面の点がありません。"
                                "\n\n分割位置をすべり土塊の範囲に入れてください。");
  Press(1);
  FlushDeletes();
  ASSERT_FALSE(dlg_.isNull());
  ExpectCaseUnchanged();
  delete dlg_.data();
}

// The warning covers blocks narrower than 1.5 times their height and says what they do to the
// minimum: blocks of 1.25 H and 1.2 H are named with the slenderest; blocks exactly 1.5 H wide
// and the sample's divisions (2.5 H, 1.875 H and 1.5 H, the example's) are taken without it.
TEST_F(BlockDlgTest, TheWarningCoversBlocksNarrowerThanOneAndAHalfTheirHeight) {
  const struct {
    int blocks;
    double margin;
    const char* warning;  // null: none
  } cases[] = {
      {12, 0, "2.5 m under 2 m of top soil"}, {10, 3, "2.4 m"}, {8, 3, nullptr},  // 3 m: 1.5 H
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocks);
    FillSampleCase(Case(), 0);
    Case().SetModify(false);
    DivideCase(c.blocks, c.margin);
    const double width = (SlideMass().Right().x - SlideMass().Left().x - 2 * c.margin) / c.blocks;
    Open();
    if (c.warning != nullptr) {
      TestUi().ExpectMessageBox(MsgResult::No, NarrowWarning(c.blocks, 1, width, 2.0));
      Press(1);
      ASSERT_FALSE(dlg_.isNull());
      delete dlg_.data();
    } else {
      TestUi().ExpectMessageBox(MsgResult::Yes, kClearQuestion);
      Press(1);
      FlushDeletes();
      EXPECT_TRUE(dlg_.isNull());
    }
  }

  for (const int variant : {0, 1, 2}) {
    SCOPED_TRACE(variant);
    FillSampleCase(Case(), variant);
    Case().GetBlockList().SetConfirmed(false);  // so that OK writes the same division again
    Case().SetModify(false);
    Open();
    TestUi().ExpectMessageBox(MsgResult::Yes, kClearQuestion);
    Press(1);
    FlushDeletes();
    EXPECT_TRUE(dlg_.isNull());
  }
}

// 自動分割 from the toe end of the sample's slope at 60° walks to one block, which makes no run:
// said, and the division stays.
TEST_F(BlockDlgTest, AnAutomaticDivisionOfASingleBlockIsRefused) {
  CCmdStabBlockDlg& d = Open();
  StartX().SetDouble(0);
  Angle().SetDouble(60);
  TestUi().ExpectMessageBox(MsgResult::Ok, kCannotDivide);
  Press(kAuto);
  EXPECT_EQ(Positions(d.WorkingList()), Positions(before_.GetBlockList()));
  EXPECT_EQ(d.WorkingList().GetBlockSize(), before_.GetBlockList().GetBlockSize());
  EXPECT_EQ(Grid().MaxRows(), before_.GetBlockList().GetBlockSize() + 1);
}

// The stratum combo lists each stratum polygon by its own name with its soil's beside it where
// the two differ; without a chosen stratum it asks for one, and so do OK and 自動分割.
TEST_F(BlockDlgTest, TheStratumComboNamesEachStratumsSoil) {
  CDPolyArray& strata = *Case().GetGround().GetPolyArray();
  ASSERT_GE(strata.GetSize(), 3);
  CStratumProp& renamed = *dynamic_cast<CSpStratumBlock&>(*strata.GetAt(1)).GetPropPtr();
  renamed.SetName(strata.GetAt(1)->GetName());  // as strata recognition names a soil it lacks
  CStratumProp& nameless = *dynamic_cast<CSpStratumBlock&>(*strata.GetAt(2)).GetPropPtr();
  nameless.SetName("");
  CCmdStabBlockDlg& d = Open();
  QComboBox& combo = *Ctl<QComboBox>(d, kStratum);
  ASSERT_EQ(combo.count(), strata.GetSize());
  for (int i = 0; i < strata.GetSize(); ++i) {
    const std::string own = strata.GetAt(i)->GetName();
    const std::string soil =
        dynamic_cast<const CSpStratumBlock&>(*strata.GetAt(i)).GetPropPtr()->GetName();
    EXPECT_EQ(combo.itemText(i).toStdString(), i < 1 || i > 2 ? own + "（" + soil + "）" : own);
  }
  EXPECT_EQ(combo.itemText(0).toStdString(), "地層1（表土）");
  EXPECT_EQ(combo.currentIndex(), Case().GetBlockList().GetStratumIndex());
  combo.showPopup();
  SaveShot(*combo.view()->window(), "CCmdStabBlockDlg_strataNamed");
  combo.hidePopup();
  delete dlg_.data();

  Case().GetBlockList().SetStratumIndex(-1);
  CCmdStabBlockDlg& asking = Open();
  QComboBox& none = *Ctl<QComboBox>(asking, kStratum);
  EXPECT_EQ(none.currentIndex(), -1);
  EXPECT_EQ(none.placeholderText(), QStringLiteral("選んでください"));
  SaveShot(asking, "CCmdStabBlockDlg_noStratum");
  StartX().SetDouble(20);
  Angle().SetDouble(30);
  for (const int button : {static_cast<int>(kAuto), 1}) {
    TestUi().ExpectMessageBox(MsgResult::Ok, kChooseStratum);
    Press(button);
    FlushDeletes();
    ASSERT_FALSE(dlg_.isNull());
    ExpectCaseUnchanged();
  }
}

TEST_F(BlockDlgTest, CancelAndTheCloseButtonLeaveTheCase) {
  for (const bool byTitleBar : {false, true}) {
    CCmdStabBlockDlg& d = Open();
    Grid().SetSelection(1, 2, 1, 2);
    TestUi().ExpectMessageBox(MsgResult::Ok);
    Press(kDelete);
    if (byTitleBar) {
      d.close();
    } else {
      Press(2);
    }
    FlushDeletes();
    EXPECT_TRUE(dlg_.isNull());
    EXPECT_EQ(TestUi().FrameMessages().back(), kBlockClosedCancel);
    ExpectCaseUnchanged();
  }
}

// The added positions go through the rebuild, which keeps them inside the slide mass and merges
// those on an existing cut; the user is told which ones.
TEST_F(BlockDlgTest, AddedPositionsAreRebuiltAndAdjustmentsNamed) {
  DivideCase(7, 1.0);  // cuts 4 m apart, inside the slide mass
  CCmdStabBlockDlg& d = Open();
  const std::vector<double> before = Positions(d.WorkingList());
  const double right = SlideMass().Right().x;
  const double inside = (before[2] + before[3]) / 2;
  ExpectModal<CCmdStabBlockAddDlg>([&](CCmdStabBlockAddDlg& a) {
    ASSERT_TRUE(ShowActive(a));
    CSheetGrid& grid = *Ctl<CSheetGrid>(a, 5419);
    TypeIntoCell(grid, 1, 1, QString::fromStdString(DblToText(3, inside)));
    TypeIntoCell(grid, 1, 3, QStringLiteral("500"));
    TypeIntoCell(grid, 1, 4, QString::fromStdString(DblToText(3, before[4])));
    QTest::mouseClick(Ctl<QPushButton>(a, 1), Qt::LeftButton);
  });
  TestUi().ExpectMessageBox(MsgResult::Ok);
  Press(kAdd);
  const MessageBoxCall& told = TestUi().LastMessageBox();
  EXPECT_EQ(told.text, "追加したX座標のうち、次の値を調整しました。\nX = 500.000 → " +
                           DblToText(3, right) + " (すべり土塊の範囲外のため端に移動)\nX = " +
                           DblToText(3, before[4]) + " (既にある分割位置と重なるため統合)");
  EXPECT_EQ(told.icon, MsgIcon::Information);
  const std::vector<double> after = Positions(d.WorkingList());
  EXPECT_EQ(after.size(), before.size() + 2);  // the one inside and the slide mass's end
  EXPECT_NE(std::find(after.begin(), after.end(), right), after.end());
  EXPECT_EQ(Grid().MaxRows(), d.WorkingList().GetBlockSize() + 1);

  // Nothing added, by OK on an empty grid or by キャンセル after typing: the blocks stay.
  for (const int button : {1, 2}) {
    ExpectModal<CCmdStabBlockAddDlg>([button](CCmdStabBlockAddDlg& a) {
      ASSERT_TRUE(ShowActive(a));
      if (button == 2) TypeIntoCell(*Ctl<CSheetGrid>(a, 5419), 1, 1, QStringLiteral("3"));
      QTest::mouseClick(Ctl<QPushButton>(a, button), Qt::LeftButton);
    });
    Press(kAdd);
    EXPECT_EQ(Positions(d.WorkingList()), after);
  }
}

// Escape keeps the dialog open; it opens at its smallest size and grows by up to 2000 pixels
// each way, the preview in both directions and the grid in height; nothing is clipped.
TEST_F(BlockDlgTest, KeysAndSize) {
  CCmdStabBlockDlg& d = Open();
  QTest::keyClick(Ctl<QCheckBox>(d, kShowGround), Qt::Key_Escape);
  EXPECT_TRUE(d.isVisible());
  // Enter walks the controls in their order and presses OK once OK has the focus.
  QCheckBox* mouseInput = Ctl<QCheckBox>(d, kMouseInput);
  mouseInput->setFocus();
  QTest::keyClick(mouseInput, Qt::Key_Return);
  EXPECT_TRUE(mouseInput->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), Ctl<QPushButton>(d, 1));
  const QSize opened = d.size();
  EXPECT_EQ(d.minimumSize(), opened);
  EXPECT_EQ(d.maximumSize(), opened + QSize(2000, 2000));
  for (QAbstractButton* button : d.findChildren<QAbstractButton*>()) {
    if (button->isVisible()) {
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
  }
  const QSize preview = d.Preview().size();
  const int gridHeight = Grid().height();
  d.resize(opened + QSize(300, 200));
  QApplication::processEvents();
  EXPECT_GT(d.Preview().width(), preview.width());
  EXPECT_GT(d.Preview().height(), preview.height());
  EXPECT_GT(Grid().height(), gridHeight);
}

}  // namespace

// What the block dialog's grid of cuts is given is never lost without a word: a typed or pasted
// cut that the division moves to an end of the slide mass or merges with another is named, as
// X座標の追加 names its cuts; one beyond the entry range is refused in its cell; a paste takes the
// accepted cuts and names every refused cell; text a cell refuses holds the cuts until it is
// mended; a click in the preview beyond the entry range goes nowhere.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Constants.h"
#include "core/case/Case.h"
#include "core/stability/BlockList.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdStabBlockDlg.h"
#include "tests/stage/dialogs/BlockDlgTestSupport.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

constexpr const char* kAdjusted = "入力したX座標のうち、次の値を調整しました。";
constexpr const char* kCellsLeft =
    "貼り付けた値のうち、次のセルの値は受け付けられないため、そのセルは元のままです。";
constexpr const char* kEntryWarning = "値が正しくありません。\n\n（数値を入力してください。）";

std::string Request(int row) {
  return std::to_string(row) + "行目のX座標には-9999.999以上9999.999以下の数値を入力してください。";
}

// The dialog on the sample case, whose slide mass runs from x = 0 to 30 and is cut every 5 m; the
// grid lists the cuts from 30 down to 0.
class BlockDlgEntryTest : public SampleCaseTest {
 protected:
  CCmdStabBlockDlg& Open() {
    dlg_ = std::make_unique<CCmdStabBlockDlg>(Case());
    EXPECT_TRUE(ShowActive(*dlg_));
    return *dlg_;
  }
  CSheetGrid& Grid() { return *Ctl<CSheetGrid>(*dlg_, kGrid); }

  std::unique_ptr<CCmdStabBlockDlg> dlg_;
};

// A cut typed over the second (25) remakes the blocks at once; where the division moves it to an
// end of the slide mass or merges it with a cut there, it says so in X座標の追加's words. One
// beyond the entry range stays refused in its cell, in the range's words, and changes nothing.
TEST_F(BlockDlgEntryTest, ATypedCutMovedOrMergedIsNamedAndOneBeyondTheRangeRefused) {
  struct Row {
    const char* typed;
    std::string warning;  // none when empty
    std::vector<double> cuts;
    bool refused = false;  // the text stays in its cell
  };
  const std::vector<double> sample{30, 25, 20, 15, 10, 5, 0};
  const Row rows[] = {
      {"27.5", "", {30, 27.5, 20, 15, 10, 5, 0}},
      {"250",
       std::string(kAdjusted) + "\nX = 250.000 → 30.000 (すべり土塊の範囲外のため端に移動)"
                                "\nX = 250.000 (既にある分割位置と重なるため統合)",
       {30, 20, 15, 10, 5, 0}},
      {"9999.999",
       std::string(kAdjusted) + "\nX = 9999.999 → 30.000 (すべり土塊の範囲外のため端に移動)"
                                "\nX = 9999.999 (既にある分割位置と重なるため統合)",
       {30, 20, 15, 10, 5, 0}},
      {"-9999.999",
       std::string(kAdjusted) + "\nX = -9999.999 → 0.000 (すべり土塊の範囲外のため端に移動)"
                                "\nX = -9999.999 (既にある分割位置と重なるため統合)",
       {30, 20, 15, 10, 5, 0}},
      {"15",
       std::string(kAdjusted) + "\nX = 15.000 (既にある分割位置と重なるため統合)",
       {30, 20, 15, 10, 5, 0}},
      {"10000", Request(2), sample, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    CCmdStabBlockDlg& d = Open();
    ASSERT_EQ(Positions(d.WorkingList()), sample);
    if (!row.warning.empty()) TestUi().ExpectMessageBox(MsgResult::Ok, row.warning);
    TypeIntoCell(Grid(), 1, 2, QString::fromUtf8(row.typed));
    TestUi().VerifyAllAnswered();
    EXPECT_EQ(Positions(d.WorkingList()), row.cuts);
    if (row.refused) {
      EXPECT_EQ(Grid().Value(1, 2), "10000");
    }
  }
}

// The mixed paste of a spreadsheet's points onto the cuts: the X column takes the accepted cuts
// (rows 1, 2 and 5 to 7, and row 8 as a cut more), rows 3 and 4 keep their old cuts, and one
// warning names both refused cells; then the cuts the division merges or moves are named.
TEST_F(BlockDlgEntryTest, APasteTakesTheAcceptedCutsAndNamesEveryRefusedCell) {
  CCmdStabBlockDlg& d = Open();
  ClickBesideRowHeader(Grid(), 1, 1);
  QGuiApplication::clipboard()->setText(
      QStringLiteral("0\t0\n10\t5\n150000\t6\nabc\t7\n20\t1e20\n25\t９\n30\t1,234.5\n40\t12\n"));
  TestUi().ExpectMessageBox(MsgResult::Ok,
                            std::string(kCellsLeft) + "\n" + Request(3) + "\n" + Request(4));
  TestUi().ExpectMessageBox(MsgResult::Ok,
                            std::string(kAdjusted) +
                                "\nX = 20.000 (既にある分割位置と重なるため統合)"
                                "\nX = 40.000 → 30.000 (すべり土塊の範囲外のため端に移動)"
                                "\nX = 40.000 (既にある分割位置と重なるため統合)");
  QTest::keyClick(&Grid(), Qt::Key_V, Qt::ControlModifier);
  TestUi().VerifyAllAnswered();
  EXPECT_EQ(Positions(d.WorkingList()), (std::vector<double>{30, 25, 20, 15, 10, 0}));
  EXPECT_EQ(Grid().MaxRows(), 6);
}

// Text a cell refuses holds the cuts as they are: a cut pasted below it is shown but not taken,
// for a division remade now would fill the grid anew and lose the text. Mended, both are taken.
TEST_F(BlockDlgEntryTest, TextACellRefusesHoldsTheCutsUntilItIsMended) {
  CCmdStabBlockDlg& d = Open();
  const std::vector<double> before = Positions(d.WorkingList());
  TestUi().ExpectMessageBox(MsgResult::Ok, kEntryWarning);
  TypeIntoCell(Grid(), 1, 2, QStringLiteral("abc"));
  TestUi().ExpectMessageBox(MsgResult::Ok, std::string(kCellsLeft) + "\n" + Request(2));
  QGuiApplication::clipboard()->setText(QStringLiteral("abc\n12.5\n"));
  QTest::keyClick(&Grid(), Qt::Key_V, Qt::ControlModifier);
  TestUi().VerifyAllAnswered();
  EXPECT_EQ(Positions(d.WorkingList()), before);
  EXPECT_EQ(Grid().Value(1, 2), "abc");
  EXPECT_EQ(Grid().Value(1, 3), "12.5");

  TypeIntoCell(Grid(), 1, 2, QStringLiteral("22.5"));
  EXPECT_EQ(Positions(d.WorkingList()), (std::vector<double>{30, 22.5, 15, 12.5, 10, 5, 0}));
}

// The preview pans without end, and a wide drawing area shows x beyond the entry range: a click
// there sets neither the start x nor the active row's cut, and says why.
TEST_F(BlockDlgEntryTest, APreviewClickBeyondTheEntryRangeGoesNowhere) {
  Case().GetPrmGrid().x1 = -30000;
  Case().GetPrmGrid().x2 = 30000;
  for (const bool toGrid : {false, true}) {
    SCOPED_TRACE(toGrid ? "a cut" : "the start x");
    CCmdStabBlockDlg& d = Open();
    const std::vector<double> before = Positions(d.WorkingList());
    if (toGrid) {
      Grid().setFocus();
      Grid().SetActiveCell(1, 3);
    } else {
      Ctl<QComboBox>(d, 5407)->setFocus();
    }
    const QPoint left(1, d.Preview().height() / 2);
    ASSERT_LT(d.Preview().ToWorld(left).x, -kCoordinateLimit);
    TestUi().ExpectMessageBox(MsgResult::Ok);
    QTest::mouseClick(&d.Preview(), Qt::LeftButton, Qt::NoModifier, left);
    TestUi().VerifyAllAnswered();
    const std::string said = TestUi().LastMessageBox().text;
    EXPECT_EQ(said.rfind("座標 -", 0), 0u) << said;
    EXPECT_NE(said.find(" が ±9999.999 の範囲を超えています。"), std::string::npos) << said;
    EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
    EXPECT_EQ(d.WorkingList().GetStartX(), kNoValue);
    EXPECT_TRUE(Ctl<CExpEdit>(d, 5409)->text().isEmpty());
    EXPECT_EQ(Positions(d.WorkingList()), before);
  }
}

}  // namespace

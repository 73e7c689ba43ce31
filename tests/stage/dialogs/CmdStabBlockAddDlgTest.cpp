/*
 * Tests the X座標の追加 dialog, which appends the x positions typed into its grid (id 5419) to a
 * CBlockList. Each test makes a list, passes it with SetBlockList before showing the dialog, then
 * types, pastes or deletes in the grid's first column. It then presses OK (1) or キャンセル (2) and
 * reads the list back through Positions. Each expected message box is queued on TestUi before the
 * action that raises it, and VerifyAllAnswered then checks that each queued box was shown.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "core/stability/BlockList.h"
#include "platform/FrameMessages.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdStabBlockAddDlg.h"
#include "tests/stage/dialogs/DialogTestSupport.h"

namespace {

// Collects the list's positions in index order, so one comparison checks both the values and their
// order.
std::vector<double> Positions(const CBlockList& list) {
  std::vector<double> xs;
  for (int i = 0; i < list.GetXSize(); ++i) xs.push_back(list.GetX(i));
  return xs;
}

// Cells are (row, text) pairs typed into column 1; appended holds the values expected after the
// list's starting 30 and 10.
struct AddCase {
  const char* name;
  std::vector<std::pair<int, const char*>> cells;  // row, text
  int button;
  std::vector<double> appended;
};

// OK appends the filled rows in row order, unsorted and unchecked; empty rows are skipped;
// キャンセル appends nothing.
TEST(BlockAddDlg, AppendsTheFilledRowsInRowOrder) {
  // In "gaps", rows 2, 4 and 5 stay empty and are skipped, and the repeated 12.5 is kept, giving
  // 30, 10, 12.5, -4, 12.5.
  for (const AddCase& c :
       {AddCase{"gaps", {{1, "12.5"}, {3, "-4"}, {6, "12.5"}}, 1, {12.5, -4.0, 12.5}},
        AddCase{"empty", {}, 1, {}}, AddCase{"cancelled", {{1, "7"}, {2, "8"}}, 2, {}}}) {
    SCOPED_TRACE(c.name);
    CBlockList list;
    // The starting positions are out of order (30 before 10), so the expected lists show that new
    // values go after them unsorted.
    list.CopyStX({30.0, 10.0});
    CCmdStabBlockAddDlg d;
    d.SetBlockList(&list);
    ASSERT_TRUE(ShowActive(d));
    EXPECT_EQ(d.windowTitle(), "X座標の追加");
    CSheetGrid& grid = *Ctl<CSheetGrid>(d, 5419);
    EXPECT_EQ(grid.MaxRows(), CCmdStabBlockAddDlg::kRows);
    for (const auto& [row, text] : c.cells) TypeIntoCell(grid, 1, row, QString::fromUtf8(text));
    QTest::mouseClick(Ctl<QPushButton>(d, c.button), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), c.button == 1 ? QDialog::Accepted : QDialog::Rejected);
    std::vector<double> expected{30.0, 10.0};
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(Positions(list), expected);
  }
}

// A cut beyond the entry range ±9999.999 is refused in its cell in the range's words, typed or
// pasted, and OK is refused while a typed one stands: nothing reaches the list. One at the range's
// end is taken.
TEST(BlockAddDlg, ACutBeyondTheEntryRangeIsRefusedInItsCell) {
  constexpr const char* kRequest =
      "1行目のX座標には-9999.999以上9999.999以下の数値を入力してください。";
  constexpr const char* kPasteRefused =
      "貼り付けた値のうち、次のセルの値は受け付けられないため、そのセルは元のままです。\n"
      "1行目のX座標には-9999.999以上9999.999以下の数値を入力してください。";
  struct Entry {
    const char* text;
    bool taken;
  };
  for (const bool pasted : {false, true}) {
    for (const Entry& entry : {Entry{"10000", false}, Entry{"-10000.5", false},
                               Entry{"1e20", false}, Entry{"9999.999", true}}) {
      SCOPED_TRACE(std::string(pasted ? "pasted " : "typed ") + entry.text);
      CBlockList list;
      list.CopyStX({30.0, 10.0});
      CCmdStabBlockAddDlg d;
      d.SetBlockList(&list);
      ASSERT_TRUE(ShowActive(d));
      CSheetGrid& grid = *Ctl<CSheetGrid>(d, 5419);
      const QString text = QString::fromUtf8(entry.text);
      if (!entry.taken) TestUi().ExpectMessageBox(MsgResult::Ok, pasted ? kPasteRefused : kRequest);
      if (pasted) {
        ClickBesideRowHeader(grid, 1, 1);
        QGuiApplication::clipboard()->setText(text + u'\n');
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
      } else {
        TypeIntoCell(grid, 1, 1, text);
      }
      TestUi().VerifyAllAnswered();
      if (entry.taken) {
        QTest::mouseClick(Ctl<QPushButton>(d, 1), Qt::LeftButton);
        EXPECT_EQ(Positions(list), (std::vector<double>{30.0, 10.0, 9999.999}));
        continue;
      }
      // A refused typed value stays as text in its cell; a refused pasted cell keeps its earlier,
      // empty content.
      EXPECT_EQ(grid.Value(1, 1), pasted ? QString() : text);
      // Only typed text left in the cell makes OK repeat the request and keep the dialog open, so
      // only that case presses OK first.
      if (!pasted) {
        TestUi().ExpectMessageBox(MsgResult::Ok, kRequest);
        QTest::mouseClick(Ctl<QPushButton>(d, 1), Qt::LeftButton);
        TestUi().VerifyAllAnswered();
        EXPECT_TRUE(d.isVisible());
      }
      // The typed case leaves with キャンセル because its cell still holds the refused text; the pasted
      // case can press OK, since its cell is empty and adds nothing.
      QTest::mouseClick(Ctl<QPushButton>(d, pasted ? 1 : 2), Qt::LeftButton);
      EXPECT_FALSE(d.isVisible());
      EXPECT_EQ(Positions(list), (std::vector<double>{30.0, 10.0}));
    }
  }
}

// Typing a column takes nothing but the numbers and Enter: each Enter keeps the number and moves
// down to the next row.
TEST(BlockAddDlg, EnterWalksDownTheColumn) {
  CBlockList list;
  CCmdStabBlockAddDlg d;
  d.SetBlockList(&list);
  ASSERT_TRUE(ShowActive(d));
  CSheetGrid& grid = *Ctl<CSheetGrid>(d, 5419);
  // Row 1 is made active first, so the three entries fill rows 1 to 3 and the last Enter leaves
  // row 4 active.
  ClickBesideRowHeader(grid, 1, 1);
  for (const char* typed : {"12.5", "14", "15.25"}) {
    TypeIntoActiveCell(grid, QString::fromUtf8(typed));
  }
  EXPECT_EQ(grid.ActiveRow(), 4);
  QTest::mouseClick(Ctl<QPushButton>(d, 1), Qt::LeftButton);
  EXPECT_EQ(Positions(list), (std::vector<double>{12.5, 14.0, 15.25}));
}

// Delete clears the selected cells and asks the frame to redraw.
TEST(BlockAddDlg, DeleteClearsTheSelectionAndRedraws) {
  CBlockList list;
  CCmdStabBlockAddDlg d;
  d.SetBlockList(&list);
  ASSERT_TRUE(ShowActive(d));
  CSheetGrid& grid = *Ctl<CSheetGrid>(d, 5419);
  TypeIntoCell(grid, 1, 1, QStringLiteral("1"));
  TypeIntoCell(grid, 1, 2, QStringLiteral("2"));
  grid.setFocus();
  // The selection covers column 1, rows 1 to 2. After Delete, SpreadGetDbl reads kNoValue for both
  // cells, so OK appends nothing.
  grid.SetSelection(1, 1, 1, 2);
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_EQ(SpreadGetDbl(grid, 1, 1), kNoValue);
  EXPECT_EQ(SpreadGetDbl(grid, 1, 2), kNoValue);
  ASSERT_FALSE(TestUi().FrameMessages().empty());
  EXPECT_EQ(TestUi().FrameMessages().back(), (FrameMessage{FrameMsg::WM_APP_REDRAW, 0, 0}));
  QTest::mouseClick(Ctl<QPushButton>(d, 1), Qt::LeftButton);
  EXPECT_EQ(list.GetXSize(), 0);
}

}  // namespace

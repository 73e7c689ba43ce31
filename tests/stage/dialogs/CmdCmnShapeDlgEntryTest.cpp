// What the terrain editor is given and refuses is never lost without a word: a pasted row is a
// point, taken whole or left as it was with every refused cell named; OK shows the page of a cell
// it cannot take and names it, and never drops a row that holds one coordinate; a cell holding
// refused text is stored by no edit elsewhere and lost by no step that loads a page anew; a point
// picked in the view beyond the entry range stays refused in its cell.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Utility.h"
#include "core/case/Case.h"
#include "core/section/SpStratum.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdCmnShapeDlg.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/stage/dialogs/ShapeDlgTestSupport.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

constexpr const char* kRowsLeft =
    "貼り付けた値のうち、次のセルの値は受け付けられないため、その行は元のままです。";
constexpr const char* kOneCoordinate =
    "\n（X座標かY座標の一方だけの行は、点になりません。点にしないときは、その行の両方のセルを空に"
    "してください。）";

// What a coordinate cell of the row asks for.
std::string Request(int row, const char* coordinate) {
  return std::to_string(row) + "行目の" + coordinate +
         "には-9999.999以上9999.999以下の数値を入力してください。";
}

// The page as the warnings name it.
std::string Place(CCase& c, Tab tab, int boundary) {
  switch (tab) {
    case Tab::kTabGround:
      return "「地表」の";
    case Tab::kTabStrata:
      return "「地層境界」の" + c.GetStratum().GetAt(boundary)->GetName() + "の";
    case Tab::kTabWater:
      break;
  }
  return "「水位」の";
}

class ShapeDlgEntryTest : public ShapeDlgTest {
 protected:
  QComboBox& Boundaries() { return *Ctl<QComboBox>(Page(Tab::kTabStrata), 4217); }
  // The boundary chosen in the strata page's list, as the user does.
  void ChooseBoundary(int index) {
    Boundaries().setCurrentIndex(index);
    emit Boundaries().activated(index);
  }
  Tab ShownTab() { return static_cast<Tab>(Ctl<QTabWidget>(*dlg_, 4215)->currentIndex()); }
  CDPoly& Line(Tab tab, int boundary) {
    if (tab == Tab::kTabGround) return Case().GetGround();
    if (tab == Tab::kTabStrata) return *Case().GetStratum().GetAt(boundary);
    return Case().GetWater();
  }
  // The editor opened on the sample case with the line's page shown (on the strata page its
  // boundary chosen); the page's grid.
  CSheetGrid& OpenOnLine(Tab tab, int boundary) {
    FillSampleCase(Case(), 0);
    Open();
    ShowTab(tab);
    if (tab == Tab::kTabStrata) ChooseBoundary(boundary);
    return Grid(tab);
  }
  // OK refused and showed the cell on its page (and boundary), the grid's cell active.
  void ExpectShownAt(const CSheetGrid& grid, Tab tab, int boundary, int col, int row) {
    ASSERT_FALSE(dlg_.isNull());
    EXPECT_TRUE(dlg_->isVisible());
    EXPECT_EQ(ShownTab(), tab);
    if (tab == Tab::kTabStrata) {
      EXPECT_EQ(Boundaries().currentIndex(), boundary);
    }
    EXPECT_EQ(grid.ActiveCol(), col);
    EXPECT_EQ(grid.ActiveRow(), row);
    EXPECT_TRUE(grid.hasFocus());
  }
  // Types text the cell refuses, beyond the entry range: it stays, with the rule's warning.
  void TypeRefused(CSheetGrid& grid, int row) {
    TestUi().ExpectMessageBox(MsgResult::Ok, Request(row, "X座標"));
    TypeCell(grid, 1, row, QStringLiteral("150000"));
    TestUi().VerifyAllAnswered();
    ASSERT_EQ(grid.Value(1, row), "150000");
  }
};

// Eight rows pasted onto a line of eight points and onto an empty line of each page: rows 3 to 7
// hold a cell the page refuses (beyond the range, no number, a full-width digit, a thousands
// comma) and stay as they were, rows 1, 2 and 8 are taken, and one warning names every refused
// cell. OK then takes every point, dropping only rows left wholly empty.
TEST_F(ShapeDlgEntryTest, APastedRowIsAPointTakenWholeAndEveryRefusedCellIsNamed) {
  std::string warning = kRowsLeft;
  for (const auto& [row, coordinate] :
       {std::pair(3, "X座標"), std::pair(4, "X座標"), std::pair(5, "Y座標"), std::pair(6, "Y座標"),
        std::pair(7, "Y座標")}) {
    warning += '\n';
    warning += Request(row, coordinate);
  }
  constexpr std::pair<double, double> kBlank{kNoValue, kNoValue};
  struct Fill {
    const char* name;
    int points;        // the line's points before the paste
    Points pasted;     // the line after the paste
    std::size_t kept;  // its points after OK
  };
  const Fill fills[] = {
      {"eight points",
       8,
       {{0, 0}, {10, 5}, {2, 99}, {3, 98.5}, {4, 98}, {5, 97.5}, {6, 97}, {40, 12}},
       8},
      {"empty", 0, {{0, 0}, {10, 5}, kBlank, kBlank, kBlank, kBlank, kBlank, {40, 12}}, 3},
  };
  for (const LinePage& page : kLinePages) {
    for (const Fill& fill : fills) {
      SCOPED_TRACE(std::to_string(static_cast<int>(page.tab)) + ", " + fill.name);
      FillSampleCase(Case(), 0);
      SetLine(*page.line(Case()), fill.points);
      Open();
      ShowTab(page.tab);
      CSheetGrid& grid = Grid(page.tab);
      ClickBesideRowHeader(grid, 1, 1);
      QGuiApplication::clipboard()->setText(QStringLiteral(
          "0\t0\n10\t5\n150000\t6\nabc\t7\n20\t1e20\n25\t９\n30\t1,234.5\n40\t12\n"));
      TestUi().ExpectMessageBox(MsgResult::Ok, warning);
      QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
      TestUi().VerifyAllAnswered();
      EXPECT_EQ(PointsOf(*page.line(Case())), fill.pasted);
      EXPECT_EQ(grid.MaxRows(), 9);  // every row and the free one
      SaveShot(*dlg_, "CCmdCmnShapeDlg_pasted_" + std::to_string(static_cast<int>(page.tab)));

      TestUi().ExpectMessageBox(MsgResult::Ok);
      Press(1);
      ExpectChangedWarning(page.tab);
      FlushDeletes();
      ASSERT_TRUE(dlg_.isNull());
      Points kept;
      for (const auto& p : fill.pasted) {
        if (p != kBlank) kept.push_back(p);
      }
      ASSERT_EQ(kept.size(), fill.kept);
      EXPECT_EQ(PointsOf(*page.line(Case())), kept);
    }
  }
}

// A row that holds one coordinate of a point without the other is no point: OK refuses it, shows
// its page (and on the strata page its boundary) with the empty cell active, and names page, row
// and coordinate; the line keeps the row until the cell is filled, and OK then takes the point.
TEST_F(ShapeDlgEntryTest, OkShowsARowWithOneCoordinateOnItsPageAndNamesIt) {
  struct Row {
    const char* name;
    Tab tab;
    int boundary;   // on the strata page
    int typed;      // the column typed into; the other one stays empty
    Tab shownAtOk;  // with the first boundary chosen
  };
  for (const Row& row : {Row{"ground", Tab::kTabGround, -1, 1, Tab::kTabWater},
                         Row{"second boundary", Tab::kTabStrata, 1, 2, Tab::kTabStrata},
                         Row{"water", Tab::kTabWater, -1, 2, Tab::kTabGround}}) {
    SCOPED_TRACE(row.name);
    CSheetGrid& grid = OpenOnLine(row.tab, row.boundary);
    const int at = Line(row.tab, row.boundary).GetSize() + 1;  // the free row
    TypeCell(grid, row.typed, at, QStringLiteral("7"));
    const int empty = 3 - row.typed;
    ChooseBoundary(0);
    ShowTab(row.shownAtOk);

    TestUi().ExpectMessageBox(MsgResult::Ok, Place(Case(), row.tab, row.boundary) +
                                                 Request(at, empty == 1 ? "X座標" : "Y座標") +
                                                 kOneCoordinate);
    Press(1);
    TestUi().VerifyAllAnswered();
    ExpectShownAt(grid, row.tab, row.boundary, empty, at);
    EXPECT_TRUE(TestUi().FrameMessages().empty() || TestUi().FrameMessages().back() != kClosedOk);
    EXPECT_EQ(Line(row.tab, row.boundary).GetSize(), at);

    TypeCell(grid, empty, at, QStringLiteral("3"));
    TestUi().ExpectMessageBox(MsgResult::Ok);
    Press(1);
    ExpectChangedWarning(row.tab);
    FlushDeletes();
    ASSERT_TRUE(dlg_.isNull());
    const CDPoint taken = row.typed == 1 ? CDPoint(7, 3) : CDPoint(3, 7);
    EXPECT_EQ(*Line(row.tab, row.boundary).GetAt(at - 1), taken);
  }
}

// OK takes no cell that holds refused text, on whichever page it stands: the page is shown with
// the cell active, and the warning names the page.
TEST_F(ShapeDlgEntryTest, OkShowsACellHoldingRefusedTextOnItsPageAndNamesIt) {
  struct Row {
    const char* name;
    Tab tab;
    int boundary;
    Tab shownAtOk;
  };
  for (const Row& row : {Row{"ground", Tab::kTabGround, -1, Tab::kTabWater},
                         Row{"second boundary", Tab::kTabStrata, 1, Tab::kTabGround},
                         Row{"water", Tab::kTabWater, -1, Tab::kTabGround}}) {
    SCOPED_TRACE(row.name);
    CSheetGrid& grid = OpenOnLine(row.tab, row.boundary);
    const Points before = PointsOf(Line(row.tab, row.boundary));
    TypeRefused(grid, 1);
    ShowTab(row.shownAtOk);

    TestUi().ExpectMessageBox(MsgResult::Ok,
                              Place(Case(), row.tab, row.boundary) + Request(1, "X座標"));
    Press(1);
    TestUi().VerifyAllAnswered();
    ExpectShownAt(grid, row.tab, row.boundary, 1, 1);
    EXPECT_EQ(grid.Value(1, 1), "150000");
    EXPECT_EQ(PointsOf(Line(row.tab, row.boundary)), before);
    delete dlg_.data();
  }
}

// While a cell holds text it refuses, no edit elsewhere stores the grid into the line, which
// would take the text as a coordinate.
TEST_F(ShapeDlgEntryTest, RefusedTextIsStoredByNoEditElsewhere) {
  FillSampleCase(Case(), 0);
  Open();
  CSheetGrid& grid = Grid(Tab::kTabGround);
  const Points before = PointsOf(Case().GetGround());
  TypeRefused(grid, 2);
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"another cell typed", [&] { TypeIntoCell(grid, 2, 3, QStringLiteral("7")); }},
      {"another cell emptied",
       [&] {
         grid.SetActiveCell(2, 3);
         QTest::keyClick(&grid, Qt::Key_Delete);
       }},
      {"a row inserted",
       [&] {
         grid.SetSelection(1, 4, 1, 4);
         Menu(Tab::kTabGround, CShapeGridPage::kMenuInsert);
       }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    edit();
    EXPECT_EQ(PointsOf(Case().GetGround()), before);
    EXPECT_EQ(grid.Value(1, 2), "150000");
  }
}

// The steps that load a page anew from its line, which would lose text a cell refuses, give the
// cell's warning instead and change nothing: choosing another boundary, adding one, 反転.
TEST_F(ShapeDlgEntryTest, RefusedTextStaysThroughTheStepsThatLoadThePagesAnew) {
  FillSampleCase(Case(), 0);
  Open();
  ShowTab(Tab::kTabStrata);
  CSheetGrid& grid = Grid(Tab::kTabStrata);
  TypeRefused(grid, 1);
  const int boundaries = Case().GetStratum().GetSize();
  const Points ground = PointsOf(Case().GetGround());
  const Points first = PointsOf(*Case().GetStratum().GetAt(0));
  const std::string cell = Request(1, "X座標");
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {cell, [&] { ChooseBoundary(1); }},
      {cell, [&] { PressOnPage(Tab::kTabStrata, 4219); }},  // 追加: no name is asked for
      {Place(Case(), Tab::kTabStrata, 0) + cell, [&] { Press(4253); }},  // 反転: nothing asked
  };
  for (const auto& [warning, step] : steps) {
    SCOPED_TRACE(warning);
    TestUi().ExpectMessageBox(MsgResult::Ok, warning);
    step();
    TestUi().VerifyAllAnswered();
    EXPECT_EQ(Boundaries().currentIndex(), 0);
    EXPECT_EQ(grid.Value(1, 1), "150000");
    EXPECT_EQ(Case().GetStratum().GetSize(), boundaries);
    EXPECT_EQ(PointsOf(Case().GetGround()), ground);
    EXPECT_EQ(PointsOf(*Case().GetStratum().GetAt(0)), first);
  }
}

// A point picked in the view goes into the active row; a coordinate of it beyond the entry range
// stays refused in its cell with the range's warning, the line keeps its points and the row
// stays active, until a point within the range is picked there.
TEST_F(ShapeDlgEntryTest, APointPickedBeyondTheEntryRangeIsRefusedInItsCell) {
  struct Pick {
    double x;
    double y;
    int refused;  // the column
    const char* shown;
  };
  for (const Pick& pick : {Pick{12000, 5, 1, "12000.000"}, Pick{5, -12000.5, 2, "-12000.500"}}) {
    SCOPED_TRACE(pick.shown);
    SetLine(Case().GetGround(), 3);
    Open();
    Ctl<QCheckBox>(*dlg_, 4223)->setChecked(true);
    CSheetGrid& grid = Grid(Tab::kTabGround);
    grid.SetActiveCell(1, 4);
    const Points before = PointsOf(Case().GetGround());
    TestUi().ExpectMessageBox(MsgResult::Ok, Request(4, pick.refused == 1 ? "X座標" : "Y座標"));
    dlg_->SetPoint(pick.x, pick.y);
    TestUi().VerifyAllAnswered();
    EXPECT_EQ(grid.Text(pick.refused, 4), pick.shown);
    EXPECT_EQ(PointsOf(Case().GetGround()), before);
    EXPECT_EQ(grid.ActiveRow(), 4);

    dlg_->SetPoint(9999.999, -9999.999);
    ASSERT_EQ(Case().GetGround().GetSize(), 4);
    EXPECT_EQ(*Case().GetGround().GetAt(3), CDPoint(9999.999, -9999.999));
    EXPECT_EQ(grid.ActiveRow(), 5);
    delete dlg_.data();
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/Utility.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/section/SpStratum.h"
#include "platform/FrameMessages.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdCmnShapeDlg.h"
#include "stage/dialogs/InputBoxDlg.h"
#include "stage/dialogs/ShapeGridPage.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/stage/dialogs/ShapeDlgTestSupport.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/SampleSection.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

// The shared test section typed into the grids: the ground and its two boundary lines.
TEST_F(ShapeDlgTest, EntersAGroundLineAndTwoBoundariesInTheGrid) {
  const SampleSection sample = MakeSampleSection();
  Open();
  EXPECT_EQ(Grid(Tab::kTabGround).MaxRows(), 1);
  TypePoints(Grid(Tab::kTabGround), CellsOf(*sample.ground));
  EXPECT_EQ(Grid(Tab::kTabGround).MaxRows(), sample.ground->GetSize() + 1);

  ShowTab(Tab::kTabStrata);
  EXPECT_FALSE(Grid(Tab::kTabStrata).isEnabled());
  AnswerName(std::nullopt);
  PressOnPage(Tab::kTabStrata, 4219);  // cancelled: nothing added
  EXPECT_TRUE(Case().GetStratum().IsEmpty());
  ExpectModal<CInputBoxDlg>([](CInputBoxDlg& d) {  // the proposal is taken as it stands
    EXPECT_EQ(Ctl<CExpEdit>(d, 3000)->text(), "地層線1");
    QTest::mouseClick(Ctl<QPushButton>(d, 1), Qt::LeftButton);
  });
  PressOnPage(Tab::kTabStrata, 4219);
  EXPECT_TRUE(Grid(Tab::kTabStrata).isEnabled());
  TypePoints(Grid(Tab::kTabStrata), CellsOf(*sample.strata->GetAt(0)));
  AnswerName(QStringLiteral("岩盤線"));
  PressOnPage(Tab::kTabStrata, 4219);
  TypePoints(Grid(Tab::kTabStrata), CellsOf(*sample.strata->GetAt(1)));

  TestUi().ExpectMessageBox(MsgResult::Ok, kChangedWarning);
  Press(1);
  FlushDeletes();
  EXPECT_TRUE(dlg_.isNull());
  EXPECT_EQ(TestUi().FrameMessages().back(), kClosedOk);
  EXPECT_EQ(TestUi().LastMessageBox().caption, "RUrevavirazo");
  EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);

  EXPECT_EQ(PointsOf(Case().GetGround()), PointsOf(*sample.ground));
  ASSERT_EQ(Case().GetStratum().GetSize(), 2);
  EXPECT_EQ(Case().GetStratum().GetAt(0)->GetName(), "地層線1");
  EXPECT_EQ(PointsOf(*Case().GetStratum().GetAt(0)), PointsOf(*sample.strata->GetAt(0)));
  EXPECT_EQ(Case().GetStratum().GetAt(1)->GetName(), "岩盤線");
  EXPECT_EQ(PointsOf(*Case().GetStratum().GetAt(1)), PointsOf(*sample.strata->GetAt(1)));
  EXPECT_TRUE(Case().IsModified());
  EXPECT_EQ(Case().GetInUse(), 1);
  EXPECT_EQ(Case().CreateTisoPoly(), 1);  // the strata are recognised from what was typed
  EXPECT_EQ(Case().GetGround().GetPolyArray()->GetSize(), sample.ground->GetPolyArray()->GetSize());
}

struct CancelCase {
  const char* name;
  void (*edit)(ShapeDlgTest&);
  bool byTitleBar;
};

class ShapeDlgCancelTest : public ShapeDlgTest, public ::testing::WithParamInterface<CancelCase> {
 public:
  // Each edit below changes what the editor edits in place.
  static void EditCells(ShapeDlgTest& t) {
    auto& self = static_cast<ShapeDlgCancelTest&>(t);
    TypeCell(self.Grid(Tab::kTabGround), 2, 2, QStringLiteral("7.25"));
    TypeCell(self.Grid(Tab::kTabGround), 1, 1, QString());
    self.ShowTab(Tab::kTabWater);
    TypeCell(self.Grid(Tab::kTabWater), 1, 1, QStringLiteral("-4"));
  }
  static void EditBoundaries(ShapeDlgTest& t) {
    auto& self = static_cast<ShapeDlgCancelTest&>(t);
    self.ShowTab(Tab::kTabStrata);
    AnswerName(QStringLiteral("新しい線"));
    self.PressOnPage(Tab::kTabStrata, 4219);
    TypePoints(self.Grid(Tab::kTabStrata), {{"1", "1"}, {"2", "2"}});
    AnswerName(QStringLiteral("改名"));
    self.PressOnPage(Tab::kTabStrata, 4220);
    TestUi().ExpectMessageBox(MsgResult::Ok);
    self.PressOnPage(Tab::kTabStrata, 4221);
    TestUi().ExpectMessageBox(MsgResult::Ok);
    self.PressOnPage(Tab::kTabStrata, 4221);
  }
  static void MirrorAndPick(ShapeDlgTest& t) {
    auto& self = static_cast<ShapeDlgCancelTest&>(t);
    TestUi().ExpectMessageBox(MsgResult::Ok, kMirrorQuestion);
    self.Press(4253);
    self.Press(4222);
    Ctl<QCheckBox>(*self.dlg_, 4223)->setChecked(true);
    self.Grid(Tab::kTabGround).SetActiveCell(1, 3);
    self.dlg_->SetPoint(55.5, 66.6);
  }
  static void Nothing(ShapeDlgTest&) {}
};

// Cancel, by button or by the title bar, leaves the case as it was: shapes, names and the grid
// settings that the range follow-up and 反転 changed.
TEST_P(ShapeDlgCancelTest, LeavesTheCaseAsItWas) {
  FillSampleCase(Case(), 0);
  Case().SetModify(false);
  Open();
  GetParam().edit(*this);
  if (GetParam().byTitleBar) {
    dlg_->close();
  } else {
    Press(2);
  }
  FlushDeletes();
  EXPECT_TRUE(dlg_.isNull());
  EXPECT_EQ(TestUi().FrameMessages().back(), kClosedCancel);
  EXPECT_TRUE(Case().IsSame(&before_));
  EXPECT_TRUE(Case().GetPrmGrid().IsSame(before_.GetPrmGrid()));
  EXPECT_FALSE(Case().IsModified());
  EXPECT_TRUE(Case().IsResStab());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ShapeDlgCancelTest,
    ::testing::Values(CancelCase{"Nothing", &ShapeDlgCancelTest::Nothing, false},
                      CancelCase{"Cells", &ShapeDlgCancelTest::EditCells, false},
                      CancelCase{"Boundaries", &ShapeDlgCancelTest::EditBoundaries, false},
                      CancelCase{"MirrorAndPick", &ShapeDlgCancelTest::MirrorAndPick, false},
                      CancelCase{"CellsByTitleBar", &ShapeDlgCancelTest::EditCells, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShapeDlgTest, OkWithoutAChangeMarksNothing) {
  FillSampleCase(Case(), 0);
  Case().SetModify(false);
  Open();
  Press(1);
  FlushDeletes();
  EXPECT_EQ(TestUi().FrameMessages().back(), kClosedOk);
  EXPECT_FALSE(Case().IsModified());
  EXPECT_TRUE(Case().IsResStab());
  EXPECT_TRUE(Case().IsSame(&before_));
}

TEST_F(ShapeDlgTest, RenamingABoundaryOnlyMarksTheCase) {
  FillSampleCase(Case(), 0);
  Case().SetModify(false);
  Open();
  ShowTab(Tab::kTabStrata);
  AnswerName(QStringLiteral("改名した線"));
  PressOnPage(Tab::kTabStrata, 4220);
  Press(1);  // no warning box: the geometry is the same
  FlushDeletes();
  EXPECT_TRUE(Case().IsModified());
  EXPECT_TRUE(Case().IsResStab());
  EXPECT_EQ(Case().GetStratum().GetAt(0)->GetName(), "改名した線");
}

// 反転 negates the set x values and the grid's x range; an unset x stays unset, and OK takes the
// point once its y is emptied too (a row of one coordinate it refuses). Twice gives everything
// back.
TEST_F(ShapeDlgTest, MirrorKeepsUnsetValuesUnset) {
  FillSampleCase(Case(), 0);
  Open();
  const auto ground = PointsOf(Case().GetGround());
  const CPrmGrid grid = Case().GetPrmGrid();
  TypeCell(Grid(Tab::kTabGround), 1, 2, QString());
  ASSERT_EQ(Case().GetGround().GetAt(1)->x, kNoValue);

  TestUi().ExpectMessageBox(MsgResult::Cancel, kMirrorQuestion);
  Press(4253);
  EXPECT_EQ(Case().GetGround().GetAt(0)->x, ground[0].first);

  TestUi().ExpectMessageBox(MsgResult::Ok, kMirrorQuestion);
  Press(4253);
  EXPECT_EQ(Case().GetGround().GetAt(0)->x, -ground[0].first);
  EXPECT_EQ(Case().GetGround().GetAt(1)->x, kNoValue);
  EXPECT_EQ(Case().GetStratum().GetAt(0)->GetAt(1)->x, -before_.GetStratum().GetAt(0)->GetAt(1)->x);
  EXPECT_EQ(Case().GetWater().GetAt(1)->x, -before_.GetWater().GetAt(1)->x);
  EXPECT_EQ(Case().GetPrmGrid().x1, -grid.x2);
  EXPECT_EQ(Case().GetPrmGrid().x2, -grid.x1);
  EXPECT_EQ(Grid(Tab::kTabGround).Text(1, 2), "");
  EXPECT_EQ(Grid(Tab::kTabGround).Text(1, 1).toStdString(), DblToText(3, -ground[0].first));

  TestUi().ExpectMessageBox(MsgResult::Ok, kMirrorQuestion);
  Press(4253);
  EXPECT_TRUE(Case().GetPrmGrid().IsSame(grid));
  EXPECT_TRUE(Case().GetStratum().GetAt(1)->IsSame(before_.GetStratum().GetAt(1)));
  EXPECT_TRUE(Case().GetWater().IsSame(&before_.GetWater()));

  TestUi().ExpectMessageBox(
      MsgResult::Ok,
      "「地表」の2行目のX座標には-9999.999以上9999.999以下の数値を入力してくだ"
      "さい。\n（X座標かY座標の一方だけの行は、点になりません。点にしないときは、"
      "その行の両方のセルを空にしてください。）");
  Press(1);
  TypeCell(Grid(Tab::kTabGround), 2, 2, QString());
  TestUi().ExpectMessageBox(MsgResult::Ok, kChangedWarning);
  Press(1);
  EXPECT_EQ(Case().GetGround().GetSize(), static_cast<int>(ground.size()) - 1);
  for (const auto& p : Case().GetGround().Points()) EXPECT_NE(p->x, kNoValue);
}

TEST_F(ShapeDlgTest, ALongGroundLineSurvivesAnEdit) {
  SetLine(Case().GetGround(), 1500);
  Open();
  EXPECT_EQ(Grid(Tab::kTabGround).MaxRows(), 1501);
  TypeCell(Grid(Tab::kTabGround), 2, 1200, QStringLiteral("1.5"));
  TestUi().ExpectMessageBox(MsgResult::Ok, kChangedWarning);
  Press(1);
  ASSERT_EQ(Case().GetGround().GetSize(), 1500);
  EXPECT_EQ(Case().GetGround().GetAt(1199)->y, 1.5);
  EXPECT_EQ(Case().GetGround().GetAt(1499)->x, 1499.0);
}

// Picked points arrive in the active row rounded to 0.001, and the next row becomes active; the
// grid grows by the row filled. Without マウス入力 a click does nothing.
TEST_F(ShapeDlgTest, ClickedPointsArriveRounded) {
  Open();
  dlg_->SetPoint(1.0, 2.0);
  EXPECT_EQ(Case().GetGround().GetSize(), 0);
  Ctl<QCheckBox>(*dlg_, 4223)->setChecked(true);
  EXPECT_TRUE(Case().IsMouseEdit());
  dlg_->SetPoint(12.34567, -3.21049);
  dlg_->SetPoint(0.0005, 20.0);
  CSheetGrid& grid = Grid(Tab::kTabGround);
  EXPECT_EQ(grid.Text(1, 1), "12.346");
  EXPECT_EQ(grid.Text(2, 1), "-3.210");
  EXPECT_EQ(grid.Text(1, 2), "0.001");
  EXPECT_EQ(grid.ActiveRow(), 3);
  EXPECT_EQ(grid.MaxRows(), 3);
  ASSERT_EQ(Case().GetGround().GetSize(), 2);
  EXPECT_DOUBLE_EQ(Case().GetGround().GetAt(0)->x, 12.346);

  ShowTab(Tab::kTabWater);
  dlg_->SetPoint(5.0, 6.0);
  EXPECT_EQ(Case().GetWater().GetSize(), 1);
  EXPECT_EQ(Case().GetDanmen().GetCurShapeKind(), 3);
}

// The grid keeps every point through inserts and pastes: rows inserted in front of the
// selection push the others down, and a blank row inside a pasted block stays a row.
TEST_F(ShapeDlgTest, InsertsAndPastesKeepEveryPoint) {
  SetLine(Case().GetGround(), 10);
  Open();
  CSheetGrid& grid = Grid(Tab::kTabGround);

  grid.SetSelection(1, 3, 2, 7);
  QGuiApplication::clipboard()->setText(QStringLiteral("100\t1\n101\t2\n102\t3\n103\t4\n104\t5\n"));
  Menu(Tab::kTabGround, CShapeGridPage::kMenuInsertCopied);
  ASSERT_EQ(Case().GetGround().GetSize(), 15);
  EXPECT_EQ(Case().GetGround().GetAt(2)->x, 100.0);
  EXPECT_EQ(Case().GetGround().GetAt(6)->x, 104.0);
  EXPECT_EQ(Case().GetGround().GetAt(7)->x, 2.0);  // the old points 3 … 10 follow
  EXPECT_EQ(Case().GetGround().GetAt(14)->x, 9.0);
  EXPECT_EQ(grid.MaxRows(), 16);

  grid.SetSelection(1, 1, 1, 1);
  QGuiApplication::clipboard()->setText(QStringLiteral("200\t1\n\n202\t3\n"));
  Menu(Tab::kTabGround, CShapeGridPage::kMenuInsertCopied);
  ASSERT_EQ(Case().GetGround().GetSize(), 18);
  EXPECT_EQ(Case().GetGround().GetAt(1)->x, kNoValue);
  EXPECT_EQ(Case().GetGround().GetAt(2)->x, 202.0);
  EXPECT_EQ(Case().GetGround().GetAt(3)->x, 0.0);

  grid.SetSelection(1, 2, 2, 3);
  Menu(Tab::kTabGround, CShapeGridPage::kMenuDelete);
  EXPECT_EQ(Case().GetGround().GetSize(), 16);
  grid.SetSelection(1, 16, 2, 17);
  Menu(Tab::kTabGround, CShapeGridPage::kMenuInsert);
  EXPECT_EQ(Case().GetGround().GetSize(), 18);
  EXPECT_EQ(Case().GetGround().GetAt(17)->x, 9.0);
  EXPECT_EQ(grid.MaxRows(), 19);

  // A paste below the last point grows the grid to take every pasted row.
  grid.SetSelection(1, 19, 1, 19);
  QGuiApplication::clipboard()->setText(QStringLiteral("1\t1\n2\t2\n3\t3\n"));
  Menu(Tab::kTabGround, CShapeGridPage::kMenuPaste);
  EXPECT_EQ(Case().GetGround().GetSize(), 21);
  EXPECT_EQ(grid.MaxRows(), 22);

  grid.SetSelection(1, 20, 2, 21);
  Menu(Tab::kTabGround, CShapeGridPage::kMenuCut);
  EXPECT_EQ(Case().GetGround().GetSize(), 19);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "2.000\t2.000\n3.000\t3.000\n");
}

// The paste key on the free row below the last point adds a point for every pasted line, as the
// menu's paste does; the line holds them at once.
TEST_F(ShapeDlgTest, ThePasteKeyOnTheFreeRowAddsEveryPastedPoint) {
  SetLine(Case().GetGround(), 3);
  Open();
  CSheetGrid& grid = Grid(Tab::kTabGround);
  ClickBesideRowHeader(grid, 1, 4);
  QGuiApplication::clipboard()->setText(QStringLiteral("30\t1\r\n31\t2\r\n32\t3\r\n"));
  QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Case().GetGround().GetSize(), 6);
  EXPECT_EQ(*Case().GetGround().GetAt(5), CDPoint(32.0, 3.0));
  EXPECT_EQ(grid.MaxRows(), 7);
}

// A coordinate typed or pasted into any page's grid shows with three decimals beside the loaded
// points, and the line holds it as shown; text that is no number is refused and changes nothing.
TEST_F(ShapeDlgTest, TypedAndPastedCoordinatesShowAsTheLoadedOnes) {
  FillSampleCase(Case(), 0);
  Open();
  for (const LinePage& page : kLinePages) {
    SCOPED_TRACE(page.tab);
    ShowTab(page.tab);
    CSheetGrid& grid = Grid(page.tab);
    const CDPoly& line = *page.line(Case());
    const int typed = line.GetSize() + 1;
    EXPECT_EQ(grid.Text(1, 1), QString::fromStdString(DblToText(3, line.GetAt(0)->x)));
    TypeCell(grid, 1, typed, QStringLiteral("13"));
    TypeCell(grid, 2, typed, QStringLiteral("4.8333"));
    EXPECT_EQ(grid.Text(1, typed), "13.000");
    EXPECT_EQ(grid.Text(2, typed), "4.833");
    EXPECT_EQ(*line.GetAt(typed - 1), CDPoint(13.0, 4.833));

    const int pasted = typed + 1;
    ClickBesideRowHeader(grid, 1, pasted);
    QGuiApplication::clipboard()->setText(QStringLiteral("5\t-6.5\n"));
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.Text(1, pasted), "5.000");
    EXPECT_EQ(grid.Text(2, pasted), "-6.500");
    EXPECT_EQ(*line.GetAt(pasted - 1), CDPoint(5.0, -6.5));
    SaveShot(*dlg_, "CCmdCmnShapeDlg_typed_" + std::to_string(page.tab));

    const int points = line.GetSize();
    TestUi().ExpectMessageBox(
        MsgResult::Ok,
        "貼り付けた値のうち、次のセルの値は受け付けられないため、その行は元のままです。\n" +
            std::to_string(pasted + 1) +
            "行目のX座標には-9999.999以上9999.999以下の数値を入力してください。");
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    ClickBesideRowHeader(grid, 1, pasted + 1);
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(grid.Text(1, pasted + 1).isEmpty());
    EXPECT_EQ(line.GetSize(), points);
  }
}

// Text a cell refuses changes nothing while the editor is open: typed into a point's cell it
// stays there with the entry warning, but the case's line keeps the point as it was through
// every step that follows until the cell holds a number again: a paste, leaving the cell, the
// reversal and the interpolation of the rows.
TEST_F(ShapeDlgTest, RefusedTextLeavesTheCasesLineAsItWas) {
  constexpr const char* kEntryWarning = "値が正しくありません。\n\n（数値を入力してください。）";
  FillSampleCase(Case(), 0);
  Open();
  for (const LinePage& page : kLinePages) {
    SCOPED_TRACE(page.tab);
    ShowTab(page.tab);
    CSheetGrid& grid = Grid(page.tab);
    const CDPoly& line = *page.line(Case());
    ASSERT_GE(line.GetSize(), 3);
    const std::vector<std::pair<double, double>> before = PointsOf(line);
    const std::string pasteWarning =
        "貼り付けた値のうち、次のセルの値は受け付けられないため、その行は元のままです。\n"
        "2行目のX座標には-9999.999以上9999.999以下の数値を入力してください。";
    const std::vector<std::tuple<const char*, std::string, std::function<void()>>> steps = {
        {"typed", kEntryWarning, [&] { TypeCell(grid, 1, 2, QStringLiteral("12abc")); }},
        {"pasted", pasteWarning,
         [&] {
           QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
           QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
         }},
        {"left", kEntryWarning, [&] { ClickBesideRowHeader(grid, 2, 3); }},
        {"reversed", kEntryWarning, [&] { Press(4222); }},
        {"interpolated", kEntryWarning,
         [&] { QTest::keyClick(&grid, Qt::Key_Asterisk, Qt::KeypadModifier); }},
    };
    for (const auto& [name, warning, step] : steps) {
      SCOPED_TRACE(name);
      const std::size_t shown = TestUi().MessageBoxes().size();
      TestUi().ExpectMessageBox(MsgResult::Ok, warning);
      step();
      EXPECT_EQ(TestUi().MessageBoxes().size(), shown + 1);
      EXPECT_EQ(grid.Text(1, 2), "12abc");
      EXPECT_EQ(PointsOf(line), before);
    }
    TypeCell(grid, 1, 2, QStringLiteral("12"));
    EXPECT_EQ(line.GetAt(1)->x, 12.0);
  }
}

// Return in the box that names a new boundary presses its OK: the boundary is added under the
// name typed.
TEST_F(ShapeDlgTest, ReturnInTheNameBoxAddsTheBoundary) {
  Open();
  ShowTab(Tab::kTabStrata);
  ExpectModal<CInputBoxDlg>([](CInputBoxDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    CExpEdit* edit = Ctl<CExpEdit>(d, 3000);
    edit->setFocus();
    edit->clear();
    TypeText(edit, QStringLiteral("岩盤線"));
    SaveShot(d, "CInputBoxDlg_add_boundary");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  PressOnPage(Tab::kTabStrata, 4219);
  ASSERT_EQ(Case().GetStratum().GetSize(), 1);
  EXPECT_EQ(Case().GetStratum().GetAt(0)->GetName(), "岩盤線");
}

// The cursor goes at most one row below the last point: the grid holds that one free row only.
TEST_F(ShapeDlgTest, TheCursorStopsOneRowBelowTheLastPoint) {
  SetLine(Case().GetGround(), 3);
  Open();
  CSheetGrid& grid = Grid(Tab::kTabGround);
  grid.setFocus();
  grid.SetActiveCell(1, 3);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.ActiveRow(), 4);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.ActiveRow(), 4);
  bool cancel = false;
  emit grid.LeaveCell(1, 4, 1, 5, &cancel);
  EXPECT_TRUE(cancel);
}

struct AsteriskCase {
  const char* name;
  std::vector<std::pair<QString, QString>> rows;
  int col;
  int row;
  QString expected;  // the cell (col, row) afterwards
};

class ShapeDlgAsteriskTest : public ShapeDlgTest,
                             public ::testing::WithParamInterface<AsteriskCase> {};

TEST_P(ShapeDlgAsteriskTest, ComputesTheCellOnTheNeighboursLine) {
  const AsteriskCase& c = GetParam();
  Open();
  CSheetGrid& grid = Grid(Tab::kTabGround);
  TypePoints(grid, c.rows);
  grid.setFocus();
  grid.SetActiveCell(c.col, c.row);
  QTest::keyClick(&grid, Qt::Key_Asterisk, Qt::KeypadModifier);
  EXPECT_EQ(grid.Text(c.col, c.row), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeDlgAsteriskTest,
    ::testing::Values(
        AsteriskCase{
            "FirstRowOnPointsTwoAndThree", {{"", "5"}, {"10", "0"}, {"20", "20"}}, 1, 1, "12.500"},
        AsteriskCase{"MiddleRowY", {{"0", "0"}, {"3", ""}, {"10", "10"}}, 2, 2, "3.000"},
        AsteriskCase{"LastRowOfTwoDoesNothing", {{"0", "0"}, {"10", ""}}, 2, 2, ""},
        AsteriskCase{"HorizontalLineLeavesXEmpty", {{"", "3"}, {"0", "5"}, {"10", "5"}}, 1, 1, ""},
        AsteriskCase{"VerticalLineLeavesYEmpty", {{"4", ""}, {"5", "0"}, {"5", "10"}}, 2, 1, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// The asterisk's point on the neighbours' line may lie beyond the entry range of a coordinate:
// the cell shows it refused, with the range's words, and the line keeps the point it had.
TEST_F(ShapeDlgTest, AnInterpolatedCoordinateBeyondTheEntryRangeIsRefused) {
  Open();
  CSheetGrid& grid = Grid(Tab::kTabGround);
  TypePoints(grid, {{"0", "0"}, {"1", "5000"}, {"3", ""}});
  const std::vector<std::pair<double, double>> before = PointsOf(Case().GetGround());
  grid.setFocus();
  grid.SetActiveCell(2, 3);
  TestUi().ExpectMessageBox(MsgResult::Ok,
                            "3行目のY座標には-9999.999以上9999.999以下の数値を入力してください。");
  QTest::keyClick(&grid, Qt::Key_Asterisk, Qt::KeypadModifier);
  TestUi().VerifyAllAnswered();
  EXPECT_EQ(grid.Text(2, 3), "15000.000");
  EXPECT_EQ(PointsOf(Case().GetGround()), before);
}

TEST_F(ShapeDlgTest, DeleteWhileEditingActsInsideTheCell) {
  SetLine(Case().GetGround(), 3);
  Open();
  CSheetGrid& grid = Grid(Tab::kTabGround);
  grid.setFocus();
  grid.SetActiveCell(1, 2);
  QTest::keyClick(&grid, Qt::Key_F2);
  ASSERT_TRUE(grid.EditMode());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(grid.Value(1, 2), ".000");  // one character gone from "1.000"
  EXPECT_EQ(grid.Text(1, 2), "0.000");
  EXPECT_EQ(Case().GetGround().GetSize(), 3);
  grid.SetActiveCell(2, 3);
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_EQ(Case().GetGround().GetAt(2)->y, kNoValue);
}

struct NameCase {
  const char* name;
  int button;  // 追加 4219 or 変更 4220 (of the first boundary)
  QString typed;
  std::optional<std::string> refusal;
  std::vector<std::string> names;  // the boundaries afterwards
};

class ShapeDlgNameTest : public ShapeDlgTest, public ::testing::WithParamInterface<NameCase> {};

// 追加 and 変更 refuse an empty name and one that another boundary has; 変更 accepts the
// boundary's own name.
TEST_P(ShapeDlgNameTest, RefusesEmptyAndDuplicateNames) {
  const NameCase& c = GetParam();
  FillSampleCase(Case(), 0);
  Case().GetStratum().GetAt(0)->SetName("上部境界");
  Case().GetStratum().GetAt(1)->SetName("下部境界");
  Open();
  ShowTab(Tab::kTabStrata);
  AnswerName(c.typed);
  if (c.refusal) TestUi().ExpectMessageBox(MsgResult::Ok, *c.refusal);
  PressOnPage(Tab::kTabStrata, c.button);
  std::vector<std::string> names;
  for (int i = 0; i < Case().GetStratum().GetSize(); ++i) {
    names.push_back(Case().GetStratum().GetAt(i)->GetName());
  }
  EXPECT_EQ(names, c.names);
  if (c.refusal) {
    EXPECT_EQ(TestUi().LastMessageBox().caption, "RUrevavirazo");
    EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
  }
}

const char* const kDuplicate = "名称が重複しています。別の名前を指定してください。";
const char* const kEmpty = "境界線名を入力してください。";

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeDlgNameTest,
    ::testing::Values(
        NameCase{
            "AddNew", 4219, QStringLiteral("砂層"), std::nullopt, {"上部境界", "下部境界", "砂層"}},
        NameCase{"AddEmpty", 4219, QStringLiteral("  "), kEmpty, {"上部境界", "下部境界"}},
        NameCase{
            "AddDuplicate", 4219, QStringLiteral("下部境界"), kDuplicate, {"上部境界", "下部境界"}},
        NameCase{"RenameUnchanged",
                 4220,
                 QStringLiteral("上部境界"),
                 std::nullopt,
                 {"上部境界", "下部境界"}},
        NameCase{"RenameToOther",
                 4220,
                 QStringLiteral("下部境界"),
                 kDuplicate,
                 {"上部境界", "下部境界"}},
        NameCase{"RenameEmpty", 4220, QString(), kEmpty, {"上部境界", "下部境界"}},
        NameCase{"Rename", 4220, QStringLiteral("粘土層"), std::nullopt, {"粘土層", "下部境界"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShapeDlgTest, DeletingBoundariesMovesToThePreviousOneAndGreysTheLast) {
  FillSampleCase(Case(), 0);
  Open();
  ShowTab(Tab::kTabStrata);
  auto* list = Ctl<QComboBox>(Page(Tab::kTabStrata), 4217);
  list->setCurrentIndex(1);
  emit list->activated(1);
  const std::string first = Case().GetStratum().GetAt(0)->GetName();
  TestUi().ExpectMessageBox(
      MsgResult::Cancel,
      "地層境界 " + Case().GetStratum().GetAt(1)->GetName() + " を削除します。よろしいですか？");
  PressOnPage(Tab::kTabStrata, 4221);
  EXPECT_EQ(Case().GetStratum().GetSize(), 2);
  TestUi().ExpectMessageBox(MsgResult::Ok);
  PressOnPage(Tab::kTabStrata, 4221);
  ASSERT_EQ(Case().GetStratum().GetSize(), 1);
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(Grid(Tab::kTabStrata).Text(1, 1).toStdString(),
            DblToText(3, Case().GetStratum().GetAt(0)->GetAt(0)->x));
  EXPECT_EQ(Case().GetStratum().GetAt(0)->GetName(), first);

  TestUi().ExpectMessageBox(MsgResult::Ok);
  PressOnPage(Tab::kTabStrata, 4221);
  EXPECT_TRUE(Case().GetStratum().IsEmpty());
  EXPECT_FALSE(Grid(Tab::kTabStrata).isEnabled());
  EXPECT_FALSE(list->isEnabled());
  EXPECT_FALSE(Ctl<QPushButton>(Page(Tab::kTabStrata), 4220)->isEnabled());
  EXPECT_EQ(Grid(Tab::kTabStrata).BackColor(1, 1), Color{0xA0A0A0});
}

// The water page: an empty line gives an empty grid and the first typed point at once; the
// cursor stays within one row below the last point; a water edit leaves the grid range alone
// while a ground edit follows it.
TEST_F(ShapeDlgTest, TheWaterPageEditsTheWaterLine) {
  FillSampleCase(Case(), 0);
  Case().GetWater().DeleteAll();
  Open();
  ShowTab(Tab::kTabWater);
  CSheetGrid& grid = Grid(Tab::kTabWater);
  EXPECT_EQ(grid.DataRowCnt(), 0);
  const CPrmGrid range = Case().GetPrmGrid();
  TypeCell(grid, 1, 1, QStringLiteral("500"));
  ASSERT_EQ(Case().GetWater().GetSize(), 1);
  EXPECT_EQ(Case().GetWater().GetAt(0)->x, 500.0);
  EXPECT_TRUE(Case().GetPrmGrid().IsSame(range));
  bool cancel = false;
  emit grid.LeaveCell(1, 1, 1, 3, &cancel);
  EXPECT_TRUE(cancel);

  ShowTab(Tab::kTabGround);
  TypeCell(Grid(Tab::kTabGround), 1, 1, QStringLiteral("-500"));
  EXPECT_FALSE(Case().GetPrmGrid().IsSame(range));
}

// ↑↓ reverses the rows of the page shown; the context menu opens over a grid, but not on the
// boundary page while there is no boundary.
TEST_F(ShapeDlgTest, ReverseAndContextMenu) {
  SetLine(Case().GetGround(), 3);
  Open();
  Press(4222);
  using Points = std::vector<std::pair<double, double>>;
  EXPECT_EQ(PointsOf(Case().GetGround()), (Points{{2, 99}, {1, 99.5}, {0, 100}}));

  auto* groundMenu = Page(Tab::kTabGround).findChild<QMenu*>();
  emit Grid(Tab::kTabGround).customContextMenuRequested(QPoint(5, 5));
  EXPECT_TRUE(groundMenu->isVisible());
  groundMenu->hide();
  ShowTab(Tab::kTabStrata);
  auto* strataMenu = Page(Tab::kTabStrata).findChild<QMenu*>();
  emit Grid(Tab::kTabStrata).customContextMenuRequested(QPoint(5, 5));
  EXPECT_FALSE(strataMenu->isVisible());
}

// CP writes the shapes side by side: with no boundary and no water the water columns are empty.
TEST_F(ShapeDlgTest, CopyPutsTheShapesOnTheClipboard) {
  SetLine(Case().GetGround(), 2);
  Open();
  TestUi().ExpectMessageBox(MsgResult::Ok,
                            "地表・地層境界・水位の座標をクリップボードにコピーしました");
  Press(4216);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "地形\t\t水位\t\n"
            "X座標(m)\tY座標(m)\tX座標(m)\tY座標(m)\n"
            "0.000\t100.000\t\t\n"
            "1.000\t99.500\t\t\n");
}

// Escape does nothing; Enter on one of the editor's own controls moves on; the height can change,
// the width cannot.
TEST_F(ShapeDlgTest, KeysAndSize) {
  Open();
  QTest::keyClick(Ctl<QCheckBox>(*dlg_, 4223), Qt::Key_Escape);
  EXPECT_TRUE(dlg_->isVisible());
  auto* mouse = Ctl<QCheckBox>(*dlg_, 4223);
  mouse->setFocus();
  QTest::keyClick(mouse, Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), mouse);
  EXPECT_TRUE(dlg_->isVisible());
  EXPECT_TRUE(TestUi().FrameMessages().empty() ||
              TestUi().FrameMessages().back().message != FrameMsg::WM_CMD_COMMON_SHAPE_CLOSE);
  EXPECT_EQ(dlg_->minimumWidth(), dlg_->maximumWidth());
  EXPECT_GE(dlg_->maximumHeight() - dlg_->minimumHeight(), 1000);
}

TEST_F(ShapeDlgTest, Screenshots) {
  FillSampleCase(Case(), 0);
  Open();
  for (const Tab tab : {Tab::kTabGround, Tab::kTabStrata, Tab::kTabWater}) {
    ShowTab(tab);
    SaveShot(*dlg_, "CCmdCmnShapeDlg_" + std::to_string(tab));
  }
  for (QWidget* w : dlg_->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
  }
  Press(2);
  FlushDeletes();
}

}  // namespace

/*
 * Tests the dialog that sets the shear-rigidity fit curve: switching between typed coefficients
 * and fitting to test points, counting only points with a measured value, what OK marks and
 * clears, how キャンセル restores the fit, the keys, and picking reference coefficients. The fixture
 * checks that the sample case has shear results, so each test can see them cleared. FitPoints
 * writes the same points the grid tests type straight into the case's fit and fits them, so a
 * dialog can open on an already fitted case.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <string>

#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdShearFitDlg.h"
#include "stage/dialogs/RefShearFitDlg.h"
#include "tests/stage/dialogs/DialogTestSupport.h"

namespace {

// Control ids looked up through Ctl; kCount is the box showing how many points the fit used.
constexpr int kB = 7346;
constexpr int kC = 7347;
constexpr int kCount = 7349;
constexpr int kCoefficients = 7344;
constexpr int kTests = 7345;
constexpr int kGrid = 6350;
constexpr int kCalculate = 5256;
constexpr int kReference = 7348;

// Kept as text so the same values can be typed into the grid and, in FitPoints, parsed with
// std::stod.
struct Point {
  const char* strain;
  const char* measured;
};
// Four points of a site's test, and a fifth whose measured value is missing.
constexpr std::array<Point, 5> kPoints{{
    {"0.000001", "0.985"},
    {"0.000032", "0.817"},
    {"0.001", "0.235"},
    {"0.016", "0.034"},
    {"0.002", ""},
}};

// Row i+1 gets point i, strain in column 1 and measured value in column 2; the fifth row's
// measured cell is left empty.
void TypePoints(CSheetGrid& grid) {
  for (std::size_t i = 0; i < kPoints.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    TypeIntoCell(grid, 1, row, kPoints.at(i).strain);
    TypeIntoCell(grid, 2, row, kPoints.at(i).measured);
  }
}

class ShearFitDlgTest : public SampleCaseTest {
 protected:
  ShearFitDlgTest() { EXPECT_TRUE(Case().GetResShear().IsResult()); }
  CFit& Fit() { return Case().GetPrmShear().fit; }
  // The fit in mode 1, fitted to the points.
  void FitPoints() {
    Fit().mode = CFit::kModeTestValues;
    for (std::size_t i = 0; i < kPoints.size(); ++i) {
      CFitData& point = Fit().points.at(i);
      point.strain = std::stod(kPoints.at(i).strain);
      const std::string measured = kPoints.at(i).measured;
      // An empty measured text stores kNoValue, so the fifth point is kept but not counted.
      point.measured = measured.empty() ? kNoValue : std::stod(measured);
    }
    Fit().CalcFit();
  }
};

TEST_F(ShearFitDlgTest, TestValuesAreFittedAndCountedWithoutThePointsThatLackAValue) {
  CCmdShearFitDlg dlg(Case());
  ASSERT_TRUE(ShowActive(dlg));
  EXPECT_EQ(dlg.windowTitle(), "土のせん断剛性率のひずみ依存性の設定");
  // On opening in coefficient mode, b shows 11 with five decimals, the count is empty and the
  // strain column is locked.
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kB)->text(), "11.00000");
  EXPECT_TRUE(Ctl<CExpEdit>(dlg, kCount)->text().isEmpty());
  EXPECT_FALSE(Ctl<QLabel>(dlg, 7365)->isEnabled());
  CSheetGrid& grid = *Ctl<CSheetGrid>(dlg, kGrid);
  EXPECT_TRUE(grid.Lock(1, 1));

  QTest::mouseClick(Ctl<QRadioButton>(dlg, kTests), Qt::LeftButton);
  EXPECT_EQ(Fit().mode, CFit::kModeTestValues);
  EXPECT_TRUE(Ctl<CExpEdit>(dlg, kB)->isReadOnly());
  EXPECT_FALSE(Ctl<QPushButton>(dlg, kReference)->isEnabled());
  // Test mode opens the point columns, while column 3, which shows the fitted values, stays
  // locked.
  EXPECT_FALSE(grid.Lock(1, 1));
  EXPECT_TRUE(grid.Lock(3, 1));
  TypePoints(grid);
  Press(dlg, kCalculate);
  // Five rows typed, four counted: the fifth has no measured value.
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kCount)->text(), "4");
  EXPECT_EQ(Fit().GetCount(), 4);
  EXPECT_NE(Fit().b, 11.0);
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kB)->text().toStdString(), DblToText(5, Fit().b));
  // The point without a measured value stays in the grid and gets no fitted value.
  EXPECT_EQ(SpreadGetDbl(grid, 1, 5), 0.002);
  EXPECT_TRUE(grid.Text(3, 5).isEmpty());
  EXPECT_FALSE(grid.Text(3, 1).isEmpty());
  SaveShot(dlg, "CCmdShearFitDlg");

  // Back in coefficient mode the count empties and b can be typed again.
  QTest::mouseClick(Ctl<QRadioButton>(dlg, kCoefficients), Qt::LeftButton);
  EXPECT_TRUE(Ctl<CExpEdit>(dlg, kCount)->text().isEmpty());
  EXPECT_FALSE(Ctl<CExpEdit>(dlg, kB)->isReadOnly());
}

// OK compares everything stored with the moment of opening; the shear and rope-net results go
// only when b or c, which the shear calculation reads, changed.
TEST_F(ShearFitDlgTest, OkMarksTheCaseAndClearsOnlyWhatTheChangeInvalidates) {
  struct Example {
    const char* name;
    bool testMode;
    int col;  // 0: box b
    QString text;
    bool modified;
    bool cleared;
  };
  // Typing 11 into b changes nothing. A point edited without a new fit marks the case but keeps
  // the results, since b and c stay. A new b clears both result sets.
  const Example examples[] = {
      {"unchanged", false, 0, "11", false, false},
      {"point edited without a fit", true, 2, "0.5", true, false},
      {"b", false, 0, "20", true, true},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    FillSampleCase(Case(), 0);
    if (e.testMode) FitPoints();
    Case().SetModify(false);
    const double b = Fit().b;
    CCmdShearFitDlg dlg(Case());
    ASSERT_TRUE(ShowActive(dlg));
    if (e.col == 0) {
      TypeField(Ctl<CExpEdit>(dlg, kB), e.text);
    } else {
      TypeIntoCell(*Ctl<CSheetGrid>(dlg, kGrid), e.col, 2, e.text);
    }
    Press(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Case().IsModified(), e.modified);
    EXPECT_EQ(Case().GetResShear().IsResult(), !e.cleared);
    EXPECT_EQ(Case().GetResFocus().IsResult(), !e.cleared);
    // b takes the typed value only when the box was edited; otherwise it keeps the value from
    // before opening.
    EXPECT_EQ(Fit().b, e.col == 0 ? e.text.toDouble() : b);
    if (e.testMode) {
      EXPECT_EQ(Fit().points.at(1).measured, e.text.toDouble());
    }
  }
}

TEST_F(ShearFitDlgTest, CancelRestoresTheFitOfTheMomentOfOpening) {
  FitPoints();
  // Calculate writes into the case's fit, as the assert after it shows, so キャンセル must restore
  // mode, b, c, count and every point from this copy.
  const CFit opened = Fit();
  CCmdShearFitDlg dlg(Case());
  ASSERT_TRUE(ShowActive(dlg));
  TypeIntoCell(*Ctl<CSheetGrid>(dlg, kGrid), 2, 1, "0.9");
  Press(dlg, kCalculate);
  QTest::mouseClick(Ctl<QRadioButton>(dlg, kCoefficients), Qt::LeftButton);
  TypeField(Ctl<CExpEdit>(dlg, kB), "20");
  Press(dlg, kCalculate);
  ASSERT_EQ(Fit().b, 20.0);
  Press(dlg, 2);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(Fit().mode, opened.mode);
  EXPECT_EQ(Fit().b, opened.b);
  EXPECT_EQ(Fit().c, opened.c);
  EXPECT_EQ(Fit().GetCount(), opened.GetCount());
  for (std::size_t i = 0; i < opened.points.size(); ++i) {
    EXPECT_TRUE(Fit().points.at(i).IsSame(opened.points.at(i))) << i;
  }
  EXPECT_FALSE(Case().IsModified());
}

TEST_F(ShearFitDlgTest, EnterMovesOnAndEscapeDoesNotClose) {
  CCmdShearFitDlg dlg(Case());
  ASSERT_TRUE(ShowActive(dlg));
  CExpEdit* b = Ctl<CExpEdit>(dlg, kB);
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Return);
  // Enter in a box moves the focus on instead of accepting, and Escape leaves the dialog open;
  // only Enter on the focused OK button accepts.
  EXPECT_FALSE(b->hasFocus());
  EXPECT_TRUE(dlg.isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  QPushButton* ok = Ctl<QPushButton>(dlg, 1);
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// Any cell of a site's column picks the site, the geology row too.
TEST_F(ShearFitDlgTest, ReferenceCoefficientsOfASiteReachTheBoxes) {
  CCmdShearFitDlg dlg(Case());
  ASSERT_TRUE(ShowActive(dlg));
  ExpectModal<CRefShearFitDlg>([](CRefShearFitDlg& picker) {
    ASSERT_TRUE(ShowActive(picker));
    EXPECT_EQ(picker.windowTitle(), "参考値：フィット曲線係数");
    // Column 3 is one site's column; OK in the picker exposes that site's b and c through B() and
    // C().
    ClickCell(*Ctl<CSheetGrid>(picker, 7359), 3, 3);
    SaveShot(picker, "CRefShearFitDlg");
    Press(picker, 1);
    EXPECT_EQ(picker.B(), 495.05298);
    EXPECT_EQ(picker.C(), 0.78907);
  });
  Press(dlg, kReference);
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kB)->text(), "495.05298");
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kC)->text(), "0.78907");
  // The picked coefficients reach only the boxes. The case's b stays 11 until OK, which stores
  // them and clears the shear results.
  EXPECT_EQ(Fit().b, 11.0);
  Press(dlg, 1);
  EXPECT_EQ(Fit().b, 495.05298);
  EXPECT_EQ(Fit().c, 0.78907);
  EXPECT_FALSE(Case().GetResShear().IsResult());
}

TEST_F(ShearFitDlgTest, ReferenceCancelLeavesTheBoxes) {
  CCmdShearFitDlg dlg(Case());
  ASSERT_TRUE(ShowActive(dlg));
  ExpectModal<CRefShearFitDlg>([](CRefShearFitDlg& picker) {
    Press(picker, 2);
    // A cancelled picker leaves B unset, and the boxes keep their opening text.
    EXPECT_EQ(picker.B(), kNoValue);
  });
  Press(dlg, kReference);
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kB)->text(), "11.00000");
}

}  // namespace

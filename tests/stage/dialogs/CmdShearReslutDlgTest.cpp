/*
 * Tests the shear deformation result dialog on the sample case. They cover how it shows the
 * conditions, the judgement summary and one result column per stored row, and what OK and close
 * keep. They also cover how it refuses field and axis entries the calculation or graph cannot
 * take, and what calculation, auto range and the inclination, G0 and thickness pickers write.
 * Controls are reached by the ID constants below. Each test then reads the case's parameters,
 * results and modified flag to see what was stored or cleared. The fixture's constructor requires
 * the sample case to hold both the shear result and the rope-net check, so every test starts from
 * computed results.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <cstddef>
#include <memory>
#include <string>

#include "core/model/PrmStab.h"
#include "core/stability/BlockList.h"
#include "core/stability/MltPoint.h"
#include "platform/FrameMessages.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdShearReslutDlg.h"
#include "stage/dialogs/RefShearGoDlg.h"
#include "stage/dialogs/RefSlideHDlg.h"
#include "tests/stage/dialogs/DialogTestSupport.h"

namespace {

// Control IDs of the dialog. In the kAxes grid, row 1 is the x axis and row 2 the y axis, with
// columns 1, 2 and 3 holding minimum, maximum and pitch.
constexpr int kErb = 7351;
constexpr int kG0 = 7352;
constexpr int kSpacing = 7228;
constexpr int kDepth = 7354;
constexpr int kH = 7355;
constexpr int kTheta = 7227;
constexpr int kKh = 7357;
constexpr int kSummary = 6350;
constexpr int kResults = 6351;
constexpr int kAxes = 7358;
constexpr int kCalculate = 5256;
constexpr int kAutoRange = 5440;
constexpr int kInclination = 6349;
constexpr int kReference = 6353;
constexpr int kThickness = 6348;
// The foreground colours a judgement cell must carry: OK cells are drawn in kBlue and OUT cells in
// kRed.
constexpr Color kBlue{0xFF0000};
constexpr Color kRed{0x0000FF};

// Exact message-box texts the test UI is told to expect; a differing text would fail the
// expectation.
const char* const kNoQuakeRow = "多平面安定解析にて、地震時の結果が登録されていません。";
const char* const kInverted = "最小値は最大値より小さい値を入力して下さい。";
const char* const kTooManyLines =
    "ピッチが小さすぎます。\n\n（目盛線が100本以内となるピッチを入力して下さい。）";

// Returns true at the first pixel that is not pure white, so a graph with nothing drawn gives
// false; an empty image also gives false.
bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    }
  }
  return false;
}

class ShearResultDlgTest : public SampleCaseTest {
 protected:
  // Precondition for every test: both results must already exist, or the clearing checks below
  // would prove nothing.
  ShearResultDlgTest() {
    EXPECT_TRUE(Result().IsResult());
    EXPECT_TRUE(Case().GetResFocus().IsResult());
  }
  CPrmShear& Prm() { return Case().GetPrmShear(); }
  CResShear& Result() { return Case().GetResShear(); }
};

TEST_F(ShearResultDlgTest, ShowsTheConditionsTheDesignValuesAndEveryCoefficient) {
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  EXPECT_EQ(dlg.windowTitle(), "せん断変形計算・出力");
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kErb)->text(), "2.00");
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kG0)->text(), "33000");
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kSpacing)->text(), "2.000");
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kH)->text(), "2.000");
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kTheta)->text(), "35.000");
  EXPECT_TRUE(Ctl<CExpEdit>(dlg, kKh)->isReadOnly());
  EXPECT_FALSE(Ctl<CExpEdit>(dlg, kKh)->text().isEmpty());
  // The print button posts one WM_APP_PRINT_WORD message with arguments 3 and 0 to the frame
  // instead of printing itself.
  QTest::mouseClick(Ctl<QPushButton>(dlg, 7349), Qt::LeftButton);
  EXPECT_EQ(TestUi().FrameMessages().back(), (FrameMessage{FrameMsg::WM_APP_PRINT_WORD, 3, 0}));

  const CSheetGrid& summary = *Ctl<CSheetGrid>(dlg, kSummary);
  EXPECT_EQ(summary.Text(1, 1).toStdString(), DblToText(4, Result().design.cumStrain));
  EXPECT_EQ(summary.Text(3, 2).toStdString(), DblToText(4, Result().allowDisp));
  const CSheetGrid& results = *Ctl<CSheetGrid>(dlg, kResults);
  // One column per stored row: column c shows rows[c - 1], so column 1 is row index 0.
  ASSERT_EQ(results.MaxCols(), static_cast<int>(Result().rows.size()));
  for (int col = 1; col <= results.MaxCols(); ++col) {
    const CShearData& row = Result().rows.at(static_cast<std::size_t>(col - 1));
    EXPECT_EQ(results.Text(col, 1).toStdString(), DblToText(4, row.kh));
    EXPECT_EQ(results.Text(col, 2).toStdString(), DblToExpText(1, row.cumStrain));
    EXPECT_EQ(results.Text(col, 3).toStdString(), DblToText(4, row.cumDisp));
  }
  EXPECT_TRUE(HasInk(dlg.Graph()));
  SaveShot(dlg, "CCmdShearReslutDlg");
}

// Row 1 judges the strain, row 2 the displacement, each against its own allowable value.
TEST_F(ShearResultDlgTest, EachJudgementRowJudgesItsOwnValue) {
  struct Example {
    double strain, allowStrain, disp, allowDisp;
    const char* strainJudge;
    const char* dispJudge;
  };
  // First case: strain 0.001 < 0.002 gives OK, displacement 30 > 20 gives OUT. The second reverses
  // both. A kNoValue on either side of a comparison gives 判定なし.
  const Example cases[] = {
      {0.001, 0.002, 30, 20, "OK", "OUT"},
      {0.003, 0.002, 10, 20, "OUT", "OK"},
      {kNoValue, 0.002, 10, kNoValue, "判定なし", "判定なし"},
  };
  for (const Example& c : cases) {
    SCOPED_TRACE(c.strainJudge + std::string("/") + c.dispJudge);
    Result().design.cumStrain = c.strain;
    Result().allowStrain = c.allowStrain;
    Result().design.cumDisp = c.disp;
    Result().allowDisp = c.allowDisp;
    CCmdShearReslutDlg dlg(core_);
    const CSheetGrid& summary = *Ctl<CSheetGrid>(dlg, kSummary);
    EXPECT_EQ(summary.Text(4, 1), c.strainJudge);
    EXPECT_EQ(summary.Text(4, 2), c.dispJudge);
    // The relation cell of the displacement row reads ＜ whatever the values are.
    EXPECT_EQ(summary.Text(2, 2), "＜");
    if (std::string(c.strainJudge) == "OK") {
      EXPECT_EQ(summary.ForeColor(4, 1), kBlue);
    }
    if (std::string(c.dispJudge) == "OUT") {
      EXPECT_EQ(summary.ForeColor(4, 2), kRed);
    }
  }
}

// OK takes the fields over. A change the calculation reads clears the shear and rope-net
// results; a change of the graph's axes is stored and marks the case only.
TEST_F(ShearResultDlgTest, OkMarksTheCaseAndClearsOnlyWhatTheChangeInvalidates) {
  struct Example {
    const char* name;
    int field;  // 0: the axis grid's y maximum
    QString text;
    bool modified;
    bool cleared;
  };
  // "unchanged" types the stored G0 again, so nothing stored differs and the case stays unmarked.
  // An axis change only marks it, while G0 or θ also clears both results.
  const Example cases[] = {
      {"unchanged", kG0, "33000", false, false},
      {"axes", 0, "200", true, false},
      {"G0", kG0, "30000", true, true},
      {"theta", kTheta, "30", true, true},
  };
  for (const Example& c : cases) {
    SCOPED_TRACE(c.name);
    FillSampleCase(Case(), 0);
    Case().SetModify(false);
    CCmdShearReslutDlg dlg(core_);
    ASSERT_TRUE(ShowActive(dlg));
    if (c.field == 0) {
      TypeIntoCell(*Ctl<CSheetGrid>(dlg, kAxes), 2, 2, c.text);
    } else {
      TypeField(Ctl<CExpEdit>(dlg, c.field), c.text);
    }
    Press(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Case().IsModified(), c.modified);
    EXPECT_EQ(Result().IsResult(), !c.cleared);
    EXPECT_EQ(Case().GetResFocus().IsResult(), !c.cleared);
    // The sample case's values are G0 33000, θ 35 and a y maximum of 500; only the edited field
    // may leave them.
    EXPECT_EQ(Prm().g0, c.field == kG0 ? c.text.toDouble() : 33000.0);
    EXPECT_EQ(Prm().theta, c.field == kTheta ? c.text.toDouble() : 35.0);
    EXPECT_EQ(Result().graph.maxY, c.field == 0 ? 200.0 : 500.0);
  }
}

TEST_F(ShearResultDlgTest, CloseKeepsTheAxesButNotTheTypedConditions) {
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  TypeField(Ctl<CExpEdit>(dlg, kG0), "30000");
  TypeIntoCell(*Ctl<CSheetGrid>(dlg, kAxes), 2, 2, "200");
  // Close rejects, so the typed G0 is dropped. The axis entry had already reached graph.maxY when
  // its cell was left, which marked the case but kept the results.
  Press(dlg, 2);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(Prm().g0, 33000.0);
  EXPECT_EQ(Result().graph.maxY, 200.0);
  EXPECT_TRUE(Case().IsModified());
  EXPECT_TRUE(Result().IsResult());
}

// G0, L, B and h divide and θ is taken the tangent of: zero, negative and right angles are
// refused in the field's words and change nothing.
TEST_F(ShearResultDlgTest, FieldsRefuseValuesTheCalculationCannotTake) {
  struct Example {
    int field;
    const char* typed;
    const char* range;
  };
  // Each field's refusal names its own range. θ stops short of ±90 because its tangent is taken,
  // and the others start above zero because they divide.
  const Example cases[] = {
      {kG0, "0", "1 ～ 999999"},           {kSpacing, "0", "0.001 ～ 99.999"},
      {kDepth, "0", "0.001 ～ 99.999"},    {kH, "0", "0.001 ～ 99.999"},
      {kTheta, "90", "-89.999 ～ 89.999"}, {kTheta, "-90", "-89.999 ～ 89.999"},
  };
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  for (const Example& c : cases) {
    SCOPED_TRACE(c.typed);
    CExpEdit* field = Ctl<CExpEdit>(dlg, c.field);
    const QString before = field->text();
    // The box is expected before TypeField, because typing the value and leaving the field is what
    // raises it.
    TestUi().ExpectMessageBox(MsgResult::Ok, std::string("数値が範囲外です。\n\n（") + c.range +
                                                 " までの範囲で入力してください。）");
    TypeField(field, c.typed);
    // A refused entry puts the field's previous text back.
    EXPECT_EQ(field->text(), before);
  }
  // OK after only refused entries stores nothing and leaves the case unmarked.
  Press(dlg, 1);
  EXPECT_FALSE(Case().IsModified());
  EXPECT_EQ(Prm().g0, 33000.0);
  EXPECT_EQ(Prm().theta, 35.0);
}

// A value stored out of range (an old document) stops the calculation with the field's message.
TEST_F(ShearResultDlgTest, AStoredValueOutOfRangeStopsTheCalculation) {
  // A zero depth is stored directly, bypassing the field's check, so the refusal must come from
  // the calculation. It uses the depth field's range message, keeps the old result and marks
  // nothing.
  Prm().blockDepth = 0;
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  TestUi().ExpectMessageBox(
      MsgResult::Ok, "数値が範囲外です。\n\n（0.001 ～ 99.999 までの範囲で入力してください。）");
  Press(dlg, kCalculate);
  EXPECT_TRUE(Result().IsResult());
  EXPECT_FALSE(Case().IsModified());
}

TEST_F(ShearResultDlgTest, CalculationTakesTheTypedConditionsFirstAndFitsTheAxes) {
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  TypeField(Ctl<CExpEdit>(dlg, kErb), "3");
  TypeField(Ctl<CExpEdit>(dlg, kH), "3");
  // Counts taken before the run, so the assertions below see exactly one new progress window and
  // one new frame message.
  const std::size_t windows = TestUi().ProgressWindowCount();
  const std::size_t messages = TestUi().FrameMessages().size();
  Press(dlg, kCalculate);
  // The march ran in a progress window, hidden again, and the view redrew once.
  ASSERT_EQ(TestUi().ProgressWindowCount(), windows + 1);
  EXPECT_FALSE(TestUi().Progress(windows).visible);
  ASSERT_EQ(TestUi().FrameMessages().size(), messages + 1);
  EXPECT_EQ(TestUi().FrameMessages().back().message, FrameMsg::WM_APP_REDRAW);
  EXPECT_EQ(Prm().erb, 3.0);
  // The stored erb of 3 reads back as 3e8 through GetERBreal.
  EXPECT_EQ(Prm().GetERBreal(), 3e8);
  EXPECT_EQ(Prm().h, 3.0);
  EXPECT_TRUE(Case().IsModified());
  ASSERT_TRUE(Result().IsResult());
  // The rope-net check was made on the old conditions.
  EXPECT_FALSE(Case().GetResFocus().IsResult());
  const CDrawResGraphSet& graph = Result().graph;
  EXPECT_EQ(graph.minX, 0.0);
  EXPECT_GE(graph.maxX, Result().GetMaxKh());
  EXPECT_GE(graph.maxY, Result().GetMaxCumDelta());
  // The fitted x pitch keeps the number of grid lines, (max − min) / pitch, within kMaxGridLines.
  EXPECT_LE((graph.maxX - graph.minX) / graph.pitchX, CCmdShearReslutDlg::kMaxGridLines);
  EXPECT_EQ(Ctl<CSheetGrid>(dlg, kResults)->MaxCols(), static_cast<int>(Result().rows.size()));
  EXPECT_TRUE(HasInk(dlg.Graph()));
  SaveShot(dlg, "CCmdShearReslutDlg_run");
}

TEST_F(ShearResultDlgTest, AxisEntriesTheGraphCannotUseAreRefused) {
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  CSheetGrid& axes = *Ctl<CSheetGrid>(dlg, kAxes);
  const CDrawResGraphSet& graph = Result().graph;
  const CDrawResGraphSet before = graph;

  // A zero pitch raises no message: the cell and the graph keep the stored pitch.
  TypeIntoCell(axes, 3, 1, "0");  // a pitch of 0: the stored pitch comes back
  EXPECT_EQ(graph.pitchX, before.pitchX);
  EXPECT_EQ(SpreadGetDbl(axes, 3, 1), before.pitchX);

  struct Entry {
    int col, row;
    const char* typed;
    const char* message;
  };
  // "500 grid lines" is a y range of 500 at pitch 1, and "200" an x range of 2 at pitch 0.01. Both
  // are above the 100 lines the message allows.
  const Entry entries[] = {
      {1, 1, "2", kInverted},         // the minimum at the maximum
      {2, 2, "-5", kInverted},        // the maximum below the minimum
      {3, 2, "1", kTooManyLines},     // 500 grid lines
      {3, 1, "0.01", kTooManyLines},  // 200 grid lines
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.typed);
    TestUi().ExpectMessageBox(MsgResult::Ok, e.message);
    TypeIntoCell(axes, e.col, e.row, e.typed);
    EXPECT_TRUE(graph.IsSame(before));
    // After each refusal the cell shows the stored value for its position: minX, pitchX, maxY or
    // pitchY.
    EXPECT_EQ(SpreadGetDbl(axes, e.col, e.row), e.row == 1
                                                    ? (e.col == 1 ? before.minX : before.pitchX)
                                                    : (e.col == 2 ? before.maxY : before.pitchY));
  }
  // No refused axis entry marks the case modified.
  EXPECT_FALSE(Case().IsModified());
}

// Text a number cell refuses changes nothing: typed into each cell of the axes, the cell keeps it
// with the entry warning and the graph keeps its axes (a number at the text's start, which the
// axes' reading would take, does not reach them).
TEST_F(ShearResultDlgTest, RefusedTextInTheAxesChangesNothing) {
  constexpr const char* kEntryWarning = "値が正しくありません。\n\n（数値を入力してください。）";
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  CSheetGrid& axes = *Ctl<CSheetGrid>(dlg, kAxes);
  for (int row = 1; row <= 2; ++row) {
    for (int col = 1; col <= 3; ++col) {
      SCOPED_TRACE(testing::Message() << "column " << col << ", row " << row);
      const CDrawResGraphSet before = Result().graph;
      const QString shown = axes.Text(col, row);
      TestUi().ExpectMessageBox(MsgResult::Ok, kEntryWarning);
      TypeIntoCell(axes, col, row, shown + "5abc");
      EXPECT_EQ(axes.Text(col, row), shown + "5abc");
      EXPECT_TRUE(Result().graph.IsSame(before));
      // Typing the shown text back restores the cell, so the next cell is tested from a valid
      // grid.
      TypeIntoCell(axes, col, row, shown);
    }
  }
}

// Results that are all zero at a design kh of 0 would give both axes a zero width.
TEST_F(ShearResultDlgTest, AutoRangeWidensAZeroRange) {
  // With a design kh of 0, zero kh and displacement in every row and a zero allowable
  // displacement, every plotted value is zero.
  Case().GetPrmStab().kh = 0;
  for (CShearData& row : Result().rows) row.kh = row.cumDisp = 0;
  Result().allowDisp = 0;
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  Press(dlg, kAutoRange);
  const CDrawResGraphSet& graph = Result().graph;
  // Auto range widens each zero range to a maximum of 1 with a pitch of 0.2, five grid lines per
  // axis.
  EXPECT_DOUBLE_EQ(graph.maxX, 1.0);
  EXPECT_DOUBLE_EQ(graph.pitchX, 0.2);
  EXPECT_DOUBLE_EQ(graph.maxY, 1.0);
  EXPECT_DOUBLE_EQ(graph.pitchY, 0.2);
  EXPECT_TRUE(HasInk(dlg.Graph()));
}

TEST_F(ShearResultDlgTest, WithoutResultsAutoRangeOnlyReadsTheGrid) {
  Result().rows.clear();
  CCmdShearReslutDlg dlg(core_);
  CSheetGrid& axes = *Ctl<CSheetGrid>(dlg, kAxes);
  // Writes an x maximum of 0.8 into the grid. With no rows, auto range takes it as typed and
  // leaves the y maximum at its stored 500.
  SpreadSetDbl(axes, 2, 1, 4, "", 0.8);
  Press(dlg, kAutoRange);
  EXPECT_EQ(Result().graph.maxX, 0.8);
  EXPECT_EQ(Result().graph.maxY, 500.0);
  EXPECT_EQ(SpreadGetDbl(axes, 2, 1), 0.8);
}

TEST_F(ShearResultDlgTest, InclinationComesFromTheRunRegisteredForTheSeismicCase) {
  // The seismic run registered in the case; its start and end blocks select the block list whose
  // slide angle the button must copy.
  const CMltPoint* registered = Case().GetQuakeSelectPoint();
  ASSERT_NE(registered, nullptr);
  const double angle = Case()
                           .GetBlockList()
                           .CreateBlockList(registered->startBlock, registered->endBlock)
                           ->GetSuberiAngle();
  // The angle must differ from the stored θ of 35, or the copy could not be told from no change.
  ASSERT_NE(angle, 35.0);
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  Press(dlg, kInclination);
  EXPECT_EQ(Prm().theta, angle);
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kTheta)->text().toStdString(), DblToText(3, angle));
  EXPECT_TRUE(Case().IsModified());
  // Copying the angle changes θ, which the calculation reads, so the shear result is cleared and
  // the summary grid empties.
  EXPECT_FALSE(Result().IsResult());
  EXPECT_TRUE(Ctl<CSheetGrid>(dlg, kSummary)->Text(1, 1).isEmpty());
}

TEST_F(ShearResultDlgTest, InclinationWithoutASeismicRowChangesNothing) {
  // With typicalQ 0 on every stored point, no run is registered for the seismic case.
  for (CMltPoint* p : Case().GetResStab2().GetSerial()) p->typicalQ = 0;
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  TestUi().ExpectMessageBox(MsgResult::Ok, kNoQuakeRow);
  Press(dlg, kInclination);
  EXPECT_EQ(Prm().theta, 35.0);
  EXPECT_FALSE(Case().IsModified());
  EXPECT_TRUE(Result().IsResult());
}

TEST_F(ShearResultDlgTest, ReferenceG0ReachesTheFieldAndTheCaseOnOk) {
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  // The picker's chosen G0 reaches only the field. The case's g0 changes at OK, and since G0 is
  // read by the calculation, OK clears the result.
  ExpectModal<CRefShearGoDlg>([](CRefShearGoDlg& picker) {
    ASSERT_TRUE(ShowActive(picker));
    QTest::mouseClick(Ctl<QRadioButton>(picker, 7380), Qt::LeftButton);
    SaveShot(picker, "CRefShearGoDlg");
    Press(picker, 1);
  });
  Press(dlg, kReference);
  EXPECT_EQ(Ctl<CExpEdit>(dlg, kG0)->text(), "22300");
  EXPECT_EQ(Prm().g0, 33000.0);
  Press(dlg, 1);
  EXPECT_EQ(Prm().g0, 22300.0);
  EXPECT_FALSE(Result().IsResult());
}

// 厚さ計算から代入 opens the thickness picker on the seismic run; the h it hands back shows in the
// field, キャンセル leaves the field.
TEST_F(ShearResultDlgTest, TheThicknessPickerFillsTheHField) {
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  CExpEdit* h = Ctl<CExpEdit>(dlg, kH);
  const QString before = h->text();
  // キャンセル in the thickness picker leaves the h field's text as it was.
  ExpectModal<CRefSlideHDlg>([](CRefSlideHDlg& picker) { Press(picker, 2); });
  Press(dlg, kThickness);
  EXPECT_EQ(h->text(), before);

  double picked = kNoValue;
  // The picker's value is read before its OK. The field must show it rounded to the field's own
  // number of decimals.
  ExpectModal<CRefSlideHDlg>([&picked](CRefSlideHDlg& picker) {
    ASSERT_TRUE(Ctl<QPushButton>(picker, 1)->isEnabled());
    picked = picker.Result();
    Press(picker, 1);
  });
  Press(dlg, kThickness);
  ASSERT_NE(picked, kNoValue);
  EXPECT_EQ(h->text().toStdString(), DblToText(h->m_nDecimals, picked));
}

}  // namespace

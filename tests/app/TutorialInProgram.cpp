/*
 * Drives the program through the manual's tutorial the way its reader would. TypeTutorial opens a
 * new document, checks the site table, fills the section, types the soils and then runs steps 2 to
 * 4, each of which opens dialogs from the flow pane. For each dialog, a list of Control entries
 * maps the manual's item names to widgets, and ApplySettings walks the manual's table in order,
 * dispatching each setting to the matching Apply function. Modal dialogs get their handler through
 * ExpectModal before the flow button is clicked. Modeless dialogs are looked up among the frame's
 * children after the click.
 */
#include "tests/app/TutorialInProgram.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "app/document/DocumentFiles.h"
#include "core/case/Case.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdCmnSoilDlg.h"
#include "stage/dialogs/CmdDrainArrangeDlg.h"
#include "stage/dialogs/CmdShearFitDlg.h"
#include "stage/dialogs/CmdShearFocusDlg.h"
#include "stage/dialogs/CmdShearReslutDlg.h"
#include "stage/dialogs/CmdSlidElementDlg.h"
#include "stage/dialogs/CmdSlideInputDlg.h"
#include "stage/dialogs/CmdStabBlockAddDlg.h"
#include "stage/dialogs/CmdStabBlockDlg.h"
#include "stage/dialogs/CmdStabMultiFsDlg.h"
#include "stage/dialogs/CmdStabPatternDlg.h"
#include "stage/dialogs/RefShearTrnaDlg.h"
#include "tests/app/FlowButtons.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/ManualTables.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

using namespace flow;
namespace t = tutorial_tables;

// Button ids passed to Press: kOk closes a dialog, and kCalculate is pressed inside the stability
// and shear dialogs before their OK.
constexpr int kOk = 1;
constexpr int kCalculate = 5256;

// Where a dialog holds an item the manual names: a number field, a check box or radio button (by
// its id, or by its label where it has none), a cell of a grid (a number or a name), the two cells
// X and Y of a grid's row (a point "(x, y)"), or the rope-net dialog's choice of a method from its
// reference table.
struct Control {
  // Kind chooses the Apply function ApplySettings calls and which fields it reads. kField and
  // kSwitch read id, kCell reads id, col and row, kPoint reads id and row, kLabelledSwitch reads
  // only label, and kNetMethod uses id as the button that opens the reference table.
  enum Kind { kField, kSwitch, kLabelledSwitch, kCell, kPoint, kNetMethod };
  // Matched as a prefix of the manual's item, so it may stop before any trailing text the manual
  // adds.
  const char* item;  // the start of the manual's first cell
  Kind kind;
  int id = 0;
  int col = 0;  // of a cell
  int row = 0;  // of a cell or a point
  // Read only for kLabelledSwitch and compared with the button's whole text.
  const char* label = "";
};

// What the manual asks of a switch.
constexpr const char* kCheck = "チェックを付ける";
// A switch given kKeepChecked is never clicked; it must already be on, just like an initial value.
constexpr const char* kKeepChecked = "チェックを付けたまま";
constexpr const char* kUncheck = "チェックを外す";
// kChoose counts as wanted, exactly like kCheck, so a radio button given it ends up checked.
constexpr const char* kChoose = "選ぶ";
// Only ApplyToField accepts kKeepEmpty; ApplyToSwitch reports it as a failure, and ApplyToCell
// compares it as text.
constexpr const char* kKeepEmpty = "空欄のまま";

// Returns the first control whose item is a prefix of the manual's item, so list order matters
// when one item begins another. Returns null when nothing matches, which ApplySettings counts as a
// failure.
const Control* FindControl(const std::vector<Control>& controls, const std::string& item) {
  for (const Control& control : controls) {
    if (item.rfind(control.item, 0) == 0) return &control;
  }
  return nullptr;
}

// Any value other than the four switch words is a failure. For an initial value, only the current
// state is checked. Otherwise the box must be enabled, it is clicked only when its state differs
// from the wanted one, and the state is checked again after the click.
void ApplyToSwitch(QAbstractButton& box, const std::string& value, bool initial) {
  const bool wanted = value == kCheck || value == kKeepChecked || value == kChoose;
  if (!wanted && value != kUncheck) {
    ADD_FAILURE() << "「" << value << "」 is nothing a switch can be";
    return;
  }
  if (initial || value == kKeepChecked) {
    EXPECT_EQ(box.isChecked(), wanted) << "the new document's switch";
    return;
  }
  EXPECT_TRUE(box.isEnabled());
  if (box.isChecked() != wanted) Check(&box);
  EXPECT_EQ(box.isChecked(), wanted);
}

// For a typed value, the field must be enabled and writable. The text goes in as the manual writes
// it, and the number read back must match within 1e-9.
void ApplyToField(CExpEdit& field, const std::string& value, bool initial) {
  if (value == kKeepEmpty) {
    EXPECT_TRUE(field.text().isEmpty()) << "the new document's field shows " << field.GetText();
    return;
  }
  const double number = ManualTables::Number(value);
  if (initial) {
    EXPECT_NEAR(field.GetDouble(), number, 1e-9) << "the new document's field";
    return;
  }
  EXPECT_TRUE(field.isEnabled() && !field.isReadOnly()) << "a field the reader cannot type in";
  TypeField(&field, QString::fromStdString(value));
  // A refused value brings a warning (which no test expects) and the field's former value back.
  EXPECT_NEAR(field.GetDouble(), number, 1e-9) << "the field refused it";
}

// Unless the value is initial, the cell is typed first. The shown text is then compared as numbers
// when both sides parse, and as exact text when either Number call throws, as it does for a name
// such as a material's.
void ApplyToCell(CSheetGrid& grid, int col, int row, const std::string& value, bool initial) {
  if (!initial) TypeIntoCell(grid, col, row, QString::fromStdString(value));
  const std::string shown = grid.Text(col, row).toStdString();
  try {
    EXPECT_NEAR(ManualTables::Number(shown), ManualTables::Number(value), 1e-9);
  } catch (const std::exception&) {
    EXPECT_EQ(shown, value);
  }
}

// Splits "(x, y)" into the row's columns 1 and 2, writing each as up to 12 significant digits. For
// example, "(12.5, 30)" becomes the cells "12.5" and "30". The control's col is not read here.
void ApplyToPoint(CSheetGrid& grid, int row, const std::string& value, bool initial) {
  const CDPoint point = ManualTables::Point(value);
  const auto text = [](double v) { return QString::number(v, 'g', 12).toStdString(); };
  ApplyToCell(grid, 1, row, text(point.x), initial);
  ApplyToCell(grid, 2, row, text(point.y), initial);
}

// Searches every descendant button, not only direct children. When none matches it reports a
// failure and returns null, and ApplySettings then skips the setting.
QAbstractButton* LabelledSwitch(QWidget& dialog, const char* label) {
  for (QAbstractButton* box : dialog.findChildren<QAbstractButton*>()) {
    if (box->text() == QString::fromUtf8(label)) return box;
  }
  ADD_FAILURE() << "no switch 「" << label << "」";
  return nullptr;
}

// Picks the method of that name in the reference table of rope nets and assigns it (代入).
void PickNetMethod(QWidget& dialog, int button, const std::string& method) {
  // The picker is modal and runs inside Press(dialog, button), so its handler must be queued
  // before that press.
  ExpectModal<CRefShearTrnaDlg>([&method](CRefShearTrnaDlg& picker) {
    CSheetGrid& grid = *Ctl<CSheetGrid>(picker, 7360);
    // Every cell is scanned, so when the name appears in more than one row the last such row is
    // the one selected. Row 0 is never scanned, which lets 0 mean "not found".
    int found = 0;
    for (int row = 1; row <= grid.MaxRows(); ++row) {
      for (int col = 1; col <= grid.MaxCols(); ++col) {
        if (grid.Text(col, row).toStdString() == method) found = row;
      }
    }
    ASSERT_NE(found, 0) << "no method 「" << method << "」 in the reference table";
    // The row is made active in column 1 before OK, so that OK assigns that row's method.
    grid.SetActiveCell(1, found);
    Press(picker, kOk);
  });
  Press(dialog, button);
}

// Makes every setting of the manual's table in the dialog, each in the control that holds its
// item.
void ApplySettings(QWidget& dialog, const TutorialInput& input, const char* table,
                   const std::vector<Control>& controls) {
  // Settings are applied in the manual's table order, not in the order of the controls list. The
  // trace names the table, item and value in any failure.
  for (const TutorialSetting& setting : input.Settings(table)) {
    SCOPED_TRACE(std::string(table) + ": " + setting.item + " = " + setting.value);
    const Control* control = FindControl(controls, setting.item);
    if (control == nullptr) {
      ADD_FAILURE() << "the test knows no control of this dialog for the item";
      continue;
    }
    // The second value is true when the manual marks the setting as unchanged from the new
    // document. In that case the Apply functions only check it and never type.
    const auto [value, initial] = SettingValue(setting.value);
    switch (control->kind) {
      case Control::kField:
        ApplyToField(*Ctl<CExpEdit>(dialog, control->id), value, initial);
        break;
      case Control::kSwitch:
        ApplyToSwitch(*Ctl<QAbstractButton>(dialog, control->id), value, initial);
        break;
      case Control::kLabelledSwitch:
        if (QAbstractButton* box = LabelledSwitch(dialog, control->label)) {
          ApplyToSwitch(*box, value, initial);
        }
        break;
      case Control::kCell:
        ApplyToCell(*Ctl<CSheetGrid>(dialog, control->id), control->col, control->row, value,
                    initial);
        break;
      case Control::kPoint:
        ApplyToPoint(*Ctl<CSheetGrid>(dialog, control->id), control->row, value, initial);
        break;
      case Control::kNetMethod:
        PickNetMethod(dialog, control->id, value);
        break;
    }
  }
}

// The modal dialog of that class that the flow button opens, with the manual's settings made in
// it, then `then` (a calculation, say), then OK.
template <typename Dialog, typename Then>
void SetInModal(TestProgram& p, Step step, int button, const TutorialInput& input,
                const char* table, const std::vector<Control>& controls, Then then) {
  // The handler is queued before the click because the modal loop runs inside ClickFlowButton. A
  // failed ASSERT leaves only the lambda, so OK is not pressed in that case.
  ExpectModal<Dialog>([&](Dialog& d) {
    ASSERT_TRUE(ShowActive(d));
    ApplySettings(d, input, table, controls);
    then(d);
    Press(d, kOk);
  });
  p.ClickFlowButton(step, button);
}

// The same as above with a callback that does nothing, for dialogs that need only their settings
// and OK.
template <typename Dialog>
void SetInModal(TestProgram& p, Step step, int button, const TutorialInput& input,
                const char* table, const std::vector<Control>& controls) {
  SetInModal<Dialog>(p, step, button, input, table, controls, [](Dialog&) {});
}

// The same for a modeless dialog, which stays open beside the main window until OK.
template <typename Dialog, typename Then>
void SetInModeless(TestProgram& p, Step step, int button, const TutorialInput& input,
                   const char* table, const std::vector<Control>& controls, Then then) {
  // The click returns with the dialog still open, so it is found among the frame's children, and
  // exactly one must exist.
  p.ClickFlowButton(step, button);
  const QList<Dialog*> open = p.Frame().findChildren<Dialog*>();
  ASSERT_EQ(open.size(), 1);
  Dialog& d = *open.front();
  ASSERT_TRUE(ShowActive(d));
  ApplySettings(d, input, table, controls);
  then(d);
  Press(d, kOk);
  FlushDeletes();
}

// Only the site name and the case name may carry values. Every other site item must be marked
// initial, because nothing in this test types it.
void SiteHasOnlyNames(const TutorialInput& input) {
  for (const TutorialSetting& setting : input.site) {
    if (setting.item == "現場名" || setting.item == "ケース名") continue;
    EXPECT_TRUE(SettingValue(setting.value).second)
        << setting.item << ": the test sets the site's names only";
  }
}

// The soils typed row by row into the soil dialog's grid, in the columns of its name, γt, γsat,
// φ and c; the dialog checks each value's range when OK is pressed.
void TypeSoils(TestProgram& p, const TutorialInput& input) {
  // Soil i goes into grid row i + 1. Its five values go to columns 1, 3, 4, 5 and 6, so column 2
  // is never written. A soil without exactly five values stops the handler.
  ExpectModal<CCmdCmnSoilDlg>([&input](CCmdCmnSoilDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    CSheetGrid& grid = *Ctl<CSheetGrid>(d, 4224);
    constexpr int kColumns[] = {1, 3, 4, 5, 6};
    for (std::size_t row = 0; row < input.soils.size(); ++row) {
      ASSERT_EQ(input.soils[row].size(), std::size(kColumns));
      for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        ApplyToCell(grid, kColumns[i], static_cast<int>(row) + 1, input.soils[row][i], false);
      }
    }
    Press(d, kOk);
  });
  // Clicked only after the handler is queued, because the soil dialog is modal.
  p.ClickFlowButton(kStep1, kSoil);
}

// The division as the text makes it: the block dialog opened from the flow pane on a new case
// asks for a stratum; the slide mass is chosen by the entry the text names (the stratum's number
// with its soil's name), the cuts are typed into X座標の追加 from its top, and OK takes them.
void DivideInTheBlockDialog(TestProgram& p, const TutorialInput& input) {
  // Control ids inside the block dialog and its add dialog.
  constexpr int kStratum = 5407;
  constexpr int kAdd = 5363;
  constexpr int kAddGrid = 5419;
  p.ClickFlowButton(kStep2, kBlocks);
  const QList<CCmdStabBlockDlg*> open = p.Frame().findChildren<CCmdStabBlockDlg*>();
  ASSERT_EQ(open.size(), 1);
  CCmdStabBlockDlg& d = *open.front();
  ASSERT_TRUE(ShowActive(d));
  QComboBox& stratum = *Ctl<QComboBox>(d, kStratum);
  EXPECT_EQ(stratum.currentIndex(), -1) << "a new case has no slide mass chosen";
  // The combo's index is zero-based and the stratum number one-based. For example, the entry at
  // index 2 must be stratum 3.
  const int entry = stratum.findText(QString::fromStdString(input.massStratumEntry));
  ASSERT_NE(entry, -1) << "分割層選択 lists no 「" << input.massStratumEntry << "」";
  EXPECT_EQ(entry + 1, input.massStratum);
  stratum.setCurrentIndex(entry);
  // The add dialog is modal and opens from Press(d, kAdd) below, so its handler comes first. Cut i
  // goes into row i + 1 of column 1, in the input's order.
  ExpectModal<CCmdStabBlockAddDlg>([&input](CCmdStabBlockAddDlg& add) {
    ASSERT_TRUE(ShowActive(add));
    CSheetGrid& grid = *Ctl<CSheetGrid>(add, kAddGrid);
    for (std::size_t i = 0; i < input.divisionX.size(); ++i) {
      TypeIntoCell(grid, 1, static_cast<int>(i) + 1, QString::number(input.divisionX[i], 'g', 12));
    }
    Press(add, kOk);
  });
  Press(d, kAdd);
  // OK must both accept the cuts and close the block dialog; the check after FlushDeletes catches
  // a dialog that stays open.
  Press(d, kOk);
  FlushDeletes();
  EXPECT_TRUE(p.Frame().findChildren<CCmdStabBlockDlg*>().isEmpty()) << "OK did not take it";
}

void StepTwo(TestProgram& p, const TutorialInput& input) {
  SetInModeless<CCmdStabPatternDlg>(p, kStep2, kStabPattern, input, t::kConditions,
                                    {{"解析モデル［常時］", Control::kSwitch, 5364},
                                     {"解析モデル［地震時］", Control::kSwitch, 5204},
                                     {"計画安全率 (常時) Fsp", Control::kField, 5208},
                                     {"設計水平震度 kh", Control::kField, 5210},
                                     {"地形効果震度法 下端標高", Control::kField, 5211},
                                     {"［間隙水圧を考慮する］", Control::kSwitch, 5424},
                                     {"水の単位体積重量 γw", Control::kField, 5474}},
                                    [](CCmdStabPatternDlg&) {});
  // The division must come after the analysis conditions and before the stability run that uses
  // it.
  DivideInTheBlockDialog(p, input);
  SetInModal<CCmdStabMultiFsDlg>(p, kStep2, kStability, input, t::kStability,
                                 {{"基準安全率 Fstp", Control::kField, 5468}},
                                 [](CCmdStabMultiFsDlg& d) { Press(d, kCalculate); });
  // Runs after the stability dialog has calculated and closed, so it works on the case's state
  // after that run.
  RegisterTutorialMinima(*p.Core().GetActiveCase(), input);
}

void StepThree(TestProgram& p, const TutorialInput& input) {
  // Row 1 of this grid holds one bar's specification across columns 1 to 7.
  constexpr int kBar = 6358;
  SetInModal<CCmdSlidElementDlg>(p, kStep3, kSpecifications, input, t::kSpecifications,
                                 {{"τp1", Control::kField, 7214},
                                  {"τp2", Control::kField, 7216},
                                  {"Fsa", Control::kField, 7217},
                                  {"τc", Control::kField, 7218},
                                  {"材料名", Control::kCell, kBar, 1, 1},
                                  {"呼び径", Control::kCell, kBar, 2, 1},
                                  {"単位質量 w", Control::kCell, kBar, 3, 1},
                                  {"直径 d", Control::kCell, kBar, 4, 1},
                                  {"断面積 As", Control::kCell, kBar, 5, 1},
                                  {"削孔径 D", Control::kCell, kBar, 6, 1},
                                  {"引張応力度 σsa", Control::kCell, kBar, 7, 1}});
  // Range grid rows 1 and 2 hold the range's upper and lower ends, and kLayOut is the button that
  // builds the layout from the conditions.
  constexpr int kRange = 6235;
  constexpr int kLayOut = 6242;
  SetInModeless<CCmdDrainArrangeDlg>(
      p, kStep3, kArrangement, input, t::kArrangement,
      {{"［ロックボルトの配置条件を入力する］", Control::kSwitch, 6256},
       {"範囲 1 の上端", Control::kPoint, kRange, 0, 1},
       {"範囲 1 の下端", Control::kPoint, kRange, 0, 2},
       {"施工段数", Control::kField, 6234},
       {"［のり面に直角］", Control::kSwitch, 6255},
       {"打設角度 α", Control::kField, 6238},
       {"ロックボルト長 LRB", Control::kField, 6239},
       {"余長", Control::kField, 6240},
       {"水平間隔 SH", Control::kField, 6232},
       {"縦間隔 SV", Control::kField, 6233},
       {"［上端側から割付］", Control::kSwitch, 6236},
       {"上端側からの割付の固定長", Control::kField, 6228}},
      [](CCmdDrainArrangeDlg& d) {
        // The confirmation box is queued with an Ok answer before the press that raises it.
        TestUi().ExpectMessageBox(
            MsgResult::Ok,
            "設定した配置条件から [ロックボルトの配置] を作成します。\nよろしいですか？");
        Press(d, kLayOut);
      });
  // The field's item "見かけの粘着力 Δc" is a prefix of the switch's item "見かけの粘着力 Δc［直接入力］". The switch
  // must therefore stay first in this list, or FindControl would route the switch's setting into
  // the field.
  SetInModal<CCmdSlideInputDlg>(
      p, kStep3, kSlideConditions, input, t::kSlide,
      {{"見かけの粘着力 Δc［直接入力］", Control::kLabelledSwitch, 0, 0, 0, "直接入力"},
       {"見かけの粘着力 Δc", Control::kField, 6240},
       {"潜在崩土層厚 h", Control::kField, 6241},
       {"計算する水平震度のピッチ", Control::kField, 6242}});
  // The slide calculation runs on the case directly, without a dialog, and only when
  // PreCalcSlide(false) returns true.
  CCase& c = *p.Core().GetActiveCase();
  if (c.PreCalcSlide(false)) c.CalcStartSlide();
}

void StepFour(TestProgram& p, const TutorialInput& input) {
  // The coefficient mode is a switch found by its label "係数入力" because it has no id here.
  SetInModal<CCmdShearFitDlg>(p, kStep4, kFit, input, t::kFit,
                              {{"［係数入力］", Control::kLabelledSwitch, 0, 0, 0, "係数入力"},
                               {"係数 b", Control::kField, 7346},
                               {"係数 c", Control::kField, 7347}});
  // The shear dialog calculates with kCalculate after its settings are made and before OK.
  SetInModal<CCmdShearReslutDlg>(p, kStep4, kShear, input, t::kShear,
                                 {{"ERB", Control::kField, 7351},
                                  {"G0", Control::kField, 7352},
                                  {"L", Control::kField, 7228},
                                  {"B", Control::kField, 7354},
                                  {"h", Control::kField, 7355},
                                  {"θ", Control::kField, 7227}},
                                 [](CCmdShearReslutDlg& d) { Press(d, kCalculate); });
  // The method is assigned through the reference table that button 7355 opens, not typed into a
  // field.
  SetInModal<CCmdShearFocusDlg>(p, kStep4, kRopeNet, input, t::kRopeNet,
                                {{"工法", Control::kNetMethod, 7355},
                                 {"破断強度 TRNa", Control::kField, 7352},
                                 {"必要な安全率 Fs-RN", Control::kField, 7353}});
}

}  // namespace

// If the new document fails, the ASSERT returns from TypeTutorial before any step runs. The
// section is filled straight into the active case, and every later step goes through the dialogs
// in the manual's order.
void TypeTutorial(TestProgram& program, const TutorialInput& input) {
  ASSERT_TRUE(program.Frame().Documents().OnFileNew());
  SiteHasOnlyNames(input);
  FillTutorialSection(*program.Core().GetActiveCase(), input);
  TypeSoils(program, input);
  StepTwo(program, input);
  StepThree(program, input);
  StepFour(program, input);
}

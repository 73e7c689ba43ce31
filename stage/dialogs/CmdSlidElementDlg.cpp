/*
 * Edits the case's reinforcement values in place. The constructor first keeps copies of the
 * specifications, the arrangement and the slide conditions, then builds the form and the one-row
 * bar grid, and fills them from the case with Show. Every picker and the CSV import follow the
 * same order: TakeOver so that typed values are not lost, change the case, then Show again. OK
 * checks the bar cells, takes the fields over and lets RecordChanges compare against the opening
 * copies. Cancel copies all three back.
 */
#include "stage/dialogs/CmdSlidElementDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "core/base/CoreConfig.h"
#include "core/base/UnitFilter.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/model/RefTableRules.h"
#include "platform/qt/ModalRunner.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/ExpStatic.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CellNumber.h"
#include "stage/dialogs/RefInfomationDlg.h"
#include "stage/dialogs/RefReinfFsaDlg.h"
#include "stage/dialogs/RefReinfStdBarDlg.h"
#include "stage/dialogs/RefReinfTaucQXDlg.h"
#include "stage/dialogs/RefShearTaupDlg.h"

namespace {

using Bar = CReinfStdBar;

// Unit-filter code whose digit count sets how many decimals the Fsa field has.
constexpr int kFsaCode = 163;
// Decimals used for every bar number when it is shown, read back and checked, so all four places
// agree.
constexpr int kBarDecimals = 4;
// Text columns of the bar row; the numbers take columns 3 to 7 from kNumberColumns.
constexpr int kNameCol = 1;
constexpr int kKeiCol = 2;

// The numbers of the bar row: grid column, the bar's member, header, rule.
struct NumberColumn {
  int col;
  double Bar::*member;
  const char* header;
  const NumberRule& rule;
};
// One table drives the header setup, Show, TakeOver and the rule check. A column added here must
// also have its number covered by kColumnCount.
constexpr NumberColumn kNumberColumns[] = {
    {3, &Bar::w, "単位質量\nw(kg/m)", bar_rules::kW},
    {4, &Bar::d, "直径\nd(mm)", bar_rules::kD},
    {5, &Bar::as, "断面積\nAs(cm2)", bar_rules::kAs},
    {6, &Bar::drillD, "削孔径\nD(mm)", bar_rules::kDrillD},
    {7, &Bar::sigmaSaQ, "引張応力度\nσsa\n(N/mm2)", bar_rules::kSigmaSaQ},
};
// Highest grid column. It must equal the last col in kNumberColumns, because SetupBarGrid sizes
// columns kKeiCol..kColumnCount from it.
constexpr int kColumnCount = 7;

// The label has no parent; the layout that places it hands it to the dialog.
QLabel* Text(const char* text) { return new QLabel(QString::fromUtf8(text)); }

// Whether the slide deformation would compute otherwise: the values its calculation reads, with
// the apparent cohesion as it takes effect in the mode in force.
bool SlideInputDiffers(CPrmSlide now, CPrmSlide opened) {
  return !now.IsSameUseCale(opened) || now.GetDeltaC() != opened.GetDeltaC();
}

}  // namespace

bool CCmdSlidElementDlg::Run(CManageCore& core, CCase& target, QWidget* parent) {
  return RunDialog<CCmdSlidElementDlg>(core, target, parent);
}

CCmdSlidElementDlg::CCmdSlidElementDlg(CManageCore& core, CCase& target, QWidget* parent)
    : StageDialog(parent),
      core_(&core),
      case_(&target),
      tauP1_(MakeDecimalField(7214, 0, 999.999, 7, 3)),
      tauP2_(MakeDecimalField(7216, 0, 999.999, 7, 3)),
      fsa_(MakeDecimalField(7217, 0, 9.9999, 6, CCoreConfig::GetUnitFilter().Digit(kFsaCode))),
      tauc_(MakeDecimalField(7218, 0, 9.9, 4, 1)),
      bar_(new CSheetGrid) {
  setObjectName(QStringLiteral("CCmdSlidElementDlg"));
  setWindowTitle(QStringLiteral("対策工諸元"));
  openedReinf_.Copy(target.GetPrmReinf());
  openedArrange_.Copy(target.GetReinfArrange());
  openedSlide_.Copy(target.GetPrmSlide());
  BuildLayout();
  // The grid gets its columns before Show writes cells into row 1.
  SetupBarGrid();
  Show();
}

// pick is any callable; it is connected to the button, so each row's button calls its own picker.
void CCmdSlidElementDlg::BuildLayout() {
  // A field with its reference button in one row of the form.
  const auto addRow = [this](QGridLayout* form, int row, const char* caption, const char* symbol,
                             CExpEdit* field, const char* unit, int buttonId, auto pick) {
    form->addWidget(Text(caption), row, 0);
    form->addWidget(Text(symbol), row, 1);
    form->addWidget(field, row, 2);
    form->addWidget(Text(unit), row, 3);
    QPushButton* button = MakeButton("参考値", buttonId);
    form->addWidget(button, row, 4);
    connect(button, &QPushButton::clicked, this, pick);
  };
  auto* form = new QGridLayout;
  addRow(form, 0, "地盤とグラウトの周面摩擦抵抗（移動層）", "τp1 =", tauP1_, "(N/mm2)", 6398,
         [this] { PickTaup(&CPrmReinf::tauP1); });
  addRow(form, 1, "地盤とグラウトの周面摩擦抵抗（不動層）", "τp2 =", tauP2_, "(N/mm2)", 6399,
         [this] { PickTaup(&CPrmReinf::tauP2); });
  addRow(form, 2, "周面摩擦抵抗の安全率", "Fsa =", fsa_, "", 7206, [this] { PickFsa(); });
  addRow(form, 3, "ロックボルトと注入材の許容付着応力", "τc   =", tauc_, "(N/mm2)", 7220,
         [this] { PickTauc(); });
  // Only the field column stretches when the dialog widens.
  form->setColumnStretch(2, 1);

  SetId(bar_, 6358);
  auto* note = new CExpStatic(QStringLiteral("※腐食代を考慮した値を入力してください"));
  SetId(note, 7362);
  // The colour is set directly on the member, so update() repaints the note in red.
  note->m_clrText = Color::Rgb(255, 0, 0);
  note->update();
  QPushButton* barButton = MakeButton("参考値", 7203);
  connect(barButton, &QPushButton::clicked, this, &CCmdSlidElementDlg::PickBar);
  auto* standard = new QGroupBox(QStringLiteral("ロックボルトの規格"));
  auto* standardLayout = new QVBoxLayout(standard);
  auto* standardTop = new QHBoxLayout;
  standardTop->addWidget(note, 1);
  standardTop->addWidget(barButton);
  standardLayout->addLayout(standardTop);
  standardLayout->addWidget(bar_);

  QPushButton* import = MakeButton("補強土データ取込み", 7219);
  connect(import, &QPushButton::clicked, this, &CCmdSlidElementDlg::ImportCsv);
  // The import button is placed in the same row as OK and Cancel.
  QHBoxLayout* const buttons = MakeOkCancelRow({import}).layout;

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(standard, 1);
  layout->addLayout(buttons);
  // Enter moves from field to field before it reaches the reference buttons.
  setTabOrder(tauP1_, tauP2_);
  setTabOrder(tauP2_, fsa_);
  setTabOrder(fsa_, tauc_);
  setTabOrder(tauc_, bar_);
  resize(780, 400);
}

void CCmdSlidElementDlg::SetupBarGrid() {
  // One bar row: every cell of the bar is addressed at row 1.
  bar_->SetMaxCols(kColumnCount);
  bar_->SetMaxRows(1);
  bar_->SetHeaderBackColor(Color{0xFFFFDB});
  bar_->SetText(SheetBlock(kNameCol, CSheetGrid::kHeaderRow), QStringLiteral("材料名"));
  bar_->SetText(SheetBlock(kKeiCol, CSheetGrid::kHeaderRow), QStringLiteral("呼び径"));
  for (const NumberColumn& number : kNumberColumns) {
    bar_->SetText(SheetBlock(number.col, CSheetGrid::kHeaderRow), QString::fromUtf8(number.header));
    // The decimals are set on the whole column (kAll), not on the header alone.
    bar_->SetDecimalPlaces(SheetBlock(number.col, CSheetGrid::kAll), kBarDecimals);
  }
  bar_->SetColWidth(kNameCol, 120);
  for (int col = kKeiCol; col <= kColumnCount; ++col) bar_->SetColWidth(col, 92);
  // The row argument is ignored because the grid has a single row; names and 呼び径 have no rule.
  KeepCellRules(*bar_, [this](int col, int) { return BarCellBreach(col); });
}

// Finds the column's table entry and checks the cell against its rule, passing the case's stored
// value as held. A column with no entry (1, 2, or anything beyond 7) gives nothing.
std::optional<std::string> CCmdSlidElementDlg::BarCellBreach(int col) const {
  for (const NumberColumn& number : kNumberColumns) {
    if (number.col != col) continue;
    const double held = case_->GetPrmReinf().stdBar.*number.member;
    return CellRuleBreach(*bar_, col, 1, kBarDecimals, held, number.rule);
  }
  return std::nullopt;
}

// Checks the columns in table order and stops at the first breach, so only one message is shown.
bool CCmdSlidElementDlg::CheckBarCells() {
  for (const NumberColumn& number : kNumberColumns) {
    if (const std::optional<std::string> breach = BarCellBreach(number.col)) {
      ShowRuleBreach(*breach);
      bar_->SetActiveCell(number.col, 1);
      return false;
    }
  }
  return true;
}

void CCmdSlidElementDlg::Show() {
  const CPrmReinf& prm = case_->GetPrmReinf();
  tauP1_->SetDouble(prm.tauP1);
  tauP2_->SetDouble(prm.tauP2);
  fsa_->SetDouble(prm.fsaQ);
  tauc_->SetDouble(prm.tauCQ);
  SpreadSetText(*bar_, kNameCol, 1, prm.stdBar.name);
  SpreadSetText(*bar_, kKeiCol, 1, prm.stdBar.kei);
  for (const NumberColumn& number : kNumberColumns) {
    SpreadSetDbl(*bar_, number.col, 1, kBarDecimals, "", prm.stdBar.*number.member);
  }
}

// Each field falls back to the stored value it is given. A bar cell for which ReadCellNumber
// yields nothing becomes kNoValue, not the old value.
void CCmdSlidElementDlg::TakeOver() {
  CPrmReinf& prm = case_->GetPrmReinf();
  prm.tauP1 = tauP1_->GetDoubleKeeping(prm.tauP1);
  prm.tauP2 = tauP2_->GetDoubleKeeping(prm.tauP2);
  prm.fsaQ = fsa_->GetDoubleKeeping(prm.fsaQ);
  prm.tauCQ = tauc_->GetDoubleKeeping(prm.tauCQ);
  prm.stdBar.name = SpreadGetCellText(*bar_, kNameCol, 1);
  prm.stdBar.kei = SpreadGetCellText(*bar_, kKeiCol, 1);
  for (const NumberColumn& number : kNumberColumns) {
    double& value = prm.stdBar.*number.member;
    value = ReadCellNumber(*bar_, number.col, 1, kBarDecimals, value).value_or(kNoValue);
  }
}

// The member pointer selects τp1 or τp2, so one picker serves both rows. A cancelled picker leaves
// the fields untouched.
void CCmdSlidElementDlg::PickTaup(double CPrmReinf::*layer) {
  const std::optional<double> taup = CRefShearTaupDlg::Choose(this);
  if (!taup) return;
  TakeOver();
  case_->GetPrmReinf().*layer = *taup;
  Show();
}

// Both factors are stored, but only the seismic fsaQ is shown in the field.
void CCmdSlidElementDlg::PickFsa() {
  const std::optional<CRefReinfFsaDlg::Factors> factors = CRefReinfFsaDlg::Choose(this);
  if (!factors) return;
  TakeOver();
  case_->GetPrmReinf().fsa = factors->normal;
  case_->GetPrmReinf().fsaQ = factors->seismic;
  Show();
}

// The one picked value is stored as both tauC and tauCQ.
void CCmdSlidElementDlg::PickTauc() {
  const std::optional<double> tauc = CRefReinfTaucQXDlg::Choose(this);
  if (!tauc) return;
  TakeOver();
  case_->GetPrmReinf().tauC = *tauc;
  case_->GetPrmReinf().tauCQ = *tauc;
  Show();
}

// The whole bar is replaced by the table entry, including its name and 呼び径.
void CCmdSlidElementDlg::PickBar() {
  const std::optional<Bar> picked = CRefReinfStdBarDlg::PickBar(core_->GetRefData().reinf, this);
  if (!picked) return;
  TakeOver();
  // The case's bar keeps its own remark.
  Bar& bar = case_->GetPrmReinf().stdBar;
  const std::string remark = bar.remark;
  bar = *picked;
  bar.remark = remark;
  Show();
}

// Typed values go into the case before the import, so what the import leaves alone keeps them. A
// failed import neither refreshes the fields nor notifies.
void CCmdSlidElementDlg::ImportCsv() {
  TakeOver();
  if (!case_->ImportRfcCsv()) return;
  Show();
  CRefInfomationDlg::Notify(this);
}

// The full IsSame decides the modified flag, while IsSameUseCale decides which results are
// cleared. A change that no calculation reads therefore marks the case without clearing anything.
void CCmdSlidElementDlg::RecordChanges() {
  const CPrmReinf& prm = case_->GetPrmReinf();
  const CReinfArrange& arrange = case_->GetReinfArrange();
  const CPrmSlide& slide = case_->GetPrmSlide();
  if (prm.IsSame(openedReinf_) && arrange.IsSame(openedArrange_) && slide.IsSame(openedSlide_)) {
    return;
  }
  case_->MarkEdited();
  // The shear deformation and the rope-net check read the specifications; the slide
  // deformation reads its own conditions only; the rope-net check takes the first bolt.
  if (!prm.IsSameUseCale(openedReinf_)) case_->ClearResultsReading(CalcInput::kShearConditions);
  if (SlideInputDiffers(slide, openedSlide_)) {
    case_->ClearResultsReading(CalcInput::kSlideConditions);
  }
  if (!arrange.IsSameUseCale(openedArrange_)) case_->ClearResultsReading(CalcInput::kFirstBolt);
}

void CCmdSlidElementDlg::OnOK() {
  // A breach keeps the dialog open with the offending cell active, and nothing is taken over.
  if (!CheckBarCells()) return;
  TakeOver();
  // TakeOver has to come first so that the comparison sees the values in the fields.
  RecordChanges();
  StageDialog::OnOK();
}

void CCmdSlidElementDlg::OnCancel() {
  // All three are restored, including anything the CSV import changed.
  case_->GetPrmReinf().Copy(openedReinf_);
  case_->GetReinfArrange().Copy(openedArrange_);
  case_->GetPrmSlide().Copy(openedSlide_);
  StageDialog::OnCancel();
}

/*
 * The dialog shows the local failure check of a case, computed by the case's CResFocus from the
 * shear parameters and results, the reinforcement parameters and the first bar of the arrangement.
 * Most fields only display values. The required Fs-RN and the capacity TRNa are typed, or the
 * capacity comes from a method reference, and each change runs TakeOver then Recompute, which
 * recalculates and redraws everything. Edits go straight into the case's CResFocus: opened_ keeps
 * the state at opening, Cancel copies it back, and OK marks the case edited only when the state
 * differs.
 */
#include "stage/dialogs/CmdShearFocusDlg.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "core/base/CoreConfig.h"
#include "core/base/UnitFilter.h"
#include "core/base/Utility.h"
#include "core/case/Case.h"
#include "platform/qt/ModalRunner.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/JudgementCell.h"
#include "stage/dialogs/RefShearTrnaDlg.h"
#include "stage/output/WordRequest.h"

namespace {

constexpr int kWidthDlu = 300;
constexpr int kHeightDlu = 150;

// Unit filter codes whose digit setting gives the decimals of the seismic coefficient and of the
// safety factor.
constexpr int kSeismicCoefficientCode = 211;
constexpr int kSafetyFactorCode = 163;
constexpr int kResultDecimals = 4;
// The lengths of the anchorage note, to the millimetre.
constexpr int kLengthDecimals = 3;

constexpr Color kGridHeader{0xFFFFDB};
constexpr Color kReadOnly{0xB8FFFF};

// Any judgement other than the three listed falls through to Judgement::kNone.
Judgement ToJudgement(CResFocus::Judge judge) {
  switch (judge) {
    case CResFocus::Judge::kOk:
      return Judgement::kOk;
    case CResFocus::Judge::kOut:
      return Judgement::kOut;
    case CResFocus::Judge::kNoLoad:
      return Judgement::kNoLoad;
    case CResFocus::Judge::kNone:
      break;
  }
  return Judgement::kNone;
}

// The result rows: two header columns, then the result, the comparison, the limit and the
// judgement.
constexpr int kResultCol = 3;
constexpr int kSignCol = 4;
constexpr int kLimitCol = 5;
constexpr int kJudgeCol = 6;
constexpr const char* kResultHeaders[] = {"", "", "結果", "", "許容値", "判定"};

// The decimals come from the configured unit filter, so field and grid precision follow the user's
// settings.
int Digit(int code) { return CCoreConfig::GetUnitFilter().Digit(code); }

// A decimal field from 0 to max, shown read-only in the read-only colour.
CExpEdit* ShownField(int id, double max, int maxBytes, int decimals) {
  CExpEdit* field = MakeDecimalField(id, 0.0, max, maxBytes, decimals);
  field->SetReadOnlyColor(kReadOnly);
  field->SetReadOnly(true);
  return field;
}

CExpEdit* CountField(int id) {
  CExpEdit* field = MakeIntegerField(id, 0, 99, 2);
  field->SetReadOnlyColor(kReadOnly);
  field->SetReadOnly(true);
  return field;
}

// A one-row result grid whose cells are all locked. The title and symbol fill the two header
// columns, the ≧ sign stays in column 4, and Show writes columns 3, 5 and 6.
CSheetGrid* ResultGrid(int id, const char* title, const char* symbol) {
  auto* grid = new CSheetGrid;
  SetId(grid, id);
  grid->SetHeaderBackColor(kGridHeader);
  grid->SetLockBackColor(kReadOnly);
  grid->SetMaxCols(kJudgeCol);
  grid->SetMaxRows(1);
  int col = 1;
  for (const char* header : kResultHeaders) {
    grid->SetText(SheetBlock(col++, CSheetGrid::kHeaderRow), QString::fromUtf8(header));
  }
  grid->SetText(SheetBlock(1, 1), QString::fromUtf8(title));
  grid->SetText(SheetBlock(2, 1), QString::fromUtf8(symbol));
  grid->SetBackColor(SheetBlock(1, 1, 2, 1), kGridHeader);
  grid->SetText(SheetBlock(kSignCol, 1), QStringLiteral("≧"));
  grid->SetLock(SheetBlock(1, 1, kJudgeCol, 1), true);
  grid->SetColWidth(1, 230);
  grid->SetColWidth(2, 70);
  grid->SetColWidth(kSignCol, 30);
  // The height fits the header and the one row exactly, so no scrollbar appears.
  grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() +
                       grid->verticalHeader()->length() + 2 * grid->frameWidth());
  // The rows are shown, not chosen.
  grid->setFocusPolicy(Qt::NoFocus);
  grid->clearSelection();
  return grid;
}

// The bolt ends inside the slide mass: what that means for T, with the lengths La is made of.
QString UnanchoredNote(const CResFocus::Anchorage& anchorage, double la) {
  // Each length is written to 3 decimals. For example, LRB 3.000, extra 0.150 and h 3.200 would
  // read 3.000 − 0.150 − 3.200 = −0.350; the shown La is the value passed in, not this sum worked
  // out again.
  const auto length = [](double value) { return DblToText(kLengthDecimals, value); };
  return QString::fromStdString(
      "ロックボルトがすべり土塊の下の不動層に届いていません。\n定着長 La = LRB − 余長 − h = " +
      length(anchorage.barLength) + " − " + length(anchorage.extraLength) + " − " +
      length(anchorage.h) + " = " + length(la) +
      " m ≦ 0 のため、引抜き抵抗力 T を 0 としています。");
}

}  // namespace

bool CCmdShearFocusDlg::Run(CCase& target, QWidget* parent) {
  return RunDialog<CCmdShearFocusDlg>(target, parent);
}

// opened_ is taken before the constructor's Recompute, so Cancel brings back the results as
// stored, not the ones recomputed on opening.
CCmdShearFocusDlg::CCmdShearFocusDlg(CCase& target, QWidget* parent)
    : StageDialog(parent), case_(target), opened_(target.GetResFocus()) {
  setObjectName(QStringLiteral("CCmdShearFocusDlg"));
  setWindowTitle(QStringLiteral("局所破壊"));

  // Created in the order of the focus chain.
  kh_ = ShownField(7349, 9.999, 6, Digit(kSeismicCoefficientCode));
  trb_ = ShownField(7348, 999.9, 6, 1);
  sag_ = ShownField(7347, 9.9, 3, 1);
  count_ = CountField(7223);
  trn_ = ShownField(7350, 999.99, 7, 2);
  requiredFs_ = MakeDecimalField(7353, 0.0, 99.9999, 7, Digit(kSafetyFactorCode));
  capacity_ = MakeDecimalField(7352, 0.0, 99.999, 6, 3);
  unit_ = new QLabel;
  SetId(unit_, 7363);
  gridT_ = ResultGrid(6350, "ﾛｯｸﾎﾞﾙﾄ1本当たりの引抜き抵抗力", "T (kN)");
  unanchored_ = new QLabel;
  unanchored_->setObjectName(QStringLiteral("unanchored"));
  unanchored_->setStyleSheet(QStringLiteral("color: #c00000"));
  unanchored_->setWordWrap(true);
  unanchored_->hide();
  gridFs_ = ResultGrid(6352, "ロープネットの安全率", "Fs-RN");
  BuildLayout();

  // Only the two typed fields trigger a recalculation, and only when the focus leaves them.
  for (CExpEdit* input : {requiredFs_, capacity_}) {
    connect(input, &CExpEdit::FocusLeft, this, &CCmdShearFocusDlg::OnInputLeft);
  }
  Recompute();
}

void CCmdShearFocusDlg::BuildLayout() {
  QPushButton* const method = MakeButton("参考値：工法選択", 7355);
  QPushButton* const word = MakeButton("Word出力", 7354);
  connect(word, &QPushButton::clicked, this,
          [this] { RequestWordReport(case_.GetResFocus().IsResult(), 3, 1); });
  connect(method, &QPushButton::clicked, this, &CCmdShearFocusDlg::OnMethodReference);

  auto* form = new QGridLayout;
  int row = 0;
  const auto addRow = [&form, &row](const char* label, CExpEdit* field, const char* unit) {
    form->addWidget(MakeLabel(label), row, 0);
    form->addWidget(field, row, 1);
    form->addWidget(MakeLabel(unit), row, 2);
    ++row;
  };
  addRow("kh局所 =", kh_, "");
  addRow("TRB =", trb_, "(kN)");
  addRow("f   =", sag_, "(m)");
  form->addWidget(MakeLabel("n   ="), row, 0);
  form->addWidget(count_, row, 1);
  form->addWidget(unit_, row, 2);
  ++row;
  addRow("TRN =", trn_, "(kN)");
  addRow("Fs-RN ≧", requiredFs_, "");
  addRow("TRNa =", capacity_, "(kN)");
  form->addWidget(method, row, 1, 1, 2);
  form->setColumnStretch(3, 1);

  QHBoxLayout* const buttons = MakeOkCancelRow({word}).layout;
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(gridT_);
  layout->addWidget(unanchored_);
  layout->addWidget(gridFs_);
  layout->addStretch();
  layout->addLayout(buttons);

  const QFontMetrics metrics(font());
  resize(kWidthDlu * metrics.averageCharWidth() / 4, kHeightDlu * metrics.height() / 8);
}

// The check uses the arrangement's first bar, or none when the case has no bars.
const CReinforce* CCmdShearFocusDlg::CheckedBolt() const {
  const CReinfArrange& arrange = case_.GetReinfArrange();
  return arrange.GetSize() > 0 ? arrange.GetAt(0) : nullptr;
}

// Without a bar the results are cleared rather than computed, and the grids then show the cleared
// values.
void CCmdShearFocusDlg::Recompute() {
  CResFocus& focus = case_.GetResFocus();
  if (const CReinforce* bolt = CheckedBolt()) {
    focus.CalcAll(case_.GetPrmShear(), case_.GetResShear(), case_.GetPrmReinf(), *bolt);
  } else {
    focus.ClearRes();
  }
  Show();
}

void CCmdShearFocusDlg::Show() {
  const CResFocus& focus = case_.GetResFocus();
  kh_->SetDouble(case_.GetResShear().yieldK);
  trb_->SetDouble(focus.trb);
  sag_->SetDouble(focus.sag);
  count_->SetInt(focus.count);
  trn_->SetDouble(focus.trn);
  requiredFs_->SetDouble(focus.requiredFsRN);
  capacity_->SetDouble(focus.capacity);
  // An empty unit word leaves the label blank; otherwise it is shown in parentheses after n.
  unit_->setText(focus.unitWord.empty() ? QString()
                                        : QString::fromStdString("(" + focus.unitWord + ")"));
  ShowResultRow(*gridT_, focus.GetT(), focus.trb, focus.JudgeT());
  ShowUnanchoredNote();
  ShowResultRow(*gridFs_, focus.fsRN, focus.requiredFsRN, focus.JudgeFsRN());
}

void CCmdShearFocusDlg::ShowResultRow(CSheetGrid& grid, double result, double limit,
                                      CResFocus::Judge judge) {
  // The Fs row uses the safety-factor decimals from the unit filter, and the T row uses 4.
  const int decimals = &grid == gridFs_ ? Digit(kSafetyFactorCode) : kResultDecimals;
  grid.SetText(SheetBlock(kResultCol, 1), QString::fromStdString(DblToText(decimals, result)));
  grid.SetText(SheetBlock(kLimitCol, 1), QString::fromStdString(DblToText(decimals, limit)));
  ShowJudgement(grid, kJudgeCol, 1, ToJudgement(judge));
}

// The note appears only when the result says unanchored, a bar exists and AnchorageOf gives the
// lengths; in every other case it is emptied and hidden.
void CCmdShearFocusDlg::ShowUnanchoredNote() {
  const CResFocus& focus = case_.GetResFocus();
  const CReinforce* bolt = CheckedBolt();
  const std::optional<CResFocus::Anchorage> anchorage =
      focus.IsUnanchored() && bolt != nullptr ? CResFocus::AnchorageOf(case_.GetPrmShear(), *bolt)
                                              : std::nullopt;
  unanchored_->setText(anchorage ? UnanchoredNote(*anchorage, focus.la) : QString());
  unanchored_->setVisible(anchorage.has_value());
}

// Each typed field is read with the stored value as the one kept, and this must run before
// Recompute, whose Show rewrites both fields.
void CCmdShearFocusDlg::TakeOver() {
  CResFocus& focus = case_.GetResFocus();
  focus.requiredFsRN = requiredFs_->GetDoubleKeeping(focus.requiredFsRN);
  focus.capacity = capacity_->GetDoubleKeeping(focus.capacity);
}

void CCmdShearFocusDlg::OnInputLeft() {
  TakeOver();
  Recompute();
}

// A choice that is cancelled leaves everything as it was. TakeOver runs before the choice is
// applied so a typed Fs-RN is not lost.
void CCmdShearFocusDlg::OnMethodReference() {
  const std::optional<CRefShearTrnaDlg::Choice> choice = CRefShearTrnaDlg::Choose(this);
  if (!choice) return;
  TakeOver();
  CResFocus& focus = case_.GetResFocus();
  // The capacity is always replaced; the count and its unit word only when the chosen method gives
  // a count.
  focus.capacity = choice->strength;
  if (choice->count != kNoValueInt) {
    focus.count = choice->count;
    focus.unitWord = choice->unitWord;
  }
  Recompute();
}

// Reading and recomputing first makes the comparison see the inputs as typed and the results that
// follow from them.
void CCmdShearFocusDlg::OnOK() {
  TakeOver();
  Recompute();
  // The inputs and the check are stored with the case: any difference is an edit to save.
  if (!(case_.GetResFocus() == opened_)) {
    case_.MarkEdited();
  }
  StageDialog::OnOK();
}

// The typed inputs and the results were changed in the case directly, so the state at opening is
// copied back.
void CCmdShearFocusDlg::OnCancel() {
  case_.GetResFocus().Copy(opened_);
  StageDialog::OnCancel();
}

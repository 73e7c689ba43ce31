/*
 * Runs the multi-plane stability calculation on the active case and lists one grid row per block
 * pair, with the S, T and Fs of the normal and seismic cases. From the grid the user sorts by a
 * column, registers one pair per load case as its slip surface, and reaches the Fs matrix copy,
 * the figure, Word output and data linkage. All of this reads and writes the case's result set
 * `results_` and its parameters `prm_`. A snapshot `atOpening_` taken at construction is compared
 * at close, so the case is marked edited only when something changed. `beforePartial_` keeps the
 * results from before a cancelled run so that 閉じる can restore them and OK can ask before it
 * accepts them.
 */
#include "stage/dialogs/CmdStabMultiFsDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/AppIdentity.h"
#include "core/base/Constants.h"
#include "core/base/CoreConfig.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/model/PrmStab.h"
#include "core/stability/BlockList.h"
#include "platform/UiRegistry.h"
#include "platform/qt/ModalRunner.h"
#include "stage/MarchRunner.h"
#include "stage/StageCommands.h"
#include "stage/controls/ExpButton.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/ResizeManage.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/RefStabFilterBlockDlg.h"
#include "stage/dialogs/ResStabGraphMultiFsDlg.h"
#include "stage/output/ExportSelectDlg.h"
#include "stage/output/ReportNumberText.h"

namespace {

// Column 0 is the row header; 1 and 2 are the registration check boxes, 3 and 4 the start and end
// blocks, 5 to 7 the normal S, T, Fs and 8 to 10 the seismic S, T, Fst, so the seismic Fs column
// is also the last one.
constexpr int kColumnCount = 10;
constexpr int kNormalCheckCol = 1;
constexpr int kQuakeCheckCol = 2;
constexpr int kStartCol = 3;
constexpr int kEndCol = 4;
constexpr int kNormalFsCol = 7;
constexpr int kQuakeFsCol = 10;
// Keys handed to the unit filter's Digit for the decimal places of Fs and of Fstp; forces always
// use two decimals.
constexpr int kFsCode = 163;
constexpr int kFstpCode = 164;
constexpr int kForceDecimals = 2;

constexpr Color kWhite{0xFFFFFF};
constexpr Color kLowestBack{0x40E6C8};

// The columns of one load case: S, T and Fs, with the point's values and typical flag.
struct CaseColumns {
  int firstCol;
  double CMltPoint::*s;
  double CMltPoint::*t;
  double CMltPoint::*fs;
  int CMltPoint::*typical;
};
constexpr std::array<CaseColumns, 2> kCases{{
    {5, &CMltPoint::sN, &CMltPoint::tN, &CMltPoint::fsN, &CMltPoint::typicalN},
    {8, &CMltPoint::sQ, &CMltPoint::tQ, &CMltPoint::fsQ, &CMltPoint::typicalQ},
}};

// The key item each column sorts by; the row-header column sorts by the result id.
constexpr std::array<int, kColumnCount + 1> kSortItems{-1, 0, 1, 2, 3, 7, 8, 9, 10, 11, 12};

// Any column outside 1 to 10, the row header's 0 included, gives -1, the result-id item.
int SortItemOf(int col) {
  return col >= 1 && col <= kColumnCount ? kSortItems.at(static_cast<std::size_t>(col)) : -1;
}

struct Header {
  int row;
  const char* text;
};
// Indexed by column - 1. The check-box and S/T/Fs labels sit on the second header row under the
// spanned case titles, and the start and end labels on the first row, spanning both.
constexpr std::array<Header, kColumnCount> kHeaders{{
    {CSheetGrid::kHeaderRow2, "常時"},
    {CSheetGrid::kHeaderRow2, "地震時"},
    {CSheetGrid::kHeaderRow, "始点\nブロック"},
    {CSheetGrid::kHeaderRow, "終点\nブロック"},
    {CSheetGrid::kHeaderRow2, "すべり\n抵抗力\nS (kN/m)"},
    {CSheetGrid::kHeaderRow2, "滑動力\nT (kN/m)"},
    {CSheetGrid::kHeaderRow2, "安全率\nFs"},
    {CSheetGrid::kHeaderRow2, "すべり\n抵抗力\nS (kN/m)"},
    {CSheetGrid::kHeaderRow2, "滑動力\nT (kN/m)"},
    {CSheetGrid::kHeaderRow2, "安全率\nFst"},
}};
// The shorter text of the resistance headers under an order mark.
constexpr const char* kMarkedResistance = "抵抗力\nS (kN/m)";

constexpr const char* kNoResults = "計算結果がありません";

constexpr std::array<const char*, 2> kCaseNames{"常時", "地震時"};

void Inform(const std::string& text) {
  Ui().MessageBox(text, GetAppTitle(), MsgButtons::Ok, MsgIcon::Information);
}

// Two sheets of paper, the front one lower right; pressed, the picture moves by a pixel.
QPixmap CopyPicture(bool pressed) {
  QPixmap picture(22, 20);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  const int shift = pressed ? 1 : 0;
  painter.setPen(QColor(60, 60, 60));
  painter.setBrush(QColor(235, 235, 235));
  painter.drawRect(3 + shift, 2 + shift, 10, 12);
  painter.setBrush(Qt::white);
  painter.drawRect(8 + shift, 6 + shift, 10, 12);
  return picture;
}

std::string FormatCount(int blocks, int pairs) {
  char text[96];
  std::snprintf(text, sizeof text, "ブロック数:%d  -  組合せ数:%d", blocks, pairs);
  return text;
}

// The header of the pairs a cancelled run got done.
std::string FormatPartialCount(int blocks, int done, int pairs) {
  char text[128];
  std::snprintf(text, sizeof text, "ブロック数:%d  -  組合せ数:%d/%d（計算中止）", blocks, done,
                pairs);
  return text;
}

// A registration refused for the load cases named: the row's pair has no safety factor of theirs.
std::string RefusedRegistration(const std::vector<int>& cases) {
  std::string names;
  // The case names are joined with ・, so {0, 1} gives 常時・地震時.
  for (const int k : cases) names += (names.empty() ? "" : "・") + std::string(kCaseNames.at(k));
  return "この組合せは" + names + "の安全率を算出できないため、すべり面として登録できません。";
}

// The format takes the total before the count done, so pairs precedes done in the arguments.
std::string PartialQuestion(int done, int pairs) {
  char text[256];
  std::snprintf(text, sizeof text,
                "計算が中止されたため、結果は全%d組合せのうち%d組合せのみです。\n"
                "この結果で確定してもよろしいですか？",
                pairs, done);
  return text;
}

}  // namespace

bool CCmdStabMultiFsDlg::Run(CManageCore& core, QWidget* parent) {
  return RunDialog<CCmdStabMultiFsDlg>(core, parent);
}

// Binds to the core's active case, which must exist because it is dereferenced; the snapshot taken
// here is what ChangedSinceOpening compares with at close.
CCmdStabMultiFsDlg::CCmdStabMultiFsDlg(CManageCore& core, QWidget* parent)
    : StageDialog(parent),
      core_(core),
      case_(*core.GetActiveCase()),
      prm_(case_.GetPrmStab()),
      results_(case_.GetResStab2()),
      atOpening_(TakeSnapshot()),
      grid_(new CSheetGrid),
      calculate_(MakeButton("計算開始", 5256)),
      conditions_(MakeButton("計算表示条件", 5297)),
      fstp_(MakeDecimalField(5468, 0, 9.999, 6, CCoreConfig::GetUnitFilter().Digit(kFstpCode))),
      count_(new QLabel),
      noSafetyFactor_(new QLabel),
      copy_(new CExpButton),
      figure_(MakeButton("安全率図", 5435)),
      word_(MakeButton("Word出力", 5436)),
      linkage_(MakeButton("データ連携", 5437)) {
  setWindowTitle(QStringLiteral("多平面安定解析"));
  BuildLayout();
  SetupGrid();
  SetHeader();
  UpdateInfo();
  // Fstp is the seismic reference (planFsQuake), so its field takes input only when the seismic
  // case is on.
  fstp_->setEnabled(prm_.IsQuake());
  resize(minimumSizeHint().width(), 560);
  SetTrackLimits(0, -100, 0, 9999);

  connect(calculate_, &QPushButton::clicked, this, &CCmdStabMultiFsDlg::Calculate);
  connect(conditions_, &QPushButton::clicked, this, &CCmdStabMultiFsDlg::EditDisplayConditions);
  connect(copy_, &QPushButton::clicked, this, &CCmdStabMultiFsDlg::CopyFsMatrix);
  connect(figure_, &QPushButton::clicked, this, &CCmdStabMultiFsDlg::ShowFigure);
  connect(linkage_, &QPushButton::clicked, this, &CCmdStabMultiFsDlg::LinkData);
  // Leaving the field stores a changed Fstp, recolours the Fs columns through UpdateInfo and
  // SetResult, and redraws the section.
  connect(fstp_, &CExpEdit::FocusLeft, this, [this] {
    StoreFstp();
    UpdateInfo();
    RedrawSection();
  });
  connect(grid_, &CSheetGrid::Click, this, &CCmdStabMultiFsDlg::OnGridClick);
  // Moving into a data row makes its pair the current result; moves onto a header row (row below
  // 1) are ignored.
  connect(grid_, &CSheetGrid::LeaveCell, this,
          [this](int /*col*/, int /*row*/, int /*newCol*/, int newRow, bool* /*cancel*/) {
            if (newRow >= 1) SelectRow(newRow);
          });
}

void CCmdStabMultiFsDlg::BuildLayout() {
  SetId(grid_, 5247);
  SetId(count_, 5482);
  // Room for the longest header, that of a cancelled run of 300 blocks, so that it is never cut.
  const int pairs = CBlockList::kMaxBlocks * (CBlockList::kMaxBlocks - 1) / 2;
  count_->setMinimumWidth(count_->fontMetrics().horizontalAdvance(
      QString::fromStdString(FormatPartialCount(CBlockList::kMaxBlocks, pairs, pairs))));
  SetId(copy_, 5261);
  copy_->m_nStyle = 7;
  copy_->m_bmpNormal = CopyPicture(false);
  copy_->m_bmpPush = CopyPicture(true);
  copy_->setFixedSize(30, 26);
  copy_->setToolTip(QStringLiteral("結果一覧をクリップボードへコピー"));
  // Word output asks the frame for the report selection once the slide surfaces are registered.
  word_->setEnabled(IsAvailable(StageCommand::PrintWord));
  connect(word_, &QPushButton::clicked, this, [this] {
    if (CheckReportable()) Ui().SendToFrame(FrameMsg::WM_APP_PRINT_WORD, 1, 0);
  });

  auto* top = new QHBoxLayout;
  top->addWidget(calculate_);
  top->addWidget(conditions_);
  top->addSpacing(16);
  top->addWidget(new QLabel(QStringLiteral("基準安全率 Fstp =")));
  top->addWidget(fstp_);
  top->addSpacing(16);
  top->addWidget(count_);
  top->addStretch();
  const OkCancelRow bottom =
      MakeOkCancelRow({copy_, figure_, word_, linkage_}, {.cancel = "閉じる"});
  noSafetyFactor_->setObjectName(QStringLiteral("noSafetyFactor"));
  noSafetyFactor_->setStyleSheet(QStringLiteral("color: #c00000"));
  noSafetyFactor_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(noSafetyFactor_);
  layout->addWidget(grid_, 1);
  layout->addLayout(bottom.layout);

  SetTabChain({calculate_, conditions_, fstp_, grid_, copy_, figure_, word_, linkage_, bottom.ok,
               bottom.cancel});
}

void CCmdStabMultiFsDlg::SetupGrid() {
  const int fsDecimals = CCoreConfig::GetUnitFilter().Digit(kFsCode);
  // Every cell is locked, so the grid is read-only; changes come only from clicks that the
  // handlers turn into registrations and sorts.
  grid_->SetHeaderBackColor(Color{0xFFFFDB});
  grid_->SetMaxCols(kColumnCount);
  grid_->SetColHeaderRows(2);
  grid_->SetLock(SheetBlock(CSheetGrid::kAll, CSheetGrid::kAll), true);
  grid_->SetCellType(
      SheetBlock(kNormalCheckCol, CSheetGrid::kAll, kQuakeCheckCol, CSheetGrid::kAll),
      SheetCellType::CheckBox);
  grid_->SetDecimalPlaces(SheetBlock(kNormalFsCol, CSheetGrid::kAll), fsDecimals);
  grid_->SetDecimalPlaces(SheetBlock(kQuakeFsCol, CSheetGrid::kAll), fsDecimals);
  grid_->AddCellSpan(kNormalCheckCol, CSheetGrid::kHeaderRow, 2, 1);
  grid_->AddCellSpan(kStartCol, CSheetGrid::kHeaderRow, 1, 2);
  grid_->AddCellSpan(kEndCol, CSheetGrid::kHeaderRow, 1, 2);
  grid_->AddCellSpan(kCases[0].firstCol, CSheetGrid::kHeaderRow, 3, 1);
  grid_->AddCellSpan(kCases[1].firstCol, CSheetGrid::kHeaderRow, 3, 1);
  grid_->SetText(SheetBlock(kNormalCheckCol, CSheetGrid::kHeaderRow), QStringLiteral("登録"));
  grid_->SetText(SheetBlock(kCases[0].firstCol, CSheetGrid::kHeaderRow), QStringLiteral("常時"));
  grid_->SetText(SheetBlock(kCases[1].firstCol, CSheetGrid::kHeaderRow), QStringLiteral("地震時"));
  grid_->SetColWidth(kNormalCheckCol, 52);
  grid_->SetColWidth(kQuakeCheckCol, 52);
  grid_->SetColWidth(kStartCol, 64);
  grid_->SetColWidth(kEndCol, 64);
  for (int col = kCases[0].firstCol; col <= kColumnCount; ++col) grid_->SetColWidth(col, 80);
  // Every column in sight, with room for row numbers up to 300 blocks' 44,850 pairs: the
  // dialog changes only its height.
  const int rowNumbers = grid_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12;
  grid_->setMinimumWidth(grid_->horizontalHeader()->length() + rowNumbers +
                         grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth());
}

void CCmdStabMultiFsDlg::SetHeader() {
  const tagMLTSORT& sort = results_.GetSort();
  // Order 1 shows ▼ and any other order ▲; the mark goes on its own line above the sorted column's
  // header.
  const QString mark = sort.order == 1 ? QStringLiteral("▼\n") : QStringLiteral("▲\n");
  for (int col = 1; col <= kColumnCount; ++col) {
    const Header& header = kHeaders.at(static_cast<std::size_t>(col - 1));
    const int item = SortItemOf(col);
    QString text = QString::fromUtf8(header.text);
    if (item == sort.item) {
      text = mark + (item == 7 || item == 10 ? QString::fromUtf8(kMarkedResistance) : text);
    }
    grid_->SetText(SheetBlock(col, header.row), text);
  }
  // The row-header corner carries the mark only while the list is sorted by result id (item -1).
  grid_->SetText(SheetBlock(CSheetGrid::kRowHeaderCol, CSheetGrid::kHeaderRow),
                 sort.item == -1 ? mark : QString());
}

// Rebuilds every row from the sorted serial list. For a load case that is off, its S, T and Fs
// cells are left unfilled. Fs is blue when the case has no reference or meets it, and red below
// it: with planFsNormal 1.2, an Fs of 1.15 is red.
void CCmdStabMultiFsDlg::SetResult() {
  const std::vector<CMltPoint*>& serial = results_.GetSerial();
  const int rows = static_cast<int>(serial.size());
  const int fsDecimals = CCoreConfig::GetUnitFilter().Digit(kFsCode);
  // The lowest Fs of each case is found once for the whole list.
  const std::array<double, 2> lowest{results_.GetMinFs(0), results_.GetMinFs(1)};
  const std::array<double, 2> reference{prm_.planFsNormal, prm_.planFsQuake};
  const std::array<bool, 2> on{IsCaseOn(0), IsCaseOn(1)};

  grid_->SetReDraw(false);
  grid_->SetMaxRows(0);
  grid_->SetMaxRows(rows);
  for (int k = 0; k < 2; ++k) {
    const int fsCol = kCases.at(static_cast<std::size_t>(k)).firstCol + 2;
    // The Fs columns go back to white in all rows before the lowest values are marked again, so no
    // old highlight stays.
    grid_->SetBackColor(SheetBlock(fsCol, CSheetGrid::kAll), kWhite);
  }
  for (int i = 0; i < rows; ++i) {
    const CMltPoint& point = *serial[static_cast<std::size_t>(i)];
    const int row = i + 1;
    grid_->SetText(SheetBlock(kNormalCheckCol, row), point.typicalN == 1 ? "1" : "0");
    grid_->SetText(SheetBlock(kQuakeCheckCol, row), point.typicalQ == 1 ? "1" : "0");
    // Block indices are zero-based in the result and shown one-based.
    SpreadSetInt(*grid_, kStartCol, row, point.startBlock + 1);
    SpreadSetInt(*grid_, kEndCol, row, point.endBlock + 1);
    for (std::size_t k = 0; k < 2; ++k) {
      if (!on.at(k)) continue;
      const CaseColumns& columns = kCases.at(k);
      const double fs = point.*columns.fs;
      const int fsCol = columns.firstCol + 2;
      SpreadSetDbl(*grid_, columns.firstCol, row, kForceDecimals, "", point.*columns.s);
      SpreadSetDbl(*grid_, columns.firstCol + 1, row, kForceDecimals, "", point.*columns.t);
      SpreadSetDbl(*grid_, fsCol, row, fsDecimals, "", fs);
      const bool meets = reference.at(k) == kNoValue || fs >= reference.at(k);
      grid_->SetForeColor(SheetBlock(fsCol, row), meets ? kBlue : kRed);
      // The comparison is exact, so every row whose Fs equals the case's minimum is highlighted,
      // ties included.
      if (lowest.at(k) != kNoValue && fs == lowest.at(k)) {
        grid_->SetBackColor(SheetBlock(fsCol, row), kLowestBack);
      }
    }
  }
  grid_->SetReDraw(true);
}

void CCmdStabMultiFsDlg::UpdateInfo() {
  const CBlockList& blocks = case_.GetBlockList();
  // Only a division the case holds counts: a list left unconfirmed is no division.
  const bool divided = case_.IsStratumBlockMode() != 0;
  const int blockCount = divided ? blocks.GetBlockSize() : 0;
  const int pairs = divided ? blocks.GetBlockCalcSize() : 0;
  // After a cancelled run the header shows the pairs done (resultCount) out of the full count.
  count_->setText(QString::fromStdString(
      IsPartial() ? FormatPartialCount(blockCount, results_.resultCount, pairs)
                  : FormatCount(blockCount, pairs)));
  const std::string noSafetyFactor = NoSafetyFactorLine();
  noSafetyFactor_->setText(QString::fromStdString(noSafetyFactor));
  noSafetyFactor_->setVisible(!noSafetyFactor.empty());
  // The field is reloaded from prm_ and its text remembered, so StoreFstp can tell a user edit
  // from display rounding.
  fstp_->SetDouble(prm_.planFsQuake);
  fstpShown_ = fstp_->text();
  SetResult();
  SelectRow(grid_->ActiveRow());
}

void CCmdStabMultiFsDlg::StoreFstp() {
  // The field shows the stored value rounded: it is taken back only when the user changed it.
  if (fstp_->text() != fstpShown_) {
    prm_.planFsQuake = fstp_->text().isEmpty() ? kNoValue : fstp_->GetDouble();
    fstpShown_ = fstp_->text();
  }
  // The current pick is always dropped; callers that go on to UpdateInfo pick the active row
  // again.
  results_.SetCurrentResult(nullptr);
}

bool CCmdStabMultiFsDlg::IsCaseOn(int which) const {
  return which == 0 ? prm_.IsNormal() : prm_.IsQuake();
}

// For each load case that is on, the number of pairs without a valid Fs, joined with ・. The result
// is empty when there are none, which hides the red label.
std::string CCmdStabMultiFsDlg::NoSafetyFactorLine() const {
  std::string counted;
  for (const int k : {0, 1}) {
    const int pairs = IsCaseOn(k) ? results_.CountWithoutValidFs(k) : 0;
    if (pairs == 0) continue;
    if (!counted.empty()) counted += "・";
    counted += std::string(kCaseNames.at(static_cast<std::size_t>(k))) + " " + PairCountText(pairs);
  }
  return counted.empty() ? std::string() : NoSafetyFactorText(counted);
}

// The first pair in the present list order whose flag for the case is 1; any `which` other than 1
// means the normal case.
int CCmdStabMultiFsDlg::FindRegistered(int which) const {
  const std::vector<CMltPoint*>& serial = results_.GetSerial();
  const int CMltPoint::*typical = kCases.at(which == 1 ? 1 : 0).typical;
  for (std::size_t i = 0; i < serial.size(); ++i) {
    if (serial[i]->*typical == 1) return static_cast<int>(i);
  }
  return -1;
}

int CCmdStabMultiFsDlg::RegisteredId(int which) const {
  const int index = FindRegistered(which);
  return index < 0 ? -1 : results_.GetSerial()[static_cast<std::size_t>(index)]->id;
}

void CCmdStabMultiFsDlg::SelectRow(int row) {
  const std::vector<CMltPoint*>& serial = results_.GetSerial();
  // A row of 0 (no active row) or past the list is ignored, and the current result is left as it
  // was.
  if (serial.empty() || row < 1 || row > static_cast<int>(serial.size())) return;
  results_.SetCurrentResult(serial[static_cast<std::size_t>(row - 1)]);
  RedrawSection();
}

// A refused pre-check runs nothing. The state before the run is copied so that an interrupted run
// can be undone. A complete run, or one with no result, drops any kept state; an interrupted one
// keeps it only if none is kept yet.
void CCmdStabMultiFsDlg::Calculate() {
  if (!case_.PreCalcStab(true)) return;
  // A modal dialog that hides ends its own loop, so it stays shown but takes no input while the
  // progress window runs.
  setEnabled(false);
  auto before = std::make_unique<BeforeRun>();
  before->results.Copy(results_);
  before->modified = case_.IsModified();
  before->inUse = case_.GetInUse();
  RunStabJob(case_.StabJob());
  // Any run, complete or not, marks the case edited.
  case_.MarkEdited();
  const CMltBlocks* points = results_.GetResult();
  if (points == nullptr || !points->IsInterrupt()) {
    beforePartial_.reset();
  } else if (!IsPartial()) {
    beforePartial_ = std::move(before);  // a second cancelled run still goes back to the first
  }
  setEnabled(true);
  SetHeader();
  UpdateInfo();
  SelectRow(grid_->ActiveRow());
}

void CCmdStabMultiFsDlg::OnGridClick(int col, int row) {
  if (results_.GetSerial().empty()) return;
  if (row < 1) {
    SortByColumn(col);
    return;
  }
  if (col == kNormalCheckCol || col == kQuakeCheckCol) {
    ClickRegistration(col, row);
    return;
  }
  RedrawSection();
}

// A click on the sorted column flips the order; a click on another column keeps the present order
// and sorts by that column.
void CCmdStabMultiFsDlg::SortByColumn(int col) {
  tagMLTSORT sort = results_.GetSort();
  const int item = SortItemOf(col);
  if (item == sort.item) {
    sort.order = sort.order == 0 ? 1 : 0;
  } else {
    sort.item = item;
  }
  results_.SetSort(sort);
  results_.SortSerial();
  SetHeader();
  UpdateInfo();
  RedrawSection();
}

// `row` is one-based and `which` is 0 for the normal case and 1 for the seismic case; the grid
// cell follows the flag at once.
void CCmdStabMultiFsDlg::SetRegistered(int row, int which, bool registered) {
  CMltPoint& point = *results_.GetSerial()[static_cast<std::size_t>(row - 1)];
  point.*kCases.at(static_cast<std::size_t>(which)).typical = registered ? 1 : 0;
  grid_->SetText(SheetBlock(which == 0 ? kNormalCheckCol : kQuakeCheckCol, row),
                 registered ? "1" : "0");
}

// A click on a case that is off does nothing. Registration keeps at most one pair per case:
// checking a row moves the mark off the previous one, and a pair without a valid Fs for that case
// is refused with a message.
void CCmdStabMultiFsDlg::ClickRegistration(int col, int row) {
  const int which = col == kNormalCheckCol ? 0 : 1;
  if (!IsCaseOn(which)) return;
  // A pair without a safety factor of a case is no slip surface of that case.
  const CMltPoint& point = *results_.GetSerial()[static_cast<std::size_t>(row - 1)];
  // With nothing registered in either case, a click in either column registers the row for every
  // case that is on and has a valid Fs.
  if (FindRegistered(0) < 0 && FindRegistered(1) < 0) {
    // The first registration takes the row for every load case that is on and has its Fs.
    std::vector<int> refused;
    for (const int k : {0, 1}) {
      if (!IsCaseOn(k)) continue;
      if (point.HasValidFs(k)) {
        SetRegistered(row, k, true);
      } else {
        refused.push_back(k);
      }
    }
    if (!refused.empty()) Inform(RefusedRegistration(refused));
    return;
  }
  // The cell text "1" means the pair is registered for this case, so the click removes it.
  if (grid_->Value(col, row) == QStringLiteral("1")) {
    SetRegistered(row, which, false);
  } else {
    if (!point.HasValidFs(which)) {
      Inform(RefusedRegistration({which}));
      return;
    }
    const int previous = FindRegistered(which);
    if (previous >= 0) SetRegistered(previous + 1, which, false);
    SetRegistered(row, which, true);
  }
  RedrawSection();
}

// Builds a tab-separated lower triangle: start blocks across (1 to n - 1), end blocks down (1 to
// n), a cell only where start < end, and empty cells for pairs not in the list. For n = 3 the
// lines are "No 1 2", "1", "2 Fs(1,2)" and "3 Fs(1,3) Fs(2,3)".
std::string CCmdStabMultiFsDlg::FsMatrixText(const CResStab2& results, int resultCase) {
  const int n = results.blockCount;
  const int decimals = CCoreConfig::GetUnitFilter().Digit(kFsCode);
  const double CMltPoint::*fs = kCases.at(resultCase == 1 ? 1 : 0).fs;
  // Every pair of the ordered list in one table, so that each cell is found at once.
  std::vector<const CMltPoint*> pairs(static_cast<std::size_t>(n > 0 ? n * n : 0), nullptr);
  for (const CMltPoint* point : results.GetSerial()) {
    // A pair with a block index outside 0 to n - 1 has no cell and is skipped.
    if (point->startBlock < 0 || point->endBlock < 0 || point->startBlock >= n ||
        point->endBlock >= n) {
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(point->endBlock * n + point->startBlock);
    if (pairs[at] == nullptr) pairs[at] = point;  // the first in list order, as a search finds
  }
  std::string text = "No";
  for (int k = 1; k < n; ++k) text.append("\t").append(std::to_string(k));
  text += "\n";
  for (int e = 1; e <= n; ++e) {
    text += std::to_string(e);
    for (int s = 1; s < e; ++s) {
      text += "\t";
      const CMltPoint* point = pairs[static_cast<std::size_t>((e - 1) * n + (s - 1))];
      if (point != nullptr) text += DblToText(decimals, point->*fs);
    }
    text += "\n";
  }
  return text;
}

void CCmdStabMultiFsDlg::CopyFsMatrix() {
  if (results_.GetSerial().empty()) {
    Inform(kNoResults);
    return;
  }
  // An active column past the normal Fs (8 to 10) copies the seismic Fs; any other column copies
  // the normal Fs.
  const int resultCase = grid_->ActiveCol() > kNormalFsCol ? 1 : 0;
  if (CopyTextToClipboard(FsMatrixText(results_, resultCase))) {
    Inform("結果一覧をクリップボードにコピーしました");
  }
}

void CCmdStabMultiFsDlg::ShowFigure() {
  if (results_.GetSerial().empty()) {
    Inform(kNoResults);
    return;
  }
  CResStabGraphMultiFsDlg dialog(case_, this);
  if (RunModal(dialog) == Accepted) RedrawSection();
}

// After an accepted filter change the list is rebuilt and sorted again, and the row that was
// active is picked again if it still exists.
void CCmdStabMultiFsDlg::EditDisplayConditions() {
  CRefStabFilterBlockDlg dialog(results_.GetKey(), this);
  if (RunModal(dialog) != Accepted) return;
  results_.SerialResult();
  results_.SortSerial();
  const int row = grid_->ActiveRow();
  SetResult();
  if (row >= 1 && row <= grid_->MaxRows()) SelectRow(row);
  RedrawSection();
}

// Data linkage opens only when every load case that is on has a registered pair.
void CCmdStabMultiFsDlg::LinkData() {
  if (!CheckRegistered()) return;
  CExportSelectDlg dialog(core_, this);
  RunModal(dialog);
}

// Names each load case that is on and has no registered pair. `onlyWithoutFs` stays true only when
// every such case has no pair with a valid Fs at all. The message is empty when nothing is
// missing.
std::string CCmdStabMultiFsDlg::MissingRegistrations(bool& onlyWithoutFs) const {
  std::string message;
  onlyWithoutFs = true;
  for (const int k : {0, 1}) {
    if (!IsCaseOn(k) || FindRegistered(k) >= 0) continue;
    const std::string name = kCaseNames.at(static_cast<std::size_t>(k));
    if (!message.empty()) message += "\n";
    if (results_.NoPairHasValidFs(k)) {
      message += name + "は安全率を算出できた組合せがありません" + kNoSafetyFactorReason + "。";
    } else {
      message += name + "のすべり面が登録されていません。";
      onlyWithoutFs = false;
    }
  }
  return message;
}

bool CCmdStabMultiFsDlg::CheckRegistered() const {
  bool onlyWithoutFs = true;
  const std::string message = MissingRegistrations(onlyWithoutFs);
  if (message.empty()) return true;
  Inform(message);
  return false;
}

// Unlike CheckRegistered, it lets Word output go on, after the message, when every missing case
// has no valid Fs; a case that could be registered but is not stops it.
bool CCmdStabMultiFsDlg::CheckReportable() const {
  bool onlyWithoutFs = true;
  const std::string message = MissingRegistrations(onlyWithoutFs);
  if (message.empty()) return true;
  Inform(message);
  return onlyWithoutFs;
}

// Holds what closing compares: the registered ids, the filter key, the sort, Fstp and the figure
// settings.
CCmdStabMultiFsDlg::Snapshot CCmdStabMultiFsDlg::TakeSnapshot() const {
  Snapshot snapshot;
  snapshot.registeredN = RegisteredId(0);
  snapshot.registeredQ = RegisteredId(1);
  snapshot.key.Copy(results_.GetKey());
  snapshot.sort = results_.GetSort();
  snapshot.fstp = prm_.planFsQuake;
  snapshot.figure.Copy(results_.graphFs);
  return snapshot;
}

bool CCmdStabMultiFsDlg::ChangedSinceOpening() const {
  const Snapshot now = TakeSnapshot();
  return now.registeredN != atOpening_.registeredN || now.registeredQ != atOpening_.registeredQ ||
         !now.key.IsSame(atOpening_.key) || now.sort.item != atOpening_.sort.item ||
         now.sort.order != atOpening_.sort.order || now.fstp != atOpening_.fstp ||
         !now.figure.IsSame(atOpening_.figure);
}

// Fstp is stored first, so a value typed without leaving the field still counts. With nothing
// changed since opening, the case is not marked.
void CCmdStabMultiFsDlg::StoreChanges() {
  StoreFstp();
  if (!ChangedSinceOpening()) return;
  case_.MarkEdited();
  // Steps 3 and 4 were computed on the seismic run registered before; their results are no
  // results of another.
  if (RegisteredId(1) != atOpening_.registeredQ) {
    case_.ClearResultsReading(CalcInput::kSeismicPair);
  }
  case_.CalcArrangeH();
}

// Dereferences beforePartial_, so it must hold the state from before the cancelled run; OnCancel
// calls it only while IsPartial.
void CCmdStabMultiFsDlg::RestoreBeforePartial() {
  results_.Copy(beforePartial_->results);
  results_.SortSerial();
  results_.SetCurrentResult(nullptr);
  case_.SetModify(beforePartial_->modified);
  case_.SetInUse(beforePartial_->inUse);
  beforePartial_.reset();
}

// With a cancelled run's results, No keeps the dialog open; Yes accepts them as the case's
// results.
void CCmdStabMultiFsDlg::OnOK() {
  if (IsPartial() &&
      Ui().MessageBox(
          PartialQuestion(results_.resultCount, case_.GetBlockList().GetBlockCalcSize()),
          GetAppTitle(), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes) {
    return;
  }
  StoreChanges();
  results_.SetCurrentResult(nullptr);
  StageDialog::OnOK();
}

// Cancelled-run results are rolled back first; registration, sort, filter and Fstp changes are
// still stored, so 閉じる keeps them.
void CCmdStabMultiFsDlg::OnCancel() {
  if (IsPartial()) RestoreBeforePartial();
  StoreChanges();
  // The stage manager redraws after OK only; what 閉じる stores and the dropped pick reach the
  // view here.
  RedrawSection();
  StageDialog::OnCancel();
}

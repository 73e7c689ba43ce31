/*
 * Lets the user open a DXF file in the CAD control, pick one layer for each of four rows, set the
 * scale, offsets and bottom level, and import the rows into the model. BuildControls makes every
 * widget, and the constructor then applies the options' visibility flags and fills the edits. Each
 * change of a row, edit or check box ends in Refresh, which recomputes extents_ from the rows, may
 * compute the bottom level, rebuilds the notices and schedules a repaint. The preview widget
 * paints by calling PaintPreview, which reads extents_ and queries the control again. OnOK reads
 * the rows once more and passes them to ImportRows with the current mapping and bottom_.
 */
#include "bridge/CadImportDlg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

#include "bridge/Z_PtarvIn.h"
#include "bridge/Z_Tv5Gen6.h"
#include "bridge/module/ModuleState.h"
#include "platform/NumberText.h"
#include "platform/UiRegistry.h"
#include "platform/cad/DxfWriter.h"

namespace {

// Stands in for the scale along a direction with zero extent; Fitting compares against 0.8 × this
// value to detect extents that are zero in both directions.
constexpr double kFar = 9e32;
// ReadEdits accepts a scale only within this closed range, the same range its warning text names.
constexpr double kScaleMin = 1e-8;
constexpr double kScaleMax = 10000000;
// A notice names at most this many places where pieces do not meet.
constexpr std::size_t kGapsNamed = 3;
constexpr int kOkId = 1;
constexpr int kCancelId = 2;

// Pairs a row's label text with the ids of its combo and label; kRowTexts is indexed by row
// number.
struct RowText {
  const char* label;
  int comboId;
  int labelId;
};
constexpr std::array<RowText, CCadImportDlg::kRows> kRowTexts{{
    {"地形", 1012, 1016},
    {"地層", 1013, 1017},
    {"水位", 1014, 1018},
    {"すべり面", 1015, 1019},
}};

// The id becomes the object name, so findChild with the id's decimal text finds the control.
void SetId(QWidget* control, int id) { control->setObjectName(QString::number(id)); }

// The low byte is red, the next green and the third blue: 0x008080 gives red 128, green 128, blue
// 0, and 0xFF0000 gives pure blue.
QColor ColourOfColorref(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

QString NumberText(double value) { return QString::fromStdString(FormatFixed(value, 3)); }

// A number the edit holds, or none.
std::optional<double> EditNumber(const QLineEdit& edit) {
  const std::string text = edit.text().trimmed().toStdString();
  const std::optional<ParsedNumber> parsed = ParseDoublePrefix(text);
  // The parser must consume the whole trimmed text, so "12.5m" is refused, and infinities and NaN
  // are refused as well.
  if (!parsed || parsed->used != text.size() || !std::isfinite(parsed->value)) {
    return std::nullopt;
  }
  return parsed->value;
}

// The preview of a row: its pen and whether it draws dash-dotted.
struct RowPen {
  std::uint32_t colour;
  Qt::PenStyle style;
};
// Indexed by row number from kCadTerrainRow to kCadWaterRow in PaintPreview, so those rows must be
// 0 to 2; the slip row has no entry because PaintSlideDrawing sets its own pen.
constexpr std::array<RowPen, 3> kRowPens{{
    {0x000000, Qt::SolidLine},
    {0x008080, Qt::SolidLine},
    {0x800000, Qt::DashDotLine},
}};

}  // namespace

// Maps an errno value to the warning text; 0 gives the normal-completion text, and any code not
// listed falls to the unknown-cause text.
std::string FileOpenFailureText(int error) {
  switch (error) {
    case 0:
      return "正常処理です。";
    case ENOENT:
      return "ファイルが見つかりませんでした。";
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return "パスの一部またはすべてが無効です。";
    case EMFILE:
    case ENFILE:
      return "開いているファイル数の制限を超えました。";
    case EACCES:
    case EPERM:
      return "ファイルにアクセスできませんでした。";
    case EBADF:
      return "無効なファイルハンドルを使用しようとしました。";
    case ESPIPE:
      return "ファイルポインターを設定しようとしてエラーが発生しました。";
    case EIO:
      return "ハードウェアエラーが発生しました。";
    case EBUSY:
    case ETXTBSY:
      return "共有領域がロックされました。 (他アプリが使用中です。)";
    case ENOLCK:
      return "既にロックされている領域をロックしようとしました。";
    case ENOSPC:
      return "ディスクの空き領域がありません。";
    default:
      return "原因不明のエラーです。";
  }
}

// The preview frame: the dialog paints it.
class CadImportPreview : public QWidget {
 public:
  explicit CadImportPreview(const CCadImportDlg& dialog) : dialog_(dialog) {
    setMinimumSize(420, 280);
  }

 protected:
  // Nothing is cached here, so the frame always shows the dialog's state at the moment of
  // painting.
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    dialog_.PaintPreview(painter, rect());
  }

 private:
  const CCadImportDlg& dialog_;
};

// BuildControls must come first, because the steps below touch the widgets it creates.
CCadImportDlg::CCadImportDlg(const Options& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setWindowTitle(QStringLiteral("CADから挿入"));
  BuildControls();
  // Opening: the rows and the bottom-level controls shown by their flags, the control's mode,
  // the enable states.
  for (int row = 0; row < kRows; ++row) {
    // A hidden combo keeps its not-set entry (FillLayerLists resets every combo to index 0), so a
    // hidden row adds no entities to Rows().
    combos_[static_cast<std::size_t>(row)]->setVisible(
        options_.rows[static_cast<std::size_t>(row)]);
    rowLabels_[static_cast<std::size_t>(row)]->setVisible(
        options_.rows[static_cast<std::size_t>(row)]);
  }
  for (QWidget* control :
       std::initializer_list<QWidget*>{autoBottom_, bottomEdit_, bottomLabel_, bottomUnit_}) {
    control->setVisible(options_.bottomLevel);
  }
  cad_->CadSetMode48(options_.controlMode);
  UpdateEnableStates();
  ShowData();
}

void CCadImportDlg::BuildControls() {
  // Created without a parent; ArrangeControls puts it into the dialog's layout, which gives it the
  // dialog as parent.
  cad_ = new CZ_Tv5Gen6;
  SetId(cad_, 2007);
  cad_->setMinimumSize(200, 150);
  QLayout* rows = MakeLayerRows();
  QLayout* mapping = MakeMappingControls();
  MakePreview();
  QLayout* buttons = MakeButtons();
  // ArrangeControls needs the widgets and layouts made by the calls above, and ChainTabOrder needs
  // every control to exist.
  ArrangeControls(rows, mapping, buttons);
  ChainTabOrder();
}

QLayout* CCadImportDlg::MakeLayerRows() {
  auto* rows = new QGridLayout;
  for (int row = 0; row < kRows; ++row) {
    const RowText& text = kRowTexts[static_cast<std::size_t>(row)];
    auto* label = new QLabel(QString::fromUtf8(text.label));
    SetId(label, text.labelId);
    auto* combo = new QComboBox;
    SetId(combo, text.comboId);
    combo->addItem(QString::fromUtf8(kNotSet));
    combo->setMinimumWidth(180);
    // Any change of layer re-reads all rows, so the extents, notices and preview follow the new
    // choice.
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    rows->addWidget(label, row, 0);
    rows->addWidget(combo, row, 1);
    rowLabels_[static_cast<std::size_t>(row)] = label;
    combos_[static_cast<std::size_t>(row)] = combo;
  }
  return rows;
}

QLayout* CCadImportDlg::MakeMappingControls() {
  scaleEdit_ = new QLineEdit;
  SetId(scaleEdit_, 1025);
  offsetXEdit_ = new QLineEdit;
  SetId(offsetXEdit_, 1026);
  offsetYEdit_ = new QLineEdit;
  SetId(offsetYEdit_, 1027);
  for (QLineEdit* edit : {scaleEdit_, offsetXEdit_, offsetYEdit_}) {
    // The edits change the mapping, which the automatic bottom level and the notices' coordinates
    // depend on, so Refresh follows the read.
    connect(edit, &QLineEdit::editingFinished, this, [this] {
      ReadEdits();
      Refresh();
    });
  }
  fitMinimum_ = new QCheckBox(QStringLiteral("地形座標の最小値を指定"));
  SetId(fitMinimum_, 1029);
  autoBottom_ = new QCheckBox(QStringLiteral("底面標高を自動設定"));
  SetId(autoBottom_, 1031);
  autoBottom_->setChecked(true);
  for (QCheckBox* check : {fitMinimum_, autoBottom_}) {
    // Enable states are updated before Refresh so the bottom and offset edits match the boxes when
    // ComputeBottomLevel writes the edits.
    connect(check, &QCheckBox::clicked, this, [this] {
      UpdateEnableStates();
      Refresh();
    });
  }
  bottomLabel_ = new QLabel(QStringLiteral("底面標高"));
  SetId(bottomLabel_, 1032);
  bottomEdit_ = new QLineEdit;
  SetId(bottomEdit_, 1030);
  // A typed bottom level changes neither the rows nor the extents, so its own handler skips
  // Refresh.
  connect(bottomEdit_, &QLineEdit::editingFinished, this, &CCadImportDlg::OnBottomEdited);
  bottomUnit_ = new QLabel(QStringLiteral("(m)"));
  SetId(bottomUnit_, 2006);

  auto* mapping = new QGridLayout;
  mapping->addWidget(new QLabel(QStringLiteral("縮尺")), 0, 0);
  mapping->addWidget(scaleEdit_, 0, 1);
  mapping->addWidget(fitMinimum_, 1, 0, 1, 2);
  mapping->addWidget(new QLabel(QStringLiteral("X")), 2, 0);
  mapping->addWidget(offsetXEdit_, 2, 1);
  mapping->addWidget(new QLabel(QStringLiteral("Y")), 3, 0);
  mapping->addWidget(offsetYEdit_, 3, 1);
  mapping->addWidget(autoBottom_, 4, 0, 1, 2);
  mapping->addWidget(bottomLabel_, 5, 0);
  auto* bottomRow = new QHBoxLayout;
  bottomRow->addWidget(bottomEdit_);
  bottomRow->addWidget(bottomUnit_);
  mapping->addLayout(bottomRow, 5, 1);
  return mapping;
}

void CCadImportDlg::MakePreview() {
  preview_ = new CadImportPreview(*this);
  SetId(preview_, 1028);
  notice_ = new QLabel;
  notice_->setWordWrap(true);
  notice_->setTextFormat(Qt::PlainText);
  // Stays hidden until ShowNotices has text for it.
  notice_->hide();
}

// "ファイルを開く", OK and キャンセル, none of them a default button; the row of OK and キャンセル.
QLayout* CCadImportDlg::MakeButtons() {
  openButton_ = new QPushButton(QStringLiteral("ファイルを開く"));
  SetId(openButton_, 1007);
  connect(openButton_, &QPushButton::clicked, this, &CCadImportDlg::OnOpenFile);
  okButton_ = new QPushButton(QStringLiteral("OK"));
  SetId(okButton_, kOkId);
  cancelButton_ = new QPushButton(QStringLiteral("キャンセル"));
  SetId(cancelButton_, kCancelId);
  connect(okButton_, &QPushButton::clicked, this, &CCadImportDlg::OnOK);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  for (QPushButton* button : {openButton_, okButton_, cancelButton_}) {
    // With no default button, Enter reaches keyPressEvent rather than pressing a button.
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  return buttons;
}

// The open button, the layer rows, the mapping and the CAD control on the left; the preview over
// the buttons on the right; the notice below both.
void CCadImportDlg::ArrangeControls(QLayout* rows, QLayout* mapping, QLayout* buttons) {
  auto* left = new QVBoxLayout;
  left->addWidget(openButton_);
  left->addLayout(rows);
  left->addLayout(mapping);
  left->addWidget(cad_);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(preview_, 1);
  right->addLayout(buttons);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(notice_);
}

void CCadImportDlg::ChainTabOrder() {
  setTabOrder(openButton_, combos_[0]);
  for (int row = 1; row < kRows; ++row) {
    setTabOrder(combos_[static_cast<std::size_t>(row - 1)], combos_[static_cast<std::size_t>(row)]);
  }
  // After the combos, Tab follows the mapping fields in their visual order and ends on OK and
  // Cancel.
  QWidget* previous = combos_[kRows - 1];
  for (QWidget* next :
       std::initializer_list<QWidget*>{scaleEdit_, fitMinimum_, offsetXEdit_, offsetYEdit_,
                                       autoBottom_, bottomEdit_, okButton_, cancelButton_}) {
    setTabOrder(previous, next);
    previous = next;
  }
}

void CCadImportDlg::UpdateEnableStates() {
  // The offsets apply only when the minimum is fitted, and the bottom level is typed only when it
  // is not automatic.
  offsetXEdit_->setEnabled(fitMinimum_->isChecked());
  offsetYEdit_->setEnabled(fitMinimum_->isChecked());
  bottomEdit_->setEnabled(!autoBottom_->isChecked());
}

void CCadImportDlg::ShowData() {
  scaleEdit_->setText(QString::fromStdString(FormatFixed(scale_, 3)));
  offsetXEdit_->setText(NumberText(offsetX_));
  offsetYEdit_->setText(NumberText(offsetY_));
  bottomEdit_->setText(NumberText(bottom_));
}

void CCadImportDlg::ReadEdits() {
  const std::optional<double> scale = EditNumber(*scaleEdit_);
  // A bad scale warns and keeps the old scale_; typing "0" is below 1e-8, so the old value stays
  // and ShowData puts its text back. Bad offsets are dropped without a warning.
  if (!scale || *scale < kScaleMin || *scale > kScaleMax) {
    Ui().MessageBox("1e-08 から 10000000 の範囲の数値を入力してください。", "CADから挿入",
                    MsgButtons::Ok, MsgIcon::Warning);
  } else {
    scale_ = *scale;
  }
  if (const std::optional<double> x = EditNumber(*offsetXEdit_)) offsetX_ = *x;
  if (const std::optional<double> y = EditNumber(*offsetYEdit_)) offsetY_ = *y;
  ShowData();
}

void CCadImportDlg::OnBottomEdited() {
  const std::optional<double> bottom = EditNumber(*bottomEdit_);
  if (!bottom) {
    ShowData();
    return;
  }
  // An unchanged value returns here, so the model is not written and the preview is not repainted.
  if (*bottom == bottom_) return;
  bottom_ = *bottom;
  SetModelBottom(bottom_);
  preview_->update();
}

void CCadImportDlg::keyPressEvent(QKeyEvent* event) {
  // Escape is swallowed, so it never rejects the dialog.
  if (event->matches(QKeySequence::Cancel)) return;  // Escape never closes
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Only plain Enter, or Enter from the keypad, is handled here; with any other modifier the key
  // goes to QDialog.
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier)) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Enter on OK presses it; on any other control it moves focus on, so Enter steps through the
  // fields.
  if (focusWidget() == okButton_) {
    okButton_->click();
  } else {
    focusNextChild();
  }
}

bool CCadImportDlg::FileOpensForReading(const std::string& path) const {
  // On POSIX a directory can be opened read-only, so fstat turns that case into EISDIR and a
  // folder is refused with a message.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) error = EISDIR;
    ::close(fd);
  }
  if (error == 0) return true;
  Ui().MessageBox(FileOpenFailureText(error), kFileCaption, MsgButtons::Ok, MsgIcon::Warning);
  return false;
}

void CCadImportDlg::OnOpenFile() {
  FileDialogRequest request;
  request.filter = kFilter;
  // Falls back to "cfv" when the options name no extension; the default name is then "*.cfv".
  request.defaultExtension = options_.defaultExtension.empty() ? "cfv" : options_.defaultExtension;
  request.defaultName = "*." + request.defaultExtension;
  if (!options_.initialPath.empty()) request.folder = options_.initialPath;
  const std::optional<std::filesystem::path> chosen =
      Ui().FileDialog(FileDialogKind::Open, request);
  if (!chosen) return;
  const std::string path = chosen->string();
  // Readability is checked before the extension, so a missing file gets the open-failure text
  // rather than the format warning.
  if (!FileOpensForReading(path)) return;
  // Only DXF is read here; a file of the control's other formats is refused before it is read.
  if (!IsDxfPath(*chosen)) {
    Ui().MessageBox("DXFファイル以外は読み込めません。", kFileCaption, MsgButtons::Ok,
                    MsgIcon::Warning);
    return;
  }
  cad_->CadSetDrawingArea(0, 0, 0, 0, 0);
  // A return of 0 means the open failed, and the control's own error text is shown.
  if (cad_->CadOpenFile(path) == 0) {
    Ui().MessageBox(cad_->OpenError(), kFileCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  cad_->CadZoomFit();
  // The lists are filled first, and then one Refresh reads the new file's rows.
  FillLayerLists();
  Refresh();
}

void CCadImportDlg::FillLayerLists() {
  QStringList names;
  // Only layers with at least one entity are offered.
  for (int layer = 0; layer < cad_->CadGetLayerCount(); ++layer) {
    long count = 0;
    const std::string name = cad_->CadGetLayerInfo(layer, count);
    if (count > 0) names << QString::fromStdString(name);
  }
  for (QComboBox* combo : combos_) {
    // Signals are blocked so clearing and refilling the four combos does not start Refresh four
    // times; OnOpenFile calls it once afterwards.
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItem(QString::fromUtf8(kNotSet));
    combo->addItems(names);
    combo->setCurrentIndex(0);
  }
}

std::string CCadImportDlg::RowLayer(int row) const {
  const QString layer = combos_[static_cast<std::size_t>(row)]->currentText();
  // The not-set entry gives an empty name, which RowEntities and RowEntityCount treat as no layer.
  if (layer == QString::fromUtf8(kNotSet)) return {};
  return layer.toStdString();
}

std::vector<CadImportEntity> CCadImportDlg::RowEntities(int row) const {
  const std::string layer = RowLayer(row);
  if (layer.empty()) return {};
  CadEntityRecord record;
  // The selected count passes through TakenEntityCount with the row before the loop uses it;
  // entities whose CadGetEntity returns 0 are skipped.
  const long count = TakenEntityCount(row, cad_->CadSelectLayerEntities(record, 1, layer));
  std::vector<CadImportEntity> entities;
  for (long i = 0; i < count; ++i) {
    if (cad_->CadGetEntity(i, record) != 0) entities.push_back(ImportEntityOf(record.entity));
  }
  cad_->CadReleaseEntities(record);
  return entities;
}

CadImportRows CCadImportDlg::Rows() const {
  CadImportRows rows;
  // Queries the control on each call, so Refresh, PaintPreview and OnOK each read the current
  // selection.
  for (int row = 0; row < kRows; ++row) rows[static_cast<std::size_t>(row)] = RowEntities(row);
  return rows;
}

long CCadImportDlg::RowEntityCount(int row) const {
  const std::string layer = RowLayer(row);
  if (layer.empty()) return 0;
  CadEntityRecord record;
  // The raw count of the layer, not passed through TakenEntityCount; StrataNotice relies on it to
  // report lines beyond the limit.
  const long count = cad_->CadSelectLayerEntities(record, 1, layer);
  cad_->CadReleaseEntities(record);
  return count;
}

CadMapping CCadImportDlg::Mapping() const {
  // The low corner comes from extents_, so the mapping is only as current as the last
  // ExtentsOfRows.
  return {.scale = scale_,
          .fitMinimum = fitMinimum_->isChecked(),
          .offset = {offsetX_, offsetY_},
          .low = {extents_.xMin, extents_.yMin}};
}

void CCadImportDlg::ComputeBottomLevel() {
  // With nothing selected the previous bottom level stays as it is.
  if (!extents_.Found()) return;
  bottom_ = AutoBottomLevel(extents_, Mapping());
  SetModelBottom(bottom_);
  ShowData();
}

void CCadImportDlg::Refresh() {
  // Extents come first, because ComputeBottomLevel and the notices use Mapping, which reads
  // extents_.
  extents_ = ExtentsOfRows(Rows());
  if (autoBottom_->isChecked()) ComputeBottomLevel();
  ShowNotices();
  preview_->update();
}

void CCadImportDlg::ShowNotices() {
  std::string text;
  for (const std::string& notice :
       {JoinNotice(kCadTerrainRow), StrataNotice(), JoinNotice(kCadWaterRow)}) {
    // Empty notices are skipped, and the rest are joined by line breaks.
    if (!notice.empty()) text += (text.empty() ? "" : "\n") + notice;
  }
  notice_->setText(QString::fromStdString(text));
  notice_->setVisible(!text.empty());
  // The dialog only grows and never shrinks back; nothing is resized before it is shown.
  if (!isVisible() || text.empty()) return;
  // The dialog grows until the whole notice shows.
  layout()->activate();
  // For example, a notice needing 60 px at its width that is shown 40 px high grows the dialog by
  // 20 px.
  const int missing = notice_->heightForWidth(notice_->width()) - notice_->height();
  if (missing > 0) resize(width(), height() + missing);
}

namespace {

std::string PointText(const CadPoint& p) {
  std::string text = "(";
  text.append(FormatFixed(p.x, 3)).append(", ").append(FormatFixed(p.y, 3)).append(")");
  return text;
}

}  // namespace

std::string CCadImportDlg::JoinNotice(int row) const {
  const long pieces = RowEntityCount(row);
  // A single piece or none needs no joining, so no notice is given.
  if (pieces < 2) return {};
  // The pieces are mapped before joining, so the x range and gap points in the text are model
  // coordinates.
  const JoinedLine joined = JoinPieces(MappedPieces(RowEntities(row), Mapping()));
  const auto [xMin, xMax] = CoordinateRange(joined.points, &CadPoint::x);
  std::string text = std::string(kRowTexts[static_cast<std::size_t>(row)].label) + ": レイヤ「" +
                     RowLayer(row) + "」の線 " + std::to_string(pieces) +
                     " 本をつないだ 1 本 (x = " + FormatFixed(xMin, 3) + " ～ " +
                     FormatFixed(xMax, 3) + ") を取り込みます。";
  if (joined.gaps.empty()) return text;
  text += "\n　つながっていない所は直線で結びます: ";
  // With 5 gaps, the first 3 are named and the text ends with " ほか 2 か所".
  for (std::size_t i = 0; i < std::min(joined.gaps.size(), kGapsNamed); ++i) {
    const JoinedLine::Gap& gap = joined.gaps[i];
    text += (i > 0 ? "、" : "") + PointText(gap.from) + " と " + PointText(gap.to) + " の間";
  }
  if (joined.gaps.size() > kGapsNamed) {
    text += " ほか " + std::to_string(joined.gaps.size() - kGapsNamed) + " か所";
  }
  return text;
}

std::string CCadImportDlg::StrataNotice() const {
  const long lines = RowEntityCount(kCadStrataRow);
  // For example, if the limit were 10 and the layer held 12 lines, the notice would say the first
  // 10 are taken and 2 are left out.
  if (lines <= kZPtarvInMaxStratumLines) return {};
  return std::string(kRowTexts[kCadStrataRow].label) + ": レイヤ「" + RowLayer(kCadStrataRow) +
         "」の線 " + std::to_string(lines) + " 本のうち、先頭の " +
         std::to_string(kZPtarvInMaxStratumLines) + " 本を取り込みます。残りの " +
         std::to_string(lines - kZPtarvInMaxStratumLines) + " 本は取り込みません。";
}

namespace {

// Where the preview puts a point of the drawing: the drawing's extents centred in the frame and
// filling 80 % of it in the direction that bounds them, y upwards.
class PreviewPlacement {
 public:
  // None for extents that are a single point.
  static std::optional<PreviewPlacement> Fitting(const CadPoint& low, const CadPoint& high,
                                                 const QRect& frame) {
    const double width = high.x - low.x;
    const double height = high.y - low.y;
    // For a 400 × 200 frame and extents 100 wide and 10 high, byWidth is 4 and byHeight is 20, so
    // the scale is 0.8 × 4 = 3.2. If one extent is zero, the other alone decides the scale.
    const double byWidth = width > 0 ? frame.width() / width : kFar;
    const double byHeight = height > 0 ? frame.height() / height : kFar;
    const double scale = 0.8 * std::min(byWidth, byHeight);
    // Only when both extents are zero do both ratios stay at kFar, giving a scale of at least 0.8
    // × kFar.
    if (scale >= kFar * 0.8) return std::nullopt;
    const CadPoint middle{(low.x + high.x) / 2, (low.y + high.y) / 2};
    return PreviewPlacement(QRectF(frame).center(), middle, scale);
  }

  QPointF operator()(const CadPoint& p) const {
    // Screen y grows downwards, so drawing y is subtracted.
    return QPointF(centre_.x() + (p.x - middle_.x) * scale_,
                   centre_.y() - (p.y - middle_.y) * scale_);
  }

 private:
  PreviewPlacement(const QPointF& centre, const CadPoint& middle, double scale)
      : centre_(centre), middle_(middle), scale_(scale) {}

  QPointF centre_;
  CadPoint middle_;
  double scale_;
};

void PaintRowLines(QPainter& painter, const PreviewPlacement& place,
                   const std::vector<std::vector<CadPoint>>& lines, const RowPen& pen) {
  painter.setPen(QPen(ColourOfColorref(pen.colour), 1, pen.style));
  for (const std::vector<CadPoint>& points : lines) {
    // A line of fewer than two points has nothing to draw.
    if (points.size() < 2) continue;
    QPolygonF line;
    for (const CadPoint& p : points) line << place(p);
    painter.drawPolyline(line);
  }
}

// The slip surface as its drawing object draws it: plain runs joined, arcs traced.
void PaintSlideDrawing(QPainter& painter, const PreviewPlacement& place,
                       const SlideDrawing& drawing) {
  painter.setPen(QPen(ColourOfColorref(0x0000FF), 1, Qt::SolidLine));
  QPolygonF run;
  // A point without an arc joins the current run. A point with an arc ends the run with the traced
  // arc, and i moves past it and the next two points, which that arc is taken to cover.
  for (std::size_t i = 0; i < drawing.points.size();) {
    const SlideDrawing::Point& point = drawing.points[i];
    run << place({point.at.x, point.at.y});
    if (point.arc < 0) {
      ++i;
      continue;
    }
    for (const CDPoint& p : TraceArc(drawing.arcs[static_cast<std::size_t>(point.arc)])) {
      run << place({p.x, p.y});
    }
    painter.drawPolyline(run);
    run.clear();
    i += 3;
  }
  // The remaining straight run is drawn if it has at least two points.
  if (run.size() >= 2) painter.drawPolyline(run);
}

// The mapped extents in blue: x vertically above the box's sides, y beside its bottom and top.
void PaintMappedExtents(QPainter& painter, const QRect& frame, const QRectF& box,
                        const CadPoint& low, const CadPoint& high) {
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(10);
  painter.setFont(font);
  painter.setPen(ColourOfColorref(0xFF0000));
  const QFontMetrics metrics(font);
  for (const auto& [edge, value] : {std::pair{box.left(), low.x}, std::pair{box.right(), high.x}}) {
    const QString text = NumberText(value);
    painter.save();
    // Rotated by -90 degrees, the x value reads upwards, ends 1 px below the frame top and lies in
    // the 6 px left of the box edge.
    painter.translate(edge - 6, frame.top() + 1);
    painter.rotate(-90);
    painter.drawText(QPointF(-metrics.horizontalAdvance(text), metrics.ascent()), text);
    painter.restore();
  }
  for (const auto& [edge, value] : {std::pair{box.bottom(), low.y}, std::pair{box.top(), high.y}}) {
    // Written at the frame's left edge, with the text's top 6 px above the box line.
    painter.drawText(QPointF(frame.left() + 1, edge - 6 + metrics.ascent()), NumberText(value));
  }
}

}  // namespace

void CCadImportDlg::PaintPreview(QPainter& painter, const QRect& frame) const {
  painter.fillRect(frame, Qt::white);
  painter.setPen(QColor(128, 128, 128));
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  // With nothing selected, only the empty white frame is drawn.
  if (!extents_.Found()) return;
  const CadPoint low{extents_.xMin, extents_.yMin};
  const CadPoint high{extents_.xMax, extents_.yMax};
  const std::optional<PreviewPlacement> place = PreviewPlacement::Fitting(low, high, frame);
  if (!place) return;  // a single point
  // Because y is flipped, (low.x, high.y) maps to the top-left corner and (high.x, low.y) to the
  // bottom-right.
  const QRectF box((*place)({low.x, high.y}), (*place)({high.x, low.y}));
  painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
  painter.drawRect(box);
  for (int row = kCadTerrainRow; row <= kCadWaterRow; ++row) {
    PaintRowLines(painter, *place, RowLines(row, RowEntities(row)),
                  kRowPens[static_cast<std::size_t>(row)]);
  }
  // The slip surface is painted after the other rows, so it lies on top of them.
  PaintSlideDrawing(painter, *place, BuildSlideDrawing(SlideSurfaceOf(RowEntities(kCadSlideRow))));
  const CadMapping mapping = Mapping();
  // The lines are placed in drawing coordinates, but the labels show the extents after the
  // mapping, the values the import will produce.
  PaintMappedExtents(painter, frame, box, mapping(low), mapping(high));
}

void CCadImportDlg::OnOK() {
  // Acts only when OK holds the focus; otherwise it moves focus to the next control and returns.
  if (focusWidget() != okButton_) {
    focusNextChild();
    return;
  }
  const CadImportRows rows = Rows();
  // The extents are recomputed from these same rows before Mapping reads them, and bottom_ is
  // whatever was last computed or typed.
  extents_ = ExtentsOfRows(rows);
  ImportRows(rows, Mapping(), bottom_);
  accept();
}

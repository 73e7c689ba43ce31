#pragma once
// CCadImportDlg: "CADから挿入". Opens a DXF file in the CAD control, lets the user choose the CAD
// layers of the terrain, the stratum lines, the water line and the slip surface, scale and shift
// the coordinates and watch a preview; OK turns the chosen layers into shapes of the bridge's
// module state (bridge/module/ModuleState.h), from which the stage manager reads them. The rules
// of the join, the mapping and the conversion are bridge/module/CadImportRules.h; the dialog reads
// the rows from the CAD control and shows what the rules make of them.
//
// It keeps the stage dialogs' key rules itself (the bridge cannot link the stage library): Escape
// never closes; Enter moves to the next control and presses OK only when OK has the focus; no
// push button is a default button; the close button acts as Cancel. Boxes and the file choice go
// through Ui().

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "bridge/module/CadImportRules.h"
#include "platform/cad/CadDrawing.h"

class CZ_Tv5Gen6;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPainter;
class QPushButton;

class CCadImportDlg : public QDialog {
  Q_OBJECT

 public:
  enum { kRows = kCadImportRows };  // terrain, strata, water, slip surface
  static constexpr const char* kNotSet = "(未設定)";
  static constexpr const char* kFileCaption = "CADファイル読み込み";
  static constexpr const char* kFilter = "DXF ﾌｧｲﾙ(*.dxf)|*.dxf|全てのﾌｧｲﾙ(*.*)|*.*||";

  struct Options {
    std::array<bool, kRows> rows{true, true, true, true};
    bool sxfStep = true;  // the file filter offers DXF alone whatever these two say
    bool dwg = true;
    bool bottomLevel = true;
    int controlMode = 0;
    std::string defaultExtension;
    std::string initialPath;
  };

  explicit CCadImportDlg(const Options& options, QWidget* parent = nullptr);

  // "ファイルを開く": choose a file, test it, read it and list its layers.
  void OnOpenFile();
  // OK: the chosen layers into the module state; only while OK has the focus.
  void OnOK();

  // The controls, for tests: the layer combo of a row, the edits and checks by their ids.
  QComboBox* LayerCombo(int row) const { return combos_[static_cast<std::size_t>(row)]; }
  QLineEdit* ScaleEdit() const { return scaleEdit_; }
  QLineEdit* OffsetEdit(int axis) const { return axis == 0 ? offsetXEdit_ : offsetYEdit_; }
  QCheckBox* FitMinimumCheck() const { return fitMinimum_; }
  QCheckBox* AutoBottomCheck() const { return autoBottom_; }
  QLineEdit* BottomEdit() const { return bottomEdit_; }
  QPushButton* OpenButton() const { return openButton_; }
  QPushButton* OkButton() const { return okButton_; }
  // What the import will take where that is not plain from the preview: pieces joined into one
  // line, pieces that do not meet, stratum lines left out. Hidden while there is nothing to say.
  QLabel* NoticeLabel() const { return notice_; }
  double BottomLevel() const { return bottom_; }

  // Paints the preview into the frame's rectangle.
  void PaintPreview(QPainter& painter, const QRect& frame) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  // The steps of BuildControls: the layer rows, the coordinate and bottom-level controls, the
  // buttons, and how they are laid out and tabbed through.
  QLayout* MakeLayerRows();
  QLayout* MakeMappingControls();
  void MakePreview();
  QLayout* MakeButtons();
  void ArrangeControls(QLayout* rows, QLayout* mapping, QLayout* buttons);
  void ChainTabOrder();

  void UpdateEnableStates();
  // Reads the scale and offsets; a scale outside its range is refused with a box and put back.
  void ReadEdits();
  void ShowData();
  void OnBottomEdited();
  // Extents, bottom level and preview after every change.
  void Refresh();
  void FillLayerLists();
  bool FileOpensForReading(const std::string& path) const;

  // The layer chosen in a row; empty for none.
  std::string RowLayer(int row) const;
  // The entities a row takes from its layer (TakenEntityCount).
  std::vector<CadImportEntity> RowEntities(int row) const;
  // The entities of every row.
  CadImportRows Rows() const;
  // The number of entities on a row's layer, taken or not.
  long RowEntityCount(int row) const;
  // The coordinate mapping of the edits, the check and the extents.
  CadMapping Mapping() const;
  void ComputeBottomLevel();
  void ShowNotices();
  std::string JoinNotice(int row) const;
  std::string StrataNotice() const;

  Options options_;
  double scale_ = 1.0;
  double offsetX_ = 0;
  double offsetY_ = 0;
  double bottom_ = 0;
  CadExtents extents_;

  CZ_Tv5Gen6* cad_ = nullptr;
  std::array<QComboBox*, kRows> combos_{};
  std::array<QLabel*, kRows> rowLabels_{};
  QLineEdit* scaleEdit_ = nullptr;
  QLineEdit* offsetXEdit_ = nullptr;
  QLineEdit* offsetYEdit_ = nullptr;
  QCheckBox* fitMinimum_ = nullptr;
  QCheckBox* autoBottom_ = nullptr;
  QLineEdit* bottomEdit_ = nullptr;
  QLabel* bottomLabel_ = nullptr;
  QLabel* bottomUnit_ = nullptr;
  QWidget* preview_ = nullptr;
  QLabel* notice_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

// The text of the box that reports why a file does not open for reading, from its errno.
std::string FileOpenFailureText(int error);

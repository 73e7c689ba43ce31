#pragma once
// The sheet grid's cells: the model that holds them, one flat array row by row, and the rules of
// a cell's text. Only the grid's own sources include it.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/DevTypes.h"
#include "stage/controls/SheetGrid.h"

struct NumberRule;

namespace sheet_grid {

inline constexpr Color kWhite = Color::Rgb(255, 255, 255);
inline constexpr Color kBlack = Color::Rgb(0, 0, 0);
inline constexpr int kTextCell = -1;
inline constexpr int kNoRule = -1;
inline constexpr int kMaxDecimals = 7;

inline bool IsHeaderRow(int row) {
  return row == CSheetGrid::kHeaderRow || row == CSheetGrid::kHeaderRow2;
}
inline int HeaderRowIndex(int row) { return row == CSheetGrid::kHeaderRow ? 0 : 1; }

// A run of zero-based columns or rows, both ends included; empty when first > last.
struct Run {
  int first = 0;
  int last = -1;
  bool Empty() const { return first > last; }
  int Length() const { return last - first + 1; }
};

// The data columns or rows that a pair of addresses names among count: kAll names them all, the
// others are ordered and cut to 1..count.
Run DataRun(int a, int b, int count);

// Text as a number cell shows it: a whole number with the cell's decimals, other text as it is.
QString NumberCellText(const QString& text, int decimals);

// The finite number the whole text is (blanks around it allowed); nothing for other text.
std::optional<double> WholeNumber(const QString& text);

// A check box holds "1" when its text reads as a number other than 0, "0" otherwise; empty text
// leaves it empty.
QString CheckBoxText(const QString& text);

// A number cell (one with decimals) holds the number as it was typed or written and only shows
// it rounded to its decimals, so that reading a cell back never loses what the user entered.
struct SheetCell {
  QString text;  // as typed or written; a check box's "1" or "0"
  Color back = kWhite;
  Color fore = kBlack;
  std::int8_t decimals = kTextCell;
  std::int8_t rule = kNoRule;  // the grid's rule the number must keep, by its index
  bool ownBack = false;  // the back colour was set; otherwise a locked cell takes the lock colour
  bool locked = false;
  bool checkBox = false;

  void Write(const QString& value);
  // The text the cell shows.
  QString Shown() const;
  // A number cell holds a number or nothing.
  bool HoldsNumbers() const { return !checkBox && decimals != kTextCell; }
};

// A cell by its zero-based row and column.
struct CellAt {
  int row;
  int col;
};

// What a paste did: the cells whose text it changed and every cell that refused its text, both in
// row order, and the last row it took (-1 when it took none).
struct PasteOutcome {
  std::vector<CellAt> changed;
  std::vector<CellAt> refused;
  int lastRowTaken = -1;
};

struct HeaderSpan {
  int col;  // zero-based data column
  int row;  // header row 0 or 1
  int cols;
  int rows;
  bool Covers(int c, int r) const {
    return c >= col && c < col + cols && r >= row && r < row + rows;
  }
};

// The cells of one grid, row by row in one array, with the settings of whole columns that rows
// added later take, the header texts and the grid's colours.
class SheetModel : public QAbstractTableModel {
 public:
  explicit SheetModel(QObject* parent) : QAbstractTableModel(parent) {}

  // The user changed a cell's text, or switched a check box (zero-based row and column).
  std::function<void(int row, int col)> onEdited;
  std::function<void(int row, int col, bool checked)> onToggled;

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : cols_; }
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  SheetCell& At(int row, int col) { return cells_[Offset(row, col)]; }
  const SheetCell& At(int row, int col) const { return cells_[Offset(row, col)]; }

  void SetRows(int rows);
  void SetCols(int cols);

  // Applies change to every data cell of the block, and to the settings of whole columns when
  // the block covers all rows. Header addresses are left alone.
  void Update(const SheetBlock& block, const std::function<void(SheetCell&)>& change);
  void Clear(const SheetBlock& block);

  // The rule the number cells of the block keep from now on; it outlives the grid.
  void SetRule(const SheetBlock& block, const NumberRule& rule);
  // The rule the cell keeps; null for none.
  const NumberRule* RuleOf(const SheetCell& cell) const;
  // Whether the cell takes the text: any text for a text cell or a check box; for a number cell
  // nothing, or a finite number its rule takes.
  bool Takes(const SheetCell& cell, const QString& text) const;

  // Writes a table of texts with its top-left corner at (row, col), leaving locked cells and
  // whatever falls outside the grid. A cell that does not take its text keeps what it holds, as
  // when a user's typing is refused; wholeRows, its whole row keeps what it holds.
  PasteOutcome Paste(int row, int col, const std::vector<QStringList>& table, bool wholeRows);

  void InsertRows(int first, int count);
  void DeleteRows(int first, int count);

  int DataRowCount() const;

  // Off: changes are collected and announced at once when notifying is switched on again.
  void SetNotify(bool notify);
  void AllChanged();

  // Headers.
  int HeaderRows() const { return headerRows_; }
  void SetHeaderRows(int rows);
  QString HeaderText(int headerRow, int col) const {
    return headerTexts_[static_cast<std::size_t>(headerRow)][static_cast<std::size_t>(col)];
  }
  QString CornerText(int headerRow) const {
    return cornerTexts_[static_cast<std::size_t>(headerRow)];
  }
  QString RowHeaderText(int row) const { return rowHeaders_[static_cast<std::size_t>(row)]; }

  void SetHeaderText(const SheetBlock& block, const QString& text);
  void SetRowHeaderText(const SheetBlock& block, const QString& text);

  void AddSpan(const HeaderSpan& span) { spans_.push_back(span); }
  const HeaderSpan* SpanAt(int col, int headerRow) const;

  // Colours of the whole grid; unset ones follow the palette.
  std::optional<Color> lockBack;
  std::optional<Color> headerBack;
  std::optional<Color> headerFore;

 private:
  std::size_t Offset(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }

  Color ShownBack(const SheetCell& cell) const;
  void ResetRows(int first, int count);
  void CellsChanged(int row1, int col1, int row2, int col2);

  int rows_ = 0;
  int cols_ = 0;
  std::vector<SheetCell> cells_;
  std::vector<SheetCell> defaults_;  // per column: what rows added later start with
  int headerRows_ = 1;
  std::array<std::vector<QString>, 2> headerTexts_;
  std::array<QString, 2> cornerTexts_;
  std::vector<QString> rowHeaders_;  // empty: the row's number
  std::vector<HeaderSpan> spans_;
  std::vector<const NumberRule*> rules_;  // the rules cells keep, by their index
  bool notify_ = true;
  bool pending_ = false;
};

}  // namespace sheet_grid

#pragma once
// The sheet grid's cells: the model that holds them, one flat array row by row, and the rules of
// a cell's text. Only the grid's own sources include it.

#include <QAbstractTableModel>
#include <QBrush>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/DevTypes.h"
#include "platform/NumberText.h"
#include "stage/controls/QtColor.h"
#include "stage/controls/SheetGrid.h"

namespace sheet_grid {

inline constexpr Color kWhite = Color::Rgb(255, 255, 255);
inline constexpr Color kBlack = Color::Rgb(0, 0, 0);
inline constexpr int kTextCell = -1;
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
inline Run DataRun(int a, int b, int count) {
  if (a == CSheetGrid::kAll || b == CSheetGrid::kAll) return Run{0, count - 1};
  const int lo = std::max(std::min(a, b), 1);
  const int hi = std::min(std::max(a, b), count);
  return Run{lo - 1, hi - 1};
}

// Text as a number cell shows it: a whole number with the cell's decimals, other text as it is.
inline QString NumberCellText(const QString& text, int decimals) {
  const std::string trimmed = text.trimmed().toStdString();
  if (trimmed.empty()) return QString();
  const auto parsed = ParseDoublePrefix(trimmed);
  if (!parsed || parsed->used != trimmed.size()) return text;
  return QString::fromStdString(FormatFixed(parsed->value, decimals));
}

// Whether a number cell's text is a number the cell can hold, or nothing.
inline bool IsNumberOrEmpty(const QString& text) {
  const std::string trimmed = text.trimmed().toStdString();
  if (trimmed.empty()) return true;
  const auto parsed = ParseDoublePrefix(trimmed);
  return parsed && parsed->used == trimmed.size() && std::isfinite(parsed->value);
}

// A check box holds "1" when its text reads as a number other than 0, "0" otherwise; empty text
// leaves it empty.
inline QString CheckBoxText(const QString& text) {
  const std::string trimmed = text.trimmed().toStdString();
  if (trimmed.empty()) return QString();
  const auto parsed = ParseDoublePrefix(trimmed);
  return parsed && parsed->value != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
}

// A number cell (one with decimals) holds the number as it was typed or written and only shows
// it rounded to its decimals, so that reading a cell back never loses what the user entered.
struct SheetCell {
  QString text;  // as typed or written; a check box's "1" or "0"
  Color back = kWhite;
  Color fore = kBlack;
  std::int8_t decimals = kTextCell;
  bool ownBack = false;  // the back colour was set; otherwise a locked cell takes the lock colour
  bool locked = false;
  bool checkBox = false;

  void Write(const QString& value) { text = checkBox ? CheckBoxText(value) : value; }
  // The text the cell shows.
  QString Shown() const { return decimals != kTextCell ? NumberCellText(text, decimals) : text; }
  // A number cell holds a number or nothing.
  bool HoldsNumbers() const { return !checkBox && decimals != kTextCell; }
};

// A cell by its zero-based row and column.
struct CellAt {
  int row;
  int col;
};

// What a paste did: the cells whose text it changed, in row order, and the first number cell that
// refused its text.
struct PasteOutcome {
  std::vector<CellAt> changed;
  std::optional<CellAt> refused;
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

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const SheetCell& cell = At(index.row(), index.column());
    switch (role) {
      case Qt::DisplayRole:
        return cell.checkBox ? QVariant() : QVariant(cell.Shown());
      case Qt::EditRole:
        return cell.text;
      case Qt::CheckStateRole:
        if (!cell.checkBox) return {};
        return cell.text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
      case Qt::BackgroundRole:
        return QBrush(ToQColor(ShownBack(cell)));
      case Qt::ForegroundRole:
        return QBrush(ToQColor(cell.fore));
      case Qt::TextAlignmentRole:
        if (cell.checkBox) return int(Qt::AlignCenter);
        return int(Qt::AlignVCenter |
                   (cell.decimals != kTextCell ? Qt::AlignRight : Qt::AlignLeft));
      default:
        return {};
    }
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid()) return false;
    SheetCell& cell = At(index.row(), index.column());
    if (cell.locked) return false;
    if (role == Qt::CheckStateRole && cell.checkBox) {
      const bool checked = value.toInt() == Qt::Checked;
      cell.text = checked ? QStringLiteral("1") : QStringLiteral("0");
      CellsChanged(index.row(), index.column(), index.row(), index.column());
      if (onToggled) onToggled(index.row(), index.column(), checked);
      return true;
    }
    if (role != Qt::EditRole || cell.checkBox) return false;
    const QString before = cell.text;
    cell.Write(value.toString());
    if (cell.text == before) return true;
    CellsChanged(index.row(), index.column(), index.row(), index.column());
    if (onEdited) onEdited(index.row(), index.column());
    return true;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    const SheetCell& cell = At(index.row(), index.column());
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!cell.locked) flags |= cell.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
      return section < cols_ ? headerTexts_[0][static_cast<std::size_t>(section)] : QString();
    }
    if (section >= rows_) return {};
    const QString& text = rowHeaders_[static_cast<std::size_t>(section)];
    return text.isEmpty() ? QString::number(section + 1) : text;
  }

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  SheetCell& At(int row, int col) { return cells_[Offset(row, col)]; }
  const SheetCell& At(int row, int col) const { return cells_[Offset(row, col)]; }

  void SetRows(int rows) {
    rows = std::max(rows, 0);
    if (rows > rows_) {
      beginInsertRows(QModelIndex(), rows_, rows - 1);
      cells_.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols_));
      for (int r = rows_; r < rows; ++r)
        cells_.insert(cells_.end(), defaults_.begin(), defaults_.end());
      rowHeaders_.resize(static_cast<std::size_t>(rows));
      rows_ = rows;
      endInsertRows();
    } else if (rows < rows_) {
      beginRemoveRows(QModelIndex(), rows, rows_ - 1);
      cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols_));
      rowHeaders_.resize(static_cast<std::size_t>(rows));
      rows_ = rows;
      endRemoveRows();
    }
  }

  void SetCols(int cols) {
    cols = std::max(cols, 0);
    if (cols == cols_) return;
    beginResetModel();
    const auto count = static_cast<std::size_t>(cols);
    defaults_.resize(count);
    std::vector<SheetCell> cells;
    cells.reserve(static_cast<std::size_t>(rows_) * count);
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < cols; ++c) {
        cells.push_back(c < cols_ ? std::move(At(r, c)) : defaults_[static_cast<std::size_t>(c)]);
      }
    }
    cells_ = std::move(cells);
    for (auto& texts : headerTexts_) texts.resize(count);
    cols_ = cols;
    endResetModel();
  }

  // Applies change to every data cell of the block, and to the settings of whole columns when
  // the block covers all rows. Header addresses are left alone.
  void Update(const SheetBlock& block, const std::function<void(SheetCell&)>& change) {
    if (IsHeaderRow(block.row) || block.col == CSheetGrid::kRowHeaderCol) return;
    const Run cols = DataRun(block.col, block.col2, cols_);
    const Run rows = DataRun(block.row, block.row2, rows_);
    if (block.row == CSheetGrid::kAll || block.row2 == CSheetGrid::kAll) {
      for (int c = cols.first; c <= cols.last; ++c) change(defaults_[static_cast<std::size_t>(c)]);
    }
    if (cols.Empty() || rows.Empty()) return;
    for (int r = rows.first; r <= rows.last; ++r) {
      for (int c = cols.first; c <= cols.last; ++c) change(At(r, c));
    }
    CellsChanged(rows.first, cols.first, rows.last, cols.last);
  }

  void Clear(const SheetBlock& block) {
    if (IsHeaderRow(block.row) || block.col == CSheetGrid::kRowHeaderCol) return;
    const Run cols = DataRun(block.col, block.col2, cols_);
    const Run rows = DataRun(block.row, block.row2, rows_);
    if (cols.Empty() || rows.Empty()) return;
    for (int r = rows.first; r <= rows.last; ++r) {
      for (int c = cols.first; c <= cols.last; ++c) {
        SheetCell& cell = At(r, c);
        if (!cell.locked) cell.text.clear();
      }
    }
    CellsChanged(rows.first, cols.first, rows.last, cols.last);
  }

  // Writes a table of texts with its top-left corner at (row, col), leaving locked cells and
  // whatever falls outside the grid. A number cell takes a number or nothing and keeps its text
  // otherwise, as it does when a user types.
  PasteOutcome Paste(int row, int col, const std::vector<QStringList>& table);

  void InsertRows(int first, int count) {
    count = std::min(count, rows_ - first);
    if (first < 0 || count <= 0) return;
    const auto begin = cells_.begin() + static_cast<std::ptrdiff_t>(Offset(first, 0));
    const auto keptEnd = cells_.end() - static_cast<std::ptrdiff_t>(Offset(count, 0));
    std::move_backward(begin, keptEnd, cells_.end());
    ResetRows(first, count);
    CellsChanged(first, 0, rows_ - 1, cols_ - 1);
  }

  void DeleteRows(int first, int count) {
    count = std::min(count, rows_ - first);
    if (first < 0 || count <= 0) return;
    const auto begin = cells_.begin() + static_cast<std::ptrdiff_t>(Offset(first, 0));
    std::move(begin + static_cast<std::ptrdiff_t>(Offset(count, 0)), cells_.end(), begin);
    ResetRows(rows_ - count, count);
    CellsChanged(first, 0, rows_ - 1, cols_ - 1);
  }

  int DataRowCount() const {
    for (int r = rows_ - 1; r >= 0; --r) {
      for (int c = 0; c < cols_; ++c) {
        const SheetCell& cell = At(r, c);
        if (!cell.checkBox && !cell.text.isEmpty()) return r + 1;
      }
    }
    return 0;
  }

  // Off: changes are collected and announced at once when notifying is switched on again.
  void SetNotify(bool notify) {
    notify_ = notify;
    if (!notify_ || !pending_) return;
    pending_ = false;
    if (rows_ == 0) return;
    if (cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
  }

  void AllChanged() {
    if (rows_ > 0 && cols_ > 0) CellsChanged(0, 0, rows_ - 1, cols_ - 1);
  }

  // Headers.
  int HeaderRows() const { return headerRows_; }
  void SetHeaderRows(int rows) { headerRows_ = std::clamp(rows, 1, 2); }
  QString HeaderText(int headerRow, int col) const {
    return headerTexts_[static_cast<std::size_t>(headerRow)][static_cast<std::size_t>(col)];
  }
  QString CornerText(int headerRow) const {
    return cornerTexts_[static_cast<std::size_t>(headerRow)];
  }
  QString RowHeaderText(int row) const { return rowHeaders_[static_cast<std::size_t>(row)]; }

  void SetHeaderText(const SheetBlock& block, const QString& text) {
    const int headerRow = HeaderRowIndex(block.row);
    if (block.col == CSheetGrid::kRowHeaderCol) {
      cornerTexts_[static_cast<std::size_t>(headerRow)] = text;
      return;
    }
    const Run cols = DataRun(block.col, block.col2, cols_);
    if (cols.Empty()) return;
    for (int c = cols.first; c <= cols.last; ++c) {
      headerTexts_[static_cast<std::size_t>(headerRow)][static_cast<std::size_t>(c)] = text;
    }
    emit headerDataChanged(Qt::Horizontal, cols.first, cols.last);
  }

  void SetRowHeaderText(const SheetBlock& block, const QString& text) {
    const Run rows = DataRun(block.row, block.row2, rows_);
    if (rows.Empty()) return;
    for (int r = rows.first; r <= rows.last; ++r) rowHeaders_[static_cast<std::size_t>(r)] = text;
    if (notify_) {
      emit headerDataChanged(Qt::Vertical, rows.first, rows.last);
    } else {
      pending_ = true;
    }
  }

  void AddSpan(const HeaderSpan& span) { spans_.push_back(span); }
  const HeaderSpan* SpanAt(int col, int headerRow) const {
    for (const HeaderSpan& span : spans_) {
      if (span.Covers(col, headerRow)) return &span;
    }
    return nullptr;
  }

  // Colours of the whole grid; unset ones follow the palette.
  std::optional<Color> lockBack;
  std::optional<Color> headerBack;
  std::optional<Color> headerFore;

 private:
  std::size_t Offset(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }

  Color ShownBack(const SheetCell& cell) const {
    return cell.locked && !cell.ownBack && lockBack ? *lockBack : cell.back;
  }

  void ResetRows(int first, int count) {
    for (int r = first; r < first + count; ++r) {
      std::copy(defaults_.begin(), defaults_.end(),
                cells_.begin() + static_cast<std::ptrdiff_t>(Offset(r, 0)));
    }
  }

  void CellsChanged(int row1, int col1, int row2, int col2) {
    if (notify_) {
      emit dataChanged(index(row1, col1), index(row2, col2));
    } else {
      pending_ = true;
    }
  }

  int rows_ = 0;
  int cols_ = 0;
  std::vector<SheetCell> cells_;
  std::vector<SheetCell> defaults_;  // per column: what rows added later start with
  int headerRows_ = 1;
  std::array<std::vector<QString>, 2> headerTexts_;
  std::array<QString, 2> cornerTexts_;
  std::vector<QString> rowHeaders_;  // empty: the row's number
  std::vector<HeaderSpan> spans_;
  bool notify_ = true;
  bool pending_ = false;
};

}  // namespace sheet_grid

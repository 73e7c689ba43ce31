/*
 * Holds a grid's cells in one row-major array addressed through Offset, serves them to Qt views
 * through data, setData, flags and headerData, and carries out the grid's block edits, pastes and
 * row shifts. Number cells keep the text they were given and are formatted only for display by
 * NumberCellText, while Paste checks each text with Takes against WholeNumber and the cell's rule.
 * defaults_ holds one cell per column that seeds rows added by SetRows and rows reset by
 * ResetRows. Cell changes are reported through CellsChanged, which emits at once or, while
 * SetNotify(false) is in force, only sets pending_ for a single grid-wide announcement later.
 */
#include "stage/controls/SheetModel.h"

#include <QBrush>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/model/NumberRule.h"
#include "platform/NumberText.h"
#include "stage/controls/QtColor.h"

namespace sheet_grid {

// a=5, b=2, count=4 gives Run{1,3}; a=b=0 gives Run{0,-1}, which is empty, as is any run when
// count is 0.
Run DataRun(int a, int b, int count) {
  if (a == CSheetGrid::kAll || b == CSheetGrid::kAll) return Run{0, count - 1};
  const int lo = std::max(std::min(a, b), 1);
  const int hi = std::min(std::max(a, b), count);
  return Run{lo - 1, hi - 1};
}

// Blank text shows as empty; text that is not a whole number comes back untrimmed and unchanged.
QString NumberCellText(const QString& text, int decimals) {
  const std::string trimmed = text.trimmed().toStdString();
  if (trimmed.empty()) return QString();
  const auto parsed = ParseDoublePrefix(trimmed);
  // The parse must use up the whole trimmed text: "12abc" parses 12 from its prefix, but used is
  // 2, not 5, so it shows as typed.
  if (!parsed || parsed->used != trimmed.size()) return text;
  return QString::fromStdString(FormatFixed(parsed->value, decimals));
}

// Unlike NumberCellText, this also refuses infinities and NaN.
std::optional<double> WholeNumber(const QString& text) {
  const std::string trimmed = text.trimmed().toStdString();
  const auto parsed = ParseDoublePrefix(trimmed);
  if (!parsed || parsed->used != trimmed.size() || !std::isfinite(parsed->value)) return {};
  return parsed->value;
}

// Only a numeric prefix is read, so "2x" gives "1", and text with no number in front gives "0".
QString CheckBoxText(const QString& text) {
  const std::string trimmed = text.trimmed().toStdString();
  if (trimmed.empty()) return QString();
  const auto parsed = ParseDoublePrefix(trimmed);
  return parsed && parsed->value != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
}

// Writing a check box normalizes its text, so what Write stores there is "1", "0" or empty.
void SheetCell::Write(const QString& value) { text = checkBox ? CheckBoxText(value) : value; }

QString SheetCell::Shown() const {
  return decimals != kTextCell ? NumberCellText(text, decimals) : text;
}

// Check boxes show no text, only a check state read from "1". EditRole gives the stored text, so
// an editor opens with what was entered, not the rounded form.
QVariant SheetModel::data(const QModelIndex& index, int role) const {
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
      return int(Qt::AlignVCenter | (cell.decimals != kTextCell ? Qt::AlignRight : Qt::AlignLeft));
    default:
      return {};
  }
}

// Locked cells refuse both paths. Setting the same text returns true without CellsChanged or
// onEdited, and, unlike Paste, this path does not check the text with Takes.
bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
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

// Locked cells stay selectable but are neither editable nor checkable.
Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const SheetCell& cell = At(index.row(), index.column());
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!cell.locked) flags |= cell.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return flags;
}

// Horizontal headers read only header row 0; an empty row header shows the one-based number, so
// section 0 shows "1".
QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    return section < cols_ ? headerTexts_[0][static_cast<std::size_t>(section)] : QString();
  }
  if (section >= rows_) return {};
  const QString& text = rowHeaders_[static_cast<std::size_t>(section)];
  return text.isEmpty() ? QString::number(section + 1) : text;
}

// Each added row is a copy of defaults_. The begin/end calls bracket the change so that views stay
// in step.
void SheetModel::SetRows(int rows) {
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

// Changing the width changes the row stride, so every cell moves; the array is rebuilt and the
// model reset. defaults_ is resized first so that defaults_[c] exists for each new column.
void SheetModel::SetCols(int cols) {
  cols = std::max(cols, 0);
  if (cols == cols_) return;
  beginResetModel();
  const auto count = static_cast<std::size_t>(cols);
  defaults_.resize(count);
  std::vector<SheetCell> cells;
  cells.reserve(static_cast<std::size_t>(rows_) * count);
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols; ++c) {
      // At still uses the old cols_ stride here, because cols_ is assigned only after the loop.
      cells.push_back(c < cols_ ? std::move(At(r, c)) : defaults_[static_cast<std::size_t>(c)]);
    }
  }
  cells_ = std::move(cells);
  for (auto& texts : headerTexts_) texts.resize(count);
  cols_ = cols;
  endResetModel();
}

void SheetModel::Update(const SheetBlock& block, const std::function<void(SheetCell&)>& change) {
  if (IsHeaderRow(block.row) || block.col == CSheetGrid::kRowHeaderCol) return;
  const Run cols = DataRun(block.col, block.col2, cols_);
  const Run rows = DataRun(block.row, block.row2, rows_);
  // Changing the column defaults lets rows added later take the change too, even when the grid has
  // no rows yet.
  if (block.row == CSheetGrid::kAll || block.row2 == CSheetGrid::kAll) {
    for (int c = cols.first; c <= cols.last; ++c) change(defaults_[static_cast<std::size_t>(c)]);
  }
  if (cols.Empty() || rows.Empty()) return;
  for (int r = rows.first; r <= rows.last; ++r) {
    for (int c = cols.first; c <= cols.last; ++c) change(At(r, c));
  }
  CellsChanged(rows.first, cols.first, rows.last, cols.last);
}

// Only text is cleared, and locked cells keep theirs; colours, decimals and rules stay.
void SheetModel::Clear(const SheetBlock& block) {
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

// Rules are kept by address and added once each; a cell stores the rule's index as an int8_t.
void SheetModel::SetRule(const SheetBlock& block, const NumberRule& rule) {
  auto known = std::find(rules_.begin(), rules_.end(), &rule);
  if (known == rules_.end()) known = rules_.insert(rules_.end(), &rule);
  const auto index = static_cast<std::int8_t>(known - rules_.begin());
  Update(block, [index](SheetCell& cell) { cell.rule = index; });
}

const NumberRule* SheetModel::RuleOf(const SheetCell& cell) const {
  return cell.rule == kNoRule ? nullptr : rules_[static_cast<std::size_t>(cell.rule)];
}

// Blank text always passes, so a number cell can be emptied; "abc" gives no WholeNumber and is
// refused.
bool SheetModel::Takes(const SheetCell& cell, const QString& text) const {
  if (!cell.HoldsNumbers() || text.trimmed().isEmpty()) return true;
  const std::optional<double> number = WholeNumber(text);
  const NumberRule* rule = RuleOf(cell);
  return number && (rule == nullptr || rule->Takes(*number));
}

// Each row takes two passes: the first collects refusals and the second writes, so wholeRows can
// skip a row before any of its cells change. Locked cells are neither refused nor written.
PasteOutcome SheetModel::Paste(int row, int col, const std::vector<QStringList>& table,
                               bool wholeRows) {
  PasteOutcome outcome;
  int lastCol = col;
  for (std::size_t i = 0; i < table.size() && row + static_cast<int>(i) < rows_; ++i) {
    const int r = row + static_cast<int>(i);
    const QStringList& line = table[i];
    // With cols_ 5, col 3 and a four-cell line, width is 2.
    const int width = std::min(static_cast<int>(line.size()), cols_ - col);
    lastCol = std::max(lastCol, col + width - 1);
    const std::size_t refusedBefore = outcome.refused.size();
    for (int j = 0; j < width; ++j) {
      const SheetCell& cell = At(r, col + j);
      if (!cell.locked && !Takes(cell, line[j])) outcome.refused.push_back(CellAt{r, col + j});
    }
    // A skipped row leaves lastRowTaken as it was.
    if (wholeRows && outcome.refused.size() > refusedBefore) continue;
    for (int j = 0; j < width; ++j) {
      SheetCell& cell = At(r, col + j);
      if (cell.locked || !Takes(cell, line[j])) continue;
      const QString before = cell.text;
      cell.Write(line[j]);
      // A cell counts as changed only when its stored text differs, so writing "1" over a check
      // box's "1" is not counted.
      if (cell.text != before) outcome.changed.push_back(CellAt{r, col + j});
    }
    outcome.lastRowTaken = r;
  }
  // One notification covers every row reached, skipped ones included: row 8, 5 table rows and
  // rows_ 10 give min(13, 10) - 1 = 9.
  const int lastRow = std::min(row + static_cast<int>(table.size()), rows_) - 1;
  if (lastRow >= row) CellsChanged(row, col, lastRow, lastCol);
  return outcome;
}

// The row count stays the same: rows from first move down by count, the last count rows fall off,
// and the opened rows take the defaults. With rows_ 10, first 8 and count 5, count becomes 2.
void SheetModel::InsertRows(int first, int count) {
  count = std::min(count, rows_ - first);
  if (first < 0 || count <= 0) return;
  const auto begin = cells_.begin() + static_cast<std::ptrdiff_t>(Offset(first, 0));
  const auto keptEnd = cells_.end() - static_cast<std::ptrdiff_t>(Offset(count, 0));
  std::move_backward(begin, keptEnd, cells_.end());
  ResetRows(first, count);
  CellsChanged(first, 0, rows_ - 1, cols_ - 1);
}

// Rows below the deleted ones move up, and the freed bottom rows take the defaults, so the row
// count stays.
void SheetModel::DeleteRows(int first, int count) {
  count = std::min(count, rows_ - first);
  if (first < 0 || count <= 0) return;
  const auto begin = cells_.begin() + static_cast<std::ptrdiff_t>(Offset(first, 0));
  std::move(begin + static_cast<std::ptrdiff_t>(Offset(count, 0)), cells_.end(), begin);
  ResetRows(rows_ - count, count);
  CellsChanged(first, 0, rows_ - 1, cols_ - 1);
}

// Scanning from the bottom, returns one past the last row holding text in a non-check-box cell; 0
// when there is none.
int SheetModel::DataRowCount() const {
  for (int r = rows_ - 1; r >= 0; --r) {
    for (int c = 0; c < cols_; ++c) {
      const SheetCell& cell = At(r, c);
      if (!cell.checkBox && !cell.text.isEmpty()) return r + 1;
    }
  }
  return 0;
}

// Ranges are not kept while off, so turning notify on with a change pending announces every cell
// and every row header.
void SheetModel::SetNotify(bool notify) {
  notify_ = notify;
  if (!notify_ || !pending_) return;
  pending_ = false;
  if (rows_ == 0) return;
  if (cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

void SheetModel::AllChanged() {
  if (rows_ > 0 && cols_ > 0) CellsChanged(0, 0, rows_ - 1, cols_ - 1);
}

// Header rows are clamped to 1..2, the number of header text arrays.
void SheetModel::SetHeaderRows(int rows) { headerRows_ = std::clamp(rows, 1, 2); }

// Every address other than kHeaderRow maps to header row 1. This emits directly, whatever notify_
// is.
void SheetModel::SetHeaderText(const SheetBlock& block, const QString& text) {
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

void SheetModel::SetRowHeaderText(const SheetBlock& block, const QString& text) {
  const Run rows = DataRun(block.row, block.row2, rows_);
  if (rows.Empty()) return;
  for (int r = rows.first; r <= rows.last; ++r) rowHeaders_[static_cast<std::size_t>(r)] = text;
  if (notify_) {
    emit headerDataChanged(Qt::Vertical, rows.first, rows.last);
  } else {
    pending_ = true;
  }
}

// The first span that covers the position wins.
const HeaderSpan* SheetModel::SpanAt(int col, int headerRow) const {
  for (const HeaderSpan& span : spans_) {
    if (span.Covers(col, headerRow)) return &span;
  }
  return nullptr;
}

// A locked cell without a back colour of its own takes lockBack when it is set.
Color SheetModel::ShownBack(const SheetCell& cell) const {
  return cell.locked && !cell.ownBack && lockBack ? *lockBack : cell.back;
}

void SheetModel::ResetRows(int first, int count) {
  for (int r = first; r < first + count; ++r) {
    std::copy(defaults_.begin(), defaults_.end(),
              cells_.begin() + static_cast<std::ptrdiff_t>(Offset(r, 0)));
  }
}

// While notify is off, only the flag is set; the range is dropped.
void SheetModel::CellsChanged(int row1, int col1, int row2, int col2) {
  if (notify_) {
    emit dataChanged(index(row1, col1), index(row2, col2));
  } else {
    pending_ = true;
  }
}

}  // namespace sheet_grid

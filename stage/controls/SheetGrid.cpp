/*
 * Implements CSheetGrid as a QTableView over a SheetModel that holds the cells, with a SheetHeader
 * that paints the one or two column-header rows, their spans and the corner, and a SheetDelegate
 * that supplies line-edit editors and draws and toggles check boxes. Public calls take the grid's
 * 1-based numbering, which IndexOf and DataRun turn into the model's 0-based indices; every signal
 * turns them back by adding 1. Every user move of the active cell (moveCursor, mouse presses,
 * MoveActiveCell) passes through MayLeaveFor, which first refuses a number cell holding text it
 * does not take and only then asks the dialog through LeaveCell. Keys are raised once through
 * KeyDown: reportedKey_ marks an event that was already raised so a nested handler skips it. Any
 * change to header rows, spans, header texts or header colours is followed by HeadersChanged.
 */
#include "stage/controls/SheetGrid.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/model/NumberRule.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/KeyCode.h"
#include "stage/controls/QtColor.h"
#include "stage/controls/SheetModel.h"

using sheet_grid::DataRun;
using sheet_grid::HeaderRowIndex;
using sheet_grid::HeaderSpan;
using sheet_grid::IsHeaderRow;
using sheet_grid::kBlack;
using sheet_grid::kMaxDecimals;
using sheet_grid::kTextCell;
using sheet_grid::kWhite;
using sheet_grid::Run;
using sheet_grid::SheetCell;
using sheet_grid::SheetDelegate;
using sheet_grid::SheetHeader;
using sheet_grid::SheetModel;
using sheet_grid::WholeNumber;

namespace {

// Counts only Return or keypad Enter with no modifier besides the keypad flag, so Shift+Enter or
// Ctrl+Enter is not treated as Enter.
bool IsEnter(const QKeyEvent& event) {
  return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
         (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

namespace sheet_grid {

// The column and row headers: flat cells in the header colours, text centred and broken at line
// feeds; the column header has one or two rows, whose cells may span several columns and rows.
class SheetHeader : public QHeaderView {
 public:
  // Keeps a reference to the model; this is valid because model_ is declared before header_ and is
  // therefore built first in the grid's initialiser list.
  SheetHeader(Qt::Orientation orientation, const SheetModel& sheet, QWidget* parent)
      : QHeaderView(orientation, parent), sheet_(sheet) {
    // Clickable sections emit sectionClicked, which the grid turns into Click with row 0 or column
    // 0; highlighting is off, so headers do not change their look with the selection.
    setSectionsClickable(true);
    setHighlightSections(false);
  }

  // The corner above the row headers, in the look of a header cell, with the corner texts.
  void PaintCorner(QWidget& corner) const {
    // The second corner text is added after a line feed only when it is non-empty, so a corner
    // with a single header row gets no blank second line.
    QPainter painter(&corner);
    QString text = sheet_.CornerText(0);
    if (!sheet_.CornerText(1).isEmpty()) text += u'\n' + sheet_.CornerText(1);
    PaintCell(painter, corner.rect(), text);
  }

  // The column header is exactly as tall as its header rows added together. The row header is at
  // least as wide as each corner text, plus an 8-pixel margin.
  QSize sizeHint() const override {
    QSize size = QHeaderView::sizeHint();
    if (orientation() == Qt::Horizontal) {
      size.setHeight(RowTop(sheet_.HeaderRows()));
    } else {
      // Wide enough for the corner's texts too.
      for (int row = 0; row < 2; ++row) {
        const QRect text =
            fontMetrics().boundingRect(QRect(), Qt::AlignCenter, sheet_.CornerText(row));
        size.setWidth(std::max(size.width(), text.width() + 8));
      }
    }
    return size;
  }

 protected:
  // A row header is one plain cell. For the column header, each header row of the section is
  // painted either as the whole span that covers it or as this section's own cell.
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    if (orientation() == Qt::Vertical) {
      PaintCell(*painter, rect,
                sheet_.headerData(logicalIndex, Qt::Vertical, Qt::DisplayRole).toString());
      return;
    }
    for (int row = 0; row < sheet_.HeaderRows(); ++row) {
      if (const HeaderSpan* span = sheet_.SpanAt(logicalIndex, row)) {
        // The span is cut to the columns that exist. For example, a span starting at column 2 with
        // 3 columns in a 4-column grid gives last = min(5, 4) − 1 = 3, so its right edge is the
        // end of section 3.
        const int last = std::min(span->col + span->cols, count()) - 1;
        const int left = sectionViewportPosition(span->col);
        const int right = sectionViewportPosition(last) + sectionSize(last);
        // Likewise, a span reaching past the last header row is cut at the bottom of the header.
        const int bottom = RowTop(std::min(span->row + span->rows, sheet_.HeaderRows()));
        PaintCell(*painter,
                  QRect(left, RowTop(span->row), right - left, bottom - RowTop(span->row)),
                  sheet_.HeaderText(span->row, span->col));
      } else {
        // An unspanned cell: the section's width and the height of this header row.
        PaintCell(*painter,
                  QRect(rect.x(), RowTop(row), rect.width(), RowTop(row + 1) - RowTop(row)),
                  sheet_.HeaderText(row, logicalIndex));
      }
    }
  }

 private:
  // The top of header row `row` (its bottom is the top of the next).
  int RowTop(int row) const {
    // The heights are recomputed on every call, so RowTop(HeaderRows()) is the full header height.
    int top = 0;
    for (int r = 0; r < row; ++r) top += RowHeight(r);
    return top;
  }

  // As high as the most lines a cell of the row holds (cells that span rows do not count).
  int RowHeight(int row) const {
    // Lines are the cell's line feeds plus one. A cell spanning several rows is skipped so that
    // its text does not stretch a single row, and a span across columns is read at its first
    // column. For example, "A\nB" gives 2 lines, so the row is 2 × font height + 6.
    int lines = 1;
    for (int c = 0; c < sheet_.Cols(); ++c) {
      const HeaderSpan* span = sheet_.SpanAt(c, row);
      if (span != nullptr && span->rows > 1) continue;
      const int col = span != nullptr ? span->col : c;
      lines = std::max(lines, static_cast<int>(sheet_.HeaderText(row, col).count(u'\n')) + 1);
    }
    return lines * fontMetrics().height() + 6;
  }

  // Uses the model's header colours when they are set and the palette's button colours otherwise.
  // The right and bottom edges are drawn in the Mid colour as grid lines, and the text is inset 2
  // pixels across and 1 pixel down.
  void PaintCell(QPainter& painter, const QRect& rect, const QString& text) const {
    const QPalette& colours = palette();
    painter.fillRect(
        rect, sheet_.headerBack ? ToQColor(*sheet_.headerBack) : colours.color(QPalette::Button));
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.setPen(sheet_.headerFore ? ToQColor(*sheet_.headerFore)
                                     : colours.color(QPalette::ButtonText));
    painter.drawText(rect.adjusted(2, 1, -2, -1), Qt::AlignCenter, text);
  }

  const SheetModel& sheet_;
};

// Cell editors and check boxes: the grid sees an editor's keys before the editor does; a check
// box is drawn in the middle of its cell and switches on a click anywhere in the cell or on the
// space bar.
class SheetDelegate : public QStyledItemDelegate {
 public:
  // The delegate is parented to the grid, so Qt deletes it together with the grid.
  explicit SheetDelegate(CSheetGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

  // Every edited cell gets a frameless line edit, whatever its decimals or rule.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                        const QModelIndex& /*index*/) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
  }

  // The view installs the delegate as the editor's filter, so this runs before the editor and
  // before the delegate's own handling of Enter, Tab and Escape.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(watched);
    // When OnEditorKey returns true, the key is used up: neither the editor nor the base class's
    // Enter, Tab or Escape handling sees it.
    if (editor != nullptr && event->type() == QEvent::KeyPress &&
        grid_.OnEditorKey(*editor, *static_cast<QKeyEvent*>(event))) {
      return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }

  // Cells without a check state are painted the usual way. A check box gets the item's panel, then
  // an indicator of the style's indicator width centred in the cell, with the focus flag cleared
  // so no focus frame is drawn around the box.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    QStyle* style = grid_.style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, &grid_);
    const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, &item, &grid_);
    QStyleOptionViewItem box(item);
    box.rect = QRect(0, 0, size, size);
    box.rect.moveCenter(option.rect.center());
    box.state = (box.state & ~QStyle::State_HasFocus) |
                (state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, &grid_);
  }

  // Acts only on checkable cells. A left-button release inside the cell or the space bar flips the
  // state through the model's setData, and setData's result is returned. Returning false leaves
  // the event to the view's normal handling.
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    if (!(index.flags() & Qt::ItemIsUserCheckable)) return false;
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      toggle =
          mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
      toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }
    if (!toggle) return false;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  }

 private:
  CSheetGrid& grid_;
};

}  // namespace sheet_grid

// The headers are installed before setModel, because setModel passes the model on to the installed
// headers as well.
CSheetGrid::CSheetGrid(QWidget* parent)
    : QTableView(parent),
      model_(new SheetModel(this)),
      header_(new SheetHeader(Qt::Horizontal, *model_, this)) {
  setHorizontalHeader(header_);
  setVerticalHeader(new SheetHeader(Qt::Vertical, *model_, this));
  setModel(model_);
  setItemDelegate(new SheetDelegate(*this));
  // Editing starts on a double click, on the platform's edit key or on any typed key, which then
  // becomes the editor's first character.
  setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
  SetSelMode(SheetSelMode::Block);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Data rows have a fixed height of font height + 6, the same as a one-line header row.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

  // Text a number cell refuses changes nothing: the cell keeps it for the user to mend, and the
  // dialog hears of the cell again once it holds a number or nothing.
  model_->onEdited = [this](int row, int col) {
    if (!HoldsNonNumber(model_->index(row, col))) emit Change(col + 1, row + 1);
  };
  model_->onToggled = [this](int row, int col, bool checked) {
    emit ButtonClicked(col + 1, row + 1, checked ? 1 : 0);
  };
  connect(this, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { emit Click(index.column() + 1, index.row() + 1); });
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { emit DblClick(index.column() + 1, index.row() + 1); });
  // Clicking a column header selects the whole column, so the click is followed by a block report.
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    emit Click(section + 1, 0);
    ReportNewBlock();
  });
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    emit Click(0, section + 1);
    ReportNewBlock();
  });
  // The corner button above the row headers; the only button a table view makes.
  corner_ = findChild<QAbstractButton*>();
  if (corner_ != nullptr) {
    connect(corner_, &QAbstractButton::clicked, this, [this] { emit Click(0, 0); });
    corner_->installEventFilter(this);
  }
}

CSheetGrid::~CSheetGrid() = default;

int CSheetGrid::MaxCols() const { return model_->Cols(); }

// Changing the column count resets the active cell to (1, 1) and refreshes the headers, whose
// spans and widths depend on the columns.
void CSheetGrid::SetMaxCols(int count) {
  model_->SetCols(count);
  SetActiveCell(1, 1);
  HeadersChanged();
}

int CSheetGrid::MaxRows() const { return model_->Rows(); }

// The active cell is reset only when there is no valid current index, for example after the rows
// shrank past it.
void CSheetGrid::SetMaxRows(int count) {
  model_->SetRows(count);
  if (!currentIndex().isValid()) SetActiveCell(1, 1);
}

int CSheetGrid::DataRowCnt() const { return model_->DataRowCount(); }

void CSheetGrid::SetColHeaderRows(int count) {
  model_->SetHeaderRows(count);
  HeadersChanged();
}

void CSheetGrid::SetColWidth(int col, int width) {
  // kRowHeaderCol sets a fixed width for the row headers; columns outside 1..MaxCols are ignored.
  if (col == kRowHeaderCol) {
    verticalHeader()->setFixedWidth(width);
  } else if (col >= 1 && col <= MaxCols()) {
    setColumnWidth(col - 1, width);
  }
}

void CSheetGrid::AddCellSpan(int col, int row, int numCols, int numRows) {
  // Accepts only header rows and an existing first column. The span's size is not checked against
  // the grid; painting cuts it to what exists.
  if (!IsHeaderRow(row) || col < 1 || col > MaxCols() || numCols < 1 || numRows < 1) return;
  model_->AddSpan(HeaderSpan{col - 1, HeaderRowIndex(row), numCols, numRows});
  HeadersChanged();
}

QString CSheetGrid::Text(int col, int row) const {
  // In a header row, kRowHeaderCol reads the corner text. Any address outside the header, the row
  // headers and the data cells reads as empty.
  if (IsHeaderRow(row)) {
    if (col == kRowHeaderCol) return model_->CornerText(HeaderRowIndex(row));
    return col >= 1 && col <= MaxCols() ? model_->HeaderText(HeaderRowIndex(row), col - 1)
                                        : QString();
  }
  if (row < 1 || row > MaxRows()) return {};
  if (col == kRowHeaderCol) return model_->RowHeaderText(row - 1);
  return col >= 1 && col <= MaxCols() ? model_->At(row - 1, col - 1).Shown() : QString();
}

void CSheetGrid::SetText(const SheetBlock& block, const QString& text) {
  // The path is chosen by the block's first row and first column alone.
  if (IsHeaderRow(block.row)) {
    model_->SetHeaderText(block, text);
    HeadersChanged();
  } else if (block.col == kRowHeaderCol) {
    model_->SetRowHeaderText(block, text);
    HeadersChanged();
  } else {
    model_->Update(block, [&text](SheetCell& cell) { cell.Write(text); });
  }
}

QString CSheetGrid::Value(int col, int row) const {
  const QModelIndex index = IndexOf(col, row);
  if (!index.isValid()) return {};
  const SheetCell& cell = model_->At(index.row(), index.column());
  if (!cell.checkBox) return cell.text;
  // A check box reads "1" only when its text is exactly "1"; any other text reads as "0".
  return cell.text == QLatin1String("1") ? cell.text : QStringLiteral("0");
}

Color CSheetGrid::BackColor(int col, int row) const {
  const QModelIndex index = IndexOf(col, row);
  return index.isValid() ? model_->At(index.row(), index.column()).back : kWhite;
}

void CSheetGrid::SetBackColor(const SheetBlock& block, Color color) {
  model_->Update(block, [color](SheetCell& cell) {
    cell.back = color;
    // ownBack marks a colour the caller chose, as distinct from lockBack, which applies to locked
    // cells without a colour of their own.
    cell.ownBack = true;
  });
}

Color CSheetGrid::ForeColor(int col, int row) const {
  const QModelIndex index = IndexOf(col, row);
  return index.isValid() ? model_->At(index.row(), index.column()).fore : kBlack;
}

void CSheetGrid::SetForeColor(const SheetBlock& block, Color color) {
  model_->Update(block, [color](SheetCell& cell) { cell.fore = color; });
}

bool CSheetGrid::Lock(int col, int row) const {
  const QModelIndex index = IndexOf(col, row);
  return index.isValid() && model_->At(index.row(), index.column()).locked;
}

void CSheetGrid::SetLock(const SheetBlock& block, bool locked) {
  model_->Update(block, [locked](SheetCell& cell) { cell.locked = locked; });
}

int CSheetGrid::DecimalPlaces(int col, int row) const {
  const QModelIndex index = IndexOf(col, row);
  return index.isValid() ? model_->At(index.row(), index.column()).decimals : kTextCell;
}

void CSheetGrid::SetDecimalPlaces(const SheetBlock& block, int decimals) {
  // Values are clamped to 0..kMaxDecimals and stored in a byte. For example, 12 becomes
  // kMaxDecimals and −1 becomes 0, so this call never produces kTextCell.
  const auto places = static_cast<std::int8_t>(std::clamp(decimals, 0, kMaxDecimals));
  model_->Update(block, [places](SheetCell& cell) { cell.decimals = places; });
}

void CSheetGrid::SetNumberRule(const SheetBlock& block, const NumberRule& rule) {
  model_->SetRule(block, rule);
}

SheetCellType CSheetGrid::CellType(int col, int row) const {
  const QModelIndex index = IndexOf(col, row);
  return index.isValid() && model_->At(index.row(), index.column()).checkBox
             ? SheetCellType::CheckBox
             : SheetCellType::Text;
}

void CSheetGrid::SetCellType(const SheetBlock& block, SheetCellType type) {
  model_->Update(block, [type](SheetCell& cell) {
    cell.checkBox = type == SheetCellType::CheckBox;
    // The cell's own text is written again so that it is normalised for the new type.
    cell.Write(cell.text);
  });
}

void CSheetGrid::ClearUnlocked(const SheetBlock& block) { model_->Clear(block); }

void CSheetGrid::SetLockBackColor(Color color) {
  model_->lockBack = color;
  // Every locked cell may change its colour, so the whole model reports a change.
  model_->AllChanged();
}

void CSheetGrid::SetHeaderBackColor(Color color) {
  model_->headerBack = color;
  HeadersChanged();
}

void CSheetGrid::SetHeaderForeColor(Color color) {
  model_->headerFore = color;
  HeadersChanged();
}

int CSheetGrid::ActiveCol() const {
  return currentIndex().isValid() ? currentIndex().column() + 1 : 0;
}

int CSheetGrid::ActiveRow() const {
  return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

// Goes straight to the cell: no number check and no LeaveCell. An invalid address is ignored, and
// ClearAndSelect leaves only this cell selected.
void CSheetGrid::SetActiveCell(int col, int row) {
  const QModelIndex index = IndexOf(col, row);
  if (!index.isValid()) return;
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

void CSheetGrid::MoveActiveCell(int col, int row) {
  const QModelIndex index = IndexOf(col, row);
  if (MayLeaveFor(index)) SetActiveCell(col, row);
}

// The scan finds at most one cell; the warning and the move happen only for that cell.
bool CSheetGrid::CheckNumberCells() {
  const QModelIndex index = FirstNonNumberCell();
  if (!index.isValid()) return true;
  WarnNotANumber(index);
  SetActiveCell(index.column() + 1, index.row() + 1);
  return false;
}

bool CSheetGrid::HoldsRefusedText() const { return FirstNonNumberCell().isValid(); }

bool CSheetGrid::HoldsRefusedText(int col, int row) const {
  return HoldsNonNumber(IndexOf(col, row));
}

// DataRun turns 1-based bounds, where kAll means every one, into a 0-based run; an empty run in
// either direction selects nothing.
void CSheetGrid::SetSelection(int col, int row, int col2, int row2) {
  const Run cols = DataRun(col, col2, MaxCols());
  const Run rows = DataRun(row, row2, MaxRows());
  if (cols.Empty() || rows.Empty()) return;
  const QItemSelection block(model_->index(rows.first, cols.first),
                             model_->index(rows.last, cols.last));
  selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
}

SheetBlock CSheetGrid::GetSelection(int index) const {
  const QItemSelection ranges = selectionModel()->selection();
  if (index < 0 || index >= ranges.size()) return SheetBlock(ActiveCol(), ActiveRow());
  const QItemSelectionRange& range = ranges[index];
  // A range covering every column becomes kAll columns. For example, with 5 columns, left 0, right
  // 4 and rows 2..3 (0-based), the result is SheetBlock(kAll, 3, kAll, 4).
  const bool wholeRows = range.left() == 0 && range.right() == MaxCols() - 1;
  const bool wholeCols = range.top() == 0 && range.bottom() == MaxRows() - 1;
  return SheetBlock(wholeRows ? kAll : range.left() + 1, wholeCols ? kAll : range.top() + 1,
                    wholeRows ? kAll : range.right() + 1, wholeCols ? kAll : range.bottom() + 1);
}

SheetBlock CSheetGrid::FirstSelectedBlock() const {
  const SheetBlock block = GetSelection(0);
  // Spells kAll back out: DataRun maps it to the full run, so the result is 1..MaxCols or
  // 1..MaxRows.
  const Run cols = DataRun(block.col, block.col2, MaxCols());
  const Run rows = DataRun(block.row, block.row2, MaxRows());
  return SheetBlock(cols.first + 1, rows.first + 1, cols.last + 1, rows.last + 1);
}

int CSheetGrid::SelBlockRow() const { return FirstSelectedBlock().row; }
int CSheetGrid::SelBlockRow2() const { return FirstSelectedBlock().row2; }

void CSheetGrid::SetSelMode(SheetSelMode mode) {
  // Single-row mode picks one whole row; block mode allows extended selections of single cells.
  const bool rows = mode == SheetSelMode::SingleRow;
  setSelectionMode(rows ? SingleSelection : ExtendedSelection);
  setSelectionBehavior(rows ? SelectRows : SelectItems);
}

bool CSheetGrid::EditMode() const { return state() == EditingState; }

void CSheetGrid::SetReDraw(bool redraw) { model_->SetNotify(redraw); }

void CSheetGrid::InsertRows(int row, int count) { model_->InsertRows(row - 1, count); }

void CSheetGrid::DeleteRows(int row, int count) { model_->DeleteRows(row - 1, count); }

// Raises EditModeChanged with mode 1 only when editing actually starts. The cell's text at that
// moment is kept so that closeEditor can tell whether it changed.
bool CSheetGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool wasEditing = EditMode();
  const bool result = QTableView::edit(index, trigger, event);
  if (!wasEditing && EditMode()) {
    textAtEditStart_ = model_->At(index.row(), index.column()).text;
    emit EditModeChanged(index.column() + 1, index.row() + 1, 1, false);
  }
  return result;
}

void CSheetGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The index is read before the base call, because closing with a hint such as EditNextItem moves
  // the current index.
  const QModelIndex index = currentIndex();
  QTableView::closeEditor(editor, hint);
  if (!index.isValid()) return;
  const bool changed = model_->At(index.row(), index.column()).text != textAtEditStart_;
  emit EditModeChanged(index.column() + 1, index.row() + 1, 0, changed);
}

QModelIndex CSheetGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex target = QTableView::moveCursor(action, modifiers);
  // A vetoed move returns the current index, so keyboard navigation leaves the active cell where
  // it is.
  return MayLeaveFor(target) ? target : currentIndex();
}

void CSheetGrid::keyPressEvent(QKeyEvent* event) {
  // Delete outside editing clears the unlocked cells of every selected block, or of the active
  // cell when nothing is selected. This happens before KeyDown is raised, so swallowing the key
  // does not keep the cells.
  const bool clearing = event->key() == Qt::Key_Delete && !EditMode();
  if (clearing) {
    const int blocks = std::max(static_cast<int>(selectionModel()->selection().size()), 1);
    for (int i = 0; i < blocks; ++i) ClearUnlocked(GetSelection(i));
  }
  // A key not yet reported is raised now; a key swallowed by the handler, or a Delete that was
  // already handled, ends here.
  if ((event != reportedKey_ && !ReportKeyDown(*event)) || clearing) {
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    Paste(PasteBy::User);
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    ClipboardCopy();
    event->accept();
    return;
  }
  // A key that opens a cell's editor is handed on to the editor, which must not report it again.
  reportedKey_ = event;
  QTableView::keyPressEvent(event);
  reportedKey_ = nullptr;
  // Navigation such as Shift+arrow can extend the selection, so the block is reported after the
  // base class has moved.
  ReportNewBlock();
}

bool CSheetGrid::OnEditorKey(QWidget& editor, const QKeyEvent& event) {
  // Returning true swallows the key in the editor; Enter keys re-sent from this method carry
  // reportedKey_ and are not raised again.
  if (&event != reportedKey_ && !ReportKeyDown(event)) return true;
  if (IsEnter(event)) {
    // Enter keeps what was typed, then goes on as in a grid that is not editing: the dialog moves
    // to the next cell, down a column of one. A grid that picks a row keeps the row it was typed
    // into, which is the row it hands back.
    commitData(&editor);
    closeEditor(&editor, QAbstractItemDelegate::NoHint);
    if (selectionBehavior() == SelectRows) return true;
    // A copy of the key is sent to the grid, because the original is const and still belongs to
    // the editor's filter.
    QKeyEvent enter(QEvent::KeyPress, event.key(), event.modifiers(), event.text());
    reportedKey_ = &enter;
    QCoreApplication::sendEvent(this, &enter);
    reportedKey_ = nullptr;
    return true;
  }
  if (event.matches(QKeySequence::Paste) && ClipboardHoldsSeveralCells()) {
    // Several cells go into the grid from this cell on, not into the cell's text.
    closeEditor(&editor, QAbstractItemDelegate::RevertModelCache);
    Paste(PasteBy::User);
    return true;
  }
  return false;
}

void CSheetGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // Buttons map to 1 (left), 2 (right) and 4 (middle); any other button maps to 0.
  const int button = event->button() == Qt::LeftButton     ? 1
                     : event->button() == Qt::RightButton  ? 2
                     : event->button() == Qt::MiddleButton ? 4
                                                           : 0;
  emit MouseDown(button, ShiftStateOf(event->modifiers()), point.x(), point.y());
  // MouseDown is raised even for a press that is then vetoed. The veto is remembered so that the
  // matching release is swallowed as well, and it neither reaches the base class nor reports a
  // block.
  pressVetoed_ = !MayLeaveFor(indexAt(point));
  if (pressVetoed_) {
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void CSheetGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (pressVetoed_) {
    pressVetoed_ = false;
    event->accept();
    return;
  }
  QTableView::mouseReleaseEvent(event);
  ReportNewBlock();
}

bool CSheetGrid::eventFilter(QObject* watched, QEvent* event) {
  // The corner is painted entirely here; returning true stops Qt's own painting of the button.
  if (watched == corner_ && event->type() == QEvent::Paint) {
    header_->PaintCorner(*corner_);
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

QModelIndex CSheetGrid::IndexOf(int col, int row) const {
  // Only data cells have an index; header addresses, kAll and out-of-range values give an invalid
  // index.
  if (col < 1 || col > MaxCols() || row < 1 || row > MaxRows()) return {};
  return model_->index(row - 1, col - 1);
}

bool CSheetGrid::HoldsNonNumber(const QModelIndex& index) const {
  if (!index.isValid()) return false;
  const SheetCell& cell = model_->At(index.row(), index.column());
  // Locked cells are never refused; whether an unlocked cell's text is taken is decided by the
  // model, decimals and rule included.
  return !cell.locked && !model_->Takes(cell, cell.text);
}

QModelIndex CSheetGrid::FirstNonNumberCell() const {
  // Scans row by row, so the first refused cell is the topmost one, then the leftmost; each call
  // visits up to rows × columns cells.
  for (int row = 0; row < MaxRows(); ++row) {
    for (int col = 0; col < MaxCols(); ++col) {
      const QModelIndex index = model_->index(row, col);
      if (HoldsNonNumber(index)) return index;
    }
  }
  return {};
}

void CSheetGrid::SetNotANumberWarning(std::function<void(int col, int row)> warn) {
  warnNotANumber_ = std::move(warn);
}

std::string CSheetGrid::CellRequest(int col, int row) const {
  const QModelIndex index = IndexOf(col, row);
  if (!index.isValid()) return {};
  // A rule's own words come first. Otherwise the cell is named by its first header row's text with
  // the line feeds removed, or by its column number when that header is empty.
  if (const NumberRule* rule = model_->RuleOf(model_->At(index.row(), index.column()))) {
    return rule->RowRequest(row);
  }
  QString name = model_->HeaderText(0, index.column());
  name.remove(u'\n');
  if (name.isEmpty()) name = QString::number(col) + QStringLiteral("列目");
  return std::to_string(row) + "行目の" + name.toStdString() + "には数値を入力してください。";
}

void CSheetGrid::WarnNotANumber(const QModelIndex& index) const {
  const SheetCell& cell = model_->At(index.row(), index.column());
  const NumberRule* rule = model_->RuleOf(cell);
  // The dialog's callback wins when it is set. The rule's words are used only when the text is a
  // whole number by WholeNumber; any other text gets the generic report.
  if (warnNotANumber_) {
    warnNotANumber_(index.column() + 1, index.row() + 1);
  } else if (rule != nullptr && WholeNumber(cell.text)) {
    ShowRuleBreach(rule->RowRequest(index.row() + 1));
  } else {
    ReportNotANumber();
  }
}

bool CSheetGrid::MayLeaveFor(const QModelIndex& target) {
  const QModelIndex current = currentIndex();
  // A move to nowhere, from nowhere or to the same cell is allowed without any check or signal.
  if (!target.isValid() || !current.isValid() || target == current) return true;
  // A refused cell blocks the move before LeaveCell, so the dialog is never asked about leaving
  // it.
  if (HoldsNonNumber(current)) {
    WarnNotANumber(current);
    return false;
  }
  bool cancel = false;
  emit LeaveCell(current.column() + 1, current.row() + 1, target.column() + 1, target.row() + 1,
                 &cancel);
  return !cancel;
}

void CSheetGrid::ReportNewBlock() {
  const SheetBlock block = FirstSelectedBlock();
  // A single cell resets lastBlock_, so selecting the same block again later is reported anew; the
  // same block twice in a row is reported only once.
  const bool several = block.col != block.col2 || block.row != block.row2;
  if (!several) {
    lastBlock_ = SheetBlock();
  } else if (block != lastBlock_) {
    lastBlock_ = block;
    emit BlockSelected(block.col, block.row, block.col2, block.row2);
  }
}

bool CSheetGrid::ReportKeyDown(const QKeyEvent& event) {
  int code = KeyCodeOf(event);
  // A key with no platform-neutral code (code 0) passes without a signal; a handler that sets the
  // code to 0 swallows the key.
  if (code == 0) return true;
  emit KeyDown(&code, ShiftStateOf(event.modifiers()));
  return code != 0;
}

void CSheetGrid::HeadersChanged() {
  // The header's geometry is updated before the view's, so that the viewport margins follow a new
  // header height. Both headers and the corner are then repainted.
  header_->updateGeometry();
  updateGeometries();
  header_->viewport()->update();
  verticalHeader()->viewport()->update();
  if (corner_ != nullptr) corner_->update();
}

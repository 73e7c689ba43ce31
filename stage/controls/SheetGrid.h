#pragma once
// CSheetGrid: the spreadsheet grid of the dialogs. Cells are addressed in the grid's own
// numbering: data columns and rows count from 1; kAll (−1) stands for every column or every row;
// the two column-header rows are kHeaderRow (−1000) and kHeaderRow2 (−999), and the row-header
// column is kRowHeaderCol (−1000). Events reach the dialogs as signals in the same numbering,
// with a column header reported as row 0 and a row header as column 0.
//
// A cell given decimal places is a number cell: one the user can edit holds a number or nothing,
// so a user's move out of a cell holding other text is refused with the entry warning every
// number field gives. A number cell may also keep a rule (a range): a number outside it is refused
// in the same way, in the rule's words. Refused text changes nothing: the cell keeps it for the
// user to mend, and no Change is raised for it.
//
// A model of our own holds the cells (one flat array, so that tens of thousands of rows with a
// colour per cell fill in a blink); the view paints only what is visible.

#include <QTableView>
#include <functional>
#include <string>

#include "platform/DevTypes.h"

struct NumberRule;
class QAbstractButton;
namespace sheet_grid {
struct PasteOutcome;
class SheetModel;
class SheetHeader;
class SheetDelegate;
}  // namespace sheet_grid

// A rectangle of cells: (col, row) to (col2, row2), both corners included, in either order.
struct SheetBlock {
  int col = 0;
  int row = 0;
  int col2 = 0;
  int row2 = 0;

  constexpr SheetBlock() = default;
  constexpr SheetBlock(int c, int r) : col(c), row(r), col2(c), row2(r) {}
  constexpr SheetBlock(int c, int r, int c2, int r2) : col(c), row(r), col2(c2), row2(r2) {}
  friend bool operator==(const SheetBlock&, const SheetBlock&) = default;
};

enum class SheetCellType {
  Text,      // typed text; with decimal places a number, shown with that many decimals
  CheckBox,  // a check box; its text and value are "1" (checked) or "0"
};

enum class SheetSelMode {
  Block,      // blocks of cells, whole rows and whole columns
  SingleRow,  // one whole row at a time (the pickers that hand back a row)
};

class CSheetGrid : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kAll = -1;
  static constexpr int kHeaderRow = -1000;
  static constexpr int kHeaderRow2 = -999;
  static constexpr int kRowHeaderCol = -1000;

  explicit CSheetGrid(QWidget* parent = nullptr);
  ~CSheetGrid() override;

  // Size and layout.
  int MaxCols() const;
  void SetMaxCols(int count);
  int MaxRows() const;
  // Rows added at the end take the settings given to their whole columns.
  void SetMaxRows(int count);
  // The last row that holds typed text (check boxes do not count); 0 when none does.
  int DataRowCnt() const;
  // One or two column-header rows.
  void SetColHeaderRows(int count);
  void SetColWidth(int col, int width);
  // Joins header cells into one: (col, row) spans numCols columns and numRows header rows.
  void AddCellSpan(int col, int row, int numCols, int numRows);

  // Cells. Header addresses take text only. The text a cell shows: a number cell's number
  // rounded to its decimals.
  QString Text(int col, int row) const;
  void SetText(const SheetBlock& block, const QString& text);
  // A check box's state "1" or "0"; every other cell's text as typed or written, a number cell's
  // number with all the decimals it was given.
  QString Value(int col, int row) const;
  Color BackColor(int col, int row) const;
  void SetBackColor(const SheetBlock& block, Color color);
  Color ForeColor(int col, int row) const;
  void SetForeColor(const SheetBlock& block, Color color);
  // A locked cell takes no typing, no paste and no clearing.
  bool Lock(int col, int row) const;
  void SetLock(const SheetBlock& block, bool locked);
  // −1 for a text cell.
  int DecimalPlaces(int col, int row) const;
  void SetDecimalPlaces(const SheetBlock& block, int decimals);
  // The number cells of the block take only a number the rule takes, or nothing; the rule
  // outlives the grid (one of the rules of core/model). A number outside it is refused as text
  // that is no number is, with the rule's words (NumberRule::RowRequest) unless the grid names
  // its refusals itself (SetNotANumberWarning).
  void SetNumberRule(const SheetBlock& block, const NumberRule& rule);
  SheetCellType CellType(int col, int row) const;
  void SetCellType(const SheetBlock& block, SheetCellType type);
  // Empties the unlocked cells of the block.
  void ClearUnlocked(const SheetBlock& block);

  // Colours of the whole grid.
  void SetLockBackColor(Color color);    // locked cells without a colour of their own
  void SetHeaderBackColor(Color color);  // the column and row headers
  void SetHeaderForeColor(Color color);  // the headers' text

  // The active cell and the selection.
  int ActiveCol() const;
  int ActiveRow() const;
  void SetActiveCell(int col, int row);
  // Moves the active cell as the user does: a number cell the user can edit is left only when it
  // holds a number it takes or nothing (else the entry warning, and the cell stays), then
  // LeaveCell may veto the move.
  void MoveActiveCell(int col, int row);
  // The first number cell the user can edit that holds text it does not take gets the entry
  // warning and becomes the active cell: false then. True when every such cell holds a number it
  // takes or nothing.
  bool CheckNumberCells();
  // Whether some number cell the user can edit holds text it does not take, as CheckNumberCells
  // would find, without a word and without moving the active cell.
  bool HoldsRefusedText() const;
  // Whether the cell is one such cell.
  bool HoldsRefusedText(int col, int row) const;
  // Gives the warning for a number cell holding text it does not take: by default the entry
  // warning of the number fields, or the words of the cell's rule for a number outside it; a grid
  // whose cells carry rules of the dialog's own names the cell and its rule.
  void SetNotANumberWarning(std::function<void(int col, int row)> warn);
  // What the user is asked for in a number cell, naming its row: the words of its rule,
  // "2行目のX座標には-9999.999以上9999.999以下の数値を入力してください。" (NumberRule::RowRequest),
  // or for a cell without one its column's header, "2行目の最小には数値を入力してください。".
  std::string CellRequest(int col, int row) const;
  void SetSelection(int col, int row, int col2, int row2);
  // Selected block number index, kAll for whole rows or columns; the active cell when there is
  // no such block.
  SheetBlock GetSelection(int index) const;
  // The first and last row of the first selected block, whole rows and columns spelled out.
  int SelBlockRow() const;
  int SelBlockRow2() const;
  void SetSelMode(SheetSelMode mode);
  // True while a cell is being edited.
  bool EditMode() const;
  // Painting off during bulk changes, on afterwards.
  void SetReDraw(bool redraw);

  // The clipboard as tab-separated text, one line per row; rows. A paste fills the cells from the
  // first selected one on as a user's typing would: locked cells keep their text, and a number cell
  // takes only a number (its rule takes) or nothing. One warning names every cell that refused its
  // text, each in the words of CellRequest, unless the grid's dialog names its refusals itself
  // (SetNotANumberWarning, which names the first).
  // The keys of copy and paste do the same, the paste then selecting the cells it filled and
  // reporting each cell it changed; a clipboard of several cells pasted into a cell's editor goes
  // into the grid the same way.
  void ClipboardCopy();
  void ClipboardCut();
  void ClipboardPaste();
  // A list that ends with free rows grows to take every pasted row; otherwise what falls outside
  // the grid is cut.
  void SetPasteGrows(bool grows);
  // A grid whose rows are records (a point's X and Y) takes a pasted row whole or not at all: a
  // row with a cell that refuses its text keeps what it holds in every cell.
  void SetPasteTakesWholeRows(bool whole);
  // Inserts count empty rows before row; as many rows fall off the end.
  void InsertRows(int row, int count);
  // Deletes count rows from row on; as many empty rows come in at the end.
  void DeleteRows(int row, int count);

 signals:
  void BlockSelected(int col, int row, int col2, int row2);
  // A check box was switched by the user; state is 1 when it is now checked.
  void ButtonClicked(int col, int row, int state);
  // The user changed the cell's text; not raised for text that a number cell refuses.
  void Change(int col, int row);
  void Click(int col, int row);
  void DblClick(int col, int row);
  // An edit began (mode 1) or ended (mode 0, changeMade when the text changed).
  void EditModeChanged(int col, int row, int mode, bool changeMade);
  // The user is about to move the active cell; setting *cancel keeps it where it is.
  void LeaveCell(int col, int row, int newCol, int newRow, bool* cancel);
  // A key went down in the grid or its cell editor; keyCode is the platform-neutral key code
  // (see KeyCode.h) and may be set to 0 to swallow the key. shift: 1 Shift, 2 Ctrl, 4 Alt.
  void KeyDown(int* keyCode, int shift);
  void MouseDown(int button, int shift, int x, int y);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class sheet_grid::SheetDelegate;

  enum class PasteBy { Program, User };

  // A key pressed in a cell's editor, before the editor sees it: reported to the dialog; Enter
  // keeps what was typed and moves on as in a grid that is not editing (a grid that picks a row
  // keeps its row); a paste of several cells goes into the grid. True when the key is used up.
  bool OnEditorKey(QWidget& editor, const QKeyEvent& event);
  void Paste(PasteBy by);
  // The one warning after a paste that some cells refused.
  void WarnPasteRefusals(const sheet_grid::PasteOutcome& outcome) const;
  // Whether the clipboard holds more than one cell: a paste then fills cells of the grid, also
  // from a cell being edited.
  static bool ClipboardHoldsSeveralCells();
  QModelIndex IndexOf(int col, int row) const;
  SheetBlock FirstSelectedBlock() const;
  // A number cell the user can edit, holding text it does not take.
  bool HoldsNonNumber(const QModelIndex& index) const;
  // The first such cell, row by row; invalid when there is none.
  QModelIndex FirstNonNumberCell() const;
  // The warning for text the cell refuses: the dialog's own, the rule's words for a number, else
  // the entry warning.
  void WarnNotANumber(const QModelIndex& index) const;
  // Asks the dialog whether the active cell may move to target, after the cell's own check.
  bool MayLeaveFor(const QModelIndex& target);
  // Raises BlockSelected when the user's selection became a new block of several cells.
  void ReportNewBlock();
  // Raises KeyDown; false when a handler swallowed the key.
  bool ReportKeyDown(const QKeyEvent& event);
  void HeadersChanged();

  sheet_grid::SheetModel* model_;  // owned as a child QObject
  sheet_grid::SheetHeader* header_;
  QAbstractButton* corner_ = nullptr;
  SheetBlock lastBlock_;
  QString textAtEditStart_;
  bool pressVetoed_ = false;
  // A key already reported through KeyDown: the key that opened a cell's editor and is handed on
  // to it, or the Enter that an editor passed back to the grid.
  const QEvent* reportedKey_ = nullptr;
  bool pasteGrows_ = false;
  bool pasteWholeRows_ = false;
  std::function<void(int col, int row)> warnNotANumber_;
};

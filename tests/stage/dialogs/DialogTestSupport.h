#pragma once
// What the tests of the step-1 dialogs share: a core whose active case is the sample case (with
// its strata, block division and results), and the user's ways into a grid cell.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QString>
#include <QTest>

#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetGrid.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

class SampleCaseTest : public ::testing::Test {
 protected:
  SampleCaseTest() {
    core_.InitCore(0);
    FillSampleCase(Case(), 0);
    Case().SetModify(false);
  }

  CCase& Case() { return *core_.GetActiveCase(); }

  CManageCore core_;
};

// Types the text into the active cell of the grid, which has the focus, the way a user does: the
// keys, then Enter, which moves on to the next cell.
inline void TypeIntoActiveCell(CSheetGrid& grid, const QString& text) {
  TypeText(&grid, text.left(1));  // the first key opens the cell's editor
  QWidget* editor = QApplication::focusWidget();
  for (QLineEdit* open : grid.findChildren<QLineEdit*>()) {
    if (open->isVisible()) editor = open;  // also when a dialog under this one holds the focus
  }
  TypeText(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
}

// Types the text into the cell the way a user does: the cell active, the keys, Enter. Empty text
// deletes the cell's content.
inline void TypeIntoCell(CSheetGrid& grid, int col, int row, const QString& text) {
  grid.setFocus();
  grid.SetActiveCell(col, row);
  if (text.isEmpty()) {
    QTest::keyClick(&grid, Qt::Key_Delete);
    return;
  }
  grid.scrollTo(grid.model()->index(row - 1, col - 1));  // an editor opens on a visible cell
  TypeIntoActiveCell(grid, text);
}

// Replaces a field's text as a user does (empty text deletes it) and leaves the field, which runs
// its check.
inline void TypeField(CExpEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(field, Qt::Key_Delete);
  } else {
    QTest::keyClicks(field, text);
  }
  QTest::keyClick(field, Qt::Key_Tab);
}

inline void ClickCell(CSheetGrid& grid, int col, int row) {
  const QRect cell = grid.visualRect(grid.model()->index(row - 1, col - 1));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Clicks the cell where a user sees it: in the column's middle, level with the middle of the
// row's header (where the row's name stands), on whatever widget of the window is there.
inline void ClickBesideRowHeader(CSheetGrid& grid, int col, int row) {
  const QModelIndex cell = grid.model()->index(row - 1, col - 1);
  grid.scrollTo(cell);
  const QHeaderView& rows = *grid.verticalHeader();
  const int rowMiddle = rows.isVisible()
                            ? rows.mapTo(&grid, QPoint(0, rows.sectionViewportPosition(row - 1) +
                                                              rows.sectionSize(row - 1) / 2))
                                  .y()
                            : grid.viewport()->mapTo(&grid, grid.visualRect(cell).center()).y();
  const int colMiddle =
      grid.viewport()
          ->mapTo(&grid,
                  QPoint(grid.columnViewportPosition(col - 1) + grid.columnWidth(col - 1) / 2, 0))
          .x();
  QWidget& window = *grid.window();
  const QPoint inWindow = grid.mapTo(&window, QPoint(colMiddle, rowMiddle));
  QWidget* target = window.childAt(inWindow);
  ASSERT_NE(target, nullptr);
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&window, inWindow));
}

// A click on every row of every grid of the window, where a user sees the row, lands on that
// row: it becomes the active row, or the dialog, asked to let the cursor leave for that row,
// keeps it where it was. A grid on a page that is not shown is shown first; check boxes are not
// clicked, a click switches them. Answers how many rows were clicked.
inline int ExpectEveryRowTakesItsClick(QWidget& window) {
  int clicked = 0;
  for (CSheetGrid* grid : window.findChildren<CSheetGrid*>()) {
    for (QWidget* w = grid; w != &window && w != nullptr; w = w->parentWidget()) {
      if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
        pages->setCurrentWidget(w);
    }
    if (!grid->isVisible() || !grid->isEnabled()) continue;
    SCOPED_TRACE("grid " + grid->objectName().toStdString());
    int asked = 0;
    bool vetoed = false;
    const QMetaObject::Connection spy = QObject::connect(
        grid, &CSheetGrid::LeaveCell, [&](int, int, int, int newRow, bool* cancel) {
          asked = newRow;
          vetoed = *cancel;  // after the dialog's own handler
        });
    for (int row = 1; row <= grid->MaxRows(); ++row) {
      if (grid->isRowHidden(row - 1) || grid->rowHeight(row - 1) == 0) continue;
      int col = 1;
      while (col <= grid->MaxCols() && grid->CellType(col, row) == SheetCellType::CheckBox) ++col;
      if (col > grid->MaxCols()) continue;
      const int before = grid->ActiveRow();
      asked = 0;
      vetoed = false;
      ClickBesideRowHeader(*grid, col, row);
      ++clicked;
      if (asked != 0) {
        EXPECT_EQ(asked, row);
      }
      EXPECT_EQ(grid->ActiveRow(), vetoed ? before : row) << "row " << row;
    }
    QObject::disconnect(spy);
  }
  return clicked;
}

// Clicks the dialog's push button of that id.
inline void Press(QWidget& dialog, int id) {
  QPushButton* const button = Ctl<QPushButton>(dialog, id);
  ASSERT_NE(button, nullptr) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks a check box or radio button on its box, as a user does.
inline void Check(QAbstractButton* box) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

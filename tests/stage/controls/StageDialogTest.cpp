/*
 * Tests the shared dialog base through a sample dialog holding two expression fields, a reference
 * button, a grid and an OK/Cancel row. Escape never closes it. Enter moves focus along the chain
 * and accepts only when OK has focus. Closing the window counts as Cancel. The row builder puts
 * leading widgets before captioned buttons named "1" and "2". A modal run is driven by a script
 * registered beforehand with ExpectModal, which must close the dialog; an unscripted or unclosed
 * run is a nonfatal failure and ends hidden.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "platform/qt/ModalRunner.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetGrid.h"
#include "stage/controls/StageDialog.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

// A dialog of the usual build: two fields, a reference button, a grid, then the row of OK and
// Cancel.
class SampleDlg : public StageDialog {
  Q_OBJECT

 public:
  // The grid is capped at two columns and two rows, which lets the Enter test reach its last cell
  // from cell (1,1) in two presses.
  SampleDlg() {
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                       static_cast<QWidget*>(reference), static_cast<QWidget*>(grid)}) {
      layout->addWidget(w);
    }
    layout->addLayout(row.layout);
    SetId(first, 4204);
    SetId(second, 4205);
    SetId(grid, 4218);
    grid->SetMaxCols(2);
    grid->SetMaxRows(2);
  }

  // The override counts and then calls the base, so the base's own closing still runs; the tests
  // read oks and cancels to see which path ran.
  void OnOK() override {
    ++oks;
    StageDialog::OnOK();
  }
  void OnCancel() override {
    ++cancels;
    StageDialog::OnCancel();
  }

  CExpEdit* first = new CExpEdit;
  CExpEdit* second = new CExpEdit;
  QPushButton* reference = new QPushButton(QStringLiteral("参考値"));
  CSheetGrid* grid = new CSheetGrid;
  // Must stay above ok and cancel, which copy its pointers: members are initialized in declaration
  // order.
  const OkCancelRow row = MakeOkCancelRow();
  QPushButton* const ok = row.ok;
  QPushButton* const cancel = row.cancel;
  int oks = 0;
  int cancels = 0;
};

// Sends Return to whichever widget has focus, as a user would, so the dialog must have been shown
// active first.
void PressEnter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

TEST(StageDialogTest, EscapeNeverCloses) {
  SampleDlg dlg;
  ASSERT_TRUE(ShowActive(dlg));
  // Escape goes to a field and to the grid; neither may reach OnCancel.
  QTest::keyClick(dlg.first, Qt::Key_Escape);
  QTest::keyClick(dlg.grid, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.cancels, 0);
  dlg.close();
}

// Enter walks the focus chain, through the grid cell by cell, without pressing the reference
// button on its way; on OK it presses OK.
TEST(StageDialogTest, EnterMovesOnUntilOk) {
  SampleDlg dlg;
  ASSERT_TRUE(ShowActive(dlg));
  // A default or autoDefault button would let QDialog press it on Enter instead of moving focus
  // on.
  for (QPushButton* button : dlg.findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->text().toStdString();
  }
  QSignalSpy referenceClicked(dlg.reference, &QPushButton::clicked);
  dlg.first->setFocus();
  PressEnter();
  EXPECT_EQ(QApplication::focusWidget(), dlg.second);
  PressEnter();
  EXPECT_EQ(QApplication::focusWidget(), dlg.reference);
  PressEnter();
  EXPECT_EQ(referenceClicked.count(), 0);
  EXPECT_EQ(QApplication::focusWidget(), dlg.grid);
  // From (1,1), the first Enter goes to column 2 and the next to row 2.
  dlg.grid->SetActiveCell(1, 1);
  PressEnter();
  EXPECT_EQ(dlg.grid->ActiveCol(), 2);
  PressEnter();
  EXPECT_EQ(dlg.grid->ActiveRow(), 2);
  // While a cell is edited, Enter keeps what was typed and moves on as it does in the grid.
  QTest::keyClicks(dlg.grid, "7");
  ASSERT_TRUE(dlg.grid->EditMode());
  PressEnter();
  EXPECT_FALSE(dlg.grid->EditMode());
  EXPECT_EQ(dlg.grid->Text(1, 2), "7");
  EXPECT_EQ(dlg.grid->ActiveCol(), 2);
  EXPECT_EQ(dlg.grid->ActiveRow(), 2);
  EXPECT_EQ(QApplication::focusWidget(), dlg.grid);
  EXPECT_TRUE(dlg.isVisible());

  // Enter accepts only when OK itself has focus.
  dlg.ok->setFocus();
  PressEnter();
  EXPECT_EQ(dlg.oks, 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(StageDialogTest, TheCloseButtonActsAsCancel) {
  SampleDlg dlg;
  ASSERT_TRUE(ShowActive(dlg));
  dlg.close();
  EXPECT_EQ(dlg.cancels, 1);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);

  // The same dialog is shown again, so the Cancel button is checked on a second run with the count
  // going from 1 to 2.
  ASSERT_TRUE(ShowActive(dlg));
  QTest::mouseClick(dlg.cancel, Qt::LeftButton);
  EXPECT_EQ(dlg.cancels, 2);
  EXPECT_FALSE(dlg.isVisible());
}

// The row ends in the buttons with ids 1 and 2 and the captions the dialog gives them; a null
// caption leaves its button out, and the leading widgets come first.
TEST(StageDialogTest, TheRowHoldsTheLeadingWidgetsAndTheCaptionedButtons) {
  // Empty captions give the default OK and キャンセル; a nullptr caption leaves that button out.
  const struct {
    const char* what;
    EndCaptions captions;
    std::vector<QString> texts;  // the buttons from the left
  } rows[] = {
      {"default", {}, {"参考値", "OK", "キャンセル"}},
      {"other captions", {.ok = "代入", .cancel = "閉じる"}, {"参考値", "代入", "閉じる"}},
      {"close only", {.ok = nullptr, .cancel = "閉じる"}, {"参考値", "閉じる"}},
      {"OK only", {.cancel = nullptr}, {"参考値", "OK"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    QWidget holder;
    auto* reference = new QPushButton(QStringLiteral("参考値"));
    const OkCancelRow row = MakeOkCancelRow({reference}, r.captions);
    holder.setLayout(row.layout);
    std::vector<QString> texts;
    // Walks the layout in order and keeps only push buttons, skipping items that hold no widget.
    for (int i = 0; i < row.layout->count(); ++i) {
      if (auto* button = qobject_cast<QPushButton*>(row.layout->itemAt(i)->widget())) {
        texts.push_back(button->text());
      }
    }
    EXPECT_EQ(texts, r.texts);
    // When a caption is null, both sides are null, since findChild finds no button by that name.
    EXPECT_EQ(row.ok, holder.findChild<QPushButton*>(QStringLiteral("1")));
    EXPECT_EQ(row.cancel, holder.findChild<QPushButton*>(QStringLiteral("2")));
    EXPECT_EQ(row.ok != nullptr, r.captions.ok != nullptr);
    EXPECT_EQ(row.cancel != nullptr, r.captions.cancel != nullptr);
  }
}

TEST(StageDialogTest, AScriptedModalRunIsDrivenByItsScript) {
  // Registered before RunModal, the script runs while the dialog is shown modally and clicks the
  // control with id 1 (OK).
  ExpectModal<SampleDlg>([](SampleDlg& dlg) {
    EXPECT_TRUE(dlg.isVisible());
    QTest::mouseClick(Ctl<QPushButton>(dlg, 1), Qt::LeftButton);
  });
  SampleDlg dlg;
  EXPECT_EQ(RunModal(dlg), QDialog::Accepted);
  EXPECT_EQ(dlg.oks, 1);
}

TEST(StageDialogTest, AModalRunNobodyScriptedFailsAndIsRejected) {
  SampleDlg dlg;
  // Starts as Accepted, so the last check proves that RunModal itself returned Rejected.
  int result = QDialog::Accepted;
  EXPECT_NONFATAL_FAILURE(result = RunModal(dlg), "no test script expected it");
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
}

TEST(StageDialogTest, AScriptThatLeavesTheDialogOpenFails) {
  // The script leaves the dialog open, so the runner reports it and still hides the dialog.
  ExpectModal<SampleDlg>([](SampleDlg& /*dlg*/) {});
  SampleDlg dlg;
  EXPECT_NONFATAL_FAILURE(RunModal(dlg), "left the dialog open");
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace

#include "StageDialogTest.moc"

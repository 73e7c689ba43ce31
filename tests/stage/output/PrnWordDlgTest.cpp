/*
 * Tests the two Word output dialogs on a sample case: which controls start checked or enabled,
 * what each button or radio click stores in the print info, and when the document is marked
 * modified. Each test builds a dialog on the fixture's core, shows it, and drives its controls by
 * numeric id. The stored print settings and the modified flag are then read back from the core.
 * Because the fixture clears the modified flag first, any modification a test sees comes from the
 * dialog.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/base/AppIdentity.h"
#include "stage/StageCommands.h"
#include "stage/output/PrnWordDlg.h"
#include "tests/stage/dialogs/DialogTestSupport.h"

namespace {

class PrnWordDlgTest : public SampleCaseTest {
 protected:
  // Clearing the flag here lets every IsModify check below reflect only what the dialog did.
  PrnWordDlgTest() { core_.SetModify(false); }
  CPrnInfo& Prn() { return core_.GetPrnInfo(); }
};

// Looks up a dialog control of type T by its numeric id through the shared Ctl helper.
template <typename T>
T* Item(QWidget& dialog, int id) {
  return Ctl<T>(dialog, id);
}

TEST_F(PrnWordDlgTest, ShowsTheSettingsAndEnablesByTheCasesSwitches) {
  // These are set before the dialog is constructed, so the initial states checked below come from
  // them.
  Prn().SetPrnMultiNQ(0, 0);
  Case().GetPrmStab().normalOn = 0;
  CPrnWordMultiDlg dialog(core_, 1);
  dialog.show();
  SaveShot(dialog, "CPrnWordMultiDlg");
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Word出力選択"));
  EXPECT_FALSE(Item<QCheckBox>(dialog, 3088)->isEnabled());
  EXPECT_FALSE(Item<QLabel>(dialog, 3125)->isEnabled());
  EXPECT_TRUE(Item<QCheckBox>(dialog, 3089)->isEnabled());
  EXPECT_TRUE(Item<QCheckBox>(dialog, 3089)->isChecked());
  EXPECT_TRUE(Item<QRadioButton>(dialog, 3129)->isChecked());
  EXPECT_TRUE(Item<QCheckBox>(dialog, 3091)->isEnabled());
  // This is not a fixed expectation: the button's state follows whether the PrintExcel command is
  // available in this build.
  EXPECT_EQ(Item<QPushButton>(dialog, 3090)->isEnabled(), IsAvailable(StageCommand::PrintExcel));
  // Only the seismic case checked is a valid choice.
  QTest::mouseClick(Item<QPushButton>(dialog, 3070), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Prn().GetPrnStage(), 1);
  EXPECT_EQ(Prn().GetPrnFromDlg(), 1);
}

// A radio click saves at once and marks the document modified; Cancel keeps the choice.
TEST_F(PrnWordDlgTest, RadioClickSavesMarksModifiedAndSurvivesCancel) {
  CPrnWordMultiDlg dialog(core_, 1);
  dialog.show();
  QTest::mouseClick(Item<QRadioButton>(dialog, 3128), Qt::LeftButton);
  EXPECT_FALSE(Item<QCheckBox>(dialog, 3091)->isEnabled());
  EXPECT_EQ(Prn().GetPrnMode(1), 1);
  EXPECT_TRUE(core_.IsModify());
  QTest::mouseClick(Item<QPushButton>(dialog, 2), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(Prn().GetPrnMode(1), 1);
}

TEST_F(PrnWordDlgTest, SameChoiceLeavesTheDocumentUnmodified) {
  CPrnWordMultiDlg dialog(core_, 1);
  dialog.show();
  QTest::mouseClick(Item<QRadioButton>(dialog, 3129), Qt::LeftButton);
  // These store the values an output would, then clear the flag, so the second click on the same
  // radio finds its choice already stored.
  Prn().SetPrnStage(1);
  Prn().SetPrnFromDlg(1);
  core_.SetModify(false);
  QTest::mouseClick(Item<QRadioButton>(dialog, 3129), Qt::LeftButton);
  EXPECT_FALSE(core_.IsModify());
}

// An output whose choices are the stored ones changes nothing the document stores: neither the
// first report of the session nor one of another step than the last marks it modified, in the
// order the steps' result dialogs may ask for them.
TEST_F(PrnWordDlgTest, AnOutputOfTheStoredChoicesLeavesTheDocumentUnmodified) {
  // Kind 1 opens the multi dialog, whose output button is 3070, and kinds 2 and 3 open the summary
  // dialog, whose button is 1. Each kind follows a different predecessor in this series.
  for (const int kind : {2, 3, 1, 3, 2, 1, 2}) {
    SCOPED_TRACE(kind);
    if (kind == 1) {
      CPrnWordMultiDlg dialog(core_, kind);
      dialog.show();
      QTest::mouseClick(Item<QPushButton>(dialog, 3070), Qt::LeftButton);
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
    } else {
      CPrnWordSummaryDlg dialog(core_, kind);
      dialog.show();
      QTest::mouseClick(Item<QPushButton>(dialog, 1), Qt::LeftButton);
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Prn().GetPrnStage(), kind);
    EXPECT_FALSE(core_.IsModify());
  }
}

TEST_F(PrnWordDlgTest, DocxWithoutAChosenCaseStaysOpen) {
  CPrnWordMultiDlg dialog(core_, 1);
  dialog.show();
  Item<QCheckBox>(dialog, 3088)->setChecked(false);
  Item<QCheckBox>(dialog, 3089)->setChecked(false);
  // The scripted message box must be queued before the click that raises it, and it is answered
  // with Ok.
  TestUi().ExpectMessageBox(MsgResult::Ok, "出力する項目が一つも選択されていません。");
  QTest::mouseClick(Item<QPushButton>(dialog, 3070), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  // The stored value is still 1 after the click, so the unchecked boxes were not saved.
  EXPECT_EQ(Prn().GetPrnMultiNQ(0), 1) << "nothing saved";
  // The dialog stays open after the refused output, so it is closed here.
  dialog.reject();
}

TEST_F(PrnWordDlgTest, XlsxAsksTheFrameAndStaysOpen) {
  CPrnWordMultiDlg dialog(core_, 1);
  dialog.show();
  Item<QCheckBox>(dialog, 3088)->setChecked(false);
  Item<QCheckBox>(dialog, 3089)->setChecked(false);
  // OnXlsx is called directly: with nothing chosen it still posts the print-Excel message to the
  // frame and leaves the dialog open.
  dialog.OnXlsx();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_FALSE(TestUi().FrameMessages().empty());
  EXPECT_EQ(TestUi().FrameMessages().back(), (FrameMessage{FrameMsg::WM_APP_PRINT_EXCEL, 0, 0}));
  dialog.reject();
}

TEST_F(PrnWordDlgTest, SummaryDialogSavesTheReportType) {
  CPrnWordSummaryDlg dialog(core_, 2);
  dialog.show();
  SaveShot(dialog, "CPrnWordSummaryDlg");
  EXPECT_TRUE(Item<QRadioButton>(dialog, 3121)->isChecked());
  QTest::mouseClick(Item<QRadioButton>(dialog, 3123), Qt::LeftButton);
  // Unlike the multi dialog's radios, a click here stores nothing until the output button is
  // pressed.
  EXPECT_EQ(Prn().GetPrnMode(2), 0) << "saved only on output";
  QTest::mouseClick(Item<QPushButton>(dialog, 1), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Prn().GetPrnMode(2), 1);
  EXPECT_EQ(Prn().GetPrnStage(), 2);
  EXPECT_TRUE(core_.IsModify());
}

}  // namespace

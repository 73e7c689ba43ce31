/*
 * Tests Z_PtarvIn_OpenSelect from file choice to case selection. Each test queues a scripted
 * answer for the open-file dialog and, through ExpectModal, a callback that drives
 * CTarvCaseSelectDlg once OpenSelect shows it. OK with a row selects that row's case, and the
 * tests then read the case back through the exported queries and Module(). Cancel, OK without a
 * row, no file, or a file that fails to load all return 0 and leave the module without the loaded
 * cases. The fixture calls Z_PtarvIn_Init before installing RunModal as the modal runner, and
 * removes the runner before Z_PtarvIn_Exit.
 */
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <string>

#include "bridge/TarvCaseSelectDlg.h"
#include "bridge/Z_PtarvIn.h"
#include "bridge/module/ModuleState.h"
#include "platform/qt/ModalRunner.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TarvDocumentWriter.h"
#include "tests/support/TestFiles.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The version 390 sample document, read from the tests' data directory that BRIXO_TESTS_DIR names.
const fs::path kFixture = fs::path(BRIXO_TESTS_DIR) / "data" / "tarv" / "sample-v390.tv6";
// OpenSelect must pass exactly this string to the open dialog: label and pattern pairs separated
// by '|', ending in "||".
constexpr const char* kFilter =
    "Tarv6 DataFile (*.tv6)|*.tv6|Tarv5.5 DataFile (*.t55)|*.t55|Tarv5 DataFile (*.tv5)|*.tv5|"
    "Tarv4以前 DataFile (*.tvd)|*.tvd|全てのファイル(*.*)|*.*||";

class TarvCaseSelectTest : public testing::Test {
 protected:
  // Init comes first so the module has a condition list, and the runner makes the dialog's modal
  // run pass through RunModal, where ExpectModal's callbacks act.
  TarvCaseSelectTest() {
    Z_PtarvIn_Init();
    Z_PtarvIn_SetModalRunner(&RunModal);
  }
  ~TarvCaseSelectTest() override {
    // An empty runner is set back so that no later test keeps this fixture's RunModal.
    Z_PtarvIn_SetModalRunner({});
    Z_PtarvIn_Exit();
  }

  // The row must be below topLevelItemCount, because the item is dereferenced without a check.
  static QStringList Row(const QTreeWidget& list, int row) {
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return {item->text(0), item->text(1)};
  }
  static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // After a cancel the loaded data are dropped: the module is as Z_PtarvIn_Init leaves it.
  static void ExpectDropped() {
    EXPECT_TRUE(Module().cases.empty());
    ASSERT_TRUE(Module().conditions.has_value());
    EXPECT_TRUE(Module().conditions->GetSiteName().empty());
    EXPECT_EQ(Z_PtarvIn_GetShapeCount(0), -1);
  }
};

// The list starts at the document's second case; the chosen row's case is selected, its stratum
// lines rebuilt from its terrain's polygons with the closed lens that they do not reproduce.
TEST_F(TarvCaseSelectTest, OkTakesTheChosenRowsCase) {
  // The file dialog answers with kFixture; the modal callback queued next runs when OpenSelect
  // shows the case dialog.
  TestUi().ExpectFileDialog(kFixture);
  ExpectModal<CTarvCaseSelectDlg>([](CTarvCaseSelectDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Tarv ファイルの読込み");
    // Controls are looked up by id: 1003 is the case list, 1004 to 1006 the name fields, and 1 and
    // 2 are OK and Cancel.
    QTreeWidget* list = Ctl<QTreeWidget>(dlg, 1003);
    EXPECT_EQ(list->headerItem()->text(0), "ケース名");
    EXPECT_EQ(list->headerItem()->text(1), "計算タイプ");
    EXPECT_EQ(list->columnWidth(0), 200);
    EXPECT_EQ(list->columnWidth(1), 100);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(Row(*list, 0), (QStringList{"常時", "繰返し円弧"}));
    EXPECT_EQ(Row(*list, 1), (QStringList{"地震時", "指定すべり面"}));
    EXPECT_EQ(Ctl<QLineEdit>(dlg, 1004)->text(), "〇〇地区斜面");
    EXPECT_EQ(Ctl<QLineEdit>(dlg, 1005)->text(), "測線No.3");
    EXPECT_EQ(Ctl<QLineEdit>(dlg, 1006)->text(), "試験用の断面");
    // The second row is chosen, which is the document's third case: row 1 plus the skipped first
    // case gives case index 2.
    list->setCurrentItem(list->topLevelItem(1));
    SaveShot(dlg, "CTarvCaseSelectDlg");
    Click(Ctl<QPushButton>(dlg, 1));
  });
  char path[512] = {};
  // On OK the call returns 1 and copies the chosen path into the buffer.
  ASSERT_EQ(Z_PtarvIn_OpenSelect(path, sizeof path), 1);
  EXPECT_EQ(fs::path(path), kFixture);
  const FileDialogCall& call = TestUi().FileDialogs().back();
  EXPECT_EQ(call.kind, FileDialogKind::Open);
  EXPECT_EQ(call.request.filter, kFilter);
  EXPECT_EQ(call.request.defaultExtension, "tv6");

  EXPECT_EQ(Module().selected, 2);
  ZPtarvInCasePac pac{};
  ASSERT_EQ(Z_PtarvIn_GetCasePac(&pac), 1);
  EXPECT_STREQ(pac.caseName, "地震時");
  EXPECT_STREQ(pac.siteName, "〇〇地区斜面");
  EXPECT_STREQ(pac.lineName, "測線No.3");
  // The extent runs left, right, third value, top; this matches SetExtent(0, 60, -5, 25) in the
  // document tests.
  EXPECT_EQ(pac.extent[0], 0);
  EXPECT_EQ(pac.extent[1], 60);
  EXPECT_EQ(pac.extent[2], -5);
  EXPECT_EQ(pac.extent[3], 25);
  EXPECT_EQ(pac.siUnit, 1);
  EXPECT_EQ(pac.regDistOn, 1);
  EXPECT_EQ(pac.regDist, 1.5);
  EXPECT_EQ(pac.nu0, 3);
  EXPECT_EQ(pac.waterFit, 0.8);
  EXPECT_EQ(pac.distribution, 1);
  EXPECT_EQ(pac.ganmaW, 9.81);
  EXPECT_EQ(pac.repeat, 0);

  // The two lines the polygons share, and the lens; the closed line touching the upper line goes.
  ASSERT_EQ(Z_PtarvIn_GetShapeCount(1), 3);
  for (int i = 0; i < 3; ++i) {
    char name[32];
    Z_PtarvIn_GetShapeName(1, i, name, sizeof name);
    EXPECT_STREQ(name, "地層線") << i;
  }
  double x[8];
  double y[8];
  // The third stratum line is the lens; it has five points and begins at (20, 3).
  ASSERT_EQ(Z_PtarvIn_GetCoordinats(1, 2, x, y, nullptr), 5);
  EXPECT_EQ(x[0], 20);
  EXPECT_EQ(y[0], 3);
  // The two shared lines are horizontal, at 15 and at 8, in either order.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Z_PtarvIn_GetCoordinats(1, i, x, y, nullptr), 2);
    EXPECT_EQ(y[0], y[1]);
    EXPECT_TRUE(y[0] == 15 || y[0] == 8) << y[0];
  }
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(6), 3);
  // The slip surface with its arc style and strength types.
  int styles[8];
  int strengths[8];
  // Kind 3 is the slip surface; the last two arrays get one arc style and one strength type per
  // point.
  ASSERT_EQ(Z_PtarvIn_GetSlideCoordinats(3, 0, x, y, styles, strengths), 5);
  EXPECT_EQ(styles[1], 1);
  EXPECT_EQ(strengths[2], 2);
}

TEST_F(TarvCaseSelectTest, OkWithoutARowAsksAndTheDialogStays) {
  TestUi().ExpectFileDialog(kFixture);
  ExpectModal<CTarvCaseSelectDlg>([](CTarvCaseSelectDlg& dlg) {
    TestUi().ExpectMessageBox(MsgResult::Ok, "ケース名を選択してください。");
    // OK with no row chosen shows the prompt and keeps the dialog open, so ChosenCase stays -1
    // until Cancel.
    Click(dlg.OkButton());
    TestUi().VerifyAllAnswered();
    EXPECT_EQ(TestUi().LastMessageBox().caption, "RUrevavirazo");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.ChosenCase(), -1);
    Click(dlg.CancelButton());
  });
  // On cancel a null buffer with size 0 is accepted.
  EXPECT_EQ(Z_PtarvIn_OpenSelect(nullptr, 0), 0);
  ExpectDropped();
}

TEST_F(TarvCaseSelectTest, CancelDropsTheLoadedDocument) {
  TestUi().ExpectFileDialog(kFixture);
  ExpectModal<CTarvCaseSelectDlg>([](CTarvCaseSelectDlg& dlg) { Click(Ctl<QPushButton>(dlg, 2)); });
  // The buffer is preset so that finding the text unchanged shows that a cancel writes nothing.
  char path[64] = "untouched";
  EXPECT_EQ(Z_PtarvIn_OpenSelect(path, sizeof path), 0);
  EXPECT_STREQ(path, "untouched");
  ExpectDropped();
}

// A document with a single case lists no row; OK then asks for a case.
TEST_F(TarvCaseSelectTest, ASingleCaseListsNoRow) {
  const fs::path single = fs::path(testing::TempDir()) / "single.tv6";
  // The writer builds a version 390 document with one case; the list starts at the second case, so
  // it has no rows.
  const std::vector<std::uint8_t> bytes = TarvDocumentBytes(SampleTarvDocument(390, 1));
  WriteFileBytes(single, std::string(bytes.begin(), bytes.end()));
  TestUi().ExpectFileDialog(single);
  ExpectModal<CTarvCaseSelectDlg>([](CTarvCaseSelectDlg& dlg) {
    EXPECT_EQ(dlg.CaseList()->topLevelItemCount(), 0);
    TestUi().ExpectMessageBox(MsgResult::Ok, "ケース名を選択してください。");
    Click(dlg.OkButton());
    Click(dlg.CancelButton());
  });
  EXPECT_EQ(Z_PtarvIn_OpenSelect(nullptr, 0), 0);
}

TEST_F(TarvCaseSelectTest, NoFileOrADocumentThatDoesNotLoadGives0) {
  // No path from the file dialog ends the call with 0 before any load or message.
  TestUi().ExpectFileDialog(std::nullopt);
  EXPECT_EQ(Z_PtarvIn_OpenSelect(nullptr, 0), 0);

  const fs::path damaged = fs::path(testing::TempDir()) / "damaged.tv6";
  std::string bytes = ReadFileBytes(kFixture);
  // Keeping only the first half of the bytes makes the load fail: a warning box, 0, and no cases.
  bytes.resize(bytes.size() / 2);
  WriteFileBytes(damaged, bytes);
  TestUi().ExpectFileDialog(damaged);
  TestUi().ExpectMessageBox(MsgResult::Ok, "Tarvファイルの読み込みに失敗しました。");
  EXPECT_EQ(Z_PtarvIn_OpenSelect(nullptr, 0), 0);
  EXPECT_EQ(TestUi().LastMessageBox().caption, "RUrevavirazo");
  EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
  EXPECT_TRUE(Module().cases.empty());
}

}  // namespace

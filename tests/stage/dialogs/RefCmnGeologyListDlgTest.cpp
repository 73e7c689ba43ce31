#include <gtest/gtest.h>
#include <unistd.h>

#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/base/AppIdentity.h"
#include "core/model/SystemConfig.h"
#include "platform/qt/QtUi.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/RefCmnGeologyListDlg.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using Row = CRefGeology::Row;

// Shows the box as the program's own box shows it, for a person to look at.
void ShotBox(const MessageBoxCall& box, const std::string& name) {
  OnNextModal<QMessageBox>([name](QMessageBox& shown) {
    SaveShot(shown, name);
    QTest::mouseClick(shown.button(QMessageBox::Ok), Qt::LeftButton);
  });
  QtUi().MessageBox(box.text, box.caption, box.buttons, box.icon);
}

const char* const kUnsavedQuestion =
    "データが更新されています。\n保存しない場合には、設定は破棄されます。\n\n保存しますか？";

class GeologyListTest : public ::testing::Test {
 protected:
  GeologyListTest() {
    // Two soils carry the saturated values the grid does not show.
    table_.comment = "試験用";
    table_.rows = {
        Row{"表土", 18, 25, 10, 19, 23, 8},
        Row{"風化岩", 19, 30, 20, 20, 28, 15},
        Row{"砂質土", 19, 30, 30, 19, kNoValue, kNoValue},
    };
  }

  static fs::path Home() { return fs::path(std::getenv("BRIXO_HOME")); }
  static CSheetGrid& Grid(CRefCmnGeologyListDlg& d) { return *Ctl<CSheetGrid>(d, 4227); }
  static void Press(CRefCmnGeologyListDlg& d, int id) {
    QTest::mouseClick(Ctl<QPushButton>(d, id), Qt::LeftButton);
  }
  // Runs the editor on the table with the script.
  bool Edit(std::function<void(CRefCmnGeologyListDlg&)> script) {
    ExpectModal<CRefCmnGeologyListDlg>([&script](CRefCmnGeologyListDlg& d) {
      ASSERT_TRUE(ShowActive(d));
      script(d);
    });
    return CRefCmnGeologyListDlg::Run(table_, nullptr);
  }

  CRefGeology table_;
};

TEST_F(GeologyListTest, TheEditorShowsTheTableWithCloseInsteadOfAssign) {
  SystemConfig::SetLastGeology((Home() / "mine.sxg").string());
  EXPECT_FALSE(Edit([](CRefCmnGeologyListDlg& d) {
    EXPECT_EQ(d.windowTitle(), "参考値：土質定数");
    EXPECT_TRUE(Ctl<QPushButton>(d, 1)->isHidden());
    EXPECT_EQ(Ctl<QPushButton>(d, 2)->text(), "閉じる");
    EXPECT_EQ(Ctl<CExpEdit>(d, 4255)->text().toStdString(), (Home() / "mine.sxg").string());
    EXPECT_EQ(Ctl<CExpEdit>(d, 4257)->text(), "試験用");
    CSheetGrid& grid = Grid(d);
    ASSERT_EQ(grid.MaxRows(), 3);
    EXPECT_EQ(grid.Text(1, 2), "風化岩");
    EXPECT_EQ(grid.Text(3, 2), "20.00");
    EXPECT_EQ(grid.Text(4, CSheetGrid::kHeaderRow), "内部\n摩擦角\n(°)");
    SaveShot(d, "CRefCmnGeologyListDlg");
    Press(d, 2);  // nothing changed: nothing asked
  }));
  EXPECT_TRUE(TestUi().MessageBoxes().empty());
}

// The saturated values travel with their soil when a row is inserted above it, into the file
// and back.
TEST_F(GeologyListTest, HiddenValuesStayWithTheirSoilThroughInsertSaveAndReload) {
  const fs::path file = Home() / "soils.sxg";
  EXPECT_FALSE(Edit([&](CRefCmnGeologyListDlg& d) {
    CSheetGrid& grid = Grid(d);
    grid.SetActiveCell(1, 2);
    Press(d, 4220);
    ASSERT_EQ(grid.MaxRows(), 4);
    EXPECT_EQ(grid.Text(1, 3), "風化岩");
    TypeIntoCell(grid, 1, 2, "nendo");
    TestUi().ExpectFileDialog(file);
    Press(d, 4258);
    EXPECT_EQ(Ctl<CExpEdit>(d, 4255)->text().toStdString(), file.string());
    Press(d, 2);  // saved: closing asks nothing
  }));
  ASSERT_EQ(table_.rows.size(), 4u);
  EXPECT_EQ(table_.rows[1].name, "nendo");
  EXPECT_EQ(table_.rows[1].phiSat, kNoValue);
  EXPECT_EQ(table_.rows[2], (Row{"風化岩", 19, 30, 20, 20, 28, 15}));
  EXPECT_EQ(SystemConfig::GetLastGeology(), file.string());

  CRefGeology reloaded;
  ASSERT_TRUE(reloaded.ReadGeology(file.string(), false));
  ASSERT_EQ(reloaded.rows.size(), 4u);
  EXPECT_EQ(reloaded.rows[0], table_.rows[0]);
  EXPECT_EQ(reloaded.rows[2], (Row{"風化岩", 19, 30, 20, 20, 28, 15}));
}

TEST_F(GeologyListTest, AddAndDeleteKeepEveryOtherRowWhole) {
  const struct {
    MsgResult answer;
    std::size_t rowsLeft;
  } cases[] = {{MsgResult::Ok, 3}, {MsgResult::Cancel, 4}};
  for (const auto& c : cases) {
    CRefGeology opened;
    opened.Copy(table_);
    Edit([&](CRefCmnGeologyListDlg& d) {
      CSheetGrid& grid = Grid(d);
      Press(d, 4219);
      ASSERT_EQ(grid.MaxRows(), 4);
      EXPECT_EQ(grid.Text(1, 4), "");
      grid.SetActiveCell(1, 3);
      TestUi().ExpectMessageBox(c.answer, "「砂質土」 を削除してよろしいですか？");
      Press(d, 4221);
      EXPECT_EQ(TestUi().LastMessageBox().caption, "削除");
      EXPECT_EQ(grid.MaxRows(), static_cast<int>(c.rowsLeft));
      EXPECT_EQ(grid.Text(1, 2), "風化岩");
      TestUi().ExpectMessageBox(MsgResult::No, kUnsavedQuestion);
      Press(d, 2);
    });
    EXPECT_TRUE(table_.IsSame(opened));  // No puts the table back as it was opened
  }
}

// Yes saves into the last soil file, except into the default one, which is refused.
TEST_F(GeologyListTest, ClosingQuestionSavesIntoTheLastFileButNeverTheDefault) {
  SystemConfig::SetLastGeology(SystemConfig::GetDefaultGeology());
  const fs::path file = Home() / "last.sxg";
  EXPECT_TRUE(Edit([&](CRefCmnGeologyListDlg& d) {
    TypeIntoCell(Grid(d), 4, 3, "31");
    TestUi().ExpectMessageBox(MsgResult::Yes, kUnsavedQuestion);
    TestUi().ExpectMessageBox(MsgResult::Ok,
                              "このファイルは読み取り専用です。別のファイル名で保存してください。");
    Press(d, 2);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(TestUi().LastMessageBox().caption, "土質設定");
    EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
    SystemConfig::SetLastGeology(file.string());
    TestUi().ExpectMessageBox(MsgResult::Yes, kUnsavedQuestion);
    Press(d, 2);
  }));
  EXPECT_EQ(TestUi().MessageBoxes().at(0).caption, "土質設定");
  EXPECT_FALSE(fs::exists(SystemConfig::GetDefaultGeology()));
  CRefGeology saved;
  ASSERT_TRUE(saved.ReadGeology(file.string(), false));
  EXPECT_EQ(saved.rows[2].phi, 31.0);
  EXPECT_EQ(saved.rows[0].cSat, 8.0);
}

// 保存, 初期値に戻す and Yes report a write that failed, remember nothing and leave the table
// unsaved, so that closing still asks. Each writes where a folder stands in the file's way.
TEST_F(GeologyListTest, AFailedWriteIsReportedAndTheTableStaysUnsaved) {
  const fs::path taken = Home() / "taken.sxg";
  fs::create_directories(taken);
  fs::create_directories(SystemConfig::GetDefaultGeology());
  const struct {
    const char* what;
    std::function<void(CRefCmnGeologyListDlg&)> write;
  } cases[] = {
      {"保存",
       [&](CRefCmnGeologyListDlg& d) {
         TestUi().ExpectFileDialog(taken);
         TestUi().ExpectMessageBox(MsgResult::Ok);
         Press(d, 4258);
         EXPECT_TRUE(SystemConfig::GetLastGeology().empty());
         EXPECT_TRUE(Ctl<CExpEdit>(d, 4255)->text().isEmpty());
       }},
      {"初期値に戻す",
       [](CRefCmnGeologyListDlg& d) {
         TestUi().ExpectMessageBox(MsgResult::Ok,
                                   "土質データを出荷時の設定に戻してよろしいですか？");
         TestUi().ExpectMessageBox(MsgResult::Ok);
         Press(d, 4259);
         EXPECT_EQ(Grid(d).MaxRows(), 17);
       }},
      {"Yes",
       [&](CRefCmnGeologyListDlg& d) {
         SystemConfig::SetLastGeology(taken.string());
         TestUi().ExpectMessageBox(MsgResult::Yes, kUnsavedQuestion);
         TestUi().ExpectMessageBox(MsgResult::Ok);
         Press(d, 2);
         EXPECT_TRUE(d.isVisible());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SystemConfig::ResetLastGeology();
    CRefGeology opened;
    opened.Copy(table_);
    EXPECT_FALSE(Edit([&](CRefCmnGeologyListDlg& d) {
      TypeIntoCell(Grid(d), 2, 1, "17");
      c.write(d);
      EXPECT_EQ(TestUi().LastMessageBox().text.rfind("XML : ", 0), 0u);
      TestUi().ExpectMessageBox(MsgResult::No, kUnsavedQuestion);
      Press(d, 2);
    }));
    EXPECT_TRUE(table_.IsSame(opened));
  }
}

TEST_F(GeologyListTest, ASaveThatCannotBeWrittenIsReported) {
  const fs::path locked = Home() / "locked";
  const fs::path plainFile = Home() / "plain";
  struct Case {
    const char* name;
    bool needsPermissions;  // root writes into read-only folders
    fs::path target;
  };
  const Case cases[] = {
      {"read-only folder", true, locked / "soils.sxg"},
      {"a file where the folder should be", false, plainFile / "soils.sxg"},
  };
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  WriteFileBytes(plainFile, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsPermissions && geteuid() == 0) continue;
    EXPECT_FALSE(Edit([&](CRefCmnGeologyListDlg& d) {
      TypeIntoCell(Grid(d), 2, 1, "17");
      TestUi().ExpectFileDialog(c.target);
      TestUi().ExpectMessageBox(MsgResult::Ok);
      Press(d, 4258);
      EXPECT_EQ(TestUi().LastMessageBox().text.rfind("XML : ", 0), 0u);
      TestUi().ExpectMessageBox(MsgResult::No, kUnsavedQuestion);
      Press(d, 2);
    }));
    EXPECT_TRUE(SystemConfig::GetLastGeology().empty());
    EXPECT_FALSE(fs::exists(c.target));
  }
  fs::permissions(locked, fs::perms::owner_all);
}

// 読込 of a file holding what the editor would not take: the box names the file, the value and its
// row; the table and the grid stay as they were, and the file is no longer the last one, as for
// any file that could not be read. A sound file then loads.
TEST_F(GeologyListTest, LoadRefusesAFileWithAValueTheEditorWouldNotTake) {
  const std::string kGammaT = "1行目（礫A）の[湿潤単位体積重量γt]の値";
  const struct {
    const char* fixture;
    std::string reason;
  } cases[] = {
      {"soil-gammat-abc.sxg", kGammaT + "「abc」は数値ではありません。"},
      {"soil-gammat-minus5.sxg", kGammaT + "「-5」は0より大きく100以下の数値ではありません。"},
      {"soil-size-abc.sxg", "[行数 DOSITU_SIZE]の値「abc」は0以上の整数ではありません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const fs::path file = Home() / c.fixture;
    fs::copy_file(fs::path(BRIXO_TESTS_DIR) / "data" / c.fixture, file,
                  fs::copy_options::overwrite_existing);
    SystemConfig::SetLastGeology((Home() / "mine.sxg").string());
    CRefGeology opened;
    opened.Copy(table_);
    EXPECT_FALSE(Edit([&](CRefCmnGeologyListDlg& d) {
      TestUi().ExpectFileDialog(file);
      TestUi().ExpectMessageBox(
          MsgResult::Ok,
          "土質設定ファイルを読み込めませんでした。土質定数の参考値は変わりません。\n" +
              file.string() + "\n" + c.reason);
      Press(d, 4256);
      EXPECT_EQ(TestUi().LastMessageBox().caption, GetAppTitle());
      EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
      CSheetGrid& grid = Grid(d);
      ASSERT_EQ(grid.MaxRows(), 3);
      EXPECT_EQ(grid.Text(1, 1), "表土");
      EXPECT_EQ(grid.Text(2, 1), "18.00");
      EXPECT_EQ(Ctl<CExpEdit>(d, 4257)->text(), "試験用");
      EXPECT_TRUE(Ctl<CExpEdit>(d, 4255)->text().isEmpty());
      SaveShot(d, std::string("CRefCmnGeologyListDlg-refused-") + c.fixture);
      ShotBox(TestUi().LastMessageBox(), std::string("refusal-") + c.fixture);
      Press(d, 2);  // nothing changed: nothing asked
    }));
    EXPECT_TRUE(table_.IsSame(opened));
  }

  const fs::path sound = Home() / "sound.sxg";
  CRefGeology soils;
  soils.comment = "読込用";
  soils.rows = {Row{"礫A", 20, 40, 0, 20, kNoValue, kNoValue}};
  ASSERT_TRUE(soils.WriteGeology(sound.string(), false));
  EXPECT_FALSE(Edit([&](CRefCmnGeologyListDlg& d) {
    TestUi().ExpectFileDialog(sound);
    Press(d, 4256);
    EXPECT_EQ(Grid(d).MaxRows(), 1);
    EXPECT_EQ(Ctl<CExpEdit>(d, 4255)->text().toStdString(), sound.string());
    Press(d, 2);  // loaded: closing asks nothing
  }));
  EXPECT_TRUE(table_.IsSame(soils));
}

// 読込 of a file whose first γt a comment splits, 1<!-- x -->8: the value is the element's whole
// text, 18, as any XML reader reads it, never the 8 after the comment.
TEST_F(GeologyListTest, LoadReadsAValueACommentSplitsWhole) {
  const fs::path file = Home() / "soil-gammat-comment-split.sxg";
  fs::copy_file(fs::path(BRIXO_TESTS_DIR) / "data" / "soil-gammat-comment-split.sxg", file);
  EXPECT_FALSE(Edit([&](CRefCmnGeologyListDlg& d) {
    TestUi().ExpectFileDialog(file);
    Press(d, 4256);
    EXPECT_TRUE(TestUi().MessageBoxes().empty());
    CSheetGrid& grid = Grid(d);
    ASSERT_EQ(grid.MaxRows(), 17);
    EXPECT_EQ(grid.Text(1, 1), "礫A");
    EXPECT_EQ(grid.Text(2, 1), "18.00");
    SaveShot(d, "CRefCmnGeologyListDlg-comment-split");
    Press(d, 2);  // loaded: closing asks nothing
  }));
  ASSERT_EQ(table_.rows.size(), 17U);
  EXPECT_EQ(table_.rows[0].gammaT, 18.0);
}

// The shown numbers keep the rules the soil file is read with, so the editor never writes a file
// it would refuse: a breach is named when the user leaves the cell, and 保存, 追加 and the closing
// question's Yes refuse while one stands. No discards it.
TEST_F(GeologyListTest, CellsKeepTheRulesTheSoilFileIsReadWith) {
  const struct {
    int col;
    const char* text;
    const char* breach;
  } cases[] = {
      {2, "-5", "2行目の湿潤単位体積重量γtには0より大きく100以下の数値を入力してください。"},
      {2, "abc", "2行目の湿潤単位体積重量γtには0より大きく100以下の数値を入力してください。"},
      {3, "1e300", "2行目の飽和単位体積重量γsatには0より大きく100以下の数値を入力してください。"},
      {4, "90", "2行目の内部摩擦角φには0以上90未満の数値を入力してください。"},
      {5, "-1", "2行目の粘着力cには0以上100000以下の数値を入力してください。"},
  };
  SystemConfig::SetLastGeology((Home() / "last.sxg").string());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("column ") + std::to_string(c.col) + " " + c.text);
    CRefGeology opened;
    opened.Copy(table_);
    EXPECT_FALSE(Edit([&](CRefCmnGeologyListDlg& d) {
      CSheetGrid& grid = Grid(d);
      grid.setFocus();
      grid.SetActiveCell(c.col, 2);
      grid.SetText(SheetBlock(c.col, 2), QString::fromUtf8(c.text));
      TestUi().ExpectMessageBox(MsgResult::Ok, c.breach);
      QTest::keyClick(&grid, Qt::Key_Down);
      EXPECT_EQ(grid.ActiveRow(), 2);
      if (&c == &cases[0]) SaveShot(d, "CRefCmnGeologyListDlg-rule-breach");
      for (const int button : {4258, 4219}) {  // 保存, 追加
        grid.SetActiveCell(1, 1);
        TestUi().ExpectMessageBox(MsgResult::Ok, c.breach);
        Press(d, button);
        EXPECT_EQ(grid.ActiveCol(), c.col);
        EXPECT_EQ(grid.ActiveRow(), 2);
      }
      EXPECT_EQ(grid.MaxRows(), 3);
      TestUi().ExpectMessageBox(MsgResult::Yes, kUnsavedQuestion);
      TestUi().ExpectMessageBox(MsgResult::Ok, c.breach);
      Press(d, 2);
      EXPECT_TRUE(d.isVisible());
      TestUi().ExpectMessageBox(MsgResult::No, kUnsavedQuestion);
      Press(d, 2);
    }));
    EXPECT_TRUE(TestUi().FileDialogs().empty());
    EXPECT_FALSE(fs::exists(Home() / "last.sxg"));
    EXPECT_TRUE(table_.IsSame(opened));
  }
}

// The picker hands back the active row as the user left it and never touches the table.
TEST_F(GeologyListTest, ThePickerHandsBackTheActiveRowAsTyped) {
  CRefGeology opened;
  opened.Copy(table_);
  ExpectModal<CRefCmnGeologyListDlg>([](CRefCmnGeologyListDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    TypeIntoCell(Grid(d), 2, 2, "21.5");
    QTest::mouseClick(Ctl<QPushButton>(d, 1), Qt::LeftButton);
  });
  const std::optional<Row> picked = CRefCmnGeologyListDlg::PickSoil(table_, nullptr);
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked, (Row{"風化岩", 21.5, 30, 20, 20, 28, 15}));
  EXPECT_TRUE(table_.IsSame(opened));

  ExpectModal<CRefCmnGeologyListDlg>(
      [](CRefCmnGeologyListDlg& d) { QTest::mouseClick(Ctl<QPushButton>(d, 2), Qt::LeftButton); });
  EXPECT_FALSE(CRefCmnGeologyListDlg::PickSoil(table_, nullptr));
  EXPECT_TRUE(TestUi().MessageBoxes().empty());
}

// The picker hands back no row that breaks a rule: 代入 names the cell and stays open.
TEST_F(GeologyListTest, ThePickerHandsBackNoRowThatBreaksARule) {
  ExpectModal<CRefCmnGeologyListDlg>([](CRefCmnGeologyListDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    CSheetGrid& grid = Grid(d);
    grid.SetText(SheetBlock(4, 3), "95");
    TestUi().ExpectMessageBox(MsgResult::Ok,
                              "3行目の内部摩擦角φには0以上90未満の数値を入力してください。");
    QTest::mouseClick(Ctl<QPushButton>(d, 1), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(grid.ActiveRow(), 3);
    QTest::mouseClick(Ctl<QPushButton>(d, 2), Qt::LeftButton);
  });
  EXPECT_FALSE(CRefCmnGeologyListDlg::PickSoil(table_, nullptr));
}

}  // namespace

/*
 * Tests the CAD import dialog and the Z_PtarvIn exports it fills. The first tests cover the
 * exports alone: queries refused before a case exists, the self-test text, the slip surface's
 * drawing object and the file-error texts. The dialog tests open a DXF through a scripted file
 * dialog, choose a layer per row, and may change the scale, offsets and fitted minimum. They then
 * press OK and read the module state back through ShapePoints. Every test starts from BridgeTest's
 * empty state, and files written to the temp directory are removed at the end.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "bridge/CadImportDlg.h"
#include "bridge/Z_PtarvIn.h"
#include "bridge/module/SlideDrawing.h"
#include "tests/bridge/BridgeTestSupport.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Fixture DXF files under the tests' directory that BRIXO_TESTS_DIR names.
const fs::path kCadData = fs::path(BRIXO_TESTS_DIR) / "data" / "cad";

// Until a shape creates a case, every query returns -1, even for kinds that exist. Kinds -1, 4, 5
// and 7 stay refused afterwards, and kind 6 stays refused while there is no terrain.
TEST_F(BridgeTest, QueriesRefuseUntilACaseIsSelectedAndOutsideTheirKinds) {
  for (const int kind : {0, 1, 2, 3, 6}) {
    EXPECT_EQ(Z_PtarvIn_GetShapeCount(kind), -1) << kind;
    EXPECT_EQ(Z_PtarvIn_GetCoordinats(kind, 0, nullptr, nullptr, nullptr), -1) << kind;
    char name[8] = "x";
    EXPECT_EQ(Z_PtarvIn_GetShapeName(kind, 0, name, sizeof name), -1) << kind;
  }
  EXPECT_EQ(Z_PtarvIn_GetSlidePointsCount(), 0);

  const double xs[] = {0, 10, 20};
  const double ys[] = {5, 4, 3};
  EXPECT_EQ(Z_PtarvIn_AddShape(6, 3, xs, ys), -1);
  EXPECT_EQ(Z_PtarvIn_AddShape(1, 3, xs, ys), 0);  // creates the case
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(1), 1);
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(6), -1);  // no terrain: no polygon list
  for (const int kind : {-1, 4, 5, 7}) EXPECT_EQ(Z_PtarvIn_GetShapeCount(kind), -1) << kind;
  char name[32] = {};
  // The return value is compared with strlen of the literal, so it counts bytes, not characters.
  EXPECT_EQ(Z_PtarvIn_GetShapeName(1, 0, name, sizeof name), static_cast<int>(strlen("地層境界")));
  EXPECT_STREQ(name, "地層境界");

  // n equal to the count writes nothing.
  double x[3] = {-1, -1, -1};
  double y[3] = {-1, -1, -1};
  // With a count of 1, index 1 is already out of range: the call returns -1 and leaves the buffers
  // untouched.
  EXPECT_EQ(Z_PtarvIn_GetCoordinats(1, 1, x, y, nullptr), -1);
  EXPECT_EQ(x[0], -1);
  ExpectPoints(ShapePoints(1, 0), {{0, 5}, {10, 4}, {20, 3}});

  // Exit empties the state, and the fixture's destructor calls Exit once more. After this point
  // every query refuses again.
  Z_PtarvIn_Exit();
  Z_PtarvIn_Exit();  // twice is harmless
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(1), -1);
}

TEST_F(BridgeTest, SelfTestAndSlipSurfaceDrawingObject) {
  char buffer[64];
  // The fixed text is cut to fit the buffer and kept terminated, so a 4-byte buffer holds three
  // characters and the terminator.
  EXPECT_EQ(Z_PtarvIn_Test(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "Z_PtarvIn.dll Test");
  char tiny[4];
  Z_PtarvIn_Test(tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "Z_P");

  const double xs[] = {0, 1, 2, 3, 4};
  const double ys[] = {0, 0, 1, 0, 0};
  const int styles[] = {0, 1, 0, 0, 0};
  // Style 1 at index 1 marks that point as the start of an arc through points 1 to 3. Asking for
  // index 2 therefore reports onArc 1 and the arc (1,0), (2,1), (3,0), which gives x[0] = 1, y[1]
  // = 1 and x[2] = 3. Index 5 equals the count and returns 0.
  EXPECT_EQ(Z_PtarvIn_SetSlideShape(5, xs, ys, styles), 5);
  ASSERT_EQ(Z_PtarvIn_GetSlidePointsCount(), 5);
  double x = 0;
  double y = 0;
  int onArc = -1;
  ZPtarvInArc arc{};
  EXPECT_EQ(Z_PtarvIn_GetSlidePoint(0, &x, &y, &onArc, &arc), 1);
  EXPECT_EQ(onArc, 0);
  EXPECT_EQ(Z_PtarvIn_GetSlidePoint(2, &x, &y, &onArc, &arc), 1);
  EXPECT_EQ(onArc, 1);
  EXPECT_EQ(arc.x[0], 1);
  EXPECT_EQ(arc.y[1], 1);
  EXPECT_EQ(arc.x[2], 3);
  EXPECT_EQ(Z_PtarvIn_GetSlidePoint(5, &x, &y, &onArc, &arc), 0);

  // The arc is traced through its middle: (1,0), (2,1), (3,0) is the upper half of a circle.
  const std::vector<CDPoint> traced = TraceArc({{CDPoint(1, 0), CDPoint(2, 1), CDPoint(3, 0)}});
  // Only the point count, the second point and the end are checked: the trace ends exactly on (3,
  // 0) and rises above y = 0.9 on the way.
  ASSERT_EQ(traced.size(), 5u);
  EXPECT_NEAR(traced[1].x, 2 - std::cos(2 * std::numbers::pi * 0.2), 1e-9);
  EXPECT_GT(traced[1].y, 0.9);
  EXPECT_NEAR(traced.back().x, 3, 1e-9);
}

// ENOTDIR and EISDIR share one text, and an errno with no text of its own, such as EXDEV, gets the
// unknown-cause text.
TEST(FileOpenFailureText, NamesTheCauseOfTheError) {
  EXPECT_EQ(FileOpenFailureText(ENOENT), "ファイルが見つかりませんでした。");
  EXPECT_EQ(FileOpenFailureText(EACCES), "ファイルにアクセスできませんでした。");
  EXPECT_EQ(FileOpenFailureText(EMFILE), "開いているファイル数の制限を超えました。");
  EXPECT_EQ(FileOpenFailureText(ENOTDIR), "パスの一部またはすべてが無効です。");
  EXPECT_EQ(FileOpenFailureText(EISDIR), "パスの一部またはすべてが無効です。");
  EXPECT_EQ(FileOpenFailureText(EXDEV), "原因不明のエラーです。");
}

// Open queues the path the scripted file dialog will return before clicking, so any message box
// the open raises must be queued before calling Open.
class CadImportDlgTest : public BridgeTest {
 protected:
  // Opens the file through "ファイルを開く"; the boxes the test expects are queued before.
  static void Open(CCadImportDlg& dlg, const fs::path& path) {
    TestUi().ExpectFileDialog(path);
    QTest::mouseClick(dlg.OpenButton(), Qt::LeftButton);
  }
  static QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
  }
  // The layer is selected by its shown text.
  static void Choose(CCadImportDlg& dlg, int row, const char* layer) {
    dlg.LayerCombo(row)->setCurrentText(QString::fromUtf8(layer));
  }
  static void PressOk(CCadImportDlg& dlg) { QTest::mouseClick(dlg.OkButton(), Qt::LeftButton); }
};

TEST_F(CadImportDlgTest, ListsTheLayersAndImportsTheChosenRows) {
  CCadImportDlg dlg(CCadImportDlg::Options{});
  ASSERT_TRUE(ShowActive(dlg));
  Open(dlg, kCadData / "section-r2000-cp932.dxf");
  // The file-dialog request the open made is checked for its filter, default extension and default
  // name.
  const FileDialogCall& call = TestUi().FileDialogs().back();
  EXPECT_EQ(call.request.filter, CCadImportDlg::kFilter);
  EXPECT_EQ(call.request.defaultExtension, "cfv");
  EXPECT_EQ(call.request.defaultName, "*.cfv");
  for (int row = 0; row < CCadImportDlg::kRows; ++row) {
    EXPECT_EQ(Items(*dlg.LayerCombo(row)),
              (QStringList{"(未設定)", "地形", "地層1", "地層2", "水位"}));
    EXPECT_EQ(dlg.LayerCombo(row)->currentIndex(), 0);
  }
  Choose(dlg, 0, "地形");
  Choose(dlg, 1, "地層1");
  Choose(dlg, 2, "水位");
  // The bottom level follows: the lowest y (3) less half the height (20 - 3), whole metres.
  EXPECT_EQ(dlg.BottomLevel(), -5);
  EXPECT_EQ(dlg.BottomEdit()->text(), "-5.000");
  SaveShot(dlg, "CCadImportDlg-section");
  PressOk(dlg);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Rows 0, 1 and 2 become shapes of kinds 0, 1 and 2. With no slide row chosen, kind 3 stays
  // empty, and the model bottom takes the dialog's value.
  ExpectPoints(ShapePoints(0, 0), {{0, 20}, {10.0005, 20}, {25.25, 14.5}, {40, 8}, {60, 8}});
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(1), 1);
  ExpectPoints(ShapePoints(2, 0), {{0, 12}, {60, 3}});
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(3), 0);
  EXPECT_EQ(Z_PtarvIn_GetModelBottom(), -5);
}

// Without the fitted minimum the offsets are disabled and the scale alone applies: (0, 9) and (60,
// 1.5) become (0, 18) and (120, 3).
TEST_F(CadImportDlgTest, ScalesOrShiftsTheLowerLeftExtentOntoTheOffsets) {
  CCadImportDlg dlg(CCadImportDlg::Options{});
  ASSERT_TRUE(ShowActive(dlg));
  Open(dlg, kCadData / "section-r2018.dxf");
  Choose(dlg, 0, "地形");
  Choose(dlg, 1, "地層2");
  EXPECT_FALSE(dlg.OffsetEdit(0)->isEnabled());
  // setText does not emit editingFinished, so the signal is emitted by hand to make the dialog
  // take the new scale.
  dlg.ScaleEdit()->setText("2");
  emit dlg.ScaleEdit()->editingFinished();
  PressOk(dlg);
  ExpectPoints(ShapePoints(1, 0), {{0, 18}, {120, 3}});

  CCadImportDlg shifted(CCadImportDlg::Options{});
  ASSERT_TRUE(ShowActive(shifted));
  Open(shifted, kCadData / "section-r2018.dxf");
  Choose(shifted, 0, "地形");
  Choose(shifted, 1, "地層2");
  QTest::mouseClick(shifted.FitMinimumCheck(), Qt::LeftButton);
  EXPECT_TRUE(shifted.OffsetEdit(0)->isEnabled());
  shifted.OffsetEdit(0)->setText("100");
  shifted.OffsetEdit(1)->setText("50");
  emit shifted.OffsetEdit(1)->editingFinished();
  // At scale 1 everything moves by (100, 48.5). (0, 9) lands on (100, 57.5) and (60, 1.5) on (160,
  // 50).
  PressOk(shifted);
  // The extents' lower left (0, 1.5) lands on (100, 50).
  ExpectPoints(ShapePoints(1, 0), {{100, 57.5}, {160, 50}});
}

// A polyline that reaches left of both its ends: its minimum, not its first point, lands on the
// offset.
TEST_F(CadImportDlgTest, APolylineReachingPastItsEndsMapsItsMinimumToTheOffset) {
  // One polyline on layer G through (5,0), (−3,1) and (8,2). Its leftmost point is the middle one,
  // so the shift is +3 in x, which lands −3 on 0.
  const fs::path path = fs::path(testing::TempDir()) / "reaching-left.dxf";
  std::ofstream(path) << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\nG\n10\n5\n20\n0\n10\n-3\n20\n"
                         "1\n10\n8\n20\n2\n0\nENDSEC\n0\nEOF\n";
  CCadImportDlg dlg(CCadImportDlg::Options{});
  ASSERT_TRUE(ShowActive(dlg));
  Open(dlg, path);
  Choose(dlg, 0, "G");
  QTest::mouseClick(dlg.FitMinimumCheck(), Qt::LeftButton);
  PressOk(dlg);
  ExpectPoints(ShapePoints(0, 0), {{8, 0}, {0, 1}, {11, 2}});
  fs::remove(path);
}

// The terrain layer's LINEs, one drawn right to left, join into one line. Whether two pieces
// meet is judged where the points land: 0.0005 apart in the drawing is 0.5 m at a scale of 1000.
TEST_F(CadImportDlgTest, JoinsTheTerrainPiecesAndNamesWhereTheyDoNotMeet) {
  // Six lines along y = 0; the third runs from 3 back to 2. At scale 1, the 0.0005 step between 1
  // and 1.0005 is close enough to join. At scale 1000 it becomes the 0.5 m gap from 1000 to
  // 1000.5, which is why the point list keeps both ends.
  const fs::path path = fs::path(testing::TempDir()) / "pieces.dxf";
  {
    std::ofstream out(path);
    out << "0\nSECTION\n2\nENTITIES\n";
    const double pieces[][2] = {{0, 1}, {1.0005, 2}, {3, 2}, {4, 5}, {6, 7}, {8, 9}};
    for (const auto& [from, to] : pieces) {
      out << "0\nLINE\n8\nG\n10\n" << from << "\n20\n0\n11\n" << to << "\n21\n0\n";
    }
    out << "0\nENDSEC\n0\nEOF\n";
  }
  CCadImportDlg dlg(CCadImportDlg::Options{});
  ASSERT_TRUE(ShowActive(dlg));
  Open(dlg, path);
  // The notice stays hidden until a row has a layer chosen.
  EXPECT_FALSE(dlg.NoticeLabel()->isVisible());
  Choose(dlg, 0, "G");
  EXPECT_EQ(dlg.NoticeLabel()->text().toStdString(),
            "地形: レイヤ「G」の線 6 本をつないだ 1 本 (x = 0.000 ～ 9.000) を取り込みます。\n"
            "　つながっていない所は直線で結びます: (3.000, 0.000) と (4.000, 0.000) の間、"
            "(5.000, 0.000) と (6.000, 0.000) の間、(7.000, 0.000) と (8.000, 0.000) の間");
  dlg.ScaleEdit()->setText("1000");
  emit dlg.ScaleEdit()->editingFinished();
  // At scale 1000 there are four gaps. The notice lists the first three and counts the fourth as
  // "ほか 1 か所".
  EXPECT_EQ(dlg.NoticeLabel()->text().toStdString(),
            "地形: レイヤ「G」の線 6 本をつないだ 1 本 (x = 0.000 ～ 9000.000) を取り込みます。\n"
            "　つながっていない所は直線で結びます: (1000.000, 0.000) と (1000.500, 0.000) の間、"
            "(3000.000, 0.000) と (4000.000, 0.000) の間、(5000.000, 0.000) と (6000.000, 0.000) "
            "の間 ほか 1 か所");
  SaveShot(dlg, "CCadImportDlg-gaps");
  PressOk(dlg);
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(0), 1);
  ExpectPoints(ShapePoints(0, 0), {{0, 0},
                                   {1000, 0},
                                   {1000.5, 0},
                                   {2000, 0},
                                   {3000, 0},
                                   {4000, 0},
                                   {5000, 0},
                                   {6000, 0},
                                   {7000, 0},
                                   {8000, 0},
                                   {9000, 0}});
  fs::remove(path);
}

// "A" and "\U+0041" are one layer: offered once, and choosing it takes its lines once.
TEST_F(CadImportDlgTest, OffersALayerOnceHoweverTheFileSpellsItsName) {
  // The layer table and the two lines name the layer both ways. Both lines go into row 1, the
  // second as shape 1, unchanged at scale 1.
  const fs::path path = fs::path(testing::TempDir()) / "spellings.dxf";
  std::ofstream(path) << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n0\nLAYER\n"
                         "2\n\\U+0041\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                         "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n9\n21\n1\n"
                         "0\nLINE\n8\n\\U+0041\n10\n0\n20\n2\n11\n9\n21\n3\n0\nENDSEC\n0\nEOF\n";
  CCadImportDlg dlg(CCadImportDlg::Options{});
  ASSERT_TRUE(ShowActive(dlg));
  Open(dlg, path);
  EXPECT_EQ(Items(*dlg.LayerCombo(1)), (QStringList{"(未設定)", "A"}));
  Choose(dlg, 1, "A");
  PressOk(dlg);
  ASSERT_EQ(Z_PtarvIn_GetShapeCount(1), 2);
  ExpectPoints(ShapePoints(1, 1), {{0, 2}, {9, 3}});
  fs::remove(path);
}

// Each bad file raises a warning with the caption and text shown here, and the layer chosen from
// the earlier good file stays selected. VerifyAllAnswered confirms the queued box was actually
// shown.
TEST_F(CadImportDlgTest, RefusesFilesItCannotReadAndKeepsWhatItShows) {
  struct Case {
    fs::path file;
    std::string text;
  };
  const Case cases[] = {
      {kCadData / "missing.dxf", "ファイルが見つかりませんでした。"},
      {kCadData, "パスの一部またはすべてが無効です。"},
      {kCadData / "make_fixtures.py", "DXFファイル以外は読み込めません。"},
      {kCadData / "number-abc.dxf",
       "DXFファイルとして読めません。\n16行目: 数値として読めません: abc"},
      {kCadData / "truncated.dxf",
       "DXFファイルとして読めません。\n17行目: ファイルが途中で終わっています。"},
  };
  CCadImportDlg dlg(CCadImportDlg::Options{});
  ASSERT_TRUE(ShowActive(dlg));
  Open(dlg, kCadData / "section-r2018.dxf");
  Choose(dlg, 0, "地形");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    TestUi().ExpectMessageBox(MsgResult::Ok, c.text);
    Open(dlg, c.file);
    TestUi().VerifyAllAnswered();
    EXPECT_EQ(TestUi().LastMessageBox().caption, "CADファイル読み込み");
    EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
    EXPECT_EQ(dlg.LayerCombo(0)->currentText(), "地形");
  }
}

// A cfv file is refused with the message; only DXF is read.
TEST_F(CadImportDlgTest, ACfvFileIsRefusedWithTheMessage) {
  // A file with the cfv extension is refused with the same text as any other non-DXF file, and the
  // layer combo keeps only its "(未設定)" entry.
  const fs::path path = fs::path(testing::TempDir()) / "drawing.cfv";
  std::ofstream(path) << "cfv";
  CCadImportDlg dlg(CCadImportDlg::Options{});
  ASSERT_TRUE(ShowActive(dlg));
  TestUi().ExpectMessageBox(MsgResult::Ok, "DXFファイル以外は読み込めません。");
  Open(dlg, path);
  EXPECT_EQ(dlg.LayerCombo(0)->count(), 1);
  fs::remove(path);
}

// Escape leaves the dialog open. Return in the scale edit moves focus to the fitted-minimum check
// box, and Return on OK accepts.
TEST_F(CadImportDlgTest, EscapeDoesNotCloseAndEnterMovesOnUntilOk) {
  CCadImportDlg dlg(CCadImportDlg::Options{});
  ASSERT_TRUE(ShowActive(dlg));
  dlg.ScaleEdit()->setFocus();
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), dlg.FitMinimumCheck());
  dlg.OkButton()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // A count of 0 rather than −1 shows that OK created a case even though no rows were chosen.
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(0), 0);  // nothing chosen: an empty case
}

}  // namespace

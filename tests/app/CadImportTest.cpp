// CAD import through the program's real main window: File → CADデータ形式 → 読み込み, the import
// dialog scripted, the case filled, saved and opened again.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/document/DocumentFiles.h"
#include "app/frame/MainFrame.h"
#include "app/panes/PaneCase.h"
#include "app/view/BrixoView.h"
#include "bridge/CadImportDlg.h"
#include "core/base/AppIdentity.h"
#include "core/base/Utility.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/geometry/DPoly.h"
#include "core/section/SpGround.h"
#include "platform/qt/QtUi.h"
#include "stage/StageManage.h"
#include "tests/app/TestProgram.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/cad/EzdxfDrawing.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;

fs::path TestFolder() { return fs::path(std::getenv("BRIXO_HOME")); }
const fs::path kCadData = fs::path(BRIXO_TEST_DATA) / "cad";

// The ground of the fixture as make_fixtures.py wrote it.
const std::vector<std::pair<double, double>> kGround{
    {0.0, 20.0}, {10.0005, 20.0}, {25.25, 14.5}, {40.0, 8.0}, {60.0, 8.0}};

// The question before the sample case, which holds every part a section carries, loses them.
std::string FullReplacementQuestion(const std::string& caseName) {
  return "編集中のケース「" + caseName +
         "」の断面をCADデータで置き換えます。\n次のデータは消去されます。\n"
         "・地形線・地層線・水位線\n・地層認識の結果 (各地層の土質)\n・ブロック分割\n"
         "・対策工の配置範囲とロックボルト\n・すべての計算結果\n\n"
         "現場名・ケース名・備考と各ステップの計算条件・対策工諸元はそのまま残ります。\n"
         "よろしいですか？";
}

// Scripts the dialog: opens the file, chooses the layers of the terrain and strata rows, OK.
void ExpectImport(const fs::path& file, const char* terrain, const char* strata,
                  bool fitMinimum = false) {
  ExpectModal<CCadImportDlg>([=](CCadImportDlg& dlg) {
    ASSERT_TRUE(ShowActive(dlg));
    TestUi().ExpectFileDialog(file);
    QTest::mouseClick(dlg.OpenButton(), Qt::LeftButton);
    dlg.LayerCombo(0)->setCurrentText(QString::fromUtf8(terrain));
    dlg.LayerCombo(1)->setCurrentText(QString::fromUtf8(strata));
    if (fitMinimum) QTest::mouseClick(dlg.FitMinimumCheck(), Qt::LeftButton);
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  });
}

void ExpectGround(const CDPoly& ground, const std::vector<std::pair<double, double>>& points) {
  SCOPED_TRACE(ground.GetName());
  ASSERT_EQ(ground.GetSize(), static_cast<int>(points.size()));
  for (int i = 0; i < ground.GetSize(); ++i) {
    const auto [x, y] = points[static_cast<std::size_t>(i)];
    EXPECT_EQ(ground.GetAt(i)->x, RoundClickCoordinate(x)) << i;
    EXPECT_EQ(ground.GetAt(i)->y, RoundClickCoordinate(y)) << i;
  }
}

// Saves the document under name through 名前を付けて保存, starts a new one and opens the saved
// file again: its active case is the one that was saved.
void ExpectSavedAndOpenedAgainAsItIs(TestProgram& p, const char* name) {
  const fs::path path = TestFolder() / name;
  TestUi().ExpectFileDialog(path);
  p.Command(CMainFrame::kFileSaveAs)->trigger();
  CCase saved;
  saved.Copy(p.Core().GetActiveCase());
  p.Command(CMainFrame::kFileNew)->trigger();
  TestUi().ExpectFileDialog(path);
  p.Command(CMainFrame::kFileOpen)->trigger();
  EXPECT_TRUE(p.Core().GetActiveCase()->IsSame(&saved));
}

TEST(CadImport, TheFileMenuImportsAnEzdxfDrawingThatSavesAndReopensEqual) {
  TestProgram p;
  p.Frame().Documents().OnFileNew();
  CCase& active = *p.Core().GetActiveCase();
  ASSERT_EQ(active.GetInUse(), 0);
  const QImage empty = p.Frame().View().grab().toImage();

  ExpectModal<CCadImportDlg>([](CCadImportDlg& dlg) {
    ASSERT_TRUE(ShowActive(dlg));
    TestUi().ExpectFileDialog(kCadData / "section-r2000-cp932.dxf");
    QTest::mouseClick(dlg.OpenButton(), Qt::LeftButton);
    EXPECT_EQ(TestUi().FileDialogs().back().request.defaultExtension, "dxf");
    QStringList items;
    for (int i = 0; i < dlg.LayerCombo(0)->count(); ++i) items << dlg.LayerCombo(0)->itemText(i);
    EXPECT_EQ(items, (QStringList{"(未設定)", "地形", "地層1", "地層2", "水位"}));
    dlg.LayerCombo(0)->setCurrentText(QStringLiteral("地形"));
    dlg.LayerCombo(1)->setCurrentText(QStringLiteral("地層1"));
    SaveShot(dlg, "CCadImportDlg-program");
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  });
  // A case not in use is not asked about.
  p.Command(CMainFrame::kImportCad)->trigger();
  TestUi().VerifyAllAnswered();

  // 10.0005 rounds half up to 10.001.
  ExpectGround(active.GetGround(), kGround);
  EXPECT_DOUBLE_EQ(active.GetGround().GetAt(1)->x, 10.001);
  ASSERT_EQ(active.GetStratum().GetSize(), 1);
  EXPECT_EQ(active.GetStratum().GetAt(0)->GetName(), "No.1");
  EXPECT_EQ(active.GetStratum().GetAt(0)->GetSize(), 3);
  EXPECT_EQ(active.GetInUse(), 1);
  EXPECT_TRUE(active.IsModified());
  EXPECT_TRUE(p.Core().IsModify());
  EXPECT_NE(p.Frame().View().grab().toImage(), empty);
  QCoreApplication::sendPostedEvents();
  SaveShot(p.Frame(), "MainFrame-cad-import");

  ExpectSavedAndOpenedAgainAsItIs(p, "cad-import.qxmd");
}

TEST(CadImport, TheUtf8DrawingImportsTheSame) {
  TestProgram p;
  CCase& active = *p.Core().GetActiveCase();
  ExpectImport(kCadData / "section-r2018.dxf", "地形", "地層2");
  p.Command(CMainFrame::kImportCad)->trigger();
  ExpectGround(active.GetGround(), kGround);
  ASSERT_EQ(active.GetStratum().GetSize(), 1);
  EXPECT_EQ(active.GetStratum().GetAt(0)->GetSize(), 2);
}

// A ground far longer than the old 10,000-point buffers arrives whole.
TEST(CadImport, AGroundOf12000PointsImportsWhole) {
  const fs::path file = TestFolder() / "long-ground.dxf";
  {
    std::ofstream out(file);
    out << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\nG\n90\n12000\n";
    for (int i = 0; i < 12000; ++i) out << "10\n" << i * 0.5 << "\n20\n" << (i % 7) << "\n";
    out << "0\nENDSEC\n0\nEOF\n";
  }
  TestProgram p;
  ExpectImport(file, "G", "(未設定)");
  p.Command(CMainFrame::kImportCad)->trigger();
  const CDPoly& ground = p.Core().GetActiveCase()->GetGround();
  ASSERT_EQ(ground.GetSize(), 12000);
  EXPECT_EQ(ground.GetAt(11999)->x, 5999.5);
  EXPECT_EQ(ground.GetAt(11999)->y, 11999 % 7);
}

// A layer name that is 2,100 bytes in the file (cp1252 "é"), 4,200 in UTF-8: offered whole and
// imported, as a drawing within DXF's bounds.
TEST(CadImport, ALayerNameOfTwoThousandCharactersImports) {
  TestProgram p;
  const std::string name = [] {
    std::string text;
    for (int i = 0; i < 2100; ++i) text += "é";
    return text;
  }();
  ExpectModal<CCadImportDlg>([&name](CCadImportDlg& dlg) {
    ASSERT_TRUE(ShowActive(dlg));
    TestUi().ExpectFileDialog(kCadData / "dxf-long-line.dxf");
    QTest::mouseClick(dlg.OpenButton(), Qt::LeftButton);
    const int found = dlg.LayerCombo(0)->findText(QString::fromStdString(name));
    ASSERT_GT(found, 0);
    dlg.LayerCombo(0)->setCurrentIndex(found);
    SaveShot(dlg, "CCadImportDlg-long-layer-name");
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  });
  p.Command(CMainFrame::kImportCad)->trigger();
  TestUi().VerifyAllAnswered();
  ExpectGround(p.Core().GetActiveCase()->GetGround(), {{0, 0}, {1, 1}});
}

// The active case holds the sample, in use and saved, as in an engineer's open document.
CCase& SavedSampleCaseInUse(TestProgram& p) {
  CCase& active = *p.Core().GetActiveCase();
  FillSampleCase(active, 0);
  active.SetInUse(1);
  p.Core().ResetModify();
  return active;
}

// Surveyed coordinates beyond the section's limits are refused unless shifted to the offsets.
TEST(CadImport, AFarDrawingIsRefusedAndImportsWhenShifted) {
  const fs::path file = TestFolder() / "far-ground.dxf";
  std::ofstream(file) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nG\n10\n45000\n20\n120\n11\n45030\n"
                         "21\n110\n0\nENDSEC\n0\nEOF\n";
  TestProgram p;
  CCase& active = SavedSampleCaseInUse(p);
  CCase before;
  before.Copy(&active);

  ExpectImport(file, "G", "(未設定)");
  TestUi().ExpectMessageBox(MsgResult::Ok,
                            "CADデータの座標 45000 が ±9999.999 の範囲を超えています。\n"
                            "「地形座標の最小値を指定」で座標をずらして読み込んでください。");
  p.Command(CMainFrame::kImportCad)->trigger();
  TestUi().VerifyAllAnswered();
  EXPECT_TRUE(active.IsSame(&before));
  EXPECT_FALSE(p.Core().IsModify());

  ExpectImport(file, "G", "(未設定)", true);
  TestUi().ExpectMessageBox(MsgResult::Ok);  // the case in use is asked about once
  p.Command(CMainFrame::kImportCad)->trigger();
  TestUi().VerifyAllAnswered();
  ExpectGround(active.GetGround(), {{0, 10}, {30, 0}});
}

// An import that does not happen leaves the case as it was and unmodified.
TEST(CadImport, ACancelledImportChangesNothing) {
  struct Row {
    const char* what;
    bool dialogOk;
    std::optional<MsgResult> question;
  };
  const Row rows[] = {
      {"the dialog cancelled", false, std::nullopt},
      {"the question cancelled", true, MsgResult::Cancel},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TestProgram p;
    CCase& active = SavedSampleCaseInUse(p);
    CCase before;
    before.Copy(&active);
    if (row.dialogOk) {
      ExpectImport(kCadData / "section-r2018.dxf", "地形", "地層1");
    } else {
      ExpectModal<CCadImportDlg>(
          [](CCadImportDlg& dlg) { QTest::mouseClick(Ctl<QPushButton>(dlg, 2), Qt::LeftButton); });
    }
    if (row.question) {
      TestUi().ExpectMessageBox(*row.question,
                                FullReplacementQuestion(active.GetPrmJobsite().names[1]));
    }
    p.Command(CMainFrame::kImportCad)->trigger();
    TestUi().VerifyAllAnswered();
    EXPECT_TRUE(active.IsSame(&before));
    EXPECT_FALSE(p.Core().IsModify());
  }
}

// Shows the question as the program's own box shows it, for a person to look at.
void ShotQuestion(const MessageBoxCall& question, const std::string& name) {
  OnNextModal<QMessageBox>([name](QMessageBox& box) {
    SaveShot(box, name);
    QTest::mouseClick(box.button(QMessageBox::Cancel), Qt::LeftButton);
  });
  QtUi().MessageBox(question.text, question.caption, question.buttons, question.icon);
}

// The example's case "測線 No.2", in use with blocks, bolts and results, takes a drawing that ezdxf
// wrote: a ground of four LINEs, 450 stratum lines, a water line of two LINEs with a small gap,
// among 302 layers. The question says what goes; the site data and every condition stay; the
// ground and the water arrive joined, 400 stratum lines with them, and the dialog said so.
TEST(CadImportOutsideTest, TheExampleCaseKeepsItsInputsAndTakesTheJoinedSection) {
  const fs::path drawing = TestFolder() / "line-ground.dxf";
  ASSERT_TRUE(WriteDxfWithEzdxf("write_import_drawing.py", drawing));
  TestProgram p;
  ASSERT_TRUE(p.Frame().Documents().OpenDocumentPath(fs::path(BRIXO_RESOURCES) / "Example.qxmd"));
  CCase& active = *p.Core().GetActiveCase();
  ASSERT_EQ(active.GetPrmJobsite().names[1], "測線 No.2");
  CReinfRange& range = active.GetPrmReinf().ranges[0];
  range.start = CDPoint(13, 6);
  range.end = CDPoint(18, 10);
  CCase before;
  before.Copy(&active);
  const CCase::SectionDependents held = active.HeldSectionDependents();
  ASSERT_TRUE(held.lines && held.strata && held.blocks && held.arrangement && held.results);

  ExpectModal<CCadImportDlg>([&](CCadImportDlg& dlg) {
    ASSERT_TRUE(ShowActive(dlg));
    TestUi().ExpectFileDialog(drawing);
    QTest::mouseClick(dlg.OpenButton(), Qt::LeftButton);
    for (int row = 0; row < CCadImportDlg::kRows; ++row) {
      EXPECT_EQ(dlg.LayerCombo(row)->count(), 1 + 302) << "every layer with entities";
    }
    dlg.LayerCombo(0)->setCurrentText(QStringLiteral("GROUND"));
    dlg.LayerCombo(1)->setCurrentText(QStringLiteral("STRATA"));
    dlg.LayerCombo(2)->setCurrentText(QStringLiteral("WATER"));
    EXPECT_TRUE(dlg.NoticeLabel()->isVisible());
    EXPECT_EQ(
        dlg.NoticeLabel()->text().toStdString(),
        "地形: レイヤ「GROUND」の線 4 本をつないだ 1 本 (x = 0.000 ～ 70.000) を取り込みます。\n"
        "地層: レイヤ「STRATA」の線 450 本のうち、先頭の 400 本を取り込みます。"
        "残りの 50 本は取り込みません。\n"
        "水位: レイヤ「WATER」の線 2 本をつないだ 1 本 (x = 0.000 ～ 70.000) を取り込みます。\n"
        "　つながっていない所は直線で結びます: (30.000, 15.000) と (31.000, 15.500) の間");
    SaveShot(dlg, "CCadImportDlg-line-ground");
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  });
  TestUi().ExpectMessageBox(MsgResult::Ok, FullReplacementQuestion("測線 No.2"));
  p.Command(CMainFrame::kImportCad)->trigger();
  TestUi().VerifyAllAnswered();
  const MessageBoxCall question = TestUi().LastMessageBox();
  EXPECT_EQ(question.buttons, MsgButtons::OkCancel);
  EXPECT_EQ(question.icon, MsgIcon::Question);
  ShotQuestion(question, "ImportCad-question");

  // The section: joined ground and water, the first 400 stratum lines.
  ExpectGround(active.GetGround(), {{0, 10}, {15, 10}, {35, 25}, {55, 32}, {70, 32}});
  ExpectGround(active.GetWater(), {{0, 8}, {30, 15}, {31, 15.5}, {70, 24}});
  const CDPolyArray& strata = active.GetStratum();
  ASSERT_EQ(strata.GetSize(), 400);
  EXPECT_EQ(strata.GetAt(399)->GetName(), "No.400");
  ExpectGround(*strata.GetAt(399), {{0, 2.01}, {35, 12.01}, {70, 20.01}});
  EXPECT_EQ(active.GetWater().GetColor(), before.GetWater().GetColor());

  // Kept: the site data and the conditions of every step, the bar and its values.
  EXPECT_TRUE(active.GetPrmJobsite().IsSame(before.GetPrmJobsite()));
  EXPECT_EQ(active.GetPrmJobsite().names[0], "サンプル現場");
  EXPECT_TRUE(active.GetPrmStab().IsSame(before.GetPrmStab()));
  EXPECT_TRUE(active.GetPrmSlide().IsSame(before.GetPrmSlide()));
  EXPECT_TRUE(active.GetPrmShear().IsSame(before.GetPrmShear()));
  CPrmReinf reinfWithoutRanges;
  reinfWithoutRanges.Copy(before.GetPrmReinf());
  InitRanges(reinfWithoutRanges.ranges);
  EXPECT_TRUE(active.GetPrmReinf().IsSame(reinfWithoutRanges));
  EXPECT_EQ(active.GetPrmReinf().stdBar.kei, "D22");
  const CResFocus& focus = active.GetResFocus();
  EXPECT_EQ(focus.count, before.GetResFocus().count);
  EXPECT_EQ(focus.unitWord, before.GetResFocus().unitWord);
  EXPECT_EQ(focus.capacity, before.GetResFocus().capacity);
  EXPECT_EQ(focus.requiredFsRN, before.GetResFocus().requiredFsRN);

  // Gone: what was built on the old section.
  const CCase::SectionDependents after = active.HeldSectionDependents();
  EXPECT_TRUE(after.lines);
  EXPECT_FALSE(after.strata || after.blocks || after.slideSurface || after.arrangement ||
               after.results);
  EXPECT_EQ(active.GetGround().GetPolyArray(), nullptr);
  EXPECT_EQ(active.GetBlockList().GetBlockSize(), 0);
  EXPECT_EQ(active.GetReinfArrange().GetSize(), 0);
  EXPECT_FALSE(active.GetPrmReinf().ranges[0].start.IsValid());
  EXPECT_TRUE(p.Core().IsModify());
  QCoreApplication::sendPostedEvents();
  SaveShot(p.Frame(), "MainFrame-cad-import-line-ground");

  // It is saved and opened again as it is.
  ExpectSavedAndOpenedAgainAsItIs(p, "line-ground.qxmd");
}

// The question lists only what the case holds, and a case that holds none of it is not asked.
TEST(CadImport, TheQuestionNamesWhatTheCaseHolds) {
  struct Row {
    const char* what;
    bool withGround;
    std::optional<std::string> question;
  };
  const Row rows[] = {
      {"a ground alone", true,
       "編集中のケース「測線 A」の断面をCADデータで置き換えます。\n次のデータは消去されます。\n"
       "・地形線・地層線・水位線\n\n"
       "現場名・ケース名・備考と各ステップの計算条件・対策工諸元はそのまま残ります。\n"
       "よろしいですか？"},
      {"site data alone", false, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TestProgram p;
    CCase& active = *p.Core().GetActiveCase();
    active.GetPrmJobsite().names = {"現場 A", "測線 A", "備考 A"};
    if (row.withGround) active.GetGround().CopyPoints(std::vector<CDPoint>{{0, 5}, {10, 6}});
    active.SetInUse(1);
    ExpectImport(kCadData / "section-r2018.dxf", "地形", "(未設定)");
    if (row.question) TestUi().ExpectMessageBox(MsgResult::Ok, *row.question);
    p.Command(CMainFrame::kImportCad)->trigger();
    TestUi().VerifyAllAnswered();
    ExpectGround(active.GetGround(), kGround);
    EXPECT_EQ(active.GetPrmJobsite().names[2], "備考 A");
  }
}

// Half up at the third decimal, negative halves toward zero, 0 unchanged.
TEST(CadImport, RoundsHalfUpAtTheThirdDecimal) {
  EXPECT_DOUBLE_EQ(RoundClickCoordinate(1.2345), 1.235);
  EXPECT_DOUBLE_EQ(RoundClickCoordinate(-1.2345), -1.234);
  EXPECT_EQ(RoundClickCoordinate(0.0), 0.0);
}

// Like the XML import, 読み込み waits while a modeless dialog holds the case.
TEST(CadImport, WaitsWhileAModelessDialogHoldsTheCase) {
  TestProgram p;
  FillSampleCase(*p.Core().GetActiveCase(), 0);
  QPointer<QDialog> dialog = new QDialog(&p.Frame());
  p.Stage().Attach(ModelessDialog::Shape, dialog, {});
  p.Command(CMainFrame::kImportCad)->trigger();  // no script: a dialog would fail the test
  EXPECT_FALSE(p.Command(CMainFrame::kImportCad)->isEnabled());
  p.Send(FrameMsg::WM_CMD_COMMON_SHAPE_CLOSE, 0);
  EXPECT_TRUE(p.Command(CMainFrame::kImportCad)->isEnabled());
}

}  // namespace

// CAD output through the program's real main window: File → CADデータ形式 → 保存 and the data
// linkage of the stability dialog, with the saved drawing read back by ezdxf.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/document/DocumentFiles.h"
#include "app/frame/MainFrame.h"
#include "app/panes/PaneCase.h"
#include "bridge/Z_Tv5Gen6.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/section/SpWater.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/ResStab2.h"
#include "platform/cad/DxfReader.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdStabMultiFsDlg.h"
#include "stage/output/CadOutputDlg.h"
#include "stage/output/ExportSelectDlg.h"
#include "tests/app/TestProgram.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/cad/DxfDump.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Counted from zero, 7 is the position of "SLIDE_N" in kOutputLayers below; ArcsOn compares it
// with an arc's layer number.
constexpr int kSlideN = 7;

// Every drawing, PDF and fallback picture of these tests is written to the folder that BRIXO_HOME
// names.
fs::path TestFolder() { return fs::path(std::getenv("BRIXO_HOME")); }

// Counts the arcs on one layer of the drawing the dialog holds in memory, so a test can check the
// dialog's content without saving a file; entities of other kinds or on other layers are skipped.
std::size_t ArcsOn(const CCadOutputDlg& dlg, int layer) {
  std::size_t count = 0;
  for (const CadEntity& e : dlg.Control().Drawing().Entities()) {
    if (const auto* arc = std::get_if<CadArc>(&e); arc != nullptr && arc->layer == layer) ++count;
  }
  return count;
}

// LibreCAD's dxf2pdf draws the file with its own reader; the page goes to the screenshots as a
// picture. Its PDF states a page 1000 times too large, so the picture is made by size.
void DrawWithLibreCad(const fs::path& file, const std::string& name) {
  const char* shots = std::getenv("BRIXO_SCREENSHOTS");
  // An unset or empty BRIXO_SCREENSHOTS sends the pictures to the test folder instead.
  const fs::path folder = shots != nullptr && *shots != '\0' ? fs::path(shots) : TestFolder();
  fs::create_directories(folder);
  // dxf2pdf writes the PDF beside the drawing, under the drawing's name.
  fs::path pdfPath = file;
  pdfPath.replace_extension(".pdf");
  const QString pdf = QString::fromStdString(pdfPath.string());
  const OutsideProcess librecad = RunOutsideProcess(
      QStringLiteral(BRIXO_LIBRECAD),
      {QStringLiteral("dxf2pdf"), QStringLiteral("-a"), QString::fromStdString(file.string())},
      60000);
  // These ASSERTs return only from this helper; the calling test goes on with its remaining
  // checks.
  ASSERT_TRUE(librecad.ended);
  ASSERT_EQ(librecad.exitCode, 0) << librecad.errors.toStdString();
  // pdftoppm is looked for beside pdfinfo. -scale-to 900 sets the picture's size directly, so the
  // page size stated in the PDF does not matter, and -singlefile writes name + ".png" with no page
  // number, which is the file checked below.
  const OutsideProcess pdftoppm = RunOutsideProcess(
      QFileInfo(QStringLiteral(BRIXO_PDFINFO)).dir().filePath(QStringLiteral("pdftoppm")),
      {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-scale-to"),
       QStringLiteral("900"), pdf, QString::fromStdString((folder / name).string())},
      60000);
  ASSERT_TRUE(pdftoppm.ended);
  ASSERT_EQ(pdftoppm.exitCode, 0) << pdftoppm.errors.toStdString();
  EXPECT_TRUE(fs::is_regular_file(folder / (name + ".png")));
}

// The output dialog's 12 layers.
constexpr const char* kOutputLayers[] = {"GROUND",
                                         "STRATUM_LINE",
                                         "STRATUM_POLYGON",
                                         "GROUND_BLOCK",
                                         "STRATUM_LINE_BLOCK",
                                         "STRATUM_POLYGON_BLOCK",
                                         "BLOCK_CUT_LINE",
                                         "SLIDE_N",
                                         "SLIDE_L1",
                                         "WATER",
                                         "REINFORCEMENT",
                                         "GRID"};

// Our DXF reader, the one the CAD import uses, reads the drawing back: the 12 layers and, layer by
// layer, the same polylines (a closed one ends on its first point) in the same order.
void ExpectOurReaderReadsWhatEzdxfReads(const fs::path& file, const DxfDump& dump) {
  const DxfReadResult result = ReadDxfFile(file);
  const auto* error = std::get_if<DxfReadError>(&result);
  // gtest builds the streamed message only when the assertion fails, so *error is read only when
  // error is not null.
  ASSERT_EQ(error, nullptr) << DxfReadErrorText(*error);
  const DxfContent& content = std::get<DxfContent>(result);
  // operator[] creates an entry for each layer the reader returns, even one without polylines, so
  // the count check below sees an empty layer as present.
  std::map<std::string, std::vector<const DxfEntity*>> polylinesOf;
  for (const DxfLayerContent& layer : content.layers) {
    auto& polylines = polylinesOf[layer.name];
    for (const DxfEntity& e : layer.entities) {
      if (e.kind == DxfEntity::kPolyline) polylines.push_back(&e);
    }
  }
  for (const char* name : kOutputLayers) EXPECT_EQ(polylinesOf.count(name), 1U) << name;
  // Per layer, how many of ezdxf's polylines have been matched so far: the n-th LWPOLYLINE ezdxf
  // lists on a layer is paired with the n-th polyline our reader found there.
  std::map<std::string, std::size_t> taken;
  for (const DxfRecord& expected : dump.Of("LWPOLYLINE")) {
    const std::size_t index = taken[expected.Layer()]++;
    const auto& polylines = polylinesOf[expected.Layer()];
    ASSERT_LT(index, polylines.size()) << expected.Layer();
    const std::vector<CadPoint>& points = polylines[index]->points;
    // Field 3 of the dump record is the vertex count and field 1 the closed flag; the coordinates
    // start at field 4, x and y alternating.
    const auto count = static_cast<std::size_t>(std::stoi(expected.fields.at(3)));
    const bool closed = expected.fields.at(1) == "1";
    ASSERT_EQ(points.size(), count + (closed ? 1 : 0)) << expected.Layer() << " #" << index;
    for (std::size_t i = 0; i < points.size(); ++i) {
      // The index wraps around the count, so the extra point of a closed polyline is compared with
      // the first vertex: a closed triangle has count 3, the reader gives 4 points, and i = 3
      // gives k = 0.
      const std::size_t k = i % count;
      EXPECT_DOUBLE_EQ(points[i].x, expected.Number(4 + 2 * k)) << expected.Layer() << " " << i;
      EXPECT_DOUBLE_EQ(points[i].y, expected.Number(5 + 2 * k)) << expected.Layer() << " " << i;
    }
  }
  // A polyline our reader found that ezdxf does not list leaves taken below the reader's count for
  // that layer.
  for (const auto& [layer, polylines] : polylinesOf) {
    EXPECT_EQ(taken[layer], polylines.size()) << layer << ": polylines ezdxf does not see";
  }
}

TEST(CadOutputOutsideTest, TheFileMenuSavesTheSampleCaseAsDxf) {
  TestProgram p;
  FillSampleCase(*p.Core().GetActiveCase(), 0);
  const fs::path file = TestFolder() / "section.dxf";
  ASSERT_TRUE(p.Command(CMainFrame::kExportCad)->isEnabled());
  ExpectModal<CCadOutputDlg>([&file](CCadOutputDlg& dlg) {
    const CSheetGrid& grid = *Ctl<CSheetGrid>(dlg, 3080);
    for (int row = 1; row <= CCadOutputDlg::kLayerCount; ++row) {
      // Grid rows 3 and 6 are the positions of STRATUM_POLYGON and STRATUM_POLYGON_BLOCK in
      // kOutputLayers; they start at "0", which is why the file holds no HATCH.
      EXPECT_EQ(grid.Value(1, row), row == 3 || row == 6 ? "0" : "1") << row;
    }
    EXPECT_EQ(Ctl<QComboBox>(dlg, 3082)->currentIndex(), 1);
    EXPECT_EQ(Ctl<QComboBox>(dlg, 3083)->currentText(), "1:100");
    SaveShot(dlg, "CCadOutputDlg_file_menu");
    // The file dialog and the completion message come only after button 1 is pressed, so both
    // answers are queued before the click.
    TestUi().ExpectFileDialog(file);
    TestUi().ExpectMessageBox(MsgResult::Ok, "CAD出力が完了しました。");
    QTest::mouseClick(Ctl<QPushButton>(dlg, 1), Qt::LeftButton);
  });
  p.Command(CMainFrame::kExportCad)->trigger();
  TestUi().VerifyAllAnswered();

  const DxfDump dump = ReadDxfWithEzdxf(file);
  ASSERT_NE(dump.First("AUDIT"), nullptr);
  EXPECT_EQ(dump.First("AUDIT")->fields.at(0), "0");
  std::set<std::string> layers;
  for (const DxfRecord& r : dump.Of("LAYER")) layers.insert(r.fields.at(0));
  for (const char* name : kOutputLayers) EXPECT_EQ(layers.count(name), 1U) << name;
  EXPECT_TRUE(dump.Of("HATCH").empty()) << "the polygon layers start off";
  EXPECT_FALSE(dump.Of("ARC", "SLIDE_N").empty());
  EXPECT_FALSE(dump.Of("LWPOLYLINE", "GROUND").empty());
  ExpectOurReaderReadsWhatEzdxfReads(file, dump);
  DrawWithLibreCad(file, "CadOutput_librecad");
}

// The example document as a user opens it: the drawing of each of two cases, one of eight blocks
// and one of six, read by ezdxf, holds the case's water line on WATER and each of the n + 1 block
// cuts once on BLOCK_CUT_LINE. LibreCAD draws each for a person to look at.
TEST(CadOutputOutsideTest, TheExamplesDrawingsHoldTheWaterLineAndEachBlockCutOnce) {
  TestProgram p;
  ASSERT_TRUE(p.Frame().Documents().OpenDocumentPath(fs::path(BRIXO_RESOURCES) / "Example.qxmd"));
  // Slot 4 and then slot 0, chosen through the case pane's buttons as a user would.
  for (const int slot : {4, 0}) {
    SCOPED_TRACE(slot);
    QTest::mouseClick(&p.Frame().CasePane().CaseButton(slot), Qt::LeftButton);
    ASSERT_EQ(p.Core().GetCaseArray().GetActiveCaseID(), slot);
    CCase& shown = *p.Core().GetActiveCase();
    const fs::path file = TestFolder() / ("example-case-" + std::to_string(slot) + ".dxf");
    ExpectModal<CCadOutputDlg>([&file](CCadOutputDlg& dlg) {
      TestUi().ExpectFileDialog(file);
      TestUi().ExpectMessageBox(MsgResult::Ok, "CAD出力が完了しました。");
      QTest::mouseClick(Ctl<QPushButton>(dlg, 1), Qt::LeftButton);
    });
    p.Command(CMainFrame::kExportCad)->trigger();
    TestUi().VerifyAllAnswered();
    const DxfDump dump = ReadDxfWithEzdxf(file);

    const CSpWater& water = shown.GetWater();
    const auto waterLines = dump.Of("LWPOLYLINE", "WATER");
    ASSERT_EQ(waterLines.size(), 1U);
    // Field 3 is the vertex count, so the file's single water polyline must have exactly as many
    // points as the case's water line.
    ASSERT_EQ(waterLines[0].Number(3), water.GetSize());
    for (int i = 0; i < water.GetSize(); ++i) {
      EXPECT_EQ(waterLines[0].Number(4 + 2 * static_cast<std::size_t>(i)), water.GetAt(i)->x);
      EXPECT_EQ(waterLines[0].Number(5 + 2 * static_cast<std::size_t>(i)), water.GetAt(i)->y);
    }

    const CBlockList& blocks = shown.GetBlockList();
    std::set<double> edges;
    for (int i = 0; i < blocks.GetBlockSize(); ++i) {
      edges.insert(blocks.GetBlockPtr(i)->GetLeftX());
      edges.insert(blocks.GetBlockPtr(i)->GetRightX());
    }
    // Blocks that touch share an edge, so n blocks give n + 1 distinct x values: eight blocks give
    // nine.
    EXPECT_EQ(edges.size(), static_cast<std::size_t>(blocks.GetBlockSize()) + 1);
    std::multiset<double> cuts;
    for (const DxfRecord& line : dump.Of("LWPOLYLINE", "BLOCK_CUT_LINE")) {
      // Each cut is a two-point polyline whose two x values are equal.
      ASSERT_EQ(line.fields.at(3), "2");
      EXPECT_EQ(line.Number(4), line.Number(6)) << "a vertical line";
      cuts.insert(line.Number(4));
    }
    // Comparing a multiset with a set of distinct values fails if a cut is drawn twice or if one
    // is left out.
    EXPECT_EQ(cuts, std::multiset<double>(edges.begin(), edges.end()));
    DrawWithLibreCad(file, "CadOutput_example_case_" + std::to_string(slot));
  }
}

// データ連携 → CAD 出力 stores the checks before the CAD dialog builds the slip surfaces, and the
// CAD dialog opens for the linkage.
TEST(CadOutput, TheDataLinkageOpensTheCadDialogWithTheChecksStored) {
  TestProgram p;
  CCase& active = *p.Core().GetActiveCase();
  FillSampleCase(active, 0);
  // Both checks are cleared first, so the {1, 0} expected at the end can only come from the
  // linkage storing them.
  active.GetResStab2().slideTopArc = {0, 0};
  // The handlers are queued in the order in which the dialogs open: the stability dialog, then the
  // export choice, then the CAD dialog.
  ExpectModal<CCmdStabMultiFsDlg>([](CCmdStabMultiFsDlg& dlg) {
    QTest::mouseClick(Ctl<QPushButton>(dlg, 5437), Qt::LeftButton);
    QTest::mouseClick(Ctl<QPushButton>(dlg, 2), Qt::LeftButton);
  });
  ExpectModal<CExportSelectDlg>([](CExportSelectDlg& dlg) {
    EXPECT_FALSE(Ctl<QCheckBox>(dlg, 3122)->isChecked());
    // The CAD choice starts unchecked; ticking it is what leads to the CAD dialog.
    Ctl<QCheckBox>(dlg, 3122)->setChecked(true);
    QTest::mouseClick(Ctl<QPushButton>(dlg, 3120), Qt::LeftButton);
  });
  ExpectModal<CCadOutputDlg>([](CCadOutputDlg& dlg) {
    const CSheetGrid& grid = *Ctl<CSheetGrid>(dlg, 3080);
    // In the linkage the rows at positions 1, 2, 3 and 11 of kOutputLayers are locked at "0", so
    // the user cannot turn those layers on.
    for (const int row : {1, 2, 3, 11}) {
      EXPECT_TRUE(grid.Lock(1, row)) << row;
      EXPECT_EQ(grid.Value(1, row), "0") << row;
    }
    EXPECT_GT(ArcsOn(dlg, kSlideN), 0U) << "the checked top arc";
    SaveShot(dlg, "CCadOutputDlg_linkage");
    // Button 2 closes the dialog without saving, so neither a file dialog nor a completion message
    // is queued.
    QTest::mouseClick(Ctl<QPushButton>(dlg, 2), Qt::LeftButton);
  });
  // The whole chain of three dialogs starts from this one frame message.
  p.Send(FrameMsg::WM_CMD_STAB_STABILITY);
  TestUi().VerifyAllAnswered();
  // Only the first check was stored by the time the CAD dialog built its arcs, which ArcsOn
  // confirmed above.
  EXPECT_EQ(active.GetResStab2().slideTopArc, (std::array<int, 2>{1, 0}));
}

}  // namespace

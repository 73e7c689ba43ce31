// The screenshots of the user manual (docs/manual/images), made from the example document through
// the program's real main window and dialogs, so that they can be made again when a dialog
// changes. Not a CTest test: scripts/manual-screenshots runs it with BRIXO_SCREENSHOTS set to the
// manual's image folder and the scale factor the manual's pages are sharp at.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/document/DocumentFiles.h"
#include "app/frame/MainFrame.h"
#include "app/panes/PaneFlow.h"
#include "bridge/CadImportDlg.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/stability/BlockList.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdCmnJobsiteDlg.h"
#include "stage/dialogs/CmdCmnShapeDlg.h"
#include "stage/dialogs/CmdCmnSoilDlg.h"
#include "stage/dialogs/CmdDrainArrangeDlg.h"
#include "stage/dialogs/CmdShearFitDlg.h"
#include "stage/dialogs/CmdShearFocusDlg.h"
#include "stage/dialogs/CmdShearReslutDlg.h"
#include "stage/dialogs/CmdSlidElementDlg.h"
#include "stage/dialogs/CmdSlideInputDlg.h"
#include "stage/dialogs/CmdSlideResultDlg.h"
#include "stage/dialogs/CmdStabBlockDlg.h"
#include "stage/dialogs/CmdStabMultiFsDlg.h"
#include "stage/dialogs/CmdStabMultiFsGyakuDlg.h"
#include "stage/dialogs/CmdStabPatternDlg.h"
#include "stage/dialogs/RefCondDlg.h"
#include "stage/dialogs/RefUnitFilterDlg.h"
#include "stage/dialogs/ResStabGraphMultiFsDlg.h"
#include "stage/output/PrnWordDlg.h"
#include "tests/app/FlowButtons.h"
#include "tests/app/TestProgram.h"
#include "tests/app/TutorialInProgram.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TutorialCase.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;

using namespace flow;

constexpr int kCancel = 2;
// The manual prints a screenshot at most as wide as its text, 642 px at 96 dpi: a window no wider
// than this prints its 9 pt screen text at 7 pt or more.
constexpr int kPrintWidth = 820;

// The window as narrow as the print wants, or as its layout allows.
void NarrowForPrint(QWidget& window) {
  if (window.width() <= kPrintWidth) return;
  window.resize(std::max(kPrintWidth, window.minimumSizeHint().width()), window.height());
  QCoreApplication::processEvents();
}

// The block dialog's side that the text explains: the division fields and the grid with its
// buttons, left of the drawing, which the main window's step 2 shows (figure 5-1). Its grid keeps
// the dialog wider than the print wants.
void SaveBlockTable(QWidget& blockDialog, const std::string& name) {
  const auto* grid = blockDialog.findChild<CSheetGrid*>();
  ASSERT_NE(grid, nullptr);
  constexpr int kMargin = 8;
  const int right = grid->mapTo(&blockDialog, QPoint(grid->width(), 0)).x() + kMargin;
  SaveShot(blockDialog, name, QRect(0, 0, right, blockDialog.height()));
}

// Saves the screenshot of the window at the width the print wants.
void SaveForPrint(QWidget& window, const std::string& name) {
  NarrowForPrint(window);
  SaveShot(window, name);
}
constexpr int kCalculate = 5256;

class ManualScreenshots : public testing::Test {
 protected:
  ManualScreenshots() {
    EXPECT_TRUE(
        p_.Frame().Documents().OpenDocumentPath(fs::path(BRIXO_RESOURCES) / "Example.qxmd"));
    p_.Frame().resize(kPrintWidth, 640);
    EXPECT_TRUE(ShowActive(p_.Frame()));
  }

  CCase& Case() { return *p_.Core().GetActiveCase(); }

  // Shoots the next modal dialog of that class, which the flow button opens, and cancels it.
  template <typename Dialog>
  void ShootModal(Step step, int button, const std::string& name) {
    ExpectModal<Dialog>([&name](Dialog& d) {
      ASSERT_TRUE(ShowActive(d));
      SaveForPrint(d, name);
      Press(d, kCancel);
    });
    p_.ClickFlowButton(step, button);
  }

  // Shoots the modeless dialog that the flow button opens, and cancels it.
  template <typename Dialog, typename Shoot>
  void ShootModelessWith(Step step, int button, Shoot shoot) {
    p_.ClickFlowButton(step, button);
    const QList<Dialog*> open = p_.Frame().findChildren<Dialog*>();
    ASSERT_EQ(open.size(), 1);
    ASSERT_TRUE(ShowActive(*open.front()));
    shoot(*open.front());
    Press(*open.front(), kCancel);
    FlushDeletes();
  }

  template <typename Dialog>
  void ShootModeless(Step step, int button, const std::string& name) {
    ShootModelessWith<Dialog>(step, button, [&name](Dialog& d) { SaveForPrint(d, name); });
  }

  // The main window on that step's page.
  void ShootMainWindow(Step step, const std::string& name) {
    QTest::mouseClick(&p_.Frame().FlowPane().Tab(step), Qt::LeftButton);
    QCoreApplication::processEvents();
    SaveForPrint(p_.Frame(), name);
  }

  TestProgram p_;
};

TEST_F(ManualScreenshots, MainWindow) {
  ShootMainWindow(kStep1, "main-step1");
  ShootMainWindow(kStep2, "main-step2");
  ShootMainWindow(kStep3, "main-step3");
}

TEST_F(ManualScreenshots, StepOne) {
  ShootModal<CCmdCmnJobsiteDlg>(kStep1, kJobsite, "jobsite");
  ShootModeless<CCmdCmnShapeDlg>(kStep1, kShape, "shape");
  ShootModal<CCmdCmnSoilDlg>(kStep1, kSoil, "soil");
}

// ファイル → CADデータ形式 → 読み込み with a drawing of the tests: terrain and one stratum line.
TEST_F(ManualScreenshots, CadImport) {
  ExpectModal<CCadImportDlg>([](CCadImportDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    TestUi().ExpectFileDialog(fs::path(BRIXO_TEST_DATA) / "cad" / "section-r2000-cp932.dxf");
    QTest::mouseClick(d.OpenButton(), Qt::LeftButton);
    d.LayerCombo(0)->setCurrentText(QStringLiteral("地形"));
    d.LayerCombo(1)->setCurrentText(QStringLiteral("地層1"));
    SaveForPrint(d, "cad-import");
    d.reject();
  });
  p_.Command(CMainFrame::kImportCad)->trigger();
}

TEST_F(ManualScreenshots, StepTwo) {
  ShootModeless<CCmdStabPatternDlg>(kStep2, kStabPattern, "stab-pattern");
  ShootModelessWith<CCmdStabBlockDlg>(kStep2, kBlocks,
                                      [](QWidget& d) { SaveBlockTable(d, "blocks"); });
  ExpectModal<CCmdStabMultiFsDlg>([](CCmdStabMultiFsDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    SaveForPrint(d, "stability");
    ExpectModal<CResStabGraphMultiFsDlg>([](CResStabGraphMultiFsDlg& graph) {
      ASSERT_TRUE(ShowActive(graph));
      Press(graph, 5440);  // 自動設定
      SaveForPrint(graph, "fs-graph");
      Press(graph, kCancel);
    });
    Press(d, 5435);  // 安全率図
    ExpectModal<CPrnWordMultiDlg>([](CPrnWordMultiDlg& w) {
      ASSERT_TRUE(ShowActive(w));
      SaveForPrint(w, "word-select");
      Press(w, kCancel);
    });
    Press(d, 5436);  // Word出力
    Press(d, kCancel);
  });
  p_.ClickFlowButton(kStep2, kStability);
  ExpectModal<CCmdStabMultiFsGyakuDlg>([](CCmdStabMultiFsGyakuDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    QTest::mouseClick(Ctl<QCheckBox>(d, 5433), Qt::LeftButton,  // c の逆算を行う
                      Qt::NoModifier, QPoint(8, 8));
    Press(d, kCalculate);
    SaveForPrint(d, "gyaku");
    // The switch turned on changes the adopted strength: the results made without it would go.
    TestUi().ExpectMessageBox(MsgResult::Ok);
    Press(d, kCancel);
  });
  p_.ClickFlowButton(kStep2, kGyaku);
}

// The example's case divided into blocks narrower than the slide mass is high: the pairs whose
// end face cannot hold have no safety factor, and the line under the table counts them.
TEST_F(ManualScreenshots, NarrowBlocks) {
  constexpr int kNarrowBlocks = 30;
  CBlockList& blocks = Case().GetBlockList();
  std::vector<double> xs;
  for (int k = 0; k <= kNarrowBlocks; ++k) xs.push_back(30.0 * k / kNarrowBlocks);
  blocks.CopyStX(xs);
  ASSERT_EQ(blocks.CreateBlock(nullptr, nullptr), kNarrowBlocks);
  blocks.SetConfirmed(true);
  Case().ClearResult(true, true, true, true);
  ExpectModal<CCmdStabMultiFsDlg>([](CCmdStabMultiFsDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    Press(d, kCalculate);
    SaveForPrint(d, "stability-narrow");
    Press(d, kCancel);
  });
  p_.ClickFlowButton(kStep2, kStability);
}

TEST_F(ManualScreenshots, StepThree) {
  ShootModal<CCmdSlidElementDlg>(kStep3, kSpecifications, "slide-element");
  ShootModeless<CCmdDrainArrangeDlg>(kStep3, kArrangement, "arrange");
  ShootModal<CCmdSlideInputDlg>(kStep3, kSlideConditions, "slide-input");
  ShootModal<CCmdSlideResultDlg>(kStep3, kSlideCalculation, "slide-result");
}

TEST_F(ManualScreenshots, StepFour) {
  ShootModal<CCmdShearFitDlg>(kStep4, kFit, "shear-fit");
  ShootModal<CCmdShearReslutDlg>(kStep4, kShear, "shear-result");
  ShootModal<CCmdShearFocusDlg>(kStep4, kRopeNet, "rope-net");
}

TEST_F(ManualScreenshots, Settings) {
  ExpectModal<CRefUnitFilterDlg>([](CRefUnitFilterDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    SaveForPrint(d, "rounding");
    Press(d, kCancel);
  });
  p_.Command(CMainFrame::kUnitFilter)->trigger();
  ExpectModal<CRefCondDlg>([](CRefCondDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    SaveForPrint(d, "standard-values");
    Press(d, kCancel);
  });
  p_.Command(CMainFrame::kRefCond)->trigger();
}

// The tutorial of chapter 13: the slope the reader types in, read from the manual's own tables and
// typed into a new document's first case through the dialogs as the reader does, saved and opened
// again, so that the main window and every dialog show it as they do after the reader's last step.
class TutorialScreenshots : public ManualScreenshots {
 protected:
  TutorialScreenshots() {
    std::string error;
    const std::optional<TutorialInput> input = ReadTutorial(BRIXO_MANUAL_SOURCE, error);
    EXPECT_TRUE(input.has_value()) << error;
    if (!input) return;
    TypeTutorial(p_, *input);
    const fs::path file = fs::path(testing::TempDir()) / "練習.qxmd";
    EXPECT_TRUE(p_.Frame().Documents().StoreDocument(file));
    EXPECT_TRUE(p_.Frame().Documents().OpenDocumentPath(file));
    fs::remove(file);
  }
};

TEST_F(TutorialScreenshots, StepOne) {
  // The boundary's page: its name and points are what the reader types beyond the ground.
  p_.ClickFlowButton(kStep1, kShape);
  const QList<CCmdCmnShapeDlg*> open = p_.Frame().findChildren<CCmdCmnShapeDlg*>();
  ASSERT_EQ(open.size(), 1);
  open.front()->findChild<QTabWidget*>()->setCurrentIndex(CCmdCmnShapeDlg::kTabStrata);
  ASSERT_TRUE(ShowActive(*open.front()));
  SaveShot(*open.front(), "tutorial-shape");
  Press(*open.front(), kCancel);
  FlushDeletes();
  ShootModal<CCmdCmnSoilDlg>(kStep1, kSoil, "tutorial-soil");
}

TEST_F(TutorialScreenshots, StepTwo) {
  ShootModeless<CCmdStabPatternDlg>(kStep2, kStabPattern, "tutorial-pattern");
  ShootModelessWith<CCmdStabBlockDlg>(kStep2, kBlocks,
                                      [](QWidget& d) { SaveBlockTable(d, "tutorial-blocks"); });
  ShootModal<CCmdStabMultiFsDlg>(kStep2, kStability, "tutorial-stability");
  ShootMainWindow(kStep2, "tutorial-main-step2");
}

TEST_F(TutorialScreenshots, StepsThreeAndFour) {
  ShootModeless<CCmdDrainArrangeDlg>(kStep3, kArrangement, "tutorial-arrange");
  ShootModal<CCmdSlideResultDlg>(kStep3, kSlideCalculation, "tutorial-slide-result");
  ShootModal<CCmdShearReslutDlg>(kStep4, kShear, "tutorial-shear-result");
  ShootModal<CCmdShearFocusDlg>(kStep4, kRopeNet, "tutorial-rope-net");
}

}  // namespace

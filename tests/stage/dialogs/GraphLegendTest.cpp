// The result graphs of steps 2 to 4 on the sample case show their legends whole: no text runs
// into the right edge of a graph, where the graph would cut it. CTest runs these once more at a
// scale factor of 2.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "core/case/Case.h"
#include "stage/dialogs/CmdShearReslutDlg.h"
#include "stage/dialogs/CmdSlideResultDlg.h"
#include "stage/dialogs/ResStabGraphMultiFsDlg.h"
#include "tests/stage/dialogs/DialogTestSupport.h"

namespace {

// Whether a strip along the picture's right edge, just inside its one-pixel frame, holds ink:
// text or lines, anything darker than the frame's silver (192) and the white page.
bool InkAtTheRightEdge(const QImage& picture) {
  const int pixel = static_cast<int>(picture.devicePixelRatio());
  const int right = picture.width() - 2 * pixel;
  for (int x = right - 4 * pixel; x < right; ++x) {
    for (int y = 0; y < picture.height(); ++y) {
      const QColor colour = picture.pixelColor(x, y);
      if (std::min({colour.red(), colour.green(), colour.blue()}) < 160) return true;
    }
  }
  return false;
}

class GraphLegendTest : public SampleCaseTest {};

TEST_F(GraphLegendTest, TheSlideGraphsShowTheirLegendsWhole) {
  CCmdSlideResultDlg dlg(Case());
  ASSERT_TRUE(ShowActive(dlg));
  ASSERT_TRUE(Case().GetResSlide().IsResult());
  for (int i = 0; i < CCmdSlideResultDlg::kGraphCount; ++i) {
    dlg.RenderGraph(i);
    EXPECT_EQ(dlg.Graph(i).devicePixelRatio(), dlg.devicePixelRatio()) << i;
    EXPECT_FALSE(InkAtTheRightEdge(dlg.Graph(i))) << "graph " << i;
  }
  SaveShot(dlg, "CCmdSlideResultDlg_legends");
  QTest::mouseClick(Ctl<QPushButton>(dlg, 1), Qt::LeftButton);
}

TEST_F(GraphLegendTest, TheShearGraphShowsItsLegendWhole) {
  CCmdShearReslutDlg dlg(core_);
  ASSERT_TRUE(ShowActive(dlg));
  EXPECT_FALSE(InkAtTheRightEdge(dlg.Graph()));
  SaveShot(dlg, "CCmdShearReslutDlg_legend");
  QTest::mouseClick(Ctl<QPushButton>(dlg, 2), Qt::LeftButton);
}

TEST_F(GraphLegendTest, TheSafetyFactorFigureShowsItsLegendWhole) {
  CResStabGraphMultiFsDlg dlg(Case());
  ASSERT_TRUE(ShowActive(dlg));
  dlg.RenderFigure();
  EXPECT_FALSE(InkAtTheRightEdge(dlg.Figure()));
  SaveShot(dlg, "CResStabGraphMultiFsDlg_legend");
  QTest::mouseClick(Ctl<QPushButton>(dlg, 2), Qt::LeftButton);
}

}  // namespace

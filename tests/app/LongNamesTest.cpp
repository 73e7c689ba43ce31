// Names of any length, pasted into 現場の設定 as a user pastes them, through the panes of the main
// window that show them: the information bar and the case pane end a name in "…" where it does not
// fit, so the window stays as wide as it was, within a 1,600-pixel screen, the section view keeps
// its room and every case button stays where a click expects it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame/MainFrame.h"
#include "app/panes/PaneCase.h"
#include "app/panes/PaneInfo.h"
#include "app/view/BrixoView.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/model/PrmJobsite.h"
#include "stage/controls/ExpButton.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdCmnJobsiteDlg.h"
#include "tests/app/TestProgram.h"
#include "tests/support/TestFiles.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

constexpr int kScreenWidth = 1600;
constexpr int kSiteTexts = 4201;
constexpr int kCommentTexts = 4202;
constexpr int kJobsiteButton = 1012;
constexpr int kCaseNameRow = 2;

// A text of count characters, different for each seed.
QString TextOf(int count, int seed) {
  const QString piece = QStringLiteral("%1号法面の長い名前").arg(seed);
  return piece.repeated(count / static_cast<int>(piece.size()) + 1).left(count);
}

// Pastes the texts into the grid's first column from its first row on, as the user does.
void PasteColumn(CSheetGrid& grid, const QStringList& texts) {
  grid.SetActiveCell(1, 1);
  QGuiApplication::clipboard()->setText(texts.join(u'\n'));
  QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
}

// What a click and the eye rely on: where the panes stand and how wide the window is.
struct FrameLayout {
  int width;
  int minimumWidth;
  QRect view;
  std::vector<QRect> caseButtons;
};

FrameLayout LayoutOf(const CMainFrame& frame) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  FrameLayout layout{frame.width(),
                     frame.minimumSizeHint().width(),
                     QRect(frame.View().mapTo(&frame, QPoint(0, 0)), frame.View().size()),
                     {}};
  for (int slot = 0; slot < CPaneCaseDlg::kSlotCount; ++slot) {
    const CExpButton& button = frame.CasePane().CaseButton(slot);
    layout.caseButtons.emplace_back(button.mapTo(&frame, QPoint(0, 0)), button.size());
  }
  return layout;
}

// The frame's panes after the names: the window's width, its minimum, the view and the case
// buttons as they were, and each long name ended in "…" within the information bar (the labels of
// those ids narrower than their texts).
void ExpectTheWindowFits(TestProgram& p, const FrameLayout& before,
                         const std::vector<int>& elidedLabels, const std::string& shot) {
  CMainFrame& frame = p.Frame();
  const FrameLayout after = LayoutOf(frame);
  EXPECT_EQ(after.width, before.width);
  EXPECT_LE(after.width, kScreenWidth);
  EXPECT_EQ(after.minimumWidth, before.minimumWidth);
  EXPECT_EQ(after.view, before.view);
  EXPECT_EQ(after.caseButtons, before.caseButtons);
  const QWidget& info = *frame.InfoDock().widget();
  for (const int id : {1029, 1032}) {
    const QLabel& label = *Ctl<QLabel>(info, id);
    EXPECT_LE(label.geometry().right(), info.width()) << id;
    EXPECT_EQ(label.toolTip(), label.text()) << id;
  }
  for (const int id : elidedLabels) {
    const QLabel& label = *Ctl<QLabel>(info, id);
    EXPECT_LT(label.width(), label.fontMetrics().horizontalAdvance(label.text())) << id;
  }
  SaveShot(frame, shot);

  // Narrowed as far as it goes, the window is less than half as wide as it opened: the names
  // hold no width of their own beyond a few characters each.
  frame.resize(1, frame.height());
  const FrameLayout narrowest = LayoutOf(frame);
  EXPECT_LT(narrowest.width, before.width / 2);
  EXPECT_GT(narrowest.view.width(), 0);
  SaveShot(frame, shot + "-narrowest");
}

// 現場の設定 through the flow pane: the three names and the ten comments pasted, then OK.
void PasteIntoTheSiteDialog(TestProgram& p, const QStringList& names, const QStringList& comments) {
  ExpectModal<CCmdCmnJobsiteDlg>([&](CCmdCmnJobsiteDlg& d) {
    PasteColumn(*Ctl<CSheetGrid>(d, kSiteTexts), names);
    if (!comments.isEmpty()) PasteColumn(*Ctl<CSheetGrid>(d, kCommentTexts), comments);
    SaveShot(d, "LongNames-CCmdCmnJobsiteDlg");
    QTest::mouseClick(Ctl<QPushButton>(d, 1), Qt::LeftButton);
  });
  p.ClickFlowButton(0, kJobsiteButton);
}

TEST(LongNames, EveryTextOfTheSiteDialogAt300CharactersLeavesTheWindowAsItWas) {
  TestProgram p;
  const FrameLayout before = LayoutOf(p.Frame());
  QStringList names;
  QStringList comments;
  for (int i = 0; i < CPrmJobsite::kNameCount; ++i) names << TextOf(300, i + 1);
  for (int i = 0; i < CPrmJobsite::kCommentCount; ++i) comments << TextOf(300, i + 11);

  PasteIntoTheSiteDialog(p, names, comments);
  const CPrmJobsite& site = p.Core().GetActiveCase()->GetPrmJobsite();
  for (int i = 0; i < CPrmJobsite::kNameCount; ++i) {
    EXPECT_EQ(site.names.at(static_cast<std::size_t>(i)), names.at(i).toStdString());
  }
  EXPECT_EQ(site.comments.back(), comments.back().toStdString());
  ExpectTheWindowFits(p, before, {1029, 1032}, "LongNames-300");
}

TEST(LongNames, ACaseNameOf5000CharactersLeavesTheWindowAsItWas) {
  TestProgram p;
  const FrameLayout before = LayoutOf(p.Frame());
  const QString name = QString::fromStdString(
      ReadHexFileBytes(std::filesystem::path(BRIXO_TEST_DATA) / "line-name-5000-chars.hex"));
  ASSERT_GE(name.size(), 5000);

  PasteIntoTheSiteDialog(p, {QStringLiteral("北斜面"), name}, {});
  ASSERT_EQ(p.Core().GetActiveCase()->GetPrmJobsite().names.at(kCaseNameRow - 1),
            name.toStdString());
  ExpectTheWindowFits(p, before, {1032}, "LongNames-5000");

  // The case button still takes the click meant for it.
  QTest::mouseClick(&p.Frame().CasePane().CaseButton(2), Qt::LeftButton);
  EXPECT_EQ(p.Core().GetCaseArray().GetActiveCaseID(), 2);
}

}  // namespace

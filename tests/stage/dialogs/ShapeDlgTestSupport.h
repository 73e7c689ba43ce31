#pragma once
// What the tests of the terrain editor share: the editor on the active case of a core, closed by a
// frame that acts as the stage manager's close member does, the user's ways of typing points, and
// the three pages with the lines they edit.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QTest>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/geometry/DPoly.h"
#include "platform/FrameMessages.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdCmnShapeDlg.h"
#include "stage/dialogs/InputBoxDlg.h"
#include "stage/dialogs/ShapeGridPage.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

using Tab = CCmdCmnShapeDlg::Tab;

inline constexpr const char* kChangedWarning =
    "地形構成要素が変更されました。\n「地層認識」の更新を行ってください。";
// OK's words on a changed line of the page, the last message box: strata recognition for the
// ground and the boundaries; for the water line that it changed (on a divided case followed by
// whether its blocks still fit the section).
inline void ExpectChangedWarning(Tab tab) {
  const std::string& text = TestUi().LastMessageBox().text;
  EXPECT_TRUE(text.starts_with(tab == Tab::kTabWater ? "水位が変更されました。" : kChangedWarning))
      << text;
}
inline constexpr const char* kMirrorQuestion =
    "この処理は、X座標の符合を逆にします。よろしいですか？";

inline const FrameMessage kClosedOk{FrameMsg::WM_CMD_COMMON_SHAPE_CLOSE, 1, 0};
inline const FrameMessage kClosedCancel{FrameMsg::WM_CMD_COMMON_SHAPE_CLOSE, 0, 0};

// Types into a cell once the editor is active again: an input box may have taken the activation.
inline void TypeCell(CSheetGrid& grid, int col, int row, const QString& text) {
  EXPECT_TRUE(ShowActive(*grid.window()));
  TypeIntoCell(grid, col, row, text);
}

inline void TypePoints(CSheetGrid& grid, const std::vector<std::pair<QString, QString>>& points) {
  int row = 1;
  for (const auto& [x, y] : points) {
    TypeCell(grid, 1, row, x);
    TypeCell(grid, 2, row, y);
    ++row;
  }
}

inline std::vector<std::pair<double, double>> PointsOf(const CDPoly& line) {
  std::vector<std::pair<double, double>> points;
  for (const auto& p : line.Points()) points.emplace_back(p->x, p->y);
  return points;
}

// The points of a line as the texts a user types.
inline std::vector<std::pair<QString, QString>> CellsOf(const CDPoly& line) {
  std::vector<std::pair<QString, QString>> cells;
  for (const auto& p : line.Points()) {
    cells.emplace_back(QString::number(p->x), QString::number(p->y));
  }
  return cells;
}

inline void SetLine(CDPoly& line, int count) {
  line.DeleteAll();
  for (int i = 0; i < count; ++i) line.Add(i, 100.0 - i * 0.5);
}

// The editor on the active case of a core, closed by a frame that acts as the stage manager's
// close member does: hide, then delete later.
class ShapeDlgTest : public ::testing::Test {
 protected:
  ShapeDlgTest() {
    core_.GetCaseArray().CreateCase();
    TestUi().SetFrameReceiver(
        [this](FrameMsg message, std::uintptr_t, std::intptr_t) -> std::intptr_t {
          if (message == FrameMsg::WM_CMD_COMMON_SHAPE_CLOSE && dlg_ != nullptr) {
            dlg_->hide();
            dlg_->deleteLater();
          }
          return 0;
        });
  }
  ~ShapeDlgTest() override {
    TestUi().SetFrameReceiver({});
    delete dlg_.data();
  }

  CCase& Case() { return *core_.GetActiveCase(); }

  CCmdCmnShapeDlg& Open() {
    before_.Copy(&Case());
    before_.SetInUse(Case().GetInUse());
    dlg_ = new CCmdCmnShapeDlg;
    dlg_->BindCase(&core_);
    EXPECT_TRUE(ShowActive(*dlg_));
    return *dlg_;
  }

  CShapeGridPage& Page(Tab tab) { return dlg_->Page(tab); }
  CSheetGrid& Grid(Tab tab) { return Page(tab).Grid(); }
  void ShowTab(Tab tab) { Ctl<QTabWidget>(*dlg_, 4215)->setCurrentIndex(tab); }
  void Press(int id) { QTest::mouseClick(Ctl<QPushButton>(*dlg_, id), Qt::LeftButton); }
  void PressOnPage(Tab tab, int id) {
    QTest::mouseClick(Ctl<QPushButton>(Page(tab), id), Qt::LeftButton);
  }
  void Menu(Tab tab, CShapeGridPage::MenuCommand command) {
    Page(tab).findChild<QAction*>(QString::number(command))->trigger();
  }
  // The name the next input box is answered with (nothing: キャンセル).
  static void AnswerName(std::optional<QString> name) {
    ExpectModal<CInputBoxDlg>([name](CInputBoxDlg& d) {
      if (name) {
        CExpEdit* edit = Ctl<CExpEdit>(d, 3000);
        edit->clear();
        TypeText(edit, *name);
      }
      QTest::mouseClick(Ctl<QPushButton>(d, name ? 1 : 2), Qt::LeftButton);
    });
  }
  // Deletes the editor that the frame's close member handed over.
  static void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  CManageCore core_;
  CCase before_;
  QPointer<CCmdCmnShapeDlg> dlg_;
};

// The editor's three pages of points, each with the line of the case it edits (the first stratum
// line on the strata page).
struct LinePage {
  Tab tab;
  CDPoly* (*line)(CCase&);
};
inline constexpr LinePage kLinePages[] = {
    {Tab::kTabGround, [](CCase& c) -> CDPoly* { return &c.GetGround(); }},
    {Tab::kTabStrata, [](CCase& c) -> CDPoly* { return c.GetStratum().GetAt(0); }},
    {Tab::kTabWater, [](CCase& c) -> CDPoly* { return &c.GetWater(); }},
};

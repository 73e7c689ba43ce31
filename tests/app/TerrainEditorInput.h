#pragma once
// A stratum boundary typed into the program as the manual's reader types one: the terrain editor
// opened from the flow pane, a new boundary named and added on its strata page, its points typed
// row by row, OK; then 地層認識 from the flow pane.

#include <gtest/gtest.h>

#include <QList>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

#include "app/frame/MainFrame.h"
#include "core/geometry/DPoint.h"
#include "stage/controls/ExpEdit.h"
#include "stage/dialogs/CmdCmnShapeDlg.h"
#include "stage/dialogs/InputBoxDlg.h"
#include "stage/dialogs/ShapeGridPage.h"
#include "tests/app/FlowButtons.h"
#include "tests/app/TestProgram.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

// Adds the boundary to the active case through the terrain editor; what OK says of it.
inline std::string TypeNewBoundary(TestProgram& program, const QString& name,
                                   const std::vector<CDPoint>& points) {
  constexpr int kTabs = 4215;
  constexpr int kAddBoundary = 4219;
  constexpr int kNameField = 3000;
  program.ClickFlowButton(flow::kStep1, flow::kShape);
  const QList<CCmdCmnShapeDlg*> editors = program.Frame().findChildren<CCmdCmnShapeDlg*>();
  EXPECT_EQ(editors.size(), 1);
  if (editors.size() != 1) return {};
  CCmdCmnShapeDlg& editor = *editors.front();
  EXPECT_TRUE(ShowActive(editor));
  Ctl<QTabWidget>(editor, kTabs)->setCurrentIndex(CCmdCmnShapeDlg::kTabStrata);
  CShapeGridPage& page = editor.Page(CCmdCmnShapeDlg::kTabStrata);
  ExpectModal<CInputBoxDlg>([&name](CInputBoxDlg& d) {
    CExpEdit* field = Ctl<CExpEdit>(d, kNameField);
    field->clear();
    TypeText(field, name);
    QTest::mouseClick(Ctl<QPushButton>(d, 1), Qt::LeftButton);
  });
  QTest::mouseClick(Ctl<QPushButton>(page, kAddBoundary), Qt::LeftButton);
  int row = 1;
  for (const CDPoint& point : points) {
    TypeIntoCell(page.Grid(), 1, row, QString::number(point.x));
    TypeIntoCell(page.Grid(), 2, row, QString::number(point.y));
    ++row;
  }
  TestUi().ExpectMessageBox(MsgResult::Ok);
  QTest::mouseClick(Ctl<QPushButton>(editor, 1), Qt::LeftButton);
  FlushDeletes();
  return TestUi().LastMessageBox().text;
}

// 地層認識 from the flow pane on a divided case, answering Yes to dropping the division and the
// results; the message it shows.
inline std::string RecogniseDroppingTheDivision(TestProgram& program) {
  constexpr int kRecognise = 1014;
  TestUi().ExpectMessageBox(
      MsgResult::Yes,
      "地層認識の更新により、ブロック分割とすべての計算結果をクリアします。\nよろしいですか？");
  TestUi().ExpectMessageBox(MsgResult::Ok);
  program.ClickFlowButton(flow::kStep1, kRecognise);
  return TestUi().LastMessageBox().text;
}

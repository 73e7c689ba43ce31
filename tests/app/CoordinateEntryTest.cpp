// A coordinate typed or pasted, as a user does through the program's main window, into each grid
// that takes one: the terrain editor's three pages, the rock bolts' range points and the bolts'
// heads. Within the entry range ±9999.999 it is saved and comes back from the document as it was
// entered; beyond it the cell refuses it in the words of its rule (a paste's warning says what it
// left as it was), OK is refused while it stands, naming the terrain editor's page, and the case
// keeps what it held, so that nothing entered makes a document that cannot be opened again.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/document/DocumentFiles.h"
#include "app/frame/MainFrame.h"
#include "app/panes/PaneFlow.h"
#include "core/case/ManageCore.h"
#include "core/deformation/Reinforce.h"
#include "core/model/CoordinateRules.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdCmnShapeDlg.h"
#include "stage/dialogs/CmdDrainArrangeDlg.h"
#include "stage/dialogs/InputBoxDlg.h"
#include "stage/dialogs/ShapeGridPage.h"
#include "tests/app/TestProgram.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

constexpr int kShapeButton = 1013;         // step 1 (page 0)
constexpr int kSlideArrangeButton = 1026;  // step 3 (page 2)
constexpr const char* kShapesChanged =
    "地形構成要素が変更されました。\n「地層認識」の更新を行ってください。";

// A coordinate's point, or no value where the line has no such point.
double CoordinateOf(const CDPoly* line, int index, bool x) {
  if (line == nullptr || index >= line->GetSize()) return kNoValue;
  const CDPoint& p = *line->GetAt(index);
  return x ? p.x : p.y;
}

// One grid that takes a coordinate, the cell entered into and where the case keeps its value.
struct CoordinatePath {
  const char* name;
  int col;
  int row;
  const NumberRule& rule;
  // Opens the dialog on a case prepared for it and answers the grid; the cell's point has its
  // other coordinate already.
  std::function<CSheetGrid&(TestProgram&)> open;
  std::function<double(CCase&)> stored;
  const char* okMessage;     // what OK says of a change that is taken; null for nothing
  const char* pasteRefused;  // how a paste's warning begins: the row or the cell is as it was
  const char* place;         // how OK names the cell's page before its row
};

constexpr const char* kRowLeft =
    "貼り付けた値のうち、次のセルの値は受け付けられないため、その行は元のままです。";
constexpr const char* kCellLeft =
    "貼り付けた値のうち、次のセルの値は受け付けられないため、そのセルは元のままです。";

CCmdCmnShapeDlg& OpenShapeEditor(TestProgram& p, CCmdCmnShapeDlg::Tab tab) {
  p.ClickFlowButton(0, kShapeButton);
  CCmdCmnShapeDlg& editor = *p.Frame().findChildren<CCmdCmnShapeDlg*>().front();
  EXPECT_TRUE(ShowActive(editor));
  Ctl<QTabWidget>(editor, 4215)->setCurrentIndex(tab);
  return editor;
}

// A new document's line, its first point typed on the page with the other coordinate 5.
CSheetGrid& TerrainPage(TestProgram& p, CCmdCmnShapeDlg::Tab tab, int col) {
  CCmdCmnShapeDlg& editor = OpenShapeEditor(p, tab);
  CShapeGridPage& page = editor.Page(tab);
  if (tab == CCmdCmnShapeDlg::kTabStrata) {
    ExpectModal<CInputBoxDlg>([](CInputBoxDlg& box) { Press(box, 1); });  // the proposed name
    Press(page, 4219);                                                    // 追加
  }
  CSheetGrid& grid = page.Grid();
  TypeIntoCell(grid, 3 - col, 1, QStringLiteral("5"));
  return grid;
}

// The sample case's arrangement dialog, the range conditions switched on.
CCmdDrainArrangeDlg& OpenArrangement(TestProgram& p) {
  FillSampleCase(*p.Core().GetActiveCase(), 0);
  p.Core().ResetModify();
  p.Frame().FlowPane().SelectStage(2);
  p.ClickFlowButton(2, kSlideArrangeButton);
  CCmdDrainArrangeDlg& dlg = *p.Frame().findChildren<CCmdDrainArrangeDlg*>().front();
  EXPECT_TRUE(ShowActive(dlg));
  auto* conditions = Ctl<QCheckBox>(dlg, 6256);
  if (!conditions->isChecked()) Check(conditions);
  return dlg;
}

const CoordinatePath kPaths[] = {
    {"the ground's x", 1, 1, kCoordinateX,
     [](TestProgram& p) -> CSheetGrid& { return TerrainPage(p, CCmdCmnShapeDlg::kTabGround, 1); },
     [](CCase& c) { return CoordinateOf(&c.GetGround(), 0, true); }, kShapesChanged, kRowLeft,
     "「地表」の"},
    {"a stratum line's y", 2, 1, kCoordinateY,
     [](TestProgram& p) -> CSheetGrid& { return TerrainPage(p, CCmdCmnShapeDlg::kTabStrata, 2); },
     [](CCase& c) {
       return CoordinateOf(c.GetStratum().IsEmpty() ? nullptr : c.GetStratum().GetAt(0), 0, false);
     },
     kShapesChanged, kRowLeft, "「地層境界」の地層線1の"},
    {"the water line's x", 1, 1, kCoordinateX,
     [](TestProgram& p) -> CSheetGrid& { return TerrainPage(p, CCmdCmnShapeDlg::kTabWater, 1); },
     [](CCase& c) { return CoordinateOf(&c.GetWater(), 0, true); }, "水位が変更されました。",
     kRowLeft, "「水位」の"},
    {"a bolt range's upper y", 2, 1, kCoordinateY,
     [](TestProgram& p) -> CSheetGrid& { return *Ctl<CSheetGrid>(OpenArrangement(p), 6235); },
     [](CCase& c) { return c.GetPrmReinf().ranges[0].start.y; }, nullptr, kCellLeft, ""},
    {"a bolt's head x", 4, 1, kCoordinateX,
     [](TestProgram& p) -> CSheetGrid& { return *Ctl<CSheetGrid>(OpenArrangement(p), 6243); },
     [](CCase& c) { return c.GetReinfArrange().GetAt(0)->head.x; }, nullptr, kCellLeft, ""},
};

struct Entry {
  const char* text;
  double value;
  bool taken;
};
constexpr Entry kEntries[] = {
    {"9999.999", 9999.999, true},
    {"-9999.999", -9999.999, true},
    {"10000", 10000, false},
    {"150000", 150000, false},
    {"1e20", 1e20, false},
    {"-123456.789", -123456.789, false},
    {"100000.001", 100000.001, false},
    {"9e32", 9e32, false},
};

enum class Way { kTyped, kPasted };

void Enter(CSheetGrid& grid, int col, int row, const QString& text, Way way) {
  if (way == Way::kTyped) {
    TypeIntoCell(grid, col, row, text);
    return;
  }
  ClickBesideRowHeader(grid, col, row);
  QGuiApplication::clipboard()->setText(text + u'\n');
  QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
}

TEST(CoordinateEntry, IsSavedAndOpenedAgainEqualOrRefusedInItsCell) {
  for (const CoordinatePath& path : kPaths) {
    for (const Way way : {Way::kTyped, Way::kPasted}) {
      for (const Entry& entry : kEntries) {
        SCOPED_TRACE(std::string(path.name) + (way == Way::kTyped ? ", typed " : ", pasted ") +
                     entry.text);
        TestProgram p;
        CSheetGrid& grid = path.open(p);
        QWidget& dialog = *grid.window();
        CCase& active = *p.Core().GetActiveCase();
        const double before = path.stored(active);
        const QString text = QString::fromUtf8(entry.text);
        const std::string refusal = path.rule.RowRequest(path.row);
        if (!entry.taken) {
          TestUi().ExpectMessageBox(
              MsgResult::Ok,
              way == Way::kTyped ? refusal : std::string(path.pasteRefused) + "\n" + refusal);
        }
        Enter(grid, path.col, path.row, text, way);
        TestUi().VerifyAllAnswered();

        if (!entry.taken) {
          // Typed, the text stays in the cell for the user to mend, and OK is refused while it
          // stands; pasted, the cell keeps what it held.
          EXPECT_EQ(grid.Value(path.col, path.row) == text, way == Way::kTyped);
          EXPECT_EQ(path.stored(active), before);
          if (way == Way::kTyped) {
            TestUi().ExpectMessageBox(MsgResult::Ok, path.place + refusal);
            Press(dialog, 1);
            TestUi().VerifyAllAnswered();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(path.stored(active), before);
          }
          Press(dialog, 2);
          FlushDeletes();
          EXPECT_EQ(path.stored(active), before);
          continue;
        }
        if (path.okMessage != nullptr) TestUi().ExpectMessageBox(MsgResult::Ok, path.okMessage);
        Press(dialog, 1);
        FlushDeletes();
        TestUi().VerifyAllAnswered();
        EXPECT_EQ(path.stored(active), entry.value);
        const std::filesystem::path file =
            std::filesystem::path(std::getenv("BRIXO_HOME")) / "coordinate.qxmd";
        TestUi().ExpectFileDialog(file);
        ASSERT_TRUE(p.Frame().Documents().OnFileSaveAs());
        ASSERT_TRUE(p.Frame().Documents().OpenDocumentPath(file));
        EXPECT_EQ(path.stored(*p.Core().GetActiveCase()), entry.value);
      }
    }
  }
}

}  // namespace

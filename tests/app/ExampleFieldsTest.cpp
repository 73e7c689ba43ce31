// The example document that ships with the program holds only values its own fields take: a new
// user who opens it and presses OK anywhere is never told that a value the example holds is out
// of range. Every case of the example is opened in every dialog of the flow pane, and in the
// dialogs those open on the case's values, and each number field and grid cell the user can edit
// is put through its own check: its range and its decimals as the dialog set them.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>

#include "app/document/DocumentFiles.h"
#include "app/frame/MainFrame.h"
#include "app/panes/PaneCase.h"
#include "stage/controls/ExpEdit.h"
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
#include "stage/dialogs/RefStabFilterBlockDlg.h"
#include "stage/dialogs/RefStabKhDlg.h"
#include "stage/dialogs/ResStabGraphMultiFsDlg.h"
#include "tests/app/FlowButtons.h"
#include "tests/app/TestProgram.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

using namespace flow;

constexpr int kCancel = 2;
constexpr int kGridSettings = 4210;
constexpr int kKhReference = 5422;
constexpr int kDisplayConditions = 5297;
constexpr int kFsFigure = 5435;

// Every number field the user can type in, and every grid cell the user can edit, holds what its
// own check takes (or nothing).
void ExpectEveryValueTaken(const QWidget& dialog) {
  const std::string name = dialog.windowTitle().toStdString();
  for (const CExpEdit* field : dialog.findChildren<CExpEdit*>()) {
    if (field->isReadOnly()) continue;
    EXPECT_EQ(field->Check(), CExpEdit::kValid)
        << name << ": field " << field->objectName().toStdString() << " holds " << field->GetText()
        << " where it takes " << QString::number(field->m_dMin).toStdString() << " to "
        << QString::number(field->m_dMax).toStdString() << " with " << field->m_nDecimals
        << " decimals";
  }
  for (const CSheetGrid* grid : dialog.findChildren<CSheetGrid*>()) {
    EXPECT_FALSE(grid->HoldsRefusedText())
        << name << ": grid " << grid->objectName().toStdString() << " holds a value it refuses";
  }
}

// The modal dialog of that class that pressing opens, checked and cancelled; inside, before it is
// cancelled, `within` may open the dialogs it opens in turn.
template <typename Dialog>
void CheckModal(
    const std::function<void()>& press,
    const std::function<void(Dialog&)>& within = [](Dialog&) {}) {
  ExpectModal<Dialog>([&within](Dialog& d) {
    ExpectEveryValueTaken(d);
    within(d);
    Press(d, kCancel);
  });
  press();
}

// The modeless dialog of that class that the flow button opens, checked and cancelled.
template <typename Dialog>
void CheckModeless(
    TestProgram& p, Step step, int button,
    const std::function<void(Dialog&)>& within = [](Dialog&) {}) {
  p.ClickFlowButton(step, button);
  const QList<Dialog*> open = p.Frame().findChildren<Dialog*>();
  ASSERT_EQ(open.size(), 1);
  ExpectEveryValueTaken(*open.front());
  within(*open.front());
  Press(*open.front(), kCancel);
  FlushDeletes();
}

std::function<void()> FlowButton(TestProgram& p, Step step, int button) {
  return [&p, step, button] { p.ClickFlowButton(step, button); };
}

template <typename Nested, typename Dialog>
std::function<void(Dialog&)> Opening(int button) {
  return [button](Dialog& d) { CheckModal<Nested>([&d, button] { Press(d, button); }); };
}

void CheckEveryDialogOfTheActiveCase(TestProgram& p) {
  CheckModal<CCmdCmnJobsiteDlg>(FlowButton(p, kStep1, kJobsite),
                                Opening<CCmdCmnGridDlg, CCmdCmnJobsiteDlg>(kGridSettings));
  CheckModeless<CCmdCmnShapeDlg>(p, kStep1, kShape);
  CheckModal<CCmdCmnSoilDlg>(FlowButton(p, kStep1, kSoil));

  CheckModeless<CCmdStabPatternDlg>(p, kStep2, kStabPattern,
                                    Opening<CRefStabKhDlg, CCmdStabPatternDlg>(kKhReference));
  CheckModeless<CCmdStabBlockDlg>(p, kStep2, kBlocks);
  CheckModal<CCmdStabMultiFsGyakuDlg>(FlowButton(p, kStep2, kGyaku));
  CheckModal<CCmdStabMultiFsDlg>(FlowButton(p, kStep2, kStability), [](CCmdStabMultiFsDlg& d) {
    Opening<CRefStabFilterBlockDlg, CCmdStabMultiFsDlg>(kDisplayConditions)(d);
    Opening<CResStabGraphMultiFsDlg, CCmdStabMultiFsDlg>(kFsFigure)(d);
  });

  CheckModal<CCmdSlidElementDlg>(FlowButton(p, kStep3, kSpecifications));
  CheckModeless<CCmdDrainArrangeDlg>(p, kStep3, kArrangement);
  CheckModal<CCmdSlideInputDlg>(FlowButton(p, kStep3, kSlideConditions));
  CheckModal<CCmdSlideResultDlg>(FlowButton(p, kStep3, kSlideCalculation));

  CheckModal<CCmdShearFitDlg>(FlowButton(p, kStep4, kFit));
  CheckModal<CCmdShearReslutDlg>(FlowButton(p, kStep4, kShear));
  CheckModal<CCmdShearFocusDlg>(FlowButton(p, kStep4, kRopeNet));
}

TEST(ExampleDocument, EveryValueIsOneItsFieldTakes) {
  TestProgram p;
  ASSERT_TRUE(p.Frame().Documents().OpenDocumentPath(std::filesystem::path(BRIXO_RESOURCES) /
                                                     "Example.qxmd"));
  for (const int slot : kSampleDocumentSlots) {
    SCOPED_TRACE("case " + std::to_string(slot + 1));
    QTest::mouseClick(&p.Frame().CasePane().CaseButton(slot), Qt::LeftButton);
    ASSERT_EQ(p.Core().GetCaseArray().GetActiveCaseID(), slot);
    CheckEveryDialogOfTheActiveCase(p);
  }
  TestUi().VerifyAllAnswered();
}

}  // namespace

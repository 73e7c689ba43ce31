// Every grid of the dialogs, clicked on each of its rows where a user sees the row: the click
// lands on that row, never on the one above it or on the column header.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "core/model/PrmStab.h"
#include "core/stability/MltPoint.h"
#include "stage/dialogs/CmdCmnJobsiteDlg.h"
#include "stage/dialogs/CmdCmnShapeDlg.h"
#include "stage/dialogs/CmdCmnSoilDlg.h"
#include "stage/dialogs/CmdDrainArrangeDlg.h"
#include "stage/dialogs/CmdShearFitDlg.h"
#include "stage/dialogs/CmdShearFocusDlg.h"
#include "stage/dialogs/CmdShearReslutDlg.h"
#include "stage/dialogs/CmdSlidElementDlg.h"
#include "stage/dialogs/CmdSlideResultDlg.h"
#include "stage/dialogs/CmdStabArcDlg.h"
#include "stage/dialogs/CmdStabArcPasslineDlg.h"
#include "stage/dialogs/CmdStabBlockAddDlg.h"
#include "stage/dialogs/CmdStabBlockDlg.h"
#include "stage/dialogs/CmdStabMultiFsDlg.h"
#include "stage/dialogs/CmdStabMultiFsGyakuDlg.h"
#include "stage/dialogs/RefCmnGeologyListDlg.h"
#include "stage/dialogs/RefInfomationDlg.h"
#include "stage/dialogs/RefReinfFsaDlg.h"
#include "stage/dialogs/RefReinfStdBarDlg.h"
#include "stage/dialogs/RefReinfTaucQXDlg.h"
#include "stage/dialogs/RefShearFitDlg.h"
#include "stage/dialogs/RefShearGoDlg.h"
#include "stage/dialogs/RefShearTaupDlg.h"
#include "stage/dialogs/RefShearTrnaDlg.h"
#include "stage/dialogs/RefSlideHDlg.h"
#include "stage/dialogs/RefSlideLDlg.h"
#include "stage/dialogs/RefStabFilterBlockDlg.h"
#include "stage/dialogs/RefStabFsDlg.h"
#include "stage/dialogs/ResStabGraphMultiFsDlg.h"
#include "stage/output/CadOutputDlg.h"
#include "stage/output/OutputFolder.h"
#include "tests/stage/dialogs/DialogTestSupport.h"

namespace {

// Helpers are static, so the lambdas below can call them without capturing the fixture; the
// lambdas reach the shared core and case through core_ and Case().
class GridClickTest : public SampleCaseTest {
 protected:
  // Shows the dialog, clicks every row of its grids and closes it without keeping anything.
  static void ClickEveryRow(QDialog& dialog) {
    // An ASSERT failure here returns only from this helper, so the dialog is neither clicked nor
    // rejected, and the caller's loop goes on to the next dialog.
    ASSERT_TRUE(ShowActive(dialog));
    // A count of zero means no grid was both visible and enabled, even after its stacked page was
    // brought forward. Without this check the row checks would pass with nothing clicked.
    EXPECT_GT(ExpectEveryRowTakesItsClick(dialog), 0) << "no grid of the dialog was clicked";
    dialog.reject();
  }
  // The same for a dialog that only its Run opens.
  template <class Dialog>
  static void ClickEveryRowOfTheNext() {
    // ExpectModal takes the handler before the dialog exists, so a caller must use this before
    // calling the dialog's Run, as the geology and bar entries below do. The push button of id 2
    // then ends the modal run.
    ExpectModal<Dialog>([](Dialog& d) {
      ASSERT_TRUE(ShowActive(d));
      EXPECT_GT(ExpectEveryRowTakesItsClick(d), 0) << "no grid of the dialog was clicked";
      QTest::mouseClick(Ctl<QPushButton>(d, 2), Qt::LeftButton);
    });
  }
};

// Each dialog lives in its own lambda and is destroyed before the next one is built. They all
// share one core and case, so settings that earlier entries make on the case, such as arrangeCheck
// or gyakuOn, stay in place for the later ones.
TEST_F(GridClickTest, EveryRowOfEveryGridTakesItsClick) {
  // The key is declared outside the lambdas so that it outlives them; only the filter dialog uses
  // it, and it is captured by reference.
  CMltKey key;
  const std::function<void()> dialogs[] = {
      [&] {
        CCmdCmnJobsiteDlg d(Case());
        ClickEveryRow(d);
      },
      [&] {
        CCmdCmnSoilDlg d(core_, Case());
        ClickEveryRow(d);
      },
      [&] {
        // This dialog is built without a case and bound to the core afterwards, before it is
        // shown.
        const std::unique_ptr<CCmdCmnShapeDlg> d = std::make_unique<CCmdCmnShapeDlg>();
        d->BindCase(&core_);
        ClickEveryRow(*d);
      },
      [&] {
        // The flag is set on the shared case before the dialog is constructed, and it stays set
        // for every dialog after this one.
        Case().GetPrmReinf().arrangeCheck = 1;
        CCmdDrainArrangeDlg d(Case());
        ClickEveryRow(d);
      },
      [&] {
        CCmdShearFitDlg d(Case());
        ClickEveryRow(d);
      },
      [&] {
        CCmdShearFocusDlg d(Case());
        ClickEveryRow(d);
      },
      [&] {
        CCmdShearReslutDlg d(core_);
        ClickEveryRow(d);
      },
      [&] {
        CCmdSlidElementDlg d(core_, Case());
        ClickEveryRow(d);
      },
      [&] {
        CCmdSlideResultDlg d(Case());
        ClickEveryRow(d);
      },
      [&] {
        CCmdStabArcDlg d(Case(), 1, nullptr);
        ClickEveryRow(d);
      },
      [&] {
        CCmdStabArcPasslineDlg d(Case(), 0);
        ClickEveryRow(d);
      },
      [&] {
        CCmdStabBlockAddDlg d;
        ClickEveryRow(d);
      },
      [&] {
        CCmdStabBlockDlg d(Case());
        ClickEveryRow(d);
      },
      [&] {
        CCmdStabMultiFsDlg d(core_);
        ClickEveryRow(d);
      },
      [&] {
        // With back-analysis results to list.
        Case().GetPrmStab().gyakuOn = 1;
        Case().GetPrmStab().assumedFs = 1.0;
        // If the precalculation fails, the ASSERT leaves only this lambda. The calculation and the
        // dialog are skipped, and the failure is recorded against this entry's trace.
        ASSERT_TRUE(Case().PreCalcStabGyaku(false));
        Case().CalcStartStabGyaku();
        CCmdStabMultiFsGyakuDlg d(Case());
        ClickEveryRow(d);
      },
      [&] {
        // The handler is registered first; Run on the next line then opens the modal dialog that
        // the handler clicks through and closes.
        ClickEveryRowOfTheNext<CRefCmnGeologyListDlg>();
        CRefCmnGeologyListDlg::Run(core_.GetRefData().geology, nullptr);
      },
      [&] {
        ClickEveryRowOfTheNext<CRefReinfStdBarDlg>();
        CRefReinfStdBarDlg::Run(core_.GetRefData().reinf, nullptr);
      },
      [&] {
        CRefInfomationDlg d;
        ClickEveryRow(d);
      },
      [&] {
        CRefReinfFsaDlg d;
        ClickEveryRow(d);
      },
      [&] {
        CRefReinfTaucQXDlg d;
        ClickEveryRow(d);
      },
      [&] {
        CRefShearFitDlg d;
        ClickEveryRow(d);
      },
      [&] {
        CRefShearGoDlg d(33000.0);
        ClickEveryRow(d);
      },
      [&] {
        CRefShearTaupDlg d;
        ClickEveryRow(d);
      },
      [&] {
        CRefShearTrnaDlg d;
        ClickEveryRow(d);
      },
      [&] {
        CRefSlideHDlg d(Case(), 1);
        ClickEveryRow(d);
      },
      [&] {
        CRefSlideLDlg d(Case());
        ClickEveryRow(d);
      },
      [&] {
        // Set on the shared key before construction, so the dialog is built with exclusion on.
        key.exceptOn = 1;  // the grid of excluded blocks takes input
        CRefStabFilterBlockDlg d(key);
        ClickEveryRow(d);
      },
      [&] {
        CRefStabFsDlg d;
        ClickEveryRow(d);
      },
      [&] {
        CResStabGraphMultiFsDlg d(Case());
        ClickEveryRow(d);
      },
      [&] {
        COutputFolder folder;
        CCadOutputDlg d(Case(), false, folder);
        ClickEveryRow(d);
      },
  };
  // The index counts from 0 in the list's order, so a failure names its dialog by position.
  // Inserting an entry renumbers every entry after it.
  int index = 0;
  for (const std::function<void()>& dialog : dialogs) {
    SCOPED_TRACE("dialog " + std::to_string(index++));
    dialog();
  }
}

}  // namespace

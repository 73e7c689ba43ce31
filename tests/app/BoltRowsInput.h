#pragma once
// The rows of rock bolts that the step-3 tests lay out in the arrangement dialog.

#include <QRadioButton>

#include "platform/UiRegistry.h"
#include "stage/controls/ExpEdit.h"
#include "stage/dialogs/CmdDrainArrangeDlg.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

// The arrangement dialog's fields, as typed.
struct BoltRows {
  const char* rows;
  const char* length;    // bar length
  const char* extra;     // extra length outside the ground
  const char* spacingH;  // horizontal spacing
  const char* spacingV;  // vertical spacing
  const char* offset;    // of the first row, measured from the range's lower end
};

// Types the rows into the dialog, measured from the range's lower end, and lays them out
// (配置作成), confirming the question.
inline void LayOutBoltRows(CCmdDrainArrangeDlg& d, const BoltRows& bolts) {
  TypeField(Ctl<CExpEdit>(d, 6234), bolts.rows);
  TypeField(Ctl<CExpEdit>(d, 6239), bolts.length);
  TypeField(Ctl<CExpEdit>(d, 6240), bolts.extra);
  TypeField(Ctl<CExpEdit>(d, 6232), bolts.spacingH);
  TypeField(Ctl<CExpEdit>(d, 6233), bolts.spacingV);
  Check(Ctl<QRadioButton>(d, 6237));
  TypeField(Ctl<CExpEdit>(d, 6229), bolts.offset);
  TestUi().ExpectMessageBox(
      MsgResult::Ok, "設定した配置条件から [ロックボルトの配置] を作成します。\nよろしいですか？");
  Press(d, 6242);
}

#include "stage/StageCommands.h"

#include <iterator>
#include <variant>

#include "core/base/AppIdentity.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "platform/UiRegistry.h"
#include "stage/StageManage.h"

namespace {

// Every output shows the division or what was computed on it, so none is made of blocks that the
// section and the cuts no longer give; the user is told how to make them again.
bool RefusesStaleBlocks(const CManageStage& stage) {
  if (!stage.GetActiveCase()->DivisionStaleness().blocks) return false;
  Ui().MessageBox(
      "このケースのブロックは、いまの断面と分割位置から作られるブロックと合わないため、出力"
      "できません。ブロック分割の画面で［OK］を押して、ブロックを作り直してください。",
      GetAppTitle(), MsgButtons::Ok, MsgIcon::Warning);
  return true;
}

// WM_APP_EXPORT_CAD carries 1, the data linkage of the stability result, which starts with the
// terrain, strata and rock bolts off; the File menu's entry asks with 0.
long CadOutput(CManageStage& stage, const StageCall& call) {
  if (RefusesStaleBlocks(stage)) return 0;
  stage.ExportCad(call.parent, call.wParam == 1, call.documentFolder);
  return 0;
}

// WM_APP_PRINT_WORD: the report selection of the kind in wParam (1 multi-plane; 2 slide and 3
// shear deformation, which become the document's report kind) and, when the user asks for it,
// the report, of the sub-kind in lParam for kind 3. Another kind does nothing.
long WordReport(CManageStage& stage, const StageCall& call) {
  if (RefusesStaleBlocks(stage)) return 0;
  long chosen = 0;
  switch (call.wParam) {
    case 1:
      chosen = stage.PrintWordMultiDlgShow(1, call.parent);
      break;
    case 2:
    case 3: {
      const int report = static_cast<int>(call.wParam);
      stage.GetManageCore()->GetPrnInfo().SetPrnStage(report);
      chosen = stage.PrintWordSummaryDlgShow(report, call.parent);
      break;
    }
    default:
      return 0;
  }
  if (chosen == 0) return 0;
  return stage.PrintWord(call.wordTemplates, call.wParam == 3 ? static_cast<int>(call.lParam) : 0,
                         call.documentFolder);
}

// WM_APP_PRINT_EXCEL: the workbook of the kind in wParam, its save dialog starting by the
// document.
long ExcelWorkbook(CManageStage& stage, const StageCall& call) {
  if (RefusesStaleBlocks(stage)) return 0;
  return stage.PrintExcel(static_cast<int>(call.wParam), call.documentFolder);
}

using enum FrameMsg;
using enum StageCommand;
using enum CaseHold;
using enum StageRefresh;
using Stage = CManageStage;
constexpr bool kAvailable = true;

// Every command of the program. Columns: what asks for it, the member it calls, how it meets the
// modeless dialogs, what the frame refreshes after it, whether this build serves it.
constexpr StageCommandRoute kCommands[] = {
    // Step 1: basic conditions.
    {WM_CMD_COMMON_JOBSITE, &Stage::CmdCommonJobsite, kAnyTime, kCasesAfterOk, kAvailable},
    {WM_CMD_COMMON_SHAPE_SHOW, &Stage::CmdCommonShapeShow, kOpensModeless, kNone, kAvailable},
    {WM_CMD_COMMON_SHAPE_CLOSE, &Stage::CmdCommonShapeClose, kClosesModeless, kCasesAfterOk,
     kAvailable},
    {WM_CMD_COMMON_POLYGON, &Stage::CmdCommonPolygon, kAnyTime, kNone, kAvailable},
    {WM_CMD_COMMON_SOIL, &Stage::CmdCommonSoil, kAnyTime, kCasesAfterOk, kAvailable},

    // Step 2: multi-plane stability. The back analysis stores its edits on キャンセル too.
    {WM_CMD_STAB_PATTERN_SHOW, &Stage::CmdStabPatternShow, kOpensModeless, kNone, kAvailable},
    {WM_CMD_STAB_PATTERN_CLOSE, &Stage::CmdStabPatternClose, kClosesModeless, kStepAfterOk,
     kAvailable},
    {WM_CMD_STAB_BLOCK_SHOW, &Stage::CmdStabBlockShow, kOpensModeless, kNone, kAvailable},
    {WM_CMD_STAB_BLOCK_CLOSE, &Stage::CmdStabBlockClose, kClosesModeless, kNone, kAvailable},
    {WM_CMD_STAB_GYAKU, &Stage::CmdStabStabilityGyaku, kAnyTime, kCases, kAvailable},
    {WM_CMD_STAB_STABILITY, &Stage::CmdStabStability, kAnyTime, kCasesAfterOk, kAvailable},
    // The circle-search conditions (opened by CMainFrame::ShowArcConditions, no message) and the
    // line dialogs they open over themselves, and the surface-load dialog, which no command opens.
    {WM_CMD_STAB_ARC_CLOSE, &Stage::CmdStabArcClose, kClosesModeless, kNone, kAvailable},
    {WM_CMD_STAB_ARC_PASS_SHOW, &Stage::CmdStabArcPassShow, kOpensModeless, kNone, kAvailable},
    {WM_CMD_STAB_ARC_PASS_NOT_SHOW, &Stage::CmdStabArcPassNotShow, kOpensModeless, kNone,
     kAvailable},
    {WM_CMD_STAB_ARC_PASS_CLOSE, &Stage::CmdStabArcPassClose, kClosesModeless, kNone, kAvailable},
    {WM_CMD_STAB_LOAD_CLOSE, &Stage::CmdStabLoadClose, kClosesModeless, kNone, kAvailable},

    // Step 3: slide deformation.
    {WM_CMD_SLIDE_ELEMENT, &Stage::CmdSlideElement, kAnyTime, kCasesAfterOk, kAvailable},
    {WM_CMD_SLIDE_ARRANGE_SHOW, &Stage::CmdSlideArrangeShow, kOpensModeless, kNone, kAvailable},
    {WM_CMD_SLIDE_ARRANGE_CLOSE, &Stage::CmdSlideArrangeClose, kClosesModeless, kNone, kAvailable},
    {WM_CMD_SLIDE_PATTERN, &Stage::CmdSlidePattern, kAnyTime, kCasesAfterOk, kAvailable},
    {WM_CMD_SLIDE_STABILITY, &Stage::CmdSlideStability, kAnyTime, kCasesAfterOk, kAvailable},

    // Step 4: shear deformation, with the countermeasure members of step 3.
    {WM_CMD_SHEAR_ELEMENT, &Stage::CmdSlideElement, kAnyTime, kCasesAfterOk, kAvailable},
    {WM_CMD_SHEAR_ARRANGE_SHOW, &Stage::CmdSlideArrangeShow, kOpensModeless, kNone, kAvailable},
    {WM_CMD_SHEAR_ARRANGE_CLOSE, &Stage::CmdSlideArrangeClose, kClosesModeless, kNone, kAvailable},
    {WM_CMD_SHEAR_FIT, &Stage::CmdShearFit, kAnyTime, kCasesAfterOk, kAvailable},
    {WM_CMD_SHEAR_STABILITY, &Stage::CmdShearStability, kAnyTime, kCasesAfterOk, kAvailable},
    {WM_CMD_SHEAR_FOCUS, &Stage::CmdShearFocus, kAnyTime, kCasesAfterOk, kAvailable},

    // The Settings menu. The rounding pass changes every case, the one an open dialog holds (and
    // would put back on its キャンセル) too; new rules and standard values may clear results.
    {UnitFilter, &Stage::SetMenuUnitFilter, kWaitsForFreeCase, kCasesAfterOk, kAvailable},
    {Geology, &Stage::SetMenuGeology, kAnyTime, kNone, kAvailable},
    {Reinf, &Stage::SetMenuRreinf, kAnyTime, kNone, kAvailable},
    {RefCond, &Stage::SetMenuRefCond, kAnyTime, kCasesAfterOk, kAvailable},

    // The File menu and the output requests of the result dialogs. The imports empty the active
    // case and fill it anew: its names, in-use mark and stability conditions change.
    {ImportCad, &Stage::ImportCad, kWaitsForFreeCase, kCasesAndStep, kAvailable},
    {{WM_APP_EXPORT_CAD, ExportCad}, &CadOutput, kAnyTime, kNone, kAvailable},
    {ImportXml, &Stage::ImportXml, kWaitsForFreeCase, kCasesAndStep, kAvailable},
    {ExportXml, &Stage::ExportXml, kAnyTime, kNone, kAvailable},
    {{WM_APP_PRINT_WORD, PrintWord}, &WordReport, kAnyTime, kNone, kAvailable},
    {{WM_APP_PRINT_EXCEL, PrintExcel}, &ExcelWorkbook, kAnyTime, kNone, kAvailable},
};

// A message or a name in two rows would leave the second row unreachable.
constexpr bool EachAskedOnce() {
  for (auto a = std::begin(kCommands); a != std::end(kCommands); ++a) {
    for (auto b = std::next(a); b != std::end(kCommands); ++b) {
      if (a->asked.message && a->asked.message == b->asked.message) return false;
      if (a->asked.name && a->asked.name == b->asked.name) return false;
    }
  }
  return true;
}
static_assert(EachAskedOnce());

template <class... Shapes>
struct Overloaded : Shapes... {
  using Shapes::operator()...;
};

}  // namespace

long StageCommandRoute::Run(CManageStage& stage, const StageCall& call) const {
  return std::visit(
      Overloaded{
          [&](long (Stage::*withParent)(QWidget*)) { return (stage.*withParent)(call.parent); },
          [&](long (Stage::*onClose)(unsigned)) {
            return (stage.*onClose)(static_cast<unsigned>(call.wParam));
          },
          [&](long (Stage::*plain)()) { return (stage.*plain)(); },
          [&](void (Stage::*answersNothing)()) {
            (stage.*answersNothing)();
            return 0L;
          },
          [&](long (*readsTheCall)(Stage&, const StageCall&)) { return readsTheCall(stage, call); },
      },
      member);
}

const StageCommandRoute* FindStageCommand(FrameMsg message) {
  for (const StageCommandRoute& route : kCommands) {
    if (route.asked.message == message) return &route;
  }
  return nullptr;
}

const StageCommandRoute* FindStageCommand(StageCommand name) {
  for (const StageCommandRoute& route : kCommands) {
    if (route.asked.name == name) return &route;
  }
  return nullptr;
}

bool IsAvailable(StageCommand command) {
  const StageCommandRoute* const route = FindStageCommand(command);
  return route != nullptr && route->available;
}

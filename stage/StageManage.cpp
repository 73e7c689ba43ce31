/*
 * CManageStage's members that the command table calls, each working on the core's active case. A
 * modal command runs its dialog and answers 1 with one redraw after OK, else 0. A modeless command
 * keeps its dialog in the modeless_ slot chosen by ModelessDialog, together with a point handler;
 * OnLButtonDown hands view clicks to every shown dialog through those handlers, and a close notice
 * hides the dialog, empties its slot and redraws. Stratum recognition reports what it made in one
 * message box. CloseAllForExit ends every modeless dialog, applying first the changes the user
 * chose to keep.
 */
#include "stage/StageManage.h"

#include <QDialog>
#include <algorithm>
#include <string>
#include <vector>

#include "core/base/AppIdentity.h"
#include "core/base/Constants.h"
#include "core/base/CoreConfig.h"
#include "core/case/ManageCore.h"
#include "core/geometry/DPoly.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpStratum.h"
#include "platform/NumberText.h"
#include "platform/UiRegistry.h"
#include "stage/controls/StageDialog.h"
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
#include "stage/dialogs/CmdStabArcDlg.h"
#include "stage/dialogs/CmdStabArcPasslineDlg.h"
#include "stage/dialogs/CmdStabBlockDlg.h"
#include "stage/dialogs/CmdStabMultiFsDlg.h"
#include "stage/dialogs/CmdStabMultiFsGyakuDlg.h"
#include "stage/dialogs/CmdStabPatternDlg.h"
#include "stage/dialogs/CmdStabShapeLoadDlg.h"
#include "stage/dialogs/RefCmnGeologyListDlg.h"
#include "stage/dialogs/RefCondDlg.h"
#include "stage/dialogs/RefReinfStdBarDlg.h"
#include "stage/dialogs/RefUnitFilterDlg.h"
#include "stage/output/CadOutputDlg.h"
#include "stage/output/PrnWordDlg.h"

namespace {

// A stratum boundary line as the terrain editor lists it; by its number when it has no name.
std::string BoundaryName(const CDPolyArray& lines, int line) {
  // The number is 1-based: an unnamed line at index 0 reads 地層境界 1.
  const std::string& name = lines.GetAt(line)->GetName();
  return "地層境界 " + (name.empty() ? std::to_string(line + 1) : name);
}

// What a closed line was joined to, in the user's words.
std::string JoinedLineName(const CDPolyArray& lines, int onto) {
  // onto is one of the two markers, or else the index of a boundary line in lines.
  if (onto == CCase::JoinedClosedLine::kOntoGround) return "地表";
  if (onto == CCase::JoinedClosedLine::kOntoBaseLevel) return "表示範囲の下端";
  return BoundaryName(lines, onto);
}

// How near to another line the recognition joins a free end to it, as the report writes it.
std::string StretchReachText() { return FormatFixed(CDPoly::kStretchReach, 1) + "m"; }

// One line of the report for a closed line joined to another: which, to what, and which strata it
// made.
std::string JoinedClosedLineText(const CCase::JoinedClosedLine& joined, const CDPolyArray& lines,
                                 const CDPolyArray& strata) {
  const std::string onto = JoinedLineName(lines, joined.onto);
  std::string text = BoundaryName(lines, joined.line) + " は閉じた線ですが、最初の点が" + onto +
                     "から " + StretchReachText() + " 未満のところにあるため" + onto +
                     "につながり、";
  // A line that made no stratum ends the sentence there; otherwise its strata follow, separated by
  // 、, in the order joined.strata lists them.
  if (joined.strata.empty()) return text + "地層になりませんでした。";
  for (std::size_t k = 0; k < joined.strata.size(); ++k) {
    if (k > 0) text += "、";
    text += StratumEntry(*strata.GetAt(joined.strata[k]));
  }
  return text + "になりました。";
}

// What to do about closed lines joined to other lines: draw their first points apart from the
// other lines (the ends are what the recognition joins), or give each stratum they made its soil.
std::string JoinedClosedLinesAdvice(const std::vector<CCase::JoinedClosedLine>& joined) {
  std::string advice = "閉じた線は、最初の点をほかの線から " + StretchReachText() +
                       " 以上離して描き直してください。";
  // The redraw advice is always given, but the soil advice only when at least one joined line made
  // a stratum.
  const bool madeStrata = std::ranges::any_of(
      joined, [](const CCase::JoinedClosedLine& line) { return !line.strata.empty(); });
  if (madeStrata) {
    advice +=
        "そのままにする場合は、それらの地層のそれぞれに［土質定数］で土質を設定してください。";
  }
  return advice;
}

// The recognition's report: how many strata, how many without a soil, each new stratum that
// took the soil of the stratum around it, so that the user can give it its own, and each closed
// line that was joined to another line, so that the user can draw it apart or give its strata
// their soils.
std::string RecognisedStrataText(int count, int withoutSoil,
                                 const std::vector<CDPolyArray::InheritedSoil>& inherited,
                                 const std::vector<CCase::JoinedClosedLine>& joined,
                                 const CDPolyArray& lines, const CDPolyArray& strata) {
  // Example: count 3 and withoutSoil 1 give the count sentence, then a second line naming 1
  // stratum without attributes.
  std::string text = std::to_string(count) + "個の地層を認識しました。";
  if (withoutSoil > 0) {
    text += "\n(まだ属性が未設定の地層が " + std::to_string(withoutSoil) + "個あります)";
  }
  for (const CDPolyArray::InheritedSoil& taken : inherited) {
    text += "\n" + strata.GetAt(taken.stratum)->GetName() + " は " +
            StratumEntry(*strata.GetAt(taken.host)) + "の中にあり、その土質を引き継ぎました。";
  }
  // The hint to set soils is written once, after every inheriting stratum has been listed.
  if (!inherited.empty()) text += "土質が異なる場合は［土質定数］で設定してください。";
  for (const CCase::JoinedClosedLine& line : joined) {
    text += '\n';
    text += JoinedClosedLineText(line, lines, strata);
  }
  // The advice follows all the joined-line sentences, once for the whole list.
  if (!joined.empty()) text += JoinedClosedLinesAdvice(joined);
  return text;
}

// Asked when the case has a block division; the division is cut from the old strata, so it goes
// together with the results.
constexpr const char* kDropDivisionQuestion =
    "地層認識の更新により、ブロック分割とすべての計算結果をクリアします。\nよろしいですか？";
// Asked when there is no division but results are held.
constexpr const char* kClearResultsQuestion =
    "地層認識の更新により、すべての計算結果をクリアします。\nよろしいですか？";

// What a member answers after its modal dialog: 1 and the one redraw when it ended with OK,
// else 0 and none.
long RedrawAfterOk(bool accepted) {
  // The answer drives the command table's after-OK refresh, so 0 leaves the case pane as it was.
  if (!accepted) return 0;
  RedrawSection();
  return 1;
}

// The deformation steps work on the run registered for the seismic case; without one the user is
// told so.
bool HasSeismicRun(const CCase& target) {
  // A null select point means no seismic run is registered; the message then stands in for the
  // dialog.
  if (target.GetQuakeSelectPoint() != nullptr) return true;
  Ui().MessageBox("多平面安定解析にて、地震時の結果が登録されていません。", GetAppTitle(),
                  MsgButtons::Ok, MsgIcon::None);
  return false;
}

// QPointer turns null once the dialog is deleted. A hidden dialog, such as the arc conditions
// dialog under its line dialog, also counts as not shown, so it takes no clicks.
bool IsShown(const QPointer<QDialog>& dialog) { return dialog && dialog->isVisible(); }

// The question before the program closes over dialogs whose changes are not in the case yet.
std::string UnappliedChangesText(const std::vector<StageDialog*>& dialogs) {
  // Two dialogs titled A and B give 「A」、「B」, followed by the question.
  std::string names;
  for (const StageDialog* dialog : dialogs) {
    if (!names.empty()) names += "、";
    names += "「" + dialog->windowTitle().toStdString() + "」";
  }
  return names +
         "の入力内容が更新されています。\n反映しない場合には、変更は破棄されます。\n\n"
         "反映しますか？";
}

// The steps that work on the recognised strata need them first; without them the user is told so.
bool HasStratumPolygons(const CCase& target) {
  // A null array and an empty one both mean that no recognition has been run.
  const CDPolyArray* const strata = target.GetGround().GetPolyArray();
  if (strata != nullptr && !strata->IsEmpty()) return true;
  Ui().MessageBox("先に[地層認識]を行って下さい。", GetAppTitle(), MsgButtons::Ok, MsgIcon::None);
  return false;
}

}  // namespace

// Every member works on whichever case is active at the time of its call.
CCase* CManageStage::GetActiveCase() const { return core_->GetActiveCase(); }

long CManageStage::CmdCommonJobsite(QWidget* parent) {
  return RedrawAfterOk(CCmdCmnJobsiteDlg::Run(*GetActiveCase(), parent));
}

long CManageStage::CmdCommonShapeShow(QWidget* parent) {
  // A second show request brings the open editor forward instead of opening another one.
  if (RaiseIfOpen(ModelessDialog::Shape)) return 0;
  // The editor's マウス入力 box, off at opening, decides the case's mouse editing; the
  // highlight of the shape being edited is on for as long as the editor is open.
  CDPoly::SetShowHilight(1);
  // The handler is kept with the slot, so view clicks reach the editor for as long as it is shown.
  Attach(ModelessDialog::Shape, CCmdCmnShapeDlg::Open(*core_, parent),
         [this](double x, double y) { SetPointShapeDlg(x, y); });
  RedrawSection();
  return 0;
}

long CManageStage::CmdCommonShapeClose(unsigned result) {
  // Mouse editing and the highlight are switched off before Close, so Close's redraw already shows
  // neither, whichever button ended the editor.
  GetActiveCase()->SetMouseEdit(false);
  CDPoly::SetShowHilight(0);
  return Close(ModelessDialog::Shape, result);
}

long CManageStage::CmdCommonSoil(QWidget* parent) {
  return RedrawAfterOk(CCmdCmnSoilDlg::Run(*core_, *GetActiveCase(), parent));
}

long CManageStage::CmdStabStabilityGyaku(QWidget* parent) {
  return RedrawAfterOk(CCmdStabMultiFsGyakuDlg::Run(*GetActiveCase(), parent));
}

long CManageStage::CmdStabStability(QWidget* parent) {
  return RedrawAfterOk(CCmdStabMultiFsDlg::Run(*core_, parent));
}

long CManageStage::CmdShearFit(QWidget* parent) {
  return RedrawAfterOk(CCmdShearFitDlg::Run(*GetActiveCase(), parent));
}

long CManageStage::CmdShearStability(QWidget* parent) {
  if (!HasSeismicRun(*GetActiveCase())) return 0;
  return RedrawAfterOk(CCmdShearReslutDlg::Run(*core_, parent));
}

long CManageStage::CmdStabPatternShow(QWidget* parent) {
  if (RaiseIfOpen(ModelessDialog::Pattern)) return 0;
  // An empty handler: OnLButtonDown skips this dialog, so view clicks do not reach it.
  Attach(ModelessDialog::Pattern, CCmdStabPatternDlg::Open(*GetActiveCase(), parent), {});
  return 0;
}

long CManageStage::CmdStabPatternClose(unsigned result) {
  return Close(ModelessDialog::Pattern, result);
}

long CManageStage::CmdSlidePattern(QWidget* parent) {
  return RedrawAfterOk(CCmdSlideInputDlg::Run(*GetActiveCase(), parent));
}

long CManageStage::CmdSlideStability(QWidget* parent) {
  CCase& active = *GetActiveCase();
  // The slide result needs the seismic run; without it no dialog opens and 0 is answered.
  if (!HasSeismicRun(active)) return 0;
  return RedrawAfterOk(CCmdSlideResultDlg::Run(active, parent));
}

long CManageStage::SetMenuGeology(QWidget* parent) {
  // The reference lists answer 1 after OK but do not redraw; their rows refresh nothing.
  return CRefCmnGeologyListDlg::Run(core_->GetRefData().geology, parent) ? 1 : 0;
}

long CManageStage::SetMenuRreinf(QWidget* parent) {
  return CRefReinfStdBarDlg::Run(core_->GetRefData().reinf, parent) ? 1 : 0;
}

long CManageStage::SetMenuUnitFilter(QWidget* parent) {
  // The dialog's result is read back from CCoreConfig, so the rules before it opened are kept here
  // for comparison.
  const CUnitFilter opened = CCoreConfig::GetUnitFilter();
  if (!CRefUnitFilterDlg::Run(parent)) return 0;
  const CUnitFilter stored = CCoreConfig::GetUnitFilter();
  const bool clear = !(stored == opened);
  const bool round = CRefUnitFilterDlg::DigitsDiffer(stored, opened);
  // Rules left as they were: OK is answered without touching any case or the modified flag.
  if (!clear && !round) return 1;
  const CCaseArray& cases = core_->GetCaseArray();
  for (int slot = 0; slot < cases.GetSize(); ++slot) {
    CCase& each = *cases.GetCase(slot);
    if (each.IsValid()) continue;
    // Any change of the rules clears the results that read them; a change of digits also rounds
    // the stored values of the case.
    if (clear) each.ClearResultsReading(CalcInput::kRoundingRules);
    if (round) each.UnitDataRound();
  }
  // The rules belong to the document, and so do the results and values the pass changed.
  core_->SetModify(true);
  RedrawSection();
  return 1;
}

long CManageStage::SetMenuRefCond(QWidget* parent) {
  // Applied values may have cleared results the view shows.
  return RedrawAfterOk(CRefCondDlg::Run(*core_, parent));
}

long CManageStage::CmdSlideElement(QWidget* parent) {
  return RedrawAfterOk(CCmdSlidElementDlg::Run(*core_, *GetActiveCase(), parent));
}

long CManageStage::CmdStabArcShow(QWidget* parent) {
  if (RaiseIfOpen(ModelessDialog::Arc)) return 0;
  // Clicks in the view go to SetPointArcDlg while the conditions dialog is shown.
  Attach(ModelessDialog::Arc, CCmdStabArcDlg::Open(*GetActiveCase(), 1, nullptr, parent),
         [this](double x, double y) { SetPointArcDlg(x, y); });
  RedrawSection();
  return 0;
}

long CManageStage::CmdStabArcClose(unsigned result) { return Close(ModelessDialog::Arc, result); }

long CManageStage::CmdStabArcPassShow(QWidget* parent) {
  return ShowArcLines(CCmdStabArcPasslineDlg::kPassLines, parent);
}

long CManageStage::CmdStabArcPassNotShow(QWidget* parent) {
  return ShowArcLines(CCmdStabArcPasslineDlg::kNotPassLines, parent);
}

long CManageStage::ShowArcLines(int kind, QWidget* parent) {
  CCmdStabArcDlg* const conditions = ArcDlg();
  // The line dialog opens only over an existing conditions dialog, and only once at a time.
  if (conditions == nullptr || Exists(ModelessDialog::ArcPass)) return 0;
  Attach(ModelessDialog::ArcPass, CCmdStabArcPasslineDlg::Open(*GetActiveCase(), kind, parent),
         [this](double x, double y) { SetPointArcPassDlg(x, y); });
  RedrawSection();
  // The conditions dialog is hidden while the line dialog is open, so IsShown is false for it and
  // clicks go only to the line dialog.
  conditions->hide();
  return 0;
}

long CManageStage::CmdStabArcPassClose(unsigned result) {
  // The line dialog is closed first; then the conditions dialog, if it still exists, is shown
  // again.
  const long closed = Close(ModelessDialog::ArcPass, result);
  if (CCmdStabArcDlg* const conditions = ArcDlg()) conditions->show();
  return closed;
}

void CManageStage::SetPointArcDlg(double x, double y) {
  // A point with a kNoValue coordinate is handed to no dialog.
  if (x == kNoValue || y == kNoValue) return;
  if (CCmdStabArcDlg* const dialog = ArcDlg()) dialog->SetPoint(x, y);
}

void CManageStage::SetPointArcPassDlg(double x, double y) {
  if (x == kNoValue || y == kNoValue) return;
  if (CCmdStabArcPasslineDlg* const dialog = ArcPassDlg()) dialog->SetPoint(x, y);
}

long CManageStage::CmdStabBlockShow(QWidget* parent) {
  // Unlike the other show members, this one answers 1 whether it raised the dialog or opened it,
  // and 0 only when the case has no strata.
  if (RaiseIfOpen(ModelessDialog::Block)) return 1;
  CCase* const active = GetActiveCase();
  if (!HasStratumPolygons(*active)) return 0;
  // The dialog takes its points in its own preview, not from the view.
  Attach(ModelessDialog::Block, CCmdStabBlockDlg::Open(*active, parent), {});
  return 1;
}

long CManageStage::CmdStabSoilL2(QWidget* parent) { return CmdCommonSoil(parent); }

long CManageStage::CmdStabPartition() {
  // Only reports missing strata; the answer is always 0.
  HasStratumPolygons(*GetActiveCase());
  return 0;
}

long CManageStage::CmdStabLoadShow(QWidget* parent) {
  // The load dialog is raised or opened, and the view is redrawn in both cases.
  if (!RaiseIfOpen(ModelessDialog::Load)) {
    Attach(ModelessDialog::Load, CCmdStabShapeLoadDlg::Open(parent),
           [this](double x, double y) { SetPointLoadDlg(x, y); });
  }
  RedrawSection();
  return 0;
}

long CManageStage::CmdStabLoadClose(unsigned result) {
  // The close result is dropped: the answer is 0 after OK as well.
  Close(ModelessDialog::Load, result);
  return 0;
}

void CManageStage::SetPointLoadDlg(double x, double y) {
  if (x == kNoValue || y == kNoValue) return;
  CCmdStabShapeLoadDlg* const dialog = LoadDlg();
  // Only x is passed, and only while a load is selected in the dialog (SelectedLoad not -1).
  if (dialog != nullptr && dialog->SelectedLoad() != -1) dialog->SetPoint(x);
}

long CManageStage::CmdSlideArrangeShow(QWidget* parent) {
  if (RaiseIfOpen(ModelessDialog::DrainArrange)) return 0;
  Attach(ModelessDialog::DrainArrange, CCmdDrainArrangeDlg::Open(*GetActiveCase(), parent),
         [this](double x, double y) { SetPointDrainArrangeDlg(x, y); });
  return 0;
}

long CManageStage::CmdSlideArrangeClose(unsigned result) {
  return Close(ModelessDialog::DrainArrange, result);
}

void CManageStage::SetPointDrainArrangeDlg(double x, double y) {
  if (x == kNoValue || y == kNoValue) return;
  if (CCmdDrainArrangeDlg* const dialog = DrainArrangeDlg()) dialog->SetPoint(x, y);
}

long CManageStage::CmdShearFocus(QWidget* parent) {
  CCase* const active = GetActiveCase();
  // The first missing prerequisite in this order is the only one reported: countermeasure members,
  // then arrangement, then the shear calculation.
  const char* missing = nullptr;
  if (!active->GetPrmReinf().IsValidShear()) {
    missing = "先に[対策工諸元]の入力を行って下さい。";
  } else if (active->GetReinfArrange().GetSize() <= 0) {
    missing = "先に[対策工配置]の入力を行って下さい。";
  } else if (!active->GetPrmShear().IsValid() || active->GetResShear().yieldK == kNoValue) {
    missing = "先に[せん断変形]の計算を行って下さい。";
  }
  if (missing != nullptr) {
    Ui().MessageBox(missing, GetAppTitle(), MsgButtons::Ok, MsgIcon::None);
    return 0;
  }
  return RedrawAfterOk(CCmdShearFocusDlg::Run(*active, parent));
}

void CManageStage::SetPointShapeDlg(double x, double y) {
  if (x == kNoValue || y == kNoValue) return;
  if (CCmdCmnShapeDlg* const dialog = ShapeDlg()) dialog->SetPoint(x, y);
}

long CManageStage::CmdCommonPolygon() {
  CCase* const active = GetActiveCase();
  // New strata undo the block division cut from the old ones and every result calculated on it.
  const bool divided = active->IsStratumBlockMode() != 0;
  const bool calculated = active->HeldSectionDependents().results;
  if ((divided || calculated) &&
      Ui().MessageBox(divided ? kDropDivisionQuestion : kClearResultsQuestion, GetAppTitle(),
                      MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes) {
    return 0;
  }
  std::vector<CDPolyArray::InheritedSoil> inherited;
  std::vector<CCase::JoinedClosedLine> joined;
  // A failed recognition answers 0 before the case is marked modified or anything is cleared, even
  // after the user agreed.
  if (active->CreateTisoPoly(&inherited, &joined) == 0) return 0;
  active->SetModify(true);

  // A successful recognition leaves at least one stratum polygon.
  CDPolyArray& strata = *active->GetGround().GetPolyArray();
  const int count = strata.GetSize();
  int withoutSoil = 0;
  // Strata are numbered from 1. A stratum whose soil has no name takes the stratum's own name as
  // its soil name and is counted in withoutSoil. Entries that are not CSpStratumBlock are skipped,
  // but they still count in count.
  for (int i = 0; i < count; ++i) {
    auto* const stratum = dynamic_cast<CSpStratumBlock*>(strata.GetAt(i));
    if (stratum == nullptr) continue;
    stratum->SetIndex(i + 1);
    CStratumProp* const prop = stratum->GetPropPtr();
    if (prop->GetName().empty()) {
      ++withoutSoil;
      prop->SetName(stratum->GetName());
    }
  }
  // Division and results are cleared only after the recognition has succeeded.
  if (divided) active->ClearDivisionDanmen();
  if (calculated) active->ClearResultsReading(CalcInput::kTerrain);

  // GetStratum gives the boundary lines that the report names; strata gives the recognised
  // polygons.
  Ui().MessageBox(
      RecognisedStrataText(count, withoutSoil, inherited, joined, active->GetStratum(), strata),
      GetAppTitle(), MsgButtons::Ok, MsgIcon::Information);
  RedrawSection();
  return 0;
}

void CManageStage::ImportXml() { GetActiveCase()->ImportXml(); }

void CManageStage::ExportXml() { GetActiveCase()->ExportXml(0); }

long CManageStage::PrintExcel(int kind, const std::filesystem::path& documentFolder) {
  // The printer is a member reused on every call, so the case, print info, view and folder are set
  // anew before each start.
  const int stage = CCoreConfig::GetStageNo();
  CCase* const active = GetActiveCase();
  printExcel_.SetCase(active);
  printExcel_.SetPrnInfo(&core_->GetPrnInfo());
  printExcel_.SetViewInf(&active->GetViewInfo());
  printExcel_.SetDocumentFolder(documentFolder);
  return printExcel_.ExcelStart(stage, kind, 0);
}

void CManageStage::ExportCad(QWidget* parent, bool linkage,
                             const std::filesystem::path& documentFolder) {
  // cadFolder_ outlives the call, and only its document folder is updated here.
  cadFolder_.SetDocumentFolder(documentFolder);
  CCadOutputDlg::Run(*GetActiveCase(), linkage, cadFolder_, parent);
}

void CManageStage::OnLButtonDown(double x, double y) {
  if (x == kNoValue || y == kNoValue) return;
  // Every shown dialog with a handler gets the same click, so two open editors may both take it.
  for (const Modeless& slot : modeless_) {
    if (IsShown(slot.dialog) && slot.takePoint) slot.takePoint(x, y);
  }
}

void CManageStage::OnLButtonDblClk() {
  const CDPolyArray* const strata = GetActiveCase()->GetGround().GetPolyArray();
  const bool hasStrata = strata != nullptr && strata->GetSize() > 0;
  // The soil dialog opens only in step 0, with strata present and no listed modeless dialog open.
  // Going through the frame message lets the frame run its route for that command, refresh
  // included.
  if (!hasStrata || IsDlgMode() || CCoreConfig::GetStageNo() != 0) return;
  Ui().SendToFrame(FrameMsg::WM_CMD_COMMON_SOIL, 0, 0);
}

bool CManageStage::IsDlgMode() const {
  // The block dialog is not in this list, so an open block dialog does not make dialog mode.
  for (const ModelessDialog which :
       {ModelessDialog::Shape, ModelessDialog::Pattern, ModelessDialog::Load, ModelessDialog::Arc,
        ModelessDialog::ArcPass, ModelessDialog::DrainArrange, ModelessDialog::ReinfArrange}) {
    if (IsOpen(which)) return true;
  }
  return false;
}

bool CManageStage::IsOpen(ModelessDialog which) const { return IsShown(Slot(which).dialog); }

// Exists is true for a hidden dialog too, which IsOpen is not; ShowArcLines relies on this for the
// hidden line dialog.
bool CManageStage::Exists(ModelessDialog which) const { return !Slot(which).dialog.isNull(); }

bool CManageStage::RaiseIfOpen(ModelessDialog which) {
  QDialog* const dialog = Slot(which).dialog;
  // The QPointer gives null for an empty slot and for a dialog already deleted.
  if (dialog == nullptr) return false;
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return true;
}

void CManageStage::Attach(ModelessDialog which, QDialog* dialog, PointHandler takePoint) {
  // The dialog must not be null; whatever the slot held before is replaced.
  Slot(which) = Modeless{dialog, std::move(takePoint)};
  dialog->show();
}

long CManageStage::Close(ModelessDialog which, unsigned result) {
  Modeless& slot = Slot(which);
  if (QDialog* const dialog = slot.dialog) {
    dialog->hide();
    // The dialog is hidden at once and deleted later by the event loop; the QPointer copies turn
    // null then.
    dialog->deleteLater();
  }
  slot = Modeless{};
  RedrawSection();
  // Example: after キャンセル (result 0) the answer is 0, so the after-OK refresh is skipped.
  return result == 1 ? 1 : 0;
}

bool CManageStage::CloseAllForExit() {
  const std::vector<StageDialog*> pending = DialogsWithUnappliedChanges();
  bool apply = false;
  if (!pending.empty()) {
    // Yes applies the pending changes and No discards them. Cancel, or any other answer, returns
    // false before any dialog is touched.
    switch (Ui().MessageBox(UnappliedChangesText(pending), GetAppTitle(), MsgButtons::YesNoCancel,
                            MsgIcon::Question)) {
      case MsgResult::Yes:
        apply = true;
        break;
      case MsgResult::No:
        break;
      default:
        return false;
    }
  }
  // The line dialog lies over the condition dialog it hid: it ends first, so that the condition
  // dialog's キャンセル restores the lines as they were on its own opening.
  if (QDialog* const lines = Slot(ModelessDialog::ArcPass).dialog) lines->reject();
  bool applied = true;
  for (const Modeless& slot : modeless_) {
    // The dialog's OK or Cancel ends with its close message, which empties the slot.
    const QPointer<QDialog> dialog = slot.dialog;
    if (!dialog) continue;
    auto* const stage = qobject_cast<StageDialog*>(dialog.data());
    if (apply && std::find(pending.begin(), pending.end(), stage) != pending.end()) {
      stage->OnOK();
      // The remaining dialogs are still closed, and the false answer is the same one that キャンセル
      // gives.
      if (slot.dialog) applied = false;  // OK refused the input: the user corrects it first
    } else {
      dialog->reject();
    }
  }
  return applied;
}

std::vector<StageDialog*> CManageStage::DialogsWithUnappliedChanges() const {
  std::vector<StageDialog*> pending;
  for (const Modeless& slot : modeless_) {
    // qobject_cast gives null for an empty slot and for a dialog that is not a StageDialog.
    auto* const dialog = qobject_cast<StageDialog*>(slot.dialog.data());
    if (dialog != nullptr && dialog->HasUnappliedChanges()) pending.push_back(dialog);
  }
  return pending;
}

CManageStage::Modeless& CManageStage::Slot(ModelessDialog which) {
  // at throws std::out_of_range for a value beyond the size of modeless_.
  return modeless_.at(static_cast<std::size_t>(which));
}

const CManageStage::Modeless& CManageStage::Slot(ModelessDialog which) const {
  return modeless_.at(static_cast<std::size_t>(which));
}

CCmdCmnShapeDlg* CManageStage::ShapeDlg() const {
  // Null when the slot is empty or holds a dialog of another class; each typed accessor below
  // works the same way.
  return qobject_cast<CCmdCmnShapeDlg*>(Slot(ModelessDialog::Shape).dialog.data());
}

CCmdStabShapeLoadDlg* CManageStage::LoadDlg() const {
  return qobject_cast<CCmdStabShapeLoadDlg*>(Slot(ModelessDialog::Load).dialog.data());
}

CCmdDrainArrangeDlg* CManageStage::DrainArrangeDlg() const {
  return qobject_cast<CCmdDrainArrangeDlg*>(Slot(ModelessDialog::DrainArrange).dialog.data());
}

CCmdStabArcDlg* CManageStage::ArcDlg() const {
  return qobject_cast<CCmdStabArcDlg*>(Slot(ModelessDialog::Arc).dialog.data());
}

CCmdStabArcPasslineDlg* CManageStage::ArcPassDlg() const {
  return qobject_cast<CCmdStabArcPasslineDlg*>(Slot(ModelessDialog::ArcPass).dialog.data());
}

long CManageStage::PrintWordMultiDlgShow(int kind, QWidget* parent) {
  return CPrnWordMultiDlg::Run(*core_, kind, parent) ? 1 : 0;
}

long CManageStage::PrintWordSummaryDlgShow(int report, QWidget* parent) {
  return CPrnWordSummaryDlg::Run(*core_, report, parent) ? 1 : 0;
}

long CManageStage::PrintWord(const std::filesystem::path& folder, int sub,
                             const std::filesystem::path& documentFolder) {
  const int stage = CCoreConfig::GetStageNo();
  CCase* active = GetActiveCase();
  printWord_.SetCase(active);
  printWord_.SetPrnInfo(&core_->GetPrnInfo());
  printWord_.SetViewInf(&active->GetViewInfo());
  printWord_.SetPath(folder.string());
  printWord_.SetDocumentFolder(documentFolder);
  // The current step number from CCoreConfig and the report's sub-kind choose what WordStart
  // writes.
  return printWord_.WordStart(stage, sub, 0);
}

long CManageStage::CanPrintWord(int report, int item) {
  printWord_.SetCase(GetActiveCase());
  // Report 1 asks the printer about the item; reports 2 and 3 are always possible, and any other
  // report is not.
  if (report == 1) return printWord_.CanWordStageMulti(item);
  return report == 2 || report == 3 ? 1 : 0;
}

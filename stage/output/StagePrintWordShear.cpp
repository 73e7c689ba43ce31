// The two reports of design step 4, which share one template: the shear-deformation report (the
// shear model, the fitted G/G0 curve, the step-by-step calculation over the seismic coefficient
// and its judgement) and the local-failure report (the force on the rope net, the allowable force
// of the anchoring bolt and the safety factor of the net); each also as a one-page summary.

#include <cmath>
#include <string>

#include "core/case/Case.h"
#include "core/deformation/ReinfArrange.h"
#include "core/deformation/Reinforce.h"
#include "core/deformation/ResFocus.h"
#include "core/deformation/ResShear.h"
#include "core/model/PrmReinf.h"
#include "core/model/PrmShear.h"
#include "platform/word/WordTemplate.h"
#include "stage/controls/SheetCell.h"
#include "stage/output/StagePrintWord.h"
#include "stage/output/WordFields.h"
#include "stage/output/WordKeys.h"
#include "stage/output/WordPages.h"

namespace {

using namespace word_fields;

constexpr DevRect kFitFigure{0, 0, 642, 334};
constexpr int kRowsPerGroup = 5;

std::string ErbText(const CPrmShear& shear) { return DblToExpText(2, shear.GetERBreal()); }

}  // namespace

// ---- The shear-deformation report ----

void CStagePrintWord::WordShear() {
  // Each section is preceded by BreakUnlessEmpty, so the cover, input data, fitted curve, kh
  // section and calculation each begin their own page unless the current page is still empty.
  pages_->BreakUnlessEmpty();
  WordShearCover();
  pages_->BreakUnlessEmpty();
  WordShearInputData();
  pages_->BreakUnlessEmpty();
  WordShearFitCurve();
  pages_->BreakUnlessEmpty();
  WordShearKh();
  pages_->BreakUnlessEmpty();
  WordShearStability();
}

// The item is ignored: the shear report is always offered.
int CStagePrintWord::CanWordStageShear(int /*item*/) { return 1; }

void CStagePrintWord::WordShearCover() { WordTitledCover("せん断変形計算書"); }

void CStagePrintWord::WordShearFocusCover() { WordTitledCover("局所破壊計算書"); }

// Both reports' covers use this. The title and site fields are set first because a block shows
// only the field values set before it is appended.
void CStagePrintWord::WordTitledCover(const char* title) {
  Field("Ｔｉｔｌｅ", title);
  SetSiteFields();
  pages_->Block("ＺＰ＿ＣＯＶＥＲ", 0);
  // After the cover block, the page's line count is set to kLinesPerPage, and the page accounting
  // for the sections that follow starts from there.
  pages_->SetLines(WordPages::kLinesPerPage);
}

// The shear report's input data: its title, then the calculation conditions, the reinforcement
// specification and the base data, in that order.
void CStagePrintWord::WordShearInputData() {
  pages_->Block("ＺＰ＿ＩＮＰＵＴＤＡＴＡ＿ＴＩＴＬＥ", 4);
  WordShearCalcCond();
  WordShearReinfSpecif();
  WordShearBaseData();
}

// GetSouGanmmaCFai fills all four values, but only γt and φ are printed here. Any value the list
// leaves unset stays kNoValue.
void CStagePrintWord::SetGammaPhiFields() {
  double gammaT = kNoValue;
  double gammaSat = kNoValue;
  double c = kNoValue;
  double phi = kNoValue;
  m_pCase->GetBlockList().GetSouGanmmaCFai(gammaT, gammaSat, c, phi);
  Field("γｔ", Dbl(gammaT, kCodeGammaT));
  Field("φ", Dbl(phi, kCodePhi));
}

// The stratum values are set before the title block's successor, then kh and the static TRN
// maximum go to the block-model parameters.
void CStagePrintWord::WordShearCalcCond() {
  pages_->Block("ＺＰ＿ＩＮＰＵＴＤＡＴＡ＿ＳＨＥＡＲ＿ＴＩＴＬＥ", 3);
  SetStratumFields();
  pages_->Block("ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＰＡＲＡＭ", 5);
  Field("ｋｈ", Dbl(m_pCase->GetPrmStab().kh, kCodeKh));
  Field("ＴＲＮ＿ｍａｘ", Dbl(CPrmShear::GetTRNmax(), kCodeMw));
  pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＩＮＰＵＴＤＡＴＡ", 3);
}

// These are the shear-model fields shared by the calculation blocks, both summaries and the focus
// input data. The angle goes under α here, while WordShearReinfSpecif puts the same theta under θ.
void CStagePrintWord::SetShearModelFields() {
  const CPrmShear& shear = m_pCase->GetPrmShear();
  Field("Ｌ", Dbl(shear.boltSpacing, kCodeValue3));
  Field("Ｂ", Dbl(shear.blockDepth, kCodeValue3));
  Field("ｈ", Dbl(shear.h, kCodeHeight));
  Field("α", Dbl(shear.theta, kCodeAngle));
}

// The local-failure report calls this as well. The bar fields are set before the specification
// block. L, B, h and θ are set again directly because this template labels the angle θ.
void CStagePrintWord::WordShearReinfSpecif() {
  const CPrmShear& shear = m_pCase->GetPrmShear();
  pages_->CheckPageReturn(40, 2);
  SetBarFields();
  pages_->Block("ＺＰ＿ＲＥＩＮＦ＿ＳＰＥＣＩＦ", 6);
  pages_->CheckPageReturn(39, 1);
  Field("ＥＲＢ", Dbl(shear.erb, kCodeMw));
  Field("Ｇ０", Dbl(shear.g0, kCodeValue0));
  Field("Ｌ", Dbl(shear.boltSpacing, kCodeValue3));
  Field("Ｂ", Dbl(shear.blockDepth, kCodeValue3));
  Field("ｈ", Dbl(shear.h, kCodeHeight));
  Field("θ", Dbl(shear.theta, kCodeAngle));
  pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＲＥＩＮＦ", 7);
}

// Shows the static value from GetSendanHizumi. SetShearJudgeFields uses the same key for the
// allowable strain in percent.
void CStagePrintWord::WordShearBaseData() {
  pages_->CheckPageReturn(41, 2);
  Field("ＳｅｎｄａｎＨｉｚｕｍｉ", Dbl(CPrmShear::GetSendanHizumi(), kCodeValue3));
  pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＢＡＳＥＤＡＴＡ", 5);
}

// The fit is taken by non-const reference because SetGraphMaxMin is run on it before anything is
// printed and before the figure is created.
void CStagePrintWord::WordShearFitCurve() {
  CFit& fit = m_pCase->GetPrmShear().fit;
  fit.SetGraphMaxMin();
  Field("ｂ", Dbl(fit.b, kCodeValue5));
  Field("ｃ", Dbl(fit.c, kCodeValue5));
  pages_->Block("ＺＰ＿ＦＩＴＣＵＲＶＥ", 14);
  // The table of test points appears only in kModeTestValues. Points failing IsValidSiken are
  // skipped, so the table can show its head with no rows.
  if (fit.mode == CFit::kModeTestValues) {
    pages_->Block("ＺＰ＿ＦＩＴＣＵＲＶＥ＿ＴＥＳＴ", 3);
    constexpr const char* kHead = "ＺＰ＿ＦＩＴＣＵＲＶＥ＿ＴＥＳＴ＿ＨＥＡＤ";
    pages_->Block(kHead, 1);
    for (const CFitData& point : fit.points) {
      if (!point.IsValidSiken()) continue;
      // Each row checks its room against the head block before its own fields are set.
      pages_->RowCheck(kHead, 1);
      Field("Ｇａｎｍｍａ", Dbl(point.strain, kCodeValue7));
      Field("ＧＧ０", Dbl(point.measured, kCodeValue5));
      pages_->Block("ＺＰ＿ＦＩＴＣＵＲＶＥ＿ＴＥＳＴ＿ＤＡＴＡ", 1);
    }
  }
  pages_->CheckPageReturn(25, 2);
  // The bitmap is created before the graph block that holds it.
  CreateBitmapWord("GRAPH_FIT", kFitFigure);
  pages_->Block("ＺＰ＿ＦＩＴＣＵＲＶＥ＿ＧＲＡＰＨ", 21);
}

void CStagePrintWord::SetShearJudgeFields() {
  // Each row shows the allowable value its judgement took, the one the calculation kept (as the
  // result dialog does): the strain against the allowable strain, the displacement against the
  // allowable displacement.
  const CResShear& result = m_pCase->GetResShear();
  Field("ｋｈ", Dbl(m_pCase->GetPrmStab().kh, kCodeKh));
  Field("Ｈｉｚｕｍｉ", Dbl(result.design.cumStrain, kCodeValue3));
  Field("ＫｙｏｙｏＨ", Dbl(result.allowStrain, kCodeValue3));
  // The allowable strain is also shown in percent. For example, 0.015 becomes 1.5, while kNoValue
  // is passed through unscaled rather than multiplied.
  Field("ＳｅｎｄａｎＨｉｚｕｍｉ",
        Dbl(result.allowStrain != kNoValue ? result.allowStrain * 100 : kNoValue, kCodeDistance));
  Field("δ", Dbl(result.design.cumDisp, kCodeValue0));
  Field("ＰｅｒｍＤｉｓｐ", Dbl(result.allowDisp, kCodeValue0));
  // Judge１ is taken from IsAssJudge. Judge２ judges the design row's displacement against
  // allowDisp.
  Field("Ｊｕｄｇｅ１", Judge(result.IsAssJudge()));
  Field("Ｊｕｄｇｅ２", Judge(result.design.IsJudge(result.allowDisp)));
}

void CStagePrintWord::WordShearKh() {
  pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＫＨ＿ＴＩＴＬＥ", 3);
  pages_->CheckPageReturn(25, 1);
  CreateBitmapWord("GRAPH_CUM_DELTA", kGraphFigure);
  pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＫＨ＿ＧＲＡＰＨ", 21);
  pages_->CheckPageReturn(45, 1);
  // yieldK goes under the key ｋｈ局所. The local-failure report prints the same value under that key.
  Field("ｋｈ局所", Dbl(m_pCase->GetResShear().yieldK, kCodeKh));
  pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＫＨ＿ＫＹＯＫＵＳＹＯ", 1);
  pages_->CheckPageReturn(41, 1);
  SetShearJudgeFields();
  pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＫＨ＿ＪＵＤＧＥ", 5);
}

void CStagePrintWord::WordShearStability() {
  pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＣＡＬＣ＿ＴＩＴＬＥ", 2);
  WordShearCalc();
}

void CStagePrintWord::WordShearCalc() {
  const CPrmShear& shear = m_pCase->GetPrmShear();
  const std::vector<CShearData>& rows = m_pCase->GetResShear().rows;
  // A block shows only the fields set for it, so every group sets the bar diameter, ERB and model
  // values again.
  const auto commonFields = [&] {
    Field("ＢａｒＤ", Dbl(m_pCase->GetPrmReinf().stdBar.d, kCodeDistance));
    Field("ＥＲＢ", ErbText(shear));
    SetShearModelFields();
  };
  // Every group of five rows, the last one too however short, is appended as one block; so is
  // the first group without rows, holding the common fields only.
  for (std::size_t first = 0; first == 0 || first < rows.size(); first += kRowsPerGroup) {
    // Only the later groups check for a page return; the first follows the title directly.
    if (first > 0) pages_->CheckPageReturn(30, 1);
    commonFields();
    for (std::size_t j = 0; j < kRowsPerGroup && first + j < rows.size(); ++j) {
      const CShearData& row = rows[first + j];
      // The full-width digit j+1 suffixes every key, so row j of a group fills template slot j+1
      // (１ to ５).
      const std::string digit = FullWidthDigit(static_cast<int>(j) + 1);
      Field("ｋｈ" + digit, Dbl(row.kh, kCodeMw));
      Field("ＴＲＮ" + digit, Dbl(row.trn, kCodeMw));
      // G0, b and c belong to the case rather than the row, so every slot repeats them.
      Field("Ｇ０" + digit, Dbl(shear.g0, kCodeValue0));
      Field("ｂ" + digit, Dbl(shear.fit.b, kCodeValue5));
      Field("ｃ" + digit, Dbl(shear.fit.c, kCodeValue5));
      Field("η" + digit, Dbl(row.eta, kCodeMw));
      Field("γ" + digit, DblToExpText(1, row.cumStrain));
      Field("δｍｍ" + digit, Dbl(row.cumDisp, kCodeValue0));
      // A row whose kh is within 1e-5 of zero shows a dash in place of the displacement increment.
      // For example, a row with kh = 0 gets "－".
      Field("δ" + digit,
            std::fabs(row.kh) < 1e-5 ? std::string("－") : Dbl(row.dispIncrement, kCodeValue0));
    }
    // The first group uses the CALC１ template and every later group uses CALC２.
    if (first == 0) {
      pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＣＡＬＣ１", 18);
    } else {
      pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＣＡＬＣ２", 16);
    }
  }
}

// The one-page summary: site fields feed the first summary block, then the material, model, bar
// and judgement fields feed the second.
void CStagePrintWord::WordSummaryShear() {
  const CPrmShear& shear = m_pCase->GetPrmShear();
  const CReinfStdBar& bar = m_pCase->GetPrmReinf().stdBar;
  pages_->BreakUnlessEmpty();
  SetSiteFields();
  pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＳＵＭＭＡＲＹ", 0);
  SetGammaPhiFields();
  SetShearModelFields();
  Field("Ｇ０", Dbl(shear.g0, kCodeValue0));
  Field("ｂ", Dbl(shear.fit.b, kCodeValue5));
  Field("ｃ", Dbl(shear.fit.c, kCodeValue5));
  Field("ＢａｒＤ", Dbl(bar.d, kCodeDistance));
  Field("Ａｓ", Dbl(bar.as, kCodeValue3));
  Field("ＥＲＢ", ErbText(shear));
  Field("ＳＩＧＭＡＳＡ", Dbl(bar.sigmaSaQ, kCodeDistance));
  Field("Ｄ", Dbl(bar.drillD, kCodeDistance));
  Field("ＴＲＮ＿ｍａｘ", Dbl(CPrmShear::GetTRNmax(), kCodeMw));
  // This also sets kh. The summary adds ｋｈ局所 after it.
  SetShearJudgeFields();
  Field("ｋｈ局所", Dbl(m_pCase->GetResShear().yieldK, kCodeKh));
  pages_->Block("ＺＰ＿ＳＨＥＡＲ＿ＳＵＭＭＡＲＹ２", 0);
}

// ---- The local-failure report ----

void CStagePrintWord::WordShearFocus() {
  // Only the cover and the input data are preceded by BreakUnlessEmpty. The calculation sections
  // that follow rely on their own CheckPageReturn calls.
  pages_->BreakUnlessEmpty();
  WordShearFocusCover();
  pages_->BreakUnlessEmpty();
  WordFocusInputData();
  WordShearFocusCalcTRN();
  WordShearFocusCalcT();
  WordShearFocusTRNa();
}

void CStagePrintWord::WordFocusInputData() {
  // The input data's title in the words of this report; the shear report has its own.
  pages_->Block("ＺＰ＿ＦＯＣＵＳ＿ＩＮＰＵＴＤＡＴＡ＿ＴＩＴＬＥ", 4);
  // WordShearReinfSpecif, shared with the shear report, sits between the breaking conditions and
  // the base data.
  WordFocusBreakCond();
  WordShearReinfSpecif();
  WordFocusBaseData();
}

// The net count with its unit name. The unit word is wrapped in parentheses; for example, "m" is
// shown as "(m)".
void CStagePrintWord::SetNetCountFields() {
  const CResFocus& focus = m_pCase->GetResFocus();
  Field("ｎＮａｍｅ", focus.GetStrNetUnitName());
  Field("ｎ", Int(focus.count));
  Field("ＵＮＩＴ", "(" + focus.unitWord + ")");
}

// The terms come from the first bar only. With no bars, or when AnchorageOf yields nothing, all
// three stay kNoValue. L２ is always taken from focus.la.
void CStagePrintWord::SetAnchorageFields() {
  const CReinfArrange& arrange = m_pCase->GetReinfArrange();
  constexpr CResFocus::Anchorage kUnset{kNoValue, kNoValue, kNoValue};
  const CResFocus::Anchorage terms =
      arrange.GetSize() > 0
          ? CResFocus::AnchorageOf(m_pCase->GetPrmShear(), *arrange.GetAt(0)).value_or(kUnset)
          : kUnset;
  Field("ＬＲＢ", Dbl(terms.barLength, kCodeValue3));
  Field("余長", Dbl(terms.extraLength, kCodeValue3));
  Field("ｈ", Dbl(terms.h, kCodeValue3));
  Field("Ｌ２", Dbl(m_pCase->GetResFocus().la, kCodeValue3));
}

// The breaking conditions: the local kh, the model, the sag f, the net count and L２, all set
// before the one input-data block.
void CStagePrintWord::WordFocusBreakCond() {
  const CResFocus& focus = m_pCase->GetResFocus();
  Field("ｋｈ局所", Dbl(m_pCase->GetResShear().yieldK, kCodeKh));
  SetShearModelFields();
  Field("ｆ", Dbl(focus.sag, kCodeDistance));
  SetNetCountFields();
  Field("Ｌ２", Dbl(focus.la, kCodeValue3));
  pages_->Block("ＺＰ＿ＦＯＣＵＳ＿ＩＮＰＵＴＤＡＴＡ", 10);
}

// Three static strain values and γref, set after the page check so they reach the base-data block.
void CStagePrintWord::WordFocusBaseData() {
  pages_->CheckPageReturn(40, 2);
  Field("ＫｉｒｅｔｕＨｉｚｕｍｉ", Dbl(CPrmShear::GetKiretuHizumi(), kCodeValue3));
  Field("ＫｙｏｋｕＨｉｚｕｍｉ", Dbl(CPrmShear::GetKyokuHizumi(), kCodeValue3));
  Field("γｒｅｆ", Dbl(CPrmShear::GetGammaRef(), kCodeValue3));
  pages_->Block("ＺＰ＿ＦＯＣＵＳ＿ＢＡＳＥＤＡＴＡ", 6);
}

// The rope-net force TRN is shown with the local kh and TRB.
void CStagePrintWord::WordShearFocusCalcTRN() {
  const CResFocus& focus = m_pCase->GetResFocus();
  pages_->CheckPageReturn(25, 2);
  Field("ｋｈ局所", Dbl(m_pCase->GetResShear().yieldK, kCodeKh));
  Field("ＴＲＢ", Dbl(focus.trb, kCodeDistance));
  Field("ＴＲＮ", Dbl(focus.trn, kCodeMw));
  pages_->Block("ＺＰ＿ＦＯＣＵＳ＿ＣＡＬＣ＿ＴＲＮ", 21);
}

// The title of the T calculation, followed by its three parts in order: T2pa, Tsa, then T with its
// judgement.
void CStagePrintWord::WordShearFocusCalcT() {
  pages_->CheckPageReturn(21, 2);
  pages_->Block("ＺＰ＿ＦＯＣＵＳ＿ＣＡＬＣ＿Ｔ＿ＴＩＴＬＥ", 2);
  WordShearFocusT2pa();
  WordShearFocusTsa();
  WordShearFocusT();
}

void CStagePrintWord::WordShearFocusT2pa() {
  const CResFocus& focus = m_pCase->GetResFocus();
  Field("ｔｐａ", Dbl(focus.tau1, kCodeMw));
  Field("τｃａ", Dbl(focus.tau2, kCodeMw));
  Field("ｔａ", Dbl(focus.GetTa(), kCodeMw));
  Field("Ｔ２ｐａ", Dbl(focus.tpa, kCodeMw));
  // An unanchored bolt takes the NOANCHOR variant, which needs the anchorage terms. Both variants
  // are the same size (16).
  if (focus.IsUnanchored()) {
    // ta・L2 would be negative: the section says instead why the bolt holds nothing by pull-out.
    SetAnchorageFields();
    pages_->Block("ＺＰ＿ＦＯＣＵＳ＿Ｔ２ＰＡ＿ＮＯＡＮＣＨＯＲ", 16);
  } else {
    pages_->Block("ＺＰ＿ＦＯＣＵＳ＿Ｔ２ＰＡ", 16);
  }
}

void CStagePrintWord::WordShearFocusTsa() {
  pages_->CheckPageReturn(38, 1);
  Field("Ｔｓａ", Dbl(m_pCase->GetResFocus().tsa, kCodeMw));
  pages_->Block("ＺＰ＿ＦＯＣＵＳ＿ＴＳＡ", 8);
}

// T is judged against TRB through IsJudgeT; both values are printed beside the judgement.
void CStagePrintWord::WordShearFocusT() {
  const CResFocus& focus = m_pCase->GetResFocus();
  pages_->CheckPageReturn(41, 1);
  Field("Ｔ", Dbl(focus.GetT(), kCodeMw));
  Field("ＴＲＢ", Dbl(focus.trb, kCodeDistance));
  Field("ＪｕｄｇｅＴ", Judge(focus.IsJudgeT()));
  pages_->Block("ＺＰ＿ＦＯＣＵＳ＿Ｔ", 5);
}

// The net's safety factor: the required value, the allowable force TRNa, the computed factor and
// its judgement.
void CStagePrintWord::WordShearFocusTRNa() {
  const CResFocus& focus = m_pCase->GetResFocus();
  pages_->CheckPageReturn(31, 1);
  Field("ｐＦｓＲＮ", Dbl(focus.requiredFsRN, kCodeFs));
  Field("ＴＲＮａ", Dbl(focus.capacity, kCodeValue3));
  Field("ＦｓＲＮ", Dbl(focus.fsRN, kCodeFs));
  Field("ＪｕｄｇｅＦｓＲＮ", Judge(focus.IsJudgeFsRN()));
  pages_->Block("ＺＰ＿ＦＯＣＵＳ＿ＴＲＮＡ", 15);
}

void CStagePrintWord::WordSummaryFocus() {
  const CResFocus& focus = m_pCase->GetResFocus();
  const CPrmReinf& reinf = m_pCase->GetPrmReinf();
  const CReinfArrange& arrange = m_pCase->GetReinfArrange();
  pages_->BreakUnlessEmpty();
  SetSiteFields();
  pages_->Block("ＺＰ＿ＦＯＣＵＳ＿ＳＵＭＭＡＲＹ", 0);
  // The anchorage note appears only for an unanchored bolt, between the summary head and the
  // second summary block.
  if (focus.IsUnanchored()) {
    SetAnchorageFields();
    pages_->Block("ＺＰ＿ＦＯＣＵＳ＿ＳＵＭＭＡＲＹ＿ＮＯＡＮＣＨＯＲ", 0);
  }
  SetGammaPhiFields();
  SetShearModelFields();
  Field("ＢａｒＤ", Dbl(reinf.stdBar.d, kCodeDistance));
  Field("Ａｓ", Dbl(reinf.stdBar.as, kCodeValue3));
  Field("ＥＲＢ", ErbText(m_pCase->GetPrmShear()));
  Field("ＳＩＧＭＡＳＡ", Dbl(reinf.stdBar.sigmaSaQ, kCodeDistance));
  Field("Ｄ", Dbl(reinf.stdBar.drillD, kCodeDistance));
  // Without a bar the length stays empty.
  Field("ＢａｒＬ", arrange.GetSize() > 0 ? Dbl(arrange.GetAt(0)->length, kCodeMw) : std::string());
  Field("Ｌ２", Dbl(focus.la, kCodeValue3));
  Field("τｐ", Dbl(reinf.tauP2, kCodeSkinFriction));
  Field("τｃ", Dbl(reinf.tauCQ, kCodeDistance));
  Field("Ｆｓａ", Dbl(reinf.fsaQ, kCodeFs));
  SetNetCountFields();
  Field("ＴＲＮａ", Dbl(focus.capacity, kCodeValue3));
  Field("ｋｈ局所", Dbl(m_pCase->GetResShear().yieldK, kCodeKh));
  Field("Ｔ", Dbl(focus.GetT(), kCodeMw));
  Field("ＴＲＢ", Dbl(focus.trb, kCodeDistance));
  Field("ＪｕｄｇｅＴ", Judge(focus.IsJudgeT()));
  Field("ｐＦｓＲＮ", Dbl(focus.requiredFsRN, kCodeFs));
  Field("ＦｓＲＮ", Dbl(focus.fsRN, kCodeFs));
  Field("ＪｕｄｇｅＦｓＲＮ", Judge(focus.IsJudgeFsRN()));
  pages_->Block("ＺＰ＿ＦＯＣＵＳ＿ＳＵＭＭＡＲＹ２", 0);
}

#pragma once
// The Word report writer: writes the calculation reports of the design steps as .docx documents
// through a template filler (WordTemplate). A run (WordStart) asks for the file, opens the step's
// template, writes the chosen body block by block with its own page bookkeeping (WordPages),
// saves and offers to open the result. The stage manager owns one writer and fills its report
// state before every run.
//
// The report bodies are members spread over one source per report (StagePrintWordMulti.cpp for
// the multi-plane stability, StagePrintWordSlide.cpp for the slide deformation,
// StagePrintWordShear.cpp for the shear deformation and the local failure); the figures are drawn
// by StagePrintWordFigure.cpp.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DevTypes.h"
#include "stage/output/StagePrintBase.h"
#include "stage/output/WordPages.h"

class CBlock;
class CMltPoint;
class CSliceList;
class WordTemplate;

class CStagePrintWord : public CStagePrintBase {
 public:
  using TemplateFactory = std::function<std::unique_ptr<WordTemplate>()>;

  // Stage numbers of WordStart and the figure groups.
  static constexpr int kStageMulti = 1;
  static constexpr int kStageSlide = 2;
  static constexpr int kStageShear = 3;

  CStagePrintWord();
  ~CStagePrintWord();
  CStagePrintWord(const CStagePrintWord&) = delete;
  CStagePrintWord& operator=(const CStagePrintWord&) = delete;

  // Runs one report of the stage (sub: 0 shear deformation, 1 local failure of stage 3): asks for
  // the file, writes and saves it. Returns 1 when the file was written, 0 when the user cancelled,
  // the template could not be read, the file could not be written, or there was nothing to write.
  int WordStart(int stage, int sub, int unused);
  // Whether the stage has Word reports (2 and 3).
  static int CanWord(int stage, int unused);
  // Whether an item of the multi-plane report can be written: 0 ground data, 1 conditions,
  // 2 back analysis, 3 block model, 4 results; any other item can.
  int CanWordStageMulti(int item) const;
  // Whether an item of the shear-deformation report can be written: every item can.
  static int CanWordStageShear(int item);

  // The template filler a run uses; the docx filler unless tests set another.
  void SetTemplateFactory(TemplateFactory factory) { factory_ = std::move(factory); }
  // The keys the last run's template lacked (empty when it held all of them).
  const std::vector<std::string>& LastMissingKeys() const { return lastMissing_; }

  // The name the save dialog proposes for the run (without the extension).
  std::string DefaultFileName(int stage, int sub) const;

  // Whether every slice of the list has the strength values of the first (true for an empty
  // list). Unless a and b are both 0 on entry they receive the first slice's values (kNoValue
  // for an empty list, or when the slices differ).
  static int IsSliceListDouitu(const CSliceList* list, double& a, double& b);

 private:
  // Tests write single report members through it, inside a run of their own.
  friend class StagePrintWordProbe;

  struct Report;
  static const Report* ReportOf(int stage, int sub);

  // Points the writer at the template filler and page counter of a run while it lasts; the
  // report members write through them.
  class RunScope {
   public:
    RunScope(CStagePrintWord& writer, WordTemplate& word);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

   private:
    CStagePrintWord& writer_;
    WordPages pages_;
  };

  // The figure of key for the current figure group as PNG, drawn into a picture of rect's size.
  std::vector<std::uint8_t> CreateBitmap(std::string_view key, DevRect rect) const;
  // Draws the figure and hands it to the template filler for the next block.
  void CreateBitmapWord(std::string_view key, DevRect rect);

  bool IsNormalChosen() const;
  bool IsQuakeChosen() const;
  bool IsNothingChosen(int stage) const;

  // The A4 portrait page set-up every report opens with.
  void OpenPortrait();
  // The stability report, which no command writes: its template set up as the others, holding
  // the closing block only. Nothing is appended when the template cannot be read.
  void WordStageBeta();

  // ---- The multi-plane stability report (StagePrintWordMulti.cpp) ----
  void WordMulti();
  void WordSummaryMulti();
  void WordMultiCover(int k);
  void WordMultiGroundData(int k);
  void WordMultiDanmen();
  void WordMultiSoil(int k);
  void WordMultiCoord();
  void WordMultiCoordStratum();
  // The planned safety factor (k = 0) or the seismic coefficient (k = 1), then the formulas.
  void WordMultiCalcCond(int k);
  void WordMultiPlanFs();
  void WordMultiKh();
  void WordMultiKhHosei();
  void WordMultiFormula(int k);
  // The method's sentence on the pair case k registered as its representative slip surface, and
  // the reference to the list of the pairs at or below the planned safety factor where the report
  // holds that list.
  void SetRepresentativeRuleFields(int k);
  void WordMultiFormulaParam(int k);
  // The block model: its figure, the boundaries, the parameters of the list and the calculation
  // conditions of every block.
  void WordMultiBlockModel(int k);
  // The block boundaries under their title and head.
  void WordMultiBlockBoundaries();
  // The list's block count, unit weights, top and bottom levels, phi and c. Where a back analysis
  // was made, c reads "逆算" in the normal case (k = 0) and is its value in the seismic case
  // (k = 1), which also gives kh.
  void WordMultiBlockParam(int k);
  // The calculation conditions of every block under their title and head; kh's height factor
  // for the seismic case.
  void WordMultiBlockCalcCond(int k);
  void WordMultiCReverse();
  void WordMultiCalc(int k);
  void WordMultiCalcRes(int k);
  // The sentence that counts the pairs of load case k without a safety factor; nothing when
  // every pair has one.
  void WordMultiNoFsCount(int k);
  void WordMultiCalcList(int k);
  // The block boundaries as table rows (the head already appended): the first block's outer
  // side, then every block's other side; nothing without blocks.
  void WordBlockBoundaryRows(std::string_view head, std::string_view data);
  // The calculation conditions of every block as table rows (the head already appended, and
  // appended again with its lines after a page break).
  void WordBlockCondRows(std::string_view head, int headLines, std::string_view data, bool withKh);
  // The quantities the force march of case k's typical run took: per block the base (the end
  // body for the last one) with its strength, and the run's T, S and Fs.
  void WordMultiCalcRun(int k);
  // The number of the results section in case k's part: 5 after the back analysis, 4 without.
  std::string ResultsSection(int k) const;
  // The elevations the seismic height factor is measured between: the top of the seismic
  // section's ground and the reference elevation of its conditions. None when either is unset:
  // the calculations then apply no height correction, every factor being 1.
  struct HeightLevels {
    double top;
    double reference;
  };
  std::optional<HeightLevels> SeismicHeightLevels() const;
  void SetNameFields(int k);
  void SetSiteFields();
  void Field(std::string_view key, std::string_view value);

  // ---- The slide-deformation report (StagePrintWordSlide.cpp) ----
  void WordSlide();
  void WordSummarySlide();
  void WordSlideCover();
  // The input-data title with the slide mass and the rock bolts.
  void WordSlideInputData();
  void WordSlideHazardBlockModel();
  void WordSlideReinfSpecif();
  void WordSlideReinfArrange();
  void WordFocusReinfTensile();
  // The calculation-conditions title with the block range, slip length, delta c and thickness.
  void WordSlideCalcCond();
  void WordSlideReinfLayoutModel();
  void WordSlideCalcLength();
  void WordSlideDeltaC();
  void WordSlideCalcH();
  // The results title with the stability of the slide mass and the strain calculation.
  void WordSlideCalcFsrGammaS();
  void WordSlideCalcFsr();
  void WordSlideStrain();
  void WordSummarySlideStrain();
  // The seismic-coefficient title, the multi-plane block model and the result title; no report
  // writes them.
  void WordSlideMultiStabAssKh();
  void WordSlideMultiStabBlockModel();
  void WordSlideMultiStabResult();
  void SetSlideJudgeFields();
  void SetBarFields();
  // The seismic typical point of the forward multi-plane result; null without one.
  const CMltPoint* QuakeTypicalPoint() const;
  // The blocks from the point's start to its end block; empty when the point names a block the
  // list does not hold.
  std::vector<const CBlock*> TypicalBlocks(const CMltPoint& point) const;

  // ---- The shear-deformation and local-failure reports (StagePrintWordShear.cpp) ----
  void WordShear();
  void WordSummaryShear();
  void WordShearCover();
  void WordShearFocusCover();
  // The cover page of a step-4 report under its title.
  void WordTitledCover(const char* title);
  // The input-data title with the soil constants, the bolt and the reference strain.
  void WordShearInputData();
  void WordShearCalcCond();
  void WordShearReinfSpecif();
  void WordShearBaseData();
  void WordShearFitCurve();
  void WordShearKh();
  // The calculation title with the step-by-step calculation.
  void WordShearStability();
  void WordShearCalc();
  void SetShearJudgeFields();
  void SetShearModelFields();
  void WordShearFocus();
  void WordSummaryFocus();
  // The input-data title with the failure conditions, the bolt and the reference strains.
  void WordFocusInputData();
  void WordFocusBreakCond();
  void WordFocusBaseData();
  void WordShearFocusCalcTRN();
  void WordShearFocusCalcT();
  void WordShearFocusT2pa();
  void WordShearFocusTsa();
  void WordShearFocusT();
  void WordShearFocusTRNa();
  void SetNetCountFields();
  // The lengths L2 = LRB - extra length - h of the case's first bolt and L2 itself, for the words
  // on a bolt that ends inside the slide mass; the three lengths empty while there is no bolt or
  // no h.
  void SetAnchorageFields();
  // The moist and saturated unit weights, c (the back-analysed one when there is one) and phi of
  // the block list's slide mass.
  void SetStratumFields();
  // Only the moist unit weight and phi of the slide mass (the summaries).
  void SetGammaPhiFields();

  TemplateFactory factory_;
  // Set only while a run is in progress.
  WordTemplate* word_ = nullptr;
  WordPages* pages_ = nullptr;
  int figureGroup_ = 0;
  std::vector<std::string> lastMissing_;
};

/*
 * Writes the safety factors of the multi-plane result into an .xlsx workbook, with one sheet for
 * each load case that is on (常時 normal, 地震時 seismic). ExcelStart checks that there are factors and
 * asks for the path. It then creates a CQuirex report object and binds it to the writer through
 * ReportObjectScope while ExcelMultiResultFsList fills the sheets and OutFileW writes the file.
 * Each sheet gets a head block with the minimum pair and Fsmin, then a matrix with start blocks
 * across and end blocks down. The cell helpers first select a cell or range on the report object,
 * so each attribute call acts on the last selection.
 */
#include "stage/output/StagePrintExcel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <system_error>

#include "core/base/AppIdentity.h"
#include "core/base/CoreConfig.h"
#include "core/case/Case.h"
#include "platform/NumberText.h"
#include "platform/Text.h"
#include "platform/UiRegistry.h"
#include "stage/output/Quirex.h"
#include "stage/output/ReportNumberText.h"

namespace {

constexpr int kVersion2013 = 2013;
constexpr int kFitShrink = 1;
constexpr std::uint32_t kHighlight = 0xccff;
constexpr int kCentred = 22;
constexpr int kBoxLines = 0x1000000;
constexpr int kOutline = 0;
constexpr int kOutlineAndInner = 1;
constexpr std::uint32_t kWindowText = 0x80000008;
constexpr int kFsCode = 163;

// The key items of the normal and the seismic safety factor.
constexpr int kFsItem[2] = {9, 12};
constexpr const char16_t* kSheetName[2] = {u"常時", u"地震時"};

double FsOf(const CMltPoint& point, int k) { return k == 0 ? point.fsN : point.fsQ; }

// A safety factor as its cell holds it: the double nearest to the decimal that the rounding to the
// safety factor's digits gave. The rounding's arithmetic leaves binary noise (4.305 comes out as
// 4.305000000000001), which the cell would keep for every formula and export to see, while the
// sheet shows the decimal.
double AsShown(double fs) {
  // If the rounded text does not parse back, the raw value is kept.
  const int decimals = CCoreConfig::GetUnitFilter().Digit(kFsCode);
  const std::optional<ParsedNumber> shown = ParseDoublePrefix(FormatFixed(fs, decimals));
  return shown ? shown->value : fs;
}

bool IsCaseOn(const CPrmStab& conditions, int k) {
  return k == 0 ? conditions.IsNormal() : conditions.IsQuake();
}

std::string CellName(int column, int row) {
  // Column 3 and row 4 give "C4".
  return CStagePrintExcel::ToAlphabet(column) + std::to_string(row);
}

std::string RangeName(int column1, int row1, int column2, int row2) {
  return CellName(column1, row1) + ":" + CellName(column2, row2);
}

// Clears the report-object pointer when the run ends, however it ends.
class ReportObjectScope {
 public:
  ReportObjectScope(CStagePrintExcel& writer, CQuirex& report) : writer_(writer) {
    writer_.SetReportObject(&report);
  }
  ~ReportObjectScope() { writer_.SetReportObject(nullptr); }
  ReportObjectScope(const ReportObjectScope&) = delete;
  ReportObjectScope& operator=(const ReportObjectScope&) = delete;

 private:
  CStagePrintExcel& writer_;
};

}  // namespace

CStagePrintExcel::CStagePrintExcel(const QuirexExports& exports) : m_exports(&exports) {}

int CStagePrintExcel::ExcelStart(int /*stage*/, int kind, int /*reserved*/) {
  // Any kind other than 0, or a case without factors, warns and writes nothing.
  if (kind != 0 || !HasSafetyFactors()) {
    Ui().MessageBox("Excel に出力する安全率がありません。", GetAppTitle(), MsgButtons::Ok,
                    MsgIcon::Warning);
    return 0;
  }
  const std::string path = AskForPath();
  if (path.empty()) return 0;

  int written = 0;
  int errorNo = 0;
  {
    CQuirex report(*m_exports);
    const ReportObjectScope scope(*this, report);
    if (report.Create() == 0) {
      Ui().MessageBox("Excel出力モジュールが起動できません", GetAppTitle(), MsgButtons::Ok,
                      MsgIcon::Warning);
      return 0;
    }
    ExcelMultiResultFsList();
    written = report.OutFileW(Utf8ToUtf16(path).c_str());
    // OutFileW returning 0 is failure; only then is the report's error number read, and it is
    // taken as a generic errno-style code for the message.
    if (written == 0) report.ErrorNo.Get(&errorNo);
    report.Release();
  }
  if (written == 0) {
    Ui().MessageBox(WriteFailureText("Excel ファイルを書き込めませんでした。", path,
                                     std::error_code(errorNo, std::generic_category())),
                    GetAppTitle(), MsgButtons::Ok, MsgIcon::Warning);
    return 0;
  }
  // Only a written file moves where the next save dialog starts.
  outputFolder_.Remember(path);
  OfferToOpen(path);
  return written;
}

bool CStagePrintExcel::HasSafetyFactors() const {
  // Needs a case, at least one pair in the serial result and at least one load case switched on.
  if (m_pCase == nullptr) return false;
  const CPrmStab& conditions = m_pCase->GetPrmStab();
  return !m_pCase->GetResStab2().GetSerial().empty() &&
         (conditions.IsNormal() || conditions.IsQuake());
}

std::string CStagePrintExcel::AskForPath() const {
  // The proposal is the fixed title plus the site name from names[1], made safe for a file name
  // and cut to fit with ".xlsx".
  const std::string name = ProposedFileName(
      "各ブロックの安全率一覧_" + SafeFileNamePart(m_pCase->GetPrmJobsite().names[1]), "xlsx");
  const std::optional<std::filesystem::path> chosen = Ui().FileDialog(
      FileDialogKind::Save,
      {"Excel ブック(*.xlsx)|*.xlsx|すべて|*.*||", "xlsx", outputFolder_.StartFolder(), name});
  // An empty path means the dialog was cancelled; ExcelStart then writes nothing.
  return chosen ? chosen->string() : std::string();
}

void CStagePrintExcel::OfferToOpen(const std::string& path) {
  const MsgResult answer = Ui().MessageBox("Excel 出力が完了しました。\nファイルを開きますか？",
                                           "Excel 出力", MsgButtons::YesNo, MsgIcon::Question);
  if (answer == MsgResult::Yes) OpenInViewerOrSay(path);
}

void CStagePrintExcel::ExcelOption() const {
  // Must follow StartCreate and precede the first page, as ExcelMultiResultFsList calls it.
  m_pQuirex->Option.ExcelMode.Put(1);
  m_pQuirex->Option.DefaultCellW.Put(u"A1");
}

void CStagePrintExcel::ExcelMultiResultFsList() {
  // Without a bound report object, a case or any pair it returns silently; a failed StartCreate
  // stops before any sheet, and OutFileW then decides the outcome.
  if (m_pQuirex == nullptr || m_pCase == nullptr) return;
  if (m_pCase->GetResStab2().GetSerial().empty()) return;
  if (m_pQuirex->StartCreate(kVersion2013) == 0) return;
  ExcelOption();
  // k 0 is the normal case and 1 the seismic case; a case switched off gets no sheet, so a
  // workbook can hold a single one.
  for (int k = 0; k < 2; ++k) {
    if (!IsCaseOn(m_pCase->GetPrmStab(), k)) continue;
    m_pQuirex->PageBeginW(kSheetName[k], u"1");
    ExcelMultiResultBlockCommon(k);
    ExcelMultiResultBlockFsList(k);
    m_pQuirex->PageEnd();
  }
}

const CMltPoint* CStagePrintExcel::MinimumPair(int k) const {
  const CMltPoint* minimum = nullptr;
  for (const CMltPoint* point : m_pCase->GetResStab2().GetSerial()) {
    // A pair without a valid safety factor (none, or the marker of a search that did not
    // converge) never holds the minimum.
    if (!point->HasValidFs(k)) continue;
    // The strict comparison keeps the earliest pair on ties: factors 1.2, 1.1, 1.1 give the second
    // pair.
    if (minimum == nullptr || FsOf(*minimum, k) > FsOf(*point, k)) minimum = point;
  }
  return minimum;
}

void CStagePrintExcel::ExcelMultiResultBlockCommon(int k) {
  const std::string format = FsFormat();
  // Row 3 holds the headings in C to G, and row 4 holds rank 1, the minimum pair and its factor.
  Cell("A2", "各ブロックの安全率一覧");
  Cell("B3", "捜索");
  FittedHead("C3", "順位");
  FittedHead("D3", "始点ブロック番号");
  FittedHead("E3", "");
  FittedHead("F3", "終点ブロック番号");
  FittedHead("G3", "安全率");

  Cell("C4", 1);
  SelectNarrow("C4");
  m_pQuirex->Cell.Attr.BackColor.Put(kHighlight);
  Cell("E4", "～");
  SelectNarrow("E4");
  m_pQuirex->Cell.Attr.PosHorz.Put(kCentred);

  const CMltPoint* const minimum = MinimumPair(k);
  // Without a pair that has a valid factor, D4, F4 and G4 stay empty but are still boxed, and J4
  // reads 算出不可.
  if (minimum != nullptr) {
    // Block indices are zero-based and shown one-based.
    Cell("D4", minimum->startBlock + 1);
    Cell("F4", minimum->endBlock + 1);
    Cell("G4", AsShown(FsOf(*minimum, k)));
    SelectNarrow("G4");
    m_pQuirex->Cell.Attr.Format.Put(format.c_str());
  }
  // Columns 3 to 7 and rows 3 to 4 give "C3:G4".
  Box(RangeName(3, 3, 7, 4), kOutlineAndInner);

  Cell("I3", "最小安全率");
  Cell("I4", "Fsmin");
  if (minimum != nullptr) {
    Cell("J4", AsShown(FsOf(*minimum, k)));
  } else {
    Cell("J4", kNoSafetyFactor);
  }
  // The number format is set on J4 even when it holds the 算出不可 text.
  SelectNarrow("J4");
  m_pQuirex->Cell.Attr.Format.Put(format.c_str());
  const int withoutFs = m_pCase->GetResStab2().CountWithoutValidFs(k);
  // The sentence goes to A7 only when some pair lacks a valid factor; 3 gives "3 組は安全率を算出できません"
  // followed by the reasons.
  if (withoutFs > 0) Cell("A7", NoSafetyFactorText(PairCountText(withoutFs)));

  Cell("I6", "間隙水圧:");
  Cell("J6", m_pCase->GetPrmStab().waterOn != 0 ? "考慮する" : "考慮しない");
}

void CStagePrintExcel::ExcelMultiResultBlockFsList(int k) {
  const std::string format = FsFormat();
  Cell("A9", "始点ブロック番号");
  Cell("A10", "終点ブロック番号");
  Select("A9:A10");
  m_pQuirex->Cell.Attr.Fit.Put(kFitShrink);
  Box("A9:A10", kOutline);

  const int n = m_pCase->GetBlockList().GetBlockSize();
  const CResStab2& results = m_pCase->GetResStab2();
  // Cells equal to the serial minimum of this case's item are highlighted, but only where the
  // pair's own factor is valid.
  const double serialMin = results.GetSerialMin(kFsItem[k]);
  for (const CMltPoint* point : results.GetSerial()) {
    const double fs = FsOf(*point, k);
    // Pairs with no factor (kNoValue) get no cell at all.
    if (fs == kNoValue) continue;
    // The start block picks the column and the end block the row: start 0 and end 2 give column 2
    // and row 13, that is "B13".
    const std::string cell = CellName(point->startBlock + 2, point->endBlock + 11);
    Cell(cell, AsShown(fs));
    // The marker of a search that did not converge keeps its cell but is no minimum.
    if (fs == serialMin && point->HasValidFs(k)) Highlight(cell);
  }

  const CMltPoint* const minimum = MinimumPair(k);
  // Columns B through column n head start blocks 1 to n-1 in row 10; the head of the minimum's
  // start block is highlighted.
  for (int column = 2; column <= n; ++column) {
    const std::string head = CellName(column, 10);
    Cell(head, column - 1);
    if (minimum != nullptr && minimum->startBlock == column - 2) Highlight(head);
    Box(RangeName(column, 9, column, 10), kOutline);
  }
  // max(n, 1) keeps the range well formed without blocks: n = 0 selects "A9:A10".
  Select(RangeName(1, 9, std::max(n, 1), 10));
  m_pQuirex->Cell.Attr.PosHorz.Put(kCentred);

  // Rows 11 to n + 10 head end blocks 1 to n in column A.
  for (int row = 0; row < n; ++row) {
    const std::string head = CellName(1, row + 11);
    Cell(head, row + 1);
    if (minimum != nullptr && minimum->endBlock == row) Highlight(head);
  }
  Select(RangeName(1, 11, 1, n + 10));
  m_pQuirex->Cell.Attr.PosHorz.Put(kCentred);

  // The box spans from A11 to column n, row n + 10, heads and values together; the factor format
  // then goes on the values only.
  Box(RangeName(1, 11, n, n + 10), kOutlineAndInner);
  Select(RangeName(2, 11, n, n + 10));
  m_pQuirex->Cell.Attr.Format.Put(format.c_str());
}

// 3 decimals give "0.000"; a negative digit count gives "0.".
std::string CStagePrintExcel::FsFormat() {
  const int decimals = CCoreConfig::GetUnitFilter().Digit(kFsCode);
  return "0." + std::string(static_cast<std::size_t>(std::max(decimals, 0)), '0');
}

// Column letters in bijective base 26: 28 gives rest 1 ("B") and then 1 gives "A", so "AB"; 0 or
// less gives "".
std::string CStagePrintExcel::ToAlphabet(int column) {
  std::string letters;
  while (column > 0) {
    const int rest = (column - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + rest));
    column = (column - 1) / 26;
  }
  return letters;
}

std::string CStagePrintExcel::GetColumnName(std::string_view cell) {
  // Takes the first run of letters, upper-cased: "ab12" gives "AB"; a cell without letters gives
  // "".
  static const std::regex kLetters("[A-Za-z]+");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(cell.begin(), cell.end(), match, kLetters)) return {};
  std::string letters = match.str();
  std::transform(letters.begin(), letters.end(), letters.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return letters;
}

int CStagePrintExcel::GetColumnIndex(std::string_view cell) {
  std::int64_t index = 0;
  for (const char letter : GetColumnName(cell)) {
    // "AB" gives 1 × 26 + 2 = 28; the 64-bit sum is capped at INT_MAX before it could overflow an
    // int.
    index = index * 26 + (letter - 'A' + 1);
    if (index > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(index);
}

// Adds up every run of digits: "A12" gives 12 and "A1:B2" gives 1 + 2 = 3. A run too large for an
// int, or a sum above INT_MAX, gives INT_MAX.
int CStagePrintExcel::GetRowIndex(std::string_view cell) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::int64_t sum = 0;
  auto pos = std::find_if(cell.begin(), cell.end(), isDigit);
  while (pos != cell.end()) {
    const auto runEnd = std::find_if_not(pos, cell.end(), isDigit);
    int run = 0;
    if (std::from_chars(pos, runEnd, run).ec != std::errc()) return INT_MAX;
    sum += run;
    if (sum > INT_MAX) return INT_MAX;
    pos = std::find_if(runEnd, cell.end(), isDigit);
  }
  return static_cast<int>(sum);
}

// Does nothing while no report object is bound; the text is converted from UTF-8 to UTF-16 for the
// report object.
void CStagePrintExcel::Cell(std::string_view cell, std::string_view text) const {
  if (m_pQuirex == nullptr) return;
  Select(cell);
  PutText(text);
}

// Integers are written as numeric values, not as text.
void CStagePrintExcel::Cell(std::string_view cell, int value) const {
  Cell(cell, static_cast<double>(value));
}

void CStagePrintExcel::Cell(std::string_view cell, double value) const {
  if (m_pQuirex == nullptr) return;
  Select(cell);
  m_pQuirex->Cell.Value.Assign(value);
}

// A value equal to the empty marker leaves the cell untouched.
void CStagePrintExcel::Cell(std::string_view cell, double value, double empty) const {
  if (value == empty) return;
  Cell(cell, value);
}

// Moves the report object's selection, which every later value and attribute call acts on.
void CStagePrintExcel::Select(std::string_view cell) const {
  m_pQuirex->CellW(Utf8ToUtf16(cell).c_str());
}

void CStagePrintExcel::SelectNarrow(std::string_view cell) const {
  m_pQuirex->CellNarrow(std::string(cell).c_str());
}

void CStagePrintExcel::PutText(std::string_view text) const {
  m_pQuirex->Cell.Value.PutStringW(Utf8ToUtf16(text).c_str());
}

// Writes the text, then sets the Fit attribute on the same cell.
void CStagePrintExcel::FittedHead(const std::string& cell, std::string_view text) const {
  Cell(cell, text);
  Select(cell);
  m_pQuirex->Cell.Attr.Fit.Put(kFitShrink);
}

void CStagePrintExcel::Highlight(const std::string& cell) const {
  Select(cell);
  m_pQuirex->Cell.Attr.BackColor.Put(kHighlight);
}

// inner is kOutline for the border alone or kOutlineAndInner for the border and the inner lines.
void CStagePrintExcel::Box(const std::string& range, int inner) const {
  Select(range);
  m_pQuirex->Cell.Attr.Box(kBoxLines, inner, kWindowText);
}

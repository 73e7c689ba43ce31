// The reference tables' files and the tables' members that choose, write and read them.

#include "core/format/RefTableFile.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/base/Utility.h"
#include "core/format/SettingFile.h"
#include "core/format/SettingXml.h"
#include "core/model/RefTableRules.h"
#include "core/model/SystemConfig.h"
#include "platform/NumberText.h"
#include "platform/UiRegistry.h"

namespace {

namespace fs = std::filesystem;

template <class Row>
struct TextColumn {
  const char* element;
  std::string Row::*member;
};

template <class Row>
struct NumberColumn {
  const char* element;
  double Row::*member;
  int decimals;  // written with as many, -9e32 as empty content
  int readCode;  // the StrToDouble digits code it is read with: its decimals, or -1 as written
  const NumberRule& rule;  // what the value read must keep
};

template <class Row>
struct TableLayout {
  const char* fileInfo;     // FILE_INFO
  const char* sizeElement;  // the row count
  const char* rowElement;
  std::span<const TextColumn<Row>> texts;
  std::span<const NumberColumn<Row>> numbers;
};

// The table is a CRefGeology or a CRefReinf: a comment and rows.
template <class Table, class Row>
WriteResult WriteTable(const TableLayout<Row>& layout, const Table& table, const fs::path& path) {
  CSettingXml xml;
  AddSettingFileHead(xml, layout.fileInfo, table.comment);
  xml.AddElement(layout.sizeElement, IntToStr(static_cast<int>(table.rows.size())));
  for (const Row& row : table.rows) {
    xml.AddStartTag(layout.rowElement);
    for (const TextColumn<Row>& column : layout.texts) {
      xml.AddElement(column.element, row.*column.member);
    }
    for (const NumberColumn<Row>& column : layout.numbers) {
      xml.AddElement(column.element, DoubleToStr(row.*column.member, column.decimals));
    }
    xml.AddEndTag();
  }
  xml.AddEndTag();
  return SaveSettingFile(xml, path);
}

// Why a file's value cannot be taken, naming it and quoting what the file holds.
class Refusal {
 public:
  explicit Refusal(std::string what) : what_(std::move(what)) {}
  std::string NotGiven() const { return what_ + "がありません。"; }
  std::string NotA(const std::string& text, const std::string& expected) const {
    return what_ + "の値「" + Excerpt(text) + "」は" + expected + "ではありません。";
  }

 private:
  static std::string Excerpt(const std::string& text) {
    constexpr std::size_t kExcerptCharacters = 20;
    return ::Excerpt(text, kExcerptCharacters);
  }

  std::string what_;
};

// The text without the spaces around it, which StrToInt and StrToDouble pass over.
std::string_view Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return std::string_view(text).substr(first, text.find_last_not_of(' ') - first + 1);
}

// The row count: a count of 0 or more, else the reason.
std::variant<int, std::string> RowCount(const std::string& text, const char* element) {
  const Refusal refusal(std::string("[行数 ") + element + "]");
  if (Trimmed(text).empty()) return refusal.NotGiven();
  const int count = StrToInt(text, -1);
  if (count < 0) return refusal.NotA(text, "0以上の整数");
  return count;
}

// A number of row `row` (0 for the first, named `name`): the value as the table takes it, kNoValue
// for an empty one, else the reason.
template <class Row>
std::variant<double, std::string> RowNumber(const std::string& text,
                                            const NumberColumn<Row>& column, int row,
                                            const std::string& name) {
  const Refusal refusal(FormatInt(row + 1) + "行目" + (name.empty() ? "" : "（" + name + "）") +
                        "の[" + column.rule.label + "]");
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.empty()) return kNoValue;
  const std::optional<ParsedNumber> parsed = ParseDoublePrefix(trimmed);
  if (!parsed || parsed->used != trimmed.size() || !std::isfinite(parsed->value)) {
    return refusal.NotA(text, "数値");
  }
  const double value = StrToDouble(text, column.readCode);  // brought to its decimals
  if (!column.rule.Takes(value)) return refusal.NotA(text, column.rule.RangeText());
  return value;
}

// The whole file or the reason: a row count that is no count, a number that is none or one that
// breaks its rule refuses the file, naming the value and its row.
template <class Table, class Row>
ReadResult<Table> ReadTable(const TableLayout<Row>& layout, const fs::path& path) {
  CSettingXml xml;
  const int table = xml.AddTable(layout.rowElement);
  int column = 0;
  for (const TextColumn<Row>& text : layout.texts) xml.SetColumn(table, column++, text.element);
  for (const NumberColumn<Row>& number : layout.numbers) {
    xml.SetColumn(table, column++, number.element);
  }
  xml.AddKey("COMMENT");
  xml.AddKey(layout.sizeElement);
  if (!xml.LoadFile(path.string())) return {std::nullopt, SettingFileFailure(xml)};
  const std::variant<int, std::string> size =
      RowCount(xml.GetValue(layout.sizeElement), layout.sizeElement);
  if (const std::string* why = std::get_if<std::string>(&size)) return {std::nullopt, *why};
  const int count = std::min(std::get<int>(size), xml.GetTableCount(layout.rowElement));
  Table content;
  content.comment = xml.GetValue("COMMENT");
  content.rows.clear();
  for (int i = 0; i < count; ++i) {
    Row& row = content.rows.emplace_back();
    for (const TextColumn<Row>& text : layout.texts) {
      row.*text.member = xml.GetTableValue(layout.rowElement, text.element, i);
    }
    for (const NumberColumn<Row>& number : layout.numbers) {
      const std::variant<double, std::string> value =
          RowNumber(xml.GetTableValue(layout.rowElement, number.element, i), number, i, row.name);
      if (const std::string* why = std::get_if<std::string>(&value)) return {std::nullopt, *why};
      row.*number.member = std::get<double>(value);
    }
  }
  return {std::move(content), {}};
}

using Soil = CRefGeology::Row;
const TextColumn<Soil> kSoilTexts[] = {{"DOSITU_NAME", &Soil::name}};
// Unit weights and cohesions with 2 decimals, angles with 4, read back half up to as many.
const NumberColumn<Soil> kSoilNumbers[] = {
    {"DOSITU_GAMMAT", &Soil::gammaT, 2, 2, soil_rules::kGammaT},
    {"DOSITU_PHI", &Soil::phi, 4, 4, soil_rules::kPhi},
    {"DOSITU_C", &Soil::c, 2, 2, soil_rules::kC},
    {"DOSITU_SA_GAMMAT", &Soil::gammaSat, 2, 2, soil_rules::kGammaSat},
    {"DOSITU_SA_PHI", &Soil::phiSat, 4, 4, soil_rules::kPhiSat},
    {"DOSITU_SA_C", &Soil::cSat, 2, 2, soil_rules::kCSat},
};
const TableLayout<Soil> kSoilFile = {"土質設定", "DOSITU_SIZE", "DOSITU", kSoilTexts, kSoilNumbers};

using Bar = CReinfStdBar;
const TextColumn<Bar> kBarTexts[] = {
    {"REINF_NAME", &Bar::name}, {"REINF_KEI", &Bar::kei}, {"REINF_REMARK", &Bar::remark}};
// Read exactly as written (digits code -1), not brought to the written decimals.
const NumberColumn<Bar> kBarNumbers[] = {
    {"REINF_W", &Bar::w, 2, -1, bar_rules::kW},
    {"REINF_S_D", &Bar::d, 1, -1, bar_rules::kD},
    {"REINF_AS", &Bar::as, 3, -1, bar_rules::kAs},
    {"REINF_D", &Bar::drillD, 1, -1, bar_rules::kDrillD},
    {"REINF_SIGMASA_N", &Bar::sigmaSaN, 1, -1, bar_rules::kSigmaSaN},
    {"REINF_SIGMASA_Q", &Bar::sigmaSaQ, 1, -1, bar_rules::kSigmaSaQ},
};
const TableLayout<Bar> kBarFile = {"補強材設定", "REINF_SIZE", "REINF", kBarTexts, kBarNumbers};

// ---- The members' side: the file dialog for an empty path, the box of a failed write, and the
// last-used file of SystemConfig.

// The file dialog a table offers, the last-used file it remembers and what a refused file is
// told with.
struct TableChoice {
  const char* filter;     // "土質設定ファイル (*.sxg)|*.sxg||"
  const char* extension;  // added to a bare name, "sxg"
  std::string (*getLast)();
  void (*setLast)(const std::string&);
  void (*resetLast)();
  const char* refused;  // the first line of a refused file's notice
};

const TableChoice kSoilChoice = {
    "土質設定ファイル (*.sxg)|*.sxg||",
    "sxg",
    SystemConfig::GetLastGeology,
    SystemConfig::SetLastGeology,
    SystemConfig::ResetLastGeology,
    "土質設定ファイルを読み込めませんでした。土質定数の参考値は変わりません。"};
const TableChoice kBarChoice = {
    "補強材設定ファイル (*.sxr)|*.sxr||",
    "sxr",
    SystemConfig::GetLastReinf,
    SystemConfig::SetLastReinf,
    SystemConfig::ResetLastReinf,
    "補強材設定ファイルを読み込めませんでした。補強材の規格の参考値は変わりません。"};

// The path given, else one the user picks, starting in the folder of the last file; nothing when
// the user cancels the dialog.
std::optional<std::string> ChoosePath(const std::string& path, FileDialogKind kind,
                                      const TableChoice& choice) {
  if (!path.empty()) return path;
  FileDialogRequest request;
  request.filter = choice.filter;
  request.defaultExtension = choice.extension;
  const std::string last = choice.getLast();
  if (!last.empty()) request.folder = GetFileDir(last);
  const std::optional<fs::path> chosen = Ui().FileDialog(kind, request);
  if (!chosen) return std::nullopt;
  return chosen->string();
}

// With `remember`, makes the path the last file of its kind and rewrites DefFile.sdxf.
void Remember(const TableChoice& choice, const std::string& path, bool remember) {
  if (!remember) return;
  choice.setLast(path);
  SystemConfig::Update_DefFile();
}

// A failed write shows its reason and remembers nothing.
template <class Table>
bool WriteChosen(const TableChoice& choice, const std::string& path, bool remember,
                 const Table& table, WriteResult (*write)(const Table&, const fs::path&)) {
  const std::optional<std::string> target = ChoosePath(path, FileDialogKind::Save, choice);
  if (!target) return false;
  const WriteResult written = write(table, *target);
  if (!written.written) {
    ShowFileFailure(written.reason);
    return false;
  }
  Remember(choice, *target, remember);
  return true;
}

// A failed read shows nothing, leaves the table as it was and gives the notice in `why`: what was
// not read, the file and the reason. With `remember` it empties the last file.
template <class Table>
bool ReadChosen(const TableChoice& choice, const std::string& path, bool remember, Table& table,
                std::string* why, ReadResult<Table> (*read)(const fs::path&)) {
  const std::optional<std::string> target = ChoosePath(path, FileDialogKind::Open, choice);
  if (!target) return false;
  ReadResult<Table> file = read(*target);
  if (!file.content) {
    if (remember) choice.resetLast();
    if (why != nullptr) *why = std::string(choice.refused) + "\n" + *target + "\n" + file.reason;
    return false;
  }
  table = std::move(*file.content);
  Remember(choice, *target, remember);
  return true;
}

}  // namespace

WriteResult WriteSoilTable(const CRefGeology& table, const fs::path& path) {
  return WriteTable(kSoilFile, table, path);
}

ReadResult<CRefGeology> ReadSoilTable(const fs::path& path) {
  return ReadTable<CRefGeology>(kSoilFile, path);
}

WriteResult WriteBarTable(const CRefReinf& table, const fs::path& path) {
  return WriteTable(kBarFile, table, path);
}

ReadResult<CRefReinf> ReadBarTable(const fs::path& path) {
  return ReadTable<CRefReinf>(kBarFile, path);
}

bool CRefGeology::WriteGeology(const std::string& path, bool remember) const {
  return WriteChosen(kSoilChoice, path, remember, *this, WriteSoilTable);
}

bool CRefGeology::ReadGeology(const std::string& path, bool remember, std::string* why) {
  return ReadChosen(kSoilChoice, path, remember, *this, why, ReadSoilTable);
}

bool CRefReinf::WriteReinf(const std::string& path, bool remember) const {
  return WriteChosen(kBarChoice, path, remember, *this, WriteBarTable);
}

bool CRefReinf::ReadReinf(const std::string& path, bool remember, std::string* why) {
  return ReadChosen(kBarChoice, path, remember, *this, why, ReadBarTable);
}

// The reference tables' files and the tables' members that choose, write and read them.

#include "core/format/RefTableFile.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Utility.h"
#include "core/format/SettingFile.h"
#include "core/format/SettingXml.h"
#include "core/model/SystemConfig.h"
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
  const int count = std::min(StrToInt(xml.GetValue(layout.sizeElement), kNoValueInt),
                             xml.GetTableCount(layout.rowElement));
  ReadResult<Table> read;
  Table& content = read.content.emplace();
  content.comment = xml.GetValue("COMMENT");
  content.rows.clear();
  for (int i = 0; i < count; ++i) {
    Row& row = content.rows.emplace_back();
    for (const TextColumn<Row>& text : layout.texts) {
      row.*text.member = xml.GetTableValue(layout.rowElement, text.element, i);
    }
    for (const NumberColumn<Row>& number : layout.numbers) {
      row.*number.member =
          StrToDouble(xml.GetTableValue(layout.rowElement, number.element, i), number.readCode);
    }
  }
  return read;
}

using Soil = CRefGeology::Row;
const TextColumn<Soil> kSoilTexts[] = {{"DOSITU_NAME", &Soil::name}};
// Unit weights and cohesions with 2 decimals, angles with 4, read back half up to as many.
const NumberColumn<Soil> kSoilNumbers[] = {
    {"DOSITU_GAMMAT", &Soil::gammaT, 2, 2}, {"DOSITU_PHI", &Soil::phi, 4, 4},
    {"DOSITU_C", &Soil::c, 2, 2},           {"DOSITU_SA_GAMMAT", &Soil::gammaSat, 2, 2},
    {"DOSITU_SA_PHI", &Soil::phiSat, 4, 4}, {"DOSITU_SA_C", &Soil::cSat, 2, 2},
};
const TableLayout<Soil> kSoilFile = {"土質設定", "DOSITU_SIZE", "DOSITU", kSoilTexts, kSoilNumbers};

using Bar = CReinfStdBar;
const TextColumn<Bar> kBarTexts[] = {
    {"REINF_NAME", &Bar::name}, {"REINF_KEI", &Bar::kei}, {"REINF_REMARK", &Bar::remark}};
// Read exactly as written (digits code -1), not brought to the written decimals.
const NumberColumn<Bar> kBarNumbers[] = {
    {"REINF_W", &Bar::w, 2, -1},
    {"REINF_S_D", &Bar::d, 1, -1},
    {"REINF_AS", &Bar::as, 3, -1},
    {"REINF_D", &Bar::drillD, 1, -1},
    {"REINF_SIGMASA_N", &Bar::sigmaSaN, 1, -1},
    {"REINF_SIGMASA_Q", &Bar::sigmaSaQ, 1, -1},
};
const TableLayout<Bar> kBarFile = {"補強材設定", "REINF_SIZE", "REINF", kBarTexts, kBarNumbers};

// ---- The members' side: the file dialog for an empty path, the box of a failed write, and the
// last-used file of SystemConfig.

// The file dialog a table offers and the last-used file it remembers.
struct TableChoice {
  const char* filter;     // "土質設定ファイル (*.sxg)|*.sxg||"
  const char* extension;  // added to a bare name, "sxg"
  std::string (*getLast)();
  void (*setLast)(const std::string&);
  void (*resetLast)();
};

const TableChoice kSoilChoice = {"土質設定ファイル (*.sxg)|*.sxg||", "sxg",
                                 SystemConfig::GetLastGeology, SystemConfig::SetLastGeology,
                                 SystemConfig::ResetLastGeology};
const TableChoice kBarChoice = {"補強材設定ファイル (*.sxr)|*.sxr||", "sxr",
                                SystemConfig::GetLastReinf, SystemConfig::SetLastReinf,
                                SystemConfig::ResetLastReinf};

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

// A failed read shows nothing and leaves the table as it was; with `remember` it empties the last
// file.
template <class Table>
bool ReadChosen(const TableChoice& choice, const std::string& path, bool remember, Table& table,
                ReadResult<Table> (*read)(const fs::path&)) {
  const std::optional<std::string> target = ChoosePath(path, FileDialogKind::Open, choice);
  if (!target) return false;
  ReadResult<Table> file = read(*target);
  if (!file.content) {
    if (remember) choice.resetLast();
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

bool CRefGeology::ReadGeology(const std::string& path, bool remember) {
  return ReadChosen(kSoilChoice, path, remember, *this, ReadSoilTable);
}

bool CRefReinf::WriteReinf(const std::string& path, bool remember) const {
  return WriteChosen(kBarChoice, path, remember, *this, WriteBarTable);
}

bool CRefReinf::ReadReinf(const std::string& path, bool remember) {
  return ReadChosen(kBarChoice, path, remember, *this, ReadBarTable);
}

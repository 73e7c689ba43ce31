// The configuration files and SystemConfig's members that write and read them.

#include "core/format/ConfigFile.h"

#include <optional>
#include <span>
#include <utility>

#include "core/format/SettingFile.h"
#include "core/format/SettingXml.h"
#include "core/model/SystemConfig.h"
#include "platform/ProgramDir.h"

namespace {

namespace fs = std::filesystem;

// A setting of a configuration file: its element and its member.
template <class Settings>
struct ConfigElement {
  const char* element;
  std::string Settings::*member;
};

// A configuration file: its FILE_INFO, the element that holds the settings, and the settings.
template <class Settings>
struct ConfigLayout {
  const char* fileInfo;
  const char* group;
  std::span<const ConfigElement<Settings>> elements;
};

constexpr ConfigElement<DataPathSettings> kDataPathElements[] = {
    {"LAST_Brixo", &DataPathSettings::lastBrixo},
    {"LAST_WORD", &DataPathSettings::lastWord},
};
constexpr ConfigLayout<DataPathSettings> kDataPath = {"ディレクトリ", "LASTDIRECTORY",
                                                      kDataPathElements};

constexpr ConfigElement<DefFileSettings> kDefFileElements[] = {
    {"LAST_GEOLOGY", &DefFileSettings::lastGeology},
    {"LAST_REINF", &DefFileSettings::lastReinf},
    {"LAST_COND", &DefFileSettings::lastCond},
};
constexpr ConfigLayout<DefFileSettings> kDefFile = {"プログラム設定", "REFGISTFILE",
                                                    kDefFileElements};

template <class Settings>
WriteResult WriteConfig(const ConfigLayout<Settings>& layout, const Settings& settings,
                        const fs::path& path) {
  CSettingXml xml;
  AddSettingFileHead(xml, layout.fileInfo, "");
  xml.AddStartTag(layout.group);
  for (const ConfigElement<Settings>& element : layout.elements) {
    xml.AddElement(element.element, settings.*element.member);
  }
  xml.AddEndTag();
  xml.AddEndTag();
  return SaveSettingFile(xml, path);
}

template <class Settings>
ReadResult<Settings> ReadConfig(const ConfigLayout<Settings>& layout, const fs::path& path) {
  CSettingXml xml;
  for (const ConfigElement<Settings>& element : layout.elements) xml.AddKey(element.element);
  if (!xml.LoadFile(path.string())) return {std::nullopt, SettingFileFailure(xml)};
  Settings settings;
  for (const ConfigElement<Settings>& element : layout.elements) {
    settings.*element.member = xml.GetValue(element.element);
  }
  return {std::move(settings), {}};
}

// The configuration file of the type, with the settings folder created first: a folder that
// cannot be created shows as the failed write.
fs::path PreparedConfigFile(int type) {
  fs::path path = SystemConfig::GetConfigFile(type);
  CreateDirectories(path.parent_path());
  return path;
}

void ShowIfNotWritten(const WriteResult& written) {
  if (!written.written) ShowFileFailure(written.reason);
}

// The settings of the configuration file of the type; nothing when the settings folder does not
// exist or the file was not read whole.
template <class Settings>
std::optional<Settings> ReadConfigFile(int type, ReadResult<Settings> (*read)(const fs::path&)) {
  const fs::path path = SystemConfig::GetConfigFile(type);
  if (!IsDirectory(path.parent_path())) return std::nullopt;
  return read(path).content;
}

}  // namespace

WriteResult WriteDataPathFile(const DataPathSettings& settings, const fs::path& path) {
  return WriteConfig(kDataPath, settings, path);
}

ReadResult<DataPathSettings> ReadDataPathFile(const fs::path& path) {
  return ReadConfig(kDataPath, path);
}

WriteResult WriteDefFile(const DefFileSettings& settings, const fs::path& path) {
  return WriteConfig(kDefFile, settings, path);
}

ReadResult<DefFileSettings> ReadDefFile(const fs::path& path) { return ReadConfig(kDefFile, path); }

// ---- SystemConfig: a failed write is shown in a box, a failed read changes nothing and shows
// nothing.

void SystemConfig::UpdateConfig(int type) {
  if (type == kConfigPath) Update_Path();
  if (type == kConfigDefFile) Update_DefFile();
}

void SystemConfig::ReadConfig(int type) {
  if (type == kConfigPath) Read_Path();
  if (type == kConfigDefFile) Read_DefFile();
}

void SystemConfig::Update_Path() {
  ShowIfNotWritten(WriteDataPathFile({m_lastBrixo, m_lastWord}, PreparedConfigFile(kConfigPath)));
}

void SystemConfig::Update_DefFile() {
  ShowIfNotWritten(
      WriteDefFile({m_lastGeology, m_lastReinf, m_lastCond}, PreparedConfigFile(kConfigDefFile)));
}

void SystemConfig::Read_Path() {
  if (const std::optional<DataPathSettings> read = ReadConfigFile(kConfigPath, ReadDataPathFile)) {
    m_lastBrixo = read->lastBrixo;
    m_lastWord = read->lastWord;
  }
}

void SystemConfig::Read_DefFile() {
  if (const std::optional<DefFileSettings> read = ReadConfigFile(kConfigDefFile, ReadDefFile)) {
    m_lastGeology = read->lastGeology;
    m_lastReinf = read->lastReinf;
    m_lastCond = read->lastCond;
  }
}

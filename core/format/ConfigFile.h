#pragma once
// The two configuration files of the settings folder, settings documents that start with the head
// of every settings file: DataPath.sdxf keeps the last folders under LASTDIRECTORY, DefFile.sdxf
// the last reference files under REFGISTFILE. A reader takes the settings' elements wherever they
// stand, an element the file lacks giving an empty text, and does not read the head; it takes a
// whole, well-formed file or nothing. Failures give "XML : " and the step that failed.
//
// SystemConfig's members that write and read the files (UpdateConfig, ReadConfig, the Update_ and
// Read_ members) are defined here, over these filters.

#include <filesystem>
#include <string>

#include "core/format/FormatResult.h"

// DataPath.sdxf.
struct DataPathSettings {
  std::string lastBrixo;  // LAST_Brixo: the last document folder
  std::string lastWord;   // LAST_WORD: the last Word folder
};

// DefFile.sdxf.
struct DefFileSettings {
  std::string lastGeology;  // LAST_GEOLOGY: the last soil-table file
  std::string lastReinf;    // LAST_REINF: the last standard-bar file
  std::string lastCond;     // LAST_COND: the last reference-condition file
};

WriteResult WriteDataPathFile(const DataPathSettings& settings, const std::filesystem::path& path);
ReadResult<DataPathSettings> ReadDataPathFile(const std::filesystem::path& path);
WriteResult WriteDefFile(const DefFileSettings& settings, const std::filesystem::path& path);
ReadResult<DefFileSettings> ReadDefFile(const std::filesystem::path& path);

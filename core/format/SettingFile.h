#pragma once
// What the settings files of the system share: the head every file starts with, and the reason a
// file that cannot be written or read gives.

#include <filesystem>
#include <string>

#include "core/format/FormatResult.h"

class CSettingXml;

// The root element ZELKO_Brixo (left open) and its first two children: FILE (FILE_INFO, FILE_VER
// "1", COMMENT) and APPLICATION (APP_NAME, APP_VER, NOTE: the product's title, version and
// subtitle).
void AddSettingFileHead(CSettingXml& xml, const std::string& fileInfo, const std::string& comment);

// "XML : " and the step the document's last write or read failed in.
std::string SettingFileFailure(const CSettingXml& xml);

// Writes the document to the path; when that fails, the reason is SettingFileFailure's.
WriteResult SaveSettingFile(CSettingXml& xml, const std::filesystem::path& path);

/*
 * Builds the head that starts every settings document and turns a failed save into its reason;
 * AddSettingFileHead closes FILE and APPLICATION but leaves the root element open for the caller's
 * content.
 */
#include "core/format/SettingFile.h"

#include "core/base/AppIdentity.h"
#include "core/format/SettingXml.h"

void AddSettingFileHead(CSettingXml& xml, const std::string& fileInfo, const std::string& comment) {
  xml.AddStartTag("ZELKO_Brixo");
  xml.AddStartTag("FILE");
  xml.AddElement("FILE_INFO", fileInfo);
  xml.AddElement("FILE_VER", "1");
  xml.AddElement("COMMENT", comment);
  xml.AddEndTag();
  xml.AddStartTag("APPLICATION");
  xml.AddElement("APP_NAME", GetAppTitle());
  xml.AddElement("APP_VER", GetAppVersion(2));
  xml.AddElement("NOTE", GetAppSubTitle());
  xml.AddEndTag();
}

std::string SettingFileFailure(const CSettingXml& xml) { return "XML : " + xml.GetError(); }

WriteResult SaveSettingFile(CSettingXml& xml, const std::filesystem::path& path) {
  // The reason names the step of SaveFile that failed, which the document records as its error.
  if (!xml.SaveFile(path.string())) return {false, SettingFileFailure(xml)};
  return {true, {}};
}

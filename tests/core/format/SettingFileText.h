#pragma once
// The text every settings file of the program starts with, as the files are expected to read: the
// XML declaration, the root and the FILE and APPLICATION records. In UTF-8; the files hold it in
// CP932.

#include <string>

inline std::string SettingFileHead(const std::string& fileInfo, const std::string& comment = {}) {
  return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
         "<ZELKO_Brixo>\n"
         "  <FILE>\n"
         "    <FILE_INFO>" +
         fileInfo +
         "</FILE_INFO>\n"
         "    <FILE_VER>1</FILE_VER>\n"
         "    <COMMENT>" +
         comment +
         "</COMMENT>\n"
         "  </FILE>\n"
         "  <APPLICATION>\n"
         "    <APP_NAME>RUrevavirazo</APP_NAME>\n"
         "    <APP_VER>1.03</APP_VER>\n"
         "    <NOTE></NOTE>\n"
         "  </APPLICATION>\n";
}

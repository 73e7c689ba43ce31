// SystemConfig: the process-wide last-used settings and the paths of their files. The members that
// write and read the configuration files are in core/format/ConfigFile.cpp.

#include "core/model/SystemConfig.h"

#include "core/base/Utility.h"

namespace {

std::string SettingDir() { return GetModuleDir() + "SystemData"; }

std::string SettingPath(const char* fileName) { return SettingDir() + "/" + fileName; }

}  // namespace

std::string SystemConfig::GetDefaultGeology() { return SettingPath("DefGeology.sxg"); }

std::string SystemConfig::GetDefaultReinf() { return SettingPath("DefReinf.sxr"); }

std::string SystemConfig::GetDefaultCond() { return SettingPath("DefCond.cond"); }

std::string SystemConfig::GetConfigFile(int type) {
  switch (type) {
    case kConfigPath:
      return SettingPath("DataPath.sdxf");
    case kConfigDefFile:
      return SettingPath("DefFile.sdxf");
    default:
      return {};
  }
}

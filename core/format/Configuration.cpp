#include "core/format/Configuration.h"

#include <string>

#include "core/model/SystemConfig.h"
#include "platform/ProgramDir.h"

namespace {

void ReadOrWriteConfig(int type) {
  if (IsFile(SystemConfig::GetConfigFile(type))) {
    SystemConfig::ReadConfig(type);
  } else {
    SystemConfig::UpdateConfig(type);
  }
}

// Reads the last file, else the default file remembering it; writes the defaults to the default
// file, remembering it, only where there is none. The user may have edited a default file, and a
// missing or unreadable DefFile.sdxf must not cost those edits.
template <class Read, class WriteDefaults>
void ReadOrCreate(const std::string& last, const std::string& defaultFile, Read read,
                  WriteDefaults writeDefaults) {
  if (IsFile(last)) {
    read(last, false);
  } else if (IsFile(defaultFile)) {
    read(defaultFile, true);
  } else {
    writeDefaults(defaultFile);
  }
}

}  // namespace

std::optional<std::string> SetUpConfiguration(CRefData& refData) {
  ReadOrWriteConfig(SystemConfig::kConfigPath);
  ReadOrWriteConfig(SystemConfig::kConfigDefFile);

  // The notices of the files refused, one paragraph each.
  std::optional<std::string> notice;
  const auto tell = [&notice](const std::string& refused) {
    notice = notice ? *notice + "\n\n" + refused : refused;
  };

  CRefGeology& geology = refData.geology;
  ReadOrCreate(
      SystemConfig::GetLastGeology(), SystemConfig::GetDefaultGeology(),
      [&](const std::string& path, bool remember) {
        std::string why;
        if (!geology.ReadGeology(path, remember, &why)) tell(why);
      },
      [&](const std::string& path) {
        geology.Default();
        geology.WriteGeology(path, true);
      });

  CRefReinf& reinf = refData.reinf;
  ReadOrCreate(
      SystemConfig::GetLastReinf(), SystemConfig::GetDefaultReinf(),
      [&](const std::string& path, bool remember) {
        std::string why;
        if (!reinf.ReadReinf(path, remember, &why)) tell(why);
      },
      [&](const std::string& path) {
        reinf.Default();
        reinf.WriteReinf(path, true);
      });

  ReadOrCreate(
      SystemConfig::GetLastCond(), SystemConfig::GetDefaultCond(),
      [&tell](const std::string& path, bool remember) {
        std::string why;
        if (!CRefCond::ReadCond(path, remember, &why)) {
          tell("基準値のファイルを読み込めませんでした。基準値は変わりません。\n" + path + "\n" +
               why);
        }
      },
      [](const std::string& path) {
        CRefCond::Default();
        CRefCond::WriteCond(path, true);
      });
  return notice;
}

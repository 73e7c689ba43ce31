// The reference-condition file and CRefCond's members that write and read it.

#include "core/format/RefCondFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/model/SystemConfig.h"
#include "platform/Archive.h"

namespace {

namespace fs = std::filesystem;

constexpr char kCondHeader[] = "BRIXO_REF_COND_DOC";
constexpr std::int32_t kCondVersion = 1;
constexpr std::size_t kRecordSize = 8 * 8;
// The header (the string prefix FF FE FF 12 and 18 UTF-16 units), the version and the record.
constexpr std::size_t kCondFileSize = 4 + 36 + 4 + kRecordSize;

constexpr const char* kNotACondFile = "基準値のファイルではないか、壊れています。";

ReadResult<CRefCond::Values> Refused(std::string reason) {
  return {std::nullopt, std::move(reason)};
}

// With `remember`, makes the path the last reference-condition file and rewrites DefFile.sdxf.
void Remember(const std::string& path, bool remember) {
  if (!remember) return;
  SystemConfig::SetLastCond(path);
  SystemConfig::Update_DefFile();
}

}  // namespace

WriteResult WriteCondFile(const CRefCond::Values& values, const fs::path& path) {
  Archive file;
  file.WriteString(kCondHeader);
  file << kCondVersion;
  for (const double v : values) file << v;
  try {
    file.SaveToFile(path);
  } catch (const ArchiveException&) {
    return {false, "ファイルを書き込めません: " + path.string()};
  }
  return {true, {}};
}

ReadResult<CRefCond::Values> ReadCondFile(const fs::path& path) {
  try {
    Archive file = Archive::FromFile(path);
    if (file.Bytes().size() != kCondFileSize || file.ReadString() != kCondHeader) {
      return Refused(kNotACondFile);
    }
    std::int32_t version = 0;
    file >> version;
    // What is left is the record alone only when the header was in the Unicode form.
    if (version != kCondVersion || file.Remaining() != kRecordSize) return Refused(kNotACondFile);
    CRefCond::Values values{};
    for (double& v : values) file >> v;
    if (std::optional<std::string> refusal = CRefCond::Refusal(values)) {
      return Refused(std::move(*refusal));
    }
    return {values, {}};
  } catch (const ArchiveException& failure) {
    return Refused(failure.GetCause() == ArchiveException::Cause::FileError
                       ? "ファイルを読み込めません。"
                       : kNotACondFile);
  }
}

// ---- CRefCond: a failed write or read shows nothing; a failed read changes no value.

bool CRefCond::WriteCond(const std::string& path, bool remember) {
  if (!WriteCondFile(GetValues(), path).written) return false;
  Remember(path, remember);
  return true;
}

bool CRefCond::ReadCond(const std::string& path, bool remember, std::string* why) {
  ReadResult<Values> file = ReadCondFile(path);
  if (!file.content) {
    if (remember) SystemConfig::ResetLastCond();
    if (why != nullptr) *why = std::move(file.reason);
    return false;
  }
  SetValues(*file.content);
  Remember(path, remember);
  return true;
}

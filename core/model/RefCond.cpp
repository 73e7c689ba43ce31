// CRefCond: the process-wide reference values and their record.

#include "core/model/RefCond.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "core/base/Utility.h"
#include "core/model/SystemConfig.h"
#include "platform/Archive.h"

namespace {

constexpr char kCondHeader[] = "BRIXO_REF_COND_DOC";
constexpr std::int32_t kCondVersion = 1;
constexpr std::size_t kRecordSize = 8 * 8;
// The header (the string prefix FF FE FF 12 and 18 UTF-16 units), the version and the record.
constexpr std::size_t kCondFileSize = 4 + 36 + 4 + kRecordSize;

constexpr const char* kNotACondFile = "基準値のファイルではないか、壊れています。";

// A value as the message names it: the shortest text that reads back as the value.
std::string ValueText(double value) {
  char text[32];
  const std::to_chars_result written = std::to_chars(std::begin(text), std::end(text), value);
  return std::string(text, written.ptr);
}

// The values of the file when it is a reference-condition file of our version whose values the
// standard-values dialog would take; otherwise nothing, and `why` says why.
std::optional<CRefCond::Values> ReadCondValues(const std::string& path, std::string& why) {
  const auto notACondFile = [&why] {
    why = kNotACondFile;
    return std::nullopt;
  };
  try {
    Archive file = Archive::FromFile(path);
    if (file.Bytes().size() != kCondFileSize || file.ReadString() != kCondHeader) {
      return notACondFile();
    }
    std::int32_t version = 0;
    file >> version;
    // What is left is the record alone only when the header was in the Unicode form.
    if (version != kCondVersion || file.Remaining() != kRecordSize) return notACondFile();
    CRefCond::Values values{};
    for (double& v : values) file >> v;
    if (std::optional<std::string> refusal = CRefCond::Refusal(values)) {
      why = std::move(*refusal);
      return std::nullopt;
    }
    return values;
  } catch (const ArchiveException& failure) {
    why = failure.GetCause() == ArchiveException::Cause::FileError ? "ファイルを読み込めません。"
                                                                   : kNotACondFile;
    return std::nullopt;
  }
}

void RememberCond(const std::string& path) {
  SystemConfig::SetLastCond(path);
  SystemConfig::Update_DefFile();
}

}  // namespace

const std::array<CRefCond::ValueRule, 8> CRefCond::kRules = {{
    {"亀裂発生時のひずみ", 0, 99.999, 3},
    {"局所破壊時のひずみ", 0, 99.999, 3},
    {"基準ひずみ γref", 0, 99.999, 3},
    {"最大ロープネット張力 TRN-max", 0, 99.999, 3},
    {"許容すべりひずみ", 0, 99.999, 3},
    {"許容せん断ひずみ", 0, 99.999, 3},
    {"係数A", -9.999, 9.999, 3},
    {"係数B", -9.9, 9.9, 1},
}};

std::optional<std::string> CRefCond::Refusal(const Values& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const ValueRule& rule = kRules[i];
    const std::string name = std::string("[") + rule.label + "]";
    const double v = values[i];
    if (v == kNoValue) return name + "の値がありません。";
    // Written so that NaN fails too.
    if (!(v >= rule.min && v <= rule.max)) {
      return name + "の値 " + ValueText(v) + " は範囲 " + ValueText(rule.min) + "～" +
             ValueText(rule.max) + " の外にあります。";
    }
    if (i == kKyokuHizumiIndex && v == 0) return name + "に0は使えません。";
  }
  return std::nullopt;
}

std::array<double*, 8> CRefCond::Members() {
  return {&m_kiretuHizumi, &m_kyokuHizumi,  &m_ganmmaref, &m_TRNmax,
          &m_suberiHizumi, &m_sendanHizumi, &m_keiA,      &m_keiB};
}

void CRefCond::Default() { SetValues(DefaultValues()); }

CRefCond::Values CRefCond::DefaultValues() {
  return {kKiretuHizumi, kKyokuHizumi,  kGammaref, kTRNmax,
          kSuberiHizumi, kSendanHizumi, kKeiA,     kKeiB};
}

CRefCond::Values CRefCond::GetValues() {
  Values values{};
  const auto members = Members();
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = *members[i];
  return values;
}

void CRefCond::SetValues(const Values& values) {
  const auto members = Members();
  for (std::size_t i = 0; i < values.size(); ++i) *members[i] = values[i];
}

void CRefCond::Store(Archive& ar, int /*version*/) {
  for (const double* member : Members()) ar << *member;
}

void CRefCond::Load(Archive& ar, int /*version*/) {
  Values read{};
  for (double& v : read) ar >> v;
  SetValues(read);
}

bool CRefCond::WriteCond(const std::string& path, bool remember) {
  Archive file;
  file.WriteString(kCondHeader);
  file << kCondVersion;
  Store(file, kCondVersion);
  try {
    file.SaveToFile(path);
  } catch (const ArchiveException&) {
    return false;
  }
  if (remember) RememberCond(path);
  return true;
}

bool CRefCond::ReadCond(const std::string& path, bool remember, std::string* why) {
  std::string refusal;
  const std::optional<Values> values = ReadCondValues(path, refusal);
  if (!values) {
    if (remember) SystemConfig::ResetLastCond();
    if (why != nullptr) *why = std::move(refusal);
    return false;
  }
  SetValues(*values);
  if (remember) RememberCond(path);
  return true;
}

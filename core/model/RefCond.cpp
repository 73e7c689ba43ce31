// CRefCond: the process-wide reference values and their record.

#include "core/model/RefCond.h"

#include <charconv>
#include <iterator>
#include <optional>

#include "core/base/Utility.h"
#include "platform/Archive.h"

namespace {

// A value as the message names it: the shortest text that reads back as the value.
std::string ValueText(double value) {
  // Without a format, std::to_chars writes the shortest text that reads back as the same double,
  // so 0.052 appears as "0.052" and not in a padded fixed form.
  char text[32];
  const std::to_chars_result written = std::to_chars(std::begin(text), std::end(text), value);
  return std::string(text, written.ptr);
}

}  // namespace

// Listed in the order of Members(), so kRules[i] judges values[i]; coefficient B alone has 1
// decimal and a range of -9.9 to 9.9.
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

// Walks the values in stored order and returns at the first one refused. Each value is tested for
// a missing value, then its range, then zero.
std::optional<std::string> CRefCond::Refusal(const Values& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const ValueRule& rule = kRules[i];
    const std::string name = std::string("[") + rule.label + "]";
    const double v = values[i];
    // Tested before the range, so a missing value gets its own message and not the range message.
    if (v == kNoValue) return name + "の値がありません。";
    // Written so that NaN fails too.
    if (!(v >= rule.min && v <= rule.max)) {
      return name + "の値 " + ValueText(v) + " は範囲 " + ValueText(rule.min) + "～" +
             ValueText(rule.max) + " の外にあります。";
    }
    // Only index 1 is tested for zero. A local-failure strain of 0 passes the range 0 to 99.999
    // and is refused here. -0.0 compares equal to 0, so it is refused too.
    if (i == kKyokuHizumiIndex && v == 0) return name + "に0は使えません。";
  }
  return std::nullopt;
}

// The one place that fixes the stored order: GetValues, SetValues, Store and Default all go
// through it.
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

// Writes eight bare doubles with no count or version, so a reader must take exactly eight in this
// order.
void CRefCond::Store(Archive& ar, int /*version*/) {
  for (const double* member : Members()) ar << *member;
}

// No Refusal check is made here, so values outside the dialog's ranges are taken as stored.
void CRefCond::Load(Archive& ar, int /*version*/) {
  Values read{};
  for (double& v : read) ar >> v;
  SetValues(read);
}

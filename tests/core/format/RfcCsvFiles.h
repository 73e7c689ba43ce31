#pragma once
// Reinforcement CSV files as the producing program writes them, shared by the tests of the file's
// reader and of the import that applies its plan.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/format/RfcCsv.h"
#include "platform/Text.h"

inline const std::string kFirst = "QX工法結果";

// A file from its lines, written in UTF-8 here and stored in CP932 as the producing program does.
inline std::string CsvFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return Utf8ToCp932(text);
}

inline CRfcCsvPlan ValidPlan(const std::vector<std::string>& lines) {
  CRfcCsvRead read = ReadRfcCsv(CsvFile(lines));
  EXPECT_TRUE(read.content) << read.reason;
  EXPECT_EQ(read.reason, "");
  return read.content ? std::move(*read.content) : CRfcCsvPlan();
}

// The bolt list: heads, pitch, inclination, lengths; fields 7 and 8 summed.
inline std::vector<std::string> BoltFile(const std::vector<std::string>& bolts) {
  std::vector<std::string> lines = {kFirst, "補強材一覧", "No,X,Y,SH,α,L,余長,S2,S3"};
  lines.insert(lines.end(), bolts.begin(), bolts.end());
  lines.push_back("");
  return lines;
}

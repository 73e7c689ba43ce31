// The names the save dialogs of the Word reports, the workbook and the CAD drawing propose, for
// case names of every kind a document or a paste can bring: whatever the name, a proposal is
// UTF-8, holds no control character (C0, DEL, C1) and nothing a file name cannot hold, fits a file
// system's longest name and keeps its extension.

#include <gtest/gtest.h>

#include <QPushButton>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ReplacingFile.h"
#include "platform/Text.h"
#include "stage/output/CadOutputDlg.h"
#include "stage/output/OutputFolder.h"
#include "stage/output/StagePrintExcel.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/stage/output/WordReportTestSupport.h"
#include "tests/support/TestFiles.h"

namespace {

// The pieces a name is made of: characters a file name may hold, the ones it may not, and bytes
// that are no UTF-8 at all.
const std::vector<std::string>& NamePieces() {
  static const std::vector<std::string> pieces = {
      "a",
      "Z",
      "7",
      " ",
      ".",
      "..",
      "-",
      "_",
      "斜面",
      "No.1",
      "\uFF08\uFF09",
      "\U00020BB7",
      "\uFFFD",  // the replacement character itself
      "/",
      "\\",
      "<",
      ">",
      ":",
      "\"",
      "|",
      "?",
      "*",  // what file systems refuse
      std::string(1, '\0'),
      "\x01",
      "\t",
      "\n",
      "\x1F",
      "\x7F",  // C0 and DEL
      "\xC2\x80",
      "\xC2\x85",
      "\xC2\x9B",
      "\xC2\x9F",  // C1: U+0080, NEL, CSI, U+009F
      "\xC2\xA0",  // U+00A0, no control
      "\x80",
      "\xBF",
      "\xFE",
      "\xFF",  // stray bytes
      "\xC0\xAF",
      "\xE0\x80\xAF",  // overlong "/"
      "\xED\xA0\x80",  // an encoded surrogate
      "\xE6\x96",
      "\xF0\x9F\x98",      // sequences cut short
      "\xF4\x90\x80\x80",  // above U+10FFFF
      std::string(120, 'x'),
      std::string(40, '\x85'),  // long runs
  };
  return pieces;
}

// Names from the pieces, a fixed series so that a failure repeats; the fixtures' names too.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names = {
      "",
      ".",
      "..",
      "...",
      ReadHexFileBytes(std::filesystem::path(BRIXO_TESTS_DIR) / "data" / "name-overlong-utf8.hex"),
      ReadHexFileBytes(std::filesystem::path(BRIXO_TESTS_DIR) / "data" /
                       "line-name-5000-chars.hex")};
  std::mt19937 random(20261213);
  const std::vector<std::string>& pieces = NamePieces();
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(1, 12);
  for (int n = 0; n < 200; ++n) {
    std::string name;
    for (int k = length(random); k > 0; --k) name += pieces[piece(random)];
    names.push_back(std::move(name));
  }
  return names;
}

// Whether the proposal is a file name every file system and every toolkit takes.
::testing::AssertionResult IsSoundFileName(const std::string& proposal,
                                           std::string_view extension) {
  if (proposal.size() > kMaxFileNameBytes) {
    return ::testing::AssertionFailure() << "longer than a file name: " << proposal.size();
  }
  const std::string ending = "." + std::string(extension);
  if (proposal.size() <= ending.size() || !proposal.ends_with(ending)) {
    return ::testing::AssertionFailure() << "without its extension";
  }
  for (std::size_t next = 0; next < proposal.size();) {
    const std::size_t at = next;
    const char32_t c = DecodeUtf8(proposal, next);
    const std::string_view bytes = std::string_view(proposal).substr(at, next - at);
    if (c == U'\uFFFD' && bytes != "\xEF\xBF\xBD") {
      return ::testing::AssertionFailure() << "no UTF-8 at byte " << at;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) ||
        std::u32string_view(U"/\\<>:\"|?*").find(c) != std::u32string_view::npos) {
      return ::testing::AssertionFailure()
             << "U+" << std::hex << static_cast<std::uint32_t>(c) << " at byte " << std::dec << at;
    }
  }
  return ::testing::AssertionSuccess();
}

class SaveDialogProposalTest : public WordReportTest {
 protected:
  SaveDialogProposalTest() {
    Record();
    excel_.SetCase(&Case());
    excel_.SetPrnInfo(&Prn());
  }

  // The name the save dialog proposes, the dialog cancelled.
  std::string WordProposal(int stage, int sub) {
    Prn().SetPrnStage(stage);
    TestUi().ExpectFileDialog(std::nullopt);
    EXPECT_EQ(writer_.WordStart(stage, sub, 0), 0);
    return TestUi().FileDialogs().back().request.defaultName;
  }
  std::string WorkbookProposal() {
    TestUi().ExpectFileDialog(std::nullopt);
    EXPECT_EQ(excel_.ExcelStart(1, 0, 0), 0);
    return TestUi().FileDialogs().back().request.defaultName;
  }
  std::string CadProposal() {
    CCadOutputDlg dialog(Case(), false, cadFolder_);
    dialog.show();
    TestUi().ExpectFileDialog(std::nullopt);
    QTest::mouseClick(Ctl<QPushButton>(dialog, 1), Qt::LeftButton);
    return TestUi().FileDialogs().back().request.defaultName;
  }

  CStagePrintExcel excel_;
  COutputFolder cadFolder_;
};

TEST_F(SaveDialogProposalTest, EveryNameGivesASoundProposal) {
  const struct {
    int stage;
    int sub;
  } reports[] = {{CStagePrintWord::kStageMulti, 0},
                 {CStagePrintWord::kStageSlide, 0},
                 {CStagePrintWord::kStageShear, 0},
                 {CStagePrintWord::kStageShear, 1}};
  const std::vector<std::string> names = CaseNames();
  for (std::size_t n = 0; n < names.size(); ++n) {
    SCOPED_TRACE("name " + std::to_string(n));
    Case().GetPrmJobsite().names[1] = names[n];
    for (const auto& report : reports) {
      EXPECT_TRUE(IsSoundFileName(WordProposal(report.stage, report.sub), "docx"))
          << "Word report " << report.stage << "," << report.sub;
    }
    EXPECT_TRUE(IsSoundFileName(WorkbookProposal(), "xlsx"));
  }
  // The drawing's dialog proposes the pattern of its kind, whatever the name.
  for (const std::size_t n : {std::size_t{4}, names.size() - 1}) {
    Case().GetPrmJobsite().names[1] = names[n];
    EXPECT_EQ(CadProposal(), "*.dxf");
  }
}

// What a name may hold reaches the proposal unchanged; a control character becomes one "_", as a
// separator does, and so does each piece of what is no UTF-8: a stray byte, a sequence cut short.
TEST_F(SaveDialogProposalTest, WhatANameMayHoldIsKeptAndTheRestBecomesAnUnderscore) {
  const struct {
    const char* what;
    std::string name;
    std::string proposed;
  } cases[] = {
      {"kept", "斜面 No.1\xC2\xA0(A)", "斜面 No.1\xC2\xA0(A)"},
      {"C0, DEL and C1 controls",
       "a\tb\x7F"
       "c\xC2\x85"
       "d\xC2\x9F"
       "e",
       "a_b_c_d_e"},
      {"a stray byte and a sequence cut short",
       "a\xFF"
       "b\xE6\x96",
       "a_b_"},
      {"an overlong slash", "..\xC0\xAF..", "..__.."},
      {"an encoded surrogate",
       "\xED\xA0\x80"
       "x",
       "___x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Case().GetPrmJobsite().names[1] = c.name;
    EXPECT_EQ(WorkbookProposal(), "各ブロックの安全率一覧_" + c.proposed + ".xlsx");
    EXPECT_EQ(WordProposal(CStagePrintWord::kStageMulti, 0),
              "多平面安定解析計算書_" + c.proposed + ".docx");
  }
}

}  // namespace

// Documents with a damaged case, opened through File > Open of the real main window: a rock bolt
// holding a value that is no number is refused with the whole file. (Blocks that no longer agree
// with their cuts: StaleDivisionTest.)

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/frame/MainFrame.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/deformation/Reinforce.h"
#include "platform/Archive.h"
#include "tests/app/TestProgram.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
constexpr int kVersion = 10;

fs::path TestFolder() { return fs::path(std::getenv("BRIXO_HOME")); }

// A document file of the program around the body.
fs::path WriteDocument(const std::string& name, const std::vector<std::uint8_t>& body) {
  const std::vector<std::uint8_t> envelope =
      RecordBytes().Text(u"ZELKO_SOFTWARE_BRIXO_DOC").Int(kVersion).Text(u"Version 1.03").Get();
  const fs::path file = TestFolder() / name;
  WriteFileBytes(
      file, std::string(envelope.begin(), envelope.end()) + std::string(body.begin(), body.end()));
  return file;
}

// A rock bolt whose spacing is no number: File > Open refuses the file as damaged, naming it in
// the program's words, and the document that was open stays.
TEST(DamagedCase, ABoltWithoutANumberForItsSpacingIsRefusedOnOpening) {
  CManageCore source;
  FillSampleDocument(source);
  CReinforce& bolt = *source.GetCaseArray().GetCase(0)->GetReinfArrange().GetAt(0);
  bolt.sh = std::numeric_limits<double>::quiet_NaN();
  Archive body;
  source.StoreCore(body, kVersion);
  const fs::path file = WriteDocument("bolt-nan.qxmd", body.Bytes());

  TestProgram p;
  const std::string title = p.Title();
  TestUi().ExpectFileDialog(file);
  TestUi().ExpectMessageBox(
      MsgResult::Ok,
      "File Load "
      "Failed.\nファイルの内容が壊れているか、「RUrevavirazo」のファイルではありません。");
  p.Command(CMainFrame::kFileOpen)->trigger();
  TestUi().VerifyAllAnswered();
  EXPECT_EQ(p.Title(), title);
  EXPECT_EQ(p.Core().GetCaseArray().GetCase(0)->GetInUse(), 0);
}

}  // namespace

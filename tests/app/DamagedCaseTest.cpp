// Documents with a damaged case, opened through File > Open of the real main window: a rock bolt
// holding a value that is no number is refused with the whole file. (Blocks that no longer agree
// with their cuts: StaleDivisionTest.)

#include <gtest/gtest.h>

#include <algorithm>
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
#include "core/model/PrmStab.h"
#include "platform/Archive.h"
#include "tests/app/DocumentFileBytes.h"
#include "tests/app/TestProgram.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
constexpr int kVersion = 10;

fs::path TestFolder() { return fs::path(std::getenv("BRIXO_HOME")); }

// A document file of the program around the body, in the test's folder.
fs::path WriteDocument(const std::string& name, const std::vector<std::uint8_t>& body,
                       int version = kVersion) {
  const fs::path file = TestFolder() / name;
  WriteDocumentFile(file, body, version);
  return file;
}

// A rock bolt whose spacing is no number: File > Open refuses the file as damaged, naming it in
// the program's words with the case and the dialog that holds the bolts, and the document that
// was open stays.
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
      "File Load Failed.\nファイルの内容が壊れているか、「RUrevavirazo」のファイルではありません。"
      "\nケース 1（測線 No.1）の対策工配置に、受け付けられない値があります。");
  p.Command(CMainFrame::kFileOpen)->trigger();
  TestUi().VerifyAllAnswered();
  EXPECT_EQ(p.Title(), title);
  EXPECT_EQ(p.Core().GetCaseArray().GetCase(0)->GetInUse(), 0);
}

// A document of version 8 whose first case's magnitude reads 2,000 (tests/data: the stability
// conditions as a damaged file holds them): the seismic values made again from it on opening
// overflow, so File > Open refuses the file, naming the case, the conditions and the magnitude in
// the program's words, instead of opening a case that no save would take; the document that was
// open stays.
TEST(DamagedCase, AnOlderDocumentWhoseMagnitudeOverflowsIsRefusedOnOpening) {
  const std::string fixture =
      ReadFileBytes(fs::path(BRIXO_TEST_DATA) / "stability-magnitude-2000.bin");
  ASSERT_EQ(fixture.front(), 8);
  constexpr int kOlder = 8;
  const std::vector<std::uint8_t> body = SampleDocumentWithRecord(
      [](const CCase& c, Archive& ar) { c.GetPrmStab().Store(ar, kOlder); },
      std::vector<std::uint8_t>(fixture.begin() + 1, fixture.end()), kOlder);
  const fs::path file = WriteDocument("magnitude-2000.qxmd", body, kOlder);

  TestProgram p;
  const std::string title = p.Title();
  TestUi().ExpectFileDialog(file);
  TestUi().ExpectMessageBox(MsgResult::Ok);  // the file is of an older version
  TestUi().ExpectMessageBox(
      MsgResult::Ok,
      "File Load Failed.\nファイルの内容が壊れているか、「RUrevavirazo」のファイルではありません。"
      "\nケース 1（測線 No.1）の安定計算条件の気象庁マグニチュード MJ 2000 からは、"
      "設計水平震度の参考値を計算できません。");
  p.Command(CMainFrame::kFileOpen)->trigger();
  TestUi().VerifyAllAnswered();
  EXPECT_EQ(p.Title(), title);
  EXPECT_EQ(p.Core().GetCaseArray().GetCase(0)->GetInUse(), 0);
}

}  // namespace

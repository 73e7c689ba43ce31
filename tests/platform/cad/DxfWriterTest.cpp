#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/cad/CadDrawing.h"
#include "platform/cad/DxfReader.h"
#include "platform/cad/DxfWriter.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/cad/DxfDump.h"

namespace {

namespace fs = std::filesystem;

class DxfWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) /
              ("dxf_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

// A small drawing on A1 at 1:100 centred on (50, 20): two layers, a line, a filled polygon with
// a name, a clockwise-looking piece of arc and a turned label.
CadDrawing SampleDrawing() {
  CadDrawing d;
  d.NewDrawing();
  d.SetPaper(1);
  d.SetDrawingArea(841.0 / 2, 594.0 / 2, 50, 20);
  d.SetScale(100);
  d.DefineLayer(0, "GROUND");
  d.DefineLayer(1, "STRATUM_POLYGON");
  d.ResetLayers();
  const int arcPen = d.DefinePen("円弧 R", 0xFF00FF);
  d.SelectLayer(0);
  d.SelectPen(1);
  d.BeginLine();
  d.AddVertex(0, 10);
  d.AddVertex(40, 10);
  d.AddVertex(100, 30);
  d.EndLine();
  d.SelectLayer(1);
  d.BeginLine();
  for (const CadPoint p : {CadPoint{0, 0}, CadPoint{40, 0}, CadPoint{40, 10}, CadPoint{0, 10}}) {
    d.AddVertex(p.x, p.y);
  }
  d.SetFillColor(0x4080C0);  // COLORREF: red 0xC0, green 0x80, blue 0x40
  d.EndLine();
  d.AddText("粘性土①", 20, 5, 4, 4, 0, 22);
  d.EndLine();
  d.SelectLayer(0);
  // The lower quarter from 270° to 360°: counter-clockwise from the start to the end angle.
  d.AddArc(50, 40, 10, 1.5 * std::numbers::pi, 2 * std::numbers::pi);
  d.EndLine();
  d.SelectPen(arcPen);
  d.AddText("12.5", 10, -0.4, 4, 4, std::numbers::pi / 2, 18);
  return d;
}

// Writes the drawing; a failure fails the test.
void Write(const CadDrawing& drawing, const fs::path& file) {
  std::error_code error;
  EXPECT_TRUE(WriteDxf(drawing, file, error)) << error.message();
}

// The error of a write that must fail; none (and a test failure) when the file was written.
std::error_code FailedWrite(const CadDrawing& drawing, const fs::path& file) {
  std::error_code error;
  EXPECT_FALSE(WriteDxf(drawing, file, error)) << file;
  return error;
}

// The tests of this fixture that read their output back with an outside program.
using DxfWriterOutsideTest = DxfWriterTest;

TEST_F(DxfWriterOutsideTest, EzdxfReadsTheDrawingBack) {
  const fs::path file = folder_ / "sample.dxf";
  Write(SampleDrawing(), file);
  const DxfDump dump = ReadDxfWithEzdxf(file);

  const DxfRecord* audit = dump.First("AUDIT");
  ASSERT_NE(audit, nullptr);
  EXPECT_EQ(audit->fields.at(0), "0") << "ezdxf audit errors";
  const DxfRecord* header = dump.First("HEADER");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->fields.at(0), "ANSI_932");
  EXPECT_EQ(header->fields.at(1), "6");
  // The paper at 1:100: 84.1 m by 59.4 m around the centre.
  EXPECT_NEAR(header->Number(2), 50 - 42.05, 1e-9);
  EXPECT_NEAR(header->Number(3), 20 - 29.7, 1e-9);
  EXPECT_NEAR(header->Number(4), 50 + 42.05, 1e-9);
  EXPECT_NEAR(header->Number(5), 20 + 29.7, 1e-9);
  std::vector<std::string> layers;
  for (const DxfRecord& r : dump.Of("LAYER")) layers.push_back(r.fields.at(0));
  for (const char* name : {"0", "GROUND", "STRATUM_POLYGON"}) {
    EXPECT_NE(std::find(layers.begin(), layers.end(), name), layers.end()) << name;
  }

  const auto ground = dump.Of("LWPOLYLINE", "GROUND");
  ASSERT_EQ(ground.size(), 1U);
  EXPECT_EQ(ground[0].fields.at(1), "0");  // open
  EXPECT_EQ(ground[0].fields.at(3), "3");
  EXPECT_EQ(ground[0].Number(8), 100);
  EXPECT_EQ(ground[0].Number(9), 30);

  const auto hatch = dump.Of("HATCH", "STRATUM_POLYGON");
  ASSERT_EQ(hatch.size(), 1U);
  EXPECT_EQ(hatch[0].fields.at(1), std::to_string(0xC08040));
  EXPECT_EQ(hatch[0].fields.at(2), "1");
  const auto outline = dump.Of("LWPOLYLINE", "STRATUM_POLYGON");
  ASSERT_EQ(outline.size(), 1U);
  EXPECT_EQ(outline[0].fields.at(1), "1");  // closed

  const auto arcs = dump.Of("ARC");
  ASSERT_EQ(arcs.size(), 1U);
  // The middle of the lower-right quarter, not of the other three quarters.
  EXPECT_NEAR(arcs[0].Number(6), 50 + 10 * std::cos(1.75 * std::numbers::pi), 1e-9);
  EXPECT_NEAR(arcs[0].Number(7), 40 + 10 * std::sin(1.75 * std::numbers::pi), 1e-9);

  const auto texts = dump.Of("TEXT");
  ASSERT_EQ(texts.size(), 2U);
  EXPECT_EQ(texts[0].fields.at(8), "粘性土①");
  EXPECT_EQ(texts[1].fields.at(8), "12.5");
  for (const DxfRecord& text : texts) EXPECT_NEAR(text.Number(1), 0.4, 1e-12);  // 4 mm at 1:100
  // Middle centre, then middle right turned a quarter.
  EXPECT_EQ(texts[0].fields.at(4), "1");
  EXPECT_EQ(texts[0].fields.at(5), "2");
  EXPECT_EQ(texts[1].fields.at(4), "2");
  EXPECT_EQ(texts[1].fields.at(5), "2");
  EXPECT_NEAR(texts[1].Number(3), 90, 1e-9);
  EXPECT_NEAR(texts[1].Number(6), 10, 1e-12);
  EXPECT_NEAR(texts[1].Number(7), -0.4, 1e-12);
}

TEST(DxfString, KeepsCp932EscapesTheRestAndTurnsControlsIntoSpaces) {
  struct Case {
    std::string utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"GROUND 12.5", "GROUND 12.5"},
      {"粘性土①", "\x94\x53\x90\xab\x93\x79\x87\x40"},
      {"𠮷野", "\\U+D842\\U+DFB7\x96\xec"},      // beyond U+FFFF: the escapes of its UTF-16 pair
      {"¥〜", "\\U+00A5\\U+301C"},               // CP932 would turn them into the backslash and ～
      {"C:\\U+0041\\x", "C:\\U+005CU+0041\\x"},  // a backslash that would start an escape
      {"\xff"
       "A",
       "\\U+FFFDA"},  // a broken byte
      {"粘\n土", "\x94\x53 \x93\x79"},
      {"A\r\nB\rC\tD", "A B C D"},  // a CR LF pair is one line break
      {std::string("A\0B\x1F\x7F", 5), "A B \x7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(DxfString(c.utf8), c.expected) << c.utf8;
}

// DXF holds a string of at most 2049 bytes; a longer one is cut after the last whole character
// that fits, never inside a double-byte character or an escape.
TEST(DxfString, IsCutAfterTheLastWholeCharacterThatFits) {
  struct Case {
    const char* character;
    std::size_t bytes;  // in the file
  };
  for (const Case c : {Case{"A", 1}, Case{"土", 2}, Case{"é", 7}}) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += c.character;
    const std::string value = DxfString(text);
    EXPECT_EQ(value.size(), kDxfMaxStringBytes / c.bytes * c.bytes) << c.character;
    EXPECT_EQ(value.substr(0, c.bytes), DxfString(c.character)) << c.character;
    EXPECT_EQ(value.substr(value.size() - c.bytes), DxfString(c.character)) << c.character;
  }
}

TEST(DxfPath, IsTheDxfExtensionInAnyCase) {
  for (const char* path : {"x.dxf", "/a/B.DXF", "c.Dxf"}) EXPECT_TRUE(IsDxfPath(path)) << path;
  for (const char* path : {"x.dwg", "x", "x.dxf.bak", "dxf"}) EXPECT_FALSE(IsDxfPath(path)) << path;
}

// A full disk, as a limit on the size of the files this process writes: the drawing is cut
// short, which the writer sees and names with the system's reason, and the older file stays.
TEST_F(DxfWriterTest, AFileCutShortLeavesTheOlderFileWhole) {
  const fs::path file = folder_ / "old.dxf";
  WriteFileBytes(file, "older drawing");
  {
    const ScopedFileSizeLimit limit(2000);
    EXPECT_EQ(FailedWrite(SampleDrawing(), file), std::errc::file_too_large);
  }
  EXPECT_EQ(ReadFileBytes(file), "older drawing");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// Texts and layer names as a user may have typed or pasted them: line breaks and other control
// characters, Japanese, and strings longer than DXF holds. ezdxf (not in recover mode) and the
// CAD import's reader both read the file, every line within DXF's bounds.
TEST_F(DxfWriterOutsideTest, ControlCharactersJapaneseAndLongStringsReadBack) {
  const std::string longName(2100, 'X');
  CadDrawing d;
  d.NewDrawing();
  d.DefineLayer(0, "地形");
  d.DefineLayer(1, "STRATA\nPOLY\tGON");
  d.DefineLayer(2, longName);
  d.ResetLayers();
  for (int layer = 0; layer <= 2; ++layer) {
    d.SelectLayer(layer);
    d.BeginLine();
    d.AddVertex(0, layer);
    d.AddVertex(10, layer);
    d.EndLine();
  }
  d.SelectLayer(1);
  const std::string texts[] = {"粘性\n土", "砂\r\n礫\r",
                               std::string("A\0B\x01"
                                           "C\x1B",
                                           6),
                               std::string(1000, 'A') + std::string(1000, '\n') + "B"};
  for (const std::string& text : texts) d.AddText(text, 5, 5, 4, 4, 0, 22);
  const fs::path file = folder_ / "names.dxf";
  Write(d, file);

  const std::string bytes = ReadFileBytes(file);
  std::size_t longest = 0;
  for (std::size_t at = 0, end = 0; at < bytes.size(); at = end + 1) {
    end = std::min(bytes.find('\n', at), bytes.size());
    longest = std::max(longest, end - at);
  }
  EXPECT_LE(longest, kDxfMaxStringBytes);

  const std::string cutName = longName.substr(0, kDxfMaxStringBytes);
  const std::vector<std::string> layers{"0", "地形", "STRATA POLY GON", cutName};
  const DxfDump dump = ReadDxfWithEzdxf(file);
  std::vector<std::string> ezdxfLayers;
  for (const DxfRecord& r : dump.Of("LAYER")) ezdxfLayers.push_back(r.fields.at(0));
  for (const std::string& name : layers) {
    EXPECT_NE(std::find(ezdxfLayers.begin(), ezdxfLayers.end(), name), ezdxfLayers.end())
        << name.substr(0, 20);
  }
  EXPECT_EQ(dump.Of("LWPOLYLINE", "地形").size(), 1U);
  EXPECT_EQ(dump.Of("LWPOLYLINE", cutName).size(), 1U);
  std::vector<std::string> textsRead;
  for (const DxfRecord& r : dump.Of("TEXT", "STRATA POLY GON")) textsRead.push_back(r.fields.at(8));
  const std::string longText = std::string(1000, 'A') + std::string(1000, ' ') + "B";
  EXPECT_EQ(textsRead, (std::vector<std::string>{"粘性 土", "砂 礫 ", "A B C ",
                                                 longText.substr(0, kDxfMaxStringBytes)}));

  const DxfReadResult ours = ReadDxfFile(file);
  const auto* content = std::get_if<DxfContent>(&ours);
  ASSERT_NE(content, nullptr) << DxfReadErrorText(std::get<DxfReadError>(ours));
  std::vector<std::string> ourLayers;
  for (const DxfLayerContent& layer : content->layers) ourLayers.push_back(layer.name);
  EXPECT_EQ(ourLayers, layers);
}

// Characters that CP932 cannot carry unchanged: iconv writes ¥ as the backslash, — as ―, 〜 as ～,
// ¢ as ￠ and so on, which come back as other characters, and a backslash could then start an
// escape. Written as escapes, each comes back as it went in, as a layer name and as a text, from
// ezdxf (with its own decoding of the escapes) and, for the layer names, from the CAD import's
// reader; so do a backslash that would start an escape, a character beyond U+FFFF and the layer
// name of the fixture, a drawing ezdxf wrote in UTF-8 with these characters.
TEST_F(DxfWriterOutsideTest, NamesAndTextsComeBackAsTheyWentIn) {
  const DxfReadResult fixture =
      ReadDxfFile(fs::path(BRIXO_TEST_DATA) / "cad" / "dxf-cp932-lossy.dxf");
  const auto* lossy = std::get_if<DxfContent>(&fixture);
  ASSERT_NE(lossy, nullptr);
  ASSERT_EQ(lossy->layers.size(), 1U);
  const std::vector<std::string> names = {"¢",
                                          "£",
                                          "¥",
                                          "¬",
                                          "—",
                                          "‖",
                                          "‾",
                                          "−",
                                          "〜",  // CP932 turns them
                                          "¥U+0041",
                                          "\\U+0041",
                                          "\\U+D842\\U+DFB7",
                                          "C:\\data\\",
                                          "𠮷野",
                                          "～―∥",  // and more
                                          lossy->layers[0].name};
  EXPECT_EQ(names.back(), "地形〜−¢¥");
  CadDrawing d;
  d.NewDrawing();
  for (std::size_t i = 0; i < names.size(); ++i) d.DefineLayer(static_cast<int>(i), names[i]);
  d.ResetLayers();
  for (std::size_t i = 0; i < names.size(); ++i) {
    d.SelectLayer(static_cast<int>(i));
    d.AddText(names[i], 0, static_cast<double>(i), 4, 4, 0, 22);
  }
  const fs::path file = folder_ / "names.dxf";
  Write(d, file);

  const DxfDump dump = ReadDxfWithEzdxf(file);
  std::vector<std::string> ezdxfLayers;
  for (const DxfRecord& r : dump.Of("LAYER")) ezdxfLayers.push_back(r.fields.at(0));
  const DxfReadResult ours = ReadDxfFile(file);
  const auto* content = std::get_if<DxfContent>(&ours);
  ASSERT_NE(content, nullptr) << DxfReadErrorText(std::get<DxfReadError>(ours));
  std::vector<std::string> ourLayers;
  for (const DxfLayerContent& layer : content->layers) ourLayers.push_back(layer.name);
  for (const std::string& name : names) {
    EXPECT_NE(std::find(ezdxfLayers.begin(), ezdxfLayers.end(), name), ezdxfLayers.end()) << name;
    EXPECT_NE(std::find(ourLayers.begin(), ourLayers.end(), name), ourLayers.end()) << name;
    const std::vector<DxfRecord> texts = dump.Of("TEXT", name);
    ASSERT_EQ(texts.size(), 1U) << name;
    EXPECT_EQ(texts[0].fields.at(8), name);
  }
  EXPECT_EQ(ReadFileBytes(file).find("\\U+0041"), std::string::npos)
      << "a backslash before U+ is written as an escape itself";
}

// A value dxflib would write although no reader takes it: the file is not reported as written and
// the older one stays.
TEST_F(DxfWriterTest, ADrawingThatDoesNotReadBackIsNotWritten) {
  const fs::path file = folder_ / "old.dxf";
  WriteFileBytes(file, "older drawing");
  CadDrawing d = SampleDrawing();
  d.BeginLine();
  d.AddVertex(0, 0);
  d.AddVertex(std::numeric_limits<double>::quiet_NaN(), 1);
  d.EndLine();
  EXPECT_EQ(FailedWrite(d, file), std::errc::io_error);
  EXPECT_EQ(ReadFileBytes(file), "older drawing");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(DxfWriterTest, AFileInAMissingFolderIsNotWritten) {
  EXPECT_EQ(FailedWrite(SampleDrawing(), folder_ / "missing" / "x.dxf"),
            std::errc::no_such_file_or_directory);
}

// Even root cannot rename a file over a folder: the write fails at the last step and the
// temporary goes.
TEST_F(DxfWriterTest, AFailedRenameLeavesNoTemporary) {
  const fs::path target = folder_ / "taken.dxf";
  fs::create_directories(target / "inside");
  EXPECT_EQ(FailedWrite(SampleDrawing(), target), std::errc::is_a_directory);
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(DxfWriterTest, ReplacesAnOlderFileAndLeavesNoTemporary) {
  const fs::path file = folder_ / "x.dxf";
  WriteFileBytes(file, "older drawing");
  Write(SampleDrawing(), file);
  EXPECT_NE(ReadFileBytes(file), "older drawing");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IRGRP, 0U) << "not a private temporary's rights";
}

}  // namespace

/*
 * Reads DXF fixtures from BRIXO_TEST_DATA and inline DXF strings through ReadDxfFile and ReadDxf,
 * and checks the DxfContent or the DxfReadError that comes back. Content is looked up by layer
 * name with FindLayer, and points are compared to 1e-9 by ExpectPoints. The cases cover Japanese
 * layers in both encodings, the entity kinds taken and dropped, distrusted vertex counts, and
 * exact error reasons and lines. They also cover code pages and \U+ escapes in names, and a round
 * trip through WriteDxf from a CadDrawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>

#include "platform/cad/CadDrawing.h"
#include "platform/cad/DxfReader.h"
#include "platform/cad/DxfWriter.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCadData = fs::path(BRIXO_TEST_DATA) / "cad";

// On a read error this records a non-fatal failure with the error text and returns empty content,
// so FindLayer then finds nothing and the caller's own checks fail too.
DxfContent ReadFixture(const std::string& name) {
  DxfReadResult result = ReadDxfFile(kCadData / name);
  if (const auto* error = std::get_if<DxfReadError>(&result)) {
    ADD_FAILURE() << name << ": " << DxfReadErrorText(*error);
    return {};
  }
  return std::get<DxfContent>(std::move(result));
}

const DxfLayerContent* FindLayer(const DxfContent& content, const std::string& name) {
  for (const DxfLayerContent& layer : content.layers) {
    if (layer.name == name) return &layer;
  }
  return nullptr;
}

// Gives a braced list of points a vector type, so nested braces can be passed straight to
// ExpectPoints.
std::vector<CadPoint> Points(std::initializer_list<CadPoint> points) { return points; }

void ExpectPoints(const std::vector<CadPoint>& actual, const std::vector<CadPoint>& expected) {
  // A fatal size check stops the loop below from indexing past the shorter vector.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "point " << i;
  }
}

// The section that tests/data/cad/make_fixtures.py wrote with ezdxf, in both text encodings.
class SectionFixture : public testing::TestWithParam<const char*> {};

TEST_P(SectionFixture, ReadsJapaneseLayersAndTheirPolylines) {
  const DxfContent content = ReadFixture(GetParam());
  // Each named layer must hold only its polyline; the text in the fixture must not become an
  // entity. 10.0005 checks that the coordinate is read without rounding.
  for (const char* name : {"地形", "地層1", "地層2", "水位"}) {
    const DxfLayerContent* layer = FindLayer(content, name);
    ASSERT_NE(layer, nullptr) << name;
    ASSERT_EQ(layer->entities.size(), 1u) << name << ": the text is not taken";
    EXPECT_EQ(layer->entities[0].kind, DxfEntity::kPolyline);
  }
  ExpectPoints(FindLayer(content, "地形")->entities[0].points,
               Points({{0, 20}, {10.0005, 20}, {25.25, 14.5}, {40, 8}, {60, 8}}));
  ExpectPoints(FindLayer(content, "地層2")->entities[0].points, Points({{0, 9}, {60, 1.5}}));
}

INSTANTIATE_TEST_SUITE_P(Encodings, SectionFixture,
                         testing::Values("section-r2000-cp932.dxf", "section-r2018.dxf"));

TEST(DxfReaderTest, TakesBulgesLinesArcsAndOldPolylinesButNothingElse) {
  const DxfContent content = ReadFixture("entities-r2000.dxf");
  // A bulge of 1 from (0,0) to (2,0) is a counter-clockwise half circle through (1,-1).
  ExpectPoints(FindLayer(content, "BULGE")->entities.at(0).points,
               Points({{0, 0}, {1, -1}, {2, 0}, {4, 0}}));
  ExpectPoints(FindLayer(content, "LINE")->entities.at(0).points, Points({{1, 2}, {3, 4}}));
  ExpectPoints(FindLayer(content, "POLY")->entities.at(0).points, Points({{0, 0}, {1, 1}, {2, 0}}));
  const DxfEntity& arc = FindLayer(content, "ARC")->entities.at(0);
  // The arc is kept as centre, radius and angles rather than points; its end angle of a quarter
  // turn comes back as π/2 radians.
  EXPECT_EQ(arc.kind, DxfEntity::kArc);
  EXPECT_EQ(arc.centre, (CadPoint{10, 0}));
  EXPECT_DOUBLE_EQ(arc.radius, 5);
  EXPECT_DOUBLE_EQ(arc.start, 0);
  EXPECT_DOUBLE_EQ(arc.end, std::numbers::pi / 2);
  // A layer of dropped entities may be missing or present but empty; either passes.
  for (const char* untaken : {"CIRCLE", "BLOCKED"}) {
    const DxfLayerContent* layer = FindLayer(content, untaken);
    EXPECT_TRUE(layer == nullptr || layer->entities.empty()) << untaken;
  }
}

// Counts in the file are not believed: vertices are taken as they come.
TEST(DxfReaderTest, VertexCountsInTheFileAreNotBelieved) {
  struct Case {
    const char* file;
    std::vector<CadPoint> points;
  };
  // Only count-short yields a polyline: its three vertices are taken whatever count the file
  // states.
  const Case cases[] = {
      {"count-huge.dxf", {}},  // one vertex makes no polyline; nothing is allocated by the count
      {"count-negative.dxf", {}},
      {"count-short.dxf", {{1, 2}, {3, 4}, {5, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const DxfContent content = ReadFixture(c.file);
    const DxfLayerContent* layer = FindLayer(content, "L");
    if (c.points.empty()) {
      EXPECT_TRUE(layer == nullptr || layer->entities.empty());
    } else {
      ASSERT_NE(layer, nullptr);
      ASSERT_EQ(layer->entities.size(), 1u);
      ExpectPoints(layer->entities[0].points, c.points);
    }
  }
}

TEST(DxfReaderTest, RefusesDamagedFilesWithTheirReasonAndLine) {
  struct Case {
    const char* file;
    int line;
    const char* reason;
  };
  // The line number and the reason text must both match exactly.
  const Case cases[] = {
      {"number-abc.dxf", 16, "数値として読めません: abc"},
      {"number-1e999.dxf", 16, "数値が大きすぎます: 1e999"},
      {"truncated.dxf", 17, "ファイルが途中で終わっています。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const DxfReadResult result = ReadDxfFile(kCadData / c.file);
    const auto* error = std::get_if<DxfReadError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, c.line);
    EXPECT_EQ(error->reason, c.reason);
  }
}

TEST(DxfReaderTest, RefusesWhatIsNoDxf) {
  const struct {
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"", "ファイルが途中で終わっています (EOFがありません)。"},
      {"hello\nworld\n", "グループコードとして読めません: hello"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnan\n0\nENDSEC\n0\nEOF\n",
       "有限の数値ではありません: nan"},
      {"0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n0\nVERTEX\n0\nENDSEC\n0\nEOF\n",
       "POLYLINEの終わり (SEQEND) がありません。"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n" + std::string(5000, 'x') + "\n0\nENDSEC\n",
       "行が長すぎます。"},
      {"0\nSECTION\n2\nHEADER\n", "ファイルが途中で終わっています。"},
  };
  // The rows cover, in order: an empty input with no EOF, a line that is no group code, a value
  // that is not finite, a POLYLINE with no SEQEND, a 5000-byte line, and a file that ends inside
  // the HEADER section.
  for (const auto& c : cases) {
    const DxfReadResult result = ReadDxf(c.bytes);
    const auto* error = std::get_if<DxfReadError>(&result);
    ASSERT_NE(error, nullptr) << c.reason;
    EXPECT_EQ(error->reason, c.reason);
  }
}

// A binary DXF (ezdxf wrote the fixture) is named as such; a file of other bytes is quoted only
// as far as it is printable text, at most 20 characters.
TEST(DxfReaderTest, SaysWhyABinaryOrGarbageFileIsNoDxf) {
  const DxfReadResult binary = ReadDxfFile(kCadData / "section-binary.dxf");
  ASSERT_TRUE(std::holds_alternative<DxfReadError>(binary));
  EXPECT_EQ(DxfReadErrorText(std::get<DxfReadError>(binary)),
            "DXFファイルとして読めません。\nバイナリ形式のDXFは読み込めません。ASCII形式のDXFと"
            "して保存し直してください。");

  // A quote stops at the first byte that is not printable text and holds at most 20 characters,
  // counted as characters and not bytes. "The quick brown fox " is 20 characters, and so is the
  // Japanese prefix before the ellipsis. Input that begins with such a byte, as the PNG and CP932
  // rows do, is quoted not at all.
  const struct {
    std::string bytes;
    const char* reason;
  } cases[] = {
      {std::string("PK\x03\x04\x14\0\x08\0", 8), "グループコードとして読めません: PK…"},
      {"\x89PNG\r\n\x1a\n", "グループコードとして読めません。"},
      {"\x92\x6e\x8c\x60\n", "グループコードとして読めません。"},  // CP932, not UTF-8
      {"The quick brown fox jumps over\n", "グループコードとして読めません: The quick brown fox …"},
      {"斜面の安定計算に用いる地形断面のデータファイル\n",
       "グループコードとして読めません: 斜面の安定計算に用いる地形断面のデータフ…"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\xff\xfe\n0\nENDSEC\n0\nEOF\n",
       "数値として読めません: 1…"},
  };
  for (const auto& c : cases) {
    const DxfReadResult result = ReadDxf(c.bytes);
    const auto* error = std::get_if<DxfReadError>(&result);
    ASSERT_NE(error, nullptr) << c.reason;
    EXPECT_EQ(error->reason, c.reason);
  }
}

// Spellings of one name are one layer: its entities in the order of the file.
TEST(DxfReaderTest, KeysLayersByTheirDecodedNames) {
  const DxfReadResult result = ReadDxf(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n0\nLAYER\n2\n\\U+0041\n"
      "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\n\\U+0041\n10\n0\n20\n0\n11\n1\n21\n0\n"
      "0\nLINE\n8\nA\n10\n1\n20\n0\n11\n2\n21\n0\n"
      "0\nLINE\n8\nB\n10\n5\n20\n5\n11\n6\n21\n5\n"
      "0\nLINE\n8\n\\U+0041\n10\n2\n20\n0\n11\n3\n21\n0\n0\nENDSEC\n0\nEOF\n");
  const auto* content = std::get_if<DxfContent>(&result);
  ASSERT_NE(content, nullptr);
  // Layer A is listed twice in the table, once as the escape \U+0041, and both spellings still
  // give one layer. Its three lines start at x = 0, 1 and 2 in file order, so the merge keeps the
  // file's order across spellings.
  ASSERT_EQ(content->layers.size(), 2u);
  EXPECT_EQ(content->layers[0].name, "A");
  EXPECT_EQ(content->layers[1].name, "B");
  const std::vector<DxfEntity>& lines = content->layers[0].entities;
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].points.front().x, static_cast<double>(i)) << i;
  }
}

TEST(DxfReaderTest, DecodesCodePagesAndUnicodeEscapes) {
  const auto layerName = [](const std::string& version, const std::string& codePage,
                            const std::string& raw) {
    const std::string file =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n9\n$DWGCODEPAGE\n3\n" + codePage +
        "\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n" + raw +
        "\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
    const DxfReadResult result = ReadDxf(file);
    const auto* content = std::get_if<DxfContent>(&result);
    // A read that fails, or gives other than one layer, returns ? so that every expectation below
    // fails visibly.
    return content && content->layers.size() == 1 ? content->layers[0].name : std::string("?");
  };
  EXPECT_EQ(layerName("AC1015", "ANSI_932", "\x92\x6e\x8c\x60"), "地形");
  EXPECT_EQ(layerName("AC1015", "ANSI_1252", "B\xE9ton"), "Béton");
  EXPECT_EQ(layerName("AC1015", "ANSI_932", "\\U+6C34\\U+4F4D"), "水位");
  // AC1015 files decode by $DWGCODEPAGE, either 932 or 1252. The AC1021 file holds UTF-8 and keeps
  // its text even though it names ANSI_932.
  EXPECT_EQ(layerName("AC1021", "ANSI_932", "地層"), "地層");
  // An escape holds one UTF-16 unit: a character beyond U+FFFF comes as its surrogate pair, and
  // a surrogate on its own stands for nothing.
  EXPECT_EQ(layerName("AC1015", "ANSI_932", "\\U+D842\\U+DFB7x"), "𠮷x");
  EXPECT_EQ(layerName("AC1015", "ANSI_932", "a\\U+D842b"), "a\uFFFDb");
  // The escape of the backslash decodes to a plain backslash, and the U+0041 after it is not
  // decoded again.
  EXPECT_EQ(layerName("AC1015", "ANSI_932", "\\U+005CU+0041"), "\\U+0041");
}

// What the CAD output writes reads back: its 12 layers (ASCII names, as the output dialog
// defines them) and its polylines.
TEST(DxfReaderTest, ReadsBackWhatTheCadOutputWrites) {
  CadDrawing drawing;
  drawing.NewDrawing();
  for (int n = 1; n <= 12; ++n) drawing.DefineLayer(n, "LAYER_" + std::to_string(n));
  // The twelve layers are defined, and then ResetLayers is called before any layer is selected and
  // drawn on.
  drawing.ResetLayers();
  drawing.SelectLayer(3);
  drawing.BeginLine();
  drawing.AddVertex(-12.5, 3.25);
  drawing.AddVertex(40, 7.125);
  drawing.AddVertex(80, -1);
  drawing.EndLine();
  const fs::path path = fs::path(testing::TempDir()) / "dxf_reader_round_trip.dxf";
  std::error_code error;
  ASSERT_TRUE(WriteDxf(drawing, path, error)) << error.message();
  const DxfReadResult result = ReadDxfFile(path);
  // The file is removed before any check, so a failed assertion below leaves no file in the
  // temporary folder.
  fs::remove(path);
  const auto* content = std::get_if<DxfContent>(&result);
  ASSERT_NE(content, nullptr);
  for (int n = 1; n <= 12; ++n) {
    EXPECT_NE(FindLayer(*content, "LAYER_" + std::to_string(n)), nullptr) << n;
  }
  ExpectPoints(FindLayer(*content, "LAYER_3")->entities.at(0).points,
               Points({{-12.5, 3.25}, {40, 7.125}, {80, -1}}));
}

}  // namespace

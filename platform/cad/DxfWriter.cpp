#include "platform/cad/DxfWriter.h"

#include <dl_dxf.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <system_error>
#include <type_traits>
#include <variant>

#include "platform/Iconv.h"
#include "platform/ReplacingFile.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/cad/CadDrawing.h"
#include "platform/cad/DxfReader.h"

namespace {

constexpr const char* kTextStyle = "Standard";
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

std::string UnicodeEscape(char16_t unit) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(unit));
  return escape;
}

// A character as DXF's escapes carry it: four hexadecimal digits each, so a character beyond
// U+FFFF as its UTF-16 pair, the way a UTF-16 writer escapes it.
std::string UnicodeEscapes(std::string_view character) {
  std::string escapes;
  for (const char16_t unit : Utf8ToUtf16(character)) escapes += UnicodeEscape(unit);
  return escapes;
}

// The CP932 bytes of a character that CP932 carries unchanged: converting them back gives the
// character again. iconv maps some characters CP932 lacks onto others (¥ to the backslash, — to
// ―, 〜 to ～, ¢ to ￠, …), which would come back changed; those have no bytes here.
std::optional<std::string> Cp932Bytes(Iconv& toCp932, Iconv& fromCp932,
                                      std::string_view character) {
  char bytes[8];
  const Iconv::Step there = toCp932.Convert(character, std::span(bytes));
  toCp932.Reset();
  if (there.stop != Iconv::Stop::Done || there.read != character.size()) return std::nullopt;
  char back[8];
  const std::string_view converted(bytes, there.written);
  const Iconv::Step again = fromCp932.Convert(converted, std::span(back));
  fromCp932.Reset();
  if (again.stop != Iconv::Stop::Done || std::string_view(back, again.written) != character) {
    return std::nullopt;
  }
  return std::string(converted);
}

// One character of a DXF value: its CP932 bytes, or its escape when CP932 cannot carry it
// unchanged. A DXF value is one line: a line break or any other control character would end it
// and leave a reader lost at the next group code, so each becomes a space. A backslash that
// readers would take for the start of an escape ("\U+") is itself escaped.
std::string DxfCharacter(Iconv& toCp932, Iconv& fromCp932, std::string_view character,
                         char32_t code, std::string_view after) {
  if (code < 0x20) return " ";
  if (code == '\\' && after.starts_with("U+")) return UnicodeEscape(u'\\');
  if (std::optional<std::string> bytes = Cp932Bytes(toCp932, fromCp932, character)) {
    return *std::move(bytes);
  }
  return UnicodeEscapes(character);  // a broken sequence as U+FFFD
}

// The layers' names as the file holds them, converted once for the table and every entity.
class LayerNames {
 public:
  explicit LayerNames(const CadDrawing& drawing) {
    for (const CadLayer& layer : drawing.Layers()) names_[layer.number] = DxfString(layer.name);
  }

  // The name of layer n; "0", the layer every DXF has, for a layer nobody defined.
  const std::string& Of(int layer) const {
    static const std::string kDefault = "0";
    const auto found = names_.find(layer);
    return found != names_.end() ? found->second : kDefault;
  }

 private:
  std::map<int, std::string> names_;
};

DL_Attributes AttributesOf(const CadDrawing& drawing, const LayerNames& names, int layer, int pen) {
  const CadPenColour colour = drawing.PenColour(pen);
  return DL_Attributes(names.Of(layer), colour.index,
                       colour.rgb ? static_cast<int>(*colour.rgb) : -1, -1, "BYLAYER");
}

// dxflib's writer hands out the file through a pointer that the caller owns.
struct WriterDeleter {
  void operator()(DL_WriterA* writer) const {
    writer->close();
    delete writer;
  }
};
using Writer = std::unique_ptr<DL_WriterA, WriterDeleter>;

void WriteHeader(DL_Dxf& dxf, DL_WriterA& out, const CadDrawing& drawing) {
  dxf.writeHeader(out);
  out.dxfString(9, "$DWGCODEPAGE");
  out.dxfString(3, "ANSI_932");
  out.dxfString(9, "$INSUNITS");
  out.dxfInt(70, 6);
  const auto [low, high] = drawing.PaperArea();
  out.dxfString(9, "$LIMMIN");
  out.dxfReal(10, low.x);
  out.dxfReal(20, low.y);
  out.dxfString(9, "$LIMMAX");
  out.dxfReal(10, high.x);
  out.dxfReal(20, high.y);
  out.sectionEnd();
}

void WriteTables(DL_Dxf& dxf, DL_WriterA& out, const CadDrawing& drawing, const LayerNames& names) {
  out.sectionTables();
  dxf.writeVPort(out);
  out.tableLinetypes(3);
  dxf.writeLinetype(out, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(out, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(out, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  out.tableEnd();
  out.tableLayers(static_cast<int>(drawing.Layers().size()) + 1);
  dxf.writeLayer(out, DL_LayerData("0", 0), DL_Attributes("", 7, -3, "CONTINUOUS", 1.0));
  for (const CadLayer& layer : drawing.Layers()) {
    dxf.writeLayer(out, DL_LayerData(names.Of(layer.number), 0),
                   DL_Attributes("", 7, -3, "CONTINUOUS", 1.0));
  }
  out.tableEnd();
  out.tableStyle(1);
  dxf.writeStyle(out, DL_StyleData(kTextStyle, 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
  out.tableEnd();
  dxf.writeView(out);
  dxf.writeUcs(out);
  out.tableAppid(1);
  dxf.writeAppid(out, "ACAD");
  out.tableEnd();
  dxf.writeDimStyle(out, 1, 1, 1, 1, 1);
  dxf.writeBlockRecord(out);
  out.tableEnd();
  out.sectionEnd();
  out.sectionBlocks();
  for (const char* block : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
    dxf.writeBlock(out, DL_BlockData(block, 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(out, block);
  }
  out.sectionEnd();
}

void WriteOutline(DL_Dxf& dxf, DL_WriterA& out, const CadPolyline& line,
                  const DL_Attributes& attributes) {
  const int closed = line.fill ? 1 : 0;
  dxf.writePolyline(out, DL_PolylineData(static_cast<int>(line.points.size()), 0, 0, closed),
                    attributes);
  for (const CadPoint& p : line.points) dxf.writeVertex(out, DL_VertexData(p.x, p.y));
  dxf.writePolylineEnd(out);
}

void WriteHatch(DL_Dxf& dxf, DL_WriterA& out, const CadPolyline& line, DL_Attributes attributes) {
  attributes.setColor24(static_cast<int>(RgbOfColorref(*line.fill)));
  dxf.writeHatch1(out, DL_HatchData(1, true, 1.0, 0.0, "SOLID"), attributes);
  const std::size_t n = line.points.size();
  dxf.writeHatchLoop1(out, DL_HatchLoopData(static_cast<int>(n)));
  for (std::size_t i = 0; i < n; ++i) {
    const CadPoint& a = line.points[i];
    const CadPoint& b = line.points[(i + 1) % n];
    DL_HatchEdgeData edge(a.x, a.y, b.x, b.y);
    dxf.writeHatchEdge(out, edge);
  }
  dxf.writeHatchLoop2(out, DL_HatchLoopData(static_cast<int>(n)));
  dxf.writeHatch2(out, DL_HatchData(1, true, 1.0, 0.0, "SOLID"), attributes);
}

void WritePolyline(DL_Dxf& dxf, DL_WriterA& out, const CadPolyline& line,
                   const DL_Attributes& attributes) {
  // A polyline of fewer than two points draws nothing and is no valid DXF entity.
  if (line.points.size() < 2) return;
  if (line.fill && line.points.size() >= 3) WriteHatch(dxf, out, line, attributes);
  WriteOutline(dxf, out, line, attributes);
}

void WriteArc(DL_Dxf& dxf, DL_WriterA& out, const CadArc& arc, const DL_Attributes& attributes) {
  dxf.writeArc(out,
               DL_ArcData(arc.centre.x, arc.centre.y, 0.0, arc.radius,
                          arc.start * kDegreesPerRadian, arc.end * kDegreesPerRadian),
               attributes);
}

// dxflib's justification codes: horizontal 0 left, 1 centre, 2 right; vertical 0 baseline,
// 2 middle.
std::pair<int, int> JustificationOf(CadTextPlace place) {
  switch (place) {
    case CadTextPlace::MiddleLeft:
      return {0, 2};
    case CadTextPlace::MiddleRight:
      return {2, 2};
    case CadTextPlace::MiddleCentre:
      return {1, 2};
    case CadTextPlace::BaselineLeft:
      break;
  }
  return {0, 0};
}

void WriteText(DL_Dxf& dxf, DL_WriterA& out, const CadDrawing& drawing, const CadText& text,
               const DL_Attributes& attributes) {
  const double height = text.height * drawing.MetresPerMillimetre();
  const double widthFactor = text.height > 0 ? text.width / text.height : 1.0;
  const auto [horizontal, vertical] = JustificationOf(text.place);
  dxf.writeText(
      out,
      DL_TextData(text.at.x, text.at.y, 0.0, text.at.x, text.at.y, 0.0, height, widthFactor, 0,
                  horizontal, vertical, DxfString(text.text), kTextStyle, text.angle),
      attributes);
}

void WriteEntities(DL_Dxf& dxf, DL_WriterA& out, const CadDrawing& drawing,
                   const LayerNames& names) {
  out.sectionEntities();
  for (const CadEntity& entity : drawing.Entities()) {
    std::visit(
        [&](const auto& e) {
          using T = std::decay_t<decltype(e)>;
          const DL_Attributes attributes = AttributesOf(drawing, names, e.layer, e.pen);
          if constexpr (std::is_same_v<T, CadPolyline>) {
            WritePolyline(dxf, out, e, attributes);
          } else if constexpr (std::is_same_v<T, CadArc>) {
            WriteArc(dxf, out, e, attributes);
          } else {
            WriteText(dxf, out, drawing, e, attributes);
          }
        },
        entity);
  }
  out.sectionEnd();
}

// Writes the drawing through dxflib; the system's error when the file could not be opened or a
// write failed (a full disk). dxflib's stream keeps a failure to its end and reports it only when
// asked; the system's reason is then still in errno, as nothing after a failed write sets it.
std::error_code WriteDxfFile(const CadDrawing& drawing, const std::filesystem::path& path) {
  DL_Dxf dxf;
  errno = 0;
  const Writer out(dxf.out(path.c_str(), DL_Codes::AC1015));
  if (!out) return LastSystemError();
  const LayerNames names(drawing);
  WriteHeader(dxf, *out, drawing);
  WriteTables(dxf, *out, drawing, names);
  WriteEntities(dxf, *out, drawing, names);
  out->dxfEOF();
  out->close();
  return out->openFailed() ? LastSystemError() : std::error_code();
}

// dxflib's writer reports no failure after opening, and it writes whatever it is given: the file
// counts only when the reader of the CAD import reads it whole, end marker included. So a file
// cut short, or one that a value broke (a line break, a number that is not finite), is never
// reported as written, and every drawing this program writes is one it can import.
bool ReadsBack(const std::filesystem::path& path) {
  return std::holds_alternative<DxfContent>(ReadDxfFile(path));
}

}  // namespace

bool IsDxfPath(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".dxf";
}

std::string DxfString(std::string_view utf8) {
  Iconv toCp932("CP932", "UTF-8");
  Iconv fromCp932("UTF-8", "CP932");
  std::string result;
  for (std::size_t at = 0, next = 0; at < utf8.size(); at = next) {
    const char32_t code = DecodeUtf8(utf8, next);
    if (utf8.substr(at).starts_with("\r\n")) next = at + 2;  // one line break, one space
    const std::string piece =
        DxfCharacter(toCp932, fromCp932, utf8.substr(at, next - at), code, utf8.substr(next));
    if (result.size() + piece.size() > kDxfMaxStringBytes) break;
    result += piece;
  }
  return result;
}

bool WriteDxf(const CadDrawing& drawing, const std::filesystem::path& path,
              std::error_code& error) {
  // Anything but a file that reads back leaves an older file whole.
  const std::unique_ptr<ReplacingFile> file = ReplacingFile::Create(path, error);
  if (file == nullptr) return false;
  error = file->WriteByName([&drawing](const std::filesystem::path& written) {
    std::error_code failure = WriteDxfFile(drawing, written);
    if (!failure && !ReadsBack(written)) failure = std::make_error_code(std::errc::io_error);
    return failure;
  });
  if (!error) error = file->Commit();
  return !error;
}

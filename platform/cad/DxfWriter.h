#pragma once
// Writes a CadDrawing as a DXF R2000 (AC1015) file through dxflib: model space in metres
// ($INSUNITS 6), the paper as $LIMMIN/$LIMMAX, texts and layer names in the Japanese code page
// ($DWGCODEPAGE ANSI_932; see DxfString), text heights in metres at the drawing's scale, a filled
// polyline as a solid HATCH in the fill's true colour under its closed outline. No OBJECTS
// section: dxflib's fixed dictionaries carry owner handles that readers have to repair.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

class CadDrawing;

// The longest string value DXF holds, in bytes.
inline constexpr std::size_t kDxfMaxStringBytes = 2049;

// Writes the file to a unique temporary name in the target's folder and renames it over the
// target only when it was written whole and the CAD import's own reader reads it back, so a
// failure leaves an older file as it was. False when the file could not be written, with the
// reason in error: the system's (a folder without rights, a full disk), or an input/output error
// for a file that does not read back.
bool WriteDxf(const CadDrawing& drawing, const std::filesystem::path& path, std::error_code& error);

// The path names a DXF file: its extension is ".dxf" in any case.
bool IsDxfPath(const std::filesystem::path& path);

// UTF-8 to a DXF string value (a text or a layer name) as one line of the file: CP932 bytes,
// \U+XXXX for each character CP932 cannot carry unchanged (those it lacks, and those such as ¥, —
// and 〜 that it would turn into others; a character beyond U+FFFF as the escapes of its UTF-16
// pair), \U+005C for a backslash that would start an escape, a space for each control character
// (U+0000 to U+001F; a CR LF pair is one line break and becomes one space), cut after the last
// whole character that fits in kDxfMaxStringBytes. Every reader that decodes the escapes gets the
// text back as it was.
std::string DxfString(std::string_view utf8);

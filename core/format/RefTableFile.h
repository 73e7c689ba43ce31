#pragma once
// The reference tables' files: the soil table (*.sxg) and the standard-bar table (*.sxr), settings
// documents of one form. After the head of every settings file (the table's comment in COMMENT)
// come the row count and an element per row with a child element per value, texts first, then
// numbers, each number with its decimals and -9e32 as empty content.
//
// A reader takes a whole, well-formed file or nothing. The row count must be a count of 0 or more
// and is cut to the rows present; an empty number is -9e32; every other number must be one that
// the dialogs editing the value take (core/model/RefTableRules.h). Soil values are taken half up to
// the decimals they are written with (and checked so), bar values exactly as written. A file that
// is not well-formed gives "XML : " and the step that failed; a count or a value that cannot be
// taken gives a reason naming it, with its row and what the file holds there.
//
// The tables' members that choose, write and read their files (CRefGeology::WriteGeology and
// ReadGeology, CRefReinf::WriteReinf and ReadReinf) are defined here, over these filters.

#include <filesystem>

#include "core/format/FormatResult.h"
#include "core/model/RefGeology.h"
#include "core/model/RefReinf.h"

WriteResult WriteSoilTable(const CRefGeology& table, const std::filesystem::path& path);
ReadResult<CRefGeology> ReadSoilTable(const std::filesystem::path& path);
WriteResult WriteBarTable(const CRefReinf& table, const std::filesystem::path& path);
ReadResult<CRefReinf> ReadBarTable(const std::filesystem::path& path);

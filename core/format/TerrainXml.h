#pragma once
// The common terrain XML file, FILE_VERSION 1.40: a CZCmnStructure as the node tree CXmlNode
// writes and parses it, each class of the structure reading and writing its own element.
//
// The version read is FILE_VERSION × 100 rounded (1.15 is 115); a file without a number in it is
// read as one of this writer's version. Below version 120 the geology names are taken from the
// feature names; in version 100 the case name is the line name.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/format/FormatResult.h"
#include "core/format/ZCmnStructure.h"

// The structure of a whole file held in memory. A file that is not well-formed in the node tree's
// subset, or whose root is not ZELKO_APP_COMMON_DATASTRUCTURE, is refused with "ZELKO共通地形データ
// (XML形式) に対応したデータではありません。" and, on the next line, the node tree's reason. The
// file's COND element is read over `condition`, so a condition the file does not give keeps the
// value it has there.
ReadResult<CZCmnStructure> ReadTerrainXml(std::string_view bytes, const CZCmnCondition& condition);
// As ReadTerrainXml, from the file at the path; a file that cannot be read is refused likewise.
ReadResult<CZCmnStructure> ReadTerrainXmlFile(const std::filesystem::path& path,
                                              const CZCmnCondition& condition);
// The bytes of the structure's file. Run MakeVertex first, so that every shape names a vertex.
std::string TerrainXmlBytes(const CZCmnStructure& data);
// Writes the structure's file, replacing the file at the path only once it is complete.
WriteResult WriteTerrainXmlFile(const CZCmnStructure& data, const std::filesystem::path& path);

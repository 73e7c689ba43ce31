// The common terrain XML reader: the input is a whole file. A refused file tells why; a read one is
// written again, and what was written must read back and write the same bytes, so that nothing
// the reader takes in is lost or changed by the writer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/format/TerrainXml.h"

namespace {

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  ReadResult<CZCmnStructure> read = ReadTerrainXml(file, {});
  if (!read.content) {
    if (read.reason.empty()) Finding("a refused file gives no reason");
    return 0;
  }
  if (!read.reason.empty()) Finding("a read file gives a reason");
  CZCmnStructure& structure = *read.content;
  structure.MakeVertex();
  const std::string written = TerrainXmlBytes(structure);
  const ReadResult<CZCmnStructure> again = ReadTerrainXml(written, {});
  if (!again.content) Finding("what was written does not read back");
  if (TerrainXmlBytes(*again.content) != written) Finding("what was read back writes other bytes");
  return 0;
}

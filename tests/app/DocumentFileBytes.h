#pragma once
// Document files for the program's tests, spelled out by hand: the envelope a document file
// begins with, and a file of it around a body that a test made (a damaged record among them).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RecordBytes.h"
#include "tests/support/TestFiles.h"

// The envelope: the magic and the version text as framework strings in their Unicode form (FF FE
// FF, the length, UTF-16LE), the version as an int32.
inline std::vector<std::uint8_t> DocumentEnvelope(int version) {
  return RecordBytes().Text(u"ZELKO_SOFTWARE_BRIXO_DOC").Int(version).Text(u"Version 1.03").Get();
}

// Writes the envelope of the version and the body to the file, which the program then opens.
inline void WriteDocumentFile(const std::filesystem::path& file,
                              const std::vector<std::uint8_t>& body, int version) {
  const std::vector<std::uint8_t> envelope = DocumentEnvelope(version);
  WriteFileBytes(
      file, std::string(envelope.begin(), envelope.end()) + std::string(body.begin(), body.end()));
}

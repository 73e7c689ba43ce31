// Writes the slope-stability document fixtures of tests/data/tarv/: the sample document of the
// tests (tests/support/TarvDocumentWriter.cpp) at the version of each gate's boundary. The
// bridge's tests check that the fixtures are still what the writer writes.
//   usage: brixo_tarv_fixtures FOLDER   (cmake --build build/test --target brixo_tarv_fixtures)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TarvDocumentWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: brixo_tarv_fixtures FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  for (const int version : {199, 299, 389, 390}) {
    const std::vector<std::uint8_t> bytes = TarvDocumentBytes(SampleTarvDocument(version));
    const std::filesystem::path file = folder / ("sample-v" + std::to_string(version) + ".tv6");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}

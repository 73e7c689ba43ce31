// Kills saves of a document of about a megabyte at random moments, round after round (300 unless
// told), in a fresh folder under the system's temporary folder, and says how many rounds there
// were, in how many the child's document had replaced the file, and every fault: a mixed or cut
// file, or anything a later save left beside the file. Exits with 1 when there was a fault.
//   usage: brixo_killed_saves [ROUNDS [SEED]]

#include "tests/support/KilledSaves.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
  const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10)
                                                        : static_cast<unsigned long>(getpid()));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("brixo-killed-saves-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const KilledSavesReport report = KillSavesAtRandomMoments(folder / "killed.qxmd", rounds, seed);
  std::filesystem::remove_all(folder);
  std::printf("seed %u: %d rounds, the new document in place after %d, %zu faults\n", seed,
              report.rounds, report.replaced, report.faults.size());
  for (const std::string& fault : report.faults) std::printf("  %s\n", fault.c_str());
  return report.faults.empty() ? 0 : 1;
}

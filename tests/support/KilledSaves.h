#pragma once
// Saves killed at random moments, for the test of the replacing writer and for the tool that runs
// it at length (brixo_killed_saves). A child process saves a document of about a megabyte to the
// file over and over and is killed after a random delay of up to two saves' time, so the kill
// lands at any moment of a save, from before its first step to after its last. Then the file must
// be the document that was there or the child's, whole, and a save in this process must leave
// nothing in the file's folder but the file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct KilledSavesReport {
  int rounds = 0;
  // Rounds whose file was the child's document when the child was killed.
  int replaced = 0;
  // What a round found wrong: a mixed or cut file, or what stayed beside the file after the save
  // in this process (removed, so that the next round starts clean).
  std::vector<std::string> faults;
};

// The file's folder holds nothing else; the rounds run one after another.
KilledSavesReport KillSavesAtRandomMoments(const std::filesystem::path& file, int rounds,
                                           std::uint32_t seed);

/*
 * Tests whether a save survives a kill at a random moment. It first times three saves of the large
 * document. Each round then writes the small old document, forks a child that saves the large one
 * in a loop, sleeps a random delay and kills the child. The file must then hold either document
 * whole. A save in this process must afterwards leave no other name in the folder.
 */
#include "tests/support/KilledSaves.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "platform/Archive.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kOldSize = 16;
// 1 << 20 bytes of 'N' against 16 bytes of 'O', so a whole file tells the two apart by size and
// content alone.
constexpr std::size_t kNewSize = std::size_t{1} << 20;

// A document of one repeated byte: any mixture of two of them, or a cut one, shows.
Archive Document(char fill, std::size_t size) {
  Archive ar;
  const std::string bytes(size, fill);
  ar.WriteBytes(bytes.data(), bytes.size());
  return ar;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A child that saves the document over and over until it is killed; it never returns.
pid_t StartSaver(const Archive& document, const fs::path& file) {
  const pid_t pid = ::fork();
  // The parent gets the child's pid, or a negative value when fork fails.
  if (pid != 0) return pid;
  try {
    for (;;) document.SaveToFile(file);
  } catch (...) {
  }
  ::_exit(1);
}

// The names beside the file, each removed.
std::vector<std::string> TakeLeftovers(const fs::path& file) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    if (entry.path() == file) continue;
    left.push_back(entry.path().filename().string());
    fs::remove_all(entry.path());
  }
  return left;
}

}  // namespace

KilledSavesReport KillSavesAtRandomMoments(const fs::path& file, int rounds, std::uint32_t seed) {
  const Archive old = Document('O', kOldSize);
  const Archive document = Document('N', kNewSize);
  const auto started = std::chrono::steady_clock::now();
  // The mean of three timed saves sets the delay range of 0 to twice a save, in the clock's ticks.
  for (int i = 0; i < 3; ++i) document.SaveToFile(file);
  const auto save = (std::chrono::steady_clock::now() - started) / 3;
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> delay(0, 2 * save.count());

  KilledSavesReport report;
  for (int round = 0; round < rounds; ++round) {
    const std::string where = "round " + std::to_string(round) + ": ";
    // The old document is restored so each round starts from the same file.
    old.SaveToFile(file);
    const pid_t saver = StartSaver(document, file);
    if (saver < 0) {
      report.faults.push_back(where + "no child process");
      // On a failed fork the loop stops, so rounds counts only rounds that ran.
      break;
    }
    std::this_thread::sleep_for(decltype(save)(delay(random)));
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    ++report.rounds;
    const std::string bytes = Bytes(file);
    if (bytes == std::string(kNewSize, 'N')) {
      ++report.replaced;
    } else if (bytes != std::string(kOldSize, 'O')) {
      report.faults.push_back(where + "a mixed or cut file of " + std::to_string(bytes.size()) +
                              " bytes");
    }
    // This save runs after the kill, so whatever the killed child left beside the file shows up as
    // leftovers.
    old.SaveToFile(file);
    for (const std::string& name : TakeLeftovers(file)) {
      report.faults.push_back(where + name + " stayed beside the file");
    }
  }
  return report;
}

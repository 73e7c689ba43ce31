/*
 * Guards the starting of outside programs: each call must run inside a test whose suite name ends
 * in kOutsideSuffix. A refused call records a test failure and never runs the command.
 */
#include "tests/support/OutsideProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

bool MayStartOutsidePrograms() {
  const ::testing::TestInfo* const test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) {
    ADD_FAILURE() << "an outside program is started outside a test";
    return false;
  }
  const std::string_view suite = test->test_suite_name();
  if (suite.ends_with(kOutsideSuffix)) return true;
  ADD_FAILURE() << suite << "." << test->name() << " starts an outside program, but its suite's "
                << "name does not end in " << kOutsideSuffix << ": the inner loop's "
                << "`ctest -LE outside` would run it";
  return false;
}

int RunOutside(const std::string& command) {
  // -1 marks a refusal. Otherwise the result is std::system's status.
  if (!MayStartOutsidePrograms()) return -1;
  return std::system(command.c_str());
}

OutsideOutput ReadOutside(const std::string& command) {
  OutsideOutput output;
  if (!MayStartOutsidePrograms()) return output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  // Reads until fread returns 0, so all of the command's standard output is collected before
  // pclose.
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
    output.text.append(buffer, n);
  }
  output.status = ::pclose(pipe);
  return output;
}

std::string ShellQuoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  for (const char c : path.string()) {
    if (c == '\'') {
      // Each quote closes the quoted run, adds an escaped quote and reopens it, so a'b becomes
      // 'a'\''b'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

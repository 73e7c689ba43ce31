#pragma once
// Drawings for the CAD import written by ezdxf, a writer nobody here wrote: a script of
// tests/support/cad run by the system's python3. Needs BRIXO_SYSTEM_PYTHON3 and
// BRIXO_CAD_TEST_TOOLS from the build.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/OutsideProgram.h"

// Runs tests/support/cad/<script> with the file to write; a failure of the script fails the test.
inline bool WriteDxfWithEzdxf(const std::string& script, const std::filesystem::path& file) {
  const std::string command = std::string(BRIXO_SYSTEM_PYTHON3) + " '" + BRIXO_CAD_TEST_TOOLS +
                              "/" + script + "' '" + file.string() + "'";
  const int status = RunOutside(command);
  EXPECT_EQ(status, 0) << command;
  return status == 0 && std::filesystem::exists(file);
}

#pragma once
// Starting a program outside the test binary: python3 with python-docx, openpyxl or ezdxf,
// LibreOffice, poppler, ffprobe, LibreCAD. Such tests are slow and need those programs installed,
// so the inner loop leaves them out by the CTest label "outside", which the build gives every
// test of a suite whose name ends in kOutsideSuffix. Every start goes through these functions,
// and they fail the running test when its suite lacks the suffix: the label follows the code,
// in the shuffled whole-program runs too.

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr std::string_view kOutsideSuffix = "OutsideTest";

// Whether the running test may start an outside program; adds a failure naming the test when
// its suite's name lacks kOutsideSuffix, or when no test is running.
bool MayStartOutsidePrograms();

// The exit status of a shell command (as std::system gives it), -1 when it may not start.
int RunOutside(const std::string& command);

struct OutsideOutput {
  std::string text;  // what the command wrote to its standard output
  int status = -1;   // its exit status as pclose gives it, -1 when it did not start
};
// Runs a shell command and gathers its standard output.
OutsideOutput ReadOutside(const std::string& command);

// The path as one word of a shell command: in single quotes, a quote in it written '\''.
std::string ShellQuoted(const std::filesystem::path& path);

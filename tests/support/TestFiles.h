#pragma once
// Whole files as bytes, for tests that check what a writer put on disk or hand a reader a file
// they spelled out themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// The file's bytes; empty (and a test failure) when it cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates or replaces the file with exactly these bytes.
inline void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

// The bytes a file spells in hexadecimal digits (whitespace between them is passed over), as the
// fixtures of names no editor keeps are stored; empty (and a test failure) for another file.
inline std::string ReadHexFileBytes(const std::filesystem::path& path) {
  std::string bytes;
  std::string digits;
  for (const char c : ReadFileBytes(path)) {
    if (std::isspace(static_cast<unsigned char>(c)) == 0) digits += c;
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    const std::string pair = digits.substr(i, 2);
    if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
        !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
      ADD_FAILURE() << path << " is no hexadecimal text";
      return {};
    }
    bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
  }
  if (digits.size() % 2 != 0) ADD_FAILURE() << path << " ends inside a byte";
  return bytes;
}

// The names in the folder, sorted: what a test expects a writer to have left there.
inline std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

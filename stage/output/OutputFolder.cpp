/*
 * Picks where a save dialog starts: the remembered folder while it was recorded for the same
 * document folder and still exists, else the document folder, else the configured one.
 */
#include "stage/output/OutputFolder.h"

#include <system_error>

#include "core/model/SystemConfig.h"

std::filesystem::path COutputFolder::StartFolder() const {
  std::error_code error;
  if (last_ && last_->document == document_ &&
      std::filesystem::is_directory(last_->folder, error)) {
    return last_->folder;
  }
  if (!document_.empty()) return document_;
  return SystemConfig::GetLastBrixo();
}

void COutputFolder::Remember(const std::filesystem::path& written) {
  if (!written.has_parent_path()) return;
  last_ = Last{document_, written.parent_path()};
}

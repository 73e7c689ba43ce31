/*
 * Holds installed UI services in one function-local slot; Ui() serves them, or a headless instance
 * when the slot is empty, and InstallUi swaps the slot and returns its old owner.
 */
#include "platform/UiRegistry.h"

#include <string>
#include <system_error>
#include <utility>

#include "platform/HeadlessUi.h"

namespace {

// The installed services; null while the headless default serves.
std::unique_ptr<UiServices>& Installed() {
  static std::unique_ptr<UiServices> installed;
  return installed;
}

}  // namespace

UiServices& Ui() {
  static HeadlessUi headless;
  UiServices* installed = Installed().get();
  return installed != nullptr ? *installed : headless;
}

std::unique_ptr<UiServices> InstallUi(std::unique_ptr<UiServices> services) {
  return std::exchange(Installed(), std::move(services));
}

void OpenInViewerOrSay(const std::filesystem::path& file) {
  if (Ui().OpenInViewer(file)) return;
  std::error_code error;
  // A file that exists means no viewer started; a failed existence check counts as missing.
  const char* const why = std::filesystem::exists(file, error)
                              ? "このファイルを開くプログラムを起動できませんでした。\n"
                              : "ファイルが見つかりません。\n";
  Ui().MessageBox(why + file.string(), "エラー", MsgButtons::Ok, MsgIcon::Information);
}

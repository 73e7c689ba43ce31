/*
 * Shows a file failure's reason in a warning box, and turns the system error of a failed write
 * into the reason text the user reads.
 */
#include "core/format/FormatResult.h"

#include "core/base/AppIdentity.h"
#include "platform/UiRegistry.h"

void ShowFileFailure(const std::string& reason) {
  Ui().MessageBox(reason, GetAppTitle(), MsgButtons::Ok, MsgIcon::Warning);
}

const char* WriteFailureReason(const std::error_code& error) {
  // The error's value is read as a std::errc, so codes that share a case give one text, for
  // example both permission errors.
  switch (static_cast<std::errc>(error.value())) {
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
      return "このフォルダーに書き込む権限がありません。";
    case std::errc::read_only_file_system:
      return "読み取り専用の場所には保存できません。";
    case std::errc::no_space_on_device:
      return "ディスクの空き容量が足りません。";
    case std::errc::file_too_large:
      return "ファイルの大きさの上限を超えるため、書き込めません。";
    case std::errc::no_such_file_or_directory:
    case std::errc::not_a_directory:
      return "保存先のフォルダーが見つかりません。";
    case std::errc::is_a_directory:
      return "同じ名前のフォルダーがあります。";
    case std::errc::filename_too_long:
      return "ファイル名が長すぎます。";
    default:
      return "ファイルを書き込むことができません。";
  }
}

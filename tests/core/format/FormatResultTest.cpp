// The reasons a refused write gives in the user's words.

#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "core/format/FormatResult.h"

namespace {

// A full disk and a file-size limit both stop a write midway, but the user mends them
// differently: room on the disk, or a smaller file or another place.
TEST(WriteFailureReasonTest, AFullDiskAndAFileSizeLimitAreToldApart) {
  EXPECT_EQ(std::string(WriteFailureReason(std::make_error_code(std::errc::no_space_on_device))),
            "ディスクの空き容量が足りません。");
  EXPECT_EQ(std::string(WriteFailureReason(std::make_error_code(std::errc::file_too_large))),
            "ファイルの大きさの上限を超えるため、書き込めません。");
}

}  // namespace

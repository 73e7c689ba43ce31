#include "core/format/FormatResult.h"

#include "core/base/AppIdentity.h"
#include "platform/UiRegistry.h"

void ShowFileFailure(const std::string& reason) {
  Ui().MessageBox(reason, GetAppTitle(), MsgButtons::Ok, MsgIcon::Warning);
}

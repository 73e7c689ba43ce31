#include "app/frame/BrixoApp.h"

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "app/document/DocumentFiles.h"
#include "app/frame/MainFrame.h"
#include "core/base/AppIdentity.h"
#include "platform/ReplacingFile.h"
#include "platform/UiRegistry.h"

CBrixoApp::CBrixoApp() = default;

CBrixoApp::~CBrixoApp() = default;

bool CBrixoApp::InitInstance(const QStringList& arguments) {
  // A save beyond the file-size limit then fails as one to a full disk does, with its message.
  LetWritesFailAtTheFileSizeLimit();
  core_.InitCore(1);
  stage_.SetManageCore(&core_);

  frame_ = std::make_unique<CMainFrame>(core_, stage_);
  frame_->show();
  frame_->ConnectStage();
  if (const std::optional<std::string>& notice = core_.ConfigurationNotice()) {
    Ui().MessageBox(*notice, GetAppTitle(), MsgButtons::Ok, MsgIcon::Warning);
  }

  if (arguments.size() > 1) {
    frame_->Documents().OpenDocumentPath(std::filesystem::path(arguments.at(1).toStdString()));
  }
  return true;
}

// The exports of Z_PtarvIn9 that run a dialog: the CAD import and the choice of a slope-stability
// document with one of its cases.

#include <QDialog>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "bridge/CadImportDlg.h"
#include "bridge/TarvCaseSelectDlg.h"
#include "bridge/Z_PtarvIn.h"
#include "bridge/module/BridgeText.h"
#include "bridge/module/ModuleState.h"
#include "platform/UiRegistry.h"

namespace {

constexpr const char* kLoadFailedText = "Tarvファイルの読み込みに失敗しました。";
// One entry for each document version of the slope-stability product, the newest the default,
// one for all older versions together, and every file.
constexpr const char* kTarvFilter =
    "Tarv6 DataFile (*.tv6)|*.tv6|Tarv5.5 DataFile (*.t55)|*.t55|Tarv5 DataFile (*.tv5)|*.tv5|"
    "Tarv4以前 DataFile (*.tvd)|*.tvd|全てのファイル(*.*)|*.*||";
constexpr const char* kTarvExtension = "tv6";

std::function<int(QDialog&)>& ModalRunner() {
  static std::function<int(QDialog&)> runner;
  return runner;
}

// Runs the dialog through the modal runner; without one it ends as cancelled.
int RunDialog(QDialog& dialog) {
  const std::function<int(QDialog&)>& run = ModalRunner();
  return run ? run(dialog) : QDialog::Rejected;
}

}  // namespace

void Z_PtarvIn_SetModalRunner(std::function<int(QDialog&)> runner) {
  ModalRunner() = std::move(runner);
}

extern "C" {

int Z_PtarvIn_OpenCadFile(const char* initialPath, int terrainRow, int stratumRow, int waterRow,
                          int slideRow, int sxfStep, int dwg, int bottomLevel, int controlMode) {
  CCadImportDlg::Options options;
  options.rows = {terrainRow != 0, stratumRow != 0, waterRow != 0, slideRow != 0};
  options.sxfStep = sxfStep != 0;
  options.dwg = dwg != 0;
  options.bottomLevel = bottomLevel != 0;
  options.controlMode = controlMode;
  options.defaultExtension = Module().defaultExtension;
  options.initialPath = initialPath != nullptr ? initialPath : "";
  CCadImportDlg dialog(options);
  return RunDialog(dialog) == QDialog::Accepted ? 1 : 0;
}

int Z_PtarvIn_OpenSelect(char* path, int size) {
  FileDialogRequest request;
  request.filter = kTarvFilter;
  request.defaultExtension = kTarvExtension;
  const std::optional<std::filesystem::path> chosen =
      Ui().FileDialog(FileDialogKind::Open, request);
  if (!chosen) return 0;
  if (Z_PtarvIn_Load(chosen->c_str()) == 0) {
    Ui().MessageBox(kLoadFailedText, kBoxCaption, MsgButtons::Ok, MsgIcon::Warning);
    return 0;
  }
  CTarvCaseSelectDlg dialog(*Module().conditions, Module().cases);
  if (RunDialog(dialog) != QDialog::Accepted) {
    Z_PtarvIn_Init();
    return 0;
  }
  if (!SelectCaseWithStrata(dialog.ChosenCase())) return 0;
  CopyText(chosen->string(), path, size);
  return 1;
}

}  // extern "C"

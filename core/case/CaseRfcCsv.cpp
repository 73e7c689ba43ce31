// CCase::ImportRfcCsv: the file dialog and the message around the CSV filter, which checks the
// whole file before anything of the case changes.

#include "core/case/Case.h"
#include "core/deformation/RfcCsvImport.h"
#include "core/format/RfcCsv.h"
#include "platform/UiRegistry.h"

bool CCase::ImportRfcCsv() {
  const std::optional<std::filesystem::path> file =
      Ui().FileDialog(FileDialogKind::Open, {"csv ファイル (*.csv)|*.csv||", "csv", {}, "*.csv"});
  if (!file) return false;
  const CRfcCsvRead read = ReadRfcCsvFile(*file);
  if (!read.content) {
    ShowFileFailure(read.reason);
    return false;
  }
  ApplyRfcCsvPlan(*read.content, IsRightUpper(), prmReinf_, prmSlide_, arrange_);
  if (read.content->boltList) CalcArrangeH();
  return true;
}

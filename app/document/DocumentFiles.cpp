/*
 * Carries the document between CManageCore and its file for each file command. Every command that
 * would replace or close the document first goes through SaveModified, which asks
 * QuerySaveModified and, on Yes, saves through OnFileSave; only a true answer lets the command go
 * on. Opening runs LoadDocument and only then SetCurrentPath, so a failed read leaves path_ and
 * fileName_ as they were. Saving runs StoreDocument, which writes through WriteDocumentFile and,
 * only on success, clears the modified flag and remembers the folder. The signals tell the frame
 * what to refresh after each step.
 */
#include "app/document/DocumentFiles.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "app/document/DocumentFormat.h"
#include "app/document/RecentFileList.h"
#include "core/base/AppIdentity.h"
#include "core/case/ManageCore.h"
#include "core/format/FormatResult.h"
#include "core/model/SystemConfig.h"
#include "platform/Archive.h"
#include "platform/UiRegistry.h"

namespace {

// The English heading of every save failure; StoreDocument puts the reason on the line after it.
constexpr const char* kSaveFailed = "File Save Failed.";
// Shown before an older file's body is read; the load still goes on after it.
constexpr const char* kOlderVersion =
    "異なるバージョンのファイルを読み込もうとしています。\n"
    "読み込んだ後は設定の確認と再計算を行ってください。";
// OnFileRecent appends the missing path right after the blank line.
constexpr const char* kCannotOpen = "このファイルを開くことができません。\n\n";
// QuerySaveModified completes this either with the file name or with a lead-in for a document that
// has no file yet.
constexpr const char* kModified = "内容が更新されています。保存しますか？";

// Every message of this file goes out with the application title as caption and a single OK
// button.
void ShowMessage(const std::string& text, MsgIcon icon) {
  Ui().MessageBox(text, GetAppTitle(), MsgButtons::Ok, icon);
}

// A file that exists and may not be written: replacing it through a new file would get round
// its protection, so the save is refused as writing into it would be.
bool IsProtectedFile(const std::filesystem::path& path) {
  const QFileInfo info(QString::fromStdString(path.string()));
  return info.exists() && !info.isWritable();
}

// The envelope and the document body into a new file beside path, which then replaces path; when
// anything failed, the file that was there stays and the answer is why, in the user's words. What
// the program would refuse to open again never reaches the disk: the whole file would be lost to
// the user, not only the value.
std::optional<std::string> WriteDocumentFile(const CManageCore& core,
                                             const std::filesystem::path& path) {
  // Refused before any archive is built, so nothing at all is written.
  if (IsProtectedFile(path)) return "ファイルが読み取り専用になっています。";
  try {
    Archive ar;
    // The envelope goes first because ReadBackRefusal and LoadDocument read the magic and version
    // before the body.
    WriteDocumentEnvelope(ar);
    core.StoreCore(ar, kDocumentVersion);
    // The stored bytes are read back through the load checks before the disk is touched; a refusal
    // returns here and leaves the file as it was.
    if (std::optional<std::string> refused = ReadBackRefusal(ar)) return refused;
    ar.SaveToFile(path);
  } catch (const ArchiveException& failure) {
    // Failures while building or writing the archive become the reason text shown under the save
    // heading.
    return WriteFailureReason(failure.GetError());
  }
  return std::nullopt;
}

bool FileExists(const std::filesystem::path& path) {
  // Existence is judged by whether the file opens for reading, so a file that cannot be read
  // counts as missing too.
  const std::ifstream file(path, std::ios::binary);
  return file.is_open();
}

// The folder of a document becomes the one the file dialogs start in next time, in this run and
// the next; a bare file name names no folder.
void RememberFolder(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  if (folder.empty()) return;
  SystemConfig::SetLastBrixo(folder.string());
  // The setting is written out to the configuration file at once, not only kept in memory.
  SystemConfig::UpdateConfig(SystemConfig::kConfigPath);
}

}  // namespace

CDocumentFiles::CDocumentFiles(CManageCore& core, QObject* parent) : QObject(parent), core_(core) {}

CDocumentFiles::SaveAnswer CDocumentFiles::QuerySaveModified() const {
  // An unmodified document needs no question, so the command goes straight on.
  if (!core_.IsModify()) return SaveAnswer::Discard;
  const std::string text = fileName_.empty()
                               ? "データの" + std::string(kModified)
                               : "ファイル " + fileName_ + " は、" + std::string(kModified);
  switch (Ui().MessageBox(text, GetAppTitle(), MsgButtons::YesNoCancel, MsgIcon::Question)) {
    case MsgResult::Yes:
      return SaveAnswer::SaveFirst;
    case MsgResult::No:
      return SaveAnswer::Discard;
    // Cancel and any answer other than Yes or No stop the command.
    default:
      return SaveAnswer::Cancel;
  }
}

bool CDocumentFiles::StoreDocument(const std::filesystem::path& path) {
  // The wait cursor lasts until the method returns, covering both the write and any failure
  // message.
  const WaitCursor wait;
  if (const std::optional<std::string> failure = WriteDocumentFile(core_, path)) {
    ShowMessage(std::string(kSaveFailed) + "\n" + *failure, MsgIcon::Warning);
    return false;
  }
  // Only a successful write clears the modified flag; after a failure the user is asked again next
  // time.
  core_.ResetModify();
  RememberFolder(path);
  // The frame clears its modified mark on this signal; setting the current path is left to the
  // caller.
  emit DocumentSaved();
  return true;
}

bool CDocumentFiles::LoadDocument(const std::filesystem::path& path) {
  try {
    // Every read step throws ArchiveException on failure, caught below, so the header's promise
    // that this never throws rests on that catch.
    Archive ar = Archive::FromFile(path);
    const DocumentEnvelope envelope = ReadDocumentEnvelope(ar);
    // The magic is checked before the version, so a foreign file is reported as foreign whatever
    // number follows it.
    if (envelope.magic != kDocumentMagic) {
      ShowMessage(ForeignFileMessage(), MsgIcon::Warning);
      return false;
    }
    // A newer file is refused before its body is read; for example version 11 against
    // kDocumentVersion 10 is refused and both numbers are shown.
    if (envelope.version > kDocumentVersion) {
      ShowMessage(NewerVersionMessage(envelope.version), MsgIcon::Warning);
      return false;
    }
    // An older file only gets a notice; LoadCore then reads the body by the file's own version.
    if (envelope.version < kDocumentVersion) ShowMessage(kOlderVersion, MsgIcon::Information);
    core_.LoadCore(ar, envelope.version);
  } catch (const ArchiveException& failure) {
    ShowMessage(LoadFailedMessage(failure, path), MsgIcon::Warning);
    return false;
  }
  // Checked only after a successful load; the notice informs and does not fail the load.
  if (const std::optional<std::string> stale = core_.StaleDivisionNotice()) {
    ShowMessage(*stale, MsgIcon::Information);
  }
  RememberFolder(path);
  AddToRecentFileList(path);
  return true;
}

bool CDocumentFiles::OpenDocumentPath(const std::filesystem::path& path) {
  return OpenAndMakeCurrent(path);
}

void CDocumentFiles::AddToRecentFileList(const std::filesystem::path& path) {
  AddRecentFile(path);
  emit RecentFilesChanged();
}

bool CDocumentFiles::OnFileNew() {
  if (!SaveModified()) return false;
  // The new document starts with case 1, as the program does at start-up.
  core_.InitCore(1);
  // An empty path marks the document as having no file, so the next Save turns into Save As.
  SetCurrentPath({});
  emit DocumentCreated();
  return true;
}

bool CDocumentFiles::OnFileOpen() {
  if (!SaveModified()) return false;
  const std::optional<std::filesystem::path> chosen = Ui().FileDialog(
      FileDialogKind::Open,
      FileDialogRequest{kDocumentOpenFilter, kDocumentExtension, InitialFolder(), {}});
  // A cancelled dialog returns false without touching the document.
  return chosen && OpenAndMakeCurrent(*chosen);
}

bool CDocumentFiles::OnFileSave() {
  if (path_.empty()) return OnFileSaveAs();
  return StoreDocument(path_);
}

bool CDocumentFiles::OnFileSaveAs() {
  const std::optional<std::filesystem::path> chosen = Ui().FileDialog(
      FileDialogKind::Save,
      FileDialogRequest{kDocumentSaveFilter, kDocumentExtension, InitialFolder(), {}});
  // The chosen path becomes current and enters the recent list only after the write succeeded; a
  // cancelled dialog or failed write keeps the old path.
  if (!chosen || !StoreDocument(*chosen)) return false;
  SetCurrentPath(*chosen);
  AddToRecentFileList(*chosen);
  return true;
}

bool CDocumentFiles::OnFileRecent(int index) {
  // The save question comes before the entry is looked up, so a vanished file is reported only
  // after the user answered it.
  if (!SaveModified()) return false;
  const std::filesystem::path path = RecentFileEntry(index);
  // An empty path ends the command without a message.
  if (path.empty()) return false;
  // A file gone since it was listed is reported and removed, so the menu stops offering it.
  if (!FileExists(path)) {
    ShowMessage(kCannotOpen + path.string(), MsgIcon::Warning);
    RemoveRecentFile(path);
    emit RecentFilesChanged();
    return false;
  }
  return OpenAndMakeCurrent(path);
}

bool CDocumentFiles::OnDropFiles(const std::vector<std::filesystem::path>& files) {
  // An empty drop returns before any save question is asked.
  if (files.empty() || !SaveModified()) return false;
  return OpenAndMakeCurrent(files.front());
}

bool CDocumentFiles::QueryClose() { return SaveModified(); }

std::vector<std::filesystem::path> CDocumentFiles::DroppedFiles(const QMimeData& data) {
  std::vector<std::filesystem::path> files;
  // Only local-file URLs are kept, in the drag's order; a drag of one local file and one web link
  // yields one path.
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
  }
  return files;
}

bool CDocumentFiles::SaveModified() {
  // Only Discard, or SaveFirst with a successful save, lets the command go on; a failed save or a
  // cancelled Save As counts like Cancel.
  switch (QuerySaveModified()) {
    case SaveAnswer::Discard:
      return true;
    case SaveAnswer::SaveFirst:
      return OnFileSave();
    case SaveAnswer::Cancel:
      break;
  }
  return false;
}

bool CDocumentFiles::OpenAndMakeCurrent(const std::filesystem::path& path) {
  if (!LoadDocument(path)) return false;
  // The path is set before DocumentLoaded, so the frame's refresh already sees the new file name.
  SetCurrentPath(path);
  emit DocumentLoaded();
  return true;
}

void CDocumentFiles::SetCurrentPath(const std::filesystem::path& path) {
  path_ = path;
  // The file name is the last path component; an empty path gives an empty name, which the frame's
  // title shows as untitled.
  fileName_ = path.filename().string();
  emit PathChanged();
}

std::filesystem::path CDocumentFiles::InitialFolder() const {
  const std::string last = SystemConfig::GetLastBrixo();
  // The last remembered folder wins; without one the current document's folder is used, which is
  // empty for a document without a file.
  return last.empty() ? path_.parent_path() : std::filesystem::path(last);
}

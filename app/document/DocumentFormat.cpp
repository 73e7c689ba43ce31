#include "app/document/DocumentFormat.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <vector>

#include "core/base/AppIdentity.h"
#include "core/case/ManageCore.h"
#include "core/geometry/RecordCheck.h"
#include "platform/Archive.h"
#include "platform/NumberText.h"

void WriteDocumentEnvelope(Archive& ar) {
  ar.WriteString(kDocumentMagic);
  ar << static_cast<std::int32_t>(kDocumentVersion);
  ar.WriteString("Version " + GetAppVersion(2) + GetAppSubTitle());
}

namespace {

// Whether the data ends inside the magic while matching it so far: a file cut short there, whose
// first bytes claim a magic longer than the whole file.
bool EndsInsideTheMagic(const std::vector<std::uint8_t>& data) {
  Archive magic;
  magic.WriteString(kDocumentMagic);
  const std::vector<std::uint8_t>& expected = magic.Bytes();
  return data.size() < expected.size() && std::equal(data.begin(), data.end(), expected.begin());
}

}  // namespace

DocumentEnvelope ReadDocumentEnvelope(Archive& ar) {
  if (ar.Position() == 0 && EndsInsideTheMagic(ar.Bytes())) {
    throw ArchiveException(ArchiveException::Cause::EndOfFile,
                           "the file ends inside the document's magic");
  }
  DocumentEnvelope envelope;
  envelope.magic = ar.ReadString();
  std::int32_t version = 0;
  ar >> version;
  envelope.version = version;
  envelope.versionText = ar.ReadString();
  return envelope;
}

std::string ForeignFileMessage() {
  return "このファイルは「" + GetAppTitle() + "」のものではありません。";
}

std::string NewerVersionMessage(int fileVersion) {
  return "このファイルは「" + GetAppTitle() +
         "」で対応できません。\n\nIN = " + FormatInt(fileVersion) +
         " , MAX = " + FormatInt(kDocumentVersion);
}

namespace {

// Why a document could not be read, in the user's words: a file that ends before its data does
// ends early; data that contradicts itself (a count or a length that the whole file could not
// hold, a code that cannot be) is damaged, or was never one of our documents.
std::string LoadFailureReason(const ArchiveException& failure, const std::filesystem::path& path) {
  switch (failure.GetCause()) {
    case ArchiveException::Cause::FileError: {
      std::error_code ignored;
      return std::filesystem::exists(path, ignored) ? "ファイルを読み取ることができません。"
                                                    : "ファイルが見つかりません。";
    }
    case ArchiveException::Cause::EndOfFile:
      return "ファイルが途中で終わっています。";
    case ArchiveException::Cause::BadFormat:
      return "ファイルの内容が壊れているか、「" + GetAppTitle() + "」のファイルではありません。";
    default:
      return "ファイルを読み込むことができません。";
  }
}

// A refused value in the program's words, on a line of its own after the text before it; nothing
// when the refusal names no value.
std::string RefusedValueLine(const ArchiveException& refused) {
  const auto* value = dynamic_cast<const record_check::ValueRefusal*>(&refused);
  if (value == nullptr) return {};
  const std::optional<std::string> words = value->Words();
  return words ? "\n" + *words : std::string();
}

}  // namespace

std::string LoadFailedMessage(const ArchiveException& failure, const std::filesystem::path& path) {
  return std::string("File Load Failed.\n") + LoadFailureReason(failure, path) +
         RefusedValueLine(failure);
}

std::optional<std::string> ReadBackRefusal(const Archive& stored) {
  Archive reading(stored.Bytes());
  try {
    const DocumentEnvelope envelope = ReadDocumentEnvelope(reading);
    CManageCore::CheckCore(reading, envelope.version);
  } catch (const ArchiveException& refused) {
    return std::string(
               "保存する内容に、ファイルを開くときに受け付けられない値があるため、ファイルを"
               "書き換えませんでした。値を直してから、もう一度保存してください。") +
           RefusedValueLine(refused);
  }
  return std::nullopt;
}

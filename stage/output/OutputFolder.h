#pragma once
// Where the save dialog of one kind of output (the Word reports, the workbook, the CAD drawing)
// starts: beside the document, or where the user put the last file of that kind for it.

#include <filesystem>
#include <optional>
#include <utility>

class COutputFolder {
 public:
  // The folder of the document whose outputs follow; empty for a document never saved.
  void SetDocumentFolder(std::filesystem::path folder) { document_ = std::move(folder); }

  // The folder the last file of this kind went to while a document of the same folder was open,
  // while that folder exists; else the document's folder. A document never saved has none: then
  // the folder documents were last opened from or saved to, which the document dialogs start in
  // too (empty when there is none, which leaves the choice to the toolkit).
  std::filesystem::path StartFolder() const;
  // Remembers the folder of a file just written, for the next save dialog of this kind.
  void Remember(const std::filesystem::path& written);

 private:
  struct Last {
    std::filesystem::path document;  // the document folder it was written for
    std::filesystem::path folder;
  };

  std::filesystem::path document_;
  std::optional<Last> last_;
};

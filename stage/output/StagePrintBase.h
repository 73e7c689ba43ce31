#pragma once
// The state both report writers (Word and Excel) hold for one run: the view mapping of the case
// being reported, the case, the document's print settings, the report folder and the document's
// folder. The stage manager fills it through the setters directly before every run; the writers
// own none of what the pointers point to. Each writer keeps where its save dialog starts
// (COutputFolder) from run to run.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/geometry/ViewInfo.h"
#include "stage/output/OutputFolder.h"

class CCase;
class CPrnInfo;

class CStagePrintBase {
 public:
  void SetViewInf(const CViewInfo* view) { m_ViewInf = *view; }
  void SetCase(CCase* pCase) { m_pCase = pCase; }
  void SetPrnInfo(CPrnInfo* prnInfo) { m_pPrnInfo = prnInfo; }
  void SetPath(std::string_view folder) { m_Path = folder; }
  // The folder of the document being reported; empty for one never saved.
  void SetDocumentFolder(std::filesystem::path folder) {
    outputFolder_.SetDocumentFolder(std::move(folder));
  }

  // Case null, folder empty.
  void Init() {
    m_pCase = nullptr;
    m_Path.clear();
  }

 protected:
  CViewInfo m_ViewInf;
  CCase* m_pCase = nullptr;
  CPrnInfo* m_pPrnInfo = nullptr;
  std::string m_Path;
  COutputFolder outputFolder_;
};

// A case name made fit to stand in a proposed file name: every character a file name cannot
// hold ("/", "\\", the C0 and C1 controls, DEL and the characters other systems forbid:
// < > : " | ? *) becomes "_", as do U+FFFD and every run of bytes that is no UTF-8 character, so
// the proposal is UTF-8 whatever the name; a name that is only dots ("." or "..") becomes "_" too,
// so a proposed report never lands outside the folder it was proposed in.
std::string SafeFileNamePart(std::string_view name);

// The name a save dialog proposes: the stem and the extension, the stem cut after its last whole
// character that leaves the name within the longest file name a file system takes, so that a
// long case name still proposes a name the file can be saved under.
std::string ProposedFileName(std::string_view stem, std::string_view extension);

// The message of an output that could not be written, a line each: what failed, the file, and
// why, in the words the system's error gives (WriteFailureReason).
std::string WriteFailureText(std::string_view head, const std::filesystem::path& file,
                             const std::error_code& error);

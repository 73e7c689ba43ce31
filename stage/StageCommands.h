#pragma once
// The one road from a frame command to the stage manager: a table with one row per command
// (StageCommands.cpp). A row takes the frame message that asks for the command (or the name a menu
// entry uses) to the CManageStage member it calls, and says what the frame does around the call:
// whether the command waits while a modeless dialog holds the active case, what becomes of the
// work panes, what the frame refreshes afterwards, and whether this build serves the command. The
// frame walks the row and nothing else (CMainFrame::RunStageCommand), so a new command is a new
// row.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <variant>

#include "platform/FrameMessages.h"

class CManageStage;
class QWidget;

// The commands that something outside the table asks for by name: the Settings and File menus'
// entries, which have no frame message, and the outputs whose buttons the result dialogs enable
// (IsAvailable). A command that only its frame message reaches needs no name.
enum class StageCommand {
  UnitFilter,
  Geology,
  Reinf,
  RefCond,
  ImportCad,
  ExportCad,
  ImportXml,
  ExportXml,
  PrintWord,
  PrintExcel,
};

// What asks for a command: its frame message, its name, or both.
struct StageCommandAsked {
  // Implicit, so that a row writes only what asks for it.
  constexpr StageCommandAsked(FrameMsg by) : message(by) {}
  constexpr StageCommandAsked(StageCommand named) : name(named) {}
  constexpr StageCommandAsked(FrameMsg by, StageCommand named) : message(by), name(named) {}

  std::optional<FrameMsg> message;
  std::optional<StageCommand> name;
};

// What the frame hands a command.
struct StageCall {
  QWidget* parent;        // the main window, the parent of the command's dialogs
  std::uintptr_t wParam;  // the asking message's parameters; 0 from a menu entry
  std::intptr_t lParam;
  std::filesystem::path wordTemplates;   // the folder of the Word report templates
  std::filesystem::path documentFolder;  // the open document's folder; empty before its first save
};

// How a command meets the modeless step dialogs, which hold the active case while they are open.
// After a command that opens or closes one, the work panes (toolbar 1, the flow and case panes)
// are off exactly while a dialog holds the case, and its message answers 0.
enum class CaseHold {
  kAnyTime,           // runs whatever is open
  kWaitsForFreeCase,  // changes what an open dialog holds: refused, its menu entry off, meanwhile
  kOpensModeless,     // may open a modeless dialog
  kClosesModeless,    // a modeless dialog's close notice
};

// What the frame refreshes outside the section view once the command returned; the view itself is
// redrawn when the command asks for it (WM_APP_REDRAW). "After OK": only when the member answered
// nonzero.
enum class StageRefresh {
  kNone,
  kCasesAfterOk,  // the case pane's names and in-use marks, and the information pane
  kCases,         // the same however the command ended (its キャンセル stores too)
  kStepAfterOk,   // the load cases the current step offers
  kCasesAndStep,  // both, however the command ended (the imports, which answer nothing)
};

// The member a row calls, in the shapes the members have: with the parent of its dialog, with the
// close result (1 after OK, 0 after キャンセル) a close notice carries in wParam, with nothing, or
// a function of the table's own where the asking message's parameters need reading.
using StageMember = std::variant<long (CManageStage::*)(QWidget*), long (CManageStage::*)(unsigned),
                                 long (CManageStage::*)(), void (CManageStage::*)(),
                                 long (*)(CManageStage&, const StageCall&)>;

struct StageCommandRoute {
  StageCommandAsked asked;
  StageMember member;
  CaseHold hold;
  StageRefresh refresh;
  bool available;  // this build has what the command needs (IsAvailable)

  // Calls the member; its answer, or 0 for a member that answers nothing.
  long Run(CManageStage& stage, const StageCall& call) const;
};

// The row of the frame message; null for the frame's own messages and the reserved numbers.
const StageCommandRoute* FindStageCommand(FrameMsg message);
// The row of the named command; null when no row names it, and then the command is not served.
const StageCommandRoute* FindStageCommand(StageCommand name);
// Whether this build serves the named command: the dialogs enable the buttons that ask for it by
// this.
bool IsAvailable(StageCommand command);

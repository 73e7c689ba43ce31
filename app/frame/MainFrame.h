#pragma once
// The program's main window: the menu bar, the two toolbars ("標準" and "表示"), the three docks
// ("フロー" left, "ケース" right, "情報" top) around the section view, the title, and the one
// receiver of the frame command messages (OnFrameMessage). A message that asks for a stage command
// runs that command's row of the one stage command table (StageCommands.h), with the refreshes
// the row names; the frame handles the others itself.
//
// While a modeless step dialog is open it holds pointers into the active case, so nothing may
// replace that case: the document commands, the case commands, the imports and printing are
// unavailable, and toolbar 1 and the flow and case panes are disabled. The view stays enabled,
// since the dialogs take their points from its clicks.

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>

#include "platform/FrameMessages.h"

class CBrixoView;
class CPaneCaseDlg;
class CPaneFlowDlg;
class CPaneInfoDlg;
class CDocumentFiles;
class CManageCore;
class CManageStage;
class QDockWidget;
class QMenu;
class QPrinter;
class QToolBar;
enum class ModelessDialog;
enum class StageRefresh;
struct StageCommandRoute;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // The command ids, which are also the object names of their actions.
  enum Command : int {
    kFileNew = 57600,
    kFileOpen = 57601,
    kFileSave = 32774,
    kFileSaveAs = 32775,
    kFilePrint = 57607,
    kFilePrintPreview = 57609,
    kFileRecentFirst = 57616,
    kImportCad = 32786,
    kExportCad = 32787,
    kImportXml = 32784,
    kExportXml = 32785,
    kAppExit = 57665,
    kZoomIn = 32771,
    kZoomReset = 32772,
    kShowToolbars = 32776,
    kUnitFilter = 32801,
    kGeology = 32781,
    kReinf = 32783,
    kRefCond = 32800,
    kManual = 32789,
    kAppAbout = 57664,
  };
  static constexpr int kRecentFileSlots = 10;

  CMainFrame(CManageCore& core, CManageStage& stage);
  ~CMainFrame() override;

  // Registers the frame as the receiver of the frame messages and shows the first state: the
  // title, the case pane, step 1.
  void ConnectStage();
  // The receiver of every frame command message; answers 0 unless the message says otherwise.
  std::intptr_t OnFrameMessage(FrameMsg message, std::uintptr_t wParam, std::intptr_t lParam);

  // "<file name> - <full title>", or "無題 - <full title>" for an unnamed document, with Qt's
  // modified mark ("*" after the name) while the document holds unsaved changes.
  void UpdateTitle();
  // The title's modified mark in step with CManageCore::IsModify.
  void UpdateModifiedMark();
  // The case buttons and their in-use marks, then the information pane.
  void UpdateCasePane();
  // The design step of the flow pane made current, and the load cases the case pane offers.
  void UpdateStageInfo();
  // After a document was made or loaded: title, panes, zoom and pan reset, step 1.
  void RefreshPanes();
  // Toolbar 1 and the flow and case panes.
  void EnableWorkPanes(bool enable);
  // The slip-circle search conditions of the active case, with the work panes off until the
  // dialog closes, as a show command would open them; no command of the program calls it.
  void ShowArcConditions();
  // Enabled state of every command for the current state.
  void UpdateCommands();

  // Prints the active case's section on the printer: one landscape page. False when printing
  // could not begin.
  bool PrintOn(QPrinter& printer);

  CDocumentFiles& Documents() const { return *documents_; }
  CBrixoView& View() const { return *view_; }
  QToolBar& StandardBar() const { return *standardBar_; }
  QToolBar& ViewBar() const { return *viewBar_; }
  QDockWidget& FlowDock() const { return *flowDock_; }
  QDockWidget& CaseDock() const { return *caseDock_; }
  QDockWidget& InfoDock() const { return *infoDock_; }
  CPaneFlowDlg& FlowPane() const { return *flowPane_; }
  CPaneCaseDlg& CasePane() const { return *casePane_; }
  CPaneInfoDlg& InfoPane() const { return *infoPane_; }
  // The current flow step, 0 to 3.
  int CurrentStep() const;
  // The folder of the report templates handed to the Word output: PrnFiles beside the program.
  void SetPrintFolder(std::filesystem::path folder) { printFolder_ = std::move(folder); }
  // The folder the Help menu's manual (SystemData/manual.pdf) and the About box's Readme.txt are
  // found in: the program's own folder.
  void SetProgramFolder(std::filesystem::path folder);
  std::filesystem::path ManualPath() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // A modeless step dialog is open, or the block division dialog: the active case must stay.
  bool IsCaseLocked() const;

  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreateDockingWindows();
  QAction* AddAction(int id, const QString& text);
  QAction* Action(int id) const { return actions_.at(id); }
  void FillRecentMenu();

  // Runs the command's row of the stage command table (StageCommands.h) and refreshes once what
  // it changed; wParam and lParam are the asking message's, 0 from a menu.
  std::intptr_t RunStageCommand(const StageCommandRoute& command, std::uintptr_t wParam,
                                std::intptr_t lParam);
  // The one refresh after a command: the panes its row names (those "after OK" only when the
  // command answered nonzero), then every command's state.
  void Refresh(StageRefresh refresh, long result);
  // The messages the frame handles itself: steps, redraw, cases and display switches.
  void OnOwnMessage(FrameMsg message, std::uintptr_t wParam);
  void OnStageEntered();
  // WM_APP_REDRAW: the view anew; the surface-load dialog opens without a frame command, so its
  // redraw locks the case.
  void OnRedraw();
  void Redraw();
  void RefreshInfoPane();
  void OnCaseSelect(std::uintptr_t index);
  void OnCaseClear();
  void OnCaseCopy();
  void OnCaseInfo();
  void OnDocumentCreated();
  // Whether the frame serves the command message now (the flow pane's buttons).
  bool IsServed(FrameMsg message) const;

  void OnFilePrint();
  void OnFilePrintPreview();
  void OnManual();
  void OnAbout();
  void OnShowToolbars();

  CManageCore& core_;
  CManageStage& stage_;
  CDocumentFiles* documents_ = nullptr;
  CBrixoView* view_ = nullptr;
  QToolBar* standardBar_ = nullptr;
  QToolBar* viewBar_ = nullptr;
  QDockWidget* flowDock_ = nullptr;
  QDockWidget* caseDock_ = nullptr;
  QDockWidget* infoDock_ = nullptr;
  CPaneFlowDlg* flowPane_ = nullptr;
  CPaneCaseDlg* casePane_ = nullptr;
  CPaneInfoDlg* infoPane_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  std::array<QAction*, kRecentFileSlots> recentActions_{};
  std::map<int, QAction*> actions_;
  bool connected_ = false;
  std::filesystem::path printFolder_;
  std::filesystem::path programFolder_;
};

/*
 * The main window: it owns the view, the flow, case and information docks, the menus and toolbars,
 * and routes everything to the stage, the core or the document files. Messages that arrive through
 * the Ui frame receiver go to OnFrameMessage, which runs a stage command route or handles the
 * frame's own message, and the modified mark is refreshed after each one. File commands go to
 * CDocumentFiles, whose signals drive the title and pane refreshes. While a dialog holds the case,
 * IsCaseLocked turns off the work panes and the commands that wait for a free case. ConnectStage
 * must run after construction: UpdateStageInfo does nothing before it.
 */
#include "app/frame/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/CaseCopyDlg.h"
#include "app/dialogs/CaseInfoDlg.h"
#include "app/document/DocumentFiles.h"
#include "app/document/RecentFileList.h"
#include "app/frame/AboutDlg.h"
#include "app/frame/SectionPrint.h"
#include "app/panes/PaneCase.h"
#include "app/panes/PaneFlow.h"
#include "app/panes/PaneInfo.h"
#include "app/view/BrixoView.h"
#include "core/base/AppIdentity.h"
#include "core/base/CoreConfig.h"
#include "core/case/ManageCore.h"
#include "platform/ProgramDir.h"
#include "platform/UiRegistry.h"
#include "platform/qt/ModalRunner.h"
#include "stage/StageCommands.h"
#include "stage/StageManage.h"

namespace {

// The Settings and File menus' entries of stage commands.
struct MenuStageCommand {
  int id;
  StageCommand command;
  const char* text;
};
// Both import/export pairs use the same two labels; their submenus tell them apart. CreateActions
// makes one action per entry and UpdateCommands enables each by its route.
constexpr MenuStageCommand kMenuStageCommands[] = {
    {CMainFrame::kImportCad, StageCommand::ImportCad, "読み込み"},
    {CMainFrame::kExportCad, StageCommand::ExportCad, "保存"},
    {CMainFrame::kImportXml, StageCommand::ImportXml, "読み込み"},
    {CMainFrame::kExportXml, StageCommand::ExportXml, "保存"},
    {CMainFrame::kUnitFilter, StageCommand::UnitFilter, "数値丸め"},
    {CMainFrame::kGeology, StageCommand::Geology, "土質の設定"},
    {CMainFrame::kReinf, StageCommand::Reinf, "補強材の設定"},
    {CMainFrame::kRefCond, StageCommand::RefCond, "基準値の設定"},
};

// Starting width of both side docks, applied once by resizeDocks.
constexpr int kSidePaneWidth = 200;

// A dock that stays where the frame puts it: it can neither float nor close.
QDockWidget* MakeDock(const QString& caption, int id, QWidget* content, QWidget* parent) {
  auto* dock = new QDockWidget(caption, parent);
  // The dock's object name is its numeric id, the same scheme the actions use.
  dock->setObjectName(QString::number(id));
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock->setWidget(content);
  return dock;
}

}  // namespace

CMainFrame::CMainFrame(CManageCore& core, CManageStage& stage)
    : core_(core), stage_(stage), documents_(new CDocumentFiles(core, this)) {
  setObjectName(QStringLiteral("CMainFrame"));
  setAcceptDrops(true);
  // Print files live in the resource folder; programFolder_ starts there too and SetProgramFolder
  // can move it.
  printFolder_ = ResourceDir() / "PrnFiles";
  programFolder_ = ResourceDir();
  view_ = new CBrixoView(core, this);
  // The view asks for the step through this callback, so it always sees the flow pane's current
  // stage.
  view_->SetStepSource([this] { return CurrentStep(); });
  setCentralWidget(view_);
  resize(1000, 700);

  // Actions must exist before the menus and toolbars that add them; the connections below need the
  // panes that CreateDockingWindows makes.
  CreateActions();
  CreateMenus();
  CreateToolBars();
  CreateDockingWindows();

  connect(view_, &CBrixoView::PointClicked, this,
          [this](double x, double y) { stage_.OnLButtonDown(x, y); });
  connect(view_, &CBrixoView::DoubleClicked, this, [this] { stage_.OnLButtonDblClk(); });
  connect(view_, &CBrixoView::CoordinateChanged, infoPane_, &CPaneInfoDlg::SetCoordText);
  // PathChanged retitles; DocumentSaved only refreshes the modified mark, since a save through
  // Save As announces its path separately.
  connect(documents_, &CDocumentFiles::PathChanged, this, &CMainFrame::UpdateTitle);
  connect(documents_, &CDocumentFiles::DocumentSaved, this, &CMainFrame::UpdateModifiedMark);
  connect(documents_, &CDocumentFiles::DocumentCreated, this, &CMainFrame::OnDocumentCreated);
  connect(documents_, &CDocumentFiles::DocumentLoaded, this, &CMainFrame::RefreshPanes);
  connect(documents_, &CDocumentFiles::RecentFilesChanged, this, &CMainFrame::FillRecentMenu);
  UpdateTitle();
}

CMainFrame::~CMainFrame() {
  // The receiver captured this frame, so it is cleared before the frame goes away, and only if
  // ConnectStage installed it.
  if (connected_) Ui().SetFrameReceiver({});
}

void CMainFrame::ConnectStage() {
  // Whatever a message ran may have changed the document: the title follows.
  Ui().SetFrameReceiver([this](FrameMsg message, std::uintptr_t wParam, std::intptr_t lParam) {
    const std::intptr_t result = OnFrameMessage(message, wParam, lParam);
    UpdateModifiedMark();
    return result;
  });
  connected_ = true;
  RefreshInfoPane();
  infoPane_->SetCoordText({});
  UpdateTitle();
  UpdateStageInfo();
  UpdateCommands();
}

std::intptr_t CMainFrame::OnFrameMessage(FrameMsg message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
  // A message with a stage route runs that command; any other is the frame's own.
  if (const StageCommandRoute* const command = FindStageCommand(message)) {
    return RunStageCommand(*command, wParam, lParam);
  }
  OnOwnMessage(message, wParam);
  // The frame's own messages always answer 0.
  return 0;
}

std::intptr_t CMainFrame::RunStageCommand(const StageCommandRoute& command, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
  // A command this build lacks, or one that waits while a dialog holds the case, does nothing.
  if (!command.available || (command.hold == CaseHold::kWaitsForFreeCase && IsCaseLocked())) {
    // Even a refused command updates the command states through Refresh.
    Refresh(StageRefresh::kNone, 0);
    return 0;
  }
  // The stage gets the print folder and the document's folder, which is empty while the document
  // has no file.
  const long result = command.Run(stage_, StageCall{this, wParam, lParam, printFolder_,
                                                    documents_->GetPathName().parent_path()});
  // After a modeless dialog's show or close notice the work panes are off exactly while a dialog
  // holds the case: the condition dialog that a line dialog hid is shown again and keeps them
  // off. Such a message answers 0.
  const bool modeless =
      command.hold == CaseHold::kOpensModeless || command.hold == CaseHold::kClosesModeless;
  if (modeless) EnableWorkPanes(!IsCaseLocked());
  Refresh(command.refresh, result);
  return modeless ? 0 : result;
}

void CMainFrame::Refresh(StageRefresh refresh, long result) {
  // A non-zero result counts as OK for the refreshes that wait for it; a command answering 0
  // leaves the case pane and step as they were.
  const bool ok = result != 0;
  switch (refresh) {
    case StageRefresh::kNone:
      break;
    case StageRefresh::kCasesAfterOk:
      if (ok) UpdateCasePane();
      break;
    case StageRefresh::kCases:
      UpdateCasePane();
      break;
    case StageRefresh::kStepAfterOk:
      if (ok) UpdateStageInfo();
      break;
    case StageRefresh::kCasesAndStep:
      UpdateCasePane();
      UpdateStageInfo();
      break;
  }
  // The command states follow every refresh, whatever its kind.
  UpdateCommands();
}

void CMainFrame::OnOwnMessage(FrameMsg message, std::uintptr_t wParam) {
  switch (message) {
    // All four step messages do the same: publish the step and redraw.
    case FrameMsg::WM_APP_STAGE1:
    case FrameMsg::WM_APP_STAGE2:
    case FrameMsg::WM_APP_STAGE3:
    case FrameMsg::WM_APP_STAGE4:
      OnStageEntered();
      break;
    case FrameMsg::WM_APP_REDRAW:
      OnRedraw();
      break;
    case FrameMsg::WM_APP_INFO_REFRESH:
      RefreshInfoPane();
      UpdateStageInfo();
      break;
    case FrameMsg::WM_APP_CASE_SELECT:
      OnCaseSelect(wParam);
      break;
    case FrameMsg::WM_APP_CASE_CLEAR:
      OnCaseClear();
      break;
    case FrameMsg::WM_APP_CASE_COPY:
      OnCaseCopy();
      break;
    case FrameMsg::WM_APP_CASE_INFO:
      OnCaseInfo();
      break;
    case FrameMsg::WM_APP_SHOW_QUAKE:
      // wParam is the load case to show; it is stored in the active case's display settings before
      // the redraw.
      core_.GetActiveCase()->GetDrawSet().loadCase = static_cast<int>(wParam);
      Redraw();
      break;
    case FrameMsg::WM_APP_SHOW_BLOCKS_ONLY:
      core_.GetActiveCase()->GetDrawSet().blocksOnly = static_cast<int>(wParam);
      Redraw();
      break;
    default:
      // The reserved numbers have no effect.
      break;
  }
}

// The flow pane is the only source of the current step.
int CMainFrame::CurrentStep() const { return flowPane_->GetStage(); }

void CMainFrame::OnStageEntered() {
  UpdateStageInfo();
  Redraw();
}

void CMainFrame::OnRedraw() {
  Redraw();
  // A redraw while a dialog holds the case also turns the work panes and commands off.
  if (IsCaseLocked()) {
    EnableWorkPanes(false);
    UpdateCommands();
  }
}

void CMainFrame::Redraw() {
  view_->Invalidate();
  // The zoom commands follow what the view allows after each redraw.
  Action(kZoomIn)->setEnabled(view_->CanZoomIn());
  Action(kZoomReset)->setEnabled(view_->CanZoomReset());
}

void CMainFrame::OnCaseSelect(std::uintptr_t index) {
  CCaseArray& cases = core_.GetCaseArray();
  // Ignored while a dialog holds the case or when index is past the last case; with 3 cases, index
  // 3 does nothing.
  if (IsCaseLocked() || index >= static_cast<std::uintptr_t>(cases.GetSize())) return;
  CDrawSet display;
  // The display settings of the case left behind are copied onto the new active case, so switching
  // cases keeps what the view shows.
  display.Copy(cases.GetActiveCase()->GetDrawSet());
  cases.SetActiveID(static_cast<int>(index));
  casePane_->SelectCase(static_cast<int>(index));
  RefreshInfoPane();
  UpdateStageInfo();
  cases.GetActiveCase()->GetDrawSet().Copy(display);
  Redraw();
  update();
}

void CMainFrame::OnCaseClear() {
  if (IsCaseLocked()) return;
  CCase* const active = core_.GetActiveCase();
  // Read before ClearResult and Init run; only a case that was in use is marked modified
  // afterwards.
  const bool inUse = active->GetInUse() != 0;
  active->ClearResult(true, true, true, true);
  active->Init();
  UpdateStageInfo();
  if (inUse) active->SetModify(true);
  UpdateStageInfo();
  UpdateCasePane();
  Redraw();
}

void CMainFrame::UpdateTitle() {
  const std::string& name = documents_->GetFileName();
  // "[*]" is where Qt shows the modified mark; a "[*]" of the file name itself is doubled so that
  // Qt shows it as written.
  const QString shown = name.empty() ? QStringLiteral("無題")
                                     : QString::fromStdString(name).replace(
                                           QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  // The title is the name, the place of the modified mark and the full application title, in that
  // order.
  setWindowTitle(shown + QStringLiteral("[*] - ") + QString::fromStdString(GetAppFullTitle()));
  UpdateModifiedMark();
}

// Called after every frame message and every menu stage command, so the mark follows changes made
// anywhere.
void CMainFrame::UpdateModifiedMark() { setWindowModified(core_.IsModify()); }

void CMainFrame::OnCaseCopy() {
  if (IsCaseLocked()) return;
  CCaseCopyDlg dialog(core_.GetCaseArray(), this);
  // A cancelled dialog, or one that copied no case, changes nothing.
  if (RunModal(dialog) != QDialog::Accepted || dialog.GetCopiedIndex() == CCaseCopyDlg::kNone) {
    return;
  }
  // The copied case is selected through the frame message, with the same checks as a selection
  // from the case pane.
  Ui().SendToFrame(FrameMsg::WM_APP_CASE_SELECT,
                   static_cast<std::uintptr_t>(dialog.GetCopiedIndex()), 0);
  UpdateCasePane();
}

void CMainFrame::OnCaseInfo() {
  if (IsCaseLocked()) return;
  CCaseInfoDlg dialog(core_.GetCaseArray(), this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  // The case pane is refilled first, then the dialog's result case is selected through the frame
  // message.
  UpdateCasePane();
  Ui().SendToFrame(FrameMsg::WM_APP_CASE_SELECT,
                   static_cast<std::uintptr_t>(dialog.GetResultIndex()), 0);
}

void CMainFrame::UpdateCasePane() {
  casePane_->FillCaseButtons(core_.GetCaseArray());
  casePane_->MarkUsedCases(core_.GetCaseArray());
  RefreshInfoPane();
}

void CMainFrame::RefreshInfoPane() {
  infoPane_->ShowCaseNames(core_.GetActiveCase()->GetPrmJobsite());
}

void CMainFrame::UpdateStageInfo() {
  // Does nothing until ConnectStage has run.
  if (!connected_) return;
  CCoreConfig::SetStageNo(CurrentStep());
  const CPrmStab& stability = core_.GetActiveCase()->GetPrmStab();
  casePane_->SetStabTypeFlags(stability.IsNormal(), stability.IsQuake());
}

bool CMainFrame::IsServed(FrameMsg message) const {
  const StageCommandRoute* const command = FindStageCommand(message);
  // A message with no stage route is the frame's own and always served; a routed one only when
  // this build has it.
  return command == nullptr || command->available;
}

void CMainFrame::OnDocumentCreated() {
  // New selects case 0 and clears the quake choice before the shared refresh, which selects the
  // active case again.
  casePane_->SelectCase(0);
  casePane_->ResetQuakeChoice();
  RefreshPanes();
}

void CMainFrame::RefreshPanes() {
  UpdateTitle();
  UpdateCasePane();
  update();
  // A new or loaded document starts at the reset zoom and the first step.
  view_->ZoomReset();
  flowPane_->ResetToFirstStage();
  casePane_->SelectCase(core_.GetCaseArray().GetActiveCaseID());
  UpdateStageInfo();
  Redraw();
  UpdateCommands();
}

void CMainFrame::ShowArcConditions() {
  stage_.CmdStabArcShow(this);
  // Showing the arc conditions holds the case, so the work panes and commands turn off.
  EnableWorkPanes(false);
  UpdateCommands();
}

void CMainFrame::EnableWorkPanes(bool enable) {
  standardBar_->setEnabled(enable);
  flowDock_->widget()->setEnabled(enable);
  caseDock_->widget()->setEnabled(enable);
}

bool CMainFrame::IsCaseLocked() const {
  // Locked while the stage is in dialog mode or the Block modeless dialog exists.
  return stage_.IsDlgMode() || stage_.Exists(ModelessDialog::Block);
}

void CMainFrame::UpdateCommands() {
  const bool free = !IsCaseLocked();
  // New, Open, Print and Preview wait for a free case; Save and Save As stay enabled.
  for (const int id : {kFileNew, kFileOpen, kFilePrint, kFilePrintPreview}) {
    Action(id)->setEnabled(free);
  }
  for (QAction* recent : recentActions_) recent->setEnabled(free);
  for (const MenuStageCommand& entry : kMenuStageCommands) {
    const StageCommandRoute* const command = FindStageCommand(entry.command);
    // A stage menu command needs a route this build has; one that waits for a free case is also
    // off while the case is locked.
    Action(entry.id)->setEnabled(command != nullptr && command->available &&
                                 (free || command->hold != CaseHold::kWaitsForFreeCase));
  }
  // The manual entry is enabled only while the PDF exists in the program folder.
  Action(kManual)->setEnabled(IsFile(ManualPath()));
  Action(kZoomIn)->setEnabled(view_->CanZoomIn());
  Action(kZoomReset)->setEnabled(view_->CanZoomReset());
}

QAction* CMainFrame::AddAction(int id, const QString& text) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::number(id));
  // Each id maps to its action; Action(id) in this file is used only after CreateActions filled
  // the map.
  actions_[id] = action;
  return action;
}

void CMainFrame::CreateActions() {
  const QStyle* style = QApplication::style();
  QAction* fileNew = AddAction(kFileNew, QStringLiteral("新規作成"));
  fileNew->setShortcut(QKeySequence::New);
  fileNew->setIcon(style->standardIcon(QStyle::SP_FileIcon));
  connect(fileNew, &QAction::triggered, documents_, &CDocumentFiles::OnFileNew);
  QAction* fileOpen = AddAction(kFileOpen, QStringLiteral("開く..."));
  fileOpen->setShortcut(QKeySequence::Open);
  fileOpen->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
  connect(fileOpen, &QAction::triggered, documents_, &CDocumentFiles::OnFileOpen);
  QAction* fileSave = AddAction(kFileSave, QStringLiteral("上書き保存"));
  fileSave->setShortcut(QKeySequence::Save);
  fileSave->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
  connect(fileSave, &QAction::triggered, documents_, &CDocumentFiles::OnFileSave);
  connect(AddAction(kFileSaveAs, QStringLiteral("名前を付けて保存...")), &QAction::triggered,
          documents_, &CDocumentFiles::OnFileSaveAs);
  QAction* print = AddAction(kFilePrint, QStringLiteral("印刷..."));
  print->setShortcut(QKeySequence::Print);
  connect(print, &QAction::triggered, this, &CMainFrame::OnFilePrint);
  connect(AddAction(kFilePrintPreview, QStringLiteral("印刷プレビュー")), &QAction::triggered, this,
          &CMainFrame::OnFilePrintPreview);
  // One action per recent slot, without text here; FillRecentMenu gives each its text and
  // visibility.
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    QAction* recent = AddAction(kFileRecentFirst + slot, QString());
    connect(recent, &QAction::triggered, documents_,
            [this, slot] { documents_->OnFileRecent(slot); });
    recentActions_.at(static_cast<std::size_t>(slot)) = recent;
  }
  for (const MenuStageCommand& entry : kMenuStageCommands) {
    connect(AddAction(entry.id, QString::fromUtf8(entry.text)), &QAction::triggered, this,
            [this, name = entry.command] {
              if (const StageCommandRoute* const command = FindStageCommand(name)) {
                RunStageCommand(*command, 0, 0);
              }
              UpdateModifiedMark();
            });
  }
  connect(AddAction(kAppExit, QStringLiteral("アプリケーションの終了")), &QAction::triggered, this,
          &QWidget::close);
  connect(AddAction(kZoomIn, QStringLiteral("拡大")), &QAction::triggered, view_,
          &CBrixoView::ZoomIn);
  connect(AddAction(kZoomReset, QStringLiteral("縮小")), &QAction::triggered, view_,
          &CBrixoView::ZoomReset);
  connect(AddAction(kShowToolbars, QStringLiteral("ツールバーの表示")), &QAction::triggered, this,
          &CMainFrame::OnShowToolbars);
  connect(AddAction(kManual, QStringLiteral("取り扱い説明書 (PDF)")), &QAction::triggered, this,
          &CMainFrame::OnManual);
  QAction* about = AddAction(kAppAbout, QStringLiteral("バージョン情報"));
  about->setIcon(style->standardIcon(QStyle::SP_MessageBoxInformation));
  connect(about, &QAction::triggered, this, &CMainFrame::OnAbout);
}

void CMainFrame::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  file->addActions({Action(kFileNew), Action(kFileOpen), Action(kFileSave), Action(kFileSaveAs)});
  file->addSeparator();
  file->addActions({Action(kFilePrint), Action(kFilePrintPreview)});
  file->addSeparator();
  QMenu* cad = file->addMenu(QStringLiteral("CADデータ形式"));
  cad->addActions({Action(kImportCad), Action(kExportCad)});
  QMenu* xml = file->addMenu(QStringLiteral("ZELKO共通地形データ (XML形式)"));
  xml->addActions({Action(kImportXml), Action(kExportXml)});
  file->addSeparator();
  recentMenu_ = file->addMenu(QStringLiteral("最近使ったファイル"));
  for (QAction* recent : recentActions_) recentMenu_->addAction(recent);
  file->addSeparator();
  file->addAction(Action(kAppExit));
  // The recent entries are filled once here and again on each RecentFilesChanged.
  FillRecentMenu();

  QMenu* show = menuBar()->addMenu(QStringLiteral("表示(&V)"));
  show->addActions({Action(kShowToolbars), Action(kZoomIn), Action(kZoomReset)});
  QMenu* settings = menuBar()->addMenu(QStringLiteral("設定(&S)"));
  settings->addActions({Action(kUnitFilter), Action(kGeology), Action(kReinf), Action(kRefCond)});
  QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  help->addActions({Action(kManual), Action(kAppAbout)});
}

void CMainFrame::CreateToolBars() {
  standardBar_ = addToolBar(QStringLiteral("標準"));
  standardBar_->setObjectName(QStringLiteral("59432"));
  standardBar_->addActions({Action(kFileNew), Action(kFileOpen), Action(kFileSave)});
  standardBar_->addSeparator();
  standardBar_->addAction(Action(kAppAbout));
  viewBar_ = addToolBar(QStringLiteral("表示"));
  viewBar_->setObjectName(QStringLiteral("59433"));
  viewBar_->addActions({Action(kZoomIn), Action(kZoomReset)});
}

void CMainFrame::CreateDockingWindows() {
  flowPane_ = new CPaneFlowDlg;
  // The flow pane asks IsServed which step commands it may offer.
  flowPane_->SetCommandAvailable([this](FrameMsg message) { return IsServed(message); });
  casePane_ = new CPaneCaseDlg;
  infoPane_ = new CPaneInfoDlg;
  flowDock_ = MakeDock(QStringLiteral("フロー"), 200, flowPane_, this);
  caseDock_ = MakeDock(QStringLiteral("ケース"), 201, casePane_, this);
  infoDock_ = MakeDock(QStringLiteral("情報"), 202, infoPane_, this);
  flowDock_->setAllowedAreas(Qt::LeftDockWidgetArea);
  caseDock_->setAllowedAreas(Qt::RightDockWidgetArea);
  infoDock_->setAllowedAreas(Qt::TopDockWidgetArea);
  addDockWidget(Qt::LeftDockWidgetArea, flowDock_);
  addDockWidget(Qt::RightDockWidgetArea, caseDock_);
  addDockWidget(Qt::TopDockWidgetArea, infoDock_);
  // The panes' initial sizes: 200 wide at the sides; the information pane as low as it needs.
  resizeDocks({flowDock_, caseDock_}, {kSidePaneWidth, kSidePaneWidth}, Qt::Horizontal);
  resizeDocks({infoDock_}, {infoPane_->sizeHint().height()}, Qt::Vertical);
  UpdateCasePane();
}

void CMainFrame::FillRecentMenu() {
  const std::vector<std::filesystem::path> files = ReadRecentFiles();
  for (std::size_t slot = 0; slot < recentActions_.size(); ++slot) {
    QAction* recent = recentActions_.at(slot);
    const bool used = slot < files.size();
    recent->setVisible(used);
    if (used) {
      // Entries are numbered from 1 with a mnemonic: slot 0 shows as &1 followed by the first
      // file's display name.
      recent->setText(
          QStringLiteral("&%1 %2").arg(slot + 1).arg(RecentFileDisplayName(files.at(slot))));
    }
  }
  // With no recent files the whole submenu is disabled.
  recentMenu_->setEnabled(!files.empty());
}

bool CMainFrame::PrintOn(QPrinter& printer) { return PrintSection(core_, printer); }

void CMainFrame::OnFilePrint() {
  // Printing is refused while a dialog holds the case.
  if (IsCaseLocked()) return;
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer);
  QPrintDialog dialog(&printer, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  // A failed print is reported; a cancelled dialog returns quietly above.
  if (!PrintOn(printer)) {
    Ui().MessageBox("印刷できませんでした。", GetAppTitle(), MsgButtons::Ok, MsgIcon::Warning);
  }
}

void CMainFrame::OnFilePrintPreview() {
  if (IsCaseLocked()) return;
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer);
  QPrintPreviewDialog dialog(&printer, this);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* shown) { PrintOn(*shown); });
  RunModal(dialog);
}

void CMainFrame::SetProgramFolder(std::filesystem::path folder) {
  programFolder_ = std::move(folder);
  // A moved program folder re-checks whether the manual exists.
  UpdateCommands();
}

std::filesystem::path CMainFrame::ManualPath() const {
  return programFolder_ / "SystemData" / "manual.pdf";
}

void CMainFrame::OnManual() { OpenInViewerOrSay(ManualPath()); }

void CMainFrame::OnAbout() {
  CAboutDlg dialog(programFolder_ / "Readme.txt", this);
  RunModal(dialog);
}

void CMainFrame::OnShowToolbars() {
  // Only hidden toolbars are added back to the top area and shown; visible ones stay where they
  // are.
  for (QToolBar* bar : {standardBar_, viewBar_}) {
    if (bar->isHidden()) {
      addToolBar(Qt::TopToolBarArea, bar);
      bar->show();
    }
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Stage dialogs are closed first and only then is the save question asked; either one can keep
  // the window open.
  if (stage_.CloseAllForExit() && documents_->QueryClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // A drag is accepted only with at least one local file and a free case.
  if (!IsCaseLocked() && !CDocumentFiles::DroppedFiles(*event->mimeData()).empty()) {
    event->acceptProposedAction();
  }
}

void CMainFrame::dropEvent(QDropEvent* event) {
  if (IsCaseLocked()) return;
  const std::vector<std::filesystem::path> files = CDocumentFiles::DroppedFiles(*event->mimeData());
  if (files.empty()) return;
  // The drop is accepted once it carries files; OnDropFiles may still stop at the save question or
  // a failed load.
  event->acceptProposedAction();
  documents_->OnDropFiles(files);
}

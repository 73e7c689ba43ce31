// The save dialogs of the three outputs (the Word report, the workbook, the CAD drawing) through
// the program's real main window and Qt's own file dialog and boxes: each starts beside the
// document, not in the program's data folder, then where the last file of its kind went, and
// proposes a name the file system takes even for a case named with 5,000 characters; a drawing
// that cannot be written says why.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/document/DocumentFiles.h"
#include "app/frame/MainFrame.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "platform/ReplacingFile.h"
#include "stage/dialogs/CmdStabMultiFsDlg.h"
#include "stage/output/CadOutputDlg.h"
#include "stage/output/PrnWordDlg.h"
#include "tests/app/TestProgram.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScopedPermissionChecks.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStabilityButton = 1033;

class OutputSaveDialogTest : public testing::Test {
 protected:
  // The sample document, its active case named with the 5,000 characters of the fixture, saved
  // in a folder of its own.
  OutputSaveDialogTest() {
    FillSampleDocument(p_.Core());
    p_.Frame().SetPrintFolder(BRIXO_PRN_FILES);
    longName_ = ReadHexFileBytes(fs::path(BRIXO_TEST_DATA) / "line-name-5000-chars.hex");
    p_.Core().GetActiveCase()->GetPrmJobsite().names[1] = longName_;
    fs::create_directories(site_);
    TestUi().ExpectFileDialog(site_ / "slope.qxmd");
    EXPECT_TRUE(p_.Frame().Documents().OnFileSaveAs());
  }

  // The Qt services in place of the scripted ones, for the scope of the returned object; the frame
  // receives its messages through them as it does in the program.
  [[nodiscard]] std::unique_ptr<WithQtUi> QtServices() {
    auto qt = std::make_unique<WithQtUi>();
    Ui().SetFrameReceiver([this](FrameMsg message, std::uintptr_t wParam, std::intptr_t lParam) {
      return p_.Frame().OnFrameMessage(message, wParam, lParam);
    });
    return qt;
  }

  // The next Qt file dialog: its folder and proposed name are checked and shown, then it is
  // answered with the name it proposes, in the folder given (its own when none is). The box that
  // follows is queued from inside it, so that its answer waits for the box's own event loop.
  void AnswerFileDialog(const fs::path& startsIn, const std::string& proposedStart,
                        const std::string& extension, const std::string& shot,
                        const std::string& box, const fs::path& answerFolder = {}) {
    OnNextModal<QFileDialog>([=, this](QFileDialog& dialog) {
      EXPECT_EQ(QDir(dialog.directory()), QDir(QString::fromStdString(startsIn.string())));
      ASSERT_EQ(dialog.selectedFiles().size(), 1);
      const std::string name = QFileInfo(dialog.selectedFiles().front()).fileName().toStdString();
      EXPECT_LE(name.size(), kMaxFileNameBytes);
      EXPECT_TRUE(name.starts_with(proposedStart)) << name.substr(0, 60);
      EXPECT_TRUE(name.ends_with(extension)) << name;
      SaveShot(dialog, shot);
      proposed_ = name;
      AnswerBox(box, QMessageBox::No);
      const fs::path folder = answerFolder.empty() ? startsIn : answerFolder;
      dialog.selectFile(QString::fromStdString((folder / name).string()));
      QMetaObject::invokeMethod(&dialog, "accept");
    });
  }

  // The next Qt box: its text, then the button.
  static void AnswerBox(const std::string& text, QMessageBox::StandardButton button,
                        const std::string& shot = {}) {
    OnNextModal<QMessageBox>([=](QMessageBox& box) {
      EXPECT_EQ(box.text().toStdString(), text);
      if (!shot.empty()) SaveShot(box, shot);
      QTest::mouseClick(box.button(button), Qt::LeftButton);
    });
  }

  TestProgram p_;
  std::string longName_;
  const fs::path site_ = fs::path(std::getenv("BRIXO_HOME")) / "現場" / "北斜面";
  std::string proposed_;
};

// The Word report of step 2: the stability dialog's Word出力, the report selection, then Qt's file
// dialog beside the document proposing the report's word and the case name cut to fit.
TEST_F(OutputSaveDialogTest, TheWordReportStartsBesideTheDocumentWithANameThatFits) {
  const auto qt = QtServices();
  ExpectModal<CCmdStabMultiFsDlg>([&](CCmdStabMultiFsDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    ExpectModal<CPrnWordMultiDlg>([&](CPrnWordMultiDlg& w) {
      Ctl<QCheckBox>(w, 3088)->setChecked(true);
      Ctl<QCheckBox>(w, 3089)->setChecked(true);
      AnswerFileDialog(site_, "多平面安定解析計算書_正常", ".docx", "OutputSaveDialog_word",
                       "Word 出力が完了しました。\nファイルを開きますか？");
      QTest::mouseClick(Ctl<QPushButton>(w, 3070), Qt::LeftButton);
    });
    QTest::mouseClick(Ctl<QPushButton>(d, 5436), Qt::LeftButton);
    QTest::mouseClick(Ctl<QPushButton>(d, 2), Qt::LeftButton);
  });
  p_.ClickFlowButton(1, kStabilityButton);
  ASSERT_FALSE(proposed_.empty());
  EXPECT_TRUE(fs::exists(site_ / proposed_)) << "the proposed name is one the file takes";
  EXPECT_EQ(proposed_.size(), kMaxFileNameBytes);
}

// The workbook: Qt's file dialog beside the document, then, once a workbook went into another
// folder, in that folder.
TEST_F(OutputSaveDialogTest, TheWorkbookStartsBesideTheDocumentThenWhereTheLastOneWent) {
  const fs::path books = site_ / "集計";
  fs::create_directories(books);
  const std::string done = "Excel 出力が完了しました。\nファイルを開きますか？";
  const auto qt = QtServices();
  AnswerFileDialog(site_, "各ブロックの安全率一覧_正常", ".xlsx", "OutputSaveDialog_excel", done,
                   books);
  EXPECT_EQ(p_.Send(FrameMsg::WM_APP_PRINT_EXCEL, 0), 1);
  EXPECT_TRUE(fs::exists(books / proposed_)) << "the proposed name is one the file takes";

  AnswerFileDialog(books, "各ブロックの安全率一覧_正常", ".xlsx", "OutputSaveDialog_excel_again",
                   done, site_);
  EXPECT_EQ(p_.Send(FrameMsg::WM_APP_PRINT_EXCEL, 0), 1);
}

// The CAD drawing: Qt's file dialog beside the document; a folder without rights (binding root
// too) is named as the reason in Qt's box, and the dialog stays open for another choice.
TEST_F(OutputSaveDialogTest, TheCadDrawingStartsBesideTheDocumentAndSaysWhyItCannotBeWritten) {
  const fs::path locked = site_ / "読取専用";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  ExpectModal<CCadOutputDlg>([&](CCadOutputDlg& dlg) {
    const auto qt = QtServices();
    const ScopedPermissionChecks checks;
    OnNextModal<QFileDialog>([&](QFileDialog& dialog) {
      EXPECT_EQ(QDir(dialog.directory()), QDir(QString::fromStdString(site_.string())));
      SaveShot(dialog, "OutputSaveDialog_cad");
      AnswerBox("CAD出力に失敗しました。\n" + (locked / "断面.dxf").string() +
                    "\nこのフォルダーに書き込む権限がありません。",
                QMessageBox::Ok, "OutputSaveDialog_cad_failed");
      dialog.selectFile(QString::fromStdString((locked / "断面.dxf").string()));
      QMetaObject::invokeMethod(&dialog, "accept");
    });
    QTest::mouseClick(Ctl<QPushButton>(dlg, 1), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    OnNextModal<QFileDialog>([&](QFileDialog& dialog) { dialog.reject(); });
    QTest::mouseClick(Ctl<QPushButton>(dlg, 1), Qt::LeftButton);
  });
  p_.Command(CMainFrame::kExportCad)->trigger();
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(locked));
}

}  // namespace

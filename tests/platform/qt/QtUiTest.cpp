// The Qt services behind Ui(), driven offscreen. The boxes and dialogs they run modal are found
// by a zero-time timer once their event loop runs; a box that is not there fails the test and
// whatever modal window is up is closed, so no test can hang.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/ReplacingFile.h"
#include "platform/UiRegistry.h"
#include "platform/qt/QtProgressWindow.h"
#include "platform/qt/QtUi.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

// ---- Message boxes ----

struct BoxCase {
  MsgButtons buttons;
  MsgIcon icon;
  QMessageBox::StandardButtons shown;
  QMessageBox::Icon qtIcon;
  QMessageBox::StandardButton first;
  QMessageBox::StandardButton pressed;
  MsgResult answer;
};

// Each row runs through the same services: the handler is queued before MessageBox is called, runs
// once the box's modal loop is up, and the click it makes ends that loop so the call can return
// the answer.
TEST(QtUiTest, AMessageBoxShowsItsCaptionTextButtonsAndIconAndAnswersTheButtonPressed) {
  // Three rows press a button other than the default (OkCancel presses Cancel while Ok stays
  // default), so an answer that only followed the default button would fail those rows.
  const BoxCase cases[] = {
      {MsgButtons::Ok, MsgIcon::Information, QMessageBox::Ok, QMessageBox::Information,
       QMessageBox::Ok, QMessageBox::Ok, MsgResult::Ok},
      {MsgButtons::OkCancel, MsgIcon::Warning, QMessageBox::Ok | QMessageBox::Cancel,
       QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Cancel, MsgResult::Cancel},
      {MsgButtons::YesNo, MsgIcon::Question, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::Question, QMessageBox::Yes, QMessageBox::No, MsgResult::No},
      {MsgButtons::YesNoCancel, MsgIcon::Question,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question,
       QMessageBox::Yes, QMessageBox::Yes, MsgResult::Yes},
      {MsgButtons::RetryCancel, MsgIcon::Error, QMessageBox::Retry | QMessageBox::Cancel,
       QMessageBox::Critical, QMessageBox::Retry, QMessageBox::Retry, MsgResult::Retry},
      {MsgButtons::AbortRetryIgnore, MsgIcon::None,
       QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::NoIcon,
       QMessageBox::Abort, QMessageBox::Ignore, MsgResult::Ignore},
  };
  QtUi ui;
  for (const BoxCase& c : cases) {
    OnNextModal<QMessageBox>([&c](QMessageBox& box) {
      EXPECT_EQ(box.windowTitle(), QStringLiteral("Brixo"));
      // The text holds markup on purpose: it must come back verbatim with the plain-text format,
      // so the tags show as characters rather than making the word bold.
      EXPECT_EQ(box.text(), QStringLiteral("<b>保存</b>しますか？")) << "shown as plain text";
      EXPECT_EQ(box.textFormat(), Qt::PlainText);
      EXPECT_EQ(box.standardButtons(), c.shown);
      EXPECT_EQ(box.icon(), c.qtIcon);
      // The default button is always the first of the set, which is what Enter presses in the next
      // test.
      EXPECT_EQ(box.defaultButton(), box.button(c.first));
      QTest::mouseClick(box.button(c.pressed), Qt::LeftButton);
    });
    // MessageBox blocks until the queued handler has clicked, and its answer must match the
    // clicked button, not the default.
    EXPECT_EQ(ui.MessageBox("<b>保存</b>しますか？", "Brixo", c.buttons, c.icon), c.answer);
  }
}

// With YesNoCancel, Return takes the default, which is Yes, and Escape maps to Cancel because the
// set holds a Cancel button.
TEST(QtUiTest, EnterInAMessageBoxPressesTheFirstButtonAndEscapeCancels) {
  QtUi ui;
  OnNextModal<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
  EXPECT_EQ(ui.MessageBox("?", "Brixo", MsgButtons::YesNoCancel, MsgIcon::Question),
            MsgResult::Yes);
  OnNextModal<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_EQ(ui.MessageBox("?", "Brixo", MsgButtons::YesNoCancel, MsgIcon::Question),
            MsgResult::Cancel);
}

// ---- The progress window ----

CQtProgressWindow* ShowingProgressWindow() {
  // The window is found as the application's active modal widget; qobject_cast gives null when
  // nothing is modal or the modal widget is of another class, which callers turn into a failed
  // assertion.
  return qobject_cast<CQtProgressWindow*>(QApplication::activeModalWidget());
}

// Looks a control up by its object name among all descendants; exactly one match is required, and
// otherwise the count is recorded as a failure and null is returned.
template <typename Control>
Control* Ctl(const QWidget& window, const char* id) {
  const QList<Control*> found = window.findChildren<Control*>(QString::fromLatin1(id));
  if (found.size() != 1) {
    ADD_FAILURE() << found.size() << " controls with the id " << id;
    return nullptr;
  }
  return found.front();
}

TEST(QtUiTest, TheProgressWindowShowsItsLinesAndBarAndBlocksEveryOtherWindow) {
  // A separate window with a button that counts its clicks, used to show whether application
  // modality lets input through.
  QWidget other;
  other.resize(200, 100);
  auto* button = new QPushButton(QStringLiteral("押す"), &other);
  button->setGeometry(10, 10, 80, 30);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
  other.show();
  // The click is sent to the window at the button's centre, as a user's click would arrive, so
  // modal blocking decides whether the button sees it.
  const auto clickOther = [&] {
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
  };

  QtUi ui;
  const std::unique_ptr<ProgressWindow> window = ui.CreateProgressWindow();
  EXPECT_FALSE(window->IsVisible()) << "hidden until shown";
  // The lines and range are set before Show and must still be shown once the dialog is up.
  window->SetLines("すべり面 3/10", "安全率の計算");
  // With a range of 0 to 200 the position 50 shows as the bar's value 50, not as a rescaled
  // percentage.
  window->SetRange(0, 200);
  window->SetPosition(50);
  window->Show();

  CQtProgressWindow* dialog = ShowingProgressWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
  // No parent: the window is not owned by any other window, which the main-window test further on
  // depends on.
  EXPECT_EQ(dialog->parent(), nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("計算中"));
  EXPECT_EQ(Ctl<QLabel>(*dialog, "2100")->text(), QStringLiteral("すべり面 3/10"));
  EXPECT_EQ(Ctl<QLabel>(*dialog, "2101")->text(), QStringLiteral("安全率の計算"));
  EXPECT_EQ(Ctl<QProgressBar>(*dialog, "2102")->value(), 50);
  EXPECT_EQ(window->RangeLow(), 0);
  EXPECT_EQ(window->RangeHigh(), 200);
  EXPECT_EQ(Ctl<QPushButton>(*dialog, "2")->text(), QStringLiteral("キャンセル"));

  // Same click before and after Hide: zero clicks while shown, one once hidden.
  clickOther();
  EXPECT_EQ(clicks, 0) << "the other window gets no input while the progress window shows";
  window->Hide();
  clickOther();
  EXPECT_EQ(clicks, 1) << "and gets it again once the window is gone";
}

// With cancel disabled the button is greyed, and neither Escape nor a close request may hide the
// window.
TEST(QtUiTest, WithCancelDisabledNothingCancels) {
  QtUi ui;
  const std::unique_ptr<ProgressWindow> window = ui.CreateProgressWindow();
  window->EnableCancel(false);
  window->Show();
  CQtProgressWindow* dialog = ShowingProgressWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Ctl<QPushButton>(*dialog, "2")->isEnabled());
  // Escape and close() are both tried, since a dialog can be dismissed either way.
  QTest::keyClick(dialog, Qt::Key_Escape);
  dialog->close();
  EXPECT_TRUE(window->IsVisible());
}

// The main window deletes itself on close; the progress window, having no parent, must survive
// that.
TEST(QtUiTest, ClosingTheMainWindowDuringARunDeletesTheProgressWindowOnce) {
  QtUi ui;
  auto* frame = new QMainWindow;
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->show();
  const std::unique_ptr<ProgressWindow> window = ui.CreateProgressWindow();
  window->Show();
  const QPointer<CQtProgressWindow> dialog = ShowingProgressWindow();
  ASSERT_FALSE(dialog.isNull());

  frame->close();
  // Runs the closed frame's deferred deletion now, so the frame is really destroyed before the
  // checks instead of at some later event loop turn.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(dialog.isNull()) << "the run's window outlives the main window";
  EXPECT_TRUE(window->IsVisible());

  // Whatever destroys the window behind the run's back, the run sees a cancel and its end
  // deletes nothing twice.
  delete dialog.data();
  // After the dialog is deleted from outside, IsVisible reports false, and the following calls,
  // together with the destruction of the owning pointer at scope end, must not touch the deleted
  // dialog.
  EXPECT_FALSE(window->IsVisible());
  window->SetLines("a", "b");
  window->SetPosition(3);
}

// ---- Frame messages, wait cursor ----

TEST(QtUiTest, FrameMessagesGoSynchronouslyToTheRegisteredReceiver) {
  QtUi ui;
  // Before any receiver is registered, sending answers 0.
  EXPECT_EQ(ui.SendToFrame(FrameMsg::WM_APP_REDRAW, 0, 0), 0) << "no frame yet";
  std::vector<FrameMsg> received;
  ui.SetFrameReceiver([&](FrameMsg message, std::uintptr_t wParam, std::intptr_t lParam) {
    received.push_back(message);
    // The receiver's answer is built from both parameters, so wParam 1 and lParam 2 give 12,
    // proving both reach it and the result comes back.
    return static_cast<std::intptr_t>(wParam) * 10 + lParam;
  });
  EXPECT_EQ(ui.SendToFrame(FrameMsg::WM_CMD_STAB_BLOCK_CLOSE, 1, 2), 12);
  EXPECT_EQ(received, std::vector<FrameMsg>{FrameMsg::WM_CMD_STAB_BLOCK_CLOSE});
}

// Begin and End keep a count: an End with nothing open is ignored, two Begins need two Ends before
// the override cursor goes, and a Begin still open when the services are destroyed is undone then.
TEST(QtUiTest, WaitCursorsNest) {
  {
    QtUi ui;
    ui.EndWaitCursor();  // one too many: ignored
    ui.BeginWaitCursor();
    ui.BeginWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.EndWaitCursor();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    ui.EndWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ui.BeginWaitCursor();
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the services take theirs back";
}

// ---- Clipboard, viewer, input box ----

TEST(QtUiTest, TheClipboardHoldsTheText) {
  QtUi ui;
  // Cleared first so that an empty clipboard is seen as no text at all.
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(ui.ClipboardText(), std::nullopt);
  // Tabs, newlines and kanji must round-trip unchanged, both through the services and on the
  // system clipboard.
  EXPECT_TRUE(ui.SetClipboardText("1.000\t2.5\n表土\t18.0\n"));
  EXPECT_EQ(ui.ClipboardText(), "1.000\t2.5\n表土\t18.0\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1.000\t2.5\n表土\t18.0\n"));
}

// Stands in for the desktop's file handler: QDesktopServices calls the slot named Open for each
// file URL, and the URLs are recorded instead of being opened.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  std::vector<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened.push_back(url); }
};

TEST(QtUiTest, AFileOpensInTheDesktopsViewerOnlyWhenItExists) {
  const QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath(QStringLiteral("報告書.docx"));
  // An empty file is enough; only its existence matters.
  QFile(file).open(QIODevice::WriteOnly);
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
  QtUi ui;
  EXPECT_TRUE(ui.OpenInViewer(QFile::encodeName(file).toStdString()));
  // A path that does not exist answers false and reaches no handler.
  EXPECT_FALSE(ui.OpenInViewer(QFile::encodeName(file + "x").toStdString()));
  // Unregistered before the catcher goes out of scope, so no later open reaches a destroyed
  // object.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  // Exactly one URL, the existing file's, reached the handler.
  EXPECT_EQ(catcher.opened, std::vector<QUrl>{QUrl::fromLocalFile(file)});
}

TEST(QtUiTest, TheInputBoxAsksWithItsCaptionAndPrompt) {
  QtUi ui;
  OnNextModal<QInputDialog>([](QInputDialog& box) {
    EXPECT_EQ(box.windowTitle(), QStringLiteral("地層境界の追加"));
    EXPECT_EQ(box.labelText(), QStringLiteral("名前"));
    EXPECT_EQ(box.textValue(), QStringLiteral("層1"));
    box.setTextValue(QStringLiteral("層2"));
    box.accept();
  });
  // Accepted, the edited text comes back; rejected, the answer is empty rather than the proposed
  // text.
  EXPECT_EQ(ui.InputBox("名前", "地層境界の追加", "層1"), "層2");
  OnNextModal<QInputDialog>([](QInputDialog& box) { box.reject(); });
  EXPECT_EQ(ui.InputBox("名前", "地層境界の追加", "層1"), std::nullopt);
}

// ---- File dialogs ----

TEST(QtUiTest, FileFiltersBecomeQtNameFilters) {
  // From the table: a pattern list joined by semicolons becomes space-separated and is added in
  // brackets when the description lacks it ("CSV|*.csv;*.txt" gives "CSV (*.csv *.txt)"), "*.*"
  // becomes "*", and an entry with an empty description or no pattern gives no filter.
  const std::pair<const char*, QStringList> cases[] = {
      {"土質設定ファイル (*.sxg)|*.sxg||", {QStringLiteral("土質設定ファイル (*.sxg)")}},
      {"CSV|*.csv;*.txt|すべてのファイル (*.*)|*.*||",
       {QStringLiteral("CSV (*.csv *.txt)"), QStringLiteral("すべてのファイル (*)")}},
      {"Word (*.docx)|*.docx", {QStringLiteral("Word (*.docx)")}},  // without the closing "||"
      {"|*.dxf||", {}},
      {"", {}},
      {"名前だけ", {}},
  };
  for (const auto& [filter, expected] : cases) {
    EXPECT_EQ(NameFilters(filter), expected) << filter;
  }
}

TEST(QtUiTest, AnOpenDialogOffersTheFiltersInTheFolderAndReturnsTheChosenFile) {
  const QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString existing = folder.filePath(QStringLiteral("現場.sxg"));
  QFile(existing).open(QIODevice::WriteOnly);
  // Paths are passed in the native byte form of the names, as the services take them.
  const std::filesystem::path folderPath = QFile::encodeName(folder.path()).toStdString();
  QtUi ui;

  OnNextModal<QFileDialog>([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("土質設定ファイル (*.sxg)")});
    EXPECT_EQ(QDir(dialog.directory()), QDir(folder.path()));
    dialog.selectFile(existing);
    static_cast<QDialog&>(dialog).accept();  // as the Open button does
  });
  // The single filter, the folder and the chosen file must reach the dialog and come back as the
  // same native path.
  EXPECT_EQ(ui.FileDialog(FileDialogKind::Open,
                          {"土質設定ファイル (*.sxg)|*.sxg||", "sxg", folderPath, "*.sxg"}),
            std::filesystem::path(QFile::encodeName(existing).toStdString()));

  OnNextModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(ui.FileDialog(FileDialogKind::Open, {"CSV|*.csv||", "csv", folderPath, ""}),
            std::nullopt);
}

// The names the file dialog lists in its folder once it has read at least `entries` of them,
// sorted, one a line.
std::string ListedNames(QFileDialog& dialog, int entries) {
  // Relies on the Qt-drawn dialog's internal list view, found by its object name.
  const QListView* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
  if (list == nullptr || list->model() == nullptr) {
    ADD_FAILURE() << "the dialog has no list of its folder";
    return {};
  }
  const QAbstractItemModel& model = *list->model();
  // The folder is read on a thread of the dialog's own; its entries come in as events, those of
  // one folder together.
  EXPECT_TRUE(QTest::qWaitFor([&] { return model.rowCount(list->rootIndex()) >= entries; }));
  QTest::qWait(100);
  QStringList names;
  for (int row = 0; row < model.rowCount(list->rootIndex()); ++row) {
    names << model.index(row, 0, list->rootIndex()).data().toString();
  }
  // Sorted so the expected string does not depend on the model's row order.
  names.sort();
  return names.join('\n').toStdString();
}

// A save at work, and one that was killed, keeps a temporary folder beside its document until it
// ends or the next save of the document: the open dialog lists the user's documents and folders
// but never that folder, whichever kind of file it offers.
TEST(QtUiTest, AnOpenDialogListsNoTemporaryFolderOfASave) {
  const QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile(folder.filePath(QStringLiteral("斜面.qxmd"))).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("現場")));
  const std::filesystem::path folderPath = QFile::encodeName(folder.path()).toStdString();
  std::error_code error;
  const std::unique_ptr<ReplacingFile> saving =
      ReplacingFile::Create(folderPath / "斜面.qxmd", error);
  ASSERT_NE(saving, nullptr) << error.message();
  // The document, the subfolder and the save's hidden temporary folder: three entries, so the test
  // is only meaningful while the temporary folder exists.
  ASSERT_EQ(
      QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
      3)
      << "the save's temporary folder is not beside the document";
  QtUi ui;
  // Under "All Files" every name matches the pattern, so the temporary folder must be left out by
  // the dialog itself and not by the filter.
  for (const char* offered : {"文書 (*.qxmd)", "All Files (*)"}) {
    SCOPED_TRACE(offered);
    OnNextModal<QFileDialog>([offered](QFileDialog& dialog) {
      dialog.selectNameFilter(QString::fromUtf8(offered));
      // Only the document and the user's folder are listed.
      EXPECT_EQ(ListedNames(dialog, 2), "斜面.qxmd\n現場");
      dialog.reject();
    });
    ui.FileDialog(FileDialogKind::Open,
                  {"文書 (*.qxmd)|*.qxmd|All Files (*.*)|*.*||", "qxmd", folderPath, ""});
  }
}

TEST(QtUiTest, ASaveDialogProposesTheNameAndAddsTheDefaultExtension) {
  const QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::filesystem::path folderPath = QFile::encodeName(folder.path()).toStdString();
  QtUi ui;
  OnNextModal<QFileDialog>([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("xlsx"));
    // The proposed name is preselected inside the given folder.
    EXPECT_EQ(dialog.selectedFiles(), QStringList{QDir(folder.path()).filePath("結果.xlsx")});
    dialog.selectFile(QStringLiteral("結果2"));
    static_cast<QDialog&>(dialog).accept();  // as the Save button does
  });
  // The name typed without an extension gets the default one, so "結果2" comes back as 結果2.xlsx in
  // the folder.
  EXPECT_EQ(
      ui.FileDialog(FileDialogKind::Save, {"Excel|*.xlsx||", "xlsx", folderPath, "結果.xlsx"}),
      folderPath / "結果2.xlsx");
}

}  // namespace

#include "QtUiTest.moc"

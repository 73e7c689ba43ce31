/*
 * Replaces modal dialogs with a first-in, first-out queue of scripts. ExpectModalScript queues a
 * script, and RunScripted, installed as the modal runner at each test start, takes the next one,
 * checks the dialog's exact type, runs the script and returns the result. QtTestListener resets
 * the settings folder, the clipboard and the queue for each test. At the end it reports unused
 * scripts and surviving top-level widgets. FailOnWarning turns Qt warnings into test failures. The
 * other helpers type keys, activate windows, run outside programs and save screenshots, with
 * TestHome as the default folder.
 */
#include "tests/support/qt/QtTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "platform/qt/ModalRunner.h"
#include "tests/support/OutsideProgram.h"

namespace {

// The type is compared against the dialog's dynamic type; className serves only the failure
// messages.
struct ModalScript {
  const std::type_info* type;
  std::string className;
  std::function<void(QDialog&)> script;
};

// A single function-local queue serves every test; the listener empties it at each test's start
// and end.
std::deque<ModalScript>& Scripts() {
  static std::deque<ModalScript> scripts;
  return scripts;
}

int RunScripted(QDialog& dialog) {
  const char* shown = dialog.metaObject()->className();
  if (Scripts().empty()) {
    ADD_FAILURE() << "modal dialog " << shown << " was run, but no test script expected it";
    return QDialog::Rejected;
  }
  // The script is used up before the type check, so a dialog of the wrong type still consumes it,
  // and later dialogs are matched against later scripts.
  const ModalScript next = std::move(Scripts().front());
  Scripts().pop_front();
  // An exact match: a subclass of the expected class counts as a mismatch.
  if (typeid(dialog) != *next.type) {
    ADD_FAILURE() << "modal dialog " << shown << " was run where the test expected "
                  << next.className;
    return QDialog::Rejected;
  }
  // open() shows the dialog and returns at once, so the script runs without a nested event loop.
  dialog.open();
  next.script(dialog);
  if (dialog.isVisible()) {
    ADD_FAILURE() << "the script of " << shown << " left the dialog open";
    // Rejecting hides the dialog and makes its result Rejected.
    dialog.reject();
  }
  return dialog.result();
}

// Notices of the offscreen platform that say nothing about the code under test.
bool IsPlatformNotice(const QString& message) {
  // Each notice matches as a substring anywhere in the message.
  static const QStringList notices = {
      QStringLiteral("This plugin does not support"),
      QStringLiteral("propagateSizeHints"),
  };
  for (const QString& notice : notices) {
    if (message.contains(notice)) return true;
  }
  return false;
}

void FailOnWarning(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || IsPlatformNotice(message)) return;
  const QByteArray text = message.toUtf8();
  // A fatal message is printed and aborts the process instead of becoming a test failure.
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "Qt fatal: %s\n", text.constData());
    std::abort();
  }
  // Outside a running test there is no test to fail, so the warning only goes to stderr.
  if (testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
    ADD_FAILURE() << "Qt warning: " << text.constData();
  } else {
    std::fprintf(stderr, "Qt warning outside a test: %s\n", text.constData());
  }
}

std::filesystem::path TestHome() {
  const char* home = std::getenv("BRIXO_HOME");
  return home != nullptr ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

}  // namespace

void ExpectModalScript(const std::type_info& type, const char* className,
                       std::function<void(QDialog&)> script) {
  Scripts().push_back(ModalScript{&type, className, std::move(script)});
}

void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    // ASCII characters go through keyClick. Other characters are sent as a key event carrying the
    // character as text, with an unknown key code.
    if (c.unicode() < 0x80) {
      QTest::keyClick(widget, static_cast<char>(c.unicode()));
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

::testing::AssertionResult ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) {
    return ::testing::AssertionFailure() << "the window did not become active";
  }
  return ::testing::AssertionSuccess();
}

OutsideProcess RunOutsideProcess(const QString& program, const QStringList& arguments, int msecs) {
  OutsideProcess run;
  // When outside programs may not be started, the result keeps ended false and exitCode -1.
  if (!MayStartOutsidePrograms()) return run;
  QProcess process;
  process.start(program, arguments);
  // A timeout or a crash leaves ended false; the exit code and the output are read in every case.
  run.ended = process.waitForFinished(msecs) && process.exitStatus() == QProcess::NormalExit;
  run.exitCode = process.exitCode();
  run.output = process.readAllStandardOutput();
  run.errors = process.readAllStandardError();
  return run;
}

void SaveShot(QWidget& widget, const std::string& name) { SaveShot(widget, name, widget.rect()); }

void SaveShot(QWidget& widget, const std::string& name, const QRect& part) {
  const char* folder = std::getenv("BRIXO_SCREENSHOTS");
  const std::filesystem::path dir =
      folder != nullptr && *folder != '\0' ? std::filesystem::path(folder) : TestHome() / "shots";
  std::error_code error;
  // A failure to create the folder is not reported here; only the failed save below reports it.
  std::filesystem::create_directories(dir, error);
  const std::filesystem::path file = dir / (name + ".png");
  EXPECT_TRUE(widget.grab(part).save(QString::fromStdString(file.string()), "PNG"))
      << "cannot write " << file;
}

void QtTestListener::OnTestStart(const testing::TestInfo& /*test*/) {
  const QString settings = QString::fromStdString((TestHome() / "settings").string());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
  // Native and INI settings both point to the same folder under TestHome, so no test reads or
  // writes the user's settings.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings);
  QGuiApplication::clipboard()->clear();
  Scripts().clear();
  InstallModalRunner(&RunScripted);
}

void QtTestListener::OnTestEnd(const testing::TestInfo& /*test*/) {
  for (const ModalScript& left : Scripts()) {
    ADD_FAILURE() << "an expected modal dialog " << left.className << " was never run";
  }
  Scripts().clear();
  InstallModalRunner(nullptr);

  // Widgets already queued by deleteLater are destroyed first, so they do not count as survivors.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QWidgetList left = QApplication::topLevelWidgets();
  for (QWidget* widget : left) {
    ADD_FAILURE() << "a top-level widget outlived the test: " << widget->metaObject()->className()
                  << " \"" << widget->objectName().toStdString() << '"';
  }
  qDeleteAll(left);  // so that the next test starts clean all the same
}

void InstallQtMessageHandler() { qInstallMessageHandler(&FailOnWarning); }

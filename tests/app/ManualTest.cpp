// The user's texts beside the program: ヘルプ → 取り扱い説明書 (PDF) opens the manual the build
// made, バージョン情報 → Readme表示 opens the user's read-me, and each says so when no program can
// show its file; the manual's source names only images
// that are there; the built PDF embeds its Japanese face and holds every chapter (read back with
// poppler's pdffonts and pdftotext).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextDocument>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/frame/AboutDlg.h"
#include "app/frame/MainFrame.h"
#include "core/base/AppIdentity.h"
#include "platform/qt/QtUi.h"
#include "tests/app/TestProgram.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"
#include "tools/manual/ManualDocument.h"

namespace {

namespace fs = std::filesystem;

const fs::path kProgramDir = BRIXO_PROGRAM_DIR;
const fs::path kManualPdf = kProgramDir / "SystemData" / "manual.pdf";

fs::path TestFolder() { return fs::path(std::getenv("BRIXO_HOME")); }

QString ReadText(const fs::path& file) {
  QFile in(QString::fromStdString(file.string()));
  return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

void WriteText(const fs::path& file, const QString& text) {
  QFile out(QString::fromStdString(file.string()));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(text.toUtf8());
}

// What the program prints on its standard output, run on the manual.
QString OutputOf(const char* program, const QStringList& arguments) {
  QProcess process;
  EXPECT_TRUE(RunOutsideProcess(process, QString::fromUtf8(program), arguments)) << program;
  EXPECT_EQ(process.exitCode(), 0) << program;
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Text as a search compares it: NFKC (the PDF's text layer names a few ideographs by their
// compatibility forms, such as the radical ⽂ for 文) and white space as single blanks.
QString Searchable(const QString& text) {
  return text.normalized(QString::NormalizationForm_KC).simplified();
}

std::string Listed(const QStringList& names) { return names.join(QLatin1Char(' ')).toStdString(); }

std::optional<Manual> ReadTheManual() {
  return ReadManual(QStringLiteral(BRIXO_MANUAL_SOURCE), QStringLiteral(BRIXO_PROJECT_VERSION));
}

TEST(HelpMenu, TheManualItemOpensTheManualBesideTheProgram) {
  ASSERT_TRUE(fs::is_regular_file(kManualPdf)) << kManualPdf;
  TestProgram p;
  QAction* manual = p.Command(CMainFrame::kManual);
  p.Frame().SetProgramFolder(TestFolder());
  EXPECT_FALSE(manual->isEnabled()) << "a program folder without the manual";

  p.Frame().SetProgramFolder(kProgramDir);
  ASSERT_TRUE(manual->isEnabled());
  EXPECT_EQ(manual->text().toStdString(), "取り扱い説明書 (PDF)");
  TestUi().ExpectOpenInViewer(true);
  manual->trigger();
  ASSERT_EQ(TestUi().ViewerOpens().size(), 1U);
  EXPECT_EQ(TestUi().ViewerOpens()[0], kManualPdf);
}

TEST(HelpMenu, ReadmeShowsTheUsersReadmeOfThisVersion) {
  TestProgram p;
  p.Frame().SetProgramFolder(kProgramDir);
  ExpectModal<CAboutDlg>([](CAboutDlg& d) {
    TestUi().ExpectOpenInViewer(true);
    Ctl<QPushButton>(d, CAboutDlg::kIdReadme)->click();
    Ctl<QPushButton>(d, 1)->click();
  });
  p.Command(CMainFrame::kAppAbout)->trigger();
  ASSERT_EQ(TestUi().ViewerOpens().size(), 1U);
  const fs::path readme = TestUi().ViewerOpens()[0];
  EXPECT_EQ(readme, kProgramDir / "Readme.txt");

  // The user's text in Japanese, not the developers' README: the version, how to start, where
  // the manual is, what the program does not do.
  const QString text = ReadText(readme);
  EXPECT_TRUE(text.contains(QString::fromStdString("Version " + GetAppVersion(2)))) << readme;
  for (const char* part : {"■ 起動のしかた", "■ 取り扱い説明書", "SystemData/manual.pdf",
                           "■ このプログラムがしないこと"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
  }
  EXPECT_FALSE(text.contains(QStringLiteral("## Commands")));
}

void OpenTheManual(TestProgram& p) { p.Command(CMainFrame::kManual)->trigger(); }

void OpenTheReadme(TestProgram& p) {
  ExpectModal<CAboutDlg>([](CAboutDlg& d) {
    Ctl<QPushButton>(d, CAboutDlg::kIdReadme)->click();
    Ctl<QPushButton>(d, 1)->click();
  });
  p.Command(CMainFrame::kAppAbout)->trigger();
}

constexpr const char* kNoProgram = "このファイルを開くプログラムを起動できませんでした。\n";

// On a desktop that can start no program to show a file (no PDF viewer, no launcher), each Help
// item says so and names the file; a read-me that is gone is named as gone.
TEST(HelpMenu, AnItemWhoseFileCannotBeShownSaysSoAndNamesTheFile) {
  const struct {
    const char* name;
    void (*open)(TestProgram&);
    fs::path folder;
    fs::path file;
    const char* says;
  } cases[] = {
      {"manual", OpenTheManual, kProgramDir, kManualPdf, kNoProgram},
      {"readme", OpenTheReadme, kProgramDir, kProgramDir / "Readme.txt", kNoProgram},
      {"readme gone", OpenTheReadme, TestFolder(), TestFolder() / "Readme.txt",
       "ファイルが見つかりません。\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram p;
    p.Frame().SetProgramFolder(c.folder);
    TestUi().ExpectOpenInViewer(false);
    TestUi().ExpectMessageBox(MsgResult::Ok, c.says + c.file.string());
    c.open(p);
    ASSERT_FALSE(TestUi().ViewerOpens().empty());
    EXPECT_EQ(TestUi().ViewerOpens().back(), c.file);
    ASSERT_FALSE(TestUi().MessageBoxes().empty());
    EXPECT_EQ(TestUi().MessageBoxes().back().caption, "エラー");
  }
}

// The box as the program shows it, on a desktop whose viewer never starts.
TEST(HelpMenu, TheManualsBoxWithoutAViewerIsShownByTheProgram) {
  class QtUiWithoutViewer : public QtUi {
   public:
    bool OpenInViewer(const fs::path& /*file*/) override { return false; }
  };
  TestProgram p;
  p.Frame().SetProgramFolder(kProgramDir);
  const WithQtUi qt(std::make_unique<QtUiWithoutViewer>());
  bool shown = false;
  OnNextModal<QMessageBox>([&shown](QMessageBox& box) {
    shown = true;
    EXPECT_EQ(box.text().toStdString(), kNoProgram + kManualPdf.string());
    EXPECT_EQ(box.windowTitle().toStdString(), "エラー");
    SaveShot(box, "HelpMenu-manual-without-viewer");
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  });
  OpenTheManual(p);
  EXPECT_TRUE(shown);
}

TEST(Manual, EveryImageItNamesIsAScreenshotItShows) {
  const std::optional<Manual> manual = ReadTheManual();
  ASSERT_TRUE(manual);
  EXPECT_GE(manual->images.size(), 12);
  EXPECT_EQ(Listed(MissingImages(*manual)), "");
}

// A screenshot removed from the images, or named without a caption (which Qt's Markdown reader
// leaves out without a word), is found; a sound reference is not.
TEST(Manual, AMissingOrUnshownImageIsFound) {
  const fs::path images = TestFolder() / "images";
  fs::create_directories(images);
  fs::copy_file(fs::path(BRIXO_MANUAL_SOURCE).parent_path() / "images" / "soil.png",
                images / "soil.png");
  WriteText(TestFolder() / "manual.md", QStringLiteral("# 題\n\n"
                                                       "![図 1](images/soil.png)\\\n図 1\n\n"
                                                       "![図 2](images/gone.png)\\\n図 2\n\n"
                                                       "![](images/soil.png)\n"));
  const std::optional<Manual> manual =
      ReadManual(QString::fromStdString((TestFolder() / "manual.md").string()), "1");
  ASSERT_TRUE(manual);
  EXPECT_EQ(Listed(manual->images), "images/soil.png images/gone.png images/soil.png");
  // The unshown reference names an image that another reference shows: it is found by its count.
  EXPECT_EQ(Listed(MissingImages(*manual)), "images/gone.png images/soil.png");
}

TEST(ManualOutsideTest, ThePdfEmbedsTheJapaneseFaceAndHoldsEveryChapter) {
  const QString pdf = QString::fromStdString(kManualPdf.string());
  const QStringList fonts = OutputOf(BRIXO_PDFFONTS, {pdf}).split(QLatin1Char('\n'));
  bool embedded = false;
  for (const QString& line : fonts) {
    const QStringList columns = line.simplified().split(QLatin1Char(' '));
    // name, type (several words), encoding, emb, sub, uni, object, generation
    if (columns.size() >= 7 && columns.front() == QStringLiteral("NotoSansCJKjp-Regular")) {
      embedded = columns.at(columns.size() - 5) == QStringLiteral("yes");
    }
  }
  EXPECT_TRUE(embedded) << fonts.join(QLatin1Char('\n')).toStdString();

  const QString text = Searchable(OutputOf(BRIXO_PDFTOTEXT, {pdf, QStringLiteral("-")}));
  const std::optional<Manual> manual = ReadTheManual();
  ASSERT_TRUE(manual);
  const QStringList chapters = ManualChapters(*manual->document);
  EXPECT_EQ(chapters.size(), 15);  // the title and fourteen chapters
  for (const QString& chapter : chapters) {
    EXPECT_TRUE(text.contains(Searchable(chapter))) << chapter.toStdString();
  }
}

}  // namespace

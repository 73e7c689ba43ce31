// The user's texts beside the program: ヘルプ → 取り扱い説明書 (PDF) opens the manual the build
// made, バージョン情報 → Readme表示 opens the user's read-me, and each says so when no program can
// show its file; the manual's source names only images that are there; the built PDF embeds its
// Japanese face, its text layer holds the characters of the source, its contents, bookmarks and
// links lead to the pages of their sections, and each screenshot stands on the page of its caption
// (read back with poppler's pdffonts, pdftotext and pdfimages, and with qpdf).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextDocument>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
  const OutsideProcess run = RunOutsideProcess(QString::fromUtf8(program), arguments);
  EXPECT_TRUE(run.ended) << program;
  EXPECT_EQ(run.exitCode, 0) << program;
  return QString::fromUtf8(run.output);
}

// Text as a search compares it: without white space (Japanese lines break anywhere, and pdftotext
// ends each line), every other character as it is (a reader's search or copy gets the characters
// of the text layer, not a normalised form).
QString Searchable(QString text) {
  return text.removeIf([](QChar c) { return c.isSpace(); });
}

// The text layer of the PDF, or of its page (1 for the first).
QString PdfText(const QString& pdf, std::optional<int> page = std::nullopt) {
  QStringList arguments;
  if (page) {
    arguments << QStringLiteral("-f") << QString::number(*page) << QStringLiteral("-l")
              << QString::number(*page);
  }
  return OutputOf(BRIXO_PDFTOTEXT, arguments << pdf << QStringLiteral("-"));
}

QString ManualPdf() { return QString::fromStdString(kManualPdf.string()); }

QJsonObject QpdfJson(const QString& key) {
  return QJsonDocument::fromJson(
             OutputOf(BRIXO_QPDF,
                      {QStringLiteral("--json"), QStringLiteral("--json-key=") + key, ManualPdf()})
                 .toUtf8())
      .object();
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
    EXPECT_EQ(TestUi().LastMessageBox().caption, "エラー");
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

const fs::path kBuildsFaces = BRIXO_MANUAL_FACES;

// A folder of faces as the build's, one of them replaced.
fs::path FacesWith(const std::string& face, const std::optional<fs::path>& replacement) {
  const fs::path faces = TestFolder() / "faces";
  fs::create_directories(faces);
  for (const fs::directory_entry& entry : fs::directory_iterator(kBuildsFaces)) {
    if (entry.path().filename() != face)
      fs::copy_file(entry.path(), faces / entry.path().filename());
  }
  if (replacement) fs::copy_file(*replacement, faces / face);
  return faces;
}

QString QtPath(const fs::path& path) { return QString::fromStdString(path.string()); }

// The build prints the manual in the Japanese members of Noto CJK only, told by their names: a
// face missing or made from another member of the collection is refused, naming the file.
TEST(Manual, FacesOtherThanTheJapaneseMembersAreRefused) {
  const struct {
    const char* name;
    std::optional<fs::path> regular;  // in place of BrixoManualSans-Regular.otf
    std::string before;               // the reason, before and after the face's path
    std::string after;
  } cases[] = {
      {"missing", std::nullopt, "cannot read the face ", ""},
      {"the bold member", kBuildsFaces / "BrixoManualSans-Bold.otf", "the face ",
       " is NotoSansCJKjp-Bold, not the Japanese face NotoSansCJKjp-Regular"},
  };
  for (const auto& c : cases) {
    const fs::path faces = FacesWith("BrixoManualSans-Regular.otf", c.regular);
    QString error;
    EXPECT_FALSE(LoadManualFaces(QtPath(faces), &error)) << c.name;
    EXPECT_EQ(error.toStdString(),
              c.before + (faces / "BrixoManualSans-Regular.otf").string() + c.after);
    fs::remove_all(faces);
  }
}

// A manual of its contents and three chapters whose first two hold a few lines each: laid out,
// the second and the third chapter move up under the short chapter before them, one page break
// a pass, and the contents, which start without page numbers, take those of the chapters.
QString ShortManualSource() {
  QString source = QStringLiteral("# 説明書\n\n@CONTENTS@\n\n");
  for (int chapter = 1; chapter <= 3; ++chapter) {
    source += QStringLiteral("# %1　第 %1 章\n\n## %1.1　節\n\n").arg(chapter);
    source += QStringLiteral("この章の本文です。\n\n").repeated(chapter == 3 ? 40 : 3);
  }
  return source;
}

// The build refuses a manual whose layout has not settled within its passes: page breaks that
// still moved in the last pass of a layout, or contents' page numbers that still changed in the
// last layout. Laid out in the build's faces, the short manual above needs more than one of
// either, and settles within the passes the build gives.
TEST(Manual, ALayoutThatHasNotSettledWithinItsPassesIsRefused) {
  QString error;
  ASSERT_TRUE(LoadManualFaces(QtPath(kBuildsFaces), &error)) << error.toStdString();
  const fs::path source = TestFolder() / "manual.md";
  WriteText(source, ShortManualSource());
  const auto read = [&source] { return ReadManual(QtPath(source), QStringLiteral("1.0")); };
  const struct {
    LayoutPasses passes;
    const char* reason;
  } cases[] = {
      {{.breaks = 1},
       "the page layout has not settled: a page break still moved in pass 1, the last"},
      {{.contents = 1},
       "the contents' page numbers have not settled: they still changed in layout 1, the last"},
  };
  for (const auto& c : cases) {
    const std::optional<Manual> manual = read();
    ASSERT_TRUE(manual);
    error.clear();
    EXPECT_FALSE(LayOutManualPages(*manual->document, &error, c.passes)) << c.reason;
    EXPECT_EQ(error.toStdString(), c.reason);
  }
  const std::optional<Manual> manual = read();
  ASSERT_TRUE(manual);
  EXPECT_TRUE(LayOutManualPages(*manual->document, &error)) << error.toStdString();
}

// Made from the Korean members of the collection (make-manual-faces' own make_face given their
// index), the faces are refused: the build names the face and writes no manual.
TEST(ManualOutsideTest, TheBuildRefusesTheKoreanMembersOfTheCollection) {
  const fs::path korean = TestFolder() / "korean.otf";
  const QString makeFace = QStringLiteral(
      "import runpy, sys\n"
      "runpy.run_path(sys.argv[1])['make_face']('NotoSansCJK-Regular.ttc', 1, 'Brixo Manual Sans',"
      " sys.argv[2])\n");
  const OutsideProcess made = RunOutsideProcess(
      QStringLiteral(BRIXO_SYSTEM_PYTHON3),
      {QStringLiteral("-c"), makeFace, QStringLiteral(BRIXO_MAKE_MANUAL_FACES), QtPath(korean)},
      120000);
  ASSERT_TRUE(made.ended && made.exitCode == 0) << made.errors.toStdString();
  const fs::path faces = FacesWith("BrixoManualSans-Regular.otf", korean);
  const fs::path pdf = TestFolder() / "manual.pdf";
  const OutsideProcess build =
      RunOutsideProcess(QStringLiteral(BRIXO_MAKE_MANUAL),
                        {QStringLiteral(BRIXO_MANUAL_SOURCE), QStringLiteral(BRIXO_PROJECT_VERSION),
                         QtPath(faces), QtPath(pdf)});
  EXPECT_TRUE(build.ended);
  EXPECT_EQ(build.exitCode, 1);
  EXPECT_NE(build.errors.toStdString().find("BrixoManualSans-Regular.otf is NotoSansCJKkr-Regular, "
                                            "not the Japanese face NotoSansCJKjp-Regular"),
            std::string::npos)
      << build.errors.toStdString();
  EXPECT_FALSE(fs::exists(pdf));
}

TEST(ManualOutsideTest, ThePdfEmbedsTheJapaneseFace) {
  const QStringList fonts = OutputOf(BRIXO_PDFFONTS, {ManualPdf()}).split(QLatin1Char('\n'));
  bool embedded = false;
  for (const QString& line : fonts) {
    const QStringList columns = line.simplified().split(QLatin1Char(' '));
    // name, type (several words), encoding, emb, sub, uni, object, generation
    if (columns.size() >= 7 && columns.front() == QStringLiteral("NotoSansCJKjp-Regular")) {
      embedded = columns.at(columns.size() - 5) == QStringLiteral("yes");
    }
  }
  EXPECT_TRUE(embedded) << fonts.join(QLatin1Char('\n')).toStdString();
}

// The text a paragraph of the source prints: the Markdown markup the manual uses taken away (a
// heading's #, a list item's marker, a table's pipes and rule, **, `, <sup> and <sub>, a backslash
// before the ASCII punctuation it escapes and one that breaks a line), every other character as
// written. An
// image's line prints no text (its caption is the line after it), nor does the contents' marker.
// A table row or a list item is a paragraph of its own.
const QRegularExpression kTableRule(QStringLiteral(R"(^\|[-| ]+\|$)"));

QString Unmarked(QString text) {
  static const QRegularExpression kEscaped(QStringLiteral(R"(\\([!-/:-@[-`{-~]))"));
  for (const char* markup : {"<sup>", "</sup>", "<sub>", "</sub>", "**", "`"}) {
    text.remove(QString::fromUtf8(markup));
  }
  text.replace(kEscaped, QStringLiteral("\\1"));
  return Searchable(text);
}

QStringList PrintedParagraphs(QString source) {
  source.replace(QStringLiteral("@VERSION@"), QStringLiteral(BRIXO_PROJECT_VERSION));
  static const QRegularExpression kListMarker(QStringLiteral(R"(^(- |\d+\. ))"));
  static const QRegularExpression kHeading(QStringLiteral(R"(^#+ )"));
  QStringList paragraphs;
  QString paragraph;
  const auto close = [&] {
    if (!paragraph.isEmpty()) paragraphs.append(Unmarked(paragraph));
    paragraph.clear();
  };
  for (QString line : source.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\\'))) line.chop(1);  // a line break within the paragraph
    const bool ownLine =
        line.startsWith(QLatin1Char('|')) || line.contains(kListMarker) || line.contains(kHeading);
    if (line.trimmed().isEmpty() || ownLine || line.startsWith(QStringLiteral("!["))) close();
    if (line.startsWith(QStringLiteral("![")) || line.trimmed() == QStringLiteral("@CONTENTS@") ||
        line.contains(kTableRule)) {
      continue;
    }
    if (line.startsWith(QLatin1Char('|'))) line.remove(QLatin1Char('|'));
    paragraph += line.remove(kHeading).remove(kListMarker);
    if (ownLine) close();
  }
  close();
  return paragraphs;
}

// The raw text layer of the PDF (in the order it is drawn, as a reader's copy takes it), without
// the page numbers at the pages' feet.
QString PdfTextWithoutPageNumbers(const QString& pdf) {
  const QString raw = OutputOf(BRIXO_PDFTOTEXT, {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
  static const QRegularExpression kPageNumber(QStringLiteral(R"(\n\d+\s*$)"));
  QString text;
  for (QString page : raw.split(QLatin1Char('\f'))) text += page.remove(kPageNumber);
  return Searchable(text);
}

// The header rows of the source's tables, as printed: a table that runs onto a further page
// repeats its header there.
QStringList TableHeaders(const QString& source) {
  QStringList headers;
  const QStringList lines = source.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].startsWith(QLatin1Char('|')) && !lines[i].contains(kTableRule) &&
        lines[i + 1].contains(kTableRule)) {
      headers.append(Unmarked(QString(lines[i]).remove(QLatin1Char('|'))));
    }
  }
  return headers;
}

// The text layer holds the characters the source writes, not look-alikes of the same glyph (a
// Kangxi radical for a kanji, EM SPACE for the ideographic space) and no glyph without one: every
// title is found, each word as often as the manual shows it (the source's text less the images'
// alternative texts, plus the titles the contents repeat and the table headers a further page
// repeats), and no character the source does not write.
TEST(ManualOutsideTest, TheTextLayerHoldsTheCharactersOfTheSource) {
  const QString text = Searchable(PdfText(ManualPdf()));
  const std::optional<Manual> manual = ReadTheManual();
  ASSERT_TRUE(manual);
  const QStringList chapters = ManualChapters(*manual->document);
  EXPECT_EQ(chapters.size(), 15);  // the title and fourteen chapters
  for (const QString& chapter : chapters) {
    EXPECT_TRUE(text.contains(Searchable(chapter))) << chapter.toStdString();
  }
  const std::vector<ManualHeading> headings = ManualHeadings(*manual->document);
  EXPECT_GE(headings.size(), 50U);
  for (const ManualHeading& heading : headings) {
    EXPECT_GE(text.count(Searchable(heading.title)), 2)
        << "in the contents and as the heading: " << heading.title.toStdString();
  }

  QString shown = ReadText(BRIXO_MANUAL_SOURCE);
  shown = Searchable(shown.remove(QRegularExpression(QStringLiteral(R"(!\[[^\]]*\]\([^)]*\))"))));
  const QString printed = PrintedParagraphs(ReadText(BRIXO_MANUAL_SOURCE)).join(QString());
  for (const char* word : {"画面", "入力", "端面", "文書", "水位", "土質定数"}) {
    const QString w = QString::fromUtf8(word);
    qsizetype repeated = 0;
    for (const ManualHeading& heading : headings) repeated += heading.title.count(w);
    for (const QString& header : TableHeaders(ReadText(BRIXO_MANUAL_SOURCE))) {
      repeated += (text.count(header) - printed.count(header)) * header.count(w);
    }
    EXPECT_EQ(text.count(w), shown.count(w) + repeated) << word;
  }

  const QString source = ReadText(BRIXO_MANUAL_SOURCE);
  QStringList foreign;
  for (const char32_t c : text.toUcs4()) {
    const QString character = QString::fromUcs4(&c, 1);
    const QString named = QStringLiteral("U+%1 %2").arg(c, 4, 16, QLatin1Char('0')).arg(character);
    if (!source.contains(character) && !foreign.contains(named)) foreign.append(named);
  }
  EXPECT_EQ(foreign.join(QStringLiteral(", ")).toStdString(), "");
}

// Every paragraph prints the characters its source writes: none is taken as markup and lost (a
// `_` or `*` that Qt's Markdown reader reads as emphasis vanishes from the page).
TEST(ManualOutsideTest, EachParagraphPrintsTheTextOfItsSource) {
  const QString text = PdfTextWithoutPageNumbers(ManualPdf());
  const QStringList paragraphs = PrintedParagraphs(ReadText(BRIXO_MANUAL_SOURCE));
  EXPECT_GE(paragraphs.size(), 500);
  QStringList missing;
  for (const QString& paragraph : paragraphs) {
    if (!text.contains(paragraph)) missing.append(paragraph);
  }
  EXPECT_EQ(missing.join(QLatin1Char('\n')).toStdString(), "");
}

// One bookmark a chapter and section, in order, each leading to the page that shows its title;
// the contents give the same pages.
TEST(ManualOutsideTest, TheBookmarksAndTheContentsLeadToThePagesOfTheirSections) {
  const std::optional<Manual> manual = ReadTheManual();
  ASSERT_TRUE(manual);
  QStringList titles;
  for (const ManualHeading& heading : ManualHeadings(*manual->document)) {
    titles.append(heading.title);
  }

  QStringList bookmarks;
  std::map<QString, int> bookmarkPage;
  std::vector<QJsonObject> items;
  for (const QJsonValue chapter :
       QpdfJson(QStringLiteral("outlines"))[QStringLiteral("outlines")].toArray()) {
    items.push_back(chapter.toObject());
    for (const QJsonValue section : chapter[QStringLiteral("kids")].toArray()) {
      items.push_back(section.toObject());
    }
  }
  for (const QJsonObject& item : items) {
    const QString title = item[QStringLiteral("title")].toString();
    bookmarks.append(title);
    bookmarkPage[title] = item[QStringLiteral("destpageposfrom1")].toInt();
  }
  EXPECT_EQ(bookmarks.join(QLatin1Char('|')).toStdString(),
            titles.join(QLatin1Char('|')).toStdString());

  // The contents' lines, as pdftotext lays them out: the title, and its page at the right.
  const int firstChapterPage = bookmarkPage[titles.value(0)];
  ASSERT_GT(firstChapterPage, 1);
  std::map<QString, int> contentsPage;
  static const QRegularExpression kLine(QStringLiteral(R"(^\s*(\S.*\S)\s{2,}(\d+)\s*$)"));
  for (int page = 1; page < firstChapterPage; ++page) {
    const QString layout =
        OutputOf(BRIXO_PDFTOTEXT,
                 {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                  QStringLiteral("-l"), QString::number(page), ManualPdf(), QStringLiteral("-")});
    for (const QString& line : layout.split(QLatin1Char('\n'))) {
      const QRegularExpressionMatch entry = kLine.match(line);
      if (entry.hasMatch()) contentsPage[Searchable(entry.captured(1))] = entry.captured(2).toInt();
    }
  }
  for (const QString& title : titles) {
    const std::string name = title.toStdString();
    const int page = bookmarkPage[title];
    EXPECT_GE(page, firstChapterPage) << name;
    EXPECT_EQ(contentsPage[Searchable(title)], page) << name;
    EXPECT_TRUE(Searchable(PdfText(ManualPdf(), page)).contains(Searchable(title))) << name;
  }
}

// A chapter that starts a page leaves no short last page to the chapter before: that page holds
// a screenshot, or at least a dozen lines of text besides its page number (a chapter whose last
// lines would stand nearly alone goes on below them instead).
TEST(ManualOutsideTest, NoChapterEndsOnAPageOfAFewLines) {
  const QJsonArray chapters =
      QpdfJson(QStringLiteral("outlines"))[QStringLiteral("outlines")].toArray();
  ASSERT_GE(chapters.size(), 12);
  const auto textLines = [](int page) {
    return OutputOf(BRIXO_PDFTOTEXT,
                    {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                     QStringLiteral("-l"), QString::number(page), ManualPdf(), QStringLiteral("-")})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .filter(QRegularExpression(QStringLiteral(R"(\S)")));
  };
  const auto showsImage = [](int page) {
    const QStringList list =
        OutputOf(BRIXO_PDFIMAGES,
                 {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(page),
                  QStringLiteral("-l"), QString::number(page), ManualPdf()})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return list.size() > 2;  // two header lines
  };
  constexpr int kFewestLines = 12;
  int startingAPage = 0;
  for (const QJsonValue chapter : chapters) {
    const QString title = chapter[QStringLiteral("title")].toString();
    const int page = chapter[QStringLiteral("destpageposfrom1")].toInt();
    const QStringList lines = textLines(page);
    if (page == 1 || lines.isEmpty() || !Searchable(lines.front()).startsWith(Searchable(title))) {
      continue;  // it goes on below the chapter before
    }
    ++startingAPage;
    const int before = page - 1;
    EXPECT_TRUE(showsImage(before) || textLines(before).size() - 1 >= kFewestLines)
        << "page " << before << " before " << title.toStdString();
  }
  EXPECT_GE(startingAPage, 5);
}

// Every link within the manual (a contents line, a reference such as 「10.3 節」) leads to a place
// in it; none is left as an address a viewer would hand to a browser.
TEST(ManualOutsideTest, TheContentsAndTheReferencesLinkToTheirSections) {
  const QJsonArray objects = QpdfJson(QStringLiteral("qpdf"))[QStringLiteral("qpdf")].toArray();
  ASSERT_EQ(objects.size(), 2);
  int withPlace = 0;
  QStringList addresses;
  for (const QJsonValue object : objects[1].toObject()) {
    const QJsonObject value = object[QStringLiteral("value")].toObject();
    if (value[QStringLiteral("/Subtype")].toString() != QStringLiteral("/Link")) continue;
    if (value[QStringLiteral("/Dest")].isArray()) ++withPlace;
    const QJsonObject action = value[QStringLiteral("/A")].toObject();
    if (!action.isEmpty()) addresses.append(action[QStringLiteral("/URI")].toString());
  }
  const std::optional<Manual> manual = ReadTheManual();
  ASSERT_TRUE(manual);
  // The contents' lines, and more for the references.
  EXPECT_GT(withPlace, static_cast<int>(ManualHeadings(*manual->document).size()));
  EXPECT_EQ(addresses.join(QLatin1Char(' ')).toStdString(), "");
}

// Each screenshot stands on the page that shows its caption.
TEST(ManualOutsideTest, EachScreenshotStandsOnThePageOfItsCaption) {
  const std::optional<Manual> manual = ReadTheManual();
  ASSERT_TRUE(manual);
  // page num type width height …, after two header lines
  QStringList lines = OutputOf(BRIXO_PDFIMAGES, {QStringLiteral("-list"), ManualPdf()})
                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  lines.remove(0, 2);
  ASSERT_EQ(lines.size(), manual->captions.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const int page = lines[i].simplified().section(QLatin1Char(' '), 0, 0).toInt();
    EXPECT_TRUE(Searchable(PdfText(ManualPdf(), page)).contains(Searchable(manual->captions[i])))
        << manual->captions[i].toStdString() << " on page " << page;
  }
}

}  // namespace

// The Word reports written as .docx files and read back by independent readers: python-docx
// for its text and tables, LibreOffice for its pages (the page count proves that no block is
// taller than the lines the writer counts for it), poppler for fonts, text and page pictures.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <regex>

#include "core/base/CoreConfig.h"
#include "core/base/UnitFilter.h"
#include "core/base/Utility.h"
#include "core/deformation/ResFocus.h"
#include "core/deformation/ResShear.h"
#include "core/deformation/ResSlide.h"
#include "core/section/SpStratum.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/ResStab2.h"
#include "platform/word/DocxTemplate.h"
#include "stage/controls/SheetCell.h"
#include "stage/output/ReportNumberText.h"
#include "tests/stage/output/WordReportTestSupport.h"
#include "tests/support/OutsideProgram.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/TestFiles.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

std::vector<std::vector<std::string>> Rows(const QJsonObject& doc, int table) {
  std::vector<std::vector<std::string>> rows;
  for (const QJsonValue& row : doc["tables"].toArray()[table].toArray()) {
    std::vector<std::string> cells;
    for (const QJsonValue& cell : row.toArray()) cells.push_back(cell.toString().toStdString());
    rows.push_back(cells);
  }
  return rows;
}

// The first table whose first row begins with these cells.
int TableHeaded(const QJsonObject& doc, const std::vector<std::string>& head, int from = 0) {
  const QJsonArray tables = doc["tables"].toArray();
  for (int t = from; t < tables.size(); ++t) {
    const auto rows = Rows(doc, t);
    if (!rows.empty() && std::equal(head.begin(), head.end(), rows[0].begin(),
                                    rows[0].begin() + std::min(rows[0].size(), head.size()))) {
      return t;
    }
  }
  return -1;
}

// A pair's blocks as the reports name them: "ブロック 4～11".
std::string PairWords(const CMltPoint& pair) {
  return "ブロック " + std::to_string(pair.startBlock + 1) + "～" +
         std::to_string(pair.endBlock + 1);
}

std::string AllText(const QJsonObject& doc) {
  std::string text;
  for (const QJsonValue& p : doc["paragraphs"].toArray()) text += p.toString().toStdString() + "\n";
  return text;
}

// Holds an exclusive lock on a file while it lives.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) ADD_FAILURE() << "cannot lock " << path;
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // which releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// A LibreOffice profile that one start has initialised. On a new profile LibreOffice starts twice
// (it makes the profile, then starts itself again), on a copy of an initialised one once; each test
// converts with a copy of its own, since two processes on one profile collide on its lock. The
// build folder keeps the one it is copied from, made by the first test that needs it while the
// others that ctest starts beside it wait on the lock.
const std::filesystem::path& InitialisedLibreOfficeProfile() {
  static const std::filesystem::path profile = [] {
    const std::filesystem::path made = BRIXO_LIBREOFFICE_PROFILE;
    const FileLock lock(made.string() + ".lock");
    if (std::filesystem::exists(made)) return made;
    const std::filesystem::path fresh = made.string() + ".new";
    std::filesystem::remove_all(fresh);
    const std::string start = std::string(BRIXO_SOFFICE) + " -env:UserInstallation=file://" +
                              fresh.string() + " --headless --terminate_after_init >/dev/null 2>&1";
    // LibreOffice's first start on a new profile now and then exits with 1 on a busy machine; the
    // profile it leaves makes the second start sound.
    if (RunOutside(start) != 0 && RunOutside(start) != 0) {
      ADD_FAILURE() << "LibreOffice could not initialise a profile: " << start;
      return fresh;
    }
    std::filesystem::rename(fresh, made);
    return made;
  }();
  return profile;
}

// A planned safety factor that some of the sample's pairs fall below.
constexpr double kPlannedFs = 1.9;

class WordDocumentOutsideTest : public WordReportTest {
 protected:
  // The PDF LibreOffice makes of the document, with a profile folder of this test's own, copied
  // from the one the build folder keeps initialised.
  std::filesystem::path ToPdf(const std::filesystem::path& file) {
    const std::filesystem::path out = DataDir() / "pdf";
    const std::filesystem::path profile = DataDir() / "lo-profile";
    if (!std::filesystem::exists(profile)) {
      std::filesystem::copy(InitialisedLibreOfficeProfile(), profile,
                            std::filesystem::copy_options::recursive);
    }
    const std::string convert = std::string(BRIXO_SOFFICE) + " -env:UserInstallation=file://" +
                                profile.string() + " --headless --convert-to pdf --outdir " +
                                ShellQuoted(out) + " " + ShellQuoted(file) + " 2>/dev/null";
    // LibreOffice now and then exits without a PDF when many of its instances start at once on a
    // loaded machine; a second run converts the same file.
    if (ReadOutside(convert).status != 0) Shell(convert);
    return out / file.filename().replace_extension(".pdf");
  }
  static int PdfPages(const std::filesystem::path& pdf) {
    const std::string info = Shell("pdfinfo " + ShellQuoted(pdf));
    std::smatch pages;
    return std::regex_search(info, pages, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(pages[1])
                                                                          : -1;
  }
  // The images of the PDF (pdfimages lists one per line after two head lines).
  static int PdfImages(const std::filesystem::path& pdf) {
    const std::string list = Shell("pdfimages -list " + ShellQuoted(pdf));
    return static_cast<int>(std::count(list.begin(), list.end(), '\n')) - 2;
  }
  // The same run once more on the recording filler counts the page breaks it appends.
  int CountBreaksOfTheSameRun(int stage = 1, int sub = 0) {
    calls_.clear();
    Record();
    EXPECT_EQ(Run(stage, sub, Output("again.docx")), 1);
    const int breaks = CountBlocks("ＳｅｔＲｅｔｕｒｎ");
    writer_.SetTemplateFactory([] { return std::make_unique<DocxTemplate>(); });
    return breaks;
  }
  // The stage's full report and its summary written, each with every key the template holds,
  // rendered one page more than its page breaks (the summary on one page) and its pages saved as
  // pictures; what python-docx reads of the full report.
  QJsonObject WriteAndRender(int stage, int sub, const std::string& name) {
    QJsonObject full;
    for (const int summary : {0, 1}) {
      Prn().SetPrnMode(stage, summary);
      const std::string shot = name + (summary == 1 ? "Summary" : "Report");
      const std::filesystem::path file = Output(shot + ".docx");
      EXPECT_EQ(Run(stage, sub, file), 1) << shot;
      EXPECT_EQ(writer_.LastMissingKeys(), std::vector<std::string>()) << shot;
      const std::filesystem::path pdf = ToPdf(file);
      const int pages = PdfPages(pdf);
      EXPECT_EQ(pages, CountBreaksOfTheSameRun(stage, sub) + 1) << shot;
      if (summary == 1) {
        EXPECT_EQ(pages, 1) << shot;
      }
      SavePages(file, pdf, "Word" + shot);
      if (summary == 0) full = ReadDocx(file);
    }
    Prn().SetPrnMode(stage, 0);
    return full;
  }
  int CountPictures() const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [](const WordCall& c) { return c.op == "picture"; }));
  }
  // Pictures of the pages to look at, with the screenshots, and the document beside them.
  static void SavePages(const std::filesystem::path& file, const std::filesystem::path& pdf,
                        const std::string& name) {
    const char* shots = std::getenv("BRIXO_SCREENSHOTS");
    if (shots == nullptr) return;
    std::filesystem::create_directories(shots);
    std::filesystem::copy_file(file, std::filesystem::path(shots) / (name + ".docx"),
                               std::filesystem::copy_options::overwrite_existing);
    Shell("pdftoppm -png -r 60 " + ShellQuoted(pdf) + " " +
          ShellQuoted(std::filesystem::path(shots) / name));
  }
};

// Names pasted with control characters (the name fields and the grid's cells keep them) give a
// report every reader opens: the characters XML cannot carry are left out of it.
TEST_F(WordDocumentOutsideTest, NamesWithControlCharactersGiveAReportEveryReaderOpens) {
  CCase& c = Case();
  c.GetPrmJobsite().names = {"北斜面\x01現場",
                             "ケース\x0B"
                             "A",
                             "備考\x1F"};
  CDPolyArray* strata = c.GetGround().GetPolyArray();
  ASSERT_NE(strata, nullptr);
  ASSERT_GT(strata->GetSize(), 0);
  strata->GetAt(0)->SetName("粘性土\x0C①\x1B");
  const std::filesystem::path file = Output("controls.docx");
  ASSERT_EQ(RunMulti(file), 1);

  const QJsonObject doc = ReadDocx(file);
  ASSERT_FALSE(doc.isEmpty()) << "python-docx cannot open the report";
  const std::string text = AllText(doc);
  for (const char* expected : {"現場名：北斜面現場", "ケース名：ケースA", "備考：備考\n"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  const int soil = TableHeaded(doc, {"No", "土層名", "γt"});
  ASSERT_GE(soil, 0);
  EXPECT_EQ(Rows(doc, soil)[2][1], "粘性土①");
}

// A name whose bytes are not UTF-8 in its shortest form (the fixture holds "A", the overlong form
// C0 AF of "/", "B") gives a report python-docx and LibreOffice open, the two bytes shown as
// U+FFFD each.
TEST_F(WordDocumentOutsideTest, ANameOfOverlongUtf8GivesAReportEveryReaderOpens) {
  const std::string name =
      ReadHexFileBytes(std::filesystem::path(BRIXO_TESTS_DIR) / "data" / "name-overlong-utf8.hex");
  ASSERT_EQ(name,
            "A\xC0\xAF"
            "B");
  Case().GetPrmJobsite().names = {name, name, name};
  const std::filesystem::path file = Output("overlong.docx");
  ASSERT_EQ(RunMulti(file), 1);

  const QJsonObject doc = ReadDocx(file);
  ASSERT_FALSE(doc.isEmpty()) << "python-docx cannot open the report";
  EXPECT_NE(AllText(doc).find("A\uFFFD\uFFFDB"), std::string::npos);
  EXPECT_EQ(AllText(doc).find("A/B"), std::string::npos);
  EXPECT_GT(PdfPages(ToPdf(file)), 0) << "LibreOffice cannot open the report";
}

TEST_F(WordDocumentOutsideTest, FullReportReadsBackAndRendersPageForPage) {
  CCase& c = Case();
  c.GetPrmJobsite().names = {"北斜面現場", "ケースA", "備考テキスト"};
  c.GetPrmStab().planFsNormal = kPlannedFs;
  const std::filesystem::path file = Output("report.docx");
  ASSERT_EQ(RunMulti(file), 1);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(writer_.LastMissingKeys().empty())
      << "first key the template lacks: " << writer_.LastMissingKeys().front();

  const QJsonObject doc = ReadDocx(file);
  EXPECT_EQ(doc["contentControls"].toInt(), 0);
  const std::string text = AllText(doc);
  for (const char* expected : {"現場名：北斜面現場", "ケース名：ケースA", "備考：備考テキスト"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  // No placeholder text: no field key is left in the text.
  for (const char* key : {"Ｓｉｔｅ", "Ｃａｓｅ", "Ｆｓｐ", "ｓＢＬＯＣＫ"}) {
    EXPECT_EQ(text.find(key), std::string::npos) << key;
  }

  // Soil table: one row per stratum polygon with the case's values.
  const int soil = TableHeaded(doc, {"No", "土層名", "γt"});
  ASSERT_GE(soil, 0);
  const auto soilRows = Rows(doc, soil);
  const CDPolyArray* strata = c.GetGround().GetPolyArray();
  ASSERT_NE(strata, nullptr);
  ASSERT_EQ(soilRows.size(), static_cast<std::size_t>(strata->GetSize()) + 2);
  for (int i = 0; i < strata->GetSize(); ++i) {
    const tagSATURATE& s =
        *static_cast<const CSpStratumBlock*>(strata->GetAt(i))->GetPropStructure();
    const std::vector<std::string>& row = soilRows[static_cast<std::size_t>(i) + 2];
    EXPECT_EQ(row[2], SetWordDbl(s.gammaT, 172));
    EXPECT_EQ(row[3], SetWordDbl(s.gammaSat, 171));
    EXPECT_EQ(row[4], SetWordDbl(s.c, 131));
    EXPECT_EQ(row[5], SetWordDbl(s.phi, 161));
    EXPECT_EQ(row[6], SetWordDbl(CCoreConfig::GetRound(TanFai(s.phi), 162), 162));
  }

  // Coordinates: the ground and water points paired by index.
  const int coord = TableHeaded(doc, {"No", "地表面 X"});
  ASSERT_GE(coord, 0);
  const auto coordRows = Rows(doc, coord);
  const CDPoly& ground = c.GetGround();
  const CDPoly& water = c.GetWater();
  const int rows = std::max(ground.GetSize(), water.GetSize());
  ASSERT_GE(coordRows.size(), 2u + static_cast<std::size_t>(std::min(rows, 40)));
  for (int i = 0; i < std::min(rows, 40); ++i) {
    const auto& row = coordRows[static_cast<std::size_t>(i) + 2];
    EXPECT_EQ(row[1], i < ground.GetSize() ? SetWordDbl(ground.GetAt(i)->x, 341) : "");
    EXPECT_EQ(row[3], i < water.GetSize() ? SetWordDbl(water.GetAt(i)->y, 351) : "");
  }

  // The Fs of each result block is the typical point's, the division's least in the sample.
  for (const int k : {0, 1}) {
    const CMltPoint* typical = c.GetResStab2().GetSelectRepPt(k);
    ASSERT_NE(typical, nullptr);
    EXPECT_NE(text.find("代表すべり面の安全率　Fs = " + SetWordDbl(typical->Fs(k), 163) + "（" +
                        PairWords(*typical) + "、この分割の最小安全率）"),
              std::string::npos)
        << k;
  }

  // The normal case's list: the pairs at or below the planned Fs, lowest first.
  std::vector<double> below;
  for (const CMltPoint* p : c.GetResStab2().GetSerial()) {
    if (p->fsN != kNoValue && p->fsN <= kPlannedFs) below.push_back(p->fsN);
  }
  std::sort(below.begin(), below.end());
  ASSERT_FALSE(below.empty());
  const int list = TableHeaded(doc, {"始点ブロック", "終点ブロック", "安全率"});
  ASSERT_GE(list, 0);
  const auto listRows = Rows(doc, list);
  ASSERT_EQ(listRows.size(), below.size() + 2);
  for (std::size_t i = 0; i < below.size(); ++i) {
    EXPECT_EQ(listRows[i + 2][2], SetWordDbl(below[i], 163)) << i;
  }

  // LibreOffice renders it; one page more than the page breaks the writer appended, and every
  // picture drawn into it.
  const std::filesystem::path pdf = ToPdf(file);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(PdfPages(pdf), CountBreaksOfTheSameRun() + 1);
  const int pictures = doc["pictures"].toInt();
  EXPECT_EQ(pictures, CountPictures());
  EXPECT_EQ(PdfImages(pdf), pictures);
  EXPECT_NE(Shell("pdffonts " + ShellQuoted(pdf)).find("NotoSansCJK"), std::string::npos);
  const std::string pdfText = Shell("pdftotext " + ShellQuoted(pdf) + " -");
  EXPECT_NE(pdfText.find("多平面安定解析計算書"), std::string::npos);
  EXPECT_NE(pdfText.find("北斜面現場"), std::string::npos);

  SavePages(file, pdf, "WordMultiReport");
}

// The summary: one page per chosen load case.
TEST_F(WordDocumentOutsideTest, SummaryGivesOnePagePerChosenCase) {
  Prn().SetPrnMode(1, 1);
  const std::filesystem::path file = Output("summary.docx");
  ASSERT_EQ(RunMulti(file), 1);
  EXPECT_TRUE(writer_.LastMissingKeys().empty());
  const std::filesystem::path pdf = ToPdf(file);
  EXPECT_EQ(PdfPages(pdf), 2);
  EXPECT_EQ(CountBreaksOfTheSameRun() + 1, 2);
  SavePages(file, pdf, "WordMultiSummary");
}

// The engineer registered the least pair of the normal case and another pair of the seismic
// case: the report calls each registered pair the representative slip surface with its safety
// factor, says 最小 only of the normal one, gives the seismic minimum with its pair beside the
// registered one, and its method says which pair each case registered. The full report and its
// summary render page for page.
TEST_F(WordDocumentOutsideTest, ARegisteredPairThatIsNotTheLeastIsNotCalledTheMinimum) {
  CResStab2& results = Case().GetResStab2();
  CMltPoint& leastN = *results.GetSelectRepPt(0);
  CMltPoint& leastQ = *results.GetSelectRepPt(1);
  const std::vector<CMltPoint*>& serial = results.GetSerial();
  CMltPoint& registeredQ = **std::find_if(serial.begin(), serial.end(), [&](const CMltPoint* p) {
    return p->HasValidFs(1) && p->fsQ > leastQ.fsQ;
  });
  leastQ.typicalQ = 0;
  registeredQ.typicalQ = 1;
  const std::string registeredFs = SetWordDbl(registeredQ.fsQ, 163);
  for (const int summary : {1, 0}) {
    Prn().SetPrnMode(1, summary);
    const std::string shot = summary == 1 ? "WordMultiRegisteredSummary" : "WordMultiRegistered";
    const std::filesystem::path file = Output(shot + ".docx");
    ASSERT_EQ(RunMulti(file), 1);
    EXPECT_EQ(writer_.LastMissingKeys(), std::vector<std::string>());
    const std::filesystem::path pdf = ToPdf(file);
    EXPECT_EQ(PdfPages(pdf), CountBreaksOfTheSameRun() + 1) << shot;
    SavePages(file, pdf, shot);
  }
  const QJsonObject doc = ReadDocx(Output("WordMultiRegistered.docx"));
  const std::string text = AllText(doc);
  for (const std::string& line :
       {"代表すべり面の安全率　Fs = " + SetWordDbl(leastN.fsN, 163) + "（" + PairWords(leastN) +
            "、この分割の最小安全率）",
        "代表すべり面の安全率　Fs = " + registeredFs + "（" + PairWords(registeredQ) +
            "、登録された組合せ）",
        "この分割の最小安全率は Fs = " + SetWordDbl(leastQ.fsQ, 163) + "（" + PairWords(leastQ) +
            "）である。",
        std::string(
            "代表すべり面は、結果一覧で登録した始点・終点ブロックの組合せとし、その安全率が"),
        "この計算では、安全率が最小となる組合せ（" + PairWords(leastN) + "）を登録した。",
        "この計算では、" + PairWords(registeredQ) + " を登録した（安全率が最小となる組合せは" +
            PairWords(leastQ) + "）。"}) {
    EXPECT_NE(text.find(line + "\n"), std::string::npos) << line;
  }
  EXPECT_EQ(text.find("安全率を算出できた組合せのうち最小となる"), std::string::npos);
  // No line says 最小 of the registered seismic safety factor.
  for (const QJsonValue& paragraph : doc["paragraphs"].toArray()) {
    const std::string line = paragraph.toString().toStdString();
    if (line.find("Fs = " + registeredFs) == std::string::npos) continue;
    EXPECT_EQ(line.find("最小"), std::string::npos) << line;
  }
}

}  // namespace

namespace {

// The rows of every table headed by these cells, without their head rows, in order.
std::vector<std::vector<std::string>> BodyRows(const QJsonObject& doc,
                                               const std::vector<std::string>& head, int headRows) {
  std::vector<std::vector<std::string>> body;
  for (int t = TableHeaded(doc, head); t >= 0; t = TableHeaded(doc, head, t + 1)) {
    const auto rows = Rows(doc, t);
    body.insert(body.end(), rows.begin() + headRows, rows.end());
  }
  return body;
}

// The value cell of the first row whose first cell is the label, in any table.
std::string ValueOf(const QJsonObject& doc, const std::string& label, std::size_t column = 1) {
  for (int t = 0; t < doc["tables"].toArray().size(); ++t) {
    for (const auto& row : Rows(doc, t)) {
      if (!row.empty() && row[0] == label && column < row.size()) return row[column];
    }
  }
  return "<no row " + label + ">";
}

// The slide report's rows; a row without a safety factor (an iteration that did not converge
// keeps the 99.999 marker without a strain, an end face that does not hold keeps no Fsr) says
// 算出不可 and why across its Fsr, gs and Ds instead of leaving them empty.
TEST_F(WordDocumentOutsideTest, SlideReportHoldsTheResultRowsAndJudgements) {
  CResSlide& result = Case().GetResSlide();
  ASSERT_GE(result.rows.size(), 3u);
  result.rows[1] = {result.rows[1].kh, kNoValue, kNoValue, kNoValue};
  result.rows.back() = {result.rows.back().kh, 99.999, kNoValue, kNoValue};
  const QJsonObject doc = WriteAndRender(2, 0, "Slide");
  const CResSlide& slide = Case().GetResSlide();
  const auto rows = BodyRows(doc, {"kh", "Fsr", "γs", "δs"}, 2);
  ASSERT_EQ(rows.size(), slide.rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const tagSLIDERES& r = slide.rows[i];
    const std::string kh = SetWordDbl(r.kh, 211);
    const std::vector<std::string> expected =
        i == 1 ? std::vector<std::string>{kh, NoSafetyFactorWithReason(false)}
        : i + 1 == rows.size()
            ? std::vector<std::string>{kh, "算出不可（収束しない）"}
            : std::vector<std::string>{kh, SetWordDbl(r.fsr, 163), SetWordDbl(r.gammaS, 995),
                                       SetWordDbl(r.ds, 994)};
    EXPECT_EQ(rows[i], expected) << i;
  }
  EXPECT_NE(AllText(doc).find("「算出不可」とし、すべりひずみとすべり変形量を求めない。"),
            std::string::npos);
  EXPECT_EQ(ValueOf(doc, "すべりひずみ γs", 4), slide.IsJudgeGs() ? "OK" : "OUT");
  EXPECT_EQ(ValueOf(doc, "すべり変形量 δs (mm)", 4), slide.IsJudgeDs() ? "OK" : "OUT");
  // Both judgements are strict, as the report's sign says.
  EXPECT_EQ(ValueOf(doc, "すべりひずみ γs", 2), "＜");
  EXPECT_EQ(ValueOf(doc, "すべり変形量 δs (mm)", 2), "＜");
  // The slide displacement is δs wherever the report names it.
  std::string everything = AllText(doc);
  for (int t = 0; t < doc["tables"].toArray().size(); ++t) {
    for (const auto& row : Rows(doc, t)) {
      for (const std::string& cell : row) everything += cell + "\n";
    }
  }
  EXPECT_EQ(everything.find("Ds"), std::string::npos);
  EXPECT_NE(everything.find("δs = 1000・γs・h (mm)"), std::string::npos);
  EXPECT_EQ(ValueOf(doc, "相対安全率 Fsr"), SetWordDbl(slide.designRow.fsr, 163));
  // Fsr is the seismic safety factor of the run with c + Δc, not a ratio of two; the sample sets
  // no reference elevation, so no height correction was applied.
  const std::string text = AllText(doc);
  EXPECT_NE(text.find("Fsr = Fs（粘着力 c + Δc、水平震度 kh）"), std::string::npos);
  EXPECT_EQ(text.find("Fs(Δc) / Fs"), std::string::npos);
  EXPECT_NE(text.find("比高補正の基準標高：設定なし（比高による補正なし、補正係数 1.0）"),
            std::string::npos);
  // The top of the blocks is named as such, not as the crest the height factor measures from.
  double left = kNoValue;
  double top = kNoValue;
  double right = kNoValue;
  double bottom = kNoValue;
  Case().GetBlockList().GetRect(left, top, right, bottom);
  EXPECT_NE(text.find("上端 Y = " + SetWordDbl(top, 351) + " m　　"), std::string::npos);
  EXPECT_EQ(text.find("天端標高"), std::string::npos);
}

// The shear report judges both rows strictly, in the full report and in its summary, and its
// sign says so: ＜, not ≦.
TEST_F(WordDocumentOutsideTest, ShearJudgementsCompareWithTheStrictSign) {
  for (const int summary : {0, 1}) {
    SCOPED_TRACE(summary);
    Prn().SetPrnMode(3, summary);
    const std::filesystem::path file = Output("shear.docx");
    ASSERT_EQ(Run(3, 0, file), 1);
    const QJsonObject doc = ReadDocx(file);
    EXPECT_EQ(ValueOf(doc, "累積せん断ひずみ γ", 2), "＜");
    EXPECT_EQ(ValueOf(doc, "累積変位 δ (mm)", 2), "＜");
  }
}

// The slide report's slide-mass line names the highest top of the blocks 上端 Y, with a
// reference elevation of the height factor and without one; never 天端標高, the crest the factor
// is measured from.
TEST_F(WordDocumentOutsideTest, TheSlideMassLineNamesTheTopOfTheBlocks) {
  double left = kNoValue;
  double top = kNoValue;
  double right = kNoValue;
  double bottom = kNoValue;
  Case().GetBlockList().GetRect(left, top, right, bottom);
  const std::string topLine = "上端 Y = " + SetWordDbl(top, 351) + " m　　";
  for (const double reference : {0.0, kNoValue}) {
    SCOPED_TRACE(reference);
    Case().GetPrmStab().bottomElevation = reference;
    ASSERT_TRUE(Case().PreCalcStab(false));
    const std::filesystem::path file = Output("input.docx");
    {
      DocxTemplate word;
      ASSERT_TRUE(word.Open(std::filesystem::path(BRIXO_PRN_FILES) / "Brixo_SLIDE.docx"));
      StagePrintWordProbe(writer_, word).Write("WordSlideInputData");
      std::error_code error;
      ASSERT_TRUE(word.SaveAs(file, error)) << error.message();
      EXPECT_EQ(word.MissingKeys(), std::vector<std::string>());
    }
    const std::string text = AllText(ReadDocx(file));
    const std::string after = reference == kNoValue
                                  ? "比高補正の基準標高：設定なし"
                                  : "比高補正の基準標高 = " + SetWordDbl(reference, 351) + " m";
    EXPECT_NE(text.find(topLine + after), std::string::npos) << text;
    EXPECT_EQ(text.find("天端標高"), std::string::npos);
  }
}

TEST_F(WordDocumentOutsideTest, ShearReportHoldsEveryCalculationRowInOrder) {
  const QJsonObject doc = WriteAndRender(3, 0, "Shear");
  const std::vector<CShearData>& data = Case().GetResShear().rows;
  ASSERT_FALSE(data.empty());
  // Each calculation table has one row per quantity and a column per step.
  std::map<std::string, std::vector<std::string>> columns;
  for (const auto& row : BodyRows(doc, {"項目", "1", "2", "3", "4", "5"}, 1)) {
    for (std::size_t j = 1; j < row.size(); ++j) columns[row[0]].push_back(row[j]);
  }
  ASSERT_GE(columns["kh"].size(), data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    const CShearData& r = data[i];
    EXPECT_EQ(columns["kh"][i], SetWordDbl(r.kh, 992)) << i;
    EXPECT_EQ(columns["TRN (kN)"][i], SetWordDbl(r.trn, 992)) << i;
    EXPECT_EQ(columns["η"][i], SetWordDbl(r.eta, 992)) << i;
    EXPECT_EQ(columns["累積 γ"][i], DblToExpText(1, r.cumStrain)) << i;
    EXPECT_EQ(columns["増分 δ (mm)"][i],
              std::fabs(r.kh) < 1e-5 ? "－" : SetWordDbl(r.dispIncrement, 990))
        << i;
  }
  // The places after the last row stay empty.
  for (std::size_t i = data.size(); i < columns["kh"].size(); ++i) EXPECT_EQ(columns["kh"][i], "");
  // The slip surface's inclination is θ wherever the report names it, as in its input data.
  const std::string theta = SetWordDbl(Case().GetPrmShear().theta, 112);
  EXPECT_EQ(ValueOf(doc, "すべり面の傾斜角 θ"), theta);
  EXPECT_NE(AllText(doc).find("θ = " + theta + " 度"), std::string::npos);
  EXPECT_EQ(AllText(doc).find("α = "), std::string::npos);
}

TEST_F(WordDocumentOutsideTest, LocalFailureReportHoldsTheRopeNetCheck) {
  const QJsonObject doc = WriteAndRender(3, 1, "Focus");
  const CResFocus& focus = Case().GetResFocus();
  const std::string text = AllText(doc);
  EXPECT_NE(text.find("T = min(T2pa, Tsa) = " + SetWordDbl(focus.GetT(), 992) + " kN"),
            std::string::npos);
  EXPECT_NE(text.find("TRB = " + SetWordDbl(focus.trb, 991) + " kN ≦ T　　判定：" +
                      (focus.IsJudgeT() ? "OK" : "OUT")),
            std::string::npos);
  EXPECT_EQ(ValueOf(doc, "安全率 FsRN"), SetWordDbl(focus.fsRN, 163));
  // The slip surface's inclination is θ in the local-failure conditions as in the shear model.
  EXPECT_EQ(ValueOf(doc, "すべり面の傾斜角 θ"), SetWordDbl(Case().GetPrmShear().theta, 112));
  EXPECT_EQ(ValueOf(doc, "すべり面の傾斜角 α"), "<no row すべり面の傾斜角 α>");
  EXPECT_EQ(ValueOf(doc, "判定（FsRN ≧ pFsRN）"), focus.IsJudgeFsRN() ? "OK" : "OUT");
  // Words of its own: its introduction speaks of the local failure, and the bolt is the
  // ロックボルト the program and every other report name.
  EXPECT_NE(text.find("局所破壊の照査に用いた入力値を示す。"), std::string::npos);
  EXPECT_EQ(text.find("せん断変形の照査"), std::string::npos);
  EXPECT_NE(text.find("3. ロックボルトの許容力"), std::string::npos);
  EXPECT_EQ(text.find("アンカー"), std::string::npos);
}

// A bolt that ends inside the slide mass: the report and its summary say so with the lengths,
// and T is 0.
TEST_F(WordDocumentOutsideTest, LocalFailureReportSaysThatTheBoltEndsInsideTheSlideMass) {
  EndTheBoltInsideTheSlideMass();
  const QJsonObject doc = WriteAndRender(3, 1, "FocusUnanchored");
  const std::string lengths = "L2 = LRB − 余長 − h = 8.000 − 0.500 − 7.666 = -0.166 m ≦ 0";
  const std::string text = AllText(doc);
  EXPECT_NE(text.find("ロックボルトはすべり土塊の下の不動層に届いていない。\n" + lengths +
                      "\n有効定着長がないため、許容引抜き力を 0 とする。\nT2pa = 0.00 kN"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("T2pa = ta・L2"), std::string::npos);
  EXPECT_NE(text.find("T = min(T2pa, Tsa) = 0.00 kN"), std::string::npos);
  EXPECT_NE(text.find("≦ T　　判定：OUT"), std::string::npos);
  EXPECT_EQ(ValueOf(doc, "有効定着長 L2"), "-0.166");

  const std::string summary = AllText(ReadDocx(Output("FocusUnanchoredSummary.docx")));
  EXPECT_NE(summary.find("ロックボルトはすべり土塊の下の不動層に届いていない。\n" + lengths +
                         "\n有効定着長がないため、許容引抜き力 T2pa と許容力 T を 0 とした。"),
            std::string::npos)
      << summary;
}

// ---- The members no report writes ----

// The stability report: a portrait A4 page with the reports' margins, holding the template's
// closing block and nothing else.
TEST_F(WordDocumentOutsideTest, StabilityReportIsAPortraitPageWithTheClosingBlockOnly) {
  const std::filesystem::path file = Output("stability.docx");
  {
    DocxTemplate word;
    StagePrintWordProbe(writer_, word).Write("WordStageBeta");
    std::error_code error;
    ASSERT_TRUE(word.SaveAs(file, error)) << error.message();
    EXPECT_EQ(word.MissingKeys(), std::vector<std::string>());
  }
  const QJsonObject doc = ReadDocx(file, "--body");
  const QJsonArray sections = doc["sections"].toArray();
  ASSERT_EQ(sections.size(), 1);
  const QJsonObject page = sections[0].toObject();
  EXPECT_EQ(page["orientation"].toString(), "portrait");
  EXPECT_EQ(page["width"].toInt(), 11906);
  EXPECT_EQ(page["height"].toInt(), 16838);
  const std::pair<const char*, int> margins[] = {{"top", 850},   {"bottom", 850}, {"left", 850},
                                                 {"right", 850}, {"header", 992}, {"footer", 850},
                                                 {"gutter", 0}};
  for (const auto& [edge, twips] : margins) EXPECT_EQ(page[edge].toInt(), twips) << edge;
  EXPECT_EQ(doc["tables"].toArray().size(), 0);
  EXPECT_EQ(doc["pictures"].toInt(), 0);
  EXPECT_EQ(doc["contentControls"].toInt(), 0);
  const QJsonArray closing = ReadDocx(std::filesystem::path(BRIXO_PRN_FILES) / "Brixo_STAB.docx",
                                      "--block 'Ｅｎｄ'")["block"]
                                 .toArray();
  ASSERT_FALSE(closing.isEmpty());
  EXPECT_EQ(doc["body"].toArray(), closing);
}

// The multi-plane block model of the slide report's template: the boundary table as the
// multi-plane report shows it, the blocks' conditions as the slide mass shows them, and the
// pages as the member counts them.
TEST_F(WordDocumentOutsideTest, SlideMultiPlaneBlockModelReadsBackAndRendersPageForPage) {
  const std::vector<std::string> boundaryHead = {"No", "X", "H", "上端 Y", "下端 Y"};
  const std::vector<std::string> conditionHead = {"No", "hi", "hi+1", "b", "yg", "kh補正"};
  const std::size_t boundaries = static_cast<std::size_t>(Case().GetBlockList().GetBlockSize()) + 1;
  ASSERT_EQ(Run(1, 0, Output("multi.docx")), 1);
  auto multiBoundaries = BodyRows(ReadDocx(Output("multi.docx")), boundaryHead, 2);
  ASSERT_GE(multiBoundaries.size(), boundaries);
  multiBoundaries.resize(boundaries);
  ASSERT_EQ(Run(2, 0, Output("slide.docx")), 1);
  const auto slideConditions = BodyRows(ReadDocx(Output("slide.docx")), conditionHead, 2);
  ASSERT_FALSE(slideConditions.empty());

  const std::filesystem::path file = Output("StabBlockModel.docx");
  {
    DocxTemplate word;
    ASSERT_TRUE(word.Open(std::filesystem::path(BRIXO_PRN_FILES) / "Brixo_SLIDE.docx"));
    StagePrintWordProbe(writer_, word).Write("WordSlideMultiStabAssKh");
    word.AddBlock("Ｅｎｄ");
    std::error_code error;
    ASSERT_TRUE(word.SaveAs(file, error)) << error.message();
    EXPECT_EQ(word.MissingKeys(), std::vector<std::string>());
  }
  const QJsonObject doc = ReadDocx(file);
  EXPECT_EQ(BodyRows(doc, boundaryHead, 2), multiBoundaries);
  EXPECT_EQ(BodyRows(doc, conditionHead, 2), slideConditions);
  const std::string text = AllText(doc);
  for (const char* title : {"設計水平震度による多平面安定解析", "多平面安定解析の結果"}) {
    EXPECT_NE(text.find(title), std::string::npos) << title;
  }

  calls_.clear();
  RecordingTemplate recording(calls_);
  StagePrintWordProbe(writer_, recording).Write("WordSlideMultiStabAssKh");
  const std::filesystem::path pdf = ToPdf(file);
  EXPECT_EQ(PdfPages(pdf), CountBlocks("ＳｅｔＲｅｔｕｒｎ") + 1);
  SavePages(file, pdf, "WordSlideMultiStab");
}

// The force march as the formula section prints it, run on a run's quantities as the report
// prints them: rows of block, face, alpha (a for the end body), l, W, U, c, tan(phi) and, for the
// seismic case, the height factor. What the end body can take less what arrives at it.
double PrintedMarchResidual(const std::vector<std::vector<std::string>>& rows, double kh,
                            double fs) {
  constexpr double kRadiansPerDegree = std::numbers::pi / 180;
  double e = 0;      // E(i-1)
  double theta = 0;  // theta(i-1)
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto value = [&](std::size_t column) { return std::stod(rows[i][column]); };
    const double angle = value(2) * kRadiansPerDegree;
    const double l = value(3);
    const double w = value(4);
    const double u = value(5);
    const double c = value(6);
    const double tanPhi = value(7);
    const double khi = kh * (rows[i].size() > 8 ? value(8) : 1.0);
    if (i + 1 < rows.size()) {
      const double th = angle / 3;
      const double n =
          (w * std::cos(th) - khi * w * std::sin(th) +
           (c * l - u * tanPhi) * std::sin(th - angle) / fs - e * std::sin(th - theta)) *
          fs / (fs * std::cos(angle - th) - tanPhi * std::sin(th - angle));
      const double s = n > u ? ((n - u) * tanPhi + c * l) / fs : c * l / fs;
      e = (w * std::sin(angle) + e * std::cos(angle - theta) + khi * w * std::cos(angle) - s) /
          std::cos(angle - th);
      theta = th;
    } else {
      const double a = angle;
      const double n = (w * std::cos(theta) - khi * w * std::sin(theta) +
                        (c * l - u * tanPhi) * std::sin(a + theta) / fs) *
                       fs / (fs * std::cos(a + theta) - tanPhi * std::sin(a + theta));
      const double s = n > u ? ((n - u) * tanPhi + c * l) / fs : c * l / fs;
      const double f = (w * std::sin(a) + s - khi * w * std::cos(a)) / std::cos(a + theta);
      return f - e;
    }
  }
  return 0;
}

// T, S and Fs of a typical run as its table prints them, and the words of Fs's rounding.
struct PrintedSums {
  std::string t;
  std::string s;
  std::string fs;
  std::string rounding;
};

// Every typical run's sums in the document, in order: the line of T and S, then Fs with its
// rounding.
std::vector<PrintedSums> RunSumsOf(const QJsonObject& doc) {
  static const std::regex sums("T = ΣS′i \\+ S′e = ([0-9.]+) kN/m　　S = T・Fs = ([0-9.]+) kN/m");
  static const std::regex fs("Fs = S / T = ([0-9.]+)　（(.+)）");
  std::vector<PrintedSums> found;
  const QJsonArray paragraphs = doc["paragraphs"].toArray();
  for (qsizetype i = 0; i + 1 < paragraphs.size(); ++i) {
    const std::string line = paragraphs[i].toString().toStdString();
    const std::string next = paragraphs[i + 1].toString().toStdString();
    std::smatch a;
    std::smatch b;
    if (std::regex_match(line, a, sums) && std::regex_match(next, b, fs)) {
      found.push_back({a[1], a[2], b[1], b[2]});
    }
  }
  return found;
}

// A decimal text as the integer of its digits and its count of decimals.
std::pair<__int128, int> DecimalDigits(const std::string& text) {
  __int128 digits = 0;
  int decimals = 0;
  bool point = false;
  for (const char ch : text) {
    if (ch == '.') {
      point = true;
      continue;
    }
    digits = digits * 10 + (ch - '0');
    decimals += point ? 1 : 0;
  }
  return {digits, decimals};
}

__int128 PowerOfTen(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// What a checker does with the printed numbers: S / T, exactly, rounded to the printed Fs's
// decimals as the report says ("小数第4位以下切り捨て", "小数第4位四捨五入" or
// "小数第4位以下切り上げ"), is the printed Fs.
bool GivesPrintedFs(const PrintedSums& p) {
  std::smatch rule;
  if (!std::regex_match(p.rounding, rule,
                        std::regex("小数第([0-9])位(以下切り捨て|四捨五入|以下切り上げ)"))) {
    ADD_FAILURE() << "no rounding in " << p.rounding;
    return false;
  }
  const auto [s, sDecimals] = DecimalDigits(p.s);
  const auto [t, tDecimals] = DecimalDigits(p.t);
  const auto [f, fDecimals] = DecimalDigits(p.fs);
  EXPECT_EQ(fDecimals + 1, std::stoi(rule[1])) << p.rounding;
  // S / T against f / 10^fDecimals, all scaled to integers: q = s * 10^tDecimals / (t *
  // 10^sDecimals), compared with f / 10^fDecimals as 2 * q * 10^fDecimals against 2f +- 1 or 2f +
  // 2.
  const __int128 num = 2 * s * PowerOfTen(tDecimals + fDecimals);  // 2 q 10^fD, times the den
  const __int128 den = t * PowerOfTen(sDecimals);
  const std::string how = rule[2];
  if (how == "以下切り捨て") return 2 * f * den <= num && num < (2 * f + 2) * den;
  if (how == "以下切り上げ") return (2 * f - 2) * den < num && num <= 2 * f * den;
  return (2 * f - 1) * den <= num && num < (2 * f + 1) * den;
}

// The example's step-2 report shows the method that made its numbers. Its critical run, blocks 3
// to 6 of "測線 No.2", is printed base by base with the end body that closes it; the march of the
// formula section, worked on those printed numbers alone, closes between the printed safety
// factor and the next thousandth (the safety factor is cut, not rounded, to its digits), and
// S / T gives it too: 1.300 in the normal case, 1.011 in the seismic case.
TEST_F(WordDocumentOutsideTest, ExampleReportPrintsTheMarchAndTheQuantitiesThatCloseIt) {
  OpenExample();
  const std::filesystem::path file = Output("example.docx");
  ASSERT_EQ(RunMulti(file), 1);
  EXPECT_EQ(writer_.LastMissingKeys(), std::vector<std::string>());
  const std::filesystem::path pdf = ToPdf(file);
  EXPECT_EQ(PdfPages(pdf), CountBreaksOfTheSameRun() + 1);
  SavePages(file, pdf, "WordExampleMultiReport");
  const QJsonObject doc = ReadDocx(file);
  const std::string text = AllText(doc);

  // The formula section states the march, not the ordinary method.
  for (const char* line :
       {"θi = αi / 3", "Ei = ( Wi・sinαi + E(i−1)・cos(αi − θ(i−1)) − S′i ) / cos(αi − θi)",
        "F = ( We・sin a + S′e ) / cos(a + θ)", "khi = kh × 補正係数i",
        "F = ( We・sin a + S′e − khe・We・cos a ) / cos(a + θ)",
        "Ne = [ We・cosθ − khe・We・sinθ + (c・Le − Ue・tanφ)・sin(a + θ) / Fs ]",
        "T = ΣS′i + S′e　　S = T・Fs　　Fs = S / T", "補正係数 = 2 − d / H",
        // U and Ue as the blocks compute them, and the rule that decides which pairs count.
        "U = γw・hw・b・cosα", "Ue = γw・hw・b・cos a", "・収束した Fs で Ne > Ue",
        "・me(x) = cos(a + θ) − tanφ・sin(a + θ) / x ≧ 0.2 が、x = Fs と x = min(Fs, 1.0) "
        "で成り立つ",
        "条件を満たさない組合せと収束しない組合せは「算出不可」とし、安全率を持たない。"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(text.find("Σ( W・sinα )"), std::string::npos);

  const auto rows = BodyRows(doc, {"ブロック", "面", "α, a"}, 2);
  ASSERT_EQ(rows.size(), 8u) << "blocks 3 to 6, normal then seismic";
  const std::vector<PrintedSums> printed = RunSumsOf(doc);
  ASSERT_EQ(printed.size(), 2u) << "normal then seismic";
  const CBlockList& blocks = Case().GetBlockList();
  for (const int k : {0, 1}) {
    SCOPED_TRACE(k);
    const CMltPoint& point = *Case().GetResStab2().GetSelectRepPt(k);
    ASSERT_EQ(point.startBlock, 2);
    ASSERT_EQ(point.endBlock, 5);
    const std::vector<std::vector<std::string>> run(rows.begin() + 4 * k, rows.begin() + 4 * k + 4);
    for (int i = 0; i < 4; ++i) {
      const std::vector<std::string>& row = run[static_cast<std::size_t>(i)];
      const CBlock& block = *blocks.GetBlockPtr(2 + i);
      EXPECT_EQ(row[0], std::to_string(3 + i));
      if (i < 3) {
        EXPECT_EQ(row[1], "底面");
        EXPECT_EQ(row[3], SetWordDbl(block.GetLength(), 221));
        EXPECT_EQ(row[4], SetWordDbl(block.GetWeight(-1), 331));
      } else {
        EXPECT_EQ(row[1], "端面");
        EXPECT_EQ(row[3], SetWordDbl(block.GetEndLength(true), 221));
        EXPECT_EQ(row[4], SetWordDbl(block.GetEndWeight(true, -1), 331));
      }
      EXPECT_EQ(row.size(), k == 0 ? 8u : 9u);
    }
    const double kh = k == 0 ? 0 : Case().GetPrmStab().kh;
    const double fs = k == 0 ? point.fsN : point.fsQ;
    const double printedFs = std::stod(SetWordDbl(fs, 163));
    EXPECT_EQ(SetWordDbl(fs, 163), k == 0 ? "1.300" : "1.011");
    EXPECT_GT(PrintedMarchResidual(run, kh, printedFs), 0);
    EXPECT_LT(PrintedMarchResidual(run, kh, printedFs + 0.001), 0);

    // T and S unrounded, the stored values rounded from them.
    const PrintedSums& sums = printed[static_cast<std::size_t>(k)];
    EXPECT_EQ(sums.fs, SetWordDbl(fs, 163));
    EXPECT_NEAR(std::stod(sums.t), k == 0 ? point.tN : point.tQ, 0.0005 + 1e-9);
    EXPECT_NEAR(std::stod(sums.s), k == 0 ? point.sN : point.sQ, 0.005 + 1e-9);
    EXPECT_TRUE(GivesPrintedFs(sums));
  }

  EXPECT_NE(text.find("計算書に示す Fs は、S / T の小数第4位以下切り捨ての値である。"),
            std::string::npos);

  // Labels that say what their values are: the example has no back analysis, so its results are
  // section 4 in both parts; no reference elevation, so no height correction; the normal case has
  // no pair at or below its planned safety factor.
  const QJsonArray paragraphs = doc["paragraphs"].toArray();
  EXPECT_EQ(std::count(paragraphs.begin(), paragraphs.end(), QJsonValue("4. 計算結果")), 2);
  EXPECT_EQ(text.find("5. 計算結果"), std::string::npos);
  EXPECT_NE(text.find("比高補正の基準標高が設定されていないため、比高による補正は行わない。"),
            std::string::npos);
  EXPECT_GE(TableHeaded(doc, {"No", "hi", "hi+1", "b", "yg", "A", "W", "U", "補正係数"}), 0);
  const int list = TableHeaded(doc, {"始点ブロック", "終点ブロック", "安全率"});
  ASSERT_GE(list, 0);
  EXPECT_EQ(Rows(doc, list).back(), std::vector<std::string>{"該当なし"});
}

// Every step-2 report of the example's cases: a checker who divides the printed S by the printed
// T and rounds as the report says gets the printed Fs, for both load cases. The stored T and S
// (3 and 2 decimals) would not always give it: the seismic case of one of them stores T 435.213
// and S 465.68, whose quotient 1.070005 cuts to 1.070 where the run gives 1.069.
TEST_F(WordDocumentOutsideTest, EveryExampleReportGivesItsFsFromThePrintedTAndS) {
  OpenExample();
  for (const int slot : kSampleDocumentSlots) {
    CCase& c = *core_.GetCaseArray().GetCase(slot);
    SCOPED_TRACE(c.GetPrmJobsite().names[1]);
    writer_.SetCase(&c);
    writer_.SetViewInf(&c.GetViewInfo());
    const std::filesystem::path file = Output("example" + std::to_string(slot) + ".docx");
    ASSERT_EQ(RunMulti(file), 1);
    const std::vector<PrintedSums> sums = RunSumsOf(ReadDocx(file));
    ASSERT_EQ(sums.size(), 2u) << "normal then seismic";
    for (std::size_t k = 0; k < sums.size(); ++k) {
      SCOPED_TRACE(k);
      const CMltPoint& point = *c.GetResStab2().GetSelectRepPt(static_cast<int>(k));
      EXPECT_EQ(sums[k].fs, SetWordDbl(point.Fs(static_cast<int>(k)), 163));
      EXPECT_EQ(sums[k].rounding, "小数第4位以下切り捨て");
      EXPECT_TRUE(GivesPrintedFs(sums[k]))
          << sums[k].s << " / " << sums[k].t << " -> " << sums[k].fs;
    }
  }
}

// The rounding the report states is the user's setting, in the formula section and beside
// Fs = S / T, and S / T on the printed digits gives the printed Fs under it.
TEST_F(WordDocumentOutsideTest, TheStatedRoundingOfFsFollowsTheSetting) {
  struct Setting {
    int mode;
    int digits;
    const char* words;
  };
  const Setting settings[] = {{kRoundModeTruncate, 3, "小数第4位以下切り捨て"},
                              {kRoundModeHalfUp, 3, "小数第4位四捨五入"},
                              {kRoundModeUp, 2, "小数第3位以下切り上げ"}};
  for (const Setting& setting : settings) {
    SCOPED_TRACE(setting.words);
    CUnitFilter rules;
    rules.modeSafetyFactor = setting.mode;
    rules.digitsSafetyFactor = setting.digits;
    CCoreConfig::SetUnitFilter(rules);
    Case().CalcStartStab();
    // The least safety factor of each load case registered as its typical run.
    for (const int k : {0, 1}) {
      CMltPoint* least = nullptr;
      for (CMltPoint* p : Case().GetResStab2().GetSerial()) {
        if (p->HasValidFs(k) && (least == nullptr || p->Fs(k) < least->Fs(k))) least = p;
      }
      ASSERT_NE(least, nullptr);
      (k == 0 ? least->typicalN : least->typicalQ) = 1;
    }
    const std::filesystem::path file = Output("rounding.docx");
    ASSERT_EQ(RunMulti(file), 1);
    const QJsonObject doc = ReadDocx(file);
    EXPECT_NE(AllText(doc).find(std::string("計算書に示す Fs は、S / T の") + setting.words +
                                "の値である。"),
              std::string::npos);
    const std::vector<PrintedSums> sums = RunSumsOf(doc);
    ASSERT_EQ(sums.size(), 2u);
    for (const PrintedSums& printed : sums) {
      EXPECT_EQ(printed.rounding, setting.words);
      EXPECT_TRUE(GivesPrintedFs(printed))
          << printed.s << " / " << printed.t << " -> " << printed.fs;
    }
  }
}

}  // namespace

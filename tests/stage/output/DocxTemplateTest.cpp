// The .docx template filler on small templates of its own markup, read back by python-docx.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/ProgramDir.h"
#include "platform/word/DocxTemplate.h"
#include "tests/stage/output/WordReportTestSupport.h"
#include "tests/support/TestFiles.h"

namespace {

// A template made from a block description by the build's template tool.
std::filesystem::path MakeTemplate(const std::string& description) {
  const std::filesystem::path source = DataDir() / "t.txt";
  const std::filesystem::path package = DataDir() / "t.docx";
  WriteFileBytes(source, description);
  Shell(std::string(BRIXO_SYSTEM_PYTHON3) + " " BRIXO_TESTS_DIR "/../tools/make-docx-template " +
        ShellQuoted(source) + " " + ShellQuoted(package));
  return package;
}

constexpr const char* kTableTemplate = R"(block ＨＥＡＤ 3
p **表題**
table 20 40
row No | 値
row  | (m)
block ＤＡＴＡ 1
table 20 40
row {Ｎｏ} | {Ｖ}
block ＴＥＸＴ 1
p 値は{Ｖ}です
block ＳｅｔＲｅｔｕｒｎ 0
break
)";

TEST(DocxTemplateOutsideTest, DataRowsJoinTheirHeadsTableUntilTheNextHead) {
  DocxTemplate word;
  ASSERT_TRUE(word.Open(MakeTemplate(kTableTemplate)));
  word.AddBlock("ＨＥＡＤ");
  for (int i = 1; i <= 3; ++i) {
    word.SetField("Ｎｏ", std::to_string(i));
    word.SetField("Ｖ", "1." + std::to_string(i));
    word.AddBlock("ＤＡＴＡ");
  }
  word.AddBlock("ＳｅｔＲｅｔｕｒｎ");
  word.AddBlock("ＨＥＡＤ");
  word.SetField("Ｎｏ", "4");
  word.AddBlock("ＤＡＴＡ");
  word.SetField("Ｖ", "a < b & c");
  word.AddBlock("ＴＥＸＴ");
  word.AddBlock("ＴＥＸＴ");
  const std::filesystem::path out = DataDir() / "out.docx";
  std::error_code error;
  ASSERT_TRUE(word.SaveAs(out, error)) << error.message();
  EXPECT_TRUE(word.MissingKeys().empty());
  word.Quit();

  const QJsonObject doc = ReadDocx(out);
  const QJsonArray tables = doc["tables"].toArray();
  ASSERT_EQ(tables.size(), 2);
  EXPECT_EQ(tables[0].toArray().size(), 5);
  EXPECT_EQ(tables[1].toArray().size(), 3);
  EXPECT_EQ(tables[0].toArray()[4].toArray()[1].toString(), QStringLiteral("1.3"));
  // A value applies to the next block only.
  EXPECT_EQ(tables[1].toArray()[2].toArray()[1].toString(), QString());
  QStringList texts;
  for (const QJsonValue& p : doc["paragraphs"].toArray()) texts << p.toString();
  EXPECT_TRUE(texts.contains(QStringLiteral("値はa < b & cです")));
  EXPECT_TRUE(texts.contains(QStringLiteral("値はです")));
  EXPECT_EQ(doc["contentControls"].toInt(), 0);
}

// A small PNG picture, as the report's figures are handed over.
std::vector<std::uint8_t> SmallPng() {
  QImage image(8, 4, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  const QByteArray bytes = buffer.data();
  return {bytes.begin(), bytes.end()};
}

// A field beside a picture, a block of fields only, and a block whose own text holds the
// characters the filler marks its field places with.
const std::string kValueTemplate =
    "block ＦＩＧＵＲＥ 3\n"
    "p 名前：{Ｎａｍｅ}\n"
    "pic FIGURE 2 20 10\n"
    "block ＴＥＸＴ 1\n"
    "p 名前：{Ｎａｍｅ}\n"
    "block ＭＡＲＫＳ 1\n"
    "p 名前：\uE000{Ｎａｍｅ}\uE001\n";

// Whatever a name holds, every reader opens the document: the characters XML 1.0 forbids (a
// pasted name may hold them) are dropped, each byte that is not UTF-8 in its shortest form shows
// as U+FFFD, and the
// characters the filler marks its field places with stay as typed, in a block with a picture as
// in one without. A template whose own text holds those characters fills as any other.
TEST(DocxTemplateOutsideTest, ValuesKeepOnlyWhatAnXmlDocumentCarries) {
  struct Case {
    const char* name;
    std::string value;
    std::string shown;
  };
  const Case cases[] = {
      {"control characters",
       "土\x01質\x08"
       "A\x0B"
       "B\x0C"
       "C\x0E"
       "D\x1F"
       "E",
       "土質ABCDE"},
      {"a null character", std::string("x\0y", 3), "xy"},
      {"a tab stays", "a\tb", "a\tb"},
      {"the field marks",
       "\uE000"
       "0\uE001 \uE001\uE000"
       "9",
       "\uE000"
       "0\uE001 \uE001\uE000"
       "9"},
      {"no UTF-8",  // a stray byte, a character cut short
       "a\xFF"
       "b\xE3\x81",
       "a\uFFFD"
       "b\uFFFD"},
      {"overlong forms",  // "/" in two and in three bytes
       "A\xC0\xAF"
       "B\xE0\x80\xAF"
       "C",
       "A\uFFFD\uFFFD"
       "B\uFFFD\uFFFD\uFFFD"
       "C"},
      {"an encoded surrogate and a value beyond U+10FFFF",
       "\xED\xA0\x80"
       "-\xF4\x90\x80\x80",
       "\uFFFD\uFFFD\uFFFD"
       "-\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"noncharacters",
       "a\uFFFE"
       "b\uFFFF"
       "c",
       "abc"},
  };
  DocxTemplate word;
  ASSERT_TRUE(word.Open(MakeTemplate(kValueTemplate)));
  for (const Case& c : cases) {
    for (const char* block : {"ＦＩＧＵＲＥ", "ＴＥＸＴ", "ＭＡＲＫＳ"}) {
      word.SetField("Ｎａｍｅ", c.value);
      word.InsertPicture("FIGURE", SmallPng(), 8, 4);
      word.AddBlock(block);
    }
  }
  const std::filesystem::path out = DataDir() / "values.docx";
  std::error_code error;
  ASSERT_TRUE(word.SaveAs(out, error)) << error.message();
  word.Quit();

  const QJsonObject doc = ReadDocx(out);
  ASSERT_FALSE(doc.isEmpty()) << "python-docx cannot open the document";
  QStringList names;
  for (const QJsonValue& p : doc["paragraphs"].toArray()) {
    if (p.toString().startsWith(QStringLiteral("名前："))) names << p.toString().mid(3);
  }
  ASSERT_EQ(names.size(), 3 * static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const QString shown = QString::fromStdString(cases[i].shown);
    EXPECT_EQ(names[3 * i].toStdString(), cases[i].shown) << cases[i].name << " beside a picture";
    EXPECT_EQ(names[3 * i + 1].toStdString(), cases[i].shown) << cases[i].name;
    EXPECT_EQ(names[3 * i + 2], QChar(0xE000) + shown + QChar(0xE001))
        << cases[i].name << " between the template's marks";
  }
  EXPECT_EQ(doc["pictures"].toInt(), static_cast<int>(std::size(cases)));
}

TEST(DocxTemplateOutsideTest, KeysTheTemplateLacksAppendNothingAndAreRecordedOnce) {
  DocxTemplate word;
  ASSERT_TRUE(word.Open(MakeTemplate(kTableTemplate)));
  word.SetField("Ｎｏｎｅ", "x");
  word.InsertPicture("NO_FIGURE", {}, 10, 10);
  word.AddBlock("ＭＩＳＳＩＮＧ");
  word.AddBlock("ＭＩＳＳＩＮＧ");
  EXPECT_EQ(word.MissingKeys(),
            (std::vector<std::string>{"Ｎｏｎｅ", "NO_FIGURE", "ＭＩＳＳＩＮＧ"}));
}

TEST(DocxTemplateTest, PackagesThatAreNoTemplateAreRefused) {
  const std::filesystem::path notZip = DataDir() / "plain.docx";
  WriteFileBytes(notZip, "not a package");
  DocxTemplate word;
  EXPECT_FALSE(word.Open(notZip));
  EXPECT_FALSE(word.Open(DataDir() / "missing.docx"));
  std::error_code error;
  EXPECT_FALSE(word.SaveAs(DataDir() / "never.docx", error));
  EXPECT_TRUE(error);
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "never.docx"));
}

// A document part with a document type declaration is refused: no entity of it is ever read.
TEST(DocxTemplateOutsideTest, DocumentTypeDeclarationsAreRefused) {
  const std::filesystem::path package = DataDir() / "dtd.docx";
  const std::filesystem::path script = DataDir() / "dtd.py";
  WriteFileBytes(script, R"(import sys, zipfile
w = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("[Content_Types].xml", "<Types></Types>")
    z.writestr("word/_rels/document.xml.rels", "<Relationships></Relationships>")
    z.writestr("word/document.xml", '<!DOCTYPE d [<!ENTITY e SYSTEM "file:///etc/passwd">]>'
               f'<w:document {w}><w:body><w:p><w:r><w:t>&e;</w:t></w:r></w:p>'
               '<w:sectPr/></w:body></w:document>')
)");
  Shell(std::string(BRIXO_SYSTEM_PYTHON3) + " " + ShellQuoted(script) + " " + ShellQuoted(package));
  DocxTemplate word;
  EXPECT_FALSE(word.Open(package));
}

}  // namespace

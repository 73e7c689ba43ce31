/*
 * Checks the settings XML class in both directions. Nodes added with AddStartTag, AddElement and
 * AddEndTag are written out by SaveFile as CP932 text, and LoadDocument or LoadFile scan a
 * document for the keys and table columns registered beforehand. Registration has to come before
 * the read, which is why every read here goes through the Reader helper. A failure in either
 * direction is reported through GetError, which names the failing step, and a failed save or read
 * keeps the file or the values that were there before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/format/SettingXml.h"
#include "platform/ProgramDir.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Gives LoadDocument the document as bytes, one char to one byte, so the escaped CP932 bytes in
// the test strings arrive unchanged.
std::vector<std::uint8_t> Bytes(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Every saved file is expected to begin with this line, ended by LF like the rest of the output.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n";

// ---- Writing

TEST(SettingXmlTest, EmptyNodeListCreatesNoFile) {
  const fs::path path = DataDir() / "empty.sxg";
  CSettingXml xml;
  xml.AddElement("", "");  // adds nothing
  // With no node at all, SaveFile still reports success and leaves GetError empty but creates no
  // file, so an empty list never leaves a file holding only the declaration.
  EXPECT_TRUE(xml.SaveFile(path.string()));
  EXPECT_TRUE(xml.GetError().empty());
  EXPECT_FALSE(fs::exists(path));
}

TEST(SettingXmlTest, WritesTheNodesAndClosesWhatIsLeftOpen) {
  const fs::path path = DataDir() / "nodes.sxg";
  CSettingXml xml;
  xml.AddStartTag("ROOT");
  xml.AddStartTag("FILE");
  xml.AddElement("NAME", "\u2460\uFF5E\u33A1");  // ①～㎡
  // An empty value is expected as a start and end tag pair, not as a self-closing element.
  xml.AddElement("EMPTY", "");
  xml.AddEndTag();
  // FILE was closed explicitly, while ROW and ROOT stay open; SaveFile closes them innermost
  // first, as the tail of the expected text shows.
  xml.AddStartTag("ROW");
  // Both < and & in a value are escaped on writing.
  xml.AddElement("A", "1 < 2 & 3");
  ASSERT_TRUE(xml.SaveFile(path.string()));
  // Indent is two spaces per level, every line ends in LF, and the name is held in CP932 bytes
  // rather than the UTF-8 it was given in.
  EXPECT_EQ(ReadFileBytes(path), std::string(kDeclaration) +
                                     "<ROOT>\n"
                                     "  <FILE>\n"
                                     "    <NAME>\x87\x40\x81\x60\x87\x75</NAME>\n"
                                     "    <EMPTY></EMPTY>\n"
                                     "  </FILE>\n"
                                     "  <ROW>\n"
                                     "    <A>1 &lt; 2 &amp; 3</A>\n"
                                     "  </ROW>\n"
                                     "</ROOT>\n");
}

// A failed step leaves the file that was there, and no temporary file beside it.
TEST(SettingXmlTest, FailedStepsNameTheStepAndKeepTheOldFile) {
  // what labels the trace, fill makes the faulty calls on a fresh object, and error is the text
  // GetError must hold once SaveFile has failed.
  struct Case {
    const char* what;
    void (*fill)(CSettingXml&);
    const char* error;
  };
  const Case cases[] = {
      {"element without a name", [](CSettingXml& x) { x.AddElement("", "value"); },
       "WriteElementString 失敗"},
      {"start tag without a name", [](CSettingXml& x) { x.AddStartTag(""); },
       "WriteStartElement 失敗"},
      {"more ends than starts",
       [](CSettingXml& x) {
         x.AddStartTag("A");
         x.AddEndTag();
         // The second AddEndTag has no open start tag left to close.
         x.AddEndTag();
       },
       "WriteFullEndElement 失敗"},
      {"text XML cannot carry", [](CSettingXml& x) { x.AddElement("A", "\x01"); },
       "WriteElementString 失敗"},
  };
  // A folder of its own, so the entry count below sees only the files this test makes.
  const fs::path folder = DataDir() / "kept";
  ASSERT_TRUE(CreateDirectories(folder));
  const fs::path path = folder / "old.sxg";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old content is written again before every case, so each case checks against the same
    // bytes.
    WriteFileBytes(path, "old content");
    CSettingXml xml;
    c.fill(xml);
    EXPECT_FALSE(xml.SaveFile(path.string()));
    EXPECT_EQ(xml.GetError(), c.error);
    EXPECT_EQ(ReadFileBytes(path), "old content");
    // A single entry means the failed save left nothing beside old.sxg.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  }
}

// Root may write where chmod forbids it; a folder that is a regular file stops everyone.
TEST(SettingXmlTest, FileThatCannotBeCreatedFailsOpeningTheStream) {
  const fs::path notAFolder = DataDir() / "plain";
  WriteFileBytes(notAFolder, "x");
  CSettingXml xml;
  xml.AddElement("A", "1");
  // Creating the file fails before any node is written, and GetError names the stream-opening call
  // rather than a writer step.
  EXPECT_FALSE(xml.SaveFile((notAFolder / "a.sxg").string()));
  EXPECT_EQ(xml.GetError(), "SHCreateStreamOnFile 失敗");
}

// ---- Reading

// Reads the document with the keys and one table of columns registered.
struct Reader {
  // Kept across Read calls, so registrations and the values of earlier reads stay with the object.
  CSettingXml xml;
  // Index returned by AddTable, or -1 when no table name was given.
  int table = -1;

  Reader(std::initializer_list<const char*> keys, const char* tableName = nullptr,
         std::initializer_list<const char*> columns = {}) {
    for (const char* key : keys) xml.AddKey(key);
    if (tableName != nullptr) {
      table = xml.AddTable(tableName);
      int c = 0;
      // Columns are numbered from 0 in the order given.
      for (const char* column : columns) xml.SetColumn(table, c++, column);
    }
  }
  bool Read(std::string_view document) { return xml.LoadDocument(Bytes(document)); }
};

TEST(SettingXmlTest, ReadsKeysAndTableRows) {
  // Two keys, plus table ROW with column NAME at 0 and VALUE at 1.
  Reader reader({"COMMENT", "SIZE"}, "ROW", {"NAME", "VALUE"});
  // COMMENT sits inside FILE and is still found, since keys match by element name at any depth;
  // the second ROW lacks NAME and holds OTHER, which was never registered.
  ASSERT_TRUE(
      reader.Read("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"
                  "<R><FILE><COMMENT>\x93\x79 \x87\x40</COMMENT></FILE><SIZE>2</SIZE>"
                  "<ROW><NAME>a</NAME><VALUE>1.5</VALUE></ROW>"
                  "<ROW><VALUE>2.5</VALUE><OTHER>x</OTHER></ROW></R>"));
  CSettingXml& xml = reader.xml;
  EXPECT_TRUE(xml.GetError().empty());
  // The CP932 bytes of COMMENT come back as UTF-8 text.
  EXPECT_EQ(xml.GetValue("COMMENT"), "土 ①");
  EXPECT_EQ(xml.GetValue("SIZE"), "2");
  // An unregistered key reads as empty rather than failing.
  EXPECT_EQ(xml.GetValue("NOT_REGISTERED"), "");
  ASSERT_EQ(xml.GetTableCount("ROW"), 2);
  EXPECT_EQ(xml.GetTableValue("ROW", "NAME", 0), "a");
  EXPECT_EQ(xml.GetTableValue("ROW", "VALUE", 0), "1.5");
  // A column missing from its row reads empty; so do row indexes outside 0 to count-1 and unknown
  // tables, whose count is 0.
  EXPECT_EQ(xml.GetTableValue("ROW", "NAME", 1), "");
  EXPECT_EQ(xml.GetTableValue("ROW", "VALUE", 1), "2.5");
  EXPECT_EQ(xml.GetTableValue("ROW", "OTHER", 1), "");
  EXPECT_EQ(xml.GetTableValue("ROW", "VALUE", 2), "");
  EXPECT_EQ(xml.GetTableValue("ROW", "VALUE", -1), "");
  EXPECT_EQ(xml.GetTableValue("NO_TABLE", "VALUE", 0), "");
  EXPECT_EQ(xml.GetTableCount("NO_TABLE"), 0);
}

TEST(SettingXmlTest, ScanRules) {
  struct Case {
    const char* what;
    const char* document;
    const char* keyA;       // the value of key A afterwards
    int rows;               // rows of table T
    const char* firstCell;  // column C of row 0
  };
  const Case cases[] = {
      {"a missing key stays empty", "<R><T><C>1</C></T></R>", "", 1, "1"},
      {"a table element without columns is a row of empty cells", "<R><A>a</A><T/></R>", "a", 1,
       ""},
      {"the last occurrence of a key counts", "<R><A>1</A><A>2</A><T/></R>", "2", 1, ""},
      {"an element without text keeps the value", "<R><A>1</A><A></A><A/><T/></R>", "1", 1, ""},
      {"a nested table element starts no row, its end ends the row",
       "<R><T><T><C>1</C></T><C>2</C></T></R>", "", 1, "1"},
      {"a key inside a row is still read", "<R><T><A>k</A><C>1</C></T></R>", "k", 1, "1"},
      {"text after an element's end is none of its content", "<R><A></A>after<T/></R>", "", 1, ""},
      {"comments and instructions are no part of a value, CDATA is",
       "<R><!--c--><A><?pi x?><![CDATA[cdata]]>text</A><T><C><!--c-->1</C></T></R>", "cdatatext", 1,
       "1"},
      {"an element holding only a comment keeps the value", "<R><A>1</A><A><!--c--></A><T/></R>",
       "1", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case reads with key A and table T of one column C, then checks A, the row count of T
    // and cell C of row 0.
    Reader reader({"A"}, "T", {"C"});
    ASSERT_TRUE(reader.Read(c.document));
    EXPECT_EQ(reader.xml.GetValue("A"), c.keyA);
    EXPECT_EQ(reader.xml.GetTableCount("T"), c.rows);
    EXPECT_EQ(reader.xml.GetTableValue("T", "C", 0), c.firstCell);
  }
}

// A value is the element's text as XML defines it: the pieces that comments and processing
// instructions split are joined, CDATA sections and white space are text like any other, and the
// text of a nested element is that element's own. Keys and cells read alike, also when the key is
// the only one and its first piece would complete the reading.
TEST(SettingXmlTest, AValueIsTheWholeTextOfItsElement) {
  struct Case {
    const char* what;
    const char* value;  // the content of the element
    const char* read;
  };
  const Case cases[] = {
      {"split by a comment", "1<!-- x -->8", "18"},
      {"split by two comments and white space", "1<!--a--> <!--b-->8", "1 8"},
      {"split by a processing instruction", "1<?pi x?>8.5", "18.5"},
      {"a CDATA section joined to text", "1<![CDATA[8]]>.0", "18.0"},
      {"a CDATA section holding markup", "<![CDATA[a<b&c]]>", "a<b&c"},
      {"references resolved in every piece", "&#x31;<!--x-->&amp;", "1&"},
      {"white space only", "  ", "  "},
      {"a nested element's text is its own", "1<X>x</X>8", "18"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string key = std::string("<R><A>") + c.value + "</A></R>";
    // A single registered key and no table: the case where the reading may end as soon as A has
    // text.
    Reader onlyKey({"A"});
    ASSERT_TRUE(onlyKey.Read(key));
    EXPECT_EQ(onlyKey.xml.GetValue("A"), c.read);

    // The same value as a table cell, with a key after the table, so reading A also shows that the
    // end of the row does not stop the scan.
    const std::string cell = std::string("<R><T><C>") + c.value + "</C></T><A>k</A></R>";
    Reader table({"A"}, "T", {"C"});
    ASSERT_TRUE(table.Read(cell));
    EXPECT_EQ(table.xml.GetTableValue("T", "C", 0), c.read);
    EXPECT_EQ(table.xml.GetValue("A"), "k");
  }
}

// With single keys only, the values are complete once every key has had its text: later elements
// are not taken, while a fault anywhere still refuses the document.
TEST(SettingXmlTest, SingleKeysTakeNothingOnceEachHasItsValue) {
  struct Case {
    const char* what;
    const char* document;
    const char* a;
    const char* b;
  };
  const Case cases[] = {
      {"later elements", "<R><B>2</B><A>1</A><A>later</A><B>later</B></R>", "1", "2"},
      {"a repeated key before the last one", "<R><A>1</A><A>2</A><B>3</B><A>later</A></R>", "2",
       "3"},
      {"a key without text keeps the others open", "<R><A>1</A><B></B><A>2</A><B>3</B></R>", "2",
       "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only keys and no table, so the early stop applies once A and B both have text.
    Reader reader({"A", "B"});
    ASSERT_TRUE(reader.Read(c.document));
    EXPECT_EQ(reader.xml.GetValue("A"), c.a);
    EXPECT_EQ(reader.xml.GetValue("B"), c.b);
  }
  Reader faulty({"A", "B"});
  EXPECT_FALSE(faulty.Read("<R><A>1</A><B>2</B><broken></R>"));
}

TEST(SettingXmlTest, RegistrationLimits) {
  CSettingXml xml;
  for (int i = 0; i < CSettingXml::kMaxTables; ++i) {
    // Each accepted table gets the next index, counting from 0.
    EXPECT_EQ(xml.AddTable('T' + std::to_string(i)), i);
  }
  // With kMaxTables tables already registered, any further table is refused with -1.
  EXPECT_EQ(xml.AddTable("T20"), -1);
  // Column index 9 is taken and 10 is ignored, as are columns on table indexes outside 0 to
  // kMaxTables-1; the read below shows only LAST filled.
  xml.SetColumn(0, 9, "LAST");
  xml.SetColumn(0, 10, "BEYOND");
  xml.SetColumn(-1, 0, "NOWHERE");
  xml.SetColumn(CSettingXml::kMaxTables, 0, "NOWHERE");
  ASSERT_TRUE(xml.LoadDocument(Bytes("<R><T0><LAST>9</LAST><BEYOND>10</BEYOND></T0></R>")));
  EXPECT_EQ(xml.GetTableValue("T0", "LAST", 0), "9");
  EXPECT_EQ(xml.GetTableValue("T0", "BEYOND", 0), "");
}

TEST(SettingXmlTest, MissingFileFailsOpeningTheStream) {
  Reader reader({"A"});
  // A file that cannot be opened fails at the same step, with the same message, as a file that
  // cannot be created.
  EXPECT_FALSE(reader.xml.LoadFile((DataDir() / "missing.sxg").string()));
  EXPECT_EQ(reader.xml.GetError(), "SHCreateStreamOnFile 失敗");
}

// A document that breaks off or is malformed counts as unread: the values of the last good read
// stay, none of the broken document's are taken over.
TEST(SettingXmlTest, MalformedDocumentChangesNothing) {
  Reader reader({"A"}, "T", {"C"});
  ASSERT_TRUE(reader.Read("<R><A>kept</A><T><C>1</C></T></R>"));
  // Each broken document carries new values before its fault: input cut off inside a row, an end
  // tag of another name, and a second root after the first one closed.
  for (const char* broken : {
           "<R><A>new</A><T><C>2</C></T><T><C>3",
           "<R><A>new</A><T><C>2</C></T></X>",
           "<R><A>new</A><T><C>2</C></T></R><R/>",
       }) {
    SCOPED_TRACE(broken);
    EXPECT_FALSE(reader.Read(broken));
    EXPECT_EQ(reader.xml.GetError(), "Read 失敗");
    // The keys and rows of the earlier good read are still in place after each refused read.
    EXPECT_EQ(reader.xml.GetValue("A"), "kept");
    ASSERT_EQ(reader.xml.GetTableCount("T"), 1);
    EXPECT_EQ(reader.xml.GetTableValue("T", "C", 0), "1");
  }
}

// Small damaged files: each is refused without a crash and without reaching outside itself.
TEST(SettingXmlTest, DamagedAndHostileFilesAreRefused) {
  for (const char* name : {"settings-truncated.sxg", "settings-malformed.sxg",
                           "settings-entity-bomb.sxg", "settings-external-entity.sxg"}) {
    SCOPED_TRACE(name);
    // Registered as a settings reader would, so any value taken from a damaged file would show in
    // COMMENT or DOSITU.
    Reader reader({"COMMENT", "DOSITU_SIZE"}, "DOSITU", {"DOSITU_NAME", "DOSITU_GAMMAT"});
    EXPECT_FALSE(reader.xml.LoadFile((fs::path(BRIXO_TEST_DATA) / name).string()));
    EXPECT_EQ(reader.xml.GetError(), "Read 失敗");
    // Nothing from a refused file is taken: COMMENT stays empty and no DOSITU row exists.
    EXPECT_EQ(reader.xml.GetValue("COMMENT"), "");
    EXPECT_EQ(reader.xml.GetTableCount("DOSITU"), 0);
  }
}

}  // namespace

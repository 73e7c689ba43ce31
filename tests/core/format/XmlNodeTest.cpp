/*
 * Tests the element tree class used for terrain files. A tree built with SetTag and the AddNode
 * calls is written as CP932 with CR LF and one space of indent per level. Bytes or a file are read
 * back into nodes, and the tree is searched and its siblings walked. Reading accepts only a plain
 * subset of XML: attributes, comments, further instructions and mixed text are refused with a
 * message that gives the line, and a refused read leaves the tree as it was. Flatten turns a tree
 * into one line per node so that whole trees can be compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/format/XmlNode.h"
#include "platform/ProgramDir.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Written files start with this declaration, with a space before ?> and a CR LF ending.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n";

// The tree read from the document; a failed read fails the test.
void Read(CXmlNode& root, const std::string& document) {
  ASSERT_TRUE(root.ReadXmlBytes(document)) << root.GetError();
}

// Every node of a tree in document order: level, tag, flag and data.
std::vector<std::string> Flatten(CXmlNode& node) {
  // Level, tag, parent flag as 0 or 1, and the data in brackets so that empty or whitespace data
  // stays visible.
  std::vector<std::string> lines{std::to_string(node.GetClassLevel()) + " " + node.GetTag() + " " +
                                 std::to_string(node.IsParent()) + " [" + node.GetDataWord() + "]"};
  // GetNextChild takes no argument, so the walk uses this node's own cursor; the loop relies on
  // the recursion into child not moving it.
  for (CXmlNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild()) {
    const std::vector<std::string> below = Flatten(*child);
    lines.insert(lines.end(), below.begin(), below.end());
  }
  return lines;
}

TEST(XmlNodeTest, WritesOneElementPerLineInCp932WithEscapes) {
  CXmlNode root;
  // Flag 1 makes R a parent, holding child nodes and no data.
  root.SetTag("R", 1);
  CXmlNode* a = root.AddNodeTag("A");
  CXmlNode* b = a->AddNodeTag("B");
  b->AddNodeData("C", "土 & <x>");
  // A number is written with the given count of decimals.
  b->AddNodeData("D", 1.005, 2);
  a->AddNodeData("E", -7);
  // A parent child is written as open and close tags on separate lines with nothing between them.
  a->AddChildNode("F", 1, "dropped: a parent keeps no data");
  // A leaf with empty data stays on one line, unlike a parent.
  root.AddNodeData("EMPTY", "");
  const fs::path path = DataDir() / "tree.xml";
  ASSERT_TRUE(root.FileSave(path.string())) << root.GetError();
  EXPECT_EQ(ReadFileBytes(path), std::string(kDeclaration) +
                                     "<R>\r\n"
                                     " <A>\r\n"
                                     "  <B>\r\n"
                                     "   <C>\x93\x79 &amp; &lt;x&gt;</C>\r\n"
                                     "   <D>1.00</D>\r\n"  // 1.005 lies below the half
                                     "  </B>\r\n"
                                     "  <E>-7</E>\r\n"
                                     "  <F>\r\n"
                                     "  </F>\r\n"
                                     " </A>\r\n"
                                     " <EMPTY></EMPTY>\r\n"
                                     "</R>\r\n");
}

TEST(XmlNodeTest, WrittenTreeReadsBackTheSame) {
  CXmlNode root;
  root.SetTag("ROOT", 1);
  CXmlNode* list = root.AddNodeTag("LIST");
  // Texts with markup characters, an entity-like string, empty pieces between commas, characters
  // outside ASCII and edge spaces, each of which must survive escaping, CP932 and reading.
  for (const char* text : {"a & b", "<tag>", "&lt;", "1,,2", "①～㎡", " padded "}) {
    list->AddNodeData("ITEM", text);
  }
  root.AddNodeTag("CONTAINER")->AddNodeTag("INNER")->AddNodeData("LEAF", "x");
  const fs::path path = DataDir() / "round.xml";
  ASSERT_TRUE(root.FileSave(path.string()));
  CXmlNode read;
  ASSERT_TRUE(read.OpenXml(path.string())) << read.GetError();
  // The same levels, tags, flags and data, in the same order.
  EXPECT_EQ(Flatten(read), Flatten(root));
}

TEST(XmlNodeTest, EmptyElementReadsAsParentAndItsLineBreakAsDataWhenReadAgain) {
  CXmlNode root;
  Read(root, std::string(kDeclaration) + "<R><A></A></R>");
  CXmlNode* a = root.GetFirstChild();
  ASSERT_NE(a, nullptr);
  // <A></A> has no text, so it reads as a parent with no children.
  EXPECT_EQ(a->IsParent(), 1);
  EXPECT_EQ(a->GetChildCount(), 0u);
  const std::string written = root.ToXmlBytes();
  // As a parent, A is written over two lines.
  EXPECT_EQ(written, std::string(kDeclaration) + "<R>\r\n <A>\r\n </A>\r\n</R>\r\n");
  CXmlNode again;
  Read(again, written);
  ASSERT_NE(again.GetFirstChild(), nullptr);
  // Now A holds only the line break and indent between its tags, so it reads as a leaf with that
  // whitespace as data, and the tree does not come back in the same shape.
  EXPECT_EQ(again.GetFirstChild()->IsParent(), 0);
  EXPECT_EQ(again.GetFirstChild()->GetDataWord(), "\r\n ");
}

TEST(XmlNodeTest, ReadingRules) {
  struct Case {
    const char* what;
    std::string document;
    std::vector<std::string> tree;
  };
  const std::string longTag(300, 'T');
  const std::string longText(1000, 'x');
  // In these expectations <A/> gives the tag A/ and a parent, entities are replaced once so
  // &amp;lt; yields &lt;, and unknown entities or a lone & are kept as written.
  const Case cases[] = {
      {"a self-closing element keeps its slash",
       "<?xml version=\"1.0\"?><R><A/></R>",
       {"0 R 1 []", "1 A/ 1 []"}},
      {"white space between elements is no data",
       "<?xml?>\r\n<R>\r\n <A>1</A>\r\n <B>\r\n  <C>2</C>\r\n </B>\r\n</R>\r\n",
       {"0 R 1 []", "1 A 0 [1]", "1 B 1 []", "2 C 0 [2]"}},
      {"the five standard entities are unescaped in one pass",
       "<?xml?><R><A>&lt;&gt;&amp;lt;&quot;&apos;&unknown; &</A></R>",
       {"0 R 1 []", "1 A 0 [<>&lt;\"'&unknown; &]"}},
      {"a file without declaration starts with its root",
       "<R><A>x</A></R>",
       {"0 R 1 []", "1 A 0 [x]"}},
      {"CP932 text becomes UTF-8",
       "<?xml?><R><A>\x93\x79\x87\x40</A></R>",
       {"0 R 1 []", "1 A 0 [土①]"}},
      {"tags and texts of any length are kept whole",
       "<R><" + longTag + ">" + longText + "</" + longTag + "></R>",
       {"0 R 1 []", "1 " + longTag + " 0 [" + longText + "]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CXmlNode root;
    Read(root, c.document);
    EXPECT_EQ(Flatten(root), c.tree);
  }
}

// A nesting of `levels` elements below the root.
std::string Nested(int levels) {
  // Each A adds one level below R, so the innermost A is at level `levels` and holds x.
  std::string document = "<?xml?><R>";
  for (int i = 0; i < levels; ++i) document += "<A>";
  document += "x";
  for (int i = 0; i < levels; ++i) document += "</A>";
  return document + "</R>";
}

TEST(XmlNodeTest, RefusesMalformedDocumentsAndKeepsTheNode) {
  struct Case {
    const char* what;
    std::string document;
    const char* error;
  };
  const Case cases[] = {
      {"an empty file", "", "1 行目: 要素がありません。"},
      {"a declaration only", "<?xml?>\r\n", "2 行目: 要素がありません。"},
      {"a file ending inside an element", "<?xml?>\r\n<R>\r\n <A>1</A>\r\n",
       "4 行目: ファイルが要素 <R> の途中で終わっています。"},
      {"a file ending inside a tag", "<?xml?><R><A>1</A",
       "1 行目: ファイルが要素 <A> の途中で終わっています。"},
      {"mismatched tags", "<?xml?>\r\n<R>\r\n<A>1</B>\r\n</R>",
       "3 行目: 終了タグ </B> が開始タグ <A> と対応していません。"},
      {"an end tag first", "<?xml?></R>", "1 行目: 開始タグのない終了タグ </R> があります。"},
      {"an attribute", "<?xml?><R><A x=\"1\">1</A></R>", "1 行目: タグ <A x=\"1\"> は読めません。"},
      {"an empty tag", "<?xml?><R><>1</></R>", "1 行目: タグ <> は読めません。"},
      {"a comment", "<?xml?><R><!-- c --></R>",
       "1 行目: 対応していない構文 <!-- c --> があります。"},
      {"a second instruction", "<?xml?><?pi?><R/>",
       "1 行目: 対応していない構文 <?pi?> があります。"},
      {"text beside child elements", "<?xml?><R>text<A>1</A></R>",
       "1 行目: 要素 <R> に文字列と子要素が混在しています。"},
      {"text after the last child", "<?xml?><R><A>1</A>text</R>",
       "1 行目: 要素 <R> に文字列と子要素が混在しています。"},
      {"a second root", "<?xml?><R/><S/>", "1 行目: ルート要素の後にデータがあります。"},
      {"nesting beyond the bound", Nested(CXmlNode::kMaxClassLevel + 1),
       "1 行目: 要素の入れ子が深すぎます（256 段以上）。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CXmlNode root;
    // A tree built beforehand, which every refused read must leave unchanged.
    root.SetTag("KEPT", 1);
    root.AddNodeData("CHILD", "kept");
    EXPECT_FALSE(root.ReadXmlBytes(c.document));
    EXPECT_EQ(root.GetError(), c.error);
    EXPECT_EQ(Flatten(root), (std::vector<std::string>{"0 KEPT 1 []", "1 CHILD 0 [kept]"}));
  }
}

TEST(XmlNodeTest, ReadsNestingUpToTheBound) {
  CXmlNode root;
  Read(root, Nested(CXmlNode::kMaxClassLevel));
  // FindTag returns the first A, the outermost one; following first children from there reaches
  // the innermost.
  CXmlNode* deepest = root.FindTag("A");
  while (deepest->GetChildCount() > 0) deepest = deepest->GetFirstChild();
  // With the root at level 0, the innermost A sits exactly at kMaxClassLevel, the deepest nesting
  // accepted.
  EXPECT_EQ(deepest->GetClassLevel(), CXmlNode::kMaxClassLevel);
  EXPECT_EQ(deepest->GetDataWord(), "x");
}

TEST(XmlNodeTest, MalformedFixturesAreRefused) {
  for (const char* name :
       {"terrain-truncated.xml", "terrain-mismatched.xml", "terrain-nested-300.xml"}) {
    SCOPED_TRACE(name);
    CXmlNode root;
    // OpenXml refuses every fixture with a message and leaves no child nodes.
    EXPECT_FALSE(root.OpenXml((fs::path(BRIXO_TEST_DATA) / name).string()));
    EXPECT_FALSE(root.GetError().empty());
    EXPECT_EQ(root.GetChildCount(), 0u);
  }
}

TEST(XmlNodeTest, FileErrorsAreReported) {
  CXmlNode root;
  const fs::path missing = DataDir() / "missing.xml";
  EXPECT_FALSE(root.OpenXml(missing.string()));
  // Both file errors put the path after the message.
  EXPECT_EQ(root.GetError(), "ファイルを読めません: " + missing.string());
  const fs::path plain = DataDir() / "plain";
  WriteFileBytes(plain, "x");
  root.SetTag("R", 1);
  const fs::path inside = plain / "a.xml";
  // plain is a regular file, so nothing can be created beneath it.
  EXPECT_FALSE(root.FileSave(inside.string()));
  EXPECT_EQ(root.GetError(), "ファイルを書き込めません: " + inside.string());
}

TEST(XmlNodeTest, SplitsDataAtCommas) {
  struct Case {
    const char* data;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"1.5,2.5", {"1.5", "2.5"}}, {"", {}},
      {"1,,2", {"1", "", "2"}},    {",,5.000,", {"", "", "5.000", ""}},
      {" a , b", {" a ", " b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    CXmlNode root;
    root.SetTag("R", 1);
    root.AddNodeData("A", c.data);
    std::vector<std::string> words{"left over"};
    // Data is split at every comma, with empty pieces kept and spaces not trimmed; empty data
    // gives no words, and FindData replaces whatever the vector held.
    root.FindData("A", words);
    EXPECT_EQ(words, c.words);
  }
}

TEST(XmlNodeTest, FindsInDocumentOrderAndWalksSiblings) {
  CXmlNode root;
  // R's children in order are A, B, D, B, A; the first A holds B and C, and the last A holds one
  // B.
  Read(root, "<?xml?><R><A><B>1</B><C>x</C></A><B>2</B><D>y</D><B>3</B><A><B>4</B></A></R>");
  std::string data;
  // FindData searches depth-first in document order, so the first B found is the one inside the
  // first A.
  CXmlNode* first = root.FindData("B", data);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(data, "1");
  // The search includes the node it starts from.
  EXPECT_EQ(root.FindTag("R"), &root);
  EXPECT_EQ(first->GetTagBrother(), nullptr);  // the only B inside the first A
  EXPECT_EQ(root.FindData("MISSING", data), nullptr);
  // A failed FindData clears the output and returns null.
  EXPECT_EQ(data, "");

  // GetTagBrother skips B, D and B to reach the next sibling tagged A.
  CXmlNode* second = root.GetFirstChild()->GetTagBrother();
  ASSERT_NE(second, nullptr);  // the second A
  EXPECT_EQ(second->GetChildCount(), 1u);
  EXPECT_EQ(second->GetTagBrother(), nullptr);
  data = "stale";
  // GetBrother looks for a later sibling with the same tag; D has none, so it returns null and
  // clears data.
  EXPECT_EQ(root.FindTag("D")->GetBrother(data), nullptr);
  EXPECT_EQ(data, "");
  std::vector<std::string> bs;
  // For the B holding 2, the next B sibling holds 3; the B holding 3 has no later B sibling, since
  // the one inside the last A is a grandchild, so its data is cleared. GetBrother inside the loop
  // leaves root's cursor alone.
  for (CXmlNode* b = root.GetFirstChild(); b != nullptr; b = root.GetNextChild()) {
    if (b->GetTag() == "B") {
      b->GetBrother(data);
      bs.push_back(b->GetDataWord() + ">" + data);
    }
  }
  EXPECT_EQ(bs, (std::vector<std::string>{"2>3", "3>"}));
  // The root has no siblings.
  EXPECT_EQ(root.GetTagBrother(), nullptr);
}

TEST(XmlNodeTest, LeafLosesItsChildrenAndLevelsCountAncestors) {
  CXmlNode root;
  root.SetTag("R", 1);
  CXmlNode* a = root.AddNodeTag("A");
  CXmlNode* c = a->AddNodeTag("B")->AddNodeTag("C");
  EXPECT_EQ(root.GetClassLevel(), 0);
  // The level counts ancestors: R, A and B above C give 3.
  EXPECT_EQ(c->GetClassLevel(), 3);
  // A single node is written on its own, after the declaration and at the indent of its level.
  EXPECT_EQ(c->ToXmlBytes(), std::string(kDeclaration) + "   <C>\r\n   </C>\r\n");
  // Turning A into a leaf drops its subtree of B and C.
  a->SetTag("LEAF", 0);
  EXPECT_EQ(a->GetChildCount(), 0u);
  EXPECT_EQ(a->GetFirstChild(), nullptr);
  EXPECT_EQ(a->GetTag(), "LEAF");
}

}  // namespace

/*
 * Holds an XML document as a tree of nodes, each either a parent with child nodes or a leaf with
 * text data. Writers build the tree with AddNodeTag and AddNodeData, and ToXmlBytes or FileSave
 * turns it into CP932 text: a declaration, then one element per line, indented by depth. OpenXml
 * and ReadXmlBytes parse with CXmlTextReader into a scratch node, which this node takes over only
 * when the parse succeeds. Lookups search depth-first. Child iteration uses a cursor stored on
 * each node, so two loops over the same node's children would disturb each other. A failed load or
 * save leaves its message in error_.
 */
#include "core/format/XmlNode.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Archive.h"
#include "platform/NumberText.h"
#include "platform/Text.h"

namespace {

// Written first by ToXmlBytes; when reading, ReadDocument passes over one leading tag that starts
// with '?'.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>";
constexpr char kLineEnd[] = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsBlank(c); });
}

}  // namespace

// Reads a document of the subset the writer produces, recursively, one element per call, never
// deeper than CXmlNode::kMaxClassLevel. Works on the whole document converted to UTF-8; no CP932
// character holds the bytes of "<", ">", "/" or "&", so the conversion keeps the markup as it is.
class CXmlTextReader {
 public:
  // Holds a view only, so the text must outlive the reader; ReadXmlBytes keeps its converted
  // string alive for the whole parse.
  explicit CXmlTextReader(std::string_view text) : text_(text) {}

  bool ReadDocument(CXmlNode& root) {
    std::string tag;
    if (!ReadTag(tag)) return Fail("要素がありません。");
    if (tag.starts_with('?') && !ReadTag(tag)) return Fail("要素がありません。");
    if (!ReadElement(root, tag, 0)) return false;
    // Only blanks may follow the root's end tag.
    if (!IsBlank(text_.substr(pos_))) return Fail("ルート要素の後にデータがあります。");
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  // The text between the next "<" and its ">"; false when the document ends before them, and a
  // failure is then reported on the line of the unfinished tag or the last line. The text before
  // the "<" is passed over here and kept in textBefore_.
  bool ReadTag(std::string& tag) {
    // tagStart_ moves to the end of the text when no '<' is left, so a failure reported then names
    // the last line.
    const std::size_t open = text_.find('<', pos_);
    tagStart_ = open == std::string_view::npos ? text_.size() : open;
    if (open == std::string_view::npos) return false;
    const std::size_t close = text_.find('>', open);
    if (close == std::string_view::npos) return false;
    textBefore_ = text_.substr(pos_, open - pos_);
    tag.assign(text_.substr(open + 1, close - open - 1));
    pos_ = close + 1;
    return true;
  }

  // Reads the element whose start tag has just been read, with all it holds up to its end tag.
  bool ReadElement(CXmlNode& node, const std::string& startTag, int level) {
    if (!CheckStartTag(startTag)) return false;
    node.SetTag(startTag, 1);
    if (startTag.ends_with('/')) return true;  // self-closing: the tag keeps its slash
    for (;;) {
      std::string tag;
      if (!ReadTag(tag)) return Fail("ファイルが要素 <" + startTag + "> の途中で終わっています。");
      const std::string_view text = textBefore_;
      if (tag.starts_with('/')) {
        if (std::string_view(tag).substr(1) != startTag) {
          return Fail("終了タグ <" + tag + "> が開始タグ <" + startTag + "> と対応していません。");
        }
        return TakeText(node, text);
      }
      if (!IsBlank(text)) return FailMixed(startTag);
      if (level >= CXmlNode::kMaxClassLevel) {
        return Fail("要素の入れ子が深すぎます（" + FormatInt(CXmlNode::kMaxClassLevel + 1) +
                    " 段以上）。");
      }
      if (!ReadElement(*node.AddNodeTag(tag), tag, level + 1)) return false;
    }
  }

  // A node without children takes its text as data and becomes a leaf unless the text is empty;
  // between child elements only white space may stand.
  bool TakeText(CXmlNode& node, std::string_view text) {
    // Once a node has children, only blanks may stand before its end tag; when they do not,
    // FailMixed records the message and the expression yields false.
    if (node.GetChildCount() > 0) return IsBlank(text) || FailMixed(node.GetTag());
    // Empty text keeps the node a parent with no children, so "<A></A>" reads back as a childless
    // parent. Text that is only blanks still makes a leaf.
    if (!text.empty()) {
      node.isParent_ = 0;
      node.data_ = XmlUnescape(text);
    }
    return true;
  }

  bool CheckStartTag(const std::string& tag) {
    if (tag.starts_with('/')) return Fail("開始タグのない終了タグ <" + tag + "> があります。");
    // Tags starting with '?' or '!' are refused inside the document, which covers comments, CDATA
    // sections and declarations after the first.
    if (tag.starts_with('?') || tag.starts_with('!')) {
      return Fail("対応していない構文 <" + tag + "> があります。");
    }
    const std::string_view name =
        tag.ends_with('/') ? std::string_view(tag).substr(0, tag.size() - 1) : tag;
    // A blank in the name is refused, so any start tag that carries attributes fails here.
    const bool bad = name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
                       return IsBlank(c) || c == '<' || c == '/' || c == '&';
                     });
    if (bad) return Fail("タグ <" + tag + "> は読めません。");
    return true;
  }

  bool FailMixed(const std::string& tag) {
    return Fail("要素 <" + tag + "> に文字列と子要素が混在しています。");
  }

  // Records the message with the line of the tag read last.
  bool Fail(const std::string& message) {
    const auto line =
        std::count(text_.begin(),
                   text_.begin() + static_cast<std::ptrdiff_t>(std::min(tagStart_, text_.size())),
                   '\n') +
        1;
    error_ = FormatInt(static_cast<int>(line)) + " 行目: " + message;
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t tagStart_ = 0;
  std::string_view textBefore_;
  std::string error_;
};

CXmlNode* CXmlNode::AddChild(std::unique_ptr<CXmlNode> child) {
  // index_ records the child's position, which GetTagBrother uses to scan the later siblings.
  child->parent_ = this;
  child->index_ = children_.size();
  children_.push_back(std::move(child));
  return children_.back().get();
}

CXmlNode* CXmlNode::AddChildNode(const std::string& tag, int isParent, const std::string& data) {
  auto child = std::make_unique<CXmlNode>();
  child->tag_ = tag;
  child->isParent_ = isParent;
  // Only a leaf keeps data; for a parent the text is dropped.
  if (isParent == 0) child->data_ = data;
  return AddChild(std::move(child));
}

CXmlNode* CXmlNode::AddNodeTag(const std::string& tag) { return AddChildNode(tag, 1, {}); }

CXmlNode* CXmlNode::AddNodeData(const std::string& tag, const std::string& text) {
  return AddChildNode(tag, 0, text);
}

CXmlNode* CXmlNode::AddNodeData(const std::string& tag, double value, int decimals) {
  return AddNodeData(tag, FormatFixed(value, decimals));
}

CXmlNode* CXmlNode::AddNodeData(const std::string& tag, int value) {
  return AddNodeData(tag, FormatInt(value));
}

void CXmlNode::SetTag(const std::string& tag, int isParent) {
  tag_ = tag;
  isParent_ = isParent;
  // Turning a node into a leaf discards its children.
  if (isParent == 0) DeleteAllChild();
}

void CXmlNode::DeleteAllChild() {
  children_.clear();
  // The child cursor is reset along with the children, so a later GetNextChild returns nullptr
  // instead of reading past the end.
  nextChild_ = 0;
}

int CXmlNode::GetClassLevel() const {
  // Counts the ancestors. ToXmlBytes uses this count as the starting indentation, so a subtree is
  // written at its depth in the whole tree.
  int level = 0;
  for (const CXmlNode* up = parent_; up != nullptr; up = up->parent_) ++level;
  return level;
}

CXmlNode* CXmlNode::GetFirstChild() {
  // GetFirstChild and GetNextChild share nextChild_, so calling GetFirstChild on a node restarts
  // any loop already running over that node's children.
  nextChild_ = 0;
  return GetNextChild();
}

CXmlNode* CXmlNode::GetNextChild() {
  if (nextChild_ >= children_.size()) return nullptr;
  return children_[nextChild_++].get();
}

CXmlNode* CXmlNode::FindTag(std::string_view tag) {
  // Preorder search that checks the node itself first and then each child's subtree in turn,
  // returning the first match. On a FEATURE node, "NAME" finds the FEATURE's own NAME before any
  // deeper one.
  if (tag_ == tag) return this;
  for (const auto& child : children_) {
    if (CXmlNode* found = child->FindTag(tag)) return found;
  }
  return nullptr;
}

CXmlNode* CXmlNode::FindData(std::string_view tag, std::string& data) {
  CXmlNode* found = FindTag(tag);
  // When the tag is not found, the data is set to empty, so the caller's previous value is not
  // kept.
  data = found != nullptr ? found->data_ : std::string();
  return found;
}

CXmlNode* CXmlNode::FindData(std::string_view tag, std::vector<std::string>& words) {
  CXmlNode* found = FindTag(tag);
  if (found != nullptr) {
    found->GetDataWord(words);
  } else {
    words.clear();
  }
  return found;
}

void CXmlNode::GetDataWord(std::vector<std::string>& words) const {
  // Splits on commas and trims nothing. Empty data gives no words; "a,,b" gives "a", "", "b"; "1,"
  // gives "1" and "".
  words.clear();
  if (data_.empty()) return;
  words.emplace_back();
  for (const char c : data_) {
    if (c == ',') {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
}

CXmlNode* CXmlNode::GetTagBrother() const {
  // Finds the next later sibling with the same tag, skipping other tags; the root has no parent,
  // so it has no brother.
  if (parent_ == nullptr) return nullptr;
  const auto& siblings = parent_->children_;
  for (std::size_t i = index_ + 1; i < siblings.size(); ++i) {
    if (siblings[i]->tag_ == tag_) return siblings[i].get();
  }
  return nullptr;
}

CXmlNode* CXmlNode::GetBrother(std::string& data) const {
  CXmlNode* brother = GetTagBrother();
  data = brother != nullptr ? brother->data_ : std::string();
  return brother;
}

bool CXmlNode::OpenXml(const std::string& path) {
  Archive file;
  try {
    file = Archive::FromFile(path);
  } catch (const ArchiveException&) {
    error_ = "ファイルを読めません: " + path;
    return false;
  }
  const std::vector<std::uint8_t>& bytes = file.Bytes();
  return ReadXmlBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool CXmlNode::ReadXmlBytes(std::string_view bytes) {
  // The whole input is converted before parsing. The reader views the local text, and the parsed
  // nodes own copies of what they keep.
  const std::string text = Cp932ToUtf8(bytes);
  CXmlNode read;
  CXmlTextReader reader(text);
  if (!reader.ReadDocument(read)) {
    error_ = reader.Error();
    return false;
  }
  // Reached only after a complete parse, so a failed read leaves this node's tree and tag
  // untouched.
  TakeContent(read);
  error_.clear();
  return true;
}

void CXmlNode::TakeContent(CXmlNode& other) {
  tag_ = std::move(other.tag_);
  isParent_ = other.isParent_;
  data_ = std::move(other.data_);
  children_ = std::move(other.children_);
  // Only the direct children point to this node again. Deeper nodes still point to their own
  // parents, which stay at the same addresses because children are held by unique_ptr. index_
  // values stay valid because the order is kept.
  for (const auto& child : children_) child->parent_ = this;
  nextChild_ = 0;
}

bool CXmlNode::FileSave(const std::string& path) {
  // The whole document is built before anything is handed to the archive, so a write failure
  // occurs after serialisation.
  const std::string bytes = ToXmlBytes();
  Archive file;
  file.WriteBytes(bytes.data(), bytes.size());
  try {
    file.SaveToFile(path);
  } catch (const ArchiveException&) {
    error_ = "ファイルを書き込めません: " + path;
    return false;
  }
  error_.clear();
  return true;
}

std::string CXmlNode::ToXmlBytes() const {
  std::string text = std::string(kDeclaration) + kLineEnd;
  WriteNode(text, GetClassLevel());
  // The text is built in UTF-8 and converted to CP932 in one step, matching the reader's
  // conversion the other way.
  return Utf8ToCp932(text);
}

void CXmlNode::WriteNode(std::string& out, int level) const {
  const std::string indent(static_cast<std::size_t>(level), ' ');
  if (isParent_ == 0) {
    // A leaf takes one line with escaped data. A leaf at level 2 with data "a<b" gives "
    // <TAG>a&lt;b</TAG>" followed by CRLF.
    out += indent + "<" + tag_ + ">" + XmlEscape(data_) + "</" + tag_ + ">" + kLineEnd;
    return;
  }
  // A parent puts its start and end tags on lines of their own, with its children indented one
  // more space.
  out += indent + "<" + tag_ + ">" + kLineEnd;
  for (const auto& child : children_) child->WriteNode(out, level + 1);
  out += indent + "</" + tag_ + ">" + kLineEnd;
}

std::string XmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // Only &, < and > are escaped; nothing writes attributes, so quotes stay as they are.
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string XmlUnescape(std::string_view text) {
  struct Entity {
    std::string_view name;
    char c;
  };
  static constexpr Entity kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string plain;
  plain.reserve(text.size());
  // Matches only the five named entities; any other '&' sequence, such as a numeric reference, is
  // copied as it stands. Scanning resumes after each replacement, so "&amp;lt;" gives "&lt;"
  // rather than "<".
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    const auto entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                     [rest](const Entity& e) { return rest.starts_with(e.name); });
    if (entity != std::end(kEntities)) {
      plain += entity->c;
      i += entity->name.size();
    } else {
      plain += text[i++];
    }
  }
  return plain;
}

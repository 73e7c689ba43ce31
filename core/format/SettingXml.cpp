// CSettingXml: the settings document over the platform's XML reader and writer.

#include "core/format/SettingXml.h"

#include <algorithm>
#include <iterator>

#include "platform/Archive.h"
#include "platform/XmlReader.h"
#include "platform/XmlWriter.h"

namespace {

// The name under which the documents declare their encoding; the platform writes and reads it as
// CP932.
constexpr char kEncoding[] = "Shift_JIS";

template <class Names>
int IndexOf(const Names& names, const std::string& name) {
  const auto found = std::find(std::begin(names), std::end(names), name);
  return found == std::end(names) ? -1 : static_cast<int>(found - std::begin(names));
}

}  // namespace

void CSettingXml::AddStartTag(const std::string& tag) { nodes_.push_back({kStartTag, tag, {}}); }

void CSettingXml::AddElement(const std::string& tag, const std::string& value) {
  if (tag.empty() && value.empty()) return;
  nodes_.push_back({kElement, tag, value});
}

void CSettingXml::AddEndTag() { nodes_.push_back({kEndTag, {}, {}}); }

bool CSettingXml::SaveFile(const std::string& path) {
  error_.clear();
  if (nodes_.empty()) return true;
  Archive file;
  if (!WriteNodes(file)) return false;
  // The document is built in memory and goes to disk in one step: a file that cannot be created,
  // written or put in place fails as opening the stream on it.
  try {
    file.SaveToFile(path);
  } catch (const ArchiveException&) {
    return Fail("SHCreateStreamOnFile 失敗");
  }
  return true;
}

bool CSettingXml::WriteNodes(Archive& file) {
  XmlWriter writer(kEncoding);
  if (!writer.IsOpen()) return Fail("CreateXmlWriterOutputWithEncodingName 失敗");
  if (!writer.WriteStartDocument()) return Fail("WriteStartDocument 失敗");
  for (const Node& node : nodes_) {
    switch (node.kind) {
      case kStartTag:
        if (!writer.WriteStartElement(node.tag)) return Fail("WriteStartElement 失敗");
        break;
      case kElement:
        if (!writer.WriteElementString(node.tag, node.value)) {
          return Fail("WriteElementString 失敗");
        }
        break;
      case kEndTag:
        if (!writer.WriteFullEndElement()) return Fail("WriteFullEndElement 失敗");
        break;
    }
  }
  if (!writer.WriteEndDocument()) return Fail("WriteEndDocument 失敗");
  if (!writer.Flush()) return Fail("Flush 失敗");
  const std::span<const std::uint8_t> document = writer.Bytes();
  file.WriteBytes(document.data(), document.size());
  return true;
}

void CSettingXml::AddKey(const std::string& name) {
  keyNames_.push_back(name);
  keyValues_.emplace_back();
}

int CSettingXml::AddTable(const std::string& name) {
  if (static_cast<int>(tables_.size()) >= kMaxTables) return -1;
  tables_.push_back(Table{name, {}, {}});
  return static_cast<int>(tables_.size()) - 1;
}

void CSettingXml::SetColumn(int table, int column, const std::string& name) {
  if (table < 0 || table >= static_cast<int>(tables_.size())) return;
  if (column < 0 || column >= kColumnCount) return;
  tables_[static_cast<std::size_t>(table)].columns[static_cast<std::size_t>(column)] = name;
}

bool CSettingXml::LoadFile(const std::string& path) {
  error_.clear();
  Archive file;
  try {
    file = Archive::FromFile(path);
  } catch (const ArchiveException&) {
    return Fail("SHCreateStreamOnFile 失敗");
  }
  return LoadDocument(file.Bytes());
}

bool CSettingXml::LoadDocument(std::span<const std::uint8_t> document) {
  error_.clear();
  Reading reading;
  reading.values.resize(keyNames_.size());
  reading.keyRead.resize(keyNames_.size(), false);
  for (const Table& table : tables_) reading.rows.push_back(table.rows);
  if (!Scan(document, reading)) return Fail("Read 失敗");
  keyValues_ = std::move(reading.values);
  for (std::size_t t = 0; t < tables_.size(); ++t) tables_[t].rows = std::move(reading.rows[t]);
  return true;
}

// An element's value is its text as XML defines it: every piece of character data directly inside
// it (text and CDATA sections), joined across the comments and processing instructions that split
// it; the text of an element nested in it is that element's own. The value is taken when the
// element ends, and an element without any text leaves its key or cell as it was. A table element
// outside a table begins a row. With single keys only, the values are complete as soon as every
// key has had its text; the rest of the document is still read, so that a malformed one is
// refused whatever the place of its fault.
bool CSettingXml::Scan(std::span<const std::uint8_t> document, Reading& reading) const {
  XmlReader reader(document);
  std::vector<OpenElement> open;
  bool complete = false;
  int table = -1;
  for (;;) {
    switch (reader.Read()) {
      case XmlReader::Result::End:
        return true;
      case XmlReader::Result::Error:
        return false;
      case XmlReader::Result::Node:
        break;
    }
    if (complete) continue;
    switch (reader.Kind()) {
      case XmlReader::NodeKind::StartElement:
        open.push_back(Open(reader.LocalName(), table, reading));
        break;
      case XmlReader::NodeKind::Text:
        if (!open.empty() && open.back().TakesText()) {
          open.back().text += reader.Value();
          open.back().hasText = true;
        }
        break;
      case XmlReader::NodeKind::EndElement:
        if (table >= 0 && FindTable(reader.LocalName()) >= 0) table = -1;
        Close(open.back(), reading);
        open.pop_back();
        complete = tables_.empty() && reading.keysRead == keyNames_.size();
        break;
    }
  }
}

// The element's key, or its column when it stands in a row; a table element outside a table
// begins the table's next row.
CSettingXml::OpenElement CSettingXml::Open(const std::string& name, int& table,
                                           Reading& reading) const {
  OpenElement element{FindKey(name), table, -1, {}, false};
  if (table < 0) {
    table = FindTable(name);
    if (table >= 0) reading.rows[static_cast<std::size_t>(table)].emplace_back();
  } else {
    element.column = FindColumn(table, name);
  }
  return element;
}

// An element's text goes to its key, or else to its column; an element without text changes
// neither.
void CSettingXml::Close(const OpenElement& element, Reading& reading) {
  if (!element.hasText) return;
  if (element.key >= 0) {
    const auto k = static_cast<std::size_t>(element.key);
    reading.values[k] = element.text;
    if (!reading.keyRead[k]) {
      reading.keyRead[k] = true;
      ++reading.keysRead;
    }
  } else if (element.column >= 0) {
    reading.rows[static_cast<std::size_t>(element.table)]
        .back()[static_cast<std::size_t>(element.column)] = element.text;
  }
}

int CSettingXml::FindKey(const std::string& name) const { return IndexOf(keyNames_, name); }

int CSettingXml::FindTable(const std::string& name) const {
  const auto found = std::find_if(tables_.begin(), tables_.end(),
                                  [&](const Table& table) { return table.name == name; });
  return found == tables_.end() ? -1 : static_cast<int>(found - tables_.begin());
}

int CSettingXml::FindColumn(int table, const std::string& name) const {
  return IndexOf(tables_[static_cast<std::size_t>(table)].columns, name);
}

std::string CSettingXml::GetValue(const std::string& key) const {
  const int index = FindKey(key);
  return index < 0 ? std::string() : keyValues_[static_cast<std::size_t>(index)];
}

int CSettingXml::GetTableCount(const std::string& table) const {
  const int index = FindTable(table);
  return index < 0 ? 0 : static_cast<int>(tables_[static_cast<std::size_t>(index)].rows.size());
}

std::string CSettingXml::GetTableValue(const std::string& table, const std::string& column,
                                       int row) const {
  const int t = FindTable(table);
  if (t < 0) return {};
  const int c = FindColumn(t, column);
  const std::vector<Row>& rows = tables_[static_cast<std::size_t>(t)].rows;
  if (c < 0 || row < 0 || row >= static_cast<int>(rows.size())) return {};
  return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
}

bool CSettingXml::Fail(const char* step) {
  error_ = step;
  return false;
}

/*
 * Loads the document's smaller records, each laid out as a record version, a bounded count and
 * that many items. Most go through LoadItems with a reader lambda for each item. The
 * countermeasure record reads its kind between the version and the count, so it spells the steps
 * out.
 */
#include "bridge/tarv/TarvRecords.h"

#include <cstddef>
#include <utility>

#include "bridge/tarv/RecordIo.h"
#include "platform/Archive.h"

namespace tarv {

namespace {

// A record's version, a count (at most kMaxEntries items of at least minSize bytes) and the items.
template <class Item, class Read>
std::vector<Item> LoadItems(Archive& ar, const char* record, std::size_t minSize, Read read) {
  ReadRecordVersion(ar, record);
  const std::size_t n = ReadCount(ar, kMaxEntries, minSize, record);
  std::vector<Item> items;
  // Each item is default-constructed in place and then filled by read.
  for (std::size_t i = 0; i < n; ++i) read(items.emplace_back());
  return items;
}

constexpr std::size_t kNameMinSize = 1;  // the length byte of an empty narrow string

}  // namespace

void CRepeatList::Load(Archive& ar) {
  // For the repeat list, minSize is 1 + 3 × 8 = 25 bytes per range.
  ranges = LoadItems<Range>(ar, "repeat list", kNameMinSize + 3 * sizeof(double), [&ar](Range& r) {
    r.name = ar.ReadString();
    ReadValues(ar, r.from, r.to, r.step);
  });
}

void CTaisakukou::Load(Archive& ar) {
  ReadRecordVersion(ar, "countermeasure record");
  ar >> kind;
  const std::size_t n = ReadCount(ar, kMaxEntries, kNameMinSize + 3 * sizeof(double), "works");
  std::vector<Work> read;
  for (std::size_t i = 0; i < n; ++i) {
    Work& w = read.emplace_back();
    w.name = ar.ReadString();
    ReadValues(ar, w.x, w.y, w.force);
  }
  // Works are replaced only after all of them are read, so a throw keeps the old list; kind has
  // already been overwritten by then.
  works = std::move(read);
}

void CMoridokouCheckDataSet::Load(Archive& ar) {
  items = LoadItems<Item>(ar, "check data", kNameMinSize + sizeof(double), [&ar](Item& item) {
    item.name = ar.ReadString();
    ReadValues(ar, item.value);
  });
}

void CTansuiArc::Load(Archive& ar) {
  ReadRecordVersion(ar, "drainage arc");
  points = ReadPoints(ar);
}

void CUnitFilter::Load(Archive& ar) {
  digits = LoadItems<Digits>(ar, "unit filter", 2 * sizeof(std::int32_t),
                             [&ar](Digits& d) { ar >> d.code >> d.digits; });
}

void CCalcResArray::Load(Archive& ar) {
  results = LoadItems<Result>(ar, "calculation results", sizeof(std::int32_t) + sizeof(double),
                              [&ar](Result& r) { ReadValues(ar, r.caseIndex, r.fs); });
}

}  // namespace tarv

// CRefReinf: the standard-bar table; its file is in core/format/RefTableFile.cpp.

#include "core/model/RefReinf.h"

#include <algorithm>

namespace {

using Bar = CReinfStdBar;

}  // namespace

// Only the comment and the rows change. Fields of the bar not set below keep whatever
// CReinfStdBar's default construction gives them.
void CRefReinf::Default() {
  comment = "デフォルトのデータ";
  Bar bar;
  bar.name = "ネジ節棒鋼";
  bar.kei = "D22";
  bar.w = 3.04;
  bar.d = 21.2;
  bar.as = 3.53;
  bar.drillD = 50.0;
  bar.sigmaSaN = 200.0;
  bar.sigmaSaQ = 300.0;
  rows = {bar};
}

bool CRefReinf::IsSame(const CRefReinf& other) const {
  // The four-iterator std::equal also compares lengths, so tables with different bar counts are
  // never the same.
  return comment == other.comment &&
         std::equal(rows.begin(), rows.end(), other.rows.begin(), other.rows.end(),
                    [](const Bar& a, const Bar& b) { return a.IsSame(b); });
}

// A value that opening would refuse, told in the program's words: the case by its number and
// name, the line or record that holds the value as the program's pages name them, the row or
// point, and what is wrong with it; the same whether a save reads back what it stores or a
// document is opened.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/deformation/Reinforce.h"
#include "core/geometry/RecordCheck.h"
#include "core/section/SpStratum.h"
#include "core/stability/BlockList.h"
#include "platform/Archive.h"
#include "tests/support/SampleDocument.h"

namespace {

constexpr int kVersion = 10;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<std::uint8_t> StoredCore(const CManageCore& core) {
  Archive ar;
  core.StoreCore(ar, kVersion);
  return ar.Bytes();
}

// The words of the refusal that reading the body gives; none when it reads.
std::optional<std::string> RefusalWords(const std::function<void(Archive&)>& read,
                                        const std::vector<std::uint8_t>& body) {
  Archive ar(body);
  try {
    read(ar);
  } catch (const record_check::ValueRefusal& refused) {
    return refused.Words().value_or("(no words)");
  }
  return std::nullopt;
}

CSpStratumBlock& Stratum(CCase& c, int index) {
  return dynamic_cast<CSpStratumBlock&>(*c.GetGround().GetPolyArray()->GetAt(index));
}

TEST(RefusedValueWords, NameTheCaseThePlaceAndTheValueOnSaveAndOnOpening) {
  CManageCore document;
  FillSampleDocument(document);
  CCase& c = *document.GetCaseArray().GetCase(0);
  struct Row {
    const char* what;
    double* value;
    double damaged;
    const char* words;  // after the case
  };
  const Row rows[] = {
      {"a stratum's point", &c.GetGround().GetPolyArray()->GetAt(1)->GetAt(2)->y, 2e5,
       "の地層2の 3 番目の点の Y 座標 200000 が ±100000 の範囲を超えています。"},
      {"a stratum's soil", &Stratum(c, 0).GetPropStructure()->gammaT, kNaN,
       "の地層1に、受け付けられない値があります。"},
      {"the slide mass's top", &c.GetBlockList().GetGroundCopy().GetAt(1)->x,
       std::numeric_limits<double>::infinity(),
       "のすべり土塊の上端の 2 番目の点の X 座標が数値ではありません。"},
      {"the stability conditions", &c.GetPrmStab().kh, kNaN,
       "の安定計算条件の設計水平震度 kh が数値ではありません。"},
      {"a rock bolt", &c.GetReinfArrange().GetAt(0)->sh, kNaN,
       "の対策工配置に、受け付けられない値があります。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const double kept = *row.value;
    *row.value = row.damaged;
    const std::vector<std::uint8_t> body = StoredCore(document);
    *row.value = kept;
    const std::string words = std::string("ケース 1（測線 No.1）") + row.words;
    EXPECT_EQ(RefusalWords([](Archive& ar) { CManageCore::CheckCore(ar, kVersion); }, body), words);
    CManageCore opened;
    EXPECT_EQ(RefusalWords([&opened](Archive& ar) { opened.LoadCore(ar, kVersion); }, body), words);
  }
}

}  // namespace

/*
 * Holds the document's case list, print settings and reference data. It stores, loads and checks
 * the document body, and tracks unsaved changes across the facade and every case. LoadCore reads
 * into local objects and assigns them only after both records load, so an exception leaves the
 * open document as it was. After a load it sets up the reference data again, takes the rounding
 * settings from the cases and drops results that no longer follow from their blocks. It then
 * clears every modified flag. StaleDivisionNotice reports the cases found stale and the slots
 * DropResultsThatDoNotFollow recorded.
 */
#include "core/case/ManageCore.h"

#include <string>
#include <utility>

#include "core/base/CoreSettings.h"
#include "core/base/Utility.h"
#include "core/format/Configuration.h"
#include "platform/Archive.h"

namespace {

// The first document version whose body holds the print settings.
constexpr int kPrintSettingsVersion = 8;

}  // namespace

void CManageCore::InitCore(int init) {
  cases_.CreateCase(init);
  prnInfo_.Init();
  DefaultSetCore();
  // Comes last, so that flags set by the steps before it are cleared as well.
  ResetModify();
}

void CManageCore::DefaultSetCore() { configurationNotice_ = SetUpConfiguration(refData_); }

void CManageCore::StoreCore(Archive& ar, int version) const {
  cases_.Store(ar, version);
  // Bodies older than version 8 hold only the case list.
  if (version >= kPrintSettingsVersion) prnInfo_.Store(ar, version);
}

void CManageCore::LoadCore(Archive& ar, int version) {
  CCaseArray read;
  read.Load(ar, version);
  CPrnInfo prnInfo;
  // For an older version the print settings stay at their defaults.
  if (version >= kPrintSettingsVersion) prnInfo.Load(ar, version);

  // Reached only when both loads returned, so nothing is replaced before the file has been fully
  // read.
  cases_ = std::move(read);
  prnInfo_ = prnInfo;
  DefaultSetCore();
  ChangeSettings([this](CoreSettings& settings) { settings._roundSet = cases_.GetUnitFilter(); });
  // Must follow the assignment, since it inspects the new cases_.
  DropResultsThatDoNotFollow();
  ResetModify();
}

// Only cases with GetInUse() == 1 are examined. Cases with stale blocks lose their results but are
// not recorded, because StaleDivisionNotice finds them again through DivisionStaleness. Only cases
// whose step-2 results do not follow are kept in resultsNotFollowing_.
void CManageCore::DropResultsThatDoNotFollow() {
  resultsNotFollowing_.clear();
  for (int slot = 0; slot < cases_.GetSize(); ++slot) {
    CCase& c = *cases_.GetCase(slot);
    if (c.GetInUse() != 1) continue;
    if (c.DivisionStaleness().blocks) {
      c.ClearResult(true, true, true, true);
    } else if (!c.StabResultsFollowBlocks()) {
      c.ClearResult(true, true, true, true);
      resultsNotFollowing_.push_back(slot);
    }
  }
}

void CManageCore::CheckCore(Archive& ar, int version) {
  CCaseArray::CheckRecord(ar, version);
  CPrnInfo prnInfo;
  if (version >= kPrintSettingsVersion) prnInfo.Load(ar, version);
}

std::optional<std::string> CManageCore::StaleDivisionNotice() const {
  constexpr std::size_t kNameCharacters = 40;
  // One line per case, numbered from 1, with the name cut to 40 characters: slot 0 gives a line
  // numbered 1.
  const auto line = [this](int slot) {
    return "\n・" + std::to_string(slot + 1) + ": " +
           Excerpt(cases_.GetCase(slot)->GetPrmJobsite().names[1], kNameCharacters);
  };
  std::string staleBlocks;
  std::string oldOutlines;
  for (int slot = 0; slot < cases_.GetSize(); ++slot) {
    const CCase& c = *cases_.GetCase(slot);
    if (c.GetInUse() != 1) continue;
    const CBlockList::Staleness stale = c.DivisionStaleness();
    if (stale.blocks) {
      staleBlocks += line(slot);
    } else if (stale.outline) {
      oldOutlines += line(slot);
    }
  }
  std::string otherResults;
  for (const int slot : resultsNotFollowing_) otherResults += line(slot);
  std::string notice;
  const auto add = [&notice](const std::string& paragraph) {
    // Paragraphs are separated by one blank line, and the first has no leading break.
    notice += (notice.empty() ? "" : "\n\n") + paragraph;
  };
  if (!staleBlocks.empty()) {
    add("次のケースでは、保存されているブロックが、いまの断面と分割位置から作られるブロックと"
        "合いません。ファイルが傷んでいるか、以前の版の規則で分割されたためです。このブロックで"
        "は、ステップ 2 から 4 の計算と出力を行いません。このブロックで求めた計算結果は表示せず、"
        "クリアしました。\n" +
        staleBlocks +
        "\n\nブロック分割の画面で［OK］を押すと、分割位置からブロックを作り直します。");
  }
  if (!otherResults.empty()) {
    add("次のケースの保存されている多平面安定解析の結果は、保存されているブロックからいま求まる"
        "値と合いません。以前の版の規則で計算されたためです。この結果と、それに基づくステップ 3 "
        "と 4 の結果は表示せず、クリアしました。\n" +
        otherResults + "\n\n安定計算からやり直してください。");
  }
  if (!oldOutlines.empty()) {
    add("次のケースのブロック分割は、いまの分割位置から作られるすべり土塊の外形と異なる、"
        "古い外形を持っています。ステップ 3 と 4 は、この外形の上端から高さを測ります。\n" +
        oldOutlines +
        "\n\nブロック分割の画面で［OK］を押すと、外形を作り直します。そのとき、この分割に"
        "基づく計算結果はクリアされます。");
  }
  if (notice.empty()) return std::nullopt;
  return notice;
}

void CManageCore::DrawCore() { GetActiveCase()->Draw(); }

bool CManageCore::IsModify() const {
  if (modified_) return true;
  for (int i = 0; i < cases_.GetSize(); ++i) {
    if (cases_.GetCase(i)->IsModified()) return true;
  }
  return false;
}

void CManageCore::ResetModify() {
  modified_ = false;
  for (int i = 0; i < cases_.GetSize(); ++i) cases_.GetCase(i)->SetModify(false);
}

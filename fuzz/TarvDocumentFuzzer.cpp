// The bridge's reader of slope-stability documents: the input is a whole document. A refused one
// must leave the module as it was; a read one is used as its callers would: each of its first
// cases chosen with its stratum lines rebuilt, its shapes asked for, its polygons made anew and
// its node-and-link view built.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bridge/Z_PtarvIn.h"
#include "bridge/module/ModuleState.h"
#include "platform/Archive.h"
#include "tests/support/TarvModuleSnapshot.h"

namespace {

// Caps how many cases each input exercises: through the std::min below, a document of five cases
// uses cases 0 to 2 and a document of one case uses only case 0.
constexpr int kCasesUsed = 3;

// Prints the reason and aborts, so the fuzzer keeps the input that broke the rule.
[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

// Asks each shape's point count with null buffers, then fills buffers of exactly that size; any
// difference between the two answers is a finding.
void AskShapes() {
  for (const int kind : {0, 1, 2, 3, 6}) {
    const int count = Z_PtarvIn_GetShapeCount(kind);
    for (int n = 0; n < count; ++n) {
      const int points = Z_PtarvIn_GetCoordinats(kind, n, nullptr, nullptr, nullptr);
      std::vector<double> x(static_cast<std::size_t>(points));
      std::vector<double> y(static_cast<std::size_t>(points));
      std::vector<int> styles(static_cast<std::size_t>(points));
      std::vector<int> strengths(static_cast<std::size_t>(points));
      if (Z_PtarvIn_GetSlideCoordinats(kind, n, x.data(), y.data(), styles.data(),
                                       strengths.data()) != points) {
        Finding("a shape's point count changed between two questions");
      }
    }
  }
}

// Holds the node-and-link view to its limits: at most 500 nodes, at most 50 polygons and 50
// blanks, and every polygon link below the node count.
void AskNodeView() {
  const int nodes = Z_PtarvIn_GetNodeCount();
  if (nodes > 500) Finding("more than 500 nodes");
  if (Z_PtarvIn_GetPolygonCount() > 50 || Z_PtarvIn_GetBlankCount() > 50) {
    Finding("more than 50 polygons in the view");
  }
  for (int i = 0; i < Z_PtarvIn_GetPolygonCount(); ++i) {
    for (int j = 0; j < Z_PtarvIn_GetLinkCount_Poly(i); ++j) {
      if (Z_PtarvIn_GetLink_Poly(i, j) >= nodes) Finding("a link past the nodes");
    }
  }
  // The std::max clamps a negative count to zero before it becomes a vector size.
  std::vector<int> links(static_cast<std::size_t>(std::max(Z_PtarvIn_GetLinkCount_Waterline(), 0)));
  Z_PtarvIn_GetPolygonLink_Waterline(links.data());
}

// Rebuilds the polygons twice between shape and view checks, so each rebuild is checked against
// the case's own data.
void UseCase(int index) {
  if (!SelectCaseWithStrata(index)) Finding("a case of the document cannot be chosen");
  ZPtarvInCasePac pac;
  if (Z_PtarvIn_GetCasePac(&pac) != 1) Finding("the chosen case has no data");
  AskShapes();
  AskNodeView();
  Z_PtarvIn_CreatePolygon(0.01, 0);
  AskNodeView();
  Z_PtarvIn_CreatePolygon_RoundEdge();
  double x[4];
  double y[4];
  // The first call with null buffers only counts crossings; the second fills x and y only when at
  // most four fit.
  if (Z_PtarvIn_GetCrossPointsByPolygon(-1e4, 0, 1e4, 1, nullptr, nullptr) <= 4) {
    Z_PtarvIn_GetCrossPointsByPolygon(-1e4, 0, 1e4, 1, x, y);
  }
  Z_PtarvIn_FindPolygon(0, 0);
  AskShapes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Initialises the module before the snapshot, so a refused load is compared against a freshly
  // initialised module.
  Z_PtarvIn_Init();
  const TarvModuleSnapshot before = TarvModuleSnapshot::Of(Module());
  Archive ar(std::vector<std::uint8_t>(data, data + size));
  if (!LoadDocument(ar)) {
    if (!(TarvModuleSnapshot::Of(Module()) == before)) Finding("a refused load changed the module");
    return 0;
  }
  const int cases = std::min(static_cast<int>(Module().cases.size()), kCasesUsed);
  for (int i = 0; i < cases; ++i) UseCase(i);
  Z_PtarvIn_Exit();
  return 0;
}

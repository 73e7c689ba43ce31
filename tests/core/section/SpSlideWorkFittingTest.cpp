// Fitting the working slide surface to the ground: the pieces that run inside the strata, cut
// at their edges, closed where an arc reaches the ground, stretched when a mode is set, and the
// same pieces from a table of the strata and from storage kept from fitting to fitting.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

#include "core/base/Constants.h"
#include "core/geometry/DArc.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpGround.h"
#include "core/section/SpSlide.h"
#include "core/section/SpSlideWork.h"
#include "tests/core/section/SlideWorkTestUtil.h"
#include "tests/support/PolyTestUtil.h"
#include "tests/support/SampleSection.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(SlideWorkTest, CorrectSlideObjWithoutStrataTouchesNothing) {
  const auto work = BowlAndRise();
  auto noStrata = std::make_unique<CSpGround>();
  auto emptyStrata = FlatGround({});
  const std::vector<const CSpGround*> grounds = {nullptr, noStrata.get(), emptyStrata.get()};
  for (const CSpGround* ground : grounds) {
    CDPolyArray pieces;
    pieces.Add(MakePoly({{0, 0}, {1, 1}}));
    EXPECT_EQ(work->CorrectSlideObj(ground, &pieces, false), 0);
    EXPECT_EQ(pieces.GetSize(), 1);
  }
}

TEST(SlideWorkTest, CorrectSlideObjInTheInitialStretchStateLiftsACopy) {
  const auto work = BowlAndRise();
  const auto ground = FlatGround({{-10, 0}});
  CDPolyArray pieces;
  pieces.Add(MakePoly({{0, 0}, {1, 1}}));
  EXPECT_EQ(work->CorrectSlideObj(ground.get(), &pieces, false), 1);
  ASSERT_EQ(pieces.GetSize(), 1);
  const auto& piece = static_cast<const CSpSlideWork&>(*pieces.GetAt(0));
  ASSERT_EQ(piece.GetSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(piece.GetAt(i)->y, work->GetAt(i)->y + 1e-8) << i;
  EXPECT_EQ(piece.GetArcCount(), 1);
  EXPECT_EQ(piece.GetStrengthType(0), 2);
  ExpectSameWork(*work, *BowlAndRise());
}

TEST(SlideWorkTest, CorrectSlideObjKeepsThePiecesInsideTheStrata) {
  // A trough that dips below the ground at y = 0 between two rises above it.
  const auto work = MakeWork({{-8, 3, 1}, {-4, -2, 2}, {4, -2, 3}, {8, 3, 4}});
  const auto ground = FlatGround({{-10, 0}});
  CDPolyArray pieces;
  EXPECT_EQ(work->CorrectSlideObj(ground.get(), &pieces, true), 1);
  const auto& piece = static_cast<const CSpSlideWork&>(*pieces.GetAt(0));
  ExpectPoints(piece, {{-5.6, 0, -1}, {-4, -2, -1}, {4, -2, -1}, {5.6, 0, -1}}, 1e-7);
  EXPECT_EQ(piece.GetStrengthType(0), 1);
  EXPECT_EQ(piece.GetStrengthType(1), 2);
  EXPECT_EQ(piece.GetStrengthType(2), 3);
  ExpectSameWork(*work, *MakeWork({{-8, 3, 1}, {-4, -2, 2}, {4, -2, 3}, {8, 3, 4}}));
}

TEST(SlideWorkTest, CorrectSlideObjJoinsArcsCutByStrataEdges) {
  // Two strata: the bowl is cut by the edge at y = -3 and joined again; its vertical tangents
  // are closed up to the top of the strata.
  const auto work = MakeWork({{-5, 0.5, 2, 0, 0.5, 5, kPi, 0}, {5, 0.5}});
  const auto ground = FlatGround({{-10, -3}, {-3, 1}});
  CDPolyArray pieces;
  EXPECT_EQ(work->CorrectSlideObj(ground.get(), &pieces, true), 1);
  const auto& piece = static_cast<const CSpSlideWork&>(*pieces.GetAt(0));
  ExpectPoints(piece, {{-5, 1, -1}, {-5, 0.5, 0}, {5, 0.5, -1}, {5, 1, -1}}, 1e-7);
  ASSERT_EQ(piece.GetArcCount(), 1);
  EXPECT_NEAR(NormalizeAngle(piece.GetArcAt(0)->start), kPi, 1e-9);
  EXPECT_NEAR(NormalizeAngle(piece.GetArcAt(0)->end), 0, 1e-9);
}

TEST(SlideWorkTest, CorrectSlideObjSplitsWhereAClockwiseArcReachesTheGround) {
  // A convex arc (walked clockwise) rises to touch the ground at (0, 0) and the surface goes
  // down again: the piece is closed where the arc reaches the ground and a new one starts there.
  const double r = 4.1;  // the circle about (0, -r) through (-4, -5) that touches y = 0 at x = 0
  const auto work = MakeWork({{-8, -5, 1},
                              {-4, -5, 2, 0, -r, r, kPi / 2, std::atan2(-5 + r, -4) + 2 * kPi},
                              {0, 0, 3},
                              {6, -5, 4},
                              {9, -5, 5}});
  ASSERT_FALSE(work->RunsForward(1));
  const auto ground = FlatGround({{-10, 0}});
  CDPolyArray pieces;
  EXPECT_EQ(work->CorrectSlideObj(ground.get(), &pieces, true), 2);
  ASSERT_EQ(pieces.GetSize(), 2);
  const auto& first = static_cast<const CSpSlideWork&>(*pieces.GetAt(0));
  const auto& second = static_cast<const CSpSlideWork&>(*pieces.GetAt(1));
  ExpectPoints(first, {{-8, -5, -1}, {-4, -5, 0}, {0, 0, -1}}, 1e-7);
  ExpectPoints(second, {{0, 0, -1}, {6, -5, -1}, {9, -5, -1}}, 1e-7);
  EXPECT_EQ(second.GetStrengthType(0), 3);
}

TEST(SlideWorkTest, CorrectSlideObjStretchesWhenAModeIsSet) {
  // Head (upper end; the first vertex of a level surface) straight up, tail level to the right.
  CSpSlide::SetStretchParam(2, 2, 90.0, 0.0, -1, 5);
  const auto work = MakeWork({{-4, -2, 1}, {4, -2, 1}});
  const auto ground = FlatGround({{-10, 0}});
  CDPolyArray pieces;
  EXPECT_EQ(work->CorrectSlideObj(ground.get(), &pieces, false), 1);
  const auto& piece = static_cast<const CSpSlideWork&>(*pieces.GetAt(0));
  ExpectPoints(piece, {{-4, 0, -1}, {-4, -2, -1}, {4, -2, -1}, {10, -2, -1}}, 1e-7);
  EXPECT_EQ(piece.GetStrengthType(0), 1);  // the adjacent piece's
  EXPECT_EQ(piece.GetStrengthType(2), 5);
}

// A table of the strata answers the fitting's cuts and inside tests as the strata do, also when
// narrowed to the circle fitted: lower half circles over the sample section, from shallow to
// deep and from the toe to beyond the crest, and circles through the strata's vertices, give the
// same pieces bit for bit.
TEST(SlideWorkTest, CorrectSlideObjWithAStrataTableGivesTheSamePieces) {
  const SampleSection sample = MakeSampleSection();
  const CSpGround& ground = *sample.ground;
  CSpSlideWork::StrataTable table;
  table.Take(*ground.GetPolyArray());
  CSpSlideWork::StrataTable narrowed;
  narrowed.Take(*ground.GetPolyArray());
  int pieceCount = 0;
  const auto expectSamePieces = [&](const CDPoint& centre, double r) {
    SCOPED_TRACE(testing::Message() << centre.x << ", " << centre.y << ", " << r);
    const CDArc half(centre, r, kPi, 0);
    CSpSlide line;
    line.AddNewPoint(half.GetStart(), 1, 2);
    line.AddNewPoint(half.GetMid(0.5), 0, 2);
    line.AddNewPoint(half.GetEnd(), 0, 2);
    const auto surface = line.CreateDrawObj();
    CDPolyArray plain;
    const int count = surface->CorrectSlideObj(&ground, &plain, true);
    narrowed.NarrowTo(centre, r);
    for (const CSpSlideWork::StrataTable* t : {&table, &narrowed}) {
      CDPolyArray tabled;
      ASSERT_EQ(surface->CorrectSlideObj(&ground, &tabled, true, t), count);
      for (int k = 0; k < count; ++k) {
        ExpectSameWork(static_cast<const CSpSlideWork&>(*plain.GetAt(k)),
                       static_cast<const CSpSlideWork&>(*tabled.GetAt(k)));
      }
    }
    pieceCount += count;
  };
  for (double cx = -4; cx <= 36; cx += 2.5) {
    for (double cy = 6; cy <= 30; cy += 3) {
      for (double r = 4; r <= 48; r += 2.75) expectSamePieces(CDPoint(cx, cy), r);
    }
  }
  const CDPolyArray& strata = *ground.GetPolyArray();
  for (const CDPoint centre : {CDPoint(8, 18), CDPoint(16.5, 24)}) {
    for (int k = 0; k < strata.GetSize(); ++k) {
      for (const auto& vertex : strata.GetAt(k)->Points()) {
        if (vertex->y < centre.y) expectSamePieces(centre, Hypot(centre, *vertex));
      }
    }
  }
  EXPECT_GT(pieceCount, 1000);
}

// Surfaces built and fitted in storage kept from circle to circle (as a circle search does) are
// those of a fresh build and fit, bit for bit, whatever the earlier circles left there: more or
// fewer pieces, merged vertices, and a crack joined to every piece on the way.
TEST(SlideWorkTest, FittingInKeptStorageGivesThePiecesOfAFreshFitting) {
  const SampleSection sample = MakeSampleSection();
  const CSpGround& ground = *sample.ground;
  CSpSlideWork::StrataTable table;
  table.Take(*ground.GetPolyArray());
  CSpSlide line;
  line.AddNewPoint(CDPoint(), 1, 2);
  line.AddNewPoint(CDPoint(), 0, 2);
  line.AddNewPoint(CDPoint(), 0, 2);
  CSpSlideWork half;
  CSpSlideFitting fitting;
  std::set<int> counts;
  for (double cx = -4; cx <= 36; cx += 5) {
    for (double cy = 6; cy <= 30; cy += 4) {
      for (double r = 48; r >= 4; r -= 5.5) {
        SCOPED_TRACE(testing::Message() << cx << ", " << cy << ", " << r);
        const CDArc arc(CDPoint(cx, cy), r, kPi, 0);
        *line.GetAt(0) = arc.GetStart();
        *line.GetAt(1) = arc.GetMid(0.5);
        *line.GetAt(2) = arc.GetEnd();
        line.CreateDrawObjInto(half);
        const auto fresh = line.CreateDrawObj();
        ExpectSameWork(half, *fresh);
        CDPolyArray plain;
        const int count = fresh->CorrectSlideObj(&ground, &plain, true, &table);
        ASSERT_EQ(half.CorrectSlideObj(&ground, fitting, true, &table), count);
        ASSERT_EQ(fitting.GetSize(), count);
        for (int k = 0; k < count; ++k) {
          CSpSlideWork& piece = fitting.GetAt(k);
          ExpectSameWork(static_cast<const CSpSlideWork&>(*plain.GetAt(k)), piece);
          EXPECT_EQ(piece.GetCrackIndex(), -1);
          const CDPoint mid = piece.GetMid(0);
          piece.MixCrackline(CDPoint(mid.x, mid.y + 3), CDPoint(mid.x, mid.y - 1), 4);
        }
        counts.insert(count);
      }
    }
  }
  EXPECT_TRUE(counts.contains(0) && counts.contains(1) && counts.contains(2));
}

}  // namespace

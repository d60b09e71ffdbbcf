// The house workload: the random stream and furniture must replay the
// workload's figures draw for draw, and a short run must keep its
// invariants, or the figures compared with other engines mean nothing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "RecordedDigests.h"

#include "bench/house/HousePlan.h"
#include "bench/house/HouseRun.h"
#include "bench/house/HouseStream.h"
#include "bench/house/HouseWalker.h"

using namespace bench;

namespace {

// cx, cz, sx, sy, sz, yaw of the 40 boxes, in the order they are kept.
constexpr double kBoxes[40][6] = {
    {0.4161, -9.7278, 0.7395, 1.0811, 1.4424, 0.5395},   {8.0142, 8.4071, 1.3052, 0.7367, 1.0880, 0.9886},
    {-7.7102, 2.6863, 0.4478, 1.4604, 0.7510, 0.1865},   {-1.7437, 12.4506, 1.0295, 0.7070, 1.0267, 0.7918},
    {-12.0870, -2.9746, 1.2508, 0.8203, 0.7771, 0.7225}, {8.3591, -2.0545, 1.1415, 1.3284, 0.5746, 0.8793},
    {-10.9403, 10.9256, 1.2252, 0.7872, 0.5540, 0.9255}, {9.0842, -8.4320, 1.0194, 1.2440, 0.6173, 3.1096},
    {-3.1377, -2.0339, 0.5399, 1.0119, 0.6616, 3.0977},  {-0.6817, 8.9905, 1.2186, 0.9427, 0.9279, 1.6553},
    {-12.0570, 2.8263, 0.7819, 0.7290, 1.2575, 2.2337},  {-1.6158, 6.1371, 0.5048, 1.4665, 1.0064, 2.3256},
    {2.3712, 4.1363, 1.2598, 0.7691, 0.7323, 0.8885},    {1.5915, -4.2477, 1.0220, 1.0281, 0.5800, 1.9328},
    {11.8653, 2.8429, 0.9946, 0.7514, 1.1205, 2.1693},   {-7.0844, -11.7992, 1.2964, 0.7722, 0.8656, 1.1054},
    {10.1763, -10.8801, 0.6889, 0.7595, 0.9279, 1.1943}, {-10.0115, -6.4449, 1.3262, 1.0827, 0.4400, 0.6510},
    {2.9186, -11.6301, 0.6438, 1.3193, 1.3577, 2.3192},  {-12.7113, -11.5333, 0.5750, 1.3094, 0.4444, 2.4839},
    {-10.5322, -9.8463, 0.4750, 1.1859, 1.2106, 0.3218}, {11.5588, 7.7362, 0.9605, 0.7492, 1.2392, 2.7672},
    {2.6925, 11.8644, 0.4491, 1.3946, 0.5190, 1.6340},   {11.9241, -7.7312, 0.9803, 1.0450, 1.3406, 1.0866},
    {-7.7202, -8.9563, 1.1925, 0.7982, 0.6141, 1.3293},  {-12.5281, 6.1482, 0.6864, 0.9163, 0.9897, 2.7305},
    {1.6462, 6.7643, 0.8147, 1.0223, 0.8997, 2.1820},    {11.4550, -2.7375, 1.4376, 0.7637, 1.4128, 0.5238},
    {9.0130, 12.5688, 0.8034, 0.8613, 1.3652, 0.0974},   {8.8016, 2.5517, 0.8069, 1.0914, 1.3764, 1.5240},
    {-9.5836, 6.5264, 1.3630, 1.1075, 1.4278, 0.4127},   {-2.8640, 3.3965, 1.0000, 0.7403, 0.5628, 1.3142},
    {12.4853, 11.6538, 0.8407, 1.3550, 0.5122, 1.2225},  {7.7503, -5.5738, 0.5462, 0.6485, 0.9105, 2.2944},
    {11.1086, -13.0166, 0.8482, 0.7057, 0.4398, 2.6115}, {0.1512, 2.1172, 0.7198, 0.9349, 0.7031, 2.1726},
    {9.9029, 5.5947, 0.9032, 0.9039, 1.0466, 1.6672},    {3.1252, 9.6209, 0.7723, 0.6750, 0.7349, 1.3444},
    {-1.7257, -7.6760, 1.2409, 0.7009, 0.8026, 0.0713},  {-0.7185, -2.8607, 0.4477, 1.2407, 1.4466, 0.7701},
};

// Each row pairs the state after one draw with the value drawn, which is that state divided by
// 2^31: 1103527590 / 2147483648 = 0.51387. The state is compared exactly, so a slip in the integer
// arithmetic shows at the draw where it happens, and next() has to run before state() is read.
TEST(HouseStream, FirstDrawsMatchTheWorkload) {
  HouseStream s;
  const double expected[3][2] = {{1103527590, 0.5138700781}, {377401575, 0.1757413032}, {662824084, 0.3086515162}};
  for (const auto& [state, u] : expected) {
    EXPECT_NEAR(s.next(), u, 1e-10);
    EXPECT_EQ(s.state(), state);
  }
  EXPECT_EQ(s.draws(), 3);
}

// The draw count ties the table to the stream: 346 candidates at six draws each make 2076, though
// only 40 boxes are kept. A rejected candidate therefore uses up its six draws as well, and
// skipping some of them would shift the boxes that follow.
TEST(HousePlan, FurnitureIsTheWorkloadsTable) {
  HouseStream s;
  const Furniture f = placeFurniture(s);
  EXPECT_EQ(f.candidates, 346);
  EXPECT_EQ(s.draws(), 2076);
  EXPECT_EQ(s.state(), 526400869u);
  // This has to stop the test on a mismatch, because the loop below indexes kBoxes, which has just
  // 40 rows.
  ASSERT_EQ(f.boxes.size(), 40u);
  for (size_t i = 0; i < f.boxes.size(); ++i) {
    const FurnitureBox& b = f.boxes[i];
    const double got[6] = {b.cx, b.cz, b.sx, b.sy, b.sz, b.yaw};
    // The table is rounded to four decimals, so a correct value can differ from it by up to half
    // of the last digit, 0.00005.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(got[k], kBoxes[i][k], 5e-5) << "box F" << i + 1 << " value " << k;
  }
}

TEST(HousePlan, DistanceToRectIsZeroInsideAndEuclideanOutside) {
  const FloorRect r{0, 2, 0, 1};
  struct Case {
    double x, z, distance;
  };
  // The points are one inside, one on the corner, two straight out from a side and one off a
  // corner. The last, (5, 5), is 3 past x1 = 2 and 4 past z1 = 1, so its distance is the 5 of a
  // 3-4-5 triangle.
  for (const Case& c : {Case{1, 0.5, 0}, Case{2, 1, 0}, Case{3, 0.5, 1}, Case{1, -2, 2}, Case{5, 5, 5}})
    EXPECT_DOUBLE_EQ(distanceToRect(c.x, c.z, r), c.distance) << c.x << ", " << c.z;
}

// A short run shares one house: it is baked once for the whole suite.
class HouseRunTest : public ::testing::Test {
 protected:
  // The three agents and their counts carry over from one test of this suite to the next. The
  // sixty-second test expects exactly 3600 frames in total, so another test here must not run
  // frames on the shared house.
  static void SetUpTestSuite() { run_ = new HouseRun(3); }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static HouseRun* run_;
};

HouseRun* HouseRunTest::run_ = nullptr;

// Whether the segment from a to b on the floor crosses the rectangle
// grown by `grow` on every side (slab test).
bool crosses(double ax, double az, double bx, double bz, const FloorRect& r, double grow) {
  // t0 to t1 is the part of the segment, as fractions from a to b, that lies inside the slabs
  // handled so far. Starting from 0 to 1 leaves out walls that only the line's extension beyond a
  // or b would meet.
  double t0 = 0, t1 = 1;
  const double from[2] = {ax, az}, delta[2] = {bx - ax, bz - az};
  const double lo[2] = {r.x0 - grow, r.z0 - grow}, hi[2] = {r.x1 + grow, r.z1 + grow};
  for (int k = 0; k < 2; ++k) {
    // A segment that hardly moves along this axis would divide by nearly zero below. It is either
    // within the slab for its whole length, which leaves t0 and t1 as they are, or misses the
    // rectangle altogether.
    if (std::abs(delta[k]) < 1e-12) {
      if (from[k] < lo[k] || from[k] > hi[k]) return false;
      continue;
    }
    double ta = (lo[k] - from[k]) / delta[k], tb = (hi[k] - from[k]) / delta[k];
    // A segment that runs towards smaller values meets the high side first. Going from 5 to 0
    // through a slab from 1 to 2 gives ta = 0.8 and tb = 0.6, which are swapped so that ta is the
    // entry.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    // Equal values pass, so a segment that just touches a corner counts as crossing.
    if (t0 > t1) return false;
  }
  return true;
}

// Where an agent's capsule can stand: clear of every wall by its radius.
bool roomForAgent(double x, double z) {
  const auto& walls = HousePlan::walls();
  return std::none_of(walls.begin(), walls.end(), [&](const FloorRect& w) { return distanceToRect(x, z, w) < 0.35; });
}

// Tests the straight line from the given point to the player against each wall. A negative grow
// shrinks the walls, which the eye-ray test uses to find lines that pass too close to an edge.
bool wallBetween(double x, double z, double grow) {
  const auto& walls = HousePlan::walls();
  return std::any_of(walls.begin(), walls.end(), [&](const FloorRect& w) {
    return crosses(x, z, HouseRun::kPlayer.x, HouseRun::kPlayer.z, w, grow);
  });
}

TEST_F(HouseRunTest, SetUpPlacesEveryAgentOnTheFloorWithATrip) {
  ASSERT_EQ(run_->walkers().size(), 3u);
  EXPECT_GT(run_->navPolygons(), 0);
  // These are lower bounds for three agents: two draws and one path query each.
  EXPECT_GE(run_->counts().spawnDraws, 6);
  EXPECT_GE(run_->counts().pathQueries, 3);
  for (const HouseWalker* w : run_->walkers()) {
    const auto p = w->position();
    EXPECT_FLOAT_EQ(p.y, HouseWalker::kCentreHeight);
    EXPECT_TRUE(run_->onFloorMesh(p.x, p.z)) << p.x << ", " << p.z;
  }
}

TEST_F(HouseRunTest, EyeRayIsBlockedExactlyWhenAWallLiesBetween) {
  int blocked = 0, clear = 0;
  for (double x = -14.5; x <= 14.5; x += 0.5) {
    for (double z = -14.45; z <= 14.5; z += 0.5) {
      if (!roomForAgent(x, z)) continue;
      // Rays that graze a wall's edge could go either way.
      const bool inner = wallBetween(x, z, -0.01), outer = wallBetween(x, z, 0.01);
      // The walls are tried 1 cm smaller and 1 cm larger. When both give the same answer, an error
      // of that size in the baked walls or in the float ray cannot change the expected result.
      if (inner != outer) continue;
      const engine::Vec3 eye{float(x), HouseWalker::kEyeHeight, float(z)};
      EXPECT_EQ(run_->lookAtPlayer(eye), inner) << "eye at " << x << ", " << z;
      (inner ? blocked : clear) += 1;
    }
  }
  // Both outcomes occur often enough to mean something.
  EXPECT_GT(blocked, 1000);
  // Without these totals the test would also pass if the filters above skipped nearly all the
  // points.
  EXPECT_GT(clear, 200);
}

TEST_F(HouseRunTest, SixtySecondsAreThreeThousandStepsWithOneRayPerAgentEach) {
  // This is a copy, so it keeps the figures from before the run while the house goes on counting.
  const HouseCounts before = run_->counts();
  run_->runFrames(HouseRun::kFrames);
  const HouseCounts& c = run_->counts();
  EXPECT_EQ(c.frames, 3600);
  // Physics steps at its own rate: 3000 steps in 60 seconds is one per 0.02 s, or five steps for
  // six frames.
  EXPECT_EQ(c.physicsSteps, 3000);
  EXPECT_EQ(c.rays - before.rays, 3000 * 3);
  EXPECT_GT(c.rayHits - before.rayHits, 0);
  // Together with the line above, this demands at least one blocked and one clear ray among the
  // 9000.
  EXPECT_LT(c.rayHits - before.rayHits, 3000 * 3);
  // Walking 2.5 m/s for a minute, each agent arrives several times and
  // hardly ever gives up.
  EXPECT_GE(c.arrivals, 3 * 4);
  EXPECT_LE(c.giveups, 1);
  // A trip that ends, by arrival or by giving up, needs a new path, so there are at least as many
  // queries as ended trips.
  EXPECT_GE(c.pathQueries - before.pathQueries, c.arrivals + c.giveups);
  // Every exit follows an enter; an agent is inside at most one doorway.
  EXPECT_GE(c.triggerEnters, c.triggerExits);
  EXPECT_LE(c.triggerEnters - c.triggerExits, 3);
  EXPECT_GT(c.triggerEnters, 0);
  for (const HouseWalker* w : run_->walkers()) EXPECT_FLOAT_EQ(w->position().y, HouseWalker::kCentreHeight);
}

// Every count of a whole run, in one line: what the recorded digest covers.
std::string countsLine(const HouseRun& run) {
  // The digest is taken over this text, so renaming a label, moving a field or changing a space
  // alters it even when the counts stay the same.
  const HouseCounts& c = run.counts();
  return fmt::format(
      "frames {} physics_steps {} arrivals {} giveups {} path_queries {} rays {} ray_hits {} trigger_enters {} "
      "trigger_exits {} spawn_draws {} nav_polygons {}",
      c.frames, c.physicsSteps, c.arrivals, c.giveups, c.pathQueries, c.rays, c.rayHits, c.triggerEnters,
      c.triggerExits, c.spawnDraws, run.navPolygons());
}

// Builds a house of its own rather than using the suite's shared one, so that the counts start
// from a new run.
std::string wholeRunCounts(int agents) {
  HouseRun run(agents);
  run.runFrames(HouseRun::kFrames);
  return countsLine(run);
}

class HouseCountsDigest : public testing::TestWithParam<int> {};

TEST_P(HouseCountsDigest, AWholeRunCountsWhatWasRecorded) {
  const std::string counts = wholeRunCounts(GetParam());
  // A digest cannot be turned back into counts, so the message carries the line itself for whoever
  // has to find what changed.
  digests::expectRecorded("house-" + std::to_string(GetParam()), digests::fnv1a(counts),
                          "the house workload's counts at N = " + std::to_string(GetParam()) + " (" + counts + ")");
}

INSTANTIATE_TEST_SUITE_P(EveryCrowd, HouseCountsDigest, testing::Values(1, 20, 200, 1000));

// Needs no recorded value: it catches state that leaks from one run into the next within the same
// process.
TEST(HouseCounts, TwoWholeRunsCountTheSame) { EXPECT_EQ(wholeRunCounts(20), wholeRunCounts(20)); }

TEST(HouseRun, RejectsAnAgentCountBelowOne) { EXPECT_THROW(HouseRun(0), std::runtime_error); }

}  // namespace

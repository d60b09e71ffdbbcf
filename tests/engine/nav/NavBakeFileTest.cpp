#include "engine/nav/NavBakeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>

#include <unistd.h>

#include "engine/Run.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The house scene counts the teacher's walks through a trigger; here only
// its type needs to exist.
class EnterCount : public Component {};

// A copy of the nav fixtures' content, so bakes can be written beside its
// scenes: scene 0 is the house, scene 3 a floor of a different shape.
struct KeptBake : testing::Test {
  fs::path dir = fs::path(testing::TempDir()) / ("nav-bake-" + std::to_string(::getpid()));
  fs::path kept = dir / "scenes/house.navmesh";

  void SetUp() override {
    fs::remove_all(dir);
    fs::copy(fs::path(PH_TEST_DATA) / "engine/nav/data", dir, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }

  struct Loaded {
    engine::Run w;
    explicit Loaded(const fs::path& dir) : w(dir.string(), "") {
      registerPhysicsTypes(w.types);
      registerNavTypes(w.types);
      w.types.add<EnterCount>("EnterCount");
      installPhysics(*w.scene);
      installNavigation(*w.scene);
      w.log.setEcho(false);
    }
    Navigation& nav() { return w.scene->service<Navigation>(); }
    std::vector<std::string> navLines() const {
      std::vector<std::string> out;
      std::copy_if(w.log.lines().begin(), w.log.lines().end(), std::back_inserter(out),
                   [](const std::string& l) { return l.starts_with("navmesh of"); });
      return out;
    }
  };

  // Loads scene `index` and writes its mesh where the house's bake belongs,
  // with the hash given (or the scene's own).
  void keep(int index, std::optional<std::uint64_t> hash = std::nullopt) {
    Loaded r(dir);
    r.w.scene->loadNow(index);
    writeNavBake(kept, hash.value_or(r.nav().inputHash()), r.nav().mesh());
  }
  std::uint64_t houseHash() {
    Loaded r(dir);
    r.w.scene->loadNow(0);
    return r.nav().inputHash();
  }
  void writeBytes(const std::string& bytes) { std::ofstream(kept, std::ios::binary) << bytes; }
};

TEST_F(KeptBake, AFittingBakeIsLoadedAsItStandsWithoutALogLine) {
  // The footprint's mesh under the house's hash: only a load that takes the
  // kept bake ends up with the footprint's polygons.
  Loaded footprint(dir);
  footprint.w.scene->loadNow(3);
  keep(3, houseHash());
  Loaded house(dir);
  house.w.scene->loadNow(0);
  EXPECT_TRUE(house.navLines().empty());
  EXPECT_EQ(house.nav().mesh().save(), footprint.nav().mesh().save());
}

TEST_F(KeptBake, AStaleMissingOrBrokenBakeIsBakedAgainWithOneLine) {
  Loaded fresh(dir);
  fresh.w.scene->loadNow(0);
  const std::vector<std::uint8_t> baked = fresh.nav().mesh().save();
  struct Case {
    std::string name;
    std::function<void()> prepare;
    std::string why;
  };
  const Case cases[] = {
      {"missing", [&] { fs::remove(kept); }, "house.navmesh is missing"},
      {"stale", [&] { keep(0, fresh.nav().inputHash() + 1); }, "baked from other geometry or settings"},
      {"not a bake", [&] { writeBytes("{\"scene\": \"not a navmesh at all\"}"); }, "house.navmesh: not a navmesh bake"},
      {"cut short", [&] { writeBytes("PHN"); }, "too short"},
      {"damaged mesh",
       [&] {
         keep(0);
         std::fstream f(kept, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(200);
         f.put('\x7f');
       },
       "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    Loaded r(dir);
    r.w.scene->loadNow(0);
    ASSERT_EQ(r.navLines().size(), 1u);
    EXPECT_NE(r.navLines()[0].find(c.why), std::string::npos) << r.navLines()[0];
    EXPECT_TRUE(r.navLines()[0].ends_with("; baked at load")) << r.navLines()[0];
    EXPECT_EQ(r.nav().mesh().save(), baked);
  }
}

TEST(NavInputHash, ChangesWithTheTrianglesTheirSurfacesAndTheSettings) {
  NavGeometry g;
  g.addBox(Vec3(-5, -1, -5), Vec3(5, 0, 5), NavSurface::Walkable);
  const std::uint64_t base = navInputHash(g, {});
  EXPECT_EQ(navInputHash(g, {}), base);
  NavGeometry moved = g;
  moved.vertices[3].x += 1e-6f;
  NavGeometry obstacle = g;
  obstacle.surfaces[0] = NavSurface::Obstacle;
  NavBakeSettings finer;
  finer.cellSize = 0.1f;
  EXPECT_NE(navInputHash(moved, {}), base);
  EXPECT_NE(navInputHash(obstacle, {}), base);
  EXPECT_NE(navInputHash(g, finer), base);
}

}  // namespace

// The player camera in a level, worked through the HUD's camera button by
// the script's taps: third person and back, the orbit's zoom within its
// limits, and no tap through the pause panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

TEST(CameraScenario, TapsOnTheCameraButtonSwitchTheViewAndZoomStaysWithinItsLimits) {
  Outcome r = runScenario("camera-tap.json");
  ASSERT_EQ(r.status, 0) << r.err;
  auto errors = r.events("error");
  EXPECT_TRUE(errors.empty()) << errors[0];

  std::vector<std::string> modes;
  std::vector<double> dists;
  for (const json& e : r.events("camera")) {
    if (e.contains("dist")) dists.push_back(e["dist"].get<double>());
    else modes.push_back(e["mode"]);
  }
  EXPECT_EQ(modes, (std::vector<std::string>{"third", "first"})) << "the tap under the pause panel did nothing";
  // The tap queued after frame N is taken up by frame N + 1's UI pass, and
  // the camera acts on it in that same frame.
  const int firstTap = r.find("script", {{"step", 2}});
  const int switched = r.find("camera", {{"mode", "third"}});
  ASSERT_GT(firstTap, 0);
  ASSERT_GT(switched, firstTap);
  EXPECT_EQ(r.trace[switched]["f"].get<int>(), r.trace[firstTap]["f"].get<int>() + 1) << "the tap acted a frame late";
  ASSERT_FALSE(dists.empty());
  double farthest = *std::max_element(dists.begin(), dists.end());
  EXPECT_LE(farthest, 10.0 + 1e-3) << "never beyond maxZoom";
  EXPECT_GT(farthest, 8.0) << "zoomed out down the hall";
  // Zoomed all the way in before the tap that returns to first person.
  double settled = -1;
  int returnTap = r.find("script", {{"step", 6}});
  ASSERT_GT(returnTap, 0);
  for (int i = r.find("script", {{"step", 5}}); i < returnTap; ++i)
    if (r.trace[i]["ev"] == "camera" && r.trace[i].contains("dist")) settled = r.trace[i]["dist"].get<double>();
  EXPECT_NEAR(settled, 1.45, 0.15);

  EXPECT_EQ(r.step(2)["status"], "ran");
  EXPECT_EQ(r.step(9)["status"], "ignored");
  EXPECT_EQ(r.step(9)["why"], "no active object named NoSuchControl");
}

}  // namespace

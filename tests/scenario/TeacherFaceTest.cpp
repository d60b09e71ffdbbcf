// The teacher's face follows what happens to her: each level's prank ends on
// its own face, the chase on an angry one, and she never shows two faces, or
// none, at once.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

const char* const kFaces[] = {"Neutral", "Suspicious", "Angry", "Shocked", "Crying"};

struct FaceCase {
  const char* script;
  const char* last;  // the face she ends the run with
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.script; }

class TeacherFace : public testing::TestWithParam<FaceCase> {};

TEST_P(TeacherFace, ShowsOneFaceAtATimeAndEndsOnThePranksOwn) {
  const FaceCase& c = GetParam();
  Outcome r = runScenario(c.script);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(r.events("error").empty()) << r.events("error")[0];
  // Her faces start with Neutral shown; replay each switch frame by frame.
  std::map<std::string, bool> shown;
  for (const char* f : kFaces) shown[f] = std::string(f) == "Neutral";
  std::string last = "Neutral";
  int frame = -1;
  auto checkFrame = [&] {
    int on = 0;
    for (const auto& [name, is] : shown) on += is;
    EXPECT_EQ(on, 1) << "faces shown at frame " << frame;
  };
  for (const json& e : r.events("active")) {
    const std::string name = e["obj"].get<std::string>();
    if (!shown.count(name)) continue;
    if (e["f"].get<int>() != frame) {
      if (frame >= 0) checkFrame();
      frame = e["f"].get<int>();
    }
    shown[name] = e["on"].get<bool>();
    if (shown[name]) last = name;
  }
  checkFrame();
  EXPECT_EQ(last, c.last);
}

INSTANTIATE_TEST_SUITE_P(Runs, TeacherFace,
                         testing::Values(FaceCase{"ending-1.json", "Crying"}, FaceCase{"ending-2.json", "Shocked"},
                                         FaceCase{"ending-3.json", "Crying"}, FaceCase{"ending-4.json", "Shocked"},
                                         FaceCase{"gameplay-catchzone-1.json", "Angry"}),
                         [](const auto& info) {
                           std::string s = info.param.script;
                           std::string out;
                           for (char ch : s.substr(0, s.size() - 5))
                             if (ch != '-') out += ch;
                           return out;
                         });

}  // namespace

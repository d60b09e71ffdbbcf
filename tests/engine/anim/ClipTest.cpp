/*
 * Parses animation clips from JSON text, samples them at chosen times and checks the values they
 * hand out. A clip writes its values to a sink, here one that records them by object path, so no
 * scene is needed. Bad input is covered by a table of texts, each with the exact error it must
 * raise. The last test reads clips through the content folder instead, where missing, malformed
 * and out-of-folder files fail and a repeated load shares one clip.
 */
#include "engine/anim/Clip.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RecordingSink.h"
#include "engine/content/Content.h"
#include "engine/core/ContentError.h"

using namespace engine;
using nlohmann::json;

namespace {

// The name passed here stands in for a file name and is what the expected error messages start
// with.
Clip parse(const char* text) { return Clip::fromJson(json::parse(text), "test.clip.json"); }

// One track for each property, with keys at different times. The scale track starts only at 1 and
// the rotation track ends at 1, so sampling can fall before a first key and after a last one.
const char* kMixed = R"({"tracks": [
  {"path": "", "prop": "position", "keys": [[0, [0, 0, 0]], [2, [4, 0, -2]]]},
  {"path": "Body/Head", "prop": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
  {"path": "Body", "prop": "scale", "keys": [[1, [1, 1, 1]], [2, [3, 3, 3]]]},
  {"path": "Lamp", "prop": "active", "keys": [[0, false], [0.5, true], [1.5, false]]}
]})";

TEST(Clip, InterpolatesEachPropertyItsOwnWay) {
  Clip clip = parse(kMixed);
  RecordingSink s;
  clip.sample(0.5f, s);
  // A quarter of the way from key 0 to key 2: x is 4 * 0.25 = 1 and z is -2 * 0.25 = -0.5. The
  // rotation track ends at 1, so the same time is half of its 90 degrees.
  EXPECT_FLOAT_EQ(s.positions[""].x, 1.0f);
  EXPECT_FLOAT_EQ(s.positions[""].z, -0.5f);
  EXPECT_NEAR(s.yaw("Body/Head"), 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(s.scales["Body"].x, 1.0f);  // before its first key
  EXPECT_TRUE(s.active["Lamp"]);              // exactly at a key
  clip.sample(1.49f, s);
  EXPECT_TRUE(s.active["Lamp"]);                  // steps, does not blend
  EXPECT_NEAR(s.yaw("Body/Head"), 90.0f, 1e-3f);  // after its last key
  // The value switches exactly at the key's time, not after it. The scale is then half-way from 1
  // to 3, which gives 2.
  clip.sample(1.5f, s);
  EXPECT_FALSE(s.active["Lamp"]);
  EXPECT_FLOAT_EQ(s.scales["Body"].y, 2.0f);
}

// The length comes from the latest key over the tracks, 2 for kMixed. A given length of 3 wins
// over a last key at 1, leaving time in which the pose just holds, and a clip without tracks has
// length 0.
TEST(Clip, LengthIsTheLastKeyUnlessGivenLonger) {
  EXPECT_FLOAT_EQ(parse(kMixed).length(), 2.0f);
  EXPECT_FLOAT_EQ(parse(R"({"length": 3, "tracks": [{"path": "", "prop": "active", "keys": [[1, true]]}]})").length(),
                  3.0f);
  EXPECT_FLOAT_EQ(parse(R"({"tracks": []})").length(), 0.0f);
}

// The number of values decides how a key is read: three are Euler angles in degrees, four a
// quaternion with w last. For B, 0.7071068 is both the sine and the cosine of 45 degrees, half the
// angle, so the yaw is 90.
TEST(Clip, RotationKeysTakeEulerOrQuaternion) {
  Clip clip = parse(R"({"tracks": [
    {"path": "A", "prop": "rotation", "keys": [[0, [30, 0, 0]]]},
    {"path": "B", "prop": "rotation", "keys": [[0, [0, 0.7071068, 0, 0.7071068]]]}]})");
  RecordingSink s;
  clip.sample(0, s);
  EXPECT_NEAR(s.pitch("A"), 30.0f, 1e-3f);
  EXPECT_NEAR(s.yaw("B"), 90.0f, 1e-3f);
}

// From 350 to 10 the short way is 20 degrees through 0, so the middle is 0. Blending the plain
// numbers would give 180 and turn the object the long way round.
TEST(Clip, RotationTakesTheShorterArc) {
  Clip clip = parse(R"({"tracks": [{"path": "", "prop": "rotation", "keys": [[0, [0, 350, 0]], [1, [0, 10, 0]]]}]})");
  RecordingSink s;
  clip.sample(0.5f, s);
  EXPECT_NEAR(s.yaw(""), 0.0f, 1e-3f);
}

// The message is compared as a whole, so a change of wording in the loader has to be made in the
// table too.
struct BadClip {
  const char* text;
  const char* message;
};

class ClipErrors : public testing::TestWithParam<BadClip> {};

// Only ContentError is caught; another kind of exception fails the test, as does a clip that
// parses.
TEST_P(ClipErrors, NameFileAndPlace) {
  try {
    parse(GetParam().text);
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// Each message gives the file, the place as a path into the JSON and the reason. Indices count
// from 0, so /tracks/0/keys/1/0 is the time of the first track's second key, and /keys/0/1/1 is
// the y of the first key's value. The 1e300 case is a valid JSON number that does not fit a float,
// so it has to be refused rather than become infinite.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipErrors,
    testing::Values(
        BadClip{R"([])", "test.clip.json /: wants an object, got array"},
        BadClip{R"({"lenght": 1, "tracks": []})", "test.clip.json /: unknown key 'lenght'"},
        BadClip{R"({"length": 1})", "test.clip.json /: missing 'tracks'"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "rot", "keys": [[0, [0, 0, 0]]]}]})",
                "test.clip.json /tracks/0/prop: unknown property 'rot' (position, rotation, scale or active)"},
        BadClip{R"({"tracks": [{"path": 3, "prop": "position", "keys": [[0, [0, 0, 0]]]}]})",
                "test.clip.json /tracks/0/path: wants a string, got number"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "position", "keys": [[0, [0, 0, 0]], ["1", [0, 0, 0]]]}]})",
                "test.clip.json /tracks/0/keys/1/0: wants a number, got string"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "position", "keys": [[0, [0, "x", 0]]]}]})",
                "test.clip.json /tracks/0/keys/0/1/1: wants a number, got string"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "position", "keys": [[0, [0, 1e300, 0]]]}]})",
                "test.clip.json /tracks/0/keys/0/1/1: wants a number from -3.4028234663852886e+38 to "
                "3.4028234663852886e+38, got 1e+300"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "scale", "keys": [[0, [1, 1]]]}]})",
                "test.clip.json /tracks/0/keys/0/1: wants [x, y, z]"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "rotation", "keys": [[0, [1, 1]]]}]})",
                "test.clip.json /tracks/0/keys/0/1: wants Euler angles [x, y, z] or a quaternion [x, y, z, w]"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "active", "keys": [[0, 1]]}]})",
                "test.clip.json /tracks/0/keys/0/1: wants true or false, got number"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "active", "keys": [[1, true], [0.5, false]]}]})",
                "test.clip.json /tracks/0/keys/1/0: key time is earlier than the key before it"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "active", "keys": [[-1, true]]}]})",
                "test.clip.json /tracks/0/keys/0/0: key time is negative"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "active", "keys": [0, true]}]})",
                "test.clip.json /tracks/0/keys/0: wants an array, got number"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "active", "keys": []}]})",
                "test.clip.json /tracks/0/keys: a track needs at least one key"},
        BadClip{R"({"tracks": [{"path": "A", "prop": "active", "keys": [[0, true]]},
                               {"path": "A", "prop": "active", "keys": [[1, true]]}]})",
                "test.clip.json /tracks/1: a second track for the same path and property"},
        BadClip{R"({"length": 0.5, "tracks": [{"path": "A", "prop": "active", "keys": [[1, true]]}]})",
                "test.clip.json /length: length is shorter than the last key time"}));

TEST(ClipFile, MissingOrBrokenFileIsNamedAndGoodOnesAreShared) {
  Content content(std::string(PH_TEST_DATA) + "/engine/anim/data");
  // The three cases fail at different stages: the file is not there, its text is not JSON, or the
  // path climbs out of the content folder, which is refused even though the name is that of a
  // source file.
  for (auto [path, message] :
       {std::pair{"anim/nope.clip.json", "missing content file 'anim/nope.clip.json'"},
        std::pair{"anim/broken.clip.json", "malformed JSON"},
        std::pair{"../ClipTest.cpp", "content path '../ClipTest.cpp' leaves the content folder"}}) {
    try {
      Clip::load(content, path);
      // Records the failure without leaving the test, so the remaining paths are still tried.
      ADD_FAILURE() << path << " loaded";
    } catch (const ContentError& e) {
      // Looks for only a part of the message, so the rest of the text may change freely.
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  auto walk = Clip::load(content, "anim/walk.clip.json");
  EXPECT_FLOAT_EQ(walk->length(), 1.0f);
  // Compares the pointers, not the contents: the second load must return the very clip that walk
  // still holds, not an equal copy.
  EXPECT_EQ(Clip::load(content, "anim/walk.clip.json"), walk);
}

}  // namespace

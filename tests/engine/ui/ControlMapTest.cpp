// The control map is content: a broken one is a clear error naming the
// file and the place, and the game's own map reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/content/Content.h"
#include "engine/core/ContentError.h"
#include "engine/ui/ControlMap.h"

namespace {

namespace fs = std::filesystem;

TEST(ControlMap, TheGamesMapReadsAndABrokenOneSaysWhereItIsWrong) {
  struct Case {
    const char* text;
    const char* error;  // null: reads
  };
  // An expected error is matched as part of the message: the file name, then the path to the bad
  // value inside it, such as /keys/E for a number where an action name belongs. A bare slash is
  // the root.
  const Case cases[] = {
      {R"({"keys": {"E": "Fire"}, "padButtons": {"x": "Fire"}})", nullptr},
      {R"([])", "input.json /: wants"},
      {R"({"padButtons": {}})", "input.json /keys: wants an object"},
      {R"({"keys": {"E": 3}, "padButtons": {}})", "input.json /keys/E: wants an action name"},
      {R"({"keys": {}, "padButtons": {"x": ""}})", "input.json /padButtons/x: wants an action name"},
  };
  fs::path dir = fs::temp_directory_path() / ("controlmap-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::Content content(dir);
  for (const Case& c : cases) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the map is loaded. Each case overwrites the one before.
    std::ofstream(dir / "input.json") << c.text;
    if (!c.error) {
      engine::ControlMap map = engine::ControlMap::load(content);
      ASSERT_NE(engine::ControlMap::find(map.keys, "E"), nullptr);
      EXPECT_EQ(*engine::ControlMap::find(map.keys, "E"), "Fire");
      // A key without an entry gives null, so callers must check before they dereference.
      EXPECT_EQ(engine::ControlMap::find(map.keys, "Q"), nullptr);
      continue;
    }
    try {
      engine::ControlMap::load(content);
      // Reached when a broken map loads without throwing, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.text << " read without an error";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  fs::remove_all(dir);
}

}  // namespace

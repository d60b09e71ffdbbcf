// A delayed call names its operation as a string: a misspelt one compiles
// and fails only when the delay is up, mid-game. Every name the game's code
// passes to invoke must be an operation of the type its file registers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"

namespace {

namespace fs = std::filesystem;

TEST(InvokeNames, EveryDelayedCallOfTheGameNamesARegisteredOperation) {
  engine::TypeRegistry registry;
  game::registerGameTypes(registry);
  const std::regex invoked(R"re(\binvoke\("(\w+)")re"), registered(R"re(\.add<\w+>\("(\w+)"\))re");
  fs::path game = fs::path(PH_TEST_DATA).parent_path() / "game";
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string text{std::istreambuf_iterator<char>(in), {}};
    std::smatch type;
    bool hasType = std::regex_search(text, type, registered);
    for (std::sregex_iterator it(text.begin(), text.end(), invoked), end; it != end; ++it) {
      std::string op = (*it)[1];
      ASSERT_TRUE(hasType) << entry.path().filename() << " invokes '" << op << "' but registers no type";
      const engine::TypeInfo* info = registry.find(type[1].str());
      ASSERT_NE(info, nullptr) << type[1];
      EXPECT_NE(info->op(op), nullptr) << entry.path().filename() << ": '" << op << "' is no operation of " << type[1];
      ++checked;
    }
  }
  EXPECT_GT(checked, 10) << "the game's sources were not found under " << game;
}

}  // namespace

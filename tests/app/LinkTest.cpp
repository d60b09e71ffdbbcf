// The headless parts of the game (engine core, kit, ad stand-ins, game and
// their unit tests) link nothing of SDL, GL, ImGui or OpenAL, so they run
// where there is no display and no sound device. Checked on the built
// libraries and test programs with nm and ldd; the window program serves as
// the proof that the check sees those libraries when they are there.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string output(const std::string& cmd) {
  std::string out;
  FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  pclose(p);
  return out;
}

// Symbols and shared libraries of the window front-end's outside libraries
// (grep -E patterns).
const char* kSymbols = R"(\<(SDL_\w+|epoxy_\w+|ImGui(::|_)\w*|alc?[A-Z]\w+|gl[A-Z]\w+)\>)";
const char* kLibraries = R"(lib(SDL2|GL|GLX|EGL|OpenGL|epoxy|openal|imgui)[[:alnum:]._-]*\.so)";

// The first outside-library symbol or shared library the file uses, or "".
std::string firstGraphicsUse(const fs::path& file) {
  std::string symbol = output("nm -C '" + file.string() + "' | grep -m1 -oE '" + kSymbols + "'");
  if (!symbol.empty()) return "symbol " + symbol.substr(0, symbol.find('\n'));
  if (file.extension() == ".a") return "";
  std::string lib = output("ldd '" + file.string() + "' 2>/dev/null | grep -m1 -oE '" + kLibraries + "'");
  return lib.substr(0, lib.find('\n'));
}

bool isHeadlessTest(const std::string& name) {
  if (name == "test-engine-render" || name == "test-engine-platform" || name == "test-engine-audio-openal")
    return false;
  return name == "test-engine" || name.starts_with("test-engine-") || name.starts_with("test-kit") ||
         name.starts_with("test-adnet") || name.starts_with("test-game-");
}

std::vector<fs::path> headlessTests() {
  std::vector<fs::path> out;
  fs::path root = fs::path(PH_BINARY_DIR) / "tests";
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || !isHeadlessTest(e.path().filename().string())) continue;
    if ((e.status().permissions() & fs::perms::owner_exec) != fs::perms::none) out.push_back(e.path());
  }
  return out;
}

TEST(Links, HeadlessLibrariesUseNoGraphicsOrSoundDevice) {
  for (const char* lib : {"engine/libengine-core.a", "kit/libkit.a", "adnet/libadnet.a", "game/libgame.a"}) {
    fs::path p = fs::path(PH_BINARY_DIR) / lib;
    SCOPED_TRACE(lib);
    ASSERT_TRUE(fs::exists(p)) << p << " is not built";
    EXPECT_EQ(firstGraphicsUse(p), "");
  }
}

TEST(Links, HeadlessUnitTestsUseNoGraphicsOrSoundDevice) {
  std::vector<fs::path> tests = headlessTests();
  for (const char* wanted : {"test-engine-core", "test-engine-ui", "test-kit"}) {
    bool found = std::any_of(tests.begin(), tests.end(), [&](const fs::path& p) { return p.filename() == wanted; });
    EXPECT_TRUE(found) << wanted << " is not built; build everything before this test";
  }
  for (const fs::path& t : tests) {
    SCOPED_TRACE(t.filename().string());
    EXPECT_EQ(firstGraphicsUse(t), "");
  }
}

TEST(Links, TheCheckSeesTheWindowBuildsLibraries) {
  if (!PH_WINDOW_BUILD) GTEST_SKIP() << "this build has no window front-end";
  EXPECT_NE(firstGraphicsUse(fs::path(PH_BINARY_DIR) / "engine/libengine-render.a"), "");
  std::string libs = output(std::string("ldd ") + PH_PROGRAM);
  EXPECT_NE(libs.find("libSDL2"), std::string::npos) << libs;
  EXPECT_NE(libs.find("libopenal"), std::string::npos) << libs;
  std::string imgui = output(std::string("nm -C ") + PH_PROGRAM + " | grep -m1 -oE 'ImGui::[[:alnum:]_]+'");
  EXPECT_NE(imgui, "");
}

}  // namespace

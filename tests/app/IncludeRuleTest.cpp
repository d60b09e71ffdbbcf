// The layers' wall: code above the engine reaches outside libraries only
// through the engine's own headers. SDL, SQLite and OpenAL sit in the
// system include path, so a stray include would compile; this test is what
// stops it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The headers of the libraries that engine rooms hide, and the rooms'
// private folders, by how their names begin.
constexpr std::array kForbidden{"SDL",
                                "GL/",
                                "GLES",
                                "EGL/",
                                "epoxy/",
                                "imgui",
                                "backends/imgui",
                                "btBullet",
                                "Bullet",
                                "LinearMath/",
                                "BulletCollision/",
                                "BulletDynamics/",
                                "Recast",
                                "Detour",
                                "recastnavigation/",
                                "AL/",
                                "al.h",
                                "alc.h",
                                "sqlite3",
                                "sndfile",
                                "stb_",
                                "stb/",
                                "engine/physics/bullet/",
                                "engine/nav/detour/",
                                "engine/render/gl/"};

// What an #include line names, or nothing for any other line.
std::optional<std::string> included(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
  size_t open = line.find_first_of("<\"", at + 7);
  if (open == std::string::npos) return std::nullopt;
  size_t close = line.find_first_of(">\"", open + 1);
  return line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::optional<std::string> breaksTheWall(const std::string& line) {
  auto name = included(line);
  if (!name) return std::nullopt;
  for (const char* f : kForbidden)
    if (name->rfind(f, 0) == 0) return std::string(f);
  return std::nullopt;
}

TEST(IncludeRule, TellsLibraryAndPrivateHeadersFromTheEngineOwn) {
  struct Case {
    const char* line;
    bool breaks;
  };
  const std::array cases{
      Case{"#include <SDL2/SDL.h>", true},
      Case{"#include <SDL.h>", true},
      Case{"#include <sqlite3.h>", true},
      Case{"#include <AL/al.h>", true},
      Case{"#include <btBulletDynamicsCommon.h>", true},
      Case{"#include <DetourNavMesh.h>", true},
      Case{"#include <epoxy/gl.h>", true},
      Case{"#include <imgui.h>", true},
      Case{"  #  include \"engine/physics/bullet/Body.h\"", true},
      Case{"#include \"engine/nav/detour/NavTileBake.h\"", true},
      Case{"#include \"engine/render/gl/LitShader.h\"", true},
      Case{"#include <GLES3/gl3.h>", true},
      Case{"#include \"engine/physics/Physics.h\"", false},
      Case{"#include \"engine/render/Renderer.h\"", false},
      Case{"#include <nlohmann/json.hpp>", false},
      Case{"#include <vector>", false},
      Case{"// a comment about <SDL.h>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(breaksTheWall(c.line).has_value(), c.breaks) << c.line;
}

bool isSource(const fs::path& path) { return path.extension() == ".h" || path.extension() == ".cpp"; }

// The README's promise: game code never reaches the window build's drawing,
// its platform layer or the sound device's library side, only the
// services' headers.
constexpr std::array kWindowSide{"engine/render/", "engine/platform/", "engine/audio/openal/"};

std::optional<std::string> reachesTheWindowSide(const std::string& line) {
  auto name = included(line);
  if (!name) return std::nullopt;
  for (const char* f : kWindowSide)
    if (name->rfind(f, 0) == 0) return std::string(f);
  return std::nullopt;
}

// The room a header's first comment keeps it to ("Private to engine-audio:
// ..." gives "audio"), or nothing for a header any room may include.
std::optional<std::string> privateRoom(const std::string& firstComment) {
  static const std::string marker = "// Private to engine-";
  if (firstComment.rfind(marker, 0) != 0) return std::nullopt;
  const size_t end = firstComment.find_first_of(": ", marker.size());
  return firstComment.substr(marker.size(), end == std::string::npos ? std::string::npos : end - marker.size());
}

// Fails the test at every include of a hidden library or private folder.
void checkIncludes(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (auto what = breaksTheWall(line))
      ADD_FAILURE() << fs::relative(file, PH_SOURCE_DIR).string() << ":" << n << " includes " << *what
                    << ": reach it through the engine's own header";
}

TEST(IncludeRule, TellsTheWindowSideAndPrivateMarkers) {
  EXPECT_TRUE(reachesTheWindowSide("#include \"engine/render/Renderer.h\""));
  EXPECT_TRUE(reachesTheWindowSide("#include \"engine/platform/Window.h\""));
  EXPECT_TRUE(reachesTheWindowSide("#include \"engine/audio/openal/OpenAlBackend.h\""));
  EXPECT_FALSE(reachesTheWindowSide("#include \"engine/audio/Audio.h\""));
  EXPECT_FALSE(reachesTheWindowSide("#include \"engine/ui/Ui.h\""));
  EXPECT_EQ(privateRoom("// Private to engine-audio: turns a sound file into samples."), "audio");
  EXPECT_EQ(privateRoom("// Private to engine-physics: conversions"), "physics");
  EXPECT_EQ(privateRoom("// Private to engine-nav"), "nav");
  EXPECT_FALSE(privateRoom("// The engine's audio service."));
  EXPECT_FALSE(privateRoom("#include <vector>"));
}

TEST(IncludeRule, CodeAboveTheEngineIncludesNoLibraryOrPrivateHeader) {
  int files = 0;
  for (const char* room : {"game", "kit", "adnet", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PH_SOURCE_DIR) / room)) {
      if (!isSource(entry.path())) continue;
      ++files;
      checkIncludes(entry.path());
    }
  }
  EXPECT_GT(files, 50) << "the source tree was not found";
}

// Code above the engine includes the headers beside a room's private
// folder, so none of those may bring the room's library or private parts
// along.
TEST(IncludeRule, ThePublicHeadersOfTheLibraryRoomsIncludeNoLibraryOrPrivateHeader) {
  for (const char* room : {"physics", "nav", "render"}) {
    int headers = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(PH_SOURCE_DIR) / "engine" / room)) {
      if (entry.path().extension() != ".h") continue;
      ++headers;
      checkIncludes(entry.path());
    }
    EXPECT_GT(headers, 5) << "the headers of engine/" << room << " were not found";
  }
}

TEST(IncludeRule, GameKitAndAdnetReachNeitherTheRendererNorThePlatform) {
  int files = 0;
  for (const char* room : {"game", "kit", "adnet"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PH_SOURCE_DIR) / room)) {
      if (!isSource(entry.path())) continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n)
        if (auto what = reachesTheWindowSide(line))
          ADD_FAILURE() << fs::relative(entry.path(), PH_SOURCE_DIR).string() << ":" << n << " includes " << *what
                        << ": game code reaches drawing, the window and sound through the services";
    }
  }
  EXPECT_GT(files, 50) << "the source tree was not found";
}

// The first comment of a header: the line after `#pragma once`.
std::string firstComment(const fs::path& header) {
  std::ifstream in(header);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("//", 0) == 0) return line;
  return "";
}

// Every header marked "Private to engine-<room>", by its include name, and
// its room.
std::map<std::string, std::string> privateHeaders() {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(PH_SOURCE_DIR) / "engine"))
    if (entry.path().extension() == ".h")
      if (auto room = privateRoom(firstComment(entry.path())))
        out[fs::relative(entry.path(), PH_SOURCE_DIR).generic_string()] = *room;
  return out;
}

// Whether `file` lies inside the room, or among the room's own tests.
bool insideRoom(const fs::path& file, const std::string& room) {
  const std::string rel = fs::relative(file, PH_SOURCE_DIR).generic_string();
  return rel.rfind("engine/" + room + "/", 0) == 0 || rel.rfind("tests/engine/" + room + "/", 0) == 0;
}

TEST(IncludeRule, APrivateHeaderIsIncludedOnlyFromInsideItsRoom) {
  const auto headers = privateHeaders();
  for (const char* h : {"engine/audio/ClipDecoder.h", "engine/nav/NavSceneGeometry.h", "engine/platform/SdlEvents.h",
                        "engine/render/LabelStack.h", "engine/physics/bullet/BulletMath.h"})
    EXPECT_TRUE(headers.count(h)) << h << " lost its \"Private to engine-<room>\" marker";
  for (const char* top : {"engine", "game", "kit", "adnet", "app", "bench", "tests"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PH_SOURCE_DIR) / top)) {
      if (!isSource(entry.path())) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        const auto name = included(line);
        if (!name) continue;
        const auto it = headers.find(*name);
        if (it != headers.end() && !insideRoom(entry.path(), it->second))
          ADD_FAILURE() << fs::relative(entry.path(), PH_SOURCE_DIR).string() << ":" << n << " includes " << *name
                        << ", which is private to engine-" << it->second;
      }
    }
  }
}

}  // namespace

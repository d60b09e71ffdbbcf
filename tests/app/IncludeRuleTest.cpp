// The layers' wall: code above the engine reaches outside libraries only
// through the engine's own headers. SDL, SQLite and OpenAL sit in the
// system include path, so a stray include would compile; this test is what
// stops it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// The headers of the libraries that engine rooms hide, and the rooms'
// private folders.
const std::regex kForbidden(
    R"(^\s*#\s*include\s*[<"]\s*()"
    R"(SDL|GL/|GLES|EGL/|epoxy/|imgui|backends/imgui|btBullet|Bullet|LinearMath/|BulletCollision/|BulletDynamics/)"
    R"(|Recast|Detour|recastnavigation/|AL/|al\.h|alc\.h|sqlite3|sndfile|stb_|stb/)"
    R"(|engine/physics/bullet/|engine/nav/detour/|engine/render/gl/))");

std::optional<std::string> breaksTheWall(const std::string& line) {
  std::smatch m;
  if (std::regex_search(line, m, kForbidden)) return m[1].str();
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
      Case{"#include \"engine/physics/Physics.h\"", false},
      Case{"#include \"engine/render/Renderer.h\"", false},
      Case{"#include <nlohmann/json.hpp>", false},
      Case{"#include <vector>", false},
      Case{"// a comment about <SDL.h>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(breaksTheWall(c.line).has_value(), c.breaks) << c.line;
}

TEST(IncludeRule, CodeAboveTheEngineIncludesNoLibraryOrPrivateHeader) {
  int files = 0;
  for (const char* room : {"game", "kit", "adnet", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PH_SOURCE_DIR) / room)) {
      const auto ext = entry.path().extension();
      if (ext != ".h" && ext != ".cpp") continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n)
        if (auto what = breaksTheWall(line))
          ADD_FAILURE() << fs::relative(entry.path(), PH_SOURCE_DIR).string() << ":" << n << " includes " << *what
                        << ": reach it through the engine's own header";
    }
  }
  EXPECT_GT(files, 50) << "the source tree was not found";
}

}  // namespace

// Runs the window build on the test scene with SDL's offscreen driver (no
// display needed), takes a screenshot by script and reads its pixels: the
// 3D view, a UI button, a touch control and a corner camera.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

std::ostream& operator<<(std::ostream& o, Rgb c) { return o << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

class Picture {
 public:
  explicit Picture(const std::string& file) : pixels_(stbi_load(file.c_str(), &w_, &h_, nullptr, 3), stbi_image_free) {}
  bool loaded() const { return pixels_ != nullptr; }
  int width() const { return w_; }
  int height() const { return h_; }
  // x right, y down from the top-left corner, as on screen.
  Rgb at(int x, int y) const {
    const unsigned char* p = pixels_.get() + (y * w_ + x) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  int w_ = 0, h_ = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels_;
};

bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Render : public testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("prankhouse-render-" + std::to_string(getpid()));

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the window build until the script quits; the exit status.
  int runWindow(const std::string& script) {
    std::ofstream(dir / "script.json") << script;
    std::string cmd = "SDL_VIDEODRIVER=offscreen MESA_SHADER_CACHE_DISABLE=true ALSOFT_DRIVERS=null " +
                      std::string(PH_PROGRAM) + " --content " PH_TEST_DATA "/content --data-dir " + dir.string() +
                      " --script " + (dir / "script.json").string() + " >" + (dir / "out.txt").string() + " 2>" +
                      (dir / "err.txt").string();
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string errors() const { return readFile(dir / "err.txt"); }
};

TEST_F(Render, ScreenshotShowsSceneUiControlsAndCornerCamera) {
  std::string shot = (dir / "shot.png").string();
  int status = runWindow(R"({"steps": [{"at": 0.8, "screenshot": ")" + shot + R"("}, {"at": 1.0, "quit": true}]})");
  ASSERT_EQ(status, 0) << errors();
  Picture pic(shot);
  ASSERT_TRUE(pic.loaded()) << "no screenshot at " << shot << "; " << errors();
  ASSERT_EQ(pic.width(), 1280);
  ASSERT_EQ(pic.height(), 720);

  const Rgb background{0x1A, 0x1A, 0x4D}, cornerBackground{255, 0, 255};
  // The main camera's clear colour away from everything.
  EXPECT_TRUE(near(pic.at(20, 20), background, 3)) << pic.at(20, 20);
  // The red crate in the middle of the view, lit: red, not black or blue.
  Rgb crate = pic.at(640, 360);
  EXPECT_GT(crate.r, 80) << crate;
  EXPECT_GT(crate.r, 3 * crate.g) << crate;
  EXPECT_GT(crate.r, 3 * crate.b) << crate;
  // The ShowBt button, an opaque #3366CC image 200 px left of the centre.
  EXPECT_TRUE(near(pic.at(440, 360), {0x33, 0x66, 0xCC}, 3)) << pic.at(440, 360);
  // The movement stick is see-through: lighter than the background behind
  // it, but the background still shows.
  Rgb knob = pic.at(200, 520);
  EXPECT_GT(knob.r, background.r + 40) << knob;
  EXPECT_LT(knob.r, 230) << knob;
  EXPECT_GT(knob.b, background.b) << knob;
  // The corner camera fills the top-right quarter-size rectangle over the
  // main view, looking down on the crate's top.
  EXPECT_TRUE(near(pic.at(1275, 5), cornerBackground, 3)) << pic.at(1275, 5);
  EXPECT_TRUE(near(pic.at(965, 175), cornerBackground, 3)) << pic.at(965, 175);
  EXPECT_TRUE(near(pic.at(955, 5), background, 3)) << pic.at(955, 5);
  EXPECT_TRUE(near(pic.at(1275, 185), background, 3)) << pic.at(1275, 185);
  Rgb fromAbove = pic.at(1120, 90);
  EXPECT_GT(fromAbove.r, 3 * fromAbove.g) << fromAbove;
}

TEST_F(Render, ScreenshotToAnUnwritablePlaceIsReportedAndTheRunGoesOn) {
  std::string shot = (dir / "missing" / "shot.png").string();
  int status = runWindow(R"({"steps": [{"at": 0.3, "screenshot": ")" + shot + R"("}, {"at": 0.5, "quit": true}]})");
  EXPECT_EQ(status, 0) << errors();
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_NE((errors() + readFile(dir / "out.txt")).find("shot.png"), std::string::npos) << errors();
}

}  // namespace

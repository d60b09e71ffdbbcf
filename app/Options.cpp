#include "app/Options.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace app {

namespace fs = std::filesystem;

// Frames shorter than this would take a run hours of frames per second; a
// longer one steps physics too coarsely to play.
constexpr double kMinFrame = 1e-4, kMaxFrame = 1;

// The base-directory rules: XDG_DATA_HOME when it is an absolute path (a
// relative one is ignored), else HOME's .local/share. With neither the data
// stays in the current folder, and `note` says where.
static std::string defaultDataDir(std::string& note) {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && fs::path(x).is_absolute())
    return (fs::path(x) / "prankhouse").string();
  if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/prankhouse").string();
  std::error_code ec;
  fs::path here = fs::absolute("prankhouse-data", ec);
  note = "settings store: neither HOME nor an absolute XDG_DATA_HOME is set; the data folder is " +
         (ec ? std::string("prankhouse-data in the current folder") : here.string());
  return "prankhouse-data";
}

// content/ beside the installed binary, or the source tree's in a build tree.
static std::string defaultContentDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Walks up from the binary's folder and stops short of the root. For /usr/bin/prankhouse it
    // tries /usr/bin, then /usr, where share/prankhouse/content matches.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
      if (fs::exists(dir / "content" / "build.json")) return (dir / "content").string();
      if (fs::exists(dir / "share" / "prankhouse" / "content")) return (dir / "share/prankhouse/content").string();
    }
  }
  return PH_SOURCE_CONTENT;
}

// A finite number within [lo, hi]. CLI11's own number checks let NaN and
// infinities through, and either would keep a run going for ever.
static CLI::Validator finiteIn(double lo, double hi, const std::string& what) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot read, so "1s" leaves end on the s and is
        // refused. Empty text would leave end on the terminator and pass that test, hence its own
        // check.
        bool ok = !text.empty() && *end == '\0' && std::isfinite(v) && v >= lo && v <= hi;
        return ok ? std::string() : "wants " + what + ", got '" + text + "'";
      },
      what);
}

// "WxH", each side from 64 to 8192 pixels.
static bool parseSize(const std::string& text, int& width, int& height) {
  char x = 0, rest = 0;
  // The fourth conversion is there to catch trailing text: "800x600" converts three items and
  // passes, "800x600p" four, and "800" one.
  int n = std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest);
  return n == 3 && x == 'x' && width >= 64 && width <= 8192 && height >= 64 && height <= 8192;
}

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
  CLI::App cli{"Prank House: sneak through the house, play the prank, stay out of sight."};
  cli.add_flag("--headless", o.headless, "no window, no sound; fixed time step");
  cli.add_option("--data-dir", o.dataDir, "where settings.db lives");
  cli.add_option("--content", o.contentDir, "the content folder");
  cli.add_option("--scene", o.scene, "build index of the first scene")->check(CLI::NonNegativeNumber);
  cli.add_option("--script", o.script, "a JSON script of timed actions")->check(CLI::ExistingFile);
  cli.add_option("--trace", o.trace, "write the event trace to FILE, or - for standard output");
  cli.add_option("--seed", o.seed, "random seed");
  auto* fixedDt = cli.add_option("--fixed-dt", o.fixedDt,
                                 "real seconds per frame (headless; the window build steps by it only when given)")
                      ->check(finiteIn(kMinFrame, kMaxFrame, "seconds from 0.0001 to 1"));
  cli.add_option("--max-seconds", o.maxSeconds, "stop after this many seconds")
      ->check(
          finiteIn(std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), "a number of seconds > 0"));
  cli.add_option("--ads", o.ads, "ad stand-ins: instant, none, or a JSON profile");
  cli.add_flag("--autoplay", o.autoplay, "a bot plays the gameplay scene");
  cli.add_flag("--bench", o.bench, "print one JSON line of timings at exit");
  cli.add_option_function<std::string>(
      "--window-size",
      [&o](const std::string& text) {
        if (!parseSize(text, o.windowWidth, o.windowHeight))
          throw CLI::ValidationError("--window-size", "wants WxH from 64x64 to 8192x8192, got '" + text + "'");
      },
      "the window's size, WxH (default 1280x720)");
  std::string checkDir;
  auto* check =
      cli.add_option("--check-content", checkDir,
                     "check every scene and asset of DIR (default: the content folder), report every problem, and exit")
          ->expected(0, 1);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::fputs(cli.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "prankhouse: %s (see --help)\n", e.what());
    return 2;
  }
  o.fixedDtGiven = fixedDt->count() > 0;
  o.checkContent = check->count() > 0;
  if (!checkDir.empty()) o.contentDir = checkDir;
  if (o.dataDir.empty()) o.dataDir = defaultDataDir(o.dataDirNote);
  if (o.contentDir.empty()) o.contentDir = defaultContentDir();
  if (!fs::exists(fs::path(o.contentDir) / "build.json")) {
    std::fprintf(stderr, "prankhouse: content folder '%s' has no build.json\n", o.contentDir.c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace app

// Runs the prankhouse program headless on the test scene and reads its
// trace and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What one run of the program left behind. The default `status` of -1 stands for a run without a
// normal exit, `trace` keeps the JSON lines of stdout in the order they were printed, and `err` is
// the whole of stderr, newlines included, so tests can count its lines.
struct RunResult {
  int status = -1;
  std::vector<json> trace;
  std::string err;
};

// The process id keeps test programs running side by side apart. Within one process a repeated
// name wipes the earlier folder, so a test that compares two runs needs two names.
std::string tempDir(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("prankhouse-app-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

// `args` goes through the shell as it stands, so one string can carry several options. The pipe
// carries stdout alone, where `--trace -` puts the trace; stderr takes the way round through a
// file and is read once the program has ended.
RunResult run(const std::string& args, const std::string& dataDir) {
  std::string errFile = dataDir + "/stderr.txt";
  std::string cmd = std::string(PH_PROGRAM) + " --headless --content " PH_TEST_DATA "/content --data-dir " + dataDir +
                    " --trace - " + args + " 2>" + errFile;
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  std::string out;
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  int st = pclose(p);
  // The exit code has a meaning only after a normal exit. Anything else becomes -1, which matches
  // neither the 0 nor the 2 that tests ask for.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  size_t start = 0;
  while (start < out.size()) {
    size_t nl = out.find('\n', start);
    // Without a final newline `nl` is npos, and substr cuts the oversized length to what is left.
    // For "{}\n{}" the starts are 0, then 3, then 5, which is the size and ends the loop.
    std::string line = out.substr(start, nl - start);
    // Other text on stdout is passed over, but a line that opens with a brace must be whole JSON:
    // parse throws otherwise and the test fails.
    if (!line.empty() && line[0] == '{') r.trace.push_back(json::parse(line));
    start = nl == std::string::npos ? out.size() : nl + 1;
  }
  FILE* e = fopen(errFile.c_str(), "r");
  while (e && fgets(buf.data(), buf.size(), e)) r.err += buf.data();
  if (e) fclose(e);
  return r;
}

// Keeps the trace's order, so an index into the result means "the n-th such event". The trace is
// const here, and a const lookup can't add a missing key, so each line must have an `ev`.
std::vector<json> events(const RunResult& r, const std::string& ev) {
  std::vector<json> out;
  for (auto& j : r.trace)
    if (j["ev"] == ev) out.push_back(j);
  return out;
}

TEST(Program, ScriptDrivesTheTestSceneEndToEnd) {
  std::string dir = tempDir("script");
  RunResult r = run("--script " PH_TEST_DATA "/scripts/play.json", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  auto scenes = events(r, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "test");

  // The sequence starts in the first frame (1/60 s) and activates Ads 0.1 s
  // later and Menu 0.1 s after that.
  const double first = 1.0 / 60;
  // Each switch becomes a name with + or - and its time, so "Panel-" at 2.5 reads as the panel
  // going off 2.5 s into the run.
  std::vector<std::pair<std::string, double>> on;
  for (auto& a : events(r, "active"))
    on.emplace_back(a["obj"].get<std::string>() + (a["on"] ? "+" : "-"), a["t"].get<double>());
  ASSERT_GE(on.size(), 4u);
  EXPECT_EQ(on[0].first, "Ads+");
  EXPECT_NEAR(on[0].second, first + 0.1, 1e-3);
  EXPECT_EQ(on[1].first, "Menu+");
  EXPECT_NEAR(on[1].second, first + 0.2, 1e-3);
  // The click shows the panel; its delayed call hides it 2 s later.
  EXPECT_EQ(on[2].first, "Panel+");
  // The tolerance is a little more than one frame (1/60 s is about 0.0167), as the click can only
  // take effect on a frame. The hiding below is measured from the click's actual time, so it can
  // be held to a millisecond.
  EXPECT_NEAR(on[2].second, 0.5, 0.02);
  EXPECT_EQ(on[3].first, "Panel-");
  EXPECT_NEAR(on[3].second, on[2].second + 2.0, 1e-3);

  auto steps = events(r, "script");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0]["status"], "ran");
  EXPECT_EQ(steps[1]["status"], "ignored");
  EXPECT_EQ(steps[1]["why"], "not interactable");
  EXPECT_EQ(steps[2]["status"], "ignored");
  EXPECT_EQ(events(r, "call").size(), 1u);  // OffIt by name
  EXPECT_EQ(events(r, "call")[0]["op"], "OffIt");
  auto prefs = events(r, "prefs");
  ASSERT_GE(prefs.size(), 2u);
  EXPECT_EQ(prefs[0]["key"], "Coins");
  EXPECT_EQ(prefs[0]["value"], 50);
  EXPECT_EQ(r.trace.back()["ev"], "quit");
  EXPECT_NEAR(r.trace.back()["rt"].get<double>(), 3.0, 0.02);
}

TEST(Program, SameSeedAndScriptGiveTheSameTrace) {
  // Two folders, so that the second run can't start from settings the first one stored.
  std::string a = tempDir("det-a"), b = tempDir("det-b");
  RunResult ra = run("--script " PH_TEST_DATA "/scripts/play.json --seed 7", a);
  RunResult rb = run("--script " PH_TEST_DATA "/scripts/play.json --seed 7", b);
  // Must stop the test when the lengths differ, since the loop indexes both traces by the length
  // of the first.
  ASSERT_EQ(ra.trace.size(), rb.trace.size());
  for (size_t i = 0; i < ra.trace.size(); ++i) EXPECT_EQ(ra.trace[i], rb.trace[i]);
}

TEST(Program, MaxSecondsEndsTheRun) {
  RunResult r = run("--max-seconds 1.5", tempDir("max"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.trace.back()["ev"], "quit");
  EXPECT_NEAR(r.trace.back()["rt"].get<double>(), 1.5, 0.02);
}

// The `ev` of a trace's last line ("" when it has none).
std::string lastEvent(const std::string& trace) {
  std::ifstream in(trace);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  // A file that is missing or empty gives "", while a last line cut off in the middle makes parse
  // throw.
  return last.empty() ? "" : json::parse(last)["ev"].get<std::string>();
}

// A soak or a service manager ends a long headless run with SIGTERM.
TEST(Program, TermSignalEndsAHeadlessRunLikeAQuit) {
  std::string dir = tempDir("term");
  // `wait $!` comes last so that the shell's own status is the program's. A program killed by
  // SIGTERM would show as 143 (128 + 15), so the 0 below means it caught the signal and left in
  // order.
  std::string cmd = std::string(PH_PROGRAM) + " --headless --content " PH_TEST_DATA "/content --data-dir " + dir +
                    " --trace " + dir + "/trace.jsonl --max-seconds 100000 & sleep 1; kill -TERM $!; wait $!";
  int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  EXPECT_EQ(lastEvent(dir + "/trace.jsonl"), "quit");
}

// A signal that comes while the run starts (here while it waits for its
// script, from a FIFO) ends it like a quit too, as does SIGHUP.
TEST(Program, ASignalDuringTheStartEndsTheRunLikeAQuit) {
  for (const char* signal : {"TERM", "INT", "HUP"}) {
    SCOPED_TRACE(signal);
    std::string dir = tempDir(std::string("start-") + signal);
    // Opening the FIFO for writing blocks until the program opens it for reading, so the signal
    // can't come before that point. Descriptor 3 is opened after the program was started, so the
    // program holds no copy and closing it gives the end of the script. A shell without job
    // control starts background commands with SIGINT ignored, so for INT the program has to take
    // up the signal itself.
    std::string cmd = "bash -c 'mkfifo " + dir + "/s.json; " + PH_PROGRAM +
                      " --headless --content " PH_TEST_DATA "/content --data-dir " + dir + " --trace " + dir +
                      "/trace.jsonl --script " + dir + "/s.json --max-seconds 100000 2>" + dir + "/err.txt & exec 3>" +
                      dir + "/s.json; kill -" + signal + " $!; echo \"{}\" >&3; exec 3>&-; wait $!'";
    int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
    EXPECT_EQ(lastEvent(dir + "/trace.jsonl"), "quit");
  }
}

// The trace's reader goes away: the next write fails and says so.
TEST(Program, ATracePipeWithoutReaderEndsTheRunWithAMessage) {
  std::string dir = tempDir("epipe");
  // `true` leaves without reading, which closes the pipe's only reader. PIPESTATUS, a bash
  // feature, gives the program's status instead of that of `true`. Death by SIGPIPE would show as
  // 141, so the 1 below asks for a handled write error.
  std::string cmd = "bash -c '" + std::string(PH_PROGRAM) +
                    " --headless --content " PH_TEST_DATA "/content --data-dir " + dir +
                    " --trace - --max-seconds 20000 2>" + dir + "/err.txt | true; exit ${PIPESTATUS[0]}'";
  int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 1);
  std::ifstream in(dir + "/err.txt");
  std::string err{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(err.find("writing the trace failed: Broken pipe"), std::string::npos) << err;
}

// Where the store lands without --data-dir, by the base-directory rules.
TEST(Program, TheDefaultDataFolderFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* env;
    const char* folder;  // under the run's folder, which is also HOME when HOME is set
    bool told;
  };
  // With neither variable set, the store falls back to the working folder and the program says so.
  // A relative XDG_DATA_HOME is passed over in favour of HOME, without a message.
  for (const Case& c : {Case{"env -u HOME -u XDG_DATA_HOME", "prankhouse-data", true},
                        Case{"env HOME=. XDG_DATA_HOME=relative", ".local/share/prankhouse", false}}) {
    SCOPED_TRACE(c.env);
    std::string dir = tempDir("xdg");
    // The `cd` makes both the fallback folder and `HOME=.` land in this case's folder. It also
    // means that the program and content paths must be absolute.
    std::string cmd = "cd " + dir + " && " + c.env + " " + PH_PROGRAM +
                      " --headless --content " PH_TEST_DATA "/content --max-seconds 0.1 2>err.txt";
    int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
    EXPECT_TRUE(fs::exists(fs::path(dir) / c.folder / "settings.db"));
    std::ifstream in(dir + "/err.txt");
    std::string err{std::istreambuf_iterator<char>(in), {}};
    // Compares two truths, so the case fails both when the message is missing and when it appears
    // unasked.
    EXPECT_EQ(err.find("the data folder is " + (fs::path(dir) / "prankhouse-data").string()) != std::string::npos,
              c.told)
        << err;
  }
}

TEST(Program, BenchPrintsOneJsonLine) {
  RunResult r = run("--max-seconds 1 --bench", tempDir("bench"));
  ASSERT_EQ(r.status, 0) << r.err;
  bool found = false;
  // The bench line comes on stdout beside the trace, so run() has gathered it too; it is found by
  // its key, not by its place.
  for (auto& j : r.trace)
    if (j.contains("bench")) {
      found = true;
      // One second at 1/60 s a frame.
      EXPECT_EQ(j["bench"]["frames"], 60);
      EXPECT_GT(j["bench"]["speedup"].get<double>(), 1.0);
      EXPECT_TRUE(j["bench"]["scene_load_ms"].contains("0"));
    }
  EXPECT_TRUE(found);
}

TEST(Program, CheckContentReportsEveryProblemOfEveryFile) {
  RunResult r = run("--check-content " PH_TEST_DATA "/bad-content", tempDir("check"));
  EXPECT_EQ(r.status, 2);
  for (const char* line : {
           "build.json /scenes/2: wants a file path\n",
           "build.json lists 'scenes/gone.json': missing content file 'scenes/gone.json'\n",
           "materials/bad.json:1:16: malformed JSON\n",
           "meshes/flat.json /indices/1: wants a vertex index below 1\n",
           "prefabs/lamp.json /components/0/intensity: field 'intensity' of Light wants a number, got a string\n",
           "scenes/one.json /objects/0/components/0/offDelay: field 'offDelay' of OffThis wants a number, got a "
           "string\n",
           "scenes/one.json /objects/1/components/0: unknown component type 'Rocket'\n",
           "scenes/one.json /objects/2/prefab: missing content file 'prefabs/none.json'\n",
           "audio clip 'sounds/empty.ogg': cannot decode",
           "textures/fake.png: not an image the game can show (unknown image type)\n",
       })
    EXPECT_NE(r.err.find(line), std::string::npos) << line << " not in:\n" << r.err;
  // The ten texts above account for every line, so an extra report fails as well. A new broken
  // file in bad-content needs its text in the list and a higher count here.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 10) << r.err;
}

TEST(Program, CheckContentPassesTheGamesOwnContent) {
  RunResult r = run("--check-content " PH_CONTENT, tempDir("check-game"));
  EXPECT_EQ(r.status, 0) << r.err;
  // Even a message that leaves the status at 0 fails the game's content.
  EXPECT_EQ(r.err, "");
}

// `name` serves as both folder name and test name, so it must be unique in the list and hold only
// letters, digits and underscores, as GoogleTest demands.
struct BadInput {
  const char* name;
  std::string args;
  const char* mentions;
};

class ProgramBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(ProgramBadInput, OneClearLineAndStatus2) {
  const BadInput& c = GetParam();
  RunResult r = run(c.args, tempDir(c.name));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
  // One newline means one finished line: a second message, or a usage text after the first, would
  // fail.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramBadInput,
    testing::Values(
        BadInput{"option", "--frobnicate", "frobnicate"},
        BadInput{"script", "--script " PH_TEST_DATA "/scripts/malformed.json", "malformed.json /steps/0"},
        BadInput{
            "field", "--scene 2",
            "broken.json /objects/0/components/0/offDelay: field 'offDelay' of OffThis wants a number, got a string"},
        BadInput{"index", "--scene 9", "build.json has no scene 9"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

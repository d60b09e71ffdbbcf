// Every kind of bad input the program meets, run through the real program:
// each gets its exit status and one clear line, and loses nothing. The
// README's table of bad inputs lists these rows. Deep and huge inputs are
// made here, not kept as files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one run left behind. A crash or a hang cut off by `timeout` gives a status other than the
// 0, 1 and 2 that the rows expect, so it fails the row.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the program headless in `dir` (its data dir too): `args` after the
// fixed ones, `prefix` shell commands before it.
Outcome runIn(const fs::path& dir, const std::string& args, const std::string& prefix = "") {
  // Changing into `dir` lets rows name their files relatively, as in `--ads ads.json`, and keeps
  // the two output files there. As `dir` is also the data dir, a settings.db written by a row is
  // the store the program opens. The whole command is wrapped in double quotes below, so `args`
  // and `prefix` must not contain any.
  std::string cmd = "cd '" + dir.string() + "' && " + prefix + " " PH_PROGRAM " --headless --data-dir '" +
                    dir.string() + "' " + args + " >out.txt 2>err.txt";
  int st = std::system(("bash -c \"" + cmd + "\"").c_str());
  // A file that cannot be opened reads as an empty string.
  auto slurp = [&](const char* name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, slurp("out.txt"), slurp("err.txt")};
}

// Replaces a file that is already there. Binary mode and the string's own length keep zero bytes
// and line ends as given, which the image and sound rows need.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Puts `inner` inside `n` pairs: nested("[", "", "]", 3) gives "[[[]]]". It loops and reserves the
// full length first, because rows ask for up to 140000 levels.
std::string nested(const std::string& open, const std::string& inner, const std::string& close, int n) {
  std::string s;
  s.reserve((open.size() + close.size()) * n + inner.size());
  for (int k = 0; k < n; ++k) s += open;
  s += inner;
  for (int k = 0; k < n; ++k) s += close;
  return s;
}

// A content folder of its own: the test content, with `scene` as scene 0.
std::string contentWith(const fs::path& dir, const std::string& scene, const std::string& build = "") {
  fs::path c = dir / "content";
  // Copies into a folder that may already exist, since some rows write their prefabs first.
  // fs::copy throws on a file that is already there, so such a prefab must not share its name with
  // one of the test content.
  fs::copy(PH_TEST_DATA "/content", c, fs::copy_options::recursive);
  write(c / "build.json", build.empty() ? R"({"scenes": ["scenes/case.json"]})" : build);
  write(c / "scenes/case.json", scene);
  // The time limit ends the run soon if the scene is accepted after all, so the row fails on its
  // status and does not hang.
  return "--content '" + c.string() + "' --max-seconds 0.2";
}

// Runs against the test content in place, without a copy, since only the script is bad.
std::string script(const fs::path& dir, const std::string& text) {
  write(dir / "script.json", text);
  return "--content " PH_TEST_DATA "/content --script script.json";
}

// Wraps `body` as the only step of a script, due at 0.1 s. The text is all on one line, so a
// column in an error message counts from the start of this wrapper.
std::string step(const std::string& body) { return R"({"steps": [{"at": 0.1, )" + body + "}]}"; }

// A sound content folder (the test content without its broken scene) with
// `bad` written into it, to be checked with --check-content.
std::string checked(const fs::path& dir, const std::function<void(const fs::path&)>& bad) {
  fs::path c = dir / "content";
  fs::copy(PH_TEST_DATA "/content", c, fs::copy_options::recursive);
  fs::remove(c / "scenes/broken.json");
  write(c / "build.json", R"({"scenes": ["scenes/test.json", "scenes/second.json"]})");
  // Runs last, so that it can delete or replace any file of the sound folder, and what it does is
  // the only fault the check can find.
  bad(c);
  return "--check-content '" + c.string() + "'";
}

// A 1 x 1 PNG image.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00"
    "\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60\xf8\x5f\x0f\x00\x02\x87\x01\x80"
    "\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

// One bad input and the answer expected to it. The input is made by a function that runs inside
// the test, so the huge texts are not built while the table is.
struct Row {
  // Becomes part of the test's name and of its folder's name: letters and digits only, and unique
  // in the table.
  const char* name;
  std::function<std::string(const fs::path&)> args;  // writes its input, gives the arguments
  int status;
  // Searched for as a substring. An empty text matches anything, which leaves the row to be judged
  // by its status and the length of its output.
  const char* mentions;  // in the one line on stderr
  // Shell words put before the program, used for `timeout 20` where a hang is the failure to
  // catch.
  const char* prefix = "";
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name with it; otherwise
// it would print the struct's raw bytes.
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class BadInput : public testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    std::string name = GetParam().name;
    // The process id keeps test processes running side by side apart, and the row's name keeps the
    // rows apart. A folder left over from an earlier process with the same id is cleared before
    // use.
    dir_ = fs::temp_directory_path() / ("ph-bad-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Runs after a failed check too, so the inputs of a failed row are gone afterwards; what remains
  // is the error text that the checks print.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(BadInput, GetsItsStatusAndOneClearLine) {
  const Row& row = GetParam();
  // The row's function writes its files while the arguments are evaluated, so they exist before
  // the program starts.
  Outcome r = runIn(dir_, row.args(dir_), row.prefix);
  EXPECT_EQ(r.status, row.status) << r.err;
  EXPECT_NE(r.err.find(row.mentions), std::string::npos) << r.err;
  // Some inputs hold megabytes of text in the faulty value, so a message that quoted it in full
  // would break this limit.
  EXPECT_LE(r.err.size(), 1000u) << r.err;
  // Where the program recovers and runs on, other lines may follow, so the count applies to
  // refusals alone. Counting line ends also demands that the one line is finished.
  if (row.status != 0) {
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// The column in the first row follows from the limit. The wrapper of step() and the "call" key
// take 31 characters and open three levels, so the 254th bracket, at column 31 + 254 = 285, is the
// first one on level 257.
const Row kRows[] = {
    {"DeepScriptStep", [](const fs::path& d) { return script(d, step(R"("call": )" + nested("[", "", "]", 140000))); },
     2, "script.json:1:285: nests deeper than 256 levels"},
    {"DeepAdsProfile",
     [](const fs::path& d) {
       // The nesting sits where a slot's settings belong, so the depth has to be caught during
       // parsing, before any setting is looked at. The row pins the line but not the column.
       write(d / "ads.json", R"({"admob": {"banner": )" + nested(R"({"fill": )", "1", "}", 100000) + "}}");
       return std::string("--ads ads.json");
     },
     2, "ads profile 'ads.json':1:"},
    {"DeepSceneChildren",
     [](const fs::path& d) {
       // Every repetition opens an object and a list, so 40000 of them make 80000 levels of JSON.
       return contentWith(d, R"({"name": "s", "objects": [)" +
                                 nested(R"({"name": "o", "children": [)", R"({"name": "leaf"})", "]}", 40000) + "]}");
     },
     2, "scenes/case.json:1:"},
    {"FixedDtNaN", [](const fs::path&) { return std::string("--fixed-dt nan"); }, 2, "--fixed-dt: wants seconds"},
    {"MaxSecondsNaN", [](const fs::path&) { return std::string("--max-seconds nan"); }, 2, "--max-seconds: wants"},
    {"WindowSizeWithoutHeight", [](const fs::path&) { return std::string("--window-size 800"); }, 2,
     "--window-size: wants WxH from 64x64 to 8192x8192, got '800'"},
    {"WindowSizeTooLarge", [](const fs::path&) { return std::string("--window-size 9000x390"); }, 2,
     "--window-size: wants WxH"},
    {"WindowSizeTrailing", [](const fs::path&) { return std::string("--window-size 844x390px"); }, 2,
     "--window-size: wants WxH"},
    {"TinyFixedDt", [](const fs::path&) { return std::string("--fixed-dt 1e-30 --max-seconds 1"); }, 2,
     "--fixed-dt: wants seconds from 0.0001 to 1"},
    {"EndlessScript", [](const fs::path&) { return std::string("--script /dev/zero"); }, 2,
     "/dev/zero: larger than 64 MB"},
    {"TeleportToText", [](const fs::path& d) { return script(d, step(R"("teleport": "Crate", "to": ["a", 1, 2])")); },
     2, "script.json /steps/0/to/0: wants a number of metres"},
    {"TeleportFarAway",
     [](const fs::path& d) { return script(d, step(R"("teleport": "Crate", "to": [1e300, 1, 2])")); }, 2,
     "script.json /steps/0/to/0: wants a number of metres"},
    {"CallObjectNumber",
     [](const fs::path& d) {
       return script(d, step(R"("call": {"object": 5, "component": "OffThis", "operation": "OffIt"})"));
     },
     2, "script.json /steps/0/call/object: wants a name"},
    {"StrayStepSetting", [](const fs::path& d) { return script(d, step(R"("click": "ShowBt", "for": 2)")); }, 2,
     "script.json /steps/0/for: is not a setting of this action"},
    {"TraceToFullDisk", [](const fs::path&) { return std::string("--trace /dev/full --max-seconds 0.5"); }, 1,
     "writing the trace failed: No space left on device"},
    {"OverflowInScript", [](const fs::path& d) { return script(d, R"({"steps": [{"at": 1e999, "quit": true}]})"); }, 2,
     "script.json:1:19: number out of range: 1e999"},
    {"OverflowInScene",
     [](const fs::path& d) {
       // 1e999 is beyond even a double, whose limit is about 1.8e308, so the parser itself refuses
       // it and can give a position: 67 characters precede the number, which puts it at column 68.
       return contentWith(d, R"({"name": "s", "objects": [{"name": "o", "transform": {"position": [1e999, 0, 0]}}]})");
     },
     2, "scenes/case.json:1:68: number out of range: 1e999"},
    {"OverflowInPrefab",
     [](const fs::path& d) {
       write(d / "content/prefabs/p.json", "{\"name\": \"p\",\n \"transform\": {\"scale\": [1, -1e999, 1]}}");
       return contentWith(d, R"({"name": "s", "objects": [{"prefab": "prefabs/p.json"}]})");
     },
     2, "prefabs/p.json:2:29: number out of range: -1e999"},
    {"HugeListInAdsProfile",
     [](const fs::path& d) {
       // Ends up with three million and one entries where one number belongs. The message may show
       // the first few, and the length check in the test sees to it that it stops there.
       std::string list = "[0";
       for (int k = 0; k < 3000000; ++k) list += ",1";
       write(d / "ads.json", R"({"admob": {"banner": {"fill": )" + list + "]}}}");
       return std::string("--ads ads.json");
     },
     2, "ads profile 'ads.json' /admob/banner/fill: wants a number, got [0,1,1"},
    {"WideScriptSetting", [](const fs::path& d) { return script(d, R"({"prefs": {"Coins": 4294967298}})"); }, 2,
     "script.json /prefs/Coins: wants a 32-bit integer or a string, got 4294967298"},
    {"WideScene", [](const fs::path& d) { return script(d, R"({"scene": 4294967296})"); }, 2,
     "script.json /scene: wants a build index, got 4294967296"},
    {"WideLayer",
     [](const fs::path& d) {
       // 4294967299 is 2^32 + 3. Cut to 32 bits it would become 3, a valid layer, so the range has
       // to be checked before the value is narrowed. The script rows above do the same with 2^32 +
       // 2 and 2^32.
       return contentWith(d, R"({"name": "s", "objects": [{"name": "o", "layer": 4294967299}]})");
     },
     2, "scenes/case.json /objects/0/layer: wants a layer number 0..31 or a layer name, got an integer 4294967299"},
    {"WideField",
     [](const fs::path& d) {
       // 1e300 fits a double but not a float, so it passes the parser and has to be caught where
       // the field is set. That is why the message names the field and not a column.
       return contentWith(
           d, R"({"name": "s", "objects": [{"name": "o", "components": [{"type": "OffThis", "offDelay": 1e300}]}]})");
     },
     2,
     "field 'offDelay' of OffThis wants a number from -3.4028234663852886e+38 to 3.4028234663852886e+38, got a number "
     "1e+300"},
    // Handled well before: kept here so that they stay so.
    {"TruncatedScene", [](const fs::path& d) { return contentWith(d, R"({"name": "s", "objects": [)"); }, 2,
     "scenes/case.json:1:27: malformed JSON"},
    {"TruncatedScript", [](const fs::path& d) { return script(d, R"({"steps": [{"at": 1,)"); }, 2,
     "script.json:1:21: malformed JSON"},
    {"WrongFieldType",
     [](const fs::path& d) {
       // A number in quotes stays a string; it is not converted for the field.
       return contentWith(
           d, R"({"name": "s", "objects": [{"name": "o", "components": [{"type": "OffThis", "offDelay": "2"}]}]})");
     },
     2, "field 'offDelay' of OffThis wants a number, got a string"},
    {"MissingPrefab",
     [](const fs::path& d) { return contentWith(d, R"({"name": "s", "objects": [{"prefab": "prefabs/none.json"}]})"); },
     2, "missing content file 'prefabs/none.json'"},
    {"CyclicPrefabs",
     [](const fs::path& d) {
       // Each prefab is sound alone, and the cycle shows only when they are followed from one to
       // the other. The message gives the chain of references that leads back to the first.
       write(d / "content/prefabs/a.json", R"({"name": "a", "children": [{"prefab": "prefabs/b.json"}]})");
       write(d / "content/prefabs/b.json", R"({"name": "b", "children": [{"prefab": "prefabs/a.json"}]})");
       return contentWith(d, R"({"name": "s", "objects": [{"prefab": "prefabs/a.json"}]})");
     },
     2,
     "prefabs/a.json /children/0/prefab: prefabs/b.json /children/0/prefab: prefab 'prefabs/a.json' includes "
     "itself (a cycle)"},
    {"ClimbingContentPath",
     [](const fs::path& d) {
       // No such file is made here, yet the complaint is about leaving the folder, so the path is
       // judged before the file is looked for.
       return contentWith(
           d,
           R"({"name": "s", "objects": [{"name": "o", "components": [{"type": "MeshRenderer", "material": "../../x.json"}]}]})");
     },
     2, "leaves the content folder"},
    {"UnknownOption", [](const fs::path&) { return std::string("--frobnicate"); }, 2, "frobnicate"},
    {"CorruptStore",
     [](const fs::path& d) {
       // Status 0 is expected: the damaged store is moved aside, not deleted, and the game runs
       // on.
       write(d / "settings.db", std::string(4096, 'x'));
       return std::string("--content " PH_TEST_DATA "/content --max-seconds 0.2");
     },
     0, "is corrupt; moved aside to"},
    {"EmptyStore",
     [](const fs::path& d) {
       // An empty store is no error, so no message is asked for. `--trace -` is passed as well, so
       // that the run has output to write.
       write(d / "settings.db", "");
       return std::string("--content " PH_TEST_DATA "/content --max-seconds 0.2 --trace -");
     },
     0, ""},
    {"WideYaw",
     [](const fs::path& d) { return script(d, step(R"("teleport": "Crate", "to": [1, 1, 1], "yaw": 1e300)")); }, 2,
     "script.json /steps/0/yaw: wants a number from -3.4028234663852886e+38 to 3.4028234663852886e+38, got 1e+300"},
    {"WidePosition",
     [](const fs::path& d) {
       // The bad value is the second coordinate, so the path in the message ends in index 1.
       return contentWith(d, R"({"name": "s", "objects": [{"name": "o", "transform": {"position": [0, 1e300, 0]}}]})");
     },
     2,
     "scenes/case.json /objects/0/transform/position/1: wants a number from -3.4028234663852886e+38 to "
     "3.4028234663852886e+38, got a number 1e+300"},
    {"StepsOutOfTimeOrder",
     [](const fs::path& d) { return script(d, R"({"steps": [{"at": 2, "press": "Fire"}, {"at": 1, "quit": true}]})"); },
     2, "script.json /steps/1/at: wants a time no earlier than the step before (2), got 1"},
    {"MegabyteMaterialPath",
     [](const fs::path& d) {
       // A million characters of path. The message has to name the missing file and still stay
       // within the test's 1000 characters, so just its beginning can be quoted.
       return contentWith(
           d, R"({"name": "s", "objects": [{"name": "o", "components": [{"type": "MeshRenderer", "material": ")" +
                  std::string(1000000, 'm') + R"("}]}]})");
     },
     2, "scenes/case.json /objects/0/components/0/material: missing content file 'mmmm"},
    {"MisspeltButtonOperation",
     [](const fs::path& d) {
       // Nothing presses the button during the run, so the wrong name has to be found while the
       // scene loads. The button is the object's second component, hence /components/1 in the
       // message.
       return contentWith(d, R"({"name": "s", "objects": [{"name": "o", "components": [{"type": "OffThis"},
           {"type": "Button", "onClick": [{"object": "o", "component": "OffThis", "op": "OffIit"}]}]}]})");
     },
     2, "scenes/case.json /objects/0/components/1/onClick/0: object 'o' has no operation 'OffIit' on its OffThis"},
    {"MisspeltButtonComponent",
     [](const fs::path& d) {
       // Here the component is misnamed and the operation is right, which has to give a message of
       // its own.
       return contentWith(d, R"({"name": "s", "objects": [{"name": "o", "components": [{"type": "OffThis"},
           {"type": "Button", "onClick": [{"object": "o", "component": "OffThat", "op": "OffIt"}]}]}]})");
     },
     2, "scenes/case.json /objects/0/components/1/onClick/0: object 'o' has no component OffThat"},
    // What the content check must see as the game does: every file read
    // with the game's own decoders.
    {"CheckSeesAFifoScene",
     [](const fs::path& d) {
       return checked(d, [](const fs::path& c) {
         fs::remove(c / "scenes/second.json");
         // mkfifo fails on a name that exists, so the regular file is removed first. Opening a
         // FIFO for reading waits for a writer, and none comes; the check has to look at the
         // file's type before it opens it.
         mkfifo((c / "scenes/second.json").c_str(), 0600);
       });
     },
     2, "build.json lists 'scenes/second.json': content file 'scenes/second.json' is not a regular file", "timeout 20"},
    {"CheckSeesAFolderScene",
     [](const fs::path& d) {
       // On Linux a folder can be opened for reading and fails only at the first read, so it too
       // has to be told apart by its type.
       return checked(d, [](const fs::path& c) {
         fs::remove(c / "scenes/second.json");
         fs::create_directory(c / "scenes/second.json");
       });
     },
     2, "content file 'scenes/second.json' is not a regular file"},
    {"CheckSeesNoInputJson",
     [](const fs::path& d) { return checked(d, [](const fs::path& c) { fs::remove(c / "input.json"); }); }, 2,
     "missing content file 'input.json'"},
    {"CheckSeesAWrongInputJson",
     [](const fs::path& d) { return checked(d, [](const fs::path& c) { write(c / "input.json", R"({"keys": 5})"); }); },
     2, "input.json"},
    {"CheckSeesAPngCutShort",
     [](const fs::path& d) {
       // A PNG starts with 8 bytes of signature and a header chunk of 25. Forty bytes keep these
       // 33 whole and stop 7 bytes into the next chunk, so a check of the header alone would
       // accept the file.
       return checked(d, [](const fs::path& c) { write(c / "textures/t.png", kPng.substr(0, 40)); });
     },
     2, "textures/t.png: not an image the game can show"},
    {"CheckSeesAPngWithAGarbageBody",
     [](const fs::path& d) {
       // Here the 33 bytes of signature and header are kept and followed by text, so the fault
       // shows only when the body is decoded.
       return checked(
           d, [](const fs::path& c) { write(c / "textures/t.png", kPng.substr(0, 33) + std::string(200, 'x')); });
     },
     2, "textures/t.png: not an image the game can show"},
    {"CheckSeesAPngOfAbsurdSize",
     [](const fs::path& d) {
       return checked(d, [](const fs::path& c) {
         std::string png = kPng;
         // Width and height are the two big-endian 32-bit numbers at offset 16. Both become
         // 2147483647, some 4.6e18 pixels, which must be refused without trying to allocate them.
         png.replace(16, 8, std::string("\x7f\xff\xff\xff\x7f\xff\xff\xff", 8));
         write(c / "textures/t.png", png);
       });
     },
     2, "textures/t.png: not an image the game can show"},
    {"CheckSeesASoundAsATexture",
     [](const fs::path& d) {
       // The length given to std::string is needed because the literal contains zero bytes;
       // without it the text would end at the first one.
       return checked(d, [](const fs::path& c) {
         // Two samples of silence, 16-bit mono.
         write(c / "sounds/s.wav",
               std::string(
                   "\x52\x49\x46\x46\x28\x00\x00\x00\x57\x41\x56\x45\x66\x6d\x74\x20\x10\x00\x00\x00\x01\x00\x01\x00"
                   "\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00\x64\x61\x74\x61\x04\x00\x00\x00\x00\x00\x00\x00",
                   48));
         // The sound exists and is of a kind the game knows, so the error has to come from its use
         // as a texture and not from a missing file.
         write(c / "materials/m.json", R"({"mainTexture": "sounds/s.wav"})");
       });
     },
     2, "materials/m.json /mainTexture: sounds/s.wav: not an image the game can show"},
    {"CheckSeesAMeshWithTooFewNormals",
     [](const fs::path& d) {
       return checked(d, [](const fs::path& c) {
         // The triangle's positions and indices fit together; only the normals are short, one
         // where three are needed.
         write(c / "meshes/m.json",
               R"({"positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "normals": [[0, 0, 1]], "indices": [0, 1, 2]})");
       });
     },
     2, "meshes/m.json /normals: 1 for 3 vertices; the renderer wants one per vertex"},
    // A FIFO would keep the program waiting for a writer before its first
    // frame; `timeout` turns such a hang into a failure.
    {"FifoStore",
     [](const fs::path& d) {
       // The store is optional in a way the scenes are not: the program reports that it cannot
       // open it, plays on and exits with 0.
       mkfifo((d / "settings.db").c_str(), 0600);
       return std::string("--content " PH_TEST_DATA "/content --max-seconds 0.2");
     },
     0, "settings.db cannot be opened: it is not a regular file", "timeout 20"},
    {"FifoScene",
     [](const fs::path& d) {
       // contentWith has to come first, as it writes the regular case.json that is then swapped
       // for the FIFO. The "{}" is therefore not what the program meets.
       std::string args = contentWith(d, "{}");
       fs::remove(d / "content/scenes/case.json");
       mkfifo((d / "content/scenes/case.json").c_str(), 0600);
       return args;
     },
     2, "content file 'scenes/case.json' is not a regular file", "timeout 20"},
};

// Names each test after its row, so that a single one can be picked with a filter such as
// `*FifoStore`.
INSTANTIATE_TEST_SUITE_P(Rows, BadInput, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace

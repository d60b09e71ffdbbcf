// Scene files: fields of every kind, references, prefabs with overrides, and
// one clear line for every kind of broken content.
#include "engine/content/SceneLoader.h"

#include <gtest/gtest.h>

#include "engine/Run.h"

using namespace engine;

namespace {

// One field for each kind the tests put in a scene file: numbers, a flag, text, vectors, a
// rotation, an asset, object and component references, and lists of references and of numbers.
// Loader::SetUp binds them by name, and the expected error lines quote those names, so renaming a
// binding changes the messages too.
class Mover : public Component {
 public:
  float speed = 1;
  int laps = 0;
  bool loop = false;
  std::string label;
  Vec2 size{0};
  Vec3 offset{0};
  Vec4 tint{1};
  Quat turn{1, 0, 0, 0};
  Asset clip;
  Ref<Object> target;
  // Unlike target, this needs a Mover on the object that the path leads to. A path to an object
  // without one is an error of its own, "object 'Track' has no component Mover".
  Ref<Mover> follow;
  std::vector<Ref<Object>> stops;
  std::vector<float> pace;
};

// A second registered type, so that the tests can tell components of one object apart. Its default
// of 5 differs from the 7 and 9 expected below, which therefore must come from content.
class Eye : public Component {
 public:
  float range = 5;
};

// GoogleTest builds a new fixture for each test, so no scene, type or log line carries over. scene
// refers into w, so w has to stay declared before it.
struct Loader : testing::Test {
  engine::Run w{std::string(PH_TEST_DATA) + "/engine/content/data", ""};
  Scene& scene = *w.scene;

  // The types must be known before a file that uses them is loaded or checked: an unregistered
  // name fails with "unknown component type", as 'Rocket' does below.
  void SetUp() override {
    // The check at the end of the chain answers with an empty string for a good component. Other
    // text becomes the error, with the type's name in front: a negative speed reads "Mover: speed
    // must not be negative".
    w.types.add<Mover>("Mover")
        .field("speed", &Mover::speed)
        .field("laps", &Mover::laps)
        .field("loop", &Mover::loop)
        .field("label", &Mover::label)
        .field("size", &Mover::size)
        .field("offset", &Mover::offset)
        .field("tint", &Mover::tint)
        .field("turn", &Mover::turn)
        .field("clip", &Mover::clip)
        .field("target", &Mover::target)
        .field("follow", &Mover::follow)
        .field("stops", &Mover::stops)
        .field("pace", &Mover::pace)
        .check([](Mover& m) -> std::string { return m.speed < 0 ? "speed must not be negative" : ""; });
    w.types.add<Eye>("Eye").field("range", &Eye::range);
    w.log.setEcho(false);
    // Captured lines can be read back with trace.lines, which is how a test below counts the scene
    // loads that were traced.
    w.trace.captureLines(true);
  }
  // Throws where findPath gives null, so a missing object fails the test with its path in the
  // message and the caller can use the reference without a check.
  Object& path(const char* p) {
    Object* o = scene.findPath(p);
    if (!o) throw std::runtime_error(std::string("the scene has no ") + p);
    return *o;
  }
  // Compares references as paths, so a mismatch prints names and not addresses. An empty reference
  // keeps its place in the list as "(none)".
  std::vector<std::string> paths(const std::vector<Ref<Object>>& refs) {
    std::vector<std::string> out;
    for (auto& r : refs) out.push_back(r ? r->path() : "(none)");
    return out;
  }
};

// Compares with a tolerance because world positions, directions and scales come out of transform
// arithmetic and may be off in the last digits.
void expectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_F(Loader, ReadsObjectsAndFieldsOfEveryKind) {
  scene.loadNow(0);
  EXPECT_EQ(scene.sceneName(), "good");
  Object& runner = path("Runner");
  EXPECT_EQ(runner.tag(), "Player");
  EXPECT_EQ(runner.layer(), 8);
  expectNear(runner.transform().position(), {1, 2, 3});
  // Checks the rotation by its effect: forward can only land on the right axis if the runner has
  // been turned by a quarter.
  expectNear(runner.transform().forward(), kRight);
  expectNear(runner.transform().lossyScale(), Vec3(2));
  EXPECT_EQ(path("Runner/Eyes").layer(), kIgnoreRaycastLayer);
  EXPECT_EQ(path("Runner/Eyes").get<Eye>().range, 7);

  Mover& m = runner.get<Mover>();
  EXPECT_EQ(m.speed, 2.5f);
  EXPECT_EQ(m.laps, 3);
  EXPECT_TRUE(m.loop);
  EXPECT_EQ(m.label, "fast");
  EXPECT_EQ(m.size, Vec2(4, 5));
  EXPECT_EQ(m.offset, Vec3(0, 1, 0));
  EXPECT_NEAR(m.tint.r, 1.0f, 1e-6f);
  EXPECT_NEAR(m.tint.g, 0.0f, 1e-6f);
  // 128 / 255 is about 0.502. The tolerance is far tighter than the gap to 0.5, so a rounded half
  // would fail here.
  EXPECT_NEAR(m.tint.a, 128 / 255.0f, 1e-6f);
  // Measures the angle between the two rotations and not their four numbers, so small rounding in
  // the conversion from Euler angles does not matter.
  EXPECT_LT(angleBetween(m.turn, fromEuler(30, 0, 0)), 1e-3f);
  EXPECT_EQ(m.clip.path, "clips/run.txt");
  // References may point forwards, to inactive objects, and into lists.
  EXPECT_EQ(m.target.get(), &path("Track/End"));
  EXPECT_EQ(m.follow.get(), &path("Pacer").get<Mover>());
  EXPECT_EQ(paths(m.stops), (std::vector<std::string>{"Track/Start", "Track/End"}));
  EXPECT_EQ(m.pace, (std::vector<float>{1, 2.5f}));

  Object& pacer = path("Pacer");
  EXPECT_FALSE(pacer.activeSelf());
  // The object's active flag and the component's enabled flag are separate, and here both are off.
  // get still finds a disabled component on an inactive object.
  EXPECT_FALSE(pacer.get<Mover>().enabled());
  EXPECT_FALSE(pacer.get<Mover>().target);
  // An exact comparison works here, because 0, 0.5 and 1 have exact float values, which 128 / 255
  // has not.
  EXPECT_EQ(pacer.get<Mover>().tint, Vec4(0, 0.5f, 1, 1));
  EXPECT_TRUE(w.log.errors().empty());
}

// Three instances in one scene: GuardA and GuardB differ from the prefab in their own ways, and
// Guard shows that neither reaches beyond its own instance.
TEST_F(Loader, PrefabInstancesTakeOverridesAndResolveTheirOwnPathsFromTheirRoot) {
  scene.loadNow(1);
  Object& a = path("GuardA");
  Object& b = path("GuardB");
  Object& plain = path("Guard");
  // What all three must share whatever they override. The follow check would fail if an instance
  // pointed at the Lens of another one.
  for (Object* g : {&a, &b, &plain}) {
    SCOPED_TRACE(g->name());
    EXPECT_EQ(g->tag(), "Enemy");
    Mover& m = g->get<Mover>();
    // "Eyes" inside the prefab is the instance's own Eyes.
    EXPECT_EQ(m.follow.get(), &g->child("Eyes").child("Lens").get<Mover>());
  }
  Mover& ma = a.get<Mover>();
  EXPECT_EQ(ma.speed, 5.0f);
  EXPECT_EQ(ma.target.get(), &a.child("Eyes"));
  // Paths written in the scene file start at the scene's root.
  EXPECT_EQ(paths(ma.stops), (std::vector<std::string>{"Gate", "GuardB", "GuardA/Eyes", "Gate"}));
  expectNear(a.child("Eyes").transform().position(), {5, 1.5f, 0});
  EXPECT_EQ(a.get<Eye>().range, 9);
  // These two are the Mover and the Eye. An override must change the Mover that is there; one
  // added beside it would make three.
  EXPECT_EQ(a.components().size(), 2u);
  EXPECT_NE(a.findChild("Badge"), nullptr);

  Mover& mb = b.get<Mover>();
  EXPECT_FALSE(b.activeSelf());
  // GuardA has speed 5 at the same time, so an overridden value stays with its own instance.
  EXPECT_EQ(mb.speed, 2.0f);
  EXPECT_FALSE(mb.target);  // overridden to nothing
  EXPECT_EQ(paths(mb.stops), std::vector<std::string>{"GuardB/Eyes"});
  // Clearing the target on GuardB leaves it set here, and it leads to this instance's own Eyes.
  EXPECT_EQ(plain.get<Mover>().target.get(), &plain.child("Eyes"));
  // GuardA has a Badge, so a child that one instance gains does not turn up in the others.
  EXPECT_EQ(b.findChild("Badge"), nullptr);
}

// Loads one broken scene after another on top of a good one. Each load must throw a ContentError
// with exactly the expected text, and the good scene must still be there afterwards.
TEST_F(Loader, BrokenContentIsOneClearLineAndLeavesTheCurrentSceneAlone) {
  struct Case {
    // The scene's position in the list of build.json. Number 17 is left out because the prefab
    // cycle has its own test below.
    int index;
    std::string message;
  };
  // A message names the file, the JSON pointer to the bad entry and the problem. Malformed JSON
  // has no entries to point to, so it gives line and column, as in 4:18. An error inside a prefab
  // puts the scene's pointer first, then the prefab's file and pointer. The path
  // '../data/clips/run.txt' is refused although it leads back to a file in the folder. The list
  // has 20 scenes, 0 to 19, so 20 is the first index past its end.
  const std::vector<Case> cases = {
      {2, "scenes/malformed.json:4:18: malformed JSON"},
      {3, "scenes/unknown-type.json /objects/0/components/1: unknown component type 'Rocket'"},
      {4, "scenes/unknown-field.json /objects/0/components/0/sped: 'sped' is not a field of Mover"},
      {5,
       "scenes/wrong-type.json /objects/0/children/0/components/0/speed: field 'speed' of Mover wants a "
       "number, got a string"},
      {6,
       "scenes/wrong-list-entry.json /objects/0/components/0/pace/1: field 'pace' of Mover wants a number, "
       "got a string"},
      {7, "scenes/broken-object-ref.json /objects/0/components/0/target: no object at path 'Track/Nowhere'"},
      {8,
       "scenes/broken-component-ref.json /objects/0/components/0/follow: object 'Track' has no component "
       "Mover"},
      {9, "scenes/missing-asset.json /objects/0/components/0/clip: missing content file 'clips/walk.txt'"},
      {10,
       "scenes/escaping-asset.json /objects/0/components/0/clip: content path '../data/clips/run.txt' "
       "leaves the content folder"},
      {11, "scenes/missing-prefab.json /objects/1/prefab: missing content file 'prefabs/thief.json'"},
      {12,
       "scenes/bad-prefab-field.json /objects/0/prefab: prefabs/bad-guard.json /components/0/speed: field "
       "'speed' of Mover wants a number, got a string"},
      {13,
       "scenes/bad-prefab-ref.json /objects/1/prefab: prefabs/lost-guard.json /components/0/target: no "
       "object at path 'Eyes'"},
      {14,
       "scenes/unknown-key.json /objects/0: unknown key 'compnents' (name, tag, layer, active, transform, "
       "components, children, prefab)"},
      {15, "scenes/bad-layer.json /objects/0/layer: wants a layer number 0..31 or a layer name, got a string"},
      {16, "scenes/failed-check.json /objects/0/components/0: Mover: speed must not be negative"},
      {18, "scenes/list-prefab.json /objects/0/prefab: prefabs/list.json /: wants an object entry, got a list"},
      {19, "missing content file 'scenes/not-there.json'"},
      {20, "build.json has no scene 20 (it lists 20)"},
  };
  // A good scene has to be loaded first, or there would be nothing for the failed loads to leave
  // alone.
  scene.loadNow(0);
  Object* runner = scene.find("Runner");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    try {
      scene.loadNow(c.index);
      // ADD_FAILURE records the failure and goes on, where FAIL would return and skip the
      // remaining cases.
      ADD_FAILURE() << "loaded a broken scene";
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(scene.sceneIndex(), 0);
    // Compares the pointer, not just the name: the very same object must survive, not a copy from
    // loading the scene again.
    EXPECT_EQ(scene.find("Runner"), runner);
  }
  // The one line belongs to the good load, so a failed load leaves no scene line in the trace.
  EXPECT_EQ(w.trace.lines("scene").size(), 1u);
}

// A check reads on past each broken object, component, field and reference,
// and forgets the references of what it had to drop (C's target).
TEST_F(Loader, CheckReportsEveryProblemOfAFile) {
  // Problems met while reading come first, in file order, and unresolved references come last,
  // since a path can only be looked up once the objects have been read. So object 2 appears twice:
  // with its speed near the top, and with follow and target after object 6.
  std::vector<std::string> problems = SceneLoader(scene, w.content, "scenes/many-problems.json").check();
  const std::string f = "scenes/many-problems.json ";
  EXPECT_EQ(problems, (std::vector<std::string>{
                          f + "/objects/1/components/0: unknown component type 'Rocket'",
                          f + "/objects/2/components/0/speed: field 'speed' of Mover wants a number, got a string",
                          f + "/objects/3/layer: wants a layer number 0..31 or a layer name, got a string",
                          f + "/objects/4/children/0: unknown key 'compnents' (name, tag, layer, active, transform, "
                              "components, children, prefab)",
                          f + "/objects/5/prefab: prefabs/bad-guard.json /components/0/speed: field 'speed' of "
                              "Mover wants a number, got a string",
                          f + "/objects/6/components/0/clip: missing content file 'clips/walk.txt'",
                          f + "/objects/2/components/0/follow: object 'A' has no component Mover",
                          f + "/objects/2/components/0/target: no object at path 'Nowhere'",
                      }));
  // With true the file is read as a prefab. Its root is a single object, so the pointer starts at
  // /components and not at /objects/0.
  EXPECT_EQ(SceneLoader(scene, w.content, "prefabs/bad-guard.json").check(true),
            std::vector<std::string>{"prefabs/bad-guard.json /components/0/speed: field 'speed' of Mover wants a "
                                     "number, got a string"});
  EXPECT_TRUE(SceneLoader(scene, w.content, "scenes/good.json").check().empty());
  // A file that cannot be parsed has no entries to read on from, so the list holds this one
  // problem.
  EXPECT_EQ(SceneLoader(scene, w.content, "scenes/malformed.json").check(),
            std::vector<std::string>{"scenes/malformed.json:4:18: malformed JSON"});
}

// The scene includes loop.json, whose first child includes loop.json again. The load stops at that
// second inclusion, and the message shows both steps of the way there.
TEST_F(Loader, PrefabThatContainsItselfIsStopped) {
  try {
    scene.loadNow(17);
    FAIL() << "loaded an endless prefab";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()),
              "scenes/prefab-cycle.json /objects/0/prefab: prefabs/loop.json /children/0/prefab: "
              "prefab 'prefabs/loop.json' includes itself (a cycle)");
  }
}

// Each of the three ways into the cycle would walk it again, each of those
// three times more, to the depth limit: the check says it once and stops.
TEST_F(Loader, ACheckReportsAPrefabCycleOnceAndStopsWalkingIt) {
  EXPECT_EQ(SceneLoader(scene, w.content, "prefabs/loop3.json").check(true),
            std::vector<std::string>{"prefabs/loop3.json /children/0/prefab: prefab 'prefabs/loop3.json' includes "
                                     "itself (a cycle)"});
}

// A requested load is carried out inside a later frame, so its error comes out of frame and not
// out of requestLoad. The old scene must be able to play on after that.
TEST_F(Loader, BrokenSceneRequestedDuringPlayStopsTheLoadOnly) {
  scene.loadNow(0);
  struct Counter : Component {
    int updates = 0;
    void update() override { ++updates; }
  };
  Counter& c = scene.find("Runner")->addComponent<Counter>();
  // Scene 5 is the one with a string as its speed.
  scene.requestLoad(5);
  EXPECT_THROW(scene.frame(1.0f / 60), ContentError);
  // The failed request is dropped. If it stayed pending, the next frame would try the same load
  // and throw again.
  EXPECT_FALSE(scene.loadPending());
  EXPECT_EQ(scene.sceneName(), "good");
  scene.frame(1.0f / 60);
  // Two frames, two updates: the frame that threw had already run its updates before it came to
  // the load.
  EXPECT_EQ(c.updates, 2);
  EXPECT_EQ(scene.find("Runner")->get<Mover>().target.get(), scene.findPath("Track/End"));
}

TEST_F(Loader, ContentPathsStayInsideTheContentFolder) {
  EXPECT_NO_THROW(w.content.resolve("clips/run.txt"));
  EXPECT_TRUE(w.content.exists("clips/run.txt"));
  // In turn: an empty path, an absolute one, one that climbs out at once, one that starts inside
  // and then climbs out, and one that stays inside but names no file. resolve throws for each of
  // them, while exists answers false without throwing.
  for (const char* bad : {"", "/etc/passwd", "../content/data/clips/run.txt", "clips/../../x", "clips/none"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(w.content.resolve(bad), ContentError);
    EXPECT_FALSE(w.content.exists(bad));
  }
  EXPECT_EQ(w.content.sceneCount(), 20);
  EXPECT_EQ(w.content.layerByName("Player"), 8);
  EXPECT_EQ(w.content.layerByName("Ignore Raycast"), 2);
  // An unknown layer name gives -1 and no error, so the caller has to test for it.
  EXPECT_EQ(w.content.layerByName("Ghosts"), -1);
}

}  // namespace

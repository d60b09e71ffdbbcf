// Finding objects by name and components by type.
#include <gtest/gtest.h>

#include "engine/Run.h"

using namespace engine;

namespace {

class Marker : public Component {
 public:
  explicit Marker(std::string id = {}) : id(std::move(id)) {}
  std::string id;
};
// Can be derived from, unlike Lock and Chime, which are final, so the lookups cover both kinds of
// type.
class Switch : public Component {};
class Lock final : public Component {};
// Puts a level between Marker and Chime, so finding a Chime as a Marker has to match through two
// steps of inheritance.
class DoorBell : public Marker {
 public:
  using Marker::Marker;
};
class Chime final : public DoorBell {
 public:
  using DoorBell::DoorBell;
};

// Keeps the order of the search and reads through each pointer, so the list must hold no nulls.
std::vector<std::string> ids(const std::vector<Marker*>& found) {
  std::vector<std::string> out;
  for (Marker* m : found) out.push_back(m->id);
  return out;
}

// House
//   Door    (inactive, Marker a)
//   Hall    (Marker hall)
//     Door
//     Lamp  (Marker b)
//   Attic   (Marker c)
// Door      (a second root)
struct Lookup : testing::Test {
  engine::Run w{PH_TEST_DATA, ""};
  Scene& scene = *w.scene;
  // Members initialise in declaration order, so these lines build the tree: a parent must be
  // declared before its children, and the sibling order the tests expect is the order here. Moving
  // hiddenDoor below hall, for example, would change which Door comes first.
  Object& house = scene.createObject("House");
  Object& hiddenDoor = scene.createObject("Door", &house);
  Object& hall = scene.createObject("Hall", &house);
  Object& hallDoor = scene.createObject("Door", &hall);
  Object& lamp = scene.createObject("Lamp", &hall);
  Object& attic = scene.createObject("Attic", &house);
  Object& rootDoor = scene.createObject("Door");

  void SetUp() override {
    w.log.setEcho(false);
    hiddenDoor.addComponent<Marker>("a");
    hiddenDoor.setActive(false);
    hall.addComponent<Marker>("hall");
    lamp.addComponent<Marker>("b");
    attic.addComponent<Marker>("c");
  }
};

TEST_F(Lookup, ChildIsADirectChildByExactNameActiveOrNot) {
  EXPECT_EQ(&house.child("Door"), &hiddenDoor);
  EXPECT_EQ(&hall.child("Lamp"), &lamp);
  EXPECT_EQ(house.findChild("door"), nullptr);
  // A try block instead of EXPECT_THROW, because the message is checked too.
  try {
    house.child("Lamp");  // a grandchild is not a child
    FAIL() << "expected a ContentError";
  } catch (const ContentError& e) {
    EXPECT_STREQ(e.what(), "object 'House' has no child 'Lamp'");
  }
  EXPECT_EQ(house.findPath("Hall/Lamp"), &lamp);
  // A path from the scene starts with the root's own name, while one from an object starts at its
  // children. This one must reach the Door under Hall, not the one directly under House.
  EXPECT_EQ(scene.findPath("House/Hall/Door"), &hallDoor);
  EXPECT_EQ(scene.findPath("House/Cellar"), nullptr);
}

TEST_F(Lookup, FindReturnsTheFirstActiveObjectInSceneOrder) {
  EXPECT_EQ(scene.find("Door"), &hallDoor);
  // Hall's Door goes out of reach although only its parent was switched off, which leaves the root
  // Door as the first active one.
  hall.setActive(false);
  EXPECT_EQ(scene.find("Door"), &rootDoor);
  rootDoor.setActive(false);
  EXPECT_EQ(scene.find("Door"), nullptr);
  // Hall and the root Door are still off, so this is the only active Door. For the same reason
  // Lamp, under Hall, cannot be found below.
  hiddenDoor.setActive(true);
  EXPECT_EQ(scene.find("Door"), &hiddenDoor);
  EXPECT_EQ(scene.find("Lamp"), nullptr);
  try {
    scene.get("Lamp");
    FAIL() << "expected a ContentError";
  } catch (const ContentError& e) {
    EXPECT_STREQ(e.what(), "no active object named 'Lamp'");
  }
}

TEST_F(Lookup, ComponentOnTheObjectOrItsParents) {
  EXPECT_EQ(lamp.get<Marker>().id, "b");
  // Marker components exist further down the tree, but this lookup looks at House alone.
  EXPECT_EQ(house.getComponent<Marker>(), nullptr);
  try {
    hall.get<Switch>();
    FAIL() << "expected a ContentError";
  } catch (const ContentError& e) {
    // The message gives the object's full path and the type's bare name, without its namespace.
    EXPECT_STREQ(e.what(), "object 'House/Hall' has no component Switch");
  }
  // The hall's Door has no Marker, so the search climbs to Hall. Lamp has its own, so the search
  // stops there with b and never reaches hall.
  EXPECT_EQ(hallDoor.getComponentInParent<Marker>()->id, "hall");
  EXPECT_EQ(lamp.getComponentInParent<Marker>()->id, "b");
  EXPECT_EQ(lamp.getComponentInParent<Switch>(), nullptr);
}

// A type finds the first component that is one, its own kind or derived;
// a type nothing derives from finds exactly its own.
TEST_F(Lookup, ComponentByTypeFindsDerivedTypesToo) {
  Object& porch = scene.createObject("Porch", &house);
  // The order of adding decides the results: Switch is component 0, Chime 1, Lock 2 and DoorBell
  // 3. Chime therefore answers for Marker and DoorBell alike, even though an exact DoorBell
  // follows it.
  porch.addComponent<Switch>();
  porch.addComponent<Chime>("chime");
  porch.addComponent<Lock>();
  porch.addComponent<DoorBell>("bell");
  EXPECT_EQ(porch.get<Marker>().id, "chime");
  EXPECT_EQ(porch.get<DoorBell>().id, "chime");
  EXPECT_EQ(porch.get<Chime>().id, "chime");
  EXPECT_EQ(porch.getComponent<Lock>(), porch.components()[2].get());
  EXPECT_EQ(hall.getComponent<Lock>(), nullptr);
  EXPECT_EQ(hall.getComponent<Chime>(), nullptr);
  // The search goes below House and finds the one Lock, on Porch.
  EXPECT_EQ(house.getComponentsInChildren<Lock>().size(), 1u);
  EXPECT_EQ(porch.getComponentInParent<Marker>()->id, "chime");
}

// Each case checks the single and the list form against each other's order. An inactive starting
// object is skipped like any other: hiddenDoor gives nothing unless inactive objects are included.
TEST_F(Lookup, ComponentsInChildrenGoDepthFirst) {
  struct Case {
    Object* from;
    bool includeInactive;
    std::string first;
    std::vector<std::string> all;
  };
  const std::vector<Case> cases = {
      {&house, false, "hall", {"hall", "b", "c"}},
      {&house, true, "a", {"a", "hall", "b", "c"}},
      {&hall, false, "hall", {"hall", "b"}},
      {&hiddenDoor, false, "", {}},
      {&hiddenDoor, true, "a", {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from->path() + (c.includeInactive ? " with inactive" : ""));
    Marker* first = c.from->getComponentInChildren<Marker>(c.includeInactive);
    // A null result is turned into an id, so the case without a match can share this comparison.
    EXPECT_EQ(first ? first->id : "", c.first);
    EXPECT_EQ(ids(c.from->getComponentsInChildren<Marker>(c.includeInactive)), c.all);
  }
  // Depth first: Hall's grandchild comes before Hall's later sibling.
  hall.getComponent<Marker>()->id = "x";
  hall.setActive(true);
  // Only the component goes; Hall stays and is still walked through. With x gone and a inactive,
  // the search meets b under Hall before c on Attic.
  scene.destroy(*hall.getComponent<Marker>());
  scene.frame(1.0f / 60);
  EXPECT_EQ(house.getComponentInChildren<Marker>()->id, "b");
}

TEST_F(Lookup, TagsFindActiveObjectsOnly) {
  lamp.setTag("Light");
  attic.setTag("Light");
  // Comes before Lamp in the tree but is inactive, so both tag searches must pass over it.
  hiddenDoor.setTag("Light");
  EXPECT_TRUE(lamp.compareTag("Light"));
  EXPECT_EQ(scene.findWithTag("Light"), &lamp);
  EXPECT_EQ(scene.findAllWithTag("Light"), (std::vector<Object*>{&lamp, &attic}));
  EXPECT_EQ(rootDoor.tag(), "Untagged");
}

}  // namespace

/*
 * Feeds PhysicsWorld::createBody one faulty body description after another and checks that each is
 * refused with std::invalid_argument. The cases come from a table in which each entry spoils one
 * thing in an otherwise usable body and names a part of the expected message. After the refusal a
 * ray and a simulation step show that the world is still empty and still works.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsFixtures.h"

namespace engine::test {
namespace {

struct BadCase {
  const char* name;
  BodyDesc desc;
  const char* message;
};

// Places the body at z = 3, in the way of the ray the test casts afterwards, so a body added by
// mistake could be hit.
BodyDesc with(Shape shape, BodyKind kind = BodyKind::Static) { return body(std::move(shape), {0, 0, 3}, kind); }

// The smallest valid mesh; the cases below copy it and spoil one part.
MeshShape triangle() { return MeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}}; }

std::vector<BadCase> badCases() {
  std::vector<BadCase> cases;
  cases.push_back({"negativeBox", with(Shape{BoxShape{{-1, 1, 1}}}), "body shape 0 (box): half extents"});
  cases.push_back({"negativeSphere", with(Shape{SphereShape{-0.5f}}), "body shape 0 (sphere): radius"});
  cases.push_back({"negativeCapsule", with(Shape{CapsuleShape{0.5f, -2}}), "(capsule): radius and height"});
  cases.push_back({"meshWithoutVertices", with(Shape{MeshShape{}}), "(mesh): the mesh has no vertices"});
  cases.push_back({"meshWithoutTriangles", with(Shape{MeshShape{{{0, 0, 0}}, {}}}), "has no triangles"});
  // A fourth index is added to the three of one triangle, which leaves one over.
  MeshShape ragged = triangle();
  ragged.indices.push_back(0);
  cases.push_back({"raggedIndices", with(Shape{ragged}), "4 indices is not a whole number of triangles"});
  MeshShape outOfRange = triangle();
  // With three vertices the valid indices are 0 to 2, so 3 is the first one out of range.
  outOfRange.indices[2] = 3;
  cases.push_back({"indexOutOfRange", with(Shape{outOfRange}), "index 2 is 3, but there are only 3 vertices"});
  cases.push_back({"flatHull", with(Shape{ConvexHullShape{{{0, 0, 0}, {1, 0, 0}}}}), "needs at least 3 points"});
  cases.push_back({"dynamicMesh", with(Shape{triangle()}, BodyKind::Dynamic), "cannot take a triangle mesh"});
  // The body stays static, so the rule against moving meshes cannot be the one that refuses it.
  BodyDesc meshAndBox = with(Shape{triangle()});
  meshAndBox.shapes.push_back(Shape{BoxShape{}});
  cases.push_back({"meshNotAlone", meshAndBox, "must be the body's only shape"});
  BodyDesc noShapes = with(Shape{BoxShape{}});
  noShapes.shapes.clear();
  cases.push_back({"noShapes", noShapes, "body: has no shapes"});
  BodyDesc layer = with(Shape{BoxShape{}});
  // One past the last valid layer, 31.
  layer.layer = 32;
  cases.push_back({"layer", layer, "layer must lie in 0..31, got 32"});
  BodyDesc massless = with(Shape{BoxShape{}}, BodyKind::Dynamic);
  massless.mass = 0;
  cases.push_back({"massless", massless, "needs a positive mass"});
  BodyDesc lost = with(Shape{BoxShape{}});
  lost.position.x = NAN;
  cases.push_back({"position", lost, "position"});
  BodyDesc second = with(Shape{BoxShape{}});
  // The first shape is valid, so the message must count on to shape 1.
  second.shapes.push_back(Shape{SphereShape{1}, {0, NAN, 0}});
  cases.push_back({"centre", second, "body shape 1: centre is not finite"});
  return cases;
}

class BadBody : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadBody, IsRejectedWithAMessageNamingTheField) {
  PhysicsWorld world;
  try {
    world.createBody(GetParam().desc);
    FAIL() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
  // The ray runs from the origin along z for 10 m, straight through the place at z = 3.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, PhysicsWorld::kAllLayers)) << "nothing was added";
  world.step(0.02f);
}

// Each case's name becomes part of its test's name, and GoogleTest takes only letters, digits and
// underscores there, so names need to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, BadBody, ::testing::ValuesIn(badCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test

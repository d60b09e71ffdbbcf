/*
 * Finds the meshes and lights of a scene that cannot move, and gives those meshes light worked out
 * beforehand. gatherStill collects them in a fixed order and hashes what the light depends on;
 * StillScene::bake computes the light from that. When a scene is built, StillLight gathers again,
 * reads the stored bake and accepts it only if hash and counts agree. Light is matched to meshes
 * by index alone, so both sides must gather in the same order. If anything fails, the reason is
 * logged and no mesh of the scene is baked.
 */
#include "engine/render/StillLight.h"

#include <cmath>
#include <functional>

#include "engine/content/Content.h"
#include "engine/content/Material.h"
#include "engine/core/ContentError.h"
#include "engine/core/Light.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/FaceSplit.h"
#include "engine/content/LightBakeFile.h"
#include "engine/render/MeshFile.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

// Raise when the bake itself changes, so that every kept bake reads stale.
constexpr std::uint32_t kBakeVersion = 1;

bool inert(const Component& c) {
  // Stands first so that it wins over the list below. A component kind that is not listed counts
  // as able to move or switch its object, so a new harmless kind must be added here before its
  // objects can be baked.
  if (dynamic_cast<const CharacterController*>(&c)) return false;
  return dynamic_cast<const MeshRenderer*>(&c) || dynamic_cast<const Collider*>(&c) ||
         dynamic_cast<const NavWalkable*>(&c) || dynamic_cast<const Light*>(&c);
}

// Nothing of the object or its parents could move it or switch it: no
// behaviour, body, agent or animation, and all active as built.
bool still(const Object& o) {
  // One moving parent moves everything under it, so the whole chain up to the root must pass. A
  // disabled component rules the object out as well, since it could be switched on later.
  for (const Object* p = &o; p; p = p->parent()) {
    if (!p->activeSelf()) return false;
    for (const auto& c : p->components())
      if (!c->enabled() || !inert(*c)) return false;
  }
  return true;
}

bool within(const Object& o, const Object& root) {
  // An object counts as within itself.
  for (const Object* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// Names from the root, so that two scenes alike but for the order or
// names of their still meshes do not share a bake.
std::string pathOf(const Object& o) {
  std::string path = o.name();
  for (const Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    // Each byte is mixed in before the multiply, in the manner of FNV-1a, so order matters;
    // overflow wraps, as it does for unsigned numbers. Stored bakes carry the result, so a change
    // to this arithmetic makes them stale.
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Floats to a tenth of a millimetre, so that builds whose arithmetic
  // differs in the last bit agree.
  void number(float v) {
    // 1.23456 becomes 12346. Infinity and NaN have no rounded value and count as 0.
    const std::int64_t q = std::isfinite(v) ? std::llround(double(v) * 1e4) : 0;
    bytes(&q, sizeof q);
  }
  void text(const std::string& s) {
    // The length goes first, so that "ab" then "c" does not hash like "a" then "bc".
    number(float(s.size()));
    bytes(s.data(), s.size());
  }
  void vec(glm::vec3 v) {
    for (int i = 0; i < 3; ++i) number(v[i]);
  }
};

MeshData meshOf(Scene& scene, const MeshRenderer& r) {
  if (MeshRenderer::isBuiltinMesh(r.mesh)) {
    if (auto m = builtinMesh(r.mesh)) return *m;
    // An error here or in reading a mesh file is not caught by gatherStill, so one bad still mesh
    // leaves the whole scene without a bake.
    throw ContentError("mesh '" + r.mesh + "': no built-in mesh of that name");
  }
  return meshFromJson(scene.content().readJson(r.mesh), r.mesh);
}

void visit(Object& o, const std::function<void(Object&)>& f) {
  // Parents come before children, and children in their own order. This order sets the mesh
  // indices that a stored bake relies on.
  f(o);
  for (const auto& child : o.children()) visit(*child, f);
}

Lights lightsOf(Scene& scene, std::vector<const Object*>& lampObjects) {
  Lights lights;
  lights.ambient = glm::vec3(0.0f);
  bool ambientSet = false;
  for (const auto& root : scene.roots())
    visit(*root, [&](Object& o) {
      const Light* light = o.getComponent<Light>();
      if (!light || !still(o)) return;
      // The list must stay in step with lights.points, since fixtureOf reads lamp i from both.
      // Lights that could move or be switched are left out of the bake.
      if (addSceneLight(lights, *light, ambientSet)) lampObjects.push_back(&o);
    });
  if (!ambientSet) lights.ambient = glm::vec3(kDefaultAmbient);
  return lights;
}

// The lamp whose fixture the mesh is: it hangs under the lamp's object, or
// its box holds the bulb (a shade round a light on an object beside it).
int fixtureOf(const StillMesh& m, const std::vector<const Object*>& lamps, const Lights& lights) {
  // The box starts inside out, so the first point sets both corners. A mesh without points keeps
  // it that way and holds no bulb.
  glm::vec3 low(INFINITY), high(-INFINITY);
  for (glm::vec3 p : m.source.positions) {
    const glm::vec3 w(m.world * glm::vec4(p, 1));
    low = glm::min(low, w);
    high = glm::max(high, w);
  }
  // The first lamp that fits wins, and -1 means none. The box has a margin of 0.05, so one from 1
  // to 2 still takes a bulb at 0.96.
  for (std::size_t i = 0; i < lamps.size(); ++i) {
    const glm::vec3 bulb = lights.points[i].position;
    if (within(m.renderer->object(), *lamps[i])) return int(i);
    if (glm::all(glm::lessThanEqual(low - 0.05f, bulb)) && glm::all(glm::lessThanEqual(bulb, high + 0.05f)))
      return int(i);
  }
  return -1;
}

void hashLights(Hash& h, const Lights& lights) {
  h.vec(lights.ambient);
  if (lights.sun) {
    h.vec(lights.sun->direction);
    // The product is what counts: colour 0.5 at intensity 2 hashes like colour 1 at intensity 1,
    // and the bake stays valid.
    h.vec(lights.sun->colour * lights.sun->intensity);
  }
  for (const PointLight& p : lights.points) {
    h.vec(p.position);
    h.vec(p.colour * p.intensity);
    h.number(p.range);
  }
}

}  // namespace

const LightBakeSettings& stillBakeSettings() {
  // One instance serves both the hash and the bake, so the two cannot disagree about the settings.
  static const LightBakeSettings settings;
  return settings;
}

StillScene gatherStill(Scene& scene) {
  StillScene s;
  std::vector<const Object*> lamps;
  s.lights = lightsOf(scene, lamps);
  const LightBakeSettings& settings = stillBakeSettings();
  Hash h;
  // The version and the settings go in beside the scene's data, so changing either makes stored
  // bakes stale without touching the content.
  h.bytes(&kBakeVersion, sizeof kBakeVersion);
  for (float v :
       {settings.cell, settings.sunSpread, settings.lampRadius, settings.skyReach, settings.skyShade, settings.sunFill})
    h.number(v);
  for (int v : {settings.sunRays, settings.lampRays, settings.skyRays}) h.number(float(v));
  hashLights(h, s.lights);
  for (const auto& root : scene.roots())
    visit(*root, [&](Object& o) {
      MeshRenderer* r = o.getComponent<MeshRenderer>();
      if (!r || !still(o)) return;
      try {
        // A see-through mesh is left out altogether, so it gets no baked light and casts no baked
        // shadow.
        if (r->sharedMaterial().color.a < 1.0f) return;
      } catch (const ContentError&) {
        return;  // the renderer reports it when it draws
      }
      StillMesh m;
      m.renderer = r;
      m.source = meshOf(scene, *r);
      m.world = o.transform().localToWorld();
      m.split = splitFaces(m.source, m.world, settings.cell);
      m.lamp = fixtureOf(m, lamps, s.lights);
      h.text(pathOf(o));
      h.text(r->mesh);
      for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) h.number(m.world[c][k]);
      h.number(float(m.source.indices.size()));
      for (glm::vec3 p : m.source.positions) h.vec(p);
      // The position in this list is the mesh's index in the bake file and in its upload key.
      s.meshes.push_back(std::move(m));
    });
  s.hash = h.h;
  return s;
}

std::vector<RayTree::Triangle> StillScene::occluders() const {
  std::vector<RayTree::Triangle> out;
  for (const StillMesh& m : meshes) {
    auto at = [&](std::uint32_t i) { return glm::vec3(m.world * glm::vec4(m.source.positions[i], 1)); };
    const auto& ix = m.source.indices;
    // Written as t + 2 < size because size - 2 would wrap round for an empty list. Indices left
    // over are ignored: seven give two triangles. The unsplit source is used, and each triangle
    // carries its lamp's index, or -1.
    for (std::size_t t = 0; t + 2 < ix.size(); t += 3) out.push_back({at(ix[t]), at(ix[t + 1]), at(ix[t + 2]), m.lamp});
  }
  return out;
}

std::vector<std::vector<glm::vec3>> StillScene::bake() const {
  RayTree tree(occluders());
  std::vector<BakeSurface> surfaces;
  // The surfaces point into the meshes, so those must stay in place until bakeLight returns.
  for (const StillMesh& m : meshes) surfaces.push_back({&m.split, m.world});
  return bakeLight(surfaces, tree, lights, stillBakeSettings());
}

void StillLight::sceneBuilt() {
  // Raised before anything can fail, so the scene renderer drops the meshes it kept for the last
  // scene's renderers even when this scene has no bake.
  ++serial_;
  baked_.clear();
  const std::string scene = scene_.content().scenePath(scene_.sceneIndex());
  try {
    StillScene still = gatherStill(scene_);
    if (still.meshes.empty()) return;
    take(still);
  } catch (const ContentError& e) {
    scene_.log().line("light bake of " + scene + ": " + e.what() + "; lit the old way");
  }
}

void StillLight::take(StillScene& still) {
  const std::string scene = scene_.content().scenePath(scene_.sceneIndex());
  std::optional<LightBake> bake = readLightBake(scene_.content().root() / lightBakePath(scene));
  std::string why;
  if (!bake) why = "no bake";
  else if (bake->inputHash != still.hash) why = "stale (the still geometry or its lights changed)";
  else if (bake->light.size() != still.meshes.size()) why = "damaged (a mesh count that does not fit)";
  // The test on why must come first: after a failed check there may be no bake to read, or fewer
  // light lists than meshes.
  for (std::size_t i = 0; why.empty() && i < still.meshes.size(); ++i)
    if (bake->light[i].size() != still.meshes[i].split.positions.size())
      why = "damaged (a vertex count that does not fit)";
  if (!why.empty()) {
    scene_.log().line("light bake of " + scene + ": " + why + "; lit the old way (run scripts/bake-content)");
    return;
  }
  // Reached only when all checks have passed, so a scene is lit by its bake as a whole or not at
  // all. The light and the split meshes are moved out, which leaves the StillScene used up.
  for (std::size_t i = 0; i < still.meshes.size(); ++i) {
    StillMesh& m = still.meshes[i];
    m.split.colours = std::move(bake->light[i]);
    baked_.emplace(m.renderer, BakedMesh{std::move(m.split), {still.hash, i}});
  }
}

const BakedMesh* StillLight::baked(const MeshRenderer& renderer) const {
  auto it = baked_.find(&renderer);
  // Null tells the caller to use the plain mesh. The pointer holds until the next sceneBuilt
  // clears the map.
  return it == baked_.end() ? nullptr : &it->second;
}

}  // namespace engine

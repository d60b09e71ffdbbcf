/*
 * Draws the map of a run into a sketch when it is opened. Open() gathers the floor boxes, derives
 * from their joint bounds the Frame that turns floor-plan points into fractions of the plan's
 * rect, and passes that Frame to drawHouse() for the walls and drawRun() for paths and markers.
 * Colliders and the run record are read anew on each opening, and the screen is shown only once
 * all of it has succeeded.
 */
#include "game/ui/RunMap.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sketch.h"
#include "game/gameplay/RunRecord.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

const Vec4 kFloor{0.95f, 0.91f, 0.82f, 1};
const Vec4 kWall{0.17f, 0.18f, 0.26f, 1};
const Vec4 kPlayer{0.18f, 0.49f, 0.82f, 1};
const Vec4 kTeacher{0.90f, 0.22f, 0.27f, 1};
const Vec4 kPickup{0.85f, 0.6f, 0.05f, 1};
const Vec4 kPrank{0.2f, 0.65f, 0.3f, 1};
const Vec4 kInk{0.17f, 0.18f, 0.26f, 1};

// Below this a collider's box does not reach the floor: a lintel.
constexpr float kLintel = 1.0f;

// Starts inside out, so the first point added sets both corners. With no point added it stays
// inverted and its span is negative.
struct Bounds {
  Vec2 min{1e9f}, max{-1e9f};
  void add(Vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// The floor-plan footprint (x, z) of a box collider and its lowest height.
Bounds footprint(engine::BoxCollider& box, float& bottom) {
  Bounds b;
  bottom = 1e9f;
  engine::Transform& t = box.object().transform();
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the corner: i = 5 (binary 101) gives +0.5, -0.5, +0.5 of the
    // size from the centre.
    engine::Vec3 corner = box.center.get() +
                          box.size.get() * engine::Vec3((i & 1) - 0.5f, (i >> 1 & 1) - 0.5f, (i >> 2 & 1) - 0.5f);
    engine::Vec3 w = t.transformPoint(corner);
    // All eight corners are needed because the transform may turn the box. The result is the
    // upright rectangle around it, larger than the box itself when it stands at an angle.
    b.add({w.x, w.z});
    bottom = std::min(bottom, w.y);
  }
  return b;
}

// Collects the footprints of the box colliders under root, triggers left out. A negative layer
// takes every layer; reachFloor drops boxes whose lowest corner is at kLintel or higher, so a wall
// from height 0 stays and a beam at 2.1 goes.
std::vector<Bounds> solids(engine::Object& root, int layer, bool reachFloor) {
  std::vector<Bounds> out;
  for (engine::BoxCollider* box : root.getComponentsInChildren<engine::BoxCollider>()) {
    if (box->isTrigger || (layer >= 0 && box->object().layer() != layer)) continue;
    float bottom = 0;
    Bounds b = footprint(*box, bottom);
    if (!reachFloor || bottom < kLintel) out.push_back(b);
  }
  return out;
}

std::string seconds(float t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(t));
  return buf;
}

}  // namespace

// From the house's floor plan (x right, z up the page) into the plan's
// rect, keeping the house's proportions.
struct RunMap::Frame {
  // origin is the house corner with the least x and greatest z, and it lands on offset. z is
  // subtracted from origin.y, so a greater z gives a smaller y in the plan.
  Vec2 origin, scale, offset;
  Vec2 operator()(Vec2 p) const { return offset + Vec2(p.x - origin.x, origin.y - p.y) * scale; }
};

void RunMap::Open() {
  std::vector<Bounds> floors = solids(*house, floorLayer, false);
  Bounds all;
  for (const Bounds& b : floors) all.add(b.min), all.add(b.max);
  // Must come before the span is used: without floors the bounds are still inverted.
  if (floors.empty())
    throw engine::ContentError("RunMap: no floor of layer " + std::to_string(floorLayer) + " under '" + house->path() +
                               "'");
  Vec2 size = plan->object().get<engine::RectTransform>().sizeDelta;
  Vec2 span = all.max - all.min;
  // The tighter direction decides. A 20 by 10 house in a 400 by 300 rect gets fit = min(20, 30) =
  // 20, so scale is (0.05, 0.067), the house fills the full width and two thirds of the height,
  // and offset (0, 0.167) centres it.
  float fit = std::min(size.x / span.x, size.y / span.y);
  Vec2 scale = Vec2(fit / size.x, fit / size.y);
  Frame f{{all.min.x, all.max.y}, scale, (Vec2(1) - span * scale) * 0.5f};
  // Without this, a second opening would add its shapes to those of the first.
  plan->clear();
  // The corners pair min x with max z because the Frame flips z: the first point then has the
  // smaller x and y in the plan.
  for (const Bounds& b : floors) plan->boxes.push_back({f({b.min.x, b.max.y}), f({b.max.x, b.min.y}), kFloor});
  drawHouse(f);
  drawRun(f);
  screen->setActive(true);
}

void RunMap::Close() { screen->setActive(false); }

void RunMap::drawHouse(const Frame& f) {
  for (const Bounds& b : solids(*walls, -1, true))
    plan->boxes.push_back({f({b.min.x, b.max.y}), f({b.max.x, b.min.y}), kWall});
}

void RunMap::drawRun(const Frame& f) {
  RunRecord* record = RunRecord::of(scene());
  if (!record) throw engine::ContentError("RunMap: the scene has no RunRecord");
  const auto& samples = record->samples();
  // Each segment joins a sample to the one before it, so a single sample gives no line, only the
  // end dots below.
  for (size_t i = 1; i < samples.size(); ++i) {
    plan->lines.push_back({f(samples[i - 1].teacher), f(samples[i].teacher), kTeacher, 3});
    plan->lines.push_back({f(samples[i - 1].player), f(samples[i].player), kPlayer, 3});
  }
  if (!samples.empty()) {
    plan->dots.push_back({f(samples.back().teacher), 7, kTeacher});
    plan->dots.push_back({f(samples.back().player), 7, kPlayer});
  }
  std::string text;
  // Adds dot, time label and legend entry together; a marker that was never set leaves no trace in
  // any of them. Two set markers read like "PICK-UP 12.3 s   PRANK 40.0 s".
  auto marker = [&](const RunRecord::Marker& m, const char* name, const Vec4& colour) {
    if (!m.set) return;
    plan->dots.push_back({f(m.at), 9, colour});
    plan->labels.push_back({f(m.at) + Vec2(0.015f, 0), seconds(m.t), colour, 20});
    text += std::string(text.empty() ? "" : "   ") + name + " " + seconds(m.t);
  };
  marker(record->pickup(), "PICK-UP", kPickup);
  marker(record->prank(), "PRANK", kPrank);
  const RunRecord::Sighting& seen = record->sighting();
  if (seen.set) {
    // The end of a short stroke from her eye along dir, which shows where she faced apart from the
    // full sight line to the hit point.
    Vec2 look = seen.eye + seen.dir * 1.5f;
    plan->lines.push_back({f(seen.eye), f(seen.hit), kTeacher, 2});
    plan->lines.push_back({f(seen.eye), f(look), kInk, 4});
    plan->dots.push_back({f(seen.eye), 9, kInk});
    plan->dots.push_back({f(seen.hit), 9, kTeacher});
    plan->labels.push_back({f(seen.hit) + Vec2(0.015f, 0), "SEEN " + seconds(seen.t), kTeacher, 20});
    text += std::string(text.empty() ? "" : "   ") + "SEEN " + seconds(seen.t);
  }
  legend->setText(text.empty() ? "NOTHING PICKED UP" : text);
}

void RunMap::registerType(engine::TypeRegistry& r) {
  r.add<RunMap>("RunMap")
      .field("screen", &RunMap::screen)
      .field("plan", &RunMap::plan)
      .field("legend", &RunMap::legend)
      .field("house", &RunMap::house)
      .field("walls", &RunMap::walls)
      .field("floorLayer", &RunMap::floorLayer)
      .op("Open", &RunMap::Open)
      .op("Close", &RunMap::Close);
}

}  // namespace game

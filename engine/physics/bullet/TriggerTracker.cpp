/*
 * Turns the broadphase's overlapping pairs into sorted lists of trigger overlaps that began and
 * ended. Each update confirms the candidates by shape, compares the sorted result with the
 * previous one and then replaces it. Answers for pairs without a dynamic body are carried over
 * between updates, keyed by ids and checked against both bodies' revisions. A body that leaves has
 * its overlaps moved aside, and the next update reports them as ended.
 */
#include "engine/physics/bullet/TriggerTracker.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <tuple>

#include "engine/physics/bullet/Body.h"
#include "engine/physics/bullet/ShapeOverlap.h"

namespace engine {
namespace {

// The one order used for sorting, set_difference and the published lists; changing it in one place
// alone would break the comparisons.
bool before(const TriggerPair& a, const TriggerPair& b) {
  return std::tie(a.trigger, a.other) < std::tie(b.trigger, b.other);
}

// Gives a pair one form whichever way round the broadphase lists it, so it compares equal from
// step to step. Two triggers with ids 7 and 3 become {3, 7}; otherwise the trigger comes first. At
// least one of the two must be a trigger, which update checks.
TriggerPair makePair(const Body& a, const Body& b) {
  const bool aFirst = a.isTrigger() && (!b.isTrigger() || a.id() < b.id());
  const Body& trigger = aFirst ? a : b;
  const Body& other = aFirst ? b : a;
  return {trigger.id(), other.id()};
}

struct TouchTest : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet can report points that are still slightly apart, with a positive distance; those do
    // not count as touching.
    if (point.getDistance() <= 0) touching = true;
    return 0;
  }
};

bool touch(btCollisionWorld& world, Body& a, Body& b) {
  // An empty optional means there is no exact answer for these shapes, not that they are apart, so
  // Bullet's contact test decides.
  if (const std::optional<bool> exact = exactOverlap(a.object(), b.object())) return *exact;
  TouchTest test;
  world.contactPairTest(&a.object(), &b.object(), test);
  return test.touching;
}

// Both inputs must already be sorted by before.
std::vector<TriggerPair> difference(const std::vector<TriggerPair>& a, const std::vector<TriggerPair>& b) {
  std::vector<TriggerPair> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out), before);
  return out;
}

auto naming(BodyId body) {
  return [body](const TriggerPair& pair) { return pair.trigger == body || pair.other == body; };
}

}  // namespace

bool TriggerTracker::byIds(const Tested& x, const Tested& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); }

bool TriggerTracker::touching(btCollisionWorld& world, Body& a, Body& b) {
  // Bodies moved by the simulation are tested afresh at each update and never enter the cache.
  if (a.isDynamic() || b.isDynamic()) return touch(world, a, b);
  const Tested key{a.id(), b.id(), a.revision(), b.revision(), false};
  // Relies on tested_ being sorted by byIds, which update sees to. The ids are compared in the
  // order given, so a pair listed the other way round is simply tested again.
  auto last = std::lower_bound(tested_.begin(), tested_.end(), key, byIds);
  const bool same = last != tested_.end() && last->a == key.a && last->b == key.b && last->revisionA == key.revisionA &&
                    last->revisionB == key.revisionB;
  Tested now = key;
  now.touching = same ? last->touching : touch(world, a, b);
  // Recorded even when the answer was reused, since testedNow_ replaces tested_ and a pair left
  // out would lose its answer.
  testedNow_.push_back(now);
  return now.touching;
}

void TriggerTracker::update(btCollisionWorld& world) {
  std::vector<TriggerPair> now;
  const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    Body& a = Body::of(static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
    Body& b = Body::of(static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
    if ((a.isTrigger() || b.isTrigger()) && touching(world, a, b)) now.push_back(makePair(a, b));
  }
  std::sort(testedNow_.begin(), testedNow_.end(), byIds);
  // Pairs whose boxes no longer overlap drop out of the cache here, because only this update's
  // answers are kept.
  std::swap(tested_, testedNow_);
  testedNow_.clear();
  std::sort(now.begin(), now.end(), before);
  now.erase(std::unique(now.begin(), now.end()), now.end());

  // Both differences need the old touching_, so it is replaced last.
  events_.began = difference(now, touching_);
  events_.ended = difference(touching_, now);
  // These pairs were already taken out of touching_, so the difference above cannot see them. If
  // such a body is back and touching by now, its pair is reported both as ended and as begun.
  events_.ended.insert(events_.ended.end(), pendingEnds_.begin(), pendingEnds_.end());
  std::sort(events_.ended.begin(), events_.ended.end(), before);
  pendingEnds_.clear();
  touching_ = std::move(now);
}

std::vector<TriggerPair> TriggerTracker::overlapsOf(BodyId body) const {
  std::vector<TriggerPair> out;
  std::copy_if(touching_.begin(), touching_.end(), std::back_inserter(out), naming(body));
  return out;
}

void TriggerTracker::bodyLeaving(const Body& body) {
  const auto leaving = naming(body.id());
  std::copy_if(touching_.begin(), touching_.end(), std::back_inserter(pendingEnds_), leaving);
  std::erase_if(touching_, leaving);
  // Back in the world, it is tested afresh.
  std::erase_if(tested_, [&](const Tested& t) { return t.a == body.id() || t.b == body.id(); });
}

}  // namespace engine

/*
 * Updates a moved body's box with Bullet's own pair search held back, then offers the cache a pair
 * for each listed partner whose leaf overlaps it.
 */
#include "engine/physics/bullet/PartnerPairs.h"

#include <algorithm>

#include "engine/physics/bullet/Body.h"

namespace engine {
namespace {

bool isPartner(const Body& body) { return body.isTrigger() || body.isDynamic(); }

btDbvtProxy& proxyOf(Body& body) { return *static_cast<btDbvtProxy*>(body.object().getBroadphaseHandle()); }

}  // namespace

void PartnerPairs::entered(Body& body) {
  if (isPartner(body)) partners_.push_back(&body);
}

// Must run before the body is destroyed, since later moves dereference the listed pointers.
void PartnerPairs::left(const Body& body) { std::erase(partners_, &body); }

void PartnerPairs::moved(btCollisionWorld& world, Body& body) {
  if (isPartner(body)) {
    world.updateSingleAabb(&body.object());
    return;
  }
  btDbvtProxy& proxy = proxyOf(body);
  // Bullet looks for pairs when the leaf left the still tree or outgrew
  // its margin; it counts those updates.
  const bool wasStill = proxy.stage == btDbvtBroadphase::STAGECOUNT;
  const unsigned updates = broadphase_.m_updates_done;
  // While this is set, Bullet updates the leaf but skips its immediate tree walk; partners' own
  // moves need it cleared again.
  broadphase_.m_deferedcollide = true;
  world.updateSingleAabb(&body.object());
  broadphase_.m_deferedcollide = false;
  // The leaf kept its enlarged box, so this move brings no new overlaps.
  if (!wasStill && broadphase_.m_updates_done == updates) return;
  for (Body* partner : partners_) {
    btDbvtProxy& other = proxyOf(*partner);
    if (!Intersect(other.leaf->volume, proxy.leaf->volume)) continue;
    broadphase_.m_paircache->addOverlappingPair(&other, &proxy);
    ++broadphase_.m_newpairs;
  }
}

}  // namespace engine

#pragma once
// Private to engine-physics: Bullet's dispatcher, whose step leaves out the
// contacts of pairs with a trigger. Nothing pushes through a trigger, and
// the TriggerTracker tests those pairs itself after each step, so working
// out their contacts during the step as well would be done twice.
#include <btBulletCollisionCommon.h>

namespace engine {

class ContactDispatcher : public btCollisionDispatcher {
 public:
  explicit ContactDispatcher(btCollisionConfiguration* configuration);

 private:
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};

}  // namespace engine

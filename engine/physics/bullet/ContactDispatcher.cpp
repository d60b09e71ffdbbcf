#include "engine/physics/bullet/ContactDispatcher.h"

namespace engine {

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
  setNearCallback(&ContactDispatcher::nearCallback);
}

// Only the step goes through here; contact tests asked for by name still
// see triggers.
void ContactDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->hasContactResponse() || !b->hasContactResponse()) return;
  defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine

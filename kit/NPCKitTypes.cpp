/*
 * Registers the NPC components and the player parts that go with them in one call, passing the
 * same registry to each class.
 */
#include "kit/NPCKitTypes.h"

#include "kit/MoveTrigger.h"
#include "kit/NPCAttack.h"
#include "kit/NPCDamage.h"
#include "kit/NPCRegistry.h"
#include "kit/NPCSpawner.h"
#include "kit/ObjectCarry.h"
#include "kit/PlayerHealth.h"
#include "kit/PlayerUse.h"
#include "kit/PlayerWeapon.h"
#include "kit/WaypointGroup.h"

namespace kit {

// NPCBrain has no line here: its commands are pure virtual, so only a class derived from it can be
// created.
void registerNpcKitTypes(engine::TypeRegistry& r) {
  NPCRegistry::registerType(r);
  NPCAttack::registerType(r);
  NPCDamage::registerType(r);
  NPCSpawner::registerType(r);
  WaypointGroup::registerType(r);
  MoveTrigger::registerType(r);
  ObjectCarry::registerType(r);
  PlayerUse::registerType(r);
  PlayerWeapon::registerType(r);
  PlayerHealth::registerType(r);
}

}  // namespace kit

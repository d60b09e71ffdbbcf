/*
 * Gathers the registration of the character kit's components in one call, where each class adds
 * its own entry to the registry it is handed.
 */
#include "kit/KitTypes.h"

#include "kit/AimAndBob.h"
#include "kit/BodyMovement.h"
#include "kit/CameraAnimation.h"
#include "kit/CurrentWeapon.h"
#include "kit/InputState.h"
#include "kit/Look.h"
#include "kit/Player.h"
#include "kit/PlayerCharacter.h"
#include "kit/WeaponInventory.h"
#include "kit/WeaponSway.h"
#include "kit/WorldRecentre.h"

namespace kit {

// A component left out here is not added by this call, even if its class has a registerType().
void registerKitTypes(engine::TypeRegistry& r) {
  InputState::registerType(r);
  Player::registerType(r);
  BodyMovement::registerType(r);
  Look::registerType(r);
  AimAndBob::registerType(r);
  WeaponSway::registerType(r);
  WeaponInventory::registerType(r);
  CurrentWeapon::registerType(r);
  CameraAnimation::registerType(r);
  WorldRecentre::registerType(r);
  PlayerCharacter::registerType(r);
}

}  // namespace kit

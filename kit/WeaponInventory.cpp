/*
 * Collects the hand's props at start and switches between them by index. Every switch passes
 * through `selectWeapon`, which keeps the active object, the index, the public reference and the
 * switch time in step.
 */
#include "kit/WeaponInventory.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "kit/CurrentWeapon.h"
#include "kit/InputState.h"

namespace kit {

void WeaponInventory::start() {
  engine::Object* player = scene().findWithTag("Player");
  if (!player) throw engine::ContentError("WeaponInventory on '" + object().path() + "': no object tagged Player");
  input_ = &player->get<InputState>();
  // Children without a CurrentWeapon are skipped, so an index counts props, not children.
  for (auto& child : object().children())
    if (auto* w = child->getComponent<CurrentWeapon>()) weapons_.emplace_back(w);
  if (weapons_.empty())
    throw engine::ContentError("WeaponInventory on '" + object().path() + "': no child carries a CurrentWeapon");
  // Must follow the collecting loop, as the index refers to `weapons_`.
  selectWeapon(firstWeapon);
}

void WeaponInventory::update() {
  input_->refresh();
  offhandThrowActive = input_->grenadeHold;
}

// With three props, index 2 leads to 0. Needs `start` to have filled the list, or the modulo would
// divide by zero.
void WeaponInventory::NextWeapon() { selectWeapon((current_ + 1) % static_cast<int>(weapons_.size())); }

void WeaponInventory::selectWeapon(int index) {
  CurrentWeapon& chosen = *engine::at(weapons_, index, "weapons of the hand");
  for (auto& w : weapons_) w->object().setActive(w.get() == &chosen);
  current_ = index;
  CurrentWeaponBehaviorComponent = &chosen;
  switchTime = static_cast<float>(clock().time());
}

void WeaponInventory::registerType(engine::TypeRegistry& r) {
  r.add<WeaponInventory>("WeaponInventory")
      .field("firstWeapon", &WeaponInventory::firstWeapon)
      .op("NextWeapon", &WeaponInventory::NextWeapon);
}

}  // namespace kit

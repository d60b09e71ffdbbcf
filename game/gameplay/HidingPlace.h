#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace kit {
class Look;
}

namespace game {

// A place to hide (a wardrobe, a curtain, a cupboard), on the trigger in
// front of it: standing there, the task button offers it (the trigger's
// TaskLabel); a press puts the player `inside`, his body out of the
// physics, so her sight ray and her body meet the hiding place instead of
// him. Inside, `slats` and `shade` dim the view, `controls` (the stick and
// the stance buttons) are gone and the task button says `leaveLabel`; a
// press steps him out to `outside`. A pursuit that began before still
// runs to him and catches him there.
class HidingPlace : public engine::Component {
 public:
  engine::Ref<engine::Object> inside;
  engine::Ref<engine::Object> outside;
  engine::Ref<engine::Object> slats;
  engine::Ref<engine::Object> shade;
  // The player's eyes: the camera's pivot.
  engine::Ref<kit::Look> look;
  std::vector<engine::Ref<engine::Object>> controls;
  std::string leaveLabel = "LEAVE";

  bool hidden() const { return hidden_; }
  // Hides, or leaves when hidden.
  void Toggle();
  // Puts the controls it hides away again (remembering them for leaving):
  // whatever shows them while he hides, such as the end of a level's
  // opening, does not give the stick back.
  void keepControlsAway();

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  static void registerType(engine::TypeRegistry& r);

 private:
  void hide();
  void leave();
  void place(engine::Object& at);
  void setBody(bool on);

  bool hidden_ = false;
  std::vector<engine::Ref<engine::Object>> shown_;
};

}  // namespace game

#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

// What a press of a button does: call an operation of a component on an
// object (with an optional argument), or show or hide an object.
struct ButtonBinding {
  Ref<Object> object;
  std::string component;
  std::string op;
  OpArg arg;
  std::optional<bool> setActive;
};

template <> struct FieldCodec<ButtonBinding> {
  static std::string expected() { return "{\"object\", \"component\", \"op\"[, \"arg\"]} or {\"object\", \"active\"}"; }
  static void read(const nlohmann::json& j, ButtonBinding& b, FieldReader& r);
};

class Button : public Component {
 public:
  std::vector<ButtonBinding> onClick;
  Vec4 normalColor{1, 1, 1, 1};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool interactable() const { return interactable_; }
  // Traced as `interactable` when it changes.
  void setInteractable(bool on);
  bool pressed() const { return pressed_; }
  void setPressed(bool on) { pressed_ = on; }
  // Runs every binding in order, as a finger's click would.
  void click();

  static void registerType(TypeRegistry& r);

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine

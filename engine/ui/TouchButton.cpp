/*
 * Tracks which sources hold the button and passes their changes to the scene's input under the
 * button's name, with the source attached, so one source can let go while another still holds.
 */
#include "engine/ui/TouchButton.h"

#include "engine/core/Scene.h"

namespace engine {

void TouchButton::hold(int source, bool down) {
  bool was = holders_.count(source) > 0;
  if (down == was) return;
  if (down) holders_.insert(source);
  else holders_.erase(source);
  scene().input().setButton(button, down, source);
}

void TouchButton::releaseAll() {
  // Iterates over a copy, since hold() erases from holders_.
  auto holders = holders_;
  for (int source : holders) hold(source, false);
}

void TouchButton::registerType(TypeRegistry& reg) {
  auto b = reg.add<TouchButton>("TouchButton");
  commonFields(b)
      .field("button", &TouchButton::button)
      .field("label", &TouchButton::label)
      .field("fontSize", &TouchButton::fontSize)
      .check(
          [](TouchButton& t) -> std::string { return t.button.empty() ? "a touch button needs a button name" : ""; });
}

}  // namespace engine

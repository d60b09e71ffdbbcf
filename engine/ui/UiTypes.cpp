/*
 * Hands the registry to the static registerType of ten UI component classes in turn, Slider and
 * Sketch among them; a new UI component needs both its include and its call here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchButton.h"

namespace engine {

void registerUiTypes(TypeRegistry& r) {
  RectTransform::registerType(r);
  Canvas::registerType(r);
  Text::registerType(r);
  Image::registerType(r);
  Button::registerType(r);
  Joystick::registerType(r);
  LookArea::registerType(r);
  TouchButton::registerType(r);
  Slider::registerType(r);
  Sketch::registerType(r);
}

}  // namespace engine

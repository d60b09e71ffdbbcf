#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void registerUiTypes(TypeRegistry& r) {
  RectTransform::registerType(r);
  Canvas::registerType(r);
  Text::registerType(r);
  Image::registerType(r);
  Button::registerType(r);
}

}  // namespace engine

/*
 * Holds a text label's content, decides which string it lays out, and registers the loadable
 * fields of labels and images.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

void Text::setText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  scene().trace().emit("text", {{"obj", object().name()}, {"value", text_}});
}

// With "Hello" reserved, the content "Hel" lays out "Hello", while "Help" lays out itself. Empty
// content is a beginning of every string, so it lays out the reservation.
const std::string& Text::layout() const { return reserved_.starts_with(text_) ? reserved_ : text_; }

void Text::registerType(TypeRegistry& reg) {
  reg.add<Text>("Text")
      .field("text", &Text::text_)
      .field("color", &Text::color)
      .field("raycastTarget", &Text::raycastTarget)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("bold", &Text::bold);
}

void Image::registerType(TypeRegistry& reg) {
  reg.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget);
}

}  // namespace engine

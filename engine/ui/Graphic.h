#pragma once
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TypeRegistry;

// Something drawn on a canvas. A graphic with raycastTarget takes pointer
// hits, so a panel covers the buttons behind it.
class Graphic : public Component {
 public:
  Vec4 color{1, 1, 1, 1};
  bool raycastTarget = true;
};

class Text : public Graphic {
 public:
  int fontSize = 24;
  std::string alignment = "MiddleCenter";  // UpperLeft ... LowerRight
  bool wrap = true;
  bool bold = false;

  const std::string& text() const { return text_; }
  // Traced as `text` when the content changes.
  void setText(std::string value);
  // Text still to come, as typed text: while the content is a beginning of
  // `whole`, the label lays out `whole` and shows only the content, so each
  // character appears where it stays. Untraced; "" lays out the content.
  void reserveLayout(std::string whole) { reserved_ = std::move(whole); }
  // What the label lays out: the reserved text, or else the content.
  const std::string& layout() const;

  static void registerType(TypeRegistry& r);

 private:
  std::string text_;
  std::string reserved_;
};

class Image : public Graphic {
 public:
  Asset sprite;
  static void registerType(TypeRegistry& r);
};

}  // namespace engine

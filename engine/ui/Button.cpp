/*
 * Reads a button's click bindings from scene JSON and runs them on a click. A binding either shows
 * or hides an object or calls a named operation on one of its components. Reading checks the
 * JSON's shape at once and defers the check of component and operation, while click() looks the
 * component up by name afresh each time.
 */
#include "engine/ui/Button.h"

#include "engine/core/ContentError.h"
#include "engine/core/Scene.h"

namespace engine {

void FieldCodec<ButtonBinding>::read(const nlohmann::json& j, ButtonBinding& b, FieldReader& r) {
  if (!j.is_object() || !j.contains("object")) r.fail(expected(), j);
  r.enter("object");
  FieldCodec<Ref<Object>>::read(j["object"], b.object, r);
  r.leave();
  // When present, "active" decides the form: component, op and arg in the same entry are not read.
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) r.fail(expected(), j);
    b.setActive = j["active"].get<bool>();
    return;
  }
  if (!j.contains("component") || !j["component"].is_string() || !j.contains("op") || !j["op"].is_string())
    r.fail(expected(), j);
  b.component = j["component"].get<std::string>();
  b.op = j["op"].get<std::string>();
  if (j.contains("arg")) b.arg = j["arg"];
  // A misspelt component or operation is refused with the scene, not at
  // the first click.
  if (j["object"].is_string())
    r.deferComponent(
        j["object"].get<std::string>(), b.component,
        [op = b.op, type = b.component](Component* c) {
          if (!c->typeInfo() || !c->typeInfo()->op(op))
            throw ContentError("has no operation '" + op + "' on its " + type);
          return true;
        },
        b.component);
}

void Button::setInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  scene().trace().emit("interactable", {{"obj", object().name()}, {"on", on}});
}

void Button::click() {
  // Each binding gets its own guard call, so a return inside ends that binding and not the loop.
  for (const ButtonBinding& b : onClick) {
    scene().guard(this, "click", [&] {
      Object& target = *b.object;
      // Tests whether a value was given, not the value itself: {"active": false} enters here and
      // hides the object.
      if (b.setActive) {
        target.setActive(*b.setActive);
        return;
      }
      Component* c = target.componentByType(b.component);
      if (!c) throw ContentError("object '" + target.path() + "' has no component " + b.component);
      scene().callOperation(*c, b.op, b.arg);
    });
  }
}

void Button::registerType(TypeRegistry& reg) {
  // The interactable field is bound to the member itself, so loading it bypasses setInteractable
  // and emits no trace.
  reg.add<Button>("Button")
      .field("onClick", &Button::onClick)
      .field("interactable", &Button::interactable_)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .op("click", &Button::click);
}

}  // namespace engine

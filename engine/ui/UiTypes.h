#pragma once

namespace engine {

class TypeRegistry;

// Registers the UI components (RectTransform, Canvas, Text, Image, Button)
// and the touch controls (Joystick, LookArea, TouchButton).
void registerUiTypes(TypeRegistry& r);

}  // namespace engine

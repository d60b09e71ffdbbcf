#pragma once

namespace engine {

class TypeRegistry;

// Registers the UI components (RectTransform, Canvas, Text, Image, Button).
void registerUiTypes(TypeRegistry& r);

}  // namespace engine

#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Dresses the player's body in an outfit of the wardrobe: the colours of
// its shirt, trousers, cap and jacket materials, and whether its "Cap" and
// "Peak", "Glasses" and "Jacket" children show. On its first frame it wears
// the stored outfit. The materials are the player's own, shared by every
// copy of his body in the run.
class OutfitLook : public engine::Component {
 public:
  engine::Asset shirt;
  engine::Asset trousers;
  engine::Asset cap;
  engine::Asset jacket;

  void start() override;
  // Shows outfit `index` of the wardrobe (the default for none of them).
  void wear(int index);

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game

#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
class Material;
}

namespace game {

// Dresses the player's body in an outfit of the wardrobe: the colours of
// its shirt, trousers, cap and jacket materials, and whether its "Cap" and
// "Peak", "Glasses" and "Jacket" children show. On its first frame it wears
// the stored outfit. The body paints copies of those materials of its own,
// so the content's materials stay as their files say.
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

 private:
  void paint(const engine::Asset& material, const engine::Vec4& color);
  std::map<std::string, std::shared_ptr<engine::Material>> own_;
};

}  // namespace game

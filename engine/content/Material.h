#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

class Content;

// The look of a surface: a colour times an optional main texture. A
// material file, {"color": [r, g, b, a] or "#RRGGBB", "mainTexture":
// "textures/tv.png"}, is read once per run and shared: every renderer and
// every game field naming the same file holds the same material, so a change
// shows on all of them and lasts across scene loads.
class Material {
 public:
  Vec4 color{1, 1, 1, 1};
  Asset mainTexture;  // empty: colour only

  // The shared material of a content file. Throws ContentError naming the
  // file, the field and what was wrong.
  static std::shared_ptr<Material> load(Content& content, const std::string& path);
  // A material from the JSON of `file`, checking texture paths in `content`.
  static Material fromJson(const nlohmann::json& j, const std::string& file, Content& content);
};

}  // namespace engine

#pragma once
#include <string_view>

#include "engine/core/Object.h"

namespace engine {
class Scene;
class TypeRegistry;
}  // namespace engine

namespace game {

class SeenCue;
class SightLine;

// The teacher's sight: a single ray straight ahead along its object's
// forward axis. The player is seen only when nothing stands in between.
// The same ray shapes the corner view's sight line, and the sighting that
// starts a pursuit shows the cue and is traced as `seen`.
class LookForward : public engine::Component {
 public:
  // Any may be left unset. `line` is the corner view's; `mainLine` draws
  // the same ray faintly in the main view.
  engine::Ref<SightLine> line;
  engine::Ref<SightLine> mainLine;
  engine::Ref<SeenCue> cue;

  void fixedUpdate() override;

  static void registerType(engine::TypeRegistry& r);
};

// The teacher notices the player `distance` away, `by` "ray" (her sight ray met him) or "touch":
// the noticing that starts a pursuit is traced as `seen` and shows `cue`
// (when set); a pursuit under way goes on.
void noticePlayer(engine::Scene& scene, SeenCue* cue, float distance, std::string_view by);

}  // namespace game

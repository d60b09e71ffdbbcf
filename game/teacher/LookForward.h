#pragma once
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
struct RaycastHit;
}

namespace game {

class SeenCue;
class SightLine;

// The teacher's sight: a single ray straight ahead along its object's
// forward axis. The player is seen only when nothing stands in between.
// The same ray shapes the corner view's sight line, and the sighting that
// starts a pursuit shows the cue and is traced as `seen`.
class LookForward : public engine::Component {
 public:
  // Either may be left unset.
  engine::Ref<SightLine> line;
  engine::Ref<SeenCue> cue;

  void fixedUpdate() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  void see(const engine::RaycastHit& hit);
};

}  // namespace game

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animated.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/ObjectPose.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class TypeRegistry;

// The simple clip player as a component. Its clips are named after their
// files up to the first dot ("anim/lid-open.clip.json" is "lid-open");
// `clip` is the default one and may also appear in `clips`. With
// `playAutomatically` the default clip starts whenever the component is
// enabled. `loop` applies to every clip. The clips are read at scene load,
// or at first use when the component is made in code.
class Animation : public Animated {
 public:
  Asset clip;
  std::vector<Asset> clips;
  bool playAutomatically = true;
  bool loop = false;

  void onEnable() override;
  void animate(float dt) override;

  // Starts the default clip (an error when there is none) or a clip by name.
  void play();
  void play(const std::string& name);
  void stop();
  bool isPlaying();
  bool isPlaying(const std::string& name);

  // Loads the clips if not yet loaded; "" on success, else the reason.
  std::string load();
  // The name a clip file plays under.
  static std::string clipName(const std::string& path);

  static void registerType(TypeRegistry& r);

 private:
  LegacyAnimation& player();

  std::unique_ptr<LegacyAnimation> player_;
  std::unique_ptr<ObjectPose> pose_;
  std::string loadError_;
};

}  // namespace engine

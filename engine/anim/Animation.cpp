/*
 * Plays clips by name on an object. Loading is lazy: load() builds the player once, and each
 * playback call reaches it through player(), which turns a load error into an exception. Every
 * frame animate() advances the player and then writes its pose to the object.
 */
#include "engine/anim/Animation.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

std::string Animation::clipName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  return file.substr(0, file.find('.'));
}

std::string Animation::load() {
  // Success and failure are both remembered, so a broken clip is not read again each frame.
  if (player_ || !loadError_.empty()) return loadError_;
  // Filled aside and moved into player_ only when every clip has loaded, so a failure never leaves
  // a half-filled player.
  auto made = std::make_unique<LegacyAnimation>();
  std::vector<Asset> all = clips;
  if (!clip.empty()) all.push_back(clip);
  try {
    for (const Asset& a : all)
      if (!a.empty()) made->addClip(clipName(a.path), Clip::load(scene().content(), a.path), loop);
  } catch (const ContentError& e) {
    loadError_ = e.what();
    return loadError_;
  }
  player_ = std::move(made);
  return "";
}

LegacyAnimation& Animation::player() {
  std::string error = load();
  if (!error.empty()) throw ContentError(error);
  return *player_;
}

void Animation::onEnable() {
  Animated::onEnable();
  if (playAutomatically && !clip.empty()) play();
}

void Animation::animate(float dt) {
  // A broken clip was reported when it was loaded.
  if (!load().empty()) return;
  player_->advance(dt);
  // The pose is made at the first animated frame and reused afterwards.
  if (!pose_) pose_ = std::make_unique<ObjectPose>(*this);
  player_->sample(*pose_);
}

void Animation::play() {
  if (clip.empty()) throw ContentError("Animation on '" + object().name() + "' has no default clip");
  play(clipName(clip.path));
}

void Animation::play(const std::string& name) { player().play(name); }
void Animation::stop() { player().stop(); }
bool Animation::isPlaying() { return player().isPlaying(); }
bool Animation::isPlaying(const std::string& name) { return player().isPlaying(name); }

void Animation::registerType(TypeRegistry& r) {
  r.add<Animation>("Animation")
      .field("clip", &Animation::clip)
      .field("clips", &Animation::clips)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("loop", &Animation::loop)
      .op("play", static_cast<void (Animation::*)()>(&Animation::play))
      .op("stop", &Animation::stop)
      .check([](Animation& a) { return a.load(); });
}

}  // namespace engine

/*
 * Loads and shows a Facebook rewarded video in two separate steps. Load builds a new video with
 * the user id and currency as its reward data, and the loaded callback sets isLoaded_, which Show
 * requires. Completion and closing are logged, and closing also disposes of the video.
 */
#include "game/ads/FacebookRewardedHolder.h"

#include "adnet/FacebookRewardedVideo.h"
#include "adnet/Networks.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "game/ads/FacebookHolder.h"

namespace game {

// Needs the full FacebookRewardedVideo type, which the header of this holder is not the place to
// include.
FacebookRewardedHolder::~FacebookRewardedHolder() = default;

FacebookRewardedHolder* FacebookRewardedHolder::Instance(engine::Scene& scene) {
  return facebookHolder<FacebookRewardedHolder>(scene, "FacebookRewardedHolder", "the Facebook rewarded video request");
}

void FacebookRewardedHolder::awake() { recordFacebookHolder(*this); }

void FacebookRewardedHolder::onDestroy() { video_.reset(); }

void FacebookRewardedHolder::Load() {
  if (video_) video_->dispose();
  video_ = std::make_unique<adnet::FacebookRewardedVideo>(adnet::networks(scene()), placementId,
                                                          adnet::FacebookRewardData{userId, currency});
  video_->registerObject(object());
  // Handlers go on before the load starts, so that its outcome finds them in place.
  attachHandlers(*video_);
  video_->load();
}

void FacebookRewardedHolder::attachHandlers(adnet::FacebookRewardedVideo& v) {
  v.onLoaded = [this] { isLoaded_ = true; };
  v.onFailed = [this](const std::string& error) {
    scene().log().line("Rewarded video ad failed to load with error: " + error);
  };
  v.onCompleted = [this] { scene().log().line("Rewarded video ad completed."); };
  v.onClosed = [this, &v] {
    scene().log().line("Rewarded video ad closed.");
    // Only disposes; the object itself stays in video_ until the next Load or onDestroy.
    v.dispose();
  };
}

void FacebookRewardedHolder::Show() {
  // Too early a call does nothing and leaves no pending show. The flag is set only by a video that
  // Load created, so video_ is not null past this point.
  if (!isLoaded_) return;
  video_->show();
  isLoaded_ = false;
}

void FacebookRewardedHolder::registerType(engine::TypeRegistry& r) {
  r.add<FacebookRewardedHolder>("FacebookRewardedHolder")
      .field("placementId", &FacebookRewardedHolder::placementId)
      .field("userId", &FacebookRewardedHolder::userId)
      .field("currency", &FacebookRewardedHolder::currency)
      .op("Load", &FacebookRewardedHolder::Load)
      .op("Show", &FacebookRewardedHolder::Show);
}

}  // namespace game

/*
 * Creates and destroys a banner's view on demand, with `view_` as both handle and on-screen state;
 * repeating a state does nothing, and the destructor takes the view down.
 */
#include "adnet/BannerStrip.h"

#include "engine/core/Scene.h"

namespace adnet {

BannerStrip::BannerStrip(engine::Scene& scene, std::string label, StripPlace at)
    : scene_(scene), label_(std::move(label)), at_(at) {}

BannerStrip::~BannerStrip() { setOnScreen(false); }

void BannerStrip::setOnScreen(bool on) {
  if (on == static_cast<bool>(view_)) return;
  if (on) {
    view_ = engine::Ref<engine::Object>(&makeBannerView(scene_, label_, at_));
    return;
  }
  scene_.destroy(*view_);
  view_.reset();
}

}  // namespace adnet

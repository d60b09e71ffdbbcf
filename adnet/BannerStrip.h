#pragma once
#include <string>

#include "adnet/AdView.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace adnet {

// The strip a banner puts on screen while it is shown and has its ad.
class BannerStrip {
 public:
  BannerStrip(engine::Scene& scene, std::string label, StripPlace at);
  ~BannerStrip();
  BannerStrip(const BannerStrip&) = delete;
  BannerStrip& operator=(const BannerStrip&) = delete;

  void setOnScreen(bool on);
  // The strip's canvas object while on screen, else null.
  engine::Object* view() const { return view_.get(); }
  const StripPlace& place() const { return at_; }

 private:
  engine::Scene& scene_;
  std::string label_;
  StripPlace at_;
  engine::Ref<engine::Object> view_;
};

}  // namespace adnet

#pragma once
#include <set>
#include <string>

#include "engine/ui/TouchControl.h"

namespace engine {

// An on-screen button that holds a named virtual button ("Fire", "Jump",
// ...) down while a finger rests on it. Keys and pad buttons hold it through
// hold(), each as its own source.
class TouchButton : public TouchControl {
 public:
  std::string button = "Fire";
  std::string label;
  int fontSize = 22;

  void hold(int source, bool down);
  bool held() const override { return !holders_.empty(); }

  static void registerType(TypeRegistry& r);

 protected:
  void touch(std::optional<Vec2> at) override { hold(kTouchSource, at.has_value()); }
  void releaseAll() override;

 private:
  std::set<int> holders_;
};

}  // namespace engine

#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Named virtual buttons and axes. Every source of input (on-screen controls,
// keys routed through them, scripts, the autoplay bot) writes here; game
// code reads by name. `sample()` starts a frame: a press seen then holds for
// exactly that frame.
class Input {
 public:
  // Holds or releases a button for one source; the button is down while
  // any source holds it, and for at least the frame after it went down.
  void setButton(std::string_view name, bool down, int source = 0);
  // A press for exactly one frame (down at the next sample, up after it).
  void press(std::string_view name);
  // An axis value for one source; the axis reads the value of largest size.
  void setAxis(std::string_view name, float value, int source = 0);

  void sample();

  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  float getAxis(std::string_view name) const;
  void clear();

  // A pad rumble asked for by the game: strength 0..1 for `seconds`. The
  // window front-end passes it to every attached pad that can rumble; a
  // later request replaces one not yet passed on.
  struct Rumble {
    float strength = 0;
    float seconds = 0;
  };
  void rumble(float strength, float seconds) { rumble_ = {strength, seconds}; }
  // The request made since the last call, if any; clears it.
  std::optional<Rumble> takeRumble() { return std::exchange(rumble_, std::nullopt); }

 private:
  struct Button {
    unsigned holders = 0;  // bit per source
    bool pulse = false;
    bool down = false, was = false;
  };
  struct Axis {
    std::map<int, float> bySource;
    float value = 0;
  };
  std::map<std::string, Button, std::less<>> buttons_;
  std::map<std::string, Axis, std::less<>> axes_;
  std::optional<Rumble> rumble_;
};

}  // namespace engine

#pragma once
#include <string_view>

namespace engine {
class Scene;
}

namespace game {

// The player's settings, each an integer in the settings store under its
// own name. Absent, a setting reads as its first value; a stored value out
// of its range reads as the nearest end of it.
enum class Setting {
  MusicVolume,      // percent, 0..100; first 100
  EffectsVolume,    // percent, 0..100; first 100
  LookSensitivity,  // percent, 25..300; first 100
  Captions,         // 0 or 1; first: on while sound is muted or the effects are at 0
  StepsArc,         // 0 or 1; first: as Captions reads
  Vibration,        // 0 or 1; first 1
  LeftHanded,       // 0 or 1; first 0
  LargeText,        // 0 or 1; first 0
  Quality,          // 0 auto, 1 high, 2 low; first 0
};

std::string_view settingKey(Setting s);
int readSetting(engine::Scene& scene, Setting s);
// Writes only a change from what it reads, held to the setting's range
// (traced as `prefs`).
void writeSetting(engine::Scene& scene, Setting s, int value);
inline bool settingOn(engine::Scene& scene, Setting s) { return readSetting(scene, s) != 0; }

// How much larger every text is with LargeText on.
constexpr float kLargeTextScale = 1.3f;

}  // namespace game

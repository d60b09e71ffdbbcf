#include "game/ui/Settings.h"

#include <algorithm>
#include <array>

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"

namespace game {

namespace {

struct Info {
  std::string_view key;
  int first, min, max;
};

constexpr int kFollowsSound = -1;  // a first value that depends on the sound

constexpr std::array<Info, 9> kInfo{{{"MusicVolume", 100, 0, 100},
                                     {"EffectsVolume", 100, 0, 100},
                                     {"LookSensitivity", 100, 25, 300},
                                     {"Captions", kFollowsSound, 0, 1},
                                     {"StepsArc", kFollowsSound, 0, 1},
                                     {"Vibration", 1, 0, 1},
                                     {"LeftHanded", 0, 0, 1},
                                     {"LargeText", 0, 0, 1},
                                     {"Quality", 0, 0, 2}}};

const Info& info(Setting s) { return kInfo[static_cast<size_t>(s)]; }

// A player who hears nothing has captions (and the steps arc) unless they
// chose otherwise.
int soundFollowingFirst(engine::Scene& scene) {
  auto* audio = scene.findService<engine::Audio>();
  bool muted = audio && audio->paused();
  return muted || readSetting(scene, Setting::EffectsVolume) == 0 ? 1 : 0;
}

}  // namespace

std::string_view settingKey(Setting s) { return info(s).key; }

int readSetting(engine::Scene& scene, Setting s) {
  const Info& i = info(s);
  const engine::Store& store = scene.store();
  if (!store.hasKey(i.key)) {
    if (s == Setting::StepsArc) return readSetting(scene, Setting::Captions);
    return i.first == kFollowsSound ? soundFollowingFirst(scene) : i.first;
  }
  // The look speed has always taken a stored 0 for no choice yet.
  if (s == Setting::LookSensitivity && store.getInt(i.key) <= 0) return i.first;
  return std::clamp(store.getInt(i.key), i.min, i.max);
}

void writeSetting(engine::Scene& scene, Setting s, int value) {
  const Info& i = info(s);
  value = std::clamp(value, i.min, i.max);
  // Only a choice is stored: a setting left at its first value stays absent.
  if (readSetting(scene, s) == value) return;
  scene.store().setInt(i.key, value);
}

}  // namespace game

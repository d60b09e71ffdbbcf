/*
 * Carries the stored settings to the objects that act on them. apply() reads every value afresh
 * from the store, so it can be repeated after any change, while applyVolumes() takes its
 * percentages from the caller and lets a volume be heard before it is stored.
 */
#include "game/ui/PlayerSettings.h"

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Ui.h"
#include "game/ui/HandedLayout.h"
#include "game/ui/LookSensitivity.h"
#include "game/ui/Settings.h"
#include "game/ui/StepsArc.h"

namespace game {

void PlayerSettings::start() { apply(); }

void PlayerSettings::apply() {
  engine::Scene& s = scene();
  applyVolumes(readSetting(s, Setting::MusicVolume), readSetting(s, Setting::EffectsVolume));
  // The scale is set in both cases, so turning LargeText off brings it back to 1.
  if (auto* ui = s.findService<engine::Ui>())
    ui->setTextScale(settingOn(s, Setting::LargeText) ? kLargeTextScale : 1.0f);
  if (look) look->reload();
  if (layout) layout->setLeftHanded(settingOn(s, Setting::LeftHanded));
  if (stepsArc) stepsArc->refresh();
}

void PlayerSettings::applyVolumes(int musicPercent, int effectsPercent) {
  if (auto* audio = scene().findService<engine::Audio>())
    audio->setGains(musicPercent / 100.0f, effectsPercent / 100.0f);
}

void PlayerSettings::registerType(engine::TypeRegistry& r) {
  r.add<PlayerSettings>("PlayerSettings")
      .field("look", &PlayerSettings::look)
      .field("layout", &PlayerSettings::layout)
      .field("stepsArc", &PlayerSettings::stepsArc);
}

}  // namespace game

/*
 * Ties the settings widgets to the stored settings. Enabling the screen loads the sliders from the
 * store; update() then plays the volumes live and waits for the release that stores all three
 * sliders. The buttons write their setting at once. After a write, showValues() reads the labels
 * back from the store, and where PlayerSettings must act, apply() is called after the write
 * because it reads the store too.
 */
#include "game/ui/SettingsScreen.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/ui/PlayerSettings.h"
#include "game/ui/Settings.h"

namespace game {

namespace {

// Rounds to the nearest percent rather than cutting off: 0.254 gives 25 and 0.256 gives 26.
int percent(const engine::Slider& s) { return static_cast<int>(std::lround(s.value() * 100.0f)); }

// Turns round what the setting reads as, stored or not: captions that are on only because sound is
// muted become a stored 0.
void flip(engine::Scene& scene, Setting s) { writeSetting(scene, s, settingOn(scene, s) ? 0 : 1); }

}  // namespace

void SettingsScreen::onEnable() {
  engine::Scene& s = scene();
  music->setValue(readSetting(s, Setting::MusicVolume) / 100.0f);
  effects->setValue(readSetting(s, Setting::EffectsVolume) / 100.0f);
  look->setValue(readSetting(s, Setting::LookSensitivity) / 100.0f);
  // Forgets a hold left from an earlier showing, which the first update() would otherwise take for
  // a release and store.
  wasHeld_ = false;
  showValues();
}

void SettingsScreen::update() {
  // Taken from the sliders, not the store, so the volumes are heard during a drag. The look speed
  // waits for storeSliders().
  if (settings) settings->applyVolumes(percent(*music), percent(*effects));
  bool held = music->held() || effects->held() || look->held();
  // True only in the frame where the last held slider is let go; with two held, releasing one
  // stores nothing yet.
  if (wasHeld_ && !held) storeSliders();
  wasHeld_ = held;
}

void SettingsScreen::storeSliders() {
  engine::Scene& s = scene();
  // All three are written whichever one moved, since writeSetting() skips a value equal to what is
  // already read.
  writeSetting(s, Setting::MusicVolume, percent(*music));
  writeSetting(s, Setting::EffectsVolume, percent(*effects));
  writeSetting(s, Setting::LookSensitivity, percent(*look));
  if (settings) settings->apply();
  showValues();  // captions follow a volume put to 0 until chosen
}

void SettingsScreen::ToggleCaptions() {
  flip(scene(), Setting::Captions);
  showValues();
}

void SettingsScreen::ToggleStepsArc() {
  flip(scene(), Setting::StepsArc);
  if (settings) settings->apply();
  showValues();
}

void SettingsScreen::ToggleVibration() {
  flip(scene(), Setting::Vibration);
  showValues();
}

void SettingsScreen::ToggleLeftHanded() {
  flip(scene(), Setting::LeftHanded);
  if (settings) settings->apply();
  showValues();
}

void SettingsScreen::ToggleLargeText() {
  flip(scene(), Setting::LargeText);
  if (settings) settings->apply();
  showValues();
}

void SettingsScreen::NextQuality() {
  // Steps 0, 1, 2 and back to 0, that is auto, high, low, auto.
  writeSetting(scene(), Setting::Quality, (readSetting(scene(), Setting::Quality) + 1) % 3);
  showValues();
}

// A slider let go in the same frame as the close still counts.
void SettingsScreen::Close() {
  storeSliders();
  object().setActive(false);
}

// Rewrites every label, not just the changed one, because settings without a stored choice follow
// others: the steps arc reads as captions do, and captions depend on the effects volume.
void SettingsScreen::showValues() {
  engine::Scene& s = scene();
  auto onOff = [&](engine::Text& t, Setting which) { t.setText(settingOn(s, which) ? onLabel : offLabel); };
  onOff(*captions, Setting::Captions);
  onOff(*stepsArc, Setting::StepsArc);
  onOff(*vibration, Setting::Vibration);
  onOff(*leftHanded, Setting::LeftHanded);
  onOff(*largeText, Setting::LargeText);
  // The setting is the index, so qualityLabels needs three entries in the order auto, high, low.
  quality->setText(engine::at(qualityLabels, readSetting(s, Setting::Quality), "SettingsScreen qualityLabels"));
}

void SettingsScreen::registerType(engine::TypeRegistry& r) {
  r.add<SettingsScreen>("SettingsScreen")
      .field("settings", &SettingsScreen::settings)
      .field("music", &SettingsScreen::music)
      .field("effects", &SettingsScreen::effects)
      .field("look", &SettingsScreen::look)
      .field("captions", &SettingsScreen::captions)
      .field("stepsArc", &SettingsScreen::stepsArc)
      .field("vibration", &SettingsScreen::vibration)
      .field("leftHanded", &SettingsScreen::leftHanded)
      .field("largeText", &SettingsScreen::largeText)
      .field("quality", &SettingsScreen::quality)
      .field("onLabel", &SettingsScreen::onLabel)
      .field("offLabel", &SettingsScreen::offLabel)
      .field("qualityLabels", &SettingsScreen::qualityLabels)
      .op("ToggleCaptions", &SettingsScreen::ToggleCaptions)
      .op("ToggleStepsArc", &SettingsScreen::ToggleStepsArc)
      .op("ToggleVibration", &SettingsScreen::ToggleVibration)
      .op("ToggleLeftHanded", &SettingsScreen::ToggleLeftHanded)
      .op("ToggleLargeText", &SettingsScreen::ToggleLargeText)
      .op("NextQuality", &SettingsScreen::NextQuality)
      .op("Close", &SettingsScreen::Close);
}

}  // namespace game

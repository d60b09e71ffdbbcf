/*
 * Sets up the main menu in one pass at start: store defaults, coin count, sound picture, exit
 * buttons and ads, in that order. After that the code runs only when a button operation, bound by
 * name in registerType, is called. Whether the menu has been shown before is kept in the scene's
 * run state rather than in the component, and whether sound is on is read from the audio service.
 */
#include "game/ui/MenuController.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "game/ads/AdsManager.h"
#include "game/gameplay/Progress.h"

namespace game {

namespace {

using progress::kCoins;
constexpr int kLevelSelectScene = 1;

// Whether the menu was already shown in this run: later displays earn an
// interstitial.
struct MenuRun {
  bool isBack = false;
};

}  // namespace

void MenuController::start() {
  // Time goes back to normal speed here, whatever scale was in force before the menu.
  clock().setTimeScale(1);
  engine::Store& store = scene().store();
  // This comes before the coins are read, so the count shown takes in whatever the defaults put in
  // the store.
  progress::giveDefaults(store, scene().log());
  coinsText->setText(std::to_string(store.getInt(kCoins)));
  // Sound stays paused across scene loads: the button must say so at once.
  showSoundState();
  if (!scene().platform().canQuit) hideExit();
  // Held by reference: the ad check below still sees the old value, and the assignment at the end
  // of start() changes the run state itself. The first display thus asks for the banner alone, the
  // second for an interstitial and then the banner.
  bool& isBack = scene().runState<MenuRun>().isBack;
  AdsManager* ads = AdsManager::Instance(scene());
  if (ads && isBack) ads->ShowInterstitail();
  if (ads) ads->showBanner();
  isBack = true;
}

void MenuController::hideExit() {
  // A name that is not found is passed over, so a menu with only one of the two still works.
  for (const char* name : {"ExitBt", "ExitCaption"})
    if (engine::Object* o = object().findChild(name)) o->setActive(false);
}

void MenuController::SoundToggle() {
  engine::Audio& audio = scene().service<engine::Audio>();
  audio.setPaused(!audio.paused());
  showSoundState();
}

void MenuController::showSoundState() { soundBtImg->sprite = scene().service<engine::Audio>().paused() ? off : on; }

void MenuController::Play() { scene().requestLoad(kLevelSelectScene); }

void MenuController::ExitYes() {
  // Saved before quitting, so that changes the store holds only in memory are written first.
  scene().store().save();
  scene().quit();
}

void MenuController::RateUs() { scene().openUrl(rateUsUrl); }

void MenuController::PrivacyPolicy() { scene().openUrl(privacyPolicyUrl); }

void MenuController::registerType(engine::TypeRegistry& r) {
  r.add<MenuController>("MenuController")
      .field("soundBtImg", &MenuController::soundBtImg)
      .field("on", &MenuController::on)
      .field("off", &MenuController::off)
      .field("coinsText", &MenuController::coinsText)
      .field("rateUsUrl", &MenuController::rateUsUrl)
      .field("privacyPolicyUrl", &MenuController::privacyPolicyUrl)
      .op("SoundToggle", &MenuController::SoundToggle)
      .op("Play", &MenuController::Play)
      .op("Exit", &MenuController::Exit)
      .op("ExitNo", &MenuController::ExitNo)
      .op("ExitYes", &MenuController::ExitYes)
      .op("MoreGames", &MenuController::MoreGames)
      .op("RateUs", &MenuController::RateUs)
      .op("PrivacyPolicy", &MenuController::PrivacyPolicy);
}

}  // namespace game

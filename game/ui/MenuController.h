#pragma once
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

// The main menu: shows the coins, shows the banner (and from the second
// display of a run on, an interstitial first), and runs the menu's buttons.
// Its object is activated only after the ad service was set up.
class MenuController : public engine::Component {
 public:
  engine::Ref<engine::Image> soundBtImg;
  engine::Asset on;
  engine::Asset off;
  engine::Ref<engine::Text> coinsText;
  std::string rateUsUrl;
  std::string privacyPolicyUrl;

  void start() override;
  void SoundToggle();
  void Play();
  // The exit panel is shown and hidden by the buttons' own bindings.
  void Exit() {}
  void ExitNo() {}
  void ExitYes();
  // What this button shows is scene content.
  void MoreGames() {}
  void RateUs();
  void PrivacyPolicy();

  static void registerType(engine::TypeRegistry& r);

 private:
  void showSoundState();
  // Where the program cannot stop itself, the menu shows no Exit.
  void hideExit();
};

}  // namespace game

/*
 * Fills one type registry with the components that make up the game. The work is delegated: a
 * class describes its own name, fields and operations in a static registerType, and this code only
 * passes the registry along. Three calls go to group functions instead, two in kit and one in
 * adnet, which take the same registry. Adding a component therefore takes two edits here, an
 * include and a call, while renaming a field or an operation is done in the component's own
 * source.
 */
#include "game/GameTypes.h"

#include "adnet/AdScreen.h"
#include "game/ads/AdsManager.h"
#include "game/ads/FacebookBannerHolder.h"
#include "game/ads/FacebookInterstitialHolder.h"
#include "game/ads/FacebookRewardedHolder.h"
#include "game/ads/SwapAdIcons.h"
#include "game/ads/adInitialize.h"
#include "game/behaviours/ChangeCanvasMode.h"
#include "game/behaviours/Footsteps.h"
#include "game/behaviours/GiveDelay.h"
#include "game/behaviours/ObjectsOff.h"
#include "game/behaviours/ObjectsOnOff.h"
#include "game/behaviours/OffThis.h"
#include "game/behaviours/Indication.h"
#include "game/behaviours/OutfitLook.h"
#include "game/behaviours/Rotate.h"
#include "game/camera/CameraControl.h"
#include "game/camera/ClearView.h"
#include "game/camera/FrameHead.h"
#include "game/npc/AI.h"
#include "game/gameplay/GPController.h"
#include "game/gameplay/HidingPlace.h"
#include "game/gameplay/RunRecord.h"
#include "game/gameplay/StarRating.h"
#include "game/gameplay/TaskLabel.h"
#include "game/teacher/BodyContact.h"
#include "game/teacher/Level1.h"
#include "game/teacher/LookForward.h"
#include "game/teacher/SeenCue.h"
#include "game/teacher/SetTeacherDestination.h"
#include "game/teacher/SightLine.h"
#include "game/teacher/TriggerHandler.h"
#include "game/ui/Caption.h"
#include "game/ui/Captions.h"
#include "game/ui/HandedLayout.h"
#include "game/ui/CardStars.h"
#include "game/ui/HintCard.h"
#include "game/ui/LevelController.h"
#include "game/ui/LookSensitivity.h"
#include "game/ui/MenuController.h"
#include "game/ui/PlayerSettings.h"
#include "game/ui/RunMap.h"
#include "game/ui/SaveWarning.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/StepsArc.h"
#include "kit/NPCKitTypes.h"
#include "game/ui/TextTyping.h"
#include "game/ui/PortraitNotice.h"
#include "game/ui/StarTotal.h"
#include "game/ui/Timer.h"
#include "game/ui/Wardrobe.h"
#include "kit/KitTypes.h"

namespace game {

// Nothing is returned or collected here; the registry passed in is the only result. A component
// class without a call in this list gets no entry from this function, even if its header is
// included above.
void registerGameTypes(engine::TypeRegistry& r) {
  kit::registerKitTypes(r);
  CameraControl::registerType(r);
  PortraitNotice::registerType(r);
  ClearView::registerType(r);
  FrameHead::registerType(r);
  // The ad types of adnet come in through one group call; the game's own ad components follow one
  // by one.
  adnet::registerAdTypes(r);
  // Covers the operations of all networks at once: AdsManager is implemented in several sources
  // but has a single registerType.
  AdsManager::registerType(r);
  adInitialize::registerType(r);
  // The three Facebook holders share their code through function templates, not through a common
  // component class, so each one is registered separately with its own fields and operations.
  FacebookBannerHolder::registerType(r);
  FacebookInterstitialHolder::registerType(r);
  FacebookRewardedHolder::registerType(r);
  SwapAdIcons::registerType(r);
  ObjectsOff::registerType(r);
  ObjectsOnOff::registerType(r);
  OffThis::registerType(r);
  GiveDelay::registerType(r);
  ChangeCanvasMode::registerType(r);
  Rotate::registerType(r);
  Indication::registerType(r);
  OutfitLook::registerType(r);
  Footsteps::registerType(r);
  HintCard::registerType(r);
  CardStars::registerType(r);
  StarTotal::registerType(r);
  LevelController::registerType(r);
  MenuController::registerType(r);
  LookSensitivity::registerType(r);
  SaveWarning::registerType(r);
  Caption::registerType(r);
  Captions::registerType(r);
  HandedLayout::registerType(r);
  PlayerSettings::registerType(r);
  SettingsScreen::registerType(r);
  StepsArc::registerType(r);
  RunMap::registerType(r);
  // A second group call into kit, separate from registerKitTypes at the top; neither replaces the
  // other.
  kit::registerNpcKitTypes(r);
  AI::registerType(r);
  GPController::registerType(r);
  HidingPlace::registerType(r);
  RunRecord::registerType(r);
  StarRating::registerType(r);
  TaskLabel::registerType(r);
  Level1::registerType(r);
  BodyContact::registerType(r);
  LookForward::registerType(r);
  SeenCue::registerType(r);
  SightLine::registerType(r);
  SetTeacherDestination::registerType(r);
  TriggerHandler::registerType(r);
  Timer::registerType(r);
  Wardrobe::registerType(r);
  TextTyping::registerType(r);
}

}  // namespace game

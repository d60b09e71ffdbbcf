/*
 * Works out each frame whether the teacher's steps should be shown, and from where. update() gets
 * her speed from the change in position, her direction and distance from the player's view, and a
 * level that is 0 whenever the arc should be away. place() turns direction and level into the
 * glow's position and alpha, and tell() traces only notable changes. The setting is cached by
 * refresh(), so a change to it needs another call.
 */
#include "game/ui/StepsArc.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/ui/Settings.h"

namespace game {

namespace {

constexpr float kTellTurn = 10.0f;  // degrees
constexpr float kTellLevel = 0.1f;
constexpr float kFaintest = 0.25f;  // the glow's alpha at the edge of hearing
// Kept above 0, because place() and tell() take level 0 as no glow at all.
constexpr float kFaintestLevel = 0.01f;
constexpr float kEdgeMargin = 0.5f;  // of the glow's own size, kept inside the screen

// fmod keeps the sign of its input, so -30 stays -30 and needs the added 360 to become 330.
float wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

// The shorter way round between two directions: 350 and 10 are 20 degrees apart, not 340.
float turn(float a, float b) {
  float d = std::fabs(wrap360(a - b));
  return std::min(d, 360.0f - d);
}

}  // namespace

void StepsArc::start() {
  // Begins at her real position; otherwise the first update() would measure a jump from the origin
  // as walking.
  last_ = teacher->transform().position();
  refresh();
  place(0, 0);
}

void StepsArc::refresh() { on_ = settingOn(scene(), Setting::StepsArc); }

void StepsArc::update() {
  engine::Vec3 at = teacher->transform().position();
  float dt = clock().deltaTime();
  // A frozen frame (a pause) keeps what she was doing.
  if (dt > 0) walking_ = glm::length(engine::Vec3(at.x - last_.x, 0, at.z - last_.z)) / dt >= walkSpeed;
  last_ = at;
  engine::Transform& eye = view->transform();
  engine::Vec3 head = at + engine::Vec3(0, headHeight, 0);
  engine::Vec3 local = eye.inverseTransformDirection(head - eye.position());
  // Measured along the floor, so a difference in height does not count towards the range.
  float dist = glm::length(engine::Vec3(at.x, 0, at.z) - engine::Vec3(eye.position().x, 0, eye.position().z));
  bool playing = !controls || controls->activeInHierarchy();
  bool heard = on_ && playing && walking_ && dist <= range && teacher->activeInHierarchy() && !inView(head);
  // Heard at all, the glow shows, however faint.
  float level = heard ? std::clamp(1.0f - dist / range, kFaintestLevel, 1.0f) : 0.0f;
  // With x to the right and z ahead, this gives 0 in front, 90 to the right, 180 behind and 270 to
  // the left.
  float dir = wrap360(glm::degrees(std::atan2(local.x, local.z)));
  place(dir, level);
  tell(dir, level);
}

// On the picture and with nothing in between.
bool StepsArc::inView(engine::Vec3 head) const {
  const engine::Transform& eye = view->transform();
  engine::Vec3 local = eye.inverseTransformDirection(head - eye.position());
  // Behind the eye the divisions below would mirror her into the picture, and at 0 they would
  // divide by zero.
  if (local.z <= 0) return false;
  engine::Vec2 screen = scene().service<engine::Ui>().screenSize();
  // The picture's half height at distance 1; halfH widens it by the aspect ratio. At 60 degrees
  // and 16:9 these are about 0.58 and 1.03, and her head is on the picture while its sideways and
  // vertical slopes stay within them.
  float halfV = std::tan(glm::radians(view->fieldOfView) / 2);
  float halfH = halfV * (screen.y > 0 ? screen.x / screen.y : 1.0f);
  if (std::fabs(local.x / local.z) > halfH || std::fabs(local.y / local.z) > halfV) return false;
  return !scene().service<engine::Physics>().linecast(eye.position(), head, blockMask);
}

// The glow rides an oval just inside the screen's edges: straight ahead is
// the top, behind the bottom.
void StepsArc::place(float dir, float level) {
  dir_ = dir;
  level_ = level;
  arc->object().setActive(level > 0);
  if (level <= 0) return;
  // At 6 of 8 metres the level is 0.25, which gives an alpha of 0.25 + 0.75 * 0.25 = 0.4375.
  arc->color.a = kFaintest + (1 - kFaintest) * level;
  auto& r = arc->object().get<engine::RectTransform>();
  auto* canvas = arc->object().getComponentInParent<engine::Canvas>();
  engine::Vec2 screen = scene().service<engine::Ui>().screenSize();
  // Half the screen in canvas units, less half the glow: at 1920 by 1080, scale 1 and a glow of
  // 200 by 200, the oval's half axes are 860 and 440.
  engine::Vec2 half = screen / (2 * (canvas ? canvas->scaleFor(screen) : 1.0f)) - r.sizeDelta * kEdgeMargin;
  float a = glm::radians(dir);
  r.anchorMin = r.anchorMax = engine::Vec2(0.5f);
  r.anchoredPosition = {std::sin(a) * half.x, -std::cos(a) * half.y};
}

void StepsArc::tell(float dir, float level) {
  bool shown = level > 0, wasShown = toldLevel_ > 0;
  // Compares with the values last traced, not with the last frame, so a slow drift adds up until
  // it is reported. Appearing and going are traced at once.
  if (shown == wasShown && (!shown || (turn(dir, toldDir_) < kTellTurn && std::fabs(level - toldLevel_) < kTellLevel)))
    return;
  toldDir_ = dir;
  toldLevel_ = level;
  // The remainder is needed after rounding: 359.7 rounds to 360 and is traced as 0.
  scene().trace().emit("steps_arc", {{"dir", int(std::lround(dir)) % 360}, {"level", std::round(level * 100) / 100}});
}

void StepsArc::registerType(engine::TypeRegistry& r) {
  r.add<StepsArc>("StepsArc")
      .field("teacher", &StepsArc::teacher)
      .field("view", &StepsArc::view)
      .field("arc", &StepsArc::arc)
      .field("controls", &StepsArc::controls)
      .field("range", &StepsArc::range)
      .field("walkSpeed", &StepsArc::walkSpeed)
      .field("blockMask", &StepsArc::blockMask)
      .field("headHeight", &StepsArc::headHeight);
}

}  // namespace game

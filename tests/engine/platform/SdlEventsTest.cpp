/*
 * Hand-built SDL events go through translateEvent, and the engine event that comes back is
 * compared field by field, with no window or input device involved. An event the engine takes no
 * notice of comes back empty, which is how the tests check that touch twins, window moves and
 * clipboard updates are dropped. Each SDL_Event starts out zeroed, so a field that a test leaves
 * alone is 0.
 */
#include <gtest/gtest.h>

#include "engine/platform/SdlEvents.h"

namespace engine {
namespace {

// The scancode is looked up from the keycode, so the two fields agree whichever of them the
// translation reads.
SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  e.key.repeat = repeat;
  return e;
}

TEST(SdlEvents, KeysComeOutByName) {
  struct Case {
    SDL_Keycode code;
    const char* name;
  } cases[] = {{SDLK_w, "W"},           {SDLK_e, "E"},           {SDLK_c, "C"},
               {SDLK_ESCAPE, "Escape"}, {SDLK_RETURN, "Return"}, {SDLK_F3, "F3"},
               {SDLK_F11, "F11"},       {SDLK_SPACE, "Space"},   {SDLK_LSHIFT, "Left Shift"}};
  // Press and release must give the same name, or a key's release could not be matched to its
  // press.
  for (const Case& c : cases) {
    auto down = translateEvent(key(SDL_KEYDOWN, c.code));
    ASSERT_TRUE(down) << c.name;
    EXPECT_EQ(down->type, EventType::KeyDown);
    EXPECT_EQ(down->name, c.name);
    auto up = translateEvent(key(SDL_KEYUP, c.code));
    ASSERT_TRUE(up) << c.name;
    EXPECT_EQ(up->type, EventType::KeyUp);
    EXPECT_EQ(up->name, c.name);
  }
  EXPECT_TRUE(translateEvent(key(SDL_KEYDOWN, SDLK_w, true))->repeat);
  EXPECT_FALSE(translateEvent(key(SDL_KEYDOWN, SDLK_w, false))->repeat);
}

TEST(SdlEvents, MouseInWindowCoordinatesAndTouchTwinsDropped) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 100;
  e.button.y = 40;
  auto down = translateEvent(e);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, EventType::MouseDown);
  EXPECT_EQ(down->button, MouseButton::Right);
  EXPECT_EQ(down->position, glm::vec2(100, 40));

  // SDL marks mouse events it makes up from a touch with this id. The finger event arrives as
  // well, so letting both through would report one touch twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(translateEvent(e));

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 5;
  motion.motion.y = 6;
  motion.motion.xrel = -2;
  motion.motion.yrel = 3;
  auto move = translateEvent(motion);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->position, glm::vec2(5, 6));
  EXPECT_EQ(move->delta, glm::vec2(-2, 3));
  motion.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(translateEvent(motion));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  // Flipped means SDL reports the wheel with its sign reversed, so a y of 1 has to come out as -1.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(translateEvent(wheel)->delta, glm::vec2(0, -1));
}

TEST(SdlEvents, FingersKeepTheirIdAndNormalizedPosition) {
  const std::pair<Uint32, EventType> kinds[] = {{SDL_FINGERDOWN, EventType::FingerDown},
                                                {SDL_FINGERMOTION, EventType::FingerMove},
                                                {SDL_FINGERUP, EventType::FingerUp}};
  // Finger positions are fractions of the window, not pixels, and pass through unscaled. 0.25 and
  // 0.75 are exact in binary, so they can be compared with ==.
  for (auto [sdlType, ours] : kinds) {
    SDL_Event e{};
    e.type = sdlType;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    e.tfinger.dx = 0.01f;
    auto finger = translateEvent(e);
    ASSERT_TRUE(finger);
    EXPECT_EQ(finger->type, ours);
    EXPECT_EQ(finger->finger, 42);
    EXPECT_EQ(finger->position, glm::vec2(0.25f, 0.75f));
    EXPECT_FLOAT_EQ(finger->delta.x, 0.01f);
  }
}

TEST(SdlEvents, PadAxesAreScaledAndNamed) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 3;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The raw range is lopsided: -32768 / 32767 is -1.00003 and 32767 / 32768 is 0.99997. The
  // tolerance of 1e-4 accepts either divisor, and also 16384 / 32767 = 0.500015 for the half-way
  // value.
  const std::pair<Sint16, float> values[] = {{-32768, -1.0f}, {0, 0.0f}, {32767, 1.0f}, {16384, 0.5f}};
  for (auto [raw, scaled] : values) {
    e.caxis.value = raw;
    auto axis = translateEvent(e);
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->type, EventType::PadAxis);
    EXPECT_EQ(axis->name, "leftx");
    EXPECT_EQ(axis->pad, 3);
    EXPECT_NEAR(axis->value, scaled, 1e-4f) << raw;
  }

  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  auto pressed = translateEvent(button);
  ASSERT_TRUE(pressed);
  EXPECT_EQ(pressed->type, EventType::PadButtonDown);
  EXPECT_EQ(pressed->name, "start");
}

TEST(SdlEvents, WindowResizeAndCloseComeThroughOthersDoNot) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 800;
  e.window.data2 = 600;
  auto resize = translateEvent(e);
  ASSERT_TRUE(resize);
  EXPECT_EQ(resize->type, EventType::Resize);
  EXPECT_EQ(resize->windowSize, glm::ivec2(800, 600));

  // Closing the window and SDL_QUIT both end up as Quit, so callers have one event to handle.
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_EQ(translateEvent(e)->type, EventType::Quit);
  // The struct is reused and still holds 800 and 600, so the kind of window event alone must
  // decide that nothing comes out.
  e.window.event = SDL_WINDOWEVENT_MOVED;
  EXPECT_FALSE(translateEvent(e));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(translateEvent(quit)->type, EventType::Quit);
  SDL_Event other{};
  other.type = SDL_CLIPBOARDUPDATE;
  EXPECT_FALSE(translateEvent(other));
}

}  // namespace
}  // namespace engine

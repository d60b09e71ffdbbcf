/*
 * Checks that a real window from GlFixture has the requested size, a consistent pixel scale and a
 * quit request that arrives through polling.
 */
#include "engine/render/GlFixture.h"

namespace engine {
namespace {

class WindowTest : public GlFixture {};

TEST_F(WindowTest, HasTheAskedSizeAndAQuitComesThroughEvents) {
  EXPECT_EQ(window->size(), glm::ivec2(kWidth, kHeight));
  glm::ivec2 drawable = window->drawableSize();
  EXPECT_GE(drawable.x, kWidth);
  EXPECT_GE(drawable.y, kHeight);
  EXPECT_EQ(window->pixelScale(), glm::vec2(drawable) / glm::vec2(kWidth, kHeight));
  EXPECT_FALSE(window->videoDriver().empty());

  window->requestQuit();
  std::vector<PlatformEvent> events = window->pollEvents();
  bool quit = false;
  // Other events may be queued as well, so Quit is searched for at any position.
  for (const PlatformEvent& e : events) quit = quit || e.type == EventType::Quit;
  EXPECT_TRUE(quit);
}

}  // namespace
}  // namespace engine

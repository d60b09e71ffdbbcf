/*
 * Keeps a smoothed frame time and, while visible, shows it with the draw call count in an ImGui
 * window.
 */
#include "engine/render/DebugOverlay.h"

#include <imgui.h>

namespace engine {

void DebugOverlay::draw(float frameSeconds, int drawCalls) {
  // About a second's worth of frames at 60 fps dominates the average.
  constexpr float kWeight = 0.05f;
  // Zero means no average yet, so the first frame is taken whole. Later, 0.016 followed by a 0.036
  // frame gives 0.017.
  average_ = average_ == 0.0f ? frameSeconds : average_ + (frameSeconds - average_) * kWeight;
  if (!visible_) return;
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.6f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("debug", nullptr, flags)) {
    float fps = average_ > 0.0f ? 1.0f / average_ : 0.0f;
    ImGui::Text("%.0f fps", double(fps));
    ImGui::Text("%.2f ms / frame", double(average_ * 1000.0f));
    ImGui::Text("%d draw calls", drawCalls);
  }
  // ImGui wants End after Begin even when Begin returns false.
  ImGui::End();
}

}  // namespace engine

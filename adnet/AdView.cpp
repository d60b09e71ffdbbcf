/*
 * Builds the scene objects of a shown ad: a canvas root kept across scene loads, with images and
 * labels placed under it. A full-screen view also carries an AdScreen with the shown ad's id,
 * which its close button reaches by component name. The countdown label exists only in views built
 * with one, and showCountdown finds it by name to rewrite its text.
 */
#include "adnet/AdView.h"

#include "adnet/AdScreen.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace adnet {

namespace {

// Above every canvas of the game; full-screen ads above banners.
constexpr int kFullScreenOrder = 32000;
constexpr int kBannerOrder = 31000;

const engine::Vec4 kBackdrop{0.08f, 0.08f, 0.12f, 0.97f};
const engine::Vec4 kStrip{0.15f, 0.15f, 0.2f, 0.95f};
const engine::Vec4 kMark{1.0f, 0.8f, 0.1f, 1};
const engine::Vec4 kCloseColour{0.85f, 0.2f, 0.2f, 1};

engine::Object& canvasRoot(engine::Scene& scene, const char* name, int order) {
  engine::Object& root = scene.createObject(name);
  root.addComponent<engine::Canvas>().sortingOrder = order;
  // Without this a scene change would take the ad off screen while its timers in Networks still
  // run.
  scene.keepAcrossLoads(root);
  return root;
}

// Adds the RectTransform itself, so it is called once for an object. Anchors are fractions of the
// parent, size and offset are reference pixels.
engine::RectTransform& place(engine::Object& o, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                             engine::Vec2 size, engine::Vec2 offset = {0, 0}) {
  auto& rt = o.addComponent<engine::RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.sizeDelta = size;
  rt.anchoredPosition = offset;
  return rt;
}

// Anchors at both corners with a size delta of 0 give the parent's own rectangle.
void fillParent(engine::Object& o) { place(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}); }

engine::Text& label(engine::Scene& scene, engine::Object& parent, const char* name, const std::string& text,
                    int fontSize, engine::Vec4 colour) {
  engine::Object& o = scene.createObject(name, &parent);
  auto& t = o.addComponent<engine::Text>();
  t.fontSize = fontSize;
  t.color = colour;
  // Keeps the label from taking the click meant for the button under it.
  t.raycastTarget = false;
  t.setText(text);
  return t;
}

void closeButton(engine::Scene& scene, engine::Object& root) {
  engine::Object& bt = scene.createObject("AdCloseBt", &root);
  // Top right, since y runs down. In a 1280x720 canvas the button covers x 1192 to 1264 and y 16
  // to 88.
  place(bt, {1, 0}, {1, 0}, {1, 0}, {72, 72}, {-16, 16});
  bt.addComponent<engine::Image>().color = kCloseColour;
  auto& button = bt.addComponent<engine::Button>();
  engine::ButtonBinding close;
  close.object = engine::Ref<engine::Object>(&root);
  // The click is bound by name, so root needs an AdScreen and these strings must match its
  // registered names.
  close.component = "AdScreen";
  close.op = "Close";
  button.onClick.push_back(std::move(close));
  fillParent(label(scene, bt, "AdCloseText", "X", 40, {1, 1, 1, 1}).object());
}

}  // namespace

engine::Object& makeFullScreenView(engine::Scene& scene, const std::string& text, uint64_t shownId, bool countdown) {
  engine::Object& root = canvasRoot(scene, "AdFullScreen", kFullScreenOrder);
  root.addComponent<AdScreen>().shownId = shownId;

  engine::Object& backdrop = scene.createObject("AdBackdrop", &root);
  fillParent(backdrop);
  backdrop.addComponent<engine::Image>().color = kBackdrop;

  place(label(scene, root, "AdMark", "TEST AD", 72, kMark).object(), {0.5f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.5f},
        {900, 100});
  place(label(scene, root, "AdLabel", text, 32, {1, 1, 1, 1}).object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
        {900, 60});
  // Starts empty; Networks has showCountdown write the text as soon as the view is made.
  if (countdown)
    place(label(scene, root, "AdCountdown", "", 32, {1, 1, 1, 1}).object(), {0.5f, 0.7f}, {0.5f, 0.7f}, {0.5f, 0.5f},
          {900, 60});
  closeButton(scene, root);
  return root;
}

void showCountdown(engine::Object& view, int secondsLeft) {
  engine::Object* o = view.findChild("AdCountdown");
  if (!o) return;
  auto& t = o->get<engine::Text>();
  t.setText(secondsLeft > 0 ? "Reward in " + std::to_string(secondsLeft) + " s" : "Reward earned");
}

engine::Object& makeBannerView(engine::Scene& scene, const std::string& text, const StripPlace& at) {
  engine::Object& root = canvasRoot(scene, "AdBanner", kBannerOrder);
  engine::Object& strip = scene.createObject("AdStrip", &root);
  place(strip, at.anchorMin, at.anchorMax, at.pivot, at.size, at.offset);
  strip.addComponent<engine::Image>().color = kStrip;
  fillParent(label(scene, strip, "AdLabel", "TEST AD  " + text, 27, kMark).object());
  return root;
}

}  // namespace adnet

/*
 * Finds what lies under a point of the screen-space UI and turns queued pointer events and script
 * clicks into presses. The queue functions fill pending_, and input() drains it once a frame. A
 * pointer that goes down on a usable control or button gets an entry in presses_, which steers its
 * later moves and release to that target wherever the pointer is by then. Hit tests rebuild the
 * element list from the live canvases, so they follow the current layout.
 */
#include "engine/ui/Ui.h"

#include <algorithm>

#include "engine/core/LiveList.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchControl.h"

namespace engine {

// Lists a parent before its children, so a child counts as drawn over its parent. An inactive
// object takes its whole subtree out.
static void collect(Object& o, Canvas* canvas, std::vector<UiElement>& out) {
  if (!o.activeInHierarchy()) return;
  auto* rt = o.getComponent<RectTransform>();
  auto* g = o.getComponent<Graphic>();
  if (rt && (g || o.getComponent<Button>())) {
    Rect r = rt->screenRect();
    out.push_back({&o, canvas, r.min, r.max});
  }
  for (auto& ch : o.children()) collect(*ch, canvas, out);
}

std::vector<Canvas*> Ui::canvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : liveList<Canvas>(scene_).items()) {
    const Object& o = c->object();
    // A canvas under another one is left out because collect() already reaches its objects from
    // the outer canvas; listing it would add them twice.
    bool nested = o.parent() && o.parent()->getComponentInParent<Canvas>();
    if (!nested && c->isScreenSpace() && o.getComponent<Canvas>() == c) out.push_back(c);
  }
  // The sort must be stable to keep canvases of equal sortingOrder in list order.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<UiElement> Ui::elements() const {
  std::vector<UiElement> out;
  for (Canvas* c : canvases())
    for (auto& ch : c->object().children()) collect(*ch, c, out);
  return out;
}

Object* Ui::hit(Vec2 p) const {
  auto all = elements();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    auto* g = it->object->getComponent<Graphic>();
    // A Button without a Graphic is in the list but cannot be hit itself; a hit on a graphic below
    // it still climbs to it in pressableAt().
    if (!g || !g->enabled() || !g->raycastTarget) continue;
    if (p.x >= it->min.x && p.x <= it->max.x && p.y >= it->min.y && p.y <= it->max.y) return it->object;
  }
  return nullptr;
}

Component* Ui::pressableAt(Vec2 p) const {
  for (Object* o = hit(p); o; o = o->parent()) {
    // On an object with both, the touch control wins over the button.
    if (auto* c = o->getComponent<TouchControl>()) return c;
    if (auto* b = o->getComponent<Button>()) return b;
  }
  return nullptr;
}

bool Ui::adBlocks(const Component* c) const {
  if (!coveredByAd_) return false;
  Object* layer = adLayer_.get();
  // Without a layer the ad blocks everything, and a null component is blocked too, so a press on
  // empty space stops here as well.
  if (!c || !layer) return true;
  // The ad's own controls (its close button) stay usable.
  return &c->object() != layer && !c->object().isDescendantOf(*layer);
}

bool Ui::reachable(const Button& b) const {
  if (adBlocks(&b) || !b.isActiveAndEnabled() || !b.interactable()) return false;
  auto* rt = b.object().getComponent<RectTransform>();
  // Runs the same hit test as a finger, at the centre alone: a panel over just a corner does not
  // make the button unreachable.
  return rt && pressableAt(rt->screenRect().center()) == &b;
}

bool Ui::reachable(const TouchControl& c) const {
  if (adBlocks(&c) || !c.isActiveAndEnabled() || !c.interactable()) return false;
  auto* rt = c.object().getComponent<RectTransform>();
  return rt && pressableAt(rt->screenRect().center()) == &c;
}

Rect Ui::safeArea() const {
  Vec2 min{insets_.x, insets_.y};
  // Insets larger than the screen give an empty area at min, not a negative size.
  Vec2 max = glm::max(min, screen_ - Vec2(insets_.z, insets_.w));
  return {min, max};
}

Vec4 Ui::placedViewport(Vec4 rect) const {
  if (rect == Vec4(0, 0, 1, 1) || screen_.x <= 0 || screen_.y <= 0) return rect;
  Rect safe = safeArea();
  // Flips y, since viewports count from the bottom. On a 1000×500 screen with insets of 100 left
  // and 50 at the bottom, low is (0.1, 0.1) and size (0.9, 0.9), so the rect (0.5, 0, 0.5, 0.5)
  // becomes (0.55, 0.1, 0.45, 0.45).
  Vec2 low{safe.min.x / screen_.x, 1 - safe.max.y / screen_.y};
  Vec2 size = safe.size() / screen_;
  return {low + Vec2(rect.x, rect.y) * size, Vec2(rect.z, rect.w) * size};
}

ClickResult Ui::click(std::string_view name) {
  Object* o = scene_.find(name);
  if (adBlocks(o ? o->getComponent<Button>() : nullptr)) return {false, "covered by an ad"};
  if (!o) {
    bool exists = false;
    scene_.forEachObject([&](Object& x) { exists = exists || x.name() == name; });
    return {false, exists ? "inactive" : "no object named '" + std::string(name) + "'"};
  }
  auto* b = o->getComponent<Button>();
  if (!b) return {false, "not a button"};
  if (!b->enabled()) return {false, "button disabled"};
  if (!b->interactable()) return {false, "not interactable"};
  b->click();
  return {true, ""};
}

void Ui::setCoveredByAd(bool on, Object* layer) {
  coveredByAd_ = on;
  adLayer_ = Ref<Object>(layer);
}

void Ui::queueClick(std::string name, std::function<void(const ClickResult&)> done) {
  pending_.push_back({std::move(name), std::move(done), 0, {}, Phase::Up});
}

void Ui::queuePointer(int pointerId, Vec2 screen, bool down) {
  pending_.push_back({{}, {}, pointerId, screen, down ? Phase::Down : Phase::Up});
}

void Ui::queuePointerMove(int pointerId, Vec2 screen) { pending_.push_back({{}, {}, pointerId, screen, Phase::Move}); }

void Ui::input() {
  // Takes the queue away before running it, so whatever a callback queues waits for the next pass
  // instead of growing the vector being looped over.
  auto batch = std::move(pending_);
  pending_.clear();
  for (auto& p : batch) {
    if (p.done) p.done(click(p.click));
    else pointer(p.pointer, p.at, p.phase);
  }
}

void Ui::pointerDown(int id, Vec2 at) {
  // A pointer seen going down twice lost its release somewhere: let go of
  // its old press first, without a click.
  cancel(id);
  Component* target = pressableAt(at);
  if (adBlocks(target)) return;
  if (auto* c = dynamic_cast<TouchControl*>(target)) {
    if (c->isActiveAndEnabled() && c->interactable() && c->grab(id, at)) presses_.push_back({id, Ref<Component>(c)});
    return;
  }
  // pressableAt() returns a TouchControl, a Button or null, so after the cast above failed this
  // static_cast is sound.
  auto* b = static_cast<Button*>(target);
  if (b && b->isActiveAndEnabled() && b->interactable()) {
    b->setPressed(true);
    presses_.push_back({id, Ref<Component>(b)});
  }
}

void Ui::cancel(int id) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [id](const Press& p) { return p.pointer == id; });
  if (it == presses_.end()) return;
  Component* target = it->target.get();
  // The entry goes before the target is told, so the iterator is no longer needed when letGo() or
  // setPressed() runs.
  presses_.erase(it);
  if (auto* c = dynamic_cast<TouchControl*>(target)) c->letGo(id);
  else if (auto* b = static_cast<Button*>(target)) b->setPressed(false);
}

void Ui::pointer(int id, Vec2 at, Phase phase) {
  if (phase == Phase::Down) return pointerDown(id, at);
  auto it = std::find_if(presses_.begin(), presses_.end(), [id](const Press& p) { return p.pointer == id; });
  // Moves and releases of a pointer that pressed nothing end here.
  if (it == presses_.end()) return;
  Component* target = it->target.get();
  if (phase == Phase::Up) presses_.erase(it);
  if (auto* c = dynamic_cast<TouchControl*>(target)) {
    if (phase == Phase::Move) c->drag(id, at);
    else c->letGo(id);
  } else if (auto* b = static_cast<Button*>(target); b && phase == Phase::Up) {
    // A click is a press and a release over the same button.
    b->setPressed(false);
    // Tests again at the release point, as a panel or an ad may have come up since the press, or
    // the finger slid off; the button is then released without a click.
    if (!adBlocks(b) && pressableAt(at) == b && b->interactable() && b->isActiveAndEnabled()) b->click();
  }
}

void installUi(Scene& scene) { scene.addService(std::make_unique<Ui>(scene)); }

}  // namespace engine

/*
 * Turns a live scene into calls on the Renderer for the 3D frame and on the UiPainter for what
 * lies over it. For the frame, mesh renderers and lights are gathered once and each camera that is
 * not hidden by a later one draws the share its layers let through. The UI pass sends each element
 * down a branch chosen by its graphic's type. Both passes get textures through the same cache, and
 * a set of failed keys keeps a broken asset from being reported again. A mesh with baked light
 * takes the place of the plain one when the scene has a bake for it.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/content/Material.h"
#include "engine/core/Camera.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Light.h"
#include "engine/core/LiveList.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/render/LabelStack.h"
#include "engine/render/MeshFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenProjection.h"
#include "engine/render/StillLight.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

// Any unknown flag reads as a colour clear. That matters beyond the look, because paintedOver lets
// only a colour clear hide the views before it.
ClearMode clearMode(const std::string& flags) {
  if (flags == "Depth") return ClearMode::DepthOnly;
  if (flags == "Nothing") return ClearMode::Nothing;
  return ClearMode::Colour;  // SolidColor, and Skybox for want of a sky
}

// Shared by drawCameras and drawDebug, so debug shapes are projected with the same viewport and
// field of view as the picture they lie on.
CameraView viewOf(const Camera& camera, const Ui& ui) {
  CameraView view;
  view.position = camera.transform().position();
  view.rotation = camera.transform().rotation();
  view.fieldOfView = camera.fieldOfView;
  view.nearClip = camera.nearClipPlane;
  view.farClip = camera.farClipPlane;
  view.clear = clearMode(camera.clearFlags);
  view.clearColour = camera.backgroundColor;
  view.depth = camera.depth;
  view.viewport = ui.placedViewport(camera.rect);
  return view;
}

// The colour a button lends the graphic on its own object.
Vec4 buttonTint(const Object& object) {
  // White leaves a colour as it is when multiplied, so objects without an enabled button keep
  // their own. A locked button shows its disabled colour even if it still counts as pressed.
  const Button* button = object.getComponent<Button>();
  if (!button || !button->enabled()) return Vec4(1.0f);
  if (!button->interactable()) return button->disabledColor;
  return button->pressed() ? button->pressedColor : button->normalColor;
}

// "UpperLeft" ... "LowerRight"; anything else reads as centred.
TextStyle textStyle(const Text& text, float scale, Vec4 tint) {
  TextStyle style;
  style.size = float(text.fontSize) * scale;
  style.colour = text.color * tint;
  style.wrap = text.wrap;
  style.bold = text.bold;
  const std::string& a = text.alignment;
  // The two ends of the name are read apart, so "UpperLeft" is top and left, while a name with
  // only a known start keeps that row and is centred across.
  style.vertical = a.starts_with("Upper") ? VAlign::Top : a.starts_with("Lower") ? VAlign::Bottom : VAlign::Middle;
  style.horizontal = a.ends_with("Left") ? HAlign::Left : a.ends_with("Right") ? HAlign::Right : HAlign::Centre;
  return style;
}

// Large text grows a label only as far as its widest word still fits the
// label's width: a word is never broken for it, and nothing is drawn below
// its own size. `base` is the size without the text scale.
float grownSize(UiPainter& painter, const UiRect& rect, std::string_view text, TextStyle style, float base) {
  // Text that was not enlarged leaves here untouched, even if it is too wide: only growth is ever
  // taken back.
  if (style.size <= base) return style.size;
  // A label with room for one line (or one that may not wrap) keeps each
  // whole line on it; one that wraps keeps each word whole.
  bool oneLine = !style.wrap || rect.max.y - rect.min.y < 2 * style.size;
  // Each piece is measured unwrapped, or its width could never come out larger than the label's.
  // The style is a copy, so the caller's wrap setting stays.
  style.wrap = false;
  float widest = 0;
  // When no separator is left, find_first_of gives npos, which min turns into the text's end; the
  // step past it then ends the loop. Pieces of no length, as between two spaces, are not measured.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.find_first_of(oneLine ? "\n" : " \n", at), text.size());
    if (end > at) widest = std::max(widest, painter.measureText(rect, text.substr(at, end - at), style).x);
    at = end + 1;
  }
  // A hair of room spare, so rounding never breaks the word after all.
  float room = (rect.max.x - rect.min.x) * 0.97f;
  // With base 20, size 30 and a label 100 wide, the room is 97. A widest word of 120 gives 30 * 97
  // / 120 = 24.25; one of 200 would give 14.55 and so stays at 20.
  return widest <= room ? style.size : std::max(base, style.size * room / widest);
}

// A control's colour: brighter while something holds it, faint while locked.
Vec4 controlColour(const TouchControl& control) {
  Vec4 colour = control.color;
  // Locked wins over held.
  if (!control.interactable()) colour.a *= 0.4f;
  else if (control.held()) colour.a = std::min(1.0f, colour.a * 1.8f);
  return colour;
}

// The part of the frame a camera draws into: low corner, high corner.
std::pair<glm::vec2, glm::vec2> frameRect(const glm::vec4& viewport) {
  // Clamped to the frame, so a rect of (0.8, 0, 0.5, 1) ends at 1 rather than 1.3 and can still be
  // found covered by a full view.
  return {glm::clamp(glm::vec2(viewport), 0.0f, 1.0f),
          glm::clamp(glm::vec2(viewport) + glm::vec2(viewport.z, viewport.w), 0.0f, 1.0f)};
}

// A view that a later one clears over whole would cost a frame's shading
// for nothing: the opening views of a level cover the player's camera so.
bool paintedOver(const std::vector<Camera*>& cameras, std::size_t index) {
  auto [low, high] = frameRect(cameras[index]->rect);
  // Relies on the cameras being sorted by depth, as a later index is what paints over. One later
  // view must cover the whole rect by itself; two halves that cover it together do not count.
  for (std::size_t later = index + 1; later < cameras.size(); ++later) {
    // A view that clears depth or nothing lets the earlier picture show through between its
    // meshes, so the one below must still be drawn.
    if (clearMode(cameras[later]->clearFlags) != ClearMode::Colour) continue;
    auto [coverLow, coverHigh] = frameRect(cameras[later]->rect);
    if (glm::all(glm::lessThanEqual(coverLow, low)) && glm::all(glm::greaterThanEqual(coverHigh, high))) return true;
  }
  return false;
}

UiRect square(glm::vec2 centre, float radius) { return {centre - glm::vec2(radius), centre + glm::vec2(radius)}; }

}  // namespace

SceneRenderer::SceneRenderer(Renderer& renderer, UiPainter& painter) : renderer_(renderer), painter_(painter) {}

void SceneRenderer::drawCameras(Scene& scene) {
  std::vector<Camera*> cameras = Camera::allByDepth(scene);
  if (cameras.empty()) return;
  // Items and lights do not depend on the camera, so they are gathered once for all views; just
  // the layer filter runs for each. The list of shown items is cleared rather than rebuilt, to
  // reuse its memory.
  std::vector<Gathered> all = gatherItems(scene);
  Lights lights = gatherLights(scene);
  std::vector<DrawItem> shown;
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    if (paintedOver(cameras, i)) continue;
    Camera* camera = cameras[i];
    shown.clear();
    for (const Gathered& g : all)
      if (camera->showsLayer(g.layer)) shown.push_back(g.item);
    renderer_.drawView(viewOf(*camera, scene.service<Ui>()), shown, lights);
  }
}

std::vector<SceneRenderer::Gathered> SceneRenderer::gatherItems(Scene& scene) {
  std::vector<Gathered> items;
  // Must come before the loop: it empties the baked mesh cache when a new scene was built, and
  // that cache is keyed by renderer addresses which a new scene may use again.
  const StillLight* still = stillLightOf(scene);
  for (MeshRenderer* mesh : liveList<MeshRenderer>(scene).items()) {
    Object& o = mesh->object();
    Gathered g{{}, o.layer()};
    // The baked mesh is tried first and the plain one is loaded only when there is none. The baked
    // flag goes with the item so that the two can be told apart when drawn.
    g.item.mesh = still ? bakedMeshFor(*still, *mesh) : MeshId{};
    g.item.baked = bool(g.item.mesh);
    if (!g.item.baked) g.item.mesh = meshFor(*mesh);
    if (!g.item.mesh) continue;
    g.item.world = o.transform().localToWorld();
    try {
      Material& material = mesh->sharedMaterial();
      g.item.colour = material.color;
      // A texture that fails is caught inside textureFor and gives a null id, so the mesh is still
      // drawn in its plain colour. A material that fails lands in the catch below, and the mesh is
      // left out.
      if (!material.mainTexture.empty()) g.item.texture = textureFor(*mesh, material.mainTexture);
    } catch (const ContentError& e) {
      reportOnce(*mesh, "material:" + mesh->material.path, e.what());
      continue;
    }
    items.push_back(g);
  }
  return items;
}

Lights SceneRenderer::gatherLights(Scene& scene) const {
  Lights lights;
  lights.ambient = Vec3(0.0f);
  bool ambientSet = false;
  for (Light* light : liveList<Light>(scene).items()) addSceneLight(lights, *light, ambientSet);
  // The flag decides, not the colour, so an ambient light that is itself black is kept.
  if (!ambientSet) lights.ambient = defaultAmbient_;
  return lights;
}

MeshId SceneRenderer::meshFor(MeshRenderer& renderer) {
  const std::string& name = renderer.mesh;
  // Keyed by name, so renderers of the same mesh share one upload. Both this cache and the failed
  // set last as long as this object: a file that failed once is not tried again, even in the next
  // scene.
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  if (failed_.count("mesh:" + name)) return {};
  try {
    MeshId id = loadMesh(renderer);
    meshes_.emplace(name, id);
    return id;
  } catch (const ContentError& e) {
    reportOnce(renderer, "mesh:" + name, e.what());
    return {};
  }
}

const StillLight* SceneRenderer::stillLightOf(Scene& scene) {
  const StillLight* still = scene.findService<StillLight>();
  // The uploads in bakedUploads_ are kept on purpose, as their keys hold across scenes while
  // renderer pointers do not.
  if (still && still->serial() != bakedSerial_) {
    bakedMeshes_.clear();
    bakedSerial_ = still->serial();
  }
  return still;
}

MeshId SceneRenderer::bakedMeshFor(const StillLight& still, const MeshRenderer& renderer) {
  // A null id is cached too, so a renderer without a bake is looked up once for each scene built
  // rather than each frame.
  if (auto it = bakedMeshes_.find(&renderer); it != bakedMeshes_.end()) return it->second;
  MeshId id;
  if (const BakedMesh* baked = still.baked(renderer)) {
    // The key is the scene's bake hash and the mesh's index in it. A level built again with the
    // same still geometry finds its entry here and uploads nothing.
    auto [at, fresh] = bakedUploads_.try_emplace(baked->key);
    if (fresh) at->second = renderer_.uploadMesh(baked->mesh);
    id = at->second;
  }
  bakedMeshes_.emplace(&renderer, id);
  return id;
}

MeshId SceneRenderer::loadMesh(MeshRenderer& renderer) {
  const std::string& name = renderer.mesh;
  // An unknown built-in name throws ContentError as well, which meshFor catches and reports.
  if (MeshRenderer::isBuiltinMesh(name)) return renderer_.builtinMesh(name);
  MeshData data = meshFromJson(renderer.scene().content().readJson(name), name);
  try {
    return renderer_.uploadMesh(data);
  } catch (const ContentError& e) {
    // The upload sees mere data, so the file's name is put in front of its message here.
    throw ContentError(name + ": " + e.what());
  }
}

TextureId SceneRenderer::textureFor(Component& user, const Asset& texture) {
  if (auto it = textures_.find(texture.path); it != textures_.end()) return it->second;
  // Checked before the path is resolved, so a missing texture costs no file access in later
  // frames. Callers take the null id as a sign to paint a plain shape.
  if (failed_.count("texture:" + texture.path)) return {};
  try {
    TextureId id = renderer_.texture(user.scene().content().resolve(texture.path).string());
    textures_.emplace(texture.path, id);
    return id;
  } catch (const ContentError& e) {
    reportOnce(user, "texture:" + texture.path, e.what());
    return {};
  }
}

void SceneRenderer::reportOnce(Component& user, const std::string& key, const std::string& message) {
  // The insert both tests and marks the key. The kind in front, as in "mesh:" or "texture:", keeps
  // apart two assets of different kinds with one path, and the error goes to the first user that
  // met it.
  if (!failed_.insert(key).second) return;
  user.scene().reportError(&user, "draw", message);
}

void SceneRenderer::drawUi(Scene& scene) {
  for (const UiElement& element : scene.service<Ui>().elements()) drawElement(element, scene);
}

void SceneRenderer::drawDebug(Scene& scene) {
  const DebugDraw& shapes = scene.runState<DebugDraw>();
  Camera* camera = Camera::main(scene);
  if (!shapes.shown() || !camera) return;
  ScreenProjection screen(viewOf(*camera, scene.service<Ui>()), scene.service<Ui>().screenSize());
  // A line that crosses the near plane is cut there and drawn in part, while a sphere or label
  // whose centre is behind it is left out.
  for (const DebugDraw::Line& l : shapes.lines())
    if (auto s = screen.segment(l.from, l.to)) painter_.line(s->first, s->second, l.colour, 2.0f);
  // The floor of 2 keeps a distant sphere visible as a dot.
  for (const DebugDraw::Sphere& s : shapes.spheres())
    if (auto at = screen.point(s.centre))
      painter_.circle(*at, std::max(2.0f, screen.radius(s.centre, s.radius)), s.colour);
  TextStyle style;
  style.size = 16.0f;
  style.horizontal = HAlign::Centre;
  style.vertical = VAlign::Bottom;
  style.wrap = false;
  // NPCs close together would write their labels over each other: the
  // labels are stacked instead.
  std::vector<const DebugDraw::Label*> shown;
  std::vector<LabelBox> boxes;
  for (const DebugDraw::Label& l : shapes.labels()) {
    auto at = screen.point(l.at);
    if (!at) continue;
    // Room for measuring only, above the point: one at (300, 100) gives a box from (100, 60) to
    // (500, 100). The final place comes from stackLabels.
    UiRect room{*at - glm::vec2(200, 40), *at + glm::vec2(200, 0)};
    shown.push_back(&l);
    boxes.push_back({*at, painter_.measureText(room, l.text, style) + glm::vec2(6, 2)});
  }
  // The boxes and the shown labels are filled in step, so place i belongs to label i. A label
  // skipped above must be missing from both.
  std::vector<UiRect> places = stackLabels(boxes);
  for (size_t i = 0; i < shown.size(); ++i) {
    style.colour = shown[i]->colour;
    // The dark plate goes down first, so the text on it stays readable over a bright scene.
    painter_.fillRect(places[i], {0, 0, 0, 0.45f}, 3.0f);
    painter_.text(places[i], shown[i]->text, style);
  }
}

void SceneRenderer::drawElement(const UiElement& element, Scene& scene) {
  auto* graphic = element.object->getComponent<Graphic>();
  if (!graphic || !graphic->enabled()) return;
  // Touch controls are graphics too and are taken out first, as they use their own colour and not
  // the button tint.
  if (auto* control = dynamic_cast<TouchControl*>(graphic)) {
    drawControl(element, *control, scene);
    return;
  }
  UiRect rect{element.min, element.max};
  Vec4 tint = buttonTint(*element.object);
  if (auto* text = dynamic_cast<Text*>(graphic)) {
    const Ui& ui = scene.service<Ui>();
    float scale = element.canvas ? element.canvas->scaleFor(ui.safeArea().size()) : 1.0f;
    // With a font size of 20, a canvas scale of 2 and a text scale of 1.5, the style asks for 60
    // and the base is 40. The drawn size then lies between the two, depending on the widest word.
    TextStyle style = textStyle(*text, scale * ui.textScale(), tint);
    style.size = grownSize(painter_, rect, text->layout(), style, float(text->fontSize) * scale);
    // The size was worked out from layout(), the string painted here, so it does not change as
    // text() does.
    painter_.text(rect, text->layout(), style, text->text().size());
    return;
  }
  if (auto* sketch = dynamic_cast<Sketch*>(graphic)) {
    drawSketch(rect, *sketch, element.canvas ? element.canvas->scaleFor(scene.service<Ui>().safeArea().size()) : 1.0f);
    return;
  }
  auto* image = dynamic_cast<Image*>(graphic);
  // Any other kind of graphic draws nothing.
  if (!image) return;
  Vec4 colour = image->color * tint;
  TextureId sprite = image->sprite.empty() ? TextureId{} : textureFor(*image, image->sprite);
  if (sprite) painter_.image(rect, sprite, colour);
  else painter_.fillRect(rect, colour);
}

void SceneRenderer::drawSketch(const UiRect& rect, const Sketch& sketch, float scale) {
  // Sketch points are shares of the rect: in one from (100, 50) to (300, 150), the point (0.5,
  // 0.2) lands on (200, 70). Widths, radii and text sizes follow the canvas scale instead, so a
  // stretched rect does not thicken its lines.
  auto at = [&](Vec2 p) { return rect.min + p * (rect.max - rect.min); };
  for (const Sketch::Box& b : sketch.boxes) painter_.fillRect(UiRect{at(b.min), at(b.max)}, b.colour * sketch.color);
  for (const Sketch::Line& l : sketch.lines)
    painter_.line(at(l.from), at(l.to), l.colour * sketch.color, l.width * scale);
  for (const Sketch::Dot& d : sketch.dots) painter_.circle(at(d.at), d.radius * scale, d.colour * sketch.color);
  for (const Sketch::Label& l : sketch.labels) {
    TextStyle style;
    style.size = l.size * scale;
    style.colour = l.colour * sketch.color;
    style.vertical = VAlign::Middle;
    style.wrap = false;
    style.bold = true;
    Vec2 left = at(l.at);
    // The label starts at its point and is centred on it in height. At size 10 and point (200, 70)
    // its box runs from (200, 60) to (320, 80).
    painter_.text(UiRect{left - Vec2(0, style.size), left + Vec2(style.size * 12, style.size)}, l.text, style);
  }
}

void SceneRenderer::drawControl(const UiElement& element, TouchControl& control, Scene& scene) {
  UiRect rect{element.min, element.max};
  Vec4 colour = controlColour(control);
  glm::vec2 centre = (rect.min + rect.max) * 0.5f;
  glm::vec2 size = rect.max - rect.min;
  // Half the short side, so a round control stays round in a long rect and sits in its middle.
  float radius = std::min(size.x, size.y) * 0.5f;
  if (auto* stick = dynamic_cast<Joystick*>(&control)) {
    // The base is fainter than the knob, so the knob stands out on it.
    drawDisc(control, control.sprite, square(centre, radius), colour * Vec4(1, 1, 1, 0.6f));
    if (control.sprite.empty()) painter_.circle(centre, radius, colour, std::max(2.0f, radius * 0.04f));
    // With a radius of 100 and a knob size of 0.4 the knob's radius is 40 and its travel 60, so a
    // knob vector of length 1 just touches the base's edge.
    float knobRadius = radius * stick->knobSize;
    // The knob's y runs up the screen; its rim stays inside the base.
    glm::vec2 k = stick->knob() * (radius - knobRadius);
    drawDisc(control, stick->knobSprite, square(centre + glm::vec2(k.x, -k.y), knobRadius), colour);
    return;
  }
  if (auto* button = dynamic_cast<TouchButton*>(&control)) {
    drawDisc(control, control.sprite, square(centre, radius), colour);
    if (button->label.empty()) return;
    TextStyle style;
    const Ui& ui = scene.service<Ui>();
    float scale = element.canvas ? element.canvas->scaleFor(ui.safeArea().size()) : 1.0f;
    style.size = float(button->fontSize) * scale * ui.textScale();
    // The label is more solid than its disc but fades along with it: an alpha of 0.2 gives 0.5,
    // and from 0.4 up it is opaque.
    style.colour = {1, 1, 1, std::min(1.0f, colour.a * 2.5f)};
    style.horizontal = HAlign::Centre;
    style.vertical = VAlign::Middle;
    style.size = grownSize(painter_, rect, button->label, style, float(button->fontSize) * scale);
    painter_.text(rect, button->label, style);
    return;
  }
  if (auto* slider = dynamic_cast<Slider*>(&control)) {
    drawSlider(rect, *slider, colour);
    return;
  }
  // A look area shows only what its content gives it; by default nothing.
  TextureId sprite = control.sprite.empty() ? TextureId{} : textureFor(control, control.sprite);
  if (sprite) painter_.image(rect, sprite, colour);
  else painter_.fillRect(rect, colour);
}

// A rounded track, filled up to the knob, with the knob on it.
void SceneRenderer::drawSlider(const UiRect& rect, const Slider& slider, glm::vec4 colour) {
  // The track is shortened by the knob's radius at both ends, so the knob stays within the rect at
  // 0 and 1. For a rect 200 by 40 the track runs from x 20 to 180, and a fraction of 0.25 puts the
  // knob at 60.
  float height = rect.max.y - rect.min.y;
  float knob = height * 0.5f;
  float midY = (rect.min.y + rect.max.y) * 0.5f;
  UiRect track{{rect.min.x + knob, midY - height * 0.15f}, {rect.max.x - knob, midY + height * 0.15f}};
  float knobX = track.min.x + slider.fraction() * (track.max.x - track.min.x);
  float rounding = height * 0.15f;
  painter_.fillRect(track, colour * Vec4(0.35f, 0.35f, 0.4f, 1.0f), rounding);
  // The fill has a colour of its own but takes the control's alpha, so it fades with the rest
  // while locked.
  painter_.fillRect({track.min, {knobX, track.max.y}}, slider.fillColor * Vec4(1, 1, 1, colour.a), rounding);
  painter_.circle({knobX, midY}, knob, colour);
}

void SceneRenderer::drawDisc(Component& user, const Asset& sprite, const UiRect& rect, glm::vec4 colour) {
  TextureId texture = sprite.empty() ? TextureId{} : textureFor(user, sprite);
  if (texture) {
    painter_.image(rect, texture, colour);
    return;
  }
  // The radius comes from the width alone, so callers pass a square.
  painter_.circle((rect.min + rect.max) * 0.5f, (rect.max.x - rect.min.x) * 0.5f, colour);
}

}  // namespace engine

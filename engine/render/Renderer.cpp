#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <glm/gtc/matrix_access.hpp>

#include "engine/render/FlatFaces.h"
#include "engine/render/gl/Gl.h"

#include "engine/render/gl/LitShader.h"
#include "engine/render/gl/MeshStore.h"
#include "engine/render/gl/ScaledTarget.h"
#include "engine/render/gl/TextureStore.h"

namespace engine {
namespace {

// A box in world space.
struct Box {
  glm::vec3 low, high;
};

// Borrows the item from drawView's span and the mesh from the mesh store, so it must not be kept
// past that one drawView call.
struct Placed {
  const DrawItem* item;
  const GpuMesh* mesh;
  Box box;
  float distance;  // from the camera, for ordering the items
};

// The camera's normalized rect in pixels: x, y, width, height.
glm::ivec4 pixelRect(const glm::vec4& viewport, glm::ivec2 frame) {
  // Rounds the two edges, not the width, so that views sharing an edge leave no gap and do not
  // overlap. In a frame 101 wide, rects 0 to 0.3 and 0.3 to 1 become x 0 width 30 and x 30 width
  // 71. A rect wholly outside the frame clamps to zero size, which drawView skips.
  glm::vec2 low = glm::clamp(glm::vec2(viewport.x, viewport.y), 0.0f, 1.0f);
  glm::vec2 high = glm::clamp(glm::vec2(viewport.x + viewport.z, viewport.y + viewport.w), 0.0f, 1.0f);
  glm::ivec2 a = glm::ivec2(glm::round(low * glm::vec2(frame)));
  glm::ivec2 b = glm::ivec2(glm::round(high * glm::vec2(frame)));
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// The scissor rect must be set before this: glClear ignores the viewport and would otherwise wipe
// the views already drawn. Any other clear mode leaves both colour and depth of the earlier views
// in place.
void clearView(const CameraView& camera) {
  // glClear leaves depth alone while depth writes are masked off.
  glDepthMask(GL_TRUE);
  if (camera.clear == ClearMode::Colour) {
    const glm::vec4& c = camera.clearColour;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clear == ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}

// The world box around a mesh placed by `world`: it holds the mesh however
// the matrix turns, scales or shears it.
Box worldBox(const GpuMesh& mesh, const glm::mat4& world) {
  // The box's reach along a world axis is the sum of what each mesh axis can add to it, hence the
  // absolute values. A unit box turned 45 degrees about y reaches 0.354 + 0.354 = 0.707 along x
  // instead of 0.5.
  glm::vec3 centre = glm::vec3(world * glm::vec4((mesh.low + mesh.high) * 0.5f, 1.0f));
  glm::vec3 half = (mesh.high - mesh.low) * 0.5f;
  glm::vec3 reach = glm::abs(glm::vec3(world[0])) * half.x + glm::abs(glm::vec3(world[1])) * half.y +
                    glm::abs(glm::vec3(world[2])) * half.z;
  return {centre - reach, centre + reach};
}

// True when the box lies wholly beyond one of the planes that bound what
// the camera sees (viewProjection's clip volume).
bool outOfView(const glm::mat4& viewProjection, const Box& box) {
  // A point is in view when -w <= x, y, z <= w in clip space, so the fourth row plus or minus an
  // axis row gives the six planes. For x with side 1, the plane is w + x >= 0, the left edge.
  glm::vec4 w = glm::row(viewProjection, 3);
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {1.0f, -1.0f}) {
      glm::vec4 plane = w + side * glm::row(viewProjection, axis);
      glm::vec3 normal(plane);
      // The box's corner farthest along the plane's inside.
      glm::vec3 corner = glm::mix(box.low, box.high, glm::greaterThanEqual(normal, glm::vec3(0.0f)));
      // If even the corner farthest inside is beyond the plane, the whole box is. A box near a
      // corner of the view can be outside without lying beyond any single plane; it is kept and
      // costs one needless draw.
      if (glm::dot(normal, corner) + plane.w < 0.0f) return true;
    }
  return false;
}

// The point lights that reach a box, nearest first, at most the maximum.
std::vector<const PointLight*> reachingLights(const Lights& lights, const Box& box) {
  std::vector<std::pair<float, const PointLight*>> near;
  for (const PointLight& light : lights.points) {
    // Distance to the nearest point of the box, 0 for a light inside it. For a box from 0 to 1
    // along x and a light at x = 4, the gap is 3: a range of 3 drops the light, 3.5 keeps it.
    float gap = glm::distance(light.position, glm::clamp(light.position, box.low, box.high));
    if (gap < light.range) near.emplace_back(gap, &light);
  }
  auto count = std::min<std::size_t>(near.size(), Lights::kMaxPointLights);
  // Only the lights that will be used need ordering. The returned pointers refer into
  // lights.points and last no longer than it does.
  std::partial_sort(near.begin(), near.begin() + long(count), near.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const PointLight*> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(near[i].second);
  return out;
}

}  // namespace

// A view of a part of the frame, drawn apart so that its picture can be
// kept for the next frame.
struct Inset {
  glm::ivec4 rect;  // in the frame's pixels
  ScaledTarget target;
  long drawnAt = -2;   // the frame it was last drawn in
  bool shown = false;  // in this frame, drawn or kept
  bool kept = false;   // in this frame, its last picture shown again
};

struct Renderer::Impl {
  MeshStore meshes;
  TextureStore textures;
  LitShader shader;
  ScaledTarget scaled;
  // In the order they were first shown: later ones lie over earlier ones.
  std::vector<std::unique_ptr<Inset>> insets;
  // The inset the views are going into; none while they go to the frame.
  Inset* inset = nullptr;
  bool insetsEveryOther = false;
  long frameNumber = 0;
  float wantedScale = 1.0f;
  // Cleared when the driver could not draw offscreen.
  bool canScale = true;
  float scale = 1.0f;
  glm::ivec2 frame{0};
  // What the views are drawn into: the frame, or the scaled target.
  glm::ivec2 viewFrame{0};
  // The position of the view being drawn.
  glm::vec3 eye{0.0f};
  // Counts gather in current and are copied to last by endFrame, so stats() does not show a
  // half-drawn frame.
  RenderStats current, last;

  void drawItem(const Placed& placed, const Lights& lights) {
    const DrawItem& item = *placed.item;
    if (item.baked) {
      shader.setBakedItem(item.world, item.colour, bool(item.texture));
    } else {
      auto points = reachingLights(lights, placed.box);
      if (!points.empty()) {
        const ShownFaces shown(placed.mesh->faces, item.world, eye);
        std::erase_if(points, [&](const PointLight* light) { return !shown.litBy(light->position); });
      }
      shader.setItem(item.world, item.colour, bool(item.texture), points);
    }
    // The eye transform mirrors z, so front faces come out clockwise; a
    // mirroring world matrix turns them back.
    glFrontFace(glm::determinant(glm::mat3(item.world)) < 0 ? GL_CCW : GL_CW);
    if (item.texture) glBindTexture(GL_TEXTURE_2D, item.texture.value);
    glBindVertexArray(placed.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, placed.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++current.drawCalls;
  }

  void drawAll(std::vector<Placed>& opaque, std::vector<Placed>& blended, const Lights& lights) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Nearest first, so that the depth test turns away hidden pixels before
    // they are shaded.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
    for (const Placed& p : opaque) drawItem(p, lights);
    std::sort(blended.begin(), blended.end(), [](const Placed& a, const Placed& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Placed& p : blended) drawItem(p, lights);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

  Inset& insetAt(glm::ivec4 rect) {
    for (auto& i : insets)
      if (i->rect == rect) return *i;
    insets.push_back(std::make_unique<Inset>());
    insets.back()->rect = rect;
    return *insets.back();
  }

  // Binds what a view of that part of the frame is drawn into; where in it
  // the view goes, or an empty rect when the view is not drawn this frame.
  glm::ivec4 bindFor(const CameraView& camera) {
    const glm::ivec4 inFrame = pixelRect(camera.viewport, frame);
    if (inFrame.z <= 0 || inFrame.w <= 0) return {};
    const bool whole = inFrame == glm::ivec4(0, 0, frame);
    // A view that clears its own part begins an inset; views after it of
    // the same part and clearing no colour draw over it there.
    if (!whole && canScale && camera.clear == ClearMode::Colour) beginInset(insetAt(inFrame));
    else if (!inset || inset->rect != inFrame) inset = nullptr;
    if (inset && inset->kept) return {};
    if (!inset) {
      glBindFramebuffer(GL_FRAMEBUFFER, viewFrame == frame ? 0 : scaled.framebuffer());
      return pixelRect(camera.viewport, viewFrame);
    }
    const glm::ivec2 size = sizeOf(*inset);
    if (inset->target.bind(size)) return {0, 0, size};
    // No target for it: this and later frames draw every view in the frame.
    canScale = false;
    inset->shown = false;
    inset = nullptr;
    return bindFor(camera);
  }

  glm::ivec2 sizeOf(const Inset& part) const {
    return glm::max(glm::ivec2(glm::round(glm::vec2(part.rect.z, part.rect.w) * scale)), glm::ivec2(1));
  }

  void beginInset(Inset& part) {
    inset = &part;
    if (part.shown) return;  // a second view clearing the same part
    part.shown = true;
    // Kept only when it was drawn in the frame just before at this scale.
    part.kept = insetsEveryOther && part.drawnAt == frameNumber - 1 && part.target.size() == sizeOf(part);
    if (part.kept) ++current.keptViews;
    else part.drawnAt = frameNumber;
  }

  // Lays the insets shown this frame over it; those not shown are let go.
  void layInsets() {
    std::erase_if(insets, [](const auto& i) { return !i->shown; });
    for (auto& i : insets) {
      if (!i->target.blitTo(i->rect)) canScale = false;
      i->shown = i->kept = false;
    }
    inset = nullptr;
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

MeshId Renderer::builtinMesh(std::string_view name) { return impl_->meshes.builtin(name); }
MeshId Renderer::uploadMesh(const MeshData& mesh) { return impl_->meshes.upload(mesh); }
TextureId Renderer::texture(const std::string& path) { return impl_->textures.load(path); }
TextureId Renderer::uploadTexture(const Bitmap& image) { return impl_->textures.upload(image); }

void Renderer::setScale(float scale) { impl_->wantedScale = std::clamp(scale, 0.1f, 1.0f); }

void Renderer::setInsetsEveryOther(bool on) { impl_->insetsEveryOther = on; }

float Renderer::scale() const { return impl_->scale; }

void Renderer::beginFrame(int width, int height) {
  impl_->frame = {std::max(width, 0), std::max(height, 0)};
  ++impl_->frameNumber;
  impl_->current.views = impl_->current.keptViews = impl_->current.drawCalls = 0;
  impl_->current.drawnSizes.clear();
  glDisable(GL_SCISSOR_TEST);
  beginViews();
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::drawView(const CameraView& camera, std::span<const DrawItem> items, const Lights& lights) {
  glm::ivec4 rect = impl_->bindFor(camera);
  if (rect.z <= 0 || rect.w <= 0) return;
  ++impl_->current.views;
  impl_->current.drawnSizes.emplace_back(rect.z, rect.w);
  glViewport(rect.x, rect.y, rect.z, rect.w);
  glScissor(rect.x, rect.y, rect.z, rect.w);
  glEnable(GL_SCISSOR_TEST);
  clearView(camera);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE0);

  glm::mat4 viewProjection = projectionMatrix(camera, float(rect.z) / float(rect.w)) * viewMatrix(camera);
  impl_->shader.beginView(viewProjection, lights);
  impl_->eye = camera.position;
  std::vector<Placed> opaque, blended;
  for (const DrawItem& item : items) {
    const GpuMesh* mesh = impl_->meshes.find(item.mesh);
    if (!mesh) continue;
    Placed placed{&item, mesh, worldBox(*mesh, item.world), glm::distance(glm::vec3(item.world[3]), camera.position)};
    if (outOfView(viewProjection, placed.box)) continue;
    (item.colour.a < 1.0f ? blended : opaque).push_back(placed);
  }
  impl_->drawAll(opaque, blended, lights);
}

// Binds where the views go: the frame, or the scaled target.
void Renderer::beginViews() {
  Impl& r = *impl_;
  r.scale = r.canScale ? r.wantedScale : 1.0f;
  r.viewFrame = r.frame;
  if (r.scale < 1.0f) {
    const glm::ivec2 size = glm::max(glm::ivec2(glm::round(glm::vec2(r.frame) * r.scale)), glm::ivec2(1));
    if (r.scaled.bind(size)) {
      r.viewFrame = size;
    } else {
      r.canScale = false;
      r.scale = 1.0f;
    }
  }
  if (r.viewFrame == r.frame) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, r.viewFrame.x, r.viewFrame.y);
}

void Renderer::endFrame() {
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  Impl& r = *impl_;
  if (r.viewFrame != r.frame && !r.scaled.blitTo({0, 0, r.frame})) r.canScale = false;
  r.layInsets();
  glViewport(0, 0, impl_->frame.x, impl_->frame.y);
  impl_->last = impl_->current;
}

void Renderer::finish() { glFinish(); }

const RenderStats& Renderer::stats() const { return impl_->last; }

Bitmap Renderer::readPixels() const {
  glm::ivec2 size = impl_->frame;
  std::vector<std::uint8_t> bottomUp(std::size_t(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  Bitmap image{size.x, size.y, std::vector<std::uint8_t>(bottomUp.size())};
  std::size_t row = std::size_t(size.x) * 4;
  for (int y = 0; y < size.y; ++y) std::memcpy(&image.rgba[row * y], &bottomUp[row * (size.y - 1 - y)], row);
  return image;
}

std::string Renderer::screenshot(const std::string& path) const { return savePng(readPixels(), path); }

std::string Renderer::description() const {
  auto text = [](GLenum what) {
    const GLubyte* s = glGetString(what);
    // glGetString returns null on an error, such as no current context, and a std::string must not
    // be built from null.
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

}  // namespace engine
